#pragma once
// What the drawing tests share: a white 32-bit surface to draw on and read
// back, brushes made as markup makes them, and the back ends each drawing
// test runs against.

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupGradientBrush.h"
#include "toolkit/markup/graphics/KTPMarkupPoint.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"

namespace markup_render_test {

// A pixel nothing was drawn on, as Surface reads it back.
const DWORD kWhite = 0xFFFFFF;

// A memory DC on a top-down 32-bit DIB section, white at first. Pixels read
// back as 0x00RRGGBB.
class Surface {
 public:
  Surface(int cx, int cy) : m_cx(cx), m_cy(cy) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_hDC = ::CreateCompatibleDC(nullptr);
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(m_hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    m_pBits = static_cast<DWORD*>(pBits);
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    Clear(0xFFFFFF);
  }
  ~Surface() {
    ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HDC Get() const { return m_hDC; }
  int Width() const { return m_cx; }
  int Height() const { return m_cy; }
  BOOL IsValid() const { return m_pBits != nullptr; }
  void Clear(DWORD dwRgb) {
    ::GdiFlush();
    if (m_pBits) std::fill(m_pBits, m_pBits + static_cast<size_t>(m_cx) * m_cy, dwRgb);
  }
  DWORD Pixel(int x, int y) const {
    ::GdiFlush();
    return m_pBits[static_cast<size_t>(y) * m_cx + x] & 0xFFFFFF;
  }
  // How many pixels differ from white.
  int CountPainted() const {
    ::GdiFlush();
    int n = 0;
    for (size_t i = 0; i < static_cast<size_t>(m_cx) * m_cy; ++i) n += (m_pBits[i] & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
  BOOL SameAs(const Surface& other) const {
    ::GdiFlush();
    if (other.m_cx != m_cx || other.m_cy != m_cy) return FALSE;
    for (size_t i = 0; i < static_cast<size_t>(m_cx) * m_cy; ++i)
      if ((m_pBits[i] & 0xFFFFFF) != (other.m_pBits[i] & 0xFFFFFF)) return FALSE;
    return TRUE;
  }
  // With KTP_RENDER_TEST_PICTURES naming a folder, the surface is saved
  // there as NAME.bmp to be looked at.
  void SaveForViewing(const char* lpszName) const {
    char szFolder[MAX_PATH] = {};
    if (!::GetEnvironmentVariableA("KTP_RENDER_TEST_PICTURES", szFolder, MAX_PATH)) return;
    ::GdiFlush();
    const std::string path = std::string(szFolder) + "\\" + lpszName + ".bmp";
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile) return;
    const DWORD cbPixels = static_cast<DWORD>(m_cx) * m_cy * 4;
    const DWORD cbHeaders = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    BITMAPFILEHEADER file = {0x4D42, cbHeaders + cbPixels, 0, 0, cbHeaders};
    BITMAPINFOHEADER header = {sizeof(BITMAPINFOHEADER), m_cx, -m_cy, 1, 32, BI_RGB, cbPixels, 0, 0, 0, 0};
    std::fwrite(&file, sizeof(file), 1, pFile);
    std::fwrite(&header, sizeof(header), 1, pFile);
    std::fwrite(m_pBits, cbPixels, 1, pFile);
    std::fclose(pFile);
  }

 private:
  int m_cx;
  int m_cy;
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  DWORD* m_pBits = nullptr;
};

inline DWORD Rgb(BYTE r, BYTE g, BYTE b) { return (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | b; }

struct Stop {
  COLORREF clr;  // alpha << 24 | COLORREF
  double dOffset;
};

// A linear gradient made through the context as markup makes it (with its
// own stops collection); a point left at nullptr stays unset.
inline CKTPMarkupLinearGradientBrush* MakeGradient(CKTPMarkupContext* pContext, const std::vector<Stop>& stops,
                                                   const double* pStart, const double* pEnd, BOOL bAbsolute = FALSE) {
  auto* pBrush = static_cast<CKTPMarkupLinearGradientBrush*>(
      CKTPMarkupLinearGradientBrush::GetClassType()->CreateObject(pContext));
  if (pStart)
    pBrush->SetValue(CKTPMarkupLinearGradientBrush::m_pStartPointProperty, new CKTPMarkupPoint(pStart[0], pStart[1]));
  if (pEnd) pBrush->SetValue(CKTPMarkupLinearGradientBrush::m_pEndPointProperty, new CKTPMarkupPoint(pEnd[0], pEnd[1]));
  if (bAbsolute) pBrush->SetValue(CKTPMarkupGradientBrush::m_pMappingModeProperty, CKTPMarkupEnum::CreateValue(0));
  for (const Stop& stop : stops) {
    auto* pStop = new CKTPMarkupGradientStop();
    pStop->SetValue(CKTPMarkupGradientStop::m_pColorProperty,
                    new CKTPMarkupColor(static_cast<BYTE>(stop.clr >> 24), stop.clr & 0xFFFFFF));
    pStop->SetValue(CKTPMarkupGradientStop::m_pOffsetProperty, new CKTPMarkupDouble(stop.dOffset));
    pBrush->GetGradientStops()->Add(pStop);
  }
  return pBrush;
}

// The back ends a drawing test runs against.
enum class Backend { Gdi, GdiPlus };

inline const char* BackendName(Backend backend) { return backend == Backend::Gdi ? "Gdi" : "GdiPlus"; }

// A markup context that picks the back end: GDI+ allowed or not.
inline CKTPMarkupContext* MakeContext(Backend backend) {
  auto* pContext = new CKTPMarkupContext();
  pContext->EnableGdiPlus(backend == Backend::GdiPlus);
  return pContext;
}

}  // namespace markup_render_test
