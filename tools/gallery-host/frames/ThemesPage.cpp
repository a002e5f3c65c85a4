// The "themes" page: the markup-drawn looks, one function per family.
// Each family's frame is drawn offline from a hidden, hooked frame window
// (active, inactive, maximised as the screen shows it) over the look's
// client colour, with its shadow composed under it from the shadow's own
// picture, and its caption buttons at rest, hot and pressed, at 1:1 and
// enlarged. A small Modern UI look stands in for the looks that make these
// frames; each frame loads its parts from its own archive. Then the ribbon's
// background motifs of each Office-style scheme.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frame/markup/KTPRibbonMarkupFrameTheme.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowBits.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"
#include "tools/gallery-host/host/Album.h"
#include "tools/gallery-host/host/Board.h"
#include "tools/gallery-host/commandbars-frame/FrameHookScenes.h"
#include "tools/gallery-host/host/Pages.h"
#include "tools/gallery-host/tabs/TabsPage.h"

namespace galleryhost {

namespace {

// A flat frame's look by theme id (12 Office 2013, 13 Visual Studio 2012
// light or dark, 16, 18, 19, 20 Visual Studio 2015, 2017, 2019, 2022, 17
// Windows 10, 21 Windows 11), its frame given the parts.
class ThemesFrameLook : public CKTPCommandBarsModernUITheme {
 public:
  explicit ThemesFrameLook(int themeId, bool dark = false) : dark_(dark) { SetThemeId(themeId); }
  CKTPFramePaintManager* GetFramePaintManager() override {
    if (!m_pFramePaintManager) {
      CKTPFrameThemeModernUI* pFrame = nullptr;
      switch (GetThemeId()) {
        case 13:
          pFrame = dark_ ? static_cast<CKTPFrameThemeModernUI*>(new CKTPFrameThemeVisualStudio2012Dark(this))
                         : new CKTPFrameThemeVisualStudio2012Light(this);
          break;
        case 16: pFrame = new CKTPFrameThemeVisualStudio2015(this); break;
        case 17: pFrame = new CKTPFrameThemeNativeWindows10(this); break;
        case 18: pFrame = new CKTPFrameThemeVisualStudio2017(this); break;
        case 19: pFrame = new CKTPFrameThemeVisualStudio2019(this); break;
        case 20: pFrame = new CKTPFrameThemeVisualStudio2022(this); break;
        case 21: pFrame = new CKTPFrameThemeNativeWindows11(this); break;
        default: pFrame = new CKTPFrameThemeOffice2013(this); break;
      }
      // Each frame finds its own archive in the module: "XAML_STYLE" for the
      // Office-style, native and later development frames, the 2012 one's
      // "KTP_IDR_VS2012_STYLE".
      pFrame->RefreshMetrics();
      m_pFramePaintManager = pFrame;
    }
    return m_pFramePaintManager;
  }

