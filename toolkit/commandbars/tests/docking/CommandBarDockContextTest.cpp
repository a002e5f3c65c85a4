// The dock context under real mouse and key input: a bar dragged from the
// frame's top edge to its left edge docks there vertically, to the middle
// of the frame floats, and a double click brings it back; the bar's flags
// decide which sides it may take and whether it may float; a bar dragged
// floating keeps some of itself on the work area; a floating bar's left
// edge re-wraps it with its right edge still; Escape ends a drag and keeps
// what it did; the mouse manager's capture count is raised only while a
// drag runs; a bar without a command-bars object leaves the mouse alone.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"

using commandbar_test::Held;
using commandbar_test::Key;
using commandbar_test::MoveTo;
using commandbar_test::Press;
using commandbar_test::Release;
using commandbar_test::Step;

namespace {

// --- Input played one step at a time. ---

// What the test reads after a step, on its own thread.
struct Snapshot {
  CRect rcBar;             // the bar's window, screen coordinates
  int nPosition = -1;      // the bar's position
  int nTrackingMode = 0;   // its dock context's
  int nCaptureCount = 0;   // the thread mouse manager's
  bool bBarCaptures = false;
  bool bAnyCapture = false;
};
using CInputScript = commandbar_test::CInputScript<Snapshot>;

// --- The frame under test. ---

int ScaledX(int n) { return KTPDpiHelper()->ScaleX(n); }
int ScaledY(int n) { return KTPDpiHelper()->ScaleY(n); }

// The test look with a caption strip on floating bars: the strip is free
// space to press on (the look's own floating caption is empty).
class CDockTestTheme : public CCommandBarsTestTheme {
 public:
  static constexpr int kFloatingCaption = 12;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    if (pBar && pBar->GetPosition() == ktpBarFloating) return CSize(0, kFloatingCaption);
    return CCommandBarsTestTheme::DrawBarGripper(pDC, pBar, bDraw);
  }
};

// A frame without caption or border at a known place, with an owner in the
// test look; it covers the area the gestures move over.
struct DockHost {
  static constexpr int kLeft = 100, kTop = 80, kWidth = 800, kHeight = 600;

  DockHost() {
    frame.m_bAutoDelete = FALSE;
    EXPECT_TRUE(frame.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                             CRect(kLeft, kTop, kLeft + kWidth, kTop + kHeight)));
    owner->SetSite(&frame);
    owner->SetPaintManager(look.get());
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetFocus(frame.m_hWnd);
  }
  ~DockHost() {
    KTPMultiMonitor()->SetMonitorsOverride(nullptr);
    KTPMouseManager()->SendTrackLost();
    while (owner->GetCount() > 0) owner->Remove(owner->GetAt(owner->GetCount() - 1));
    owner.reset();
    frame.DestroyWindow();
    commandbar_test::PumpMessages();
  }

  // A bar of nButtons plain buttons, docked at the top edge or floating.
  CKTPToolBar* AddBar(LPCWSTR lpszName, int nButtons, BOOL bFloating) {
    CKTPToolBar* pBar = owner->Add(lpszName, 0, bFloating);
    EXPECT_NE(pBar, nullptr);
    if (!pBar) return nullptr;
    for (int i = 0; i < nButtons; ++i) pBar->GetControls()->Add(new CKTPControlButton, 100 + i);
    pBar->OnRecalcLayout();
    owner->RecalcFrameLayout();
    return pBar;
  }
  // A floating bar with its top-left corner at a screen point.
  CKTPToolBar* AddFloatingBar(int nButtons, CPoint ptAt) {
    CKTPToolBar* pBar = AddBar(L"Floating", nButtons, TRUE);
    if (!pBar) return nullptr;
    const CRect rc = WindowOf(pBar);
    ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, ptAt.x, ptAt.y, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return pBar;
  }

  static CRect WindowOf(CKTPToolBar* pBar) {
    CRect rc;
    ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
    return rc;
  }
  // Free space to press on: a docked bar's gripper, a floating bar's
  // caption strip.
  static CPoint FreeSpaceOf(CKTPToolBar* pBar) {
    const CRect rc = WindowOf(pBar);
    if (pBar->GetPosition() == ktpBarFloating) return CPoint(rc.left + ScaledX(8), rc.top + ScaledY(3) + 6);
    if (pBar->GetPosition() == ktpBarLeft || pBar->GetPosition() == ktpBarRight)
      return CPoint(rc.CenterPoint().x, rc.top + 5);
    return CPoint(rc.left + 5, rc.CenterPoint().y);
  }
  CRect ClientOnScreen() const {
    CRect rc;
    ::GetClientRect(frame.m_hWnd, &rc);
    ::MapWindowPoints(frame.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
  }

  std::vector<Snapshot> Play(CKTPToolBar* pBar, const std::vector<Step>& steps) {
    // Away from every bar and the frame: the first step's move is a move
    // even when an earlier gesture ended on the same point.
    ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    CInputScript script([pBar] {
      Snapshot s;
      s.rcBar = WindowOf(pBar);
      s.nPosition = pBar->GetPosition();
      s.nTrackingMode = pBar->GetDockContext() ? pBar->GetDockContext()->m_nTrackingMode : -1;
      s.nCaptureCount = KTPMouseManager()->GetCaptureCount();
      s.bBarCaptures = ::GetCapture() == pBar->GetSafeHwnd();
      s.bAnyCapture = ::GetCapture() != nullptr;
      return s;
    });
    return script.Play(steps);
  }

  CFrameWnd frame;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CDockTestTheme> look{new CDockTestTheme};
};

}  // namespace

