// Tool-bar controls and their captions: the caption layout, icon sizes and
// the DPI setting that applies to a bar.
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"

CSize CKTPPaintManager::DrawControlCaption(CDC*, CKTPControl*, CRect, BOOL, BOOL, BOOL, BOOL) { return CSize(0, 0); }
void CKTPPaintManager::DrawCaptionText(CDC*, CKTPControl*, const CString&, const CString&, CRect, BOOL, BOOL) {}
CSize CKTPPaintManager::DrawTwoLineCaption(CDC*, CKTPControl*, CRect, BOOL, BOOL, BOOL) { return CSize(0, 0); }
void CKTPPaintManager::SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2) {
  strLine1 = strCaption;
  strLine2.Empty();
}
void CKTPPaintManager::DrawTextComposited(CDC* pDC, const CString& strText, CRect rc, UINT nFormat, BOOL) {
  if (pDC) pDC->DrawText(strText, &rc, nFormat);
}
void CKTPPaintManager::StripMnemonics(CString& strText) { CKTPDrawHelpers::StripMnemonics(strText); }
CSize CKTPPaintManager::AdjustIconSize(CKTPImageManagerIcon*, int cx, int cy, CKTPControl*, int, int) {
  return CSize(cx, cy);
}
CSize CKTPPaintManager::AdjustIconSizeWithMargins(CKTPImageManagerIcon*, int cx, int cy, int, int, int, int, int) {
  return CSize(cx, cy);
}
CSize CKTPPaintManager::FitImageSize(CKTPImageManagerIcon*, int cxMax, int cyMax) { return CSize(cxMax, cyMax); }
CSize CKTPPaintManager::GetAutoIconSize(BOOL bLarge) { return bLarge ? CSize(32, 32) : CSize(16, 16); }
CSize CKTPPaintManager::GetControlCustomSize(CKTPControl*, int cx, int cy, BOOL) { return CSize(cx, cy); }
int CKTPPaintManager::GetMinimumControlHeight() { return 22; }
BOOL CKTPPaintManager::IsApplicationFlag2Set() { return FALSE; }
int CKTPPaintManager::GetControlDpi(CKTPCommandBar*) { return 0; }
int CKTPPaintManager::GetBarDpi(CKTPCommandBars*) { return 0; }
