// The markup-drawn frames' shared painting: the compatibility gate, the six
// border parts and the buffered caption.
#include "toolkit/commandbars/frame/markup/KTPRibbonMarkupFrameTheme.h"

#include <algorithm>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPResourceImages.h"

IMPLEMENT_DYNAMIC(CKTPRibbonMarkupFrameTheme, CKTPFramePaintManager)

CKTPRibbonMarkupFrameTheme::CKTPRibbonMarkupFrameTheme(CKTPPaintManager* pPaintManager)
    : CKTPFramePaintManager(pPaintManager) {}

// The match is exact and minds case, and a NULL name counts as empty. Ids 5 and 6 refuse every
// name, while ids outside the list accept any, even an empty one. With L"VisualStudio2012", id 14
// gives TRUE and id 16 gives FALSE.
BOOL CKTPRibbonMarkupFrameTheme::IsCompatible(int nThemeId, LPCWSTR lpszCompatibility) {
  const CString strCompatibility = lpszCompatibility ? lpszCompatibility : L"";
  auto is = [&strCompatibility](LPCWSTR lpszName) { return strCompatibility == lpszName; };
  switch (nThemeId) {
    case 5:
    case 6:
      return FALSE;
    case 12:
      return is(L"Office2013");
    case 13:
    case 14:
    case 15:
      return is(L"VisualStudio2012");
    case 16:
      return is(L"VisualStudio2015");
    case 17:
      return is(L"NativeWindows10");
    case 18:
      return is(L"VisualStudio2017");
    case 19:
      return is(L"VisualStudio2019");
    case 20:
      return is(L"VisualStudio2022");
    case 21:
      return is(L"NativeWindows11");
    default:
      return TRUE;
  }
}

// The side parts start where the parts beside the caption end. For a window (0, 0, 800, 600), a
// client (8, 31, 792, 592) and a side height of 23, the left caption part is (0, 31, 8, 54) and
// the left part (0, 54, 8, 592). A client shorter than the side height turns the left and right
// parts upside down, which counts as empty.
CRect CKTPRibbonMarkupFrameTheme::GetFramePartRect(int nPart, const CRect& rcWindow, const CRect& rcClient,
                                                   int nCaptionSide) {
  switch (nPart) {
    case FramePartTop:
      return CRect(rcWindow.left, rcWindow.top, rcWindow.right, rcClient.top);
    case FramePartLeft:
      return CRect(rcWindow.left, rcClient.top + nCaptionSide, rcClient.left, rcClient.bottom);
    case FramePartLeftCaption:
      return CRect(rcWindow.left, rcClient.top, rcClient.left, rcClient.top + nCaptionSide);
    case FramePartRight:
      return CRect(rcClient.right, rcClient.top + nCaptionSide, rcWindow.right, rcClient.bottom);
    case FramePartRightCaption:
      return CRect(rcClient.right, rcClient.top, rcWindow.right, rcClient.top + nCaptionSide);
    case FramePartBottom:
      return CRect(rcWindow.left, rcClient.bottom, rcWindow.right, rcWindow.bottom);
    default:
      return CRect(0, 0, 0, 0);
  }
}

// pHook must not be NULL. The part rectangles take no account of the caption, so DrawFrame cuts it
// out of the clip before calling.
void CKTPRibbonMarkupFrameTheme::DrawFrameBorders(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  const HWND hWndSite = pHook->GetSite();
  if (!pDC || !hWndSite) return;
  BOOL bActive = pHook->IsFrameActive();
  if (!bActive) {
    CKTPFrameShadow* pShadow = pHook->GetFrameShadow();
    // A press on a resizable shadow activates the shadow's window, and the frame would show its
    // inactive look at that moment. The handle is tested first so that a shadow without a window
    // does not match a thread without an active window.
    if (pShadow && pShadow->GetSafeHwnd() && pShadow->GetSafeHwnd() == ::GetActiveWindow()) bActive = TRUE;
  }
  CRect rcWindow, rcClient;
  GetSiteRects(hWndSite, rcWindow, rcClient);
  // The side parts beside the caption are one system caption tall, whatever
  // the frame's own caption height.
  const int nCaptionSide = ::GetSystemMetrics(SM_CYCAPTION);
  for (int nPart : {FramePartTop, FramePartLeftCaption, FramePartLeft, FramePartRightCaption, FramePartRight,
                    FramePartBottom}) {
    const CRect rc = GetFramePartRect(nPart, rcWindow, rcClient, nCaptionSide);
    if (rc.IsRectEmpty()) continue;
    CKTPMarkupThemePart* pPart = GetFramePart(nPart, bActive);
    if (pPart && pPart->IsLoaded())
      pPart->RenderMarkupCached(pDC, rc);
    else
      DrawMissingFramePart(pDC, nPart, rc, bActive);
  }
}

