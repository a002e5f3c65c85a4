/*
 * Keeps the skin's painted bars in step with the system's scroll state when a program calls the
 * scroll-bar functions. An exported hook runs its Impl function inside KTPBarrier; the Impl looks
 * up the hook's record by id, takes the system function from it and lets that do the real work.
 * The three setters hold the window's skin object through CSkinnedWindow from before the system
 * call until they return, and redraw through it. The getter calls the system first and takes its
 * locks afterwards, just to correct the drag position.
 */
#include "toolkit/skin/frame/KTPSkinScrollBarHooks.h"

#include <optional>

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

namespace {

constexpr int kHookSetScrollInfo = 97;
constexpr int kHookSetScrollPos = 98;
constexpr int kHookGetScrollInfo = 99;
constexpr int kHookEnableScrollBar = 100;

// The skin object of a window while a skin is enabled, held shared (after
// the manager's shared hold) for as long as this lives.
class CSkinnedWindow {
 public:
  CSkinnedWindow(const CKTPSkinManagerLegacyApiFunction* pFunction, HWND hWnd) {
    // An inactive hook leaves m_scope empty and m_pObject null, so Object() is null and the
    // callers keep to the system's behaviour.
    if (!KTPSkinHookIsActive(pFunction)) return;
    m_scope.emplace();
    if (!m_scope->IsEnabled()) return;
    m_pObject = m_scope->Manager()->Lookup(hWnd);
    if (m_pObject) m_pObject->GetLock().EnterRead();
  }
  ~CSkinnedWindow() {
    // The destructor body runs before the members are destroyed, so the object's lock is left
    // while m_scope still holds the manager.
    if (m_pObject) m_pObject->GetLock().LeaveRead();
  }
  // A copy would leave the read lock a second time.
  CSkinnedWindow(const CSkinnedWindow&) = delete;
  CSkinnedWindow& operator=(const CSkinnedWindow&) = delete;

  CKTPSkinObject* Object() const { return m_pObject; }
  // Redraws the skin's bar nIndex (0 horizontal, 1 vertical).
  void RedrawBar(int nIndex) const {
    // The cast gives null both for a missing object and for a skin object that is not a frame;
    // neither is drawn here.
    auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(m_pObject);
    if (!pFrame) return;
    const HWND hWnd = pFrame->GetHandle();
    if (!hWnd) return;
    if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) {
      // The object's geometry belongs to its window's thread.
      ::RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
      return;
    }
    pFrame->RedrawScrollBar(nIndex);
  }

 private:
  std::optional<CKTPSkinHookScope> m_scope;
  CKTPSkinObject* m_pObject = nullptr;
};

// Anything but SB_VERT becomes 0, SB_CTL included, so callers must sort out SB_CTL before they
// ask.
int BarIndex(int nBar) { return nBar == SB_VERT ? 1 : 0; }

}  // namespace

static int SetScrollInfoImpl(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookSetScrollInfo);
  if (!pFunction) return 0;
  const auto pfnSystem = pFunction->System<int(WINAPI*)(HWND, int, LPCSCROLLINFO, BOOL)>();
  CSkinnedWindow window(pFunction, hWnd);
  // SB_CTL goes to the system with its redraw flag intact, unlike in SetScrollPosImpl.
  if (!window.Object() || !bRedraw || (nBar != SB_HORZ && nBar != SB_VERT))
    return pfnSystem(hWnd, nBar, lpsi, bRedraw);
  const int nResult = pfnSystem(hWnd, nBar, lpsi, FALSE);
  window.RedrawBar(BarIndex(nBar));
  return nResult;
}

static int SetScrollPosImpl(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookSetScrollPos);
  if (!pFunction) return 0;
  const auto pfnSystem = pFunction->System<int(WINAPI*)(HWND, int, int, BOOL)>();
  CSkinnedWindow window(pFunction, hWnd);
  if (!window.Object()) return pfnSystem(hWnd, nBar, nPos, bRedraw);
  const int nResult = pfnSystem(hWnd, nBar, nPos, FALSE);
  if (bRedraw) {
    // The system call above ran without redraw for a control too, so without this the control
    // would not be told to repaint at its new position.
    if (nBar == SB_CTL)
      ::InvalidateRect(hWnd, nullptr, FALSE);
    else if (nBar == SB_HORZ || nBar == SB_VERT)
      window.RedrawBar(BarIndex(nBar));
  }
  return nResult;
}

static BOOL EnableScrollBarImpl(HWND hWnd, UINT wSBflags, UINT wArrows) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookEnableScrollBar);
  if (!pFunction) return FALSE;
  const auto pfnSystem = pFunction->System<BOOL(WINAPI*)(HWND, UINT, UINT)>();
  CSkinnedWindow window(pFunction, hWnd);
  const BOOL bResult = pfnSystem(hWnd, wSBflags, wArrows);
  if (window.Object()) {
    // The SB_ values are numbers, not bits: SB_HORZ is 0 and SB_BOTH is 3. They are compared
    // whole, since a bit test could not find SB_HORZ.
    if (wSBflags == SB_HORZ || wSBflags == SB_BOTH) window.RedrawBar(0);
    if (wSBflags == SB_VERT || wSBflags == SB_BOTH) window.RedrawBar(1);
  }
  return bResult;
}

static BOOL GetScrollInfoImpl(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookGetScrollInfo);
  if (!pFunction) return FALSE;
  // The system fills the structure first. The steps below replace nTrackPos alone, so any early
  // return still hands back the system's full answer.
  const BOOL bResult = pFunction->System<BOOL(WINAPI*)(HWND, int, LPSCROLLINFO)>()(hWnd, nBar, lpsi);
  if (!lpsi || !(lpsi->fMask & SIF_TRACKPOS) || !KTPSkinHookIsActive(pFunction)) return bResult;
  CKTPSkinHookScope scope;
  if (!scope.IsEnabled()) return bResult;
  auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(scope.Manager()->Lookup(hWnd));
  // Only a thumb drag has a position of its own; a press on an arrow or a
  // page keeps the system's answer.
  if (pFrame) {
    // The track pointer is fetched and followed under the object's shared lock, which is released
    // before the manager's hold in scope.
    CKTPSharedLockGuard guard(*pFrame);
    const KTP_SKINSCROLLBAR_TRACK* pTrack = pFrame->m_pSBTrack;
    if (pTrack && pTrack->bTrackThumb && pTrack->nBar == nBar) lpsi->nTrackPos = pTrack->nPosNew;
  }
  return bResult;
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

int WINAPI KTPSkinSetScrollInfoHook(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) {
  return KTPBarrier("SetScrollInfo", ktpBarrierRedirected, 0,
                    [&] { return SetScrollInfoImpl(hWnd, nBar, lpsi, bRedraw); });
}

int WINAPI KTPSkinSetScrollPosHook(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  return KTPBarrier("SetScrollPos", ktpBarrierRedirected, 0,
                    [&] { return SetScrollPosImpl(hWnd, nBar, nPos, bRedraw); });
}

BOOL WINAPI KTPSkinEnableScrollBarHook(HWND hWnd, UINT wSBflags, UINT wArrows) {
  return KTPBarrier("EnableScrollBar", ktpBarrierRedirected, FALSE,
                    [&] { return EnableScrollBarImpl(hWnd, wSBflags, wArrows); });
}

BOOL WINAPI KTPSkinGetScrollInfoHook(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
  return KTPBarrier("GetScrollInfo", ktpBarrierRedirected, FALSE, [&] { return GetScrollInfoImpl(hWnd, nBar, lpsi); });
}
