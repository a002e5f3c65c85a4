// The Office 2013 look's bars: frames, faces, grippers, separators, split
// buttons and the glyphs drawn as symbols.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"

using ktp_paint_detail::BarPosition;
using ktp_paint_detail::BarType;
using ktp_paint_detail::CentredSquare;
using ktp_themes_detail::IsHorizontalPosition;
using ktp_themes_detail::IsVerticalPosition;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

namespace {

// Paints bars and their small parts straight from the look's colour sets and passes some work on
// to the Modern UI look, such as the gripper's size and the body of a triangle. Bar type and
// position decide the frame, the separator colours and the direction of drop-down symbols, while a
// split button's face follows its control's state. Methods with a bDraw argument paint nothing
// when it is FALSE. DrawPopupBarControl and DrawCheckMarkInRect share m_bCheckMarkRowSelected: the
// first sets it around the base's row drawing, the second reads it during that drawing.
constexpr DWORD kO13BarsFlagTabText = 0x100;

// The symbol pointing where a bar's drop-downs open.
int Office2013PopupSymbol(int nPosition, BOOL bVertical) {
  // A docked position decides alone; bVertical counts just for the remaining positions. A bar at
  // the bottom gives 76 whatever bVertical says, while a floating bar gives 74 when it is TRUE and
  // 77 when it is FALSE.
  switch (nPosition) {
    case ktpBarTop:
      return 77;
    case ktpBarBottom:
      return 76;
    case ktpBarLeft:
      return 75;
    case ktpBarRight:
      return 74;
    default:
      return bVertical ? 74 : 77;
  }
}

}  // namespace

// The first matching state wins, in the order disabled, popped up, selected, checked. A control in
// none of them gets no fill here, so what lies under it stays visible.
void CKTPCommandBarsOffice2013Theme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pDC->GetSafeHdc() || !pControl || rc.IsRectEmpty()) return;
  CKTPCommandBar* pBar = pControl->GetParent();
  if (!pBar) return;
  const BOOL bCaption = IsCaptionControl(pControl);
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped();
  const int nChecked = pControl->GetChecked();
  const BOOL bBelow = pControl->GetStyle() == ktpButtonIconAndCaptionBelow;

  // The drop-down part: a strip at the right, or for captions below the
  // icon the strip under it (left of it when the text runs down).
  CRect rcDrop = rc;
  // With rc running from 0 to 40 and a drop-down width of 12, the strip starts at 40 - 12 - 1 =
  // 27; the extra pixel widens it on the command's side.
  if (!bBelow)
    rcDrop.left = rc.right - m_nSplitButtonDropDownWidth - 1;
  else if (GetTextOrientation(pControl) == 1)
    rcDrop.right = rc.left + GetSplitDropDownHeight();
  else
    rcDrop.top = rc.bottom - GetSplitDropDownHeight();
  const CRect rcMain = GetSplitButtonCommandRect(pControl);

  // GetEnabled gives a state number, not a plain flag: 4 is non-zero yet takes the same path as 0,
  // so it needs its own test. The glyph call at the end likewise counts just TRUE as enabled.
  if (!pControl->GetEnabled() || pControl->GetEnabled() == 4) {
    DrawControlBackgroundOverride(pDC, pControl);
  } else if (bPopuped) {
    pDC->FillSolidRect(rc, bCaption ? m_clrCaptionHotBack : static_cast<COLORREF>(t.m_clrBackChecked));
  } else if (bSelected) {
    CPoint pt;
    ::GetCursorPos(&pt);
    // GetCursorPos answers in screen coordinates, while rcDrop is in the bar's own; without the
    // conversion the hit test would compare two different origins.
    if (::IsWindow(pBar->GetSafeHwnd())) ::ScreenToClient(pBar->GetSafeHwnd(), &pt);
    // The part under the cursor lights up alone: over the strip just the strip is filled,
    // elsewhere just the command part. A caption control is filled as a whole in both cases.
    if (rcDrop.PtInRect(pt)) {
      if (bCaption)
        pDC->FillSolidRect(rc, m_clrCaptionHotBack);
      else
        pDC->FillSolidRect(rcDrop, t.m_clrBackHighlight);
    } else {
      // The pressed colour belongs to the command part: with the cursor over the strip, a press
      // leaves the strip in its highlight colour.
      const COLORREF clrMain = bCaption ? (bPressed ? m_clrCaptionPressedBack : m_clrCaptionHotBack)
                                        : static_cast<COLORREF>(bPressed ? t.m_clrBackPushed : t.m_clrBackHighlight);
      pDC->FillSolidRect(bCaption ? rc : rcMain, clrMain);
    }
    const COLORREF clrFrame = bCaption ? m_clrCaptionHotBack : static_cast<COLORREF>(t.m_clrBorderHighlight);
    // This fill covers the hover fill made above, so a checked button under the cursor shows the
    // checked face inside the highlight border. The frame has to follow it, or the fill would wipe
    // the border out.
    if (nChecked) pDC->FillSolidRect(rc, bCaption ? m_clrCaptionHotBack : static_cast<COLORREF>(t.m_clrBackChecked));
    pDC->Draw3dRect(rc, clrFrame, clrFrame);
  } else if (nChecked) {
    // A check value of 2 keeps the normal fill and is told by its border alone; other non-zero
    // values take the checked fill as well.
    if (bCaption)
      FillAndFrame(pDC, rc, nChecked == 2 ? t.m_clrBackNormal : m_clrCaptionHotBack, m_clrCaptionHotBack);
    else
      FillAndFrame(pDC, rc, nChecked == 2 ? t.m_clrBackNormal : t.m_clrBackChecked, t.m_clrBorderChecked);
  }
  // With the caption below the icon this method leaves the drop-down glyph out.
  if (!bBelow)
    DrawPopupGlyph(pDC, pControl, rcDrop.CenterPoint(), bSelected, bPopuped, pControl->GetEnabled() == TRUE, FALSE);
}

