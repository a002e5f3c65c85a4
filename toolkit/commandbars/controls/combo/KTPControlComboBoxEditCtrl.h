#pragma once
// CKTPControlComboBoxEditCtrl: the edit field of a combo box with DropDown
// set, a child window of the bar the combo lies on. It reports focus, typed
// changes and destruction to its combo (the owner, not owned), closes the
// combo's list on a right click and when the shell's suggestion list
// shows, and hands the mouse on to the bar. The combo owns the object and
// keeps the text across re-creations of the window. The window's thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/edit/KTPCommandBarEditCtrl.h"

class CKTPControlComboBox;

class CKTPControlComboBoxEditCtrl : public CKTPCommandBarEditCtrl {
  DECLARE_DYNAMIC(CKTPControlComboBoxEditCtrl)
 public:
  CKTPControlComboBoxEditCtrl() = default;

  CKTPControlComboBox* m_pOwner = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnDestroy();
  void OnEnable(BOOL bEnable);
  LRESULT OnContextMenuMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnIsBarChild(WPARAM wParam, LPARAM lParam);
  LRESULT OnSuggestShown(WPARAM wParam, LPARAM lParam);
  void OnChange();
};
