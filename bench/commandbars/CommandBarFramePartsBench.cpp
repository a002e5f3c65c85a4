// The Office 2007 system frame's 24 markup parts are read once per process:
// making a theme object while the parts are loaded (a second theme object)
// against making a frame painter of the same family that reads no parts at
// all, the first theme object's construction without the load (goal <=
// 1.1). The program carries the parts' archive; the note also gives what
// reading them costs, against the same making.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"

namespace {

constexpr int kFramePartsObjects = 50;

// The markup frame with no parts to read.
class FramePartsBenchNoParts : public CKTPRibbonMarkupFrameTheme {
 public:
  FramePartsBenchNoParts() : CKTPRibbonMarkupFrameTheme(nullptr) {}
  HRGN CalcFrameRegion(CKTPCommandBarsFrameHook* /*pHook*/, CSize /*sz*/) override { return nullptr; }
  CKTPMarkupThemePart* GetFramePart(int /*nPart*/, BOOL /*bActive*/) override { return nullptr; }
  void ReloadParts(BOOL /*bForce*/) override { m_bPartsLoaded = TRUE; }
  void LoadParts(HZIP /*hZip*/, CKTPMarkupContext* /*pContext*/) override { m_bPartsLoaded = TRUE; }
  void DrawFrameCaptionButton(CDC* /*pDC*/, CRect /*rc*/, int /*nId*/, BOOL /*bSelected*/, BOOL /*bPressed*/,
                              BOOL /*bActive*/, CKTPRibbonBar* /*pRibbonBar*/) override {}
  void DrawFrameCaptionButton(CDC* /*pDC*/, CRect /*rc*/, int /*nId*/, BOOL /*bSelected*/, BOOL /*bPressed*/,
                              BOOL /*bActive*/) override {}
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_frame_office2007system_second_theme_vs_no_load) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  KTPMarkupRegisterClasses();
  CKTPFrameThemeOffice2007System first(nullptr);
  const BOOL bLoaded = first.GetPart(CKTPFrameThemeOffice2007System::PartGlyphClose11)->IsLoaded();

  bench::Result result = bench::compare(
      kFramePartsObjects,
      [] {
        for (int i = 0; i < kFramePartsObjects; ++i) delete new CKTPFrameThemeOffice2007System(nullptr);
      },
      [] {
        for (int i = 0; i < kFramePartsObjects; ++i) delete new FramePartsBenchNoParts();
      },
      15);

  // What the load itself costs: the 24 parts read again, best of five,
  // against making one painter that reads none.
  double load = 1e9;
  for (int i = 0; i < 5; ++i) {
    const double t0 = bench::now();
    first.ReloadParts(TRUE);
    load = std::min(load, bench::now() - t0);
  }
  const double one = result.baselineSeconds / kFramePartsObjects;
  result.note = std::string(bLoaded ? "" : "THE ARCHIVE IS MISSING: ") + std::to_string(kFramePartsObjects) +
                " theme objects made while the parts are loaded / as many markup frames reading no parts, "
                "goal <= 1.1; reading the 24 parts once costs " +
                std::to_string(one > 0 ? static_cast<int>(load / one) : 0) + " such makings";
  return result;
}
