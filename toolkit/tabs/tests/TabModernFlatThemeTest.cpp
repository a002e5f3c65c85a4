// The flat themes' INIs as the modern colour sets read them: every colour
// of a theme's tab sections lands in the member that paints with it, as an
// override (the header and auto-hide faces as standard values), and a
// refresh puts the theme's value back over one a caller set since. The
// expected values come from the INI text itself, so a theme may change its
// palette without touching this file; a key the INI carries that no set
// reads fails here as well.

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TabLooksFixture.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2012.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2015.h"

using namespace tab_looks_test;

namespace {

constexpr COLORREF kCaller = RGB(201, 1, 2);
constexpr COLORREF kProbe = RGB(3, 202, 4);

const wchar_t* const kFlatInis[] = {
    L"FlatWhite.ini",
    L"FlatLight.ini",
    L"FlatDark.ini",
    L"FlatColorful.ini",
    L"Windows10.ini",
    L"Windows11.ini",
    L"VisualStudio2012Light.ini",
    L"VisualStudio2012Dark.ini",
    L"VisualStudio2015.ini",
    L"VisualStudio2017.ini",
    L"VisualStudio2019.ini",
    L"VisualStudio2022.ini",
};

// The colour values of an INI as its text holds them: "r g b" or "-1".
using IniColours = std::map<std::pair<std::wstring, std::wstring>, COLORREF>;

std::wstring Trim(const std::wstring& s) {
  const size_t first = s.find_first_not_of(L" \t");
  if (first == std::wstring::npos) return L"";
  return s.substr(first, s.find_last_not_of(L" \t\r") - first + 1);
}

bool ParseColour(const std::wstring& text, COLORREF& clr) {
  if (text == L"-1") {
    clr = kNone;
    return true;
  }
  std::wistringstream in(text);
  int r = -1, g = -1, b = -1;
  std::wstring rest;
  if (!(in >> r >> g >> b) || (in >> rest) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
  clr = RGB(r, g, b);
  return true;
}

// The module's "TEXTFILE" resource of the INI (named after the file, '.' as
// '_'), read line by line; keys outside the tab sections are left out.
IniColours ReadTabColours(const std::wstring& ini) {
  std::wstring name = ini;
  for (wchar_t& c : name) c = c == L'.' ? L'_' : static_cast<wchar_t>(std::towupper(c));
  IniColours colours;
  HMODULE hModule = ::GetModuleHandleW(nullptr);
  HRSRC hInfo = ::FindResourceW(hModule, name.c_str(), L"TEXTFILE");
  HGLOBAL hData = hInfo ? ::LoadResource(hModule, hInfo) : nullptr;
  const char* pText = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
  if (pText == nullptr) return colours;
  const std::wstring text(pText, pText + ::SizeofResource(hModule, hInfo));
  std::wistringstream lines(text);
  std::wstring line, section;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == L';') continue;
    if (line.front() == L'[' && line.back() == L']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find(L'=');
    COLORREF clr;
    const bool tabSection = section.rfind(L"TabManager", 0) == 0 || section == L"TabClient";
    if (eq != std::wstring::npos && tabSection && ParseColour(Trim(line.substr(eq + 1)), clr))
      colours[{section, Trim(line.substr(0, eq))}] = clr;
  }
  return colours;
}

// Which sets read a value: the fixed palettes read only the pane and the
// client, the native sets and Office 2013 the flat palette, the bordered
// sets their per-state styles.
enum Family : unsigned { kFixed = 1, kNative = 2, kOffice = 4, kBordered = 8 };

const struct {
  int nColor;
  Family family;
} kSets[] = {
    {512, kFixed},     {1024, kFixed},      {8192, kNative},     {0x20000, kNative},   {2048, kOffice},
    {4096, kBordered}, {0x4000, kBordered}, {0x8000, kBordered}, {0x10000, kBordered},
};

using Access = std::function<CKTPPaintManagerColor&(CKTPTabPaintManagerColorSet*)>;

struct Reader {
  std::wstring section;
  std::wstring key;
  unsigned families;
  bool bOverride;  // false: the value is the member's standard value
  Access member;
};

template <class Set>
Access MemberOf(CKTPPaintManagerColor Set::*pMember) {
  return
      [pMember](CKTPTabPaintManagerColorSet* p) -> CKTPPaintManagerColor& { return dynamic_cast<Set&>(*p).*pMember; };
}

Access Bordered(std::function<CKTPPaintManagerColor&(CKTPTabColorSetVisualStudio2015&)> get) {
  return [get](CKTPTabPaintManagerColorSet* p) -> CKTPPaintManagerColor& {
    return get(dynamic_cast<CKTPTabColorSetVisualStudio2015&>(*p));
  };
}

// The keys only the bordered sets (Visual Studio 2015 to 2022) read: the
// client's back, the header's navigate buttons, and each tab style's colours
// and navigate buttons, active and inactive.
void AddBorderedReaders(std::vector<Reader>& r) {
  using VS2015 = CKTPTabColorSetVisualStudio2015;
  r.push_back({L"TabManager.Active", L"ClientBack", kBordered, true, MemberOf(&VS2015::clrClientBackActive)});
  r.push_back({L"TabManager.Inactive", L"ClientBack", kBordered, true, MemberOf(&VS2015::clrClientBackInactive)});
  const wchar_t* const kStates[] = {L"Normal", L"Highlighted", L"Pressed"};
  const wchar_t* const kStyles[] = {L"Normal", L"Highlighted", L"Selected"};
  const wchar_t* const kParts[] = {L"Back", L"Border", L"Text"};
  using Colours = KTPNavigateButtonStateColors;
  CKTPPaintManagerColor Colours::*const kPartMembers[] = {&Colours::clrBack, &Colours::clrBorder, &Colours::clrText};
  for (int s = 0; s < 3; ++s)
    for (int p = 0; p < 3; ++p)
      r.push_back({std::wstring(L"TabManager.NavigationButton.") + kStates[s], kParts[p], kBordered, true,
                   Bordered([s, m = kPartMembers[p]](VS2015& set) -> CKTPPaintManagerColor& {
                     return set.navHeaderButtons.state[s].*m;
                   })});
  for (int active = 0; active < 2; ++active) {
    for (int t = 0; t < 3; ++t) {
      const std::wstring section =
          std::wstring(L"TabManager.") + (active ? L"Active" : L"Inactive") + L".TabButton." + kStyles[t];
      auto style = [active, t](VS2015& set) -> KTPTabButtonStyle& {
        return (active ? set.stylesActive : set.stylesInactive).style[t];
      };
      CKTPPaintManagerColor KTPTabButtonStyle::*const kStyleMembers[] = {
          &KTPTabButtonStyle::clrBack, &KTPTabButtonStyle::clrBorder, &KTPTabButtonStyle::clrText};
      for (int p = 0; p < 3; ++p)
        r.push_back({section, kParts[p], kBordered, true,
                     Bordered([style, m = kStyleMembers[p]](VS2015& set) -> CKTPPaintManagerColor& {
                       return style(set).*m;
                     })});
      for (int s = 0; s < 3; ++s)
        for (int p = 0; p < 3; ++p)
          r.push_back({section, std::wstring(L"NavigateButton") + kStates[s] + kParts[p], kBordered, true,
                       Bordered([style, s, m = kPartMembers[p]](VS2015& set) -> CKTPPaintManagerColor& {
                         return style(set).navButtons.state[s].*m;
                       })});
    }
  }
}

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = [] {
    using Base = CKTPTabPaintManagerColorSet;
    using Flat = CKTPTabColorSetVisualStudio2012;
    std::vector<Reader> r;
    const unsigned kReadsPalette = kNative | kOffice | kBordered;
    const std::pair<const wchar_t*, CKTPPaintManagerColor Base::*> kPalette[] = {
        {L"Button", &Base::clrButtonNormal},
        {L"ButtonPressed", &Base::clrButtonPressed},
        {L"ButtonHighlighted", &Base::clrButtonHighlighted},
        {L"ButtonHighlightedClose", &Base::clrButtonHighlightedClose},
        {L"ButtonSelected", &Base::clrButtonSelected},
        {L"ButtonSelectedPressed", &Base::clrButtonSelectedPressed},
        {L"ButtonSelectedHighlighted", &Base::clrButtonSelectedHighlighted},
        {L"ButtonBorderHot", &Base::clrButtonBorderHot},
        {L"Text", &Base::clrText},
        {L"TextPressed", &Base::clrTextPressed},
        {L"TextHighlighted", &Base::clrTextHighlighted},
        {L"TextHighlightedClose", &Base::clrTextHighlightedClose},
        {L"TextSelected", &Base::clrTextSelected},
        {L"TextSelectedPressed", &Base::clrTextSelectedPressed},
        {L"TextSelectedHighlighted", &Base::clrTextSelectedHighlighted},
        {L"ActiveFilesGlyph", &Base::clrActiveFilesGlyph},
        {L"ActiveFilesGlyphPressed", &Base::clrActiveFilesGlyphPressed},
        {L"ActiveFilesGlyphHighlighted", &Base::clrActiveFilesGlyphHighlighted},
        {L"ActiveFilesBack", &Base::clrActiveFilesBack},
        {L"ActiveFilesBackPressed", &Base::clrActiveFilesBackPressed},
        {L"ActiveFilesBackHighlighted", &Base::clrActiveFilesBackHighlighted},
        {L"FrameBorder", &Base::clrFrameBorder},
    };
    for (const auto& [key, member] : kPalette) r.push_back({L"TabManager", key, kReadsPalette, true, MemberOf(member)});
    r.push_back({L"TabManager", L"HeaderFace", kReadsPalette, false,
                 [](Base* p) -> CKTPPaintManagerColor& { return p->clrHeaderFace.clrLight; }});
    r.push_back({L"TabManager", L"AutoHideFace", kReadsPalette, false,
                 [](Base* p) -> CKTPPaintManagerColor& { return p->clrAutoHideFace.clrDark; }});
    // The native sets keep the system's pane.
    r.push_back({L"TabManager", L"PaneFace", kFixed | kOffice | kBordered, true, MemberOf(&Base::clrPaneFace)});
    // The inactive row's unselected tabs: only Office 2013 reads them.
    const struct {
      const wchar_t* key;
      CKTPPaintManagerColor Flat::*member;
      unsigned families;
    } kNonActive[] = {
        {L"NonActiveButton", &Flat::clrNonActiveButton, kOffice},
        {L"NonActiveButtonHighlighted", &Flat::clrNonActiveButtonHighlighted, kOffice},
        {L"NonActiveButtonSelected", &Flat::clrNonActiveButtonSelected, kNative | kOffice},
        {L"NonActiveButtonSelectedPressed", &Flat::clrNonActiveButtonSelectedPressed, kNative | kOffice},
        {L"NonActiveButtonSelectedHighlighted", &Flat::clrNonActiveButtonSelectedHighlighted, kNative | kOffice},
        {L"NonActiveText", &Flat::clrNonActiveText, kOffice},
        {L"NonActiveTextHighlighted", &Flat::clrNonActiveTextHighlighted, kOffice},
        {L"NonActiveTextSelected", &Flat::clrNonActiveTextSelected, kNative | kOffice},
        {L"NonActiveTextSelectedPressed", &Flat::clrNonActiveTextSelectedPressed, kNative | kOffice},
        {L"NonActiveTextSelectedHighlighted", &Flat::clrNonActiveTextSelectedHighlighted, kNative | kOffice},
    };
    for (const auto& e : kNonActive) r.push_back({L"TabManager", e.key, e.families, true, MemberOf(e.member)});
    r.push_back(
        {L"TabManager", L"ButtonSeparator", kOffice, true, MemberOf(&CKTPTabColorSetOffice2013::clrButtonSeparator)});
    r.push_back({L"TabManager", L"NonActiveButtonSeparator", kOffice, true,
                 MemberOf(&CKTPTabColorSetOffice2013::clrNonActiveButtonSeparator)});
    const unsigned kAll = kFixed | kNative | kOffice | kBordered;
    r.push_back({L"TabClient", L"Back", kAll, true, MemberOf(&Base::clrTabClientBack)});
    r.push_back({L"TabClient", L"Border", kAll, true, MemberOf(&Base::clrTabClientBorder)});

    AddBorderedReaders(r);
    return r;
  }();
  return readers;
}

