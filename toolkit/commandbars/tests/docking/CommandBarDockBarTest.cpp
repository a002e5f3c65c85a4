// The dock bars along a frame's edges: where a dropped bar goes (which row,
// or a new row between, before or after the others; the first row kept for
// a ribbon), how a row too short for its bars pushes, squeezes and wraps
// them (the same rules along a vertical edge), a stretched bar alone in its
// row, rows that never stay empty, the owner's CanDock reach and each dock
// bar's share of a real frame through WM_SIZEPARENT.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "platform/frame/FrameLayout.h"
#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"

using commandbar_test::Held;

namespace {

constexpr int kThickness = 26;  // every test bar's thickness across its row
constexpr DWORD kHideWrap = 0x20;
constexpr DWORD kStretched = 0x40;

// A tool bar of fixed measures: m_nLength along its row, kThickness across
// it (or the row's thickness when committed). Hiding what does not fit
// (layout bit 0x80) it shrinks to the length given, but not below m_nMin;
// stretched, it takes the whole length.
class CFixedBar : public CKTPToolBar {
 public:
  int m_nLength = 100;
  int m_nMin = 30;
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth) override {
    int nAlong = m_nLength;
    if (dwMode & LM_STRETCH)
      nAlong = nLength;
    else if ((dwMode & KTP_LM_HIDEWRAP) && nLength < nAlong)
      nAlong = std::max(nLength, m_nMin);
    const int nAcross = nWidth > 0 ? nWidth : kThickness;
    return (dwMode & LM_VERTDOCK) ? CSize(nAcross, nAlong) : CSize(nAlong, nAcross);
  }
};

// A menu bar that says it is a ribbon.
class CRibbonStandIn : public CKTPMenuBar {
 public:
  BOOL IsRibbonBar() const override { return TRUE; }
  CSize CalcDockingLayout(int nLength, DWORD dwMode, int) override {
    return (dwMode & LM_VERTDOCK) ? CSize(kThickness, nLength) : CSize(nLength, kThickness);
  }
};

// An owner that keeps where it was asked to show its bars' menu.
class CRecordingOwner : public CKTPCommandBars {
 public:
  void ContextMenu(CKTPToolBar* pBar, CPoint ptScreen) override { m_menus.push_back({pBar, ptScreen}); }
  struct Menu {
    CKTPToolBar* pBar;
    CPoint pt;
  };
  std::vector<Menu> m_menus;
};

// A child of the frame that takes a strip of its own through WM_SIZEPARENT,
// as a status bar does, from the top or the bottom of what is left.
class CStripBar : public CWnd {
 public:
  int m_nHeight = 20;
  BOOL m_bBottom = TRUE;
  BOOL CreateStrip(CWnd* pParent, UINT nID) {
    return CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage != WM_SIZEPARENT) return CWnd::WindowProc(nMessage, wParam, lParam);
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    CRect rc = pLayout->rect;
    if (m_bBottom) {
      rc.top = rc.bottom - m_nHeight;
      pLayout->rect.bottom -= m_nHeight;
    } else {
      rc.bottom = rc.top + m_nHeight;
      pLayout->rect.top += m_nHeight;
    }
    pLayout->sizeTotal.cy += m_nHeight;
    AfxRepositionWindow(pLayout, m_hWnd, &rc);
    return 0;
  }
};

// Bars of some builds come without a dock context of their own: the
// fixture lends one then and takes it back before the bar goes. (Where the
// bar owns its context, it always has one and nothing is lent.)
template <class TBar>
void LendContext(TBar* pBar, CKTPDockContext* pContext) {
  if constexpr (std::is_pointer_v<decltype(pBar->m_pDockContext)>) pBar->m_pDockContext = pContext;
}

