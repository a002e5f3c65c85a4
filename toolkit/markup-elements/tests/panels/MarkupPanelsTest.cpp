// Panels and borders: the border's layout, content and its load errors, hit
// testing through backgrounds, the children collection and the border's
// child through IDispatch and scripts (rings and second parents refused),
// the collection's enumerator, and GetBoundingRect with VBScript's
// by-reference longs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/markup-elements/panels/KTPMarkupEnumVariant.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace elements_test;
using markup_input_test::Dispatch;
using markup_input_test::I4;
using markup_input_test::Invoke;

namespace {

// Gives each test its own context. The tests release their elements in their bodies, so the
// context's release in TearDown comes after them.
class MarkupPanels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterTestClasses(); }
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  CKTPMarkupContext* m_pContext = nullptr;
};

// Runs a load step and turns its builder exception into the message text. Other exceptions pass
// through. The fixed text for no error makes a load that wrongly succeeds fail the comparison with
// a readable result.
CString LoadErrorOf(const std::function<void()>& load) {
  try {
    load();
  } catch (CKTPMarkupBuilderException* e) {
    CString strMessage;
    e->GetErrorMessage(strMessage);
    // The exception is thrown by pointer, as MFC does, so the catcher has to delete it, and only
    // after the message has been copied out.
    e->Delete();
    return strMessage;
  }
  return L"(no error)";
}

// A member call through IDispatch; the scode of its error, S_OK when none.
SCODE Call(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
           VARIANT* pResult = nullptr) {
  // Collected locally, so the result can be cleared here when the caller does not want it.
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  const HRESULT hr = Invoke(pObject->GetIDispatch(FALSE), dispid, wFlags, std::move(args), &result, &info);
  // With DISP_E_EXCEPTION the real error is in the EXCEPINFO. It is read before the next line
  // frees that structure's contents.
  const SCODE sc = hr == DISP_E_EXCEPTION ? info.scode : hr;
  markup_input_test::ClearExcepInfo(info);
  // The VARIANT is handed over as it is, together with any reference it holds. The caller's
  // variable is overwritten without being cleared: it may be uninitialised, but an old value
  // holding a reference must be cleared first, and so must the new one afterwards.
  if (pResult)
    *pResult = result;
  else
    ::VariantClear(&result);
  return sc;
}

// ---- layout and content ------------------------------------------------------------

TEST_F(MarkupPanels, ABorderAddsItsWidthsAndPaddingAroundItsChild) {
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  // Padding 2 and border 1 add 3 on each side, so the 20 x 10 child makes the border 26 x 16 and
  // lies from (3, 3) to (23, 13).
  pBorder->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(2));
  pBorder->SetValue(CKTPMarkupBorder::m_pBorderThicknessProperty, new CKTPMarkupThickness(1));
  CKTPMarkupBorder* pChild = NewBox(m_pContext, 20, 10);
  // The border takes over the reference. The pointer stays usable below because the border lives
  // until the end of the test.
  ASSERT_TRUE(pBorder->SetChild(pChild));
  pBorder->SetValue(CKTPMarkupFrameworkElement::m_pHorizontalAlignmentProperty, CKTPMarkupEnum::CreateValue(0));
  pBorder->SetValue(CKTPMarkupFrameworkElement::m_pVerticalAlignmentProperty, CKTPMarkupEnum::CreateValue(0));
  Layout(pBorder, m_pContext, 100, 100);
  EXPECT_EQ(pBorder->GetDesiredSize().cx, 26);
  EXPECT_EQ(pBorder->GetDesiredSize().cy, 16);
  const RECT& rc = pChild->GetFinalRect();
  EXPECT_EQ(rc.left, 3);
  EXPECT_EQ(rc.top, 3);
  EXPECT_EQ(rc.right, 23);
  EXPECT_EQ(rc.bottom, 13);
  pBorder->Release();
}