// The store holds one flat theme for the test's life. It takes the module's
// first INI on its own when it is made, so each INI is named explicitly,
// and the store is emptied afterwards.
class FlatTheme {
 public:
  explicit FlatTheme(const wchar_t* pszIni)
      : m_bLoaded(KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), pszIni) != FALSE) {}
  ~FlatTheme() { KTPResourceImages()->SetHandle(nullptr, nullptr); }
  FlatTheme(const FlatTheme&) = delete;
  FlatTheme& operator=(const FlatTheme&) = delete;
  bool IsLoaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded;
};

TEST(TabModernFlatTheme, EachIniReachesTheMembersOfEverySetThatReadsIt) {
  for (const wchar_t* pszIni : kFlatInis) {
    SCOPED_TRACE(::testing::Message() << pszIni);
    const IniColours colours = ReadTabColours(pszIni);
    ASSERT_GT(colours.size(), 100u) << "the INI's tab sections are missing";
    FlatTheme theme(pszIni);
    ASSERT_TRUE(theme.IsLoaded());

    // Every colour of the tab sections has a reader.
    for (const auto& [name, clr] : colours) {
      bool bRead = false;
      for (const Reader& reader : Readers())
        bRead = bRead || (reader.section == name.first && reader.key == name.second);
      EXPECT_TRUE(bRead) << "nothing reads " << name.first << "/" << name.second;
    }

    for (const auto& set : kSets) {
      PaintManagerPtr pm = MakePaintManager();
      pm->SetColor(set.nColor);
      CKTPTabPaintManagerColorSet* p = pm->GetColorSet();
      for (const Reader& reader : Readers()) {
        if ((reader.families & set.family) == 0) continue;
        SCOPED_TRACE(::testing::Message() << "set " << set.nColor << ": " << reader.section << "/" << reader.key);
        const auto it = colours.find({reader.section, reader.key});
        ASSERT_NE(it, colours.end()) << "the INI lacks the value";
        CKTPPaintManagerColor& member = reader.member(p);
        if (!reader.bOverride) {
          EXPECT_EQ(member.GetStandardColor(), it->second) << std::hex << member.GetStandardColor();
          continue;
        }
        EXPECT_EQ(member.GetColor(), it->second) << std::hex << member.GetColor();
        // An override survives a new standard value; a theme's "-1" is no
        // colour whatever the standard value was.
        if (it->second != kNone) {
          member.SetStandardValue(kProbe);
          EXPECT_EQ(member.GetColor(), it->second);
        }
      }
    }
  }
}

