// The colour sets that read the bitmap theme (Office 2007 and Access): each
// without a theme and with the product theme (linked into the host) in the
// process-wide resource-image store, its INI colours on the tabs and its
// "TOOLBARBUTTONS22" image behind the hot navigate button.
#include "platform/platform.h"

#include <string>

#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// The product theme the build draws and links into the host.
constexpr wchar_t kProductThemeIni[] = L"KestroTheme.ini";

void paintThemedCell(Board& board, TabIconSet& icons, int colourSet, const RECT& rc, const std::wstring& caption) {
  GalleryTabs tabs(icons);
  tabs.paint().SetAppearance(kPropertyPageFlat);
  tabs.paint().SetColor(colourSet);
  tabs.addTabs(firstTabs(7));
  tabs.SetCurSel(2);
  tabs.showHot(4);
  tabs.place(nullptr, CRect(rc));
  tabs.SetScrollOffset(-60);
  tabs.showHotButton(tabs.FindNavigateButton(ktpTabNavigateButtonRight));
  paintTabCell(board, tabs, rc, caption);
}

}  // namespace

void shootTabThemedColourSets(Album& album, TabIconSet& icons) {
  const std::wstring name = L"tabs-themed-colour-sets";
  const std::wstring description =
      L"The Office 2007 and Access colour sets without a theme and with the product's bitmap theme loaded: the "
      L"theme's INI colours on header, tabs and captions, and its button image behind the hot right arrow";
  const int labelWidth = 150, cellWidth = 420, cellHeight = 92, gap = 28, rowGap = 52;
  const int width = kTabsMargin + labelWidth + 2 * cellWidth + gap + kTabsMargin;
  Board board(width, 96 + 2 * (cellHeight + rowGap) + kTabsMargin);
  int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin,
                        L"Colour sets that read a bitmap theme, without it and with it");
  y += 24;
  const struct {
    int id;
    const wchar_t* name;
  } sets[] = {{32, L"Office 2007"}, {128, L"Access"}};
  const int x0 = kTabsMargin + labelWidth, x1 = x0 + cellWidth + gap;
  for (const auto& set : sets) {
    board.text(kTabsMargin, y + 20, set.name, look::kHeading, 14, true);
    {
      ResourceThemeScope none(nullptr);
      paintThemedCell(board, icons, set.id, RECT{x0, y, x0 + cellWidth, y + cellHeight}, L"No theme loaded");
    }
    {
      ResourceThemeScope theme(kProductThemeIni);
      if (!theme.loaded()) {
        album.miss(name, description, L"the product theme's INI is not in the host program");
        return;
      }
      paintThemedCell(board, icons, set.id, RECT{x1, y, x1 + cellWidth, y + cellHeight},
                      L"The product theme loaded");
    }
    y += cellHeight + rowGap;
  }
  album.save(name, description, board);
}

}  // namespace galleryhost
