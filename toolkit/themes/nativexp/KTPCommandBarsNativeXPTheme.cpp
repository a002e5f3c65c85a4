// The visual-style look: construction, metrics and colours read from the
// session's style, text colours and the state faces of buttons and menu
// rows.
#include "toolkit/themes/nativexp/KTPCommandBarsNativeXPTheme.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/nativexp/KTPNativeXPParts.h"

using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::IsKeyboardState;

IMPLEMENT_DYNAMIC(CKTPCommandBarsNativeXPTheme, CKTPCommandBarsOffice2000Theme)

using namespace ktp_nativexp;

namespace {

CKTPPaintManager* CreateNativeXPTheme(int /*nTheme*/) { return new CKTPCommandBarsNativeXPTheme(); }

// The class names, in the order of ThemeClass.
const LPCWSTR kClassNames[CKTPCommandBarsNativeXPTheme::kThemeClasses] = {L"REBAR",  L"TOOLBAR", L"COMBOBOX",
                                                                          L"WINDOW", L"SPIN",    L"MENU"};

}  // namespace

void KTPInstallNativeXPTheme() {
  static const KTPPaintManagerThemeEntry entry = {3, &CreateNativeXPTheme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsNativeXPTheme::CKTPCommandBarsNativeXPTheme() : m_pfnSystemParametersInfo(&::SystemParametersInfoW) {
  for (CKTPWinThemeWrapper*& pTheme : m_pThemes) pTheme = new CKTPWinThemeWrapper(TRUE);
  m_bImageStyleFlags[0] = TRUE;
  m_bImageStyleFlags[2] = FALSE;
  // Menu rows and captions take the menu's text colour, as the system's
  // own menus do under a visual style.
  m_nTextColorIndex = COLOR_MENUTEXT;
  m_bFlatMenus = TRUE;
  m_bUseStatusBarTheme = TRUE;
  m_bThemedCheckBox = TRUE;
  m_bThickCheckMark = TRUE;
  // Read in this look's own way: checked menu rows are left to the menu
  // class (see DrawStateBackground).
  m_bSelectImageInPopupBar = TRUE;
}

CKTPCommandBarsNativeXPTheme::~CKTPCommandBarsNativeXPTheme() {
  for (CKTPWinThemeWrapper*& pTheme : m_pThemes) {
    delete pTheme;
    pTheme = nullptr;
  }
}

BOOL CKTPCommandBarsNativeXPTheme::IsBarsThemed() {
  return m_pThemes[kRebar]->IsAppThemed() && m_pThemes[kToolBar]->IsAppThemed();
}

BOOL CKTPCommandBarsNativeXPTheme::DrawPart(ThemeClass nClass, CDC* pDC, int nPart, int nState, const CRect& rc,
                                            const CRect* pClip) {
  if (!pDC || !pDC->GetSafeHdc()) return FALSE;
  return SUCCEEDED(m_pThemes[nClass]->DrawThemeBackground(pDC->GetSafeHdc(), nPart, nState, &rc, pClip));
}

BOOL CKTPCommandBarsNativeXPTheme::IsWin11OrGreater() {
  CKTPSystemVersion* pVersion = m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
  return pVersion->IsWin11OrGreater();
}

// ---------------------------------------------------------------------------
// Metrics.

void CKTPCommandBarsNativeXPTheme::RefreshMetrics() {
  CKTPCommandBarsOffice2000Theme::RefreshMetrics();

  CWnd* pMainWnd = AfxGetMainWnd();
  const HWND hMainWnd = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
  for (int i = 0; i < kThemeClasses; ++i) m_pThemes[i]->OpenThemeData(hMainWnd, kClassNames[i]);

  BOOL bFlat = FALSE;
  if (!m_pfnSystemParametersInfo || !m_pfnSystemParametersInfo(SPI_GETFLATMENU, 0, &bFlat, 0)) bFlat = FALSE;
  m_bFlatMenus = bFlat;

  CKTPWinThemeWrapper* pRebar = m_pThemes[kRebar];
  m_clrBandEdgeShadow = GetIndexedColor(COLOR_BTNSHADOW);
  m_clrBandEdgeHighlight = GetIndexedColor(COLOR_BTNHIGHLIGHT);
  if (pRebar->IsAppThemed()) {
    COLORREF clr = 0;
    if (SUCCEEDED(pRebar->GetThemeColor(kRpBand, 0, kTmtEdgeShadowColor, &clr))) m_clrBandEdgeShadow = clr;
    if (SUCCEEDED(pRebar->GetThemeColor(kRpBand, 0, kTmtEdgeHighlightColor, &clr))) m_clrBandEdgeHighlight = clr;
  }

  CKTPWinThemeWrapper* pToolBar = m_pThemes[kToolBar];
  m_clrToolBarTextHot = GetIndexedColor(COLOR_BTNTEXT);
  m_clrToolBarTextPressed = GetIndexedColor(COLOR_BTNTEXT);
  if (pToolBar->IsAppThemeReady()) {
    COLORREF clr = 0;
    if (SUCCEEDED(pToolBar->GetThemeColor(kTpBackground, 0, kTmtTextColor, &clr)))
      m_clrTable[COLOR_BTNTEXT].SetStandardValue(clr);
    m_clrToolBarTextHot = SUCCEEDED(pToolBar->GetThemeColor(kTpButton, kTsHot, kTmtTextColor, &clr))
                              ? clr
                              : GetIndexedColor(COLOR_BTNTEXT);
    m_clrToolBarTextPressed = SUCCEEDED(pToolBar->GetThemeColor(kTpButton, kTsPressed, kTmtTextColor, &clr))
                                  ? clr
                                  : GetIndexedColor(COLOR_BTNTEXT);
  }

  if (!m_bFlatMenus) {
    m_bFlatMenus = pRebar->GetThemeSysBool(kTmtFlatMenus);
    // Without flat menus the system has no menu highlight of its own: the
    // selection colour stands in for it.
    if (!m_bFlatMenus) m_clrTable[COLOR_MENUHILIGHT].SetStandardValue(GetIndexedColor(COLOR_HIGHLIGHT));
  }
}

// ---------------------------------------------------------------------------
// Text colours.

COLORREF CKTPCommandBarsNativeXPTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                                         BOOL bChecked, BOOL bPopuped, int nBarType,
                                                         int nBarPosition) {
  if (nBarType == ktpBarTypePopup && nBarPosition == ktpBarPopup && m_pThemes[kMenu]->IsAppThemed()) {
    if (!bEnabled) return GetIndexedColor(COLOR_GRAYTEXT);
    // The menus of the newest system show a selected row's text in the
    // selection's text colour; earlier ones keep the menu's.
    if (bSelected && !bChecked && IsWin11OrGreater()) return GetIndexedColor(COLOR_HIGHLIGHTTEXT);
    return GetIndexedColor(m_nTextColorIndex);
  }
  if (!IsBarsThemed() || nBarType == ktpBarTypePopup || nBarPosition == ktpBarPopup)
    return CKTPCommandBarsOffice2000Theme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                             nBarType, nBarPosition);
  if (!bEnabled) return GetIndexedColor(COLOR_GRAYTEXT);
  if (bSelected && bPressed) return m_clrToolBarTextPressed;
  if (bSelected) return m_clrToolBarTextHot;
  return GetIndexedColor(COLOR_BTNTEXT);
}

