#pragma once
// CKTPRibbonScrollableBar: what every bar that shows ribbon groups shares
// (the ribbon bar, and the popups that show a tab or a group): the groups'
// scroll offset with its two scroll buttons, the bar it belongs to and the
// hot group. A second base of those bars, not a window.
//
// The scroll buttons repeat while held: a first step at once, a second
// after 4/5 of the double-click time, then one every 1/10 of it. UI thread
// only.

#include <windows.h>
#include <commctrl.h>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPRibbonGroup;
class CKTPRibbonGroups;
class CKTPRibbonTab;

// The timer of a held scroll button, on its bar's window.
constexpr UINT_PTR KTP_TIMER_RIBBON_GROUPS_SCROLL = 23345;

// A tool record of the extended form that names hWnd has its tip placed
// under rcGroups (client coordinates of hWnd) rather than under the cursor:
// the tip of a control in a group stands against the whole groups area.
void KTPRibbonPlaceTipUnderGroups(TOOLINFOW* pTI, HWND hWnd, const CRect& rcGroups);

class CKTPRibbonScrollableBar {
 public:
  // A scroll button: drawn by the ribbon painter, never moved by
  // customisation, and it scrolls in customise mode too.
  class CControlGroupsScroll : public CKTPControlButton {
   public:
    explicit CControlGroupsScroll(BOOL bScrollLeft = FALSE);
    void Draw(CDC* pDC) override;
    // Scrolls one step, then again while the left button stays down.
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL IsCustomizeMovable() const override { return FALSE; }
    BOOL OnLButtonDown(CPoint point) override;
    BOOL IsScrollLeft() const { return m_bScrollLeft; }
    // The repeat delays, in ms: before the second step, and between later
    // ones.
    static UINT GetFirstRepeatDelay() { return ::GetDoubleClickTime() * 4 / 5; }
    static UINT GetRepeatDelay() { return ::GetDoubleClickTime() / 10; }
    // The delay of the repeat timer last set (0 before any).
    UINT GetTimerDelay() const { return m_nTimerDelay; }

   private:
    void TrackRepeat();
    BOOL m_bScrollLeft = FALSE;
    UINT m_nTimerDelay = 0;
  };

  CKTPRibbonScrollableBar();
  virtual ~CKTPRibbonScrollableBar();
  CKTPRibbonScrollableBar(const CKTPRibbonScrollableBar&) = delete;
  CKTPRibbonScrollableBar& operator=(const CKTPRibbonScrollableBar&) = delete;

  // Takes the bar and appends the two group-scroll buttons (right, then
  // left; hidden) to its controls.
  void InitScrollableBar(CKTPCommandBar* pParent);
  // The scrollable part of a bar that shows groups; null for any other bar.
  static CKTPRibbonScrollableBar* FromCommandBar(CKTPCommandBar* pBar);

  // --- Virtual operations, in table order. ---
  virtual void OnGroupsScroll(BOOL bScrollLeft);
  virtual CRect GetGroupsRect() const;
  virtual CKTPRibbonGroup* HitTestGroup(CPoint point) const;

  // Places the buttons at the ends of the groups rectangle, or hides them.
  void ShowScrollButtons(BOOL bShowLeft, BOOL bShowRight);
  // Redraws the old and the new hot group.
  void HighlightGroup(CKTPRibbonGroup* pGroup);
  // Scrolls so that rc (groups coordinates) shows; pGroups are the groups
  // it lies in. Nothing when no scroll button shows on that side.
  void EnsureVisible(CKTPRibbonGroups* pGroups, CRect rc);
  BOOL IsScrollButtonVisible(BOOL bLeft) const;
  // Moves the bar's keyboard selection among its controls by geometry for
  // Up (2), Down (3), Left (8) and Right (9): Left and Right wrap round to
  // the other end of the row, Up and Down stop at the edge; Enter (5) and
  // Space (10) activate the selected control. FALSE for other codes and
  // without a selected control.
  BOOL NavigateGroups(int nCode);
  // The rectangle a control stands for in that navigation.
  CRect GetNavigationRect(CKTPControl* pControl, BOOL bCurrent, int nCode) const;
  // Keyboard tips for the controls, option buttons and popup buttons
  // ("Z") of the tab's groups; a group that is not visible gets hidden tips.
  void CreateGroupKeyboardTips(CKTPRibbonTab* pTab);
  // Keyboard tips of one group's controls (shown or not).
  void CreateGroupControlsKeyboardTips(CKTPRibbonGroup* pGroup, BOOL bShown);
  // A tip for a control of a group, placed by the control's row in the
  // group; none for a control outside groups, one the keyboard skips, or
  // one with neither caption nor keyboard tip.
  void CreateControlKeyboardTip(CKTPControl* pControl, LPCWSTR lpszPrefix, BOOL bShown);
  int GetGroupsScrollPos() const { return m_nGroupsScrollPos; }
  void SetGroupsScrollPos(int nPos) { m_nGroupsScrollPos = nPos; }
  CKTPCommandBar* GetParentBar() const { return m_pParent; }
  CKTPRibbonGroup* GetHighlightedGroup() const { return m_pHighlightedGroup; }
  void SetHighlightedGroup(CKTPRibbonGroup* pGroup) { m_pHighlightedGroup = pGroup; }
  CKTPControl* GetScrollButtonLeft() const { return m_pControlScrollGroupsLeft; }
  CKTPControl* GetScrollButtonRight() const { return m_pControlScrollGroupsRight; }
  BOOL IsScrollButton(const CKTPControl* pControl) const {
    return pControl && (pControl == m_pControlScrollGroupsLeft || pControl == m_pControlScrollGroupsRight);
  }

 protected:
  int m_nGroupsScrollPos = 0;
  CKTPControl* m_pControlScrollGroupsLeft = nullptr;   // in the bar's controls
  CKTPControl* m_pControlScrollGroupsRight = nullptr;  // in the bar's controls
  CKTPCommandBar* m_pParent = nullptr;                 // not owned
  CKTPRibbonGroup* m_pHighlightedGroup = nullptr;      // not owned
};
