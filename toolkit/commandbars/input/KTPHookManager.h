#pragma once
// The toolkit's one place where foreign windows are subclassed and per-thread
// Windows hooks are installed.
//
// CKTPHookManagerHookAble: the base of every object that watches another
// window's messages or a thread hook. OnHookMessage answers 0 (not handled,
// ask the next client), 1 (handled: no further client and not the previous
// procedure; lResult is the answer) or 2 (ask no further client, but the
// message goes on as if unhandled). A client may change wParam and lParam;
// the changed values travel on to the earlier clients, the previous
// procedure and, for thread hooks, CallNextHookEx.
//
// CKTPHookManager (KTPHookManager(), process-wide): subclasses each window
// once however many clients it has, installs each hook kind once per thread,
// and asks the clients newest first, each at most once a message (one that
// joins during a message waits for the next). A client attached twice to
// one window is there once; to a thread hook, twice. Thread-hook clients
// observe and may alter, never swallow: CallNextHookEx is always reached.
// Leaving a window follows the toolkit's chain rule
// (toolkit/common/core/KTPSubclassChain.h): a later subclasser is never cut
// out. A window being destroyed takes its clients with it (OnHookDetached,
// auto-delete clients deleted) and its previous procedure still receives
// WM_NCDESTROY.
//
// A client that comes for a window while the manager is leaving it (its last
// client went, from another thread or from a client's own OnHookDetached)
// joins once the window has been left, subclassing it afresh; one that comes
// for a window being destroyed is dropped (never attached; an auto-delete
// client is deleted).
//
// Clients may attach and detach from inside their own callbacks. Window
// sinks belong to their window's thread; thread sinks answer only on their
// own thread. Clients must not throw: whatever leaves a client is stopped at
// the manager and counts as "not handled".

#include <windows.h>

class CKTPHookManagerHookAble {
 public:
  CKTPHookManagerHookAble() = default;
  virtual ~CKTPHookManagerHookAble() = default;
  CKTPHookManagerHookAble(const CKTPHookManagerHookAble&) = delete;
  CKTPHookManagerHookAble& operator=(const CKTPHookManagerHookAble&) = delete;

  virtual int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
  // Kept for clients of the same shape; the manager never calls it.
  virtual int OnHookMessageReserved(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
  // After joining a sink: the window, or NULL for a thread hook.
  virtual void OnHookAttached(HWND hWnd);
  // On leaving a sink, or when the sink's window is unsubclassed.
  virtual void OnHookDetached();

  // When set, the manager deletes the client whenever it detaches it from a
  // sink or destroys the sink that holds it.
  BOOL m_bAutoDestroy = FALSE;
};

class CKTPHookManager {
 public:
  class CHookSink;

  CKTPHookManager();
  ~CKTPHookManager();
  CKTPHookManager(const CKTPHookManager&) = delete;
  CKTPHookManager& operator=(const CKTPHookManager&) = delete;

  void SetHook(HWND hWnd, CKTPHookManagerHookAble* pHook);
  // idHook: WH_MSGFILTER, WH_KEYBOARD, WH_GETMESSAGE, WH_CALLWNDPROC, WH_CBT,
  // WH_MOUSE, WH_HARDWARE, WH_DEBUG, WH_SHELL, WH_FOREGROUNDIDLE or
  // WH_CALLWNDPROCRET; any other kind is refused. dwThreadId 0: the calling
  // thread.
  BOOL SetThreadHook(int idHook, CKTPHookManagerHookAble* pHook, DWORD dwThreadId = 0);
  void RemoveHook(HWND hWnd, CKTPHookManagerHookAble* pHook);
  // Takes a client off every window and every thread hook (one occurrence
  // per sink). Safe at any time, also before the manager exists or after the
  // toolkit shut it down (then there is nothing to take off).
  static void RemoveAll(CKTPHookManagerHookAble* pHook);

  // The window's previous procedure (0 when the window is not subclassed);
  // the short forms take the window, message and parameters from the message
  // the calling thread is handling. Clients use these to run the previous
  // processing first.
  LRESULT Default(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  LRESULT Default(WPARAM wParam, LPARAM lParam);
  LRESULT Default();

  // Whether the window is subclassed by the manager, and with how many
  // clients (tests, diagnostics).
  int GetWindowClientCount(HWND hWnd);
  int GetThreadClientCount(int idHook, DWORD dwThreadId = 0);

  static LRESULT CALLBACK HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  static LRESULT DispatchHook(int idHook, int nCode, WPARAM wParam, LPARAM lParam);

 private:
  struct CClientSnapshot;
  // With pSnapshot, also the sink's clients as they are now.
  CHookSink* LookupWindow(HWND hWnd, BOOL bAddRef, CClientSnapshot* pSnapshot = nullptr);
  void RemoveWindowSink(HWND hWnd, BOOL bDestroyed);
  void RemoveThreadHooks(int idHook);
  void RemoveAllFrom(CKTPHookManagerHookAble* pHook);
  void ForgetWindowSink(CHookSink* pSink);
  BOOL RemoveHookAble(CHookSink* pSink, CKTPHookManagerHookAble* pHook);

  struct CMaps;
  CMaps* m_pMaps;
};

CKTPHookManager* KTPHookManager();
