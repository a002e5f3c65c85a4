#include "toolkit/markup-elements/tests/ElementsTestFixture.h"

#include <algorithm>

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"TestStackPanel", CTestStackPanel, CKTPMarkupPanel)

void CTestStackPanel::RegisterProperties() {}

SIZE CTestStackPanel::MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) {
  ++m_nMeasureOverride;
  SIZE sz = {};
  for (int i = 0; i < GetVisualChildrenCount(); ++i) {
    auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
    pChild->Measure(pDC, cxAvailable, cyAvailable);
    sz.cx = std::max(sz.cx, pChild->GetDesiredSize().cx);
    sz.cy += pChild->GetDesiredSize().cy;
  }
  return sz;
}

SIZE CTestStackPanel::ArrangeOverride(int cx, int cy) {
  int y = 0;
  for (int i = 0; i < GetVisualChildrenCount(); ++i) {
    auto* pChild = static_cast<CKTPMarkupUIElement*>(GetVisualChild(i));
    const int cyChild = pChild->GetDesiredSize().cy;
    pChild->Arrange(RECT{0, y, cx, y + cyChild});
    y += cyChild;
  }
  return SIZE{cx, cy};
}

namespace elements_test {

void RegisterTestClasses() { CTestStackPanel::RegisterMarkupClass(); }

CKTPMarkupPanel* NewPanel(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupPanel*>(pContext->CreateMarkupObject(CKTPMarkupPanel::GetClassType()));
}

CTestStackPanel* NewStackPanel(CKTPMarkupContext* pContext) {
  return static_cast<CTestStackPanel*>(pContext->CreateMarkupObject(CTestStackPanel::GetClassType()));
}

CKTPMarkupBorder* NewBorder(CKTPMarkupContext* pContext) {
  return static_cast<CKTPMarkupBorder*>(pContext->CreateMarkupObject(CKTPMarkupBorder::GetClassType()));
}

CKTPMarkupBorder* NewBox(CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupBorder* pBox = NewBorder(pContext);
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pWidthProperty, new CKTPMarkupInt(cx));
  pBox->SetValue(CKTPMarkupFrameworkElement::m_pHeightProperty, new CKTPMarkupInt(cy));
  return pBox;
}

CKTPMarkupBrush* NewBrush(COLORREF clr, BYTE nAlpha) { return new CKTPMarkupSolidColorBrush(nAlpha, clr); }

void Layout(CKTPMarkupUIElement* pElement, CKTPMarkupContext* pContext, int cx, int cy) {
  CKTPMarkupDrawingContext dc(pContext);
  pElement->Measure(&dc, cx, cy);
  pElement->Arrange(RECT{0, 0, cx, cy});
}

DWORD RefsOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

}  // namespace elements_test
