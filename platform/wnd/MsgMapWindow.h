/*
 * Builds message-map rows whose thunks unpack wParam and lParam into typed arguments, call the
 * handler on pThis_ and return whether the message was handled. An answer the handler gives goes
 * to *pResult_; for void handlers it stays untouched, except that the two owner-draw entries store
 * TRUE. Only ON_WM_CTLCOLOR_REFLECT can return FALSE, so elsewhere a handler that wants the
 * system's processing has to call Default(). Window arguments come from CWnd::FromHandle and may
 * be temporary objects, which a handler must not keep.
 */
#pragma once
// Message-map entries for a window's life, geometry, activation, painting and
// colours, and the general ON_MESSAGE / ON_REGISTERED_MESSAGE. Each entry
// names the handler the platform's convention gives that message
// (ON_WM_CREATE calls OnCreate ...); ON_MESSAGE and ON_REGISTERED_MESSAGE
// take a pointer to a member `LRESULT Fn(WPARAM, LPARAM)`. The thunks need the
// complete CDC, CMenu and CWnd types: include platform/wnd/MsgMapEntries.h
// (or platform/Windowing.h) rather than this file alone.

#include "platform/core/CmdTarget.h"

// Makes one row matched by message id; the three zeros and the null pointer are fields this kind
// of entry does not use. The variadic parameter keeps a thunk body whole even if it holds a bare
// comma, and the trailing comma lets entries follow one another in the map without separators.
// Bodies rely on the names pThis_, pResult_, wParam_, lParam_ and nMessage_ being in scope inside
// PLATFORM_THUNK.
#define PLATFORM_WM(msg, ...) {(msg), AfxEntry_Message, 0, 0, 0, nullptr, PLATFORM_THUNK(__VA_ARGS__)},

// OnCreate's result decides creation: 0 goes on, -1 destroys the window and makes CreateWindowExW
// return null.
#define ON_WM_CREATE() \
  PLATFORM_WM(WM_CREATE, *pResult_ = pThis_->OnCreate(reinterpret_cast<LPCREATESTRUCTW>(lParam_)); return TRUE;)
// Child windows still exist at this point; they are destroyed after the parent's WM_DESTROY and
// before its WM_NCDESTROY.
#define ON_WM_DESTROY()   PLATFORM_WM(WM_DESTROY, pThis_->OnDestroy(); return TRUE;)
#define ON_WM_NCDESTROY() PLATFORM_WM(WM_NCDESTROY, pThis_->OnNcDestroy(); return TRUE;)
// Default processing destroys the window, so a handler that returns without calling Default() or
// DestroyWindow keeps it open.
#define ON_WM_CLOSE()     PLATFORM_WM(WM_CLOSE, pThis_->OnClose(); return TRUE;)
// The handler has to validate the update region, through BeginPaint and EndPaint or through
// Default(); otherwise the system keeps producing WM_PAINT.
#define ON_WM_PAINT()     PLATFORM_WM(WM_PAINT, pThis_->OnPaint(); return TRUE;)
// A nonzero answer says the background is done. Zero leaves it marked for erasing, which
// BeginPaint then reports in fErase.
#define ON_WM_ERASEBKGND()                                                                                      \
  PLATFORM_WM(WM_ERASEBKGND, *pResult_ = pThis_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam_))); \
              return TRUE;)
#define ON_WM_SIZE()                                                                                   \
  PLATFORM_WM(WM_SIZE, pThis_->OnSize(static_cast<UINT>(wParam_), static_cast<short>(LOWORD(lParam_)), \
                                      static_cast<short>(HIWORD(lParam_)));                            \
              return TRUE;)
// The casts to short keep the sign of positions left of or above the origin: x = -8 arrives as the
// word 0xFFF8, which would read as 65528 without the cast.
#define ON_WM_MOVE()                                                                                             \
  PLATFORM_WM(WM_MOVE, pThis_->OnMove(static_cast<short>(LOWORD(lParam_)), static_cast<short>(HIWORD(lParam_))); \
              return TRUE;)
