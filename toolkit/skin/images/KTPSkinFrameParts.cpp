/*
 * Works out and paints the parts of a window frame: border thickness, caption buttons, icon,
 * borders and client edge. KTPSkinGetWindowBorderCount turns window styles into border units, and
 * both the button layout and the border painting build on it, so a change there moves both. The
 * layout takes its button size from KTPSkinGetCaptionButtonSize, except for tool windows.
 * Functions that take metrics accept null: the layout and the painting then use system sizes and
 * colours, while the count leaves out the sizing border.
 */
#include "toolkit/skin/images/KTPSkinFrameParts.h"

#include <vssym32.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinImage.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

// Adds up the edge, the caption or plain border, and the sizing border. Before DPI scaling, a
// captioned sizable window with WS_EX_WINDOWEDGE and a skin border size of 4 gives 2 + 2 + 4 = 8.
int KTPSkinGetWindowBorderCount(const CKTPSkinManagerMetrics* pMetrics, DWORD dwStyle, DWORD dwExStyle, BOOL bCount) {
  if (!bCount) return 0;
  CKTPDpi* pDpi = KTPDpiHelper();
  int n = (dwExStyle & WS_EX_WINDOWEDGE) ? pDpi->ScaleX(2) : (dwExStyle & WS_EX_STATICEDGE) ? pDpi->ScaleX(1) : 0;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be present; a plain
  // non-zero test would take a bordered window for a captioned one.
  if ((dwStyle & WS_CAPTION) == WS_CAPTION || (dwExStyle & WS_EX_DLGMODALFRAME))
    n += pDpi->ScaleX(2);
  else if (dwStyle & WS_BORDER)
    n += 1;
  if ((dwStyle & WS_THICKFRAME) && pMetrics) n += pMetrics->m_nBorderSize;
  return n;
}

// Gives the button the shape of one frame of the skin's close-button image, scaled to nHeight. It
// falls back to a square when the skin has no usable image.
CSize KTPSkinGetCaptionButtonSize(CKTPSkinManagerClass* pWindowClass, int nHeight) {
  const CSize square(nHeight, nHeight);
  if (!pWindowClass || !pWindowClass->GetImages()) return square;
  if (pWindowClass->GetThemeEnumValue(WP_CLOSEBUTTON, 1, TMT_BGTYPE, BT_IMAGEFILE) != BT_IMAGEFILE) return square;
  const CString strFile = pWindowClass->GetThemeString(WP_CLOSEBUTTON, 1, TMT_IMAGEFILE);
  if (strFile.IsEmpty()) return square;
  CKTPSkinImage* pImage = pWindowClass->GetImages()->LoadFile(pWindowClass->GetSchema()->GetImageSource(), strFile);
  if (!pImage) return square;
  // At least 1, because the count divides the strip's width or height below.
  const int nCount = std::max(1, pWindowClass->GetThemeInt(WP_CLOSEBUTTON, 1, TMT_IMAGECOUNT, 1));
  const BOOL bHorizontal =
      pWindowClass->GetThemeEnumValue(WP_CLOSEBUTTON, 1, TMT_IMAGELAYOUT, IL_HORIZONTAL) == IL_HORIZONTAL;
  const int w = bHorizontal ? pImage->GetWidth() / nCount : pImage->GetWidth();
  const int fh = bHorizontal ? pImage->GetHeight() : pImage->GetHeight() / nCount;
  // A strip with frames of no height has no shape to follow.
  if (fh <= 0) return square;
  // A 30 x 20 frame at height 18 becomes 2 + 27 = 29 wide: the scaled width plus four times the
  // excess of width over height, relative to the height. For a square frame the first term is 0.
  return CSize(::MulDiv(w - fh, 4, fh) + ::MulDiv(w, nHeight, fh), nHeight);
}

