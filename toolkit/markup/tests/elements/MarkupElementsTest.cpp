// The element core besides the layout table: bounds are walked once per
// arrange however deep the tree, a hit test reads only the children under
// its point however many lie beside it, and the visual, UI and framework
// elements' automation members read their defaults and take their values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_layout_test;
using markup_input_test::Invoke;

namespace {

class MarkupElements : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTestClasses(); }
  void SetUp() override { m_pContext = NewContext(); }
  void TearDown() override { m_pContext->Release(); }

  CTestRepaintContext* m_pContext = nullptr;
};

TEST_F(MarkupElements, EachArrangeWalksTheBoundsOfATreeOnce) {
  constexpr int kDepth = 200;
  CTestLayoutElement* pRoot = NewElement(m_pContext);
  CTestLayoutElement* pLast = pRoot;
  std::vector<CTestLayoutElement*> chain = {pRoot};
  for (int i = 1; i < kDepth; ++i) {
    CTestLayoutElement* pChild = NewElement(m_pContext, 10, 10);
    ASSERT_TRUE(pLast->AddChild(pChild));
    chain.push_back(pChild);
    pLast = pChild;
  }
  // The deepest element sticks out to the left: every ancestor's bounds
  // must unite it.
  pLast->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(-30, 0, 30, 0));
  for (CTestLayoutElement* p : chain) p->ResetCounts();

  Layout(pRoot, m_pContext, 100, 100);
  int nWalks = 0;
  for (CTestLayoutElement* p : chain) nWalks += p->m_nVisualChildrenCount;
  EXPECT_LE(nWalks, 2 * kDepth) << "a walk per element, not per element and ancestor";
  EXPECT_EQ(pRoot->GetBoundRect().left, chain[kDepth - 2]->GetBoundRect().left + 0);
  EXPECT_LT(pRoot->GetBoundRect().left, 0);
  pRoot->Release();
}

// Children 5 pixels high stacked down a root 50 pixels higher than they
// are: a point over one of them, and one below them all, read the clip of
// that child alone, and of none, among few children and among many.
TEST_F(MarkupElements, AHitTestReadsOnlyTheChildrenUnderItsPoint) {
  for (const int nChildren : {8, 2000}) {
    SCOPED_TRACE(nChildren);
    CTestLayoutElement* pRoot = NewElement(m_pContext);
    std::vector<CTestLayoutElement*> children;
    for (int i = 0; i < nChildren; ++i) {
      CTestLayoutElement* pChild = NewElement(m_pContext, 10, 5);
      ASSERT_TRUE(pRoot->AddChild(pChild));
      children.push_back(pChild);
    }
    Layout(pRoot, m_pContext, 100, 5 * nChildren + 50);
    const int nOver = nChildren / 2;
    const struct {
      int y;
      CKTPMarkupInputElement* pHit;
      int nReads;
    } probes[] = {{5 * nOver + 2, children[static_cast<size_t>(nOver)], 1}, {5 * nChildren + 20, pRoot, 0}};
    for (const auto& probe : probes) {
      for (CTestLayoutElement* p : children) p->ResetCounts();
      EXPECT_EQ(pRoot->InputHitTest(50, probe.y), probe.pHit) << probe.y;
      int nReads = 0;
      for (CTestLayoutElement* p : children) nReads += p->m_nLayoutClip;
      EXPECT_EQ(nReads, probe.nReads) << "the children's clips read for a point at " << probe.y;
    }
    pRoot->Release();
  }
}

// ---- automation -----------------------------------------------------------------------------

struct MemberRow {
  const char* name;
  DISPID dispid;
  VARIANT (*unset)();  // what an element without values reads
  VARIANT (*put)();    // a value to write, VT_EMPTY for a read-only member
  VARIANT (*read)();   // what it reads afterwards
};

VARIANT I4(LONG n) { return markup_input_test::I4(n); }
VARIANT R8(double d) {
  VARIANT v;
  ::VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = d;
  return v;
}
VARIANT Bool(bool b) { return markup_input_test::Bool(b ? TRUE : FALSE); }
VARIANT Empty() {
  VARIANT v;
  ::VariantInit(&v);
  return v;
}

