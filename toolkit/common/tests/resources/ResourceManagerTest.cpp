// The resource manager: resource types by file ending and by lookup, string
// tables walked within their bounds, and the language's code page and
// reading order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"

namespace {

std::vector<uint8_t> Bytes(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); }

TEST(ResourceManager, TypeFromExtensionByEnding) {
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
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"NUMBERED"), L"#300");
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"NAMED"), L"CUSTOM");
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"MISSING"), L"");

  const struct {
    UINT id;
    int length;
    LPCWSTR text;
  } strings[] = {{3, 5, L"Three"}, {5, 0, L""}, {15, 0, L""}, {16, 0, L""}, {17, 0, L""}, {40, 0, L""}};
  for (const auto& s : strings) {
    CString text(L"stale");
    EXPECT_EQ(CKTPResourceManager::LoadStringFromModule(module.Get(), s.id, text), s.length) << s.id;
    EXPECT_STREQ(text, s.text) << s.id;
  }
}

std::vector<uint8_t> Utf16(const std::wstring& text) {
  std::vector<uint8_t> out{0xFF, 0xFE};
  for (wchar_t c : text) out.insert(out.end(), {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)});
  return out;
}

// Resources the program lacks come from the class library's resource module.
TEST(ResourceManager, LoadersFallBackToLibraryResourceModule) {
  resfixture::Module module({
      {RT_HTML, MAKEINTRESOURCEW(10), Bytes("<b>hi</b>")},
      {L"RT_SVG", MAKEINTRESOURCEW(11), Bytes("\xEF\xBB\xBF<svg/>")},
      {L"RT_XAML", MAKEINTRESOURCEW(12), Utf16(L"<x/>")},
      {RT_STRING, MAKEINTRESOURCEW(1), resfixture::StringBlock({L"", L"", L"", L"Three"})},
  });
  ASSERT_NE(module.Get(), nullptr);
  const HINSTANCE previous = AfxGetResourceHandle();
  AfxSetResourceHandle(module.Get());
  CKTPResourceManager* manager = KTPResourceManager();
  const struct {
    const char* name;
    BOOL (CKTPResourceManager::*load)(CString*, UINT);
    UINT id;
    BOOL ok;
    LPCWSTR text;
  } cases[] = {
      {"html", &CKTPResourceManager::LoadHTML, 10, TRUE, L"<b>hi</b>"},
      {"svg, UTF-8", &CKTPResourceManager::LoadSVG, 11, TRUE, L"<svg/>"},
      {"xaml, UTF-16", &CKTPResourceManager::LoadXAML, 12, TRUE, L"<x/>"},
      {"svg missing", &CKTPResourceManager::LoadSVG, 12, FALSE, L"kept"},
      {"html missing", &CKTPResourceManager::LoadHTML, 11, FALSE, L"kept"},
      {"string", &CKTPResourceManager::LoadString, 3, TRUE, L"Three"},
  };
  for (const auto& c : cases) {
    CString text(L"kept");
    EXPECT_EQ((manager->*c.load)(&text, c.id), c.ok) << c.name;
    EXPECT_STREQ(text, c.text) << c.name;
  }
  BOOL error = FALSE;
  EXPECT_STREQ(manager->LoadString(5, &error), L"");
  EXPECT_TRUE(error);
  AfxSetResourceHandle(previous);
}

TEST(ResourceManager, DetectsLanguageOfModule) {
  const struct {
    std::vector<WORD> languages;
    WORD expected;
  } cases[] = {{{1033, 1033}, 1033}, {{1033, 1049}, 1049}, {{1041, 1033}, 1041}, {{9999}, 9999}, {{}, 0}};
  for (const auto& c : cases) {
    std::vector<resfixture::Resource> resources;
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
  for (const auto& c : cases) {
    manager->SetResourcesLangID(c.set);
    EXPECT_EQ(manager->GetResourcesLangID(), c.expected) << c.set;
    EXPECT_EQ((manager->MessageBoxStyle(MB_OK) & MB_RTLREADING) != 0, c.rtl) << c.set;
  }
  manager->SetResourcesLangID(1049);
  EXPECT_STREQ(CKTPA2W("\xC0\xE1"), L"\x0410\x0431");  // Cyrillic in code page 1251
  EXPECT_STREQ(CKTPW2A(L"\x0410"), "\xC0");
  manager->SetResourcesLangID(1033);
  EXPECT_EQ(CKTPA2W("", 0).GetLength(), -1);
  EXPECT_STREQ(CKTPA2W("", 0), L"");
  EXPECT_EQ(CKTPResourceManager::GetLanguageInfo(9999), nullptr);
  EXPECT_STREQ(CKTPResourceManager::GetLanguageInfo(1058)->lpszCaption, L"Ukrainian ");
}

}  // namespace

