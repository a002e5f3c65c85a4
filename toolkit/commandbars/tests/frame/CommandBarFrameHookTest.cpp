// The bars' frame hook on a real top-level frame and a real MDI child: the
// non-client size it hands out, its hit-tests, activation, the minimum
// tracking size, printing, the caption buttons' states, the switch
// between a drawn and a composited frame, and the reorder watch of each
// UI thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/tests/frame/FrameTestKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/system/KTPSystemVersion.h"

using namespace frame_test;

namespace {

CKTPControl* CaptionButton(CKTPCommandBarsFrameHook* pHook, int nId) {
  return pHook->GetCaptionButtons()->FindControl(nId);
}

}  // namespace

// --- WM_NCCALCSIZE: the client rectangle, in window coordinates. ---

struct ClientCase {
  const char* name;
  bool bMDIChild;
  int nBorder;
  bool bStatusBar;
  bool bMaximized;
  bool bAutoHide;
  // Expected client edges relative to the window's own edges.
  int nLeft, nTop, nRightInset, nBottomInset;
};

TEST_F(FrameHookFixture, ClientRectangleFollowsBordersCaptionStatusBarAndTaskbar) {
  const ClientCase cases[] = {
      {"top-level frame", false, 4, false, false, false, 4, 26, 4, 4},
      {"wider borders", false, 8, false, false, false, 8, 30, 8, 8},
      // With a frame-painted status bar the frame's bottom edge joins the
      // status bar: one row stays when the border is too thin for three.
      {"status bar, thin border", false, 4, true, false, false, 4, 26, 4, 1},
      {"status bar, wide border", false, 8, true, false, false, 8, 30, 8, 5},
      {"status bar, maximised", false, 4, true, true, false, 4, 26, 4, 4},
      {"maximised", false, 4, false, true, false, 4, 26, 4, 4},
      // The auto-hidden taskbar must still be reachable along the bottom.
      {"maximised, taskbar auto-hides", false, 4, false, true, true, 4, 26, 4, 5},
      {"MDI child", true, 4, false, false, false, 4, 26, 4, 4},
      {"MDI child, taskbar auto-hides", true, 4, false, false, true, 4, 26, 4, 4},
      {"maximised MDI child, taskbar auto-hides", true, 4, false, true, true, 4, 26, 4, 4},
  };
  for (const ClientCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TaskbarScope taskbar(c.bAutoHide);
    CWnd* pSite = c.bMDIChild ? MakeMDIChild() : &m_frame;
    Painter()->m_nBorder = c.nBorder;
    CWnd status;
    if (c.bStatusBar) {
      Painter()->m_bFrameStatusBar = TRUE;
      m_pLook->m_bUseStatusBarTheme = TRUE;
      ASSERT_TRUE(status.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 250, 390, 270),
                                  pSite, KTP_FRAMEHOOK_STATUSBAR_ID));
    }
    CKTPCommandBarsFrameHook* pHook = Attach(pSite);
    ASSERT_NE(pHook, nullptr);
    if (c.bMaximized) pSite->ShowWindow(SW_MAXIMIZE);
    PumpPending();
    const HWND hSite = pSite->GetSafeHwnd();
    const CRect rcWindow = WindowRectOf(hSite);
    const CRect rcClient = ClientInWindow(hSite);
    EXPECT_EQ(rcClient.left, c.nLeft);
    EXPECT_EQ(rcClient.top, c.nTop);
    EXPECT_EQ(rcWindow.Width() - rcClient.right, c.nRightInset);
    EXPECT_EQ(rcWindow.Height() - rcClient.bottom, c.nBottomInset);
    if (c.bMDIChild && c.bMaximized) {
      EXPECT_TRUE(pHook->IsMDIMaximized());
      EXPECT_EQ(::GetWindowRgn(hSite, ::CreateRectRgn(0, 0, 0, 0)), ERROR) << "a maximised MDI child has no region";
      const int nDrawn = Painter()->m_nFramesDrawn;
      ::SendMessageW(hSite, WM_NCPAINT, 1, 0);
      EXPECT_EQ(Painter()->m_nFramesDrawn, nDrawn) << "nor a drawn frame";
    }
    if (status.GetSafeHwnd()) status.DestroyWindow();
  }
}

// --- WM_NCHITTEST over the caption buttons, the icon, the caption and the edge. ---

