#pragma once
// What the animation tests share: a clock that never waits and keeps what
// the animations asked of it, and a 32-bit picture in memory.

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/paint/KTPAnimationClock.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace animation_test {

// Keeps every wait, timer and frame; the time stands still, so a fade step
// always has its whole delay left to wait.
class CRecordingClock : public CKTPAnimationClock {
 public:
  struct Frame {
    CRect rc;
    int nFrame;
    COLORREF clrProbe;  // the destination's pixel at m_ptProbe right after the frame
  };
  std::vector<DWORD> m_sleeps;
  std::vector<Frame> m_frames;
  int m_nTimersSet = 0;
  int m_nTimersKilled = 0;
  CPoint m_ptProbe{0, 0};

  void Sleep(DWORD dwMilliseconds) override { m_sleeps.push_back(dwMilliseconds); }
  DWORD GetTickCount() override { return 1000; }
  UINT_PTR SetTimer(HWND, UINT_PTR nIDEvent, UINT) override {
    ++m_nTimersSet;
    return nIDEvent;
  }
  BOOL KillTimer(HWND, UINT_PTR) override {
    ++m_nTimersKilled;
    return TRUE;
  }
  void OnFrame(CDC* pDest, const CRect& rcFrame, int nFrame) override {
    m_frames.push_back(Frame{rcFrame, nFrame, ::GetPixel(pDest->GetSafeHdc(), m_ptProbe.x, m_ptProbe.y)});
  }
};

// A top-down 32-bit DIB selected into its own memory DC, black and clear.
class CPicture : public commandbars_test::Canvas {
 public:
  CPicture(int w, int h) : commandbars_test::Canvas(w, h, RGB(0, 0, 0)) {}
  uint32_t& Pixel(int x, int y) { return Bits()[y * m_w + x]; }
  std::vector<uint32_t> Copy() {
    const uint32_t* pBits = Bits();
    return std::vector<uint32_t>(pBits, pBits + static_cast<size_t>(m_w) * m_h);
  }
};

// One channel of the fades' mix.
inline int Mix(int nFrom, int nTo, int nAlpha) { return (nFrom * (255 - nAlpha) + nTo * nAlpha) >> 8; }
inline COLORREF MixColor(COLORREF clrFrom, COLORREF clrTo, int nAlpha) {
  return RGB(Mix(GetRValue(clrFrom), GetRValue(clrTo), nAlpha), Mix(GetGValue(clrFrom), GetGValue(clrTo), nAlpha),
             Mix(GetBValue(clrFrom), GetBValue(clrTo), nAlpha));
}

}  // namespace animation_test
