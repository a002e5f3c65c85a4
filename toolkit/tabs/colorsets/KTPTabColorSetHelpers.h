#pragma once
// Small facts the colour sets ask of the row they paint, and the colours
// they and the appearances share, kept in one place so each set reads as
// its colours.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace ktp_tab_colors {

constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The modern sets' accent blue, its pressed and its hot shade.
constexpr COLORREF kAccent = RGB(0, 122, 204);
constexpr COLORREF kAccentDeep = RGB(14, 97, 152);
constexpr COLORREF kAccentHot = RGB(28, 151, 234);

// The position a tab is drawn in: its manager's, else the paint manager's.
inline int PositionOf(const CKTPTabPaintManager* pPaintManager, const CKTPTabManagerItem* pItem) {
  if (pItem && pItem->GetTabManager()) return pItem->GetTabManager()->GetPosition();
  return pPaintManager ? pPaintManager->GetPosition() : ktpTabPositionTop;
}

inline int PositionOf(const CKTPTabPaintManager* pPaintManager, const CKTPTabManager* pTabManager) {
  if (pTabManager) return pTabManager->GetPosition();
  return pPaintManager ? pPaintManager->GetPosition() : ktpTabPositionTop;
}

// The tab's manager is active (a tab without one counts as active).
inline BOOL IsManagerActive(const CKTPTabManagerItem* pItem) {
  return !pItem || !pItem->GetTabManager() || pItem->GetTabManager()->IsActive();
}

// The appearance id of the paint manager (-1 without one).
inline int AppearanceOf(const CKTPTabPaintManager* pPaintManager) {
  return pPaintManager ? pPaintManager->GetAppearance() : -1;
}

// A plain fill; no colour fills nothing.
inline void FillPlain(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (pDC && clr != kNoColor) pDC->FillSolidRect(rc, clr);
}

inline void Frame(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (pDC && clr != kNoColor) pDC->Draw3dRect(rc, clr, clr);
}

// An override. A theme's "-1" must read as no colour, which an override of
// -1 alone would not give (it lets the standard value show through), so
// then the standard value goes too.
inline void Override(CKTPPaintManagerColor& color, COLORREF clr) {
  if (clr == kNoColor) color.SetStandardValue(kNoColor);
  color.SetCustomValue(clr);
}

}  // namespace ktp_tab_colors
