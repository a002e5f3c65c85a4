// The dialog bar under real input and focus: a floating bar's borders,
// dragged by the mouse, resize it down to the minimum size and no further;
// a bar docked at the frame's right edge widens by its left border and
// keeps that width as its docked size;
// the caption turns active while the keyboard focus is in the hosted window
// and inactive when it leaves.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/dialogbar/KTPDialogBar.h"
#include "toolkit/commandbars/docking/KTPDockContext.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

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
  int nTrackingMode = 0;   // its dock context's
  bool bBarCaptures = false;
};
using CInputScript = commandbar_test::CInputScript<Snapshot>;

// --- The frame under test. ---

// The test look, a dialog bar's caption strip measured as the looks do.
class CDialogBarTestTheme : public CCommandBarsTestTheme {
 public:
  static constexpr int kCaptionHeight = 22;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override {
    if (pBar && pBar->IsDialogBar()) return CSize(6, kCaptionHeight);
    return CCommandBarsTestTheme::DrawBarGripper(pDC, pBar, bDraw);
  }
};

CRect WindowOf(CWnd* pWnd) {
  CRect rc;
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rc);
  return rc;
}

// A frame without caption or border, active, with a floating dialog bar
// hosting a window that holds an edit box.
struct DialogBarHost {
  explicit DialogBarHost(int nDockPosition = -1) {
    frame.m_bAutoDelete = FALSE;
    EXPECT_TRUE(frame.Create(nullptr, L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(100, 80, 900, 680)));
    owner->SetSite(&frame);
    owner->SetPaintManager(look.get());
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetFocus(frame.m_hWnd);
    bar = new CKTPDialogBar;
    bar->SetTitle(L"Properties");
    owner->AddToolBar(bar);
    bar->InternalRelease();
    hHosted = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
    hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 4, 4, 120, 20, hHosted, nullptr, nullptr, nullptr);
    bar->SetChild(hHosted);
    ::ShowWindow(hHosted, SW_SHOWNA);
    if (nDockPosition >= 0) {
      EXPECT_TRUE(owner->DockCommandBar(bar, nDockPosition));
      owner->RecalcFrameLayout();
      return;
    }
    EXPECT_TRUE(owner->FloatCommandBar(bar));
    const CRect rc = WindowOf(bar);
    bar->SetWindowPos(nullptr, 300, 250, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ~DialogBarHost() {
    KTPMouseManager()->SendTrackLost();
    while (owner->GetCount() > 0) owner->Remove(owner->GetAt(owner->GetCount() - 1));
    owner.reset();
    frame.DestroyWindow();
    commandbar_test::PumpMessages();
  }

  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    CKTPDialogBar* pBar = bar;
    CInputScript script([pBar] {
      Snapshot s;
      s.rcBar = WindowOf(pBar);
      s.nTrackingMode = pBar->GetDockContext() ? pBar->GetDockContext()->m_nTrackingMode : -1;
      s.bBarCaptures = ::GetCapture() == pBar->GetSafeHwnd();
      return s;
    });
    return script.Play(steps);
  }

  CFrameWnd frame;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CDialogBarTestTheme> look{new CDialogBarTestTheme};
  CKTPDialogBar* bar = nullptr;  // held by the owner
  HWND hHosted = nullptr;
  HWND hEdit = nullptr;
};

}  // namespace