TEST_F(FrameHookFixture, HitTestAnswersCaptionButtonsIconCaptionAndBottomEdge) {
  for (bool bMDIChild : {false, true}) {
    SCOPED_TRACE(bMDIChild ? "MDI child" : "top-level frame");
    TearDown();
    SetUp();
    CWnd* pSite = bMDIChild ? MakeMDIChild() : &m_frame;
    // A caption taller than the system's, so that its lower rows are ours alone.
    Painter()->m_nCaptionHeight = 40;
    CKTPCommandBarsFrameHook* pHook = Attach(pSite);
    ASSERT_NE(pHook, nullptr);
    const HWND hSite = pSite->GetSafeHwnd();
    const int w = WindowRectOf(hSite).Width();
    const int h = WindowRectOf(hSite).Height();
    struct HitCase {
      const char* name;
      CPoint pt;
      LRESULT nHit;
    } cases[] = {
        {"close", CPoint(w - 4 - 10, 15), HTCLOSE},
        {"maximise", CPoint(w - 4 - 21 - 10, 15), HTMAXBUTTON},
        {"minimise", CPoint(w - 4 - 42 - 10, 15), HTMINBUTTON},
        {"caption below the system's own", CPoint(w / 2, 38), HTCAPTION},
        {"icon below the system's own caption", CPoint(10, 38), HTSYSMENU},
        {"caption", CPoint(w / 2, 12), HTCAPTION},
        {"bottom edge", CPoint(w / 2, h - 1), HTBOTTOM},
        {"client", CPoint(w / 2, h / 2), HTCLIENT},
    };
    for (const HitCase& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, c.pt)), c.nHit);
    }
  }
}

// On Windows 11 a child window's maximise button answers as caption (the
// system would offer its snap layouts there), yet a press on it still
// maximises; a top-level frame and earlier systems keep the button's answer.
// Wine never reports Windows 11: the hook is given a version record.
TEST_F(FrameHookFixture, MaximiseButtonOfAChildIsCaptionOnWindows11) {
  auto versionOf = [](DWORD dwBuild) {
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof(record);
    record.dwMajorVersion = 10;
    record.dwBuildNumber = dwBuild;
    record.dwPlatformId = VER_PLATFORM_WIN32_NT;
    return std::make_unique<CKTPSystemVersion>(record);
  };
  struct VersionCase {
    const char* name;
    DWORD dwBuild;
    bool bMDIChild;
    LRESULT nHit;
  } cases[] = {
      {"child, Windows 11", 22631, true, HTCAPTION},
      {"child, Windows 10", 19045, true, HTMAXBUTTON},
      {"top-level frame, Windows 11", 22631, false, HTMAXBUTTON},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto version = versionOf(c.dwBuild);
    CWnd* pSite = c.bMDIChild ? MakeMDIChild() : &m_frame;
    CKTPCommandBarsFrameHook* pHook = Attach(pSite);
    ASSERT_NE(pHook, nullptr);
    pHook->SetSystemVersion(version.get());
    const HWND hSite = pSite->GetSafeHwnd();
    CKTPControl* pMaximize = CaptionButton(pHook, SC_MAXIMIZE);
    ASSERT_NE(pMaximize, nullptr);
    const CPoint pt = pMaximize->GetRect().CenterPoint();
    EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, pt)), c.nHit);
    EXPECT_EQ(pHook->FindCaptionButton(pt), pMaximize) << "a press finds the button";
    pHook->SetSystemVersion(nullptr);
  }
}

// A hook coming to a hidden window, which is resized before it is ever
// painted: the caption buttons answer hit tests where they stand.
TEST_F(FrameHookFixture, CaptionButtonsAnswerHitTestsBeforeTheFirstPaint) {
  const HWND hSite = m_frame.GetSafeHwnd();
  m_frame.ShowWindow(SW_HIDE);
  PumpPending();
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const int w = WindowRectOf(hSite).Width();
  EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, CPoint(w - 4 - 10, 15))), HTCLOSE)
      << "as attached";

  ::SetWindowPos(hSite, nullptr, 0, 0, kWidth + 100, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  PumpPending();
  EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, CPoint(w + 100 - 4 - 10, 15))), HTCLOSE)
      << "resized";
  EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, CPoint(w + 100 - 4 - 21 - 10, 15))),
            HTMAXBUTTON);
}
// Minimising puts the restore button where minimise was (answering 8);
// restoring puts the buttons back.
TEST_F(FrameHookFixture, MinimiseAndRestoreSwapTheRestoreButtonsHitCode) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  CKTPControl* pRestore = CaptionButton(pHook, SC_RESTORE);
  CKTPControl* pMinimize = CaptionButton(pHook, SC_MINIMIZE);
  ASSERT_NE(pRestore, nullptr);
  ASSERT_NE(pMinimize, nullptr);
  pHook->UpdateCaptionButtons();
  EXPECT_FALSE(pRestore->IsVisible());
  EXPECT_TRUE(pMinimize->IsVisible());

  m_frame.m_bRunSysCommands = TRUE;
  m_frame.ShowWindow(SW_MINIMIZE);
  PumpPending();
  pHook->UpdateCaptionButtons();
  EXPECT_EQ(pRestore->m_nHelpId, HTMINBUTTON);
  EXPECT_TRUE(pRestore->IsVisible());
  EXPECT_FALSE(pMinimize->IsVisible());

  m_frame.ShowWindow(SW_RESTORE);
  PumpPending();
  pHook->UpdateCaptionButtons();
  EXPECT_EQ(pRestore->m_nHelpId, HTMAXBUTTON);
  EXPECT_FALSE(pRestore->IsVisible());
  EXPECT_TRUE(pMinimize->IsVisible());
}

