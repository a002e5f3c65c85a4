// The default look: text colours, state faces, bar frames, grippers,
// separators and the small decorations of bars.
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2000Theme, CKTPPaintManager)

namespace {

using ktp_paint_detail::SX;
using ktp_paint_detail::SY;

BOOL IsVerticalPosition(int nPosition) { return nPosition == ktpBarLeft || nPosition == ktpBarRight; }
BOOL IsHorizontalPosition(int nPosition) { return nPosition == ktpBarTop || nPosition == ktpBarBottom; }

// The light tint of the selection colour (highlight over window): an active
// dialog bar's caption strip, under the bar's ordinary text colour.
constexpr int kActiveCaptionColor = 31;

// Keyboard selection (2 or 3) as opposed to the mouse's (1).
BOOL IsKeyboardState(int nState) { return nState == 2 || nState == 3; }

}  // namespace

CKTPCommandBarsOffice2000Theme::CKTPCommandBarsOffice2000Theme() {
  // No hot-image shadow, and not the flag only the Office XP look reads.
  m_bImageStyleFlags[0] = FALSE;
  m_bImageStyleFlags[2] = FALSE;
  m_nTextColorIndex = COLOR_BTNTEXT;
}

void CKTPCommandBarsOffice2000Theme::RefreshMetrics() {
  // The base runs first, so whatever it sets for the two caption colours is replaced by the values
  // below.
  CKTPPaintManager::RefreshMetrics();
  // A floating bar's caption looks like an active window's.
  m_clrFloatingCaptionBack.SetStandardValue(GetIndexedColor(COLOR_ACTIVECAPTION));
  m_clrFloatingCaptionText.SetStandardValue(GetIndexedColor(COLOR_CAPTIONTEXT));
}

// Disabled wins over every other state. In a menu the highlight text colour goes only to selected,
// unchecked items, because DrawStateBackground fills only those with the highlight colour; a
// checked one keeps a light face and needs the normal text colour.
COLORREF CKTPCommandBarsOffice2000Theme::GetStateTextColor(BOOL bSelected, BOOL /*bPressed*/, BOOL bEnabled,
                                                          BOOL bChecked, BOOL /*bPopuped*/, int nBarType,
                                                          int nBarPosition) {
  if (!bEnabled) return GetIndexedColor(COLOR_GRAYTEXT);
  if (nBarType == ktpBarTypePopup)
    return GetIndexedColor(bSelected && !bChecked ? COLOR_HIGHLIGHTTEXT : m_nTextColorIndex);
  // Outside menus the selection does not change the text, as hover and press only add a frame
  // there. The adjustable text index counts just for a bar shown at the popup position.
  return GetIndexedColor(nBarPosition == ktpBarPopup ? m_nTextColorIndex : COLOR_BTNTEXT);
}

// Fills rc through an 8 by 8 monochrome pattern brush. Windows paints the 1 bits of such a brush
// in the background colour and the 0 bits in the text colour, so both are set on the DC for the
// fill and put back afterwards. The pattern has one WORD per row because CreateBitmap expects rows
// aligned to 16 bits.
void CKTPCommandBarsOffice2000Theme::DrawDither(CDC* pDC, const CRect& rc) {
  // Rows alternate 0x55 and 0xAA: a checkerboard in two colours.
  static const WORD kPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  CBitmap bitmap;
  // Both creation steps come before any change to the DC, so a failure leaves rc and the DC as
  // they were.
  if (!bitmap.CreateBitmap(8, 8, 1, 1, kPattern)) return;
  CBrush brush;
  if (!brush.CreatePatternBrush(&bitmap)) return;
  const COLORREF clrOldBk = pDC->SetBkColor(GetIndexedColor(COLOR_3DFACE));
  const COLORREF clrOldText = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
  // The brush must leave the DC before it goes out of scope, since a GDI object that is still
  // selected cannot be deleted properly.
  pDC->SelectObject(pOldBrush);
  pDC->SetTextColor(clrOldText);
  pDC->SetBkColor(clrOldBk);
}

