#pragma once
// The waits, the clock, the timers and the frames of the command bars'
// animations (popup slide, unroll, fade and menu expansion; the bars'
// cross-fades) go through one replaceable object. A host that wants to see
// each frame an animation puts on its destination (a picture gallery, a test
// counting frames) installs its own, usually one that does not wait; the
// default makes the real system calls. Used on the user-interface thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPAnimationClock {
 public:
  CKTPAnimationClock() = default;
  virtual ~CKTPAnimationClock() = default;
  CKTPAnimationClock(const CKTPAnimationClock&) = delete;
  CKTPAnimationClock& operator=(const CKTPAnimationClock&) = delete;

  virtual void Sleep(DWORD dwMilliseconds);
  virtual DWORD GetTickCount();
  virtual UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT nElapse);
  virtual BOOL KillTimer(HWND hWnd, UINT_PTR nIDEvent);
  // Called right after an animation drew frame nFrame (from 1) on pDest;
  // rcFrame is the part of pDest that frame wrote.
  virtual void OnFrame(CDC* /*pDest*/, const CRect& /*rcFrame*/, int /*nFrame*/) {}
};

// The clock animations use now.
CKTPAnimationClock* KTPAnimationClock();
// Installs pClock (null: the real one) and answers the one it replaced.
CKTPAnimationClock* KTPSetAnimationClock(CKTPAnimationClock* pClock);

// Installs a clock for its own lifetime and puts the previous one back.
class CKTPAnimationClockScope {
 public:
  explicit CKTPAnimationClockScope(CKTPAnimationClock* pClock) : m_pPrevious(KTPSetAnimationClock(pClock)) {}
  ~CKTPAnimationClockScope() { KTPSetAnimationClock(m_pPrevious); }
  CKTPAnimationClockScope(const CKTPAnimationClockScope&) = delete;
  CKTPAnimationClockScope& operator=(const CKTPAnimationClockScope&) = delete;

 private:
  CKTPAnimationClock* m_pPrevious;
};