TEST_F(MarkupPanels, HostileBorderWidthsSaturate) {
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  // Padding and border width of one side already overflow together: 0x7FFFFFF0 twice is
  // 0xFFFFFFE0, which is -32 as a signed 32-bit number. Plain addition would therefore turn huge
  // insets into negative ones.
  pBorder->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(0x7FFFFFF0));
  pBorder->SetValue(CKTPMarkupBorder::m_pBorderThicknessProperty, new CKTPMarkupThickness(0x7FFFFFF0));
  ASSERT_TRUE(pBorder->SetChild(NewBox(m_pContext, 20, 10)));
  Layout(pBorder, m_pContext, 100, 100);
  // Only the bounds are checked, not an exact size: the width may not go negative or exceed the
  // 100 on offer.
  EXPECT_GE(pBorder->GetDesiredSize().cx, 0);
  EXPECT_LE(pBorder->GetDesiredSize().cx, 100);
  const RECT& rc = pBorder->GetChild()->GetFinalRect();
  EXPECT_GE(rc.right, rc.left) << "the child's area does not turn inside out";
  pBorder->Release();
}

TEST_F(MarkupPanels, ContentThatDoesNotFitRaisesTheLoadErrors) {
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  CKTPMarkupPanel* pPanel = NewPanel(m_pContext);
  CKTPMarkupBorder* pInner = NewBorder(m_pContext);
  CKTPMarkupBrush* pBrush = NewBrush(RGB(1, 2, 3));
  // Unlike SetChild, content set this way leaves the test its own reference, which is why pInner
  // is released at the end along with the refused objects.
  pBorder->SetContentObject(nullptr, pInner);
  EXPECT_EQ(pBorder->GetChild(), pInner);
  // The border is already occupied in both of its rows. The brush still gets the conversion error
  // and not the one about a second child, so the type is checked first. For a panel the message
  // names its collection as the target, not the panel.
  const struct {
    std::function<void()> load;
    LPCWSTR lpszError;
  } rows[] = {
      {[&] { pBorder->SetContentObject(nullptr, pPanel); },
       L"'CKTPMarkupBorder' already has a child and cannot add 'CKTPMarkupPanel'. 'CKTPMarkupBorder' can accept only "
       L"one child."},
      {[&] { pBorder->SetContentObject(nullptr, pBrush); },
       L"'CKTPMarkupSolidColorBrush' object cannot be added to 'CKTPMarkupBorder'. Object cannot be converted to type "
       L"'CKTPMarkupUIElement'"},
      {[&] { pPanel->SetContentObject(nullptr, pBrush); },
       L"'CKTPMarkupSolidColorBrush' object cannot be added to 'CKTPMarkupCollection'. Object cannot be converted to "
       L"type 'CKTPMarkupUIElement'"},
  };
  for (const auto& row : rows) EXPECT_STREQ(LoadErrorOf(row.load), row.lpszError);
  EXPECT_EQ(pBorder->GetChild(), pInner) << "the first child stays";
  EXPECT_EQ(pPanel->GetChildren()->GetCount(), 0);
  pInner->Release();
  pBrush->Release();
  pPanel->Release();
  pBorder->Release();
}

// ---- hit testing ---------------------------------------------------------------------

