// The "themes" page: the markup-drawn looks, one function per family.
// Each family's frame is drawn offline from a hidden, hooked frame window
// (active, inactive, maximised as the screen shows it) over the look's
// client colour, with its shadow composed under it from the shadow's own
// picture, and its caption buttons at rest, hot and pressed, at 1:1 and
// enlarged. The looks that create these frames come later: a small Modern
// UI look stands in, handing its frame the flat frame's archive of parts.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowBits.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "tools/gallery-host/Album.h"
#include "tools/gallery-host/Board.h"
#include "tools/gallery-host/Pages.h"
#include "tools/gallery-host/TabsPage.h"

namespace galleryhost {

namespace {

BOOL themesNotComposed() { return FALSE; }

// The Office-style frame's look: theme id 12, its frame given the parts.
class ThemesOffice2013Look : public CKTPCommandBarsModernUITheme {
 public:
  ThemesOffice2013Look() { SetThemeId(12); }
  CKTPFramePaintManager* GetFramePaintManager() override {
    if (!m_pFramePaintManager) {
      auto* pFrame = new CKTPFrameThemeOffice2013(this);
      CKTPStyleArchive archive;
      if (archive.Open(L"KTP_IDR_VS2012_STYLE", ::GetModuleHandleW(nullptr)))
        pFrame->LoadParts(archive.GetHandle(), GetMarkupContext());
      pFrame->RefreshMetrics();
      m_pFramePaintManager = pFrame;
    }
    return m_pFramePaintManager;
  }
};

// A hidden frame window with command bars in the look and the frame hook on.
class ThemesFrame {
 public:
  ThemesFrame(CKTPPaintManager* pLook, int cx, int cy, const wchar_t* title) {
    frame_.m_bAutoDelete = FALSE;
    if (!frame_.Create(nullptr, title, WS_OVERLAPPEDWINDOW, CRect(0, 0, cx, cy))) return;
    bars_.reset(new CKTPCommandBars);
    bars_->SetSite(&frame_);
    bars_->SetPaintManager(pLook);
    if (!bars_->EnableFrameTheme(TRUE)) bars_.reset();
    changed();
  }
  ~ThemesFrame() {
    bars_.reset();
    if (frame_.GetSafeHwnd()) frame_.DestroyWindow();
  }
  ThemesFrame(const ThemesFrame&) = delete;
  ThemesFrame& operator=(const ThemesFrame&) = delete;
  CKTPCommandBarsFrameHook* hook() const { return bars_ ? bars_->GetFrameHook() : nullptr; }
  CKTPFrameThemeModernUI* painter() const {
    return hook() ? dynamic_cast<CKTPFrameThemeModernUI*>(hook()->GetFramePaintManager()) : nullptr;
  }
  HWND hwnd() const { return frame_.GetSafeHwnd(); }
  void changed() {
    if (frame_.GetSafeHwnd())
      frame_.SetWindowPos(nullptr, 0, 0, 0, 0,
                          SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Draws the whole window (client in its colour) onto the board at (x, y),
  // less `crop` pixels a side (a maximised frame's borders lie off screen).
  void draw(Board& board, int x, int y, COLORREF client, int crop = 0) {
    CRect rcWindow, rcClient;
    ::GetWindowRect(hwnd(), &rcWindow);
    ::GetClientRect(hwnd(), &rcClient);
    ::MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    rcClient.OffsetRect(-rcWindow.TopLeft());
    Board picture(rcWindow.Width(), rcWindow.Height(), client);
    picture.fill(rcClient, client);
    painter()->DrawFrame(picture.dc(), hook());
    ::BitBlt(board.hdc(), x, y, rcWindow.Width() - 2 * crop, rcWindow.Height() - 2 * crop, picture.hdc(), crop, crop,
             SRCCOPY);
  }

 private:
  CFrameWnd frame_;
  std::unique_ptr<CKTPCommandBars> bars_;
};

void themesCheckerboard(Board& board, const RECT& rc) {
  const int cell = 10;
  for (int y = rc.top; y < rc.bottom; y += cell)
    for (int x = rc.left; x < rc.right; x += cell) {
      const bool dark = (((x - rc.left) / cell) + ((y - rc.top) / cell)) % 2 != 0;
      board.fill(RECT{x, y, std::min<LONG>(x + cell, rc.right), std::min<LONG>(y + cell, rc.bottom)},
                 dark ? RGB(204, 208, 214) : RGB(246, 247, 249));
    }
}

// The frame's shadow, as its layered window would get it, blended onto the
// board around a frame of that size at (x, y).
void themesShadow(Board& board, int x, int y, int cx, int cy, COLORREF clr, int size, int corner) {
  POINT origin{};
  const RECT rcFrame{0, 0, cx, cy};
  HBITMAP hShadow = KTPRenderFrameShadowBitmap(rcFrame, clr, size, corner, 0, 0, TRUE, 128, &origin);
  if (!hShadow) return;
  BITMAP bm{};
  if (::GetObjectW(hShadow, sizeof(bm), &bm) && bm.bmBitsPixel == 32) {
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const HDC hdc = ::CreateCompatibleDC(board.hdc());
    const HGDIOBJ old = ::SelectObject(hdc, hShadow);
    ::GdiAlphaBlend(board.hdc(), x + origin.x, y + origin.y, bm.bmWidth, bm.bmHeight, hdc, 0, 0, bm.bmWidth,
                    bm.bmHeight, blend);
    ::SelectObject(hdc, old);
    ::DeleteDC(hdc);
  }
  ::DeleteObject(hShadow);
}

// One INI of the Office-style family: the frame active and inactive with
// its shadow, maximised, and the caption-button sheet.
void shootOffice2013Scheme(Album& album, const wchar_t* ini, const std::wstring& scheme) {
  const std::wstring name = L"themes-office2013-" + scheme;
  const std::wstring description = L"The Office 2013 frame in " + scheme +
                                   L" (" + ini + L"): active and inactive with the frame's shadow composed "
                                   L"over a checkerboard, maximised as the screen shows it, and the caption buttons "
                                   L"at rest, hot, pressed and inactive at 1:1 and enlarged three times";
  ResourceThemeScope theme(ini);
  if (!theme.loaded()) {
    album.miss(name, description, L"the INI is not in the host");
    return;
  }
  auto* pLook = new ThemesOffice2013Look;
  pLook->RefreshMetrics();
  const COLORREF client = KTPIniColor(L"CommandBars.Ribbon.Backstage", L"PageBackground", RGB(255, 255, 255));
  const int cx = 320, cy = 150, margin = 16;
  {
    ThemesFrame frame(pLook, cx, cy, L"Document1 - Writer");
    if (!frame.painter() || !frame.painter()->ArePartsLoaded()) {
      album.miss(name, description, L"the frame or its parts could not be made");
      pLook->InternalRelease();
      return;
    }
    CKTPFrameThemeModernUI* pFrame = frame.painter();
    const int sheetTop = 2 * (cy + 2 * margin) + 60;
    Board board(2 * (cx + 2 * margin) + 24, sheetTop + 18 + 4 * 26 * 4 + 10 + 12);
    int y = board.heading(12, 8, board.width() - 24, L"Office 2013, " + scheme);
    for (int i = 0; i < 2; ++i) {
      const BOOL bActive = i == 0;
      const int left = 12 + i * (cx + 2 * margin);
      board.text(left, y, bActive ? L"active" : L"inactive");
      const RECT area{left, y + 18, left + cx + 2 * margin, y + 18 + cy + 2 * margin};
      themesCheckerboard(board, area);
      themesShadow(board, area.left + margin, area.top + margin, cx, cy, RGB(0, 0, 0), 5, 3);
      ::SendMessageW(frame.hwnd(), WM_NCACTIVATE, bActive, 0);
      frame.draw(board, area.left + margin, area.top + margin, client);
    }
    // Maximised: the borders lie off the screen's edge.
    y += 18 + cy + 2 * margin + 8;
    board.text(12, y, L"maximised (the part on screen)");
    const LONG style = ::GetWindowLongW(frame.hwnd(), GWL_STYLE);
    ::SetWindowLongW(frame.hwnd(), GWL_STYLE, style | WS_MAXIMIZE);
    frame.changed();
    ::SendMessageW(frame.hwnd(), WM_NCACTIVATE, TRUE, 0);
    const CRect border = pFrame->CalcFrameBorder(frame.hook());
    frame.draw(board, 12, y + 18, client, border.left);
    ::SetWindowLongW(frame.hwnd(), GWL_STYLE, style);
    frame.changed();

    // The caption-button sheet on the caption colour.
    const int sy = sheetTop;
    board.text(12, sy, L"caption buttons: at rest, hot, pressed, inactive; then enlarged three times");
    const int ids[] = {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE};
    const struct {
      BOOL hot, pressed, active;
    } states[] = {{FALSE, FALSE, TRUE}, {TRUE, FALSE, TRUE}, {TRUE, TRUE, TRUE}, {FALSE, FALSE, FALSE}};
    const CSize button(46, 26);
    Board strip(4 * button.cx, 4 * button.cy);
    for (int s = 0; s < 4; ++s)
      for (int b = 0; b < 4; ++b) {
        const CRect rc(b * button.cx, s * button.cy, (b + 1) * button.cx, (s + 1) * button.cy);
        strip.fill(rc, states[s].active ? pFrame->m_clrActiveCaptionBack : pFrame->m_clrInactiveCaptionBack);
        pFrame->DrawFrameCaptionButton(strip.dc(), rc, ids[b], states[s].hot, states[s].pressed, states[s].active);
      }
    ::BitBlt(board.hdc(), 12, sy + 18, strip.width(), strip.height(), strip.hdc(), 0, 0, SRCCOPY);
    // Every button enlarged three times, each pixel a 3 x 3 block.
    const int zoom = 3;
    ::StretchBlt(board.hdc(), 12, sy + 18 + strip.height() + 10, strip.width() * zoom, strip.height() * zoom,
                 strip.hdc(), 0, 0, strip.width(), strip.height(), SRCCOPY);
    album.save(name, description, board);
  }
  pLook->InternalRelease();
}

// Office 2013 in white, light grey and dark grey.
void shootOffice2013Family(Album& album) {
  shootOffice2013Scheme(album, L"FlatWhite.ini", L"white");
  shootOffice2013Scheme(album, L"FlatLight.ini", L"light-grey");
  shootOffice2013Scheme(album, L"FlatDark.ini", L"dark-grey");
}

}  // namespace

void shootThemesPage(Album& album) {
  KTPSetPaintManagerCompositionQuery(&themesNotComposed);
  shootOffice2013Family(album);
  KTPSetPaintManagerCompositionQuery(nullptr);
}

}  // namespace galleryhost
