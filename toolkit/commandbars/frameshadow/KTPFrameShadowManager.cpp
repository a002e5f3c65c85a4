/*
 * Pairs frame windows with shadow windows and drives each pair from the frame's own messages.
 * EnableShadow creates and maps a shadow, then attaches the thread's hook; the hook passes
 * messages to OnFrameMessage, which moves, shows, hides or removes the shadow. Removal runs in a
 * fixed order: observers are told, the map entry and hook count go, and DisposeShadow ends the
 * window and the map's reference. Options and session events meet in ComputeState, whose result
 * ChangeState hands first to observers and then to the shadows. The maps have their own lock,
 * apart from the observer list's, and shadows are referenced before work is done outside the map's
 * lock.
 */
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"

#include <wtsapi32.h>

#include <vector>

#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

// Bound once; the libraries stay loaded for the process's life, since the
// table is the process's.
CKTPFrameShadowSystem BindFrameShadowSystem() {
  // The members start null, so a module or export that is not found simply leaves its pointer null
  // for callers to test.
  CKTPFrameShadowSystem system;
  // user32 is mapped in every GUI process; nothing is loaded for it.
  if (HMODULE hUser = ::GetModuleHandleW(L"USER32"))
    system.pfnUpdateLayeredWindow =
        reinterpret_cast<decltype(system.pfnUpdateLayeredWindow)>(::GetProcAddress(hUser, "UpdateLayeredWindow"));
  if (HMODULE hDwm = KTPLoadSystemLibrary(L"dwmapi.dll"))
    system.pfnDwmGetWindowAttribute =
        reinterpret_cast<decltype(system.pfnDwmGetWindowAttribute)>(::GetProcAddress(hDwm, "DwmGetWindowAttribute"));
  if (HMODULE hWts = KTPLoadSystemLibrary(L"wtsapi32.dll")) {
    system.pfnWTSRegisterSessionNotification = reinterpret_cast<decltype(system.pfnWTSRegisterSessionNotification)>(
        ::GetProcAddress(hWts, "WTSRegisterSessionNotification"));
    system.pfnWTSUnRegisterSessionNotification =
        reinterpret_cast<decltype(system.pfnWTSUnRegisterSessionNotification)>(
            ::GetProcAddress(hWts, "WTSUnRegisterSessionNotification"));
  }
  return system;
}

// Holds a copy, so the caller's table may go away after KTPSetFrameShadowSystem returns. It counts
// only while the flag below is true.
CKTPFrameShadowSystem g_frameShadowSystemOverride;
bool g_bFrameShadowSystemOverride = false;

// Keeps a shadow alive while the manager works on it.
class CFrameShadowHold {
 public:
  // Takes a reference of its own, so the shadow outlives a release of the map's reference during
  // the scope. The shadow must still be alive when the hold is made.
  explicit CFrameShadowHold(CKTPFrameShadow* pShadow) : m_pShadow(pShadow) { m_pShadow->InternalAddRef(); }
  ~CFrameShadowHold() { m_pShadow->InternalRelease(); }
  // A copy would release the same reference a second time.
  CFrameShadowHold(const CFrameShadowHold&) = delete;
  CFrameShadowHold& operator=(const CFrameShadowHold&) = delete;

 private:
  CKTPFrameShadow* m_pShadow;
};

}  // namespace

const CKTPFrameShadowSystem& KTPFrameShadowSystemBound() {
  // A function-local static: the first caller binds the table, and other threads calling at that
  // moment wait until it is complete.
  static const CKTPFrameShadowSystem bound = BindFrameShadowSystem();
  return bound;
}

// Returns a reference to one of two fixed tables, so a caller that keeps the override's reference
// sees its contents change when another table is set.
const CKTPFrameShadowSystem& KTPFrameShadowSystem() {
  return g_bFrameShadowSystemOverride ? g_frameShadowSystemOverride : KTPFrameShadowSystemBound();
}

void KTPSetFrameShadowSystem(const CKTPFrameShadowSystem* pSystem) {
  // The table is filled before the flag is raised. Null only lowers the flag; the old copy stays
  // but is no longer consulted.
  if (pSystem) g_frameShadowSystemOverride = *pSystem;
  g_bFrameShadowSystemOverride = pSystem != nullptr;
}

