// Tab rows. The multi-row layout of 100 and 1,000 tabs against the
// auto-size layout of the same tabs: both measure every caption once, so
// the ratio is the row filling's own cost (goal <= 2). Repositioning 1,000
// tabs against measuring their captions alone with the same DrawText calls
// in the same font (goal <= 1.3).
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Times the tab layout without a window: the manager hands the paint manager itself, a memory DC
// and a fixed rectangle, and its redraw and icon callbacks do nothing. TabRow fills it once, then
// each Layout call picks a mode and repositions the same tabs. Both sides of a comparison share
// one row, so what one run leaves behind is what the next starts from.
class CBenchTabManager : public CKTPTabManager {
 public:
  CBenchTabManager(CKTPTabPaintManager* pPaintManager, CDC* pDC, CRect rc)
      : m_pPaintManager(pPaintManager), m_pDC(pDC), m_rc(rc) {}
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void Reposition() override {
    if (m_bLayout) m_pPaintManager->RepositionTabControl(this, m_pDC, m_rc);
  }
  void RedrawControl(LPCRECT, BOOL) override {}
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  BOOL m_bLayout = FALSE;  // off while the tabs are added

 private:
  CKTPTabPaintManager* m_pPaintManager;
  CDC* m_pDC;
  CRect m_rc;
};

// The manager holds plain pointers to dc and paintManager, so both are declared before it and
// outlive it on destruction.
struct TabRow {
  CDC dc;
  CKTPTabPaintManager paintManager;
  CBenchTabManager manager;
  std::vector<std::wstring> captions;

  TabRow(int nTabs, int nWidth) : manager(&paintManager, &dc, CRect(0, 0, nWidth, 2000)) {
    dc.CreateCompatibleDC(nullptr);
    paintManager.SetAppearance(6);
    paintManager.m_bShowIcons = FALSE;
    for (int i = 0; i < nTabs; i++) {
      // The product spreads the numbers so that captions differ in length: i = 1 gives 7919, i =
      // 13 gives 102947 % 100000 = 2947.
      captions.push_back(L"Document " + std::to_wstring(i * 7919 % 100000) + L".txt");
      CKTPTabManagerItem* pItem = manager.AddItem(-1);
      pItem->SetCaption(captions.back().c_str());
    }
    manager.m_bLayout = TRUE;
  }
  void Layout(int nLayout) {
    // Set on every call, since the other side of the comparison leaves its own mode in the shared
    // paint manager.
    paintManager.SetLayout(nLayout);
    manager.Reposition();
    bench::keep(&manager);
  }
};

bench::Result MultiRowAgainstAutoSize(int nTabs) {
  bench::StartToolkit();
  TabRow row(nTabs, 900);
  bench::Result result = bench::compare(
      nTabs, [&] { row.Layout(ktpTabLayoutMultiRow); }, [&] { row.Layout(ktpTabLayoutAutoSize); });
  // Laid out once more, untimed, so that the row count in the note belongs to the multi-row mode
  // whichever side ran last.
  row.Layout(ktpTabLayoutMultiRow);
  result.note = std::to_string(row.manager.GetRows().GetCount()) + " rows; multi-row / auto size, goal <= 2";
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(tab_multirow_100) { return MultiRowAgainstAutoSize(100); }

KESTRO_BENCH_FIGURE(tab_multirow_1000) { return MultiRowAgainstAutoSize(1000); }

KESTRO_BENCH_FIGURE(tab_reposition_1000) {
  bench::StartToolkit();
  TabRow row(1000, 900);
  // Fixes the mode for the timed side, which calls Reposition directly.
  row.Layout(ktpTabLayoutAutoSize);
  CDC& dc = row.dc;
  bench::Result result = bench::compare(
      1000, [&] { row.manager.Reposition(); },
      [&] {
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), row.paintManager.GetFont()->m_hObject);
        int nTotal = 0;
        for (const std::wstring& caption : row.captions) {
          // DT_CALCRECT draws nothing and writes the text's extent into rc, so each caption starts
          // from an empty one.
          CRect rc(0, 0, 0, 0);
          dc.DrawText(caption.c_str(), static_cast<int>(caption.size()), rc,
                      DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX);
          nTotal += rc.Width();
        }
        ::SelectObject(dc.GetSafeHdc(), hOld);
        bench::keep(&nTotal);
      });
  result.note = "reposition / captions measured alone, goal <= 1.3";
  return result;
}
