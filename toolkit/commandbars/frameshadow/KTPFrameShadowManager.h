#pragma once
// Soft shadows around the frames the later frame looks draw themselves.
//
// CKTPFrameShadowManager (KTPFrameShadowManager(), process-wide): makes one
// shadow window (CKTPFrameShadow) per frame, keeps them in a map keyed by
// the frame's handle (the map holds one reference on each), and follows
// every frame's messages through one WH_CALLWNDPROCRET hook per UI thread
// that has shadows, so that a shadow moves, shows, hides and goes with its
// frame. While shadows exist a hidden window listens for terminal-services
// session changes: in a remote session shadows are made invisible and
// click-through (or nearly invisible), as the options say.
//
// The maps are guarded by one recursive spin lock; a shadow and its hook
// belong to the thread of the shadow's frame, and several UI threads may
// have shadows at once. Observers (IKTPFrameShadowManagerEvents; every
// shadow is one) hear of shadows made and removed and of state changes,
// on the thread that made the change (a session change: the session
// listener's), while the observer list is locked: an observer must not
// wait there for another UI thread. The shadows' windows follow a state
// change after the pass, each on its own thread.
//
// Destroying the manager takes its hooks off every thread and destroys the
// shadows still mapped (observers hear of each; a shadow on another thread
// is asked to close itself), so nothing is left pointing at it.
//
// The optional system functions (layered-window update, extended frame
// bounds, session notification) are bound once per process from the system
// folder's modules (KTPFrameShadowSystem()); a missing one switches its
// feature off: no shadows, the plain window rectangle, no session events.

#include <windows.h>

#include <map>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/core/KTPObservable.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/commandbars/input/KTPHookManager.h"

class CKTPFrameShadow;
class CKTPFrameShadowManager;
class CKTPSystemVersion;

// The system functions the frame shadows use; null where missing.
struct CKTPFrameShadowSystem {
  BOOL(WINAPI* pfnUpdateLayeredWindow)(HWND hWnd, HDC hdcDst, POINT* pptDst, SIZE* psize, HDC hdcSrc, POINT* pptSrc,
                                       COLORREF crKey, BLENDFUNCTION* pblend, DWORD dwFlags) = nullptr;
  HRESULT(WINAPI* pfnDwmGetWindowAttribute)(HWND hWnd, DWORD dwAttribute, PVOID pvAttribute,
                                            DWORD cbAttribute) = nullptr;
  BOOL(WINAPI* pfnWTSRegisterSessionNotification)(HWND hWnd, DWORD dwFlags) = nullptr;
  BOOL(WINAPI* pfnWTSUnRegisterSessionNotification)(HWND hWnd) = nullptr;
};

// The table in force: the system's, bound on first use (thread-safe), or
// the one a test put in its place.
const CKTPFrameShadowSystem& KTPFrameShadowSystem();
// The system's own table, whatever is in force.
const CKTPFrameShadowSystem& KTPFrameShadowSystemBound();
// Puts a table in force (tests: recording stand-ins); null restores the
// system's. The table is copied. Not for use while shadows paint on other
// threads.
void KTPSetFrameShadowSystem(const CKTPFrameShadowSystem* pSystem);

class IKTPFrameShadowManagerEvents {
 public:
  virtual ~IKTPFrameShadowManagerEvents() = default;
  virtual void OnFrameShadowCreated(CKTPFrameShadowManager* pManager, HWND hFrame, CKTPFrameShadow* pShadow);
  virtual void OnFrameShadowDestroyed(CKTPFrameShadowManager* pManager, HWND hFrame, CKTPFrameShadow* pShadow);
  virtual void OnFrameShadowStateChanged(CKTPFrameShadowManager* pManager, int nOldState, int nNewState);
};

// Option bits of the manager.
enum KTPFrameShadowOption {
  ktpFrameShadowOptionOff = 0x01,            // no shadows at all
  ktpFrameShadowOptionFaint = 0x02,          // copied into the state
  ktpFrameShadowOptionClickThrough = 0x04,   // copied into the state
  ktpFrameShadowOptionRemoteHidden = 0x08,   // remote session: invisible and click-through
  ktpFrameShadowOptionRemoteFaint = 0x10,    // remote session: nearly invisible
};

// State bits of the manager.
enum KTPFrameShadowState {
  ktpFrameShadowStateNoShadows = 0x01,    // EnableShadow makes none
  ktpFrameShadowStateFaint = 0x02,        // shown at alpha 2 (0 with click-through)
  ktpFrameShadowStateClickThrough = 0x04, // click-through; with Faint also unpainted
};

