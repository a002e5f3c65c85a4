// The flat frame of the Office 2013 look: metrics and colours from
// "CommandBars.Frame" and "CommandBars.Ribbon.Backstage", the caption a flat
// field with a thin line below, fourteen caption-button colour sets.
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

namespace {

// Reads sizes and colours in RefreshMetrics and keeps them in members, which the border, caption
// and button methods then use without going back to the INI. A caption button takes two separate
// lookups, a part by its id and a colour set by its state, and both go to RenderCaptionButtonPart.
// INI colours are stored as standard values, so a custom colour set on the same member is not
// replaced by a refresh. The constructor reads none of this, so RefreshMetrics has to run before
// anything is drawn.
constexpr LPCWSTR kO2013Frame = L"CommandBars.Frame";
constexpr LPCWSTR kO2013Backstage = L"CommandBars.Ribbon.Backstage";
// RGB() leaves the top byte zero, so no colour mixed with it can equal this value; 0 could not
// serve, being black.
constexpr COLORREF kO2013None = static_cast<COLORREF>(-1);

// Standard values of a set from three keys (a NULL key: its default).
void O2013ReadSet(CKTPColorSetCaptionButton& set, LPCWSTR lpszSection, LPCWSTR lpszBorder, COLORREF clrBorder,
                  LPCWSTR lpszFill, COLORREF clrFill, LPCWSTR lpszBack, COLORREF clrBack) {
  set.m_clrBorder.SetStandardValue(lpszBorder ? KTPIniColor(lpszSection, lpszBorder, clrBorder) : clrBorder);
  set.m_clrFill.SetStandardValue(lpszFill ? KTPIniColor(lpszSection, lpszFill, clrFill) : clrFill);
  set.m_clrBackground.SetStandardValue(lpszBack ? KTPIniColor(lpszSection, lpszBack, clrBack) : clrBack);
}

}  // namespace

CKTPFrameThemeOffice2013::CKTPFrameThemeOffice2013(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeModernUI(pPaintManager) {
  // These frames are always drawn by the look, never by the composition.
  g_bFrameDwmAllowed = FALSE;
}

CKTPFrameThemeOffice2013::~CKTPFrameThemeOffice2013() = default;

CRect CKTPFrameThemeOffice2013::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  CRect rc = CKTPFrameThemeModernUI::CalcFrameBorder(pHook);
  // Only a maximised MDI child is corrected, by the difference between the system's caption height
  // and this look's. With a system caption of 23 and m_nCaptionHeight 26 the top shrinks by 3;
  // with 30 it grows by 4. m_nCaptionHeight is already scaled, so it must not be scaled again
  // here.
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) && (pHook->GetSiteExStyle() & WS_EX_MDICHILD))
    rc.top += ::GetSystemMetrics(SM_CYCAPTION) - m_nCaptionHeight;
  return rc;
}

void CKTPFrameThemeOffice2013::DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* /*pSite*/, BOOL bActive) {
  if (!pDC) return;
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaptionBack : m_clrInactiveCaptionBack);
  const int nLine = KTPDpiHelper()->ScaleY(1);
  // The line lies inside rc, over its last rows, so it has to follow the fill or the field would
  // cover it. For a caption from 0 to 26 and a line of 1 it takes row 25.
  pDC->FillSolidRect(CRect(rc.left, rc.bottom - nLine, rc.right, rc.bottom), m_clrCaptionBorder);
}

CKTPFrameShadow* CKTPFrameThemeOffice2013::CreateFrameShadow(CWnd* pSite) {
  // Both lengths are scaled before the call, so at 200 % the 5 and 3 go in as 10 and 6. The last
  // argument, 128 of 255, is about half.
  return KTPFrameShadowManager()->EnableShadow(pSite, RGB(0, 0, 0), KTPDpiHelper()->ScaleY(5),
                                               KTPDpiHelper()->ScaleY(3), 0, 0, 128);
}

