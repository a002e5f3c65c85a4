// Brace expressions in attribute values as markup writes them with real
// elements: a Border's resources seen by the elements after its Resources
// element and nowhere else, the prefixes' exact spelling and blanks, the
// "{}" key escape, keys that are themselves expressions, and the system
// brush a key stands for when no resource uses it. (The nesting limit of
// keys in keys is held by the builder's own tests.)
#include <gtest/gtest.h>

#include <string>

#include "toolkit/markup-elements/tests/ElementsTestFixture.h"
#include "toolkit/markup-elements/tests/ElementsTestText.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/parser/KTPMarkupParser.h"
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"

namespace {

class MarkupBraceExpressions : public ::testing::Test {
 protected:
  void SetUp() override { m_pContext = new CKTPMarkupContext(); }
  void TearDown() override { m_pContext->Release(); }

  CKTPMarkupContext* m_pContext = nullptr;
};

// Where the reference sits in the document.
enum class Place {
  kAfterResources,   // on an element inside the Border, after its Resources element
  kBeforeResources,  // on the Border's child written before its Resources element
  kOnTheOwner,       // on the Border itself
};

std::wstring Document(Place place, const std::wstring& value) {
  const std::wstring attribute = L" Background='" + value + L"'";
  const std::wstring resources =
      L"<Border.Resources>"
      L"<SolidColorBrush x:Key='accent' Color='#102030'/>"
      L"<SolidColorBrush x:Key='{}{odd' Color='#405060'/>"
      L"<SolidColorBrush x:Key='{x:Static SystemColors.InfoBrushKey}' Color='#708090'/>"
      L"</Border.Resources>";
  const std::wstring child = L"<StackPanel><Border x:Name='probe'" +
                             (place == Place::kOnTheOwner ? std::wstring() : attribute) + L"/></StackPanel>";
  return L"<Border xmlns:x='http://schemas.microsoft.com/winfx/2006/xaml' x:Name='owner'" +
         (place == Place::kOnTheOwner ? attribute : std::wstring()) + L">" +
         (place == Place::kBeforeResources ? child + resources : resources + child) + L"</Border>";
}

TEST_F(MarkupBraceExpressions, ResolveAsWrittenOrFailWithTheirLoadError) {
  constexpr COLORREF kNone = CLR_INVALID;
  const struct {
    const char* name;
    Place place;
    std::wstring value;
    COLORREF clrExpected;  // the probe's Background; kNone when the load fails
    LPCWSTR lpszKey;       // the dictionary entry the value must be, when it is one
    std::wstring error;
  } rows[] = {
      {"a resource after the Resources element", Place::kAfterResources, L"{StaticResource accent}",
       RGB(0x10, 0x20, 0x30), L"accent", L""},
      {"DynamicResource is StaticResource", Place::kAfterResources, L"{DynamicResource accent}",
       RGB(0x10, 0x20, 0x30), L"accent", L""},
      {"blanks before the key are skipped", Place::kAfterResources, L"{StaticResource  accent}",
       RGB(0x10, 0x20, 0x30), L"accent", L""},
      {"a \"{}\" key is the plain text after it", Place::kAfterResources, L"{StaticResource {}{odd}",
       RGB(0x40, 0x50, 0x60), L"{odd", L""},
      {"a key that is an expression finds the resource stored under it", Place::kAfterResources,
       L"{StaticResource {x:Static SystemColors.InfoBrushKey}}", RGB(0x70, 0x80, 0x90), nullptr, L""},
      {"a system brush key nobody uses is the system's brush", Place::kAfterResources,
       L"{StaticResource {x:Static SystemColors.WindowBrushKey}}", ::GetSysColor(COLOR_WINDOW), nullptr, L""},
      {"the Border's own attributes do not see its resources", Place::kOnTheOwner, L"{StaticResource accent}",
       kNone, nullptr, L"Cannot find resource named 'accent'. Resource names are case sensitive"},
      {"nor does a child written before them", Place::kBeforeResources, L"{StaticResource accent}", kNone, nullptr,
       L"Cannot find resource named 'accent'. Resource names are case sensitive"},
      {"keys match case-sensitively", Place::kAfterResources, L"{StaticResource Accent}", kNone, nullptr,
       L"Cannot find resource named 'Accent'. Resource names are case sensitive"},
      {"a path is taken as it is, blank and all", Place::kAfterResources, L"{x:Static  SystemColors.WindowBrush}",
       kNone, nullptr, L"Cannot find the static extension ' SystemColors.WindowBrush'"},
      {"prefixes match case-sensitively", Place::kAfterResources, L"{staticresource accent}", kNone, nullptr,
       L"The tag 'staticresource accent' does not exist in XML namespace"},
      {"x:static is no prefix", Place::kAfterResources, L"{x:static SystemColors.WindowBrush}", kNone, nullptr,
       L"The tag 'x:static SystemColors.WindowBrush' does not exist in XML namespace"},
      {"nor is dynamicResource", Place::kAfterResources, L"{dynamicResource accent}", kNone, nullptr,
       L"The tag 'dynamicResource accent' does not exist in XML namespace"},
      {"a prefix needs its blank", Place::kAfterResources, L"{StaticResource}", kNone, nullptr,
       L"The tag 'StaticResource' does not exist in XML namespace"},
      {"a blank after the closing brace", Place::kAfterResources, L"{StaticResource accent} ", kNone, nullptr,
       L"Markup extension expressions must end with '}'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::wstring text = Document(row.place, row.value);
    CKTPMarkupParser parser;
    parser.LoadFromText(text.c_str(), text.c_str() + text.size());
    CKTPMarkupBuilder builder(m_pContext);
    CKTPMarkupAutoPtr<CKTPMarkupUIElement> pRoot(builder.Parse(&parser));
    const std::wstring error = static_cast<LPCWSTR>(builder.GetErrorMessage());
    if (row.clrExpected == kNone) {
      EXPECT_EQ(pRoot.Get(), nullptr);
      EXPECT_EQ(elements_test::Narrow(error), elements_test::Narrow(row.error));
      continue;
    }
    ASSERT_NE(pRoot.Get(), nullptr) << elements_test::Narrow(error);
    auto* pProbe = static_cast<CKTPMarkupBorder*>(pRoot->FindName(L"probe"));
    ASSERT_NE(pProbe, nullptr);
    auto* pBrush = static_cast<CKTPMarkupSolidColorBrush*>(
        KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(), pProbe->GetBackground()));
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->GetColor() & 0xFFFFFF, row.clrExpected);
    if (row.lpszKey) {
      // The resource itself, shared with the dictionary, not a copy.
      CKTPMarkupAutoPtr<CKTPMarkupString> pKey(CKTPMarkupString::CreateValue(row.lpszKey));
      EXPECT_EQ(pBrush, KTPMarkupFindResource(pRoot, pKey));
    }
  }
}

}  // namespace