// ---------------------------------------------------------------------------
// Bar faces and frames.

void CKTPCommandBarsOffice2013Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = GetBarClientRect(pBar);
  const int nPosition = pBar->GetPosition();
  // Position is asked before IsFlatBar, so a floating or popup bar keeps its border even if it
  // would count as flat.
  if (nPosition == ktpBarFloating) {
    FillAndFrame(pDC, rc, m_csToolbar.m_clrBackNormal, m_csToolbar.m_clrEditBorder);
  } else if (nPosition == ktpBarPopup) {
    FillAndFrame(pDC, rc, m_csMenu.m_clrBack, m_csMenu.m_clrBorder);
    // The join has to come after the frame: it paints the menu's back colour over the stretch of
    // border facing the opener, and a later frame would draw the line again.
    FillPopupJoin(pDC, pBar);
  } else if (IsFlatBar(pBar)) {
    pDC->FillSolidRect(rc, m_clrBarBack);
  } else {
    FillAndFrame(pDC, rc, m_csToolbar.m_clrBack, m_csToolbar.m_clrBorder);
  }
}

void CKTPCommandBarsOffice2013Theme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (pDC && pBar) pDC->FillSolidRect(GetBarClientRect(pBar), m_clrBarBack);
}

void CKTPCommandBarsOffice2013Theme::FillWorkspaceRect(CDC* pDC, CRect rc) {
  if (pDC && !rc.IsRectEmpty()) CKTPDrawHelpers::GradientFill(pDC, &rc, m_grcWorkspace.clrLight, m_grcWorkspace.clrDark, FALSE);
}

// bHiddenItems is ignored: rows with hidden items get the same strip colour as the others.
void CKTPCommandBarsOffice2013Theme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL /*bHiddenItems*/) {
  if (pDC && cx > 0 && cy > 0) pDC->FillSolidRect(x, y, cx, cy, m_csMenu.m_clrGripper);
}

// ---------------------------------------------------------------------------
// Grippers and separators.

void CKTPCommandBarsOffice2013Theme::DrawDottedLine(CDC* pDC, int x, int y, int nEnd, COLORREF clr, BOOL bVertical) {
  if (!pDC) return;
  // The two directions end differently. From 3 with nEnd 19, the line across has dots at 3, 7, 11,
  // 15 and 19, while the line down stops at 15.
  if (bVertical)
    for (; y < nEnd; y += 4) pDC->FillSolidRect(x, y, 1, 1, clr);
  else
    for (; x <= nEnd; x += 4) pDC->FillSolidRect(x, y, 1, 1, clr);
}