void CKTPRibbonMarkupFrameTheme::DrawMissingFramePart(CDC* pDC, int /*nPart*/, const CRect& rc, BOOL bActive) {
  if (pDC) pDC->FillSolidRect(rc, ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

// An id other than the three tested gets the close glyph. Pressed wins over selected, so a button
// that is both draws pushed and not hot.
void CKTPRibbonMarkupFrameTheme::DrawSystemCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                         BOOL bPressed) {
  if (!pDC || rc.IsRectEmpty()) return;
  UINT nKind = DFCS_CAPTIONCLOSE;
  if (nId == SC_MINIMIZE) nKind = DFCS_CAPTIONMIN;
  if (nId == SC_MAXIMIZE) nKind = DFCS_CAPTIONMAX;
  if (nId == SC_RESTORE) nKind = DFCS_CAPTIONRESTORE;
  // rc is a copy, so the margin stays local: a 20 by 20 button gets an 18 by 16 face.
  rc.DeflateRect(1, 2);
  ::DrawFrameControl(pDC->m_hDC, &rc, DFC_CAPTION,
                     nKind | (bPressed ? DFCS_PUSHED : 0) | (bSelected && !bPressed ? DFCS_HOT : 0));
}

// FALSE means nothing was drawn and the markup parts must do it; TRUE means the frame is finished,
// even without a visible caption. Without a paint manager the id is 0, which IsCompatible accepts
// whatever the resources say.
BOOL CKTPRibbonMarkupFrameTheme::DrawFrameWithoutStyle(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  const int nThemeId = m_pPaintManager ? m_pPaintManager->GetThemeId() : 0;
  if (IsCompatible(nThemeId, KTPIniString(L"Theme", L"Compatibility", L""))) return FALSE;
  const HWND hWndSite = pHook->GetSite();
  const BOOL bActive = pHook->IsFrameActive();
  CRect rcWindow, rcClient;
  GetSiteRects(hWndSite, rcWindow, rcClient);

  // Leaving out the client area lets one fill of the whole window colour just the frame. The saved
  // state brings the caller's clip back before the caption is drawn.
  const int nSaved = ::SaveDC(pDC->m_hDC);
  ::ExcludeClipRect(pDC->m_hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
  pDC->FillSolidRect(rcWindow, ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  ::RestoreDC(pDC->m_hDC, nSaved);
  if (!pHook->IsCaptionVisible()) return TRUE;

  CRect rcCaption = GetCaptionRect(pHook);
  if (rcCaption.IsRectEmpty()) return TRUE;
  ::DrawCaption(hWndSite, pDC->m_hDC, &rcCaption, DC_TEXT | DC_ICON | (bActive ? DC_ACTIVE : 0));
  if (CKTPControls* pButtons = pHook->GetCaptionButtons()) {
    for (int i = 0; i < pButtons->GetCount(); ++i) {
      CKTPControl* pButton = pButtons->GetAt(i);
      if (pButton && pButton->IsVisible())
        DrawSystemCaptionButton(pDC, pButton->GetRect(), pButton->GetID(), pButton->GetSelected(),
                                pButton->GetPressed());
    }
  }
  return TRUE;
}

void CKTPRibbonMarkupFrameTheme::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  const HWND hWndSite = pHook ? pHook->GetSite() : nullptr;
  if (!pDC || !hWndSite) return;
  if (DrawFrameWithoutStyle(pDC, pHook)) return;

  if (!pHook->IsCaptionVisible()) {
    DrawFrameBorders(pDC, pHook);
    return;
  }
  CRect rcCaption = GetCaptionRect(pHook);
  // The borders never paint over the caption: the clip is the window less
  // the caption, within the clip the DC already had, which comes back.
  CRect rcWindow;
  ::GetWindowRect(hWndSite, &rcWindow);
  // The border region starts at 0, 0 because drawing is in window coordinates. rgnOld is made
  // empty first, as GetClipRgn copies into a region that must already exist.
  CRgn rgnBorders, rgnCaption, rgnOld;
  if (rgnBorders.CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height()) &&
      rgnCaption.CreateRectRgnIndirect(&rcCaption) && rgnOld.CreateRectRgn(0, 0, 0, 0)) {
    const HRGN hBorders = static_cast<HRGN>(rgnBorders.GetSafeHandle());
    const HRGN hOld = static_cast<HRGN>(rgnOld.GetSafeHandle());
    ::CombineRgn(hBorders, hBorders, static_cast<HRGN>(rgnCaption.GetSafeHandle()), RGN_DIFF);
    // GetClipRgn answers 1 for a clip, 0 for none and -1 on failure; without a 1 the clip is
    // simply removed afterwards.
    const BOOL bHadClip = ::GetClipRgn(pDC->m_hDC, hOld) == 1;
    if (bHadClip) ::CombineRgn(hBorders, hBorders, hOld, RGN_AND);
    ::SelectClipRgn(pDC->m_hDC, hBorders);
    DrawFrameBorders(pDC, pHook);
    ::SelectClipRgn(pDC->m_hDC, bHadClip ? hOld : nullptr);
  }
  if (rcCaption.IsRectEmpty()) return;

  CKTPBufferDC buffer(pDC->m_hDC, rcCaption);
  // What the parts leave (all of it while they are empty) keeps what was
  // there, not the new buffer's black.
  buffer.BitBlt(rcCaption.left, rcCaption.top, rcCaption.Width(), rcCaption.Height(), pDC, rcCaption.left,
                rcCaption.top, SRCCOPY);
  CWnd* pSite = CWnd::FromHandle(hWndSite);
  // With DWM on, the pixels copied above stay as the background.
  if (!pHook->IsDwmEnabled()) DrawCaptionBackground(&buffer, rcCaption, pSite, pHook->IsFrameActive());
  DrawFrameIcon(&buffer, pHook, rcCaption);
  DrawCaptionButtons(&buffer, pHook, rcCaption);
  // Moved after the icon and the buttons have had the full rectangle, so just the text starts past
  // the left border.
  rcCaption.left += pHook->GetFrameBorder().left;
  DrawCaptionText(&buffer, rcCaption, pSite, pHook->IsFrameActive(), pHook->GetRibbonBar());
}