// --- Dragging a floating bar. ---

// The work area is made smaller than the screen, so that both of its
// corners lie where the mouse can go: whichever way the bar leaves it, 10
// pixels of the bar stay on it.
TEST(DockContext, AFloatingBarDraggedPastTheWorkAreaKeepsTenPixelsOnIt) {
  DockHost host;
  const CRect rcWork(150, 120, 900, 700);
  const std::vector<CKTPMultiMonitor::CMonitorArea> monitors = {
      {CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)), rcWork}};
  KTPMultiMonitor()->SetMonitorsOverride(&monitors);
  CKTPToolBar* pBar = host.AddFloatingBar(4, CPoint(400, 300));
  ASSERT_NE(pBar, nullptr);
  const CPoint ptGrab = DockHost::FreeSpaceOf(pBar);
  const CSize szBar = DockHost::WindowOf(pBar).Size();
  const int nKeepX = ScaledX(CKTPDockContext::kKeepOnWorkArea), nKeepY = ScaledY(CKTPDockContext::kKeepOnWorkArea);

  const std::vector<Snapshot> s = host.Play(pBar, {MoveTo(ptGrab), Press(), MoveTo(CPoint(450, 320)),
                                                   MoveTo(CPoint(1000, 800)), MoveTo(CPoint(20, 20)), Release()});
  ASSERT_EQ(s.size(), 6u);
  // Inside the work area the bar simply follows the mouse.
  EXPECT_EQ(s[2].rcBar.TopLeft(), CPoint(400 + 450 - ptGrab.x, 300 + 320 - ptGrab.y));
  // Past its bottom-right corner, and past its top-left corner.
  EXPECT_EQ(s[3].rcBar.TopLeft(), CPoint(rcWork.right - nKeepX, rcWork.bottom - nKeepY));
  EXPECT_EQ(s[4].rcBar.BottomRight(), CPoint(rcWork.left + nKeepX, rcWork.top + nKeepY));
  for (const Snapshot& during : {s[2], s[3], s[4]}) {
    EXPECT_EQ(during.rcBar.Size(), szBar);
    EXPECT_EQ(during.nPosition, ktpBarFloating);
  }
  // Where it was let go is where it floats next time.
  EXPECT_EQ(s[5].rcBar, s[4].rcBar);
  EXPECT_EQ(pBar->GetDockContext()->m_ptMRUFloatPos, s[4].rcBar.TopLeft());
}