// The value passed on is the timer's id, as given to SetTimer, so one handler can serve several
// timers by comparing it.
#define ON_WM_TIMER() PLATFORM_WM(WM_TIMER, pThis_->OnTimer(static_cast<UINT_PTR>(wParam_)); return TRUE;)
// The system uses the low four bits of the command itself, so a handler masks nID with 0xFFF0
// before comparing: 0xF012 & 0xFFF0 gives 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() \
  PLATFORM_WM(WM_SYSCOMMAND, pThis_->OnSysCommand(static_cast<UINT>(wParam_), lParam_); return TRUE;)
// The low word is the position of the item that opens the submenu; the high word is nonzero when
// the popup is the window menu, which a handler updating its own commands normally skips.
#define ON_WM_INITMENUPOPUP()                                                                                 \
  PLATFORM_WM(WM_INITMENUPOPUP, pThis_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_)),  \
                                                        LOWORD(lParam_), static_cast<BOOL>(HIWORD(lParam_))); \
              return TRUE;)
// nStatus is 0 when the message comes from a ShowWindow call; other values tell that an owner or
// another window caused the change.
#define ON_WM_SHOWWINDOW() \
  PLATFORM_WM(WM_SHOWWINDOW, pThis_->OnShowWindow(static_cast<BOOL>(wParam_), static_cast<UINT>(lParam_)); return TRUE;)
// The handler may edit the WINDOWPOS in place, and the system applies the edited values once the
// message returns.
#define ON_WM_WINDOWPOSCHANGING() \
  PLATFORM_WM(WM_WINDOWPOSCHANGING, pThis_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam_)); return TRUE;)
// Default processing of this message is what sends WM_SIZE and WM_MOVE. A handler that does not
// call Default() stops OnSize and OnMove from being reached this way.
#define ON_WM_WINDOWPOSCHANGED() \
  PLATFORM_WM(WM_WINDOWPOSCHANGED, pThis_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(lParam_)); return TRUE;)
#define ON_WM_QUERYDRAGICON() \
  PLATFORM_WM(WM_QUERYDRAGICON, *pResult_ = reinterpret_cast<LRESULT>(pThis_->OnQueryDragIcon()); return TRUE;)
// The message behind this entry is WM_HELP; the macro is named after the handler's HELPINFO
// argument.
#define ON_WM_HELPINFO() \
  PLATFORM_WM(WM_HELP, *pResult_ = pThis_->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam_)); return TRUE;)
// wParam is the window losing the focus and may be null, in which case FromHandle gives the
// handler a null pointer.
#define ON_WM_SETFOCUS() \
  PLATFORM_WM(WM_SETFOCUS, pThis_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_))); return TRUE;)
// wParam is the window receiving the focus, again possibly null, so pNewWnd needs a check before
// use.
#define ON_WM_KILLFOCUS() \
  PLATFORM_WM(WM_KILLFOCUS, pThis_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_))); return TRUE;)
// The low word of wParam is the WA_* state and the high word is nonzero for a minimized window.
// The other window may be null.
#define ON_WM_ACTIVATE()                                                                                          \
  PLATFORM_WM(WM_ACTIVATE, pThis_->OnActivate(LOWORD(wParam_), CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)), \
                                              static_cast<BOOL>(HIWORD(wParam_)));                                \
              return TRUE;)
#define ON_WM_ENABLE() PLATFORM_WM(WM_ENABLE, pThis_->OnEnable(static_cast<BOOL>(wParam_)); return TRUE;)

// Every WM_CTLCOLORxxx message arrives here with nCtlColor = message - WM_CTLCOLORMSGBOX.
#define ON_WM_CTLCOLOR()                                                                                           \
  PLATFORM_WM(WM_CTLCOLOR, *pResult_ = reinterpret_cast<LRESULT>(pThis_->OnCtlColor(                               \
                               CDC::FromHandle(reinterpret_cast<HDC>(wParam_)),                                    \
                               CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)), nMessage_ - WM_CTLCOLORMSGBOX)); \
              return TRUE;)
