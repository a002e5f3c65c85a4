#pragma once
// The ribbon's popup bars:
// - CKTPRibbonTabPopupToolBar: a minimised ribbon's popup with a copy of the
//   selected tab (groups and all), placed under the tab row across the
//   ribbon's width and scrolled on its own;
// - CKTPRibbonGroupPopupToolBar: the popup of a group reduced to a single
//   button, with a copy of that group;
// - CKTPRibbonBarMorePopupToolBar: the quick-access controls that did not
//   fit.
// Each popup owns its copy (one reference) and never touches the ribbon's
// own tab or group, so its layout and scrolling stay its own. UI thread
// only.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/ribbon/popups/KTPRibbonScrollableBar.h"

class CKTPRibbonBar;
class CKTPRibbonGroup;
class CKTPRibbonTab;

// The ribbon a bar that shows ribbon parts belongs to: the ribbon itself,
// or the ribbon of one of its popups; null for any other bar.
CKTPRibbonBar* KTPRibbonBarOfBar(CKTPCommandBar* pBar);

class CKTPRibbonTabPopupToolBar : public CKTPPopupToolBar, public CKTPRibbonScrollableBar {
  DECLARE_DYNCREATE(CKTPRibbonTabPopupToolBar)
 public:
  explicit CKTPRibbonTabPopupToolBar(CKTPRibbonTab* pTab = nullptr);
  ~CKTPRibbonTabPopupToolBar() override;

  // --- Scrollable part. ---
  // One step of ScaleX(40) from the copy's applied offset, never below 0.
  void OnGroupsScroll(BOOL bScrollLeft) override;
  CRect GetGroupsRect() const override { return m_rcGroups; }
  CKTPRibbonGroup* HitTestGroup(CPoint point) const override;

  // --- Bar. ---
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  CSize GetIconSize() const override;
  CSize GetLargeIconSize(BOOL bAutoSize) const override;
  CSize GetButtonSize() const override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  // A control of a group of the copy is scrolled into view.
  void EnsureVisible(CKTPControl* pControl) override;
  // Across the ribbon's window below the tab row (above it when there is
  // no room below), cut to the monitor's work area.
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  // Exactly where the layout placed it.
  CRect CalcPopupPosition(int x, int y, int cx, int cy) override;
  // A tip of a group's control covers the groups rectangle, so the tip
  // stays up while the mouse moves among the groups.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;
  BOOL ProcessNavigationKey(int nCode) override;
  // The copy's groups' tips.
  void CreateKeyboardTips() override;
  // A control hidden in a reduced group opens that group's popup and is
  // activated there; a visible one is activated directly.
  void OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip) override;

  CKTPRibbonTab* GetTab() const { return m_pRibbonTab; }
  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnMouseMove(UINT nFlags, CPoint point);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

 public:
  CKTPRibbonTab* m_pRibbonTab = nullptr;   // owned: one reference
  CKTPRibbonBar* m_pRibbonBar = nullptr;   // not owned
  CRect m_rcGroups{0, 0, 0, 0};
};

class CKTPRibbonGroupPopupToolBar : public CKTPPopupToolBar, public CKTPRibbonScrollableBar {
  DECLARE_SERIAL(CKTPRibbonGroupPopupToolBar)
 public:
  explicit CKTPRibbonGroupPopupToolBar(CKTPRibbonGroup* pGroup = nullptr);
  ~CKTPRibbonGroupPopupToolBar() override;

  // --- Scrollable part: the group popup never scrolls. ---
  CRect GetGroupsRect() const override;
  CKTPRibbonGroup* HitTestGroup(CPoint point) const override;

  // --- Bar. ---
  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  CSize GetIconSize() const override;
  CSize GetLargeIconSize(BOOL bAutoSize) const override;
  CSize GetButtonSize() const override;
  void DrawCommandBar(CDC* pDC, CRect rcClipBox) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  BOOL ProcessNavigationKey(int nCode) override;
  // The tips of the source group's tab, the copy standing in for it.
  void CreateKeyboardTips() override;
  // A group popup without a group, copied from this one.
  CKTPCommandBar* Clone(BOOL bRecursive = FALSE) override;

  CKTPRibbonGroup* GetGroup() const { return m_pRibbonGroup; }
  // The group the popup shows, or null once that group left its tab.
  CKTPRibbonGroup* GetSourceGroup() const { return m_pParentGroup; }
  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  // A group leaving its tab (or going) lets go of every popup showing it:
  // the open ones (opened by its own button or a copy of it elsewhere)
  // close without handing their copy back, and they and its own button's
  // kept popup forget it, so that nothing reads the group afterwards.
  static void ReleaseGroup(CKTPRibbonGroup* pGroup);

 protected:
  DECLARE_MESSAGE_MAP()
  void OnMouseMove(UINT nFlags, CPoint point);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

 public:
  CKTPRibbonGroup* m_pRibbonGroup = nullptr;  // owned: one reference
  CKTPRibbonBar* m_pRibbonBar = nullptr;      // not owned
  CKTPRibbonGroup* m_pParentGroup = nullptr;  // not owned: cleared when it leaves
  BOOL m_bInLayout = FALSE;
};

class CKTPRibbonBarMorePopupToolBar : public CKTPPopupToolBar {
  DECLARE_DYNCREATE(CKTPRibbonBarMorePopupToolBar)
 public:
  explicit CKTPRibbonBarMorePopupToolBar(CKTPRibbonBar* pRibbonBar = nullptr);

  CSize GetIconSize() const override;
  CSize GetLargeIconSize(BOOL bAutoSize) const override;
  CSize GetButtonSize() const override;
  // The look's ribbon painter frames and fills the popup before its
  // controls draw (the look's own popup frame without one).
  void DrawBarFrame(CDC* pDC) override;

  CKTPRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }

 protected:
  CKTPRibbonBar* m_pRibbonBar = nullptr;  // not owned
};
