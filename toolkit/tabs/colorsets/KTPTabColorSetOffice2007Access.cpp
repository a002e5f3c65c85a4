// Access 2007 colours: Office 2007's with the theme's Access keys.

#include "toolkit/tabs/colorsets/KTPTabColorSetOffice2007Access.h"

#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/tabs/colorsets/KTPTabColorSetHelpers.h"

using ktp_tab_colors::kNoColor;

// Puts the theme's Access colours over a complete Office 2007 refresh, which has to run first
// because it sets the same members. Without a valid resource theme it stops there, and the Office
// 2007 defaults stand.
void CKTPTabColorSetOffice2007Access::RefreshColors() {
  CKTPTabColorSetOffice2007::RefreshColors();
  if (!KTPResourceImages()->IsValid()) return;
  clrTextSelected.SetStandardValue(RGB(0, 0, 0));
  clrText.SetStandardValue(RGB(0, 0, 0));
  clrTextHighlighted.SetStandardValue(RGB(0, 0, 0));
  clrFrameBorder.SetStandardValue(KTPIniColor(L"TabManager", L"AccessBorder", kNoColor));
  // Repeated here because the base refresh copied the frame border before it was replaced.
  clrTabBorderSelected.SetStandardValue(clrFrameBorder.GetColor());
  const COLORREF clrHeader = KTPIniColor(L"TabManager", L"AccessHeader", RGB(196, 218, 250));
  clrHeaderFace.SetStandardValue(clrHeader);
  clrAutoHideFace.SetStandardValue(clrHeader);
  clrNavigateButtonText.SetStandardValue(KTPIniColor(L"Ribbon", L"TabNormalText", kNoColor));
}
