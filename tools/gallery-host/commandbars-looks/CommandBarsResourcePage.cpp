// The "commandbars-resource" page: the frame scenes of the theme pages in
// the bitmap look (theme 5) with the product's style (KestroTheme.ini,
// loaded for the page): the docked frame with Save hot, the status and
// message bars, Open held, keyboard tips, customise mode, File with its
// submenu, the split drop-down, the floating bar, the chevron, the Format
// bars with the font combo dropped and the colour gallery; the frame again
// at 144 DPI. Then the look's own pieces drawn straight: its scroll bars in
// each state and the MDI workspace (the style's band over its three
// colours) wide and narrow; the ribbon's pieces as its ribbon painter draws
// them.
#include <string>

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/themes/tests/ThemesPartsHosts.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars/CommandBarsPage.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

// The ribbon's pieces (CommandBarsResourceRibbon.cpp).
void shootResourceRibbon(Album& album);

namespace {

constexpr int kResourceTheme = 5;

// The look's scroll bars, vertical in each state, a horizontal one and a
// size box, drawn by its own scroll-bar painter.
void shootResourceScrollBars(Album& album) {
  LookAtDpi look(kResourceTheme, 96);
  CKTPScrollBarPaintManager* pPainter = look.look()->GetScrollBarPaintManager();
  const struct {
    const wchar_t* name;
    int nPart;  // -1: disabled
    bool bPress;
  } states[] = {{L"at rest", 0, false},
                {L"arrow hot", ScrollHitFirstArrow, false},
                {L"arrow held", ScrollHitFirstArrow, true},
                {L"thumb hot", ScrollHitThumb, false},
                {L"thumb held", ScrollHitThumb, true},
                {L"page held", ScrollHitPageAfter, true},
                {L"disabled", -1, false}};
  const int nColumn = 76, nLeft = 12;
  Board board(nLeft + nColumn * static_cast<int>(std::size(states)) + 20, 260);
  int y = board.heading(nLeft, 8, board.width() - 2 * nLeft, L"Scroll bars of the bitmap look");
  for (size_t s = 0; s < std::size(states); ++s) board.text(nLeft + static_cast<int>(s) * nColumn, y, states[s].name);
  y += 22;
  for (size_t s = 0; s < std::size(states); ++s) {
    const int x = nLeft + static_cast<int>(s) * nColumn + 20;
    parts_test::PartsScrollHost bar(pPainter, TRUE, CRect(x, y, x + 17, y + 120), 0, 99, 30, 45);
    if (states[s].nPart < 0)
      bar.Disable();
    else if (states[s].bPress)
      bar.Press(states[s].nPart);
    else
      bar.Hover(states[s].nPart);
    pPainter->DrawScrollBar(board.dc(), &bar);
  }
  y += 136;
  board.text(nLeft, y, L"A horizontal bar and the size box");
  y += 22;
  parts_test::PartsScrollHost horizontal(pPainter, FALSE, CRect(nLeft, y, nLeft + 240, y + 17), 0, 99, 30, 20);
  pPainter->DrawScrollBar(board.dc(), &horizontal);
  parts_test::PartsScrollHost box(pPainter, FALSE, CRect(nLeft + 240, y, nLeft + 257, y + 17), 0, 99, 30, 20);
  box.m_layout.sizeBox = TRUE;
  pPainter->DrawScrollBar(board.dc(), &box);
  album.save(L"theme5-scroll-bars",
             L"The bitmap look's scroll bars with the product theme: at rest, the up arrow hot and held, the "
             L"thumb hot and held, the page below the thumb held, disabled; a horizontal bar and the size box.",
             board);
}

// The MDI workspace as the look fills it: wide (the band's last column
// stretched to the right), and narrower and lower than the band.
void shootResourceWorkspace(Album& album) {
  LookAtDpi look(kResourceTheme, 96);
  Board board(760, 372);
  int y = board.heading(12, 8, 736, L"The MDI workspace of the bitmap look");
  board.text(12, y, L"480 x 260: the band, then the three colours");
  board.text(520, y, L"120 x 36: the band's left part");
  y += 22;
  board.frame(RECT{11, y - 1, 493, y + 261}, RGB(160, 168, 180));
  look.look()->FillWorkspaceRect(board.dc(), CRect(12, y, 492, y + 260));
  board.frame(RECT{519, y - 1, 641, y + 37}, RGB(160, 168, 180));
  look.look()->FillWorkspaceRect(board.dc(), CRect(520, y, 640, y + 36));
  album.save(L"theme5-workspace",
             L"The MDI workspace filled by the bitmap look with the product theme: the style's top band at its "
             L"own size with its last column stretched across, then two thirds from the top colour to the "
             L"middle one and on to the bottom colour; a workspace narrower and lower than the band shows its "
             L"left part unstretched.",
             board);
}

}  // namespace

void shootResourceThemePage(Album& album) {
  ResourceThemeScope productTheme(L"KestroTheme.ini");
  if (!productTheme.loaded()) {
    album.miss(L"theme5", L"The bitmap look with the product theme.", L"KestroTheme.ini could not be loaded");
    return;
  }
  ThemeLook look;
  look.theme = kResourceTheme;
  look.tag = L"theme5";
  look.label = L"the bitmap look, theme 5, product theme";
  ThemeLook large = look;
  large.dpi = 144;
  large.tag = L"theme5-144dpi";
  large.label = L"the bitmap look, theme 5, product theme, at 144 DPI";
  large.scenes = ThemeLook::Scenes::frame;
  shootThemeLooks(album, {look, large});
  shootResourceScrollBars(album);
  shootResourceWorkspace(album);
  shootResourceRibbon(album);
}

}  // namespace galleryhost
