// CKTPButtonThemeOffice2003: gradient highlight faces in the palette of the
// system colour theme.
#include "toolkit/tabs/buttons/KTPButtonThemeOffice2003.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/tabs/buttons/KTPButton.h"

// Paints hot, pushed and checked faces as gradients and the resting face as a plain fill with a
// frame. RefreshMetrics detects the system colour theme, loads the matching colours and sets
// m_bGradient, which DrawButtonBackground then reads. Until that has run, or when the theme is
// unknown, drawing goes to the Office XP look.
IMPLEMENT_DYNAMIC(CKTPButtonThemeOffice2003, CKTPButtonThemeOfficeXP)

namespace {
// The colour manager's button gradients.
constexpr int kGradientChecked = 7;
constexpr int kGradientPushed = 8;
constexpr int kGradientHot = 9;

// Border hot, border normal and back of one system colour theme.
struct ThemePalette {
  COLORREF clrBorderHot, clrBorder, clrBack;
};
constexpr ThemePalette kBlue = {RGB(0, 0, 128), RGB(127, 157, 185), RGB(169, 199, 240)};
constexpr ThemePalette kOlive = {RGB(63, 93, 56), RGB(164, 185, 127), RGB(197, 212, 159)};
constexpr ThemePalette kSilver = {RGB(75, 75, 11), RGB(165, 172, 178), RGB(192, 192, 211)};
}  // namespace

CKTPButtonThemeOffice2003::CKTPButtonThemeOffice2003() { m_nTheme = 5; }

void CKTPButtonThemeOffice2003::RefreshMetrics(CKTPButton* pButton) {
  // The base runs first because the values set below replace some of its own.
  CKTPButtonThemeOfficeXP::RefreshMetrics(pButton);
  const int nSystemTheme = KTPColorManager()->GetCurrentSystemTheme();
  m_bGradient = nSystemTheme != ktpSystemThemeUnknown;
  if (!m_bGradient) return;
  m_crText.SetStandardValue(RGB(0, 0, 0));
  m_crTextCheck.SetStandardValue(RGB(0, 0, 0));
  m_crBackHot.SetStandardValue(RGB(255, 238, 194));
  m_crBackPushed.SetStandardValue(RGB(254, 128, 62));
  m_crBackChecked.SetStandardValue(RGB(255, 192, 111));
  // A theme outside this range keeps the borders and back of the base but still gets the
  // gradients. Inside it, whatever is neither olive nor silver takes the blue palette.
  if (nSystemTheme < ktpSystemThemeBlue || nSystemTheme > ktpSystemThemeAero) return;
  const ThemePalette& palette = nSystemTheme == ktpSystemThemeOlive    ? kOlive
                                : nSystemTheme == ktpSystemThemeSilver ? kSilver
                                                                       : kBlue;
  // The hilite colour frames the gradient faces and the shadow colour frames the resting one.
  m_crBorderHilite.SetStandardValue(palette.clrBorderHot);
  m_crBorderShadow.SetStandardValue(palette.clrBorder);
  m_crBack.SetStandardValue(palette.clrBack);
}

void CKTPButtonThemeOffice2003::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  if (!m_bGradient) {
    CKTPButtonThemeOfficeXP::DrawButtonBackground(pDC, pButton);
    return;
  }
  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  const BOOL bHot = pButton->IsHighlighted();
  if (pButton->GetFlatStyle() && !bHot && !bPushed && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  const CRect rc = pButton->GetButtonRect();
  // Pushed outranks hot and hot outranks checked, so a checked button under the pointer shows the
  // hot gradient. The value -1 marks the resting face.
  const int nGradient = bPushed ? kGradientPushed : bHot ? kGradientHot : bChecked ? kGradientChecked : -1;
  if (nGradient < 0) {
    FillSolid(pDC, rc, m_crBack);
    FrameSolid(pDC, rc, m_crBorderShadow);
    return;
  }
  if (!rc.IsRectEmpty()) CKTPDrawHelpers::GradientFill(pDC, &rc, KTPColorManager()->GetGradient(nGradient), FALSE);
  FrameSolid(pDC, rc, m_crBorderHilite);
}