// A window's rectangle in its parent's client coordinates.
CRect InParent(HWND hWnd) {
  CRect rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// A frame of a given client size with a view, its owner and the bars the
// test docks; every bar has a dock context (where the bars do not make
// their own, the fixture lends one).
class DockBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CCommandBarsTestTheme::Install(); }
  void SetUp() override {
    m_frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(m_frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300)));
    SetClientSize(600, 400);
    ASSERT_TRUE(m_view.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_frame,
                                AFX_IDW_PANE_FIRST));
    m_owner.reset(new CRecordingOwner);
    m_owner->SetSite(&m_frame);
  }
  void TearDown() override {
    m_owner.reset();
    for (auto& lent : m_lent) LendContext(lent.first, static_cast<CKTPDockContext*>(nullptr));
    m_held.clear();
    m_lent.clear();
    if (m_status.GetSafeHwnd()) m_status.DestroyWindow();
    if (m_view.GetSafeHwnd()) m_view.DestroyWindow();
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
  }

  void SetClientSize(int cx, int cy) {
    CRect rcWindow, rcClient;
    m_frame.GetWindowRect(&rcWindow);
    m_frame.GetClientRect(&rcClient);
    m_frame.SetWindowPos(nullptr, 0, 0, cx + rcWindow.Width() - rcClient.Width(),
                         cy + rcWindow.Height() - rcClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // A bar of the owner, named by one letter, not docked yet.
  template <class T = CFixedBar>
  T* MakeBar(char chName, int nLength = 100, int nMin = 30, DWORD dwFlags = 0x3F) {
    auto* pBar = new T;
    pBar->m_strTitle = CString(static_cast<wchar_t>(chName));
    if constexpr (std::is_same_v<T, CFixedBar>) {
      pBar->m_nLength = nLength;
      pBar->m_nMin = nMin;
    }
    pBar->m_dwFlags = dwFlags;
    m_owner->AddToolBar(pBar);
    // The fixture's reference keeps the bar until the end, after the owner
    // let go of it.
    m_held.emplace_back(pBar);
    Context(pBar);
    return pBar;
  }
  CKTPDockContext* Context(CKTPToolBar* pBar) {
    if (!pBar->GetDockContext()) {
      m_lent.emplace_back(pBar, std::make_unique<CKTPDockContext>(pBar));
      LendContext(pBar, m_lent.back().second.get());
    }
    return pBar->GetDockContext();
  }
  CKTPDockBar* Edge(int nPosition) {
    EXPECT_TRUE(m_owner->EnsureDockBars());
    return m_owner->GetDockBar(nPosition);
  }
  // Docks the bar with its centre at (along, across) in the dock bar's
  // client coordinates.
  void DropAt(CKTPToolBar* pBar, CKTPDockBar* pDockBar, int nAlong, int nAcross, int nLength = 60) {
    const BOOL bHorz = pDockBar->IsHorizontal();
    CRect rc = bHorz ? CRect(nAlong - nLength / 2, nAcross - 13, nAlong + nLength / 2, nAcross + 13)
                     : CRect(nAcross - 13, nAlong - nLength / 2, nAcross + 13, nAlong + nLength / 2);
    ::MapWindowPoints(pDockBar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    ASSERT_TRUE(m_owner->DockCommandBar(pBar, rc, pDockBar));
  }

  // The rows as letters, a bar between two nulls each: "AB|C". An empty row
  // shows as "||", a missing first or last null as '!'.
  static std::string Rows(CKTPDockBar* pDockBar) {
    CArray<CKTPToolBar*, CKTPToolBar*>& bars = pDockBar->GetBars();
    std::string rows;
    if (bars.GetSize() == 0 || bars[0]) rows += '!';
    for (INT_PTR i = 1; i < bars.GetSize(); ++i) {
      if (bars[i])
        rows += static_cast<char>(bars[i]->m_strTitle[0]);
      else if (i + 1 < bars.GetSize())
        rows += '|';
    }
    if (bars.GetSize() > 1 && bars[bars.GetSize() - 1]) rows += '!';
    return rows;
  }

  CFrameWnd m_frame;
  CWnd m_view;
  CStripBar m_status;
  Held<CRecordingOwner> m_owner;
  std::vector<Held<CKTPToolBar>> m_held;
  std::vector<std::pair<CKTPToolBar*, std::unique_ptr<CKTPDockContext>>> m_lent;
};

// A bar that tells, when it goes, whether a dock bar still lists it.
class CWatchedBar : public CFixedBar {
 public:
  ~CWatchedBar() override {
    *m_pbGone = true;
    *m_pbListedWhenGone = m_pDockBar && m_pDockBar->FindBar(this) > 0;
  }
  bool* m_pbGone = nullptr;
  bool* m_pbListedWhenGone = nullptr;
};

// --- Who holds a docked bar. ---

// Docked without being in its owner's list and let go by its maker: the
// dock bar's entry keeps the bar until it leaves its row, so the row never
// lists a bar that is gone.
TEST_F(DockBarTest, ADockedBarLetGoByEveryoneElseStaysUntilItLeavesItsRow) {
  CKTPDockBar* pDockBar = Edge(ktpBarTop);
  bool bGone = false, bListedWhenGone = false;
  auto* pBar = new CWatchedBar;
  pBar->m_pbGone = &bGone;
  pBar->m_pbListedWhenGone = &bListedWhenGone;
  pBar->m_strTitle = L"W";
  pBar->m_dwFlags = 0x3F;
  pBar->SetCommandBars(m_owner.get());
  ASSERT_TRUE(m_owner->DockCommandBar(pBar, ktpBarTop));
  pBar->InternalRelease();
  ASSERT_FALSE(bGone) << "released while its dock bar still lists it";
  EXPECT_EQ(Rows(pDockBar), "W");

  EXPECT_TRUE(pDockBar->RemoveCommandBar(pBar));
  EXPECT_TRUE(bGone);
  EXPECT_FALSE(bListedWhenGone);
  EXPECT_EQ(Rows(pDockBar), "");
}

// The owner's dock bars going take their last bars with them.
TEST_F(DockBarTest, DockBarsGoingReleaseTheBarsTheyHeld) {
  Edge(ktpBarTop);
  bool bGone = false, bListedWhenGone = false;
  auto* pBar = new CWatchedBar;
  pBar->m_pbGone = &bGone;
  pBar->m_pbListedWhenGone = &bListedWhenGone;
  pBar->m_strTitle = L"W";
  pBar->SetCommandBars(m_owner.get());
  ASSERT_TRUE(m_owner->DockCommandBar(pBar, ktpBarTop));
  pBar->InternalRelease();
  ASSERT_FALSE(bGone);
  m_owner.reset();
  EXPECT_TRUE(bGone);
  EXPECT_FALSE(bListedWhenGone);
}

// A bar taken out of its owner's list, still held by someone else, leaves
// its row and forgets the owner, which may go before it.
TEST_F(DockBarTest, ABarTakenOutOfItsOwnerForgetsItAndItsRow) {
  CFixedBar* pA = MakeBar('A');
  CFixedBar* pB = MakeBar('B');
  ASSERT_TRUE(m_owner->DockCommandBar(pA, ktpBarTop));
  ASSERT_TRUE(m_owner->DockCommandBar(pB, ktpBarTop));
  m_owner->Remove(pA);
  EXPECT_EQ(pA->GetCommandBars(), nullptr);
  EXPECT_EQ(pA->GetDockBar(), nullptr);
  EXPECT_EQ(pB->GetCommandBars(), m_owner.get());
  EXPECT_EQ(Rows(Edge(ktpBarTop)), "B");
}

// --- Where a dropped bar goes. ---

TEST_F(DockBarTest, ADroppedBarGoesIntoTheRowUnderItsCentreOrANewRow) {
  // Two rows, A at 0..26 and B at 26..52 across the edge; C dropped with its
  // centre at `across`. The same rules along the top and the left edge.
  struct Case {
    const char* name;
    int nAcross;
    const char* expected;
  };
  const Case cases[] = {
      {"before the first row", -5, "C|A|B"},
      {"on the first row's near edge", 0, "C|A|B"},
      {"inside the first row: at its front", 10, "CA|B"},
      {"on the boundary between the rows", kThickness, "A|C|B"},
      {"inside the second row", 30, "A|CB"},
      {"on the last row's far edge", 2 * kThickness, "A|B|C"},
      {"beyond the last row", 70, "A|B|C"},
  };
  for (int nPosition : {ktpBarTop, ktpBarLeft}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (nPosition == ktpBarTop ? " (top)" : " (left)"));
      CKTPDockBar* pDockBar = Edge(nPosition);
      CFixedBar* pA = MakeBar('A');
      CFixedBar* pB = MakeBar('B');
      CFixedBar* pC = MakeBar('C');
      ASSERT_TRUE(m_owner->DockCommandBar(pA, nPosition));
      ASSERT_TRUE(m_owner->DockCommandBar(pB, nPosition));
      ASSERT_EQ(Rows(pDockBar), "A|B");
      DropAt(pC, pDockBar, 150, c.nAcross);
      EXPECT_EQ(Rows(pDockBar), c.expected);
      EXPECT_EQ(pC->GetDockBar(), pDockBar);
      EXPECT_EQ(pC->GetPosition(), nPosition);
      EXPECT_EQ(::GetParent(pC->GetSafeHwnd()), pDockBar->GetSafeHwnd());
      // The drop rectangle, in the dock bar's coordinates, is remembered.
      const CRect rcMRU = Context(pC)->m_rectMRUDockPos;
      EXPECT_EQ(nPosition == ktpBarTop ? rcMRU.CenterPoint().y : rcMRU.CenterPoint().x, c.nAcross);
      for (CKTPToolBar* pBar : {pA, pB, pC}) m_owner->Remove(pBar);
      EXPECT_EQ(Rows(pDockBar), "");
    }
  }
}