// Escape ends the drag: the bar stays where the drag had put it and no
// longer follows the mouse. The mouse manager counts the drag as a capture
// only while it runs.
TEST(DockContext, EscapeEndsADragKeepingWhatItDid) {
  DockHost host;
  CKTPToolBar* pBar = host.AddFloatingBar(4, CPoint(400, 300));
  ASSERT_NE(pBar, nullptr);
  const CPoint ptGrab = DockHost::FreeSpaceOf(pBar);
  const int nCountBefore = KTPMouseManager()->GetCaptureCount();

  const std::vector<Snapshot> s =
      host.Play(pBar, {MoveTo(ptGrab), Press(), MoveTo(ptGrab + CSize(60, 40)), Key(VK_ESCAPE),
                       MoveTo(ptGrab + CSize(160, 140)), Release()});
  ASSERT_EQ(s.size(), 6u);
  // Pressed: the drag runs with the capture, counted by the mouse manager.
  EXPECT_EQ(s[1].nTrackingMode, 1);
  EXPECT_TRUE(s[1].bBarCaptures);
  EXPECT_EQ(s[1].nCaptureCount, nCountBefore + 1);
  EXPECT_EQ(s[2].rcBar.TopLeft(), CPoint(460, 340));
  // Escape: over, the bar stays and the mouse is free.
  for (const Snapshot& after : {s[3], s[4], s[5]}) {
    EXPECT_EQ(after.nTrackingMode, 0);
    EXPECT_FALSE(after.bAnyCapture);
    EXPECT_EQ(after.nCaptureCount, nCountBefore);
    EXPECT_EQ(after.rcBar, s[2].rcBar);
  }
}

// A bar that no command-bars object owns has nothing to dock into: a press
// on it neither takes the mouse nor moves the bar.
TEST(DockContext, WithoutACommandBarsObjectADragDoesNothing) {
  DockHost host;
  Held<CKTPToolBar> bar(new CKTPToolBar);
  bar->SetPaintManager(host.look.get());
  bar->SetSiteWnd(&host.frame);
  for (int i = 0; i < 4; ++i) bar->GetControls()->Add(new CKTPControlButton, 100 + i);
  ASSERT_TRUE(bar->CreateToolBarWindow(&host.frame, TRUE));
  bar->m_barPosition = ktpBarFloating;
  bar->OnRecalcLayout();
  ::SetWindowPos(bar->GetSafeHwnd(), HWND_TOP, 400, 300, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const CRect rcBefore = DockHost::WindowOf(bar.get());
  const CPoint ptGrab = DockHost::FreeSpaceOf(bar.get());

  const std::vector<Snapshot> s =
      host.Play(bar.get(), {MoveTo(ptGrab), Press(), MoveTo(ptGrab + CSize(60, 40)), Release()});
  ASSERT_EQ(s.size(), 4u);
  for (const Snapshot& after : {s[1], s[2], s[3]}) {
    EXPECT_FALSE(after.bAnyCapture);
    EXPECT_EQ(after.nCaptureCount, 0);
    EXPECT_EQ(after.nTrackingMode, 0);
    EXPECT_EQ(after.rcBar, rcBefore);
  }
  bar->DestroyWindow();
}

// A press that is sent, not clicked (no button is down), starts no drag:
// the loop would wait for a release that never comes.
TEST(DockContext, APressWithoutTheButtonDownStartsNoDrag) {
  DockHost host;
  CKTPToolBar* pBar = host.AddBar(L"Docked", 4, FALSE);
  ASSERT_NE(pBar, nullptr);
  const CRect rcBefore = DockHost::WindowOf(pBar);
  const int nCountBefore = KTPMouseManager()->GetCaptureCount();
  ASSERT_GE(::GetKeyState(VK_LBUTTON), 0);
  pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, rcBefore.Height() / 2));
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(KTPMouseManager()->GetCaptureCount(), nCountBefore);
  EXPECT_EQ(pBar->GetDockContext()->m_nTrackingMode, 0);
  EXPECT_EQ(DockHost::WindowOf(pBar), rcBefore);
}

// --- Re-wrapping a floating bar by its edges. ---

