/*
 * Paints a window's borders, client edge and caption from the skin's "WINDOW" class and metrics,
 * using facts the caller has gathered. A window without a full caption gets plain borders and
 * leaves early. Otherwise the order matters: the client edge comes first and shrinks the border
 * widths, the side and bottom pieces use those widths, and the caption follows with its
 * background, icon, buttons and text, where the icon and the buttons settle how much room the text
 * has.
 */
#include "toolkit/skin/images/KTPSkinNonClientFrame.h"

#include <vssym32.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinFrameParts.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"

namespace {

constexpr DWORD kBorderStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;
constexpr DWORD kBorderExStyles = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
// DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS
constexpr UINT kCaptionTextFormat = 0x8824;

}  // namespace

// A border-fill window class gets a one-pixel line in its own colour with a ring of the client
// brush inside it; every other case, including no class, takes the classic edge. The colour -1
// stands for "none given" and leaves the line out.
void KTPSkinDrawClientEdge(CDC* pDC, const CRect& rc, CKTPSkinManagerSchema* pSchema,
                           CKTPSkinManagerClass* pWindowSkinClass, HBRUSH hClientBrush) {
  if (!pDC || !pDC->m_hDC || !pSchema) return;
  CKTPSkinManagerMetrics* pMetrics = pSchema->GetMetrics();
  if (pWindowSkinClass && pWindowSkinClass->GetThemeEnumValue(0, 0, TMT_BGTYPE, BT_IMAGEFILE) == BT_BORDERFILL) {
    const COLORREF clrBorder = pWindowSkinClass->GetThemeColor(0, 0, TMT_BORDERCOLOR, static_cast<COLORREF>(-1));
    CRect rcEdge = rc;
    if (clrBorder != static_cast<COLORREF>(-1)) KTPSkinDrawBorder(pDC->m_hDC, &rcEdge, 1, clrBorder);
    rcEdge.DeflateRect(1, 1);
    // The outer line has already used one pixel of the edge, so an edge of 2 leaves a ring of 1,
    // and an edge of 1 leaves none.
    const int nWidth = (pMetrics ? pMetrics->m_cxEdge : ::GetSystemMetrics(SM_CXEDGE)) - 1;
    if (nWidth > 0 && hClientBrush) KTPSkinFillBorder(pDC->m_hDC, &rcEdge, nWidth, hClientBrush);
    return;
  }
  KTPSkinDrawClassicClientEdge(pDC, rc, pMetrics);
}