TEST_F(MarkupPanels, OnlyBackgroundsAndChildrenAreHit) {
  // The cases differ only in the panel's background. What counts for a hit is that a brush is set,
  // not that it can be seen: with alpha 0 the panel is still hit.
  struct Row {
    const char* name;
    COLORREF clrPanel;  // CLR_INVALID: no background
    BYTE nAlpha;
    POINT ptEmpty;  // over the panel, not over the child
    bool bPanelHit;
  } rows[] = {
      {"no background", CLR_INVALID, 0xFF, {20, 25}, false},
      {"a transparent background", RGB(255, 0, 0), 0, {20, 25}, true},
      {"an opaque background", RGB(255, 0, 0), 0xFF, {20, 25}, true},
  };
  for (const Row& row : rows) {
    CTestStackPanel* pPanel = NewStackPanel(m_pContext);
    if (row.clrPanel != CLR_INVALID)
      pPanel->SetValue(CKTPMarkupPanel::m_pBackgroundProperty, NewBrush(row.clrPanel, row.nAlpha));
    CKTPMarkupBorder* pChild = NewBox(m_pContext, 40, 10);
    // The child needs a background of its own, or it would not be hit either.
    pChild->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(RGB(0, 255, 0)));
    ASSERT_TRUE(pPanel->GetChildren()->Add(pChild));
    // The child takes y 0 to 9 of the 30, so (20, 5) is over it and (20, 25) over the bare panel.
    Layout(pPanel, m_pContext, 40, 30);
    EXPECT_EQ(pPanel->InputHitTest(20, 5), pChild) << row.name;
    EXPECT_EQ(pPanel->InputHitTest(row.ptEmpty.x, row.ptEmpty.y), row.bPanelHit ? pPanel : nullptr) << row.name;
    pPanel->Release();
  }

  // A border without background is hit only through its child.
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  // Padding 10 in 40 x 30 leaves exactly the inner box's 20 x 10, from (10, 10) to (30, 20). The
  // point (20, 15) is inside it and (2, 2) in the padding.
  pBorder->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(10));
  CKTPMarkupBorder* pInner = NewBox(m_pContext, 20, 10);
  pInner->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(RGB(0, 0, 255)));
  ASSERT_TRUE(pBorder->SetChild(pInner));
  Layout(pBorder, m_pContext, 40, 30);
  EXPECT_EQ(pBorder->InputHitTest(20, 15), pInner);
  EXPECT_EQ(pBorder->InputHitTest(2, 2), nullptr);
  // The border is not laid out again by the test; the next hit test already has to see the new
  // background.
  pBorder->SetValue(CKTPMarkupBorder::m_pBackgroundProperty, NewBrush(RGB(0, 0, 0)));
  EXPECT_EQ(pBorder->InputHitTest(2, 2), pBorder);
  pBorder->Release();
}

// ---- the children through automation -------------------------------------------------------

