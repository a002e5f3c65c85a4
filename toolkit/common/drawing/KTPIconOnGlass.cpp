// Icons on a composited surface: the alpha test and the magenta-keyed draw.

#include "toolkit/common/drawing/KTPIconOnGlass.h"

#include <cstdlib>
#include <vector>

#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPSystemVersion.h"

namespace {

// The GDI objects GetIconInfo hands out, deleted at scope end.
struct GlassIconInfo {
  ICONINFO info{};
  BOOL bValid = FALSE;
  // The structure starts zeroed, so with a null icon the destructor finds no handles to delete.
  explicit GlassIconInfo(HICON hIcon) { bValid = hIcon && ::GetIconInfo(hIcon, &info); }
  ~GlassIconInfo() {
    // GetIconInfo creates these bitmaps for the caller, who must delete them. A monochrome icon
    // has no colour bitmap, hence the separate tests.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
  }
  GlassIconInfo(const GlassIconInfo&) = delete;
  GlassIconInfo& operator=(const GlassIconInfo&) = delete;
};

// A memory DC over a top-down 32-bit DIB section, all released at scope end.
class GlassBitmap {
 public:
  GlassBitmap(HDC hRef, int cx, int cy) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the first row in memory the top one.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    m_hDC = ::CreateCompatibleDC(hRef);
    if (!m_hDC) return;
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // m_pBits stays null on every failure path, so a non-null GetBits is the one sign that the DC,
    // the bitmap and the selection were set up.
    if (!m_hBitmap || !pBits) return;
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    m_pBits = static_cast<DWORD*>(pBits);
  }
  ~GlassBitmap() {
    // The order matters: GDI does not delete a bitmap that is still selected into a DC.
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (m_hDC) ::DeleteDC(m_hDC);
  }
  GlassBitmap(const GlassBitmap&) = delete;
  GlassBitmap& operator=(const GlassBitmap&) = delete;

  HDC GetDC() const { return m_hDC; }
  DWORD* GetBits() const { return m_pBits; }

 private:
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
};

// Magenta as a DIB pixel (0x00RRGGBB).
constexpr DWORD kGlassKeyPixel = 0x00FF00FF;

}  // namespace

BOOL KTPIconHasAlpha(HICON hIcon) {
  if (!hIcon || !KTPSystemVersion()->IsWinVistaOrGreater()) return FALSE;
  GlassIconInfo icon(hIcon);
  if (!icon.bValid || !icon.info.hbmColor) return FALSE;
  BITMAP bm{};
  // Only a 32-bit colour bitmap has room for an alpha byte, so lower depths are answered without
  // reading pixels.
  if (!::GetObjectW(icon.info.hbmColor, sizeof(bm), &bm) || bm.bmBitsPixel != 32 || bm.bmWidth <= 0 ||
      bm.bmHeight == 0)
    return FALSE;
  const int cx = bm.bmWidth;
  const int cy = std::abs(bm.bmHeight);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  bmi.bmiHeader.biHeight = -cy;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  bmi.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a row needs no padding, so one DWORD per pixel is enough: a 32 x 32 icon takes 1024
  // of them.
  std::vector<DWORD> pixels(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  HDC hScreen = ::GetDC(nullptr);
  const int nLines = ::GetDIBits(hScreen, icon.info.hbmColor, 0, cy, pixels.data(), &bmi, DIB_RGB_COLORS);
  ::ReleaseDC(nullptr, hScreen);
  // A partial read would leave zeroed pixels that look like missing alpha, so it counts as
  // unreadable.
  if (nLines != cy) return FALSE;
  // One non-zero alpha byte settles it. A 32-bit icon whose alpha bytes are all 0 falls through to
  // FALSE.
  for (DWORD pixel : pixels)
    if (pixel & 0xFF000000) return TRUE;
  return FALSE;
}

void KTPDrawIconOnGlass(HDC hDC, int x, int y, int cx, int cy, HICON hIcon) {
  if (!hDC || !hIcon || cx == 0 || cy <= 0) return;
  // The sign of cx only selects mirroring: -16 gives a width of 16, and x remains the left edge in
  // the final blend.
  const BOOL bMirror = cx < 0;
  const int nWidth = bMirror ? -cx : cx;
  GlassBitmap bitmap(hDC, nWidth, cy);
  DWORD* pBits = bitmap.GetBits();
  if (!pBits) return;
  const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(cy);
  for (size_t i = 0; i < nCount; ++i) pBits[i] = kGlassKeyPixel;
  // The right-to-left layout makes DrawIconEx draw mirrored into the bitmap. It is put back to 0
  // afterwards so that the blend copies the pixels as they lie.
  if (bMirror) ::SetLayout(bitmap.GetDC(), LAYOUT_RTL);
  ::DrawIconEx(bitmap.GetDC(), 0, 0, hIcon, nWidth, cy, 0, nullptr, DI_NORMAL);
  if (bMirror) ::SetLayout(bitmap.GetDC(), 0);
  ::GdiFlush();
  // Transparent pixels carry no colour once premultiplied.
  for (size_t i = 0; i < nCount; ++i) pBits[i] = (pBits[i] & 0x00FFFFFF) == kGlassKeyPixel ? 0 : (pBits[i] | 0xFF000000);
  // AC_SRC_ALPHA expects premultiplied pixels, which the loop above has produced: 0x00FF00FF
  // became 0 and 0x00102030 became 0xFF102030. With alpha only 0 or 255, no colour needs scaling.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  if (KTPAlphaBlendFn pfnAlphaBlend = KTPDrawHelpers()->m_pfnAlphaBlend)
    pfnAlphaBlend(hDC, x, y, nWidth, cy, bitmap.GetDC(), 0, 0, nWidth, cy, blend);
}
