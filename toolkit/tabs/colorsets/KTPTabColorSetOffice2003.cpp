// Office 2003 colours: the Luna palettes and gradient tab faces.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2003.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;
using ktp_tab_colors::AppearanceOf;
using ktp_tab_colors::FillPlain;
using ktp_tab_colors::Frame;

namespace {

// One Luna palette, in the order the members are assigned.
struct LunaPalette {
  COLORREF clrFrameBorder;  // and the selected tab's outline
  COLORREF clrDarkShadow;   // and the tab outline
  COLORREF clrLightShadow;  // and the tab's inner line
  COLORREF clrStateButtonBorder;  // and the navigate buttons' frame
  // The pairs are the two ends of a gradient. In all three palettes the second colour is the
  // lighter one despite its name, and the auto-hide pair ends in the colour the header pair starts
  // with.
  COLORREF clrHeaderLight, clrHeaderDark;
  COLORREF clrAutoHideLight, clrAutoHideDark;
  COLORREF clrButtonNormal;
  COLORREF clrButtonHighlighted;
};

// Values are matched to the fields by position alone, and all have the same type, so a swapped
// pair compiles and just paints wrongly.
const LunaPalette kBlue = {RGB(59, 97, 156),   RGB(0, 53, 154),    RGB(117, 166, 241), RGB(0, 0, 128),
                           RGB(196, 218, 250), RGB(252, 253, 254), RGB(158, 190, 245), RGB(196, 218, 250),
                           RGB(162, 192, 246), RGB(255, 240, 201)};
const LunaPalette kOlive = {RGB(96, 128, 88),   RGB(96, 119, 107),  RGB(176, 194, 140), RGB(63, 93, 56),
                            RGB(242, 241, 228), RGB(252, 254, 254), RGB(217, 217, 167), RGB(242, 241, 228),
                            RGB(208, 222, 170), RGB(255, 240, 199)};
const LunaPalette kSilver = {RGB(124, 124, 148), RGB(118, 116, 146), RGB(186, 185, 206), RGB(75, 75, 111),
                             RGB(243, 243, 247), RGB(252, 254, 254), RGB(215, 215, 229), RGB(243, 243, 247),
                             RGB(217, 217, 230), RGB(255, 238, 194)};

// Null means that no palette fits the system theme, and RefreshColors then stays with system
// colours. Royale and Aero borrow the blue palette.
const LunaPalette* PaletteOf(int nSystemTheme) {
  switch (nSystemTheme) {
    case ktpSystemThemeBlue:
    case ktpSystemThemeRoyale:
    case ktpSystemThemeAero:
      return &kBlue;
    case ktpSystemThemeOlive:
      return &kOlive;
    case ktpSystemThemeSilver:
      return &kSilver;
    default:
      return nullptr;
  }
}

}  // namespace

BOOL CKTPTabColorSetOffice2003::IsLunaColorsDisabled() const {
  // Without a paint manager the Luna colours count as allowed.
  return m_pPaintManager && m_pPaintManager->IsLunaColorsDisabled();
}

