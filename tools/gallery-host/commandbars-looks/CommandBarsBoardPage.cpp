// The "commandbars-board" page: every id of the theme factory, 0 to 21, on
// one scene side by side. Each cell is a frame in its look with the frame
// hook on, the menu bar and the Standard bar docked, a message bar under
// them and a status bar at the foot, and File open with "Recent documents"
// open beside it; the cell's label names the id and the look. The looks
// that read a style are set with theirs (the bitmap looks the product
// theme, the flat looks their INIs). Every cell is the same part of the
// screen around the frame, so the cells line up whatever the look's menus
// measure. The test display composes nothing: the page answers "not
// composed", so every frame is the drawn one.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameDocked.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

struct BoardLook {
  int theme;
  const wchar_t* name;
  const wchar_t* ini;  // the style the look reads; null: none
};

const BoardLook kBoardLooks[] = {
    {0, L"Office 2000", nullptr},
    {1, L"Office XP", nullptr},
    {2, L"Office 2003", nullptr},
    {3, L"Native XP", nullptr},
    {4, L"Visual Studio 2005", nullptr},
    {5, L"Bitmap look", L"KestroTheme.ini"},
    {6, L"Ribbon bitmap look", L"KestroTheme.ini"},
    {7, L"Visual Studio 2008", nullptr},
    {8, L"Visual Studio 6", nullptr},
    {9, L"Visual Studio 2010", nullptr},
    {10, L"Office 2000 (no look of its own)", nullptr},
    {11, L"Office 2007 System", nullptr},
    {12, L"Office 2013", L"FlatWhite.ini"},
    {13, L"Visual Studio 2012 light", L"VisualStudio2012Light.ini"},
    {14, L"Visual Studio 2012 light", L"VisualStudio2012Light.ini"},
    {15, L"Visual Studio 2012 dark", L"VisualStudio2012Dark.ini"},
    {16, L"Visual Studio 2015", L"VisualStudio2015.ini"},
    {17, L"Windows 10", L"Windows10.ini"},
    {18, L"Visual Studio 2017", L"VisualStudio2017.ini"},
    {19, L"Visual Studio 2019", L"VisualStudio2019.ini"},
    {20, L"Visual Studio 2022", L"VisualStudio2022.ini"},
    {21, L"Windows 11", L"Windows11.ini"},
};

// The frame each cell shows, and the screen around it the cell takes (the
// frame's shadow and the menus' shadows inside it).
constexpr int kBoardFrameWidth = 560;
constexpr int kBoardFrameHeight = 400;
constexpr int kBoardCellMargin = 12;
constexpr int kBoardColumns = 4;
constexpr int kBoardGap = 20;
constexpr int kBoardLabelHeight = 30;
constexpr int kBoardHeadHeight = 70;  // the heading and its rule

CKTPControl* boardFirstSubmenu(CKTPCommandBar* pBar) {
  CKTPControls* pControls = pBar->GetControls();
  for (int i = 0; i < pControls->GetCount(); ++i)
    if (DYNAMIC_DOWNCAST(CKTPControlPopup, pControls->GetAt(i)) != nullptr) return pControls->GetAt(i);
  return nullptr;
}

