// Content elements and inlines: the host of a content element, the mouse
// position relative to an element, property changes that leave layout to
// the host, resources found through content elements; the leaf walk after
// scripts reorder inlines; content turned into inlines and its load errors;
// fonts of runs (styled spans, inherited sizes, over-long face names);
// positions, break tests and measuring of runs and embedded elements; the
// hyperlink's look and Click; rings and second parents refused; the text
// members through IDispatch and JScript.
//
// A stand-in framework element holds the inlines as a text block does.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestText.h"
#include "toolkit/markup-elements/text/KTPMarkupHyperlink.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineUIContainer.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/tests/testkit/ScriptHost.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace elements_test;
using markup_input_test::Dispatch;
using markup_input_test::I4;
using markup_input_test::Invoke;

// A framework element holding inlines as a text block does; counts its measures.
class CTestTextHost : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CTestTextHost)

 public:
  // The host keeps the one reference the collection starts with and makes itself its logical
  // parent. Items reach the host through that parent link, which the host lookup and inherited
  // properties depend on.
  CTestTextHost() : m_pInlines(new CKTPMarkupInlineCollection()) { m_pInlines->SetLogicalParent(this); }
  ~CTestTextHost() override {
    // The parent link is cut before the reference is let go, because a collection still held
    // elsewhere would otherwise point to a host that no longer exists.
    m_pInlines->SetLogicalParent(nullptr);
    m_pInlines->Release();
  }
  int GetLogicalChildrenCount() const override { return 1; }
  // The collection itself is the single logical child, not the inlines in it. An index other than
  // 0 gives null.
  CKTPMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pInlines : nullptr; }
  // Markup content goes straight to the collection, which makes runs of text, wraps other
  // elements, or throws the load error the content tests read.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override {
    m_pInlines->SetContentObject(pBuilder, pContent);
  }
  BOOL HasContentObject() const override { return m_pInlines->HasContentObject(); }
  BOOL AllowWhiteSpaceContent() const override { return TRUE; }
  // The answer is fixed and the inlines are not measured, so a test can compare the count before
  // and after a change without fonts playing a part.
  SIZE MeasureOverride(CKTPMarkupDrawingContext*, int, int) override {
    ++m_nMeasures;
    return SIZE{10, 10};
  }

  CKTPMarkupInlineCollection* Inlines() const { return m_pInlines; }
  CKTPMarkupInline* Item(int nIndex) const { return m_pInlines->GetInline(nIndex); }

  int m_nMeasures = 0;

 private:
  CKTPMarkupInlineCollection* m_pInlines;
};

// The name given here is the tag the markup in these tests uses. It can be loaded once
// SetUpTestSuite has registered the class.
IMPLEMENT_MARKUPCLASS(L"TestTextHost", CTestTextHost, CKTPMarkupFrameworkElement)
void CTestTextHost::RegisterProperties() {}

// An element that records the size it was offered and wants 7 x 5.
class CTestProbe : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CTestProbe)

 public:
  SIZE MeasureOverride(CKTPMarkupDrawingContext*, int cxAvailable, int cyAvailable) override {
    // The offer is kept for the container test, which checks what space an embedded element gets.
    // The odd answer of 7 x 5 can then be recognised in the container's own measure.
    m_szOffered = SIZE{cxAvailable, cyAvailable};
    return SIZE{7, 5};
  }
  SIZE m_szOffered = {};
};

IMPLEMENT_MARKUPCLASS(L"TestProbe", CTestProbe, CKTPMarkupFrameworkElement)
void CTestProbe::RegisterProperties() {}

namespace {

// Each test gets its own context and at most one loaded root at a time. Load and LoadHost build
// trees from markup that the fixture releases; New and NewRun build single objects whose reference
// belongs to the test.
class MarkupText : public ::testing::Test {
 protected:
  // Registration comes once, before the first test, since both the parser and New look classes up
  // by their registered type.
  static void SetUpTestSuite() {
    RegisterTestClasses();
    CTestTextHost::RegisterMarkupClass();
    CTestProbe::RegisterMarkupClass();
  }
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override {
    // The root goes before the context it was built with. Objects made by New are not tracked
    // here: a test has to release them itself or hand them to a parent.
    if (m_pRoot) m_pRoot->Release();
    m_pContext->Release();
  }

  // Loads the text as the root (kept until the test ends); the load error
  // into m_error.
  CKTPMarkupObject* Load(const std::wstring& text) {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(m_pContext);
    // The previous root is released before the new parse, so pointers into an earlier tree are
    // dead after the next Load. Tests that load in a loop fetch their host again for each row.
    if (m_pRoot) m_pRoot->Release();
    m_pRoot = reinterpret_cast<CKTPMarkupObject*>(builder.Parse(&parser));
    m_error = static_cast<LPCWSTR>(builder.GetErrorMessage());
    return m_pRoot;
  }
  CTestTextHost* LoadHost(const std::wstring& text) {
    // The checked cast keeps a root of another class from being used as a host. Callers test the
    // result before use and print m_error, which tells why a load gave nothing.
    return static_cast<CTestTextHost*>(KTPMarkupDynamicCast(CTestTextHost::GetClassType(), Load(text)));
  }
  template <class T>
  T* New() {
    // The unchecked cast holds because the type asked for is T's own. Tests pass the returned
    // reference on with Add or SetChild called from C++, and then don't release it; after a
    // refused Add it is still theirs.
    return static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
  }
  CKTPMarkupRun* NewRun(LPCWSTR lpszText) {
    auto* pRun = New<CKTPMarkupRun>();
    pRun->SetText(CKTPMarkupString::CreateValue(lpszText));
    return pRun;
  }