// Its left edge dragged right: the controls wrap into more rows for the
// narrower width while the right edge stays; the width reached becomes the
// bar's most recently used width. Resizing does not count as a capture.
TEST(DockContext, DraggingAFloatingBarsLeftEdgeReWrapsItAroundItsRightEdge) {
  DockHost host;
  CKTPToolBar* pBar = host.AddFloatingBar(8, CPoint(300, 300));
  ASSERT_NE(pBar, nullptr);
  const CRect rcBefore = DockHost::WindowOf(pBar);
  const CPoint ptEdge(rcBefore.left + 1, rcBefore.CenterPoint().y);
  ASSERT_EQ(pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), HTLEFT);
  const int nCountBefore = KTPMouseManager()->GetCaptureCount();
  const int nNarrower = rcBefore.Width() / 2;

  const std::vector<Snapshot> s = host.Play(
      pBar, {MoveTo(ptEdge), Press(), MoveTo(ptEdge + CSize(rcBefore.Width() - nNarrower, 0)), Release()});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[1].nTrackingMode, HTLEFT);
  EXPECT_TRUE(s[1].bBarCaptures);
  EXPECT_EQ(s[1].nCaptureCount, nCountBefore);
  const CRect& rcAfter = s[2].rcBar;
  EXPECT_EQ(rcAfter.right, rcBefore.right);
  EXPECT_EQ(rcAfter.top, rcBefore.top);
  EXPECT_LE(rcAfter.Width(), nNarrower);
  EXPECT_GT(rcAfter.Height(), rcBefore.Height());
  // The controls now stand in several rows inside the bar.
  int nRows = 0, nLastTop = -1;
  for (int i = 0; i < 8; ++i) {
    const CRect rcControl = pBar->GetControls()->FindControl(100 + i)->GetRect();
    EXPECT_LE(rcControl.right, rcAfter.Width()) << i;
    if (rcControl.top != nLastTop) ++nRows, nLastTop = rcControl.top;
  }
  EXPECT_GE(nRows, 2);
  EXPECT_EQ(s[3].rcBar, rcAfter);
  EXPECT_FALSE(s[3].bAnyCapture);
  EXPECT_EQ(pBar->m_nMRUWidth, rcAfter.Width());
  EXPECT_EQ(pBar->GetDockContext()->m_ptMRUFloatPos, rcAfter.TopLeft());
}

// --- The gripper's cursor. ---

TEST(DockContext, TheFourWayArrowShowsOverTheGripperOfADraggableDockedBar) {
  DockHost host;
  CKTPToolBar* pDocked = host.AddBar(L"Docked", 4, FALSE);
  CKTPToolBar* pFloating = host.AddFloatingBar(4, CPoint(400, 400));
  ASSERT_NE(pDocked, nullptr);
  ASSERT_NE(pFloating, nullptr);
  const HCURSOR hSizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
  const CRect rcDocked = DockHost::WindowOf(pDocked);
  const CPoint ptGripper(rcDocked.left + 5, rcDocked.CenterPoint().y);
  const CPoint ptButton(rcDocked.left + CCommandBarsTestTheme::kBorder + CCommandBarsTestTheme::kGripper + 10,
                        rcDocked.CenterPoint().y);
  const struct {
    const char* name;
    CKTPToolBar* pBar;
    CPoint pt;
    DWORD dwFlags;
    bool bSizeAll;
  } cases[] = {
      {"gripper of a docked bar", pDocked, ptGripper, 0x3F, true},
      {"gripper of a bar that may only float", pDocked, ptGripper, 0x10, true},
      {"gripper of a bar that may not move", pDocked, ptGripper, 0x20, false},
      {"a button of a docked bar", pDocked, ptButton, 0x3F, false},
      {"caption of a floating bar", pFloating, DockHost::FreeSpaceOf(pFloating), 0x3F, false},
  };
  for (const auto& c : cases) {
    c.pBar->m_dwFlags = c.dwFlags;
    ::SetCursorPos(c.pt.x, c.pt.y);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    c.pBar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(c.pBar->GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor() == hSizeAll, c.bSizeAll) << c.name;
    c.pBar->m_dwFlags = 0x3F;
  }
}

// --- Dragging between the frame's edges, and the double click. ---

namespace {

// The double click's second press: the first one is a real press and
// release (a drag that goes nowhere); the second arrives as the system's
// double-click message on the same point.
void DoubleClick(DockHost& host, CKTPToolBar* pBar) {
  const CPoint pt = DockHost::FreeSpaceOf(pBar);
  host.Play(pBar, {MoveTo(pt), Press(), Release()});
  CPoint ptClient = pt;
  ::ScreenToClient(pBar->GetSafeHwnd(), &ptClient);
  pBar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
}

}  // namespace

