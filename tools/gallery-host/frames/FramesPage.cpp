// The "frames" page: the window frame the command bars draw through their
// frame hook. The bitmap frame, in the product's bitmap theme
// (resources/themes, KestroTheme) and the bitmap look (theme 5) that makes
// it: a frame with its bars active and inactive, maximised, with a hot and
// a held caption button, with narrow and wide caption buttons, with a
// status bar whose first pane is dark, right to left and at 144 DPI; the
// menu title bar in place of the caption; an MDI child with a hook of its
// own; the frame's shadow composed over a checkerboard; the caption
// buttons' faces and glyphs at 1:1 and enlarged. Then the markup-drawn
// frame of the default and classic looks, from the archive of parts the
// host carries ("KTP_IDR_OFFICE2007SYSTEM_STYLE"): each look with the frame
// hook on, theme 0 inactive and maximised, and its caption buttons at 1:1
// and enlarged. Frames are taken from the screen. The test
// display reports desktop composition but shows no composed frame, so the
// page answers "not composed" while it runs: every frame is the drawn one.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frame/MDIWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFrameIcons.h"
#include "tools/gallery-host/commandbars-frame/CommandBarsFramePage.h"
#include "tools/gallery-host/commandbars-looks/CommandBarsThemes.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/host/SkinSceneWindow.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

