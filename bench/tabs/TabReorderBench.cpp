// A tab dragged across a row of 200 tabs in one mouse move (from the first
// tab's place to the last's: 199 swaps, each told to the host) against one
// layout of the same 200 tabs: the drag lays the row out once per move, so
// the swaps themselves should cost little beside that one layout.
#include <vector>

#include "bench/harness/bench.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

class DragTabHost : public CKTPTabManager {
 public:
  DragTabHost() : m_hDC(::CreateCompatibleDC(nullptr)) {}
  ~DragTabHost() override {
    DeleteAllItems();
    ::DeleteDC(m_hDC);
  }
  DragTabHost(const DragTabHost&) = delete;
  DragTabHost& operator=(const DragTabHost&) = delete;

  void Reposition() override {
    m_paintManager.RepositionTabControl(this, CDC::FromHandle(m_hDC), CRect(0, 0, 20000, 60));
  }
  CKTPTabPaintManager* GetPaintManager() const override { return &m_paintManager; }
  void RedrawControl(LPCRECT, BOOL) override {}
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  void OnSwapItems(CKTPTabManagerItem*, CKTPTabManagerItem*) override { m_nSwaps++; }

  // One mouse move of a drag of pItem onto the place at nPlace.
  BOOL Move(CKTPTabManagerItem* pItem, const std::vector<CRect>& rcSaved, size_t nPlace) {
    const CKTPTabManagerGuard guard(this);
    return MoveDraggedItem(pItem, rcSaved, rcSaved[nPlace].CenterPoint(), guard);
  }

  mutable CKTPTabPaintManager m_paintManager;
  HDC m_hDC;
  int m_nSwaps = 0;
};

}  // namespace

KESTRO_BENCH_FIGURE(tab_drag_step_200) {
  static const BOOL bStarted = KTPInitializeApplication(0);
  (void)bStarted;
  DragTabHost host;
  constexpr int kTabs = 200;
  for (int i = 0; i < kTabs; i++) {
    CString str;
    str.Format(L"Document %d.txt", i);
    host.AddItem(-1)->SetCaption(str);
  }
  std::vector<CRect> rcSaved;
  for (int i = 0; i < kTabs; i++) rcSaved.push_back(host.GetItem(i)->GetRect());
  CKTPTabManagerItem* pDragged = host.GetItem(0);

  bench::Result result = bench::compare(
      kTabs, [&] { host.Move(pDragged, rcSaved, kTabs - 1); }, [&] { host.Reposition(); }, 7,
      // Back to the first place, untimed, for the next run.
      [&] { host.Move(pDragged, rcSaved, 0); });
  result.note = host.m_nSwaps >= 2 * (kTabs - 1) ? "one drag step (199 swaps) / one layout of 200 tabs; goal <= 1.5"
                                                 : "the drag step did not cross the row";
  return result;
}
