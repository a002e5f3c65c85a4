#pragma once
// The off-screen picture a button paints into before one copy to the
// screen: a 32-bit DIB section with its memory DC, kept between paints and
// made again only when the button's size changes. A DIB is drawn into by
// the system's own code in the process; a bitmap compatible with the screen
// may live in the display server, where every line and letter is a round
// trip. Owned by one button, used on its UI thread.

#include <windows.h>

#include "platform/platform.h"

class CKTPButtonPaintBuffer {
 public:
  CKTPButtonPaintBuffer() = default;
  ~CKTPButtonPaintBuffer() { Release(); }
  CKTPButtonPaintBuffer(const CKTPButtonPaintBuffer&) = delete;
  CKTPButtonPaintBuffer& operator=(const CKTPButtonPaintBuffer&) = delete;

  // A memory DC of size sz, with the layout of hDest; null when none can be made.
  CDC* Prepare(HDC hDest, CSize sz);
  void Release();

 private:
  CDC m_dc;  // attached to the memory DC while there is one
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  CSize m_size;
};
