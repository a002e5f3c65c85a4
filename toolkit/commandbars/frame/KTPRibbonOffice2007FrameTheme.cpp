// The bitmap themes' frame: borders in four colours a side, caption and
// caption buttons from the resource image store.
#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

// Paints a frame whose borders are four colours a side and whose caption, buttons and corners come
// from named images. RefreshMetrics fills the colours, caption height and font from the theme INI
// and the system; the drawing methods then only read them. DrawFrame directs the painting: side
// and bottom borders first, then either the full caption or the strips around a ribbon's caption,
// then the status bar's sides, and the bottom corners last because they cover what was drawn
// before. A missing image or colour leaves its part undrawn. Lengths are written for 96 DPI and
// scaled where they are used.
constexpr COLORREF kResFrameMagenta = RGB(255, 0, 255);

// A fill in a colour of the theme: -1 means no colour and draws nothing.
void ResFrameFill(CDC* pDC, int x, int y, int cx, int cy, COLORREF clr) {
  // The size test lets callers pass differences such as L - 3 or Bt - 2 unchecked: with a bottom
  // border of 2, Bt - 2 is 0 and nothing is filled.
  if (clr == CLR_NONE || cx <= 0 || cy <= 0) return;
  pDC->FillSolidRect(x, y, cx, cy, clr);
}

CKTPResourceImage* ResFrameImage(LPCWSTR lpszName) { return KTPResourceImages()->LoadFile(lpszName); }

// RefreshMetrics asks this before it reads the "Window" section; both a valid image store and an
// INI name are needed.
BOOL ResFrameIniLoaded() {
  CKTPResourceImages* pImages = KTPResourceImages();
  return pImages->IsValid() && !pImages->m_strIniFileName.IsEmpty();
}

LPCWSTR ResFrameButtonName(int nId) {
  switch (nId) {
    case SC_CLOSE:
      return L"CLOSE";
    case SC_MINIMIZE:
      return L"MINIMIZE";
    case SC_MAXIMIZE:
      return L"MAXIMIZE";
    case SC_RESTORE:
      return L"RESTORE";
    default:
      // DrawFrameCaptionButton draws nothing for an id that ends here.
      return nullptr;
  }
}

// The site's frame status bar, when its status window shows one.
CKTPStatusBar* ResFrameStatusBar(HWND hWndSite) {
  HWND hWndStatus = ::GetDlgItem(hWndSite, AFX_IDW_STATUS_BAR);
  return hWndStatus ? CKTPStatusBar::FromHandle(hWndStatus) : nullptr;
}

// The first (bLast FALSE) or last visible pane shows a dark background.
BOOL ResFrameDarkPane(const CKTPStatusBar* pBar, BOOL bLast) {
  const int nCount = pBar->GetPaneCount();
  for (int i = 0; i < nCount; ++i) {
    // With bLast the index runs backwards: of three panes it tries 2, 1, 0. The first visible one
    // decides, and hidden panes are passed over.
    const CKTPStatusBarPane* pPane = pBar->GetPane(bLast ? nCount - 1 - i : i);
    if (pPane && pPane->IsVisible()) return pPane->IsDarkBackground();
  }
  // With no visible pane the answer is light, so DrawStatusBarSides takes the STATUSBARLIGHT
  // image.
  return FALSE;
}

}  // namespace

CKTPRibbonOffice2007FrameTheme::CKTPRibbonOffice2007FrameTheme(CKTPPaintManager* pPaintManager)
    : CKTPFramePaintManager(pPaintManager) {
  m_bCaptionCenterAligned = TRUE;
}

// Picks the glyph image by button width; the result becomes part of the image name. The limits are
// scaled but the result is not, since the drawing scales the glyph itself. A 21 wide button at 96
// DPI and a 42 wide one at 192 DPI both give 17.
int CKTPRibbonOffice2007FrameTheme::GetGlyphSize(int nButtonWidth) {
  CKTPDpi* pDpi = KTPDpiHelper();
  if (nButtonWidth < pDpi->ScaleX(15)) return 13;
  if (nButtonWidth < pDpi->ScaleX(27)) return 17;
  return 23;
}

