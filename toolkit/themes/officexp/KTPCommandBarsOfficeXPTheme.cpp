// The flat look: construction, text colours, state faces, bar frames,
// grippers, separators and the small decorations of bars.
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::IsHorizontalPosition;
using ktp_themes_detail::IsVerticalPosition;
using ktp_themes_detail::IsKeyboardState;

// The second argument must name the direct base in the class declaration, because IsKindOf climbs
// the run-time class chain this macro builds. If a class is ever put between the two, change it
// here as well.
IMPLEMENT_DYNAMIC(CKTPCommandBarsOfficeXPTheme, CKTPPaintManager)

namespace {

CKTPPaintManager* CreateOfficeXPTheme(int /*nTheme*/) { return new CKTPCommandBarsOfficeXPTheme(); }

// Shadows regardless of the system setting, clipped against the opening
// control, and also under the popups of controls.
constexpr int kShadowOptions = 3;

// A popup-position bar that keeps its opening control's full height.
constexpr DWORD kBarFlagKeepExcludeHeight = 0x200000;

}  // namespace

void KTPInstallOfficeXPTheme() {
  // Static, so the pointer handed to the theme table stays valid after this function returns.
  static const KTPPaintManagerThemeEntry entry = {1, &CreateOfficeXPTheme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsOfficeXPTheme::CKTPCommandBarsOfficeXPTheme() {
  // The base constructor has already run, so a painter it may have created is released before the
  // pointer is overwritten. Deleting a null pointer does nothing, so no test is needed.
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = new CKTPStatusBarThemeOfficeXP(this);
  m_bFlatMenuBar = TRUE;
  // The loop variable has to be a reference; by value, only a copy of each flag would be set.
  for (BOOL& bFlag : m_bImageStyleFlags) bFlag = TRUE;
  // Disabled text is drawn flat, in its own colour.
  m_bEmbossedDisabledText = FALSE;
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = kShadowOptions;
  // DrawBarSeparator also uses this gap to place the start of a menu's separator line, so a new
  // value moves those lines too.
  m_nEditLabelGap = SX(8);
}

CKTPCommandBarsOfficeXPTheme::~CKTPCommandBarsOfficeXPTheme() {
  // Null after deleting, so that a base that deletes its painter too finds
  // nothing left to delete.
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = nullptr;
}

// ---------------------------------------------------------------------------
// Geometry shared by the bar drawing.

CRect CKTPCommandBarsOfficeXPTheme::GetPopupJoinRect(CKTPCommandBar* pBar) {
  // The empty rectangle is the answer for "nothing to join"; FillPopupJoin tests for it with
  // IsRectEmpty and then leaves the frame untouched.
  const CRect rcNone(0, 0, 0, 0);
  if (!pBar || !pBar->IsPopupBar()) return rcNone;
  // The cast is unchecked at run time, so the IsPopupBar test above has to come first.
  CKTPControlPopup* pOpener = static_cast<CKTPPopupBar*>(pBar)->GetControlPopup();
  CKTPCommandBar* pOpenerBar = pOpener ? pOpener->GetParent() : nullptr;
  // A submenu opened from a menu row stops here and keeps its border closed on all sides. Only an
  // opener on a bar of another type gets a join.
  if (!pOpenerBar || pOpenerBar->GetType() == ktpBarTypePopup) return rcNone;
  const HWND hPopup = pBar->GetSafeHwnd();
  const HWND hOpenerBar = pOpenerBar->GetSafeHwnd();
  if (!::IsWindow(hPopup) || !::IsWindow(hOpenerBar)) return rcNone;
  // Through the screen: both windows may be mirrored, and a mirrored
  // window's client corners swap sides.
  CRect rc = pOpener->GetRect();
  POINT corners[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
  ::MapWindowPoints(hOpenerBar, hPopup, corners, 2);
  // IntersectRect needs left below right and top below bottom. In a mirrored window the mapped
  // corners can arrive as x = 50 and x = 0; sorting them gives 0 to 50, where the raw pair could
  // count as empty and lose the join.
  rc.SetRect(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
             std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
  CRect rcClient;
  ::GetClientRect(hPopup, &rcClient);
  CRect rcJoin;
  // Rectangles that merely touch share no pixel and give an empty intersection. The join therefore
  // depends on the one-pixel overlap that AdjustPopupExcludeRect arranges.
  if (!rcJoin.IntersectRect(&rc, &rcClient)) return rcNone;
  return rcJoin;
}

void CKTPCommandBarsOfficeXPTheme::FillPopupJoin(CDC* pDC, CKTPCommandBar* pPopupBar, COLORREF clr) {
  CRect rcJoin = GetPopupJoinRect(pPopupBar);
  if (rcJoin.IsRectEmpty()) return;
  // A join 50 wide and 1 high becomes 48 by 1, so the border's end pixels survive and the outline
  // stays closed at the corners. The tests protect the thin side: deflating a height of 1 would
  // leave -1 and nothing to fill.
  if (rcJoin.Width() > 1) rcJoin.DeflateRect(1, 0);
  if (rcJoin.Height() > 1) rcJoin.DeflateRect(0, 1);
  pDC->FillSolidRect(rcJoin, clr);
}

// ---------------------------------------------------------------------------
// Text colours and state faces.

COLORREF CKTPCommandBarsOfficeXPTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                                        BOOL bChecked, BOOL bPopuped, int nBarType,
                                                        int nBarPosition) {
  // Menus use their own three colours and ignore the pressed, checked and popuped states. Disabled
  // is tested before selected, so a selected disabled row still has disabled text.
  if (nBarType == ktpBarTypePopup) return GetIndexedColor(!bEnabled ? 35 : bSelected ? 45 : 44);
  if (!bEnabled) return GetIndexedColor(60);
  if (bPopuped) return GetIndexedColor(46);
  if (bChecked && !bSelected && !bPressed) return GetIndexedColor(45);
  // The BOOL arguments carry more than true and false: IsKeyboardState tells one non-zero value
  // from another. Pass them on unchanged, since reducing them to TRUE could lose the keyboard
  // state.
  if (IsKeyboardState(bPressed)) return GetIndexedColor(47);
  if (!bSelected && bPressed) return GetIndexedColor(45);
  // Checked and pressed controls without selection have already returned, so only an idle,
  // unchecked control gets here.
  if (!bSelected) return GetIndexedColor(nBarPosition == ktpBarPopup ? 44 : 46);
  if (!bPressed && !bChecked) return GetIndexedColor(45);
  // What remains is selected together with pressed or checked. For example, selected 1, pressed 0,
  // checked 1 falls through every test above; DrawStateBackground gives the same state face 50/33,
  // so keep the two chains in step.
  return GetIndexedColor(47);
}

void CKTPCommandBarsOfficeXPTheme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                       BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                                       int /*nBarType*/, int nBarPosition) {
  if (!pDC) return;
  auto face = [&](int nBorder, int nFill) { DrawRectangleIndexed(pDC, rc, nBorder, nFill); };
  // This branch returns before the popuped test, so a disabled control never gets the open-menu
  // face. Unchecked and without keyboard selection, it leaves the background as it was.
  if (!bEnabled) {
    // The mouse over a disabled control shows nothing; the keyboard's
    // selection must stay visible.
    if (IsKeyboardState(bSelected))
      face(32, nBarPosition == ktpBarPopup ? 41 : bChecked ? 33 : 31);
    else if (bChecked)
      face(58, nBarPosition == ktpBarPopup ? -1 : 36);
    return;
  }
  // The first match wins, so the order matters. Popuped overrides the rest, and the test for a
  // check value of 2 must precede the general one, which 2 would also satisfy. Once selected or
  // pressed, 2 is drawn like any other check.
  if (bPopuped)
    face(43, 30);
  else if (bChecked == 2 && !bSelected && !bPressed)
    face(37, 51);
  else if (bChecked && !bSelected && !bPressed)
    face(37, 36);
  else if (bChecked && bSelected && !bPressed)
    face(50, 33);
  else if (IsKeyboardState(bPressed) || (bSelected && bPressed))
    face(50, 33);
  else if (bSelected || bPressed)
    face(32, 31);
}

BOOL CKTPCommandBarsOfficeXPTheme::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) {
  return FALSE;
}

void CKTPCommandBarsOfficeXPTheme::DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                   BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                   int nBarPosition, int /*nId*/) {
  // The command id is dropped here. The call is virtual, so a derived look that overrides
  // DrawStateBackground also changes what callers of this method get.
  DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType, nBarPosition);
}