void IKTPFrameShadowManagerEvents::OnFrameShadowCreated(CKTPFrameShadowManager*, HWND, CKTPFrameShadow*) {}
void IKTPFrameShadowManagerEvents::OnFrameShadowDestroyed(CKTPFrameShadowManager*, HWND, CKTPFrameShadow*) {}
void IKTPFrameShadowManagerEvents::OnFrameShadowStateChanged(CKTPFrameShadowManager*, int, int) {}

// ---------------------------------------------------------------------------
// The per-thread hook: every message of the thread, after its window
// procedure returned.

class CKTPFrameShadowManager::CFrameShadowHook : public CKTPHookManagerHookAble {
 public:
  // With m_bAutoDestroy set, the hook manager deletes the object when it is removed, so code that
  // calls RemoveAll must not delete it as well.
  explicit CFrameShadowHook(CKTPFrameShadowManager* pManager) : m_pManager(pManager) { m_bAutoDestroy = TRUE; }

  int OnHookMessage(HWND, UINT, WPARAM&, LPARAM& lParam, LRESULT&) override {
    // The hook may be deleted by what the manager does (the thread's last
    // shadow removed): nothing of it is touched afterwards.
    CKTPFrameShadowManager* pManager = m_pManager;
    const CWPRETSTRUCT* pMsg = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (pMsg && pManager) {
      // The call comes from inside a system hook callback, which an exception must not unwind
      // through. MFC exceptions are thrown as pointers and have to be freed with Delete.
      try {
        pManager->OnFrameMessage(*pMsg);
      } catch (CException* e) {
        e->Delete();
      } catch (...) {
      }
    }
    return 0;
  }

  // Set to null under the map's lock when the manager is destroyed; OnHookMessage then ignores
  // whatever still arrives.
  CKTPFrameShadowManager* m_pManager;
  // The number of shadows sharing this hook, changed under the manager's m_lock. It starts at 1
  // for the shadow that caused the hook to be made.
  int m_nRef = 1;
};

// ---------------------------------------------------------------------------
// The hidden window that hears of session changes.

class CKTPFrameShadowManager::CWtsEventListener : public CWnd {
 public:
  explicit CWtsEventListener(CKTPFrameShadowManager* pManager) : m_pManager(pManager) {}
  ~CWtsEventListener() override { Unregister(); }

  // Does nothing when already registered. Each failure leaves the listener without a registration,
  // and shadows then work without session events.
  void Register() {
    if (m_bRegistered) return;
    // The notification exists from Windows XP on.
    if (!m_pManager->GetSystemVersion()->IsWinXPOrGreater()) return;
    const CKTPFrameShadowSystem& system = KTPFrameShadowSystem();
    // Both functions are required up front, so that a registration is not made without the means
    // to undo it.
    if (!system.pfnWTSRegisterSessionNotification || !system.pfnWTSUnRegisterSessionNotification) return;
    // The window is created without WS_VISIBLE and belongs to the calling thread, which must pump
    // messages for session changes to arrive.
    if (!m_hWnd && !CreateEx(0, AfxRegisterWndClass(0), L"CKTPFrameShadowManager::CWtsEventListener", WS_POPUP, -100,
                             -100, -50, -50, nullptr, nullptr))
      return;
    if (!system.pfnWTSRegisterSessionNotification(m_hWnd, NOTIFY_FOR_THIS_SESSION)) {
      // Without a registration the window has no use; destroying it also makes
      // GetSessionListenerWindow return null again.
      DestroyWindow();
      return;
    }
    m_bRegistered = TRUE;
  }

  void Unregister() {
    if (!m_hWnd) return;
    const CKTPFrameShadowSystem& system = KTPFrameShadowSystem();
    // The registration is withdrawn while the window handle is still valid, hence before the
    // window is destroyed or detached.
    if (m_bRegistered && system.pfnWTSUnRegisterSessionNotification)
      system.pfnWTSUnRegisterSessionNotification(m_hWnd);
    m_bRegistered = FALSE;
    // The window belongs to the thread that made the first shadow; from
    // another thread it can only be asked to close.
    if (::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId())
      DestroyWindow();
    else
      ::PostMessageW(Detach(), WM_CLOSE, 0, 0);
  }

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message != WM_WTSSESSION_CHANGE) return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    switch (wParam) {
      // The session now shows on a remote terminal, or on the console again.
      case WTS_REMOTE_CONNECT: m_pManager->OnSessionChange(TRUE, TRUE); break;
      // These three all clear the remote flag. When a remote disconnect is followed by a console
      // connect, the first does the work and the second ends at OnSessionChange's comparison, as
      // the flag is already FALSE.
      case WTS_CONSOLE_CONNECT:
      case WTS_CONSOLE_DISCONNECT:
      case WTS_REMOTE_DISCONNECT: m_pManager->OnSessionChange(FALSE, TRUE); break;
      default: break;
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }

  CKTPFrameShadowManager* m_pManager;
  BOOL m_bRegistered = FALSE;
};

