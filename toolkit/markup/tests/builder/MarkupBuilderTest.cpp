// The builder over real documents: its load errors with their exact texts,
// the white-space rule, prefixes, the "{}" escape, property elements, brace
// expressions, and the depth limit it keeps whatever the DOM allows (a tree
// built node by node behind the parser's document seam).
#include <gtest/gtest.h>

#include <string>

#include "toolkit/markup/builder/KTPMarkupObjectProperty.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/tests/builder/BuilderTestClasses.h"
#include "toolkit/markup/tests/testkit/MarkupDocumentDouble.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace {

// One load of a text in a context of its own: the root (held until the
// load goes) and the builder's error text.
class Load {
 public:
  explicit Load(const std::wstring& text) : m_pContext(new CKTPMarkupContext()) {
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(m_pContext);
    m_pRoot = reinterpret_cast<CKTPMarkupObject*>(builder.Parse(&parser));
    m_error = static_cast<LPCWSTR>(builder.GetErrorMessage());
    // Whatever the load built, and only that, holds the context now.
    m_pContext->AddRef();
    m_nContextHolders = m_pContext->Release() - 1;
  }
  ~Load() {
    if (m_pRoot) m_pRoot->Release();
    m_pContext->Release();
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

  CKTPMarkupObject* Root() const { return m_pRoot; }
  CBuilderTestPanel* Panel() const {
    return static_cast<CBuilderTestPanel*>(KTPMarkupDynamicCast(CBuilderTestPanel::GetClassType(), m_pRoot));
  }
  const std::wstring& Error() const { return m_error; }
  // References of the context held by objects of the load (the root's tree).
  LONG ContextHolders() const { return m_nContextHolders; }

 private:
  CKTPMarkupContext* m_pContext;
  CKTPMarkupObject* m_pRoot = nullptr;
  std::wstring m_error;
  LONG m_nContextHolders = 0;
};

class MarkupBuilder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CBuilderTestPanel::Register(); }
};

std::wstring Repeat(const std::wstring& text, int nTimes) {
  std::wstring repeated;
  for (int i = 0; i < nTimes; ++i) repeated += text;
  return repeated;
}

std::wstring Contents(CBuilderTestPanel* pPanel) {
  std::wstring joined;
  for (const std::wstring& content : pPanel->m_contents) joined += L"[" + content + L"]";
  return joined;
}

}  // namespace