TEST(TabModernFlatTheme, ARefreshReplacesACallersOverrideWithTheThemesValue) {
  // A light flat look and a dark bordered one.
  for (const wchar_t* pszIni : {L"FlatColorful.ini", L"VisualStudio2012Dark.ini", L"VisualStudio2019.ini"}) {
    SCOPED_TRACE(::testing::Message() << pszIni);
    const IniColours colours = ReadTabColours(pszIni);
    FlatTheme theme(pszIni);
    ASSERT_TRUE(theme.IsLoaded());
    for (const auto& set : kSets) {
      PaintManagerPtr pm = MakePaintManager();
      pm->SetColor(set.nColor);
      CKTPTabPaintManagerColorSet* p = pm->GetColorSet();
      for (const Reader& reader : Readers())
        if (reader.families & set.family) reader.member(p).SetCustomValue(kCaller);
      p->RefreshColors();
      for (const Reader& reader : Readers()) {
        if ((reader.families & set.family) == 0) continue;
        SCOPED_TRACE(::testing::Message() << "set " << set.nColor << ": " << reader.section << "/" << reader.key);
        const auto it = colours.find({reader.section, reader.key});
        ASSERT_NE(it, colours.end());
        // The header and auto-hide faces are standard values: a caller's
        // override of them stands.
        EXPECT_EQ(reader.member(p).GetColor(), reader.bOverride ? it->second : kCaller);
      }
    }
  }
}

}  // namespace