namespace {
// Throws at the one named fault point.
const char* g_pszFaultPoint = nullptr;
int g_nFaults = 0;
void FailAtPoint(const char* pszPoint) {
  if (!g_pszFaultPoint || std::strcmp(pszPoint, g_pszFaultPoint) != 0) return;
  ++g_nFaults;
  AfxThrowMemoryException();
}
// A tool bar's own loading, recorded: which ids it was asked for and the
// class library's resource module while it ran.
class CRecordingToolBarLoad : public IKTPToolBarResourceLoad {
 public:
  BOOL LoadToolBarResource(UINT nID) override {
    ids.push_back(nID);
    modules.push_back(AfxGetResourceHandle());
    return bAnswer;
  }
  std::vector<UINT> ids;
  std::vector<HINSTANCE> modules;
  BOOL bAnswer = TRUE;
};

// Without a resource module of the toolkit's own the tool bar loads from
// the class library's module as it stands, and its answer is the answer.
TEST(ResourceManager, LoadToolBarRunsTheToolBarsOwnLoading) {
  ASSERT_EQ(CKTPResourceManager::GetResourceHandle(), nullptr);
  CRecordingToolBarLoad load;
  EXPECT_TRUE(KTPResourceManager()->LoadToolBar(&load, 300));
  load.bAnswer = FALSE;
  EXPECT_FALSE(KTPResourceManager()->LoadToolBar(&load, 301));
  EXPECT_EQ(load.ids, (std::vector<UINT>{300, 301}));
  EXPECT_EQ(load.modules, (std::vector<HINSTANCE>{AfxGetResourceHandle(), AfxGetResourceHandle()}));
  EXPECT_FALSE(KTPResourceManager()->LoadToolBar(nullptr, 300));
}

}  // namespace

// An exception in an enumeration callback stops the enumeration: the search
// answers "nothing found" and never unwinds through the system's loop.
TEST(ResourceManager, AnExceptionInAnEnumerationCallbackStopsTheSearch) {
  resfixture::Module module({
      {L"CUSTOM", L"NAMED", Bytes("b")},
      {L"DATA", MAKEINTRESOURCEW(1), Bytes("x"), 1049},
      {L"DATA", MAKEINTRESOURCEW(2), Bytes("x"), 1041},
  });
  ASSERT_NE(module.Get(), nullptr);
  const struct {
    const char* point;
    std::function<bool()> answersNothing;
  } cases[] = {
      {"ResourceFindTypeProc", [&] { return KTPFindResourceType(module.Get(), L"NAMED").IsEmpty(); }},
      {"ResourceTypeProc", [&] { return CKTPResourceManager::DetectResourcesLangID(module.Get()) == 0; }},
      {"ResourceNameProc", [&] { return CKTPResourceManager::DetectResourcesLangID(module.Get()) == 0; }},
      {"ResourceLanguageProc", [&] { return CKTPResourceManager::DetectResourcesLangID(module.Get()) == 0; }},
  };
  KTPSetFaultSeam(&FailAtPoint);
  for (const auto& c : cases) {
    g_pszFaultPoint = c.point;
    g_nFaults = 0;
    EXPECT_TRUE(c.answersNothing()) << c.point;
    // Each enumeration the callback ran in stopped at its first call; an
    // outer one (types around names around languages) goes on to its next.
    EXPECT_GE(g_nFaults, 1) << c.point;
  }
  KTPSetFaultSeam(nullptr);
  g_pszFaultPoint = nullptr;
  // And the same searches work on.
  EXPECT_STREQ(KTPFindResourceType(module.Get(), L"NAMED"), L"CUSTOM");
  EXPECT_EQ(CKTPResourceManager::DetectResourcesLangID(module.Get()), 1049);
}