// Three groups are told apart in turn: menu items, disabled buttons and enabled buttons. The BOOL
// parameters carry small integers, where 2 and 3 stand for the keyboard, so callers must pass them
// on unreduced if that difference is to show.
void CKTPCommandBarsOffice2000Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                         BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                         int nBarPosition) {
  if (!pDC) return;
  const BOOL bPopupBar = nBarType == ktpBarTypePopup;
  // With this option the highlight already covers the whole row, so the check cell gets its dither
  // even while selected, to stand out from it.
  if (m_bSelectImageInPopupBar && bPopupBar && nBarPosition == ktpBarPopup && bChecked) {
    DrawDither(pDC, rc);
    DrawSunken(pDC, rc);
    return;
  }
  // An unchecked menu item is either filled with the highlight colour or left alone. bEnabled is
  // not consulted, so a selected disabled item is highlighted too.
  if (bPopupBar && !bChecked) {
    if (bSelected || bPressed) DrawRectangleIndexed(pDC, rc, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
    return;
  }
  if (!bEnabled) {
    // A disabled checked button stays sunken, without the dither; keyboard
    // selection shows on a disabled one too.
    if (bChecked) DrawSunken(pDC, rc);
    if (IsKeyboardState(bSelected)) DrawSunken(pDC, rc);
    return;
  }
  if (!bChecked) {
    // An open popup or a keyboard press sinks the button without any hover. With the mouse,
    // sinking takes both hover and press; only one of them, such as a button held down while the
    // pointer is elsewhere, gives the raised frame.
    if (bPopuped || IsKeyboardState(bPressed)) {
      DrawSunken(pDC, rc);
    } else if (bSelected && bPressed) {
      DrawSunken(pDC, rc);
    } else if (bSelected || bPressed) {
      DrawRaised(pDC, rc);
    }
    return;
  }
  // Hovering or pressing a checked button drops the dither and lets the bar's own face show inside
  // the same sunken frame.
  if (!bSelected && !bPressed) DrawDither(pDC, rc);
  DrawSunken(pDC, rc);
}

BOOL CKTPCommandBarsOffice2000Theme::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) {
  return FALSE;
}

// Draws the command part and the drop-down part as two separate buttons by calling
// DrawStateBackground for each. The command part carries the checked and pressed states, while the
// drop-down part sinks only while its popup is open.
void CKTPCommandBarsOffice2000Theme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  CKTPCommandBar* pBar = pControl->GetParent();
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL bChecked = pControl->GetChecked();
  // Enabled state 4 disables only the drop-down part, 5 only the command.
  const int nEnabled = pControl->GetEnabled();
  const BOOL bCommandEnabled = nEnabled != 0 && nEnabled != 5;
  const BOOL bDropEnabled = nEnabled != 0 && nEnabled != 4;
  // States 4 and 5 are nonzero and so count as active here. The part they disable still comes out
  // without a frame, because DrawStateBackground is then told that it is disabled, unchecked and
  // selected with plain TRUE, which is not a keyboard state.
  const BOOL bActive = (bSelected || bPressed || bPopuped) && nEnabled;

  // With the caption below, the drop-down part is a strip along the bottom, or along the left for
  // text orientation 1. The parts touch: with h = 12 and rc from 0 to 40 vertically, the command
  // takes 0 to 28 and the drop-down 28 to 40. No arrow is drawn in this layout.
  if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    const int h = GetSplitDropDownHeight();
    CRect rcCommand = rc;
    CRect rcDrop = rc;
    if (GetTextOrientation(pControl) == 1) {
      rcCommand.left += h;
      rcDrop.right = rcDrop.left + h;
    } else {
      rcCommand.bottom -= h;
      rcDrop.top = rcDrop.bottom - h;
    }
    DrawStateBackground(pDC, rcCommand, bSelected || bPopuped, bPressed, bCommandEnabled, bChecked, FALSE,
                        ktpBarTypeNormal, nPosition);
    if (bActive)
      DrawStateBackground(pDC, rcDrop, TRUE, FALSE, bDropEnabled, FALSE, bPopuped, ktpBarTypeNormal, nPosition);
    return;
  }

  // One column stays free between the parts. With w = 11 and rc.right = 100 the command ends
  // before column 88 and the drop-down starts at 89.
  const int w = m_nSplitButtonDropDownWidth;
  DrawStateBackground(pDC, CRect(rc.left, rc.top, rc.right - (w + 1), rc.bottom), bSelected || bPopuped, bPressed,
                      bCommandEnabled, bChecked, FALSE, ktpBarTypeNormal, nPosition);
  if (bActive)
    DrawStateBackground(pDC, CRect(rc.right - w, rc.top, rc.right, rc.bottom), TRUE, FALSE, bDropEnabled, FALSE,
                        bPopuped, ktpBarTypeNormal, nPosition);
  // The arrow is drawn in idle state too, when the drop-down part has no frame of its own.
  DrawPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2, (rc.top + rc.bottom) / 2), bSelected, bPopuped,
                 bDropEnabled, FALSE);
}

