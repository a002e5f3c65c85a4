/*
 * Runs the measure and arrange passes of a UI element, carries invalidations up the visual tree,
 * brackets drawing with a render transform and registers the element's properties for markup and
 * scripts. Measure and Arrange hold the caching and the Collapsed rules and leave the sizing
 * itself to the virtual MeasureCore and ArrangeCore. Both remember what they were last given, and
 * UpdateMeasure and InvalidateArrange replay it instead of starting a layout from the root. The
 * dirty, never-run and in-pass flags are shared by all these methods and decide whether a pass
 * does any work, so a change to one method must keep them right for the others.
 */
#include "toolkit/markup/elements/KTPMarkupUIElement.h"

#include <cmath>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupUIElement, CKTPMarkupVisual)

CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pClipToBoundsProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pVisibilityProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pFocusableProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pIsEnabledProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pRenderTransformProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pRenderTransformOriginProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupUIElement::m_pOpacityProperty = nullptr;

// The ids are given explicitly, so reordering the entries does not renumber them. RenderTransform
// can only be read by scripts: its setter is SetNotSupported.
BEGIN_DISPATCH_MAP(CKTPMarkupUIElement, CKTPMarkupVisual)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "ClipToBounds", 300, GetClipToBoundsForDispatch, SetClipToBoundsForDispatch,
                      VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "Visibility", 301, GetVisibilityForDispatch, SetVisibilityForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "Focusable", 302, GetFocusableForDispatch, SetFocusableForDispatch, VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "IsEnabled", 303, GetIsEnabledForDispatch, SetIsEnabledForDispatch, VT_BOOL)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "RenderTransform", 304, GetRenderTransformForDispatch, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElement, "Opacity", 305, GetOpacityForDispatch, SetOpacityForDispatch, VT_R8)
END_DISPATCH_MAP()

namespace {
// Sets a flag for the length of a call, also when the call raises: a flag
// left set would stop every later invalidation of the element.
class CScopedFlag {
 public:
  // The destructor writes FALSE instead of restoring the earlier value, so scopes on the same flag
  // must not nest: the inner one would end the protection of the outer.
  explicit CScopedFlag(BOOL& bFlag) : m_bFlag(bFlag) { m_bFlag = TRUE; }
  ~CScopedFlag() { m_bFlag = FALSE; }
  CScopedFlag(const CScopedFlag&) = delete;
  CScopedFlag& operator=(const CScopedFlag&) = delete;

 private:
  BOOL& m_bFlag;
};

// The markup context's measuring drawing context, or one made for the call
// for an element without a context.
class CMeasuringDC {
 public:
  explicit CMeasuringDC(CKTPMarkupContext* pContext) {
    if (pContext)
      m_pDC = pContext->GetMeasuringContext();
    else
      m_pDC = m_pOwned = new CKTPMarkupDrawingContext(nullptr);
  }
  // Only a drawing context made here is deleted. For one borrowed from the markup context m_pOwned
  // stays null and the delete does nothing.
  ~CMeasuringDC() { delete m_pOwned; }
  CMeasuringDC(const CMeasuringDC&) = delete;
  CMeasuringDC& operator=(const CMeasuringDC&) = delete;
  operator CKTPMarkupDrawingContext*() const { return m_pDC; }

 private:
  CKTPMarkupDrawingContext* m_pDC = nullptr;
  CKTPMarkupDrawingContext* m_pOwned = nullptr;
};

// The difference is taken in 64 bits because it can exceed an int: left -2000000000 and right
// 2000000000 are 4000000000 apart.
int WidthOf(const RECT& rc) { return KTPMarkupSaturateInt(static_cast<LONGLONG>(rc.right) - rc.left); }
int HeightOf(const RECT& rc) { return KTPMarkupSaturateInt(static_cast<LONGLONG>(rc.bottom) - rc.top); }

// A value that does not cast to a bool counts as unset and gives the caller's default.
BOOL BoolOf(CKTPMarkupObject* pValue, BOOL bUnset) {
  auto* pBool = static_cast<CKTPMarkupBool*>(KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), pValue));
  return pBool ? pBool->GetValue() : bUnset;
}

