// The native Windows 10 and 11 looks: their painters and Windows 11's
// rounded faces, activity-following bars and wider tool-bar borders.
#include "toolkit/themes/windows10/KTPCommandBarsNativeWindowsThemes.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_paint_detail::BarPosition;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;

// Gives the theme factory two looks and supplies the drawing that sets the Windows 11 one apart.
// The factory's table leads to a creator, and the look's constructor then installs the part
// painters. What is not overridden here comes from CKTPWindows10Block, which forwards to
// CKTPWindows10Overrides. In the Windows 11 look, RefreshMetrics loads a pair of face colours, and
// the bar, dock-bar and expand-button drawing asks IsFrameActive which colour of a pair to use, so
// these parts follow the frame together.
IMPLEMENT_DYNAMIC(CKTPCommandBarsNativeWindows10Theme, CKTPCommandBarsOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPCommandBarsNativeWindows11Theme, CKTPCommandBarsOffice2013Theme)

namespace {

// Each creator serves one table row, so the theme number it receives makes no difference.
CKTPPaintManager* CreateNativeWindows10Look(int /*nTheme*/) { return new CKTPCommandBarsNativeWindows10Theme(); }
CKTPPaintManager* CreateNativeWindows11Look(int /*nTheme*/) { return new CKTPCommandBarsNativeWindows11Theme(); }

// Size before scaling; each use passes it through SX and SY. State faces, the popup frame and
// GetPopupCornerEllipse share it, because the painted popup border has to follow the corner that
// the window's region is cut to.
constexpr int kCorner = 8;

}  // namespace

void KTPInstallNativeWindowsThemes() {
  // Static storage keeps the rows valid after the function returns, even if the factory holds on
  // to the pointer.
  static const KTPPaintManagerThemeEntry entries[] = {
      {17, &CreateNativeWindows10Look, FALSE},
      {21, &CreateNativeWindows11Look, FALSE},
  };
  // The count is written by hand and must match the rows above; a row added without raising it
  // would be left out.
  KTPInstallPaintManagerThemes(entries, 2);
}

// The tag selects the block's protected constructor, which passes it on to the Office 2013 look,
// so the painters can be chosen in the body. That constructor also sets m_bPopupedFacePushed, just
// as the public one does.
CKTPCommandBarsNativeWindows10Theme::CKTPCommandBarsNativeWindows10Theme() : CKTPWindows10Block(PaintersOfItsOwn()) {
  // The accent functions in CKTPWindows10Overrides recognise the frame and status-bar painters by
  // their type. If one is replaced by a class of another family, SetCustomAccentColor passes over
  // it without any sign.
  InstallPartPainters<CKTPFrameThemeNativeWindows10, CKTPProgressThemeNativeWindows10, CKTPSliderThemeNativeWindows10,
                      CKTPMessageBarThemeNativeWindows10, CKTPStatusBarThemeNativeWindows10,
                      CKTPControlGalleryNativeWindows10Theme, CKTPScrollBarThemeNativeWindows10>();
}

CKTPCommandBarsNativeWindows10Theme::~CKTPCommandBarsNativeWindows10Theme() = default;

CKTPRibbonPaintManager* CKTPCommandBarsNativeWindows10Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeNativeWindows10(this);
}

// ---------------------------------------------------------------------------
// Windows 11.

CKTPCommandBarsNativeWindows11Theme::CKTPCommandBarsNativeWindows11Theme() : CKTPWindows10Block(PaintersOfItsOwn()) {
  InstallPartPainters<CKTPFrameThemeNativeWindows11, CKTPProgressThemeNativeWindows11, CKTPSliderThemeNativeWindows11,
                      CKTPMessageBarThemeNativeWindows11, CKTPStatusBarThemeNativeWindows11,
                      CKTPControlGalleryNativeWindows11Theme, CKTPScrollBarThemeNativeWindows11>();
}

CKTPCommandBarsNativeWindows11Theme::~CKTPCommandBarsNativeWindows11Theme() = default;

CKTPRibbonPaintManager* CKTPCommandBarsNativeWindows11Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonThemeNativeWindows11(this);
}

void CKTPCommandBarsNativeWindows11Theme::RefreshMetrics() {
  // The base refresh comes first, so the two colours set below stand on top of whatever it loads.
  CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>::RefreshMetrics();
  // These two members belong to the look itself and are separate from the members of the same
  // names in m_csToolbar. The look's pair paints bar backgrounds and flat bars; the tool-bar set's
  // pair paints docked bars and dock bars.
  m_clrActiveBack.SetStandardValue(KTPIniColor(L"CommandBars", L"ActiveBack", RGB(239, 244, 249)));
  m_clrInactiveBack.SetStandardValue(KTPIniColor(L"CommandBars", L"InactiveBack", RGB(243, 243, 243)));
}

