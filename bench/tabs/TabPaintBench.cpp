// The tab rows' painting: a row of 30 tabs in the flat appearance with the
// default colours, painted whole (header, client frame, each tab's face,
// frame and caption), against plain GDI drawing the same tabs (a fill, a
// frame and the caption per tab). Goal: within 2x.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <vector>

#include "platform/gdi/DibSection.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// A tab row without a window, laid out once by its paint manager.
class PaintTabHost : public CKTPTabManager {
 public:
  explicit PaintTabHost(CKTPTabPaintManager* pPaintManager) : m_pPaintManager(pPaintManager) {}
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void Reposition() override {}
  void RedrawControl(LPCRECT, BOOL) override {}
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem* pItem, BOOL, CSize&) const override { return pItem == nullptr; }

 private:
  CKTPTabPaintManager* m_pPaintManager;
};

}  // namespace

KESTRO_BENCH_FIGURE(tabs_paint_30_vs_gdi) {
  bench::StartToolkit();
  constexpr int kTabs = 30;
  // Wide enough for the row, so that no arrow shows and the background
  // fills cover what a host of that row would show.
  CRect rcControl(0, 0, 4000, 60);

  CDibSection dib;
  dib.Create(rcControl.Width(), rcControl.Height());
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ hOldBitmap = dc.SelectObject(dib.GetSafeHandle());

  auto* pPaintManager = new CKTPTabPaintManager();
  pPaintManager->SetAppearance(6);
  pPaintManager->SetColor(1);
  double dRatio = 0;
  bench::Result result;
  {
    PaintTabHost host(pPaintManager);
    for (int i = 0; i < kTabs; ++i) {
      CKTPTabManagerItem* pItem = host.AddItem(-1);
      CString strCaption;
      strCaption.Format(L"Document %d", i + 1);
      pItem->SetCaption(strCaption);
    }
    host.SetSelectedItem(host.GetItem(3));
    pPaintManager->RepositionTabControl(&host, &dc, rcControl);
    rcControl.right = host.GetItem(kTabs - 1)->GetRect().right + 16;
    pPaintManager->RepositionTabControl(&host, &dc, rcControl);

    std::vector<CRect> rects;
    std::vector<CString> captions;
    for (int i = 0; i < kTabs; ++i) {
      rects.push_back(host.GetItem(i)->GetRect());
      captions.push_back(host.GetItem(i)->GetCaption());
    }
    // The row's own background, as a host drawing tabs by hand paints it:
    // the control, the header band and the framed client area.
    const CRect rcHeader = host.GetHeaderRect();
    const CRect rcClient = host.GetClientRect();
    CFont* pFont = pPaintManager->GetFont();
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE), clrFrame = ::GetSysColor(COLOR_BTNSHADOW);

    result = bench::compare(
        kTabs, [&] { pPaintManager->DrawTabControl(&host, &dc, rcControl); },
        [&] {
          HGDIOBJ hOldFont = dc.SelectObject(pFont ? pFont->GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
          dc.SetBkMode(TRANSPARENT);
          dc.FillSolidRect(rcControl, clrFace);
          dc.FillSolidRect(rcHeader, clrFace);
          dc.FillSolidRect(rcClient, clrFace);
          dc.Draw3dRect(rcClient, clrFrame, clrFrame);
          for (int i = 0; i < kTabs; ++i) {
            CRect rc = rects[i];
            dc.FillSolidRect(rc, clrFace);
            dc.Draw3dRect(rc, clrFrame, clrFrame);
            dc.DrawText(captions[i], rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
          }
          dc.SelectObject(hOldFont);
        },
        15);
    dRatio = result.baselineSeconds > 0 ? result.seconds / result.baselineSeconds : 0;
  }
  pPaintManager->InternalRelease();
  dc.SelectObject(hOldBitmap);
  result.note = dRatio <= 2.0 ? "goal <= 2: met" : "goal <= 2: NOT met";
  return result;
}