void CKTPCommandBarsOfficeXPTheme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  CKTPCommandBar* pBar = pControl->GetParent();
  const int nBarType = pBar ? pBar->GetType() : ktpBarTypeNormal;
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  const int nSelected = pControl->GetSelected();
  const int nPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped();
  const int nChecked = pControl->GetChecked();
  const int nEnabled = pControl->GetEnabled();
  // An open popup turns this off, since the button then takes one undivided face instead of two
  // highlighted parts.
  const BOOL bActive = (nSelected || nPressed) && nEnabled && !bPopuped;
  const BOOL bCommandPressed = nSelected && nPressed && nEnabled && !bPopuped;

  if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    // The drop-down part is a strip under the button (left of it on
    // vertical bars).
    const int h = GetSplitDropDownHeight();
    const BOOL bVertical = IsVerticalPosition(nPosition);
    CRect rcCommand = rc;
    if (bVertical)
      rcCommand.left += h;
    else
      rcCommand.bottom -= h;
    // Painted from back to front. With selected and pressed both set, the whole button first gets
    // the merely selected face 32/31, then the dividing line, then the command part gets 50/33 on
    // top. The drop-down strip thus never looks pressed with the command; another order would
    // cover the smaller parts.
    DrawStateBackground(pDC, rc, nSelected, bCommandPressed ? FALSE : nPressed, nEnabled, nChecked, bPopuped,
                        nBarType, nPosition);
    if (bActive) {
      const COLORREF clrLine = GetIndexedColor(32);
      if (bVertical)
        pDC->FillSolidRect(rcCommand.left, rc.top, 1, rc.Height(), clrLine);
      else
        pDC->FillSolidRect(rc.left, rcCommand.bottom, rc.Width(), 1, clrLine);
    }
    if (bCommandPressed)
      DrawStateBackground(pDC, rcCommand, nSelected, nPressed, nEnabled, nChecked, bPopuped, nBarType, nPosition);
    return;
  }

  const int w = m_nSplitButtonDropDownWidth;
  // With rc from 0 to 60 and w = 12, the command part covers 0 to 48 and the arrow part 47 to 60,
  // so both borders fall on column 47. The glyph is centred at 54.
  const CRect rcCommand = bPopuped ? rc : CRect(rc.left, rc.top, rc.right - w, rc.bottom);
  DrawStateBackground(pDC, rcCommand, nSelected, nPressed, nEnabled, nChecked, bPopuped, nBarType, nPosition);
  // The arrow part shares its left edge with the command part's right one.
  if (bActive)
    DrawStateBackground(pDC, CRect(rc.right - w - 1, rc.top, rc.right, rc.bottom), TRUE, FALSE, nEnabled, FALSE,
                        FALSE, nBarType, nPosition);
  // An enabled value of 4 counts as enabled for the faces above, being non-zero, but the glyph is
  // drawn as disabled.
  DrawPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2, (rc.top + rc.bottom) / 2), nSelected, bPopuped,
                 nEnabled == 4 ? FALSE : nEnabled, FALSE);
}

