// Redrawing and drawing the bar: every step goes through the paint manager.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {
constexpr int kMarkerColor = 15;
}  // namespace

// While m_nLockRedraw is above zero nothing is painted: the request shrinks to a flag that the
// idle update later turns into a redraw of the whole bar, so the rectangle need not be remembered.
void CKTPCommandBar::Redraw(LPCRECT lpRect, BOOL bAnimate) {
  if (m_nLockRedraw > 0) {
    m_dwIdleFlags |= KTP_IDLE_DELAYREDRAW;
    return;
  }
  // Only a redraw of the whole bar settles a deferred one. After a partial redraw the rest may
  // still be stale, so the flag stays.
  if (!lpRect) m_dwIdleFlags &= ~KTP_IDLE_DELAYREDRAW;
  if (GetSafeHwnd() && IsVisible() && m_pAnimation) m_pAnimation->RedrawRect(lpRect, bAnimate);
}

// rcClipBox only decides which controls are drawn; the frame, the gripper and the separators are
// drawn whatever it holds. The DC belongs to the caller, so its font and background mode are put
// back at the end.
void CKTPCommandBar::DrawCommandBar(CDC* pDC, CRect rcClipBox) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (!pPaintManager) return;

  DrawBarFrame(pDC);
  if ((m_dwStyle & CBRS_GRIPPER) || m_barPosition == ktpBarFloating) pPaintManager->DrawBarGripper(pDC, this, TRUE);

  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CFont* pOldFont = nullptr;
  if (CFont* pFont = pPaintManager->GetBarFont(this)) pOldFont = pDC->SelectObject(pFont);

  CKTPCommandBars* pCommandBars = GetCommandBars();
  const BOOL bCustomize = pCommandBars && pCommandBars->IsCustomizeMode();
  CKTPControl* pDragControl = bCustomize ? pCommandBars->GetDragControl() : nullptr;

  BOOL bFirst = TRUE;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    if (!pControl || pControl->GetParent() != this || !pControl->IsVisible(0)) continue;
    // A group line stands only between visible controls. With A hidden and B and C both beginning
    // groups, B is the first one seen and gets no line, while C gets one.
    if (pControl->GetBeginGroup() && !bFirst) pPaintManager->DrawBarSeparator(pDC, this, pControl, TRUE);
    bFirst = FALSE;
    CRect rcControl = pControl->GetRect();
    CRect rcVisible;
    // The clip test comes after bFirst is updated, so a partial paint places the same separators
    // as a full one.
    if (rcVisible.IntersectRect(&rcControl, &rcClipBox)) pControl->Draw(pDC);
    if (pControl == pDragControl) {
      pDC->Draw3dRect(&rcControl, RGB(0, 0, 0), RGB(0, 0, 0));
      rcControl.DeflateRect(1, 1);
      pDC->Draw3dRect(&rcControl, RGB(0, 0, 0), RGB(0, 0, 0));
    }
  }

  if (pOldFont) pDC->SelectObject(pOldFont);
  pDC->SetBkMode(nOldMode);

  // The marker inverts what lies under it, so it has to come after the controls.
  if (bCustomize && !m_rcMarker.IsRectEmpty()) DrawInsertionMarker(pDC);
}

CRect CKTPCommandBar::GetBorders() {
  CKTPPaintManager* pPaintManager = GetPaintManager();
  return pPaintManager ? pPaintManager->GetBarBorderMargins(this) : CRect(0, 0, 0, 0);
}

void CKTPCommandBar::DrawBarFrame(CDC* pDC) {
  if (CKTPPaintManager* pPaintManager = GetPaintManager()) pPaintManager->DrawBarFrame(pDC, this);
}

// An I-beam in inverting ink, so drawing it a second time takes it away.
void CKTPCommandBar::DrawInsertionMarker(CDC* pDC) {
  if (!pDC || !pDC->GetSafeHdc() || m_rcMarker.IsRectEmpty()) return;
  CBrush brush;
  if (!brush.CreateSolidBrush(KTPGetColor(kMarkerColor))) return;
  CBrush* pOldBrush = pDC->SelectObject(&brush);

  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = m_rcMarker;
  const int x1 = pDpi->ScaleX(1), x2 = pDpi->ScaleX(2);
  const int y1 = pDpi->ScaleY(1), y2 = pDpi->ScaleY(2);
  if (m_bVerticalMarker) {
    // A horizontal beam between controls stacked one above the other.
    pDC->PatBlt(rc.left, rc.top, x1, rc.Height(), PATINVERT);
    // The strips must not overlap, because a pixel inverted twice shows no mark. Where the scaled
    // 1 and 2 stay 1 and 2, a marker 40 wide and 6 high gets end strips at x 0, 1, 38 and 39, and
    // a beam from x 2 that is 36 wide and 2 high.
    pDC->PatBlt(rc.left + x1, rc.top + y1, x1, rc.Height() - 2 * y1, PATINVERT);
    pDC->PatBlt(rc.right - x1, rc.top, x1, rc.Height(), PATINVERT);
    pDC->PatBlt(rc.right - x2, rc.top + y1, x1, rc.Height() - 2 * y1, PATINVERT);
    pDC->PatBlt(rc.left + x2, rc.top + y2, rc.Width() - 2 * x2, y2, PATINVERT);
  } else {
    pDC->PatBlt(rc.left, rc.top, rc.Width(), y1, PATINVERT);
    pDC->PatBlt(rc.left + x1, rc.top + y1, rc.Width() - 2 * x1, y1, PATINVERT);
    pDC->PatBlt(rc.left, rc.bottom - y1, rc.Width(), y1, PATINVERT);
    pDC->PatBlt(rc.left + x1, rc.bottom - y2, rc.Width() - 2 * x1, y1, PATINVERT);
    pDC->PatBlt(rc.left + x2, rc.top + y2, x2, rc.Height() - 2 * y2, PATINVERT);
  }
  // The brush leaves the DC before its destructor runs, since GDI does not delete an object that
  // is still selected.
  pDC->SelectObject(pOldBrush);
}
