// Real windows of the "tabs" page: a TabHostWindow on the stage, driven by
// posted input, taken from the screen. The navigate buttons at rest, under
// the mouse, held down by the tab manager's own press loop and disabled;
// and a right-to-left host beside a left-to-right one, with a key press.
#include "platform/platform.h"

#include <algorithm>
#include <string>

#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// The windows wear the Office 2003 colours: their arrows have a face of
// their own when hot or pressed.
constexpr int kOffice2003 = 4;
constexpr int kWindowWidth = 470;
constexpr int kWindowHeight = 132;
// The arrows' crop is shown this many times larger.
constexpr int kZoom = 4;

// Client point at the middle of a header button.
POINT buttonCentre(GalleryTabs& tabs, int nId) {
  const CKTPTabManagerNavigateButton* pButton = tabs.FindNavigateButton(nId);
  if (pButton == nullptr) return POINT{-1, -1};
  return pButton->GetRect().CenterPoint();
}

// Client point at the middle of a tab.
POINT tabCentre(GalleryTabs& tabs, int nItem) {
  const CKTPTabManagerItem* pItem = tabs.GetItem(nItem);
  return pItem != nullptr ? pItem->GetRect().CenterPoint() : POINT{-1, -1};
}

// A point of the content, away from the row and its buttons.
POINT restingPoint(GalleryTabs& tabs) {
  const CRect rc = tabs.GetClientRect();
  return POINT{rc.left + rc.Width() / 2, rc.bottom - 12};
}

// A client rectangle of the window in the window's picture; the mapping
// mirrors it in a right-to-left window.
RECT clientToPicture(HWND hwnd, const RECT& client) {
  RECT window;
  ::GetWindowRect(hwnd, &window);
  POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
  ::MapWindowPoints(hwnd, nullptr, corners, 2);
  RECT rc{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
          std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
  ::OffsetRect(&rc, -window.left, -window.top);
  return rc;
}

// The two arrows' rectangle (client coordinates) grown by a few pixels.
RECT arrowsArea(GalleryTabs& tabs) {
  CRect rc = tabs.FindNavigateButton(ktpTabNavigateButtonLeft)->GetRect();
  rc.UnionRect(rc, tabs.FindNavigateButton(ktpTabNavigateButtonRight)->GetRect());
  rc.InflateRect(4, 3);
  rc.IntersectRect(rc, tabs.GetControlRect());
  return rc;
}

struct Shot {
  const wchar_t* caption;
  testkit::Image window;
  testkit::Image arrows;
  bool ok = false;
};

void cropArrows(TabHostWindow& host, Shot& shot) {
  shot.arrows = cropImage(shot.window, clientToPicture(host.hwnd(), arrowsArea(host.tabs())));
}

void take(TabHostWindow& host, Shot& shot) {
  shot.ok = host.capture(shot.window);
  if (shot.ok) cropArrows(host, shot);
}

// Four pictures in two columns, each with its caption and its arrows
// enlarged under it.
testkit::Image stateBoard(const std::wstring& heading, const Shot (&shots)[4]) {
  int cellWidth = 0, windowHeight = 0, zoomHeight = 0;
  for (const Shot& shot : shots) {
    cellWidth = std::max(cellWidth, shot.window.width);
    windowHeight = std::max(windowHeight, shot.window.height);
    zoomHeight = std::max(zoomHeight, shot.arrows.height * kZoom);
  }
  const int gap = 32, cellHeight = 24 + windowHeight + 14 + zoomHeight;
  const int width = kTabsMargin + 2 * cellWidth + gap + kTabsMargin;
  Board board(width, 80 + 2 * (cellHeight + gap) + kTabsMargin);
  const int y = board.heading(kTabsMargin, 18, width - 2 * kTabsMargin, heading);
  for (int i = 0; i < 4; ++i) {
    const Shot& shot = shots[i];
    const int x = kTabsMargin + (i % 2) * (cellWidth + gap);
    const int top = y + (i / 2) * (cellHeight + gap);
    board.text(x, top, shot.caption, look::kHeading, 13, true);
    putImage(board, x, top + 24, shot.window);
    const int zoomTop = top + 24 + windowHeight + 14;
    putImage(board, x, zoomTop, shot.arrows, kZoom);
    board.frame(RECT{x - 1, zoomTop - 1, x + shot.arrows.width * kZoom + 1, zoomTop + shot.arrows.height * kZoom + 1},
                look::kRule);
  }
  return board.image();
}

}  // namespace

