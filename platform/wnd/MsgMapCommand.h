#pragma once
// Message-map entries for commands, control notifications and command-state
// updates. ON_COMMAND, ON_COMMAND_RANGE, ON_CONTROL and ON_CONTROL_RANGE live
// with CCmdTarget (platform/core/CmdTarget.h); the entries here build on them
// or need CCmdUI.
//
// Routing (CCmdTarget::OnCmdMsg) hands these thunks the command id in wParam,
// the code in lParam and the routing's extra argument in pExtra:
// a CCmdUI* for ON_UPDATE_COMMAND_UI, an AFX_NOTIFY* for ON_NOTIFY.

#include "platform/core/CmdTarget.h"
#include "platform/wnd/CmdUI.h"

// Control notifications in the parent.
#define ON_BN_CLICKED(id, memberFxn)       ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)        ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn)    ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn)      ON_CONTROL(STN_CLICKED, id, memberFxn)

// Control notifications handled by the control itself. The plain form
// consumes the notification; the _EX form's handler returns FALSE to let the
// parent see it as well.
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                                \
  {                                                                                               \
    WM_REFLECT_BASE + WM_COMMAND, AfxEntry_Notify, static_cast<UINT>(wNotifyCode), 0, 0, nullptr, \
        PLATFORM_THUNK((pThis_->*(memberFxn))(); return TRUE;)                                    \
  }                                                                                               \
  ,
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                             \
  {                                                                                               \
    WM_REFLECT_BASE + WM_COMMAND, AfxEntry_Notify, static_cast<UINT>(wNotifyCode), 0, 0, nullptr, \
        PLATFORM_THUNK(return (pThis_->*(memberFxn))() ? TRUE : FALSE;)                           \
  }                                                                                               \
  ,
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                                         \
  {                                                                                                       \
    WM_REFLECT_BASE + WM_NOTIFY, AfxEntry_Notify, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,          \
        PLATFORM_THUNK((pThis_->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam_), pResult_); return TRUE;) \
  }                                                                                                       \
  ,
// In a control, `BOOL Fn(NMHDR*, LRESULT*)`: FALSE lets the parent's
// ON_NOTIFY entries see the notification too.
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                                               \
  {                                                                                                                \
    WM_REFLECT_BASE + WM_NOTIFY, AfxEntry_Notify, static_cast<UINT>(wNotifyCode), 0, 0, nullptr,                   \
        PLATFORM_THUNK(return (pThis_->*(memberFxn))(reinterpret_cast<NMHDR*>(lParam_), pResult_) ? TRUE : FALSE;) \
  }                                                                                                                \
  ,

// `BOOL Fn(UINT nID)`: FALSE lets the command go on to the next object of the
// routing (and, in a window, to the window's default handling).
#define ON_COMMAND_EX(id, memberFxn)                                                                 \
  {                                                                                                  \
    WM_COMMAND, AfxEntry_Command, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, \
        PLATFORM_THUNK(return (pThis_->*(memberFxn))(static_cast<UINT>(wParam_)) ? TRUE : FALSE;)    \
  }                                                                                                  \
  ,

// `void Fn(CCmdUI*)`: sets the state of the item(s) showing the command. A
// handler that calls ContinueRouting lets the next object of the routing
// answer as well.
#define PLATFORM_UPDATE_ENTRY(message, code, id, idLast, memberFxn)                                         \
  {                                                                                                         \
    (message), AfxEntry_Command, (code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr,         \
        PLATFORM_THUNK(auto* pCmdUI_ = static_cast<CCmdUI*>(pExtra_); if (pCmdUI_ == nullptr) return FALSE; \
                       pCmdUI_->m_bContinueRouting = FALSE; (pThis_->*(memberFxn))(pCmdUI_);                \
                       return pCmdUI_->m_bContinueRouting ? FALSE : TRUE;)                                  \
  }                                                                                                         \
  ,
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
  PLATFORM_UPDATE_ENTRY(WM_COMMAND, AfxCode_UpdateCommandUI, id, id, memberFxn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
  PLATFORM_UPDATE_ENTRY(WM_COMMAND, AfxCode_UpdateCommandUI, id, idLast, memberFxn)
// In a control: its own state, asked before the parent's entries
// (UpdateDialogControls, or OnCmdMsg(0, MAKELONG(0xFFFF, WM_REFLECT_BASE + WM_COMMAND), pCmdUI, ...)).
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) \
  PLATFORM_UPDATE_ENTRY(WM_REFLECT_BASE + WM_COMMAND, 0xFFFF, 0, 0, memberFxn)

// Notifications (WM_NOTIFY) in the parent, matched by code and the sender's
// id (NMHDR::idFrom), after the control's own reflection entries declined them.
//   ON_NOTIFY:       `void Fn(NMHDR*, LRESULT*)`
//   ON_NOTIFY_RANGE: `void Fn(UINT nID, NMHDR*, LRESULT*)`
//   ON_NOTIFY_EX:    `BOOL Fn(UINT nID, NMHDR*, LRESULT*)`, FALSE continues routing
#define PLATFORM_NOTIFY_ENTRY(wNotifyCode, id, idLast, ...)                                                        \
  {                                                                                                                \
    WM_NOTIFY, AfxEntry_Command, static_cast<WORD>(wNotifyCode), static_cast<UINT>(id), static_cast<UINT>(idLast), \
        nullptr,                                                                                                   \
        PLATFORM_THUNK(auto* pNotify_ = static_cast<AFX_NOTIFY*>(pExtra_); if (pNotify_ == nullptr) return FALSE;  \
                       LRESULT ignored_ = 0;                                                                       \
                       LRESULT* pNotifyResult_ = pNotify_->pResult ? pNotify_->pResult : &ignored_;                \
                       (void)pNotifyResult_; __VA_ARGS__)                                                          \
  }                                                                                                                \
  ,
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  PLATFORM_NOTIFY_ENTRY(wNotifyCode, id, id, (pThis_->*(memberFxn))(pNotify_->pNMHDR, pNotifyResult_); return TRUE;)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                                   \
  PLATFORM_NOTIFY_ENTRY(wNotifyCode, id, idLast,                                                              \
                        (pThis_->*(memberFxn))(static_cast<UINT>(wParam_), pNotify_->pNMHDR, pNotifyResult_); \
                        return TRUE;)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
  PLATFORM_NOTIFY_ENTRY(                         \
      wNotifyCode, id, id,                       \
      return (pThis_->*(memberFxn))(static_cast<UINT>(wParam_), pNotify_->pNMHDR, pNotifyResult_) ? TRUE : FALSE;)
