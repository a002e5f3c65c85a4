// The native looks' shared drawing over the Office 2013 look.
#include "toolkit/themes/windows10/KTPWindows10Overrides.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_themes_detail::DrawColumnGripper;
using ktp_themes_detail::DrawDoubleCheckFrame;
using ktp_themes_detail::TakesColumnGripper;

namespace {

// Paints control states, menu rows, grippers and checked frames for looks of the Office 2013
// family, and carries the accent colour to and from their painters. Nothing is stored here: the
// look comes in as an argument, and its colour sets and flags are read at each call. Calls
// qualified with a class name reach a base version directly, while plain calls stay virtual so
// that a look can change the result, as Windows 11 does to round its faces. State faces therefore
// go through the look's DrawStateBackground and end in DrawStateFace. With a null look nothing is
// drawn and a neutral value is returned.
constexpr COLORREF kW10None = static_cast<COLORREF>(-1);

}  // namespace

void CKTPWindows10Overrides::DrawSplitButtonBackground(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC,
                                                       CKTPControl* pControl, CRect rc) {
  if (!pLook || !pDC || !pControl) return;
  if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    // The qualified name is essential: a plain virtual call would reach the block's override,
    // which calls this function again without end.
    pLook->CKTPCommandBarsOfficeXPTheme::DrawSplitButtonBackground(pDC, pControl, rc);
    return;
  }
  CKTPCommandBar* pBar = pControl->GetParent();
  // A control without a parent bar is drawn as if it sat on a normal tool bar docked at the top.
  const int nType = pBar ? pBar->GetType() : ktpBarTypeNormal;
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  // An enabled value of 4 is treated as disabled; other values pass through unchanged.
  const BOOL bEnabled = pControl->GetEnabled() == 4 ? FALSE : pControl->GetEnabled();
  const BOOL bSelected = pControl->GetSelected(), bPressed = pControl->GetPressed();
  const BOOL bPopuped = pControl->GetPopuped(), bChecked = pControl->GetChecked();
  // Virtual on purpose, so the whole button gets the look's own face, rounded where the look
  // rounds it. The line and the arrow must follow, or this face would cover them.
  pLook->DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nType, nPosition);
  const int w = pLook->m_nSplitButtonDropDownWidth;
  // The line stands just left of the arrow part. With rc.right at 100 and a drop-down width of 12,
  // it fills column 87, the arrow part covers 88 to 99, and the glyph is centred on 94.
  if (bEnabled && bSelected && bChecked && !bPopuped && !bPressed)
    pDC->FillSolidRect(rc.right - w - 1, rc.top, 1, rc.Height(), pLook->m_csToolbar.m_clrBorderCheckedHighlight);
  pLook->DrawPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2, (rc.top + rc.bottom) / 2), bSelected, bPopuped,
                        bEnabled, FALSE);
}

CSize CKTPWindows10Overrides::DrawComboBoxControl(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC,
                                                  CKTPControlComboBox* pControl, BOOL bDraw) {
  return pLook ? pLook->DrawComboBoxField(pDC, pControl, bDraw, FALSE) : CSize(0, 0);
}

COLORREF CKTPWindows10Overrides::GetControlTextColor(CKTPCommandBarsOffice2013Theme* pLook, CKTPControl* pControl) {
  if (!pLook) return 0;
  if (pControl) {
    const int nId = pControl->GetID();
    const CKTPColorSetStateToolbar& t = pLook->m_csToolbar;
    // These two buttons change their text colour when hot or open, while the hide button below
    // does so only when pressed. In their other states they fall through to the Office 2013
    // colour.
    if ((nId == KTP_ID_TOOLBAR_EXPAND || nId == KTP_ID_TOOLBAR_CUSTOMIZELIST) &&
        (pControl->GetPopuped() || pControl->GetSelected()))
      return t.m_clrTextHighlight;
    if (nId == KTP_ID_TOOLBAR_HIDE && pControl->GetPressed()) return t.m_clrTextPushed;
  }
  // Qualified for the same reason as in DrawSplitButtonBackground: the virtual call would come
  // straight back here.
  return pLook->CKTPCommandBarsOffice2013Theme::GetControlTextColor(pControl);
}

void CKTPWindows10Overrides::DrawStateBackground(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc,
                                                 BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                 BOOL bPopuped, int nBarType, int /*nBarPosition*/, CSize szRound) {
  if (!pLook) return;
  // GetStateFace chooses the colours and DrawStateFace paints them. The bar position plays no
  // part, so a face looks the same on whichever side the bar is docked. The default szRound of
  // zero leaves the corners square.
  pLook->DrawStateFace(pDC, rc, pLook->GetStateFace(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType, pLook->m_bPopupedFacePushed),
                       szRound);
}

// Here bEnabled comes before bSelected and bPressed, while DrawStateBackground takes it after
// them. All are BOOL, so the compiler accepts arguments in the wrong order.
void CKTPWindows10Overrides::DrawStateBackgroundInPopup(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc,
                                                        BOOL bEnabled, BOOL bSelected, BOOL bPressed, BOOL bChecked,
                                                        int nBarType) {
  if (!pLook || !pDC) return;
  if (nBarType == ktpBarTypePopup) {
    const CKTPColorSetStateComboBox& c = pLook->m_csComboBox;
    const CKTPColorSetStateToolbar& t = pLook->m_csToolbar;
    // The order of the tests sets the priority: disabled beats selected, and selected beats idle.
    // These three cases ignore bChecked.
    if (!bEnabled) {
      CKTPCommandBarsOffice2013Theme::FillAndFrame(pDC, rc, c.m_clrBackDisabled, c.m_clrBackDisabled);
      return;
    }
    if (bSelected) {
      if (bPressed)
        CKTPCommandBarsOffice2013Theme::FillAndFrame(pDC, rc, t.m_clrBackPushed, t.m_clrBorderPushed);
      else
        CKTPCommandBarsOffice2013Theme::FillAndFrame(pDC, rc, t.m_clrBackHighlight, t.m_clrBorderHighlight);
      return;
    }
    if (!bPressed) {
      CKTPCommandBarsOffice2013Theme::FillAndFrame(pDC, rc, c.m_clrBackNormal, c.m_clrBackNormal);
      return;
    }
  }
  // On a popup bar only an enabled row that is pressed but not selected gets this far. Rows on
  // other bar types come here directly, with bPopuped fixed at FALSE.
  pLook->DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, ktpBarPopup);
}

