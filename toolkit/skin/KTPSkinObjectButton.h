#pragma once
// The skin object of BUTTON windows: push buttons (split and default ones
// too), check boxes, radio buttons and group boxes are painted from the
// skin's BUTTON class; the mouse makes them hot. Owner-draw buttons and
// command links are left to the control and its owner.
//
// The control still processes every message; where processing a message
// would make it paint itself (BM_SETSTATE, WM_SETTEXT), it does so with
// WS_VISIBLE cleared for the duration. One thread: the window's.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/skin/KTPSkinObjectFrame.h"

class CKTPSkinObjectButton : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectButton)
 public:
  CKTPSkinObjectButton();

  // A BUTTON whose system procedure the class library took over at creation
  // (before the creation hook reached the skin) is subclassed like a system
  // window: the control paints by itself and never asks a default procedure.
  void AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto) override;
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;
  BOOL IsDefWindowProcMessage(UINT nMessage) override;
  virtual void DrawButton(CDC* pDC, CRect rc);

  // The low four bits of the style, read afresh.
  int GetButtonKind() const { return static_cast<int>(GetStyle() & BS_TYPEMASK); }
  BOOL IsPushButton() const;
  // Owner-draw buttons and command links.
  BOOL IsUnskinnedKind() const;
  DWORD GetAlignment() const;
  CSize GetGlyphSize(BOOL bCheckBox);
  // Layout rectangle by code: 1/2 check/radio glyph, 3/4 text beside the
  // glyph, 5 group-box caption, 6 group frame, 7 edge-deflated.
  void CalcRect(CDC* pDC, CRect& rc, int nCode);
  void OnDraw(CDC* pDC);
  void DrawButtonText(CDC* pDC, int nPart, int nState);

  BOOL m_bHot = FALSE;
  BOOL m_bPushed = FALSE;

 protected:
  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDefaultThenInvalidate(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnableMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetState(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM wParam, LPARAM lParam);

  // The control's processing with WS_VISIBLE cleared, so it cannot paint.
  LRESULT HiddenDefault();
  void UpdateHot(CPoint point);
  void Invalidate() const { ::InvalidateRect(m_hWnd, nullptr, FALSE); }

  DECLARE_MESSAGE_MAP()
};
