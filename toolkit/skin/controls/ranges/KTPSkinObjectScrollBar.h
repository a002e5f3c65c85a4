#pragma once
// The skin object of SCROLLBAR controls (size boxes and grips too): the bar
// is the frame's skinned scroll bar laid out in the control's own client
// area, pressed and dragged by the frame's tracking (the class library's
// modal loop), so the control itself never sees the click.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectScrollBar : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectScrollBar)
 public:
  CKTPSkinObjectScrollBar();
  using CKTPSkinObjectFrame::DrawScrollBar;
  void DrawScrollBar(CDC* pDC);
  BOOL IsSizeBoxStyle() const { return (GetStyle() & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }
  // The record prepared for a control bar.
  void PrepareGeometry();
  // The skin paints the bar (else the control does).
  BOOL IsSkinDrawn();

  KTP_SKINSCROLLBAR_GEOMETRY m_sbCtl;

 protected:
  void SetHotPart(int nPart);
  // The control processes a position change without repainting; the skin
  // repaints at once when the caller asked for it.
  LRESULT SetWithoutRedraw(UINT nMessage, WPARAM wParam, LPARAM lParam, BOOL bRedraw);

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocusMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetScrollInfo(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetScrollInfo(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