// A system menu that disables Close: the button is shown, disabled, and
// still answers its hit-test code; it is never found for a click.
TEST_F(FrameHookFixture, SystemMenuDisablingCloseDisablesTheCloseButton) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  ::EnableMenuItem(::GetSystemMenu(hSite, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  pHook->UpdateCaptionButtons();
  CKTPControl* pClose = CaptionButton(pHook, SC_CLOSE);
  ASSERT_NE(pClose, nullptr);
  EXPECT_TRUE(pClose->IsVisible());
  EXPECT_FALSE(pClose->GetEnabled());
  const CPoint ptClose = pClose->GetRect().CenterPoint();
  EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, ptClose)), HTCLOSE);
  EXPECT_EQ(pHook->FindCaptionButton(ptClose), nullptr);
  EXPECT_NE(pHook->FindCaptionButton(CaptionButton(pHook, SC_MAXIMIZE)->GetRect().CenterPoint()), nullptr);
}

// --- WM_NCACTIVATE. ---

TEST_F(FrameHookFixture, ActivationLooksFollowTheSiteNotOnlyTheMessage) {
  struct ActivateCase {
    const char* name;
    BOOL bDisabled;
    BOOL bStayActive;
    WPARAM wParam;
    BOOL bActive;
  } cases[] = {
      {"activated", FALSE, FALSE, TRUE, TRUE},
      {"deactivated", FALSE, FALSE, FALSE, FALSE},
      {"disabled site, activated", TRUE, FALSE, TRUE, FALSE},
      {"stay-active frame, deactivated", FALSE, TRUE, FALSE, TRUE},
  };
  for (bool bMDIChild : {false, true}) {
    SCOPED_TRACE(bMDIChild ? "MDI child" : "top-level frame");
    TearDown();
    SetUp();
    // The stay-active flag is a frame's: the MDI child's object is a plain window.
    CWnd* pSite = bMDIChild ? MakeMDIChild() : &m_frame;
    CKTPCommandBarsFrameHook* pHook = Attach(pSite);
    ASSERT_NE(pHook, nullptr);
    const HWND hSite = pSite->GetSafeHwnd();
    for (const ActivateCase& c : cases) {
      SCOPED_TRACE(c.name);
      ::EnableWindow(hSite, !c.bDisabled);
      if (c.bStayActive)
        pSite->m_nFlags |= WF_STAYACTIVE;
      else
        pSite->m_nFlags &= ~WF_STAYACTIVE;
      const int nDrawn = Painter()->m_nFramesDrawn;
      ::SendMessageW(hSite, WM_NCACTIVATE, c.wParam, 0);
      EXPECT_EQ(pHook->IsFrameActive(), c.bActive);
      EXPECT_GT(Painter()->m_nFramesDrawn, nDrawn);
      EXPECT_EQ(Painter()->m_bLastActive, c.bActive);
      EXPECT_TRUE(::GetWindowLongW(hSite, GWL_STYLE) & WS_THICKFRAME) << "the sizing border comes back";
    }
    ::EnableWindow(hSite, TRUE);
    pSite->m_nFlags &= ~WF_STAYACTIVE;
  }
}

// --- WM_GETMINMAXINFO. ---

TEST_F(FrameHookFixture, MinimumTrackingSizeLeavesRoomForTheCaption) {
  for (bool bMDIChild : {false, true}) {
    SCOPED_TRACE(bMDIChild ? "MDI child" : "top-level frame");
    TearDown();
    SetUp();
    CWnd* pSite = bMDIChild ? MakeMDIChild() : &m_frame;
    Painter()->m_nCaptionHeight = 60;
    CKTPCommandBarsFrameHook* pHook = Attach(pSite);
    ASSERT_NE(pHook, nullptr);
    MINMAXINFO info{};
    ::SendMessageW(pSite->GetSafeHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int t = pHook->GetCaptionHeight() + pHook->GetFrameBorder().top;
    EXPECT_EQ(t, 4 + 60 + 4);
    EXPECT_EQ(info.ptMinTrackSize.x, 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CYSIZE) + 3 * t);
    EXPECT_EQ(info.ptMinTrackSize.y, t);
  }
}

// --- WM_PRINT. ---