// In a control: `HBRUSH CtlColor(CDC*, UINT nCtlColor)`; a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                     \
  PLATFORM_WM(                                                                                                       \
      WM_REFLECT_BASE + WM_CTLCOLOR,                                                                                 \
      HBRUSH brush_ = pThis_->CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)), static_cast<UINT>(lParam_)); \
      if (brush_ == nullptr) return FALSE; *pResult_ = reinterpret_cast<LRESULT>(brush_); return TRUE;)

// memberFxn stands in parentheses so that an argument such as &CMyWnd::OnMine binds as one operand
// of ->*. The handler's LRESULT goes to the sender, but returning 0 does not mean unhandled: the
// thunk still returns TRUE.
#define ON_MESSAGE(message, memberFxn) \
  PLATFORM_WM(message, *pResult_ = (pThis_->*(memberFxn))(wParam_, lParam_); return TRUE;)
// nMessageVariable holds the id from RegisterWindowMessage; read at dispatch time.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                 \
  {                                                                                        \
    0, AfxEntry_Registered, 0, 0, 0, &(nMessageVariable),                                  \
        PLATFORM_THUNK(*pResult_ = (pThis_->*(memberFxn))(wParam_, lParam_); return TRUE;) \
  }                                                                                        \
  ,

// ---- painting into a given DC, style, size limits, texts and icons --------
// `LRESULT OnPrint(CDC*, UINT nFlags)`, `LRESULT OnPrintClient(CDC*, UINT nFlags)`: nFlags are the PRF_* bits.
#define ON_WM_PRINT()                                                                                \
  PLATFORM_WM(WM_PRINT, *pResult_ = pThis_->OnPrint(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)), \
                                                    static_cast<UINT>(lParam_));                     \
              return TRUE;)
// Asks for the client area only, while WM_PRINT can also cover the frame and children. Drawing
// goes into the DC given here, not one from BeginPaint.
#define ON_WM_PRINTCLIENT()                                                                                      \
  PLATFORM_WM(WM_PRINTCLIENT, *pResult_ = pThis_->OnPrintClient(CDC::FromHandle(reinterpret_cast<HDC>(wParam_)), \
                                                                static_cast<UINT>(lParam_));                     \
              return TRUE;)
#define ON_WM_SYNCPAINT() PLATFORM_WM(WM_SYNCPAINT, pThis_->OnSyncPaint(); return TRUE;)
// nStyleType is GWL_STYLE or GWL_EXSTYLE.
#define ON_WM_STYLECHANGING()                                                                               \
  PLATFORM_WM(WM_STYLECHANGING,                                                                             \
              pThis_->OnStyleChanging(static_cast<int>(wParam_), reinterpret_cast<LPSTYLESTRUCT>(lParam_)); \
              return TRUE;)
// Arrives after the new style is in force, so editing the structure has no effect.
// ON_WM_STYLECHANGING is the place where styleNew can still be altered.
#define ON_WM_STYLECHANGED()                                                                               \
  PLATFORM_WM(WM_STYLECHANGED,                                                                             \
              pThis_->OnStyleChanged(static_cast<int>(wParam_), reinterpret_cast<LPSTYLESTRUCT>(lParam_)); \
              return TRUE;)
// The system fills the structure with its defaults first, so the handler changes only the limits
// it cares about and leaves the rest.
#define ON_WM_GETMINMAXINFO() \
  PLATFORM_WM(WM_GETMINMAXINFO, pThis_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam_)); return TRUE;)
// Brackets the modal loop that runs while the user drags or resizes the window; it pairs with
// ON_WM_EXITSIZEMOVE, so costly layout can wait for the end.
#define ON_WM_ENTERSIZEMOVE() PLATFORM_WM(WM_ENTERSIZEMOVE, pThis_->OnEnterSizeMove(); return TRUE;)
#define ON_WM_EXITSIZEMOVE()  PLATFORM_WM(WM_EXITSIZEMOVE, pThis_->OnExitSizeMove(); return TRUE;)
// These three hand the message on as it came (`LRESULT Fn(WPARAM, LPARAM)`):
// their answers (the text accepted, the previous icon, an accessibility
// object reference) are the system's to make, and a handler usually lets
// Default() make them.
#define ON_WM_SETTEXT()   PLATFORM_WM(WM_SETTEXT, *pResult_ = pThis_->OnSetText(wParam_, lParam_); return TRUE;)
#define ON_WM_SETICON()   PLATFORM_WM(WM_SETICON, *pResult_ = pThis_->OnSetIcon(wParam_, lParam_); return TRUE;)
// Compare the object id in lParam as a DWORD: OBJID_CLIENT is 0xFFFFFFFC, and a comparison over
// all 64 bits can miss it.
#define ON_WM_GETOBJECT() PLATFORM_WM(WM_GETOBJECT, *pResult_ = pThis_->OnGetObject(wParam_, lParam_); return TRUE;)

