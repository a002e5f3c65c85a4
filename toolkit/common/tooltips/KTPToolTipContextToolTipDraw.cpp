// CKTPToolTipContextToolTip: the tool's text, the base layout (title, image,
// word-wrapped body inside the inset) and painting.
#include <algorithm>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipScale.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"

// ---- text, layout and painting --------------------------------------------------------

CString CKTPToolTipContextToolTip::GetToolText(KTPTOOLTIPTOOL* pTool) {
  if (pTool == nullptr) return CString();
  // The owner is asked for callback text only once per tool. The answer is stored in the tool and
  // the callback flag cleared, so sizing asks and later calls, such as those from painting, get
  // the stored string.
  if (pTool->bTextCallback) {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = pTool->uId;
    info.hdr.code = TTN_NEEDTEXTW;
    // The answer may be written into szText, or lpszText may be pointed elsewhere. That is why the
    // text is read back through lpszText.
    info.lpszText = info.szText;
    info.uFlags = pTool->uFlags;
    ::SendMessageW(pTool->hWnd, WM_NOTIFY, pTool->uId, reinterpret_cast<LPARAM>(&info));
    CString strText;
    // A value up to 0xFFFF is no pointer but a string resource id, to be loaded from info.hinst. A
    // null answer matches neither branch and leaves the text empty.
    if (reinterpret_cast<ULONG_PTR>(info.lpszText) > 0xFFFF) {
      strText = info.lpszText;
    } else if (info.lpszText != nullptr) {
      CKTPResourceManager::LoadStringFromModule(info.hinst,
                                                static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)), strText);
    }
    // Only callback text is stripped here. Text already stored in the tool is returned as it
    // stands.
    if (!(m_pContext->GetTipStyles() & TTS_NOPREFIX)) CKTPDrawHelpers::StripMnemonics(strText);
    // The record may have been deleted by the answer (deferred while sizing).
    pTool->strText = strText;
    pTool->bTextCallback = FALSE;
  }
  return pTool->strText;
}

// The result is four edge widths held in a CRect, not a rectangle with a position. Callers add
// left to right and top to bottom, or pass the four to DeflateRect. The context's margin is taken
// as it is; only the 3 units of padding are scaled.
CRect CKTPToolTipContextToolTip::GetInset() const {
  const CRect& rcMargin = m_pContext->GetMargin();
  return CRect(rcMargin.left + TipScaleX(3), rcMargin.top + TipScaleY(3), rcMargin.right + TipScaleX(3),
               rcMargin.bottom + TipScaleY(3));
}

int CKTPToolTipContextToolTip::GetMaxWidth() const { return m_pContext->GetMaxTipWidth(); }