void CKTPTabColorSetOffice2003::RefreshColors() {
  // The order matters: base values first, then system colours, then the Luna palette over them,
  // and last the values derived from the result.
  CKTPTabPaintManagerColorSet::RefreshColors();
  const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE);
  clrHeaderFace.SetStandardValue(clrFace, CKTPColorManager::MixColors(clrFace, KTPGetColor(COLOR_WINDOW), 205), 0.5f);
  clrStateButtonFace.SetStandardValue(KTPGetColor(36));
  clrStateButtonBorder.SetStandardValue(KTPGetColor(37));
  clrButtonHighlighted.SetStandardValue(KTPGetColor(36));
  clrButtonPressed.SetStandardValue(KTPGetColor(33));
  clrTextHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  // Takes over the header face, so it has to follow the line that sets it.
  clrAutoHideFace.SetStandardValue(clrHeaderFace);
  // Reset on each refresh, so a change to a theme without a palette also returns
  // DrawNavigateButton to system colours.
  m_bLunaColors = FALSE;

  if (!IsLunaColorsDisabled()) {
    if (const LunaPalette* p = PaletteOf(KTPColorManager()->GetCurrentSystemTheme())) {
      clrFrameBorder.SetStandardValue(p->clrFrameBorder);
      clrTabBorderSelected.SetStandardValue(p->clrFrameBorder);
      clrDarkShadow.SetStandardValue(p->clrDarkShadow);
      clrTabBorder.SetStandardValue(p->clrDarkShadow);
      clrLightShadow.SetStandardValue(p->clrLightShadow);
      clrTabHighlight.SetStandardValue(p->clrLightShadow);
      clrTabInnerHighlight.SetStandardValue(RGB(255, 255, 255));
      clrStateButtonFace.SetStandardValue(RGB(255, 192, 111));
      clrStateButtonBorder.SetStandardValue(p->clrStateButtonBorder);
      clrNavigateButtonBorder.SetStandardValue(p->clrStateButtonBorder);
      clrHeaderFace.SetStandardValue(p->clrHeaderLight, p->clrHeaderDark, 0.5f);
      clrAutoHideFace.SetStandardValue(p->clrAutoHideLight, p->clrAutoHideDark, 0.5f);
      clrButtonNormal.SetStandardValue(p->clrButtonNormal);
      clrButtonSelected.SetStandardValue(RGB(255, 194, 115));
      clrButtonHighlighted.SetStandardValue(p->clrButtonHighlighted);
      m_bLunaColors = TRUE;
    } else {
      // Reached only when Luna colours are allowed but no palette fits. With them disabled,
      // clrButtonSelected keeps the value it had after the base refresh.
      clrButtonSelected.SetStandardValue(KTPGetColor(36));
    }
  }
  // The same orange that starts the hot and pressed gradient in DrawNavigateButton.
  if (m_bLunaColors) clrButtonPressed.SetStandardValue(RGB(254, 142, 75));

  // Runs after the palette so that it picks up the final frame border: with the blue one and no
  // override, entries 0 to 2 become RGB(59, 97, 156), while 3 to 5 hold no colour.
  for (int i = 0; i < 3; ++i) clrExcelSelected[i].SetStandardValue(clrFrameBorder.GetColor());
  for (int i = 3; i < 6; ++i) clrExcelSelected[i].SetStandardValue(kNoColor);
  for (int i = 0; i < 6; ++i) clrExcelNormal[i] = clrExcelSelected[i];

  // The state buttons stand on a plain header.
  if (AppearanceOf(m_pPaintManager) == 4) {
    // Comes last to replace both the Luna and the system gradients. AppearanceOf gives -1 without
    // a paint manager, so this is then skipped.
    clrAutoHideFace.SetStandardValue(clrFace);
    clrHeaderFace.SetStandardValue(clrFace);
  }
}

COLORREF CKTPTabColorSetOffice2003::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pItem) return kNoColor;
  // The item's own colour applies at rest; pressed wins over hot when both hold.
  COLORREF clr = GetItemColor(pItem);
  if (pItem->IsPressed())
    clr = clrButtonPressed;
  else if (pItem->IsHighlighted())
    clr = clrButtonHighlighted;
  // Returning no colour tells the caller that nothing was painted. Otherwise the result is the
  // unmixed colour, not the whitened start of the gradient.
  if (clr == kNoColor) return clr;
  FillGradient(pDC, rc, CKTPColorManager::MixColors(clr, RGB(255, 255, 255), 300), clr,
               PositionOf(m_pPaintManager, pItem));
  return clr;
}

void CKTPTabColorSetOffice2003::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  const BOOL bHot = pButton->IsHighlighted();
  const BOOL bPressed = pButton->IsPressed();
  COLORREF clrText = KTPGetColor(COLOR_BTNTEXT);
  // A disabled or resting button gets neither face nor frame, only its entry.
  if (pButton->IsEnabled() && (bHot || bPressed)) {
    // Only hot and pressed together give the stronger face; a button pressed with the cursor
    // elsewhere looks the same as a merely hot one.
    const BOOL bBoth = bHot && bPressed;
    if (m_bLunaColors) {
      const COLORREF clrFrom = bBoth ? RGB(254, 142, 75) : RGB(255, 242, 200);
      const COLORREF clrTo = bBoth ? RGB(255, 207, 139) : RGB(255, 212, 151);
      CKTPDrawHelpers::GradientFill(pDC, rc, clrFrom, clrTo, FALSE);
      Frame(pDC, rc, clrNavigateButtonBorder);
    } else {
      const int nFill = bBoth ? 33 : 31;
      const int nFrame = bBoth ? 50 : 32;
      FillPlain(pDC, rc, KTPGetColor(nFill));
      Frame(pDC, rc, KTPGetColor(nFrame));
      // The text index lies 14 above the fill's: 33 gives 47 and 31 gives 45. The Luna branch
      // keeps the button text colour.
      clrText = KTPGetColor(nFill + 14);
    }
  }
  pDC->SetTextColor(clrText);
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
