#include "toolkit/markup/elements/KTPMarkupVisual.h"

#include <climits>
#include <new>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupVisual, CKTPMarkupInputElement)

BEGIN_DISPATCH_MAP(CKTPMarkupVisual, CKTPMarkupInputElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupVisual, "VisualParent", 200, GetVisualParentForDispatch, SetNotSupported, VT_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupVisual, "GetBoundingRect", 201, GetBoundingRectForDispatch, VT_EMPTY,
                   VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4)
  DISP_PROPERTY_EX_ID(CKTPMarkupVisual, "ActualWidth", 202, GetActualWidthForDispatch, SetNotSupported, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupVisual, "ActualHeight", 203, GetActualHeightForDispatch, SetNotSupported, VT_I4)
END_DISPATCH_MAP()

namespace {
KTPMARKUPRENDERTRANSFORMHOOKS g_renderTransformHooks = {};

// How many visuals hold a render matrix. Almost always none (the GDI back
// end makes no matrices): then no element needs to walk up its ancestors
// looking for one on every hit test and repaint.
volatile LONG g_nRenderMatrices = 0;

bool IsAllZero(const RECT& rc) { return rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0; }

bool FitsInt(LONGLONG n) { return n >= INT_MIN && n <= INT_MAX; }

// From this many visual children on, an element keeps their reach in one
// block (m_childReach); below, reading each child is as quick.
constexpr int kChildReachMinChildren = 32;
// A child that only its own test can turn away.
constexpr RECT kUnknownReach = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};

bool IsKnownReach(const RECT& rc) { return rc.left <= rc.right; }

// PtInRect without the call into the system, for the loop over children.
bool Contains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// Puts back what Render changed on the drawing context, in reverse order,
// also when a drawing operation raises.
class CRenderScope {
 public:
  CRenderScope(CKTPMarkupVisual* pVisual, CKTPMarkupDrawingContext* pDC)
      : m_pVisual(pVisual), m_pDC(pDC), m_dOpacity(pDC->GetOpacity()) {}
  CRenderScope(const CRenderScope&) = delete;
  CRenderScope& operator=(const CRenderScope&) = delete;
  ~CRenderScope() {
    if (m_bSmoothing) m_pDC->SetSmoothingMode(m_nSmoothingMode);
    if (m_bTransform) m_pVisual->PopRenderTransform(m_pDC, m_transform);
    if (m_clipRegion) m_pDC->SelectClipRegion(m_clipRegion);
    if (m_bOffset) m_pDC->OffsetViewport(POINT{-m_ptOffset.x, -m_ptOffset.y});
    m_pDC->SetOpacity(m_dOpacity);
  }

  void Offset(POINT pt) {
    m_pDC->OffsetViewport(pt);
    m_ptOffset = pt;
    m_bOffset = TRUE;
  }
  void SaveClip() { m_clipRegion = m_pDC->GetClipRegion(); }
  void PushTransform() {
    m_transform = m_pVisual->PushRenderTransform(m_pDC);
    m_bTransform = TRUE;
    if (m_transform.pNewMatrix) {
      // Transformed drawing is smoothed, as the mode for anti-aliased
      // drawing asks.
      m_nSmoothingMode = m_pDC->SetSmoothingMode(4);
      m_bSmoothing = TRUE;
    }
  }

 private:
  CKTPMarkupVisual* m_pVisual;
  CKTPMarkupDrawingContext* m_pDC;
  double m_dOpacity;
  POINT m_ptOffset = {};
  BOOL m_bOffset = FALSE;
  KTPMarkupClipRegion m_clipRegion = nullptr;
  CKTPMarkupRenderTransformState m_transform = {};
  BOOL m_bTransform = FALSE;
  int m_nSmoothingMode = 0;
  BOOL m_bSmoothing = FALSE;
};
}  // namespace

void KTPMarkupSetRenderTransformHooks(const KTPMARKUPRENDERTRANSFORMHOOKS* pHooks) {
  g_renderTransformHooks = pHooks ? *pHooks : KTPMARKUPRENDERTRANSFORMHOOKS{};
}

const KTPMARKUPRENDERTRANSFORMHOOKS& KTPMarkupGetRenderTransformHooks() { return g_renderTransformHooks; }