const MemberRow kMembers[] = {
    {"MinWidth", 400, [] { return I4(0); }, [] { return I4(5); }, [] { return I4(5); }},
    {"Width", 401, [] { return I4(0); }, [] { return I4(50); }, [] { return I4(50); }},
    {"MaxWidth", 402, [] { return I4(0x7FFFFFFF); }, [] { return I4(90); }, [] { return I4(90); }},
    {"MinHeight", 403, [] { return I4(0); }, [] { return I4(6); }, [] { return I4(6); }},
    {"Height", 404, [] { return I4(0); }, [] { return I4(40); }, [] { return I4(40); }},
    {"MaxHeight", 405, [] { return I4(0x7FFFFFFF); }, [] { return I4(80); }, [] { return I4(80); }},
    {"HorizontalAlignment", 407, [] { return I4(3); }, [] { return I4(2); }, [] { return I4(2); }},
    {"VerticalAlignment", 408, [] { return I4(3); }, [] { return I4(1); }, [] { return I4(1); }},
    {"ClipToBounds", 300, [] { return Bool(false); }, [] { return Bool(true); }, [] { return Bool(true); }},
    {"Visibility", 301, [] { return I4(0); }, [] { return I4(1); }, [] { return I4(1); }},
    {"Focusable", 302, [] { return Bool(false); }, [] { return Bool(true); }, [] { return Bool(true); }},
    {"IsEnabled", 303, [] { return Bool(true); }, [] { return Bool(false); }, [] { return Bool(false); }},
    {"Opacity", 305, [] { return R8(1.0); }, [] { return R8(-3.0); }, [] { return R8(0.0); }},
    {"ActualWidth", 202, [] { return I4(0); }, Empty, [] { return I4(0); }},
    {"ActualHeight", 203, [] { return I4(0); }, Empty, [] { return I4(0); }},
};

std::wstring TextOf(const VARIANT& v) {
  VARIANT text;
  ::VariantInit(&text);
  if (FAILED(::VariantChangeType(&text, const_cast<VARIANT*>(&v), VARIANT_ALPHABOOL, VT_BSTR))) return L"<vt>";
  std::wstring s = text.bstrVal ? text.bstrVal : L"";
  ::VariantClear(&text);
  return s;
}

VARIANT Get(IDispatch* pDispatch, DISPID dispid, HRESULT* phr = nullptr) {
  VARIANT v;
  ::VariantInit(&v);
  const HRESULT hr = Invoke(pDispatch, dispid, DISPATCH_PROPERTYGET, {}, &v);
  if (phr) *phr = hr;
  return v;
}

TEST_F(MarkupElements, AutomationMembersReadTheirDefaultsAndTakeTheirValues) {
  CTestLayoutElement* pElement = NewElement(m_pContext);
  IDispatch* pDispatch = pElement->GetIDispatch(FALSE);
  for (const MemberRow& row : kMembers) {
    VARIANT v = Get(pDispatch, row.dispid);
    EXPECT_EQ(TextOf(v), TextOf(row.unset())) << row.name << " unset";
    ::VariantClear(&v);
    VARIANT value = row.put();
    VARIANT result;
    ::VariantInit(&result);
    const HRESULT hr = Invoke(pDispatch, row.dispid, DISPATCH_PROPERTYPUT, {value}, &result);
    EXPECT_EQ(hr == S_OK, value.vt != VT_EMPTY) << row.name << ": only read-only members refuse";
    v = Get(pDispatch, row.dispid);
    EXPECT_EQ(TextOf(v), TextOf(row.read())) << row.name;
    ::VariantClear(&v);
  }

  // Tag: a string comes back as a string, anything else written is ignored.
  VARIANT v = Get(pDispatch, 409);
  EXPECT_EQ(v.vt, VT_NULL);
  VARIANT text = markup_input_test::Bstr(L"note");
  VARIANT result;
  ::VariantInit(&result);
  ASSERT_EQ(Invoke(pDispatch, 409, DISPATCH_PROPERTYPUT, {text}, &result), S_OK);
  ::VariantClear(&text);
  ASSERT_EQ(Invoke(pDispatch, 409, DISPATCH_PROPERTYPUT, {I4(7)}, &result), S_OK);
  v = Get(pDispatch, 409);
  EXPECT_EQ(TextOf(v), L"note");
  ::VariantClear(&v);

  // Margin: a thickness object, read back as the element's own.
  CKTPMarkupThickness* pMargin = new CKTPMarkupThickness(1, 2, 3, 4);
  ASSERT_EQ(Invoke(pDispatch, 406, DISPATCH_PROPERTYPUT, {markup_input_test::Dispatch(pMargin->GetIDispatch(FALSE))},
                   &result),
            S_OK);
  EXPECT_EQ(pElement->GetMargin(), pMargin);
  pMargin->Release();

  // The visual parent, and the actual size once laid out.
  CTestLayoutElement* pParent = NewElement(m_pContext);
  pElement->AddRef();
  ASSERT_TRUE(pParent->AddChild(pElement));
  v = Get(pDispatch, 200);
  ASSERT_EQ(v.vt, VT_DISPATCH);
  EXPECT_EQ(v.pdispVal, pParent->GetIDispatch(FALSE));
  ::VariantClear(&v);
  Layout(pParent, m_pContext, 200, 200);
  v = Get(pDispatch, 202);
  EXPECT_EQ(TextOf(v), L"50") << "Width 50 from the table";
  ::VariantClear(&v);
  pParent->Release();
  pElement->Release();
}

}  // namespace