TEST_F(DockBarTest, WithoutARectangleABarMakesANewLastRowAndForgetsItsPlace) {
  CKTPDockBar* pTop = Edge(ktpBarTop);
  CFixedBar* pA = MakeBar('A');
  CFixedBar* pB = MakeBar('B');
  DropAt(pA, pTop, 300, 5);
  ASSERT_EQ(Context(pA)->m_rectMRUDockPos.left, 270);
  ASSERT_TRUE(m_owner->DockCommandBar(pB, ktpBarTop));
  ASSERT_TRUE(m_owner->DockCommandBar(pA, nullptr, pTop));  // docked here already: nothing happens
  EXPECT_EQ(Rows(pTop), "A|B");
  EXPECT_EQ(Context(pA)->m_rectMRUDockPos.left, 270);
  // Docked afresh without a place: a new last row at the row's start.
  ASSERT_TRUE(m_owner->DockCommandBar(pA, ktpBarLeft));
  ASSERT_TRUE(m_owner->DockCommandBar(pA, ktpBarTop));
  EXPECT_EQ(Rows(pTop), "B|A");
  EXPECT_TRUE(Context(pA)->m_rectMRUDockPos.IsRectEmpty());
  EXPECT_EQ(InParent(pA->GetSafeHwnd()), CRect(0, kThickness, 100, 2 * kThickness));
}