void CKTPCommandBarsOffice2000Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CRect rc = GetBarClientRect(pBar);
  // The face is filled first because the frames below are drawn over its outer pixels.
  pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
  const int nPosition = pBar->GetPosition();
  if (nPosition == ktpBarFloating || nPosition == ktpBarPopup) {
    // Floating and popup bars get a border two pixels thick: face and dark shadow outside, the
    // raised frame one pixel further in.
    Draw3dRectIndexed(pDC, rc, COLOR_3DFACE, COLOR_3DDKSHADOW);
    rc.DeflateRect(1, 1);
    DrawRaised(pDC, rc);
  } else if (!IsFlatBar(pBar)) {
    DrawRaised(pDC, rc);
  }
}

// Returns the room the gripper takes along the bar: a width for horizontal bars, a height for
// vertical ones. The size does not depend on bDraw or pDC, so layout can ask for it without a DC.
CSize CKTPCommandBarsOffice2000Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  // This test comes before the position tests, so a dialog bar gets its caption strip wherever it
  // is docked, and when floating too.
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  if (IsHorizontalPosition(nPosition)) {
    if (bDraw && pDC) DrawRaised(pDC, CRect(SX(3), SY(3), SX(6), GetBarClientRect(pBar).bottom - SY(3)));
    return CSize(SX(6), 0);
  }
  if (IsVerticalPosition(nPosition)) {
    if (bDraw && pDC) DrawRaised(pDC, CRect(SX(3), SY(3), GetBarClientRect(pBar).right - SX(3), SY(6)));
    return CSize(0, SY(8));
  }
  if (nPosition == ktpBarFloating) return CKTPPaintManager::DrawBarGripper(pDC, pBar, bDraw);
  return CSize(0, 0);
}

CSize CKTPCommandBarsOffice2000Theme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  // The strip is at least 22 units high: an item height of 17 gives 21 and is raised to 22, one of
  // 20 gives 24.
  const int h = std::max(GetPopupItemHeight() + SY(4), SY(22));
  if (bDraw && pDC) {
    // The caption strip of a bar that holds the keyboard focus stands out,
    // as a window's active caption does.
    auto* pDialogBar = DYNAMIC_DOWNCAST(CKTPDialogBar, pBar);
    // The cast yields null for a bar that is not a CKTPDialogBar; such a bar gets the gripper line
    // alone. The strip is filled before the gripper, which would otherwise be painted over.
    if (pDialogBar && pDialogBar->IsActive() && pDialogBar->IsCaptionShown()) {
      const CRect rcClient = GetBarClientRect(pBar);
      pDC->FillSolidRect(CRect(SX(3), SY(3), rcClient.right - SX(3), SY(3) + h),
                         GetIndexedColor(kActiveCaptionColor));
    }
    DrawRaised(pDC, CRect(SX(3), SY(3), SX(6), h));
  }
  return CSize(SX(6), h);
}

// Works in two modes. With bDraw false it returns the space to reserve and needs neither DC nor
// control; with bDraw true it draws into that space and returns an empty size, which must not be
// used for layout.
CSize CKTPCommandBarsOffice2000Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                       BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
  if (!bDraw) return bPopup ? CSize(SX(8), SY(8)) : CSize(SX(6), SY(6));
  if (!pDC || !pControl) return CSize(0, 0);
  // The line lies in the gap before the control, outside its rectangle. r places it beside the
  // control itself, w beside or along the whole row.
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  // A control that starts a new row (or, in a menu, a new column).
  const BOOL bNewRow = pControl->GetWrap();
  CRect rcLine;
  if (bPopup) {
    // Each line is two units thick, so that the sunken frame shows as one dark and one light
    // stroke. Unscaled, a menu item with its top at 40 gets a line from 35 to 37, and one that
    // starts a column at 100 gets a vertical line from 95 to 97.
    rcLine = bNewRow ? CRect(r.left - SX(5), w.top + SY(3), r.left - SX(3), w.bottom - SY(3))
                     : CRect(r.left + SX(11), r.top - SY(5), r.right - SX(11), r.top - SY(3));
  } else if (pBar && IsVerticalPosition(pBar->GetPosition())) {
    // In a vertical bar the rows are columns, so a wrapped control has its line beside the row, at
    // w.right + 2, and the others have it above themselves.
    rcLine = bNewRow ? CRect(w.right + SX(2), w.top + SY(4), w.right + SX(4), w.bottom)
                     : CRect(w.left, r.top - SY(4), w.right, r.top - SY(2));
  } else {
    rcLine = bNewRow ? CRect(w.left + SX(4), w.top - SY(4), w.right, w.top - SY(2))
                     : CRect(r.left - SX(4), w.top, r.left - SX(2), w.bottom);
  }
  // Etched: shadow above and left, highlight below and right.
  DrawSunken(pDC, rcLine);
  return CSize(0, 0);
}