namespace {
// A tree level is an object of the tree other than a collection: the
// collection that holds a panel's children is part of its panel.
BOOL IsTreeLevel(const CKTPMarkupObject* pObject) {
  return !pObject->IsKindOfType(CKTPMarkupCollection::GetClassType());
}

// Whether the subtree under pRoot reaches no more than nLevels levels below
// it; the walk is a loop that stops as soon as one goes deeper.
BOOL SubtreeFitsIn(const CKTPMarkupObject* pRoot, int nLevels) {
  struct Entry {
    const CKTPMarkupObject* pObject;
    int nDepth;
  };
  // Most children come without children of their own.
  if (pRoot->GetLogicalChildrenCount() == 0) return nLevels >= 0;
  CArray<Entry, const Entry&> pending;
  pending.Add(Entry{pRoot, 0});
  while (pending.GetSize() > 0) {
    const Entry entry = pending[pending.GetSize() - 1];
    pending.RemoveAt(pending.GetSize() - 1);
    const int nCount = entry.pObject->GetLogicalChildrenCount();
    for (int i = 0; i < nCount; ++i) {
      const CKTPMarkupObject* pChild = entry.pObject->GetLogicalChild(i);
      if (pChild == nullptr) continue;
      const int nDepth = entry.nDepth + (IsTreeLevel(pChild) ? 1 : 0);
      if (nDepth > nLevels) return FALSE;
      pending.Add(Entry{pChild, nDepth});
    }
  }
  return TRUE;
}
}  // namespace

BOOL KTPMarkupCanAdoptChild(const CKTPMarkupObject* pParent, const CKTPMarkupObject* pChild) {
  if (pChild == nullptr) return FALSE;
  // An element in two places would draw twice, and its one parent pointer
  // would hide the second place from the ring test below.
  if (pChild->GetParent() != nullptr) return FALSE;
  // The ring test walks up at most the depth limit: past it the answer is
  // no anyway, and so each adoption costs at most that much.
  int nLevelsAbove = 0;
  for (const CKTPMarkupObject* p = pParent; p; p = p->GetParent()) {
    if (p == pChild) return FALSE;
    if (IsTreeLevel(p) && ++nLevelsAbove >= kKTPMarkupMaxTreeDepth) return FALSE;
  }
  return SubtreeFitsIn(pChild, kKTPMarkupMaxTreeDepth - 1 - nLevelsAbove);
}

void CKTPMarkupVisual::RegisterProperties() {}

CKTPMarkupVisual::CKTPMarkupVisual() = default;

CKTPMarkupVisual::~CKTPMarkupVisual() { SetRenderMatrix(nullptr); }

// ---- the tree -------------------------------------------------------------------

int CKTPMarkupVisual::GetLogicalChildrenCount() const { return GetVisualChildrenCount(); }

CKTPMarkupObject* CKTPMarkupVisual::GetLogicalChild(int nIndex) const { return GetVisualChild(nIndex); }

int CKTPMarkupVisual::GetVisualChildrenCount() const { return 0; }

CKTPMarkupVisual* CKTPMarkupVisual::GetVisualChild(int) const { return nullptr; }

CKTPMarkupVisual* CKTPMarkupVisual::GetVisualParent() const {
  const CKTPMarkupType* pVisualType = CKTPMarkupVisual::GetClassType();
  for (CKTPMarkupObject* p = GetParent(); p; p = p->GetParent()) {
    if (p->IsKindOfType(pVisualType)) return static_cast<CKTPMarkupVisual*>(p);
  }
  return nullptr;
}

POINT CKTPMarkupVisual::GetRootOffset() const {
  LONGLONG x = 0, y = 0;
  for (const CKTPMarkupVisual* p = this; p; p = p->GetVisualParent()) {
    x += p->m_ptVisualOffset.x;
    y += p->m_ptVisualOffset.y;
  }
  return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

// ---- default operations -------------------------------------------------------------

BOOL CKTPMarkupVisual::GetLayoutClip(RECT*) const { return FALSE; }

CKTPMarkupRenderTransformState CKTPMarkupVisual::PushRenderTransform(CKTPMarkupDrawingContext*) {
  return CKTPMarkupRenderTransformState{};
}

void CKTPMarkupVisual::PopRenderTransform(CKTPMarkupDrawingContext*, const CKTPMarkupRenderTransformState&) {}

void CKTPMarkupVisual::OnRender(CKTPMarkupDrawingContext*) {}

void CKTPMarkupVisual::OnRenderFocusVisual(CKTPMarkupDrawingContext*) {}

CKTPMarkupInputElement* CKTPMarkupVisual::HitTestCore(int, int) { return this; }

void CKTPMarkupVisual::OnRenderHidden(CKTPMarkupDrawingContext* pDC) {
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    if (CKTPMarkupVisual* pChild = GetVisualChild(i)) pChild->OnRenderHidden(pDC);
  }
}

double CKTPMarkupVisual::GetOpacity() const { return 1.0; }

BOOL CKTPMarkupVisual::IsVisible() const { return FALSE; }