TEST(DockContext, ABarDraggedToTheLeftDocksThereToTheMiddleFloatsAndADoubleClickBringsItBack) {
  DockHost host;
  CKTPToolBar* pBar = host.AddBar(L"Standard", 6, FALSE);
  ASSERT_NE(pBar, nullptr);
  ASSERT_EQ(pBar->GetPosition(), ktpBarTop);
  const CRect rcDocked = DockHost::WindowOf(pBar);
  const CRect rcClient = host.ClientOnScreen();
  const CPoint ptLeft(rcClient.left + 5, rcClient.CenterPoint().y);
  const CPoint ptMiddle = rcClient.CenterPoint();
  const int nCountBefore = KTPMouseManager()->GetCaptureCount();

  const std::vector<Snapshot> s =
      host.Play(pBar, {MoveTo(DockHost::FreeSpaceOf(pBar)), Press(), MoveTo(ptLeft), MoveTo(ptMiddle), Release()});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[1].nTrackingMode, 1);
  for (const Snapshot& during : {s[1], s[2], s[3]}) {
    EXPECT_TRUE(during.bBarCaptures);
    EXPECT_EQ(during.nCaptureCount, nCountBefore + 1);
  }
  // At the left edge: docked there, standing upright along it.
  EXPECT_EQ(s[2].nPosition, ktpBarLeft);
  EXPECT_EQ(s[2].rcBar.left, rcClient.left);
  EXPECT_GT(s[2].rcBar.Height(), s[2].rcBar.Width());
  // In the middle: floating under the mouse.
  EXPECT_EQ(s[3].nPosition, ktpBarFloating);
  EXPECT_TRUE(s[3].rcBar.PtInRect(ptMiddle));
  EXPECT_EQ(s[4].rcBar, s[3].rcBar);
  EXPECT_FALSE(s[4].bAnyCapture);
  EXPECT_EQ(s[4].nCaptureCount, nCountBefore);
  // It remembers the top edge it came from, not the left one it passed.
  EXPECT_EQ(pBar->GetDockContext()->m_uMRUDockPosition, ktpBarTop);

  // A double click: back where it was docked.
  DoubleClick(host, pBar);
  EXPECT_EQ(pBar->GetPosition(), ktpBarTop);
  EXPECT_EQ(DockHost::WindowOf(pBar), rcDocked);
  // And another: floating where it floated.
  DoubleClick(host, pBar);
  EXPECT_EQ(pBar->GetPosition(), ktpBarFloating);
  EXPECT_EQ(DockHost::WindowOf(pBar).TopLeft(), s[4].rcBar.TopLeft());
}

// The bar's flags say which sides it may take and whether it may float: a
// bar that may not dock on the left floats instead, or stays where it is.
TEST(DockContext, TheBarsFlagsDecideWhereADragToTheLeftEdgeEnds) {
  const struct {
    const char* name;
    DWORD dwFlags;
    int nPosition;
  } cases[] = {
      {"every side and floating", 0x3F, ktpBarLeft},
      {"no left side, floating", 0x3B, ktpBarFloating},
      {"no left side, no floating", 0x2B, ktpBarTop},
  };
  for (const auto& c : cases) {
    DockHost host;
    CKTPToolBar* pBar = host.AddBar(L"Standard", 6, FALSE);
    ASSERT_NE(pBar, nullptr) << c.name;
    pBar->m_dwFlags = c.dwFlags;
    const CRect rcDocked = DockHost::WindowOf(pBar);
    const CRect rcClient = host.ClientOnScreen();
    const CPoint ptLeft(rcClient.left + 5, rcClient.CenterPoint().y);
    const std::vector<Snapshot> s = host.Play(pBar, {MoveTo(DockHost::FreeSpaceOf(pBar)), Press(), MoveTo(ptLeft), Release()});
    ASSERT_EQ(s.size(), 4u) << c.name;
    EXPECT_EQ(s[2].nPosition, c.nPosition) << c.name;
    EXPECT_EQ(s[3].nPosition, c.nPosition) << c.name;
    if (c.nPosition == ktpBarTop) EXPECT_EQ(s[3].rcBar, rcDocked) << c.name;
    if (c.nPosition == ktpBarFloating) EXPECT_TRUE(s[3].rcBar.PtInRect(ptLeft)) << c.name;
  }
}