void shootTabNavigateButtons(Album& album, TabIconSet& icons) {
  const std::wstring name = L"tabs-navigate-buttons";
  const std::wstring description =
      L"A real window with twelve tabs scrolled part-way: the arrows at rest (the mouse on a tab, hot), under the mouse, held down (the "
      L"press loop scrolls while the picture is taken) and disabled at the start of the row; each taken from the "
      L"screen, the arrows enlarged four times";
  Backdrop backdrop;
  TabHostWindow host(L"Documents", kWindowWidth, kWindowHeight, false, icons);
  if (!host.ok()) {
    album.miss(name, description, L"the host window could not be created");
    return;
  }
  GalleryTabs& tabs = host.tabs();
  tabs.paint().SetAppearance(kPropertyPageFlat);
  tabs.paint().SetColor(kOffice2003);
  tabs.addTabs(documentTabs());
  tabs.SetCurSel(2);
  tabs.SetScrollOffset(-120);
  host.show();

  Shot shots[4] = {{L"At rest (the mouse on the tab \"Contacts\")"}, {L"Hot: the mouse on the right arrow"},
                   {L"Pressed: the right arrow held down"}, {L"Disabled: the left arrow at the start of the row"}};
  host.hover(tabCentre(tabs, 3));
  take(host, shots[0]);
  host.hover(buttonCentre(tabs, ktpTabNavigateButtonRight));
  take(host, shots[1]);
  const bool held = host.pressAndHold(buttonCentre(tabs, ktpTabNavigateButtonRight), [&] { take(host, shots[2]); });
  if (!held) shots[2].ok = false;
  tabs.SetScrollOffset(0);
  host.hover(restingPoint(tabs));
  take(host, shots[3]);
  for (const Shot& shot : shots) {
    if (!shot.ok) {
      album.miss(name, description, std::wstring(L"no picture of the state \"") + shot.caption + L"\"");
      return;
    }
  }

  album.save(name, description, stateBoard(L"Navigate buttons in their four states", shots));
}

void shootTabRightToLeft(Album& album, TabIconSet& icons) {
  const std::wstring name = L"tabs-right-to-left";
  const std::wstring description =
      L"The same row in a left-to-right window and in a right-to-left (mirrored) one, scrolled part-way: the row "
      L"starts at the right and the arrows exchange their glyphs; then the Left key, posted to each window, "
      L"selects the tab to the left on the screen (the next tab right to left, the previous one left to right)";
  Backdrop backdrop;
  Shot shots[4] = {{L"Left to right"}, {L"Right to left"}, {L"Left to right, after the Left key"},
                   {L"Right to left, after the Left key"}};
  for (int i = 0; i < 2; ++i) {
    const bool rtl = i == 1;
    TabHostWindow host(rtl ? L"Documents (right to left)" : L"Documents", kWindowWidth, kWindowHeight, rtl, icons);
    if (!host.ok()) {
      album.miss(name, description, L"a host window could not be created");
      return;
    }
    GalleryTabs& tabs = host.tabs();
    tabs.paint().SetAppearance(kPropertyPageFlat);
    tabs.paint().SetColor(kOffice2003);
    tabs.addTabs(documentTabs());
    tabs.SetCurSel(3);
    tabs.SetScrollOffset(-120);
    host.show();
    host.hover(restingPoint(tabs));
    take(host, shots[i]);
    ::PostMessageW(host.hwnd(), WM_KEYDOWN, VK_LEFT, 0);
    settle(150);
    take(host, shots[i + 2]);
  }
  for (const Shot& shot : shots) {
    if (!shot.ok) {
      album.miss(name, description, std::wstring(L"no picture of \"") + shot.caption + L"\"");
      return;
    }
  }
  album.save(name, description, stateBoard(L"Right to left: a mirrored host window", shots));
}

}  // namespace galleryhost