// ---------------------------------------------------------------------------
// Bar faces and frames.

void CKTPCommandBarsOfficeXPTheme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CRect rc = GetBarClientRect(pBar);
  const int nPosition = pBar->GetPosition();
  const BOOL bPopupType = pBar->GetType() == ktpBarTypePopup;

  if (nPosition == ktpBarFloating) {
    const int nBorder = 61;
    const int nFace = bPopupType ? 41 : IsFlatBar(pBar) ? COLOR_3DFACE : 30;
    DrawRectangleIndexed(pDC, rc, nBorder, -1);
    rc.DeflateRect(1, 1);
    DrawRectangleIndexed(pDC, rc, nBorder, nFace);
    // Rounds the inner corners of the two-pixel border.
    const COLORREF clrBorder = GetIndexedColor(nBorder);
    // rc is already the inner rectangle here. For a client width of 100 it runs from 1 to 99, with
    // border columns at 1 and 98, so the corner pixels go to columns 2 and 97.
    pDC->SetPixel(rc.left + 1, rc.top + 1, clrBorder);
    pDC->SetPixel(rc.right - 2, rc.top + 1, clrBorder);
    pDC->SetPixel(rc.left + 1, rc.bottom - 2, clrBorder);
    pDC->SetPixel(rc.right - 2, rc.bottom - 2, clrBorder);
    return;
  }

  if (nPosition == ktpBarPopup) {
    // 43 and 30 are also the border and fill DrawStateBackground uses for a popuped control.
    // Change them together, or a seam shows between button and menu. The frame must come first,
    // because the join is painted over its border.
    DrawRectangleIndexed(pDC, rc, 43, 41);
    // The menu reads as one piece with the button that opened it: no
    // border where the two meet.
    FillPopupJoin(pDC, pBar, GetIndexedColor(30));
    return;
  }

  if (IsFlatBar(pBar)) {
    pDC->FillSolidRect(rc, GetIndexedColor(COLOR_3DFACE));
    return;
  }
  // The border has the same colour index as a flat bar's face, so just the inner area stands out,
  // and the four pixels below take off its corners.
  DrawRectangleIndexed(pDC, rc, COLOR_3DFACE, 30);
  const COLORREF clrCorner = GetIndexedColor(COLOR_3DFACE);
  pDC->SetPixel(rc.left + 1, rc.top + 1, clrCorner);
  pDC->SetPixel(rc.right - 2, rc.top + 1, clrCorner);
  pDC->SetPixel(rc.left + 1, rc.bottom - 2, clrCorner);
  pDC->SetPixel(rc.right - 2, rc.bottom - 2, clrCorner);
}

