// Visual Studio 2008 colours.

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2008.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;
using ktp_tab_colors::IsManagerActive;
using ktp_tab_colors::FillPlain;

namespace {

// Holds a small palette for each visual style and paints tab faces from it. RefreshColors first
// sets system colours, then either lays the row of the current style over them or, with Luna
// colours on, hands over to the Office 2003 refresh. A matching row also turns on
// m_bGradientItems, which FillTabFace reads later, so a change of style shows only after another
// refresh.
struct ThemePalette {
  int nTheme;
  COLORREF clrSelected, clrHighlighted, clrNormal, clrBorder;  // clrNormal -1: button face
};

// Only the Aero row brings its own normal colour; the others leave normal tabs in the system's
// button face.
const ThemePalette kPalettes[] = {
    {ktpSystemThemeBlue, RGB(193, 210, 238), RGB(167, 191, 227), kNoColor, RGB(152, 181, 226)},
    {ktpSystemThemeRoyale, RGB(193, 210, 238), RGB(167, 191, 227), kNoColor, RGB(152, 181, 226)},
    {ktpSystemThemeOlive, RGB(182, 198, 141), RGB(175, 175, 142), kNoColor, RGB(147, 160, 112)},
    {ktpSystemThemeSilver, RGB(225, 226, 236), RGB(255, 201, 128), kNoColor, RGB(147, 145, 176)},
    {ktpSystemThemeAero, RGB(210, 230, 250), RGB(129, 208, 241), RGB(152, 180, 210), RGB(105, 161, 191)},
};

}  // namespace

void CKTPTabColorSetVisualStudio2008::RefreshColors() {
  CKTPTabPaintManagerColorSet::RefreshColors();
  const COLORREF clrFace = KTPGetColor(COLOR_BTNFACE);
  clrButtonSelected.SetStandardValue(KTPGetColor(COLOR_WINDOW));
  clrTextSelected.SetStandardValue(KTPGetColor(COLOR_WINDOWTEXT));
  m_bLunaColors = FALSE;
  m_bGradientItems = FALSE;
  clrButtonHighlighted.SetStandardValue(KTPGetColor(36));
  clrButtonPressed.SetStandardValue(KTPGetColor(33));
  clrTextHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  clrFrameBorder.SetStandardValue(KTPGetColor(57));
  clrTabBorderSelected.SetStandardValue(KTPGetColor(57));
  clrButtonSelected.SetStandardValue(clrFace);
  clrButtonHighlighted.SetStandardValue(KTPGetColor(COLOR_WINDOW));
  clrButtonNormal.SetStandardValue(clrFace);
  clrHeaderFace.SetStandardValue(clrFace);

  if (IsLunaColorsDisabled()) {
    const int nTheme = KTPColorManager()->GetCurrentSystemTheme();
    // Each style has one row, so at most one applies. Without a match the system colours set above
    // stay and the gradient flag remains FALSE.
    for (const ThemePalette& p : kPalettes) {
      if (p.nTheme != nTheme) continue;
      clrButtonSelected.SetStandardValue(p.clrSelected);
      clrButtonHighlighted.SetStandardValue(p.clrHighlighted);
      clrButtonNormal.SetStandardValue(p.clrNormal == kNoColor ? clrFace : p.clrNormal);
      clrFrameBorder.SetStandardValue(p.clrBorder);
      clrTabBorderSelected.SetStandardValue(clrFrameBorder.GetColor());
      m_bGradientItems = TRUE;
    }
  } else {
    CKTPTabColorSetOffice2003::RefreshColors();
  }
  // Must follow both branches, as either may replace the text and normal colours copied here.
  clrTextSelectedHighlighted.SetStandardValue(clrText.GetColor());
  clrButtonSelectedHighlighted.SetStandardValue(clrButtonNormal.GetColor());
}

COLORREF CKTPTabColorSetVisualStudio2008::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pItem) return kNoColor;
  const BOOL bActive = IsManagerActive(pItem);
  const BOOL bSelected = pItem->IsSelected();
  COLORREF clr = GetItemColor(pItem);
  // A selected tab of the active manager keeps its selected colour under the mouse; in an inactive
  // manager the hot colour wins.
  if (pItem->IsHighlighted() && (!bSelected || !bActive)) clr = clrButtonHighlighted;
  if (clr == kNoColor) return clr;
  // Without a style palette only the selected tab of the active manager gets a gradient, from near
  // white to its own colour; the others are filled flat.
  if (m_bGradientItems || (bSelected && bActive))
    FillGradient(pDC, rc, RGB(253, 253, 253), clr, PositionOf(m_pPaintManager, pItem));
  else
    FillPlain(pDC, rc, clr);
  return clr;
}