CRect CKTPRibbonOffice2007FrameTheme::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  // The fixed border of 4 is for frames this theme draws itself; a maximised or composited window
  // keeps the widths the system style gives.
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) || pHook->IsDwmEnabled())
    return CKTPFramePaintManager::CalcFrameBorder(pHook);
  CKTPDpi* pDpi = KTPDpiHelper();
  return CRect(pDpi->ScaleX(4), pDpi->ScaleY(4), pDpi->ScaleX(4), pDpi->ScaleY(4));
}

HRGN CKTPRibbonOffice2007FrameTheme::CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) {
  if (pHook->GetSiteStyle() & WS_MAXIMIZE) return nullptr;
  CKTPDpi* pDpi = KTPDpiHelper();
  // At 96 DPI the last four rows are shaped: with rounding, the upper two are cut in by 1 at each
  // side, the next by 2 and the last by 4. A status bar rounds the corners even when
  // m_bRoundedBottomCorners is off.
  return CreateFrameRegion(sz, m_bRoundedBottomCorners || pHook->HasStatusBar(), pDpi->ScaleY(4), pDpi->ScaleY(1),
                           pDpi->ScaleY(2), pDpi->ScaleX(1), pDpi->ScaleX(2), pDpi->ScaleX(4));
}

void CKTPRibbonOffice2007FrameTheme::DrawCaptionImages(CDC* pDC, int nWidth, int nHeight, BOOL bActive) {
  // Top margin 5 and bottom margin 3, with none at the sides; DrawRibbonBorderStrips uses the same
  // margins for its side strips, so both kinds of caption match there.
  const CRect rcMargins(0, 5, 0, 3);
  // Each caption image holds two states, the active one first.
  const int nState = bActive ? 0 : 1;
  // The side images come first because their widths bound the centre. A missing side leaves its
  // width at 0, so the centre then reaches the window's edge.
  int nLeft = 0, nRight = 0;
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPLEFT")) {
    nLeft = pImage->GetWidth();
    pImage->DrawImage(pDC, CRect(0, 0, nLeft, nHeight), pImage->GetSource(nState, 2), rcMargins);
  }
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPRIGHT")) {
    nRight = pImage->GetWidth();
    pImage->DrawImage(pDC, CRect(nWidth - nRight, 0, nWidth, nHeight), pImage->GetSource(nState, 2), rcMargins);
  }
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPCENTER")) {
    // On a window too narrow for both sides no room is left between them, and the centre is
    // skipped.
    if (nWidth - nRight > nLeft)
      pImage->DrawImage(pDC, CRect(nLeft, 0, nWidth - nRight, nHeight), pImage->GetSource(nState, 2), rcMargins);
  }
}

// A ribbon draws the caption: only the border strips of the caption images
// go on the frame, then the ribbon's own share.
void CKTPRibbonOffice2007FrameTheme::DrawRibbonBorderStrips(CDC* pDC, CKTPCommandBarsFrameHook* pHook, int nWidth,
                                                            int nHeight, int nBorder, BOOL bActive) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcMargins(0, 5, 0, 3);
  const int nState = bActive ? 0 : 1;
  // The image is measured in 96 DPI pixels, the border in screen pixels: a border of 8 at 192 DPI
  // takes 4 source columns.
  const int nSourceBorder = pDpi->UnscaleX(nBorder);
  const int nTopBorder = pHook->GetFrameBorder().top;
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPLEFT")) {
    CRect rcSrc = pImage->GetSource(nState, 2);
    // Held to the state's own width, so a wide border stretches the strip instead of reading past
    // it.
    rcSrc.right = rcSrc.left + std::min(nSourceBorder, static_cast<int>(rcSrc.Width()));
    pImage->DrawImage(pDC, CRect(0, 0, nBorder, nHeight), rcSrc, rcMargins);
  }
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPRIGHT")) {
    CRect rcSrc = pImage->GetSource(nState, 2);
    // The right strip is taken from the image's right end, the columns that touch the window's
    // edge.
    rcSrc.left = rcSrc.right - std::min(nSourceBorder, static_cast<int>(rcSrc.Width()));
    pImage->DrawImage(pDC, CRect(nWidth - nBorder, 0, nWidth, nHeight), rcSrc, rcMargins);
  }
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMETOPCENTER")) {
    CRect rcSrc = pImage->GetSource(nState, 2);
    // Only the rows of the top border are taken; the area below them is left to the ribbon.
    rcSrc.bottom = rcSrc.top + std::min(pDpi->UnscaleY(nTopBorder), static_cast<int>(rcSrc.Height()));
    if (nTopBorder > 0 && nWidth - nBorder > nBorder && !rcSrc.IsRectEmpty())
      pImage->DrawImage(pDC, CRect(nBorder, 0, nWidth - nBorder, nTopBorder), rcSrc);
  }
  // Comes after the strips, so the ribbon's share lies over them where they meet.
  pHook->DrawRibbonCaption(pDC);
}

