#pragma once
// Small facts the colour sets ask of the row they paint, kept in one place
// so each set reads as its colours.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace ktp_tab_colors {

constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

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

}  // namespace ktp_tab_colors