constexpr wchar_t kFramesIni[] = L"KestroTheme.ini";
// The look whose frame is the bitmap frame.
constexpr int kBitmapLook = 5;
// The face of the theme's dark status piece (its middle pixel), so that
// the dark pane and the frame's side beside it match; the accent without it.
COLORREF darkStatusFace() {
  CKTPResourceImage* pImage = KTPResourceImages()->LoadFile(L"STATUSBARDARK");
  const DWORD* pBits = pImage ? pImage->GetBits() : nullptr;
  if (pBits == nullptr) return RGB(0x2F, 0x6F, 0xB8);
  const DWORD p = pBits[(pImage->GetHeight() / 2) * pImage->GetWidth() + pImage->GetWidth() / 2];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// While the page runs: frames drawn, not composed; the product theme in
// the resource image store (before any frame painter reads it).
class FramesPageScope {
 public:
  FramesPageScope() : theme_(kFramesIni) {}
  FramesPageScope(const FramesPageScope&) = delete;
  FramesPageScope& operator=(const FramesPageScope&) = delete;
  bool loaded() const { return theme_.loaded(); }

 private:
  DrawnFramesScope drawnFrames_;
  ResourceThemeScope theme_;
};

CKTPFramePaintManager* framePainter(CommandBarsFrame& scene) { return hookedFramePainter(scene); }

std::unique_ptr<CommandBarsFrame> frameScene(Album& album, CommandIconStore& icons,
                                             const CommandBarsFrame::Setup& setup, const std::wstring& name,
                                             const std::wstring& description) {
  return hookedFrameScene(album, icons, setup, name, description);
}

void shootActiveAndInactive(Album& album, CommandIconStore& icons, const CommandBarsFrame::Setup& setup,
                            const std::wstring& tag, const std::wstring& label) {
  shootHookedActiveAndInactive(album, icons, setup, L"frames-" + tag, label, L"the caption and borders of the product theme",
                               L"the greyer caption and borders, the glyphs faded");
}

void shootHotButton(Album& album, CommandIconStore& icons) {
  shootHookedHotButton(album, icons, frameLook(kBitmapLook, false), L"frames-hot-close",
                       L"The mouse over the close button: its own brick-red face, the glyph white", SC_CLOSE);
}

void shootPressedButton(Album& album, CommandIconStore& icons) {
  shootHookedHeldButton(album, icons, frameLook(kBitmapLook, false), L"frames-pressed-maximize",
                        L"The maximise button held down: the pressed face and glyph", SC_MAXIMIZE);
}

// Caption buttons of another size: narrow ones take the 13-pixel glyphs,
// wide ones the 23-pixel glyphs.
void shootButtonSizes(Album& album, CommandIconStore& icons) {
  const struct {
    const wchar_t* tag;
    CSize size;
    const wchar_t* description;
  } sizes[] = {
      {L"narrow", CSize(14, 14), L"Narrow caption buttons (14 x 14): the 13-pixel glyphs"},
      {L"wide", CSize(30, 19), L"Wide caption buttons (30 x 19): the 23-pixel glyphs"},
  };
  for (const auto& s : sizes) {
    const std::wstring name = std::wstring(L"frames-buttons-") + s.tag;
    auto scene = frameScene(album, icons, frameLook(kBitmapLook, false), name, s.description);
    if (!scene) continue;
    CKTPFramePaintManager* pFrame = framePainter(*scene);
    const CSize saved = pFrame->m_szCaptionButton;
    pFrame->m_szCaptionButton = s.size;
    scene->owner()->GetFrameHook()->RecalcFrameLayout();
    scene->refresh();
    pump(120);
    shootFrameScene(album, name, s.description, *scene);
    pFrame->m_szCaptionButton = saved;
  }
}

void shootMaximised(Album& album, CommandIconStore& icons) {
  shootHookedMaximised(album, icons, frameLook(kBitmapLook, false), L"frames-maximized",
                       L"Maximised: the system's borders off the screen, the caption across the top, the restore glyph");
}

void shootStatusBar(Album& album, CommandIconStore& icons) {
  const std::wstring name = L"frames-statusbar";
  const std::wstring description =
      L"A frame-painted status bar: the sides beside it take the dark first pane and the light last one, "
      L"the bottom corners round";
  auto scene = frameScene(album, icons, frameLook(kBitmapLook, false), name, description);
  if (!scene) return;
  CKTPFramePaintManager* pFrame = framePainter(*scene);
  pFrame->m_bFrameStatusBar = TRUE;
  scene->owner()->GetPaintManager()->m_bUseStatusBarTheme = TRUE;
  if (!addFrameStatusBar(*scene, darkStatusFace(), RGB(0x1F, 0x35, 0x50))) {
    album.miss(name, description, L"the frame took no status bar");
    return;
  }
  scene->frame().SetWindowPos(nullptr, 0, 0, 0, 0,
                              SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  scene->owner()->GetFrameHook()->UpdateFrameRegion();
  scene->refresh();
  pump(150);
  shootFrameScene(album, name, description, *scene);
}

void shootMenuTitleBar(Album& album, CommandIconStore& icons) {
  shootHookedMenuTitleBar(album, icons, frameLook(kBitmapLook, false), L"frames-menutitlebar",
                          L"The menu title bar in place of the caption: icon, menus, title and caption buttons in one "
                          L"row; the frame draws only its border strips");
}

// An MDI frame whose active child has a frame hook of its own (the child
// caption-button size).
void shootMdiChild(Album& album, CommandIconStore& icons) {
  const std::wstring name = L"frames-mdi-child";
  const std::wstring description = L"An MDI child whose frame a hook of its own draws, in the MDI frame's look";
  CommandBarsFrame::Setup setup = frameLook(kBitmapLook, false);
  setup.mdi = true;
  setup.tag = L"mdi";
  auto scene = frameScene(album, icons, setup, name, description);
  if (!scene) return;
  std::vector<std::unique_ptr<FramePageView>> views;
  CMDIChildWnd* pChild = openReportChild(*scene, L"Minutes.doc", false, views);
  if (pChild == nullptr) {
    album.miss(name, description, L"the child could not be made");
    return;
  }
  // The document's icon in the child's caption, as a program gives its
  // children one (the frame keeps it; the child goes first).
  if (HICON hIcon = scene->frame().GetIcon(FALSE)) pChild->SetIcon(hIcon, FALSE);
  CKTPCommandBars* pChildBars = new CKTPCommandBars();
  pChildBars->SetSite(pChild);
  pChildBars->SetPaintManager(scene->owner()->GetPaintManager());
  if (pChildBars->EnableFrameTheme(TRUE)) {
    pChild->SetWindowPos(nullptr, 0, 0, 0, 0,
                         SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    pChild->SendMessage(WM_NCACTIVATE, TRUE, 0);
    pump(150);
    shootFrameScene(album, name, description, *scene);
  } else {
    album.miss(name, description, L"the child's frame hook could not be had");
  }
  pChildBars->EnableFrameTheme(FALSE);
  pChildBars->InternalRelease();
  pChild->DestroyWindow();
  pump(50);
}

// A checkerboard the shadow is seen over.
void checkerboard(Board& board, const RECT& rc) {
  const int cell = 10;
  for (int y = rc.top; y < rc.bottom; y += cell)
    for (int x = rc.left; x < rc.right; x += cell) {
      const bool dark = (((x - rc.left) / cell) + ((y - rc.top) / cell)) % 2 != 0;
      board.fill(RECT{x, y, std::min<LONG>(x + cell, rc.right), std::min<LONG>(y + cell, rc.bottom)},
                 dark ? RGB(204, 208, 214) : RGB(246, 247, 249));
    }
}

// Blends a premultiplied top-down picture onto the board at (x, y).
void blendPremultiplied(Board& board, HBITMAP hBitmap, int x, int y) {
  BITMAP bm{};
  if (!::GetObjectW(hBitmap, sizeof(bm), &bm) || bm.bmBitsPixel != 32) return;
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  const HDC hdc = ::CreateCompatibleDC(board.hdc());
  const HGDIOBJ old = ::SelectObject(hdc, hBitmap);
  ::GdiAlphaBlend(board.hdc(), x, y, bm.bmWidth, bm.bmHeight, hdc, 0, 0, bm.bmWidth, bm.bmHeight, blend);
  ::SelectObject(hdc, old);
  ::DeleteDC(hdc);
}

// The frame's shadow as the layered window would get it, composed here
// over a checkerboard with the frame's picture on top: around the window,
// and under the rounded bottom corners (the window's own area kept).
void shootShadow(Album& album, CommandIconStore& icons) {
  const std::wstring name = L"frames-shadow";
  const std::wstring description =
      L"The frame's shadow composed over a checkerboard: left around the window area, right also under it, "
      L"seen through the rounded bottom corners";
  CommandBarsFrame::Setup setup = frameLook(kBitmapLook, false);
  setup.width = 360;
  setup.height = 240;
  auto scene = frameScene(album, icons, setup, name, description);
  if (!scene) return;
  CKTPFramePaintManager* pFrame = framePainter(*scene);
  pFrame->m_bRoundedBottomCorners = TRUE;
  scene->owner()->GetFrameHook()->UpdateFrameRegion();
  scene->refresh();
  pump(150);
  CRect rcFrame;
  scene->frame().GetWindowRect(&rcFrame);
  // The window as it stands, with its region: outside it the checkerboard.
  const std::optional<testkit::Image> shot = testkit::captureScreen();
  if (!shot) {
    album.miss(name, description, L"the screen could not be read");
    return;
  }
  HRGN hRegion = ::CreateRectRgn(0, 0, 0, 0);
  const bool hasRegion = ::GetWindowRgn(scene->frame().m_hWnd, hRegion) != ERROR;
  const testkit::Image window = cropImage(*shot, rcFrame);
  const int margin = 40, gap = 40;
  Board board(2 * (rcFrame.Width() + 2 * margin) + gap, rcFrame.Height() + 2 * margin + 30);
  for (int side = 0; side < 2; ++side) {
    const int left = side * (rcFrame.Width() + 2 * margin + gap);
    const RECT area{left, 30, left + rcFrame.Width() + 2 * margin, 30 + rcFrame.Height() + 2 * margin};
    board.text(left + margin, 6, side == 0 ? L"around the window" : L"also under the window (rounded corners)");
    checkerboard(board, area);
    POINT origin{};
    // At the frame looks' opacity (128), as the screen shows it.
    HBITMAP hShadow = KTPRenderFrameShadowBitmap(rcFrame, RGB(0, 0, 0), 14, 8, 0, 3, side == 0, 128, &origin);
    if (hShadow == nullptr) {
      ::DeleteObject(hRegion);
      album.miss(name, description, L"the shadow's picture could not be made");
      return;
    }
    blendPremultiplied(board, hShadow, area.left + margin + origin.x - rcFrame.left,
                       area.top + margin + origin.y - rcFrame.top);
    ::DeleteObject(hShadow);
    for (int y = 0; y < window.height; ++y)
      for (int x = 0; x < window.width; ++x) {
        if (hasRegion && !::PtInRegion(hRegion, x, y)) continue;
        const std::uint32_t p = window.pixels[static_cast<size_t>(y) * window.width + x];
        ::SetPixelV(board.hdc(), area.left + margin + x, area.top + margin + y,
                    RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
      }
  }
  ::DeleteObject(hRegion);
  album.save(name, description, board);
}

// Every caption button's face and glyph in its states at the three glyph
// sizes, on the caption, at 1:1 and four times enlarged.
void shootButtonSheet(Album& album) {
  const std::wstring name = L"frames-caption-buttons";
  const std::wstring description =
      L"Caption buttons 14, 25 and 30 pixels wide (the 13, 17 and 23 glyphs) normal, hot, pressed and in an "
      L"inactive frame, at 1:1 and enlarged four times";
  LookAtDpi look(kBitmapLook, 96);
  CKTPFramePaintManager* pFrame = look.look()->GetFramePaintManager();
  if (pFrame == nullptr) {
    album.miss(name, description, L"the look has no frame painter");
    return;
  }
  const int ids[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
  const int widths[] = {14, 25, 30};
  const struct {
    BOOL selected, pressed, active;
  } states[] = {{FALSE, FALSE, TRUE}, {TRUE, FALSE, TRUE}, {TRUE, TRUE, TRUE}, {FALSE, FALSE, FALSE}};
  const int rowHeight = 23, cellGap = 6;
  int sheetWidth = cellGap;
  for (int w : widths) sheetWidth += 4 * (w + 2) + cellGap;
  const int sheetHeight = 4 * rowHeight + 2 * cellGap;
  Board sheet(sheetWidth, sheetHeight);
  CKTPResourceImage* pCaption = KTPResourceImages()->LoadFile(L"FRAMETOPCENTER");
  for (int s = 0; s < 4; ++s) {
    const int y = cellGap + s * rowHeight;
    int x = cellGap;
    for (int w : widths) {
      const RECT band{x, y, x + 4 * (w + 2), y + rowHeight};
      if (pCaption)
        pCaption->DrawImage(sheet.dc(), CRect(band), pCaption->GetSource(states[s].active ? 0 : 1, 2),
                            CRect(0, 5, 0, 3));
      for (int i = 0; i < 4; ++i) {
        const CRect rc(x + i * (w + 2), y + 2, x + i * (w + 2) + w, y + 21);
        pFrame->DrawFrameCaptionButton(sheet.dc(), rc, ids[i], states[s].selected, states[s].pressed,
                                       states[s].active);
      }
      x += 4 * (w + 2) + cellGap;
    }
  }
  const int zoom = 4;
  Board board(sheetWidth * zoom + 20, sheetHeight * (zoom + 1) + 60);
  board.text(10, 6, L"normal, hot, pressed, inactive frame (rows); 14, 25 and 30 wide (groups)");
  ::BitBlt(board.hdc(), 10, 28, sheetWidth, sheetHeight, sheet.hdc(), 0, 0, SRCCOPY);
  ::StretchBlt(board.hdc(), 10, 40 + sheetHeight, sheetWidth * zoom, sheetHeight * zoom, sheet.hdc(), 0, 0,
               sheetWidth, sheetHeight, SRCCOPY);
  album.save(name, description, board);
}

// The default and classic looks with the frame hook on: the bars in each
// look inside the markup-drawn frame, its parts from the host's archive.
void shootLooks(Album& album, CommandIconStore& icons) {
  for (int theme : {0, 1, 2, 3, 4, 7, 9}) {
    const std::wstring name = L"frames-look-theme" + std::to_wstring(theme);
    const std::wstring description = L"Theme " + std::to_wstring(theme) +
                                     L" with the frame hook on: its bars inside the markup frame in the system's "
                                     L"caption colours";
    auto scene = frameScene(album, icons, frameLook(theme, false), name, description);
    if (!scene) continue;
    shootFrameScene(album, name, description, *scene);
    if (theme != 0) continue;
    scene->frame().SendMessage(WM_NCACTIVATE, FALSE, 0);
    pump(100);
    shootFrameScene(album, L"frames-look-theme0-inactive",
                    L"Theme 0, inactive: the markup frame's inactive caption and borders", *scene);
    scene->frame().SendMessage(WM_NCACTIVATE, TRUE, 0);
    shootSceneMaximised(album, *scene, L"frames-look-theme0-maximized",
                        L"Theme 0 maximised: the markup frame's caption without its borders, the restore glyph");
  }
}

// The markup frame's caption buttons, 20 and 21 pixels wide (the 9- and
// 11-pixel glyphs), normal, hot and pressed, on its caption part, at 1:1
// and enlarged six times.
void shootMarkupButtonSheet(Album& album) {
  const std::wstring name = L"frames-markup-caption-buttons";
  const std::wstring description =
      L"The markup frame's caption buttons 20 and 21 pixels wide (9- and 11-pixel glyphs), normal, hot and "
      L"pressed, at 1:1 and enlarged six times";
  LookAtDpi look(0, 96);
  auto* pFrame = dynamic_cast<CKTPFrameThemeOffice2007System*>(look.look()->GetFramePaintManager());
  if (pFrame == nullptr || !pFrame->GetPart(CKTPFrameThemeOffice2007System::PartGlyphClose11)->IsLoaded()) {
    album.miss(name, description, L"the look has no markup frame with its parts");
    return;
  }
  const int ids[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
  const int widths[] = {20, 21};
  const struct {
    BOOL selected, pressed;
  } states[] = {{FALSE, FALSE}, {TRUE, FALSE}, {TRUE, TRUE}};
  const int rowHeight = 23, cellGap = 6;
  int sheetWidth = cellGap;
  for (int w : widths) sheetWidth += 4 * (w + 2) + cellGap;
  const int sheetHeight = 3 * rowHeight + 2 * cellGap;
  Board sheet(sheetWidth, sheetHeight);
  for (int s = 0; s < 3; ++s) {
    const int y = cellGap + s * rowHeight;
    int x = cellGap;
    for (int w : widths) {
      pFrame->DrawCaptionBackground(sheet.dc(), CRect(x, y, x + 4 * (w + 2), y + rowHeight), nullptr, TRUE);
      for (int i = 0; i < 4; ++i) {
        const CRect rc(x + i * (w + 2), y + 1, x + i * (w + 2) + w, y + 22);
        pFrame->DrawFrameCaptionButton(sheet.dc(), rc, ids[i], states[s].selected, states[s].pressed, TRUE);
      }
      x += 4 * (w + 2) + cellGap;
    }
  }
  const int zoom = 6;
  Board board(sheetWidth * zoom + 20, sheetHeight * (zoom + 1) + 60);
  board.text(10, 6, L"normal, hot, pressed (rows); 20 and 21 wide (groups)");
  ::BitBlt(board.hdc(), 10, 28, sheetWidth, sheetHeight, sheet.hdc(), 0, 0, SRCCOPY);
  ::StretchBlt(board.hdc(), 10, 40 + sheetHeight, sheetWidth * zoom, sheetHeight * zoom, sheet.hdc(), 0, 0,
               sheetWidth, sheetHeight, SRCCOPY);
  album.save(name, description, board);
}

}  // namespace

void shootFramesPage(Album& album) {
  FramesPageScope scope;
  if (!scope.loaded()) {
    album.miss(L"frames-bitmap-active", L"The bitmap frame", L"the product theme did not load");
    return;
  }
  CommandIconStore icons;
  addFrameBarIcons(icons.manager());
  Backdrop backdrop;

  shootActiveAndInactive(album, icons, frameLook(kBitmapLook, false), L"bitmap", L"A frame with its bars in the bitmap look");
  shootHotButton(album, icons);
  shootPressedButton(album, icons);
  shootButtonSizes(album, icons);
  shootMaximised(album, icons);
  shootStatusBar(album, icons);
  shootActiveAndInactive(album, icons, frameLook(kBitmapLook, true), L"rtl", L"Right to left");
  CommandBarsFrame::Setup dpi144 = frameLook(kBitmapLook, false);
  dpi144.dpi = 144;
  dpi144.tag = L"bitmap-144dpi";
  dpi144.label = L"the bitmap look at 144 DPI";
  shootActiveAndInactive(album, icons, dpi144, L"144dpi", L"At 144 DPI");
  shootMenuTitleBar(album, icons);
  shootMdiChild(album, icons);
  shootShadow(album, icons);
  shootButtonSheet(album);
  shootLooks(album, icons);
  shootMarkupButtonSheet(album);
}

}  // namespace galleryhost
