/*
 * Routes animation waits, ticks and timers through whichever clock object is installed, falling
 * back on a default one that is built on first use and makes the system calls.
 */
#include "toolkit/commandbars/paint/KTPAnimationClock.h"

namespace {

CKTPAnimationClock* g_pClock = nullptr;

CKTPAnimationClock& RealClock() {
  static CKTPAnimationClock clock;
  return clock;
}

}  // namespace

void CKTPAnimationClock::Sleep(DWORD dwMilliseconds) { ::Sleep(dwMilliseconds); }

DWORD CKTPAnimationClock::GetTickCount() { return ::GetTickCount(); }

UINT_PTR CKTPAnimationClock::SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse) {
  return ::SetTimer(hWnd, nIDEvent, nElapse, nullptr);
}

BOOL CKTPAnimationClock::KillTimer(HWND hWnd, UINT_PTR nIDEvent) { return ::KillTimer(hWnd, nIDEvent); }

// An installed clock is not owned here, so it must outlive its installation.
CKTPAnimationClock* KTPAnimationClock() { return g_pClock ? g_pClock : &RealClock(); }

CKTPAnimationClock* KTPSetAnimationClock(CKTPAnimationClock* pClock) {
  CKTPAnimationClock* pPrevious = g_pClock;
  g_pClock = pClock;
  return pPrevious;
}