TEST_F(MarkupBuilder, LoadErrorsEndTheLoadWithTheirTextAndReleaseEverythingBuilt) {
  const std::wstring long300(300, L'A');
  const struct {
    std::wstring markup;
    std::wstring expected;
  } rows[] = {
      {L"<BTPanel><BTItem/><Nope/></BTPanel>", L"The tag 'Nope' does not exist in XML namespace"},
      {L"<BTPanel xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'><x:Nope/></BTPanel>",
       L"The tag 'x:Nope' does not exist in XML namespace"},
      {L"<BTPanel Nope='1'/>", L"The property 'Nope' does not exist in XML namespace"},
      {L"<BTPanel BTItem.Label='1'/>", L"The property 'BTItem.Label' does not exist in XML namespace"},
      {L"<BTPanel><BTItem.Slot>a</BTItem.Slot></BTPanel>", L"The tag 'BTItem.Slot' does not exist in XML namespace"},
      {L"<BTPanel><BTItem><BTPanel.Label>a</BTPanel.Label></BTItem></BTPanel>",
       L"Invalid use of dependency property BTPanel.Label"},
      // An attached property names its owner, not the element it sits on;
      // while the element loads it has no parent to walk up to yet.
      {L"<BTPanel><BTItem><BTPanel.Slot>a</BTPanel.Slot></BTItem></BTPanel>",
       L"Invalid use of dependency property BTPanel.Slot"},
      {L"<BTPanel><BTPanel.Label>  \n </BTPanel.Label></BTPanel>", L"'Label' property does not have a value"},
      {L"<BTPanel><BTPanel.Items/></BTPanel>", L"'Items' property does not have a value"},
      {L"<BTPanel Item='abc'/>", L"Cannot convert string in attribute 'Item' to object of type 'CBuilderTestItem'"},
      {L"<SolidColorBrush Color='Red'/>", L"Root element have to be 'CKTPMarkupUIElement' type"},
      {L"<f:BTPanel xmlns:f='urn:other'/>", L"Root element have to be 'CKTPMarkupUIElement' type"},
      {L"<BTPanel.Label>a</BTPanel.Label>", L"The tag 'BTPanel.Label' does not exist in XML namespace"},
      {L"<BTPanel>text<BTItem Count='1'/></BTPanel>", L"The property 'Count' does not exist in XML namespace"},
      {L"<BTPanel><BTItem>text</BTItem></BTPanel>",
       L"Cannot convert the string 'text' into a 'CBuilderTestItem' object"},
      // Brace expressions.
      {L"<BTPanel Any='{x:Type BTItem} '/>", L"Markup extension expressions must end with '}'"},
      {L"<BTPanel Any='{x:Type Nope}'/>", L"Cannot find type 'Nope'"},
      {L"<BTPanel Any='{x:Static  SystemColors.WindowBrush}'/>",
       L"Cannot find the static extension ' SystemColors.WindowBrush'"},
      {L"<BTPanel Any='{staticresource a}'/>", L"The tag 'staticresource a' does not exist in XML namespace"},
      {L"<BTPanel Any='{StaticResource missing}'/>",
       L"Cannot find resource named 'missing'. Resource names are case sensitive"},
      // Keys nested in keys are followed 32 levels deep and no further.
      {L"<BTPanel Any='" + Repeat(L"{StaticResource ", 32) + L"a" + std::wstring(32, L'}') + L"'/>",
       L"Cannot find resource named 'a'. Resource names are case sensitive"},
      {L"<BTPanel Any='" + Repeat(L"{StaticResource ", 33) + L"a" + std::wstring(33, L'}') + L"'/>",
       L"Markup extension expressions nest deeper than 32 levels"},
      {L"<BTPanel Any='" + Repeat(L"{StaticResource ", 100000) + L"a" + std::wstring(100000, L'}') + L"'/>",
       L"Markup extension expressions nest deeper than 32 levels"},
      // A text longer than 255 characters arrives cut to 255.
      {L"<BTPanel " + long300 + L"='1'/>",
       (L"The property '" + long300 + L"' does not exist in XML namespace").substr(0, 255)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.markup);
    Load load(row.markup);
    EXPECT_EQ(load.Root(), nullptr);
    EXPECT_EQ(load.Error(), row.expected);
    EXPECT_EQ(load.ContextHolders(), 0) << "a failed load releases every object it made";
  }
}

TEST_F(MarkupBuilder, ALoadThatWorksLeavesNoErrorAndOnlyTheTreeHoldingTheContext) {
  Load load(L"<BTPanel Label='a'><BTItem/><BTItem/></BTPanel>");
  ASSERT_NE(load.Panel(), nullptr) << std::wstring(load.Error());
  EXPECT_EQ(load.Error(), L"");
  EXPECT_EQ(Contents(load.Panel()), L"[<BTItem>][<BTItem>]");
  EXPECT_EQ(load.ContextHolders(), 3);
  EXPECT_FALSE(load.Panel()->IsLoading());
}

TEST_F(MarkupBuilder, WhiteSpaceIsNormalisedUnlessCDataOrTheElementPreservesIt) {
  const struct {
    const wchar_t* lpszMarkup;
    const wchar_t* lpszContents;
  } rows[] = {
      // Runs become one space; the ends keep one only toward a sibling.
      {L"<BTPanel><BTItem/>  a\n b  <BTItem/></BTPanel>", L"[<BTItem>][ a b ][<BTItem>]"},
      {L"<BTPanel>  a\n\n\tb  </BTPanel>", L"[a b]"},
      {L"<BTPanel>a\n\nb<BTItem/></BTPanel>", L"[a b][<BTItem>]"},
      // A blank text between elements is one space once there is content.
      {L"<BTPanel><BTItem/> \n <BTItem/></BTPanel>", L"[<BTItem>][ ][<BTItem>]"},
      {L"<BTPanel>  \n <BTItem/></BTPanel>", L"[<BTItem>]"},
      // CDATA and xml:space="preserve" keep the text as it is.
      {L"<BTPanel><![CDATA[a\n\n b ]]></BTPanel>", L"[a\n\n b ]"},
      {L"<BTPanel xml:space='preserve'>  a\n\nb</BTPanel>", L"[  a\n\nb]"},
      {L"<BTPanel xml:space='default'>  a\n\nb</BTPanel>", L"[a b]"},
      // Only the text's own parent element decides.
      {L"<BTPanel xml:space='preserve'><BTItem/><BTPanel>a\n\nb</BTPanel></BTPanel>", L"[<BTItem>][<BTPanel>]"},
      // Characters from 128 up are never blank.
      {L"<BTPanel>\u00A0a\u00A0\u00A0b</BTPanel>", L"[\u00A0a\u00A0\u00A0b]"},
      // Comments and processing instructions are no content, but siblings.
      {L"<BTPanel><!-- c -->  a  <?pi x?></BTPanel>", L"[ a ]"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lpszMarkup);
    Load load(row.lpszMarkup);
    ASSERT_NE(load.Panel(), nullptr) << load.Error();
    EXPECT_EQ(Contents(load.Panel()), row.lpszContents);
  }
  // The nested panel of the fourth-last row normalised its own text.
  Load nested(L"<BTPanel xml:space='preserve'><BTPanel>a\n\nb</BTPanel></BTPanel>");
  ASSERT_NE(nested.Panel(), nullptr);
  auto* pInner = static_cast<CBuilderTestPanel*>(nested.Panel()->GetLogicalChild(0));
  ASSERT_NE(pInner, nullptr);
  EXPECT_EQ(Contents(pInner), L"[a b]");
}

