#pragma once
// A small real host of a tab manager for the tests: a window of its own (so
// capture, posted input and extended styles are real), a paint manager, and
// a plain layout of its own (tabs of a fixed length side by side from the
// header's start, shifted by the scroll offset), so that the manager's
// behaviour is judged apart from the paint manager's layouts. It counts the
// notifications it hears; hooks let a test act from inside a handler.
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace tabs_test {

// The host window; WM_APP runs the callback the host was given.
HWND CreateHostWindow(DWORD dwExStyle = 0);

class TestTabHost : public CKTPTabManager {
 public:
  static constexpr int kTabLength = 50;
  static constexpr int kHeaderHeight = 20;

  explicit TestTabHost(DWORD dwExStyle = 0);
  ~TestTabHost() override;

  void Reposition() override;
  CKTPTabPaintManager* GetPaintManager() const override { return m_pPaintManager; }
  void RedrawControl(LPCRECT, BOOL) override { m_nRedraws++; }
  BOOL DrawIcon(CDC*, CPoint, CKTPTabManagerItem*, BOOL, CSize&) const override { return FALSE; }
  BOOL IsMouseLocked() const override { return m_bMouseLocked; }
  void OnSwapItems(CKTPTabManagerItem* pItem, CKTPTabManagerItem* pOther) override {
    m_nSwaps++;
    if (m_onSwap) m_onSwap(pItem, pOther);
  }
  void OnItemMoved(CKTPTabManagerItem* pItem, int nOld, int nNew) override {
    m_moves.push_back({nOld, nNew});
    (void)pItem;
  }
  void OnItemClick(CKTPTabManagerItem* pItem) override {
    m_nClicks++;
    CKTPTabManager::OnItemClick(pItem);
  }
  BOOL OnBeforeItemClick(CKTPTabManagerItem* pItem) override {
    return m_onBeforeClick ? m_onBeforeClick(pItem) : TRUE;
  }
  void OnNavigateButtonClick(UINT nId) override { m_buttonClicks.push_back(nId); }
  using CKTPTabManager::OnNavigateButtonClick;
  void OnScrollButton(BOOL bForward) override {
    m_nScrollSteps++;
    CKTPTabManager::OnScrollButton(bForward);
    if (m_onScroll) m_onScroll();
  }

  // Adds n tabs captioned "0", "1", ...
  void AddTabs(int n);
  // The tabs' captions in display order, joined ("0123").
  CString Order() const;
  // The centre of the tab at index i as laid out now.
  CPoint TabCentre(int i) const { return GetItem(i)->GetRect().CenterPoint(); }
  // Runs fn inside the host window's procedure when the posted WM_APP arrives.
  void PostCallback(std::function<void()> fn);

  HWND m_hWnd = nullptr;
  CKTPTabPaintManager* m_pPaintManager = nullptr;
  CRect m_rcControlArea{0, 0, 400, 100};
  BOOL m_bMouseLocked = FALSE;
  int m_nRepositions = 0;
  int m_nRedraws = 0;
  int m_nSwaps = 0;
  int m_nClicks = 0;
  int m_nScrollSteps = 0;
  std::vector<std::pair<int, int>> m_moves;
  std::vector<UINT> m_buttonClicks;
  std::function<void(CKTPTabManagerItem*, CKTPTabManagerItem*)> m_onSwap;
  std::function<void()> m_onScroll;
  std::function<BOOL(CKTPTabManagerItem*)> m_onBeforeClick;
  std::function<void()> m_callback;
};

// Posts a mouse message with a point in client coordinates.
void PostMouse(HWND hWnd, UINT message, CPoint pt, WPARAM wParam = 0);

}  // namespace tabs_test
