// The flat looks' colour sets and the Modern UI look. The key table below
// is every colour of every state set with its section, key and default: the
// sets take the defaults without an INI, every value of each generated flat
// INI (the expected values read from the INI text itself), and keep the
// default for a value the store cannot read as a colour. The development
// palettes are checked by index; the Modern UI look's markup context lives
// as long as the look, and letting it go clears what its parts left in it.

#include <gtest/gtest.h>

#include <cstring>
#include <cwctype>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/tests/ResourceModuleFixture.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/model/KTPMarkupObject.h"
#include "toolkit/themes/modern/KTPColorSetState.h"
#include "toolkit/themes/modern/KTPCommandBarsColorSet.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"
#include "toolkit/themes/startup/KTPThemesClasses.h"
#include "toolkit/themes/tests/ThemesStoreScope.h"

namespace {

// Drives the colour sets from one table that ties each INI section and key to its default and to
// the member that receives it. The same table is walked with an empty store, with each flat INI in
// the store and with INIs made in memory from unreadable values, and the table also writes the
// text of those. The store is shared by the whole process, so a test loads or empties it first and
// refreshes a set only afterwards. The remaining tests look at the palettes by index, at the
// lifetime of the Modern UI look's markup context, and at the options that look turns off. The
// constant here is the "no colour" value, 0xFFFFFFFF, which RGB cannot produce.
constexpr COLORREF kUnset = static_cast<COLORREF>(-1);

// One instance of every state set, refreshed together.
struct Sets {
  CKTPColorSetStateMenu menu;
  CKTPColorSetStateMenuTitleBar titleBar;
  CKTPColorSetStateRibbon ribbon;
  CKTPColorSetStateToolbar toolbar;
  CKTPColorSetStateCheckBox checkBox;
  CKTPColorSetStateCheckMark checkMark;
  CKTPColorSetStateComboBox comboBox;
  // Reads all the sets from whatever the store holds at this moment; a later change of the store
  // shows only after another call. A new state set needs a member above, a call here and its rows
  // in AllKeys, or the table tests pass without looking at it.
  void Refresh() {
    menu.RefreshColors();
    titleBar.RefreshColors();
    ribbon.RefreshColors();
    toolbar.RefreshColors();
    checkBox.RefreshColors();
    checkMark.RefreshColors();
    comboBox.RefreshColors();
  }
};

// One row of the table. The colour is reached through a function that takes the Sets, not through
// a pointer, so the one table serves every test while each test works on its own fresh instance.
struct Key {
  std::wstring section;
  std::wstring key;
  COLORREF clrDefault;
  std::function<CKTPPaintManagerColor&(Sets&)> color;
};

// The eighteen button keys of a section, with the two defaults that differ
// between the menu and the ribbon and tool bar.
void AddButtonKeys(std::vector<Key>& keys, const std::wstring& section, CKTPColorSetStateButton& (*pick)(Sets&),
                   COLORREF clrBackCheckedHot, COLORREF clrBorderCheckedHot) {
  using B = CKTPColorSetStateButton;
  // The rows hold pointers to members of the shared button base, so the same list serves the menu,
  // the ribbon and the tool bar; pick chooses which of them the member is read from.
  const struct {
    const wchar_t* key;
    COLORREF clr;
    CKTPPaintManagerColor B::*member;
  } rows[] = {
      {L"ButtonText", RGB(68, 68, 68), &B::m_clrTextNormal},
      {L"ButtonTextHighlight", RGB(68, 68, 68), &B::m_clrTextHighlight},
      {L"ButtonTextPushed", RGB(68, 68, 68), &B::m_clrTextPushed},
      {L"ButtonTextDisabled", RGB(177, 177, 177), &B::m_clrTextDisabled},
      {L"ButtonTextChecked", RGB(68, 68, 68), &B::m_clrTextChecked},
      {L"ButtonTextCheckedHighlight", RGB(68, 68, 68), &B::m_clrTextCheckedHighlight},
      {L"ButtonBack", RGB(255, 255, 255), &B::m_clrBackNormal},
      {L"ButtonBackHighlight", RGB(213, 225, 242), &B::m_clrBackHighlight},
      {L"ButtonBackPushed", RGB(163, 189, 227), &B::m_clrBackPushed},
      {L"ButtonBackDisabled", RGB(238, 238, 238), &B::m_clrBackDisabled},
      {L"ButtonBackChecked", RGB(194, 213, 242), &B::m_clrBackChecked},
      {L"ButtonBackCheckedHighlight", clrBackCheckedHot, &B::m_clrBackCheckedHighlight},
      {L"ButtonBorder", RGB(255, 255, 255), &B::m_clrBorderNormal},
      {L"ButtonBorderHighlight", RGB(213, 225, 242), &B::m_clrBorderHighlight},
      {L"ButtonBorderPushed", RGB(163, 189, 227), &B::m_clrBorderPushed},
      {L"ButtonBorderDisabled", RGB(192, 193, 194), &B::m_clrBorderDisabled},
      {L"ButtonBorderChecked", RGB(194, 213, 242), &B::m_clrBorderChecked},
      {L"ButtonBorderCheckedHighlight", clrBorderCheckedHot, &B::m_clrBorderCheckedHighlight},
  };
  for (const auto& row : rows) {
    // Copied out of the row because the stored function outlives this call: rows is a local array,
    // and a captured reference to it would dangle as soon as the keys were used.
    auto member = row.member;
    keys.push_back({section, row.key, row.clr, [pick, member](Sets& s) -> CKTPPaintManagerColor& {
                      return pick(s).*member;
                    }});
  }
}

// Every key every state set reads.
const std::vector<Key>& AllKeys() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. It holds three times 18 button keys and 62 single ones, 116 in all. The button keys
  // come first, so the Menu, Ribbon and Toolbar sections each turn up twice in the list.
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    // In the menu the two checked-and-highlighted defaults equal the plain checked ones (194 213
    // 242), so by default a checked button keeps its colours when highlighted. The ribbon and the
    // tool bar take the highlight fill 213 225 242 with the pushed border 163 189 227 instead.
    AddButtonKeys(
        k, L"CommandBars.Menu", [](Sets& s) -> CKTPColorSetStateButton& { return s.menu; }, RGB(194, 213, 242),
        RGB(194, 213, 242));
    AddButtonKeys(
        k, L"CommandBars.Ribbon", [](Sets& s) -> CKTPColorSetStateButton& { return s.ribbon; },
        RGB(213, 225, 242), RGB(163, 189, 227));
    AddButtonKeys(
        k, L"CommandBars.Toolbar", [](Sets& s) -> CKTPColorSetStateButton& { return s.toolbar; },
        RGB(213, 225, 242), RGB(163, 189, 227));
    auto add = [&k](const wchar_t* section, const wchar_t* key, COLORREF clr,
                    std::function<CKTPPaintManagerColor&(Sets&)> color) {
      k.push_back({section, key, clr, std::move(color)});
    };
// Wraps the member expression in a function, so each row names its colour directly. The expression
// has to use the name s, which is the parameter of the lambda made here.
#define KTP_TEST_KEY(section, key, clr, expr) add(section, key, clr, [](Sets& s) -> CKTPPaintManagerColor& { return expr; })
    KTP_TEST_KEY(L"CommandBars.Menu", L"Back", RGB(255, 255, 255), s.menu.m_clrBack);
    KTP_TEST_KEY(L"CommandBars.Menu", L"Border", RGB(212, 212, 212), s.menu.m_clrBorder);
    KTP_TEST_KEY(L"CommandBars.Menu", L"Gripper", RGB(255, 255, 255), s.menu.m_clrGripper);
    KTP_TEST_KEY(L"CommandBars.Menu", L"SeparatorLight", RGB(255, 255, 255), s.menu.m_grcSeparator.clrLight);
    KTP_TEST_KEY(L"CommandBars.Menu", L"SeparatorDark", RGB(225, 225, 225), s.menu.m_grcSeparator.clrDark);
    KTP_TEST_KEY(L"CommandBars.MenuTitleBar", L"Text", RGB(64, 86, 141), s.titleBar.m_clrText);
    KTP_TEST_KEY(L"CommandBars.MenuTitleBar", L"TextInactive", RGB(163, 171, 202), s.titleBar.m_clrTextInactive);
    KTP_TEST_KEY(L"CommandBars.MenuTitleBar", L"TextBack", RGB(217, 224, 248), s.titleBar.m_clrTextBack);
    KTP_TEST_KEY(L"CommandBars.MenuTitleBar", L"TextBackInactive", RGB(217, 224, 248),
                 s.titleBar.m_clrTextBackInactive);
    KTP_TEST_KEY(L"CommandBars.Ribbon", L"TabTextInactive", RGB(68, 68, 68), s.ribbon.m_clrTabTextInactive);
    KTP_TEST_KEY(L"CommandBars.Ribbon", L"TabBackInactive", RGB(255, 255, 255), s.ribbon.m_clrTabBackInactive);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"Back", RGB(255, 255, 255), s.toolbar.m_clrBack);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"ActiveBack", RGB(239, 244, 249), s.toolbar.m_clrActiveBack);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"InactiveBack", RGB(243, 243, 243), s.toolbar.m_clrInactiveBack);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"Border", RGB(225, 225, 225), s.toolbar.m_clrBorder);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"ActiveBorder", RGB(239, 244, 249), s.toolbar.m_clrActiveBorder);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"InactiveBorder", RGB(243, 243, 243), s.toolbar.m_clrInactiveBorder);
    // The key and the member put their words in a different order, BorderEdit against
    // m_clrEditBorder. The key is the spelling that has to match the INI text.
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"BorderEdit", RGB(166, 172, 181), s.toolbar.m_clrEditBorder);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"Gripper", RGB(166, 172, 181), s.toolbar.m_clrGripper);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"DisabledIcon", RGB(212, 212, 212), s.toolbar.m_clrDisabledIcon);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"SeparatorLight", RGB(255, 255, 255), s.toolbar.m_grcSeparator.clrLight);
    KTP_TEST_KEY(L"CommandBars.Toolbar", L"SeparatorDark", RGB(225, 225, 225), s.toolbar.m_grcSeparator.clrDark);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"Mark", RGB(139, 139, 139), s.checkBox.m_clrMark);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"MarkPushed", RGB(15, 20, 24), s.checkBox.m_clrMarkPushed);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"MarkHighlight", RGB(67, 75, 80), s.checkBox.m_clrMarkHighlight);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"MarkDisabled", RGB(198, 198, 198), s.checkBox.m_clrMarkDisabled);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"Back", RGB(253, 253, 253), s.checkBox.m_clrBack);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BackHighlight", RGB(213, 225, 242), s.checkBox.m_clrBackHighlight);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BackPushed", RGB(163, 189, 227), s.checkBox.m_clrBackPushed);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BackDisabled", RGB(253, 253, 253), s.checkBox.m_clrBackDisabled);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"Border", RGB(171, 171, 171), s.checkBox.m_clrBorder);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BorderPushed", RGB(163, 189, 227), s.checkBox.m_clrBorderPushed);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BorderHighlight", RGB(163, 189, 227), s.checkBox.m_clrBorderHighlight);
    KTP_TEST_KEY(L"CommandBars.CheckBox", L"BorderDisabled", RGB(225, 225, 225), s.checkBox.m_clrBorderDisabled);
    // The check mark, combo box and drop-down colours share the plain CommandBars section and are
    // told apart by the start of the key alone, unlike the check box, which has a section to
    // itself.
    KTP_TEST_KEY(L"CommandBars", L"CheckMark", RGB(68, 68, 68), s.checkMark.m_clrMarkNormal);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkHighlight", RGB(68, 68, 68), s.checkMark.m_clrMarkHighlight);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkPushed", RGB(68, 68, 68), s.checkMark.m_clrMarkPushed);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkDisabled", RGB(177, 177, 177), s.checkMark.m_clrMarkDisabled);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkBack", RGB(255, 255, 255), s.checkMark.m_clrBackNormal);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkBackHighlight", RGB(213, 225, 242), s.checkMark.m_clrBackHighlight);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkBackPushed", RGB(163, 189, 227), s.checkMark.m_clrBackPushed);
    KTP_TEST_KEY(L"CommandBars", L"CheckMarkBackDisabled", RGB(238, 238, 238), s.checkMark.m_clrBackDisabled);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBack", RGB(255, 255, 255), s.comboBox.m_clrBackNormal);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBackHighlight", RGB(255, 255, 255), s.comboBox.m_clrBackHighlight);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBackDropped", RGB(255, 255, 255), s.comboBox.m_clrBackDropped);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBackDisabled", RGB(255, 255, 255), s.comboBox.m_clrBackDisabled);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBorder", RGB(171, 171, 171), s.comboBox.m_clrBorderNormal);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBorderHighlight", RGB(163, 189, 227), s.comboBox.m_clrBorderHighlight);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBorderDropped", RGB(163, 189, 227), s.comboBox.m_clrBorderDropped);
    KTP_TEST_KEY(L"CommandBars", L"ComboBoxBorderDisabled", RGB(225, 225, 225), s.comboBox.m_clrBorderDisabled);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBack", RGB(255, 255, 255), s.comboBox.m_clrDropDownBackNormal);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBackHighlight", RGB(213, 225, 242), s.comboBox.m_clrDropDownBackHighlight);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBackDropped", RGB(163, 189, 227), s.comboBox.m_clrDropDownBackDropped);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBackDisabled", RGB(253, 253, 253), s.comboBox.m_clrDropDownBackDisabled);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBorder", RGB(255, 255, 255), s.comboBox.m_clrDropDownBorderNormal);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBorderHighlight", RGB(163, 189, 227),
                 s.comboBox.m_clrDropDownBorderHighlight);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBorderDropped", RGB(163, 189, 227), s.comboBox.m_clrDropDownBorderDropped);
    KTP_TEST_KEY(L"CommandBars", L"DropDownBorderDisabled", RGB(255, 255, 255),
                 s.comboBox.m_clrDropDownBorderDisabled);
    KTP_TEST_KEY(L"CommandBars", L"DropDownMarker", RGB(119, 119, 119), s.comboBox.m_clrDropDownMarkerNormal);
    KTP_TEST_KEY(L"CommandBars", L"DropDownMarkerHighlight", RGB(68, 68, 68), s.comboBox.m_clrDropDownMarkerHighlight);
    KTP_TEST_KEY(L"CommandBars", L"DropDownMarkerDropped", RGB(68, 68, 68), s.comboBox.m_clrDropDownMarkerDropped);
    KTP_TEST_KEY(L"CommandBars", L"DropDownMarkerDisabled", RGB(198, 198, 198),
                 s.comboBox.m_clrDropDownMarkerDisabled);