TEST_F(FrameHookFixture, PrintingWithNonClientPrintsTheThemedFrame) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  for (bool bNonClient : {false, true}) {
    SCOPED_TRACE(bNonClient ? "PRF_NONCLIENT" : "client only");
    commandbars_test::Canvas canvas(kWidth, kHeight, RGB(255, 0, 255));
    Painter()->m_hLastDC = nullptr;
    ::SendMessageW(hSite, WM_PRINT, reinterpret_cast<WPARAM>(canvas.DC()->GetSafeHdc()),
                   PRF_CLIENT | (bNonClient ? PRF_NONCLIENT : 0));
    EXPECT_EQ(Painter()->m_hLastDC == canvas.DC()->GetSafeHdc(), bNonClient);
    // A caption pixel clear of the text and the buttons.
    EXPECT_EQ(canvas.At(200, 8) == kCaptionActive || canvas.At(200, 8) == kCaptionInactive, bNonClient);
    EXPECT_EQ(canvas.At(1, 150) == kBorderColor, bNonClient);
  }
}

// --- Composition switched while attached. ---

TEST_F(FrameHookFixture, CompositionSwitchedOffRestoresTheDrawnFrameAndOnDropsIt) {
  CompositionScope& composition = m_composition;
  composition.Set(TRUE);
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  ASSERT_TRUE(pHook->IsDwmEnabled());
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(hSite, hRgn), ERROR) << "a composited frame has no region";
  EXPECT_NE(ClientInWindow(hSite).top, 26) << "the system sizes a composited frame";

  composition.Set(FALSE);
  ::SendMessageW(hSite, 0x031E /* WM_DWMCOMPOSITIONCHANGED */, 0, 0);
  PumpPending();
  EXPECT_FALSE(pHook->IsDwmEnabled());
  EXPECT_NE(::GetWindowRgn(hSite, hRgn), ERROR) << "the painter's region is back";
  EXPECT_EQ(ClientInWindow(hSite).top, 26) << "and the hook sizes the frame again";
  const int nDrawn = Painter()->m_nFramesDrawn;
  ::RedrawWindow(hSite, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_GT(Painter()->m_nFramesDrawn, nDrawn) << "and draws it";

  composition.Set(TRUE);
  ::SendMessageW(hSite, 0x031E, 0, 0);
  PumpPending();
  EXPECT_TRUE(pHook->IsDwmEnabled());
  EXPECT_EQ(::GetWindowRgn(hSite, hRgn), ERROR) << "the region is dropped";
  ::DeleteObject(hRgn);
}

// A new look may forbid the composed frame the last one allowed (the theme
// factory writes the flag): when the bars are told of the change the frame
// is drawn again, as a frame hooked in that look from the start is, and a
// look that allows it gives the frame back to the system.
TEST_F(FrameHookFixture, ALookThatForbidsComposedFramesTakesTheFrameBackWhenTheBarsAreTold) {
  m_composition.Set(TRUE);
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  ASSERT_TRUE(pHook->IsDwmEnabled());
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  for (const BOOL bAllowed : {FALSE, TRUE, FALSE}) {
    SCOPED_TRACE(bAllowed ? "allowed" : "forbidden");
    g_bFrameDwmAllowed = bAllowed;
    m_owner->RedrawCommandBars();
    PumpPending();
    EXPECT_EQ(pHook->IsDwmEnabled(), bAllowed);
    EXPECT_EQ(::GetWindowRgn(hSite, hRgn) != ERROR, !bAllowed) << "the painter's region only on a drawn frame";
    EXPECT_EQ(ClientInWindow(hSite).top == 26, !bAllowed) << "the hook sizes a drawn frame";
  }
  ::DeleteObject(hRgn);
}

// The bars told of a new look change the frame once: a look whose region is
// the one the window has already keeps it, and the window is not given the
// same region again (which would change its frame a second time).
TEST_F(FrameHookFixture, ALookWithTheSameRegionChangesTheFrameOnce) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  HRGN hBefore = ::CreateRectRgn(0, 0, 0, 0);
  HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(hSite, hBefore), ERROR) << "the painter's region";
  static HWND s_hSite;
  static int s_nPositions;
  s_hSite = hSite;
  s_nPositions = 0;
  HHOOK hHook = ::SetWindowsHookExW(
      WH_CALLWNDPROC,
      [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
        const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode >= 0 && pMsg->hwnd == s_hSite && pMsg->message == WM_WINDOWPOSCHANGED) ++s_nPositions;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
      },
      nullptr, ::GetCurrentThreadId());
  ASSERT_NE(hHook, nullptr);
  m_owner->RedrawCommandBars();
  PumpPending();
  ::UnhookWindowsHookEx(hHook);
  EXPECT_EQ(s_nPositions, 1);
  ASSERT_NE(::GetWindowRgn(hSite, hAfter), ERROR);
  EXPECT_TRUE(::EqualRgn(hBefore, hAfter)) << "the region kept";
  ::DeleteObject(hBefore);
  ::DeleteObject(hAfter);
}

// --- Attaching and detaching. ---

