// The "tabs" page's grid of appearances: every appearance the factory makes,
// each in the four positions with the colour set it installs, the same
// three documents on every row. The two appearances drawn from theme images
// are shown with the product theme loaded, and the bordered modern ones with
// their own flat theme INI (without one their client is a loud red, the
// warning of a theme that lacks client colours), as a program that picks
// them would run.
#include "platform/platform.h"

#include <string>

#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

struct Appearance {
  int id;
  const wchar_t* name;
  const wchar_t* ini;  // the theme loaded for it, null for none
};

const Appearance kClassic[] = {
    {0, L"Office 2000", nullptr},
    {1, L"Property page, selected", nullptr},
    {2, L"Property page, flat", nullptr},
    {3, L"Property page 2003", nullptr},
    {4, L"State buttons", nullptr},
    {5, L"Visual Studio 2003", nullptr},
    {6, L"Flat", nullptr},
    {7, L"Excel 2003", nullptr},
    {8, L"Visio", nullptr},
    {9, L"Visual Studio 2005", nullptr},
    {10, L"Property page 2007", L"KestroTheme.ini"},
    {11, L"Access 2007", L"KestroTheme.ini"},
    {12, L"Visual Studio 2010", nullptr},
};

const Appearance kModern[] = {
    {13, L"Visual Studio 2012", nullptr},
    {14, L"Office 2013", nullptr},
    {15, L"Visual Studio 2015", L"VisualStudio2015.ini"},
    {16, L"Windows 10", nullptr},
    {17, L"Visual Studio 2017", L"VisualStudio2017.ini"},
    {18, L"Visual Studio 2019", L"VisualStudio2019.ini"},
    {19, L"Visual Studio 2022", L"VisualStudio2022.ini"},
    {20, L"Windows 11", nullptr},
};

// One card: the appearance's name, the row at the top and at the bottom
// one above the other, at the left and at the right side by side.
constexpr int kWide = 380, kFlatHeight = 136, kSide = 150, kSideHeight = 298;
constexpr int kGap = 16, kCaption = 18, kName = 26;
constexpr int kCardWidth = kWide + kGap + kSide + kGap + kSide;
constexpr int kCardHeight = kName + kCaption + kFlatHeight + kCaption + 8 + kFlatHeight;
constexpr int kColumnGap = 40, kRowGap = 34;

void paintCell(Board& board, TabIconSet& icons, const Appearance& appearance, int position, const RECT& rc,
               const wchar_t* caption) {
  GalleryTabs tabs(icons);
  tabs.paint().SetAppearance(appearance.id);
  tabs.paint().SetPosition(position);
  tabs.addTabs(firstTabs(3));
  tabs.SetCurSel(1);
  paintTabCell(board, tabs, rc, caption);
}

void paintCard(Board& board, TabIconSet& icons, const Appearance& appearance, int x, int y) {
  std::wstring name = appearance.name;
  name += L"  (" + std::to_wstring(appearance.id) + L")";
  const RECT rcName = board.text(x, y, name, look::kHeading, 14, true);
  if (appearance.ini != nullptr) board.text(rcName.right + 16, y + 2, std::wstring(appearance.ini) + L" loaded");
  const int top = y + kName + kCaption;
  paintCell(board, icons, appearance, ktpTabPositionTop, RECT{x, top, x + kWide, top + kFlatHeight}, L"top");
  const int bottom = top + kFlatHeight + kCaption + 8;
  paintCell(board, icons, appearance, ktpTabPositionBottom, RECT{x, bottom, x + kWide, bottom + kFlatHeight},
            L"bottom");
  const int left = x + kWide + kGap, right = left + kSide + kGap;
  paintCell(board, icons, appearance, ktpTabPositionLeft, RECT{left, top, left + kSide, top + kSideHeight}, L"left");
  paintCell(board, icons, appearance, ktpTabPositionRight, RECT{right, top, right + kSide, top + kSideHeight},
            L"right");
}

template <size_t N>
void shootGrid(Album& album, TabIconSet& icons, const Appearance (&appearances)[N], const std::wstring& name,
               const std::wstring& title, const std::wstring& description) {
  const size_t rows = (N + 1) / 2;
  const int width = kTabsMargin + 2 * kCardWidth + kColumnGap + kTabsMargin;
  Board board(width, 72 + static_cast<int>(rows) * (kCardHeight + kRowGap) + kTabsMargin);
  const int top = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin, title) + 8;
  for (size_t i = 0; i < N; ++i) {
    const int x = kTabsMargin + static_cast<int>(i % 2) * (kCardWidth + kColumnGap);
    const int y = top + static_cast<int>(i / 2) * (kCardHeight + kRowGap);
    ResourceThemeScope theme(appearances[i].ini);
    if (appearances[i].ini != nullptr && !theme.loaded()) {
      album.miss(name, description, std::wstring(L"the host program lacks ") + appearances[i].ini);
      return;
    }
    paintCard(board, icons, appearances[i], x, y);
  }
  album.save(name, description, board);
}

}  // namespace

void shootTabAppearanceGrid(Album& album, TabIconSet& icons) {
  shootGrid(album, icons, kClassic, L"tabs-appearances-classic",
            L"The classic appearances in four positions, each with its own colour set: \"Schedule\" selected",
            L"Thirteen classic appearances (ids 0 to 12) at the top, bottom, left and right, each with the colour "
            L"set it installs; three documents with icons, the second selected; property page 2007 and Access 2007 "
            L"drawn from the product theme's images");
  shootGrid(album, icons, kModern, L"tabs-appearances-modern",
            L"The modern appearances in four positions, each with its own colour set: \"Schedule\" selected",
            L"Eight modern appearances (ids 13 to 20) at the top, bottom, left and right, each with the colour set "
            L"it installs; three documents with icons, the second selected; the Visual Studio 2015 to 2022 ones with "
            L"their flat theme INI loaded");
}

}  // namespace galleryhost