TEST_F(MarkupPanels, ChildrenAreAddedInsertedAndRemovedThroughAutomation) {
  CTestStackPanel* pPanel = NewStackPanel(m_pContext);
  CKTPMarkupUIElementCollection* pChildren = pPanel->GetChildren();
  CKTPMarkupBorder* pA = NewBox(m_pContext, 10, 10);
  CKTPMarkupBorder* pB = NewBox(m_pContext, 10, 20);
  Layout(pPanel, m_pContext, 100, 100);
  // Reset after the first layout, so that the counter shows only what the automation calls cause.
  pPanel->m_nMeasureOverride = 0;

  // The dispids as this test uses them: 0 gets an item, 1 the count, 2 appends, 3 inserts at an
  // index, 4 clears and 5 removes at an index. The test does not call Layout again: each change
  // has to bring the desired size up to date itself.
  EXPECT_EQ(Call(pChildren, 2, DISPATCH_METHOD, {Dispatch(pA->GetIDispatch(FALSE))}), S_OK);
  EXPECT_EQ(pPanel->m_nMeasureOverride, 1) << "appending measures the panel again";
  EXPECT_EQ(pPanel->GetDesiredSize().cy, 10);
  // Inserted in front, so the order is now pB, pA.
  EXPECT_EQ(Call(pChildren, 3, DISPATCH_METHOD, {I4(0), Dispatch(pB->GetIDispatch(FALSE))}), S_OK);
  VARIANT v;
  ASSERT_EQ(Call(pChildren, 1, DISPATCH_PROPERTYGET, {}, &v), S_OK);
  EXPECT_EQ(v.lVal, 2);
  ASSERT_EQ(Call(pChildren, 0, DISPATCH_METHOD, {I4(0)}, &v), S_OK);
  ASSERT_EQ(v.vt, VT_DISPATCH);
  EXPECT_EQ(v.pdispVal, pB->GetIDispatch(FALSE));
  ::VariantClear(&v);
  // An index past the end is no error for the caller: the call succeeds with a null object.
  ASSERT_EQ(Call(pChildren, 0, DISPATCH_METHOD, {I4(7)}, &v), S_OK);
  EXPECT_EQ(v.pdispVal, nullptr) << "outside the items: nothing";
  ::VariantClear(&v);

  // Not an element: refused, nothing changes.
  CKTPMarkupBrush* pBrush = NewBrush(RGB(1, 2, 3));
  EXPECT_EQ(Call(pChildren, 2, DISPATCH_METHOD, {Dispatch(pBrush->GetIDispatch(FALSE))}), E_INVALIDARG);
  EXPECT_EQ(pChildren->GetCount(), 2);
  pBrush->Release();

  // Takes out pB, which leaves pA as the first item.
  EXPECT_EQ(Call(pChildren, 5, DISPATCH_METHOD, {I4(0)}), S_OK);
  EXPECT_EQ(pChildren->GetItem(0), pA);
  EXPECT_EQ(pB->GetParent(), nullptr) << "a removed child is free to go elsewhere";
  EXPECT_EQ(Call(pChildren, 4, DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(pChildren->GetCount(), 0);
  EXPECT_EQ(pPanel->GetDesiredSize().cy, 0);
  // Adding through automation leaves the test's references alone, so both boxes are released here,
  // unlike children added with Add in code.
  pA->Release();
  pB->Release();
  pPanel->Release();
}

TEST_F(MarkupPanels, RingsAndSecondParentsAreRefusedAndChangeNothing) {
  // outer (stack) > inner (stack) > border > leaf; other (stack) > elsewhere.
  CTestStackPanel* pOuter = NewStackPanel(m_pContext);
  CTestStackPanel* pInner = NewStackPanel(m_pContext);
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  CKTPMarkupBorder* pLeaf = NewBox(m_pContext, 5, 5);
  CTestStackPanel* pOther = NewStackPanel(m_pContext);
  CKTPMarkupBorder* pElsewhere = NewBox(m_pContext, 5, 5);
  ASSERT_TRUE(pOuter->GetChildren()->Add(pInner));
  ASSERT_TRUE(pInner->GetChildren()->Add(pBorder));
  ASSERT_TRUE(pBorder->SetChild(pLeaf));
  ASSERT_TRUE(pOther->GetChildren()->Add(pElsewhere));

  // Each row tries one forbidden link. Dispid 505 is the border's child, set as a property; dispid
  // 2 appends to a collection.
  const struct {
    const char* name;
    CKTPMarkupObject* pTarget;
    DISPID dispid;
    WORD wFlags;
    CKTPMarkupObject* pArgument;
  } rows[] = {
      {"a panel into itself", pOuter->GetChildren(), 2, DISPATCH_METHOD, pOuter},
      {"a panel into its descendant", pInner->GetChildren(), 2, DISPATCH_METHOD, pOuter},
      {"an ancestor as a border's child", pBorder, 505, DISPATCH_PROPERTYPUT, pOuter},
      {"a border as its own child", pBorder, 505, DISPATCH_PROPERTYPUT, pBorder},
      {"an element of another panel", pInner->GetChildren(), 2, DISPATCH_METHOD, pElsewhere},
      {"an element of another panel as a child", pBorder, 505, DISPATCH_PROPERTYPUT, pElsewhere},
  };
  for (const auto& row : rows) {
    // The tree is checked again after every row, because a refused call must neither detach the
    // old child nor move the argument.
    EXPECT_EQ(Call(row.pTarget, row.dispid, row.wFlags, {Dispatch(row.pArgument->GetIDispatch(FALSE))}), E_INVALIDARG)
        << row.name;
    EXPECT_EQ(pOuter->GetChildren()->GetCount(), 1) << row.name;
    EXPECT_EQ(pInner->GetChildren()->GetCount(), 1) << row.name;
    EXPECT_EQ(pBorder->GetChild(), pLeaf) << row.name;
    // The parent of a panel's child is the panel's collection, not the panel itself.
    EXPECT_EQ(pElsewhere->GetParent(), pOther->GetChildren()) << row.name;
    EXPECT_EQ(pOuter->GetParent(), nullptr) << row.name;
  }
  // The same rule in code: refused, the caller keeps its reference.
  EXPECT_FALSE(pInner->GetChildren()->Add(pOuter));
  // pInner holds the border, so this would close a ring as well. The reference stays with the
  // outer panel's collection, and the leaf stays in place.
  EXPECT_FALSE(pBorder->SetChild(pInner));
  // And the tree still lays out: no ring to follow.
  Layout(pOuter, m_pContext, 50, 50);
  // The leaf's height of 5, passed up through the border and both stacks, which shows the chain is
  // still whole.
  EXPECT_EQ(pOuter->GetDesiredSize().cy, 5);
  // Each root releases the elements added below it, so the others need no release of their own.
  pOther->Release();
  pOuter->Release();
}

TEST_F(MarkupPanels, ANonElementChildLeavesTheBorderEmpty) {
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  ASSERT_TRUE(pBorder->SetChild(NewBox(m_pContext, 5, 5)));
  CKTPMarkupBrush* pBrush = NewBrush(RGB(1, 2, 3));
  // An object that is no element is not an error here: the call succeeds and the old child goes.
  // This differs from the collection, which answers E_INVALIDARG and keeps its items, and from
  // elements that would form a ring.
  EXPECT_EQ(Call(pBorder, 505, DISPATCH_PROPERTYPUT, {Dispatch(pBrush->GetIDispatch(FALSE))}), S_OK);
  EXPECT_EQ(pBorder->GetChild(), nullptr);
  pBrush->Release();
  pBorder->Release();
}

// ---- the enumerator -----------------------------------------------------------------------------

IEnumVARIANT* NewEnumOf(CKTPMarkupUIElementCollection* pChildren) {
  VARIANT v;
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns one.
  EXPECT_EQ(Call(pChildren, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &v), S_OK);
  EXPECT_EQ(v.vt, VT_UNKNOWN);
  IEnumVARIANT* pEnum = nullptr;
  // The query adds a reference of its own, so the enumerator survives the clearing of the variant.
  EXPECT_EQ(v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)), S_OK);
  ::VariantClear(&v);
  return pEnum;
}

