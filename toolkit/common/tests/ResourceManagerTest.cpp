// The resource manager: resource types by file ending and by lookup, string
// tables walked within their bounds, and the language's code page and
// reading order.
#include <gtest/gtest.h>

#include <cstring>

#include "toolkit/common/KTPResourceManager.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

namespace {

// Leaves out the terminating null, so Bytes("a") is a one-byte resource.
std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

TEST(ResourceManager, TypeFromExtensionByEnding) {
  // Letter case doesn't matter, but an ending counts only after a name and a dot: both ".png" and
  // "png" give null.
  const struct {
    LPCWSTR name;
    LPCWSTR type;
  } cases[] = {
      {L"picture.PNG", L"PNG"}, {L".png", nullptr},   {L"a.bmp", RT_BITMAP}, {L"i.Ico", RT_ICON},
      {L"p.htm", RT_HTML},      {L"p.html", RT_HTML}, {L"s.js", L"JS"},      {L"s.VBS", L"VBS"},
      {L"a.txt", nullptr},      {L"", nullptr},       {L"png", nullptr},
  };
  for (const auto& c : cases) {
    LPCWSTR type = KTPResourceTypeFromExtension(c.name);
    // RT_BITMAP and its like are small integers cast to pointers; reading one as a string would
    // fault, so the pointer values are compared.
    if (!c.type || IS_INTRESOURCE(c.type)) {
      EXPECT_EQ(type, c.type) << c.name;
    } else {
      ASSERT_NE(type, nullptr) << c.name;
      EXPECT_STREQ(type, c.type) << c.name;
    }
  }
}

TEST(ResourceManager, FindsTypeAndStringsInModule) {
  resfixture::Module module({
      {MAKEINTRESOURCEW(300), L"NUMBERED", Bytes("a")},
      {L"CUSTOM", L"NAMED", Bytes("b")},
      {RT_STRING, MAKEINTRESOURCEW(1), resfixture::StringBlock({L"", L"", L"", L"Three", L"", L""})},
      // Entry 0 claims more characters than the block holds.
      {RT_STRING, MAKEINTRESOURCEW(2), {0xFF, 0x7F, 'x', 0}},
  });
  ASSERT_NE(module.Get(), nullptr);
  // A type with a numeric id comes back as "#" and its decimal number; a name found under no type
  // gives an empty string, not null.
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"NUMBERED"), L"#300");
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"NAMED"), L"CUSTOM");
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"MISSING"), L"");

  // Block n holds ids (n - 1) * 16 to n * 16 - 1. Id 3 is entry 3 of block 1; id 16 meets the
  // false length 0x7FFF, id 17 has to step over it, and id 40 falls in block 3, which the module
  // lacks.
  const struct {
    UINT id;
    int length;
    LPCWSTR text;
  } strings[] = {{3, 5, L"Three"}, {5, 0, L""}, {15, 0, L""}, {16, 0, L""}, {17, 0, L""}, {40, 0, L""}};
  for (const auto& s : strings) {
    // Starts non-empty to show that a failed load clears the text.
    CString text(L"stale");
    EXPECT_EQ(CKTPResourceManager::LoadStringFromModule(module.Get(), s.id, text), s.length) << s.id;
    EXPECT_STREQ(text, s.text) << s.id;
  }
}

TEST(ResourceManager, DetectsLanguageOfModule) {
  const struct {
    std::vector<WORD> languages;
    WORD expected;
  } cases[] = {{{1033, 1033}, 1033}, {{1033, 1049}, 1049}, {{1041, 1033}, 1041}, {{9999}, 9999}, {{}, 0}};
  // English yields to another language whichever comes first, and a module without resources gives
  // 0.
  for (const auto& c : cases) {
    std::vector<resfixture::Resource> resources;
    // Names start at 1, as MAKEINTRESOURCEW(0) is a null pointer, and differ so that a repeated
    // language still adds a second resource.
    for (size_t i = 0; i < c.languages.size(); ++i)
      resources.push_back({L"DATA", MAKEINTRESOURCEW(i + 1), Bytes("x"), c.languages[i]});
    resfixture::Module module(resources);
    ASSERT_NE(module.Get(), nullptr);
    EXPECT_EQ(CKTPResourceManager::DetectResourcesLangID(module.Get()), c.expected) << c.languages.size();
  }
  // A language outside the table selects English.
  CKTPResourceManager* manager = KTPResourceManager();
  manager->SetResourcesLangID(9999);
  EXPECT_EQ(manager->GetResourcesLangID(), 1033);
}

TEST(ResourceManager, LanguageSetsCodePageAndReadingOrder) {
  CKTPResourceManager* manager = KTPResourceManager();
  const struct {
    WORD set;
    WORD expected;
    bool rtl;
  } cases[] = {{1049, 1049, false}, {1037, 1037, true}, {1025, 1025, true}, {1032, 1032, false}, {9999, 1033, false}};
  // 9999 follows 1032, so the expected 1033 shows a fallback to English, not the previous language
  // kept.
  for (const auto& c : cases) {
    manager->SetResourcesLangID(c.set);
    EXPECT_EQ(manager->GetResourcesLangID(), c.expected) << c.set;
    EXPECT_EQ((manager->MessageBoxStyle(MB_OK) & MB_RTLREADING) != 0, c.rtl) << c.set;
  }
  // The conversions below are given no code page and depend on this language being set first.
  manager->SetResourcesLangID(1049);
  EXPECT_STREQ(CKTPA2W("\xC0\xE1"), L"\x0410\x0431");  // Cyrillic in code page 1251
  EXPECT_STREQ(CKTPW2A(L"\x0410"), "\xC0");
  manager->SetResourcesLangID(1033);
  // Zero-length input reports length -1 yet still converts to a readable empty string.
  EXPECT_EQ(CKTPA2W("", 0).GetLength(), -1);
  EXPECT_STREQ(CKTPA2W("", 0), L"");
  EXPECT_EQ(CKTPResourceManager::GetLanguageInfo(9999), nullptr);
  EXPECT_STREQ(CKTPResourceManager::GetLanguageInfo(1058)->lpszCaption, L"Ukrainian ");
}

}  // namespace