// One cell's picture; empty, with the reason, when it could not be taken.
std::optional<testkit::Image> shootBoardCell(CommandIconStore& icons, const BoardLook& look, std::wstring& reason) {
  std::unique_ptr<ResourceThemeScope> style;
  if (look.ini != nullptr) {
    style = std::make_unique<ResourceThemeScope>(look.ini);
    if (!style->loaded()) {
      reason = L"the style's INI is not in the host";
      return std::nullopt;
    }
  }
  CommandBarsFrame::Setup setup = frameLook(look.theme, false);
  setup.width = kBoardFrameWidth;
  setup.height = kBoardFrameHeight;
  setup.tag = L"board-theme" + std::to_wstring(look.theme);
  setup.label = look.name;
  CommandBarsFrame scene(setup, icons);
  if (!scene.ready()) {
    reason = L"the frame or its bars were not made";
    return std::nullopt;
  }
  if (!addStatusAndMessageBars(scene))
    std::fwprintf(stderr, L"note: board, theme %d: no status bar or message bar in the frame\n", look.theme);
  // A look without a frame painter keeps the system's frame.
  if (!hookSceneFrame(scene))
    std::fwprintf(stderr, L"note: board, theme %d: the frame is the system's\n", look.theme);
  parkFrameCursor();
  CKTPPopupBar* pFile = scene.openPopup(scene.menuBar(), scene.menu(L'F'));
  CKTPControl* pRecent = pFile != nullptr ? boardFirstSubmenu(pFile) : nullptr;
  if (pRecent == nullptr || scene.openPopup(pFile, pRecent) == nullptr) {
    reason = L"File or its submenu did not open";
    return std::nullopt;
  }
  CRect area;
  scene.frame().GetWindowRect(&area);
  area.InflateRect(kBoardCellMargin, kBoardCellMargin);
  std::optional<testkit::Image> image = captureFrameScene(scene, kBoardCellMargin, false, &area);
  if (!image) reason = L"the screen could not be read";
  scene.closePopups();
  return image;
}

}  // namespace

void shootCommandBarsBoardPage(Album& album) {
  DrawnFramesScope drawnFrames;
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;
  const std::wstring name = L"board";
  const std::wstring description =
      L"Every id of the theme factory, 0 to 21, side by side on one scene: a frame in the look with its frame "
      L"hook on, the menu bar and the Standard bar docked, the message bar under them and the status bar at the "
      L"foot; File open with \"Recent documents\" open beside it. Each cell is labelled with the id and the "
      L"look's name.";

  std::vector<std::optional<testkit::Image>> cells;
  int cellWidth = 0;
  int cellHeight = 0;
  for (const BoardLook& look : kBoardLooks) {
    std::wstring reason;
    cells.push_back(shootBoardCell(icons, look, reason));
    if (cells.back()) {
      cellWidth = std::max(cellWidth, cells.back()->width);
      cellHeight = std::max(cellHeight, cells.back()->height);
    } else {
      std::fwprintf(stderr, L"note: board, theme %d: %ls\n", look.theme, reason.c_str());
    }
  }
  if (cellWidth == 0) {
    album.miss(name, description, L"no look's frame could be taken");
    return;
  }
  const int count = static_cast<int>(std::size(kBoardLooks));
  const int rows = (count + kBoardColumns - 1) / kBoardColumns;
  const int width = kBoardGap + kBoardColumns * (cellWidth + kBoardGap);
  Board board(width, kBoardHeadHeight + rows * (kBoardLabelHeight + cellHeight + kBoardGap));
  board.heading(kBoardGap, kBoardGap, width - 2 * kBoardGap,
                L"Every look of the theme factory, ids 0 to 21: File open over docked bars, the frame hooked");
  const int top = kBoardHeadHeight;
  for (int i = 0; i < count; ++i) {
    const int x = kBoardGap + (i % kBoardColumns) * (cellWidth + kBoardGap);
    const int y = top + (i / kBoardColumns) * (kBoardLabelHeight + cellHeight + kBoardGap);
    const RECT id = board.text(x, y + 4, std::to_wstring(kBoardLooks[i].theme), look::kHeading, 16, true);
    board.text(id.right + 8, y + 6, kBoardLooks[i].name, look::kLabel, 14);
    const int cellTop = y + kBoardLabelHeight;
    if (cells[i]) {
      putImage(board, x, cellTop, *cells[i]);
    } else {
      const RECT rc{x, cellTop, x + cellWidth, cellTop + cellHeight};
      board.frame(rc, look::kRule);
      board.centredText(rc, L"not taken");
    }
  }
  album.save(name, description, board);
}

}  // namespace galleryhost