// NaN needs its own test: both comparisons below are false for it, so it would pass through
// unclamped. Otherwise -0.5 gives 0 and 1.7 gives 1.
double ClampOpacity(double dValue) {
  if (std::isnan(dValue)) return 1.0;
  return dValue < 0.0 ? 0.0 : dValue > 1.0 ? 1.0 : dValue;
}
}  // namespace

// The value classes are registered first because their types are handed to Property::Register
// below. The static property pointers are null until this has run, and the getters and setters
// depend on them.
void CKTPMarkupUIElement::RegisterProperties() {
  CKTPMarkupBool::RegisterMarkupClass();
  CKTPMarkupEnum::RegisterMarkupClass();
  CKTPMarkupDouble::RegisterMarkupClass();
  CKTPMarkupPoint::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupUIElement::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  m_pClipToBoundsProperty = Property::Register(L"ClipToBounds", CKTPMarkupBool::GetClassType(), pOwner,
                                               new Metadata(nullptr, ktpMarkupAffectsRender));
  // Affects measure, not just render, because a Collapsed element gives up its room in the layout.
  // There is no default object; GetVisibility supplies Visible.
  m_pVisibilityProperty =
      Property::Register(L"Visibility", CKTPMarkupEnum::GetClassType(), pOwner,
                         new Metadata(nullptr, &KTPMarkupConvertVisibility, ktpMarkupAffectsMeasure));
  // No affects flag is given: a change of focusability calls for neither layout nor redrawing.
  m_pFocusableProperty = Property::Register(L"Focusable", CKTPMarkupBool::GetClassType(), pOwner,
                                            new Metadata(KTPMarkupCreateFalseValue()));
  m_pIsEnabledProperty = Property::Register(L"IsEnabled", CKTPMarkupBool::GetClassType(), pOwner,
                                            new Metadata(KTPMarkupCreateTrueValue(), ktpMarkupAffectsRender));
  // The render-transform container lives above the engine's core; until
  // its library installs the hooks, any object is taken and ignored.
  const KTPMARKUPRENDERTRANSFORMHOOKS& hooks = KTPMarkupGetRenderTransformHooks();
  CKTPMarkupType* pContainerType = hooks.pfnGetContainerType ? hooks.pfnGetContainerType() : nullptr;
  m_pRenderTransformProperty =
      Property::Register(L"RenderTransform", pContainerType ? pContainerType : CKTPMarkupObject::GetClassType(), pOwner,
                         new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pRenderTransformOriginProperty = Property::Register(L"RenderTransformOrigin", CKTPMarkupPoint::GetClassType(),
                                                        pOwner, new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pOpacityProperty = Property::Register(L"Opacity", CKTPMarkupDouble::GetClassType(), pOwner,
                                          new Metadata(nullptr, ktpMarkupInherits | ktpMarkupAffectsRender));
}

CKTPMarkupUIElement::CKTPMarkupUIElement() = default;

// ---- values --------------------------------------------------------------------------

int CKTPMarkupUIElement::GetVisibility() const {
  auto* pValue = static_cast<CKTPMarkupEnum*>(
      KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), GetValue(m_pVisibilityProperty)));
  return pValue ? pValue->GetValue() : ktpMarkupVisible;
}

BOOL CKTPMarkupUIElement::IsEnabled() const { return BoolOf(GetValue(m_pIsEnabledProperty), TRUE); }

BOOL CKTPMarkupUIElement::GetClipToBounds() const { return BoolOf(GetValue(m_pClipToBoundsProperty), FALSE); }

// Clamped on reading as well, since a value that did not come through SetOpacityForDispatch may
// lie outside 0 to 1.
double CKTPMarkupUIElement::GetOpacity() const {
  auto* pValue = static_cast<CKTPMarkupDouble*>(
      KTPMarkupDynamicCast(CKTPMarkupDouble::GetClassType(), GetValue(m_pOpacityProperty)));
  return pValue ? ClampOpacity(pValue->GetValue()) : 1.0;
}