  // Created in SetUp for each test, so resources, default font and scaling are not carried from
  // one test to the next by this pointer.
  CKTPMarkupContext* m_pContext = nullptr;
  CKTPMarkupObject* m_pRoot = nullptr;
  std::wstring m_error;
};

template <class T>
T* As(CKTPMarkupObject* pObject) {
  return static_cast<T*>(KTPMarkupDynamicCast(T::GetClassType(), pObject));
}

// The leaves from the collection's first item on, through GetNextInline;
// at most nLimit of them (a walk that loops stops there).
std::vector<CKTPMarkupInline*> WalkLeaves(const CKTPMarkupInlineCollection* pInlines, size_t nLimit) {
  // The walk starts at the first leaf below the first item, because that item may be a span with
  // content of its own. An empty collection has no first item and gives an empty list.
  std::vector<CKTPMarkupInline*> leaves;
  CKTPMarkupInline* pFirst = pInlines->GetInline(0);
  for (CKTPMarkupInline* p = pFirst ? pFirst->GetFirstInline() : nullptr; p && leaves.size() < nLimit;
       p = p->GetNextInline())
    leaves.push_back(p);
  return leaves;
}

// The leaves as they should be: a span's items in order, an empty span itself.
void ExpectedLeaves(const CKTPMarkupInlineCollection* pInlines, std::vector<CKTPMarkupInline*>& leaves) {
  // The expected list comes from recursion over the collections alone and never asks
  // GetNextInline, so a mistake in the walk cannot hide in the expectation. A span holding an
  // empty span, an italic with "c", and "d" gives three leaves: the empty span, c and d.
  for (int i = 0; i < pInlines->GetCount(); ++i) {
    CKTPMarkupInline* pItem = pInlines->GetInline(i);
    // Bold and italic elements have to pass this cast as spans; otherwise they would be listed as
    // leaves in place of their runs.
    auto* pSpan = As<CKTPMarkupSpan>(pItem);
    if (pSpan && pSpan->GetInlines()->GetCount() > 0)
      ExpectedLeaves(pSpan->GetInlines(), leaves);
    else
      leaves.push_back(pItem);
  }
}

LOGFONTW LogFontOf(CKTPMarkupInline* pInline) {
  // Zeroed first, so fields the run doesn't set have a known value. The inline must be a run, as
  // the cast below is unchecked.
  LOGFONTW lf = {};
  static_cast<CKTPMarkupRun*>(pInline)->GetLogFont(&lf);
  return lf;
}

COLORREF ForegroundOf(const CKTPMarkupTextElement* pElement) {
  const CKTPMarkupBrush* pBrush = pElement->GetForeground();
  // No brush gives CLR_INVALID rather than 0, since 0 is the colour black and a missing brush
  // would pass for it.
  return pBrush ? pBrush->GetColor() : CLR_INVALID;
}

// ---- the framework content element --------------------------------------------------

TEST_F(MarkupText, AContentElementsHostIsTheNearestFrameworkElementAbove) {
  // There are two framework elements above the run, the text host and the border, and a span in
  // between. The search has to pass over the span and stop at the first framework element.
  auto* pBorder = As<CKTPMarkupBorder>(Load(L"<Border><TestTextHost><Span><Run>x</Run></Span></TestTextHost></Border>"));
  ASSERT_NE(pBorder, nullptr) << Narrow(m_error);
  auto* pHost = As<CTestTextHost>(pBorder->GetChild());
  ASSERT_NE(pHost, nullptr);
  auto* pSpan = As<CKTPMarkupSpan>(pHost->Item(0));
  ASSERT_NE(pSpan, nullptr);
  CKTPMarkupInline* pRun = pSpan->GetInlines()->GetInline(0);
  EXPECT_EQ(pRun->GetHostElement(), pHost) << "the text's host, not the border around it";
  EXPECT_EQ(pSpan->GetHostElement(), pHost);

  // Without a framework element above: no host and empty rectangles.
  CKTPMarkupAutoPtr<CKTPMarkupRun> pLoose(NewRun(L"y"));
  EXPECT_EQ(pLoose->GetHostElement(), nullptr);
  const RECT rcBound = pLoose->GetHostBoundRect();
  const RECT rcUpdate = pLoose->GetHostUpdateRect();
  EXPECT_TRUE(::IsRectEmpty(&rcBound));
  EXPECT_TRUE(::IsRectEmpty(&rcUpdate));
  // Hit testing a content element is its host's decision: it answers itself.
  EXPECT_EQ(pLoose->InputHitTest(-100, -100), pLoose.Get());
}

TEST_F(MarkupText, TheMousePositionIsTakenRelativeToAnElementsOrigin) {
  CKTPMarkupBorder* pRoot = NewBorder(m_pContext);
  // The margin moves the root's origin to (5, 7), and the padding moves the child's a further 3
  // each way, to (8, 10). The mouse at (50, 60) is then at (45, 53) in the root and at (42, 50) in
  // the host.
  pRoot->SetValue(CKTPMarkupFrameworkElement::m_pMarginProperty, new CKTPMarkupThickness(5, 7, 0, 0));
  pRoot->SetValue(CKTPMarkupBorder::m_pPaddingProperty, new CKTPMarkupThickness(3));
  auto* pHost = New<CTestTextHost>();
  ASSERT_TRUE(pRoot->SetChild(pHost));
  CKTPMarkupRun* pRun = NewRun(L"x");
  ASSERT_TRUE(pHost->Inlines()->Add(pRun));
  // Offsets exist only after a layout, so this has to come before the positions are asked for.
  Layout(pRoot, m_pContext, 100, 100);

  CKTPMarkupMouseEventArgs args;
  args.m_ptMouse = POINT{50, 60};
  const struct {
    const CKTPMarkupObject* pRelativeTo;
    POINT pt;
  } rows[] = {
      {nullptr, {50, 60}},  // the host window's coordinates unchanged
      {pRoot, {45, 53}},    // less the root's margin
      {pHost, {42, 50}},    // less the padding too
      {pRun, {42, 50}},     // a content element: its visual ancestors' offsets
  };
  for (const auto& row : rows) {
    const POINT pt = args.GetPosition(row.pRelativeTo);
    EXPECT_EQ(pt.x, row.pt.x);
    EXPECT_EQ(pt.y, row.pt.y);
  }
  // The root was given the host, and the host the run, so this one release lets go of the whole
  // tree.
  pRoot->Release();
}

TEST_F(MarkupText, AMeasureAffectingChangeOnAContentElementRequestsNoMeasure) {
  auto* pHost = New<CTestTextHost>();
  CKTPMarkupRun* pRun = NewRun(L"x");
  ASSERT_TRUE(pHost->Inlines()->Add(pRun));
  Layout(pHost, m_pContext, 100, 100);
  // A check on the test itself: without this flag, a new font size would request no measure from
  // anything, and the unchanged count below would prove nothing.
  ASSERT_EQ(CKTPMarkupTextElement::m_pFontSizeProperty->GetFlags() & ktpMarkupAffectsMeasure, ktpMarkupAffectsMeasure);

  // Taken after the layout, which measures the host too. Only measures caused by the property
  // changes are to be counted.
  const int nBefore = pHost->m_nMeasures;
  pRun->SetValue(CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(30));
  pRun->SetValue(CKTPMarkupRun::m_pTextProperty, CKTPMarkupString::CreateValue(L"longer"));
  EXPECT_EQ(pHost->m_nMeasures, nBefore) << "the run leaves the layout to its host";
  // The same property on the framework element measures it again.
  pHost->SetValue(CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(30));
  // No Layout call stands between the change and this check, so the new measure has to happen
  // within SetValue.
  EXPECT_EQ(pHost->m_nMeasures, nBefore + 1);
  pHost->Release();
}

TEST_F(MarkupText, ContentElementsCarryATagAndServeTheirResources) {
  // The brush is kept in the resources of the span, which is a content element. The run's lookup
  // by key must therefore stop at content elements on its way up, not just at framework elements.
  CTestTextHost* pHost = LoadHost(
      L"<TestTextHost><Span Tag='outer'><Span.Resources><SolidColorBrush x:Key='ink' Color='#0000FF'/>"
      L"</Span.Resources><Run Foreground='{StaticResource ink}'>x</Run></Span></TestTextHost>");
  ASSERT_NE(pHost, nullptr) << Narrow(m_error);
  auto* pSpan = As<CKTPMarkupSpan>(pHost->Item(0));
  ASSERT_NE(pSpan, nullptr);
  auto* pTag = As<CKTPMarkupString>(pSpan->GetTag());
  ASSERT_NE(pTag, nullptr);
  EXPECT_STREQ(pTag->GetBuffer(), L"outer");
  EXPECT_EQ(ForegroundOf(pSpan->GetInlines()->GetInline(0)), RGB(0, 0, 255));
}

// ---- the leaf walk -----------------------------------------------------------------------

TEST_F(MarkupText, TheLeafWalkVisitsEveryLeafOnceAfterScriptsInsertAndRemoveInAnyOrder) {
  auto* pHost = New<CTestTextHost>();
  // A pool of inlines the script moves in and out: runs, an empty span, a
  // span with runs and a span nesting another.
  std::vector<CKTPMarkupInline*> pool;
  // The pool comes to ten inlines: six runs, an empty span, two bolds of two runs each, and the
  // nested span. With all of them in the host the walk has 6 + 1 + 4 + 3 = 14 leaves.
  for (int i = 0; i < 6; ++i) pool.push_back(NewRun(L"r"));
  pool.push_back(New<CKTPMarkupSpan>());
  for (int i = 0; i < 2; ++i) {
    auto* pSpan = New<CKTPMarkupBold>();
    pSpan->GetInlines()->Add(NewRun(L"a"));
    pSpan->GetInlines()->Add(NewRun(L"b"));
    pool.push_back(pSpan);
  }
  auto* pOuter = New<CKTPMarkupSpan>();
  auto* pInner = New<CKTPMarkupItalic>();
  pInner->GetInlines()->Add(NewRun(L"c"));
  pOuter->GetInlines()->Add(New<CKTPMarkupSpan>());
  pOuter->GetInlines()->Add(pInner);
  pOuter->GetInlines()->Add(NewRun(L"d"));
  pool.push_back(pOuter);

  // Used as a borrowed pointer that is not released here, so it must not be used after the host is
  // gone.
  IDispatch* pInlines = pHost->Inlines()->GetIDispatch(FALSE);
  // The seed is fixed and the standard defines this generator's output, so a failure at a given
  // step comes back at the same step in the next run.
  std::mt19937 random(20240611);
  for (int nStep = 0; nStep < 400; ++nStep) {
    const int nCount = pHost->Inlines()->GetCount();
    // Only inlines without a parent may be inserted, as a second parent is refused. The list is
    // rebuilt at each step from the parents themselves, which also checks that a removal clears
    // them.
    std::vector<CKTPMarkupInline*> free;
    for (CKTPMarkupInline* p : pool)
      if (p->GetParent() == nullptr) free.push_back(p);
    VARIANT result;
    ::VariantInit(&result);
    // Nothing is free only when all ten are in the host, so nCount is 10 then, and the other way
    // into this branch asks for nCount > 0. The remainder below is never taken by zero.
    if (free.empty() || (nCount > 0 && random() % 2 == 0)) {
      ASSERT_EQ(Invoke(pInlines, 5, DISPATCH_METHOD, {I4(static_cast<LONG>(random() % nCount))}, &result), S_OK);
    } else {
      CKTPMarkupInline* pItem = free[random() % free.size()];
      // "Insert" at the front mostly, "Add" at the end now and then.
      if (random() % 4 == 0)
        ASSERT_EQ(Invoke(pInlines, 2, DISPATCH_METHOD, {Dispatch(pItem->GetIDispatch(FALSE))}, &result), S_OK);
      else
        ASSERT_EQ(Invoke(pInlines, 3, DISPATCH_METHOD, {I4(0), Dispatch(pItem->GetIDispatch(FALSE))}, &result), S_OK);
    }
    // Stored indexes are compared after each step because an insertion at the front moves all
    // later items by one, and a removal moves them back. The walk to the next sibling depends on
    // such an index being right.
    for (int i = 0; i < pHost->Inlines()->GetCount(); ++i)
      ASSERT_EQ(pHost->Item(i)->GetIndex(), i) << "step " << nStep;
    std::vector<CKTPMarkupInline*> expected;
    ExpectedLeaves(pHost->Inlines(), expected);
    // Five more than expected are allowed, so a walk that loops or visits a leaf twice ends as a
    // longer list and fails the comparison instead of running on.
    ASSERT_EQ(WalkLeaves(pHost->Inlines(), expected.size() + 5), expected) << "step " << nStep;
  }
  // "Clear" empties the walk.
  VARIANT result;
  ::VariantInit(&result);
  ASSERT_EQ(Invoke(pInlines, 4, DISPATCH_METHOD, {}, &result), S_OK);
  EXPECT_TRUE(WalkLeaves(pHost->Inlines(), 5).empty());
  // Clear let go of what the host held, but the test still has its first reference to each inline:
  // a script's Add or Insert takes one of its own, unlike the C++ Add used to fill the spans.
  for (CKTPMarkupInline* p : pool) p->Release();
  pHost->Release();
}

// A text holds at most kMaxInlines inlines: one more is refused in code
// and, with the limit's text, to a script, and the collection stays as it
// was. Appending them all renumbers nothing before the end.
TEST_F(MarkupText, ATextHoldsNoMoreThanItsLimitOfInlines) {
  auto* pHost = New<CTestTextHost>();
  const int nLimit = CKTPMarkupInlineCollection::kMaxInlines;
  for (int i = 0; i < nLimit; ++i) ASSERT_TRUE(pHost->Inlines()->Add(New<CKTPMarkupRun>())) << i;
  // The last index shows that appending numbered the items through to the end.
  EXPECT_EQ(pHost->Item(nLimit - 1)->GetIndex(), nLimit - 1);
  CKTPMarkupRun* pMore = NewRun(L"more");
  // The refusal is a plain FALSE here and leaves the reference with the test. That is why the same
  // run can be offered again through automation below and is released at the end.
  EXPECT_FALSE(pHost->Inlines()->Add(pMore));
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  EXPECT_EQ(Invoke(pHost->Inlines()->GetIDispatch(FALSE), 2, DISPATCH_METHOD, {Dispatch(pMore->GetIDispatch(FALSE))},
                   &result, &info),
            DISP_E_EXCEPTION);
  // The description may be NULL, and building a std::wstring from a null pointer is undefined,
  // hence the empty text in its place.
  EXPECT_EQ(std::wstring(info.bstrDescription ? info.bstrDescription : L""),
            CKTPMarkupInlineCollection::kTooManyMessage);
  markup_input_test::ClearExcepInfo(info);
  EXPECT_EQ(pHost->Inlines()->GetCount(), nLimit);
  // A refused inline must not be left with a parent, or it could not be added to another
  // collection later.
  EXPECT_EQ(pMore->GetParent(), nullptr);
  pMore->Release();
  pHost->Release();
}

// ---- content ---------------------------------------------------------------------------

TEST_F(MarkupText, TextBecomesRunsAndOtherElementsAreEmbedded) {
  CTestTextHost* pHost = LoadHost(L"<TestTextHost>Hello <Bold>big</Bold><Border Width='3' Height='4'/></TestTextHost>");
  ASSERT_NE(pHost, nullptr) << Narrow(m_error);
  ASSERT_EQ(pHost->Inlines()->GetCount(), 3);
  auto* pRun = As<CKTPMarkupRun>(pHost->Item(0));
  ASSERT_NE(pRun, nullptr);
  // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
  // What happens to the space before the bold is left open.
  EXPECT_EQ(std::wstring(pRun->GetText()).rfind(L"Hello", 0), 0u);
  auto* pBold = As<CKTPMarkupBold>(pHost->Item(1));
  ASSERT_NE(pBold, nullptr);
  EXPECT_STREQ(static_cast<CKTPMarkupRun*>(pBold->GetInlines()->GetInline(0))->GetText(), L"big");
  auto* pContainer = As<CKTPMarkupInlineUIContainer>(pHost->Item(2));
  ASSERT_NE(pContainer, nullptr);
  ASSERT_NE(As<CKTPMarkupBorder>(pContainer->GetChild()), nullptr);
  // The border's parent is the container made for it, not the collection, so its way up to the
  // host leads through an inline like any other.
  EXPECT_EQ(pContainer->GetChild()->GetParent(), pContainer);
  // This load releases the first tree, so pHost, pRun, pBold and pContainer must not be used from
  // here on.
  auto* pBreak = As<CKTPMarkupLineBreak>(LoadHost(L"<TestTextHost><LineBreak/></TestTextHost>")->Item(0));
  ASSERT_NE(pBreak, nullptr);
  EXPECT_STREQ(pBreak->GetText(), L"\n");
}

TEST_F(MarkupText, ContentThatIsNoInlineFailsTheLoadNamingItsClass) {
  const struct {
    LPCWSTR lpszMarkup;
    LPCWSTR lpszError;
  } rows[] = {
      {L"<TestTextHost><SolidColorBrush/></TestTextHost>",
       L"'CKTPMarkupSolidColorBrush' object cannot be added to 'CKTPMarkupInlineCollection'. Object cannot be "
       L"converted to type 'CKTPMarkupInline'"},
      {L"<TestTextHost><Span><Style/></Span></TestTextHost>",
       L"'CKTPMarkupStyle' object cannot be added to 'CKTPMarkupInlineCollection'. Object cannot be converted to type "
       L"'CKTPMarkupInline'"},
      {L"<TestTextHost><InlineUIContainer><SolidColorBrush/></InlineUIContainer></TestTextHost>",
       L"'CKTPMarkupSolidColorBrush' object cannot be added to 'CKTPMarkupInlineUIContainer'. Object cannot be "
       L"converted to type 'CKTPMarkupUIElement'"},
  };
  // The whole message is compared, as it names both the refused class and the class that refused
  // it. In the last row the container refuses, so the type asked for is an element and not an
  // inline.
  for (const auto& row : rows) {
    EXPECT_EQ(Load(row.lpszMarkup), nullptr) << Narrow(row.lpszMarkup);
    EXPECT_EQ(m_error, row.lpszError);
  }
  // A collection without an element to belong to takes not even text.
  CKTPMarkupAutoPtr<CKTPMarkupInlineCollection> pLoose(new CKTPMarkupInlineCollection());
  CKTPMarkupAutoPtr<CKTPMarkupString> pText(CKTPMarkupString::CreateValue(L"x"));
  // If nothing is thrown this stays empty, and the comparison below fails, so a missing exception
  // is noticed without a separate flag.
  CString strError;
  try {
    pLoose->SetContentObject(nullptr, pText);
  } catch (CKTPMarkupBuilderException* e) {
    e->GetErrorMessage(strError);
    // The exception is thrown as a pointer, so whoever catches it has to delete it once the
    // message has been read.
    e->Delete();
  }
  EXPECT_STREQ(strError,
               L"'CKTPMarkupString' object cannot be added to 'CKTPMarkupInlineCollection'. Object cannot be "
               L"converted to type 'CKTPMarkupInline'");
  EXPECT_EQ(pLoose->GetCount(), 0);
}

// ---- fonts of runs ------------------------------------------------------------------------

TEST_F(MarkupText, StyledSpansAndInheritedSizesReachTheRunsFont) {
  // Weight and slant that no span changes are compared with the context's own default font, so the
  // expected values follow the machine the test runs on.
  const LOGFONTW& lfDefault = m_pContext->GetDefaultFont();
  auto* pBorder = As<CKTPMarkupBorder>(Load(
      L"<Border TextElement.FontSize='20'><TestTextHost>plain<Bold>bold</Bold><Bold FontWeight='Normal'>normal</Bold>"
      L"<Italic>italic</Italic><Underline>under</Underline></TestTextHost></Border>"));
  ASSERT_NE(pBorder, nullptr) << Narrow(m_error);
  auto* pHost = As<CTestTextHost>(pBorder->GetChild());
  ASSERT_NE(pHost, nullptr);
  std::vector<CKTPMarkupInline*> runs = WalkLeaves(pHost->Inlines(), 10);
  // Must hold before the loop, which uses a run's index to pick its row: the table has five rows,
  // in the order the walk gives the runs.
  ASSERT_EQ(runs.size(), 5u);
  const struct {
    LONG nWeight;
    BYTE nItalic;
    int nDecorations;
  } rows[] = {
      {lfDefault.lfWeight, lfDefault.lfItalic, 0},
      {FW_BOLD, lfDefault.lfItalic, 0},
      {FW_NORMAL, lfDefault.lfItalic, 0},  // the markup value replaces the span's own
      {lfDefault.lfWeight, TRUE, 0},
      {lfDefault.lfWeight, lfDefault.lfItalic, ktpMarkupTextDecorationUnderline},
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    const LOGFONTW lf = LogFontOf(runs[i]);
    EXPECT_EQ(lf.lfWeight, rows[i].nWeight) << "run " << i;
    EXPECT_EQ(lf.lfItalic, rows[i].nItalic) << "run " << i;
    // GDI reads a negative height as the height of the characters and a positive one as that of
    // the cell. The size set on the border has to pass through the host and the spans to get here.
    EXPECT_EQ(lf.lfHeight, -m_pContext->ScaleY(20)) << "the border's size, run " << i;
    EXPECT_FALSE(lf.lfUnderline) << "decorations are drawn, not part of the font";
    EXPECT_EQ(runs[i]->GetTextDecorations(), rows[i].nDecorations) << "run " << i;
  }
}

TEST_F(MarkupText, AFaceNameLongerThanTheFieldIsCutToFit) {
  // LF_FACESIZE is 32, so of these 1000 letters 31 fit, followed by the closing NUL.
  const std::wstring family(1000, L'F');
  CTestTextHost* pHost = LoadHost(L"<TestTextHost TextElement.FontFamily='" + family + L"'>x</TestTextHost>");
  ASSERT_NE(pHost, nullptr) << Narrow(m_error);
  CKTPMarkupAutoPtr<CKTPMarkupRun> pScripted(NewRun(L"y"));
  VARIANT name;
  name.vt = VT_BSTR;
  name.bstrVal = ::SysAllocStringLen(family.c_str(), static_cast<UINT>(family.size()));
  VARIANT result;
  ::VariantInit(&result);
  // The second run gets the same name through automation, so the cut is checked for a value that
  // never went through the parser.
  ASSERT_EQ(Invoke(pScripted->GetIDispatch(FALSE), 506, DISPATCH_PROPERTYPUT, {name}, &result), S_OK);
  ::VariantClear(&name);

  for (CKTPMarkupInline* pRun : {pHost->Item(0), static_cast<CKTPMarkupInline*>(pScripted.Get())}) {
    struct {
      LOGFONTW lf;
      BYTE guard[64];
    } probe;
    // The guard follows the LOGFONT directly, and both are filled with a known byte. A copy
    // running past the face name would change the guard.
    memset(&probe, 0xCD, sizeof(probe));
    static_cast<CKTPMarkupRun*>(pRun)->GetLogFont(&probe.lf);
    EXPECT_EQ(std::wstring(probe.lf.lfFaceName), family.substr(0, LF_FACESIZE - 1));
    for (BYTE b : probe.guard) ASSERT_EQ(b, 0xCD) << "nothing written past the LOGFONT";
    CKTPMarkupDrawingContext dc(m_pContext);
    pRun->PrepareMeasure(&dc);
    // The shortened name must also be good enough to create a font from, not just to fill the
    // structure.
    EXPECT_NE(static_cast<CKTPMarkupRun*>(pRun)->GetFont(), nullptr);
  }
}

// A size beyond any screen asks the system for the tallest font a run asks
// for, of the sign the markup gave (character or cell height).
TEST_F(MarkupText, AFontSizeBeyondWhatCanShowIsBounded) {
  // The third row is the smallest 32-bit integer, whose negation does not fit in 32 bits. It must
  // still come out as the positive bound, not wrap around. The last row shows that a usual size is
  // only scaled.
  const struct {
    const wchar_t* size;
    LONG nHeight;
  } rows[] = {
      {L"2147483647", -CKTPMarkupRun::kMaxFontHeight},
      {L"-2147483647", CKTPMarkupRun::kMaxFontHeight},
      {L"-2147483648", CKTPMarkupRun::kMaxFontHeight},
      {L"30", -m_pContext->ScaleY(30)},
  };
  for (const auto& row : rows) {
    CTestTextHost* pHost =
        LoadHost(L"<TestTextHost TextElement.FontSize='" + std::wstring(row.size) + L"'>x</TestTextHost>");
    ASSERT_NE(pHost, nullptr) << Narrow(m_error);
    EXPECT_EQ(LogFontOf(pHost->Item(0)).lfHeight, row.nHeight) << Narrow(row.size);
  }
}

TEST_F(MarkupText, ARunKeepsItsFontUntilItsLogFontChanges) {
  CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(NewRun(L"Wg"));
  CKTPMarkupDrawingContext dc(m_pContext);
  // The font and its metrics are made by PrepareMeasure, so it comes before GetFont and again
  // after each change that should show.
  pRun->PrepareMeasure(&dc);
  CKTPMarkupFont* pFirst = pRun->GetFont();
  ASSERT_NE(pFirst, nullptr);
  const int* pMetrics = pRun->GetFontMetrics();
  ASSERT_NE(pMetrics, nullptr);
  EXPECT_GT(pMetrics[0], 0);
  // The second metric is the distance the baseline is reported at, so lines that align runs by
  // their baselines use the same figures.
  EXPECT_EQ(pRun->GetBaselineOffset(), pMetrics[1]);
  // Nothing has changed since the first call, so the run has to find its log font equal and keep
  // the font object.
  pRun->PrepareMeasure(&dc);
  EXPECT_EQ(pRun->GetFont(), pFirst) << "the same font between formattings";
  pRun->SetValue(CKTPMarkupTextElement::m_pFontSizeProperty, new CKTPMarkupInt(40));
  pRun->PrepareMeasure(&dc);
  EXPECT_NE(pRun->GetFont(), pFirst);
  EXPECT_EQ(pRun->GetFont()->GetRequestedLogFont().lfHeight, -40);
}

// ---- positions and measuring -------------------------------------------------------------

TEST_F(MarkupText, ARunsPositionsWalkItsCharactersAndEndAfterTheLast) {
  const std::wstring text = L"a b\tc\r\nd";
  CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(NewRun(text.c_str()));
  std::wstring tests;  // per position: W word break, L line break, C carriage return, S white space
  int nPositions = 0;
  // GetNextPosition changes its argument and gives ktpMarkupNoPosition once it is past the end.
  // The limit of 100 stops the loop if that never comes.
  for (KTPMARKUPTEXTPOSITION pos = pRun->GetFirstPosition(); pos != ktpMarkupNoPosition && nPositions < 100;
       pRun->GetNextPosition(pos), ++nPositions) {
    std::wstring flags;
    if (pRun->IsWordBreakPosition(pos)) flags += L'W';
    if (pRun->IsLineBreakPosition(pos)) flags += L'L';
    if (pRun->IsCarriageReturnPosition(pos)) flags += L'C';
    if (pRun->IsWhiteSpacePosition(pos)) flags += L'S';
    tests += (flags.empty() ? L"-" : flags) + L" ";
  }
  EXPECT_EQ(nPositions, static_cast<int>(text.size()) + 1) << "each character and the end";
  // Read in order: a, space, b, tab, c, CR, LF, d, end. Space and tab break words and are white
  // space. CR is marked but breaks nothing, so the pair CR LF gives one line break, at the LF,
  // which breaks the word too.
  EXPECT_EQ(tests, L"- WS - WS - C WL - - ");

  // No position: NULL and -1 stay, an empty or unset text has none.
  for (KTPMARKUPTEXTPOSITION pos : {static_cast<KTPMARKUPTEXTPOSITION>(0), ktpMarkupNoPosition}) {
    // Copied, since the call changes its argument and the loop's value is needed for the
    // comparison.
    KTPMARKUPTEXTPOSITION moved = pos;
    pRun->GetNextPosition(moved);
    EXPECT_EQ(moved, pos);
    EXPECT_FALSE(pRun->IsWordBreakPosition(pos));
  }
  CKTPMarkupAutoPtr<CKTPMarkupRun> pEmpty(NewRun(L""));
  CKTPMarkupAutoPtr<CKTPMarkupRun> pUnset(New<CKTPMarkupRun>());
  EXPECT_EQ(pEmpty->GetFirstPosition(), ktpMarkupNoPosition);
  EXPECT_EQ(pUnset->GetFirstPosition(), ktpMarkupNoPosition);
  EXPECT_STREQ(pUnset->GetText(), L"");
}

TEST_F(MarkupText, ARunMeasuresRangesAndLeavesInvalidOnesAlone) {
  CKTPMarkupAutoPtr<CKTPMarkupRun> pRun(NewRun(L"ab"));
  CKTPMarkupDrawingContext dc(m_pContext);
  pRun->PrepareMeasure(&dc);
  const KTPMARKUPTEXTPOSITION a = pRun->GetFirstPosition();
  KTPMARKUPTEXTPOSITION end = a;
  pRun->GetNextPosition(end);
  pRun->GetNextPosition(end);  // the terminating NUL: the end of the last range

  // A measure is never negative, so -1 shows whether Measure wrote a result or left it alone.
  Gdiplus::SizeF szAll(-1, -1), szEmpty(-1, -1);
  pRun->Measure(&dc, a, end, &szAll);
  pRun->Measure(&dc, a, a, &szEmpty);
  EXPECT_GT(szAll.Width, 0.0f);
  EXPECT_GT(szAll.Height, 0.0f);
  EXPECT_EQ(szEmpty.Width, 0.0f) << "an empty range has no width";
  EXPECT_EQ(szEmpty.Height, szAll.Height) << "but the line's height";
  const SIZE szInt = pRun->GetSize(&dc, a, end);
  EXPECT_GT(szInt.cx, 0);

  // Ranges that are none, reversed, or of a text since replaced.
  CKTPMarkupAutoPtr<CKTPMarkupRun> pOther(NewRun(L"zz"));
  // The other run stays alive throughout, so this is a real position, only not one of the measured
  // text. The run has to compare it with its own text's bounds before reading there.
  const KTPMARKUPTEXTPOSITION foreign = pOther->GetFirstPosition();
  const std::pair<KTPMARKUPTEXTPOSITION, KTPMARKUPTEXTPOSITION> invalid[] = {
      {0, end}, {a, 0}, {a, ktpMarkupNoPosition}, {ktpMarkupNoPosition, end}, {end, a}, {foreign, foreign + 2}};
  for (const auto& range : invalid) {
    Gdiplus::SizeF sz(-1, -1);
    pRun->Measure(&dc, range.first, range.second, &sz);
    EXPECT_EQ(sz.Width, -1.0f);
    EXPECT_EQ(sz.Height, -1.0f);
    // GetSize returns its result and so cannot leave anything untouched; for a range that is none
    // it gives a width of 0.
    const SIZE szNone = pRun->GetSize(&dc, range.first, range.second);
    EXPECT_EQ(szNone.cx, 0);
  }
  EXPECT_FALSE(pRun->IsWhiteSpacePosition(foreign)) << "a position of another text reads nothing";
}

TEST_F(MarkupText, AnEmbeddedElementStandsBetweenTwoBreaksAndIsMeasuredUnbounded) {
  auto* pProbe = New<CTestProbe>();
  CKTPMarkupAutoPtr<CKTPMarkupInlineUIContainer> pContainer(New<CKTPMarkupInlineUIContainer>());
  EXPECT_EQ(pContainer->GetFirstPosition(), ktpMarkupNoPosition) << "no child, no content";
  // The child's reference passes to the container here, so the probe is not released separately.
  ASSERT_TRUE(pContainer->SetChild(pProbe));

  // Positions here are just 0 before the child and 1 after it. 0 is a real position in a
  // container, whereas in a run it means none, so code walking inlines must compare with
  // ktpMarkupNoPosition and not with 0.
  KTPMARKUPTEXTPOSITION pos = pContainer->GetFirstPosition();
  std::vector<KTPMARKUPTEXTPOSITION> positions;
  for (; pos != ktpMarkupNoPosition && positions.size() < 5; pContainer->GetNextPosition(pos)) {
    positions.push_back(pos);
    EXPECT_TRUE(pContainer->IsWordBreakPosition(pos));
    EXPECT_FALSE(pContainer->IsWhiteSpacePosition(pos));
  }
  EXPECT_EQ(positions, (std::vector<KTPMARKUPTEXTPOSITION>{0, 1}));

  CKTPMarkupDrawingContext dc(m_pContext);
  Gdiplus::SizeF sz;
  pContainer->Measure(&dc, 0, 1, &sz);
  EXPECT_EQ(pProbe->m_szOffered.cx, 32000);
  EXPECT_EQ(pProbe->m_szOffered.cy, 32000);
  EXPECT_EQ(sz.Width, 7.0f);
  EXPECT_EQ(sz.Height, 5.0f);
  // The size still holds 7 x 5 from the call before, so a width of 0 shows that this range was
  // answered and not ignored.
  pContainer->Measure(&dc, 1, ktpMarkupNoPosition, &sz);
  EXPECT_EQ(sz.Width, 0.0f) << "only the range from 0 stands for the element";
  EXPECT_EQ(pContainer->GetBaselineOffset(), 0);
  EXPECT_EQ(pContainer->GetLogicalChild(0), pProbe);
}

// ---- hyperlink ----------------------------------------------------------------------------

TEST_F(MarkupText, AHyperlinkIsBlueAndUnderlinedRedUnderTheMouseUnlessMarkupSaysOtherwise) {
  CTestTextHost* pHost =
      LoadHost(L"<TestTextHost><Hyperlink>plain</Hyperlink><Hyperlink Foreground='#008000'>own</Hyperlink>"
               L"</TestTextHost>");
  ASSERT_NE(pHost, nullptr) << Narrow(m_error);
  const struct {
    int nIndex;
    COLORREF clrAway;
    COLORREF clrOver;
  } rows[] = {{0, RGB(0, 0, 255), RGB(255, 0, 0)}, {1, RGB(0, 128, 0), RGB(0, 128, 0)}};
  for (const auto& row : rows) {
    auto* pLink = As<CKTPMarkupHyperlink>(pHost->Item(row.nIndex));
    ASSERT_NE(pLink, nullptr);
    // The run sets no colour or decoration itself. What it reports is inherited, so it has to
    // change along with the link when the mouse enters.
    CKTPMarkupInline* pRun = pLink->GetInlines()->GetInline(0);
    EXPECT_EQ(pLink->GetTextDecorations(), ktpMarkupTextDecorationUnderline);
    EXPECT_EQ(pRun->GetTextDecorations(), ktpMarkupTextDecorationUnderline);
    auto* pCursor = As<CKTPMarkupInt>(pLink->GetValue(CKTPMarkupInputElement::m_pCursorProperty));
    ASSERT_NE(pCursor, nullptr);
    EXPECT_EQ(pCursor->GetValue(), 32649) << "the hand";
    // The second link's colour comes from markup and wins over both looks, so entering and leaving
    // must not change it.
    EXPECT_EQ(ForegroundOf(pLink), row.clrAway);
    EXPECT_EQ(ForegroundOf(pRun), row.clrAway);
    CKTPMarkupMouseEventArgs args;
    pLink->OnMouseEnter(&args);
    EXPECT_EQ(ForegroundOf(pLink), row.clrOver);
    EXPECT_EQ(ForegroundOf(pRun), row.clrOver);
    pLink->OnMouseLeave(&args);
    EXPECT_EQ(ForegroundOf(pLink), row.clrAway);
  }
}

TEST_F(MarkupText, OnlyAReleaseOverAPressedHyperlinkClicksIt) {
  enum Step { kDown, kUp };
  const struct {
    LPCSTR lpszCase;
    std::vector<Step> steps;
    int nClicks;
  } rows[] = {
      {"press and release", {kDown, kUp}, 1},
      // A release elsewhere never reaches the hyperlink: the press stands.
      {"press, release elsewhere, a later release over it", {kDown, kUp}, 1},
      {"a release without a press", {kUp}, 0},
      {"two presses, two releases", {kDown, kDown, kUp, kUp}, 1},
  };
  for (const auto& row : rows) {
    // Host, link and counters are new for each row, so a press left standing in one case cannot
    // click in the next.
    auto* pHost = New<CTestTextHost>();
    auto* pLink = New<CKTPMarkupHyperlink>();
    pLink->GetInlines()->Add(NewRun(L"go"));
    pHost->Inlines()->Add(pLink);
    int nOnLink = 0, nOnHost = 0;
    CKTPMarkupAutoPtr<CTestDelegate> pLinkHandler(
        new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs* pArgs) {
          ++nOnLink;
          EXPECT_EQ(pArgs->GetSource(), pLink);
        }));
    CKTPMarkupAutoPtr<CTestDelegate> pHostHandler(
        new CTestDelegate([&](CKTPMarkupObject*, CKTPMarkupRoutedEventArgs*) { ++nOnHost; }));
    pLink->AddHandler(CKTPMarkupHyperlink::GetClickEvent(), pLinkHandler);
    pHost->AddHandler(CKTPMarkupHyperlink::GetClickEvent(), pHostHandler);
    for (Step step : row.steps) {
      // A new event for each step, as a handled mark left from the press would otherwise count for
      // the release.
      CKTPMarkupMouseButtonEventArgs args(step == kDown ? CKTPMarkupInputElement::m_pMouseLeftButtonDownEvent
                                                        : CKTPMarkupInputElement::m_pMouseLeftButtonUpEvent);
      // Read before the call, because a release clears the pressed state. A press is always
      // handled, a release only if it ends a press: with down, down, up, up, the first release
      // clicks and the second goes unhandled.
      const BOOL bPressed = pLink->IsPressed();
      if (step == kDown)
        pLink->OnMouseLeftButtonDown(&args);
      else
        pLink->OnMouseLeftButtonUp(&args);
      EXPECT_EQ(args.IsHandled(), step == kDown || bPressed) << row.lpszCase;
    }
    EXPECT_EQ(nOnLink, row.nClicks) << row.lpszCase;
    EXPECT_EQ(nOnHost, row.nClicks) << row.lpszCase << ": Click bubbles";
    EXPECT_FALSE(pLink->IsPressed()) << row.lpszCase;
    pHost->Release();
  }
}

