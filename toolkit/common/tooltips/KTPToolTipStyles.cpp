/*
 * Sizes and paints the tooltip looks. GetToolSize measures the text with the context's fonts and
 * answers an outer size with the insets included, and DrawContent takes the same insets off again,
 * so a spacing changed in one must change in the other. DrawBackground fills, frames and sets the
 * text colour. The rich-text and markup looks also keep state between the two steps: GetToolSize
 * loads the renderer or parses the element that DrawContent then paints, so a tool has to be
 * measured before it is drawn.
 */
#include "toolkit/common/tooltips/KTPToolTipStyles.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/tooltips/KTPToolTipScale.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/core/KTPMarkup.h"

// ---- Luna -------------------------------------------------------------------------

void CKTPToolTipContext::CLunaToolTip::GetColors(int nSystemTheme, COLORREF clrBack, COLORREF* pclrFrom,
                                                 COLORREF* pclrTo, COLORREF* pclrFrame) {
  // The named themes share one gradient and differ only in the frame. clrBack counts only in the
  // default case, which runs from that colour to white inside a black frame.
  switch (nSystemTheme) {
    case ktpSystemThemeBlue:
    case ktpSystemThemeRoyale:
    case ktpSystemThemeAero:
      *pclrFrom = RGB(255, 212, 151);
      *pclrTo = RGB(255, 242, 200);
      *pclrFrame = RGB(0, 0, 128);
      break;
    case ktpSystemThemeOlive:
      *pclrFrom = RGB(255, 212, 151);
      *pclrTo = RGB(255, 242, 200);
      *pclrFrame = RGB(63, 93, 56);
      break;
    case ktpSystemThemeSilver:
      *pclrFrom = RGB(255, 212, 151);
      *pclrTo = RGB(255, 242, 200);
      *pclrFrame = RGB(75, 75, 111);
      break;
    default:
      *pclrFrom = clrBack;
      *pclrTo = RGB(255, 255, 255);
      *pclrFrame = RGB(0, 0, 0);
      break;
  }
}

void CKTPToolTipContext::CLunaToolTip::DrawBackground(CDC* pDC, KTPTOOLTIPTOOL*, CRect rc) {
  COLORREF clrFrom, clrTo, clrFrame;
  GetColors(KTPColorManager()->GetCurrentSystemTheme(), m_pContext->GetTipBackColor(), &clrFrom, &clrTo, &clrFrame);
  CKTPDrawHelpers::GradientFill(pDC, &rc, clrFrom, clrTo, FALSE);
  DrawFrame(pDC, rc, clrFrame);
  pDC->SetTextColor(m_pContext->GetTipTextColor());
}

// ---- Office -------------------------------------------------------------------------

void CKTPToolTipContext::COfficeToolTip::DrawBackground(CDC* pDC, KTPTOOLTIPTOOL*, CRect rc) {
  // Gradient and frame are fixed here whatever the system theme or the context's back colour; only
  // the text colour comes from the context.
  CKTPDrawHelpers::GradientFill(pDC, &rc, kLight, kDark, FALSE);
  DrawFrame(pDC, rc, kBorder);
  pDC->SetTextColor(m_pContext->GetTipTextColor());
}

// ---- Office 2013 ----------------------------------------------------------------------

CRect CKTPToolTipContext::COffice2013ToolTip::GetInset2013() const {
  // The CRect returned holds four edge widths, not a position, so callers add left to right and
  // top to bottom. With no margin at 96 DPI that is 5 on each side without a title, and 12 across
  // and 7 down with one.
  const CRect& rcMargin = m_pContext->GetMargin();
  if (GetTitle().IsEmpty()) {
    return CRect(rcMargin.left + TipScaleX(5), rcMargin.top + TipScaleY(5), rcMargin.right + TipScaleX(5),
                 rcMargin.bottom + TipScaleY(5));
  }
  return CRect(rcMargin.left + TipScaleX(12), rcMargin.top + TipScaleY(7), rcMargin.right + TipScaleX(12),
               rcMargin.bottom + TipScaleY(7));
}