TEST_F(MarkupPanels, TheEnumeratorDeliversSkipsAndHoldsItsCollection) {
  CKTPMarkupPanel* pPanel = NewPanel(m_pContext);
  CKTPMarkupUIElementCollection* pChildren = pPanel->GetChildren();
  // Borrowed pointers: the collection took over the references when the boxes were added.
  CKTPMarkupBorder* pItems[3];
  for (CKTPMarkupBorder*& p : pItems) {
    p = NewBox(m_pContext, 1, 1);
    ASSERT_TRUE(pChildren->Add(p));
  }
  IEnumVARIANT* pEnum = NewEnumOf(pChildren);
  ASSERT_NE(pEnum, nullptr);

  VARIANT out[3];
  // Starts at a value no call here can deliver, so a Next that leaves it unwritten is noticed.
  ULONG nFetched = 99;
  ASSERT_EQ(pEnum->Skip(1), S_OK);
  // Items 1 and 2 are delivered although the result is S_FALSE. Only those two slots are filled,
  // so only they are cleared.
  EXPECT_EQ(pEnum->Next(3, out, &nFetched), S_FALSE) << "three asked, two left";
  EXPECT_EQ(nFetched, 2u);
  EXPECT_EQ(out[0].pdispVal, pItems[1]->GetIDispatch(FALSE));
  EXPECT_EQ(out[1].pdispVal, pItems[2]->GetIDispatch(FALSE));
  ::VariantClear(&out[0]);
  ::VariantClear(&out[1]);

  EXPECT_EQ(pEnum->Reset(), S_OK);
  // Skipping too far stops on the last of the three items, not behind it, so the following Next
  // still delivers item 2.
  EXPECT_EQ(pEnum->Skip(10), S_FALSE);
  ASSERT_EQ(pEnum->Next(1, out, &nFetched), S_OK) << "past the end: on the last item";
  EXPECT_EQ(out[0].pdispVal, pItems[2]->GetIDispatch(FALSE));
  ::VariantClear(&out[0]);

  IEnumVARIANT* pClone = nullptr;
  ASSERT_EQ(pEnum->Reset(), S_OK);
  // The enumerator is reset first, so the clone starts at item 0.
  ASSERT_EQ(pEnum->Clone(&pClone), S_OK);
  // For a single item the count pointer may be null.
  ASSERT_EQ(pClone->Next(1, out, nullptr), S_OK);
  EXPECT_EQ(out[0].pdispVal, pItems[0]->GetIDispatch(FALSE));
  ::VariantClear(&out[0]);
  // Starts non-null, so the check below proves that a failed query clears the pointer.
  IUnknown* pOther = reinterpret_cast<IUnknown*>(1);
  EXPECT_EQ(pClone->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pOther)), E_NOINTERFACE);
  EXPECT_EQ(pOther, nullptr);
  pClone->Release();

  // The enumerator outlives the panel's hold on the collection.
  pChildren->AddRef();
  // The test's own reference, added just above, keeps the collection usable after the panel is
  // gone.
  const DWORD nRefs = RefsOf(pChildren);
  pEnum->AddRef();
  EXPECT_EQ(RefsOf(pChildren), nRefs) << "one reference per enumerator, not per enumerator reference";
  pEnum->Release();
  pPanel->Release();
  pChildren->RemoveAll();
  pChildren->Release();
  // Only the enumerator holds the (now empty) collection: Skip past the end
  // of nothing leaves it before no item, and Next delivers nothing.
  EXPECT_EQ(pEnum->Skip(5), S_FALSE);
  EXPECT_EQ(pEnum->Next(1, out, &nFetched), S_FALSE);
  EXPECT_EQ(nFetched, 0u);
  // A count of 0 shows that the references to the enumerator balanced.
  EXPECT_EQ(pEnum->Release(), 0u);
}