CSize CKTPCommandBarsOffice2013Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  const int nPosition = pBar->GetPosition();
  // For positions that are neither horizontal nor vertical the base both measures and draws, so
  // none of this look's dots appear there.
  if (!IsHorizontalPosition(nPosition) && !IsVerticalPosition(nPosition))
    return CKTPCommandBarsModernUITheme::DrawBarGripper(pDC, pBar, bDraw);
  // The size is the flat look's; the dots are this look's own.
  const CSize sz = CKTPCommandBarsModernUITheme::DrawBarGripper(pDC, pBar, FALSE);
  // A dialog bar still reports the gripper's size, so its layout keeps the room, but gets no dots.
  if (!bDraw || !pDC || pBar->IsDialogBar()) return sz;
  const CRect rc = GetBarClientRect(pBar);
  const COLORREF clr = m_csToolbar.m_clrGripper;
  if (IsHorizontalPosition(nPosition)) {
    // The middle column starts two units lower than its neighbours. Unscaled, from a top of 0, the
    // outer columns have dots at 5, 9, 13 and the middle one at 7, 11, 15, which gives a staggered
    // pattern.
    DrawDottedLine(pDC, rc.left + SX(3), rc.top + SY(5), rc.bottom - SY(3), clr, TRUE);
    DrawDottedLine(pDC, rc.left + SX(5), rc.top + SY(7), rc.bottom - SY(4), clr, TRUE);
    DrawDottedLine(pDC, rc.left + SX(7), rc.top + SY(5), rc.bottom - SY(3), clr, TRUE);
  } else {
    // The same pattern turned by a quarter: three rows at 3, 5 and 7 units from the top, the
    // middle one shifted two units to the right.
    DrawDottedLine(pDC, rc.left + SX(3), rc.top + SY(3), rc.right - SX(3), clr, FALSE);
    DrawDottedLine(pDC, rc.left + SX(5), rc.top + SY(5), rc.right - SX(4), clr, FALSE);
    DrawDottedLine(pDC, rc.left + SX(3), rc.top + SY(7), rc.right - SX(3), clr, FALSE);
  }
  return sz;
}

COLORREF CKTPCommandBarsOffice2013Theme::GetSeparatorColor(CKTPControl* pControl, BOOL bDark) {
  // Menus take the menu's pair; every other bar the tool bars'.
  const CKTPPaintManagerColorGradient& grc =
      BarType(pControl) == ktpBarTypePopup ? m_csMenu.m_grcSeparator : m_csToolbar.m_grcSeparator;
  return bDark ? grc.clrDark : grc.clrLight;
}

CSize CKTPCommandBarsOffice2013Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                       BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
  // Measuring works without a control or a DC. A null bar counts as no popup and gets the wider 6
  // x 6 size.
  if (!bDraw) return bPopup ? CSize(SX(3), SY(3)) : CSize(SX(6), SY(6));
  if (!pDC || !pControl) return CSize(0, 0);
  // The position handed over lies past the icon strip. With a control at 2, a strip of 24 and a
  // label gap of 4 it is 2 + 24 + 4 - 1 = 29.
  ktp_themes_detail::DrawTwoLineSeparator(
      pDC, pBar, pControl, pControl->GetRect().left + GetPopupIconStripWidth(pBar) + m_nEditLabelGap - 1,
      GetSeparatorColor(pControl, TRUE), GetSeparatorColor(pControl, FALSE));
  return CSize(0, 0);
}

void CKTPCommandBarsOffice2013Theme::DrawSeparatorBetweenControls(CDC* pDC, CKTPCommandBar* /*pBar*/,
                                                                  CKTPControl* pPrev, CKTPControl* pControl,
                                                                  BOOL bDraw) {
  if (!bDraw || !pDC || !pPrev || !pControl) return;
  // The line stands midway in the gap and spans both controls. If the first ends at 40 and the
  // next starts at 44 it is drawn at x = 42; with tops 2 and 4 and bottoms 22 and 24 it runs from
  // 2 to 24.
  const CRect a = pPrev->GetRect(), b = pControl->GetRect();
  const int x = (a.right + b.left) / 2;
  const int y0 = std::min(a.top, b.top), y1 = std::max(a.bottom, b.bottom);
  pDC->FillSolidRect(x, y0, 1, y1 - y0, m_csToolbar.m_clrBorderHighlight);
}

// ---------------------------------------------------------------------------
// Glyphs.

void CKTPCommandBarsOffice2013Theme::DrawTriangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF /*clr*/) {
  if (!pDC) return;
  // The triangle is told no control: it takes the plain glyph colour,
  // under a short line.
  const COLORREF clrGlyph = m_clrGlyph;
  // The smaller and larger value are sorted out so that the width cannot turn negative for a
  // narrow triangle. With pt1.x = 10 and pt2.x = 15 the ends are 11 and 13, and as both are
  // included the line is 3 pixels wide.
  const int x0 = std::min(pt2.x - 2, pt1.x + 1), x1 = std::max(pt2.x - 2, pt1.x + 1);
  pDC->FillSolidRect(x0, pt0.y - 3, x1 - x0 + 1, 1, clrGlyph);
  CKTPCommandBarsModernUITheme::DrawTriangle(pDC, pt0, pt1, pt2, clrGlyph);
}

// The caller's colour is dropped in favour of the control's glyph colour, so a chevron matches the
// other glyphs on its control.
void CKTPCommandBarsOffice2013Theme::DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF /*clr*/,
                                                     BOOL bHorizontal) {
  CKTPCommandBarsModernUITheme::DrawChevronGlyph(pDC, pControl, GetControlGlyphColor(pControl), bHorizontal);
}