// ---- drawing ------------------------------------------------------------------------

void CKTPMarkupVisual::Render(CKTPMarkupDrawingContext* pDC) {
  if (pDC == nullptr) return;
  RenderSubtree(pDC, GetRootOffset());
}

void CKTPMarkupVisual::RenderSubtree(CKTPMarkupDrawingContext* pDC, POINT ptRoot) {
  // A descendant re-arranged on its own (InvalidateArrange) since this
  // element's last arrange: culling by the old union would hide it.
  if (!m_bBoundRectCurrent) UpdateBoundRect();
  if (::IsRectEmpty(&m_rcBoundRect)) return;
  CRenderScope scope(this, pDC);
  // A replacement, not a product: "Opacity" inherits, so descendants
  // without a value of their own draw with the same one.
  pDC->SetOpacity(GetOpacity());

  RECT rcClip = pDC->GetClipBox();
  ::OffsetRect(&rcClip, -m_ptVisualOffset.x, -m_ptVisualOffset.y);
  RECT rcShown;
  if (!::IntersectRect(&rcShown, &m_rcBoundRect, &rcClip)) {
    OnRenderHidden(pDC);
    return;
  }
  RECT rcLayout;
  if (GetLayoutClip(&rcLayout)) {
    if (::IsRectEmpty(&rcLayout)) {
      OnRenderHidden(pDC);
      return;
    }
    ::IntersectRect(&rcClip, &rcClip, &rcLayout);
    if (!::IntersectRect(&rcShown, &m_rcBoundRect, &rcClip)) {
      OnRenderHidden(pDC);
      return;
    }
    scope.Offset(m_ptVisualOffset);
    scope.SaveClip();
    pDC->IntersectClipRect(rcLayout);
  } else {
    scope.Offset(m_ptVisualOffset);
  }
  scope.PushTransform();
  // Where the element is drawn now is where a later repaint must clear it
  // (GetUpdateRect); under a transform GetUpdateRect keeps its own record.
  if (g_nRenderMatrices == 0) {
    m_rcUpdateRect = m_rcBoundRect;
    ::OffsetRect(&m_rcUpdateRect, ptRoot.x, ptRoot.y);
  }

  if (CKTPMarkupContext* pContext = GetMarkupContext()) ++pContext->GetWork().nDrawnElements;
  OnRender(pDC);
  const int nCount = GetVisualChildrenCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupVisual* pChild = GetVisualChild(i);
    if (pChild == nullptr) continue;
    const POINT ptChild = {ptRoot.x + pChild->m_ptVisualOffset.x, ptRoot.y + pChild->m_ptVisualOffset.y};
    pChild->RenderSubtree(pDC, ptChild);
  }
  auto* pFocused = static_cast<CKTPMarkupBool*>(
      KTPMarkupDynamicCast(CKTPMarkupBool::GetClassType(), GetValue(m_pIsKeyboardFocusedProperty)));
  if (pFocused && pFocused->GetValue()) OnRenderFocusVisual(pDC);
}

// ---- geometry -------------------------------------------------------------------------

void CKTPMarkupVisual::UpdateBoundRect() {
  RECT rc = {0, 0, m_szRenderSize.cx, m_szRenderSize.cy};
  BOOL bHitsWithin = m_pRenderMatrix == nullptr;
  const int nCount = GetVisualChildrenCount();
  BOOL bKeepReach = nCount >= kChildReachMinChildren;
  if (bKeepReach) {
    // Without the block hit tests read each child instead: no reason to
    // fail a layout.
    try {
      m_childReach.resize(static_cast<size_t>(nCount));
    } catch (const std::bad_alloc&) {
      bKeepReach = FALSE;
    }
  }
  if (!bKeepReach) m_childReach.clear();
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupVisual* pChild = GetVisualChild(i);
    if (bKeepReach) m_childReach[static_cast<size_t>(i)] = kUnknownReach;
    if (pChild == nullptr) continue;
    // Each arrange brings its own bounds up to date, children first: only
    // a child that went stale since is walked.
    if (!pChild->m_bBoundRectCurrent) pChild->UpdateBoundRect();
    RECT rcChild = pChild->m_rcBoundRect;
    const POINT ptOffset = pChild->m_ptVisualOffset;
    // Bounds moved past the int range wrap round in the union below: the
    // union then no longer holds where the child is hit.
    const BOOL bFits = FitsInt(static_cast<LONGLONG>(rcChild.left) + ptOffset.x) &&
                       FitsInt(static_cast<LONGLONG>(rcChild.right) + ptOffset.x) &&
                       FitsInt(static_cast<LONGLONG>(rcChild.top) + ptOffset.y) &&
                       FitsInt(static_cast<LONGLONG>(rcChild.bottom) + ptOffset.y);
    ::OffsetRect(&rcChild, ptOffset.x, ptOffset.y);
    if (bKeepReach) pChild->m_nReachIndex = static_cast<size_t>(i);
    if (!bFits || !pChild->m_bHitsWithinBounds)
      bHitsWithin = FALSE;
    else if (bKeepReach)
      m_childReach[static_cast<size_t>(i)] = rcChild;
    ::UnionRect(&rc, &rc, &rcChild);
  }
  m_rcBoundRect = rc;
  m_bHitsWithinBounds = bHitsWithin;
  m_bBoundRectCurrent = TRUE;
}

