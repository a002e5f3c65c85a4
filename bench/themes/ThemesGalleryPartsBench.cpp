// A gallery of 1,000 items (a label every 100) scrolled to its end and
// repainted with its scroll bar, in the bitmap look (the bitmap gallery and
// scroll-bar painters drawing from a loaded style) against the same in the
// default look, goal <= 1.5. Both draw into a 32-bit bitmap, so the display
// server's time stays out of the figure. The style is a copy of this
// program with its images written in as resources, drawn in code here.
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/harness/bench_png.h"
#include "tests/testkit/ResourceModule.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/paint/KTPCommandBarsOffice2000Theme.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"

namespace {

constexpr int kPartsGalleryId = 3200;
constexpr int kPartsGalleryWidth = 200;
constexpr int kPartsGalleryHeight = 200;

// A state image: each cell a face with a darker one-pixel rim.
std::string PartsBenchImage(int cx, int cyCell, int nStates, unsigned char r, unsigned char g, unsigned char b) {
  const int cy = cyCell * nStates;
  std::vector<unsigned char> rgba(static_cast<size_t>(cx) * cy * 4);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      unsigned char* p = &rgba[(static_cast<size_t>(y) * cx + x) * 4];
      const bool bRim = x == 0 || x == cx - 1 || y % cyCell == 0 || y % cyCell == cyCell - 1;
      const int nShade = (y / cyCell) * 12 + (bRim ? 60 : 0);
      p[0] = static_cast<unsigned char>(std::max(0, r - nShade));
      p[1] = static_cast<unsigned char>(std::max(0, g - nShade));
      p[2] = static_cast<unsigned char>(std::max(0, b - nShade));
      p[3] = 255;
    }
  const std::vector<unsigned char> png = bench::encodeRgbaPng(rgba, cx, cy);
  return std::string(png.begin(), png.end());
}

class PartsBenchStyle {
 public:
  PartsBenchStyle() {
    static const char kIni[] =
        "[Global]\r\nPremultiplyImages=0\r\n"
        "[Toolbar]\r\nControlGallerySelected = 250 240 200\r\nControlGalleryNormal = 252 252 252\r\n"
        "ControlGalleryBorder = 160 170 190\r\n";
    m_module = std::make_unique<testkit::ResourceModule>(
        std::vector<testkit::ResourceEntry>{
            {L"TEXTFILE", L"PARTSBENCH_INI", std::string(kIni, sizeof kIni - 1)},
            {L"PNG", L"CONTROLGALLERYSCROLLARROWGLYPHS", PartsBenchImage(9, 9, 16, 90, 90, 110)},
            {L"PNG", L"CONTROLGALLERYSCROLLVERTICALLIGHT", PartsBenchImage(17, 20, 2, 235, 238, 244)},
            {L"PNG", L"CONTROLGALLERYSCROLLARROWSVERTICALLIGHT", PartsBenchImage(17, 17, 4, 225, 230, 240)},
            {L"PNG", L"CONTROLGALLERYSCROLLTHUMBVERTICAL", PartsBenchImage(17, 20, 3, 205, 212, 228)},
            {L"PNG", L"CONTROLGALLERYSCROLLTHUMBGRIPPERVERTICAL", PartsBenchImage(8, 8, 3, 120, 130, 150)},
        },
        L"pgb");
    KTPResourceImages()->SetHandle(m_module->get(), L"partsbench.ini");
  }
  ~PartsBenchStyle() { KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), nullptr); }

 private:
  std::unique_ptr<testkit::ResourceModule> m_module;
};

// The default look, or the same with the bitmap gallery and scroll-bar
// painters in place of its own.
class PartsBenchLook : public CKTPCommandBarsOffice2000Theme {
 public:
  explicit PartsBenchLook(bool bBitmap) {
    if (bBitmap) {
      delete m_pGalleryPaintManager;
      m_pGalleryPaintManager = new CKTPControlGalleryResourceTheme(this);
      delete m_pScrollBarPaintManager;
      m_pScrollBarPaintManager = new CKTPScrollBarThemeResource(this);
    }
    RefreshMetrics();
    m_pGalleryPaintManager->RefreshMetrics();
    m_pScrollBarPaintManager->RefreshMetrics();
  }
};

struct PartsBenchGallery {
  explicit PartsBenchGallery(bool bBitmap)
      : pLook(new PartsBenchLook(bBitmap)), pOwner(new CKTPCommandBars), pBar(new CKTPCommandBar) {
    pOwner->SetPaintManager(pLook);
    pBar->SetCommandBars(pOwner);
    CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, kPartsGalleryId);
    for (int i = 0; i < 1000; ++i) {
      if (i % 100 == 0) pItems->AddLabel((L"Group " + std::to_wstring(i / 100)).c_str());
      pItems->AddItem((L"Item " + std::to_wstring(i)).c_str(), i + 1);
    }
    pGallery = static_cast<CKTPControlGallery*>(pBar->GetControls()->Add(ktpControlGallery, kPartsGalleryId));
    pGallery->ShowScrollBar(TRUE);
    pGallery->ShowBorders(TRUE);
    pGallery->SetRect(CRect(0, 0, kPartsGalleryWidth + ::GetSystemMetrics(SM_CXVSCROLL), kPartsGalleryHeight));
    pGallery->ScrollTo(pGallery->GetMaxScrollPos());
  }
  ~PartsBenchGallery() {
    pBar->InternalRelease();
    pOwner->InternalRelease();
    pLook->InternalRelease();
  }
  PartsBenchLook* pLook;
  CKTPCommandBars* pOwner;
  CKTPCommandBar* pBar;
  CKTPControlGallery* pGallery = nullptr;
};

}  // namespace

KESTRO_BENCH_FIGURE(themes_gallery_1000_bitmap_vs_default) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  PartsBenchStyle style;
  PartsBenchGallery bitmap(true), plain(false);
  Picture picture(kPartsGalleryWidth + 40, kPartsGalleryHeight);
  bench::Result result = bench::compare(
      100, [&] { for (int i = 0; i < 20; ++i) bitmap.pGallery->Draw(&picture.dc); },
      [&] { for (int i = 0; i < 20; ++i) plain.pGallery->Draw(&picture.dc); });
  result.note =
      "1,000-item gallery at its end with its scroll bar, bitmap look / default look (its scroll bar in the "
      "system's visual style), goal <= 1.5";
  // A style that did not load would time a bitmap look drawing nothing.
  if (!KTPResourceImages()->LoadFile(L"CONTROLGALLERYSCROLLTHUMBVERTICAL")) result.note = "NO STYLE: " + result.note;
  return result;
}
