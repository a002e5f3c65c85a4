/*
 * Answers constant sizes and paints flat fills for bars and controls, so tests can compare layouts
 * with exact numbers. Install registers a factory function under the look's id and then selects
 * that id, which makes the instance current. Sizes reach callers in two ways: the draw methods
 * return them, and metric members inherited from the base hold them, filled by both the
 * constructor and RefreshMetrics. Control methods count a call only when it draws into a DC, while
 * the bar frame and state background count every call. The counters add up until ResetCounters.
 */
#include "CommandBarsTestTheme.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

namespace {

CKTPPaintManager* CreateTestTheme(int /*nTheme*/) { return new CCommandBarsTestTheme(); }

// A null bar counts as horizontal, so a control without a parent is never turned.
BOOL IsVerticalBar(CKTPCommandBar* pBar) {
  return pBar && (pBar->GetPosition() == ktpBarLeft || pBar->GetPosition() == ktpBarRight);
}

// Strips the mnemonic markers from a local string, so they add no width. A caption of four
// remaining characters adds 4 * 7 = 28 pixels.
int CaptionLength(CKTPControl* pControl) {
  CString strCaption = pControl->GetCaption();
  CKTPDrawHelpers::StripMnemonics(strCaption);
  return strCaption.GetLength();
}

}  // namespace

CCommandBarsTestTheme::CCommandBarsTestTheme() {
  m_nSplitButtonDropDownWidth = kSplitDropDownWidth;
  m_nSplitButtonDropDownHeight = kSplitDropDownHeight;
  m_nSplitButtonPopupWidth = kSplitDropDownWidth;
  m_nBaseControlHeight = kButtonHeight;
  m_nPopupItemHeight = kPopupItemHeight;
}

CCommandBarsTestTheme* CCommandBarsTestTheme::Install() {
  // Static, so the entry's address stays valid after this call returns.
  static const KTPPaintManagerThemeEntry entry = {kThemeId, &CreateTestTheme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
  CKTPPaintManager::SetTheme(kThemeId);
  // The downcast holds only because SetTheme has just made this id current; keep the two calls in
  // this order.
  return static_cast<CCommandBarsTestTheme*>(KTPPaintManager());
}

void CCommandBarsTestTheme::RefreshMetrics() {
  // The base goes first so that any size it sets is replaced below. A metric added to the
  // constructor must be added here too, or a refresh could lose it.
  CKTPPaintManager::RefreshMetrics();
  // The fonts follow the system; the sizes do not.
  m_nSplitButtonDropDownWidth = kSplitDropDownWidth;
  m_nSplitButtonDropDownHeight = kSplitDropDownHeight;
  m_nSplitButtonPopupWidth = kSplitDropDownWidth;
  m_nBaseControlHeight = kButtonHeight;
  m_nPopupItemHeight = kPopupItemHeight;
}

// The order of steps decides the result: style size, split part, the control's own size, then the
// turn for vertical bars. With a four-character caption showing, a button is 23 + 28 = 51 x 22, a
// split button 62 x 22, and that split button on a left bar 22 x 62.
CSize CCommandBarsTestTheme::DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CKTPCommandBar* pBar = pControl->GetParent();
  const int nStyle = pControl->GetStyle();
  CSize sz;
  if (nStyle == ktpButtonIconAndCaptionBelow) {
    sz = CSize(kLargeWidth, kLargeHeight);
  } else {
    const BOOL bCaption = nStyle == ktpButtonCaption || nStyle == ktpButtonIconAndCaption ||
                          (nStyle == ktpButtonAutomatic && pBar && pBar->GetType() == ktpBarTypeMenuBar);
    sz = CSize(kButtonWidth + (bCaption ? kCharWidth * CaptionLength(pControl) : 0), kButtonHeight);
    if (pControl->GetType() == ktpControlSplitButtonPopup) sz.cx += kSplitDropDownWidth;
  }
  // An own size replaces the whole figure, split part included; zero or less means none was set.
  // It applies before the swap, so a width of 80 on a left bar comes out as a height of 80.
  if (pControl->GetWidth() > 0) sz.cx = pControl->GetWidth();
  if (pControl->GetHeight() > 0) sz.cy = pControl->GetHeight();
  if (IsVerticalBar(pBar) && nStyle != ktpButtonIconAndCaptionBelow) sz = CSize(sz.cy, sz.cx);
  if (bDraw && pDC) {
    ++m_nControlsDrawn;
    DrawControlBackground(pDC, pControl);
  }
  return sz;
}

// Style, own size and bar position play no part here: four caption characters always give 60 + 28
// = 88 x 20.
CSize CCommandBarsTestTheme::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  if (bDraw && pDC) {
    ++m_nControlsDrawn;
    DrawControlBackground(pDC, pControl);
  }
  return CSize(kPopupItemWidth + kCharWidth * CaptionLength(pControl), kPopupItemHeight);
}

CSize CCommandBarsTestTheme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  // This cast adjusts no address, so it relies on CKTPControl lying at the start of the combo box
  // object. Null stays null and is caught below.
  CKTPControl* pBase = reinterpret_cast<CKTPControl*>(pControl);
  if (!pBase) return CSize(0, 0);
  if (bDraw && pDC) ++m_nControlsDrawn;
  return CSize(pBase->GetWidth() > 0 ? pBase->GetWidth() : kFieldWidth, kButtonHeight);
}

CSize CCommandBarsTestTheme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  CKTPControl* pBase = reinterpret_cast<CKTPControl*>(pControl);
  if (!pBase) return CSize(0, 0);
  if (bDraw && pDC) ++m_nControlsDrawn;
  return CSize(pBase->GetWidth() > 0 ? pBase->GetWidth() : kFieldWidth, kButtonHeight);
}