void CKTPMarkupVisual::InvalidateBoundRect() {
  // A stale element's ancestors are all stale already.
  for (CKTPMarkupVisual* p = this; p && p->m_bBoundRectCurrent; p = p->GetVisualParent())
    p->m_bBoundRectCurrent = FALSE;
}

void CKTPMarkupVisual::SetRenderMatrix(CKTPMarkupTransformationMatrix* pMatrix) {
  if (pMatrix == m_pRenderMatrix) return;
  if (pMatrix && !m_pRenderMatrix) ::InterlockedIncrement(&g_nRenderMatrices);
  if (!pMatrix && m_pRenderMatrix) ::InterlockedDecrement(&g_nRenderMatrices);
  delete m_pRenderMatrix;
  m_pRenderMatrix = pMatrix;
  // The element is now hit where the matrix puts it, which its bounds and
  // those of its ancestors no longer tell. All the way up: a subtree moved
  // in from elsewhere may have left an ancestor's mark stale. Each
  // ancestor forgets the one entry of the child on the way, not its whole
  // block: a transformed element among many is drawn again at every paint.
  if (pMatrix) {
    m_bHitsWithinBounds = FALSE;
    const CKTPMarkupVisual* pChild = this;
    for (CKTPMarkupVisual* p = GetVisualParent(); p; pChild = p, p = p->GetVisualParent()) {
      p->m_bHitsWithinBounds = FALSE;
      p->ForgetChildReach(pChild);
    }
  }
}

void CKTPMarkupVisual::ForgetChildReach(const CKTPMarkupVisual* pChild) {
  const size_t nIndex = pChild->m_nReachIndex;
  if (nIndex < m_childReach.size() && GetVisualChild(static_cast<int>(nIndex)) == pChild)
    m_childReach[nIndex] = kUnknownReach;
  else
    m_childReach.clear();
}

CKTPMarkupTransformationMatrix* CKTPMarkupVisual::GetTransformationMatrix() const {
  if (g_nRenderMatrices == 0) return nullptr;
  if (m_pRenderMatrix) return m_pRenderMatrix->Clone();
  const CKTPMarkupVisual* pParent = GetVisualParent();
  if (pParent == nullptr) return nullptr;
  CKTPMarkupTransformationMatrix* pMatrix = pParent->GetTransformationMatrix();
  if (pMatrix) pMatrix->Translate(m_ptVisualOffset);
  return pMatrix;
}

BOOL CKTPMarkupVisual::HitTestRect(const RECT& rc, POINT pt) const {
  CKTPMarkupTransformationMatrix* pMatrix = GetTransformationMatrix();
  if (pMatrix == nullptr) return ::PtInRect(&rc, pt);
  const BOOL bHit = pMatrix->HitTest(rc, GetRootOffset(), pt);
  delete pMatrix;
  return bHit;
}

RECT CKTPMarkupVisual::GetUpdateRect() {
  RECT rc = m_rcBoundRect;
  const POINT ptRoot = GetRootOffset();
  if (CKTPMarkupTransformationMatrix* pMatrix = GetTransformationMatrix()) {
    pMatrix->TransformRect(&rc, m_rcBoundRect, ptRoot);
    delete pMatrix;
  }
  // The record is kept relative to the root: an element that moved has the
  // same bounds in its own coordinates, and only the root's coordinates
  // tell where it was.
  RECT rcOnRoot = rc;
  ::OffsetRect(&rcOnRoot, ptRoot.x, ptRoot.y);
  if (!::EqualRect(&rcOnRoot, &m_rcUpdateRect)) {
    RECT rcPrevious = m_rcUpdateRect;
    m_rcUpdateRect = rcOnRoot;
    // Where the element was must be repainted as well as where it is.
    if (!::IsRectEmpty(&rcPrevious)) {
      ::OffsetRect(&rcPrevious, -ptRoot.x, -ptRoot.y);
      ::UnionRect(&rc, &rc, &rcPrevious);
    }
  }
  return rc;
}

