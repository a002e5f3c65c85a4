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
// client is deleted). One taken off while it waits to join never joins and
// is not told (it never joined); an auto-delete one is deleted.
//
// A client is never called once its removal returned, and never deleted
// while a call is inside it. A removal (RemoveHook, RemoveAll) returns only
// when no other thread is inside the client (a message on the window's or
// the hook's thread, or the manager telling it something), so its owner may
// free it right away; meanwhile the removing thread lets in the messages
// sent to it, as SendMessage does. A thread takes off a client it is itself
// inside (from that client's handler, or another client's handler of a
// message nested in it) without waiting for itself: an auto-delete client is
// then deleted when the last call into it ends; an owner that frees a client
// itself must wait until its own handler has returned. A client's handler
// must not wait for a thread that is taking that client off, other than by
// sending it a message (two threads that each take off a client the other
// is inside do not wait for each other).
//
// A window whose thread ends without destroying it (the system frees it and
// no WM_NCDESTROY comes) and a thread that ends with hooks are noticed when
// the manager is next asked about that window or thread (SetHook, RemoveHook,
// Default, the client counts) and, for the others, when windows or hooks are
// added: their clients are told they left and auto-delete ones deleted, as
// with a window destroyed, and nothing of the window or hook is touched. A
// new window given the same handle, or a new thread the same id, starts
// with no clients.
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
  // sink or destroys the sink that holds it, once no call is inside it.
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
  // Both return once no other thread is inside the client (see above).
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
  enum AttachResult { ktpAttachAttached, ktpAttachAlready, ktpAttachJoining, ktpAttachFailed };
  // With pSnapshot, also the sink's clients as they are now.
  CHookSink* LookupWindow(HWND hWnd, BOOL bAddRef, CClientSnapshot* pSnapshot = nullptr);
  AttachResult AttachLocked(HWND hWnd, CKTPHookManagerHookAble* pHook);
  void RemoveWindowSink(HWND hWnd, BOOL bDestroyed);
  void RemoveThreadHooks(int idHook);
  void EmptyThreadSink(CHookSink* pSink);
  void RemoveAllFrom(CKTPHookManagerHookAble* pHook);
  void ForgetWindowSink(CHookSink* pSink);
  BOOL RemoveHookAble(CHookSink* pSink, CKTPHookManagerHookAble* pHook);
  // KTPHookManagerGone.cpp: sinks whose window or thread ended unseen.
  void DropGoneSink(CHookSink* pSink);
  // TRUE when the sink's window or thread had ended and the sink was dropped.
  BOOL DroppedIfGone(CHookSink* pSink);
  void SweepGoneWindows();
  void SweepGoneThreads();

  struct CMaps;
  CMaps* m_pMaps;
};

CKTPHookManager* KTPHookManager();