void CKTPRibbonOffice2007FrameTheme::DrawStatusBarSides(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CRect rcWindow,
                                                        int L, int Bt, int S, const COLORREF* clr) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int W = rcWindow.Width(), H = rcWindow.Height();
  // The top of the status bar in window coordinates: with H 600, S 22 and Bt 4 it is 574.
  const int nTop = H - S - Bt;
  // The flat frame needs no image and no status bar object, so it is handled before
  // m_bFrameStatusBar is looked at.
  if (m_bFlatFrame) {
    const int one = pDpi->ScaleX(1), oneY = pDpi->ScaleY(1);
    // Both fills leave the outermost column to the outline and run one row into the bottom border.
    // The inner line in clr[3] is drawn over them afterwards, so the order matters.
    ResFrameFill(pDC, one, nTop, L - one, S + oneY, clr[2]);
    ResFrameFill(pDC, W - L, nTop, L - one, S + oneY, clr[2]);
    if (oneY < Bt) {
      ResFrameFill(pDC, L - one, nTop, one, S, clr[3]);
      ResFrameFill(pDC, W - L, nTop, one, S, clr[3]);
    }
    return;
  }
  if (!m_bFrameStatusBar) return;
  CKTPStatusBar* pBar = ResFrameStatusBar(pHook->GetSite());
  if (!pBar) return;
  // One column less than the border, as the outline keeps the outermost one: a border of 4 at 96
  // DPI takes 3 source columns, drawn on the left from x = 1 to 4.
  const int nSourceWidth = pDpi->UnscaleX(L) - 1;
  if (nSourceWidth <= 0) return;
  const int one = pDpi->ScaleX(1);
  // Side 0 is the left and follows the first visible pane, side 1 the right and follows the last,
  // so each border continues the pane beside it.
  for (int nSide = 0; nSide < 2; ++nSide) {
    CKTPResourceImage* pImage = ResFrameImage(ResFrameDarkPane(pBar, nSide == 1) ? L"STATUSBARDARK" : L"STATUSBARLIGHT");
    if (!pImage) continue;
    CRect rcSrc(0, 0, std::min(nSourceWidth, pImage->GetWidth()), pImage->GetHeight());
    const CRect rcDest = nSide == 0 ? CRect(one, nTop, L, H - Bt) : CRect(W - L, nTop, W - one, H - Bt);
    if (!rcDest.IsRectEmpty()) pImage->DrawImage(pDC, rcDest, rcSrc);
  }
}

