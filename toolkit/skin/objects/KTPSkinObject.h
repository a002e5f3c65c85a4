#pragma once
// Base of the per-window skin objects that the skin manager keeps in its
// window map.
//
// One object per skinned window, bound to the window's handle without
// entering the class library's handle maps (a program's own permanent
// object stays the window's object). Reference counted through the command
// target count: the manager's map holds one reference, every pending
// default-processing call (a descriptor) one more, so an object whose
// window goes during a nested call is deleted only when the outermost call
// returns.
//
// Messages reach the object on two paths:
//  - the subclass path: windows whose procedure lies in a system module (or
//    whose class asks for it) are subclassed with the shared skin window
//    procedure, which calls OnHookMessage with a kind-0 descriptor pushed;
//  - the default path: the redirected default window procedures call
//    OnHookDefWindowProc with a descriptor naming the system function the
//    program called.
// Either way, a handler that wants the standard behaviour calls Default()
// or DefWindowProc, which goes where the top descriptor says: the window's
// previous procedure for kind 0, else the very function (A or W) and
// arguments the program used.
//
// Detaching hands the window back: a later subclasser that kept the skin's
// procedure as its previous one answers "WM_HOOKMANAGER_SINKREMOVED" and
// takes the skin's saved procedure instead, so it keeps working. One that
// does not answer is never cut out: the skin's procedure stays in the chain
// as a forwarder (toolkit/common/core/KTPSubclassChain.h).
//
// Everything but the reference count belongs to the window's thread.

#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPSkinManager;
class CKTPSkinManagerSchema;
class CKTPSkinManagerMetrics;
class CKTPSkinManagerClass;

// The hand-over message between subclassers of one window: wParam is the
// procedure that leaves, lParam the one it had saved. Registered once, by
// the toolkit's start-up.
#define WM_HOOKMANAGER_SINKREMOVED (KTPGetSinkRemovedMessage())

// The shared window procedure of subclassed skinned windows.
LRESULT CALLBACK KTPSkinManagerWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

class CKTPSkinObject : public CWnd, public CKTPSynchronized {
  DECLARE_DYNCREATE(CKTPSkinObject)
 public:
  // One pending default-processing call.
  struct DEFWINDOW_DESCRIPTIOR {
    int nKind;         // KTPDefWindowKind
    FARPROC lpfnDef;   // the system function the program called (A or W)
    LONG_PTR lpExtra;  // the previous procedure (kind 1) or the MDI client (kind 4)
    UINT nMessage;
  };
  enum KTPDefWindowKind {
    defSkinWndProc = 0,     // default processing goes to the saved procedure
    defCallWindowProc = 1,  // CallWindowProc(extra, ...)
    defDefWindowProc = 2,
    defDefMDIChildProc = 3,
    defDefFrameProc = 4,  // DefFrameProc(window, extra, ...)
    defDefDlgProc = 5,
  };

  CKTPSkinObject();
  ~CKTPSkinObject() override;
  CKTPSkinObject(const CKTPSkinObject&) = delete;
  CKTPSkinObject& operator=(const CKTPSkinObject&) = delete;

  // Called by the skin manager when it creates the object (bAuto: from the
  // window-creation hook) and when it lets it go (bAuto: the window is being
  // destroyed, so the procedure is put back without asking).
  virtual void AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto);
  virtual void UnattachHook(BOOL bAuto);

  virtual void OnSkinChanged(BOOL bPrevState, BOOL bNewState);
  virtual void RefreshMetrics();
  virtual void OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto);
  virtual void OnHookDetached(BOOL bAuto);
  virtual BOOL QueryDrawingEnabled();
  // The subclass path; TRUE when the message was handled (lResult is the
  // answer).
  virtual BOOL OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
  // The default path (a redirected default procedure).
  virtual BOOL OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
  // TRUE: the subclass path leaves the message to the default path.
  virtual BOOL IsDefWindowProcMessage(UINT nMessage);
  // TRUE: neither path skins the message.
  virtual BOOL IsMessageExcluded(UINT nMessage);

  // Default processing as the top descriptor says.
  LRESULT DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

  void PushDescriptor(UINT nMessage, int nKind, FARPROC lpfnDef, LONG_PTR lpExtra);
  void PopDescriptor();
  // The message of the top descriptor; 0 when none is pending.
  UINT GetDescriptorMessage();
  // The top descriptor; kind 0 without a procedure when none is pending.
  DEFWINDOW_DESCRIPTIOR GetDescriptor();
  // DefWindowProcW for the window with a kind-0 descriptor pushed.
  LRESULT CallDefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);

  CKTPSkinManagerSchema* GetSchema() const;
  CKTPSkinManagerMetrics* GetMetrics() const;
  // The skin's colour of a system colour index, else the toolkit's.
  COLORREF GetColor(int nIndex) const;
  CKTPSkinManagerClass* GetSkinClass() const;
  BOOL IsActive() const;
  BOOL IsDrawingEnabled(BOOL bRefresh = FALSE);

  // Whether the calling thread is the one of hWnd, the object's window:
  // the thread recorded when the object was attached, asked of the system
  // before that (a window that is gone counts as the caller's).
  BOOL IsOnWindowThread(HWND hWnd) const;

  HWND GetHandle() const { return m_hWnd; }
  WNDPROC GetOldWndProc() const { return m_pOldWndProc; }
  BOOL IsSubclassed() const { return m_bSubclassed; }
  BOOL IsSystemWindow() const { return m_bSystemWindow; }
  BOOL IsSkinDisabled() const { return m_bSkinDisabled; }
  const CString& GetClassName() const { return m_strClassName; }

  // The skin window procedure's hand-over: a subclasser that leaves, whose
  // procedure this object saved as the previous one, is replaced by the one
  // it had saved. TRUE when this object took it.
  BOOL TakeOverSink(WNDPROC pfnLeaving, WNDPROC pfnSaved);

  WNDPROC m_pOldWndProc = nullptr;
  CKTPSkinManager* m_pManager = nullptr;
  CString m_strClassName;
  BOOL m_bWindowsForms = FALSE;
  BOOL m_bSkinDisabled = FALSE;
  BOOL m_bUnicode = TRUE;

 protected:
  CRITICAL_SECTION m_csDescriptors;
  BOOL m_bSystemWindow = FALSE;
  BOOL m_bSubclassed = FALSE;
  BOOL m_bAlwaysSubclass = FALSE;
  // The pending calls, the newest last. Pushed and popped on every routed
  // message: the room stays once made, so a message allocates nothing.
  std::vector<DEFWINDOW_DESCRIPTIOR> m_arrDescriptors;
  int m_nDrawingEnabled = -1;

 private:
  LONG_PTR GetWindowLongValue(int nIndex) const;
  void SetWindowLongValue(int nIndex, LONG_PTR value) const;

  // The window's thread, 0 until attached: a window never changes thread,
  // and the routed default procedures ask on every call.
  std::atomic<DWORD> m_dwWindowThread{0};
};

// The class names from the top-level ancestor down to the window, each after
// a "/"; with bParent that of the parent ("/" without one). Empty when a
// class name cannot be read.
CString KTPSkinGetWindowClassPath(HWND hWnd, BOOL bParent);
