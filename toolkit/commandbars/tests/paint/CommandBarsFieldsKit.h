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
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"

namespace fields_test {

constexpr COLORREF kPaper = RGB(0xF1, 0xE2, 0xD3);  // a key colour no drawing uses

class DpiScope {
 public:
  explicit DpiScope(int nDpi) { KTPDpiHelper()->Init(nDpi, nDpi, TRUE); }
  ~DpiScope() { KTPDpiHelper()->Init(0, 0, TRUE); }
};

class Canvas : public commandbars_test::Canvas {
 public:
  Canvas(int w, int h, BOOL bRightToLeft = FALSE) : commandbars_test::Canvas(w, h, kPaper, bRightToLeft) {}
  using commandbars_test::Canvas::Pixels;
  // The colours only, without the alpha bytes.
  std::vector<uint32_t> Pixels() {
    const uint32_t* pBits = Bits();
    std::vector<uint32_t> v(pBits, pBits + static_cast<size_t>(m_w) * m_h);
    for (uint32_t& p : v) p &= 0xFFFFFF;
    return v;
  }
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