// ---------------------------------------------------------------------------

CKTPFrameShadowManager::CKTPFrameShadowManager() {
  // The flag must be read before ComputeState, which depends on it. With the default options
  // (0x08) a remote session starts in state 6, faint and click-through, and a local one in state
  // 0.
  m_bRemoteSession = ::GetSystemMetrics(SM_REMOTESESSION) != 0;
  m_nState = ComputeState();
  m_pSessionListener = new CWtsEventListener(this);
}

CKTPFrameShadowManager::~CKTPFrameShadowManager() {
  // Nothing may be left pointing at the manager: every shadow still mapped
  // goes (with its observer entry), and so does every thread's hook.
  std::vector<std::pair<HWND, CKTPFrameShadow*>> shadows;
  std::vector<CFrameShadowHook*> hooks;
  {
    CKTPSpinLockGuard guard(m_lock);
    // The entries are copied out and the maps emptied under the lock, so that a ForgetShadow call
    // made while a window is being destroyed finds no entry and does not arrange a second release.
    shadows.assign(m_mapShadows.begin(), m_mapShadows.end());
    m_mapShadows.clear();
    for (auto& entry : m_mapHooks) {
      entry.second->m_pManager = nullptr;
      hooks.push_back(entry.second);
    }
    m_mapHooks.clear();
  }
  // The hooks come off before the shadows go, and their manager pointers are already null, so the
  // messages caused by the teardown are not handled here.
  for (CFrameShadowHook* pHook : hooks) CKTPHookManager::RemoveAll(pHook);
  for (auto& entry : shadows) {
    CKTPFrameShadow* pShadow = entry.second;
    // Observers that keep a shadow (the frame hooks) forget it now.
    NotifyObserversLocked(&IKTPFrameShadowManagerEvents::OnFrameShadowDestroyed, entry.first, pShadow);
    // Cut loose only after the observers were told, and before disposal, because a shadow on
    // another thread may close after this manager is gone.
    pShadow->DetachFromManager();
    DisposeShadow(pShadow);
  }
  // The listener's destructor withdraws the session registration and closes its window.
  delete m_pSessionListener;
  m_pSessionListener = nullptr;
}

// The caller must have taken the shadow off the map already. Exactly one reference is given up,
// either here or later by the shadow's window.
void CKTPFrameShadowManager::DisposeShadow(CKTPFrameShadow* pShadow) {
  // The map's reference goes once the window is gone: at once on the
  // window's own thread, else when the window has closed on its thread.
  if (::IsWindow(pShadow->GetSafeHwnd())) {
    if (::GetWindowThreadProcessId(pShadow->GetSafeHwnd(), nullptr) == ::GetCurrentThreadId()) {
      pShadow->DestroyWindow();
    } else {
      // Set before the message is posted: the other thread could otherwise close the window before
      // seeing the flag, and the reference would never be released.
      pShadow->m_bReleaseOnNcDestroy = TRUE;
      ::PostMessageW(pShadow->GetSafeHwnd(), WM_CLOSE, 0, 0);
      // The reference now belongs to the closing window, so the release below must be skipped.
      return;
    }
  }
  pShadow->InternalRelease();
}

CKTPFrameShadow* CKTPFrameShadowManager::EnableShadow(CWnd* pFrame, COLORREF clrShadow, int nSize, int nCorner,
                                                      int nOffsetX, int nOffsetY, BYTE nAlpha) {
  return EnableShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr, clrShadow, nSize, nCorner, nOffsetX, nOffsetY,
                      nAlpha);
}

