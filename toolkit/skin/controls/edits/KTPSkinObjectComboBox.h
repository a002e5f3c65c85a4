#pragma once
// The skin object of COMBOBOX windows. Drop-down combo boxes are drawn in
// layers: the control paints its content into an off-screen buffer, the
// skin's border and drop-down button (COMBOBOX class) are painted over it,
// and the buffer reaches the screen in one step. Simple combo boxes get the
// edit's skinned border. The system border goes at creation: the border is
// the skin's, inside the client area.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectComboBox : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectComboBox)
 public:
  CKTPSkinObjectComboBox();
  // WM_CTLCOLORSTATIC when disabled or its edit is read-only.
  UINT GetCtlColorMessage() override;
  virtual void DrawComboBox(CDC* pDC);
  // 4 disabled, 3 pressed (list open with the button held), 2 hot, 1 normal.
  int GetComboState() const;

  BOOL m_bHot = FALSE;
  BOOL m_bPaintingThrough = FALSE;

 protected:
  void DrawSimpleComboBox(CDC* pDC);
  void UpdateHot(CPoint point);

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDefaultThenInvalidate(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