namespace {

// A menu title on a menu bar that highlights like a flat system menu.
BOOL IsFlatMenuTitle(CKTPControl* pControl, BOOL bFlatMenus) {
  if (!pControl || pControl->GetType() != ktpControlPopup || !bFlatMenus) return FALSE;
  CKTPCommandBar* pBar = pControl->GetParent();
  return pBar && pBar->GetType() == ktpBarTypeMenuBar && pBar->GetPosition() != ktpBarPopup;
}

BOOL IsActive(CKTPControl* pControl) {
  return pControl->GetSelected() || pControl->GetPopuped() || pControl->GetPressed();
}

}  // namespace

void CKTPCommandBarsNativeXPTheme::DrawControlBackground(CDC* pDC, CKTPControl* pControl) {
  if (IsFlatMenuTitle(pControl, m_bFlatMenus) && IsBarsThemed()) {
    if (pDC && IsActive(pControl)) pDC->FillSolidRect(pControl->GetRect(), GetIndexedColor(COLOR_HIGHLIGHT));
    return;
  }
  CKTPCommandBarsOffice2000Theme::DrawControlBackground(pDC, pControl);
}

COLORREF CKTPCommandBarsNativeXPTheme::GetControlTextColor(CKTPControl* pControl) {
  if (IsFlatMenuTitle(pControl, m_bFlatMenus) && IsBarsThemed() && IsActive(pControl))
    return GetIndexedColor(COLOR_HIGHLIGHTTEXT);
  return CKTPCommandBarsOffice2000Theme::GetControlTextColor(pControl);
}

// ---------------------------------------------------------------------------
// State faces.