// ---- activation, capture, menus, keyboard cues and system changes ------------
#define ON_WM_UPDATEUISTATE() \
  PLATFORM_WM(WM_UPDATEUISTATE, pThis_->OnUpdateUIState(LOWORD(wParam_), HIWORD(wParam_)); return TRUE;)
// The answer is a set of UISF_* bits, where a set bit means that cue is hidden.
#define ON_WM_QUERYUISTATE() PLATFORM_WM(WM_QUERYUISTATE, *pResult_ = pThis_->OnQueryUIState(); return TRUE;)
// The low word of lParam is the hit-test code, the high word the mouse message that caused the
// activation. The result is an MA_* value, which decides both whether the window activates and
// whether the click is discarded.
#define ON_WM_MOUSEACTIVATE()                                                                                          \
  PLATFORM_WM(WM_MOUSEACTIVATE, *pResult_ = pThis_->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)), \
                                                                    LOWORD(lParam_), HIWORD(lParam_));                 \
              return TRUE;)
// The thread id belongs to the other side of the switch: the thread losing activation when bActive
// is TRUE, the one gaining it when FALSE.
#define ON_WM_ACTIVATEAPP()                                                                                   \
  PLATFORM_WM(WM_ACTIVATEAPP, pThis_->OnActivateApp(static_cast<BOOL>(wParam_), static_cast<DWORD>(lParam_)); \
              return TRUE;)
// Default processing releases the mouse capture and ends scroll-bar and menu input, so a handler
// that only clears its own drag state still needs Default().
#define ON_WM_CANCELMODE() PLATFORM_WM(WM_CANCELMODE, pThis_->OnCancelMode(); return TRUE;)
// lParam is the window gaining the capture, null when nobody takes it. The message also comes when
// the window itself calls ReleaseCapture, so clean-up here covers both ways a drag can end.
#define ON_WM_CAPTURECHANGED()                                                                                \
  PLATFORM_WM(WM_CAPTURECHANGED, pThis_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(lParam_))); \
              return TRUE;)
// pos is in screen coordinates; (-1, -1) when the menu key asked for the menu.
#define ON_WM_CONTEXTMENU()                                                                              \
  PLATFORM_WM(WM_CONTEXTMENU,                                                                            \
              pThis_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam_)), CPoint(lParam_)); \
              return TRUE;)
// Comes once when a menu becomes active, whereas ON_WM_INITMENUPOPUP fires for each drop-down
// about to open.
#define ON_WM_INITMENU() \
  PLATFORM_WM(WM_INITMENU, pThis_->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_))); return TRUE;)
// The low word is a command id, or the item's index when it opens a submenu. A closed menu shows
// as flags 0xFFFF with a null handle; nFlags is then 65535, not -1, because HIWORD is unsigned.
#define ON_WM_MENUSELECT()                                                                                             \
  PLATFORM_WM(WM_MENUSELECT, pThis_->OnMenuSelect(LOWORD(wParam_), HIWORD(wParam_), reinterpret_cast<HMENU>(lParam_)); \
              return TRUE;)
// Reached when a typed character matches no mnemonic. The result packs an MNC_* action in its high
// word and, for some actions, an item index in the low word.
#define ON_WM_MENUCHAR()                                                                                        \
  PLATFORM_WM(WM_MENUCHAR, *pResult_ = pThis_->OnMenuChar(LOWORD(wParam_), HIWORD(wParam_),                     \
                                                          CMenu::FromHandle(reinterpret_cast<HMENU>(lParam_))); \
              return TRUE;)
