/*
 * Paints status bars for a range of looks: the strip, pane borders, separators, buttons, switches
 * and the size gripper. RefreshMetrics fills a set of colour members and the drawing methods read
 * them, so it has to run before the first paint and again when the style or system colours change.
 * Colours have a standard value and a custom one laid over it; the Office 2013 family loads the
 * style into the standard values and puts an accent into the custom ones, so the accent outlives a
 * refresh. The later development looks also observe the application and take their accent from it
 * until they are given one directly.
 */
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPStatusBar.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

// The runtime classes of the four later development looks name CKTPStatusBarThemeOffice2013 as
// their base, although CKTPStatusBarThemeVisualStudioLater stands between them in C++; a runtime
// class check therefore passes over that class.
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeOfficeXP, CKTPStatusBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeOffice2003, CKTPStatusBarThemeOfficeXP)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeOffice2013, CKTPStatusBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeNativeWindows10, CKTPStatusBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeNativeWindows11, CKTPStatusBarThemeNativeWindows10)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeResource, CKTPStatusBarThemeOffice2003)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2010, CKTPStatusBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2012, CKTPStatusBarPaintManager)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2015, CKTPStatusBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2017, CKTPStatusBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2019, CKTPStatusBarThemeOffice2013)
IMPLEMENT_DYNAMIC(CKTPStatusBarThemeVisualStudio2022, CKTPStatusBarThemeOffice2013)

namespace {

// Stands for "no colour": the fills skip it, and as a custom value it takes the custom colour away
// so that the standard one shows again.
constexpr COLORREF kStatusNoColor = static_cast<COLORREF>(-1);
constexpr LPCWSTR kFlatStatusSection = L"CommandBars.StatusBar";

// The "STATUS" style's gripper part.
constexpr int kStatusThemeGripper = 3;

void FillStatusRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (pDC && clr != kStatusNoColor && !rc.IsRectEmpty()) pDC->FillSolidRect(rc, clr);
}

// A strip of the bar's one colour (the flat looks).
void FillStatusStrip(CDC* pDC, CKTPStatusBar* pBar, COLORREF clr) {
  if (!pDC || !pBar) return;
  FillStatusRect(pDC, pBar->GetClientRect(), clr);
}

// The flat looks' gripper: a triangle of one-pixel dots at the corner,
// first in the dark colour, then in the light one a pixel right and down.
void DrawStatusDotTriangle(CDC* pDC, const CRect& rc, COLORREF clrDark, COLORREF clrLight) {
  if (!pDC) return;
  // At 96 DPI the rightmost column has four dots, at 6, 8, 10 and 12 pixels above the bottom edge,
  // and each column to the left has one fewer, which makes ten dots with the right angle in the
  // corner.
  CKTPDpi* pDpi = KTPDpiHelper();
  const int x0 = rc.right - pDpi->ScaleX(6);
  const int y0 = rc.bottom - pDpi->ScaleY(6);
  const int cx = pDpi->ScaleX(1);
  const int cy = pDpi->ScaleY(1);
  const COLORREF colors[2] = {clrDark, clrLight};
  // Dots are one unit wide and two apart, so the light pass, shifted by one unit both ways, falls
  // into the gaps and leaves the dark dots uncovered.
  for (int nPass = 0; nPass < 2; ++nPass) {
    if (colors[nPass] == kStatusNoColor) continue;
    const int dx = nPass ? cx : 0;
    const int dy = nPass ? cy : 0;
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k <= 3 - i; ++k) {
        const int x = x0 - i * pDpi->ScaleX(2) + dx;
        const int y = y0 - k * pDpi->ScaleY(2) + dy;
        pDC->FillSolidRect(x, y, cx, cy, colors[nPass]);
      }
    }
  }
}

// The DPI the grippers that change their drawing with it read (96 when the
// helper knows none).
int StatusBarDpi() {
  const int nDpi = KTPDpiHelper()->GetDPIX();
  return nDpi > 0 ? nDpi : 96;
}

// A disabled pane's text on the coloured strips unless the style names one:
// the strip's text faded towards the strip, dimmer than live text and still
// legible on it (the strip's own colour, which these looks once took, hid
// it).
COLORREF FadedStatusText(COLORREF clrText, COLORREF clrStrip) {
  return CKTPColorManager::MixColors(clrText, clrStrip, 60);
}