void CKTPCommandBarsNativeWindows11Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                             BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                                             int nBarType, int nBarPosition) {
  // Differs from the block's version only in the corner size. The shared split-button and
  // rectangle drawing calls DrawStateBackground virtually, so those faces become rounded too,
  // while menu rows painted directly with FillAndFrame do not pass through here.
  CKTPWindows10Overrides::DrawStateBackground(this, pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                              nBarType, nBarPosition, CSize(SX(kCorner), SY(kCorner)));
}

BOOL CKTPCommandBarsNativeWindows11Theme::DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) {
  // Only the expand button is painted here; null arguments and other controls go to the block's
  // base.
  if (!pDC || !pControl || pControl->GetID() != KTP_ID_TOOLBAR_EXPAND)
    return CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>::DrawControlBackgroundOverride(pDC, pControl);
  const CRect rc = pControl->GetRect();
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  // While hot or open, the button shows a distinct border only on a floating bar. Elsewhere the
  // frame takes the fill colour and cannot be seen.
  if (pControl->GetSelected() || pControl->GetPopuped()) {
    FillAndFrame(pDC, rc, t.m_clrBackHighlight,
                 BarPosition(pControl) == ktpBarFloating ? t.m_clrBorderHighlight : t.m_clrBackHighlight);
  } else {
    // At rest the button takes the colour DrawBarFrame gives a docked bar that is not flat, so it
    // blends into the bar.
    const COLORREF clr = IsFrameActive(pControl->GetParent()) ? t.m_clrActiveBack : t.m_clrInactiveBack;
    FillAndFrame(pDC, rc, clr, clr);
  }
  return TRUE;
}

void CKTPCommandBarsNativeWindows11Theme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  if (pDC && pBar) pDC->FillSolidRect(GetBarClientRect(pBar), IsFrameActive(pBar) ? m_clrActiveBack : m_clrInactiveBack);
}

void CKTPCommandBarsNativeWindows11Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = GetBarClientRect(pBar);
  const int nPosition = pBar->GetPosition();
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  // Position is tested before flatness and activity, so a floating or popup bar looks the same
  // whether the frame is active or not.
  if (nPosition == ktpBarFloating) {
    FillAndFrame(pDC, rc, t.m_clrBackNormal, t.m_clrEditBorder);
  } else if (nPosition == ktpBarPopup) {
    KTPOffice2013StateFace face;
    face.clrFill = m_csMenu.m_clrBack;
    face.clrBorder = m_csMenu.m_clrBorder;
    // The rounded corners leave the paper under them as it was: the popup's
    // own region rounds the window itself.
    DrawStateFace(pDC, rc, face, CSize(SX(kCorner), SY(kCorner)));
    // The join has to come after the face, which would otherwise be painted over it.
    FillPopupJoin(pDC, pBar);
  } else if (IsFlatBar(pBar)) {
    // Flat bars get a plain fill without a border, in the same colours as FillBarBackground.
    pDC->FillSolidRect(rc, IsFrameActive(pBar) ? m_clrActiveBack : m_clrInactiveBack);
  } else if (IsFrameActive(pBar)) {
    FillAndFrame(pDC, rc, t.m_clrActiveBack, t.m_clrActiveBorder);
  } else {
    FillAndFrame(pDC, rc, t.m_clrInactiveBack, t.m_clrInactiveBorder);
  }
}

void CKTPCommandBarsNativeWindows11Theme::FillDockBar(CDC* pDC, CKTPDockBar* pDockBar) {
  // GetClientRect needs a live window, so a dock bar without one is left unpainted.
  if (!pDC || !pDockBar || !::IsWindow(pDockBar->GetSafeHwnd())) return;
  CRect rc;
  pDockBar->GetClientRect(&rc);
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  pDC->FillSolidRect(rc, IsFrameActive(pDockBar->GetCommandBars()) ? t.m_clrActiveBack : t.m_clrInactiveBack);
}

CRect CKTPCommandBarsNativeWindows11Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  // The CRect carries four margins, not a rectangle: before scaling, 8 left, 8 top, 6 right and 8
  // bottom. Other bar types, and a null bar, keep the base margins.
  if (pBar && pBar->GetType() == ktpBarTypeNormal) return CRect(SX(8), SY(8), SX(6), SY(8));
  return CKTPWindows10Block<CKTPCommandBarsOffice2013Theme>::GetBarBorderMargins(pBar);
}

BOOL CKTPCommandBarsNativeWindows11Theme::GetPopupCornerEllipse(CSize* pSize) {
  // A caller may pass null to learn only whether popups are rounded; the answer is TRUE either
  // way.
  if (pSize) *pSize = CSize(SX(kCorner), SY(kCorner));
  return TRUE;
}
