// The modern colour sets of the "tabs" page: each on the modern appearance
// that installs it, in a tab manager that is active and in one that is not,
// with close buttons on the tabs; first with no theme, then with each flat
// theme INI (linked into the host) loaded, one picture per family of INIs.
#include "platform/platform.h"

#include <string>
#include <vector>

#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

struct ModernSet {
  int colourSet;
  // Set first, then overridden by colourSet. Two entries may share an appearance, as the light and
  // dark Visual Studio 2012 ones do.
  int appearance;
  const wchar_t* name;
};

const ModernSet kVisualStudio2012{512, 13, L"Visual Studio 2012"};
// Has the same appearance as the light set, so only the SetColor call that follows SetAppearance
// tells the two apart.
const ModernSet kVisualStudio2012Dark{1024, 13, L"Visual Studio 2012 dark"};
const ModernSet kOffice2013{2048, 14, L"Office 2013"};
const ModernSet kVisualStudio2015{4096, 15, L"Visual Studio 2015"};
const ModernSet kWindows10{8192, 16, L"Windows 10"};
const ModernSet kVisualStudio2017{0x4000, 17, L"Visual Studio 2017"};
const ModernSet kVisualStudio2019{0x8000, 18, L"Visual Studio 2019"};
const ModernSet kVisualStudio2022{0x10000, 19, L"Visual Studio 2022"};
const ModernSet kWindows11{0x20000, 20, L"Windows 11"};

// One row of a picture: a label, the set, and the INI loaded for it (none:
// the set's own defaults).
struct Row {
  // Label and note are borrowed pointers: what they point at must live until shootRows has
  // returned. The set is held by value.
  const wchar_t* label;
  const wchar_t* note;
  ModernSet set;
  const wchar_t* ini;
};

// Rows repeat every 96 + 34 = 130 px, and a picture is 24 + 210 + 2 * 470 + 24 + 24 = 1222 px
// wide.
constexpr int kLabelWidth = 210, kCellWidth = 470, kCellHeight = 96, kGap = 24, kRowGap = 34;

// Four documents, "Schedule" selected, the mouse on "Contacts", a close
// button on every tab (the sets show it on the selected and the hot tab).
void paintModernCell(Board& board, TabIconSet& icons, const ModernSet& set, bool active, const RECT& rc) {
  GalleryTabs tabs(icons);
  tabs.paint().SetAppearance(set.appearance);
  // Has to follow SetAppearance, which installs a colour set of its own; the other way round the
  // dark Visual Studio 2012 set would be lost.
  tabs.paint().SetColor(set.colourSet);
  tabs.SetTabCloseMode(ktpTabNavigateButtonAlways);
  tabs.addTabs(firstTabs(4));
  tabs.SetCurSel(1);
  tabs.showHot(3);
  // The only difference between the two columns; selection, hot tab and close mode are the same in
  // both.
  tabs.SetActive(active ? TRUE : FALSE);
  paintTabCell(board, tabs, rc, L"");
}

// Paints a row of two cells per entry and saves them as one picture. It returns what save returns,
// or false when an INI cannot be loaded; in that case the album is told of the miss and the
// half-painted board is dropped.
bool shootRows(Album& album, TabIconSet& icons, const std::wstring& name, const std::wstring& title,
               const std::wstring& description, const std::vector<Row>& rows) {
  const int width = kTabsMargin + kLabelWidth + 2 * kCellWidth + kGap + kTabsMargin;
  const int top = 104;
  // The last row has no gap below it, so one kRowGap is taken off again. Nine rows give 104 + 1170
  // + 24 - 34 + 10 = 1274 px, which leaves 34 px under the last cell.
  Board board(width, top + static_cast<int>(rows.size()) * (kCellHeight + kRowGap) + kTabsMargin - kRowGap + 10);
  board.heading(kTabsMargin, 18, width - 2 * kTabsMargin, title);
  const int x0 = kTabsMargin + kLabelWidth, x1 = x0 + kCellWidth + kGap;
  board.text(x0, top - 34, L"Tab manager active", look::kHeading, 13, true);
  board.text(x1, top - 34, L"Tab manager inactive", look::kHeading, 13, true);
  int y = top;
  for (const Row& row : rows) {
    board.text(kTabsMargin, y + 16, row.label, look::kHeading, 14, true);
    board.text(kTabsMargin, y + 38, row.note);
    // Lives for one pass of the loop, so both cells are built and painted under this row's theme.
    // Its destructor then puts back what the store held, also on the early return below.
    ResourceThemeScope theme(row.ini);
    // A null INI also leaves loaded() false, but there it is what the row asked for, so the name
    // is tested first.
    if (row.ini != nullptr && !theme.loaded()) {
      album.miss(name, description, std::wstring(L"the host program lacks ") + row.ini);
      return false;
    }
    paintModernCell(board, icons, row.set, true, RECT{x0, y, x0 + kCellWidth, y + kCellHeight});
    paintModernCell(board, icons, row.set, false, RECT{x1, y, x1 + kCellWidth, y + kCellHeight});
    y += kCellHeight + kRowGap;
  }
  return album.save(name, description, board);
}