void CKTPRibbonOffice2007FrameTheme::DrawBottomCorners(CDC* pDC, int W, int H, BOOL bActive) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nState = bActive ? 0 : 1;
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMEBOTTOMLEFT")) {
    const CRect rcSrc = pImage->GetSource(nState, 2);
    // The corner keeps its image size, scaled to the DPI, and is anchored to the window's bottom
    // edge whatever the border widths are.
    const int cx = pDpi->ScaleX(rcSrc.Width()), cy = pDpi->ScaleY(rcSrc.Height());
    pImage->DrawImage(pDC, CRect(0, H - cy, cx, H), rcSrc, CRect(0, 0, 0, 0), kResFrameMagenta);
  }
  if (CKTPResourceImage* pImage = ResFrameImage(L"FRAMEBOTTOMRIGHT")) {
    const CRect rcSrc = pImage->GetSource(nState, 2);
    const int cx = pDpi->ScaleX(rcSrc.Width()), cy = pDpi->ScaleY(rcSrc.Height());
    pImage->DrawImage(pDC, CRect(W - cx, H - cy, W, H), rcSrc, CRect(0, 0, 0, 0), kResFrameMagenta);
  }
}

// Works in window coordinates with the origin at the window's corner. The left border width L is
// used for the right side too.
void CKTPRibbonOffice2007FrameTheme::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  const HWND hWndSite = pHook->GetSite();
  if (!pDC || !hWndSite) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcWindow, rcClient;
  GetSiteRects(hWndSite, rcWindow, rcClient);
  const int W = rcWindow.Width(), H = rcWindow.Height();
  const int L = rcClient.left, Bt = H - rcClient.bottom, T = pHook->GetCaptionHeight();
  int S = 0;
  const BOOL bStatusBar = pHook->HasStatusBar(&S);
  // The inner columns stop S + 1 rows above the window's bottom when there is a status bar, whose
  // sides are drawn later; the outermost column runs the full height.
  const int V = H - T - (bStatusBar ? S + 1 : 0);
  const BOOL bActive = pHook->IsFrameActive();
  const BOOL bMaximized = (pHook->GetSiteStyle() & WS_MAXIMIZE) != 0;
  const COLORREF* clr = bActive ? m_clrBorderActive : m_clrBorderInactive;

  // The side borders, below the caption.
  if (L >= 1) {
    ResFrameFill(pDC, 0, T, 1, H - T, clr[0]);
    ResFrameFill(pDC, W - 1, T, 1, H - T, clr[0]);
  }
  if (L >= 2) {
    // The columns go inwards from each edge. With L = 6 the non-flat frame has clr[0], clr[1] and
    // clr[2] one pixel wide each and clr[3] over the remaining three.
    ResFrameFill(pDC, 1, T, 1, V, clr[1]);
    ResFrameFill(pDC, W - 2, T, 1, V, clr[1]);
  }
  if (m_bFlatFrame) {
    if (L >= 3) {
      // The flat frame widens clr[2] instead and keeps clr[3] as a single line next to the client
      // area: with L = 6, clr[2] covers x = 2 to 4 and clr[3] x = 5.
      ResFrameFill(pDC, 2, T, L - 3, V, clr[2]);
      ResFrameFill(pDC, L - 1, T, 1, V, clr[3]);
      ResFrameFill(pDC, W - L + 1, T, L - 3, V, clr[2]);
      ResFrameFill(pDC, W - L, T, 1, V, clr[3]);
    }
  } else {
    if (L >= 3) ResFrameFill(pDC, 2, T, 1, V, clr[2]);
    if (L >= 4) ResFrameFill(pDC, 3, T, L - 3, V, clr[3]);
    if (L >= 3) ResFrameFill(pDC, W - 3, T, 1, V, clr[2]);
    if (L >= 4) ResFrameFill(pDC, W - L, T, L - 3, V, clr[3]);
  }

  // The bottom border; a maximised active frame ends in its fill colour.
  ResFrameFill(pDC, 0, H - 1, W, 1,
               !bActive ? m_clrBorderInactive[0] : bMaximized ? m_clrBorderActive[3] : m_clrBorderActive[0]);
  // The outline already has the last row; these fills take the rows between it and the client
  // area. They follow the side columns, which may run down into the same rows, and cover them
  // there.
  if (Bt > 1) {
    if (m_bFlatFrame) {
      // With H 600 and Bt 4, row 596 is the inner line and rows 597 and 598 the fill.
      ResFrameFill(pDC, L, H - Bt, W - 2 * L, 1, clr[3]);
      ResFrameFill(pDC, 1, H - Bt + 1, W - 2, Bt - 2, clr[2]);
    } else {
      ResFrameFill(pDC, 1, H - Bt, W - 2, Bt - 1, clr[3]);
    }
  }

  if (pHook->IsCaptionVisible()) {
    CKTPBufferDC buffer(pDC->m_hDC, CRect(0, 0, W, T));
    // What the images leave (all of it when the theme has none) keeps what
    // was there, not the new buffer's black.
    buffer.BitBlt(0, 0, W, T, pDC, 0, 0, SRCCOPY);
    DrawCaptionImages(&buffer, W, T, bActive);
    // The room left for icon, buttons and text. DrawFrameIcon moves its left edge and
    // DrawCaptionButtons its right one, so both must run before the text is drawn, or the text
    // would run under them.
    CRect rcText(pDpi->ScaleX(7), pHook->GetFrameBorder().top, W, T - pDpi->ScaleY(3));
    DrawFrameIcon(&buffer, pHook, rcText);
    DrawCaptionButtons(&buffer, pHook, rcText);
    // Keeps the text a border's width away from the icon and the buttons.
    rcText.left += L;
    rcText.right -= L;
    DrawCaptionText(&buffer, rcText, CWnd::FromHandle(hWndSite), bActive, pHook->GetRibbonBar());
    // The line along the caption's last row closes the flat frame's inner outline at the top; it
    // goes on after the images, which would cover it.
    if (m_bFlatFrame) ResFrameFill(&buffer, L, T - 1, W - 2 * L, 1, clr[3]);
  } else {
    DrawRibbonBorderStrips(pDC, pHook, W, T, L, bActive);
  }

  if (bStatusBar) DrawStatusBarSides(pDC, pHook, rcWindow, L, Bt, S, clr);
  // A border of 3 or less at 96 DPI gets no corner images; the theme's own border of 4 does.
  if ((bStatusBar || m_bRoundedBottomCorners) && pDpi->ScaleX(3) < L) DrawBottomCorners(pDC, W, H, bActive);
}