CKTPFrameShadow* CKTPFrameShadowManager::EnableShadow(HWND hFrame, COLORREF clrShadow, int nSize, int nCorner,
                                                      int nOffsetX, int nOffsetY, BYTE nAlpha) {
  if (!hFrame || !::IsWindow(hFrame)) return nullptr;
  // Tested before the lock is taken. State 7, which the Off option gives, contains the no-shadows
  // bit and ends here even for a frame that already has a shadow.
  if (!KTPFrameShadowSystem().pfnUpdateLayeredWindow || (m_nState & ktpFrameShadowStateNoShadows)) return nullptr;

  // Held to the end, so two threads cannot both make a shadow for one frame. The lock is
  // recursive, which lets AttachHook take it again. The observer list's lock is taken inside this
  // one further down, so code holding the list's lock must not wait for this one.
  CKTPSpinLockGuard guard(m_lock);
  auto it = m_mapShadows.find(hFrame);
  if (it != m_mapShadows.end()) return it->second;

  // Starts with one reference. It becomes the map's when the shadow is entered below, or is
  // released when Create fails.
  CKTPFrameShadow* pShadow = new CKTPFrameShadow(hFrame, this);
  if (nAlpha == 0) nAlpha = m_nDefaultAlpha;
  // The offsets are replaced only as a pair: (0, 0) and (-3, -2) take both defaults, while (5, 0)
  // and (5, -2) are kept as passed.
  if (nOffsetX <= 0 && nOffsetY <= 0) {
    nOffsetX = m_nDefaultOffsetX;
    nOffsetY = m_nDefaultOffsetY;
  }
  if (nCorner == 0) nCorner = m_nDefaultCorner;
  if (nSize == 0) nSize = m_nDefaultSize;
  if (clrShadow == static_cast<COLORREF>(-1)) clrShadow = m_clrDefault;

  if (!pShadow->Create(clrShadow, nSize, nCorner, nOffsetX, nOffsetY, nAlpha)) {
    pShadow->InternalRelease();
    return nullptr;
  }
  if (!m_arrBlendFactors.IsEmpty())
    pShadow->SetGradient(static_cast<int>(m_arrBlendFactors.GetSize()), m_arrBlendFactors.GetData(),
                         m_arrBlendPositions.GetData());
  m_mapShadows[hFrame] = pShadow;
  AttachHook(pShadow->m_dwThreadId);
  // Only the change from no shadow to one starts the session listener, so its window is created on
  // the thread of this call.
  if (m_mapShadows.size() == 1 && m_pSessionListener) m_pSessionListener->Register();
  // The entry is already in the map, so an observer that calls FindShadow for the frame gets this
  // shadow.
  NotifyObserversLocked(&IKTPFrameShadowManagerEvents::OnFrameShadowCreated, hFrame, pShadow);
  return pShadow;
}

// Finds the shadow, tells the observers with the map unlocked, then looks again before erasing. A
// frame without a shadow, or a null handle, returns quietly.
void CKTPFrameShadowManager::RemoveShadow(HWND hFrame) {
  CKTPFrameShadow* pShadow = nullptr;
  {
    CKTPSpinLockGuard guard(m_lock);
    auto it = m_mapShadows.find(hFrame);
    if (it == m_mapShadows.end()) return;
    pShadow = it->second;
  }
  {
    // Observers and the disposal below may release the map's reference; this one keeps pShadow
    // usable to the end of the block.
    CFrameShadowHold hold(pShadow);
    NotifyObserversLocked(&IKTPFrameShadowManagerEvents::OnFrameShadowDestroyed, hFrame, pShadow);
    {
      CKTPSpinLockGuard guard(m_lock);
      // An observer may have removed it meanwhile.
      auto it = m_mapShadows.find(hFrame);
      // Comparing the pointer as well covers an observer that removed this shadow and enabled a
      // new one for the same frame: the new one is left alone.
      if (it == m_mapShadows.end() || it->second != pShadow) return;
      // Erased before the window is destroyed, so a ForgetShadow reached from that destruction
      // returns at its first check and observers are not told twice.
      m_mapShadows.erase(it);
      DetachHook(pShadow->m_dwThreadId);
    }
    DisposeShadow(pShadow);
  }
  if (GetShadowCount() == 0 && m_pSessionListener) m_pSessionListener->Unregister();
}

void CKTPFrameShadowManager::RemoveShadow(CWnd* pFrame) { RemoveShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr); }

