/*
 * Routes non-client messages to handlers through PLATFORM_WM rows, unpacking wParam and lParam on
 * the way. Creation, hit test and activation store the handler's answer in *pResult_; the other
 * entries leave it alone. Each thunk returns TRUE, so a handler calls Default() itself when the
 * system's frame behaviour is still wanted.
 */
#pragma once
// Message-map entries for the non-client area: its size, painting, hit test,
// activation look and the mouse over it. The mouse handlers take the hit-test
// code and the point in screen coordinates.

#include "platform/wnd/MsgMapWindow.h"

// A FALSE from OnNcCreate makes CreateWindowExW fail and return null.
#define ON_WM_NCCREATE() \
  PLATFORM_WM(WM_NCCREATE, *pResult_ = pThis_->OnNcCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam_)); return TRUE;)
// When wParam is FALSE the system passes a plain RECT in lParam, so the handler may then touch
// only rgrc[0], which lies at the same address.
#define ON_WM_NCCALCSIZE()                                                                                     \
  PLATFORM_WM(WM_NCCALCSIZE,                                                                                   \
              pThis_->OnNcCalcSize(static_cast<BOOL>(wParam_), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam_)); \
              return TRUE;)
#define ON_WM_NCPAINT()   PLATFORM_WM(WM_NCPAINT, pThis_->OnNcPaint(); return TRUE;)
#define ON_WM_NCHITTEST() PLATFORM_WM(WM_NCHITTEST, *pResult_ = pThis_->OnNcHitTest(CPoint(lParam_)); return TRUE;)
// Returning FALSE while bActive is FALSE refuses the deactivation.
#define ON_WM_NCACTIVATE() \
  PLATFORM_WM(WM_NCACTIVATE, *pResult_ = pThis_->OnNcActivate(static_cast<BOOL>(wParam_)); return TRUE;)

#define PLATFORM_WM_NCMOUSE(msg, fn) \
  PLATFORM_WM(msg, pThis_->fn(static_cast<UINT>(wParam_), CPoint(lParam_)); return TRUE;)
#define ON_WM_NCMOUSEMOVE()     PLATFORM_WM_NCMOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN()   PLATFORM_WM_NCMOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP()     PLATFORM_WM_NCMOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() PLATFORM_WM_NCMOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN()   PLATFORM_WM_NCMOUSE(WM_NCRBUTTONDOWN, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP()     PLATFORM_WM_NCMOUSE(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMBUTTONDOWN()   PLATFORM_WM_NCMOUSE(WM_NCMBUTTONDOWN, OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP()     PLATFORM_WM_NCMOUSE(WM_NCMBUTTONUP, OnNcMButtonUp)
#define ON_WM_NCMOUSEHOVER()    PLATFORM_WM_NCMOUSE(WM_NCMOUSEHOVER, OnNcMouseHover)
// Carries no hit-test code or point, so it bypasses PLATFORM_WM_NCMOUSE.
#define ON_WM_NCMOUSELEAVE()    PLATFORM_WM(WM_NCMOUSELEAVE, pThis_->OnNcMouseLeave(); return TRUE;)