TEST_F(DockBarTest, TheFirstRowStaysTheRibbonsAlone) {
  CKTPDockBar* pTop = Edge(ktpBarTop);
  CRibbonStandIn* pRibbon = MakeBar<CRibbonStandIn>('R', 0, 0, 0x1F);
  CFixedBar* pB = MakeBar('B');
  ASSERT_TRUE(m_owner->DockCommandBar(pRibbon, ktpBarTop));
  ASSERT_TRUE(m_owner->DockCommandBar(pB, ktpBarTop));
  ASSERT_EQ(m_owner->GetMenuBar(), pRibbon);
  struct Case {
    int nAcross;
    const char* expected;
  };
  const Case cases[] = {{-5, "R|CB"}, {0, "R|CB"}, {10, "R|CB"}, {kThickness, "R|C|B"}, {70, "R|B|C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nAcross);
    CFixedBar* pC = MakeBar('C');
    DropAt(pC, pTop, 150, c.nAcross);
    EXPECT_EQ(Rows(pTop), c.expected);
    m_owner->Remove(pC);
  }
  // The frame's caption shows through the top dock bar over a ribbon.
  CRect rcTop;
  pTop->GetWindowRect(&rcTop);
  const LPARAM lPoint = MAKELPARAM(rcTop.left + 5, rcTop.top + 5);
  EXPECT_EQ(::SendMessageW(pTop->m_hWnd, WM_NCHITTEST, 0, lPoint), HTTRANSPARENT);
  m_owner->Remove(pRibbon);
  EXPECT_EQ(::SendMessageW(pTop->m_hWnd, WM_NCHITTEST, 0, lPoint), HTCLIENT);
}

TEST_F(DockBarTest, AStretchedBarIsAloneInItsRowAcrossTheWholeLength) {
  CKTPDockBar* pTop = Edge(ktpBarTop);
  CFixedBar* pA = MakeBar('A');
  CFixedBar* pS = MakeBar('S', 100, 30, 0x1F | kStretched);
  CFixedBar* pB = MakeBar('B');
  ASSERT_TRUE(m_owner->DockCommandBar(pA, ktpBarTop));
  DropAt(pS, pTop, 300, 10);  // into A's row
  EXPECT_EQ(Rows(pTop), "S|A");
  DropAt(pB, pTop, 300, 10);  // into S's row
  EXPECT_EQ(Rows(pTop), "B|S|A");
  EXPECT_EQ(InParent(pS->GetSafeHwnd()), CRect(0, kThickness, 600, 2 * kThickness));
}

// --- Rows that are too short. ---

TEST_F(DockBarTest, ARowTooShortPushesSqueezesAndWrapsItsBars) {
  struct BarSpec {
    char chName;
    int nLength;
    int nMin;
    int nPlace;  // the remembered place along the row
    DWORD dwFlags;
  };
  struct Place {
    int nNear, nFar, nRow;  // along the row; the visual row it ends in
  };
  struct Case {
    const char* name;
    std::vector<BarSpec> bars;  // in row order
    int nLength;
    std::vector<Place> expected;  // per bar, in row order
  };
  const DWORD kSqueezes = 0x3F, kKeeps = 0x1F;
  const Case cases[] = {
      {"each at its place", {{'A', 100, 30, 0, kSqueezes}, {'B', 100, 30, 200, kSqueezes}}, 400,
       {{0, 100, 0}, {200, 300, 0}}},
      {"the row's end pushes the last bar back", {{'A', 100, 30, 0, kSqueezes}, {'B', 100, 30, 200, kSqueezes}}, 250,
       {{0, 100, 0}, {150, 250, 0}}},
      {"a bar earlier in the row pushes the next", {{'A', 100, 30, 0, kSqueezes}, {'B', 100, 30, 50, kSqueezes}},
       400, {{0, 100, 0}, {100, 200, 0}}},
      {"nothing is pushed off the row's start", {{'B', 100, 30, 50, kSqueezes}, {'A', 100, 30, 0, kSqueezes}}, 400,
       {{100, 200, 0}, {0, 100, 0}}},
      {"squeezed from the far end", {{'A', 150, 40, 0, kSqueezes}, {'B', 150, 40, 200, kSqueezes}}, 250,
       {{0, 150, 0}, {150, 250, 0}}},
      {"the rightmost by place wraps", {{'A', 150, 60, 200, kSqueezes}, {'B', 150, 60, 0, kSqueezes}}, 100,
       {{0, 100, 1}, {0, 100, 0}}},
      {"bars that cannot shrink wrap", {{'A', 150, 30, 0, kKeeps}, {'B', 150, 30, 200, kKeeps}}, 250,
       {{0, 150, 0}, {100, 250, 1}}},
      // A single bar never wraps: it keeps what it needs and the row's
      // end cuts it.
      {"a single bar at its minimum", {{'A', 150, 60, 0, kSqueezes}}, 40, {{0, 60, 0}}},
      {"a single bar that cannot shrink", {{'A', 150, 30, 100, kKeeps}}, 120, {{0, 150, 0}}},
  };
  for (int nPosition : {ktpBarTop, ktpBarLeft}) {
    const BOOL bHorz = nPosition == ktpBarTop;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (bHorz ? " (top)" : " (left)"));
      CKTPDockBar* pDockBar = Edge(nPosition);
      // Docked into one row in row order: each new one at the row's front.
      std::vector<CFixedBar*> bars;
      for (auto it = c.bars.rbegin(); it != c.bars.rend(); ++it) {
        CFixedBar* pBar = MakeBar(it->chName, it->nLength, it->nMin, it->dwFlags);
        if (bars.empty())
          ASSERT_TRUE(m_owner->DockCommandBar(pBar, nPosition));
        else
          DropAt(pBar, pDockBar, 500, 10);
        bars.insert(bars.begin(), pBar);
      }
      ASSERT_EQ(Rows(pDockBar).size(), c.bars.size());
      for (size_t i = 0; i < bars.size(); ++i) {
        const int nPlace = c.bars[i].nPlace;
        Context(bars[i])->m_rectMRUDockPos =
            bHorz ? CRect(nPlace, 0, nPlace + 10, kThickness) : CRect(0, nPlace, kThickness, nPlace + 10);
      }

      AFX_SIZEPARENTPARAMS layout{};
      layout.hDWP = ::BeginDeferWindowPos(1);
      const CSize size =
          pDockBar->CalcLayout(c.nLength, bHorz ? LM_STRETCH | LM_HORZ | LM_HORZDOCK : LM_STRETCH | LM_VERTDOCK, &layout);
      ::EndDeferWindowPos(layout.hDWP);

      int nRows = 0;
      for (size_t i = 0; i < bars.size(); ++i) {
        const Place& place = c.expected[i];
        nRows = std::max(nRows, place.nRow + 1);
        const CRect rc = InParent(bars[i]->GetSafeHwnd());
        const int nAcross = place.nRow * kThickness;
        const CRect expected = bHorz ? CRect(place.nNear, nAcross, place.nFar, nAcross + kThickness)
                                     : CRect(nAcross, place.nNear, nAcross + kThickness, place.nFar);
        EXPECT_EQ(rc, expected) << c.bars[i].chName;
      }
      EXPECT_EQ(size, bHorz ? CSize(0x7FFF, nRows * kThickness) : CSize(nRows * kThickness, 0x7FFF));
      for (CFixedBar* pBar : bars) m_owner->Remove(pBar);
    }
  }
}