void CKTPCommandBarsOffice2000Theme::AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) {
  // Combo boxes and controls without a parent bar keep rc unchanged. For the rest rc is edited in
  // place: in a menu, 10 to 60 across becomes 11 to 59.
  if (!pControl || !pControl->GetParent() || pControl->GetType() == ktpControlComboBox) return;
  // The popup's frame overlaps the control's by one pixel along the edge it
  // opens from, so the two read as one.
  if (pControl->GetParent()->GetType() == ktpBarTypePopup)
    rc.DeflateRect(1, 0);
  else if (bVertical)
    rc.InflateRect(0, 1);
  else
    rc.InflateRect(1, 0);
}

CRect CKTPCommandBarsOffice2000Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  // The rectangle holds four border widths, not a position.
  if (pBar && pBar->GetType() == ktpBarTypePopup) return KTPDpiHelper()->ScaleRect(CRect(3, 3, 3, 3));
  return CKTPPaintManager::GetBarBorderMargins(pBar);
}

CSize CKTPCommandBarsOffice2000Theme::GetPopupIconCellSize(CKTPCommandBar* pBar) {
  CSize szIcon = pBar ? pBar->GetIconSize() : CSize(0, 0);
  // A missing or empty icon size falls back to 16 by 16. Unscaled, with an item height of 20, that
  // gives a cell of max(24, 20) = 24 by max(20, 22) = 22.
  if (szIcon.cx <= 0 || szIcon.cy <= 0) szIcon = CSize(SX(16), SY(16));
  const int nItem = GetPopupItemHeight();
  return CSize(std::max(nItem + SY(4), static_cast<int>(szIcon.cx) + SX(4)),
               std::max(nItem, static_cast<int>(szIcon.cy) + SY(6)));
}

CSize CKTPCommandBarsOffice2000Theme::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl,
                                                        CKTPCommandBar* pBar, BOOL bDraw, void* pParam) {
  // The hide and customise buttons of a floating caption sit on the caption
  // colour: while active they get a face of their own for the frame.
  if (bDraw && pDC && pControl && (nKind == 2 || nKind == 3) &&
      (pControl->GetPressed() || pControl->GetSelected() || (nKind == 3 && pControl->GetPopuped())))
    pDC->FillSolidRect(pControl->GetRect(), GetIndexedColor(COLOR_3DFACE));
  // The base draws after the fill, which would otherwise cover the button's picture.
  return CKTPPaintManager::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
}

CSize CKTPCommandBarsOffice2000Theme::DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  // The bottom pixel row is left unfilled, which keeps the handle apart from what lies below it.
  if (bDraw && pDC)
    pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.bottom - 1),
                       GetIndexedColor(bSelected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  return CSize(0, SY(8));
}

void CKTPCommandBarsOffice2000Theme::DrawResizeGripper(CDC* pDC, CRect rc, int nKind) {
  if (!pDC) return;
  const COLORREF clrShade = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrDot = GetIndexedColor(38);
  // Each dot is a dark square over a light one shifted down and right. The light one goes first,
  // so that only its lower and right edges remain visible.
  auto dot = [&](int x, int y) {
    pDC->FillSolidRect(CRect(x + SX(1), y + SY(1), x + SX(3), y + SY(3)), clrShade);
    pDC->FillSolidRect(CRect(x, y, x + SX(2), y + SY(2)), clrDot);
  };
  if (nKind == 2) {
    const int x = (rc.left + rc.right) / 2;
    // With the middle at x = 50 and no scaling, the dots start at 42, 46, 50 and 54.
    for (int dx : {-8, -4, 0, 4}) dot(x + SX(dx), rc.top + SY(3));
    return;
  }
  // Three dots form a triangle in the bottom right corner: the corner, its left neighbour and the
  // one above.
  dot(rc.right - SX(4), rc.bottom - SY(4));
  dot(rc.right - SX(8), rc.bottom - SY(4));
  dot(rc.right - SX(4), rc.bottom - SY(8));
}