TEST_F(FrameHookFixture, EnablingAndDisablingGivesTheFrameBack) {
  const HWND hSite = m_frame.GetSafeHwnd();
  const CRect rcSystem = ClientInWindow(hSite);
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  EXPECT_EQ(::SendMessageW(hSite, KTPGetFrameHookMessage(), 0, 0), reinterpret_cast<LRESULT>(pHook));
  EXPECT_EQ(ClientInWindow(hSite).top, 26);
  EXPECT_FALSE(m_owner->EnableFrameTheme(TRUE)) << "enabling again only renews the shadow (none here)";
  EXPECT_EQ(m_owner->GetFrameHook(), pHook);
  EXPECT_FALSE(m_owner->IsDwmEnabled());

  EXPECT_TRUE(m_owner->EnableFrameTheme(FALSE));
  EXPECT_EQ(m_owner->GetFrameHook(), nullptr);
  EXPECT_EQ(::SendMessageW(hSite, KTPGetFrameHookMessage(), 0, 0), 0);
  EXPECT_EQ(ClientInWindow(hSite), rcSystem) << "the system's frame again";
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(::GetWindowRgn(hSite, hRgn), ERROR);
  ::DeleteObject(hRgn);
  EXPECT_FALSE(m_owner->EnableFrameTheme(FALSE)) << "nothing to disable";
}

// A look without a frame painter: the system keeps drawing and sizing the
// frame, and the hook keeps answering its own messages.
TEST_F(FrameHookFixture, HookWithoutFramePainterLeavesTheFrameToTheSystem) {
  const CRect rcSystem = ClientInWindow(m_frame.GetSafeHwnd());
  m_owner = std::make_unique<CKTPCommandBars>();
  m_owner->SetSite(&m_frame);
  // The test look without any frame painter.
  class CFramelessLook : public CCommandBarsTestTheme {
   public:
    CKTPFramePaintManager* GetFramePaintManager() override { return nullptr; }
  };
  auto* pPlain = new CFramelessLook;
  m_owner->SetPaintManager(pPlain);
  pPlain->InternalRelease();
  ASSERT_TRUE(m_owner->EnableFrameTheme(TRUE));
  CKTPCommandBarsFrameHook* pHook = m_owner->GetFrameHook();
  const HWND hSite = m_frame.GetSafeHwnd();
  ::SendMessageW(hSite, WM_NCPAINT, 1, 0);
  ::SendMessageW(hSite, WM_NCACTIVATE, FALSE, 0);
  EXPECT_EQ(::SendMessageW(hSite, WM_NCHITTEST, 0, ScreenLParam(hSite, CPoint(200, 10))), HTCAPTION);
  EXPECT_EQ(pHook->GetCaptionHeight(), 0);
  EXPECT_EQ(ClientInWindow(hSite), rcSystem);
  EXPECT_EQ(::SendMessageW(hSite, KTPGetFrameHookMessage(), 0, 0), reinterpret_cast<LRESULT>(pHook));
}

// A site without icons answers the drag-icon query by searching its
// module's resources, which costs more than the whole frame: the frame asks
// once per window, also when a new look brings a painter of its own, and
// again once the site's icons change.
TEST_F(FrameHookFixture, DragIconIsAskedOncePerWindowUntilTheIconsChange) {
  static int s_nQueries = 0;
  static const HICON s_hDragIcon = ::LoadIconW(nullptr, IDI_WARNING);
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (nMessage == WM_QUERYDRAGICON) {
        ++s_nQueries;
        return reinterpret_cast<LRESULT>(s_hDragIcon);
      }
      return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    };
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpFrameDragIconSite";
    return ::RegisterClassW(&wc);
  }();
  ASSERT_NE(atom, 0);
  const HWND hSite = ::CreateWindowExW(0, L"KtpFrameDragIconSite", L"icons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                       50, 300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(hSite, nullptr);
  CWnd site;
  site.Attach(hSite);
  CKTPCommandBarsFrameHook* pHook = Attach(&site);
  ASSERT_NE(pHook, nullptr);
  s_nQueries = 0;
  for (int i = 0; i < 3; ++i) {
    commandbars_test::Canvas canvas(300, 30, RGB(255, 0, 255));
    CRect rcCaption(0, 0, 300, 30);
    EXPECT_GT(Painter()->DrawFrameIcon(canvas.DC(), pHook, rcCaption), 0);
  }
  EXPECT_EQ(s_nQueries, 1) << "asked once for three paints";
  EXPECT_EQ(CKTPFramePaintManager::GetSmallFrameIcon(hSite), s_hDragIcon) << "the rule itself always asks";
  EXPECT_EQ(s_nQueries, 2);

  auto* pNewLook = new CFrameTestLook;
  pNewLook->RefreshMetrics();
  m_owner->SetPaintManager(pNewLook);
  pNewLook->InternalRelease();
  ASSERT_EQ(pHook->GetFramePaintManager(), pNewLook->Painter());
  auto drawIcon = [&] {
    commandbars_test::Canvas canvas(300, 30, RGB(255, 0, 255));
    CRect rcCaption(0, 0, 300, 30);
    return pNewLook->Painter()->DrawFrameIcon(canvas.DC(), pHook, rcCaption);
  };
  EXPECT_GT(drawIcon(), 0);
  EXPECT_EQ(s_nQueries, 2) << "a new look's painter knows the answer";

  ::SendMessageW(hSite, WM_SETICON, ICON_BIG, 0);
  drawIcon();
  EXPECT_EQ(s_nQueries, 3) << "asked again after the icons changed";
  m_owner.reset();
  site.Detach();
  ::DestroyWindow(hSite);
}