// Tells only about this element's own value: Visibility is registered without the inherits flag,
// and no ancestor is asked.
BOOL CKTPMarkupUIElement::IsVisible() const { return GetVisibility() == ktpMarkupVisible; }

// TRUE with an empty rectangle means that nothing of the element shows. FALSE means no clip from
// here, and the caller's rectangle is left untouched. The pointer may be null when only the answer
// matters.
BOOL CKTPMarkupUIElement::GetLayoutClip(RECT* prcClip) const {
  const int nVisibility = GetVisibility();
  if (nVisibility != ktpMarkupHidden && nVisibility != ktpMarkupCollapsed) return FALSE;
  if (prcClip) ::SetRectEmpty(prcClip);
  return TRUE;
}

// ---- the layout passes --------------------------------------------------------------------

void CKTPMarkupUIElement::Measure(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  if (GetVisibility() == ktpMarkupCollapsed) {
    // Measured again (to its real size) as soon as it shows.
    m_bMeasureDirty = TRUE;
    // Counts as measured, so that UpdateMeasure does not return early once the element shows again
    // and can use the available size kept here.
    m_bNeverMeasured = FALSE;
    m_szPreviousAvailableSize = SIZE{cxAvailable, cyAvailable};
    m_szDesiredSize = SIZE{};
    return;
  }
  const BOOL bRemeasure = pDC != nullptr && pDC->IsRemeasureRequired();
  // The cached desired size stands if nothing is dirty and the space is the same: after a measure
  // for 200 by 50, a second one for 200 by 50 returns here, while 200 by 60 runs. A drawing
  // context that requires remeasuring overrides the cache.
  if (!m_bMeasureDirty && !m_bNeverMeasured && !bRemeasure && cxAvailable == m_szPreviousAvailableSize.cx &&
      cyAvailable == m_szPreviousAvailableSize.cy)
    return;
  m_bNeverMeasured = FALSE;
  // A new measure can move the content inside an unchanged rectangle, so the next Arrange must not
  // be skipped as a repeat.
  m_bArrangeDirty = TRUE;
  {
    CScopedFlag inMeasure(m_bInMeasure);
    m_szDesiredSize = MeasureCore(pDC, cxAvailable, cyAvailable);
  }
  m_szPreviousAvailableSize = SIZE{cxAvailable, cyAvailable};
  // A result taken under a remeasuring drawing context is not kept as final: the element stays
  // dirty, and the next Measure runs even for the same space.
  m_bMeasureDirty = bRemeasure;
}

void CKTPMarkupUIElement::Arrange(const RECT& rcFinal) {
  if (GetVisibility() == ktpMarkupCollapsed) {
    // Counts as arranged although ArrangeCore is not called. Together with the rectangle stored
    // below, this lets a later InvalidateArrange do its work.
    m_bNeverArranged = FALSE;
  } else {
    // An element whose parent never measured it is measured now, with the size of its rectangle as
    // the available space. That also sets m_bArrangeDirty, so the arrange below follows.
    if (m_bNeverMeasured) {
      CMeasuringDC dc(GetMarkupContext());
      Measure(dc, WidthOf(rcFinal), HeightOf(rcFinal));
    }
    // The whole rectangle is compared, not only its size, so a mere move also reaches ArrangeCore.
    if (m_bArrangeDirty || m_bNeverArranged || !::EqualRect(&rcFinal, &m_rcFinalRect)) {
      m_bNeverArranged = FALSE;
      {
        CScopedFlag inArrange(m_bInArrange);
        ArrangeCore(rcFinal);
      }
      UpdateBoundRect();
      // The ancestors' bounds unite this element's: they no longer hold.
      if (CKTPMarkupVisual* pParent = GetVisualParent()) pParent->InvalidateBoundRect();
    }
  }
  m_rcFinalRect = rcFinal;
  // Cleared last, so a flag set during the pass, for instance by the Measure above, does not cause
  // another arrange.
  m_bArrangeDirty = FALSE;
}