// ---- scripts -------------------------------------------------------------------------------------

TEST_F(MarkupPanels, ScriptsBuildWalkAndAreRefusedRingsThroughTheChildren) {
  // Declared first, so COM is set up on this thread before the engine starts and stays so until
  // the engine is gone.
  markup_test::ComApartment apartment;
  CKTPMarkupPanel* pPanel = NewPanel(m_pContext);
  CKTPMarkupPanel* pInner = NewPanel(m_pContext);
  CKTPMarkupBorder* pA = NewBox(m_pContext, 1, 1);
  CKTPMarkupBorder* pB = NewBox(m_pContext, 1, 1);
  // The names let the scripts tell the elements apart and let the walk below be checked as one
  // string.
  pA->SetValue(CKTPMarkupObject::m_pNameProperty, CKTPMarkupString::CreateValue(L"a"));
  pB->SetValue(CKTPMarkupObject::m_pNameProperty, CKTPMarkupString::CreateValue(L"b"));
  pInner->SetValue(CKTPMarkupObject::m_pNameProperty, CKTPMarkupString::CreateValue(L"inner"));
  {
    markup_test::ScriptSite site;
    // The site and the engine live in an inner block, so they are gone before the elements they
    // were given are released.
    site.Add(L"panel", pPanel->GetIDispatch(FALSE));
    site.Add(L"inner", pInner->GetIDispatch(FALSE));
    site.Add(L"a", pA->GetIDispatch(FALSE));
    site.Add(L"b", pB->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));
    // The insertion at 0 puts b in front: the order is b, a, inner, so Item(1) is a and the walk
    // gives "bainner".
    ASSERT_EQ(engine.Run(L"panel.Children.Add(a); panel.Children.Add(inner); panel.Children.Insert(0, b);"), S_OK)
        << std::string(site.lastError.begin(), site.lastError.end());
    EXPECT_EQ(engine.Eval(L"panel.Children.Count"), L"3");
    EXPECT_EQ(engine.Eval(L"panel.Children.Item(1).Name"), L"a");
    // The script's Enumerator walks the collection through the same enumerator interface that the
    // test above calls directly.
    ASSERT_EQ(engine.Run(L"var names = ''; for (var e = new Enumerator(panel.Children); !e.atEnd(); e.moveNext())"
                         L" names += e.item().Name;"),
              S_OK);
    EXPECT_EQ(engine.Eval(L"names"), L"bainner");
    // A ring raises what the script can catch; the children stay.
    ASSERT_EQ(engine.Run(L"var n = 0; try { inner.Children.Add(panel); } catch (x) { n = x.number; }"), S_OK);
    // The script sees the error code as a signed number, so E_INVALIDARG reads as -2147024809.
    EXPECT_EQ(engine.Eval(L"n"), std::to_wstring(static_cast<LONG>(E_INVALIDARG)));
    EXPECT_EQ(engine.Eval(L"inner.Children.Count"), L"0");
    // Removes b first and then the other two. The test kept its own references and drops them
    // after the block.
    ASSERT_EQ(engine.Run(L"panel.Children.RemoveAt(0); panel.Children.Clear();"), S_OK);
    EXPECT_EQ(engine.Eval(L"panel.Children.Count"), L"0");
  }
  pA->Release();
  pB->Release();
  pInner->Release();
  pPanel->Release();
}