// ---- rings, second parents and automation --------------------------------------------------

TEST_F(MarkupText, ScriptsAreRefusedRingsAndSecondParents) {
  // Declared first so that it is destroyed last: COM has to stay initialised until the script
  // engine and its site are gone.
  markup_test::ComApartment apartment;
  auto* pHost = New<CTestTextHost>();
  auto* pOuter = New<CKTPMarkupSpan>();
  auto* pInner = New<CKTPMarkupSpan>();
  // The outer span holds the inner one from the start, so putting the outer into the inner would
  // close a ring, which the second row tries.
  pOuter->GetInlines()->Add(pInner);
  CKTPMarkupRun* pPlaced = NewRun(L"placed");
  pHost->Inlines()->Add(pPlaced);
  auto* pContainer = New<CKTPMarkupInlineUIContainer>();
  pHost->Inlines()->Add(pContainer);
  CKTPMarkupBorder* pBox = NewBox(m_pContext, 2, 2);
  {
    // The inner block ends the site and the engine before the objects are released below, so the
    // script's references are gone by then.
    markup_test::ScriptSite site;
    site.Add(L"host", pHost->GetIDispatch(FALSE));
    site.Add(L"hostInlines", pHost->Inlines()->GetIDispatch(FALSE));
    site.Add(L"outer", pOuter->GetIDispatch(FALSE));
    site.Add(L"inner", pInner->GetIDispatch(FALSE));
    site.Add(L"placed", pPlaced->GetIDispatch(FALSE));
    site.Add(L"container", pContainer->GetIDispatch(FALSE));
    site.Add(L"box", pBox->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));
    // Turns an exception into its number and a call that succeeds into 0, so refusal and success
    // can be told apart by one value.
    ASSERT_EQ(engine.Run(L"function code(f) { try { f(); } catch (x) { return x.number; } return 0; }"), S_OK);
    // JScript gives error numbers as signed 32-bit values, so the code is converted through LONG
    // and E_INVALIDARG reads as -2147024809.
    const std::wstring invalid = std::to_wstring(static_cast<LONG>(E_INVALIDARG));
    const struct {
      LPCWSTR lpszCall;
      LPCWSTR lpszCount;
      LPCWSTR lpszExpectedCount;
    } rows[] = {
        {L"outer.Inlines.Add(outer)", L"outer.Inlines.Count", L"1"},
        {L"inner.Inlines.Insert(0, outer)", L"inner.Inlines.Count", L"0"},
        {L"outer.Inlines.Add(placed)", L"outer.Inlines.Count", L"1"},  // it has a parent already
        {L"outer.Inlines.Add(box)", L"outer.Inlines.Count", L"1"},     // no inline
        {L"container.Child = host", L"(container.Child == null ? 0 : 1)", L"0"},
    };
    // Each call is followed by a look at the state, since a refusal must also leave the collection
    // or the child as it was. In the last row the host already holds the container, so taking it
    // as a child would be a ring.
    for (const auto& row : rows) {
      EXPECT_EQ(engine.Eval((std::wstring(L"code(function () { ") + row.lpszCall + L"; })").c_str()), invalid)
          << Narrow(row.lpszCall);
      EXPECT_EQ(engine.Eval(row.lpszCount), row.lpszExpectedCount) << Narrow(row.lpszCall);
    }
    // What may join, joins.
    ASSERT_EQ(engine.Run(L"container.Child = box; hostInlines.RemoveAt(0); inner.Inlines.Add(placed);"), S_OK)
        << Narrow(site.lastError);
    engine.Close();
  }
  // The run that was refused above is accepted now, because RemoveAt(0) took it out of the host
  // first.
  EXPECT_EQ(pInner->GetInlines()->GetInline(0), pPlaced);
  EXPECT_EQ(pContainer->GetIndex(), 0) << "renumbered after the removal";
  EXPECT_EQ(pContainer->GetChild(), pBox);
  EXPECT_EQ(pBox->GetParent(), pContainer);
  // The script's assignment gave the container a reference of its own, so the test still has the
  // one from NewBox to release.
  pBox->Release();
  pOuter->Release();
  pHost->Release();
}