CSize CKTPToolTipContext::COffice2013ToolTip::GetToolSize(KTPTOOLTIPTOOL* pTool) {
  const CString strText = GetToolText(pTool);
  // Empty text gives a zero size even when a title is set.
  if (strText.IsEmpty()) return CSize(0, 0);
  const CRect rcInset = GetInset2013();
  const int nInsetX = rcInset.left + rcInset.right;
  const int nInsetY = rcInset.top + rcInset.bottom;
  const int nMaxWidth = GetMaxWidth();
  const UINT nFormat = GetDrawTextFormat(pTool);
  CClientDC dc(this);
  // Selected even without a title, so that pOld holds the DC's own font, which goes back in once
  // both measurements are done.
  CFont* pOld = dc.SelectObject(static_cast<CFont*>(m_pContext->GetTitleFont()));
  CSize szTitle(0, 0);
  if (!GetTitle().IsEmpty()) {
    CRect rcTitle(0, 0, nMaxWidth, 0);
    dc.DrawText(GetTitle(), &rcTitle, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | nFormat);
    // The measured width can exceed the limit, hence the cap; DrawContent shortens such a title
    // with an ellipsis. The gap below the title is counted into its height.
    szTitle = CSize(std::min(rcTitle.Width(), nMaxWidth), rcTitle.Height() + TipScaleY(6));
  }
  dc.SelectObject(static_cast<CFont*>(m_pContext->GetFont()));
  // At least 1, so insets wider than the maximum width never give a negative wrapping width.
  CRect rcText(0, 0, std::max(nMaxWidth - nInsetX, 1), 0);
  dc.DrawText(strText, &rcText, DT_CALCRECT | DT_WORDBREAK | nFormat);
  dc.SelectObject(pOld);
  // For example, at 96 DPI with no margin, a title of 80 x 15 and a text of 120 x 30 give 120 + 24
  // = 144 across and 30 + 21 + 14 = 65 down.
  return CSize(std::max(static_cast<int>(szTitle.cx), rcText.Width()) + nInsetX, rcText.Height() + szTitle.cy + nInsetY);
}

void CKTPToolTipContext::COffice2013ToolTip::DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) {
  const CString strText = GetToolText(pTool);
  const CRect rcInset = GetInset2013();
  rc.DeflateRect(rcInset.left, rcInset.top, rcInset.right, rcInset.bottom);
  const UINT nFormat = GetDrawTextFormat(pTool);
  pDC->SetTextColor(kText);
  if (!GetTitle().IsEmpty()) {
    CFont* pOld = pDC->SelectObject(static_cast<CFont*>(m_pContext->GetTitleFont()));
    CRect rcTitle(rc.left, rc.top, rc.left + std::min(rc.Width(), GetMaxWidth()), rc.bottom);
    // Drawing leaves rcTitle as it was, so the title's height is measured separately to find where
    // the body starts.
    CRect rcMeasure(0, 0, 0, 0);
    pDC->DrawText(GetTitle(), &rcMeasure, DT_CALCRECT | DT_SINGLELINE | nFormat);
    pDC->DrawText(GetTitle(), &rcTitle, DT_SINGLELINE | DT_END_ELLIPSIS | nFormat);
    pDC->SelectObject(pOld);
    // The same gap as in GetToolSize; a larger one here would push the last line out of the tip.
    rc.top += rcMeasure.Height() + TipScaleY(6);
  }
  pDC->DrawText(strText, &rc, DT_WORDBREAK | nFormat);
}

void CKTPToolTipContext::COffice2013ToolTip::DrawBackground(CDC* pDC, KTPTOOLTIPTOOL*, CRect rc) {
  pDC->FillSolidRect(&rc, RGB(255, 255, 255));
  // Drawn after the fill, which covers the whole rectangle and would hide it.
  DrawFrame(pDC, rc, kFrame);
  pDC->SetTextColor(kText);
}

// ---- rich text ------------------------------------------------------------------------

