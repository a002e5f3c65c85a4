// Visual Studio 2003 colours.

#include "toolkit/tabs/colorsets/KTPTabColorSetVisualStudio2003.h"

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::AppearanceOf;

namespace {
// The Excel and state-button appearances keep the default set's look.
BOOL KeepsDefaultLook(int nAppearance) { return nAppearance == 7 || nAppearance == 4; }
}  // namespace

// Starts from the common base colours and changes only what the paint manager's current appearance
// calls for, so a change of appearance needs another refresh.
void CColorSetVisualStudio2003::RefreshColors() {
  CKTPTabPaintManagerColorSet::RefreshColors();
  const int nAppearance = AppearanceOf(m_pPaintManager);
  if (!KeepsDefaultLook(nAppearance)) clrHeaderFace.SetStandardValue(KTPGetColor(48));
  if (nAppearance == 5) {
    clrTextSelectedHighlighted.SetStandardValue(KTPGetColor(49));
    clrText.SetStandardValue(KTPGetColor(49));
  }
  // Reads the dark end of the header gradient, so the header face has to be final by now.
  clrAutoHideFace.SetStandardValue(CKTPDrawHelpers::IsLowResolution() ? KTPGetColor(COLOR_BTNFACE)
                                                                      : clrHeaderFace.clrDark.GetColor());
  clrButtonSelectedHighlighted.SetCustomValue(KTPGetColor(48));
}

void CColorSetVisualStudio2003::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  if (KeepsDefaultLook(AppearanceOf(m_pPaintManager))) {
    CKTPTabColorSetDefault::DrawNavigateButton(pDC, pButton, rc);
    return;
  }
  if (!pDC || !pButton) return;
  // A disabled button gets no frame, but its entry is still drawn below.
  if (pButton->IsEnabled()) {
    if (pButton->IsPressed()) {
      pDC->Draw3dRect(rc, KTPGetColor(COLOR_BTNTEXT), KTPGetColor(COLOR_BTNFACE));
      // Moves only the entry drawn below, since the frame is already painted; the pressed frame is
      // the hot one with its two edge colours swapped.
      rc.OffsetRect(1, 1);
    } else if (pButton->IsHighlighted()) {
      pDC->Draw3dRect(rc, KTPGetColor(COLOR_BTNFACE), KTPGetColor(COLOR_BTNTEXT));
    }
  }
  pDC->SetTextColor(KTPGetColor(49));
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
