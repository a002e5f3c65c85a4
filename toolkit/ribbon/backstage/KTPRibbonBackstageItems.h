#pragma once
// The three kinds of item in the backstage view's menu column: a command,
// a tab that shows a page window (its control pane) and a separator; and
// the separator window a page may hold between its backstage buttons.
//
// The view tells the items apart by run-time class, lays them out with its
// painter's metrics and runs them; the items have little behaviour of their
// own. A tab also keeps the keyboard tips of the backstage buttons on its
// page: one digit per button, rebuilt each time the view opens. UI thread
// only. The pane is the application's window: a tab never owns or destroys it.

#include <windows.h>

#include "platform/platform.h"
#include "platform/controls/StdControls.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPRibbonBackstageCommand : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonBackstageCommand)
 public:
  CKTPRibbonBackstageCommand() = default;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

// Skipped by keyboard navigation (control flag 2); never selected.
class CKTPRibbonBackstageMenuSeparator : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonBackstageMenuSeparator)
 public:
  CKTPRibbonBackstageMenuSeparator();
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};

class CKTPRibbonBackstageTab : public CKTPControlButton {
  DECLARE_SERIAL(CKTPRibbonBackstageTab)
 public:
  CKTPRibbonBackstageTab() = default;
  ~CKTPRibbonBackstageTab() override;

  // A copy keeps neither the pane nor the keyboard tips.
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The pane's window object (a temporary one for a window without its own
  // object); null for no pane.
  CWnd* GetControlPane() const;
  HWND GetControlPaneHandle() const { return m_hwndControlPane; }
  void SetControlPane(HWND hwndPane) { m_hwndControlPane = hwndPane; }
  void SetControlPane(CWnd* pPane) { m_hwndControlPane = pPane ? pPane->GetSafeHwnd() : nullptr; }
  int GetMinimumPaneWidth() const { return m_nMinPaneWidth; }
  int GetMinimumPaneHeight() const { return m_nMinPaneHeight; }
  void SetMinimumPaneSize(int cx, int cy) {
    m_nMinPaneWidth = cx;
    m_nMinPaneHeight = cy;
  }

  // Gives every backstage button among the pane's children, in window
  // order, the first digit of its count ("0" .. "9", then "1" for 10 to 19 ...).
  void UpdateKeyboardTips();
  int GetKeyboardTipCount() const { return static_cast<int>(m_arrKeyboardTipChars.GetSize()); }
  // 0 for an index outside the list.
  wchar_t GetKeyboardTipChar(int nIndex) const;
  // Clicks the button of that tip, but only while its handle still names a
  // backstage button inside the pane: the list outlives the buttons until
  // the next rebuild, and a destroyed button's handle may by then belong to
  // another window. FALSE when nothing was clicked.
  BOOL ClickKeyboardTip(int nIndex);
  // Shows or hides the tip boxes of the listed buttons; the number of
  // buttons told.
  int ShowKeyboardTips(BOOL bShow);

 protected:
  // The handle at nIndex names a live backstage button inside the pane.
  BOOL IsTipButton(HWND hWnd) const;

  HWND m_hwndControlPane = nullptr;
  int m_nMinPaneWidth = 0;
  int m_nMinPaneHeight = 0;
  CArray<wchar_t, wchar_t> m_arrKeyboardTipChars;
  CArray<HWND, HWND> m_arrKeyboardTipWindows;
};

// A page's separator line between groups of backstage buttons: a static
// control whose right edge tab-style buttons mark (the button themes find
// it by class among the button's siblings).
class CKTPRibbonBackstageSeparator : public CStatic {
  DECLARE_DYNCREATE(CKTPRibbonBackstageSeparator)
 public:
  CKTPRibbonBackstageSeparator() = default;
};
