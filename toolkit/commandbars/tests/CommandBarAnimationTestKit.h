#pragma once
// What the animation tests share: a clock that never waits and keeps what
// the animations asked of it, and a 32-bit picture in memory.

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/paint/KTPAnimationClock.h"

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

// A top-down 32-bit DIB selected into its own memory DC.
class CPicture {
 public:
  CPicture(int w, int h) : m_w(w), m_h(h) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc.CreateCompatibleDC(nullptr);
    m_hBitmap = ::CreateDIBSection(m_dc.m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_hOld = ::SelectObject(m_dc.m_hDC, m_hBitmap);
  }
  ~CPicture() {
    ::SelectObject(m_dc.m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
  }
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  CDC* DC() { return &m_dc; }
  uint32_t* Bits() {
    ::GdiFlush();
    return m_pBits;
  }
  uint32_t& Pixel(int x, int y) { return Bits()[y * m_w + x]; }
  COLORREF At(int x, int y) {
    const uint32_t v = Pixel(x, y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  std::vector<uint32_t> Copy() {
    return std::vector<uint32_t>(Bits(), Bits() + static_cast<size_t>(m_w) * m_h);
  }
  int Width() const { return m_w; }
  int Height() const { return m_h; }

 private:
  int m_w, m_h;
  CDC m_dc;
  HBITMAP m_hBitmap = nullptr;
  uint32_t* m_pBits = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

// One channel of the fades' mix.
inline int Mix(int nFrom, int nTo, int nAlpha) { return (nFrom * (255 - nAlpha) + nTo * nAlpha) >> 8; }
inline COLORREF MixColor(COLORREF clrFrom, COLORREF clrTo, int nAlpha) {
  return RGB(Mix(GetRValue(clrFrom), GetRValue(clrTo), nAlpha), Mix(GetGValue(clrFrom), GetGValue(clrTo), nAlpha),
             Mix(GetBValue(clrFrom), GetBValue(clrTo), nAlpha));
}

}  // namespace animation_test