// Pressed outranks hot and hot outranks active, so a button that is both selected and pressed gets
// the pressed set. The result refers to a member: it lasts as long as the frame, and a later
// RefreshMetrics changes its values in place.
const CKTPColorSetCaptionButton& CKTPFrameThemeOffice2013::GetCaptionButtonColorSet(int nId, BOOL bSelected,
                                                                                    BOOL bPressed, BOOL bActive,
                                                                                    BOOL bBackstage) const {
  if (nId == SC_CLOSE) {
    // Pressed and hot are decided before bBackstage is looked at, so the close button has the same
    // hot and pressed colours in both modes; only its resting sets differ.
    if (bPressed) return m_csClosePressed;
    if (bSelected) return m_csCloseHot;
    if (bActive) return bBackstage ? m_csBackstageCloseActive : m_csCloseActive;
    return bBackstage ? m_csBackstageCloseInactive : m_csCloseInactive;
  }
  if (bBackstage)
    return bPressed ? m_csBackstagePressed
           : bSelected ? m_csBackstageHot
           : bActive   ? m_csBackstageActive
                       : m_csBackstageInactive;
  return bPressed ? m_csPressed : bSelected ? m_csHot : bActive ? m_csActive : m_csInactive;
}

void CKTPFrameThemeOffice2013::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                      BOOL bActive, CKTPRibbonBar* pRibbonBar) {
  // Without a ribbon bar the ordinary sets apply. bActive serves only to choose the colour set;
  // the part depends on the id alone.
  const BOOL bBackstage = pRibbonBar && pRibbonBar->IsCaptionOnly();
  RenderCaptionButtonPart(pDC, rc, nId, bSelected, bPressed, GetCaptionButtonPart(nId),
                          GetCaptionButtonColorSet(nId, bSelected, bPressed, bActive, bBackstage));
}

