// The ribbon tab row's appearance and colour set.

#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/manager/KTPTabManagerItem.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Paints the ribbon's tab row through the ribbon painter and chooses the colour of its captions.
// For a ribbon tab the painter draws the tab shape first and the tab paint manager then puts icon
// and caption on it; other items fall back to the flat base class. The appearance and the colour
// set share two static lookups that lead from a tab manager to its ribbon tab control and bar,
// with null for a foreign row. The colour set reads the bar's minimised and backstage states
// afresh at each call and stores nothing.
CKTPRibbonTabTheme::CKTPRibbonTabTheme(CKTPRibbonPaintManager* pPainter) : pRibbonPaintManager(pPainter) {
  m_rcHeaderMargin.SetRect(0, 1, 0, 0);
  m_bBlendCorners = TRUE;
  m_bRoundedSelection = FALSE;
  m_bFillAllTabs = TRUE;
}

CKTPRibbonControlTab* CKTPRibbonTabTheme::GetRibbonControlTab(CKTPTabManager* pTabManager) {
  return dynamic_cast<CKTPRibbonControlTab*>(pTabManager);
}

// Goes through the tab control's parent, so it yields null for a foreign row and also for a tab
// control whose parent is no ribbon bar.
CKTPRibbonBar* CKTPRibbonTabTheme::GetRibbonBar(CKTPTabManager* pTabManager) {
  CKTPRibbonControlTab* pControlTab = GetRibbonControlTab(pTabManager);
  CKTPCommandBar* pBar = pControlTab ? pControlTab->GetParent() : nullptr;
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar)) ? static_cast<CKTPRibbonBar*>(pBar) : nullptr;
}

int CKTPRibbonTabTheme::GetRowHeight(CKTPTabManager* /*pTabManager*/) {
  // Without a painter the row shrinks to the one scaled pixel added below.
  const int nTabsHeight = pRibbonPaintManager ? pRibbonPaintManager->m_nTabsHeight : 0;
  return nTabsHeight + KTPDpiHelper()->ScaleY(1);
}

void CKTPRibbonTabTheme::DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  if (pRibbonPaintManager && pDC) {
    if (CKTPRibbonBar* pRibbonBar = GetRibbonBar(pTabManager))
      pRibbonPaintManager->FillContextTabsBackground(pDC, pRibbonBar, rcControl);
  }
  // Runs even when there is no painter or no ribbon bar, so such a row still gets the flat
  // drawing.
  CAppearanceSetPropertyPageFlat::DrawTabControl(pTabManager, pDC, rcControl);
}

void CKTPRibbonTabTheme::DrawTabItem(CDC* pDC, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return;
  auto* pTab = dynamic_cast<CKTPRibbonTab*>(pItem);
  // The painter draws the shape and m_pPaintManager the caption, so if either is missing the whole
  // item goes to the base class.
  if (!pTab || !pRibbonPaintManager || !m_pPaintManager) {
    CAppearanceSetPropertyPageFlat::DrawTabItem(pDC, pItem);
    return;
  }
  pRibbonPaintManager->DrawRibbonTab(pDC, pTab);
  m_pPaintManager->DrawSingleButtonIconAndText(pDC, pItem, pItem->GetRect(), TRUE);
}

void CKTPRibbonTabTheme::DrawText(CDC* pDC, CKTPTabManager* pTabManager, CString& strText, LPRECT lpRect,
                                  UINT nFormat) {
  if (!pDC || !lpRect) return;
  // A measurement is never composited, and takes no reading order.
  if (nFormat & DT_CALCRECT) {
    pDC->DrawText(strText, lpRect, nFormat);
    return;
  }
  CKTPPaintManager* pOwner = pRibbonPaintManager ? pRibbonPaintManager->GetPaintManager() : nullptr;
  if (!pOwner) {
    CAppearanceSetPropertyPageFlat::DrawText(pDC, pTabManager, strText, lpRect, nFormat);
    return;
  }
  const CRect rcText(lpRect);
  // A non-null pOwner implies a painter, so no further test is needed here. The bar may still be
  // null for a foreign row.
  const BOOL bComposited = pRibbonPaintManager->IsCompositedRect(GetRibbonBar(pTabManager), rcText);
  pOwner->DrawTextComposited(pDC, strText, rcText, nFormat, bComposited);
}

// ---------------------------------------------------------------------------
// The colour set.

void CKTPRibbonTabColorSet::RefreshColors() { CKTPTabColorSetOffice2003::RefreshColors(); }

// Settles how the tab should look first, then maps that to one colour. Returns what
// CDC::SetTextColor returns, the previous colour, so a caller can restore it; 0 if there is no DC
// or item.
COLORREF CKTPRibbonTabColorSet::SetTextColor(CDC* pDC, CKTPTabManagerItem* pItem) {
  if (!pDC || !pItem) return 0;
  CKTPTabManager* pTabManager = pItem->GetTabManager();
  CKTPRibbonControlTab* pControlTab = CKTPRibbonTabTheme::GetRibbonControlTab(pTabManager);
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pTabManager);

  BOOL bSelected = pItem->IsSelected();
  BOOL bHot = pItem->IsHighlighted();
  // Taken before bSelected is altered below, so it reflects the tab's real selection.
  const BOOL bFocused = bSelected && pTabManager && pTabManager->HasFocus();

  if (pRibbonBar && pControlTab && bSelected) {
    if (pRibbonBar->IsRibbonMinimized()) {
      if (pControlTab->GetPopuped()) {
        // The minimised ribbon's popup is open under the tab.
        bHot = FALSE;
        if (pRibbonBar->IsBackstageVisible() && bDeselectOnBackstage) bSelected = FALSE;
      } else {
        // Closed, the selected tab of a minimised ribbon looks like the
        // others, except while the keyboard is on it.
        bSelected = FALSE;
        const int nIndex = pControlTab->GetIndex();
        // The test for a negative index keeps "no tab" on both sides from counting as a match.
        bHot = nIndex >= 0 && pRibbonBar->GetSelectedIndex() == nIndex && bFocused;
      }
    } else if (pRibbonBar->IsBackstageVisible() && bDeselectOnBackstage) {
      bSelected = FALSE;
    }
  }

  // Disabled wins over selected, and selected over highlighted: a disabled selected tab gets
  // clrTextDisabled.
  COLORREF clr = clrText;
  if (!pItem->IsEnabled())
    clr = clrTextDisabled;
  else if (bSelected)
    clr = clrTextSelected;
  else if (bHot)
    clr = clrTextHighlighted;
  return pDC->SetTextColor(clr);
}