void KTPSkinDrawNonClientFrame(CDC* pDC, CKTPSkinManagerSchema* pSchema, const KTPSkinFrameFacts& f) {
  if (!pDC || !pDC->m_hDC || !pSchema) return;
  if (!(f.dwStyle & kBorderStyles) && !(f.dwExStyle & kBorderExStyles)) return;
  CKTPSkinManagerMetrics* pMetrics = pSchema->GetMetrics();
  const int W = f.szWindow.cx, H = f.szWindow.cy;
  if (W <= 0 || H <= 0) return;

  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole value is compared; testing for
  // any bit would take a window with only WS_BORDER for a captioned one.
  if ((f.dwStyle & WS_CAPTION) != WS_CAPTION) {
    CRect rc(0, 0, W, H);
    KTPSkinDrawFrameBorders(pDC, rc, f.dwStyle, f.dwExStyle, f.bActive, pMetrics);
    if (f.dwExStyle & WS_EX_CLIENTEDGE) KTPSkinDrawClientEdge(pDC, rc, pSchema, f.pWindowSkinClass, f.hClientBrush);
    return;
  }

  CKTPDpi* pDpi = KTPDpiHelper();
  int l = f.rcBorders.left, t = f.rcBorders.top, r = f.rcBorders.right, b = f.rcBorders.bottom;
  if (f.dwExStyle & WS_EX_CLIENTEDGE) {
    KTPSkinDrawClientEdge(
        pDC, CRect(l - pDpi->ScaleX(2), t - pDpi->ScaleY(2), W - r + pDpi->ScaleX(2), H - b + pDpi->ScaleY(2)), pSchema,
        f.pWindowSkinClass, f.hClientBrush);
    // The borders passed in include the client edge just drawn. Taking it off keeps the frame
    // pieces from painting over it: with a left border of 10 and a scaled edge of 2, the edge
    // starts at 8 and the left piece is 8 wide.
    l -= pDpi->ScaleX(2);
    r -= pDpi->ScaleX(2);
    t -= pDpi->ScaleY(2);
    b -= pDpi->ScaleY(2);
  }

  CKTPSkinManagerClass* pWindow = pSchema->GetClass(L"WINDOW");
  if (!pWindow) return;
  const BOOL bTool = (f.dwExStyle & WS_EX_TOOLWINDOW) != 0;
  const int nState = f.bActive ? 1 : 2;
  // The bottom piece spans the full width and owns the lower corners, so the sides stop above it.
  // For a 200 x 100 window with borders of 4 and a top of 30, the left piece is (0, 30, 4, 96) and
  // the bottom (0, 96, 200, 100).
  const CRect rcLeft(0, t, l, H - b), rcRight(W - r, t, W, H - b), rcBottom(0, H - b, W, H);
  pWindow->DrawThemeBackground(pDC, bTool ? WP_SMALLFRAMELEFT : WP_FRAMELEFT, nState, &rcLeft);
  pWindow->DrawThemeBackground(pDC, bTool ? WP_SMALLFRAMERIGHT : WP_FRAMERIGHT, nState, &rcRight);
  pWindow->DrawThemeBackground(pDC, bTool ? WP_SMALLFRAMEBOTTOM : WP_FRAMEBOTTOM, nState, &rcBottom);
  if (t <= 0) return;

  // The caption goes through a buffer, so that it does not flicker; the
  // buffer starts as what is there, so that key-coloured corners keep it.
  const CRect rcCaption(0, 0, W, t);
  CKTPBufferDC buffer(pDC->m_hDC, rcCaption);
  // Without a buffer the caption is drawn straight into the target.
  CDC* pCaptionDC = buffer.m_hDC ? static_cast<CDC*>(&buffer) : pDC;
  if (buffer.m_hDC) ::BitBlt(buffer.m_hDC, 0, 0, W, t, pDC->m_hDC, 0, 0, SRCCOPY);
  // The minimized state wins over the maximized one, and both win over the tool window's small
  // caption.
  const int nCaptionPart = (f.dwStyle & WS_MINIMIZE)   ? WP_MINCAPTION
                           : (f.dwStyle & WS_MAXIMIZE) ? WP_MAXCAPTION
                           : bTool                     ? WP_SMALLCAPTION
                                                       : WP_CAPTION;
  pWindow->DrawThemeBackground(pCaptionDC, nCaptionPart, nState, &rcCaption);

  const int v =
      KTPSkinGetWindowBorderCount(pMetrics, f.dwStyle, f.dwExStyle, TRUE) - (pMetrics ? pMetrics->m_cyBorder : 1);
  int nTextStart = l + pDpi->ScaleX(2);
  HICON hIcon = (!bTool && (f.dwStyle & WS_SYSMENU) && f.hWnd) ? KTPSkinGetWindowIcon(f.hWnd, TRUE) : nullptr;
  if (hIcon) {
    const int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
    // Centres the icon between v and the caption's bottom: t = 30, v = 4 and a 16-pixel icon give
    // y = 9, with 5 pixels free on either side.
    const int y = (t - v - cyIcon) / 2 + v;
    // Icons keep their orientation in a right-to-left caption.
    const DWORD dwLayout = CKTPDrawHelpers::GetLayout(pCaptionDC);
    if (dwLayout & LAYOUT_RTL) CKTPDrawHelpers::SetContextRTL(pCaptionDC, dwLayout | LAYOUT_BITMAPORIENTATIONPRESERVED);
    ::DrawIconEx(pCaptionDC->m_hDC, nTextStart, y, hIcon, cxIcon, cyIcon, 0, nullptr, DI_NORMAL);
    // The buttons and text that follow need the original layout back.
    if (dwLayout & LAYOUT_RTL) CKTPDrawHelpers::SetContextRTL(pCaptionDC, dwLayout);
    nTextStart += cxIcon;
  }
  // The buttons are drawn before the text because their callback returns the x where the text must
  // end; without a callback the text runs to the right border.
  const int nTextEnd = f.drawCaptionButtons ? f.drawCaptionButtons(pCaptionDC) : W - r;

  const COLORREF clrText = pMetrics ? pMetrics->GetColor(f.bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)
                                    : ::GetSysColor(f.bActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
  HFONT hFont = pMetrics ? static_cast<HFONT>(bTool ? pMetrics->m_fntSmCaption : pMetrics->m_fntCaption) : nullptr;
  HGDIOBJ hOldFont = hFont ? ::SelectObject(pCaptionDC->m_hDC, hFont) : nullptr;
  const COLORREF clrOldText = pCaptionDC->SetTextColor(clrText);
  UINT nFormat = kCaptionTextFormat | f.nExtraTextFormat;
  if (f.dwExStyle & WS_EX_RIGHT) nFormat |= DT_RIGHT;
  if (f.dwExStyle & WS_EX_RTLREADING) nFormat |= DT_RTLREADING;
  const CRect rcText(nTextStart, pDpi->ScaleX(1) + v, nTextEnd, t);
  // A narrow window can leave no room between the icon and the buttons, and then the text is
  // skipped.
  if (!f.strText.IsEmpty() && rcText.right > rcText.left)
    pWindow->DrawThemeText(pCaptionDC, bTool ? WP_SMALLCAPTION : WP_CAPTION, nState, f.strText, nFormat, &rcText);
  // The context may be the caller's own when there is no buffer, so its text colour and font are
  // put back.
  pCaptionDC->SetTextColor(clrOldText);
  if (hOldFont) ::SelectObject(pCaptionDC->m_hDC, hOldFont);
}