TEST_F(MarkupBuilder, ForeignPrefixesAreSkippedWithEverythingInside) {
  Load load(
      L"<BTPanel xmlns:f='urn:other' xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml' f:Label='no' "
      L"x:Name='root'><f:Unknown Nope='1'><Nope/></f:Unknown><BTItem/></BTPanel>");
  ASSERT_NE(load.Panel(), nullptr) << load.Error();
  EXPECT_EQ(Contents(load.Panel()), L"[<BTItem>]");
  EXPECT_EQ(load.Panel()->GetValue(CBuilderTestPanel::m_pLabelProperty), nullptr);
  EXPECT_STREQ(load.Panel()->GetName(), L"root");

  // The known prefixes as far as they go: x, ktp, k, kt and the empty one.
  const struct {
    const wchar_t* lpszName;
    BOOL bKnown;
  } names[] = {{L"Border", TRUE},     {L"x:Name", TRUE},  {L"ktp:Script", TRUE}, {L"k:a", TRUE},
               {L"kt:a", TRUE},       {L":a", TRUE},      {L"xt:a", FALSE},      {L"xmlns:x", FALSE},
               {L"xml:space", FALSE}, {L"ktpx:a", FALSE}, {L"f:a", FALSE}};
  for (const auto& name : names) EXPECT_EQ(KTPMarkupHasKnownPrefix(name.lpszName), name.bKnown) << name.lpszName;
}

TEST_F(MarkupBuilder, NameWithAndWithoutPrefixIsTheSameProperty) {
  Load plain(L"<BTPanel Name='n'/>");
  Load prefixed(L"<BTPanel x:Name='n'/>");
  ASSERT_NE(plain.Panel(), nullptr) << plain.Error();
  ASSERT_NE(prefixed.Panel(), nullptr) << prefixed.Error();
  EXPECT_STREQ(plain.Panel()->GetName(), L"n");
  EXPECT_STREQ(prefixed.Panel()->GetName(), L"n");
}

// One attribute name is a property of each element's own type, however often
// the load has met it on another type before or after.
TEST_F(MarkupBuilder, AnAttributeNameIsResolvedOnTheTypeOfEachElement) {
  Load load(L"<BTPanel Mark='7'><BTItem Mark='8'/><BTPanel Mark='9'/><BTItem Mark='10'/></BTPanel>");
  ASSERT_NE(load.Panel(), nullptr) << load.Error();
  EXPECT_EQ(BuilderTestText(load.Panel()->GetValue(CBuilderTestPanel::m_pMarkProperty)), L"7");
  ASSERT_EQ(load.Panel()->GetLogicalChildrenCount(), 3);
  const struct {
    int nChild;
    int nItemMark;  // -1: no int mark
    const wchar_t* lpszPanelMark;
  } rows[] = {{0, 8, L"(null)"}, {1, -1, L"9"}, {2, 10, L"(null)"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nChild);
    CKTPMarkupObject* pChild = load.Panel()->GetLogicalChild(row.nChild);
    auto* pInt = static_cast<CKTPMarkupInt*>(
        KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pChild->GetValue(CBuilderTestItem::m_pMarkProperty)));
    EXPECT_EQ(pInt ? pInt->GetValue() : -1, row.nItemMark);
    EXPECT_EQ(BuilderTestText(pChild->GetValue(CBuilderTestPanel::m_pMarkProperty)), row.lpszPanelMark);
  }

  // A name the panel knows is unknown on the item that follows it.
  Load unknown(L"<BTPanel Count='1'><BTItem Count='2'/></BTPanel>");
  EXPECT_EQ(unknown.Root(), nullptr);
  EXPECT_EQ(unknown.Error(), L"The property 'Count' does not exist in XML namespace");
}