 private:
  bool dark_;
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
  CKTPFramePaintManager* painter() const { return hook() ? hook()->GetFramePaintManager() : nullptr; }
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
    // The window's region (rounded corners) as the screen would cut it; a
    // maximised frame shows whole.
    HRGN hRgn = crop == 0 ? painter()->CalcFrameRegion(hook(), rcWindow.Size()) : nullptr;
    if (hRgn) {
      ::OffsetRgn(hRgn, x, y);
      ::SelectClipRgn(board.hdc(), hRgn);
    }
    ::BitBlt(board.hdc(), x, y, rcWindow.Width() - 2 * crop, rcWindow.Height() - 2 * crop, picture.hdc(), crop, crop,
             SRCCOPY);
    if (hRgn) {
      ::SelectClipRgn(board.hdc(), nullptr);
      ::DeleteObject(hRgn);
    }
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
void themesShadow(Board& board, int x, int y, int cx, int cy, COLORREF clr, int size, int corner,
                  BOOL excludeWindow = TRUE) {
  POINT origin{};
  const RECT rcFrame{0, 0, cx, cy};
  HBITMAP hShadow = KTPRenderFrameShadowBitmap(rcFrame, clr, size, corner, 0, 0, excludeWindow, 128, &origin);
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

// The shadow a frame casts: colour, corner and whether it shows under the
// window's own area (rounded corners).
struct ThemesShadowLook {
  COLORREF colour;
  int corner;
  BOOL excludeWindow;
};
ThemesShadowLook themesShadowOf(CKTPFramePaintManager* pFrame, BOOL bActive) {
  if (auto* p11 = dynamic_cast<CKTPFrameThemeNativeWindows11*>(pFrame))
    return {bActive ? p11->m_clrActiveShadow : p11->m_clrInactiveShadow, 8, FALSE};
  if (auto* p10 = dynamic_cast<CKTPFrameThemeNativeWindows10*>(pFrame))
    return {bActive ? p10->m_clrActiveShadow : p10->m_clrInactiveShadow, 3, TRUE};
  if (auto* pVs = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(pFrame))
    return {bActive ? pVs->m_clrActiveShadow : pVs->m_clrInactiveShadow, 3, TRUE};
  if (dynamic_cast<CKTPFrameThemeVisualStudio2012*>(pFrame))
    return {bActive ? RGB(0, 122, 204) : RGB(48, 48, 48), 3, TRUE};
  if (dynamic_cast<CKTPFrameThemeOffice2013*>(pFrame)) return {RGB(0, 0, 0), 3, TRUE};
  return {CLR_NONE, 0, TRUE};  // the system style's frame casts none
}

// The caption's colour as the frame fills it.
COLORREF themesCaptionColour(CKTPFramePaintManager* pFrame, BOOL bActive) {
  if (bActive && dynamic_cast<CKTPFrameThemeNativeWindows11*>(pFrame) && CKTPFramePaintManager::GetAmbientFlag())
    return KTPGetAccentColor(0);
  if (!dynamic_cast<CKTPFrameThemeModernUI*>(pFrame))
    return ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  return bActive ? pFrame->m_clrActiveCaptionBack : pFrame->m_clrInactiveCaptionBack;
}

// The application's accent (ambient property 0) and accent flag (2) for a
// scope, cleared after it: the themes that follow the accent hear both.
class ThemesAccentScope {
 public:
  ThemesAccentScope(COLORREF accent, BOOL flag) {
    set(0, static_cast<LONG>(accent));
    set(2, flag);
  }
  ~ThemesAccentScope() {
    VARIANT empty;
    ::VariantInit(&empty);
    KTPApplication().SetAmbientProperty(2, empty);
    KTPApplication().SetAmbientProperty(0, empty);
  }
  ThemesAccentScope(const ThemesAccentScope&) = delete;
  ThemesAccentScope& operator=(const ThemesAccentScope&) = delete;

 private:
  static void set(int property, LONG value) {
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = value;
    KTPApplication().SetAmbientProperty(property, var);
  }
};

// One board of a flat frame family (theme id): the frame active and
// inactive with its shadow, maximised, and the caption-button sheet.
// Theme id 0 is the base look with the system style's markup frame (no INI).
void shootFrameBoard(Album& album, int themeId, const wchar_t* ini, const std::wstring& name,
                     const std::wstring& heading, const std::wstring& description, bool dark = false) {
  std::unique_ptr<ResourceThemeScope> theme(ini ? new ResourceThemeScope(ini) : nullptr);
  if (theme && !theme->loaded()) {
    album.miss(name, description, L"the INI is not in the host");
    return;
  }
  CKTPPaintManager* pLook =
      themeId == 0 ? CKTPPaintManager::CreateTheme(0) : static_cast<CKTPPaintManager*>(new ThemesFrameLook(themeId, dark));
  pLook->RefreshMetrics();
  const COLORREF client = KTPIniColor(L"CommandBars.Ribbon.Backstage", L"PageBackground", RGB(255, 255, 255));
  const int cx = 320, cy = 150, margin = 16;
  {
    ThemesFrame frame(pLook, cx, cy, L"Document1 - Writer");
    auto* pMarkupFrame = dynamic_cast<CKTPRibbonMarkupFrameTheme*>(frame.painter());
    if (!pMarkupFrame || !pMarkupFrame->ArePartsLoaded()) {
      album.miss(name, description, L"the frame or its parts could not be made");
      pLook->InternalRelease();
      return;
    }
    CKTPFramePaintManager* pFrame = frame.painter();
    const int sheetTop = 2 * (cy + 2 * margin) + 60;
    Board board(2 * (cx + 2 * margin) + 24, sheetTop + 18 + 4 * 26 * 4 + 10 + 12);
    int y = board.heading(12, 8, board.width() - 24, heading);
    for (int i = 0; i < 2; ++i) {
      const BOOL bActive = i == 0;
      const int left = 12 + i * (cx + 2 * margin);
      board.text(left, y, bActive ? L"active" : L"inactive");
      const RECT area{left, y + 18, left + cx + 2 * margin, y + 18 + cy + 2 * margin};
      themesCheckerboard(board, area);
      ::SendMessageW(frame.hwnd(), WM_NCACTIVATE, bActive, 0);
      const ThemesShadowLook shadow = themesShadowOf(pFrame, bActive);
      if (shadow.colour != CLR_NONE)
        themesShadow(board, area.left + margin, area.top + margin, cx, cy, shadow.colour, 5, shadow.corner,
                     shadow.excludeWindow);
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
    const CSize button = pFrame->GetCaptionButtonSizeDefault(SC_CLOSE);
    Board strip(4 * button.cx, 4 * button.cy);
    for (int s = 0; s < 4; ++s)
      for (int b = 0; b < 4; ++b) {
        const CRect rc(b * button.cx, s * button.cy, (b + 1) * button.cx, (s + 1) * button.cy);
        strip.fill(rc, themesCaptionColour(pFrame, states[s].active));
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

// One INI of the Office-style family.
void shootOffice2013Scheme(Album& album, const wchar_t* ini, const std::wstring& scheme) {
  shootFrameBoard(album, 12, ini, L"themes-office2013-" + scheme, L"Office 2013, " + scheme,
                  L"The Office 2013 frame in " + scheme + L" (" + ini +
                      L"): active and inactive with the frame's shadow composed over a checkerboard, maximised as "
                      L"the screen shows it, and the caption buttons at rest, hot, pressed and inactive at 1:1 and "
                      L"enlarged three times");
}

// Office 2013 in white, light grey and dark grey.
void shootOffice2013Family(Album& album) {
  shootOffice2013Scheme(album, L"FlatWhite.ini", L"white");
  shootOffice2013Scheme(album, L"FlatLight.ini", L"light-grey");
  shootOffice2013Scheme(album, L"FlatDark.ini", L"dark-grey");
}

// Windows 10 in two accent colours: the active caption, border and buttons
// take the accent, the shadow the INI's colours.
void shootWindows10Family(Album& album) {
  const struct {
    COLORREF accent;
    const wchar_t* label;
  } accents[] = {{RGB(0, 120, 215), L"blue"}, {RGB(202, 80, 16), L"orange"}};
  for (const auto& a : accents) {
    ThemesAccentScope scope(a.accent, FALSE);
    shootFrameBoard(album, 17, L"Windows10.ini", std::wstring(L"themes-windows10-") + a.label,
                    std::wstring(L"Windows 10, ") + a.label + L" accent",
                    std::wstring(L"The Windows 10 frame with a ") + a.label +
                        L" accent (application ambient colour) on Windows10.ini: active and inactive with the "
                        L"INI's shadow colours composed over a checkerboard, maximised, and the caption buttons "
                        L"(restore with a part per state) at rest, hot, pressed and inactive at 1:1 and enlarged");
  }
}

// Windows 11 in two accent colours with the accent flag set: rounded
// corners cut from the window region, the shadow composed under them, the
// caption and caption buttons in the accent's variants.
void shootWindows11Family(Album& album) {
  const struct {
    COLORREF accent;
    const wchar_t* label;
  } accents[] = {{RGB(0, 95, 184), L"blue"}, {RGB(16, 124, 16), L"green"}};
  // The accent flag clear: the caption and buttons in the INI's colours,
  // the accent only where the Office-style sets use it.
  {
    ThemesAccentScope scope(accents[0].accent, FALSE);
    shootFrameBoard(album, 21, L"Windows11.ini", L"themes-windows11-no-accent-flag",
                    L"Windows 11, blue accent, accent flag clear",
                    L"The Windows 11 frame with a blue accent but the accent flag clear (application ambient "
                    L"property 2) on Windows11.ini: the caption in the INI's colour with its own line below, the "
                    L"caption buttons in the Office-style sets, rounded corners outlined in the border colour, "
                    L"the shadow under the corners, maximised square, at 1:1 and enlarged");
  }
  for (const auto& a : accents) {
    ThemesAccentScope scope(a.accent, TRUE);
    shootFrameBoard(album, 21, L"Windows11.ini", std::wstring(L"themes-windows11-") + a.label,
                    std::wstring(L"Windows 11, ") + a.label + L" accent",
                    std::wstring(L"The Windows 11 frame with a ") + a.label +
                        L" accent and the accent flag set (application ambient properties 0 and 2) on "
                        L"Windows11.ini: rounded corners as the window region cuts them, the shadow composed "
                        L"under the corners over a checkerboard, maximised, and the caption buttons in the "
                        L"accent's variants at rest, hot, pressed and inactive at 1:1 and enlarged");
  }
}

// The development looks: 2012 light and dark (34-pixel buttons, a blue or
// grey glow), then 2015 to 2022 (the Office-style frame in each INI's
// colours, hot and pressed buttons outlined, the INI's glow colours).
void shootVisualStudioFamily(Album& album) {
  const struct {
    int themeId;
    bool dark;
    const wchar_t* ini;
    const wchar_t* name;
    const wchar_t* heading;
  } looks[] = {
      {13, false, L"VisualStudio2012Light.ini", L"visualstudio2012-light", L"Visual Studio 2012, light"},
      {13, true, L"VisualStudio2012Dark.ini", L"visualstudio2012-dark", L"Visual Studio 2012, dark"},
      {16, false, L"VisualStudio2015.ini", L"visualstudio2015", L"Visual Studio 2015"},
      {18, false, L"VisualStudio2017.ini", L"visualstudio2017", L"Visual Studio 2017"},
      {19, false, L"VisualStudio2019.ini", L"visualstudio2019", L"Visual Studio 2019"},
      {20, false, L"VisualStudio2022.ini", L"visualstudio2022", L"Visual Studio 2022"},
  };
  for (const auto& l : looks)
    shootFrameBoard(album, l.themeId, l.ini, std::wstring(L"themes-") + l.name, l.heading,
                    std::wstring(L"The ") + l.heading + L" frame (" + l.ini +
                        L"): active and inactive with its glow composed over a checkerboard, maximised as the "
                        L"screen shows it, and the caption buttons at rest, hot, pressed and inactive at 1:1 and "
                        L"enlarged three times" +
                        (l.themeId == 13 ? L"" : L"; a hot or pressed button is outlined left and below (and right, "
                                                 L"but for close) in the hot or pressed border colour"),
                    l.dark);
}

// The default looks' markup frame in the system's colours (no INI, no
// shadow of its own).
void shootOffice2007SystemFamily(Album& album) {
  shootFrameBoard(album, 0, nullptr, L"themes-office2007system", L"Office 2007 system style",
                  L"The default looks' markup frame (24 parts of KTP_IDR_OFFICE2007SYSTEM_STYLE in the system's "
                  L"colours): active and inactive (this frame casts no shadow), maximised, and its caption buttons "
                  L"at rest, hot, pressed and inactive at 1:1 and enlarged three times");
}

// The ribbon's background motifs: every drawing of each Office-style scheme
// as the resource store gives it (small, 96 DPI) on that scheme's caption,
// and one drawing at all three sizes.
void shootMotifs(Album& album) {
  const struct {
    const wchar_t* ini;
    const wchar_t* prefix;
    const wchar_t* label;
  } schemes[] = {{L"FlatWhite.ini", L"OFFICE2013WHITE", L"white"},
                 {L"FlatLight.ini", L"OFFICE2013LIGHTGRAY", L"light grey"},
                 {L"FlatDark.ini", L"OFFICE2013DARKGRAY", L"dark grey"},
                 {L"FlatColorful.ini", L"OFFICE2016COLORFUL", L"colourful"}};
  const wchar_t* words[] = {L"CALLIGRAPHY", L"CIRCLESANDSTRIPES", L"CIRCUIT",        L"CLOUDS",  L"DOODLECIRCLES",
                            L"DOODLEDIAMONDS", L"GEOMETRY",       L"LUNCHBOX",       L"SCHOOLSUPPLIES",
                            L"SPRING",      L"STARS",             L"STRAWS",         L"TREERINGS", L"UNDERWATER"};
  const std::wstring name = L"themes-motifs";
  const std::wstring description =
      L"The ribbon's fourteen background motifs in each Office-style scheme, small (200 x 52) as the store gives "
      L"them by the painter's names, on the scheme's caption colour; below, the tree rings at small, medium and "
      L"large in the light grey scheme";
  const int cellW = 200, cellH = 52, gap = 10, left = 12;
  const int top = 58, rowH = cellH + gap;
  // Four columns of small ones; below, 200 + 300 + 500 pixels side by side.
  Board board(left + std::max(4 * (cellW + gap), 1000 + 2 * gap) + 12, top + 14 * rowH + 10 + 130 + 16);
  board.heading(12, 8, board.width() - 24, L"Ribbon background motifs");
  int drawn = 0;
  for (int c = 0; c < 4; ++c) {
    ResourceThemeScope theme(schemes[c].ini);
    if (!theme.loaded()) continue;
    const COLORREF caption = KTPIniColor(L"CommandBars.Frame", L"ActiveCaptionColor", RGB(255, 255, 255));
    const int x = left + c * (cellW + gap);
    board.text(x, top - 14, schemes[c].label);
    for (int r = 0; r < 14; ++r) {
      const RECT rc{x, top + r * rowH, x + cellW, top + r * rowH + cellH};
      board.fill(rc, caption);
      CKTPResourceImage* image = KTPResourceImages()->LoadFile(std::wstring(schemes[c].prefix).append(L"SMALL").append(words[r]).c_str());
      if (!image) continue;
      image->DrawImage(board.dc(), CRect(rc), image->GetSource(), CRect(0, 0, 0, 0));
      ++drawn;
    }
  }
  {
    ResourceThemeScope theme(L"FlatLight.ini");
    const COLORREF caption = KTPIniColor(L"CommandBars.Frame", L"ActiveCaptionColor", RGB(255, 255, 255));
    int x = left;
    const int y = top + 14 * rowH + 10;
    for (const wchar_t* size : {L"SMALL", L"MEDIUM", L"LARGE"}) {
      CKTPResourceImage* image = KTPResourceImages()->LoadFile((std::wstring(L"OFFICE2013LIGHTGRAY") + size + L"TREERINGS").c_str());
      if (!image) continue;
      const CRect rc(x, y, x + image->GetWidth(), y + image->GetHeight());
      board.fill(rc, caption);
      image->DrawImage(board.dc(), rc, image->GetSource(), CRect(0, 0, 0, 0));
      x += image->GetWidth() + gap;
    }
  }
  if (drawn != 4 * 14) {
    album.miss(name, description, L"not every motif is in the host");
    return;
  }
  album.save(name, description, board);
}

}  // namespace

void shootThemesPage(Album& album) {
  DrawnFramesScope drawnFrames;
  shootOffice2007SystemFamily(album);
  shootOffice2013Family(album);
  shootWindows10Family(album);
  shootWindows11Family(album);
  shootVisualStudioFamily(album);
  shootMotifs(album);
}

}  // namespace galleryhost