// Places the buttons from right to left, button 0 at the far right, and returns the left edge of
// the last one, where the room for the caption text ends. An empty drawButton just measures.
int KTPSkinLayoutCaptionButtons(CKTPSkinManagerClass* pWindowClass, const CKTPSkinManagerMetrics* pMetrics,
                                const CSize& szWindow, const CRect& rcBorders, DWORD dwStyle, DWORD dwExStyle,
                                int nButtons, const std::function<void(int nButton, const CRect& rc)>& drawButton) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cxBorder = pMetrics ? pMetrics->m_cxBorder : ::GetSystemMetrics(SM_CXBORDER);
  const int cxEdge = pMetrics ? pMetrics->m_cxEdge : ::GetSystemMetrics(SM_CXEDGE);
  const int nBorderSize = pMetrics ? pMetrics->m_nBorderSize : 0;
  CRect rc(0, 0, szWindow.cx, szWindow.cy);
  const int t = KTPSkinGetWindowBorderCount(pMetrics, dwStyle, dwExStyle, TRUE) * cxBorder;
  // A maximized window's frame lies partly off the screen: the buttons sit
  // where its visible caption is.
  if ((dwStyle & WS_MAXIMIZE) && rcBorders.left > 6) {
    // With t = 4, a left border of 8 and no client edge, d is -4, so InflateRect shrinks the
    // rectangle by 4 on each side.
    const int d = ((dwExStyle & WS_EX_CLIENTEDGE) ? cxEdge : 0) + t - rcBorders.left;
    rc.InflateRect(d, d);
  }
  const int c = rcBorders.top - rc.top;
  int y0 = (dwExStyle & (WS_EX_WINDOWEDGE | WS_EX_STATICEDGE)) ? 1 : 0;
  if (dwStyle & WS_THICKFRAME) y0 += (pDpi->ScaleY(1) + nBorderSize) / 2;
  int h = c - t - pDpi->ScaleY(5);
  if (dwExStyle & WS_EX_CLIENTEDGE) {
    h -= pDpi->ScaleY(2);
    y0 -= pDpi->ScaleY(1);
  }
  // No height is left for a button: drawButton is not called, and the result is the same as for
  // zero buttons.
  if (h <= 0) return rc.right - t;
  const CSize size = (dwExStyle & WS_EX_TOOLWINDOW) ? CSize(h, h) : KTPSkinGetCaptionButtonSize(pWindowClass, h);
  const int nGap = pDpi->ScaleX(2);
  CRect rcButton;
  rcButton.right = rc.right - t - nGap;
  rcButton.left = rcButton.right - size.cx;
  rcButton.top = rc.top + (c - size.cy) / 2 + y0;
  rcButton.bottom = rcButton.top + size.cy;
  for (int i = 0; i < nButtons; ++i) {
    if (drawButton) drawButton(i, rcButton);
    rcButton.OffsetRect(-(size.cx + nGap), 0);
  }
  // The loop has already moved one step past the last button, so adding the gap back gives that
  // button's left edge.
  return rcButton.right + nGap;
}

// Tries the window's small icon, its big icon and the class's small icon, in that order. With
// bCheck, tool windows and windows without a system menu get null at once. The caller must not
// destroy the icon, which belongs to the window or its class or is shared by the system.
HICON KTPSkinGetWindowIcon(HWND hWnd, BOOL bCheck) {
  if (!::IsWindow(hWnd)) return nullptr;
  const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE));
  const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE));
  if (bCheck && ((dwExStyle & WS_EX_TOOLWINDOW) || !(dwStyle & WS_SYSMENU))) return nullptr;
  if (HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0))) return hIcon;
  if (HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0))) return hIcon;
  if (HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICONSM))) return hIcon;
  if ((dwStyle & WS_CAPTION) == WS_DLGFRAME || (dwExStyle & WS_EX_DLGMODALFRAME)) return nullptr;
  DWORD_PTR dwResult = 0;
  // Waits 100 ms at most for the window to answer; a timeout or a zero answer leads to the stock
  // icon.
  if (::SendMessageTimeoutW(hWnd, WM_QUERYDRAGICON, 0, 0, SMTO_NORMAL, 100, &dwResult) && dwResult)
    return reinterpret_cast<HICON>(dwResult);
  return ::LoadIconW(nullptr, IDI_WINLOGO);
}