// The base takes the whole rectangle as its render size and leaves the position to subclasses.
void CKTPMarkupUIElement::ArrangeCore(const RECT& rcFinal) {
  m_szRenderSize = SIZE{WidthOf(rcFinal), HeightOf(rcFinal)};
}

SIZE CKTPMarkupUIElement::MeasureCore(CKTPMarkupDrawingContext*, int, int) { return SIZE{}; }

// ---- invalidation ---------------------------------------------------------------------------

void CKTPMarkupUIElement::InvalidateMeasure() {
  // Most changes reach elements not laid out yet (trees built in code):
  // they need no drawing context made for them.
  if (m_bInMeasure || m_bNeverMeasured) return;
  CMeasuringDC dc(GetMarkupContext());
  UpdateMeasure(dc);
}

// Measures again with the last available size and climbs only as far as sizes change. If a child
// grows from 100 by 20 to 120 by 20, its parent is updated too; if the parent's own desired size
// stays the same, it arranges its content, redraws and the climb ends there. One drawing context
// serves the whole climb. The guard is repeated from InvalidateMeasure because children call this
// directly, and it stops the climb at a parent that is just being measured.
void CKTPMarkupUIElement::UpdateMeasure(CKTPMarkupDrawingContext* pDC) {
  if (m_bInMeasure || m_bNeverMeasured) return;
  const SIZE szOld = m_szDesiredSize;
  // Without this, Measure would find the available size unchanged and return the cached result.
  m_bMeasureDirty = TRUE;
  m_bArrangeDirty = TRUE;
  Measure(pDC, m_szPreviousAvailableSize.cx, m_szPreviousAvailableSize.cy);
  if (m_szDesiredSize.cx == szOld.cx && m_szDesiredSize.cy == szOld.cy) {
    Arrange(m_rcFinalRect);
    InvalidateVisual();
    return;
  }
  // Measured anew when the parent measures it next.
  m_bMeasureDirty = TRUE;
  m_bArrangeDirty = TRUE;
  CKTPMarkupVisual* pParent = GetVisualParent();
  // At the top of the UI elements no parent can take up the new size, so the context invalidates
  // everything. An element without a context just stays dirty.
  if (pParent && pParent->IsKindOfType(CKTPMarkupUIElement::GetClassType())) {
    static_cast<CKTPMarkupUIElement*>(pParent)->UpdateMeasure(pDC);
  } else if (CKTPMarkupContext* pContext = GetMarkupContext()) {
    pContext->InvalidateAll();
  }
}

// Arranges at once in the last rectangle. Before the first arrange there is no rectangle to use,
// and during ArrangeCore the guard keeps a change made there from starting the pass again.
void CKTPMarkupUIElement::InvalidateArrange() {
  if (m_bInArrange || m_bNeverArranged) return;
  m_bArrangeDirty = TRUE;
  Arrange(m_rcFinalRect);
  InvalidateVisual();
}

void CKTPMarkupUIElement::InvalidateVisual() {
  if (CKTPMarkupContext* pContext = GetMarkupContext()) pContext->InvalidateElement(this);
}

// ---- render transform ------------------------------------------------------------------------

