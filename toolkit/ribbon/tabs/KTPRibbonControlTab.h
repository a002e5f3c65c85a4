#pragma once
// CKTPRibbonControlTab: the ribbon's row of tabs, one control of the ribbon
// bar (id 9604) that is also the tab manager of the CKTPRibbonTab items. The
// bar lays it out and draws the row through its tab paint manager; the
// control draws nothing itself. Temporary (the ordinary control persistence
// skips it): the bar saves the tabs through this control's DoPropExchange.
//
// What is here so far: the tab manager's duties that the tabs' model needs
// (items, selection, persistence and copying of the tabs). Focus, keys, the
// popup of a minimised ribbon and accessibility grow here with the tab row's
// own work. UI thread only.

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
  void Draw(CDC* pDC) override;
  // Only the tabs, through an enumerator of "Tab" sub-sections. Loading
  // reads every tab into new objects (CKTPRibbonTab or derived) and replaces
  // the current tabs only when all were read; otherwise it throws
  // CArchiveException and the row stays as it was.
  void DoPropExchange(CKTPPropExchange* pPX) override;
  // Copies of the source's tabs (the base copy is not called).
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  BOOL IsFocusable() const override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // --- Tab-manager side. ---
  void Reposition() override;
  CString GetItemTooltip(const CKTPTabManagerItem* pItem) const override;
  void SetSelectedItem(CKTPTabManagerItem* pItem) override;
  CKTPTabPaintManager* GetPaintManager() const override;
  void RedrawControl(LPCRECT lpRect, BOOL bAnimate) override;
  BOOL DrawIcon(CDC* pDC, CPoint pt, CKTPTabManagerItem* pItem, BOOL bDraw, CSize& szIcon) const override;

  // The ribbon the row belongs to (its parent bar, when that is a ribbon).
  CKTPRibbonBar* GetRibbonBar() const;
  CKTPRibbonTab* GetTab(int nIndex) const;
  CKTPRibbonTab* GetSelectedTab() const;
  // A new tab with that caption and id at nIndex (appended when out of range).
  CKTPRibbonTab* InsertTab(int nIndex, LPCWSTR lpszCaption, int nId);

  BOOL m_bFocused = FALSE;
};
