#pragma once
// CKTPRibbonControlTab: the ribbon's row of tabs, one control of the ribbon
// bar (id 9604) that is also the tab manager of the CKTPRibbonTab items. The
// bar lays it out and draws the row through its tab paint manager; the
// control draws nothing itself. Temporary (the ordinary control persistence
// skips it): the bar saves the tabs through this control's DoPropExchange.
//
// Besides the tab manager's duties (items, selection, persistence and
// copying of the tabs) the row takes and gives the ribbon's keyboard focus,
// answers the arrow keys, Return and Space while it has it, and opens the
// popup that shows the selected tab's groups while the ribbon is minimised
// (KTPRibbonControlTabInput.cpp). UI thread only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/tabs/manager/KTPTabManager.h"

class CKTPPropExchange;
class CKTPRibbonBar;
class CKTPRibbonTab;

constexpr int ktpRibbonControlTabId = 9604;

class CKTPRibbonControlTab : public CKTPControlPopup, public CKTPTabManager {
  DECLARE_SERIAL(CKTPRibbonControlTab)
 public:
  CKTPRibbonControlTab();
  ~CKTPRibbonControlTab() override;

  // --- Control side. ---
  void SetEnabled(BOOL bEnabled) override;
  // Gaining the focus with no selected tab selects the first focusable one.
  void SetFocused(BOOL bFocused) override;
  BOOL IsFocused() const override { return m_bFocused; }
  void Draw(CDC* pDC) override;
  // The tab manager's area (where its hit tests look) follows the row's.
  void SetRect(CRect rcControl) override;
  // Only the tabs, through an enumerator of "Tab" sub-sections. Loading
  // reads every tab into new objects (CKTPRibbonTab or derived) and replaces
  // the current tabs only when all were read; otherwise it throws
  // CArchiveException and the row stays as it was.
  void DoPropExchange(CKTPPropExchange* pPX) override;
  // Copies of the source's tabs (the base copy is not called).
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override;
  // Left and Right walk the tabs (mirrored in a right-to-left ribbon) and
  // are not handled at either end; Down goes to the first control after
  // the row; Return (and Space on a minimised ribbon) opens the selected
  // tab's popup. TRUE when handled.
  BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) override;
  // Opening works only on a minimised ribbon with a selected tab: a new
  // popup with a copy of that tab each time.
  BOOL OnSetPopup(BOOL bPopup) override;
  BOOL OnSetSelected(int bSelected) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
  // The popup overlaps the row's last pixel line.
  void AdjustExcludeRect(CRect& rc, BOOL bVertical) override;
  // The keyboard accelerator of the row: it takes the focus.
  void OnUnderlineActivate() { SetFocused(TRUE); }
  // Opens the selected tab's popup of a minimised ribbon, the ribbon
  // tracking (clicks on tabs, keyboard tips, system keys).
  void ShowPopupBar(BOOL bKeyboard);
  BOOL IsPopupBarTracking() const;

  // --- Tab-manager side. ---
  void Reposition() override;
  CString GetItemTooltip(const CKTPTabManagerItem* pItem) const override;
  void SetSelectedItem(CKTPTabManagerItem* pItem) override;
  CKTPTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;
  // In customise mode a clicked tab is also picked up for dragging.
  void OnItemClick(CKTPTabManagerItem* pItem) override;
  // While the ribbon's mouse is locked: no hot tab, no tooltips.
  BOOL IsMouseLocked() const override;
  // The row has the focus and the ribbon tracks: the selected tab shows it.
  BOOL HasFocus() const override;

  // --- Accessibility (KTPRibbonControlTabAccessible.cpp): the tabs are
  // the row's children, child id = tab index + 1. ---
  HRESULT GetAccessibleChildCount(long* pcountChildren) override;
  HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
  HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName) override;
  HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole) override;
  HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState) override;
  HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
  HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild) override;
  HRESULT AccessibleDoDefaultAction(VARIANT varChild) override;
  HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild) override;

  // The ribbon the row belongs to (its parent bar, when that is a ribbon).
  CKTPRibbonBar* GetRibbonBar() const;
  CKTPRibbonTab* GetTab(int nIndex) const;
  CKTPRibbonTab* GetSelectedTab() const;
  // A new tab with that caption and id at nIndex (appended when out of range).
  CKTPRibbonTab* InsertTab(int nIndex, LPCWSTR lpszCaption, int nId);

  BOOL m_bFocused = FALSE;
};