TEST_F(MarkupText, TextMembersReadTheirDefaultsAndTakeScriptValues) {
  markup_test::ComApartment apartment;
  auto* pHost = New<CTestTextHost>();
  CKTPMarkupRun* pRun = NewRun(L"x");
  pHost->Inlines()->Add(pRun);
  auto* pSpan = New<CKTPMarkupSpan>();
  pHost->Inlines()->Add(pSpan);
  auto* pLink = New<CKTPMarkupHyperlink>();
  pHost->Inlines()->Add(pLink);
  {
    markup_test::ScriptSite site;
    site.Add(L"hostInlines", pHost->Inlines()->GetIDispatch(FALSE));
    site.Add(L"run", pRun->GetIDispatch(FALSE));
    site.Add(L"span", pSpan->GetIDispatch(FALSE));
    site.Add(L"link", pLink->GetIDispatch(FALSE));
    markup_test::ScriptEngine engine;
    ASSERT_TRUE(engine.Start(&site));
    const struct {
      LPCWSTR lpszExpression;
      LPCWSTR lpszValue;
    } defaults[] = {
        {L"span.FontSize", L"-12"},         {L"span.FontWeight", L"400"},
        {L"span.FontStyle", L"0"},          {L"span.TextDecorations", L"0"},
        {L"span.BaselineAlignment", L"3"},  {L"span.FontFamily.length", L"0"},
        {L"span.Tag === null", L"True"},    {L"span.Foreground == null", L"True"},
        {L"hostInlines.Count", L"3"},      {L"span.Inlines.Count", L"0"},
        {L"link.ClickEvent.Name", L"Click"},
    };
    // Results are compared as text, so a true comparison reads "True". The test for Tag is strict:
    // it has to be null, where undefined would fail.
    for (const auto& row : defaults) EXPECT_EQ(engine.Eval(row.lpszExpression), row.lpszValue) << Narrow(row.lpszExpression);

    // Tag is set twice on purpose: the number 5 raises no error, yet the table below still expects
    // 'label'. Text, by contrast, takes the number 42 and turns it into a string.
    ASSERT_EQ(engine.Run(L"run.FontSize = 30; run.FontWeight = 700; run.FontStyle = 1; run.FontFamily = 'Face';"
                         L"run.TextDecorations = 2; run.BaselineAlignment = 6; run.Tag = 'label'; run.Tag = 5;"
                         L"span.Foreground = null; run.Text = 42;"),
              S_OK)
        << Narrow(site.lastError);
    const struct {
      LPCWSTR lpszExpression;
      LPCWSTR lpszValue;
    } written[] = {
        {L"run.FontSize", L"30"},   {L"run.FontWeight", L"700"},         {L"run.FontStyle", L"1"},
        {L"run.FontFamily", L"Face"}, {L"run.TextDecorations", L"2"},    {L"run.BaselineAlignment", L"6"},
        {L"run.Tag", L"label"},     {L"run.Text", L"42"},                {L"typeof run.Text", L"string"},
    };
    for (const auto& row : written) EXPECT_EQ(engine.Eval(row.lpszExpression), row.lpszValue) << Narrow(row.lpszExpression);
    // Null is accepted for Text and reads back as an empty string, not as null.
    ASSERT_EQ(engine.Run(L"run.Text = null;"), S_OK);
    EXPECT_EQ(engine.Eval(L"run.Text"), L"");
    // The collection can be changed but not replaced, so the assignment has to throw. The function
    // turns that into a word Eval can return.
    EXPECT_EQ(engine.Eval(L"(function () { try { span.Inlines = null; } catch (x) { return 'refused'; } return 'taken'; })()"),
              L"refused");
    // Enumerator goes through the collection's own enumeration instead of Count and an index. Run,
    // span and link each add "number", so the word three times means three items, each with the
    // member.
    EXPECT_EQ(engine.Eval(L"var s = ''; for (var e = new Enumerator(hostInlines); !e.atEnd(); e.moveNext()) "
                          L"s += typeof e.item().BaselineAlignment; s"),
              L"numbernumbernumber");
    engine.Close();
  }
  // Read from C++ after the engine has closed, which shows that the script's values reached the
  // font and were not just kept for reading back.
  const LOGFONTW lf = LogFontOf(pRun);
  EXPECT_EQ(lf.lfHeight, -30);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_STREQ(lf.lfFaceName, L"Face");
  // The script wrote the plain number 6; this ties it to the enumeration value used in C++, so the
  // two must not drift apart.
  EXPECT_EQ(pRun->GetBaselineAlignment(), ktpMarkupBaselineSubscript);
  pHost->Release();
}

}  // namespace
