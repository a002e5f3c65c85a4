/*
 * Ties a collection of children and an optional background brush into the framework element.
 * Content, visual child queries and the script property "Children" are passed on to the
 * collection, which the constructor creates and the destructor lets go. The background lives in a
 * dependency property instead, where rendering, hit testing and scripts look it up. Derived panels
 * walk their children through GetVisualChildrenCount and GetVisualChild.
 */
#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"

IMPLEMENT_MARKUPCLASS(L"Panel", CKTPMarkupPanel, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CKTPMarkupPanel::m_pBackgroundProperty = nullptr;

BEGIN_DISPATCH_MAP(CKTPMarkupPanel, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupPanel, "Background", 500, GetBackgroundForDispatch, SetBackgroundForDispatch,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupPanel, "Children", 501, GetChildrenForDispatch, SetNotSupported, VT_DISPATCH)
END_DISPATCH_MAP()

void CKTPMarkupPanel::RegisterProperties() {
  // Registered first, because the next statement uses the brush's type as the property's value
  // type.
  CKTPMarkupBrush::RegisterMarkupClass();
  m_pBackgroundProperty =
      CKTPMarkupDependencyProperty::Register(L"Background", CKTPMarkupBrush::GetClassType(), GetClassType(),
                                             new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsRender));
}

CKTPMarkupPanel::CKTPMarkupPanel() : m_pChildren(new CKTPMarkupUIElementCollection()) {
  // Through this link the collection finds the panel to invalidate when its items change.
  m_pChildren->SetLogicalParent(this);
}

CKTPMarkupPanel::~CKTPMarkupPanel() {
  // The children go with the collection, and must not reach back into a
  // panel half gone.
  m_pChildren->SetLogicalParent(nullptr);
  m_pChildren->Release();
  m_pChildren = nullptr;
}

void CKTPMarkupPanel::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  m_pChildren->SetContentObject(pBuilder, pContent);
}

BOOL CKTPMarkupPanel::HasContentObject() const { return m_pChildren->HasContentObject(); }

// The pointer becomes null only in the destructor; a null collection counts as no children.
int CKTPMarkupPanel::GetVisualChildrenCount() const { return m_pChildren ? m_pChildren->GetCount() : 0; }

CKTPMarkupVisual* CKTPMarkupPanel::GetVisualChild(int nIndex) const {
  // Every item is a UI element: the collection takes nothing else.
  return m_pChildren ? static_cast<CKTPMarkupVisual*>(m_pChildren->GetItem(nIndex)) : nullptr;
}

CKTPMarkupBrush* CKTPMarkupPanel::GetBackground() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pBackgroundProperty)));
}

void CKTPMarkupPanel::OnRender(CKTPMarkupDrawingContext* pDC) {
  // An area of, say, 0 by 40 pixels has nothing to fill, so the brush is not even looked up.
  if (m_szRenderSize.cx < 1 || m_szRenderSize.cy < 1) return;
  if (CKTPMarkupBrush* pBackground = GetBackground())
    pDC->FillRectangle(RECT{0, 0, m_szRenderSize.cx, m_szRenderSize.cy}, pBackground);
}

CKTPMarkupInputElement* CKTPMarkupPanel::HitTestCore(int, int) {
  // The point is not looked at: the answer depends only on whether the property holds a value.
  return GetValue(m_pBackgroundProperty) ? this : nullptr;
}

LPDISPATCH CKTPMarkupPanel::GetBackgroundForDispatch() {
  CKTPMarkupBrush* pBrush = GetBackground();
  return pBrush ? pBrush->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupPanel::SetBackgroundForDispatch(LPDISPATCH pBrush) {
  // TRUE asks the cast for a reference, and nothing is released here after SetValue.
  SetValue(m_pBackgroundProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), pBrush, TRUE));
}

LPDISPATCH CKTPMarkupPanel::GetChildrenForDispatch() { return m_pChildren->GetIDispatch(TRUE); }
