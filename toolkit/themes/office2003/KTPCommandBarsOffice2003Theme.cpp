#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"

IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2003Theme, CKTPCommandBarsOfficeXPTheme)

namespace {
CKTPPaintManager* CreateOffice2003Theme(int /*nTheme*/) { return new CKTPCommandBarsOffice2003Theme(); }
}  // namespace

void KTPInstallOffice2003Theme() {
  static const KTPPaintManagerThemeEntry entry = {2, &CreateOffice2003Theme, TRUE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

CKTPCommandBarsOffice2003Theme::CKTPCommandBarsOffice2003Theme() = default;
CKTPCommandBarsOffice2003Theme::~CKTPCommandBarsOffice2003Theme() = default;

void CKTPCommandBarsOffice2003Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  CKTPCommandBarsOfficeXPTheme::DrawBarFrame(pDC, pBar);
}
BOOL CKTPCommandBarsOffice2003Theme::DrawControlBackgroundOverride(CDC*, CKTPControl*) { return FALSE; }
void CKTPCommandBarsOffice2003Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                         BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                         int nBarPosition) {
  CKTPCommandBarsOfficeXPTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                    nBarType, nBarPosition);
}
CSize CKTPCommandBarsOffice2003Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  return CKTPCommandBarsOfficeXPTheme::DrawBarGripper(pDC, pBar, bDraw);
}
CSize CKTPCommandBarsOffice2003Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                       BOOL bDraw) {
  return CKTPCommandBarsOfficeXPTheme::DrawBarSeparator(pDC, pBar, pControl, bDraw);
}
void CKTPCommandBarsOffice2003Theme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  CKTPCommandBarsOfficeXPTheme::FillBarBackground(pDC, pBar);
}
void CKTPCommandBarsOffice2003Theme::RefreshMetrics() { CKTPCommandBarsOfficeXPTheme::RefreshMetrics(); }
CSize CKTPCommandBarsOffice2003Theme::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl,
                                                        CKTPCommandBar* pBar, BOOL bDraw, void* pParam) {
  return CKTPCommandBarsOfficeXPTheme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
}
CRect CKTPCommandBarsOffice2003Theme::GetBarBorderMargins(CKTPCommandBar* pBar) {
  return CKTPCommandBarsOfficeXPTheme::GetBarBorderMargins(pBar);
}
CSize CKTPCommandBarsOffice2003Theme::DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  return CKTPCommandBarsOfficeXPTheme::DrawTearOffHandle(pDC, rc, bSelected, bDraw);
}
CSize CKTPCommandBarsOffice2003Theme::DrawDialogBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  return CKTPCommandBarsOfficeXPTheme::DrawDialogBarGripper(pDC, pBar, bDraw);
}
void CKTPCommandBarsOffice2003Theme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) {
  CKTPCommandBarsOfficeXPTheme::FillPopupIconStrip(pDC, x, y, cx, cy, bHiddenItems);
}
void CKTPCommandBarsOffice2003Theme::DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                     BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                     int nBarPosition, int nId) {
  CKTPCommandBarsOfficeXPTheme::DrawRectangleEx(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                nBarType, nBarPosition, nId);
}
BOOL CKTPCommandBarsOffice2003Theme::IsGradientFloatingBar(CKTPCommandBar*) { return FALSE; }
void CKTPCommandBarsOffice2003Theme::RebuildDiscImage() {}