CSize CCommandBarsTestTheme::DrawBarSeparator(CDC* /*pDC*/, CKTPCommandBar* pBar, CKTPControl* /*pControl*/,
                                              BOOL bDraw) {
  // Only measuring gets a size; a draw call paints nothing and answers zero.
  if (bDraw) return CSize(0, 0);
  const int n = pBar && pBar->GetType() == ktpBarTypePopup ? kPopupSeparator : kSeparator;
  // The thickness goes into both directions, so one answer serves horizontal and vertical bars.
  return CSize(n, n);
}

CSize CCommandBarsTestTheme::DrawBarGripper(CDC* /*pDC*/, CKTPCommandBar* pBar, BOOL /*bDraw*/) {
  if (!pBar) return CSize(0, 0);
  switch (pBar->GetPosition()) {
    case ktpBarTop:
    case ktpBarBottom:
      return CSize(kGripper, 0);
    case ktpBarLeft:
    case ktpBarRight:
      return CSize(0, kGripper);
    default:
      return CSize(0, 0);
  }
}

// The rectangle carries four separate margins, not an area: its Width() is 0 although each side is
// 2.
CRect CCommandBarsTestTheme::GetBarBorderMargins(CKTPCommandBar* /*pBar*/) {
  return CRect(kBorder, kBorder, kBorder, kBorder);
}

CSize CCommandBarsTestTheme::DrawSpecialButton(CDC* /*pDC*/, int /*nKind*/, CKTPControl* /*pControl*/,
                                               CKTPCommandBar* pBar, BOOL /*bDraw*/, void* /*pParam*/) {
  return IsVerticalBar(pBar) ? CSize(kButtonHeight, kExpandButton) : CSize(kExpandButton, kButtonHeight);
}

int CCommandBarsTestTheme::GetPopupIconStripWidth(CKTPCommandBar* pBar) {
  return pBar && pBar->GetType() == ktpBarTypePopup ? kIconStrip : 0;
}

void CCommandBarsTestTheme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* /*pControl*/, CRect rc) {
  if (pDC) pDC->FillSolidRect(rc, RGB(0xC0, 0xC0, 0xC0));
}

CSize CCommandBarsTestTheme::DrawControlAsListItem(CDC* pDC, CKTPControl* /*pControl*/, CRect rc, BOOL bSelected,
                                                   BOOL bDraw, CKTPCommandBars* /*pCommandBars*/) {
  if (bDraw && pDC) pDC->FillSolidRect(rc, bSelected ? RGB(0, 0, 0x80) : RGB(0xFF, 0xFF, 0xFF));
  return CSize(rc.Width(), kPopupItemHeight);
}

void CCommandBarsTestTheme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  // Counted before the null checks, so a call without a DC or bar still shows in the counter.
  ++m_nBarFramesDrawn;
  if (!pDC || !pBar) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  pDC->FillSolidRect(rc, RGB(0xE0, 0xE0, 0xE0));
}

COLORREF CCommandBarsTestTheme::GetStateTextColor(BOOL bSelected, BOOL /*bPressed*/, BOOL bEnabled,
                                                  BOOL /*bChecked*/, BOOL /*bPopuped*/, int /*nBarType*/,
                                                  int /*nBarPosition*/) {
  // Disabled wins over selected, so a disabled control keeps grey text even when hot.
  if (!bEnabled) return RGB(0x80, 0x80, 0x80);
  return bSelected ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
}

// The first matching state picks the fill: pressed, then selected, then checked. A checked control
// under the mouse therefore shows the selected colour, and a control in none of these states
// leaves the pixels beneath untouched.
void CCommandBarsTestTheme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                BOOL /*bEnabled*/, BOOL bChecked, BOOL /*bPopuped*/,
                                                int /*nBarType*/, int /*nBarPosition*/) {
  ++m_nBackgroundsDrawn;
  if (!pDC) return;
  if (bPressed)
    pDC->FillSolidRect(rc, RGB(0, 0, 0x80));
  else if (bSelected)
    pDC->FillSolidRect(rc, RGB(0, 0x80, 0xFF));
  else if (bChecked)
    pDC->FillSolidRect(rc, RGB(0x80, 0xFF, 0x80));
}

void CCommandBarsTestTheme::AdjustPopupExcludeRect(CRect& /*rc*/, CKTPControl* /*pControl*/, BOOL /*bVertical*/) {}

CSize CCommandBarsTestTheme::DrawTearOffHandle(CDC* /*pDC*/, CRect /*rc*/, BOOL /*bSelected*/, BOOL /*bDraw*/) {
  return CSize(0, 9);
}

void CCommandBarsTestTheme::DrawResizeGripper(CDC* /*pDC*/, CRect /*rc*/, int /*nKind*/) {}

// Paints nothing, so icons leave no pixels under this look.
void CCommandBarsTestTheme::DrawControlImage(CDC* /*pDC*/, CPoint /*pt*/, CSize /*sz*/,
                                             CKTPImageManagerIcon* /*pImage*/, BOOL /*bSelected*/,
                                             BOOL /*bPressed*/, BOOL /*bEnabled*/, BOOL /*bChecked*/,
                                             BOOL /*bPopuped*/, BOOL /*bToolBarImage*/) {}

CSize CCommandBarsTestTheme::DrawDialogBarGripper(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/, BOOL /*bDraw*/) {
  return CSize(6, kButtonHeight);
}