// The number is written in decimal even where the table has it in hex: 0x4000 reads "colour set
// 16384," with "appearance 17" on the next line.
std::wstring setNote(const ModernSet& set) {
  return L"colour set " + std::to_wstring(set.colourSet) + L",\nappearance " + std::to_wstring(set.appearance);
}

}  // namespace

// Builds one row per set with no INI and hands them over as a single picture. The note texts are
// made here, so this function has to own them while shootRows runs.
void shootTabModernColourSets(Album& album, TabIconSet& icons) {
  // The notes outlive the rows that point at them.
  const ModernSet sets[] = {kVisualStudio2012, kVisualStudio2012Dark, kOffice2013,       kVisualStudio2015, kWindows10,
                            kVisualStudio2017, kVisualStudio2019,     kVisualStudio2022, kWindows11};
  std::vector<std::wstring> notes;
  // Room for all the notes up front: if push_back had to reallocate, the c_str() pointers already
  // stored in rows would no longer be valid.
  notes.reserve(std::size(sets));
  std::vector<Row> rows;
  for (const ModernSet& set : sets) {
    notes.push_back(setNote(set));
    rows.push_back({set.name, notes.back().c_str(), set, nullptr});
  }
  shootRows(album, icons, L"tabs-modern-colour-sets",
            L"The modern colour sets without a theme: \"Schedule\" selected, the mouse on \"Contacts\", close "
            L"buttons on",
            L"The nine modern colour sets on the appearance that installs each, no theme INI loaded (their own "
            L"defaults: the Visual Studio 2015 family's client is a loud red, the warning of a theme that lacks "
            L"client colours), in an active and an inactive tab manager, close buttons on every tab",
            rows);
}

// Each family becomes a picture of its own, so an INI that fails to load costs only that family's
// picture and the loop goes on to the next.
void shootTabModernFlatThemes(Album& album, TabIconSet& icons) {
  const struct {
    const wchar_t* name;
    const wchar_t* title;
    const wchar_t* description;
    // Label, note, set and INI name. The texts are string literals, so unlike the notes of
    // shootTabModernColourSets they need no owner. The INI name is given twice, once to be shown
    // and once to be loaded.
    std::vector<Row> rows;
  } families[] = {
      {L"tabs-flat-theme-office",
       L"The flat looks' INIs on the Office 2013 colour set",
       L"FlatWhite, FlatLight, FlatDark and FlatColorful loaded in turn: their \"TabManager\" colours on the Office "
       L"2013 set and appearance, active and inactive, close buttons on",
       {{L"FlatWhite.ini", L"white", kOffice2013, L"FlatWhite.ini"},
        {L"FlatLight.ini", L"light grey", kOffice2013, L"FlatLight.ini"},
        {L"FlatDark.ini", L"dark grey", kOffice2013, L"FlatDark.ini"},
        {L"FlatColorful.ini", L"colourful", kOffice2013, L"FlatColorful.ini"}}},
      {L"tabs-flat-theme-windows",
       L"The Windows 10 and 11 INIs on their colour sets",
       L"Windows10 and Windows11 loaded in turn: their \"TabManager\" colours on the native sets and appearances, "
       L"active and inactive, close buttons on",
       {{L"Windows10.ini", L"colour set 8192", kWindows10, L"Windows10.ini"},
        {L"Windows11.ini", L"colour set 0x20000", kWindows11, L"Windows11.ini"}}},
      {L"tabs-flat-theme-visual-studio-2012",
       L"The Visual Studio 2012 INIs on their colour sets: fixed palettes, the client and pane from the INI",
       L"VisualStudio2012Light and VisualStudio2012Dark loaded in turn on the Visual Studio 2012 light and dark "
       L"sets, whose tab colours are fixed: only the pane and client colours come from the INI",
       {{L"VisualStudio2012Light.ini", L"colour set 512", kVisualStudio2012, L"VisualStudio2012Light.ini"},
        {L"VisualStudio2012Dark.ini", L"colour set 1024", kVisualStudio2012Dark, L"VisualStudio2012Dark.ini"}}},
      {L"tabs-flat-theme-visual-studio",
       L"The Visual Studio 2015 to 2022 INIs on their colour sets, each with its own accent",
       L"VisualStudio2015, 2017, 2019 and 2022 loaded in turn: their per-state tab styles, close buttons and "
       L"client colours on the bordered sets, active and inactive",
       {{L"VisualStudio2015.ini", L"teal accent", kVisualStudio2015, L"VisualStudio2015.ini"},
        {L"VisualStudio2017.ini", L"violet accent", kVisualStudio2017, L"VisualStudio2017.ini"},
        {L"VisualStudio2019.ini", L"rust accent", kVisualStudio2019, L"VisualStudio2019.ini"},
        {L"VisualStudio2022.ini", L"green accent", kVisualStudio2022, L"VisualStudio2022.ini"}}},
  };
  // By reference, as a copy would duplicate the family's vector of rows. Pictures of four rows
  // come out 624 px high, those of two rows 364.
  for (const auto& family : families)
    shootRows(album, icons, family.name, family.title, family.description, family.rows);
}

}  // namespace galleryhost
