#pragma once
// What the flat look's pixel tests share: a canvas on paper no look paints
// with, a look whose every colour-table entry has a colour of its own (so
// each pixel names the entry it came from), bars without windows, and a
// small raster icon.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/bars/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/officexp/KTPCommandBarsOfficeXPTheme.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

namespace officexp_test {

// Paper no look paints with: every pixel that still has it was left alone.
constexpr COLORREF kPaper = RGB(1, 254, 3);
constexpr int kNone = -1;

// Entry i of the table gets a colour no other entry, the paper, black or
// white has.
inline COLORREF Distinct(int i) { return RGB(10 + i * 3, 200 - i * 3, 20 + (i * 53) % 200); }

// A top-down 32-bit DIB selected into its own memory DC, filled with the
// paper colour.
class Canvas {
 public:
  Canvas(int w, int h) : m_w(w), m_h(h) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateDIBSection(m_dc.m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    const uint32_t paper = (GetRValue(kPaper) << 16) | (GetGValue(kPaper) << 8) | GetBValue(kPaper);
    std::fill(m_pBits, m_pBits + static_cast<size_t>(w) * h, paper);
  }
  ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* DC() { return &m_dc; }
  COLORREF At(int x, int y) {
    ::GdiFlush();
    const uint32_t v = m_pBits[y * m_w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  std::vector<COLORREF> Pixels(const RECT& rc) {
    std::vector<COLORREF> v;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) v.push_back(At(x, y));
    return v;
  }
  // Pixels that are not paper, inside rc or anywhere.
  int Ink(const RECT& rc) {
    int n = 0;
    for (COLORREF c : Pixels(rc)) n += c != kPaper;
    return n;
  }
  int Ink() { return Ink(CRect(0, 0, m_w, m_h)); }
  // The bounding box of every pixel that is not paper (empty without any).
  CRect InkBox() {
    CRect rc(m_w, m_h, 0, 0);
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        if (At(x, y) != kPaper)
          rc = CRect(std::min<int>(rc.left, x), std::min<int>(rc.top, y), std::max<int>(rc.right, x + 1),
                     std::max<int>(rc.bottom, y + 1));
    return rc.IsRectEmpty() ? CRect(0, 0, 0, 0) : rc;
  }
  // Leaves the canvas, each pixel an nScale square, in the scratch folder.
  void Save(LPCWSTR lpszName, int nScale) {
    ::GdiFlush();
    testkit::Image image;
    image.width = m_w * nScale;
    image.height = m_h * nScale;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.pixels[static_cast<size_t>(y) * image.width + x] = m_pBits[(y / nScale) * m_w + x / nScale] | 0xFF000000u;
    testkit::writePng(image, testkit::makeScratchDir(L"themes_officexp") + L"\\" + lpszName);
  }
  int Count(const RECT& rc, COLORREF clr) {
    int n = 0;
    for (COLORREF c : Pixels(rc)) n += c == clr;
    return n;
  }

 private:
  int m_w, m_h;
  CDC m_dc;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_pBits = nullptr;
  HGDIOBJ m_old = nullptr;
};

using LookPtr = std::unique_ptr<CKTPCommandBarsOfficeXPTheme, void (*)(CKTPCommandBarsOfficeXPTheme*)>;

// A look of the test's own (not the current one), metrics refreshed and
// every colour distinct.
inline LookPtr MakeLook() {
  auto* p = new CKTPCommandBarsOfficeXPTheme();
  p->RefreshMetrics();
  for (int i = 0; i < KTP_PAINTMANAGER_COLORS; ++i) p->GetColorTableEntry(i).SetCustomValue(Distinct(i));
  return {p, [](CKTPCommandBarsOfficeXPTheme* q) { q->InternalRelease(); }};
}

// A bar without a window and the controls it owns.
class Bar {
 public:
  Bar(int nType, int nPosition, CKTPCommandBar* p = nullptr) : m_p(p ? p : new CKTPCommandBar()) {
    m_p->SetType(nType);
    m_p->m_barPosition = nPosition;
  }
  ~Bar() {
    for (CKTPControl* pControl : m_controls) {
      pControl->SetParent(nullptr);
      pControl->InternalRelease();
    }
    if (m_p->GetSafeHwnd()) m_p->DestroyWindow();
    m_p->InternalRelease();
  }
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

// A 16x16 raster icon without alpha: a dark 10x10 square at (3, 3), the
// rest transparent through the mask.
inline HICON MakeSquareIcon() {
  const int n = 16;
  const int nStride = (n * 3 + 3) & ~3;
  std::vector<uint8_t> bits24(static_cast<size_t>(n) * nStride, 0);
  std::vector<uint8_t> mask(n * n / 8, 0xFF);
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) {
      bits24[y * nStride + x * 3 + 2] = 0x80;  // dark red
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

struct IconHolder {
  IconHolder() : p(new CKTPImageManagerIcon(1, 16, 16, static_cast<CKTPImageManagerIconSet*>(nullptr))) {
    // Eligible for derived images, so that it gets a shadow.
    CKTPImageManagerIconHandle handle(MakeSquareIcon(), TRUE, FALSE);
    p->SetIcon(handle);
  }
  ~IconHolder() { p->InternalRelease(); }
  CKTPImageManagerIcon* p;
};

template <class T>
struct Held {
  explicit Held(T* p) : p(p) {}
  ~Held() { p->InternalRelease(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return p; }
  T* p;
};

// A field control on a tool bar, measured (which writes its label and
// button widths) and then drawn alone on paper.
template <class T>
struct Field {
  explicit Field(T* p) : bar(ktpBarTypeNormal, ktpBarTop), pControl(p) {
    pControl->SetCaption(L"Find");
    pControl->SetParent(bar.Get());
    pControl->SetRect(CRect(4, 4, 154, 26));
    pControl->SetRowRect(CRect(4, 4, 154, 26));
  }
  ~Field() {
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
  }
  Bar bar;
  T* pControl;
};

}  // namespace officexp_test