TEST_F(MarkupBuilder, BracePairAtTheStartEscapesAPlainText) {
  const struct {
    const wchar_t* lpszValue;
    const wchar_t* lpszLabel;
  } rows[] = {{L"{}{StaticResource a}", L"{StaticResource a}"}, {L"{}", L""}, {L"", L""}, {L"a{b}", L"a{b}"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lpszValue);
    Load load(std::wstring(L"<BTPanel Label='") + row.lpszValue + L"'/>");
    ASSERT_NE(load.Panel(), nullptr) << load.Error();
    EXPECT_EQ(BuilderTestText(load.Panel()->GetValue(CBuilderTestPanel::m_pLabelProperty)), row.lpszLabel);
  }
}

TEST_F(MarkupBuilder, PropertyElementsSetTheirValueAndFillACollectionThroughThePendingObject) {
  // Items is a collection markup never names: the first item makes it,
  // the second goes into the same collection.
  Load load(
      L"<BTPanel><BTPanel.Items><BTItem Name='one'/><BTItem Name='two'/></BTPanel.Items>"
      L"<BTPanel.Label>  some\n text </BTPanel.Label><BTPanel.Count>7</BTPanel.Count></BTPanel>");
  ASSERT_NE(load.Panel(), nullptr) << load.Error();
  auto* pItems = static_cast<CBuilderTestItems*>(KTPMarkupDynamicCast(
      CBuilderTestItems::GetClassType(), load.Panel()->GetValue(CBuilderTestPanel::m_pItemsProperty)));
  ASSERT_NE(pItems, nullptr);
  ASSERT_EQ(pItems->GetCount(), 2);
  EXPECT_STREQ(pItems->GetItem(0)->GetName(), L"one");
  EXPECT_STREQ(pItems->GetItem(1)->GetName(), L"two");
  EXPECT_EQ(pItems->GetAssociatedProperty(), CBuilderTestPanel::m_pItemsProperty);
  EXPECT_EQ(BuilderTestText(load.Panel()->GetValue(CBuilderTestPanel::m_pLabelProperty)), L"some text");
  auto* pCount = static_cast<CKTPMarkupInt*>(
      KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), load.Panel()->GetValue(CBuilderTestPanel::m_pCountProperty)));
  ASSERT_NE(pCount, nullptr);
  EXPECT_EQ(pCount->GetValue(), 7);
  // Nothing of the placeholders is left in the tree.
  EXPECT_EQ(Contents(load.Panel()), L"");

  // An element of the property's type replaces the value.
  Load brush(L"<BTPanel><BTPanel.Any><SolidColorBrush Color='Red'/></BTPanel.Any></BTPanel>");
  ASSERT_NE(brush.Panel(), nullptr) << brush.Error();
  EXPECT_NE(KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(),
                                 brush.Panel()->GetValue(CBuilderTestPanel::m_pAnyProperty)),
            nullptr);
}

TEST_F(MarkupBuilder, BraceExpressionsGiveStaticValuesTypesAndSystemResources) {
  Load type(L"<BTPanel Any='{x:Type BTItem}'/>");
  ASSERT_NE(type.Panel(), nullptr) << type.Error();
  EXPECT_EQ(type.Panel()->GetValue(CBuilderTestPanel::m_pAnyProperty), CBuilderTestItem::GetClassType());

  Load brush(L"<BTPanel Any='{x:Static SystemColors.WindowBrush}'/>");
  ASSERT_NE(brush.Panel(), nullptr) << brush.Error();
  EXPECT_NE(KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(),
                                 brush.Panel()->GetValue(CBuilderTestPanel::m_pAnyProperty)),
            nullptr);

  // A system brush key nobody overrides is the system's colour now; the
  // key's leading blanks are skipped.
  Load keyed(L"<BTPanel Any='{DynamicResource   {x:Static SystemColors.WindowBrushKey}}'/>");
  ASSERT_NE(keyed.Panel(), nullptr) << keyed.Error();
  auto* pBrush = static_cast<CKTPMarkupSolidColorBrush*>(KTPMarkupDynamicCast(
      CKTPMarkupSolidColorBrush::GetClassType(), keyed.Panel()->GetValue(CBuilderTestPanel::m_pAnyProperty)));
  ASSERT_NE(pBrush, nullptr);
  EXPECT_EQ(pBrush->GetColor() & 0xFFFFFF, ::GetSysColor(COLOR_WINDOW));
}

