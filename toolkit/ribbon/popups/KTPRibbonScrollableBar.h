#pragma once
// CKTPRibbonScrollableBar: what every bar that shows ribbon groups shares
// (the ribbon bar, and the popups that show a tab or a group): the groups'
// scroll offset with its two scroll buttons, the bar it belongs to and the
// hot group. A second base of those bars, not a window.
//
// What is here so far: the fields and the questions the groups and tabs
// ask. Scrolling, keyboard navigation over groups and the groups' keyboard
// tips grow here with the ribbon's popups. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPRibbonGroup;

class CKTPRibbonScrollableBar {
 public:
  CKTPRibbonScrollableBar();
  virtual ~CKTPRibbonScrollableBar();
  CKTPRibbonScrollableBar(const CKTPRibbonScrollableBar&) = delete;
  CKTPRibbonScrollableBar& operator=(const CKTPRibbonScrollableBar&) = delete;

  // Takes the bar and appends the two group-scroll buttons (hidden) to its
  // controls.
  void InitScrollableBar(CKTPCommandBar* pParent);
  // The scrollable part of a bar that shows groups; null for any other bar.
  static CKTPRibbonScrollableBar* FromCommandBar(CKTPCommandBar* pBar);

  // --- Virtual operations, in table order. ---
  virtual void OnGroupsScroll(BOOL bScrollLeft);
  virtual CRect GetGroupsRect() const;
  virtual CKTPRibbonGroup* HitTestGroup(CPoint point) const;

  void ShowScrollButtons(BOOL bShowLeft, BOOL bShowRight);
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
