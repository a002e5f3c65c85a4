// The Visual Studio 2008 look: the 2005 colours with menus of their own.
#include "toolkit/themes/visualstudio/KTPVisualStudioThemes.h"

#include <iterator>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"

using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

namespace {
// Gives menus and menu bars a look of their own on top of the 2005 colours. RefreshMetrics lets
// the 2005 part pick the scheme and set its colours, then lays selection, icon column and, for
// Aero, bar colours over them. The drawing methods read those members and the colour table, so the
// metrics must be refreshed before anything is drawn. States and bars without special treatment
// here go on to the 2005 class. The popup test below is shared by text colour and background,
// which keeps a highlighted row and its text in step.
BOOL IsMenuItem(int nBarType, int nBarPosition) {
  return nBarType == ktpBarTypePopup && nBarPosition == ktpBarPopup;
}
}  // namespace

CKTPVisualStudio2008Theme::CKTPVisualStudio2008Theme() {
  // DrawBarSeparator adds this gap to the icon strip's width to find where a menu's separator
  // starts.
  m_nEditLabelGap = SX(10);
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = ktpShadowAlways;
}

CKTPVisualStudio2008Theme::~CKTPVisualStudio2008Theme() = default;

void CKTPVisualStudio2008Theme::RefreshMetrics() {
  // Has to run first: it sets m_nVisualStudioScheme, which the switch below reads, and it ends by
  // copying the tool bar gradient into m_grcIconColumn, which would undo the values set here.
  CKTPVisualStudio2005Theme::RefreshMetrics();

  // These four values come from the system colours and last just for a scheme without a case
  // below; each case replaces all four.
  m_grcIconColumn.SetStandardValue(
      CKTPColorManager::MixColors(GetIndexedColor(COLOR_3DFACE), GetIndexedColor(COLOR_WINDOW), 40),
      GetIndexedColor(COLOR_3DFACE), 0.5f);
  m_grcSelection.SetStandardValue(GetIndexedColor(COLOR_HIGHLIGHT));
  m_clrSelectionBorder.SetStandardValue(GetIndexedColor(COLOR_HIGHLIGHT));
  m_clrSelectedText.SetStandardValue(GetIndexedColor(COLOR_HIGHLIGHTTEXT));

  // The literals are COLORREFs, laid out as 0x00BBGGRR. 0xFAF3EF is therefore red EF, green F3,
  // blue FA, a pale blue and not a pale red.
  switch (m_nVisualStudioScheme) {
    case ktpSystemThemeBlue:
    // Royale shares the blue menu colours, but the 2005 switch has no case for it, so its tool
    // bars and dock keep their derived colours.
    case ktpSystemThemeRoyale:
      m_grcSelection.SetStandardValue(0xFAF3EF, 0xEED2C1, 0.5f);
      m_clrSelectionBorder.SetStandardValue(0xE2B598);
      m_clrSelectedText.SetStandardValue(0x000000);
      m_grcIconColumn.SetStandardValue(0xF1F1F1);
      m_grcExpandedColumn.SetStandardValue(0xEAE3D7);
      m_clrTable[56].SetStandardValue(0xEEE7DD);
      break;
    case ktpSystemThemeOlive:
      m_grcSelection.SetStandardValue(0xE3F2EF, 0x9ECFC2, 0.5f);
      m_clrSelectionBorder.SetStandardValue(0x70A093);
      m_clrSelectedText.SetStandardValue(0x000000);
      m_grcIconColumn.SetStandardValue(0xEFF6F7, 0xD6E6E9, 0.5f);
      break;
    case ktpSystemThemeSilver:
      m_grcSelection.SetStandardValue(0xCCF6FF, 0x73C2FF, 0.5f);
      m_clrSelectionBorder.SetStandardValue(0x6FC0FF);
      m_clrSelectedText.SetStandardValue(0x000000);
      m_grcIconColumn.SetStandardValue(0xF2E9E8, 0xD3C1C1, 0.5f);
      m_clrTable[39].SetStandardValue(0x8F6D6E);
      m_grcPopuped.SetStandardValue(0xF1E9E8, 0xD1BFC0, 0.5f);
      break;
    case ktpSystemThemeAero: {
      m_grcSelection.SetStandardValue(0xFBF8F1, 0xF6E4BA, 0.5f);
      m_clrSelectionBorder.SetStandardValue(0xF9D996);
      m_clrSelectedText.SetStandardValue(0x000000);
      m_grcIconColumn.SetStandardValue(0xFCF7F4, 0xE6D8D4, 0.5f);
      m_clrTable[39].SetStandardValue(0xB4A0A0);
      m_grcPopuped.SetStandardValue(0xFFFFFF, 0xDBB876, 0.5f);

      // The 2005 part sets no fixed colours for Aero, so the dock, tool bar and separator colours
      // have to come from here as well.
      m_grcDock.SetStandardValue(0xFAECE9, 0xFCF7F4, 0.5f);
      m_grcToolBar.SetStandardValue(0xFDFAFA, 0xDBCBC4, 0.75f);
      m_clrToolBarShadow.SetStandardValue(0xCEBEB5);
      m_clrFloatingCaptionBack.SetStandardValue(0x808080);
      m_grcExpandButton.SetStandardValue(0xDACAC3, 0xFAECE9, 0.75f);
      if (m_pStatusBarPaintManager) m_pStatusBarPaintManager->m_clrBackground.SetCustomValue(0xB4A0A0);
      if (m_pShadowManager) m_pShadowManager->m_clrShadow = 0;
      m_grcSeparator.SetStandardValue(0xFCF7F4, 0x987C71, 0.5f);
      m_clrTable[53].SetStandardValue(0xF0F0F0);
      // The two arrays run in parallel, 13 entries each: indices[6] is 32 and takes colors[6],
      // 0xFF9929. The count passed on comes from indices, so an entry added to one array needs its
      // partner in the other.
      static const int indices[] = {38, 39, 40, 41, 43, 31, 32, 50, 37, 33, 36, 30, 47};
      static const COLORREF colors[] = {0xB4A0A0, 0xB4A0A0, 0x808080, 0xF0F0F0, 0xA0A0A0, 0xF7E4B6, 0xFF9929,
                                        0xFF9929, 0xB17F30, 0xFAEDCE, 0xFAEDCE, 0xFAECE9, 0x000000};
      SetStandardColors(static_cast<int>(std::size(indices)), indices, colors);
      m_grcChecked.SetStandardValue(0xFDF8ED, 0xE0C081, 0.5f);
      m_grcPressed.SetStandardValue(0xFCF5E4, 0xCCB17C, 0.5f);
      m_grcHot.SetStandardValue(0xFDF8ED, 0xE0C081, 0.5f);
      // Makes DrawStateBackground fill a hot menu bar item with the m_grcHot gradient instead of
      // flat table colour 31.
      m_bFixedScheme = TRUE;
      break;
    }
    default:
      break;
  }
}