// --- Rows never stay empty. ---

TEST_F(DockBarTest, ABarLeavingItsRowLeavesNoEmptyRow) {
  struct Case {
    const char* name;
    char chLeaving;
    int nHow;  // 0 removed, 1 docked on another edge, 2 floated
    const char* expected;
  };
  const Case cases[] = {
      {"the first row's only bar removed", 'A', 0, "DB|C|E"},
      {"a middle row's only bar removed", 'C', 0, "A|DB|E"},
      {"the last row's only bar docked elsewhere", 'E', 1, "A|DB|C"},
      {"a bar of a shared row floated", 'D', 2, "A|B|C|E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKTPDockBar* pTop = Edge(ktpBarTop);
    std::vector<CFixedBar*> bars;
    for (char ch : {'A', 'B', 'C', 'E'}) {
      bars.push_back(MakeBar(ch));
      ASSERT_TRUE(m_owner->DockCommandBar(bars.back(), ktpBarTop));
    }
    bars.push_back(MakeBar('D'));
    DropAt(bars.back(), pTop, 300, kThickness + 10);
    ASSERT_EQ(Rows(pTop), "A|DB|C|E");

    CFixedBar* pLeaving = *std::find_if(bars.begin(), bars.end(), [&](CFixedBar* p) { return p->m_strTitle[0] == c.chLeaving; });
    if (c.nHow == 0) {
      m_owner->Remove(pLeaving);
      bars.erase(std::find(bars.begin(), bars.end(), pLeaving));
    } else if (c.nHow == 1) {
      ASSERT_TRUE(m_owner->DockCommandBar(pLeaving, ktpBarLeft));
      EXPECT_EQ(Rows(Edge(ktpBarLeft)), std::string(1, c.chLeaving));
      EXPECT_EQ(pLeaving->GetPosition(), ktpBarLeft);
    } else {
      ASSERT_TRUE(m_owner->FloatCommandBar(pLeaving));
      EXPECT_EQ(pLeaving->GetDockBar(), nullptr);
      EXPECT_EQ(pLeaving->GetPosition(), ktpBarFloating);
    }
    EXPECT_EQ(Rows(pTop), c.expected);
    // The rows close up.
    CRect rcTop;
    pTop->GetClientRect(&rcTop);
    const int nRows = 1 + static_cast<int>(std::count(c.expected, c.expected + strlen(c.expected), '|'));
    EXPECT_EQ(rcTop.Height(), nRows * kThickness);
    for (CFixedBar* pBar : bars) m_owner->Remove(pBar);
    EXPECT_EQ(Rows(pTop), "");
    EXPECT_EQ(Rows(Edge(ktpBarLeft)), "");
  }
}

// --- The owner's reach and the frame's share. ---

TEST_F(DockBarTest, CanDockReachesNineteenScaledPixelsBeyondADockBarButNotTwenty) {
  for (int nPosition : {ktpBarTop, ktpBarBottom, ktpBarLeft, ktpBarRight})
    ASSERT_TRUE(m_owner->DockCommandBar(MakeBar(static_cast<char>('A' + nPosition)), nPosition));
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nReachX = pDpi->ScaleX(20), nReachY = pDpi->ScaleY(20);
  for (int nPosition : {ktpBarTop, ktpBarBottom, ktpBarLeft, ktpBarRight}) {
    CKTPDockBar* pDockBar = m_owner->GetDockBar(nPosition);
    CRect rc;
    pDockBar->GetWindowRect(&rc);
    const CPoint ptCentre = rc.CenterPoint();
    for (int nBeyond : {0, 1}) {
      SCOPED_TRACE(nPosition * 10 + nBeyond);
      const int dx = nReachX - 1 + nBeyond, dy = nReachY - 1 + nBeyond;
      CPoint pt = ptCentre;
      if (nPosition == ktpBarTop) pt.y = rc.top - dy;
      if (nPosition == ktpBarBottom) pt.y = rc.bottom + dy;
      if (nPosition == ktpBarLeft) pt.x = rc.left - dx;
      if (nPosition == ktpBarRight) pt.x = rc.right + dx;
      EXPECT_EQ(m_owner->CanDock(pt), nBeyond ? nullptr : pDockBar);
    }
  }
  // The dock bar given is asked first: in a corner the top and the left
  // dock bar both reach.
  CRect rcLeft;
  m_owner->GetDockBar(ktpBarLeft)->GetWindowRect(&rcLeft);
  const CPoint ptCorner(rcLeft.left + 2, rcLeft.top + 2);
  EXPECT_EQ(m_owner->CanDock(ptCorner), m_owner->GetDockBar(ktpBarTop));
  EXPECT_EQ(m_owner->CanDock(ptCorner, m_owner->GetDockBar(ktpBarLeft)), m_owner->GetDockBar(ktpBarLeft));
}

TEST_F(DockBarTest, EachDockBarTakesItsShareOfTheFrameAndTheViewGetsTheRest) {
  struct Docked {
    char chName;
    int nPosition;
  };
  // Two rows at the top, one at the bottom, one bar at each side.
  for (Docked d : {Docked{'A', ktpBarTop}, Docked{'B', ktpBarTop}, Docked{'C', ktpBarBottom}, Docked{'D', ktpBarLeft},
                   Docked{'E', ktpBarRight}})
    ASSERT_TRUE(m_owner->DockCommandBar(MakeBar(d.chName), d.nPosition));
  const UINT ids[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
  const DWORD styles[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
  for (int i = 0; i < 4; ++i) {
    CKTPDockBar* pDockBar = m_owner->GetDockBar(i);
    EXPECT_EQ(::GetParent(pDockBar->m_hWnd), m_frame.m_hWnd);
    EXPECT_EQ(static_cast<UINT>(pDockBar->GetDlgCtrlID()), ids[i]);
    EXPECT_EQ(pDockBar->GetBarStyle(), styles[i]);
    EXPECT_EQ(pDockBar->GetPosition(), i);
    wchar_t szClass[32] = {};
    ::GetClassNameW(pDockBar->m_hWnd, szClass, 32);
    EXPECT_STREQ(szClass, L"KTPDockBar");
  }
  struct Share {
    const char* name;
    CRect top, bottom, left, right, view;
  };
  const auto expectShares = [&](const Share& s) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(InParent(m_owner->GetDockBar(ktpBarTop)->m_hWnd), s.top);
    EXPECT_EQ(InParent(m_owner->GetDockBar(ktpBarBottom)->m_hWnd), s.bottom);
    EXPECT_EQ(InParent(m_owner->GetDockBar(ktpBarLeft)->m_hWnd), s.left);
    EXPECT_EQ(InParent(m_owner->GetDockBar(ktpBarRight)->m_hWnd), s.right);
    EXPECT_EQ(InParent(m_view.m_hWnd), s.view);
  };
  expectShares({"bars on every edge", CRect(0, 0, 600, 52), CRect(0, 374, 600, 400), CRect(0, 52, 26, 374),
                CRect(574, 52, 600, 374), CRect(26, 52, 574, 374)});
  // The side bars are vertical; the dock context knows the side.
  CKTPToolBar* pD = nullptr;
  for (int i = 0; i < m_owner->GetCount(); ++i)
    if (m_owner->GetAt(i)->m_strTitle == L"D") pD = m_owner->GetAt(i);
  ASSERT_NE(pD, nullptr);
  EXPECT_EQ(InParent(pD->GetSafeHwnd()), CRect(0, 0, kThickness, 100));
  EXPECT_EQ(Context(pD)->m_uMRUDockPosition, ktpBarLeft);

  // A status bar made after the dock bars keeps the frame's bottom edge.
  ASSERT_TRUE(m_status.CreateStrip(&m_frame, AFX_IDW_STATUS_BAR));
  m_owner->RecalcFrameLayout(FALSE);
  expectShares({"with a status bar", CRect(0, 0, 600, 52), CRect(0, 354, 600, 380), CRect(0, 52, 26, 354),
                CRect(574, 52, 600, 354), CRect(26, 52, 574, 354)});
  EXPECT_EQ(InParent(m_status.m_hWnd), CRect(0, 380, 600, 400));

  // A hidden bar gives its row back; the frame grows with its client area.
  for (int i = 0; i < m_owner->GetCount(); ++i)
    if (m_owner->GetAt(i)->m_strTitle == L"C") m_owner->GetAt(i)->SetVisible(FALSE);
  SetClientSize(700, 400);
  expectShares({"bottom bar hidden, frame wider", CRect(0, 0, 700, 52), CRect(0, 380, 700, 380),
                CRect(0, 52, 26, 380), CRect(674, 52, 700, 380), CRect(26, 52, 674, 380)});
}

TEST_F(DockBarTest, TheOwnersBarsGoIntoTheTopDockBar) {
  CKTPToolBar* pFirst = m_owner->Add(L"First", 100);
  CKTPToolBar* pSecond = m_owner->Add(L"Second", 101);
  ASSERT_NE(pFirst, nullptr);
  ASSERT_NE(pSecond, nullptr);
  CKTPDockBar* pTop = m_owner->GetDockBar(ktpBarTop);
  ASSERT_NE(pTop, nullptr);
  EXPECT_EQ(Rows(pTop), "F|S");
  EXPECT_EQ(pFirst->GetDockBar(), pTop);
  EXPECT_EQ(pSecond->GetPosition(), ktpBarTop);
  EXPECT_EQ(::GetParent(pSecond->GetSafeHwnd()), pTop->m_hWnd);
  // Real tool bars measure themselves: each row is as thick as its bar.
  const CRect rcFirst = InParent(pFirst->GetSafeHwnd());
  const CRect rcSecond = InParent(pSecond->GetSafeHwnd());
  EXPECT_EQ(rcFirst.top, 0);
  EXPECT_GT(rcFirst.Height(), 0);
  EXPECT_EQ(rcSecond.top, rcFirst.bottom);
  EXPECT_EQ(InParent(pTop->m_hWnd), CRect(0, 0, 600, rcSecond.bottom));
  // The position overload checks its range.
  for (int nPosition : {-1, 4}) EXPECT_FALSE(m_owner->DockCommandBar(pFirst, nPosition)) << nPosition;
  EXPECT_FALSE(m_owner->DockCommandBar(pFirst, nullptr, nullptr));
  EXPECT_EQ(Rows(pTop), "F|S");
}

TEST_F(DockBarTest, ARightClickAsksForTheBarsMenuAndThePaintManagerFillsTheDockBar) {
  ASSERT_TRUE(m_owner->DockCommandBar(MakeBar('A', 100), ktpBarTop));
  CKTPDockBar* pTop = m_owner->GetDockBar(ktpBarTop);
  // Free space of the dock bar, right of the bar.
  ::SendMessageW(pTop->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(300, 10));
  ASSERT_EQ(m_owner->m_menus.size(), 1u);
  CPoint ptExpected(300, 10);
  pTop->ClientToScreen(&ptExpected);
  EXPECT_EQ(m_owner->m_menus[0].pt, ptExpected);
  EXPECT_EQ(m_owner->m_menus[0].pBar, nullptr);
  // So does a right click on a tool bar's free space, naming the bar.
  CKTPToolBar* pReal = m_owner->Add(L"Real", 101);
  ASSERT_NE(pReal, nullptr);
  ::SendMessageW(pReal->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
  ASSERT_EQ(m_owner->m_menus.size(), 2u);
  EXPECT_EQ(m_owner->m_menus[1].pBar, pReal);
  CPoint ptBar(2, 2);
  pReal->ClientToScreen(&ptBar);
  EXPECT_EQ(m_owner->m_menus[1].pt, ptBar);

  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 600, kThickness);
  ::ReleaseDC(nullptr, hScreen);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  ::PatBlt(hDC, 0, 0, 600, kThickness, BLACKNESS);
  EXPECT_EQ(::SendMessageW(pTop->m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT), TRUE);
  EXPECT_EQ(::GetPixel(hDC, 300, 10), m_owner->GetPaintManager()->GetIndexedColor(COLOR_3DFACE));
  EXPECT_EQ(::SendMessageW(pTop->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0), TRUE);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);
}

}  // namespace
