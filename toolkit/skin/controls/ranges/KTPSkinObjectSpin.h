#pragma once
// The skin object of up-down controls: both arrows painted from the skin's
// SPIN class with their hot and pressed states; next to a buddy edit with a
// client edge the spin continues the edit's border. The control keeps its
// own press handling and auto-repeat.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectSpin : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectSpin)
 public:
  CKTPSkinObjectSpin();
  // 1 the down (or left) arrow, 2 the up (or right) arrow, 0 none.
  int HitTest(int x, int y) const;
  void DrawSpin(CDC* pDC);
  int GetArrowState(int nButton, BOOL bEnabled) const;

  int m_nHotButton = 0;
  int m_nPressedButton = 0;

 protected:
  void SetHotButton(int nButton);
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimerMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