// The state arguments are ignored because GetControlGlyphColor picks the colour from the control
// itself; a caller cannot force a state's colour through them.
void CKTPCommandBarsOffice2013Theme::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter,
                                                   BOOL /*bSelected*/, BOOL /*bPopuped*/, BOOL /*bEnabled*/,
                                                   BOOL bVertical) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  const int nHalf = SX(6);
  const CRect rc(ptCenter.x - nHalf, ptCenter.y - nHalf, ptCenter.x + nHalf, ptCenter.y + nHalf);
  DrawSymbol(pDC, Office2013PopupSymbol(BarPosition(pControl), bVertical), rc, GetControlGlyphColor(pControl));
}

void CKTPCommandBarsOffice2013Theme::DrawPopupArrow(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return;
  const CRect r = pControl->GetRect();
  const int nType = pControl->GetType();
  // A square cell at the row's end, or the split part of a split popup.
  const int w = nType == ktpControlSplitButtonPopup || nType == ktpControlButtonPopup ? m_nSplitButtonPopupWidth
                                                                                      : r.Height();
  const int nHalf = SX(8);
  const CPoint c(r.right - w / 2, (r.top + r.bottom) / 2);
  // Right-pointing on every DC: a mirrored DC turns the glyph with the row,
  // so right to left it points left, where the submenu opens.
  DrawSymbol(pDC, 75, CRect(c.x - nHalf, c.y - nHalf, c.x + nHalf, c.y + nHalf), GetControlGlyphColor(pControl));
}

CSize CKTPCommandBarsOffice2013Theme::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  // The row's check mark is drawn deep inside; it learns the row's
  // selection here.
  CCheckMarkRowScope row(this, pControl && pControl->GetSelected());
  return CKTPCommandBarsModernUITheme::DrawPopupBarControl(pDC, pControl, bDraw);
}

void CKTPCommandBarsOffice2013Theme::DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled) {
  if (!pDC) return;
  // The caller tells no selection: the row being drawn does.
  const COLORREF clr = !bEnabled                  ? m_csCheckMark.m_clrMarkDisabled
                       : m_bCheckMarkRowSelected ? m_csCheckMark.m_clrMarkHighlight
                                                 : m_csCheckMark.m_clrMarkNormal;
  if (bRadio)
    DrawRadioGlyph(pDC, rc, bEnabled, clr);
  else
    DrawCheckGlyph(pDC, rc, bEnabled, clr);
}

void CKTPCommandBarsOffice2013Theme::DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pDC->GetSafeHdc() || !pControl) return;
  // The inactive tab colour needs both the flag and no selection; once selected, a flagged control
  // takes the menu text colour that unflagged ones have.
  const COLORREF clr = (pControl->GetFlags() & kO13BarsFlagTabText) && !pControl->GetSelected()
                           ? static_cast<COLORREF>(m_csRibbon.m_clrTabTextInactive)
                           : static_cast<COLORREF>(m_csMenu.m_clrTextNormal);
  // The control's parameter is the text to draw: Marlett is a symbol font, so its letters come out
  // as window-button glyphs.
  const CString strGlyph = pControl->GetParameter();
  CRect rc = pControl->GetRect();
  // Transparent mode keeps the face already painted behind the glyph; the old mode is put back for
  // whatever draws on this DC next.
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CKTPDrawHelpers::DrawFontText(pDC, L"Marlett", 80, strGlyph, strGlyph.GetLength(), &rc,
                                DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, clr);
  pDC->SetBkMode(nOldMode);
}

void CKTPCommandBarsOffice2013Theme::FillPopupJoin(CDC* pDC, CKTPCommandBar* pBar) {
  // A menu opened from a menu-bar item reads as one shape with it.
  CKTPControlPopup* pOpener = pBar->IsPopupBar() ? static_cast<CKTPPopupBar*>(pBar)->GetControlPopup() : nullptr;
  // A bar that is no popup, has no opener or whose opener has no parent bar ends up with a null
  // here and is left alone. So is one opened from a menu bar that is itself shown as a popup.
  CKTPCommandBar* pOpenerBar = pOpener ? pOpener->GetParent() : nullptr;
  if (!pOpenerBar || pOpenerBar->GetType() != ktpBarTypeMenuBar || pOpenerBar->GetPosition() == ktpBarPopup) return;
  // The base class has to be named: this class's own FillPopupJoin hides the base's version that
  // takes a colour.
  CKTPCommandBarsOfficeXPTheme::FillPopupJoin(pDC, pBar, m_csMenu.m_clrBack);
}
