// The control and the content control: the first child over the whole
// area, "Padding" measuring the control again (also inside a border, whose
// property it is), content from markup with its load errors, text made
// into a text block, and "Content" from scripts with rings and second
// parents refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "toolkit/markup-elements/controls/KTPMarkupContentControl.h"
#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestText.h"
#include "toolkit/markup-elements/text/KTPMarkupInlineCollection.h"
#include "toolkit/markup-elements/text/KTPMarkupRun.h"
#include "toolkit/markup-elements/text/KTPMarkupTextBlock.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/testkit/MarkupInputFixture.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

// A control that counts its measures.
class CTestCountingControl : public CKTPMarkupControl {
  // Makes the class a markup type, so that New can create it by class type once SetUpTestSuite has
  // registered it.
  DECLARE_MARKUPCLASS(CTestCountingControl)

 public:
  // Counts and then passes the base's result on unchanged, so the counting has no effect on the
  // layout.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cx, int cy) override {
    ++m_nMeasureOverride;
    return CKTPMarkupControl::MeasureOverride(pDC, cx, cy);
  }
  // Counts from construction on. A test that wants only the later measures sets it back to 0 after
  // its first layout.
  int m_nMeasureOverride = 0;
};
IMPLEMENT_MARKUPCLASS(L"TestCountingControl", CTestCountingControl, CKTPMarkupControl)
void CTestCountingControl::RegisterProperties() {}

// The content control as markup writes its subclasses.
class CTestContentControl : public CKTPMarkupContentControl {
  DECLARE_MARKUPCLASS(CTestContentControl)
};
// Two names matter here: markup writes the element as TestContentControl, while the load errors
// further down speak of it by its class name, CTestContentControl.
IMPLEMENT_MARKUPCLASS(L"TestContentControl", CTestContentControl, CKTPMarkupContentControl)
void CTestContentControl::RegisterProperties() {}

namespace {

using namespace elements_test;
using markup_input_test::Dispatch;

// The context lives for one test and is given up in TearDown, so a test has to let go of its
// elements before it returns.
class MarkupControls : public ::testing::Test {
 protected:
  // Both classes must be registered before a test creates them by type or names the content
  // control in markup.
  static void SetUpTestSuite() {
    RegisterTestClasses();
    CTestCountingControl::RegisterMarkupClass();
    CTestContentControl::RegisterMarkupClass();
  }
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  template <class T>
  T* New() {
    return static_cast<T*>(m_pContext->CreateMarkupObject(T::GetClassType()));
  }
  // The root of a markup text, or NULL with the load error.
  CKTPMarkupUIElement* Load(const std::wstring& text, std::wstring* pError) {
    // Unlike a loader that reports failures itself, this one hands the message to the caller,
    // because some tests want the load to fail. The message is copied out before the builder goes,
    // and it is written after a good load too.
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(m_pContext);
    CKTPMarkupUIElement* pRoot = builder.Parse(&parser);
    *pError = static_cast<LPCWSTR>(builder.GetErrorMessage());
    return pRoot;
  }

