#pragma once
// What the field and decoration tests share: a 32-bit canvas read back by
// pixel, a DPI scope, and a look that keeps the base paint manager's field
// and decoration operations (the shared test look replaces them with fixed
// sizes) with a base control height the test chooses.

#include <cstdint>
#include <cwchar>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"

namespace fields_test {

constexpr COLORREF kPaper = RGB(0xF1, 0xE2, 0xD3);  // a key colour no drawing uses

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

class Canvas {
 public:
  Canvas(int w, int h, BOOL bRightToLeft = FALSE) : m_w(w), m_h(h) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc.CreateCompatibleDC(nullptr);
    m_bitmap = ::CreateDIBSection(m_dc.m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
    m_old = ::SelectObject(m_dc.m_hDC, m_bitmap);
    if (bRightToLeft) ::SetLayout(m_dc.m_hDC, LAYOUT_RTL);
    Clear();
  }
  ~Canvas() {
    ::SelectObject(m_dc.m_hDC, m_old);
    ::DeleteObject(m_bitmap);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  CDC* DC() { return &m_dc; }
  int Width() const { return m_w; }
  int Height() const { return m_h; }
  // Paper everywhere, alpha bytes 0.
  void Clear() {
    ::GdiFlush();
    const uint32_t paper = (GetRValue(kPaper) << 16) | (GetGValue(kPaper) << 8) | GetBValue(kPaper);
    for (int i = 0; i < m_w * m_h; ++i) m_pBits[i] = paper;
  }
  // The pixel at (x, y) of the bitmap (not mirrored by the DC's layout).
  COLORREF At(int x, int y) {
    ::GdiFlush();
    const uint32_t v = m_pBits[y * m_w + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  BYTE AlphaAt(int x, int y) {
    ::GdiFlush();
    return static_cast<BYTE>(m_pBits[y * m_w + x] >> 24);
  }
  // Pixels inside rc (bitmap coordinates) that are not paper.
  int Ink(const CRect& rc) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x) n += At(x, y) != kPaper;
    return n;
  }
  int Ink() { return Ink(CRect(0, 0, m_w, m_h)); }
  // The colours only, without the alpha bytes.
  std::vector<uint32_t> Pixels() {
    ::GdiFlush();
    std::vector<uint32_t> v(m_pBits, m_pBits + m_w * m_h);
    for (uint32_t& p : v) p &= 0xFFFFFF;
    return v;
  }
  // Each pixel as an nScale square, for a person to look at.
  testkit::Image Enlarged(int nScale) {
    ::GdiFlush();
    testkit::Image image;
    image.width = m_w * nScale;
    image.height = m_h * nScale;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.pixels[static_cast<size_t>(y) * image.width + x] =
            m_pBits[(y / nScale) * m_w + x / nScale] | 0xFF000000u;
    return image;
  }
  // The bounding box of every pixel that is not paper (empty without any).
  CRect InkBox() {
    int left = m_w, top = m_h, right = 0, bottom = 0;
    for (int y = 0; y < m_h; ++y)
      for (int x = 0; x < m_w; ++x)
        if (At(x, y) != kPaper) {
          left = x < left ? x : left;
          top = y < top ? y : top;
          right = x + 1 > right ? x + 1 : right;
          bottom = y + 1 > bottom ? y + 1 : bottom;
        }
    return right > left ? CRect(left, top, right, bottom) : CRect(0, 0, 0, 0);
  }

 private:
  int m_w, m_h;
  CDC m_dc;
  HBITMAP m_bitmap = nullptr;
  uint32_t* m_pBits = nullptr;
  HGDIOBJ m_old = nullptr;
};

// The test look with the base's measuring and drawing of fields and bar
// decorations put back.
class CFieldsLook : public CCommandBarsTestTheme {
 public:
  int m_nBaseHeight = kButtonHeight;

  int GetBaseControlHeight() override { return m_nBaseHeight; }
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override {
    return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
  }
  CSize DrawEditControl(CDC* pDC, CKTPControlEdit* pControl, BOOL bDraw) override {
    return CKTPPaintManager::DrawEditControl(pDC, pControl, bDraw);
  }
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    return CKTPPaintManager::DrawBarGripper(pDC, pBar, bDraw);
  }
  CSize DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl, CKTPCommandBar* pBar, BOOL bDraw,
                          void* pParam) override {
    return CKTPPaintManager::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
  }
  CRect GetBarBorderMargins(CKTPCommandBar* pBar) override { return CKTPPaintManager::GetBarBorderMargins(pBar); }
  // Where the last image was asked to go.
  int m_nImagesDrawn = 0;
  CPoint m_ptImage;
  CSize m_szImage;
  BOOL m_bImageEnabled = FALSE;
  void DrawControlImage(CDC* /*pDC*/, CPoint pt, CSize sz, CKTPImageManagerIcon* /*pImage*/, BOOL /*bSelected*/,
                        BOOL /*bPressed*/, BOOL bEnabled, BOOL /*bChecked*/, BOOL /*bPopuped*/,
                        BOOL /*bToolBarImage*/) override {
    ++m_nImagesDrawn;
    m_ptImage = pt;
    m_szImage = sz;
    m_bImageEnabled = bEnabled;
  }
  // Fonts of a chosen height, to pin measuring to known figures.
  void SetIconFontHeight(int nHeight) { SetFontHeight(m_fontIcon, nHeight); }
  void SetCaptionFontHeight(int nHeight) { SetFontHeight(m_fontCaption, nHeight); }

 private:
  static void SetFontHeight(CKTPPaintManagerFont& font, int nHeight) {
    LOGFONTW lf{};
    lf.lfHeight = nHeight;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy_s(lf.lfFaceName, L"Tahoma");
    font.SetCustomFont(&lf);
  }
};

// Owns a look made for one test.
struct LookHolder {
  CFieldsLook* p;
  LookHolder() : p(new CFieldsLook()) { p->RefreshMetrics(); }
  ~LookHolder() { p->InternalRelease(); }
  CFieldsLook* operator->() const { return p; }
};

}  // namespace fields_test