// ---- hit testing -------------------------------------------------------------------------

CKTPMarkupInputElement* CKTPMarkupVisual::InputHitTest(int x, int y) {
  const CKTPMarkupVisual* pParent = GetVisualParent();
  return HitTestSubtree(x, y, pParent && pParent->IsUnderTransform());
}

CKTPMarkupInputElement* CKTPMarkupVisual::HitTestSubtree(int x, int y, BOOL bUnderTransform) {
  if (CKTPMarkupContext* pContext = GetMarkupContext()) ++pContext->GetWork().nHitTestElements;
  if (!m_bBoundRectCurrent) UpdateBoundRect();
  if (IsAllZero(m_rcBoundRect) || (m_szRenderSize.cx == 0 && m_szRenderSize.cy == 0) || !IsVisible()) return nullptr;
  const POINT pt = {x - m_ptVisualOffset.x, y - m_ptVisualOffset.y};
  // Without a matrix here or above, HitTestRect is PtInRect: no need to
  // look for one up the tree for every rectangle of every level.
  const BOOL bTransformed = bUnderTransform || m_pRenderMatrix != nullptr;
  auto hits = [this, bTransformed, &pt](const RECT& rc) {
    return bTransformed ? HitTestRect(rc, pt) : ::PtInRect(&rc, pt);
  };
  RECT rcClip;
  if (GetLayoutClip(&rcClip) && !IsAllZero(rcClip)) {
    if (!hits(rcClip)) return nullptr;
  } else if (!hits(m_rcBoundRect)) {
    return nullptr;
  }
  const int nCount = GetVisualChildrenCount();
  const RECT* pReach =
      !bTransformed && m_childReach.size() == static_cast<size_t>(nCount) ? m_childReach.data() : nullptr;
  for (int i = nCount - 1; i >= 0; --i) {
    // Most children of a large panel lie away from the point: their
    // bounds turn them away before their visibility, clip or margin is
    // read through the property store.
    if (pReach && IsKnownReach(pReach[i]) && !Contains(pReach[i], pt)) continue;
    CKTPMarkupVisual* pChild = GetVisualChild(i);
    if (pChild == nullptr) continue;
    if (!pReach && !bTransformed && pChild->MissesBounds(pt)) continue;
    if (CKTPMarkupInputElement* pHit = pChild->HitTestSubtree(pt.x, pt.y, bTransformed)) return pHit;
  }
  const RECT rcRender = {0, 0, m_szRenderSize.cx, m_szRenderSize.cy};
  return hits(rcRender) ? HitTestCore(pt.x, pt.y) : nullptr;
}

BOOL CKTPMarkupVisual::MissesBounds(POINT pt) const {
  if (!m_bBoundRectCurrent || !m_bHitsWithinBounds) return FALSE;
  const LONGLONG x = static_cast<LONGLONG>(pt.x) - m_ptVisualOffset.x;
  const LONGLONG y = static_cast<LONGLONG>(pt.y) - m_ptVisualOffset.y;
  // A point that leaves the int range here wraps round in the element's own
  // test, and may land anywhere: that test decides.
  if (!FitsInt(x) || !FitsInt(y)) return FALSE;
  return x < m_rcBoundRect.left || x >= m_rcBoundRect.right || y < m_rcBoundRect.top || y >= m_rcBoundRect.bottom;
}

BOOL CKTPMarkupVisual::IsUnderTransform() const {
  if (g_nRenderMatrices == 0) return FALSE;
  for (const CKTPMarkupVisual* p = this; p; p = p->GetVisualParent()) {
    if (p->m_pRenderMatrix) return TRUE;
  }
  return FALSE;
}

// ---- automation ------------------------------------------------------------------------------

LPDISPATCH CKTPMarkupVisual::GetVisualParentForDispatch() {
  CKTPMarkupVisual* pParent = GetVisualParent();
  return pParent ? pParent->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupVisual::GetBoundingRectForDispatch(long* pLeft, long* pTop, long* pRight, long* pBottom) {
  RECT rc;
  if (CKTPMarkupContext* pContext = GetMarkupContext()) {
    rc = pContext->GetClientBoundingRect(this);
  } else {
    rc = m_rcBoundRect;
    const POINT pt = GetRootOffset();
    ::OffsetRect(&rc, pt.x, pt.y);
  }
  if (pLeft) *pLeft = rc.left;
  if (pTop) *pTop = rc.top;
  if (pRight) *pRight = rc.right;
  if (pBottom) *pBottom = rc.bottom;
}