  CKTPMarkupContext* m_pContext = nullptr;
};

SCODE Call(CKTPMarkupObject* pObject, DISPID dispid, WORD wFlags, std::vector<VARIANT> args,
           VARIANT* pResult = nullptr) {
  return markup_input_test::CallMember(pObject, dispid, wFlags, std::move(args), pResult);
}

// ---- layout ----------------------------------------------------------------------------------

TEST_F(MarkupControls, TheContentFillsTheControlAndPaddingDoesNotEnterTheLayout) {
  const struct {
    const char* name;
    bool bContent;
    // Were the padding of 10 counted on each side, the second row would be 50 by 40 instead of 30
    // by 20, and the first 20 by 20 instead of nothing.
    SIZE szDesired;
  } rows[] = {
      {"without content: nothing, whatever the padding", false, {0, 0}},
      {"with content: the content's size, the padding left out", true, {30, 20}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CTestContentControl* pControl = New<CTestContentControl>();
    pControl->SetValue(CKTPMarkupControl::m_pPaddingProperty, new CKTPMarkupThickness(10));
    // Made in both rows. The control takes over the reference when the box becomes its content,
    // otherwise the test has to release it.
    CKTPMarkupBorder* pContent = NewBox(m_pContext, 30, 20);
    if (row.bContent) {
      ASSERT_TRUE(pControl->SetContent(pContent));
    } else {
      pContent->Release();
    }
    Layout(pControl, m_pContext, 100, 50);
    EXPECT_EQ(pControl->GetDesiredSize().cx, row.szDesired.cx);
    EXPECT_EQ(pControl->GetDesiredSize().cy, row.szDesired.cy);
    if (row.bContent) {
      // The content gets the area the control was given, 100 by 50, and not its own desired 30 by
      // 20, and the padding does not move it inwards either.
      const RECT& rc = pContent->GetFinalRect();
      EXPECT_TRUE(rc.left == 0 && rc.top == 0 && rc.right == 100 && rc.bottom == 50) << "over the whole area";
    }
    pControl->Release();
  }
}

TEST_F(MarkupControls, PaddingMeasuresTheControlAgainEvenInsideABorder) {
  // "Padding" is the border's property: the control, not the border around
  // it, is the element it belongs to here.
  CKTPMarkupBorder* pBorder = NewBorder(m_pContext);
  // Counts its own measures, which tells a new measure of the control apart from one of the border
  // alone.
  CTestCountingControl* pControl = New<CTestCountingControl>();
  ASSERT_TRUE(pBorder->SetChild(pControl));
  Layout(pBorder, m_pContext, 100, 50);
  // The first layout has measured the control already. From 0 the counts below belong to the
  // padding changes only.
  pControl->m_nMeasureOverride = 0;
  // There is no Layout call after this, so setting the property has to bring about the measure by
  // itself, and exactly once.
  pControl->SetValue(CKTPMarkupControl::m_pPaddingProperty, new CKTPMarkupThickness(4));
  EXPECT_EQ(pControl->m_nMeasureOverride, 1);
  CKTPMarkupThickness* pPadding = new CKTPMarkupThickness(6);
  // The same property set from a script, as member 502. The control keeps a reference of its own
  // to the value: the test releases its one right away and still reads 6 from GetPadding.
  EXPECT_EQ(Call(pControl, 502, DISPATCH_PROPERTYPUT, {Dispatch(pPadding->GetIDispatch(FALSE))}), S_OK);
  pPadding->Release();
  EXPECT_EQ(pControl->m_nMeasureOverride, 2);
  EXPECT_EQ(pControl->GetPadding()->GetLeft(), 6);
  // Measured again, yet still 0 wide: an empty control wants nothing, even with a padding of 6.
  EXPECT_EQ(pControl->GetDesiredSize().cx, 0);
  pBorder->Release();
}

// ---- content from markup ------------------------------------------------------------------

TEST_F(MarkupControls, MarkupGivesTheContentAndTheAppearance) {
  std::wstring error;
  // The auto pointer owns the root, so a failed assert leaves the test without leaking the tree.
  CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(
      Load(L"<TestContentControl xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml' Padding='1,2,3,4' "
           L"Background='Red' Foreground='Blue'><Border x:Name='inside'/></TestContentControl>",
           &error));
  ASSERT_NE(pRoot.Get(), nullptr) << Narrow(error);
  auto* pControl = static_cast<CTestContentControl*>(pRoot.Get());
  CKTPMarkupObject* pInside = pControl->FindName(L"inside");
  ASSERT_NE(pInside, nullptr);
  // Content, parent and visual child are checked one by one because each is a separate link, and
  // the element has to be joined to the control by all of them.
  EXPECT_EQ(pControl->GetContent(), pInside);
  EXPECT_EQ(pInside->GetParent(), pControl);
  EXPECT_EQ(pControl->GetVisualChild(0), pInside);
  // Four different numbers in the markup, so that a mixed-up side shows: the top is the second
  // one, 2.
  EXPECT_EQ(pControl->GetPadding()->GetTop(), 2);
  ASSERT_NE(pControl->GetBackground(), nullptr);
  ASSERT_NE(pControl->GetForeground(), nullptr);
  // The foreground reaches what lies inside, as the text elements' does.
  EXPECT_EQ(pInside->GetValue(CKTPMarkupControl::m_pForegroundProperty), pControl->GetForeground());
}

TEST_F(MarkupControls, TextInsideOrAsTheContentAttributeBecomesATextBlockWithOneRun) {
  // Both rows have two blanks in the text. Only the way it is given differs, and so does what is
  // left of the blanks.
  const struct {
    const wchar_t* lpszMarkup;
    const char* lpszText;
  } rows[] = {
      // Text inside an element has its blanks normalised; an attribute keeps them.
      {L"<TestContentControl>Hello  there</TestContentControl>", "Hello there"},
      {L"<TestContentControl Content='Hello  there'/>", "Hello  there"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.lpszMarkup));
    std::wstring error;
    CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(Load(row.lpszMarkup, &error));
    ASSERT_NE(pRoot.Get(), nullptr) << Narrow(error);
    auto* pControl = static_cast<CTestContentControl*>(pRoot.Get());
    // The checked cast gives null for content of another type, so a plain string left as the
    // content would stop the test here.
    auto* pTextBlock = static_cast<CKTPMarkupTextBlock*>(
        KTPMarkupDynamicCast(CKTPMarkupTextBlock::GetClassType(), pControl->GetContent()));
    ASSERT_NE(pTextBlock, nullptr);
    EXPECT_EQ(pTextBlock->GetParent(), pControl);
    // Exactly one run: the text is not split at its blanks.
    ASSERT_EQ(pTextBlock->GetInlines()->GetCount(), 1);
    auto* pRun = static_cast<CKTPMarkupRun*>(
        KTPMarkupDynamicCast(CKTPMarkupRun::GetClassType(), pTextBlock->GetInlines()->GetItem(0)));
    ASSERT_NE(pRun, nullptr);
    EXPECT_EQ(Narrow(pRun->GetText()), row.lpszText);
    // And the text is laid out: the control is as large as its text.
    Layout(pControl, m_pContext, 300, 100);
    // Only more than nothing is asked for, since the exact size depends on the font.
    EXPECT_GT(pControl->GetDesiredSize().cx, 0);
    EXPECT_GT(pControl->GetDesiredSize().cy, 0);
  }
}

TEST_F(MarkupControls, ContentThatDoesNotFitRaisesTheLoadErrors) {
  // In the "already has a child" rows the child that comes second is the one named as refused,
  // whether the first was an element, a text or the Content attribute. Refused text is still
  // called CKTPMarkupString, as it has not become a text block. The brush has the place to itself
  // and fails for its type.
  const struct {
    std::wstring markup;
    std::wstring error;
  } rows[] = {
      {L"<TestContentControl><Border/><StackPanel/></TestContentControl>",
       L"'CTestContentControl' already has a child and cannot add 'CKTPMarkupStackPanel'. 'CTestContentControl' can "
       L"accept only one child."},
      {L"<TestContentControl>text<Border/></TestContentControl>",
       L"'CTestContentControl' already has a child and cannot add 'CKTPMarkupBorder'. 'CTestContentControl' can "
       L"accept only one child."},
      {L"<TestContentControl><Border/>text</TestContentControl>",
       L"'CTestContentControl' already has a child and cannot add 'CKTPMarkupString'. 'CTestContentControl' can "
       L"accept only one child."},
      {L"<TestContentControl Content='text'><Border/></TestContentControl>",
       L"'CTestContentControl' already has a child and cannot add 'CKTPMarkupBorder'. 'CTestContentControl' can "
       L"accept only one child."},
      {L"<TestContentControl><SolidColorBrush Color='Red'/></TestContentControl>",
       L"'CKTPMarkupSolidColorBrush' object cannot be added to 'CTestContentControl'. Object cannot be converted to "
       L"type 'CKTPMarkupUIElement'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Narrow(row.markup));
    std::wstring error;
    // A failed load gives no root at all, not even a partial one, so there is nothing to release.
    EXPECT_EQ(Load(row.markup, &error), nullptr);
    EXPECT_EQ(Narrow(error), Narrow(row.error));
  }
}

// ---- content from scripts -------------------------------------------------------------------

TEST_F(MarkupControls, ScriptsSetTheContentButNoRingOrSecondParent) {
  // outer (stack) > control > current content; other (stack) > elsewhere.
  CTestStackPanel* pOuter = NewStackPanel(m_pContext);
  CTestContentControl* pControl = New<CTestContentControl>();
  CKTPMarkupBorder* pCurrent = NewBox(m_pContext, 5, 5);
  CTestStackPanel* pOther = NewStackPanel(m_pContext);
  CKTPMarkupBorder* pElsewhere = NewBox(m_pContext, 5, 5);
  // From here the panels own the control and pElsewhere, so releasing pOuter and pOther at the end
  // covers them. pFree stays with the test.
  ASSERT_TRUE(pOuter->GetChildren()->Add(pControl));
  ASSERT_TRUE(pOther->GetChildren()->Add(pElsewhere));
  CKTPMarkupBorder* pFree = NewBox(m_pContext, 7, 7);
  // Member 600 is Content. The control takes its own reference through the script call, so the
  // test gives up the one it had and the pointer stays valid only as long as the control keeps the
  // content.
  EXPECT_EQ(Call(pControl, 600, DISPATCH_PROPERTYPUT, {Dispatch(pCurrent->GetIDispatch(FALSE))}), S_OK);
  pCurrent->Release();
  ASSERT_EQ(pControl->GetContent(), pCurrent);
  EXPECT_EQ(pCurrent->GetParent(), pControl);

  const struct {
    const char* name;
    CKTPMarkupObject* pArgument;
  } refused[] = {{"the control itself", pControl}, {"its ancestor", pOuter}, {"an element of another panel", pElsewhere}};
  // After each refusal everything must be as before: the old content is still in place, and
  // neither the other panel nor the outer one has a changed parent. The refusal therefore has to
  // come before the old content is let go.
  for (const auto& row : refused) {
    EXPECT_EQ(Call(pControl, 600, DISPATCH_PROPERTYPUT, {Dispatch(row.pArgument->GetIDispatch(FALSE))}), E_INVALIDARG)
        << row.name;
    EXPECT_EQ(pControl->GetContent(), pCurrent) << row.name;
    // A panel's child has the panel's collection as its parent, whereas the content above has the
    // control itself.
    EXPECT_EQ(pElsewhere->GetParent(), pOther->GetChildren()) << row.name;
    EXPECT_EQ(pOuter->GetParent(), nullptr) << row.name;
  }
  VARIANT v;
  ASSERT_EQ(Call(pControl, 600, DISPATCH_PROPERTYGET, {}, &v), S_OK);
  EXPECT_EQ(v.pdispVal, pCurrent->GetIDispatch(FALSE));
  ::VariantClear(&v);

  // Another element replaces the content; the old one is free again.
  pCurrent->AddRef();
  EXPECT_EQ(Call(pControl, 600, DISPATCH_PROPERTYPUT, {Dispatch(pFree->GetIDispatch(FALSE))}), S_OK);
  EXPECT_EQ(pControl->GetContent(), pFree);
  // Can be read only because of the extra reference taken before the replacement, which is given
  // back on the next line.
  EXPECT_EQ(pCurrent->GetParent(), nullptr);
  pCurrent->Release();
  Layout(pOuter, m_pContext, 50, 50);
  // 7 is the height of the new box. The old one would have given 5.
  EXPECT_EQ(pControl->GetDesiredSize().cy, 7);

  // A markup object of another kind clears it.
  CKTPMarkupBrush* pBrush = NewBrush(RGB(1, 2, 3));
  // Answered with S_OK, unlike the refused elements above: a brush is no element, so the content
  // is simply emptied.
  EXPECT_EQ(Call(pControl, 600, DISPATCH_PROPERTYPUT, {Dispatch(pBrush->GetIDispatch(FALSE))}), S_OK);
  pBrush->Release();
  EXPECT_EQ(pControl->GetContent(), nullptr);
  // The test still holds its first reference to pFree, as the script call took one of its own, so
  // the box outlives its removal.
  EXPECT_EQ(pFree->GetParent(), nullptr);
  EXPECT_EQ(pControl->GetVisualChildrenCount(), 0);

  // A content that outlives its control no longer points at it.
  pFree->AddRef();
  // SetContent takes over the reference added just above, and the test keeps its own for the check
  // after the control is gone.
  ASSERT_TRUE(pControl->SetContent(pFree));
  // Takes the control down with it, and the control has to clear the parent of its content on the
  // way. Otherwise pFree would point at freed memory.
  pOuter->Release();
  EXPECT_EQ(pFree->GetParent(), nullptr);
  pFree->Release();
  pOther->Release();
}

}  // namespace
