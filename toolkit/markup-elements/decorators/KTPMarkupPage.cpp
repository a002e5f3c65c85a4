/*
 * Gives one child the whole space: the size offered in measuring goes to the child unchanged and
 * its desired size comes back, and arranging hands it the full final rectangle. Scripts swap the
 * child through a dispatch property that ends in the base's SetChild.
 */
#include "toolkit/markup-elements/decorators/KTPMarkupPage.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS_EX(L"Page", CKTPMarkupPage, CKTPMarkupDecorator, &CKTPMarkupFrameworkElement::GetClassType)

BEGIN_DISPATCH_MAP(CKTPMarkupPage, CKTPMarkupDecorator)
  DISP_PROPERTY_EX_ID(CKTPMarkupPage, "Content", 500, GetContentForDispatch, SetContentForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

void CKTPMarkupPage::RegisterProperties() {}

SIZE CKTPMarkupPage::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  CKTPMarkupUIElement* pChild = GetChild();
  if (pChild == nullptr) return SIZE{};
  pChild->Measure(pDC, cxAvailable, cyAvailable);
  return pChild->GetDesiredSize();
}

SIZE CKTPMarkupPage::ArrangeOverride(int cx, int cy) {
  if (CKTPMarkupUIElement* pChild = GetChild()) pChild->Arrange(RECT{0, 0, cx, cy});
  return SIZE{cx, cy};
}

CKTPMarkupInputElement* CKTPMarkupPage::HitTestCore(int, int) { return nullptr; }

LPDISPATCH CKTPMarkupPage::GetContentForDispatch() {
  CKTPMarkupUIElement* pChild = GetChild();
  return pChild ? pChild->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupPage::SetContentForDispatch(LPDISPATCH p) {
  // Anything but an element (NULL included) empties the page.
  auto* pChild = static_cast<CKTPMarkupUIElement*>(KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), p, TRUE));
  // The cast yields a reference that SetChild takes over on success, so nothing is released on
  // this path.
  if (SetChild(pChild)) return;
  // SetChild refused the element, which leaves the reference here; it has to go before the throw,
  // because nothing after the throw runs.
  pChild->Release();
  AfxThrowOleException(E_INVALIDARG);
}
