// The ribbon's bitmap look (theme 6, the product's style loaded) against the
// gradient look (theme 2), in the same run: a tool bar without a window
// holding split buttons (one hot, one with its list open) and combo boxes
// (one hot), laid out in each look and repainted (goal <= 1.5).
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/images/KTPResourceImages.h"

namespace {

constexpr int kRibbonLookPairs = 8;
constexpr int kRibbonLookFirstId = 3000;

// A look of its own, its metrics made after the style was loaded.
class RibbonLookBenchLook {
 public:
  explicit RibbonLookBenchLook(int nTheme) : m_p(CKTPPaintManager::CreateTheme(nTheme)) { m_p->RefreshMetrics(); }
  ~RibbonLookBenchLook() { m_p->InternalRelease(); }
  RibbonLookBenchLook(const RibbonLookBenchLook&) = delete;
  RibbonLookBenchLook& operator=(const RibbonLookBenchLook&) = delete;
  CKTPPaintManager* Get() const { return m_p; }

 private:
  CKTPPaintManager* m_p;
};

// Eight split buttons and eight combo boxes in one row.
struct RibbonLookBar {
  explicit RibbonLookBar(CKTPPaintManager* pLook) : pBar(new CKTPCommandBar()) {
    pBar->SetType(ktpBarTypeNormal);
    pBar->m_barPosition = ktpBarTop;
    pBar->SetPaintManager(pLook);
    CKTPControls* pControls = pBar->GetControls();
    for (int i = 0; i < kRibbonLookPairs; ++i) {
      CKTPControl* pSplit = pControls->Add(ktpControlSplitButtonPopup, kRibbonLookFirstId + 2 * i);
      pSplit->SetCaption((L"Split " + std::to_wstring(i + 1)).c_str());
      pSplit->SetStyle(ktpButtonCaption);
      if (i % 4 == 1) pSplit->m_bSelected = 1;
      if (i % 4 == 2) pSplit->m_bSelected = 5;
      CKTPControl* pCombo = pControls->Add(ktpControlComboBox, kRibbonLookFirstId + 2 * i + 1);
      pCombo->SetWidth(120);
      if (auto* pBox = DYNAMIC_DOWNCAST(CKTPControlComboBox, pCombo)) {
        pBox->AddString(L"First entry");
        pBox->AddString(L"Second entry");
      }
      if (i % 4 == 3) pCombo->m_bSelected = 1;
    }
    Picture picture(16, 16);
    const HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, pLook->GetBarFont(pBar)->GetSafeHandle());
    DWORD dwMode = LM_HORZ | LM_HORZDOCK | LM_COMMIT;
    sz = pControls->LayoutRows(&picture.dc, 32000, dwMode, CRect(2, 2, 2, 2));
    ::SelectObject(picture.dc.m_hDC, hOld);
  }
  ~RibbonLookBar() { pBar->InternalRelease(); }
  RibbonLookBar(const RibbonLookBar&) = delete;
  RibbonLookBar& operator=(const RibbonLookBar&) = delete;
  void Paint(CDC* pDC) {
    pBar->DrawCommandBar(pDC, CRect(0, 0, sz.cx, sz.cy));
    ::GdiFlush();
  }
  CKTPCommandBar* pBar;
  CSize sz;
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_ribbon_look_split_combo_paint_vs_office2003) {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
  KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), L"KestroTheme.ini");
  bench::Result result;
  {
    RibbonLookBenchLook ribbon(6), gradient(2);
    RibbonLookBar bar(ribbon.Get()), baseBar(gradient.Get());
    Picture picture(std::max(bar.sz.cx, baseBar.sz.cx), std::max(bar.sz.cy, baseBar.sz.cy));
    bar.Paint(&picture.dc);  // the images loaded before timing
    result = bench::compare(
        2 * kRibbonLookPairs, [&] { bar.Paint(&picture.dc); }, [&] { baseBar.Paint(&picture.dc); }, 15);
  }
  result.note = "8 split buttons and 8 combo boxes painted in the ribbon's bitmap look / in the Office 2003 look, "
                "goal <= 1.5";
  KTPResourceImages()->SetHandle(nullptr, nullptr);
  return result;
}
