#pragma once
// Parts the drawing tests of the command bars and of the looks build their
// scenes from: a bar without a window holding the controls a test places by
// hand, and a small raster icon.

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace commandbars_test {

// A bar without a window (or the given one) and the controls it owns.
class WindowlessBar {
 public:
  WindowlessBar(int nType, int nPosition, CKTPCommandBar* p = nullptr) : m_p(p ? p : new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
  }
  ~WindowlessBar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    if (m_p->GetSafeHwnd()) m_p->DestroyWindow();
    m_p->InternalRelease();
  }
  WindowlessBar(const WindowlessBar&) = delete;
  WindowlessBar& operator=(const WindowlessBar&) = delete;

  // A control of nType placed at rc (its row too), held by this object.
  template <class T = CKTPControl>
  T* Add(int nType, CRect rc, int nStyle = ktpButtonIcon) {
    T* pControl = new T();
    pControl->SetType(nType);
    pControl->SetStyle(nStyle);
    pControl->SetParent(m_p);
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    m_controls.push_back(pControl);
    return pControl;
  }
  CKTPControl* Add(CRect rc) { return Add(ktpControlButton, rc); }
  // A control in the bar's own collection (which holds it), laid out at
  // rc: the rows a bar without a window is measured by.
  CKTPControl* AddToRow(CRect rc) {
    CKTPControl* pControl = m_p->GetControls()->Add(ktpControlButton, 1);
    pControl->SetRect(rc);
    pControl->SetRowRect(rc);
    return pControl;
  }
  CKTPCommandBar* Get() const { return m_p; }

 private:
  CKTPCommandBar* m_p;
  std::vector<CKTPControl*> m_controls;
};

// A 16x16 raster icon without alpha: a dark red 10x10 square at (3, 3), the
// rest transparent through the mask.
inline HICON MakeSquareIcon() {
  const int n = 16;
  const int nStride = (n * 3 + 3) & ~3;
  std::vector<uint8_t> bits24(static_cast<size_t>(n) * nStride, 0);
  std::vector<uint8_t> mask(n * n / 8, 0xFF);
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) {
      bits24[y * nStride + x * 3 + 2] = 0x80;
      mask[(y * n + x) / 8] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
    }
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = n;
  bmi.bmiHeader.biHeight = -n;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  HDC hdc = ::GetDC(nullptr);
  HBITMAP hColour = ::CreateDIBitmap(hdc, &bmi.bmiHeader, CBM_INIT, bits24.data(), &bmi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hdc);
  HBITMAP hMask = ::CreateBitmap(n, n, 1, 1, mask.data());
  ICONINFO info{TRUE, 0, 0, hMask, hColour};
  HICON hIcon = ::CreateIconIndirect(&info);
  ::DeleteObject(hColour);
  ::DeleteObject(hMask);
  return hIcon;
}

}  // namespace commandbars_test