CSize CKTPWindows10Overrides::DrawBarGripper(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CKTPCommandBar* pBar,
                                             BOOL bDraw) {
  if (!pLook || !pBar) return CSize(0, 0);
  // Other bars get the Office XP gripper; the qualified call goes past both this override and the
  // Office 2013 look.
  if (!TakesColumnGripper(pBar)) return pLook->CKTPCommandBarsOfficeXPTheme::DrawBarGripper(pDC, pBar, bDraw);
  const COLORREF clr = pLook->GetIndexedColor(38);
  // The lambda captures locals by reference, so it may be used only while DrawColumnGripper is
  // running.
  return DrawColumnGripper(pDC, pBar, bDraw,
                           [&](int x, int y, int yEnd) { pLook->DrawDottedLine(pDC, x, y, yEnd, clr, TRUE); });
}

void CKTPWindows10Overrides::DrawRectangleEx(CKTPCommandBarsOffice2013Theme* pLook, CDC* pDC, CRect rc,
                                             BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                             BOOL bPopuped, int nBarType, int nBarPosition, int nId) {
  if (!pLook || !pDC) return;
  // Only a checked item with id 0 gets the double frame; everything else takes the ordinary state
  // face.
  if (!bChecked || nId != 0) {
    pLook->DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType, nBarPosition);
    return;
  }
  const CKTPColorSetStateCheckMark& m = pLook->m_csCheckMark;
  COLORREF clrBorder = m.m_clrMarkNormal, clrFill = m.m_clrBackNormal;
  // Disabled is tested first, so a disabled item keeps its muted colours even under the mouse.
  if (!bEnabled) {
    clrBorder = m.m_clrMarkDisabled;
    clrFill = m.m_clrBackDisabled;
  } else if (bSelected && bPressed) {
    clrBorder = m.m_clrMarkPushed;
    clrFill = m.m_clrBackPushed;
  } else if (bSelected) {
    clrBorder = m.m_clrMarkHighlight;
    clrFill = m.m_clrBackHighlight;
  } else if (bPressed) {
    // A checked item that is pressed but not selected is left as it stands, with nothing drawn.
    return;
  }
  // DrawDoubleCheckFrame starts two pixels inside the rectangle it is given, so growing it by one
  // puts the frame one pixel inside the caller's. A left edge at 0 becomes -1, and the frame
  // starts at 1.
  rc.InflateRect(1, 1);
  DrawDoubleCheckFrame(pDC, rc, clrBorder, clrFill);
}

// ---------------------------------------------------------------------------
// The accent.

void CKTPWindows10Overrides::SetCustomAccentColor(CKTPCommandBarsOffice2013Theme* pLook, COLORREF clr) {
  if (!pLook) return;
  CKTPFramePaintManager* pFrame = pLook->GetFramePaintManager();
  // The two painter families offer the same operation but are told apart by type. A null painter,
  // or one of neither family, fails both casts and is skipped.
  if (auto* pNative = dynamic_cast<CKTPFrameThemeNativeWindows10*>(pFrame))
    pNative->SetActiveBorderColor(clr);
  else if (auto* pLater = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(pFrame))
    pLater->SetActiveBorderColor(clr);
  // Handled apart from the frame, so the status bar receives the accent even when the frame
  // painter was skipped.
  CKTPStatusBarPaintManager* pStatus = pLook->GetStatusBarPaintManager();
  if (auto* pNative = dynamic_cast<CKTPStatusBarThemeNativeWindows10*>(pStatus))
    pNative->SetAccentColor(clr);
  else if (auto* pLater = dynamic_cast<CKTPStatusBarThemeVisualStudioLater*>(pStatus))
    pLater->SetAccentColor(clr);
}

COLORREF CKTPWindows10Overrides::GetCustomAccentColor(CKTPCommandBarsOffice2013Theme* pLook) {
  if (!pLook) return kW10None;
  COLORREF clrFrame = kW10None, clrStatus = kW10None;
  CKTPFramePaintManager* pFrame = pLook->GetFramePaintManager();
  if (auto* pNative = dynamic_cast<CKTPFrameThemeNativeWindows10*>(pFrame))
    clrFrame = pNative->GetActiveBorderColor();
  else if (auto* pLater = dynamic_cast<CKTPFrameThemeVisualStudioLater*>(pFrame))
    clrFrame = pLater->GetActiveBorderColor();
  CKTPStatusBarPaintManager* pStatus = pLook->GetStatusBarPaintManager();
  if (auto* pNative = dynamic_cast<CKTPStatusBarThemeNativeWindows10*>(pStatus))
    clrStatus = pNative->GetAccentColor();
  else if (auto* pLater = dynamic_cast<CKTPStatusBarThemeVisualStudioLater*>(pStatus))
    clrStatus = pLater->GetAccentColor();
  // If both painters hold RGB(0, 120, 215), that colour is returned; if one was changed on its
  // own, the result is -1. Two unrecognised painters also compare equal, and that again gives -1.
  return clrFrame == clrStatus ? clrFrame : kW10None;
}