// Messages after which the frame must be painted again, and the right click
// on the caption that asks for the system menu.
TEST_F(FrameHookFixture, TextSizeAndChildMinimiseRepaintTheFrame) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  struct RepaintCase {
    const char* name;
    std::function<void()> send;
  } cases[] = {
      {"new text", [&] { ::SetWindowTextW(hSite, L"Frame test, renamed"); }},
      {"non-client paint", [&] { ::SendMessageW(hSite, WM_NCPAINT, 1, 0); }},
      {"new size", [&] { ::SetWindowPos(hSite, nullptr, 0, 0, kWidth + 20, kHeight, SWP_NOMOVE | SWP_NOZORDER); }},
  };
  for (const RepaintCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int nDrawn = Painter()->m_nFramesDrawn;
    c.send();
    EXPECT_GT(Painter()->m_nFramesDrawn, nDrawn);
  }
  EXPECT_EQ(pHook->GetCachedSize(), CSize(kWidth + 20, kHeight)) << "the region follows the size";

  // Hovering a button makes it hot; a right click on the caption clears it
  // and asks for the system menu.
  const CPoint ptClose = CaptionButton(pHook, SC_CLOSE)->GetRect().CenterPoint();
  ::SendMessageW(hSite, WM_NCMOUSEMOVE, HTCLOSE, ScreenLParam(hSite, ptClose));
  EXPECT_EQ(pHook->GetHotButton(), CaptionButton(pHook, SC_CLOSE));
  ::SendMessageW(hSite, WM_NCRBUTTONUP, HTCAPTION, ScreenLParam(hSite, CPoint(150, 12)));
  EXPECT_EQ(m_frame.m_nSystemMenuRequests, 1);
  EXPECT_EQ(pHook->GetHotButton(), nullptr) << "the hot button is cleared first";

  // The hover timer lets go of a button the mouse has left.
  ::SendMessageW(hSite, WM_NCMOUSEMOVE, HTCLOSE, ScreenLParam(hSite, ptClose));
  ASSERT_NE(pHook->GetHotButton(), nullptr);
  ::SetCursorPos(5, 5);
  ::SendMessageW(hSite, WM_TIMER, KTP_FRAMEHOOK_TIMER_HOVER, 0);
  EXPECT_EQ(pHook->GetHotButton(), nullptr);
}

