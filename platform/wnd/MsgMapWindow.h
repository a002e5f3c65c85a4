#pragma once
// Message-map entries for a window's life, geometry, activation, painting and
// colours, and the general ON_MESSAGE / ON_REGISTERED_MESSAGE. Each entry
// names the handler the platform's convention gives that message
// (ON_WM_CREATE calls OnCreate ...); ON_MESSAGE and ON_REGISTERED_MESSAGE
// take a pointer to a member `LRESULT Fn(WPARAM, LPARAM)`. The thunks need the
// complete CDC, CMenu and CWnd types: include platform/wnd/MsgMapEntries.h
// (or platform/Windowing.h) rather than this file alone.

#include "platform/core/CmdTarget.h"

#define PLATFORM_WM(msg, ...) {(msg), AfxEntry_Message, 0, 0, 0, nullptr, PLATFORM_THUNK(__VA_ARGS__)},

#define ON_WM_CREATE() \
  PLATFORM_WM(WM_CREATE, *pResult_ = pThis_->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam_)); return TRUE;)
#define ON_WM_DESTROY() PLATFORM_WM(WM_DESTROY, pThis_->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() PLATFORM_WM(WM_NCDESTROY, pThis_->OnNcDestroy(); return TRUE;)
#define ON_WM_CLOSE() PLATFORM_WM(WM_CLOSE, pThis_->OnClose(); return TRUE;)
#define ON_WM_PAINT() PLATFORM_WM(WM_PAINT, pThis_->OnPaint(); return TRUE;)
#define ON_WM_ERASEBKGND() \
  PLATFORM_WM(WM_ERASEBKGND, *pResult_ = pThis_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam_))); return TRUE;)
#define ON_WM_SIZE() \
  PLATFORM_WM(WM_SIZE, pThis_->OnSize(static_cast<UINT>(wParam_), static_cast<short>(LOWORD(lParam_)), static_cast<short>(HIWORD(lParam_))); return TRUE;)
#define ON_WM_MOVE() \
  PLATFORM_WM(WM_MOVE, pThis_->OnMove(static_cast<short>(LOWORD(lParam_)), static_cast<short>(HIWORD(lParam_))); return TRUE;)
#define ON_WM_TIMER() PLATFORM_WM(WM_TIMER, pThis_->OnTimer(static_cast<UINT_PTR>(wParam_)); return TRUE;)
#define ON_WM_SYSCOMMAND() \
  PLATFORM_WM(WM_SYSCOMMAND, pThis_->OnSysCommand(static_cast<UINT>(wParam_), lParam_); return TRUE;)
#define ON_WM_INITMENUPOPUP() \
  PLATFORM_WM(WM_INITMENUPOPUP, pThis_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_)), LOWORD(lParam_), static_cast<BOOL>(HIWORD(lParam_))); return TRUE;)
#define ON_WM_SHOWWINDOW() \
  PLATFORM_WM(WM_SHOWWINDOW, pThis_->OnShowWindow(static_cast<BOOL>(wParam_), static_cast<UINT>(lParam_)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGING() \
  PLATFORM_WM(WM_WINDOWPOSCHANGING, pThis_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam_)); return TRUE;)
#define ON_WM_WINDOWPOSCHANGED() \
  PLATFORM_WM(WM_WINDOWPOSCHANGED, pThis_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam_)); return TRUE;)
#define ON_WM_QUERYDRAGICON() \
  PLATFORM_WM(WM_QUERYDRAGICON, *pResult_ = reinterpret_cast<LRESULT>(pThis_->OnQueryDragIcon()); return TRUE;)
#define ON_WM_HELPINFO() \
  PLATFORM_WM(WM_HELP, *pResult_ = pThis_->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam_)); return TRUE;)
#define ON_WM_SETFOCUS() \
  PLATFORM_WM(WM_SETFOCUS, pThis_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_))); return TRUE;)
#define ON_WM_KILLFOCUS() \
  PLATFORM_WM(WM_KILLFOCUS, pThis_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_))); return TRUE;)
#define ON_WM_ACTIVATE() \
  PLATFORM_WM(WM_ACTIVATE, pThis_->OnActivate(LOWORD(wParam_), CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)), static_cast<BOOL>(HIWORD(wParam_))); return TRUE;)
#define ON_WM_ENABLE() PLATFORM_WM(WM_ENABLE, pThis_->OnEnable(static_cast<BOOL>(wParam_)); return TRUE;)

// Every WM_CTLCOLORxxx message arrives here with nCtlColor = message - WM_CTLCOLORMSGBOX.
#define ON_WM_CTLCOLOR()                                                                          \
  PLATFORM_WM(WM_CTLCOLOR, *pResult_ = reinterpret_cast<LRESULT>(pThis_->OnCtlColor(             \
                               CDC::FromHandle(reinterpret_cast<HDC>(wParam_)),                   \
                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)),                 \
                               nMessage_ - WM_CTLCOLORMSGBOX));                                   \
              return TRUE;)
// In a control: `HBRUSH CtlColor(CDC*, UINT nCtlColor)`; a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                                    \
  PLATFORM_WM(WM_REFLECT_BASE + WM_CTLCOLOR,                                                         \
              HBRUSH brush_ = pThis_->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)),       \
                                               static_cast<UINT>(lParam_));                           \
              if (brush_ == nullptr) return FALSE; *pResult_ = reinterpret_cast<LRESULT>(brush_); return TRUE;)

#define ON_MESSAGE(message, memberFxn) \
  PLATFORM_WM(message, *pResult_ = (pThis_->*(memberFxn))(wParam_, lParam_); return TRUE;)
// nMessageVariable holds the id from RegisterWindowMessage; read at dispatch time.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                    \
  {0, AfxEntry_Registered, 0, 0, 0, &(nMessageVariable),                                     \
   PLATFORM_THUNK(*pResult_ = (pThis_->*(memberFxn))(wParam_, lParam_); return TRUE;)},