// Each border is pressed, pulled in to exactly the minimum, then further:
// the bar takes the minimum and stops there while the mouse goes on; the
// hosted window follows below the caption.
TEST(DialogBarInput, DraggedBordersResizeDownToTheMinimumAndStop) {
  struct Case {
    const char* name;
    int nHit;
    int dx, dy;  // the direction that shrinks the bar
  } cases[] = {
      {"left", HTLEFT, 1, 0},
      {"top", HTTOP, 0, 1},
      {"bottom right", HTBOTTOMRIGHT, -1, -1},
  };
  for (const Case& c : cases) {
    DialogBarHost host;
    ASSERT_NE(host.bar->GetDockContext(), nullptr);
    const CRect rcStart = WindowOf(host.bar);
    const CSize szMin = host.bar->GetMinimumSize();
    CPoint ptEdge = rcStart.CenterPoint();
    if (c.dx > 0) ptEdge.x = rcStart.left + 1;
    if (c.dx < 0) ptEdge.x = rcStart.right - 2;
    if (c.dy > 0) ptEdge.y = rcStart.top + 1;
    if (c.dy < 0) ptEdge.y = rcStart.bottom - 2;
    ASSERT_EQ(host.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), c.nHit) << c.name;
    // The distance that leaves exactly the minimum, then 30 more.
    const CSize toMin(c.dx * (rcStart.Width() - szMin.cx), c.dy * (rcStart.Height() - szMin.cy));
    const CSize beyond(c.dx * 30, c.dy * 30);

    const std::vector<Snapshot> s =
        host.Play({MoveTo(ptEdge), Press(), MoveTo(ptEdge + toMin), MoveTo(ptEdge + toMin + beyond), Release()});
    ASSERT_EQ(s.size(), 5u) << c.name;
    EXPECT_EQ(s[1].nTrackingMode, c.nHit) << c.name;
    EXPECT_TRUE(s[1].bBarCaptures) << c.name;
    // At the minimum: the dragged dimensions are the minimum, the edges
    // not dragged stay.
    CRect rcMin = rcStart;
    if (c.dx > 0) rcMin.left = rcStart.right - szMin.cx;
    if (c.dx < 0) rcMin.right = rcStart.left + szMin.cx;
    if (c.dy > 0) rcMin.top = rcStart.bottom - szMin.cy;
    if (c.dy < 0) rcMin.bottom = rcStart.top + szMin.cy;
    EXPECT_EQ(s[2].rcBar, rcMin) << c.name;
    EXPECT_EQ(s[3].rcBar, rcMin) << "no smaller, " << c.name;
    EXPECT_EQ(s[4].rcBar, rcMin) << c.name;
    EXPECT_EQ(s[4].nTrackingMode, 0) << c.name;
    // The hosted window fills what is left below the caption.
    CRect rcHosted;
    ::GetWindowRect(host.hHosted, &rcHosted);
    const CRect m = host.bar->GetMargins();
    EXPECT_EQ(rcHosted, CRect(rcMin.left + m.left, rcMin.top + m.top + CDialogBarTestTheme::kCaptionHeight,
                              rcMin.right - m.right, rcMin.bottom - m.bottom))
        << c.name;
  }
}

// The caption is active exactly while the focus is in the hosted window;
// each change redraws the bar.
TEST(DialogBarInput, CaptionIsActiveWhileTheFocusIsInTheHostedWindow) {
  DialogBarHost host;
  auto* pAnimation = commandbar_test::InstallRecordingAnimation(host.bar);
  ASSERT_EQ(::GetForegroundWindow(), host.frame.m_hWnd);
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(host.bar->IsActive());

  ::SetFocus(host.hEdit);
  ASSERT_EQ(::GetFocus(), host.hEdit);
  const int nRedraws = pAnimation->m_nWholeRedraws;
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(host.bar->IsActive());
  EXPECT_GT(pAnimation->m_nWholeRedraws, nRedraws);

  // Nothing changes, nothing is redrawn for it.
  const int nSteady = pAnimation->m_nWholeRedraws;
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(host.bar->IsActive());
  EXPECT_EQ(pAnimation->m_nWholeRedraws, nSteady);

  ::SetFocus(host.frame.m_hWnd);
  host.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(host.bar->IsActive());
  EXPECT_GT(pAnimation->m_nWholeRedraws, nSteady);
}

// Docked at the right: the left border widens the bar, the frame gives it
// the room, and only the docked width changes; pulled in past the minimum
// it stops there.
TEST(DialogBarInput, DockedAtTheRightTheLeftBorderSetsTheDockedWidth) {
  DialogBarHost host(ktpBarRight);
  ASSERT_EQ(host.bar->GetPosition(), ktpBarRight);
  const CRect rcStart = WindowOf(host.bar);
  const CRect m = host.bar->GetMargins();
  ASSERT_EQ(rcStart.Width(), host.bar->GetDockedSize().cx + m.left + m.right);
  const CSize szFloating = host.bar->GetFloatingSize();
  const CPoint ptEdge(rcStart.left + 1, rcStart.CenterPoint().y);
  ASSERT_EQ(host.bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)), HTLEFT);
  const int nMin = host.bar->GetMinimumSize().cx;

  const std::vector<Snapshot> s = host.Play({MoveTo(ptEdge), Press(), MoveTo(ptEdge - CSize(60, 0)),
                                             MoveTo(ptEdge + CSize(rcStart.Width() - nMin, 0)),
                                             MoveTo(ptEdge + CSize(rcStart.Width() - nMin + 30, 0)), Release()});
  ASSERT_EQ(s.size(), 6u);
  EXPECT_EQ(s[1].nTrackingMode, HTLEFT);
  EXPECT_EQ(s[2].rcBar.Width(), rcStart.Width() + 60) << "wider by the distance dragged";
  EXPECT_EQ(s[2].rcBar.right, rcStart.right) << "still at the frame's right edge";
  EXPECT_EQ(s[3].rcBar.Width(), nMin);
  EXPECT_EQ(s[4].rcBar.Width(), nMin) << "no narrower than the minimum";
  EXPECT_EQ(s[5].rcBar.Width(), nMin);
  EXPECT_EQ(host.bar->GetDockedSize().cx, nMin - m.left - m.right);
  EXPECT_EQ(host.bar->GetFloatingSize(), szFloating);
  EXPECT_EQ(host.bar->GetPosition(), ktpBarRight);
}
