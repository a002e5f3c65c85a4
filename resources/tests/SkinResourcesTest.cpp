// The skins a program carries: the INI texts the skin framework reads, the
// THEMES_INI list and every image the INIs name.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "SelfModule.h"
#include "SkinIniCheck.h"

namespace {

using namespace skincheck;

// The INI names the programs pass to the skin manager, by product.
const wchar_t* const kProgramSkins[] = {L"RUDOVAKESTRO_INI", L"RUDOVAMORAV_INI", L"RUDOVAGLENTRACK_INI",
                                        L"RUDOVATYPE1_INI"};

std::vector<std::wstring> SkinInis() {
  std::vector<std::wstring> names = ResourceNames(Self(), L"TEXTFILE");
  names.erase(std::remove(names.begin(), names.end(), L"THEMES_INI"), names.end());
  return names;
}

}  // namespace

TEST(ProgramSkins, EveryProductsSkinAndTheListArePresent) {
  const std::vector<std::wstring> texts = ResourceNames(Self(), L"TEXTFILE");
  for (const wchar_t* name : kProgramSkins)
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << std::string(name, name + wcslen(name));
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"THEMES_INI"), texts.end());
  EXPECT_EQ(SkinInis().size(), std::size(kProgramSkins)) << "a skin that no product loads";
}

TEST(ProgramSkins, EveryTextIsUtf16WithByteOrderMarkAndCrLfLines) {
  for (const std::wstring& name : ResourceNames(Self(), L"TEXTFILE")) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(EncodingProblem(ResourceBytes(Self(), L"TEXTFILE", name)), "");
  }
}

TEST(ProgramSkins, ThemesListOpensWithTheDefaultSkinAndNamesOnlySkinsPresent) {
  const auto sections = ParseIni(ResourceBytes(Self(), L"TEXTFILE", L"THEMES_INI"));
  std::vector<std::wstring> files;
  for (const IniSection& s : sections) {
    if (s.name.rfind(L"FILE.", 0) != 0) continue;
    const std::wstring skin = s.name.substr(5);
    files.push_back(skin);
    const std::wstring* fileName = s.Find(L"FILENAME");
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(*fileName, skin + L".INI");
    EXPECT_FALSE(ResourceBytes(Self(), L"TEXTFILE", skin + L"_INI").empty());
  }
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front(), L"RUDOVATYPE1");
  // Opened without a skin name, a module gives the skin named after the first
  // "[File." of the raw text (a plain search, comments included) up to the
  // next ']': the skin products without one of their own get.
  const std::string bytes = ResourceBytes(Self(), L"TEXTFILE", L"THEMES_INI");
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  const size_t at = text.find(L"[File.");
  ASSERT_NE(at, std::wstring::npos);
  EXPECT_EQ(text.substr(at + 6, text.find(L']', at) - at - 6), L"RudovaTYPE1");
  EXPECT_EQ(files.size(), std::size(kProgramSkins));
}

TEST(ProgramSkins, SectionsKeysAndNamedValuesBelongToTheSkinVocabulary) {
  for (const std::wstring& ini : SkinInis()) {
    for (const IniSection& s : ParseIni(ResourceBytes(Self(), L"TEXTFILE", ini))) {
      SCOPED_TRACE(std::string(ini.begin(), ini.end()) + " [" + std::string(s.name.begin(), s.name.end()) + "]");
      EXPECT_EQ(SectionProblem(s.name), "");
      for (const auto& [key, value] : s.values) {
        EXPECT_TRUE(KnownProperty(key)) << std::string(key.begin(), key.end());
        EXPECT_TRUE(KnownEnumValue(key, value)) << std::string(value.begin(), value.end());
      }
    }
  }
}