COLORREF CKTPVisualStudio2008Theme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                      BOOL bPopuped, int nBarType, int nBarPosition) {
  // A disabled row fails this test and takes the base's text colour, although DrawStateBackground
  // still paints the highlight behind it.
  if (IsMenuItem(nBarType, nBarPosition) && bSelected && !bPressed && bEnabled) return m_clrSelectedText;
  return CKTPVisualStudio2005Theme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                                      nBarPosition);
}

void CKTPVisualStudio2008Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                    BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                    int nBarPosition) {
  // The cases below are tried in order and the first match paints the item completely: menu row,
  // hot menu bar item, open item outside a menu, then the base class for the rest.
  if (!pDC) return;
  // bEnabled is left out on purpose of the condition's effect: a disabled row still shows where
  // the selection is. Checked or pressed cells go on to the base.
  if (IsMenuItem(nBarType, nBarPosition) && bSelected && !bChecked && !bPressed) {
    CRect rcFill(rc);
    // The fill stays one pixel inside rc, which leaves the outer ring to the rounded frame and
    // keeps the gradient out of its corners.
    rcFill.DeflateRect(1, 1);
    CKTPDrawHelpers::GradientFill(pDC, rcFill, m_grcSelection, FALSE);
    DrawRoundedFrame(pDC, rc, m_clrSelectionBorder);
    return;
  }
  if (nBarType == ktpBarTypeMenuBar && bSelected && !bChecked && !bPressed && bEnabled) {
    // Outer frame in the window colour, its corner pixels left out.
    const COLORREF clrOuter = GetIndexedColor(COLOR_WINDOW);
    // For an item 50 wide and 20 high at the origin, the horizontal lines cover x 1 to 48 and the
    // vertical ones y 1 to 18, so the four corner pixels keep the bar's background.
    pDC->FillSolidRect(rc.left + 1, rc.top, rc.Width() - 2, 1, clrOuter);
    pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 1, clrOuter);
    pDC->FillSolidRect(rc.left, rc.top + 1, 1, rc.Height() - 2, clrOuter);
    pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, rc.Height() - 2, clrOuter);

    // Inner frame, its corners softened toward the outer one.
    CRect rcInner(rc);
    // One pixel in per ring: in the same 50 by 20 item the inner frame is (1,1)-(49,19), and the
    // fill further down is (2,2)-(48,18).
    rcInner.DeflateRect(1, 1);
    const COLORREF clrInner = GetIndexedColor(32);
    pDC->Draw3dRect(rcInner, clrInner, clrInner);
    // Halfway between the two frame colours. The pixels are set after Draw3dRect, which would
    // otherwise paint over them; right and bottom need the -1 because a CRect excludes those
    // edges.
    const COLORREF clrCorner = CKTPDrawHelpers::BlendColors(clrInner, clrOuter, 0.5);
    pDC->SetPixel(rcInner.left, rcInner.top, clrCorner);
    pDC->SetPixel(rcInner.right - 1, rcInner.top, clrCorner);
    pDC->SetPixel(rcInner.left, rcInner.bottom - 1, clrCorner);
    pDC->SetPixel(rcInner.right - 1, rcInner.bottom - 1, clrCorner);

    rcInner.DeflateRect(1, 1);
    // Open is tested before hot, so an item whose menu is down keeps the open gradient while the
    // mouse is over it.
    if (bPopuped)
      CKTPDrawHelpers::GradientFill(pDC, rcInner, m_grcPopuped, FALSE);
    else if (m_bFixedScheme)
      CKTPDrawHelpers::GradientFill(pDC, rcInner, m_grcHot, FALSE);
    else
      pDC->FillSolidRect(rcInner, GetIndexedColor(31));
    return;
  }
  // A hot, enabled menu bar item has already returned, so what arrives here is an open item that
  // is not selected, or is checked or pressed, or sits on another kind of bar. Rows inside popups
  // are kept out and go to the base.
  if (nBarType != ktpBarTypePopup && bPopuped && bEnabled) {
    CKTPDrawHelpers::GradientFill(pDC, rc, m_grcPopuped, FALSE);
    Draw3dRectIndexed(pDC, rc, 32, 32);
    return;
  }
  CKTPVisualStudio2005Theme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                 nBarType, nBarPosition);
}