CKTPMarkupRenderTransformState CKTPMarkupUIElement::PushRenderTransform(CKTPMarkupDrawingContext* pDC) {
  CKTPMarkupRenderTransformState state = {};
  // Without the transform classes there is nothing to look up (every
  // element of every render asks).
  const KTPMARKUPRENDERTRANSFORMHOOKS& hooks = KTPMarkupGetRenderTransformHooks();
  // An empty state tells PopRenderTransform that there is nothing to undo, so callers can pair the
  // two calls without checking.
  if (pDC == nullptr || hooks.pfnCreateMatrix == nullptr) return state;
  CKTPMarkupObject* pContainer = GetValue(m_pRenderTransformProperty);
  if (pContainer == nullptr) return state;
  if (hooks.pfnGetTransform && hooks.pfnGetTransform(pContainer) == nullptr) return state;
  // A back end without world transforms (GDI) has no matrix to start from.
  state.pSavedMatrix = pDC->GetTransformationMatrix();
  if (state.pSavedMatrix == nullptr) return state;
  auto* pOrigin = static_cast<CKTPMarkupPoint*>(
      KTPMarkupDynamicCast(CKTPMarkupPoint::GetClassType(), GetValue(m_pRenderTransformOriginProperty)));
  // The origin is a fraction of the size and must be set before the matrix is created from the
  // container: 0.5, 0.5 on a desired size of 200 by 100 gives the point 100, 50.
  if (pOrigin && hooks.pfnSetOrigin) {
    // From the desired size, not the render size.
    hooks.pfnSetOrigin(pContainer, m_szDesiredSize.cx * pOrigin->GetX(), m_szDesiredSize.cy * pOrigin->GetY());
  }
  // If no matrix results, the drawing context keeps its current one, but the saved matrix stays in
  // the state for PopRenderTransform to free.
  state.pNewMatrix = hooks.pfnCreateMatrix(pContainer, state.pSavedMatrix);
  if (state.pNewMatrix) {
    pDC->SetTransformationMatrix(state.pNewMatrix);
    // Kept for hit testing until the next transformed render.
    SetRenderMatrix(state.pNewMatrix);
  }
  return state;
}

// Must run exactly once for each push: it deletes the saved matrix, and the const state keeps the
// old pointer. The new matrix is not deleted here, since it was handed to SetRenderMatrix. A null
// drawing context skips the restoring but still frees the saved matrix.
void CKTPMarkupUIElement::PopRenderTransform(CKTPMarkupDrawingContext* pDC,
                                             const CKTPMarkupRenderTransformState& state) {
  if (state.pSavedMatrix == nullptr) return;
  if (pDC) pDC->SetTransformationMatrix(state.pSavedMatrix);
  delete state.pSavedMatrix;
}

// ---- automation -------------------------------------------------------------------------------

void CKTPMarkupUIElement::SetClipToBoundsForDispatch(BOOL bValue) {
  SetValue(m_pClipToBoundsProperty, CKTPMarkupBool::CreateValue(bValue));
}

void CKTPMarkupUIElement::SetVisibilityForDispatch(long nValue) {
  SetValue(m_pVisibilityProperty, CKTPMarkupEnum::CreateValue(static_cast<int>(nValue)));
}

BOOL CKTPMarkupUIElement::GetFocusableForDispatch() { return BoolOf(GetValue(m_pFocusableProperty), FALSE); }

void CKTPMarkupUIElement::SetFocusableForDispatch(BOOL bValue) {
  SetValue(m_pFocusableProperty, CKTPMarkupBool::CreateValue(bValue));
}

void CKTPMarkupUIElement::SetIsEnabledForDispatch(BOOL bValue) {
  SetValue(m_pIsEnabledProperty, CKTPMarkupBool::CreateValue(bValue));
}

// Scripts get the transform inside the container, not the container, and null while no hook is
// there to fetch it. TRUE asks for a counted reference, which the caller releases.
LPDISPATCH CKTPMarkupUIElement::GetRenderTransformForDispatch() {
  const KTPMARKUPRENDERTRANSFORMHOOKS& hooks = KTPMarkupGetRenderTransformHooks();
  CKTPMarkupObject* pContainer = GetValue(m_pRenderTransformProperty);
  CKTPMarkupObject* pTransform = pContainer && hooks.pfnGetTransform ? hooks.pfnGetTransform(pContainer) : nullptr;
  return pTransform ? pTransform->GetIDispatch(TRUE) : nullptr;
}

// Clamped before storing, so a script that sets 3 reads back 1, and NaN is stored as 1.
void CKTPMarkupUIElement::SetOpacityForDispatch(double dValue) {
  SetValue(m_pOpacityProperty, new CKTPMarkupDouble(ClampOpacity(dValue)));
}