CSize CKTPCommandBarsOfficeXPTheme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!pBar) return CSize(0, 0);
  if (pBar->IsDialogBar()) return DrawDialogBarGripper(pDC, pBar, bDraw);
  const int nPosition = pBar->GetPosition();
  const BOOL bPopupType = pBar->GetType() == ktpBarTypePopup;
  // A null DC is turned into a measuring call here, so the branches below need to test only bDraw.
  bDraw = bDraw && pDC;
  // Only when drawing: a bar's borders include its gripper's size, which
  // it measures through this very operation.
  const CRect rcClient = bDraw ? GetBarClientRect(pBar) : CRect(0, 0, 0, 0);
  const CRect rcBorders = bDraw ? pBar->GetBorders() : CRect(0, 0, 0, 0);

  if (nPosition == ktpBarPopup) {
    // The strip starts one pixel early and is one pixel wider, which leaves its right edge in
    // place: with a left border of 4 and a strip of 24, it runs from 3 to 28. The size returned is
    // zero because the strip takes no room in the layout.
    if (bDraw && bPopupType)
      FillPopupIconStrip(pDC, rcBorders.left - 1, rcBorders.top, GetPopupIconStripWidth(pBar) + 1,
                         rcClient.Height() - rcBorders.top - rcBorders.bottom, FALSE);
    return CSize(0, 0);
  }
  if (nPosition == ktpBarFloating) {
    // The qualified call runs the base's drawing directly; an unqualified one would come back to
    // this override without end.
    const CSize sz = CKTPPaintManager::DrawBarGripper(pDC, pBar, bDraw);
    if (bDraw && bPopupType && pBar->IsGripperVisible()) {
      const int y = rcBorders.top + sz.cy + 1;
      FillPopupIconStrip(pDC, rcBorders.left - 1, y, GetPopupIconStripWidth(pBar) + 1,
                         rcClient.bottom - rcBorders.bottom - y, FALSE);
    }
    return sz;
  }

  const COLORREF clrDot = GetIndexedColor(38);
  if (IsHorizontalPosition(nPosition)) {
    // Unscaled, a bar 26 high gets marks at y = 5, 7 and so on to 19, eight in all. The size
    // returned has only a width, as the gripper takes room along the bar and not across it.
    if (bDraw)
      for (int y = SY(5); y < rcClient.Height() - SY(5); y += SY(2))
        pDC->FillSolidRect(SX(3), y, SX(3), 1, clrDot);
    return CSize(SX(8), 0);
  }
  if (IsVerticalPosition(nPosition)) {
    if (bDraw)
      for (int x = SX(5); x < rcClient.Width() - SX(5); x += SX(2))
        pDC->FillSolidRect(x, SY(3), 1, SY(3), clrDot);
    return CSize(0, SY(8));
  }
  return CSize(0, 0);
}