void CKTPCommandBarsNativeXPTheme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                       BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                       int nBarPosition) {
  if (!IsBarsThemed()) {
    CKTPCommandBarsOffice2000Theme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                        nBarType, nBarPosition);
    return;
  }
  if (!pDC) return;
  CKTPWinThemeWrapper* pMenu = m_pThemes[kMenu];
  if (nBarType == ktpBarTypePopup && !bChecked) {
    if (!bSelected && !bPressed) return;
    if (pMenu->IsAppThemeReady() && DrawPart(kMenu, pDC, kMenuPopupItem, kMpiHot, rc)) return;
    DrawRectangleIndexed(pDC, rc, COLOR_HIGHLIGHT, COLOR_MENUHILIGHT);
    return;
  }
  // The menu class draws the checked row's mark itself.
  if (nBarType == ktpBarTypePopup && nBarPosition == ktpBarPopup && m_bSelectImageInPopupBar &&
      pMenu->IsAppThemeReady())
    return;

  int nState = kTsNormal;
  if (!bEnabled) {
    nState = bChecked ? kTsPressed : kTsDisabled;
  } else if (bPopuped) {
    nState = kTsPressed;
  } else if (!bChecked || bChecked == 2 || bPressed) {
    if ((bSelected && bPressed) || IsKeyboardState(bPressed))
      nState = kTsPressed;
    else if (bSelected)
      nState = kTsHot;
  } else {
    nState = bSelected ? kTsHotChecked : kTsChecked;
  }
  DrawPart(kToolBar, pDC, kTpButton, nState, rc);
}

void CKTPCommandBarsNativeXPTheme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  // A large button keeps its drop-down part under the caption: the default
  // look's split into a command part above and a drop-down strip below,
  // each face drawn by this look's button states. The style's split parts
  // put the drop-down part at the right, over the icon of a large button.
  if (!IsBarsThemed() || (pControl && pControl->GetStyle() == ktpButtonIconAndCaptionBelow)) {
    CKTPCommandBarsOffice2000Theme::DrawSplitButtonBackground(pDC, pControl, rc);
    return;
  }
  if (!pDC || !pControl) return;
  // Enabled value 4 disables only the drop-down part, 5 only the command.
  const int nEnabled = pControl->GetEnabled();
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped();
  int nState = kTsNormal;
  if (nEnabled == 0 || nEnabled == 5)
    nState = kTsDisabled;
  else if (pControl->GetPressed() && bSelected)
    nState = kTsPressed;
  else if (pControl->GetChecked())
    nState = kTsChecked;
  else if (bPopuped || bSelected)
    nState = kTsHot;
  const int nDrop = SX(kSplitDropDownWidth);
  DrawPart(kToolBar, pDC, kTpSplitButton, nState, CRect(rc.left, rc.top, rc.right - nDrop, rc.bottom));
  const int nDropState = nEnabled == 4 ? kTsDisabled : bPopuped ? kTsPressed : nState;
  DrawPart(kToolBar, pDC, kTpSplitButtonDropDown, nDropState, CRect(rc.right - nDrop, rc.top, rc.right, rc.bottom));
}

void CKTPCommandBarsNativeXPTheme::AdjustPopupExcludeRect(CRect& rc, CKTPControl* pControl, BOOL bVertical) {
  if (!IsBarsThemed()) {
    CKTPCommandBarsOffice2000Theme::AdjustPopupExcludeRect(rc, pControl, bVertical);
    return;
  }
  if (!pControl || !pControl->GetParent() || pControl->GetType() == ktpControlComboBox) return;
  // A submenu opens over the parent menu's border, level with the row.
  if (pControl->GetParent()->GetType() == ktpBarTypePopup) {
    rc.DeflateRect(SX(3), 0);
    rc.InflateRect(0, SY(3));
  }
}

// ---------------------------------------------------------------------------
// Menus: the icon strip and the marks.

void CKTPCommandBarsNativeXPTheme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL /*bHiddenItems*/) {
  if (m_pThemes[kMenu]->IsAppThemeReady()) DrawPart(kMenu, pDC, kMenuPopupGutter, 0, CRect(x, y, x + cx, y + cy));
}

int CKTPCommandBarsNativeXPTheme::GetPopupIconStripWidth(CKTPCommandBar* pBar) {
  const int nWidth = CKTPCommandBarsOffice2000Theme::GetPopupIconStripWidth(pBar);
  return m_pThemes[kMenu]->IsAppThemed() ? nWidth + SX(kGutterExtra) : nWidth;
}

void CKTPCommandBarsNativeXPTheme::DrawCheckGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  CKTPPaintManager::DrawCheckGlyph(pDC, rc, bEnabled, clr);
}

void CKTPCommandBarsNativeXPTheme::DrawRadioGlyph(CDC* pDC, CRect rc, BOOL bEnabled, COLORREF clr) {
  CKTPPaintManager::DrawRadioGlyph(pDC, rc, bEnabled, clr);
}