BOOL CKTPToolTipContextToolTip::IsToolRTL(KTPTOOLTIPTOOL* pTool) const {
  return pTool != nullptr && (::GetWindowLongPtrW(pTool->hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// Measuring and drawing both take their flags from here, so that lines break at the same places in
// both. DT_NOPREFIX keeps an ampersand still in the text from being drawn as an underline.
UINT CKTPToolTipContextToolTip::GetDrawTextFormat(KTPTOOLTIPTOOL* pTool) const {
  UINT nFormat = DT_NOPREFIX | DT_EXPANDTABS | KTPGetDrawTextRtlFlags();
  if (IsToolRTL(pTool)) nFormat |= DT_RIGHT | DT_RTLREADING;
  return nFormat;
}

CSize CKTPToolTipContextToolTip::GetImageSize() {
  if (m_pImage == nullptr) return CSize(0, 0);
  CKTPDpi* pDpi = KTPDpiHelper();
  const BOOL bIconScaling = m_pContext ? m_pContext->IsIconScaling() : pDpi->IsIconScaling();
  // An image of a fixed size starts from its own extent, enlarged only when icon scaling is on.
  if (m_pImage->GetKind() != CKTPImageManagerIcon::kindVector) {
    const CSize sz = m_pImage->GetExtent();
    return bIconScaling ? pDpi->ScaleSize(sz) : sz;
  }
  // A vector image has no size of its own: the context's small or large
  // size when set, else the system's icon size.
  const BOOL bSmall = m_pContext && m_pContext->GetImageSizeKind() == 0;
  if (m_pContext) {
    const SIZE szSet = bSmall ? m_pContext->GetSmallImageSize() : m_pContext->GetLargeImageSize();
    // A size set on the context is scaled whatever the icon scaling setting is. Both sides must be
    // positive, else the system's size is used.
    if (szSet.cx > 0 && szSet.cy > 0) return pDpi->ScaleSize(szSet);
  }
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  const CSize sz =
      bSmall ? CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon) : CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon);
  // The system's icon sizes count as already scaled, so turning icon scaling off means dividing
  // the scale out again.
  return bIconScaling ? sz : pDpi->UnscaleSize(sz);
}

void CKTPToolTipContextToolTip::DrawImage(CDC* pDC, CPoint pt, CSize sz) {
  if (m_pImage != nullptr && pDC != nullptr) m_pImage->Draw(pDC, pt, sz);
}

CSize CKTPToolTipContextToolTip::GetToolSize(KTPTOOLTIPTOOL* pTool) { return GetBaseToolSize(pTool); }

// DrawBaseContent repeats this arithmetic when it places the parts, so a distance changed here
// must be changed there too. Empty text gives 0 x 0 even when a title or an image is set.
CSize CKTPToolTipContextToolTip::GetBaseToolSize(KTPTOOLTIPTOOL* pTool) {
  const CString strText = GetToolText(pTool);
  if (strText.IsEmpty()) return CSize(0, 0);
  CClientDC dc(this);
  CFont* pOldFont = dc.SelectObject(static_cast<CFont*>(m_pContext->GetFont()));
  const CRect rcInset = GetInset();
  const int nInsetX = rcInset.left + rcInset.right;
  const int nInsetY = rcInset.top + rcInset.bottom;
  const int nMaxWidth = GetMaxWidth();
  const UINT nFormat = GetDrawTextFormat(pTool);

  CSize szTitle(0, 0);
  int nTitleBlock = 0;
  const BOOL bTitle = !m_strTitle.IsEmpty();
  if (bTitle) {
    dc.SelectObject(static_cast<CFont*>(m_pContext->GetTitleFont()));
    CRect rcTitle(0, 0, 0, 0);
    dc.DrawText(m_strTitle, &rcTitle, DT_CALCRECT | DT_SINGLELINE | nFormat);
    dc.SelectObject(static_cast<CFont*>(m_pContext->GetFont()));
    szTitle = CSize(rcTitle.Width() + TipScaleX(4), rcTitle.Height());
    // At scale 1 the title adds its height plus 20. Drawing starts the body 12 below the title's
    // height, which leaves 8 under the body.
    nTitleBlock = rcTitle.Height() + 2 * TipScaleY(10);
  }

  const CSize szImage = GetImageSize();
  int nIndent = 0;
  // A tall image stands beside the body and indents it. A small one goes on the title's line and
  // widens the title, or indents the body when there is no title.
  if (szImage.cx > 0) {
    if (szImage.cy > TipScaleY(16))
      nIndent = szImage.cx + TipScaleX(5);
    else if (bTitle)
      szTitle.cx += TipScaleX(1) + szImage.cx;
    else
      nIndent = szImage.cx + TipScaleX(3);
  }

  int nWrapWidth = nMaxWidth - nInsetX;
  // For example, at scale 1 with no margin, a maximum of 300 leaves 294 inside the inset. A
  // shorter title takes 10 + 15 off for the body's side gaps, giving 269, and a 32 x 32 image a
  // further 37, giving 232.
  if (bTitle) nWrapWidth = std::max(static_cast<int>(szTitle.cx), nMaxWidth - nInsetX) - TipScaleX(10) - TipScaleX(15);
  nWrapWidth -= nIndent;
  // Insets and indents can use up the whole maximum, so the measuring rectangle is kept at least 1
  // wide.
  CRect rcText(0, 0, std::max(nWrapWidth, 1), 0);
  dc.DrawText(strText, &rcText, DT_CALCRECT | DT_WORDBREAK | nFormat);
  dc.SelectObject(pOldFont);

  int cy = std::max(static_cast<int>(szImage.cy), rcText.Height());
  // The measured text width counts here, not the wrap width, so a short text makes a narrow tip.
  int cx = rcText.Width() + nIndent;
  if (bTitle) {
    cy += nTitleBlock;
    cx = std::max(static_cast<int>(szTitle.cx), rcText.Width() + nIndent + TipScaleX(10) + TipScaleX(15));
  }
  return CSize(cx + nInsetX, cy + nInsetY);
}

void CKTPToolTipContextToolTip::DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) {
  DrawBaseContent(pDC, pTool, rc);
}