// A docked bar that never floated floats where it is docked; it stays when
// its flags or the owner's options do not let a double click float it.
TEST(DockContext, ADoubleClickFloatsADockedBarWhereItIsWhenItMay) {
  const struct {
    const char* name;
    DWORD dwFlags;
    BOOL bDblClickFloat;
    bool bFloats;
  } cases[] = {
      {"may float", 0x3F, TRUE, true},
      {"may not float", 0x2F, TRUE, false},
      {"the options say no", 0x3F, FALSE, false},
  };
  for (const auto& c : cases) {
    DockHost host;
    CKTPToolBar* pBar = host.AddBar(L"Standard", 6, FALSE);
    ASSERT_NE(pBar, nullptr) << c.name;
    pBar->m_dwFlags = c.dwFlags;
    host.owner->GetCommandBarsOptions()->bDblClickFloat = c.bDblClickFloat;
    const CRect rcDocked = DockHost::WindowOf(pBar);
    DoubleClick(host, pBar);
    EXPECT_EQ(pBar->GetPosition(), c.bFloats ? ktpBarFloating : ktpBarTop) << c.name;
    if (c.bFloats)
      EXPECT_EQ(DockHost::WindowOf(pBar).TopLeft(), rcDocked.TopLeft()) << c.name;
    else
      EXPECT_EQ(DockHost::WindowOf(pBar), rcDocked) << c.name;
  }
}

// --- A dialog bar's free resize. ---

// A floating dialog bar follows its borders and corners freely, and stops
// at its minimum size: a drag past it leaves the bar at the last size it
// took. Resizing does not count as a capture.
TEST(DockContext, AFloatingDialogBarResizesFreelyFromItsBordersDownToItsMinimum) {
  const struct {
    const char* name;
    int nHit;
    CSize move;            // the first drag
    CRect rcGrows;         // what each edge moved by
  } cases[] = {
      {"right border", HTRIGHT, {40, 0}, {0, 0, 40, 0}},
      {"left border", HTLEFT, {-30, 0}, {-30, 0, 0, 0}},
      {"bottom-right corner", HTBOTTOMRIGHT, {40, 30}, {0, 0, 40, 30}},
      {"top-left corner", HTTOPLEFT, {-20, -25}, {-20, -25, 0, 0}},
  };
  for (const auto& c : cases) {
    DockHost host;
    Held<CKTPDialogBar> bar(new CKTPDialogBar);
    host.owner->AddToolBar(bar.get());
    ASSERT_TRUE(host.owner->FloatCommandBar(bar.get())) << c.name;
    const CRect rcFloat = DockHost::WindowOf(bar.get());
    ::SetWindowPos(bar->GetSafeHwnd(), nullptr, 350, 250, rcFloat.Width(), rcFloat.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    const CRect rcBefore = DockHost::WindowOf(bar.get());
    // A point on the border or corner (inside the window, outside the
    // sizing frame 3 pixels in).
    const int x = c.nHit == HTLEFT || c.nHit == HTTOPLEFT ? rcBefore.left + 1
                  : c.nHit == HTRIGHT || c.nHit == HTBOTTOMRIGHT ? rcBefore.right - 2
                                                                 : rcBefore.CenterPoint().x;
    const int y = c.nHit == HTTOPLEFT ? rcBefore.top + 1 : c.nHit == HTBOTTOMRIGHT ? rcBefore.bottom - 2 : rcBefore.CenterPoint().y;
    const CPoint pt(x, y);
    ASSERT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.nHit) << c.name;
    const int nCountBefore = KTPMouseManager()->GetCaptureCount();
    // Past the minimum: towards and beyond the opposite edges.
    const CSize beyond(c.move.cx > 0 ? -2 * rcBefore.Width() : c.move.cx < 0 ? 2 * rcBefore.Width() : 0,
                       c.move.cy > 0 ? -2 * rcBefore.Height() : c.move.cy < 0 ? 2 * rcBefore.Height() : 0);

    const std::vector<Snapshot> s =
        host.Play(bar.get(), {MoveTo(pt), Press(), MoveTo(pt + c.move), MoveTo(pt + c.move + beyond), Release()});
    ASSERT_EQ(s.size(), 5u) << c.name;
    EXPECT_EQ(s[1].nTrackingMode, c.nHit) << c.name;
    EXPECT_EQ(s[1].nCaptureCount, nCountBefore) << c.name;
    const CRect rcGrown(rcBefore.left + c.rcGrows.left, rcBefore.top + c.rcGrows.top, rcBefore.right + c.rcGrows.right,
                        rcBefore.bottom + c.rcGrows.bottom);
    EXPECT_EQ(s[2].rcBar, rcGrown) << c.name;
    EXPECT_EQ(s[3].rcBar, rcGrown) << c.name;
    EXPECT_EQ(s[4].rcBar, rcGrown) << c.name;
    EXPECT_FALSE(s[4].bAnyCapture) << c.name;
    EXPECT_EQ(bar->GetFloatingSize(), rcGrown.Size() - (rcBefore.Size() - CSize(200, 200))) << c.name;
    host.owner->Remove(bar.get());
  }
}