class CKTPFrameShadowManager : public CKTPCmdTarget,
                               public CKTPSynchronized,
                               public CKTPObservable<CKTPFrameShadowManager, IKTPFrameShadowManagerEvents> {
 public:
  class CFrameShadowHook;
  class CWtsEventListener;

  CKTPFrameShadowManager();
  ~CKTPFrameShadowManager() override;

  // The frame's shadow, made and shown with the frame when there is none
  // yet (an existing one is returned unchanged). Zero alpha, corner and size
  // and colour -1 take the manager's defaults, and so do the offsets when
  // neither is positive. Null without layered windows, with the state's
  // no-shadows bit, or when the window cannot be made.
  CKTPFrameShadow* EnableShadow(CWnd* pFrame, COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY,
                                BYTE nAlpha);
  CKTPFrameShadow* EnableShadow(HWND hFrame, COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY,
                                BYTE nAlpha);
  // Destroys the frame's shadow (on the frame's thread).
  void RemoveShadow(HWND hFrame);
  void RemoveShadow(CWnd* pFrame);
  CKTPFrameShadow* FindShadow(HWND hFrame) const;
  CKTPFrameShadow* FindShadow(CWnd* pFrame) const;

  // Copies the default blend into the buffers (either may be null); its
  // length, 0 without one.
  int GetBlend(float* pFactors, float* pPositions) const;
  // Sets the default blend every new shadow gets (nCount 0 clears it).
  void SetBlend(int nCount, const float* pFactors, const float* pPositions);

  int GetState() const { return m_nState; }
  int GetOptions() const { return m_nOptions; }
  // Stores the options and works the state out again (observers hear of a
  // change).
  void SetOptions(int nOptions);
  BOOL IsRemoteSession() const { return m_bRemoteSession; }

  // Defaults for EnableShadow's zero (or -1 colour) arguments.
  void SetDefaults(COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY, BYTE nAlpha);
  COLORREF GetDefaultColor() const { return m_clrDefault; }
  int GetDefaultSize() const { return m_nDefaultSize; }
  int GetDefaultCorner() const { return m_nDefaultCorner; }
  CPoint GetDefaultOffset() const { return CPoint(m_nDefaultOffsetX, m_nDefaultOffsetY); }
  BYTE GetDefaultAlpha() const { return m_nDefaultAlpha; }
  BOOL GetExcludeWindowArea() const { return m_bExcludeWindowArea; }
  void SetExcludeWindowArea(BOOL bExclude) { m_bExcludeWindowArea = bExclude; }

  // A session was connected (bRemoteSession TRUE) or disconnected: the
  // state is worked out again and, with bRefresh, every shadow re-placed.
  void OnSessionChange(BOOL bRemoteSession, BOOL bRefresh);

  // What the session and version checks ask (null: KTPSystemVersion()).
  void SetSystemVersion(CKTPSystemVersion* pVersion) { m_pSystemVersion = pVersion; }
  CKTPSystemVersion* GetSystemVersion() const;

  // For tests and diagnostics.
  int GetShadowCount() const;
  // The shadows on the thread's hook (0 when the thread has no hook).
  int GetThreadHookCount(DWORD dwThreadId) const;
  int GetHookCount() const;
  // The hidden session window, null while no shadow exists.
  HWND GetSessionListenerWindow() const;

 protected:
  friend class CKTPFrameShadow;
  friend class CFrameShadowHook;

  void AttachHook(DWORD dwThreadId);
  // The shadow's window is going by itself: the map and the hook forget it;
  // the map's reference goes with the window.
  void ForgetShadow(CKTPFrameShadow* pShadow);
  // Destroys a shadow taken off the map and releases the map's reference.
  void DisposeShadow(CKTPFrameShadow* pShadow);
  void DetachHook(DWORD dwThreadId);
  // The state for the options and the session flag.
  int ComputeState() const;
  // Stores the state and, when it changed, tells the observers and then
  // the shadows (each on its own thread).
  void ChangeState(int nNewState);
  // A pass over the observers while their list is locked, so that no UI
  // thread adds or removes one meanwhile.
  template <class... Args>
  void NotifyObserversLocked(void (IKTPFrameShadowManagerEvents::*member)(CKTPFrameShadowManager*, Args...),
                             Args... args) {
    CKTPExclusiveLockGuard guard(*this);
    NotifyObservers(member, args...);
  }
  // Every shadow of the map, each with a reference the caller releases:
  // taken under the map's lock, for work done outside every lock.
  std::vector<CKTPFrameShadow*> ReferencedShadows();
  // Hook callback: a message of a frame with a shadow went by.
  void OnFrameMessage(const CWPRETSTRUCT& msg);

  int m_nOptions = ktpFrameShadowOptionRemoteHidden;
  int m_nState = 0;
  BOOL m_bRemoteSession = FALSE;
  CWtsEventListener* m_pSessionListener = nullptr;
  std::map<HWND, CKTPFrameShadow*> m_mapShadows;
  int m_nDefaultSize = 0;
  int m_nDefaultCorner = 0;
  int m_nDefaultOffsetX = 0;
  int m_nDefaultOffsetY = 0;
  COLORREF m_clrDefault = 0;
  BYTE m_nDefaultAlpha = 0;
  BOOL m_bExcludeWindowArea = TRUE;
  CArray<float, float> m_arrBlendFactors;
  CArray<float, float> m_arrBlendPositions;
  mutable CKTPSpinLock m_lock;
  std::map<DWORD, CFrameShadowHook*> m_mapHooks;
  volatile LONG m_nRefreshing = 0;
  CKTPSystemVersion* m_pSystemVersion = nullptr;
};

// The process-wide manager, made on first use and destroyed with the
// toolkit.
CKTPFrameShadowManager* KTPFrameShadowManager();