void CKTPFrameThemeOffice2013::RefreshMetrics() {
  // Names CKTPFramePaintManager and not the direct base CKTPFrameThemeModernUI, so a refresh
  // defined by the latter does not run from here.
  CKTPFramePaintManager::RefreshMetrics();
  ReloadParts(FALSE);
  CKTPDpi* pDpi = KTPDpiHelper();
  m_bFlatFrame = KTPIniInt(kO2013Frame, L"FlatFrame", 0);
  // The limit applies to the unscaled value, so it means the same at every DPI. The default 26
  // becomes 39 at 150 %.
  m_nCaptionHeight =
      pDpi->ScaleY(KTPFrameClampLength(KTPIniInt(kO2013Frame, L"CaptionHeight", 26), kKTPFrameMaxCaptionHeight));
  // The present size is the fallback and is already scaled, so it is unscaled first. Without that,
  // a missing key would enlarge the button on each refresh: at 150 %, 22 would become 33 and then
  // about 50.
  m_szChildCaptionButton = pDpi->ScaleSize(KTPFrameClampSize(
      KTPIniSize(kO2013Frame, L"MDIChildWindowCaptionButtonSize", pDpi->UnscaleSize(m_szChildCaptionButton)),
      kKTPFrameMaxCaptionButton));
  m_clrActiveBorder.SetStandardValue(KTPIniColor(kO2013Frame, L"ActiveBorderColor", RGB(43, 87, 154)));
  m_clrInactiveBorder.SetStandardValue(KTPIniColor(kO2013Frame, L"InactiveBorderColor", RGB(131, 131, 131)));
  m_clrActiveCaptionText.SetStandardValue(KTPIniColor(kO2013Frame, L"ActiveFontColor", RGB(68, 68, 68)));
  m_clrInactiveCaptionText.SetStandardValue(KTPIniColor(kO2013Frame, L"InactiveFontColor", RGB(177, 177, 177)));
  // Must stay after ActiveFontColor has been read, or the title would take the colour of the
  // previous refresh.
  m_clrApplicationTitleText.SetStandardValue(m_clrActiveCaptionText);
  m_clrCaptionBorder.SetStandardValue(KTPIniColor(kO2013Frame, L"CaptionBorder", RGB(255, 255, 255)));
  m_clrActiveCaptionBack.SetStandardValue(KTPIniColor(kO2013Frame, L"ActiveCaptionColor", RGB(255, 255, 255)));
  m_clrInactiveCaptionBack.SetStandardValue(KTPIniColor(kO2013Frame, L"InactiveCaptionColor", RGB(255, 255, 255)));
  const int nFontSize = KTPIniInt(kO2013Frame, L"FontSize", 12);
  const CString strFace = KTPIniString(kO2013Frame, L"FontFace", L"Segoe UI");

  // The ribbon's caption texts have keys of their own in the backstage section, so they can differ
  // from the plain frame's although the defaults are the same two greys.
  m_clrRibbonActiveCaptionText.SetStandardValue(
      KTPIniColor(kO2013Backstage, L"FrameCaptionActiveText", RGB(68, 68, 68)));
  m_clrRibbonInactiveCaptionText.SetStandardValue(
      KTPIniColor(kO2013Backstage, L"FrameCaptionInactiveText", RGB(177, 177, 177)));
  m_clrRibbonApplicationTitleText.SetStandardValue(m_clrRibbonActiveCaptionText);

  const COLORREF kWhite = RGB(255, 255, 255);
  // Resting buttons default to no background and a white border, which matches the default white
  // caption. Hot and pressed sets default to one colour for border and background, but from
  // separate keys, so the INI can set them apart.
  O2013ReadSet(m_csActive, kO2013Frame, L"CaptionButtonActiveBorder", kWhite, L"CaptionButtonActiveFillColor",
               RGB(119, 119, 119), L"CaptionButtonActiveBackgroundColor", kO2013None);
  O2013ReadSet(m_csInactive, kO2013Frame, L"CaptionButtonInactiveBorder", kWhite, L"CaptionButtonInactiveFillColor",
               RGB(198, 198, 198), L"CaptionButtonInactiveBackgroundColor", kO2013None);
  O2013ReadSet(m_csHot, kO2013Frame, L"CaptionButtonHotBorder", RGB(213, 225, 242), L"CaptionButtonHotFillColor",
               RGB(62, 109, 181), L"CaptionButtonHotBackgroundColor", RGB(213, 225, 242));
  O2013ReadSet(m_csPressed, kO2013Frame, L"CaptionButtonPressedBorder", RGB(163, 189, 227),
               L"CaptionButtonPressedFillColor", RGB(25, 71, 138), L"CaptionButtonPressedBackgroundColor",
               RGB(163, 189, 227));
  // The close button's defaults equal those of the other buttons; its separate keys let the INI
  // recolour it alone.
  O2013ReadSet(m_csCloseActive, kO2013Frame, L"CloseButtonActiveBorder", kWhite, L"CloseButtonActiveFillColor",
               RGB(119, 119, 119), L"CloseButtonActiveBackgroundColor", kO2013None);
  O2013ReadSet(m_csCloseInactive, kO2013Frame, L"CloseButtonInactiveBorder", kWhite, L"CloseButtonInactiveFillColor",
               RGB(198, 198, 198), L"CloseButtonInactiveBackgroundColor", kO2013None);
  O2013ReadSet(m_csCloseHot, kO2013Frame, L"CloseButtonHotBorder", RGB(213, 225, 242), L"CloseButtonHotFillColor",
               RGB(62, 109, 181), L"CloseButtonHotBackgroundColor", RGB(213, 225, 242));
  O2013ReadSet(m_csClosePressed, kO2013Frame, L"CloseButtonPressedBorder", RGB(163, 189, 227),
               L"CloseButtonPressedFillColor", RGB(25, 71, 138), L"CloseButtonPressedBackgroundColor",
               RGB(163, 189, 227));
  // With NULL keys, border and background stay at -1 whatever the INI holds. The fill shares its
  // key with the ribbon's active caption text, but falls back to black here and to RGB(68, 68, 68)
  // there.
  O2013ReadSet(m_csBackstageCloseActive, kO2013Backstage, nullptr, kO2013None, L"FrameCaptionActiveText", 0, nullptr,
               kO2013None);
  O2013ReadSet(m_csBackstageCloseInactive, kO2013Backstage, nullptr, kO2013None, L"FrameCaptionButtonInactiveFill", 0,
               nullptr, kO2013None);
  O2013ReadSet(m_csBackstageActive, kO2013Backstage, nullptr, kO2013None, L"FrameCaptionActiveText", 0, nullptr,
               kO2013None);
  O2013ReadSet(m_csBackstageInactive, kO2013Backstage, nullptr, kO2013None, L"FrameCaptionButtonInactiveFill", 0,
               nullptr, kO2013None);
  // Border and background read the same key, so the edge cannot differ from the field; the pressed
  // set below does likewise.
  O2013ReadSet(m_csBackstageHot, kO2013Backstage, L"FrameCaptionButtonHotBack", 0, L"FrameCaptionButtonHotFill", 0,
               L"FrameCaptionButtonHotBack", 0);
  O2013ReadSet(m_csBackstagePressed, kO2013Backstage, L"FrameCaptionButtonPressedBack", 0,
               L"FrameCaptionButtonPressedFill", 0, L"FrameCaptionButtonPressedBack", 0);
  SetCaptionFont(nFontSize, strFace);
}
