/*
 * Runs a panel's two layout passes directly and compares the results as text. For each row,
 * RunLayoutRows creates a panel, fills it with NewFixed children, measures, arranges, then reads
 * back the children's rectangles. It does not register the element class itself;
 * RegisterFixedSizeElement does that separately.
 */
#include "toolkit/markup-elements/tests/panels/PanelLayoutTable.h"

#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

IMPLEMENT_MARKUPCLASS(L"TestFixedSizeElement", CFixedSizeElement, CKTPMarkupUIElement)
void CFixedSizeElement::RegisterProperties() {}

namespace panel_layout_test {

// Windows structs have no operator==, and as text a mismatch prints its numbers: {0, 0, 20, 10}
// gives "(0, 0, 20, 10)".
std::string Text(const RECT& rc) {
  return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
         std::to_string(rc.bottom) + ")";
}
std::string Text(const SIZE& sz) { return "(" + std::to_string(sz.cx) + ", " + std::to_string(sz.cy) + ")"; }

const Attach kCollapsed = [](CKTPMarkupUIElement* p) {
  p->SetValue(CKTPMarkupUIElement::m_pVisibilityProperty, CKTPMarkupEnum::CreateValue(ktpMarkupCollapsed));
};

void RegisterFixedSizeElement() {
  // The initializer of a static local runs on the first call only, so repeated calls register
  // nothing twice.
  static const bool registered = [] {
    CFixedSizeElement::RegisterMarkupClass();
    return true;
  }();
  (void)registered;
}

CFixedSizeElement* NewFixed(CKTPMarkupContext* pContext, SIZE sz) {
  auto* p = static_cast<CFixedSizeElement*>(pContext->CreateMarkupObject(CFixedSizeElement::GetClassType()));
  p->m_sz = sz;
  return p;
}

void RunLayoutRows(CKTPMarkupContext* pContext, CKTPMarkupType* pPanelType, const std::vector<LayoutRow>& rows) {
  for (const LayoutRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto* pPanel = static_cast<CKTPMarkupPanel*>(pContext->CreateMarkupObject(pPanelType));
    // Calling an empty std::function throws, so a row may leave this out.
    if (row.configure) row.configure(pPanel);
    std::vector<CFixedSizeElement*> children;
    for (const Child& child : row.children) {
      CFixedSizeElement* p = NewFixed(pContext, child.sz);
      if (child.attach) child.attach(p);
      ASSERT_TRUE(pPanel->GetChildren()->Add(p));
      // Kept in row order, so children[i] pairs with row.children[i] below.
      children.push_back(p);
    }
    CKTPMarkupDrawingContext dc(pContext);
    EXPECT_EQ(Text(pPanel->MeasureOverride(&dc, row.szAvailable.cx, row.szAvailable.cy)), Text(row.szDesired));
    EXPECT_EQ(Text(pPanel->ArrangeOverride(row.szFinal.cx, row.szFinal.cy)), Text(row.szFinal));
    for (size_t i = 0; i < children.size(); ++i) {
      if (::EqualRect(&row.children[i].rcExpected, &kUnchecked)) continue;
      EXPECT_EQ(Text(children[i]->GetFinalRect()), Text(row.children[i].rcExpected)) << "child " << i;
    }
    // Comes last because the loop above reads the children through plain pointers.
    pPanel->Release();
  }
}

}  // namespace panel_layout_test