void DrawStatusLine(CDC* pDC, int x0, int y0, int x1, int y1, COLORREF clr) {
  // The pen has to live until LineTo has run, so it is a local of the whole function. LineTo
  // leaves out its end point: the pixel at x1, y1 is not drawn.
  CKTPPenDC pen(pDC->GetSafeHdc(), clr);
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Office XP

CKTPStatusBarThemeOfficeXP::CKTPStatusBarThemeOfficeXP(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

void CKTPStatusBarThemeOfficeXP::DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* /*pPane*/,
                                                BOOL /*bGripperPane*/) {
  // The same colour for both pairs of edges gives a flat one-line frame instead of a raised or
  // sunken one. The gripper's pane is framed like the others.
  m_pPaintManager->Draw3dRectIndexed(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}

void CKTPStatusBarThemeOfficeXP::DrawPaneSeparator(CDC* pDC, int x, int nTop, int nBottom) {
  CKTPPaintManager::VerticalLine(pDC, x - KTPDpiHelper()->ScaleX(2), nTop, nBottom, KTPGetColor(39));
}

// ---------------------------------------------------------------------------
// Office 2003

CKTPStatusBarThemeOffice2003::CKTPStatusBarThemeOffice2003(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeOfficeXP(pPaintManager) {}

void CKTPStatusBarThemeOffice2003::DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane, BOOL bGripperPane) {
  // With visual styles on, the border comes from the base painter, past the Office XP frame.
  // Without them the frame takes the background colour and so does not stand out from a strip of
  // that colour.
  if (IsThemed()) {
    CKTPStatusBarPaintManager::DrawPaneBorder(pDC, rc, pPane, bGripperPane);
    return;
  }
  const COLORREF clr = m_clrBackground;
  pDC->Draw3dRect(rc, clr, clr);
}

void CKTPStatusBarThemeOffice2003::DrawGripper(CDC* pDC, CRect rc) {
  if (IsThemed()) {
    // The theme part gets the last 18 pixels (at 96 DPI) of the rectangle over its full height,
    // however wide the gripper's pane is.
    const CRect rcGripper(rc.right - KTPDpiHelper()->ScaleX(18), rc.top, rc.right, rc.bottom);
    m_pPaintManager->GetStatusBarTheme()->DrawThemeBackground(pDC->GetSafeHdc(), kStatusThemeGripper, 0, &rcGripper,
                                                              nullptr);
    return;
  }
  // Three groups of diagonals towards the corner: N dark lines, then light
  // ones up to the next group, G apart; both grow with the DPI.
  const int nDpi = StatusBarDpi();
  // At 96 DPI a group has 3 dark lines and a pitch of 5, at 120 DPI 3 and 6, at 144 DPI 4 and 7.
  // The light lines fill what is left but for one blank row: 1, 2 and 2 of them.
  const int nLines = nDpi >= 144 ? 4 : 3;
  const int nPitch = 5 + (nDpi > 119 ? 1 : 0) + (nDpi > 143 ? 1 : 0);
  const int w = rc.Width();
  const int h = rc.Height();
  for (int g = 0; g < 3; ++g) {
    // With a height of 20 at 96 DPI the bases are 18, 13 and 8. The first group draws dark lines
    // for y 17, 16 and 15 and a light one for 14, and leaves 13 blank as the gap before the next.
    const int nBase = h - 2 - g * nPitch;
    // Both ends of a line depend on y: it starts h - 2 - y pixels left of the corner and ends as
    // many above it, which keeps it at 45 degrees whatever the shape of the rectangle.
    for (int y = nBase - 1; y >= nBase - nLines; --y)
      DrawStatusLine(pDC, rc.left + y + w - h, rc.top + h - 2, rc.left + w - 2, rc.top + y, m_clrGripperDark);
    for (int y = nBase - nLines - 1; y >= nBase - nPitch + 1; --y)
      DrawStatusLine(pDC, rc.left + y + w - h, rc.top + h - 2, rc.left + w - 2, rc.top + y, m_clrGripperLite);
  }
}

void CKTPStatusBarThemeOffice2003::RefreshMetrics() {
  CKTPStatusBarThemeOfficeXP::RefreshMetrics();
  // This mix of system colours stays in force for a system theme not named below, and when there
  // is no paint manager to ask.
  COLORREF clrBack = CKTPColorManager::MixColors(KTPGetColor(COLOR_3DFACE), KTPGetColor(COLOR_WINDOW), 70);
  switch (m_pPaintManager ? m_pPaintManager->GetCurrentSystemTheme() : ktpSystemThemeUnknown) {
    case ktpSystemThemeSilver:
      clrBack = RGB(236, 234, 218);
      break;
    case ktpSystemThemeBlue:
    case ktpSystemThemeOlive:
    case ktpSystemThemeRoyale:
    case ktpSystemThemeAero:
      clrBack = RGB(211, 211, 211);
      break;
    default:
      break;
  }
  m_clrBackground.SetCustomValue(clrBack);
}

// ---------------------------------------------------------------------------
// Office 2013

CKTPStatusBarThemeOffice2013::CKTPStatusBarThemeOffice2013(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

void CKTPStatusBarThemeOffice2013::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  FillStatusStrip(pDC, pBar, m_clrBackground);
}

void CKTPStatusBarThemeOffice2013::DrawPaneButtonBack(CDC* pDC, CRect rc, CKTPStatusBarPane* pPane) {
  // Pressed wins over hot, and hot over checked, so a checked pane still answers the mouse.
  if (!pDC || !pPane) return;
  COLORREF clr = m_clrButtonBack;
  if (pPane->IsPressed())
    clr = m_clrButtonBackPushed;
  else if (pPane->IsHighlighted())
    clr = m_clrButtonBackHighlight;
  else if (pPane->HasPopoutBorder())
    clr = m_clrButtonBackChecked;
  FillStatusRect(pDC, rc, clr);
}

// The pane must not be null. A disabled pane is not told apart here, so the grey text has to be
// chosen by the caller.
COLORREF CKTPStatusBarThemeOffice2013::GetPaneTextColor(CKTPStatusBarPane* pPane) {
  // Not the face's order: a checked pane keeps its text over the hot face.
  if (pPane->IsPressed()) return m_clrButtonTextPushed;
  if (pPane->HasPopoutBorder()) return m_clrButtonTextChecked;
  if (pPane->IsHighlighted()) return m_clrButtonTextHighlight;
  return m_clrText;
}

int CKTPStatusBarThemeOffice2013::DrawSwitchPane(CDC* pDC, CRect rc, CKTPStatusBarSwitchPane* pPane) {
  // Works in two passes. Without a DC it measures: it stores a width in every switch and returns
  // the total, 3 * 38 = 114 for three switches at 96 DPI. With a DC it draws by the stored widths
  // and returns 0, so the measuring pass has to come first.
  if (!pPane) return 0;
  const int nCount = pPane->GetSwitchCount();
  if (!pDC) {
    const int cx = KTPDpiHelper()->ScaleX(38);
    for (int i = 0; i < nCount; ++i) pPane->GetSwitch(i)->nWidth = cx;
    return cx * nCount;
  }
  CKTPStatusBar* pBar = pPane->GetStatusBar();
  // A pane that is not on a bar falls back to the shared image manager and to 16 by 16 icons.
  CKTPImageManager* pImages = pBar ? pBar->GetImageManager() : KTPImageManager();
  const CSize szIcon = KTPDpiHelper()->ScaleSize(pBar ? pBar->GetIconSize() : CSize(16, 16));
  int x = rc.left;
  for (int i = 0; i < nCount; ++i) {
    CKTPStatusBarSwitchPane::SWITCH* pSwitch = pPane->GetSwitch(i);
    const CRect rcSwitch(x, rc.top, x + pSwitch->nWidth, rc.bottom);
    // The position moves on before the icon is looked up, so a switch without an icon still shows
    // its face and keeps its place in the row.
    x += pSwitch->nWidth;
    COLORREF clr = m_clrButtonBack;
    if (pSwitch->bPressed)
      clr = m_clrButtonBackPushed;
    else if (pSwitch->bHighlighted)
      clr = m_clrButtonBackHighlight;
    else if (pSwitch->bChecked)
      clr = m_clrButtonBackChecked;
    FillStatusRect(pDC, rcSwitch, clr);

    CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(pSwitch->nID, 0) : nullptr;
    if (!pIcon) continue;
    // The switch and its pane must both be enabled for a live icon, and the disabled state wins
    // over the checked one.
    const BOOL bEnabled = pPane->IsEnabled() && pSwitch->bEnabled;
    const int nState = !bEnabled ? CKTPImageManagerIcon::stateDisabled
                       : pSwitch->bChecked ? CKTPImageManagerIcon::stateChecked
                                           : CKTPImageManagerIcon::stateNormal;
    // A 16-pixel icon in a 38-pixel switch starts 11 pixels in. One larger than the switch gets a
    // negative offset and overhangs evenly on both sides.
    const CPoint pt(rcSwitch.left + (rcSwitch.Width() - szIcon.cx) / 2,
                    rcSwitch.top + (rcSwitch.Height() - szIcon.cy) / 2);
    pIcon->Draw(pDC, pt, nState, szIcon);
  }
  return 0;
}

// The empty overrides here and below keep the base painter from drawing its borders, separators
// and gripper on the flat strip.
void CKTPStatusBarThemeOffice2013::DrawPaneBorder(CDC*, CRect, CKTPStatusBarPane*, BOOL) {}

void CKTPStatusBarThemeOffice2013::DrawPaneSeparator(CDC*, int, int, int) {}

void CKTPStatusBarThemeOffice2013::DrawGripper(CDC*, CRect) {}

void CKTPStatusBarThemeOffice2013::RefreshMetrics() {
  struct Key {
    CKTPPaintManagerColor* pColor;
    LPCWSTR lpszKey;
    COLORREF clrDefault;
  };
  const Key keys[] = {
      {&m_clrText, L"TextColor", RGB(255, 255, 255)},
      {&m_clrBackground, L"BackgroundColor", RGB(43, 87, 154)},
      {&m_clrButtonBack, L"ButtonBack", RGB(43, 87, 154)},
      {&m_clrButtonBackChecked, L"ButtonBackChecked", RGB(25, 71, 138)},
      {&m_clrButtonBackPushed, L"ButtonBackPushed", RGB(25, 71, 138)},
      {&m_clrButtonBackHighlight, L"ButtonBackHighlight", RGB(62, 109, 181)},
      // The hot, pressed and checked faces are blues as deep as the strip:
      // their text is white like the strip's, not the dark grey of the
      // bars, which would not read there.
      {&m_clrButtonTextChecked, L"ButtonTextChecked", RGB(255, 255, 255)},
      {&m_clrButtonTextPushed, L"ButtonTextPushed", RGB(255, 255, 255)},
      {&m_clrButtonTextHighlight, L"ButtonTextHighlight", RGB(255, 255, 255)},
  };
  // Only the standard values are written, so an accent held in the custom values stays on top
  // through a refresh.
  for (const Key& key : keys)
    key.pColor->SetStandardValue(KTPIniColor(kFlatStatusSection, key.lpszKey, key.clrDefault));
  // This has to follow the loop, because the default is mixed from the text and strip colours just
  // loaded. It reads their standard values, so an accent does not leak into the style's own grey.
  m_clrTextGray.SetStandardValue(KTPIniColor(
      kFlatStatusSection, L"TextGrayColor",
      FadedStatusText(m_clrText.GetStandardColor(), m_clrBackground.GetStandardColor())));
  // The gripper colours start out equal to the strip; looks that show a gripper replace them
  // through RefreshAccentGripper.
  m_clrGripperLite.SetStandardValue(m_clrBackground);
  m_clrGripperDark.SetStandardValue(m_clrBackground);
  // The text may have changed under an accent: its faded form follows.
  RefreshAccentText();
}

// ---------------------------------------------------------------------------
// Windows 10 and Windows 11

CKTPStatusBarThemeNativeWindows10::CKTPStatusBarThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeOffice2013(pPaintManager) {}

void CKTPStatusBarThemeNativeWindows10::DrawGripper(CDC* pDC, CRect rc) { DrawAccentGripper(pDC, rc); }

void CKTPStatusBarThemeNativeWindows10::RefreshMetrics() {
  // The base call sets both gripper colours to the strip's own, so the shades must be worked out
  // after it or the gripper would vanish into the strip.
  CKTPStatusBarThemeOffice2013::RefreshMetrics();
  RefreshAccentGripper();
}

void CKTPStatusBarThemeNativeWindows10::SetAccentColor(COLORREF clr) { ApplyAccentColor(clr); }

COLORREF CKTPStatusBarThemeNativeWindows10::GetAccentColor() { return GetUniformAccentColor(); }

void CKTPStatusBarThemeOffice2013::DrawAccentGripper(CDC* pDC, CRect rc) {
  DrawStatusDotTriangle(pDC, rc, m_clrGripperDark, m_clrGripperLite);
}

void CKTPStatusBarThemeOffice2013::RefreshAccentGripper() {
  // The light shade leans towards the window colour and the dark one towards the window text.
  // These are standard values, so the custom shades of an accent still cover them.
  m_clrGripperLite.SetStandardValue(CKTPColorManager::MixColors(m_clrBackground, KTPGetColor(COLOR_WINDOW), 50));
  m_clrGripperDark.SetStandardValue(
      CKTPColorManager::MixColors(m_clrBackground, KTPGetColor(COLOR_WINDOWTEXT), 75));
}

// Called when the text may have changed and when the accent has, since the faded colour depends on
// both. With no accent the custom value is removed and the style's grey shows again.
void CKTPStatusBarThemeOffice2013::RefreshAccentText() {
  // The grey text a style names was chosen for the style's strip, which the
  // accent replaces; the accent's own colour would hide the text on it.
  m_clrTextGray.SetCustomValue(m_clrAccent == kStatusNoColor ? kStatusNoColor
                                                             : FadedStatusText(m_clrText, m_clrAccent));
}

void CKTPStatusBarThemeOffice2013::ApplyAccentColor(COLORREF clr) {
  // The accent is stored first because RefreshAccentText reads it from the member, not from a
  // parameter.
  m_clrAccent = clr;
  m_clrBackground.SetCustomValue(clr);
  m_clrButtonBack.SetCustomValue(clr);
  RefreshAccentText();
  // Clearing must undo every custom colour an accent sets. The strip, the plain button face and
  // the grey text were cleared above by the same calls that set them; these five are the rest.
  if (clr == kStatusNoColor) {
    for (CKTPPaintManagerColor* p : {&m_clrGripperLite, &m_clrGripperDark, &m_clrButtonBackPushed,
                                     &m_clrButtonBackHighlight, &m_clrButtonBackChecked})
      p->SetCustomValue(kStatusNoColor);
    return;
  }
  // One light shade serves the gripper's light dots and the hot face, one dark shade the gripper's
  // dark dots and the pressed and checked faces. GetUniformAccentColor repeats both mixes, so the
  // two places must change together.
  const COLORREF clrLight = CKTPColorManager::MixColors(clr, KTPGetColor(COLOR_WINDOW), 50);
  const COLORREF clrDark = CKTPColorManager::MixColors(clr, KTPGetColor(COLOR_WINDOWTEXT), 75);
  m_clrGripperLite.SetCustomValue(clrLight);
  m_clrGripperDark.SetCustomValue(clrDark);
  m_clrButtonBackPushed.SetCustomValue(clrDark);
  m_clrButtonBackChecked.SetCustomValue(clrDark);
  m_clrButtonBackHighlight.SetCustomValue(clrLight);
  m_clrButtonBackPushed.SetStandardValue(m_clrGripperDark.GetStandardColor());
  m_clrButtonBackChecked.SetStandardValue(m_clrGripperDark.GetStandardColor());
  m_clrButtonBackHighlight.SetStandardValue(m_clrGripperLite.GetStandardColor());
}

COLORREF CKTPStatusBarThemeOffice2013::GetUniformAccentColor() const {
  // The accent ApplyAccentColor would have given every one of the seven
  // colours: the strip's two in it, the gripper and the faces shades mixed
  // from it. The grey text, which the accent fades from the strip's text,
  // is not an accent colour: an application may name its own.
  const COLORREF clr = m_clrBackground;
  if (clr == kStatusNoColor) return kStatusNoColor;
  const COLORREF clrLight = CKTPColorManager::MixColors(clr, KTPGetColor(COLOR_WINDOW), 50);
  const COLORREF clrDark = CKTPColorManager::MixColors(clr, KTPGetColor(COLOR_WINDOWTEXT), 75);
  const struct {
    const CKTPPaintManagerColor* p;
    COLORREF clrExpected;
  } colours[] = {{&m_clrButtonBack, clr},           {&m_clrGripperLite, clrLight},
                 {&m_clrButtonBackHighlight, clrLight}, {&m_clrGripperDark, clrDark},
                 {&m_clrButtonBackPushed, clrDark},     {&m_clrButtonBackChecked, clrDark}};
  // A single colour that differs means there is no uniform accent, and the caller gets
  // kStatusNoColor instead of the strip's colour.
  for (const auto& c : colours)
    if (c.p->GetColor() != c.clrExpected) return kStatusNoColor;
  return clr;
}

CKTPStatusBarThemeNativeWindows11::CKTPStatusBarThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeNativeWindows10(pPaintManager) {}

// ---------------------------------------------------------------------------
// The later development looks

CKTPStatusBarThemeVisualStudioLater::CKTPStatusBarThemeVisualStudioLater(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeOffice2013(pPaintManager) {
  // If there is no application object, the painter is not registered and takes up the
  // application's accent just when RefreshMetrics runs.
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->AddObserver(this);
}

CKTPStatusBarThemeVisualStudioLater::~CKTPStatusBarThemeVisualStudioLater() {
  // The application holds a pointer to this painter, which must be withdrawn before the painter
  // goes. The application may have gone first, hence the check.
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->RemoveObserver(this);
}

void CKTPStatusBarThemeVisualStudioLater::DrawGripper(CDC* pDC, CRect rc) { DrawAccentGripper(pDC, rc); }

// The order matters: the base loads the strip, the gripper shades are mixed from it, and the
// application's accent is then laid over both.
void CKTPStatusBarThemeVisualStudioLater::RefreshMetrics() {
  CKTPStatusBarThemeOffice2013::RefreshMetrics();
  RefreshAccentGripper();
  UpdateFromApplication();
}

void CKTPStatusBarThemeVisualStudioLater::SetAccentColor(COLORREF clr) {
  ApplyAccentColor(clr);
  // A colour set directly stops the painter from following the application. Passing kStatusNoColor
  // clears it and resumes following, but the application's accent is fetched at its next change or
  // the next RefreshMetrics, not here.
  m_bFollowApplication = clr == kStatusNoColor;
}

COLORREF CKTPStatusBarThemeVisualStudioLater::GetAccentColor() { return GetUniformAccentColor(); }

void CKTPStatusBarThemeVisualStudioLater::OnAmbientPropertyChanged(CKTPApplication* /*pApplication*/,
                                                                   int nProperty) {
  // The same property number is passed to AmbientColor below; changes to other properties are
  // ignored.
  if (nProperty == 1) UpdateFromApplication();
}

void CKTPStatusBarThemeVisualStudioLater::UpdateFromApplication() {
  if (!m_bFollowApplication) return;
  // SetAccentColor treats a real colour as one set directly and turns following off. The flag is
  // therefore put back afterwards, or the first accent taken from the application would also be
  // the last.
  SetAccentColor(ktp_themes_detail::AmbientColor(1));
  m_bFollowApplication = TRUE;
}

CKTPStatusBarThemeVisualStudio2015::CKTPStatusBarThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeVisualStudioLater(pPaintManager) {}
CKTPStatusBarThemeVisualStudio2017::CKTPStatusBarThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeVisualStudioLater(pPaintManager) {}
CKTPStatusBarThemeVisualStudio2019::CKTPStatusBarThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeVisualStudioLater(pPaintManager) {}
CKTPStatusBarThemeVisualStudio2022::CKTPStatusBarThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeVisualStudioLater(pPaintManager) {}

// ---------------------------------------------------------------------------
// The bitmap look

CKTPStatusBarThemeResource::CKTPStatusBarThemeResource(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarThemeOffice2003(pPaintManager) {}

void CKTPStatusBarThemeResource::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  using namespace ktp_parts_detail;
  if (!pDC || !pBar || !PartsStyleLoaded()) return;
  const CRect rcClient = pBar->GetClientRect();
  // The light strip covers the whole bar first, and the dark stretches are painted over it.
  DrawPartsImage(pDC, PartsStyleImage(L"STATUSBARLIGHT"), rcClient, 0, 1, CRect(0, 0, 0, 0));

  // Each visible dark pane stands on the dark strip; the first visible one's
  // runs from the bar's left edge and the last visible one's on to its right
  // edge, so that the frame's side beside the bar (which takes the colour of
  // the pane at its end) meets the strip without a light seam.
  const int nCount = pBar->GetPaneCount();
  BOOL bEarlier = FALSE;
  for (int i = 0; i < nCount; ++i) {
    CKTPStatusBarPane* pPane = pBar->GetPane(i);
    if (!pPane->IsVisible()) continue;
    const BOOL bFirst = !bEarlier;
    // Set before the dark test, so a light pane at the front counts as the first visible one and a
    // dark pane after it starts at its own left edge.
    bEarlier = TRUE;
    if (!pPane->IsDarkBackground()) continue;
    CKTPResourceImage* pDark = PartsStyleImage(L"STATUSBARDARK");
    if (!pDark) continue;
    BOOL bLater = FALSE;
    // Looks for just one visible pane further right, dark or light, and stops at the first it
    // finds.
    for (int j = i + 1; j < nCount && !bLater; ++j) bLater = pBar->GetPane(j)->IsVisible();
    const CRect rcPane = pPane->GetRect();
    // On a bar from 0 to 300 with a dark pane at 4 to 100, a light one, and a last dark one at 200
    // to 280, the dark strips run from 0 to 100 and from 200 to 300.
    const CRect rcDark(bFirst ? rcClient.left : rcPane.left, rcClient.top, bLater ? rcPane.right : rcClient.right,
                       rcClient.bottom);
    DrawPartsImage(pDC, pDark, rcDark, 0, 1, CRect(0, 0, 0, 0));
  }
}

void CKTPStatusBarThemeResource::DrawPaneBorder(CDC* pDC, CRect rc, CKTPStatusBarPane* /*pPane*/,
                                                BOOL bGripperPane) {
  if (bGripperPane || !pDC) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // A dark line and a light one side by side look like a groove at the pane's right edge. Both
  // stop short of the bottom by the same 2 scaled pixels, and the gripper's pane has neither.
  const int nBottom = rc.bottom - pDpi->ScaleY(2);
  CKTPPaintManager::VerticalLine(pDC, rc.right - pDpi->ScaleX(1), rc.top, nBottom, m_clrGripperDark);
  CKTPPaintManager::VerticalLine(pDC, rc.right, rc.top, nBottom, m_clrGripperLite);
}

void CKTPStatusBarThemeResource::DrawGripper(CDC* pDC, CRect rc) {
  using namespace ktp_parts_detail;
  CKTPResourceImage* pImage = PartsStyleImage(L"STATUSBARGRIPPER");
  if (!pDC || !pImage) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CSize sz = PartsImageCellSize(pImage, 1);
  // The image keeps its cell size and is placed from its bottom-right corner, so a larger one
  // grows up and to the left, away from the bar's edges.
  const int nRight = rc.right - pDpi->ScaleX(1);
  const int nBottom = rc.bottom - pDpi->ScaleY(4);
  DrawPartsImage(pDC, pImage, CRect(nRight - sz.cx, nBottom - sz.cy, nRight, nBottom), 0, 1, CRect(0, 0, 0, 0));
}

void CKTPStatusBarThemeResource::RefreshMetrics() {
  // The base runs first, and the style's colours then go in as custom values over whatever it has
  // set. The last argument of each lookup is the colour used when the style names none.
  CKTPStatusBarThemeOffice2003::RefreshMetrics();
  CKTPResourceImages* pImages = KTPResourceImages();
  m_clrText.SetCustomValue(pImages->GetImageColor(L"StatusBar", L"StatusBarText", ::GetSysColor(COLOR_BTNTEXT)));
  m_clrTextGray.SetCustomValue(
      pImages->GetImageColor(L"StatusBar", L"StatusBarTextGray", ::GetSysColor(COLOR_GRAYTEXT)));
  m_clrGripperLite.SetCustomValue(pImages->GetImageColor(L"StatusBar", L"GripperLite", RGB(255, 255, 255)));
  m_clrGripperDark.SetCustomValue(pImages->GetImageColor(L"StatusBar", L"GripperDark", KTPGetColor(39)));
}

// ---------------------------------------------------------------------------
// Visual Studio 2010

CKTPStatusBarThemeVisualStudio2010::CKTPStatusBarThemeVisualStudio2010(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

void CKTPStatusBarThemeVisualStudio2010::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  FillStatusStrip(pDC, pBar, m_clrBackground);
}

void CKTPStatusBarThemeVisualStudio2010::DrawGripper(CDC* pDC, CRect rc) {
  if (!IsThemed()) {
    CKTPStatusBarPaintManager::DrawGripper(pDC, rc);
    return;
  }
  // A triangle of two-by-two dots, each lit from its top-left.
  CKTPDpi* pDpi = KTPDpiHelper();
  // Row e counts up from the bottom and holds 4 - e dots, ten in all. At 96 DPI the 3-pixel pitch
  // leaves one pixel between dots; the dots stay two device pixels wide at any DPI, and only their
  // spacing grows.
  for (int e = 0; e < 4; ++e) {
    for (int i = 0; i <= 3 - e; ++i) {
      const int x = rc.right - i * pDpi->ScaleX(3) - pDpi->ScaleX(4);
      const int y = rc.bottom - e * pDpi->ScaleY(3) - pDpi->ScaleY(4);
      pDC->SetPixel(x, y, RGB(248, 249, 250));
      pDC->SetPixel(x + 1, y, RGB(198, 206, 221));
      pDC->SetPixel(x, y + 1, RGB(227, 231, 238));
      pDC->SetPixel(x + 1, y + 1, RGB(170, 183, 205));
    }
  }
}

void CKTPStatusBarThemeVisualStudio2010::RefreshMetrics() {
  CKTPStatusBarPaintManager::RefreshMetrics();
  // The two colours are fixed and go in as custom values after the base has run, so they show in
  // place of the ones it has loaded.
  m_clrBackground.SetCustomValue(RGB(41, 57, 85));
  m_clrText.SetCustomValue(RGB(255, 255, 255));
}

// ---------------------------------------------------------------------------
// Visual Studio 2012

CKTPStatusBarThemeVisualStudio2012::CKTPStatusBarThemeVisualStudio2012(CKTPPaintManager* pPaintManager)
    : CKTPStatusBarPaintManager(pPaintManager) {}

void CKTPStatusBarThemeVisualStudio2012::FillStatusBar(CDC* pDC, CKTPStatusBar* pBar) {
  FillStatusStrip(pDC, pBar, m_clrBackground);
}

void CKTPStatusBarThemeVisualStudio2012::DrawPaneBorder(CDC*, CRect, CKTPStatusBarPane*, BOOL) {}

void CKTPStatusBarThemeVisualStudio2012::DrawGripper(CDC* pDC, CRect rc) {
  DrawStatusDotTriangle(pDC, rc, m_clrGripperDark, m_clrGripperLite);
}

void CKTPStatusBarThemeVisualStudio2012::RefreshMetrics() {
  CKTPStatusBarPaintManager::RefreshMetrics();
  // The strip's colour must be set before the grey text, whose default is mixed from it. These
  // keys are read from the "StatusBar" section, not from the "CommandBars.StatusBar" one of the
  // Office 2013 family.
  m_clrBackground.SetCustomValue(KTPIniColor(L"StatusBar", L"BackgroundColor", RGB(1, 120, 208)));
  m_clrTextGray.SetCustomValue(
      KTPIniColor(L"StatusBar", L"TextGrayColor", FadedStatusText(m_clrText, m_clrBackground)));
  m_clrGripperLite.SetCustomValue(KTPIniColor(L"StatusBar", L"GripperLite", RGB(84, 191, 255)));
  m_clrGripperDark.SetCustomValue(KTPIniColor(L"StatusBar", L"GripperDark", RGB(0, 91, 158)));
}