TEST_F(MarkupPanels, VBScriptReadsTheBoundingRectangleThroughItsVariables) {
  markup_test::ComApartment apartment;
  CTestStackPanel* pPanel = NewStackPanel(m_pContext);
  CKTPMarkupBorder* pFirst = NewBox(m_pContext, 40, 10);
  CKTPMarkupBorder* pSecond = NewBox(m_pContext, 40, 10);
  ASSERT_TRUE(pPanel->GetChildren()->Add(pFirst));
  ASSERT_TRUE(pPanel->GetChildren()->Add(pSecond));
  // Left 5 and top 7 only, so the panel is 60 - 5 = 55 wide.
  pPanel->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(5, 7, 0, 0));
  Layout(pPanel, m_pContext, 60, 60);
  {
    markup_test::ScriptSite site;
    site.Add(L"box", pSecond->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    // The engine is named explicitly because by-reference arguments are tested in VBScript here.
    ASSERT_TRUE(engine.Start(&site, markup_test::kClsidVBScript));
    // The variables are empty when passed and are filled by the call. The second call gives only
    // the first two, and the rest must not make it fail.
    ASSERT_EQ(engine.Run(L"Dim l, t, r, b\nbox.GetBoundingRect l, t, r, b\n"
                         L"Dim l2, t2\nbox.GetBoundingRect l2, t2\n"),
              S_OK)
        << std::string(site.lastError.begin(), site.lastError.end());
    // The panel at (5, 7) (its margin); the second box 10 below its top,
    // centred in the panel 55 wide.
    EXPECT_EQ(engine.Eval(L"l & \",\" & t & \",\" & r & \",\" & b"), L"12,17,52,27");
    EXPECT_EQ(engine.Eval(L"l2 & \",\" & t2"), L"12,17") << "arguments left out at the end are skipped";
  }
  // Releases the two boxes with it, as the collection took over their references.
  pPanel->Release();
}

}  // namespace
