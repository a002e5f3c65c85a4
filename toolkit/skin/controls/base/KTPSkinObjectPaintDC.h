#pragma once
// The device context a skin object paints its WM_PAINT into.
//
// A WM_PAINT may carry a DC in wParam: a parent that paints its children
// into its own buffer (double buffering through WM_PRINTCLIENT-style calls,
// DrawThemeParentBackground) sends it so. The painting then goes into that
// DC and the window's update region is left as it is; otherwise the DC is
// the window's own, from BeginPaint, and the destructor ends the paint.
//
// The DC is read from the thread's record of the message being handled (both
// paths into a skin object keep it), and only when that record is this
// window's WM_PAINT. A BeginPaint that fails throws CResourceException.
// Lives on the window's thread for one handler.

#include <windows.h>

#include "platform/platform.h"

class CKTPSkinObject;

class CKTPSkinObjectPaintDC : public CDC {
 public:
  explicit CKTPSkinObjectPaintDC(CKTPSkinObject* pObject);
  ~CKTPSkinObjectPaintDC() override;
  CKTPSkinObjectPaintDC(const CKTPSkinObjectPaintDC&) = delete;
  CKTPSkinObjectPaintDC& operator=(const CKTPSkinObjectPaintDC&) = delete;

  // TRUE when the DC came with the message: nothing erased it, and what is
  // drawn lands in the sender's buffer, not on the screen.
  BOOL IsGivenDC() const { return m_bGiven; }

  HWND m_hWnd = nullptr;
  PAINTSTRUCT m_ps{};

 private:
  BOOL m_bGiven = FALSE;
};
