#pragma once
// CKTPControlEditCtrl: the child edit window of a command bar's edit box
// (CKTPControlEdit). It tells its owner, the control, of focus changes and
// edits, hands its mouse moves to the bar so hot-tracking goes on over it,
// lets a customise drag start on it, runs the owner on Enter and offers the
// clipboard commands on a right click. It saves its text into the owner
// when it is destroyed, so the control keeps it across re-creations.
//
// The owner is not owned; the control owns this object and clears the link
// before it goes. The window's thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/edit/KTPCommandBarEditCtrl.h"

class CKTPControlEdit;

class CKTPControlEditCtrl : public CKTPCommandBarEditCtrl {
  DECLARE_DYNAMIC(CKTPControlEditCtrl)
 public:
  CKTPControlEditCtrl() = default;
  ~CKTPControlEditCtrl() override;

  CKTPControlEdit* GetOwnerEdit() const { return m_pOwner; }
  void SetOwnerEdit(CKTPControlEdit* pOwner) { m_pOwner = pOwner; }
  // The owner lets go: the object is deleted now, or, while its window
  // exists, once the window is destroyed (which this starts).
  void Release();
  void PostNcDestroy() override;

 protected:
  DECLARE_MESSAGE_MAP()
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnContextMenu(CWnd* pWnd, CPoint point);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnDestroy();
  void OnEnable(BOOL bEnable);
  void OnEditChange();
  LRESULT OnIsBarChild(WPARAM wParam, LPARAM lParam);

  CKTPControlEdit* m_pOwner = nullptr;
  BOOL m_bDeleteWhenGone = FALSE;
};