CSize CKTPToolTipContext::CRichEditToolTip::GetToolSize(KTPTOOLTIPTOOL* pTool) {
  const CString strText = GetToolText(pTool);
  if (m_render.GetTextServices() == nullptr || strText.IsEmpty()) return CSize(0, 0);
  CClientDC dc(this);
  LOGFONTW lf{};
  m_pContext->GetFont().GetLogFont(&lf);
  CHARFORMATW format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED |
                  CFM_COLOR;
  // The effects named in the mask are all switched off, so a bold or italic context font passes on
  // only its face and size.
  format.dwEffects = 0;
  const int nLogPixelsY = ::GetDeviceCaps(dc.GetSafeHdc(), LOGPIXELSY);
  // Pixels to twips, 1440 to the inch: a height of -12 at 96 DPI gives 12 * 1440 / 96 = 180, or 9
  // points. The sign is dropped because LOGFONT heights are often negative.
  format.yHeight = ::MulDiv(std::abs(lf.lfHeight), 1440, nLogPixelsY > 0 ? nLogPixelsY : 96);
  format.crTextColor = m_pContext->GetTipTextColor();
  ::lstrcpynW(format.szFaceName, lf.lfFaceName, LF_FACESIZE);
  m_render.SetDefaultCharFormat(&format);
  m_render.SetText(strText);
  const CRect rcInset = GetInset();
  const CSize szText = m_render.GetTextExtent(&dc, GetMaxWidth() - rcInset.left - rcInset.right);
  return CSize(szText.cx + rcInset.left + rcInset.right, szText.cy + rcInset.top + rcInset.bottom);
}

void CKTPToolTipContext::CRichEditToolTip::DrawContent(CDC* pDC, KTPTOOLTIPTOOL*, CRect rc) {
  const CRect rcInset = GetInset();
  rc.DeflateRect(rcInset.left, rcInset.top, rcInset.right, rcInset.bottom);
  // Paints the text and format that GetToolSize last loaded; the tool passed in is not looked at.
  m_render.Draw(pDC, rc);
}

// ---- markup ---------------------------------------------------------------------------

CKTPToolTipContext::CMarkupToolTip::CMarkupToolTip(CKTPToolTipContext* pContext)
    : COfficeToolTip(pContext), m_pMarkupContext(KTPMarkupCreateContext(nullptr, TRUE)) {}

CKTPToolTipContext::CMarkupToolTip::~CMarkupToolTip() {
  // The element goes before the context it was parsed with.
  KTPMarkupReleaseElement(m_pElement);
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
}

CSize CKTPToolTipContext::CMarkupToolTip::GetToolSize(KTPTOOLTIPTOOL* pTool) {
  // Drops the element of the previous measurement, so an old tip's markup is not shown for the new
  // text.
  KTPMarkupReleaseElement(m_pElement);
  const CString strText = GetToolText(pTool);
  if (!strText.IsEmpty() && m_pMarkupContext != nullptr) {
    KTPMarkupSetDefaultFont(m_pMarkupContext, m_pContext->GetFont(), m_pContext->GetTipTextColor());
    m_pElement = KTPMarkupParseText(m_pMarkupContext, strText);
  }
  // Empty text, a missing markup context or a failed parse ends here. DrawContent tests the same
  // pointer, so size and drawing fall back together.
  if (m_pElement == nullptr) return GetBaseToolSize(pTool);
  CRect rcInset = GetInset();
  rcInset.InflateRect(1, 1, 1, 1);
  // Only the width is limited; the height is left open for the content to decide.
  const SIZE sz =
      KTPMarkupMeasureElement(m_pElement, GetMaxWidth() - rcInset.left - rcInset.right, 0x7FFFFFFF);
  return CSize(sz.cx + rcInset.left + rcInset.right, sz.cy + rcInset.top + rcInset.bottom);
}

void CKTPToolTipContext::CMarkupToolTip::DrawContent(CDC* pDC, KTPTOOLTIPTOOL* pTool, CRect rc) {
  if (m_pElement == nullptr) {
    DrawBaseContent(pDC, pTool, rc);
    return;
  }
  CRect rcInset = GetInset();
  rcInset.InflateRect(1, 1, 1, 1);
  rc.DeflateRect(rcInset.left, rcInset.top, rcInset.right, rcInset.bottom);
  KTPMarkupRenderElement(m_pElement, pDC->GetSafeHdc(), &rc);
}