CSize CKTPCommandBarsOfficeXPTheme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* /*pBar*/, BOOL bDraw) {
  // The height follows the menu row but has a floor: unscaled, a row of 17 gives 21 and is raised
  // to 22, while a row of 24 gives 28.
  const CSize sz(SX(6), std::max(SY(22), GetPopupItemHeight() + SY(4)));
  if (bDraw && pDC) {
    const COLORREF clrDot = GetIndexedColor(38);
    for (int y = SY(6); y < sz.cy - SY(2); y += SY(2)) pDC->FillSolidRect(SX(3), y, SX(3), 1, clrDot);
  }
  return sz;
}

CSize CKTPCommandBarsOfficeXPTheme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                     BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
  // Only the measuring call reports the gap; the drawing call returns a zero size. The tool-bar
  // lines below are drawn outside the control, inside this gap: unscaled, 4 pixels before it in a
  // gap of 6.
  if (!bDraw) return bPopup ? CSize(SX(3), SY(3)) : CSize(SX(6), SY(6));
  if (!pDC || !pControl) return CSize(0, 0);
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  // A control that starts a new row (or, in a menu, a new column).
  const BOOL bNewRow = pControl->GetWrap();
  const COLORREF clr = GetIndexedColor(39);
  if (bPopup) {
    if (bNewRow) {
      pDC->FillSolidRect(r.left - SX(2), w.top - 1, 1, w.Height() + 2, clr);
    } else {
      // Starts past the icon strip so that the line doesn't cut through it. With r.left = 2, a
      // strip of 24 and a gap of 8, x0 is 33.
      const int x0 = r.left + GetPopupIconStripWidth(pBar) + m_nEditLabelGap - 1;
      pDC->FillSolidRect(x0, r.top - SY(2), r.right + 1 - x0, 1, clr);
    }
  } else if (pBar && IsVerticalPosition(pBar->GetPosition())) {
    if (bNewRow)
      pDC->FillSolidRect(w.right + SX(2), w.top + SY(4), 1, w.bottom - (w.top + SY(4)), clr);
    else
      pDC->FillSolidRect(w.left, r.top - SY(4), w.Width(), 1, clr);
  } else {
    if (bNewRow)
      pDC->FillSolidRect(w.left, w.top - SY(4), w.Width(), 1, clr);
    else
      pDC->FillSolidRect(r.left - SX(4), w.top, 1, w.Height(), clr);
  }
  return CSize(0, 0);
}

void CKTPCommandBarsOfficeXPTheme::AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) {
  if (!pControl || !pControl->GetParent()) return;
  CKTPCommandBar* pBar = pControl->GetParent();
  if (pBar->GetType() == ktpBarTypePopup) {
    rc.InflateRect(1, 0);
    return;
  }
  // A combo box keeps its rectangle unchanged, so its list gets no overlap from here.
  if (pControl->GetType() == ktpControlComboBox) return;
  // The popup overlaps the control by one pixel along the edge it opens
  // from; the frame leaves that pixel open (DrawBarFrame's join).
  if (pBar->GetPosition() == ktpBarPopup && (pBar->GetFlags() & kBarFlagKeepExcludeHeight))
    rc.DeflateRect(0, 1);
  else if (bVertical)
    rc.DeflateRect(1, 0);
  else
    rc.DeflateRect(0, 1);
}