TEST(ProgramSkins, SysMetricsGiveEverySystemColourAndTheProgramsSizes) {
  const wchar_t* colours[] = {L"SCROLLBAR", L"BACKGROUND", L"ACTIVECAPTION", L"INACTIVECAPTION", L"MENU", L"WINDOW",
                              L"WINDOWFRAME", L"MENUTEXT", L"WINDOWTEXT", L"CAPTIONTEXT", L"ACTIVEBORDER",
                              L"INACTIVEBORDER", L"APPWORKSPACE", L"HIGHLIGHT", L"HIGHLIGHTTEXT", L"BTNFACE",
                              L"BTNSHADOW", L"GRAYTEXT", L"BTNTEXT", L"INACTIVECAPTIONTEXT", L"BTNHIGHLIGHT",
                              L"DKSHADOW3D", L"LIGHT3D", L"INFOTEXT", L"INFOBK", L"BUTTONALTERNATEFACE",
                              L"HOTTRACKING", L"GRADIENTACTIVECAPTION", L"GRADIENTINACTIVECAPTION", L"MENUHILIGHT",
                              L"MENUBAR"};
  for (const std::wstring& ini : SkinInis()) {
    SCOPED_TRACE(std::string(ini.begin(), ini.end()));
    const auto sections = ParseIni(ResourceBytes(Self(), L"TEXTFILE", ini));
    auto it = std::find_if(sections.begin(), sections.end(), [](const IniSection& s) { return s.name == L"SYSMETRICS"; });
    ASSERT_NE(it, sections.end());
    for (const wchar_t* c : colours) {
      const std::wstring* v = it->Find(c);
      ASSERT_NE(v, nullptr) << std::string(c, c + wcslen(c));
      int r = -1, g = -1, b = -1;
      EXPECT_EQ(swscanf(v->c_str(), L"%i %i %i", &r, &g, &b), 3);
    }
    ASSERT_NE(it->Find(L"SCROLLBARWIDTH"), nullptr);
    EXPECT_EQ(*it->Find(L"SCROLLBARWIDTH"), L"17");
    // The reader adds one to the caption heights: 24 and 19, as the programs set them.
    EXPECT_EQ(*it->Find(L"CAPTIONBARHEIGHT"), L"23");
    EXPECT_EQ(*it->Find(L"SMCAPTIONBARHEIGHT"), L"18");
  }
}

// Every image an INI names is a PNG resource of the program: 32-bit RGBA
// that decodes, whose height holds the section's frames, with something to
// see; and each skin draws some edges anti-aliased.
TEST(ProgramSkins, EveryImageNamedIsAPngResourceWithItsFrames) {
  const std::vector<std::wstring> pngs = ResourceNames(Self(), L"PNG");
  std::set<std::wstring> named;
  for (const std::wstring& ini : SkinInis()) {
    bool antiAliased = false;
    for (const IniSection& s : ParseIni(ResourceBytes(Self(), L"TEXTFILE", ini))) {
      const std::wstring* count = s.Find(L"IMAGECOUNT");
      for (const wchar_t* key : {L"IMAGEFILE", L"IMAGEFILE1", L"IMAGEFILE2", L"IMAGEFILE3", L"IMAGEFILE4",
                                 L"IMAGEFILE5", L"GLYPHIMAGEFILE", L"STOCKIMAGEFILE"}) {
        const std::wstring* file = s.Find(key);
        if (!file) continue;
        const std::wstring resource = ImageResourceName(*file);
        SCOPED_TRACE(std::string(resource.begin(), resource.end()));
        named.insert(resource);
        const Png png = DecodePng(ResourceBytes(Self(), L"PNG", resource));
        ASSERT_FALSE(png.pixels.empty()) << "missing or does not decode";
        EXPECT_TRUE(png.rgba8);
        const int frames = count ? _wtoi(count->c_str()) : 1;
        ASSERT_GE(frames, 1);
        EXPECT_GE(static_cast<size_t>(frames), StateCount(s.name)) << "a state without its frame";
        EXPECT_EQ(png.height % frames, 0);
        bool visible = false;
        for (size_t i = 3; i < png.pixels.size(); i += 4) {
          visible |= png.pixels[i] != 0;
          antiAliased |= png.pixels[i] != 0 && png.pixels[i] != 255;
        }
        EXPECT_TRUE(visible) << "fully transparent";
      }
    }
    EXPECT_TRUE(antiAliased) << std::string(ini.begin(), ini.end());
  }
  // No image is carried that no skin uses.
  for (const std::wstring& png : pngs) EXPECT_TRUE(named.count(png)) << std::string(png.begin(), png.end());
}