TEST_F(MarkupBuilder, NestingDeeperThan256ElementsIsRefusedWhateverTheDocumentAllows) {
  // The tree is built node by node behind the parser's document seam, so
  // the builder alone decides.
  for (const int nDepth : {256, 257, 5000}) {
    SCOPED_TRACE(nDepth);
    IXMLDOMDocument* pContent = CreateNestedDocument(L"BTPanel", nDepth);
    ASSERT_NE(pContent, nullptr);
    ScopedMarkupDocumentDouble document([&](const std::string&) {
      MarkupDoubleOutcome outcome;
      outcome.pContent = pContent;
      return outcome;
    });
    Load load(L"<BTPanel/>");
    if (nDepth <= CKTPMarkupBuilder::kMaxDepth) {
      ASSERT_NE(load.Panel(), nullptr) << load.Error();
      int nLevels = 0;
      for (CKTPMarkupObject* p = load.Root(); p; p = p->GetLogicalChildrenCount() ? p->GetLogicalChild(0) : nullptr)
        ++nLevels;
      EXPECT_EQ(nLevels, nDepth);
    } else {
      EXPECT_EQ(load.Root(), nullptr);
      EXPECT_EQ(load.Error(), L"The markup nests elements deeper than 256 levels");
      EXPECT_EQ(load.ContextHolders(), 0);
    }
    pContent->Release();
  }
}

TEST_F(MarkupBuilder, AFailedDomCallIsAComError) {
  // A loaded document that cannot give its element.
  ScopedMarkupDocumentDouble document([](const std::string&) { return MarkupDoubleOutcome(); });
  Load load(L"<BTPanel/>");
  EXPECT_EQ(load.Root(), nullptr);
  EXPECT_EQ(load.Error().rfind(L"COM Error [0x80004001]: ", 0), 0u) << load.Error();
}

TEST_F(MarkupBuilder, WithoutADocumentTheParsersErrorIsTheLoadsError) {
  Load broken(L"<BTPanel>");
  EXPECT_EQ(broken.Root(), nullptr);
  EXPECT_EQ(broken.Error().rfind(L"XML Error [0x", 0), 0u) << broken.Error();

  CKTPMarkupContext* pContext = new CKTPMarkupContext();
  CKTPMarkupBuilder builder(pContext);
  CKTPMarkupParser parser;  // never loaded
  EXPECT_EQ(builder.Parse(&parser), nullptr);
  EXPECT_EQ(builder.Parse(nullptr), nullptr);
  EXPECT_STREQ(builder.GetErrorMessage(), L"");
  pContext->Release();
}

TEST_F(MarkupBuilder, AResourceServesTheElementsAfterItsDeclarationButNotItsOwnersAttributes) {
  const wchar_t kDeclared[] =
      L"<BTPanel xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml'%ls><BTPanel.Resources>"
      L"<SolidColorBrush x:Key='accent' Color='#102030'/></BTPanel.Resources>"
      L"<BTPanel Any='{StaticResource accent}'/><BTPanel Any='{DynamicResource  accent}'/></BTPanel>";
  CString strText;
  strText.Format(kDeclared, L"");
  Load load(static_cast<LPCWSTR>(strText));
  ASSERT_NE(load.Panel(), nullptr) << load.Error();
  ASSERT_EQ(load.Panel()->GetLogicalChildrenCount(), 2);
  CKTPMarkupObject* pFirst = load.Panel()->GetLogicalChild(0)->GetValue(CBuilderTestPanel::m_pAnyProperty);
  CKTPMarkupObject* pSecond = load.Panel()->GetLogicalChild(1)->GetValue(CBuilderTestPanel::m_pAnyProperty);
  ASSERT_NE(KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(), pFirst), nullptr);
  // One object, shared with the dictionary.
  EXPECT_EQ(pFirst, pSecond);

  strText.Format(kDeclared, L" Any='{StaticResource accent}'");
  Load own(static_cast<LPCWSTR>(strText));
  EXPECT_EQ(own.Root(), nullptr);
  EXPECT_EQ(own.Error(), L"Cannot find resource named 'accent'. Resource names are case sensitive");
}
