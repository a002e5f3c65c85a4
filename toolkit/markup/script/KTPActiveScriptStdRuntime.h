#pragma once
// CKTPActiveScriptStdRuntime: the functions every markup script can call
// as globals ("setTimeout", "clearTimeout", "debugLog", "getObject"), an
// automation object added to the engine as a named item whose members are
// global.
//
// Timeouts are window-less thread timers: each fires once, on the thread
// that set it, and calls its callback's default member. The process keeps
// one locked registry of running timeouts keyed by thread and timer id (ids
// of window-less timers are only unique within their thread); a timer
// finds only its own thread's task, and the callback runs outside the lock
// so that it may set or clear timeouts itself. ClearTimeouts (also run on
// Detach and destruction) stops every timeout of one runtime and no other.
//
// "getObject" asks the runtime's site for a named item; the site is not
// counted unless the runtime was told to own it.

#include <windows.h>
#include <activscp.h>

#include "toolkit/common/core/KTPCmdTarget.h"

// Where "debugLog" writes a line; the system's debug output unless a test
// puts its own writer in (KTPActiveScriptSetDebugWriter).
using KTPACTIVESCRIPTDEBUGWRITER = void (*)(LPCWSTR lpszText);
// Installs the writer (NULL: the system's) and returns the previous one.
KTPACTIVESCRIPTDEBUGWRITER KTPActiveScriptSetDebugWriter(KTPACTIVESCRIPTDEBUGWRITER pfnWriter);

class CKTPActiveScriptStdRuntime : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPActiveScriptStdRuntime)

 public:
  // A running timeout: the callback (one reference), its delay, the runtime
  // that set it (not counted) and the thread whose timer it is.
  struct TimeoutTask {
    IDispatch* pCallback = nullptr;
    UINT nDelay = 0;
    CKTPActiveScriptStdRuntime* pRuntime = nullptr;
    DWORD dwThreadId = 0;
  };

  // One reference, owned by the creator. bOwnSite: the runtime holds a
  // reference of pSite until it goes.
  CKTPActiveScriptStdRuntime(IActiveScriptSite* pSite, BOOL bOwnSite);
  ~CKTPActiveScriptStdRuntime() override;

  // The most timeouts one runtime keeps running at once. Each is a thread
  // timer the system fires as soon as the thread has nothing else to do:
  // 200 that set themselves again at no delay keep the thread's queue from
  // ever running empty, so the host's idle work never comes. A timeout past
  // the limit raises kTooManyTimeoutsMessage to the script.
  static constexpr int kMaxTimeouts = 100;
  static const wchar_t kTooManyTimeoutsMessage[];

  // ---- what scripts call ----
  // A timer id, or 0 for a NULL callback, a runtime that was detached or a
  // timer the system would not start; raises kTooManyTimeoutsMessage when
  // kMaxTimeouts of this runtime run already.
  long SetTimeout(IDispatch* pCallback, long nDelay);
  // Stops the timeout; an id that is not running (fired, cleared, unknown,
  // another thread's) does nothing.
  void ClearTimeout(long nId);
  // Writes the value as text and a line break: a string as it is (a NULL
  // string writes nothing), booleans as "True"/"False", numbers as text;
  // nothing for a value without a text form (an object).
  void DebugLog(const VARIANT& value);
  // The named item's IDispatch (one reference), or NULL.
  IDispatch* GetObject(LPCWSTR lpszName);

  // ---- the host ----
  // Stops every timeout this runtime set.
  void ClearTimeouts();
  // The host's script state is reset while a script may still hold this
  // runtime: its timeouts stop, its site is let go and no new timeout
  // starts; "getObject" finds nothing from now on.
  void Detach();
  // How many timeouts of this runtime, and of the whole process, are
  // running (for tests).
  int GetTimeoutCount() const;
  static int GetRunningTimeoutCount();

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  static void CALLBACK TimerProc(HWND hWnd, UINT nMessage, UINT_PTR nId, DWORD dwTime);

  IActiveScriptSite* m_pSite = nullptr;
  BOOL m_bOwnSite = FALSE;
  BOOL m_bDetached = FALSE;
};

// Thread timers as the runtime starts and stops them; tests put in their
// own to give two threads the same timer id.
struct KTPACTIVESCRIPTTIMERS {
  UINT_PTR(WINAPI* pfnSetTimer)(HWND hWnd, UINT_PTR nId, UINT nElapse, TIMERPROC pfnProc);
  BOOL(WINAPI* pfnKillTimer)(HWND hWnd, UINT_PTR nId);
};
// Installs the timers (NULL: the system's) and returns the previous ones.
const KTPACTIVESCRIPTTIMERS* KTPActiveScriptSetTimers(const KTPACTIVESCRIPTTIMERS* pTimers);