CSize CKTPVisualStudio2008Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                  BOOL bDraw) {
  // With bDraw FALSE the call asks for the separator's size, which the base answers. The base also
  // serves popup-type bars that are not in the popup position.
  if (!bDraw || !pDC || !pBar || !pControl || pBar->GetType() != ktpBarTypePopup ||
      pBar->GetPosition() != ktpBarPopup)
    return CKTPVisualStudio2005Theme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
  // r places the line next to the control, while w gives the extent of the row, so that a column
  // separator spans the row's height and not just one item.
  const CRect r = pControl->GetRect();
  const CRect w = pControl->GetRowRect();
  // A dark line with a light one directly after it gives the etched effect.
  const COLORREF clrDark = GetIndexedColor(39), clrLight = GetIndexedColor(COLOR_BTNHIGHLIGHT);
  if (pControl->GetWrap()) {
    // A separator that starts a new column.
    VerticalLine(pDC, r.left - 2, w.top - 1, w.bottom + 1, clrDark);
    VerticalLine(pDC, r.left - 1, w.top - 1, w.bottom + 1, clrLight);
  } else {
    // Starts the line past the icon column. With r.left 0, a strip of 24 and a gap of 10 the line
    // starts at x = 33.
    const int x0 = r.left + GetPopupIconStripWidth(pBar) + m_nEditLabelGap - 1;
    HorizontalLine(pDC, x0, r.top - 2, r.right + 1, clrDark);
    HorizontalLine(pDC, x0, r.top - 1, r.right + 1, clrLight);
  }
  return CSize(0, 0);
}

void CKTPVisualStudio2008Theme::AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL /*bVertical*/) {
  // A submenu's frame takes in the rounded highlight's blended edges.
  if (pControl && pControl->GetParent() && pControl->GetParent()->GetType() == ktpBarTypePopup)
    rc.InflateRect(SX(1), 0);
}

CRect CKTPVisualStudio2008Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  // The CRect carries four margins (left, top, right, bottom) and not a position.
  if (pBar && pBar->GetType() == ktpBarTypePopup && pBar->GetPosition() == ktpBarPopup)
    return CRect(SX(4), SY(3), SX(4), SY(3));
  return CKTPVisualStudio2005Theme::GetBarBorderMargins(pBar);
}

void CKTPVisualStudio2008Theme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) {
  if (!pDC) return;
  const CRect rc(x, y, x + cx, y + cy);
  // The rectangle ends before x + cx, so the etched edge lies outside it: with x = 0 and cx = 24
  // the gradient covers 0 to 23 and the two lines stand at 24 and 25.
  CKTPDrawHelpers::GradientFill(pDC, rc, bHiddenItems ? m_grcExpandedColumn : m_grcIconColumn, TRUE);
  // The column ends in an etched edge.
  VerticalLine(pDC, x + cx, y, y + cy, GetIndexedColor(39));
  VerticalLine(pDC, x + cx + 1, y, y + cy, GetIndexedColor(COLOR_BTNHIGHLIGHT));
}