// Paints from the outside in and shrinks rc past each border drawn, so the caller gets back the
// area inside them. The first matching style picks the outer edge; a sizing or plain border may
// follow.
void KTPSkinDrawFrameBorders(CDC* pDC, CRect& rc, DWORD dwStyle, DWORD dwExStyle, BOOL bActive,
                             const CKTPSkinManagerMetrics* pMetrics) {
  if (!pDC || !pDC->m_hDC) return;
  const CRect rcOuter = rc;
  auto color = [pMetrics](int nIndex) {
    const COLORREF clr = pMetrics ? pMetrics->GetColor(nIndex) : static_cast<COLORREF>(-1);
    return clr != static_cast<COLORREF>(-1) ? clr : ::GetSysColor(nIndex);
  };
  auto frame = [&](int cx, int cy, COLORREF clr) {
    if (cx <= 0 && cy <= 0) return;
    KTPSkinDrawBorder(pDC->m_hDC, &rc, cx, cy, clr);
    rc.DeflateRect(cx, cy);
  };
  if (dwExStyle & WS_EX_WINDOWEDGE) {
    KTPSkinDrawEdge(pDC->m_hDC, &rc, EDGE_RAISED, BF_RECT | BF_ADJUST, pMetrics);
  } else if (dwExStyle & WS_EX_STATICEDGE) {
    KTPSkinDrawEdge(pDC->m_hDC, &rc, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST, pMetrics);
  } else if ((dwStyle & WS_CAPTION) == WS_CAPTION || (dwExStyle & WS_EX_DLGMODALFRAME)) {
    constexpr DWORD kEdges = WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
    frame(1, 1, color((dwExStyle & kEdges) || (dwStyle & WS_DLGFRAME) ? COLOR_BTNFACE : COLOR_WINDOWFRAME));
  }
  const int cxBorder = pMetrics ? pMetrics->m_cxBorder : ::GetSystemMetrics(SM_CXBORDER);
  const int cyBorder = pMetrics ? pMetrics->m_cyBorder : ::GetSystemMetrics(SM_CYBORDER);
  if (dwStyle & WS_THICKFRAME) {
    const int nSize = pMetrics ? pMetrics->m_nBorderSize : ::GetSystemMetrics(SM_CXFRAME);
    frame(nSize, nSize, color(COLOR_BTNFACE));
  } else if ((dwStyle & WS_BORDER) && !(dwStyle & WS_DLGFRAME)) {
    // The border units count the edges drawn above too: the plain border
    // takes what is left of them, so that it never reaches into the client
    // area the frame's borders leave.
    const int n = KTPSkinGetWindowBorderCount(pMetrics, dwStyle, dwExStyle, TRUE);
    // Take WS_EX_STATICEDGE with WS_BORDER, unscaled, and borders of 1: n is 2 and the static edge
    // has used 1, so 1 is left. The floor of 0 keeps DeflateRect from growing the rectangle when
    // the edges used more.
    const int cx = std::max<int>(0, n * cxBorder - (rc.left - rcOuter.left));
    const int cy = std::max<int>(0, n * cyBorder - (rc.top - rcOuter.top));
    frame(cx, cy, color(bActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  }
}

// Draws two sunken rings, each 1 pixel wide whatever the metrics' border sizes are, so the edge
// takes 2 pixels per side. It works on a copy and leaves rc as it was.
void KTPSkinDrawClassicClientEdge(CDC* pDC, const RECT& rc, const CKTPSkinManagerMetrics* pMetrics) {
  if (!pDC || !pDC->m_hDC) return;
  const COLORREF clrShadow = pMetrics ? pMetrics->m_clrEdgeShadow : ::GetSysColor(COLOR_3DSHADOW);
  const COLORREF clrHighLight = pMetrics ? pMetrics->m_clrEdgeHighLight : ::GetSysColor(COLOR_3DHILIGHT);
  const COLORREF clrDkShadow = pMetrics ? pMetrics->m_clrEdgeDkShadow : ::GetSysColor(COLOR_3DDKSHADOW);
  const COLORREF clrLight = pMetrics ? pMetrics->m_clrEdgeLight : ::GetSysColor(COLOR_3DLIGHT);
  CRect rcEdge(rc);
  pDC->Draw3dRect(&rcEdge, clrShadow, clrHighLight);
  rcEdge.DeflateRect(1, 1);
  pDC->Draw3dRect(&rcEdge, clrDkShadow, clrLight);
}