#undef KTP_TEST_KEY
    return k;
  }();
  return keys;
}

std::wstring Label(const Key& key) { return L"[" + key.section + L"] " + key.key; }

// Each name must be a TEXTFILE resource of the test program itself. An INI added here has to write
// all the keys of AllKeys, and also ActiveBack and InactiveBack in the plain CommandBars section,
// since the tests below fail on a key that is absent instead of falling back to its default.
const wchar_t* const kFlatInis[] = {
    L"FlatWhite.ini",           L"FlatLight.ini",           L"FlatDark.ini",           L"FlatColorful.ini",
    L"Windows10.ini",           L"Windows11.ini",           L"VisualStudio2012Light.ini",
    L"VisualStudio2012Dark.ini", L"VisualStudio2015.ini",   L"VisualStudio2017.ini",   L"VisualStudio2019.ini",
    L"VisualStudio2022.ini",    L"VisualStudioDark2022.ini",
};

std::wstring TrimBlanks(std::wstring s) {
  // The end is cut first, so a string of blanks only is already empty when the start is looked at.
  // The carriage return counts as a blank here because getline splits at the line feed and leaves
  // it on the line.
  const size_t last = s.find_last_not_of(L" \t\r");
  s.erase(last == std::wstring::npos ? 0 : last + 1);
  s.erase(0, s.find_first_not_of(L" \t"));
  return s;
}

