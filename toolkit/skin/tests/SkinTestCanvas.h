#pragma once
// What the skin drawing tests draw into and draw from: a 32-bit canvas whose
// pixels a test reads back, and PNG strips of flat colours built in code.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/tests/images/PngFixture.h"

namespace skintest {

// The fill of a new canvas: where a test reads it back, nothing was drawn.
constexpr COLORREF kBackground = RGB(1, 2, 3);

// A top-down 32-bit DIB section selected into a memory DC.
class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = kBackground) : m_width(width), m_height(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
    m_dc.CreateCompatibleDC(nullptr);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    Fill(fill);
  }
  ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    m_dc.DeleteDC();
    ::DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* DC() { return &m_dc; }
  void Fill(COLORREF clr) {
    ::GdiFlush();
    for (int i = 0; i < m_width * m_height; ++i)
      m_bits[i] = GetBValue(clr) | GetGValue(clr) << 8 | GetRValue(clr) << 16;
  }
  // The device pixel (x from the left of the bitmap) as a COLORREF.
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    const uint32_t v = m_bits[static_cast<size_t>(y) * m_width + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  int m_width, m_height;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_bits = nullptr;
  CDC m_dc;
  HGDIOBJ m_old = nullptr;
};

struct Rgba {
  uint8_t r, g, b, a;
};

// An 8-bit RGBA PNG whose pixels the function gives.
inline pngfixture::Bytes MakePng(uint32_t width, uint32_t height,
                                 const std::function<Rgba(uint32_t, uint32_t)>& pixel) {
  pngfixture::Image image{width, height, 8, 6, {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const Rgba p = pixel(x, y);
      image.samples.insert(image.samples.end(), {p.r, p.g, p.b, p.a});
    }
  return pngfixture::Encode(image);
}

inline Rgba FromColor(COLORREF clr, uint8_t a = 255) { return {GetRValue(clr), GetGValue(clr), GetBValue(clr), a}; }

}  // namespace skintest