void CKTPFrameShadowManager::ForgetShadow(CKTPFrameShadow* pShadow) {
  const HWND hFrame = pShadow->GetFrameHwnd();
  {
    CKTPSpinLockGuard guard(m_lock);
    auto it = m_mapShadows.find(hFrame);
    // A shadow already taken off by RemoveShadow or the destructor ends here, without a second
    // notice or release.
    if (it == m_mapShadows.end() || it->second != pShadow) return;
  }
  NotifyObserversLocked(&IKTPFrameShadowManagerEvents::OnFrameShadowDestroyed, hFrame, pShadow);
  {
    CKTPSpinLockGuard guard(m_lock);
    auto it = m_mapShadows.find(hFrame);
    // Checked again because the observers ran with the map unlocked and may have changed it.
    if (it == m_mapShadows.end() || it->second != pShadow) return;
    m_mapShadows.erase(it);
    DetachHook(pShadow->m_dwThreadId);
  }
  // The map's reference now goes when the window is gone.
  pShadow->m_bReleaseOnNcDestroy = TRUE;
  if (GetShadowCount() == 0 && m_pSessionListener) m_pSessionListener->Unregister();
}

CKTPFrameShadow* CKTPFrameShadowManager::FindShadow(HWND hFrame) const {
  if (!hFrame) return nullptr;
  CKTPSpinLockGuard guard(m_lock);
  auto it = m_mapShadows.find(hFrame);
  return it == m_mapShadows.end() ? nullptr : it->second;
}

CKTPFrameShadow* CKTPFrameShadowManager::FindShadow(CWnd* pFrame) const {
  return FindShadow(pFrame ? pFrame->GetSafeHwnd() : nullptr);
}

// No capacity is passed, so each buffer must have room for the whole blend. Calling with two nulls
// first gives the length to allocate.
int CKTPFrameShadowManager::GetBlend(float* pFactors, float* pPositions) const {
  const INT_PTR nCount = m_arrBlendFactors.GetSize();
  for (INT_PTR i = 0; i < nCount; ++i) {
    if (pFactors) pFactors[i] = m_arrBlendFactors[i];
    if (pPositions) pPositions[i] = m_arrBlendPositions[i];
  }
  return static_cast<int>(nCount);
}

void CKTPFrameShadowManager::SetBlend(int nCount, const float* pFactors, const float* pPositions) {
  // The old blend is dropped before the arguments are checked, so a count of 0 or less or a null
  // array clears it. Both arrays are filled together and keep equal lengths, which GetBlend relies
  // on.
  m_arrBlendFactors.RemoveAll();
  m_arrBlendPositions.RemoveAll();
  if (nCount <= 0 || !pFactors || !pPositions) return;
  for (int i = 0; i < nCount; ++i) {
    m_arrBlendFactors.Add(pFactors[i]);
    m_arrBlendPositions.Add(pPositions[i]);
  }
}

void CKTPFrameShadowManager::SetOptions(int nOptions) {
  {
    CKTPExclusiveLockGuard guard(*this);
    m_nOptions = nOptions;
  }
  // Called after the guard has gone, as ChangeState takes the same lock itself. In a local
  // session, going from option 0x08 to 0x10 gives state 0 both times, so nobody is notified.
  ChangeState(ComputeState());
}

void CKTPFrameShadowManager::SetDefaults(COLORREF clrShadow, int nSize, int nCorner, int nOffsetX, int nOffsetY,
                                         BYTE nAlpha) {
  m_clrDefault = clrShadow;
  m_nDefaultSize = nSize;
  m_nDefaultCorner = nCorner;
  m_nDefaultOffsetX = nOffsetX;
  m_nDefaultOffsetY = nOffsetY;
  m_nDefaultAlpha = nAlpha;
}

int CKTPFrameShadowManager::ComputeState() const {
  // 7 is all three state bits: no shadows (1), faint (2) and click-through (4).
  if (m_nOptions & ktpFrameShadowOptionOff) return 7;
  // These two options have the same values as their state bits (2 and 4), so masking is enough;
  // the two enums must stay aligned.
  int nState = m_nOptions & (ktpFrameShadowOptionFaint | ktpFrameShadowOptionClickThrough);
  if (m_bRemoteSession) {
    // Hidden wins when both remote options are set. Options 0x18 give 6 in a remote session, 0x10
    // alone gives 2, and 0x14 gives 6 because click-through was copied above.
    if (m_nOptions & ktpFrameShadowOptionRemoteHidden)
      nState = ktpFrameShadowStateFaint | ktpFrameShadowStateClickThrough;
    else if (m_nOptions & ktpFrameShadowOptionRemoteFaint)
      nState |= ktpFrameShadowStateFaint;
  }
  return nState;
}

