// The gallery control scrolled to the end of its items, in the default look:
//
// - a gallery of 10,000 items against one of 1,000, each drawn once and
//   hit-tested at 100 points of its visible page: finding the first visible
//   row is a search, so the cost is the page's, not the items' above it
//   (goal <= 1.5);
// - the visible page of the 10,000-item gallery drawn (background and
//   items), against filling each visible item's rectangle with FillRect and
//   drawing its caption with DrawTextW alone (goal <= 2);
// - for the record, the same page with its scroll bar against without: the
//   shared scroll-bar painter's share of a gallery's paint.
//
// The first two leave the scroll bar out, which is drawn by the scroll-bar
// painter every scrolling control shares and costs the same for any number
// of items.
#include "bench/harness/BenchPicture.h"
#include "bench/harness/bench.h"

#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPApplication.h"

namespace {

constexpr int kGalleryId = 3100;
// 10 columns of 20 x 20 and 10 visible rows beside the scroll bar.
constexpr int kGalleryWidth = 200;
constexpr int kGalleryHeight = 200;

void StartGalleryBench() {
  static const BOOL bStarted =
      KTPInitializeApplication(0) && (CKTPPaintManager::SetTheme(0), KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

// A bar holding one gallery of n items (a label every 100), scrolled to
// the end; with or without its scroll bar.
struct BenchGallery {
  explicit BenchGallery(int nItems, BOOL bScrollBar = FALSE)
      : pOwner(new CKTPCommandBars), pBar(new CKTPCommandBar) {
    pBar->SetCommandBars(pOwner);
    CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, kGalleryId);
    for (int i = 0; i < nItems; ++i) {
      if (i % 100 == 0) pItems->AddLabel((L"Group " + std::to_wstring(i / 100)).c_str());
      pItems->AddItem((L"Item " + std::to_wstring(i)).c_str(), i + 1);
    }
    pGallery = static_cast<CKTPControlGallery*>(pBar->GetControls()->Add(ktpControlGallery, kGalleryId));
    pGallery->ShowScrollBar(bScrollBar);
    const int cxScroll = bScrollBar ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    pGallery->SetRect(CRect(0, 0, kGalleryWidth + cxScroll, kGalleryHeight));
    pGallery->ScrollTo(pGallery->GetMaxScrollPos());
  }
  ~BenchGallery() {
    pBar->InternalRelease();
    pOwner->InternalRelease();
  }
  // One paint and 100 hit tests over the page.
  int DrawAndHitTest(CDC* pDC) {
    pGallery->Draw(pDC);
    int nHits = 0;
    for (int y = 5; y < kGalleryHeight; y += 20)
      for (int x = 5; x < kGalleryWidth; x += 20) nHits += pGallery->HitTestItem(CPoint(x, y)) >= 0;
    return nHits;
  }
  CKTPCommandBars* pOwner;
  CKTPCommandBar* pBar;
  CKTPControlGallery* pGallery = nullptr;
};

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_gallery_10000_vs_1000) {
  StartGalleryBench();
  BenchGallery large(10000), small(1000);
  Picture picture(kGalleryWidth + 40, kGalleryHeight);
  int nHits = 0;
  bench::Result result = bench::compare(
      100, [&] { for (int i = 0; i < 20; ++i) nHits += large.DrawAndHitTest(&picture.dc); },
      [&] { for (int i = 0; i < 20; ++i) nHits += small.DrawAndHitTest(&picture.dc); });
  bench::keep(&nHits);
  result.note = "10,000-item gallery / 1,000-item gallery at the end: a page drawn and 100 hit tests, goal <= 1.5";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_gallery_page_vs_filltext) {
  StartGalleryBench();
  BenchGallery gallery(10000);
  Picture picture(kGalleryWidth + 40, kGalleryHeight);
  // The visible items, as the plain side draws them.
  struct Cell {
    CRect rc;
    std::wstring text;
  };
  std::vector<Cell> cells;
  const CRect rcArea = gallery.pGallery->GetItemsRect();
  for (int i = 0; i < gallery.pGallery->GetPositionCount(); ++i) {
    const CRect rc = gallery.pGallery->GetItemDrawRect(i);
    if (rc.IsRectEmpty()) continue;
    cells.push_back(Cell{rc, std::wstring(gallery.pGallery->GetItemCaption(i))});
  }
  HBRUSH hBrush = ::GetSysColorBrush(COLOR_WINDOW);
  HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  bench::Result result = bench::compare(
      static_cast<double>(cells.size()), [&] { for (int i = 0; i < 20; ++i) gallery.pGallery->Draw(&picture.dc); },
      [&] {
        for (int i = 0; i < 20; ++i) {
          HGDIOBJ hOld = ::SelectObject(picture.dc.m_hDC, hFont);
          ::FillRect(picture.dc.m_hDC, &rcArea, hBrush);
          for (Cell& c : cells) {
            ::FillRect(picture.dc.m_hDC, &c.rc, hBrush);
            RECT rcText = c.rc;
            rcText.left += 3;
            ::DrawTextW(picture.dc.m_hDC, c.text.c_str(), static_cast<int>(c.text.size()), &rcText,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
          }
          ::SelectObject(picture.dc.m_hDC, hOld);
        }
      });
  result.note = "the visible page of a 10,000-item gallery drawn / FillRect and DrawTextW of its items, goal <= 2";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_gallery_scrollbar_share) {
  StartGalleryBench();
  BenchGallery with(10000, TRUE), without(10000);
  Picture picture(kGalleryWidth + 40, kGalleryHeight);
  bench::Result result = bench::compare(
      100, [&] { for (int i = 0; i < 20; ++i) with.pGallery->Draw(&picture.dc); },
      [&] { for (int i = 0; i < 20; ++i) without.pGallery->Draw(&picture.dc); });
  result.note = "the page with its scroll bar / without (the shared scroll-bar painter's share; no goal)";
  return result;
}