// ---------------------------------------------------------------------------
// Decorations of menus.

CSize CKTPCommandBarsOfficeXPTheme::DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  if (bDraw && pDC) {
    CRect rcStrip(rc.left + 1, rc.top + 1, rc.right + 1, rc.bottom + 1);
    pDC->FillSolidRect(rcStrip, GetIndexedColor(41));
    rcStrip.DeflateRect(1, 1);
    const int x = (rcStrip.left + rcStrip.right) / 2;
    // Half the handle's width, at most 16 unscaled, leaving 10 free on each side. A strip 40 wide
    // gives 10, so a handle of 20; one 20 wide gives 0 and no handle is drawn.
    const int e = std::min(SX(16), rcStrip.Width() / 2 - SX(10));
    if (e > 0) {
      const CRect rcHandle(x - e, rcStrip.top, x + e, rcStrip.bottom);
      if (bSelected) {
        DrawRectangleIndexed(pDC, rcHandle, 32, 31);
        // Two marks instead of three, because the highlight's border takes the outer rows.
        // Unscaled with a height of 9, the border lies on rows 2 and 8 and the marks on 4 and 6.
        for (int y : {4, 6}) pDC->FillSolidRect(rcHandle.left + 2, rc.top + SY(y), rcHandle.Width() - 4, 1,
                                                 GetIndexedColor(45));
      } else {
        pDC->FillSolidRect(rcHandle, GetIndexedColor(30));
        for (int y : {3, 5, 7}) pDC->FillSolidRect(rcHandle.left + 2, rc.top + SY(y), rcHandle.Width() - 4, 1,
                                                    GetIndexedColor(38));
      }
    }
  }
  return CSize(0, SY(9));
}

void CKTPCommandBarsOfficeXPTheme::DrawResizeGripper(CDC* pDC, CRect rc, int nKind) {
  if (!pDC) return;
  pDC->FillSolidRect(rc, GetIndexedColor(30));
  const COLORREF clrLight = GetIndexedColor(COLOR_WINDOW);
  const COLORREF clrDot = GetIndexedColor(38);
  // A dot is a dark square over a light one a pixel down and right.
  auto dot = [&](int x, int y) {
    // The light square goes first so that the dark one covers the overlap and leaves a light edge
    // at the lower right.
    pDC->FillSolidRect(CRect(x + 1, y + 1, x + 1 + SX(2), y + 1 + SY(2)), clrLight);
    pDC->FillSolidRect(CRect(x, y, x + SX(2), y + SY(2)), clrDot);
  };
  if (nKind == 2) {
    const int x = (rc.left + rc.right) / 2;
    // The offsets lean left because each dot extends to the right of its x. Unscaled around x =
    // 50, the dots start at 42, 46, 50 and 54, and the last one's light edge ends at 57.
    for (int dx : {-8, -4, 0, 4}) dot(x + SX(dx), rc.top + SY(3));
    return;
  }
  dot(rc.right - SX(4), rc.bottom - SY(4));
  dot(rc.right - SX(8), rc.bottom - SY(4));
  dot(rc.right - SX(4), rc.bottom - SY(8));
}

void CKTPCommandBarsOfficeXPTheme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) {
  // The size test matters to DrawBarGripper, which subtracts borders from the client height and
  // can reach zero or less on a very small bar.
  if (pDC && cx > 0 && cy > 0) pDC->FillSolidRect(x, y, cx, cy, GetIndexedColor(bHiddenItems ? 42 : 30));
}

void CKTPCommandBarsOfficeXPTheme::FillLabelBack(CDC* pDC, CRect rc) {
  if (pDC) pDC->FillSolidRect(rc, GetIndexedColor(56));
}