// Works inward from the tip's rectangle: each part drawn moves the edges of rc, and the body gets
// what is left. The order of title, image and body therefore matters.
void CKTPToolTipContextToolTip::DrawBaseContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) {
  const CString strText = GetToolText(pTool);
  const CRect rcInset = GetInset();
  rc.DeflateRect(rcInset.left, rcInset.top, rcInset.right, rcInset.bottom);
  const BOOL bRTL = IsToolRTL(pTool);
  const UINT nFormat = GetDrawTextFormat(pTool);
  const CSize szImage = GetImageSize();
  const BOOL bLargeImage = szImage.cx > 0 && szImage.cy > TipScaleY(16);
  const BOOL bSmallImage = szImage.cx > 0 && !bLargeImage;

  if (!m_strTitle.IsEmpty()) {
    CRect rcTitle(rc.left + TipScaleX(2), rc.top + TipScaleY(2), rc.right - TipScaleX(2), rc.bottom);
    if (bSmallImage) {
      // Under right-to-left layout the image sits at the right end of the title's line, and the
      // title gives way on that side.
      const CPoint ptImage(bRTL ? rcTitle.right - szImage.cx : rcTitle.left, rcTitle.top);
      DrawImage(pDC, ptImage, szImage);
      if (bRTL)
        rcTitle.right -= szImage.cx + TipScaleX(1);
      else
        rcTitle.left += szImage.cx + TipScaleX(1);
    }
    CFont* pOld = pDC->SelectObject(static_cast<CFont*>(m_pContext->GetTitleFont()));
    // rcTitle reaches down to the bottom of the content, so the title's height has to be measured
    // in a rectangle of its own.
    CRect rcMeasure(0, 0, 0, 0);
    pDC->DrawText(m_strTitle, &rcMeasure, DT_CALCRECT | DT_SINGLELINE | nFormat);
    pDC->DrawText(m_strTitle, &rcTitle, DT_SINGLELINE | nFormat);
    pDC->SelectObject(pOld);
    rc.top += rcMeasure.Height() + TipScaleY(12);
    // The gap of 10 belongs to the side where reading starts and the 15 to the far side, so they
    // change places for right-to-left text.
    if (bRTL) {
      rc.right -= TipScaleX(10);
      rc.left += TipScaleX(15);
    } else {
      rc.left += TipScaleX(10);
      rc.right -= TipScaleX(15);
    }
  }
  // A small image was already drawn on the title's line if there is a title; this test keeps it
  // from being drawn twice.
  if (bLargeImage || (bSmallImage && m_strTitle.IsEmpty())) {
    const int nIndent = szImage.cx + (bLargeImage ? TipScaleX(5) : TipScaleX(3));
    const CPoint ptImage(bRTL ? rc.right - szImage.cx : rc.left, rc.top);
    DrawImage(pDC, ptImage, szImage);
    if (bRTL)
      rc.right -= nIndent;
    else
      rc.left += nIndent;
  }
  pDC->DrawText(strText, &rc, DT_WORDBREAK | nFormat);
}

void CKTPToolTipContextToolTip::DrawFrame(CDC* pDC, CRect rc, COLORREF clrFrame) {
  pDC->Draw3dRect(&rc, clrFrame, clrFrame);
}

void CKTPToolTipContextToolTip::DrawBaseBackground(CDC* pDC, CRect rc) {
  pDC->FillSolidRect(&rc, m_pContext->GetTipBackColor());
  if (m_pContext->GetTipStyles() & KTP_TTS_3DFRAME)
    pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0));
  else
    DrawFrame(pDC, rc, m_pContext->GetBorderColor());
  pDC->SetTextColor(m_pContext->GetTipTextColor());
}

void CKTPToolTipContextToolTip::DrawBackground(CDC* pDC, KTPTOOLTIPTOOL*, CRect rc) { DrawBaseBackground(pDC, rc); }

void CKTPToolTipContextToolTip::OnVisibleChanged(BOOL) {}

void CKTPToolTipContextToolTip::OnPaint() {
  CPaintDC dc(this);
  OnPrintClient(&dc);
}

// Painting and print requests share this path. SaveDC and RestoreDC bracket it, so the caller's DC
// gets back its font, colours and background mode.
void CKTPToolTipContextToolTip::OnPrintClient(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  const int nSaved = ::SaveDC(pDC->GetSafeHdc());
  DrawBackground(pDC, &m_shownTool, rc);
  // The colour is set again after DrawBackground, so that DrawContent starts with the tip's text
  // colour whatever the background step left selected.
  pDC->SetTextColor(m_pContext->GetTipTextColor());
  pDC->SetBkMode(TRANSPARENT);
  pDC->SelectObject(static_cast<CFont*>(m_pContext->GetFont()));
  DrawContent(pDC, &m_shownTool, rc);
  ::RestoreDC(pDC->GetSafeHdc(), nSaved);
}