// The colours of an INI of this program's resources as its text writes
// them ("r g b"; "-1" as none), by section and key.
std::map<std::pair<std::wstring, std::wstring>, COLORREF> ReadIniColours(const std::wstring& ini) {
  std::wstring name = ini;
  // Turns the file name into the resource name, with the dot as an underscore and the letters in
  // capitals: FlatWhite.ini becomes FLATWHITE_INI.
  for (wchar_t& c : name) c = c == L'.' ? L'_' : static_cast<wchar_t>(std::towupper(c));
  std::map<std::pair<std::wstring, std::wstring>, COLORREF> colours;
  HMODULE hModule = ::GetModuleHandleW(nullptr);
  HRSRC hInfo = ::FindResourceW(hModule, name.c_str(), L"TEXTFILE");
  HGLOBAL hData = hInfo ? ::LoadResource(hModule, hInfo) : nullptr;
  const char* pText = hData ? static_cast<const char*>(::LockResource(hData)) : nullptr;
  // A resource that cannot be found gives an empty map, not a failure here. The callers notice it
  // by asserting that the map is not empty or that the key they want is in it.
  if (!pText) return colours;
  // The length comes from the resource's size, since resource data need not end in a zero. Each
  // byte is widened to one character, which suits plain ASCII text.
  std::wistringstream lines(std::wstring(pText, pText + ::SizeofResource(hModule, hInfo)));
  std::wstring line, section;
  while (std::getline(lines, line)) {
    line = TrimBlanks(line);
    if (line.empty() || line[0] == L';') continue;
    // A line of a single bracket cannot match both ends, so the length minus 2 never goes below
    // zero.
    if (line.front() == L'[' && line.back() == L']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    const std::wstring value = TrimBlanks(line.substr(eq + 1));
    int r = -1, g = -1, b = -1;
    std::wistringstream in(value);
    std::wstring rest;
    COLORREF clr = kUnset;
    if (value != L"-1") {
      // Takes exactly three numbers from 0 to 255. Two numbers, a fourth word or a value such as
      // "-1 -1 -1" leave the key out of the map, so a badly written colour in a shipped INI later
      // shows as a missing key and is not quietly replaced by a guess.
      if (!(in >> r >> g >> b) || (in >> rest) || r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;
      clr = RGB(r, g, b);
    }
    // A key written twice in the same section keeps the later value.
    colours[{section, TrimBlanks(line.substr(0, eq))}] = clr;
  }
  return colours;
}

using themes_test::StoreScope;

}  // namespace

TEST(ModernColorSets, WithoutAnIniEveryColourTakesItsDefault) {
  // Empties the shared store first, so the result does not depend on what ran before. The colours
  // are then checked twice: unset while nothing has been refreshed, and on their defaults
  // afterwards, which shows that the defaults come from the refresh and not from construction.
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  Sets sets;
  for (const Key& key : AllKeys()) EXPECT_EQ(key.color(sets).GetColor(), kUnset) << Label(key) << " before";
  sets.Refresh();
  for (const Key& key : AllKeys()) {
    EXPECT_EQ(key.color(sets).GetStandardColor(), key.clrDefault) << Label(key);
    EXPECT_EQ(key.color(sets).GetColor(), key.clrDefault) << Label(key);
  }
  // The title bar reads only its own four: its button colours stay unset.
  EXPECT_EQ(sets.titleBar.m_clrTextNormal.GetColor(), kUnset);
  EXPECT_EQ(sets.titleBar.m_clrBackCheckedHighlight.GetColor(), kUnset);
  EXPECT_EQ(sets.titleBar.m_clrBorderCheckedHighlight.GetColor(), kUnset);
  // A separator keeps its factor.
  EXPECT_FLOAT_EQ(sets.menu.m_grcSeparator.fGradientFactor, 0.5f);
}

TEST(ModernColorSets, EachFlatIniReachesEveryColourAndLeavesCustomValues) {
  for (const wchar_t* pszIni : kFlatInis) {
    SCOPED_TRACE(pszIni);
    const auto colours = ReadIniColours(pszIni);
    ASSERT_FALSE(colours.empty());
    // The store is loaded before the sets are made and refreshed. The expected map above was
    // parsed from the same resource by this file's own reader, so the two readings are independent
    // of each other.
    StoreScope store(::GetModuleHandleW(nullptr), pszIni);
    ASSERT_TRUE(store.IsLoaded());
    Sets sets;
    // A value the application set before the refresh wins over the INI's.
    constexpr COLORREF kCustom = RGB(201, 1, 2);
    sets.toolbar.m_clrBackHighlight.SetCustomValue(kCustom);
    sets.Refresh();
    // Compares the standard colours and not the effective ones. The tool bar's highlight carries a
    // custom value, yet its standard colour must still be the INI's, which shows that the two are
    // kept apart.
    for (const Key& key : AllKeys()) {
      const auto it = colours.find({key.section, key.key});
      ASSERT_NE(it, colours.end()) << Label(key) << " is missing from the INI";
      EXPECT_EQ(key.color(sets).GetStandardColor(), it->second) << Label(key);
    }
    EXPECT_EQ(sets.toolbar.m_clrBackHighlight.GetColor(), kCustom);
    // Loading another INI and refreshing again replaces the values.
    KTPResourceImages()->SetHandle(nullptr, nullptr);
    // With the store now empty, the menu's border goes back to its default 212 212 212 whatever
    // the INI said, while the custom colour has come through both refreshes unchanged.
    sets.Refresh();
    EXPECT_EQ(sets.menu.m_clrBorder.GetStandardColor(), RGB(212, 212, 212));
    EXPECT_EQ(sets.toolbar.m_clrBackHighlight.GetColor(), kCustom);
  }
}

// Every key of every set given a value the store cannot take as a colour:
// each keeps its default. "-1" alone is the INI's "no colour" and unsets
// the colour, as everywhere else the looks read colours.
// Each flat INI gives the flat look's own colours their theme's values:
// the bars' face is the buttons' face, the glyphs the marks, the fields'
// text the menu's text, Windows 11's bars their faces by the frame's
// activity. A dark theme without these kept the look's white bar face (the
// menu bar stood white, its light text unreadable) and black field text on
// the dark field.
TEST(ModernColorSets, EachFlatIniGivesTheBarsFaceGlyphsAndFieldTextItsOwn) {
  for (const wchar_t* pszIni : kFlatInis) {
    SCOPED_TRACE(pszIni);
    const auto colours = ReadIniColours(pszIni);
    StoreScope store(::GetModuleHandleW(nullptr), pszIni);
    ASSERT_TRUE(store.IsLoaded());
    auto* pLook = new CKTPCommandBarsOffice2013Theme();
    // Has to run while the store holds the INI, because this is where the look picks up its
    // colours. The table below then copies the colours out as plain values.
    pLook->RefreshMetrics();
    const struct {
      const char* what;
      COLORREF clrLook;
      std::pair<std::wstring, std::wstring> source;
    } rows[] = {
        {"bar face", pLook->m_clrBarBack.GetColor(), {L"CommandBars.Toolbar", L"ButtonBack"}},
        {"glyph", pLook->m_clrGlyph.GetColor(), {L"CommandBars", L"DropDownMarker"}},
        {"glyph disabled", pLook->m_clrGlyphDisabled.GetColor(), {L"CommandBars", L"DropDownMarkerDisabled"}},
        {"field text", pLook->m_clrEditText.GetColor(), {L"CommandBars.Menu", L"ButtonText"}},
        {"field text disabled", pLook->m_clrEditTextGray.GetColor(), {L"CommandBars.Menu", L"ButtonTextDisabled"}},
    };
    for (const auto& row : rows) {
      const auto it = colours.find(row.source);
      ASSERT_NE(it, colours.end()) << row.what;
      EXPECT_EQ(row.clrLook, it->second) << row.what;
    }
    pLook->InternalRelease();
    // Windows 11's bars take their face by the frame's activity: the
    // theme's too, not the look's light defaults.
    auto* p11 = new CKTPCommandBarsNativeWindows11Theme();
    p11->RefreshMetrics();
    // These two keys stand in the plain CommandBars section. The tool bar set has keys of the same
    // names in CommandBars.Toolbar, so the section decides which colour is meant.
    const auto active = colours.find({L"CommandBars", L"ActiveBack"});
    const auto inactive = colours.find({L"CommandBars", L"InactiveBack"});
    ASSERT_NE(active, colours.end());
    ASSERT_NE(inactive, colours.end());
    EXPECT_EQ(p11->m_clrActiveBack.GetColor(), active->second);
    EXPECT_EQ(p11->m_clrInactiveBack.GetColor(), inactive->second);
    p11->InternalRelease();
  }
}

// Writes one INI per kind of unreadable value, giving that value to every key of the table, and
// expects every colour on its default. The numbers sit at the edges: 256 is one above the range,
// and 4294967297 is 2 to the power of 32 plus 1, which would pass as a valid 1 if it were cut to
// 32 bits. The number of 26 digits does not fit 64 bits either.
TEST(ModernColorSets, AValueThatIsNoColourKeepsTheDefault) {
  // 65536 digits, used both as a whole value and as the third part of "1 2 ...", so that neither
  // the length of a line nor that of a number can slip through as a colour.
  const std::string longLine = std::string(64 * 1024, '7');
  const struct {
    const char* name;
    std::string value;  // empty: the key is left out
  } cases[] = {
      {"MISSING_INI", ""},
      {"NEGATIVE_INI", "-5 10 20"},
      {"NEGATIVEALL_INI", "-1 -1 -1"},
      {"OVERFLOW_INI", "256 0 0"},
      {"WRAPPING_INI", "4294967297 0 0"},
      {"HUGE_INI", "99999999999999999999999999 1 1"},
      {"TWOPARTS_INI", "12 34"},
      {"WORD_INI", "blue"},
      {"LONGLINE_INI", "1 2 " + longLine},
      {"LONGVALUE_INI", longLine},
  };
  // The resources name their INIs through these, which outlive the module.
  static std::vector<std::wstring> names;
  // Cleared because the vector is static and would otherwise keep growing when the test is
  // repeated in one process.
  names.clear();
  // All the names go in before the first c_str is taken below. Growing the vector moves its
  // strings, and a pointer to a short one would then no longer be valid.
  for (const auto& c : cases) names.emplace_back(c.name, c.name + strlen(c.name));
  std::vector<resfixture::Resource> resources;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    std::string text;
    std::wstring section;
    for (const Key& key : AllKeys()) {
      // A header is written whenever the section changes from one key to the next. As the table
      // returns to three of its sections, the text has nine headers for six different sections.
      // For the case with an empty value only the headers and the probe are left.
      if (key.section != section) {
        section = key.section;
        text += "[" + std::string(section.begin(), section.end()) + "]\r\n";
      }
      if (!c.value.empty()) text += std::string(key.key.begin(), key.key.end()) + " = " + c.value + "\r\n";
    }
    // One readable key, so a store that failed to load shows.
    text += "[Probe]\r\nColor = 1 2 3\r\n";
    resources.push_back({L"TEXTFILE", names[i].c_str(), std::vector<uint8_t>(text.begin(), text.end())});
  }
  // Made before the stores that read from it, and each of those is emptied at the end of its own
  // round, so the store never points at a module that has been unloaded.
  resfixture::Module module(resources);
  ASSERT_NE(module.Get(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::wstring ini(c.name, c.name + strlen(c.name));
    StoreScope store(module.Get(), ini.c_str());
    ASSERT_TRUE(store.IsLoaded());
    // Without this the loop below would prove little: an empty store also leaves every colour on
    // its default. The fallback is kUnset, so 1 2 3 can only have been read from the INI.
    ASSERT_EQ(KTPIniColor(L"Probe", L"Color", kUnset), RGB(1, 2, 3));
    Sets sets;
    sets.Refresh();
    for (const Key& key : AllKeys()) EXPECT_EQ(key.color(sets).GetColor(), key.clrDefault) << Label(key);
  }

  resfixture::Module none({{L"TEXTFILE", L"NONE_INI", resfixture::Text("[CommandBars.Menu]\r\nBorder = -1\r\n")}});
  // Asked for with a dot, while the resource is named NONE_INI; the store has to make the same
  // change of name as ReadIniColours does.
  StoreScope store(none.Get(), L"NONE.INI");
  ASSERT_TRUE(store.IsLoaded());
  Sets sets;
  sets.Refresh();
  // The border has a default of 212 212 212, so kUnset here shows that "-1" was taken as a value
  // and not refused. The background has no key in this INI and gets its default white, so the rest
  // of the section is not unset along with it.
  EXPECT_EQ(sets.menu.m_clrBorder.GetColor(), kUnset);
  EXPECT_EQ(sets.menu.m_clrBack.GetColor(), RGB(255, 255, 255));
}

TEST(ModernColorSets, DevelopmentPalettesByIndex) {
  CKTPCommandBarsColorSet base;
  // The base set has no palette of its own, so even after a refresh all its indexes are unset. The
  // colours expected below therefore come from the derived sets.
  base.RefreshColors();
  for (int i = 0; i < CKTPCommandBarsColorSet::kColorCount; ++i) EXPECT_EQ(base.GetColor(i), kUnset) << i;

  CKTPCommandBarsColorSetVisualStudio2012Light light;
  CKTPCommandBarsColorSetVisualStudio2012Dark dark;
  // A standard value from elsewhere does not show through the palette.
  light[9].SetStandardValue(RGB(9, 9, 9));
  light.RefreshColors();
  dark.RefreshColors();
  const struct {
    int nIndex;
    COLORREF clrLight, clrDark;
  } rows[] = {
      {0, RGB(239, 239, 242), RGB(45, 45, 48)},     {2, RGB(153, 153, 153), RGB(70, 70, 74)},
      {3, RGB(30, 30, 30), RGB(241, 241, 241)},     {7, RGB(231, 232, 236), RGB(27, 27, 28)},
      {9, RGB(0, 122, 204), RGB(0, 122, 204)},      {10, RGB(50, 153, 255), RGB(50, 153, 255)},
      {13, RGB(0, 122, 204), RGB(1, 120, 208)},     {14, RGB(240, 239, 241), RGB(45, 45, 48)},
      {15, RGB(0, 122, 204), RGB(0, 122, 204)},     {16, kUnset, RGB(255, 255, 255)},
      {17, kUnset, RGB(153, 153, 153)},             {18, kUnset, RGB(255, 255, 255)},
      {19, kUnset, kUnset},                         {20, kUnset, kUnset},
      {21, RGB(113, 113, 113), RGB(153, 153, 153)}, {34, RGB(219, 221, 230), RGB(67, 67, 70)},
      {35, RGB(252, 252, 252), RGB(51, 51, 55)},    {36, RGB(252, 252, 252), RGB(51, 51, 51)},
      {40, RGB(255, 255, 255), RGB(63, 63, 70)},    {42, RGB(222, 223, 232), RGB(31, 31, 32)},
      {49, RGB(205, 208, 214), RGB(35, 34, 36)},    {50, RGB(247, 246, 248), RGB(72, 71, 73)},
      {52, RGB(255, 255, 255), RGB(255, 255, 255)}, {53, RGB(0, 122, 204), RGB(0, 122, 204)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.nIndex);
    EXPECT_EQ(light.GetColor(row.nIndex), row.clrLight);
    EXPECT_EQ(dark.GetColor(row.nIndex), row.clrDark);
  }
  // Unset means unset through and through: neither value is written.
  for (int i = 16; i <= 20; ++i) EXPECT_EQ(light[i].GetStandardColor(), kUnset) << i;
  // In the light palette the whole run from 16 to 20 is unset, in the dark one only 19 and 20. The
  // standard value is checked as well, since the effective colour alone would not show where the
  // missing value comes from.
  EXPECT_EQ(dark[19].GetStandardColor(), kUnset);
  // Every index the palettes use is set; outside 0 .. 53 there is none.
  int nLightSet = 0, nDarkSet = 0;
  // Counts the set colours, to catch an index that the sample rows above do not name. Of the 54
  // indexes the light palette lacks five (16 to 20), which gives 49, and the dark one lacks two
  // (19 and 20), which gives 52.
  for (int i = 0; i < CKTPCommandBarsColorSet::kColorCount; ++i) {
    nLightSet += light.GetColor(i) != kUnset;
    nDarkSet += dark.GetColor(i) != kUnset;
  }
  EXPECT_EQ(nLightSet, 49);
  EXPECT_EQ(nDarkSet, 52);
  // One step outside each end and one far beyond. These must answer "no colour" and not read past
  // the table.
  for (int nIndex : {-1, 54, 1000}) {
    EXPECT_EQ(light.GetColor(nIndex), kUnset) << nIndex;
    EXPECT_EQ(dark.GetColor(nIndex), kUnset) << nIndex;
  }
  // Polymorphic deletion through the base, as the look owns its set.
  std::unique_ptr<CKTPCommandBarsColorSet> owned(new CKTPCommandBarsColorSetVisualStudio2012Dark);
  owned->RefreshColors();
  // Index 13 differs between the palettes, 1 120 208 in the dark one against 0 122 204 in the
  // light one, so this shows that the dark refresh ran through the base pointer.
  EXPECT_EQ(owned->GetColor(13), RGB(1, 120, 208));
}

namespace {

// References on the context besides the caller's.
LONG ContextHolders(CKTPMarkupContext* pContext) {
  // Release returns the number of references still held, so the pair reads the count without
  // changing it. With two references the count goes to 3 and back to 2, and the result is 1.
  pContext->AddRef();
  return pContext->Release() - 1;
}

}  // namespace

TEST(ModernUITheme, OwnsAMarkupContextForItsLifeAndClearsItWhenItGoes) {
  auto* pLook = new CKTPCommandBarsModernUITheme();
  // A borrowed pointer: the test adds no reference of its own and never releases this one. It
  // stays usable after the look has gone only because the part parsed below holds the context too.
  CKTPMarkupContext* pContext = pLook->GetMarkupContext();
  ASSERT_NE(pContext, nullptr);
  EXPECT_NE(pContext->GetDpi(), nullptr) << "the context scales with a DPI helper of its own";
  EXPECT_EQ(pLook->GetMarkupContext(), pContext) << "asking again gives the same context";
  auto* pOther = new CKTPCommandBarsModernUITheme();
  EXPECT_NE(pOther->GetMarkupContext(), pContext) << "each look has its own";
  pOther->InternalRelease();

  // What a frame painter leaves in the context: a part, the look's colours
  // under "Theme", a font.
  CKTPMarkupUIElement* pPart = KTPMarkupParseText(pContext, L"<Border Width='8' Height='8' Background='#102030'/>");
  // The rest of the test depends on this part, which is what keeps the context alive once the look
  // is released, so going on without it would mean reading a context that may be gone.
  ASSERT_NE(pPart, nullptr);
  auto* pTheme = new CKTPMarkupStaticExtension(L"Theme");
  pTheme->AddExtension(new CKTPMarkupStaticExtensionBrushProperty(L"Face", RGB(1, 2, 3)), FALSE);
  pContext->GetExtensionRoot()->AddExtension(pTheme, FALSE);
  // The dotted name is followed step by step, first Theme and then Face inside it. Finding it now
  // gives the later null result its meaning.
  ASSERT_NE(pContext->GetExtensionRoot()->FindExtension(L"Theme.Face"), nullptr);
  LOGFONTW lf = pContext->GetDefaultFont();
  CKTPMarkupFont* pFont = pContext->GetFont(lf);
  ASSERT_NE(pFont, nullptr);
  // Gives back only the reference GetFont handed out. The count checked next is still above zero,
  // so the context keeps the font itself, and that is what the look has to clear.
  pFont->Release();
  ASSERT_GT(pContext->GetFontCount(), 0);
  // Taken last, after the part, the extension and the font are in place, so that the look's
  // release is the only thing between the two counts. Only their difference is compared, so the
  // exact number of holders does not matter.
  const LONG nHoldersBefore = ContextHolders(pContext);

  pLook->InternalRelease();
  // The part keeps the context alive; the look's reference is gone and what
  // it held is cleared.
  EXPECT_EQ(KTPMarkupElementContext(pPart), pContext);
  // Exactly one reference fewer: the look lets go of its own and takes none of those that others
  // hold. The font and the extension are cleared even though the context itself lives on.
  EXPECT_EQ(ContextHolders(pContext), nHoldersBefore - 1);
  EXPECT_EQ(pContext->GetFontCount(), 0);
  EXPECT_EQ(pContext->GetExtensionRoot()->FindExtension(L"Theme"), nullptr);
  // Comes last because the part may hold the final reference to the context, so pContext must not
  // be used after it.
  KTPMarkupReleaseElement(pPart);
}

TEST(ModernUITheme, RefreshMetricsTurnsTheFlatLooksOptionsOff) {
  KTPThemesRegisterClasses();
  EXPECT_EQ(CRuntimeClass::FromName("CKTPCommandBarsModernUITheme"), RUNTIME_CLASS(CKTPCommandBarsModernUITheme));
  EXPECT_EQ(RUNTIME_CLASS(CKTPCommandBarsModernUITheme)->GetBaseClass(), RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme));

  // A plain look of the base class, refreshed in the same way, serves as the comparison. A value
  // that differs between the two is then due to the Modern UI look and not to a default they
  // share.
  auto* pFlat = new CKTPCommandBarsOfficeXPTheme();
  auto* pLook = new CKTPCommandBarsModernUITheme();
  pFlat->RefreshMetrics();
  pLook->RefreshMetrics();
  EXPECT_TRUE(pLook->IsKindOf(RUNTIME_CLASS(CKTPCommandBarsOfficeXPTheme)));
  EXPECT_TRUE(pLook->IsModernUIStyle());
  EXPECT_FALSE(pFlat->IsModernUIStyle());
  ASSERT_NE(pLook->GetShadowManager(), nullptr);
  EXPECT_EQ(pFlat->GetShadowManager()->m_nShadowOptions, 3);
  EXPECT_EQ(pLook->GetShadowManager()->m_nShadowOptions, 0);
  const BOOL* pFlags = pLook->GetImageStyleFlags();
  // Of the four flags only the one at index 1 stays on, while the base look has all four on. Each
  // is checked by its position, so the order of the array matters.
  EXPECT_EQ(pFlags[0], FALSE);
  EXPECT_EQ(pFlags[1], TRUE);
  EXPECT_EQ(pFlags[2], FALSE);
  EXPECT_EQ(pFlags[3], FALSE);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pFlat->GetImageStyleFlags()[i], TRUE) << i;
  // The base look's margin must not be empty, or the zero margin expected of the Modern UI look
  // would say nothing about its own refresh.
  EXPECT_NE(pFlat->m_rcMessageBarMargin, CRect(0, 0, 0, 0));
  EXPECT_EQ(pLook->m_rcMessageBarMargin, CRect(0, 0, 0, 0));
  pLook->InternalRelease();
  pFlat->InternalRelease();
}
