#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsOfficeXPTheme, CKTPPaintManager)

namespace {
CKTPPaintManager* CreateOfficeXPTheme(int /*nTheme*/) { return new CKTPCommandBarsOfficeXPTheme(); }
}  // namespace

void KTPInstallOfficeXPTheme() {
  static const KTPPaintManagerThemeEntry entry = {1, &CreateOfficeXPTheme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsOfficeXPTheme::CKTPCommandBarsOfficeXPTheme() = default;
CKTPCommandBarsOfficeXPTheme::~CKTPCommandBarsOfficeXPTheme() = default;

CSize CKTPCommandBarsOfficeXPTheme::DrawPopupBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  return CKTPPaintManager::DrawPopupBarControl(pDC, pControl, bDraw);
}
void CKTPCommandBarsOfficeXPTheme::DrawSplitButtonBackground(CDC*, CKTPControl*, CRect) {}
CSize CKTPCommandBarsOfficeXPTheme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) {
  return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
}
CSize CKTPCommandBarsOfficeXPTheme::DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) {
  return CKTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
}
CSize CKTPCommandBarsOfficeXPTheme::DrawControlAsListItem(CDC*, CKTPControl*, CRect, BOOL, BOOL, CKTPCommandBars*) {
  return CSize(0, 0);
}
void CKTPCommandBarsOfficeXPTheme::DrawBarFrame(CDC*, CKTPCommandBar*) {}
COLORREF CKTPCommandBarsOfficeXPTheme::GetStateTextColor(BOOL, BOOL, BOOL, BOOL, BOOL, int, int) {
  return GetIndexedColor(COLOR_BTNTEXT);
}
BOOL CKTPCommandBarsOfficeXPTheme::DrawControlBackgroundOverride(CDC*, CKTPControl*) { return FALSE; }
void CKTPCommandBarsOfficeXPTheme::DrawStateBackground(CDC*, CRect, BOOL, BOOL, BOOL, BOOL, BOOL, int, int) {}
CSize CKTPCommandBarsOfficeXPTheme::DrawBarGripper(CDC*, CKTPCommandBar*, BOOL) { return CSize(0, 0); }
CSize CKTPCommandBarsOfficeXPTheme::DrawBarSeparator(CDC*, CKTPCommandBar*, CKTPControl*, BOOL) {
  return CSize(0, 0);
}
void CKTPCommandBarsOfficeXPTheme::AdjustPopupExcludeRect(CRect&, CKTPControl*, BOOL) {}
CSize CKTPCommandBarsOfficeXPTheme::DrawTearOffHandle(CDC*, CRect, BOOL, BOOL) { return CSize(0, 9); }
void CKTPCommandBarsOfficeXPTheme::DrawResizeGripper(CDC*, CRect, int) {}
void CKTPCommandBarsOfficeXPTheme::DrawControlImage(CDC*, CPoint, CSize, CKTPImageManagerIcon*, BOOL, BOOL, BOOL,
                                                    BOOL, BOOL, BOOL) {}
CSize CKTPCommandBarsOfficeXPTheme::DrawDialogBarGripper(CDC*, CKTPCommandBar*, BOOL) { return CSize(0, 0); }
CSize CKTPCommandBarsOfficeXPTheme::DrawCheckBoxMark(CDC*, CRect, BOOL, BOOL, BOOL, int, BOOL) {
  return CSize(13, 13);
}
CSize CKTPCommandBarsOfficeXPTheme::DrawRadioButtonMark(CDC*, CRect, BOOL, BOOL, BOOL, int, BOOL) {
  return CSize(13, 13);
}
void CKTPCommandBarsOfficeXPTheme::FillPopupIconStrip(CDC*, int, int, int, int, BOOL) {}
void CKTPCommandBarsOfficeXPTheme::DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                   BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                   int nBarPosition, int /*nId*/) {
  DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType, nBarPosition);
}
void CKTPCommandBarsOfficeXPTheme::DrawCheckMarkInRect(CDC*, CRect, BOOL, BOOL) {}
void CKTPCommandBarsOfficeXPTheme::DrawSplitButtonDropDown(CDC*, CKTPControl*) {}
void CKTPCommandBarsOfficeXPTheme::DrawPopupArrow(CDC*, CKTPControl*) {}
void CKTPCommandBarsOfficeXPTheme::FillLabelBack(CDC*, CRect) {}