void CKTPFrameShadowManager::ChangeState(int nNewState) {
  int nOldState = 0;
  {
    // The state changes and the observers hear of it in one hold of the
    // list's lock: two threads changing it are told in order, and a UI
    // thread making or removing a shadow meanwhile waits for the pass.
    CKTPExclusiveLockGuard guard(*this);
    nOldState = m_nState;
    // An unchanged state ends here, so neither observers nor shadows are called.
    if (nOldState == nNewState) return;
    m_nState = nNewState;
    NotifyObservers(&IKTPFrameShadowManagerEvents::OnFrameShadowStateChanged, nOldState, nNewState);
  }
  // The shadows' windows follow outside every lock, each on its own thread
  // (one of another thread is posted to): a shadow's window work sends its
  // thread's hook through the map's lock, which a UI thread making a shadow
  // holds while it waits for the list.
  const std::vector<CKTPFrameShadow*> shadows = ReferencedShadows();
  for (CKTPFrameShadow* pShadow : shadows) {
    pShadow->OnManagerStateChanged(nOldState, nNewState);
    pShadow->InternalRelease();
  }
}

std::vector<CKTPFrameShadow*> CKTPFrameShadowManager::ReferencedShadows() {
  std::vector<CKTPFrameShadow*> shadows;
  CKTPSpinLockGuard guard(m_lock);
  shadows.reserve(m_mapShadows.size());
  for (auto& entry : m_mapShadows) {
    // Referenced while the lock still protects the entry; a shadow removed by another thread
    // afterwards stays alive until the caller's InternalRelease.
    entry.second->InternalAddRef();
    shadows.push_back(entry.second);
  }
  return shadows;
}

void CKTPFrameShadowManager::OnSessionChange(BOOL bRemoteSession, BOOL bRefresh) {
  {
    CKTPExclusiveLockGuard guard(*this);
    // The negations compare truth values, so differing nonzero BOOLs count as equal. A repeated
    // event stops here and does not refresh either.
    if (!bRemoteSession == !m_bRemoteSession) return;
    m_bRemoteSession = bRemoteSession ? TRUE : FALSE;
  }
  ChangeState(ComputeState());
  // The state is already updated by now. A caller that finds m_nRefreshing at 1 returns without
  // waiting and leaves the re-placing to the pass under way.
  if (!bRefresh) return;
  // One refresh at a time, whichever thread asks.
  if (::InterlockedExchange(&m_nRefreshing, 1) != 0) return;
  const std::vector<CKTPFrameShadow*> shadows = ReferencedShadows();
  for (CKTPFrameShadow* pShadow : shadows) {
    pShadow->UpdatePositionOnOwnThread();
    pShadow->InternalRelease();
  }
  ::InterlockedExchange(&m_nRefreshing, 0);
}

CKTPSystemVersion* CKTPFrameShadowManager::GetSystemVersion() const {
  return m_pSystemVersion ? m_pSystemVersion : KTPSystemVersion();
}

int CKTPFrameShadowManager::GetShadowCount() const {
  CKTPSpinLockGuard guard(m_lock);
  return static_cast<int>(m_mapShadows.size());
}

int CKTPFrameShadowManager::GetThreadHookCount(DWORD dwThreadId) const {
  CKTPSpinLockGuard guard(m_lock);
  auto it = m_mapHooks.find(dwThreadId);
  return it == m_mapHooks.end() ? 0 : it->second->m_nRef;
}

int CKTPFrameShadowManager::GetHookCount() const {
  CKTPSpinLockGuard guard(m_lock);
  return static_cast<int>(m_mapHooks.size());
}

HWND CKTPFrameShadowManager::GetSessionListenerWindow() const {
  return m_pSessionListener ? m_pSessionListener->GetSafeHwnd() : nullptr;
}

