/*
 * Lays out and draws a message bar: a line of text on the left, buttons to its right and an
 * optional close button at the far end. RecalcLayout stores a rectangle in each button and Draw
 * reads those rectangles without computing them, so the layout has to be run again after the
 * buttons or the client rectangle change. Both start from GetMessageRect, which keeps text and
 * buttons within the same area.
 */
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"

#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// The room the close button takes right of the message area, at 96 DPI.
constexpr int kCloseButtonRoom = 18;

}  // namespace

CKTPPaintManager* CKTPMessageBar::GetPaintManager() const {
  // A bar without a paint manager of its own uses the shared one.
  return m_pPaintManager ? m_pPaintManager : KTPPaintManager();
}

BOOL CKTPMessageBar::HasCloseButton() const {
  for (const CKTPMessageBarButton& button : m_buttons)
    if (button.nID == SC_CLOSE) return TRUE;
  return FALSE;
}

CRect CKTPMessageBar::GetMessageRect() const {
  const CRect rcMargin = GetPaintManager()->m_rcMessageBarMargin;
  CRect rc = m_rcClient;
  rc.left += rcMargin.left;
  rc.top += rcMargin.top;
  rc.right -= rcMargin.right;
  rc.bottom -= rcMargin.bottom;
  // At 96 DPI an area ending at x = 418 ends at 400 once a close button is present; at 144 DPI the
  // room taken is 27.
  if (HasCloseButton()) rc.right -= KTPDpiHelper()->ScaleX(kCloseButtonRoom);
  return rc;
}

CKTPMessageBarButton* CKTPMessageBar::GetButton(int nIndex) {
  if (nIndex < 0 || nIndex >= GetButtonCount()) return nullptr;
  return &m_buttons[static_cast<size_t>(nIndex)];
}

CKTPMessageBarButton* CKTPMessageBar::AddButton(UINT nID, LPCWSTR lpszCaption) {
  CKTPMessageBarButton button;
  button.nID = nID;
  button.strCaption = lpszCaption ? lpszCaption : L"";
  m_buttons.push_back(button);
  // Points at the bar's own element, not the local copy, so changes made through it reach the bar.
  return &m_buttons.back();
}

void CKTPMessageBar::RecalcLayout() {
  CKTPMessageBarPaintManager* pPainter = GetPaintManager()->GetMessageBarPaintManager();
  if (!pPainter) return;
  const CRect rcMargin = GetPaintManager()->m_rcMessageBarMargin;
  const CRect rcMessage = GetMessageRect();
  const CSize szButton = pPainter->GetButtonSize();
  const CRect rcGaps = pPainter->GetMargins();
  const int nHeight = m_rcClient.Height();

  // Placement runs from the right. With a right edge of 400, gaps of 5 and buttons 75 wide, the
  // last button spans 320 to 395 and the one before it ends at 315.
  int x = rcMessage.right - rcGaps.right;
  // Buttons keep the order they were added in, from left to right.
  for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
    // The close button sits in the room reserved for it, so it leaves x unchanged.
    if (it->nID == SC_CLOSE) {
      CRect rc = pPainter->GetCloseButtonRect(m_rcClient.right - rcMargin.right, nHeight);
      rc.OffsetRect(0, m_rcClient.top);
      it->rcButton = rc;
      continue;
    }
    const int y = m_rcClient.top + (nHeight - szButton.cy) / 2;
    it->rcButton = CRect(x - szButton.cx, y, x, y + szButton.cy);
    x -= szButton.cx + rcGaps.left;
  }
}

void CKTPMessageBar::Draw(CDC* pDC) {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  CKTPMessageBarPaintManager* pPainter = pPaintManager->GetMessageBarPaintManager();
  if (!pDC || !pPainter) return;

  CKTPDCSaveState state(pDC);
  pPainter->FillMessageBar(pDC, this);

  CKTPFontDC font(pDC, pPaintManager->GetRegularFont());
  pDC->SetBkMode(TRANSPARENT);
  const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | KTPGetDrawTextRtlFlags();

  // The message runs from the area's left to the first button.
  CRect rcText = GetMessageRect();
  rcText.DeflateRect(KTPDpiHelper()->ScaleX(6), 0);
  // Ends at the leftmost button whatever the list order; the close button is skipped because its
  // room is already taken off.
  for (const CKTPMessageBarButton& button : m_buttons)
    if (button.nID != SC_CLOSE && button.rcButton.left < rcText.right) rcText.right = button.rcButton.left;
  pDC->SetTextColor(pPaintManager->m_clrInfoText);
  pDC->DrawText(m_strMessage, rcText, nFormat);

  for (CKTPMessageBarButton& button : m_buttons) {
    pDC->SetTextColor(pPainter->m_clrText);
    pPainter->DrawMessageBarButton(pDC, &button);
    if (button.nID == SC_CLOSE || button.strCaption.IsEmpty()) continue;
    CRect rc = button.rcButton;
    pDC->SetTextColor(pPainter->m_clrText);
    pDC->DrawText(button.strCaption, rc, nFormat | DT_CENTER);
  }
}