// Minimising an MDI child through its system command repaints its frame
// after the child's own handling.
TEST_F(FrameHookFixture, MinimisingAnMDIChildRepaintsItsFrame) {
  CWnd* pChild = MakeMDIChild();
  CKTPCommandBarsFrameHook* pHook = Attach(pChild);
  ASSERT_NE(pHook, nullptr);
  const int nDrawn = Painter()->m_nFramesDrawn;
  ::SendMessageW(pChild->GetSafeHwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(::IsIconic(pChild->GetSafeHwnd()));
  EXPECT_GT(Painter()->m_nFramesDrawn, nDrawn);
}

// The theme's shadow beside a top-level frame: kept while the frame manager
// has it, told of activation (losing the activation to the shadow itself
// keeps the frame active), forgotten when the manager removes it, made
// again on request and removed with the hook. A child window gets none.
TEST_F(FrameHookFixture, FrameShadowFollowsTheHookAndTheManager) {
  Painter()->m_bShadow = TRUE;
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  CKTPFrameShadowManager* pManager = KTPFrameShadowManager();
  CKTPFrameShadow* pShadow = pHook->GetFrameShadow();
  if (!pShadow) GTEST_SKIP() << "no layered windows here";
  EXPECT_EQ(pManager->FindShadow(hSite), pShadow);

  ::SendMessageW(hSite, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(pShadow->GetSafeHwnd()));
  EXPECT_EQ(Painter()->m_pUpdatedShadow, pShadow);
  EXPECT_TRUE(Painter()->m_bShadowActive) << "the activation went to the frame's own shadow";
  ::SendMessageW(hSite, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(Painter()->m_bShadowActive);

  pManager->RemoveShadow(hSite);
  EXPECT_EQ(pHook->GetFrameShadow(), nullptr) << "the manager's removal reached the hook";
  const int nUpdates = Painter()->m_nShadowUpdates;
  ::SendMessageW(hSite, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(Painter()->m_nShadowUpdates, nUpdates) << "no shadow, nothing to tell";

  EXPECT_TRUE(m_owner->EnableFrameTheme(TRUE)) << "enabling again makes the shadow again";
  ASSERT_NE(pHook->GetFrameShadow(), nullptr);
  EXPECT_EQ(pManager->FindShadow(hSite), pHook->GetFrameShadow());
  EXPECT_TRUE(m_owner->EnableFrameTheme(FALSE));
  EXPECT_EQ(pManager->FindShadow(hSite), nullptr) << "the shadow goes with the hook";

  CWnd* pChild = MakeMDIChild();
  CKTPCommandBarsFrameHook* pChildHook = Attach(pChild);
  ASSERT_NE(pChildHook, nullptr);
  EXPECT_EQ(pChildHook->GetFrameShadow(), nullptr);
  EXPECT_EQ(pManager->FindShadow(pChild->GetSafeHwnd()), nullptr);
}

// A delayed layout runs at the site's next idle update, once.
TEST_F(FrameHookFixture, DelayedFrameLayoutRunsAtTheNextIdleUpdate) {
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const HWND hSite = m_frame.GetSafeHwnd();
  int nRegions = Painter()->m_nRegions;
  ::SendMessageW(hSite, WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(Painter()->m_nRegions, nRegions) << "nothing pending, nothing done";

  pHook->DelayRecalcFrameLayout();
  EXPECT_EQ(Painter()->m_nRegions, nRegions) << "not at once";
  PumpPending();
  EXPECT_EQ(Painter()->m_nRegions, nRegions + 1) << "the frame changed and its region was made again";
  nRegions = Painter()->m_nRegions;
  ::SendMessageW(hSite, WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(Painter()->m_nRegions, nRegions) << "once";
}

// --- The reorder watch, on the frame's own thread. ---

namespace {

// The WinEvent hooks the watches set, by thread; the system's reorder
// events never come on the test display, so a test delivers one to every
// hook on its own thread, as the system does with out-of-context hooks.
struct WinEventWatch {
  DWORD dwThread;
  WINEVENTPROC pfnProc;
  HWINEVENTHOOK hHook;
  DWORD idProcess;
  DWORD idThread;
};
std::mutex g_winEventLock;
std::vector<WinEventWatch> g_winEventWatches;
LONG g_nWinEventHandles = 0;

HWINEVENTHOOK WINAPI RecordWinEventHook(DWORD, DWORD, HMODULE, WINEVENTPROC pfnProc, DWORD idProcess, DWORD idThread,
                                        DWORD) {
  std::lock_guard<std::mutex> guard(g_winEventLock);
  const auto hHook = reinterpret_cast<HWINEVENTHOOK>(static_cast<INT_PTR>(0x5000 + ++g_nWinEventHandles));
  g_winEventWatches.push_back({::GetCurrentThreadId(), pfnProc, hHook, idProcess, idThread});
  return hHook;
}
BOOL WINAPI RecordUnhookWinEvent(HWINEVENTHOOK hHook) {
  std::lock_guard<std::mutex> guard(g_winEventLock);
  for (auto it = g_winEventWatches.begin(); it != g_winEventWatches.end(); ++it)
    if (it->hHook == hHook) {
      g_winEventWatches.erase(it);
      return TRUE;
    }
  return FALSE;
}
std::vector<WinEventWatch> WatchesOf(DWORD dwThread) {
  std::lock_guard<std::mutex> guard(g_winEventLock);
  std::vector<WinEventWatch> result;
  for (const WinEventWatch& watch : g_winEventWatches)
    if (watch.dwThread == dwThread) result.push_back(watch);
  return result;
}
// A reorder of hWnd, told to the calling thread's hooks.
void DeliverReorder(HWND hWnd) {
  for (const WinEventWatch& watch : WatchesOf(::GetCurrentThreadId()))
    watch.pfnProc(watch.hHook, EVENT_OBJECT_REORDER, hWnd, OBJID_WINDOW, CHILDID_SELF, 0, 0);
}

// A timer as Windows sets one: only on a window of the calling thread
// (Wine sets it on any window of the process).
UINT_PTR WINAPI SetTimerAsWindows(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd && ::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId()) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  return ::SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

struct WinEventScope {
  WinEventScope() {
    KTPFrameHookSystemCalls().pfnSetWinEventHook = &RecordWinEventHook;
    KTPFrameHookSystemCalls().pfnUnhookWinEvent = &RecordUnhookWinEvent;
    KTPFrameHookSystemCalls().pfnSetTimer = &SetTimerAsWindows;
  }
  ~WinEventScope() {
    KTPFrameHookSystemCalls().pfnSetWinEventHook = nullptr;
    KTPFrameHookSystemCalls().pfnUnhookWinEvent = nullptr;
    KTPFrameHookSystemCalls().pfnSetTimer = nullptr;
    std::lock_guard<std::mutex> guard(g_winEventLock);
    g_winEventWatches.clear();
  }
};

// A hooked frame of a UI thread of its own, pumping until told to stop;
// on request it delivers a reorder of a window to its thread's hooks.
class FrameThread {
 public:
  FrameThread() : m_hReady(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this] {
      m_dwThread = ::GetCurrentThreadId();
      auto* pLook = new CFrameTestLook;
      pLook->RefreshMetrics();
      CRecordingFrame frame;
      frame.m_bAutoDelete = FALSE;
      auto pBars = std::make_unique<CKTPCommandBars>();
      if (frame.Create(nullptr, L"Other thread", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(560, 100, 860, 300))) {
        pBars->SetSite(&frame);
        pBars->SetPaintManager(pLook);
        if (pBars->EnableFrameTheme(TRUE)) m_pFrame = &frame;
      }
      PumpPending();
      frame.m_nRestyles = 0;
      ::SetEvent(m_hReady);
      while (!m_bQuit) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpPending();
        if (HWND hReorder = m_hReorder.exchange(nullptr)) DeliverReorder(hReorder);
        m_nRestyles = frame.m_nRestyles;
      }
      pBars.reset();
      if (frame.GetSafeHwnd()) frame.DestroyWindow();
      pLook->InternalRelease();
    });
    const testkit::Deadline deadline("frame thread ready", 10000);
    if (::WaitForSingleObject(m_hReady, 10000) == WAIT_OBJECT_0) deadline.met();
  }
  ~FrameThread() {
    m_bQuit = true;
    m_thread.join();
    ::CloseHandle(m_hReady);
  }
  FrameThread(const FrameThread&) = delete;
  FrameThread& operator=(const FrameThread&) = delete;

  HWND Frame() const { return m_pFrame ? m_pFrame.load()->GetSafeHwnd() : nullptr; }
  DWORD ThreadId() const { return m_dwThread; }
  int Restyles() const { return m_nRestyles; }
  void Reorder(HWND hWnd) { m_hReorder = hWnd; }

 private:
  HANDLE m_hReady;
  std::thread m_thread;
  std::atomic<DWORD> m_dwThread{0};
  std::atomic<CRecordingFrame*> m_pFrame{nullptr};
  std::atomic<HWND> m_hReorder{nullptr};
  std::atomic<int> m_nRestyles{0};
  std::atomic<bool> m_bQuit{false};
};

// Pumps this thread until the condition holds (a bounded wait).
template <class Fn>
bool PumpUntil(Fn fn) {
  const testkit::Deadline deadline("pumped until", 5000);
  while (!fn()) {
    if (deadline.passed()) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    PumpPending();
  }
  deadline.met();
  return true;
}

}  // namespace

// Each UI thread with a hooked frame watches the process's reorders on its
// own thread (the only one that may set its frames' timers), and a reorder
// of a frame restyles it shortly after, whichever thread hooked a frame
// first. The last hook of a thread takes its watch down.
TEST_F(FrameHookFixture, AReorderRestylesAFrameOfEveryThread) {
  WinEventScope winEvents;
  CKTPCommandBarsFrameHook* pHook = Attach();
  ASSERT_NE(pHook, nullptr);
  const DWORD dwMain = ::GetCurrentThreadId();
  ASSERT_EQ(WatchesOf(dwMain).size(), 1u) << "this thread watches";
  EXPECT_EQ(WatchesOf(dwMain)[0].idProcess, ::GetCurrentProcessId());
  EXPECT_EQ(WatchesOf(dwMain)[0].idThread, 0u) << "every thread of the process";
  {
    FrameThread other;
    ASSERT_NE(other.Frame(), nullptr);
    EXPECT_EQ(WatchesOf(other.ThreadId()).size(), 1u) << "the other thread watches too";
    EXPECT_EQ(WatchesOf(dwMain).size(), 1u);

    // The system tells every hook: here, then there.
    DeliverReorder(other.Frame());
    other.Reorder(other.Frame());
    EXPECT_TRUE(PumpUntil([&] { return other.Restyles() > 0; })) << "the other thread's frame was restyled";

    m_frame.m_nRestyles = 0;
    DeliverReorder(m_frame.GetSafeHwnd());
    EXPECT_TRUE(PumpUntil([&] { return m_frame.m_nRestyles > 0; })) << "and so is this thread's";
  }
  m_owner.reset();
  EXPECT_TRUE(WatchesOf(dwMain).empty()) << "the thread's last hook took the watch down";
}