// Threads share one hook between their shadows: three shadows on a thread bring m_nRef to 3, and
// the third DetachHook takes the hook off.
void CKTPFrameShadowManager::AttachHook(DWORD dwThreadId) {
  CKTPSpinLockGuard guard(m_lock);
  auto it = m_mapHooks.find(dwThreadId);
  if (it != m_mapHooks.end()) {
    ++it->second->m_nRef;
    return;
  }
  CFrameShadowHook* pHook = new CFrameShadowHook(this);
  // This hook type runs after the window procedure, so the frame has already taken on its new
  // place or style. If the hook cannot be set, no entry is made and DetachHook later finds nothing
  // to do.
  if (!KTPHookManager()->SetThreadHook(WH_CALLWNDPROCRET, pHook, dwThreadId)) {
    delete pHook;
    return;
  }
  m_mapHooks[dwThreadId] = pHook;
}

void CKTPFrameShadowManager::DetachHook(DWORD dwThreadId) {
  CFrameShadowHook* pHook = nullptr;
  {
    CKTPSpinLockGuard guard(m_lock);
    auto it = m_mapHooks.find(dwThreadId);
    // The count is lowered inside the condition, and only when the thread has an entry; a result
    // above 0 means other shadows still need the hook.
    if (it == m_mapHooks.end() || --it->second->m_nRef > 0) return;
    pHook = it->second;
    m_mapHooks.erase(it);
  }
  // The hook manager deletes it.
  CKTPHookManager::RemoveAll(pHook);
}

void CKTPFrameShadowManager::OnFrameMessage(const CWPRETSTRUCT& msg) {
  // The hook sees all messages sent to the thread's windows, so the unwanted ones are dropped
  // before the lock and the map search.
  switch (msg.message) {
    case WM_DESTROY:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGED:
    case WM_NCPAINT:
      break;
    default:
      return;
  }
  CKTPFrameShadow* pShadow = nullptr;
  {
    CKTPSpinLockGuard guard(m_lock);
    auto it = m_mapShadows.find(msg.hwnd);
    if (it == m_mapShadows.end()) return;
    pShadow = it->second;
    // The reference is taken under the lock, then handed over: the hold adds its own before this
    // one is released, so the count does not fall to what the map alone holds.
    pShadow->InternalAddRef();
  }
  CFrameShadowHold hold(pShadow);
  pShadow->InternalRelease();

  switch (msg.message) {
    case WM_DESTROY:
      // This may take off the thread's last hook and delete the hook object that called here. The
      // shadow itself lasts until the hold goes.
      RemoveShadow(msg.hwnd);
      break;
    case WM_SHOWWINDOW:
      if (msg.wParam)
        pShadow->Show();
      else
        pShadow->Hide();
      break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
      const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(msg.lParam);
      // The flags tell whether this change shows or hides the frame. A plain move or resize
      // carries neither and goes straight to UpdatePosition, which also runs after Show and Hide.
      if (pPos && (pPos->flags & SWP_SHOWWINDOW))
        pShadow->Show();
      else if (pPos && (pPos->flags & SWP_HIDEWINDOW))
        pShadow->Hide();
      pShadow->UpdatePosition();
      break;
    }
    case WM_STYLECHANGED:
      // GWL_STYLE is negative while wParam is unsigned, hence the cast. Changes of the extended
      // style arrive with GWL_EXSTYLE and are ignored.
      if (static_cast<int>(msg.wParam) == GWL_STYLE && msg.lParam) {
        const STYLESTRUCT* pStyle = reinterpret_cast<const STYLESTRUCT*>(msg.lParam);
        pShadow->OnFrameStyleChanged(pStyle->styleOld, pStyle->styleNew);
      }
      break;
    case WM_NCPAINT:
      // Non-client painting of a frame that still counts as minimized starts the shadow's restore
      // timer; other frames need nothing here.
      if (pShadow->IsFrameMinimized()) pShadow->StartRestoreTimer();
      break;
    default:
      break;
  }
}

namespace {
CKTPSingleton<CKTPFrameShadowManager>& FrameShadowManagerHolder() {
  // The hook manager is made first, so that it outlives this manager, whose
  // destructor takes its hooks off.
  static CKTPSingleton<CKTPFrameShadowManager> holder([] { KTPHookManager(); });
  return holder;
}
}  // namespace

CKTPFrameShadowManager* KTPFrameShadowManager() { return FrameShadowManagerHolder().GetInstance(); }
