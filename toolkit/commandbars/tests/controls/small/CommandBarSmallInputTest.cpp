// The selector under real mouse input: with the button held, leaving the
// control past its right edge grows the grid (the cursor and the button's
// state read from the system); after the release it no longer grows.
#include <gtest/gtest.h>

#include "toolkit/commandbars/controls/small/KTPControlSelector.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "CommandBarSmallKit.h"

using commandbar_test::CInputScript;
using commandbar_test::MoveTo;
using commandbar_test::Press;
using commandbar_test::Release;

namespace {
struct Snapshot {
  CSize grid;
  CSize hot;
};
}  // namespace

TEST(CommandBarSmallSelectorInput, HeldButtonPastTheEdgeGrowsTheGrid) {
  small_test::DpiScope dpi(96);
  small_test::CRecordingSite site;
  ASSERT_TRUE(site.CreateHidden());
  cbcontrol_test::CRecordingBar bar;
  // A class of its own: a static window lets the mouse through to what lies below.
  ASSERT_TRUE(bar.CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 100,
                           100, 400, 200, nullptr, nullptr));
  ::SetForegroundWindow(bar.m_hWnd);
  // The first step must be a move: the cursor waits where none goes.
  ::SetCursorPos(600, 600);
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  bar.SetNotifyWindow(&site);
  CKTPControlSelector selector;
  selector.m_nId = 900;
  selector.SetParent(&bar);
  selector.OnCalcDynamicSize(0);
  selector.SetRect(CRect(CPoint(10, 10), selector.GetSize(nullptr)));  // 5 × 4 cells of 28
  const CPoint ptOrigin(100, 100);  // the bar's client origin on the screen

  CInputScript<Snapshot> script([&] {
    // Each step ends as the bar's mouse leaving would: the selector asks
    // the system where the cursor is and whether the button is down.
    selector.OnSetSelected(0);
    return Snapshot{selector.GetCurrentGrid(), selector.GetHotSelection()};
  });
  const std::vector<Snapshot> shots = script.Play({
      MoveTo(ptOrigin + CPoint(24, 24)),         // over the first cell
      Press(),
      MoveTo(ptOrigin + CPoint(150 + 55, 52)),   // two cells right of the edge
      Release(),
      MoveTo(ptOrigin + CPoint(380, 52)),        // far right, button up
  });
  selector.SetParent(nullptr);
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(shots[0].grid, CSize(5, 4));
  EXPECT_EQ(shots[2].grid, CSize(7, 4));
  EXPECT_EQ(shots[2].hot, CSize(7, 2));
  EXPECT_EQ(bar.m_nRecalcLayout, 1);
  // Up again: the grid stays, nothing grows and the lit cells go.
  EXPECT_EQ(shots[4].grid, CSize(7, 4));
  EXPECT_EQ(shots[4].hot, CSize(0, 0));
}
