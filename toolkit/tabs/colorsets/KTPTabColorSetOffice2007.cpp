// Office 2007 colours: the resource theme's INI values and its button image.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007.h"

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;

namespace {
// Loads the theme's INI colours over the Office 2003 ones and draws navigate buttons on the
// theme's own image. Both methods ask HasResourceTheme afresh on each call, while the colours stay
// as the last refresh stored them. After a theme change RefreshColors therefore has to run again,
// or buttons and captions come from different themes.
BOOL HasResourceTheme() { return KTPResourceImages()->IsValid(); }
}  // namespace

void CKTPTabColorSetOffice2007::RefreshColors() {
  // Has to come first: the lines below replace part of what it sets, and run later it could put
  // its own values back.
  CKTPTabColorSetOffice2003::RefreshColors();
  clrButtonPressed.SetStandardValue(KTPGetColor(33));
  clrStateButtonFace.SetStandardValue(RGB(255, 192, 111));
  clrStateButtonBorder.SetStandardValue(RGB(0, 0, 128));
  clrNavigateButtonBorder.SetStandardValue(RGB(0, 0, 128));

  // Without a resource theme every read below gives its default.
  clrFrameBorder.SetStandardValue(KTPIniColor(L"TabManager", L"FrameBorder", RGB(59, 97, 156)));
  // Copied by value, so the frame border must be set first and a later change to it does not reach
  // this member.
  clrTabBorderSelected.SetStandardValue(clrFrameBorder.GetColor());
  clrDarkShadow.SetStandardValue(KTPIniColor(L"TabManager", L"DarkShadow", RGB(0, 53, 154)));
  clrTabBorder.SetStandardValue(clrDarkShadow.GetStandardColor());
  clrLightShadow.SetStandardValue(KTPIniColor(L"TabManager", L"LightShadow", RGB(117, 166, 241)));
  clrTabHighlight.SetStandardValue(clrLightShadow.GetStandardColor());
  // One key gives both faces the same flat colour; the built-in look uses a separate pair of
  // colours for each.
  if (HasResourceTheme()) {
    const COLORREF clrFace = KTPIniColor(L"Ribbon", L"RibbonFace", RGB(196, 218, 250));
    clrHeaderFace.SetStandardValue(clrFace);
    clrAutoHideFace.SetStandardValue(clrFace);
  } else {
    clrHeaderFace.SetStandardValue(RGB(196, 218, 250), RGB(252, 253, 254), 0.5f);
    clrAutoHideFace.SetStandardValue(RGB(158, 190, 245), RGB(196, 218, 250), 0.5f);
  }
  clrButtonNormal.SetStandardValue(KTPIniColor(L"Window", L"ButtonFace", RGB(162, 192, 246)));
  clrButtonSelected.SetStandardValue(KTPIniColor(L"Window", L"HighlightChecked", RGB(255, 194, 115)));
  clrButtonHighlighted.SetStandardValue(KTPIniColor(L"Window", L"HighlightSelected", RGB(255, 240, 201)));
  clrNavigateButtonBorder.SetStandardValue(KTPIniColor(L"Window", L"WindowFrame", kNoColor));
  const COLORREF clrCaption = KTPIniColor(L"Ribbon", L"TabNormalText", RGB(21, 66, 139));
  clrTextHighlighted.SetStandardValue(clrCaption);
  clrText.SetStandardValue(clrCaption);
  clrTextSelected.SetStandardValue(KTPIniColor(L"Ribbon", L"TabSelectedText", RGB(21, 66, 139)));
  clrTabInnerHighlight.SetStandardValue(RGB(255, 255, 255));

  clrNavigateButtonText.SetStandardValue(clrText.GetColor());
  // Set last, so IsLunaColors answers TRUE here whatever the Office 2003 refresh decided from the
  // paint manager's switch.
  m_bLunaColors = TRUE;
}

void CKTPTabColorSetOffice2007::DrawNavigateButton(CDC* pDC, CKTPTabManagerNavigateButton* pButton, CRect rc) {
  // The fallback goes straight to the default set and passes over the Office 2003 drawing.
  if (!HasResourceTheme()) {
    CKTPTabColorSetDefault::DrawNavigateButton(pDC, pButton, rc);
    return;
  }
  if (!pDC || !pButton) return;
  if (pButton->IsHeaderButton()) pDC->SetTextColor(clrNavigateButtonText);
  const BOOL bPressed = pButton->IsPressed();
  if (pButton->IsEnabled() && (bPressed || pButton->IsHighlighted())) {
    // The theme draws hot and pressed buttons; a theme without the image
    // shows no such button at all rather than a half-drawn one.
    CKTPResourceImage* pImage = KTPResourceImages()->LoadFile(L"TOOLBARBUTTONS22");
    if (!pImage) return;
    // Pressed wins over hot: a button in both states takes source 1, a merely hot one source 0.
    pImage->DrawImage(pDC, rc, pImage->GetSource(bPressed ? 1 : 0, 4), CRect(8, 8, 8, 8));
    pDC->SetTextColor(RGB(0, 0, 0));
  }
  pButton->DrawEntry(pDC, rc, clrActiveFilesGlyph, pButton->IsEnabled());
}
