// Visual Studio 2005 colours.

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2005.h"

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;
using ktp_tab_colors::PositionOf;
using ktp_tab_colors::FillPlain;

// Chooses between the Office 2003 palette and a light one that depends on the system's visual
// style, then paints tab faces flat or as gradients. RefreshColors clears both flags before it
// branches, so nothing carries over from an earlier refresh. FillTabFace relies on
// m_bGradientItems from the last refresh.
void CColorSetVisualStudio2005::RefreshColors() {
  CKTPTabPaintManagerColorSet::RefreshColors();
  clrButtonSelected.SetStandardValue(KTPGetColor(COLOR_WINDOW));
  clrTextSelected.SetStandardValue(KTPGetColor(COLOR_WINDOWTEXT));
  m_bLunaColors = FALSE;
  m_bGradientItems = FALSE;
  clrButtonHighlighted.SetStandardValue(KTPGetColor(36));
  clrButtonPressed.SetStandardValue(KTPGetColor(33));
  clrTextHighlighted.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));

  if (IsLunaColorsDisabled()) {
    switch (KTPColorManager()->GetCurrentSystemTheme()) {
      case ktpSystemThemeBlue:
      case ktpSystemThemeOlive:
        clrHeaderFace.SetStandardValue(RGB(228, 226, 213));
        m_bGradientItems = TRUE;
        break;
      case ktpSystemThemeSilver:
        clrButtonNormal.SetStandardValue(RGB(245, 245, 248));
        clrHeaderFace.SetStandardValue(RGB(238, 238, 238));
        m_bGradientItems = TRUE;
        break;
      // Under another style the flag stays FALSE, so tabs are filled flat and the header keeps its
      // base colour.
      default:
        break;
    }
    clrFrameBorder.SetStandardValue(KTPGetColor(57));
    clrTabBorderSelected.SetStandardValue(KTPGetColor(57));
  } else {
    CKTPTabColorSetOffice2003::RefreshColors();
  }
  // These copies wait until both branches are done, since either may change the colours they read.
  clrTextSelectedHighlighted.SetStandardValue(clrText.GetColor());
  clrButtonSelectedHighlighted.SetStandardValue(clrButtonNormal.GetColor());
}

COLORREF CColorSetVisualStudio2005::FillTabFace(CDC* pDC, CRect rc, CKTPTabManagerItem* pItem) {
  if (!pItem) return kNoColor;
  COLORREF clr = GetItemColor(pItem);
  // The hot colour wins even on a selected tab.
  if (pItem->IsHighlighted()) clr = clrButtonHighlighted;
  // With no colour nothing is painted, and the caller gets kNoColor back.
  if (clr == kNoColor) return clr;
  if (m_bGradientItems)
    FillGradient(pDC, rc, CKTPColorManager::MixColors(clr, RGB(255, 255, 255), 300), clr,
                 PositionOf(m_pPaintManager, pItem));
  else
    FillPlain(pDC, rc, clr);
  return clr;
}
