#pragma once
// A top-down 32-bit DIB selected into its own memory DC, filled with a paper
// colour no look paints with, so every pixel that still has it was left
// alone. The command bars' drawing tests read it back by pixel.

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/testkit.h"

namespace commandbars_test {

class Canvas {
 public:
  Canvas(int w, int h, COLORREF clrPaper, BOOL bMirrored = FALSE) : m_w(w), m_h(h), m_clrPaper(clrPaper) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateDIBSection(m_dc.m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    if (bMirrored) ::SetLayout(m_dc.m_hDC, LAYOUT_RTL);
    Clear();
  }
  virtual ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* DC() { return &m_dc; }
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  COLORREF Paper() const { return m_clrPaper; }
  // Paper everywhere, alpha bytes 0.
  void Clear() {
    ::GdiFlush();
    const uint32_t paper = (GetRValue(m_clrPaper) << 16) | (GetGValue(m_clrPaper) << 8) | GetBValue(m_clrPaper);
    std::fill(m_pBits, m_pBits + static_cast<size_t>(m_w) * m_h, paper);
  }
  uint32_t* Bits() {
    ::GdiFlush();
    return m_pBits;
  }
  // The pixel at (x, y) of the bitmap (not mirrored by the DC's layout).
  COLORREF At(int x, int y) {
    const uint32_t v = Bits()[y * m_w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  BYTE AlphaAt(int x, int y) { return static_cast<BYTE>(Bits()[y * m_w + x] >> 24); }
  bool IsInk(int x, int y) { return At(x, y) != m_clrPaper; }
  // Pixels inside rc (bitmap coordinates) that are not paper.
  int Ink(const RECT& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += IsInk(x, y);
    return n;
  }
  int Ink() { return Ink(CRect(0, 0, m_w, m_h)); }
  // The colours inside rc, row by row.
  std::vector<COLORREF> Pixels(const RECT& rc) {
    std::vector<COLORREF> v;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) v.push_back(At(x, y));
    return v;
  }
  // The bounding box of every pixel that is not paper (empty without any).
  CRect InkBox() {
    CRect rc(m_w, m_h, 0, 0);
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        if (IsInk(x, y))
          rc = CRect(std::min<int>(rc.left, x), std::min<int>(rc.top, y), std::max<int>(rc.right, x + 1),
                     std::max<int>(rc.bottom, y + 1));
    return rc.IsRectEmpty() ? CRect(0, 0, 0, 0) : rc;
  }
  // Pixels inside rc (bitmap coordinates) of exactly clr.
  int Count(const RECT& rc, COLORREF clr) {
    int n = 0;
    for (COLORREF c : Pixels(rc)) n += c == clr;
    return n;
  }
  // The first pixel where two canvases of one size differ, or (-1, -1).
  CPoint FirstDifference(Canvas& other) {
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        if (At(x, y) != other.At(x, y)) return CPoint(x, y);
    return CPoint(-1, -1);
  }
  // Leaves the canvas, each pixel an nScale square, as lpszName in the
  // scratch folder lpszFolder.
  // How near the nearest pixel of rc comes to clr: the largest difference
  // of one channel (0: the colour is there). Smoothed text reaches its
  // colour only in its fullest pixels.
  int NearestTo(const RECT& rc, COLORREF clr) {
    int nNearest = 255;
    for (COLORREF c : Pixels(rc)) {
      const int d = std::max({std::abs(GetRValue(c) - GetRValue(clr)), std::abs(GetGValue(c) - GetGValue(clr)),
                              std::abs(GetBValue(c) - GetBValue(clr))});
      nNearest = std::min(nNearest, d);
    }
    return nNearest;
  }
  void Save(LPCWSTR lpszFolder, LPCWSTR lpszName, int nScale) {
    testkit::writePng(Enlarged(nScale), testkit::makeScratchDir(lpszFolder) + L"\\" + lpszName);
  }
  // Each pixel as an nScale square with full alpha, for a person to look at.
  testkit::Image Enlarged(int nScale) {
    const uint32_t* pBits = Bits();
    testkit::Image image;
    image.width = m_w * nScale;
    image.height = m_h * nScale;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.pixels[static_cast<size_t>(y) * image.width + x] = pBits[(y / nScale) * m_w + x / nScale] | 0xFF000000u;
    return image;
  }

 protected:
  int m_w, m_h;
  COLORREF m_clrPaper;
  CDC m_dc;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_pBits = nullptr;
  HGDIOBJ m_old = nullptr;
};

}  // namespace commandbars_test