// A bar that floated from the start, in a frame where nothing docked yet,
// docks at the top edge; one whose flags allow no side stays floating.
TEST(DockContext, ADoubleClickDocksABarThatNeverDockedAtTheTopWhenItMayDock) {
  const struct {
    const char* name;
    DWORD dwFlags;
    int nPosition;
  } cases[] = {
      {"any side", 0x3F, ktpBarTop},
      {"no side", 0x30, ktpBarFloating},
  };
  for (const auto& c : cases) {
    DockHost host;
    CKTPToolBar* pBar = host.AddFloatingBar(4, CPoint(400, 300));
    ASSERT_NE(pBar, nullptr) << c.name;
    pBar->m_dwFlags = c.dwFlags;
    DoubleClick(host, pBar);
    EXPECT_EQ(pBar->GetPosition(), c.nPosition) << c.name;
    if (c.nPosition == ktpBarTop) {
      const CRect rcClient = host.ClientOnScreen();
      EXPECT_EQ(DockHost::WindowOf(pBar).TopLeft(), rcClient.TopLeft()) << c.name;
    }
  }
}

// --- The owner let go during a drag. ---

namespace {
// An owner that notes, when it goes, whether its bar's drag still ran.
class CWatchedOwner : public CKTPCommandBars {
 public:
  ~CWatchedOwner() override {
    if (m_pBar && m_pBar->GetDockContext()) m_nTrackingWhenGone = m_pBar->GetDockContext()->m_nTrackingMode;
    if (m_pnTrackingWhenGone) *m_pnTrackingWhenGone = m_nTrackingWhenGone;
  }
  CKTPToolBar* m_pBar = nullptr;
  int m_nTrackingWhenGone = -1;
  int* m_pnTrackingWhenGone = nullptr;
};
}  // namespace

// The last reference on the owner goes while its bar is dragged: the owner
// stays until the drag has ended, and the bar, taken out of its list then,
// no longer points at it.
TEST(DockContext, TheOwnerLetGoDuringADragStaysUntilTheDragEnds) {
  DockHost host;
  auto* pOwner = new CWatchedOwner;
  int nTrackingWhenGone = -2;
  pOwner->m_pnTrackingWhenGone = &nTrackingWhenGone;
  host.owner.reset(pOwner);
  pOwner->SetSite(&host.frame);
  pOwner->SetPaintManager(host.look.get());
  CKTPToolBar* pBar = host.AddFloatingBar(4, CPoint(400, 300));
  ASSERT_NE(pBar, nullptr);
  pOwner->m_pBar = pBar;
  Held<CKTPToolBar> keep(pBar);
  pBar->InternalAddRef();
  const CPoint ptGrab = DockHost::FreeSpaceOf(pBar);

  ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  int nStep = 0;
  CInputScript script([&] {
    Snapshot s;
    s.nTrackingMode = pBar->GetDockContext()->m_nTrackingMode;
    // After the first move of the drag: the owner's last reference goes.
    if (++nStep == 3) host.owner.reset();
    return s;
  });
  const std::vector<Snapshot> s =
      script.Play({MoveTo(ptGrab), Press(), MoveTo(ptGrab + CSize(30, 20)), MoveTo(ptGrab + CSize(60, 40)), Release()});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[2].nTrackingMode, 1);
  EXPECT_EQ(nTrackingWhenGone, 0) << "the owner went while the drag still ran";
  EXPECT_EQ(pBar->GetCommandBars(), nullptr);
  EXPECT_EQ(::GetCapture(), nullptr);
  // The host's own teardown needs an owner.
  host.owner.reset(new CKTPCommandBars);
}