void CKTPRibbonOffice2007FrameTheme::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL bActive, CKTPRibbonBar* /*pRibbonBar*/) {
  LPCWSTR lpszName = ResFrameButtonName(nId);
  // A button not laid out yet shows nothing (its glyph would stray).
  if (!pDC || !lpszName || rc.IsRectEmpty()) return;
  // An inactive frame shows glyph 3 even under the mouse. Otherwise pressed and selected together
  // give 2, either one alone 1, and neither 0.
  const int nGlyphState = !bActive ? 3 : (bPressed && bSelected) ? 2 : (bPressed || bSelected) ? 1 : 0;

  // A button at rest has no face, so the caption background shows behind its glyph.
  if (bSelected || bPressed) {
    wchar_t szFace[64];
    std::swprintf(szFace, 64, L"FRAMECAPTION%lsBUTTON", lpszName);
    CKTPResourceImage* pFace = ResFrameImage(szFace);
    // A theme may give one button its own face, such as FRAMECAPTIONCLOSEBUTTON; the others share
    // the general one.
    if (!pFace) pFace = ResFrameImage(L"FRAMECAPTIONBUTTON");
    if (pFace)
      pFace->DrawImage(pDC, rc, pFace->GetSource(bPressed && bSelected ? 1 : 0, 2), CRect(3, 3, 3, 3),
                       kResFrameMagenta);
  }

  wchar_t szGlyph[64];
  // Gives a name such as FRAMECAPTIONCLOSE17.
  std::swprintf(szGlyph, 64, L"FRAMECAPTION%ls%d", lpszName, GetGlyphSize(rc.Width()));
  CKTPResourceImage* pGlyph = ResFrameImage(szGlyph);
  if (!pGlyph) return;
  const CRect rcSrc = pGlyph->GetSource(nGlyphState, 5);
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx = pDpi->ScaleX(rcSrc.Width()), cy = pDpi->ScaleY(rcSrc.Height());
  // Centres the glyph: a button from 100 to 121 with a glyph 17 wide starts it at (221 - 17) / 2 =
  // 102.
  const CPoint pt((rc.left + rc.right - cx) / 2, (rc.top + rc.bottom - cy) / 2);
  pGlyph->DrawImage(pDC, CRect(pt, CSize(cx, cy)), rcSrc, CRect(0, 0, 0, 0), kResFrameMagenta);
}