// bIsTrackPopupMenu is TRUE for a shortcut menu and FALSE for the menu bar.
#define ON_WM_ENTERMENULOOP() \
  PLATFORM_WM(WM_ENTERMENULOOP, pThis_->OnEnterMenuLoop(static_cast<BOOL>(wParam_)); return TRUE;)
#define ON_WM_EXITMENULOOP() \
  PLATFORM_WM(WM_EXITMENULOOP, pThis_->OnExitMenuLoop(static_cast<BOOL>(wParam_)); return TRUE;)
// The high word of lParam is MF_SYSMENU when the window menu was the one closing.
#define ON_WM_UNINITMENUPOPUP()                                                                                  \
  PLATFORM_WM(WM_UNINITMENUPOPUP, pThis_->OnUnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam_)), \
                                                            static_cast<UINT>(HIWORD(lParam_)));                 \
              return TRUE;)
// The system sends this to top-level windows only, so brushes cached from system colours in child
// controls need the message forwarded.
#define ON_WM_SYSCOLORCHANGE() PLATFORM_WM(WM_SYSCOLORCHANGE, pThis_->OnSysColorChange(); return TRUE;)
// The section string can be null, so check lpszSection before comparing it; uFlags is the SPI_*
// value when SystemParametersInfo caused the change.
#define ON_WM_SETTINGCHANGE()                                                                          \
  PLATFORM_WM(WM_SETTINGCHANGE,                                                                        \
              pThis_->OnSettingChange(static_cast<UINT>(wParam_), reinterpret_cast<LPCWSTR>(lParam_)); \
              return TRUE;)
// nSessionState is the WTS_* event, nId the session.
#define ON_WM_WTSSESSION_CHANGE()                                                                                    \
  PLATFORM_WM(WM_WTSSESSION_CHANGE, pThis_->OnSessionChange(static_cast<UINT>(wParam_), static_cast<UINT>(lParam_)); \
              return TRUE;)
#define ON_WM_DWMCOMPOSITIONCHANGED() \
  PLATFORM_WM(WM_DWMCOMPOSITIONCHANGED, pThis_->OnCompositionChanged(); return TRUE;)
// Owner-drawn items: nIDCtl is 0 for a menu.
#define ON_WM_DRAWITEM()                                                                                               \
  PLATFORM_WM(WM_DRAWITEM, pThis_->OnDrawItem(static_cast<int>(wParam_), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam_)); \
              *pResult_ = TRUE; return TRUE;)
// The handler reports its size by writing into the structure. Since it returns void, the TRUE that
// marks the message as processed is stored here.
#define ON_WM_MEASUREITEM()                                                                                     \
  PLATFORM_WM(WM_MEASUREITEM,                                                                                   \
              pThis_->OnMeasureItem(static_cast<int>(wParam_), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam_)); \
              *pResult_ = TRUE; return TRUE;)

// ---- scrolling: `void Fn(UINT nSBCode, UINT nPos, CScrollBar*)`, the bar
// null for the window's own bars --------------------------------------------
class CScrollBar;
// The high word is sign-extended before it becomes a UINT: 0xFFF6 turns into 4294967286, which a
// handler casting to int reads back as -10. Only 16 bits of position travel in the message, so
// larger ranges need GetScrollInfo. The reinterpret_cast is required because CScrollBar is merely
// declared here and a static_cast from CWnd would not compile.
#define PLATFORM_WM_SCROLL(msg, fn)                                                                              \
  PLATFORM_WM(msg, pThis_->fn(LOWORD(wParam_), static_cast<UINT>(static_cast<short>(HIWORD(wParam_))),           \
                              reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lParam_)))); \
              return TRUE;)
// Both scroll entries share one unpacking, so a change to PLATFORM_WM_SCROLL alters horizontal and
// vertical handlers alike.
#define ON_WM_HSCROLL() PLATFORM_WM_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() PLATFORM_WM_SCROLL(WM_VSCROLL, OnVScroll)