void CKTPRibbonOffice2007FrameTheme::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL bActive) {
  // Goes through the other overload, so buttons look the same with or without a ribbon.
  DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
}

void CKTPRibbonOffice2007FrameTheme::RefreshMetrics() {
  // The base class goes first, since the lines below replace some of what it sets; without a theme
  // INI its values stand.
  CKTPFramePaintManager::RefreshMetrics();
  if (!ResFrameIniLoaded()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Follows the system's caption height but never drops below 17 at 96 DPI, which is 34 at 192
  // DPI.
  m_nCaptionHeight = std::max(::GetSystemMetrics(SM_CYCAPTION), pDpi->ScaleY(17));

  for (int i = 0; i < 4; ++i) {
    wchar_t szKey[32];
    std::swprintf(szKey, 32, L"BorderActive%d", i);
    // CLR_NONE is the default for an absent key, and ResFrameFill then leaves that border line
    // out.
    m_clrBorderActive[i] = KTPIniColor(L"Window", szKey, CLR_NONE);
    std::swprintf(szKey, 32, L"BorderInactive%d", i);
    m_clrBorderInactive[i] = KTPIniColor(L"Window", szKey, CLR_NONE);
  }
  m_clrActiveCaptionText.SetCustomValue(KTPIniColor(L"Window", L"CaptionTextActive", CLR_NONE));
  m_clrInactiveCaptionText.SetCustomValue(KTPIniColor(L"Window", L"CaptionTextInActive", CLR_NONE));
  m_clrApplicationTitleText.SetCustomValue(KTPIniColor(L"Window", L"CaptionTextActiveTitle", CLR_NONE));
  m_bFlatFrame = KTPIniInt(L"Window", L"FlatFrame", 0);

  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  // On failure the caption font stays as it was; the colours and height above are already in
  // place.
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return;
  LOGFONTW lf = ncm.lfCaptionFont;
  lf.lfWeight = FW_NORMAL;
  if (m_pPaintManager) {
    if (m_pPaintManager->m_bClearTypeTextQuality && KTPSystemVersion()->IsWinXPOrGreater())
      lf.lfQuality = CLEARTYPE_QUALITY;
    // The preferred face is used only when it is installed; a name too long for lfFaceName is cut.
    if (m_pPaintManager->m_bUsePreferredFace && CKTPDrawHelpers::FontExists(m_pPaintManager->m_strPreferredFace))
      ::wcsncpy_s(lf.lfFaceName, LF_FACESIZE, m_pPaintManager->m_strPreferredFace, _TRUNCATE);
  }
  // A negative height is a character height in pixels, so the smaller number is the larger font:
  // at 96 DPI -9 becomes -11 and -12 stays. Zero or positive heights are left alone.
  if (lf.lfHeight < 0) lf.lfHeight = std::min(lf.lfHeight, static_cast<LONG>(-pDpi->ScaleY(11)));
  lf.lfCharSet = KTPResourceManager()->GetResourcesCharset();
  m_fntCaption.SetStandardFont(&lf);
}

void CKTPRibbonOffice2007FrameTheme::DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive,
                                                     CKTPRibbonBar* pRibbonBar) {
  CKTPFramePaintManager::DrawCaptionText(pDC, rcText, pSite, bActive, pRibbonBar);
}

void CKTPRibbonOffice2007FrameTheme::DrawCaptionText(CDC* pDC, CRect rcText, CWnd* pSite, BOOL bActive) {
  CKTPFramePaintManager::DrawCaptionText(pDC, rcText, pSite, bActive);
}
