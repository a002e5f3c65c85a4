// The press loop and the customise resize loop, driven by input posted to a
// real (hidden) bar window before the loop starts: what executes, and that
// both loops end safely when the application quits, the capture moves or
// the control is dropped inside; and the resize cursor the build draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"

using cbcontrol_test::CCommandSite;
using cbcontrol_test::CCountingControl;
using cbcontrol_test::CRecordingBar;

namespace {

// A window that, when it gets WM_APP, runs what the test gave it (takes the
// capture away, drops the control ...) from inside the loop.
class CActionWindow : public CWnd {
 public:
  ~CActionWindow() override {
    if (m_hWnd) DestroyWindow();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && m_action) {
      m_action();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::function<void()> m_action;
};

class CDyingControl : public CKTPControl {
 public:
  explicit CDyingControl(bool* pDestroyed) : m_pDestroyed(pDestroyed) {}
  ~CDyingControl() override { *m_pDestroyed = true; }
  bool* m_pDestroyed;
};

void PostMouse(HWND hWnd, UINT message, CPoint pt) {
  ::PostMessageW(hWnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
}

// Takes what a loop left in the queue; answers whether WM_QUIT was there,
// and its exit code.
bool DrainQueue(WPARAM* pQuitCode = nullptr) {
  bool bQuit = false;
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      bQuit = true;
      if (pQuitCode) *pQuitCode = msg.wParam;
    } else {
      ::DispatchMessageW(&msg);
    }
  }
  return bQuit;
}

// What the test posts before the loop runs.
enum class Step { MoveIn, MoveOut, Tick, UpIn, UpOut, Quit, TakeCapture, Escape };

// The fixture: a hidden bar at (40, 40) with one control at (10, 5)-(60, 30)
// whose commands go to a site window.
struct LoopHost {
  LoopHost() {
    EXPECT_TRUE(bar.CreateHidden(40, 40, 200, 40));
    EXPECT_TRUE(site.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_TRUE(thief.CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    bar.SetNotifyWindow(&site);
    control.m_nId = 700;
    control.SetParent(&bar);
    control.SetRect(CRect(10, 5, 60, 30));
    thief.m_action = [this] { ::SetCapture(thief.m_hWnd); };
    DrainQueue();
  }
  ~LoopHost() {
    if (::GetCapture()) ::ReleaseCapture();
    DrainQueue();
  }
  void Post(Step step) {
    const CPoint ptIn(20, 15), ptOut(120, 15);
    switch (step) {
      case Step::MoveIn: PostMouse(bar.m_hWnd, WM_MOUSEMOVE, ptIn); break;
      case Step::MoveOut: PostMouse(bar.m_hWnd, WM_MOUSEMOVE, ptOut); break;
      case Step::Tick: ::PostMessageW(bar.m_hWnd, WM_TIMER, KTP_TIMER_AUTOREPEAT, 0); break;
      case Step::UpIn: PostMouse(bar.m_hWnd, WM_LBUTTONUP, ptIn); break;
      case Step::UpOut: PostMouse(bar.m_hWnd, WM_LBUTTONUP, ptOut); break;
      case Step::Quit: ::PostMessageW(nullptr, WM_QUIT, 3, 0); break;
      case Step::TakeCapture: ::PostMessageW(thief.m_hWnd, WM_APP, 0, 0); break;
      case Step::Escape: ::PostMessageW(bar.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0); break;
    }
  }
  CRecordingBar bar;
  CCommandSite site;
  CActionWindow thief;
  CCountingControl control;
};

TEST(CommandBarControlLoop, PressExecutesOnlyWhenReleasedInside) {
  const struct {
    const char* name;
    int nInterval;  // auto-repeat period (ms); the ticks are posted, never waited for
    std::vector<Step> steps;
    int nCommands;    // commands that reached the site
    int nOnExecute;   // executions of the control (not the repeats)
    bool bQuitLeft;
  } cases[] = {
      {"released inside", 0, {Step::UpIn}, 1, 1, false},
      {"released outside", 0, {Step::MoveOut, Step::UpOut}, 0, 0, false},
      {"left and came back", 0, {Step::MoveOut, Step::MoveIn, Step::UpIn}, 1, 1, false},
      {"released outside after leaving inside", 0, {Step::MoveIn, Step::UpOut}, 0, 0, false},
      // Once at the press, once per tick while inside, none on release.
      {"auto-repeat, released outside", 3600000, {Step::Tick, Step::Tick, Step::MoveOut, Step::Tick, Step::UpOut},
       3, 0, false},
      {"auto-repeat, released inside", 3600000, {Step::Tick, Step::UpIn}, 2, 0, false},
      // The quit request ends the loop and stays for the application's loop.
      {"quit while held", 0, {Step::Quit, Step::UpIn}, 0, 0, true},
      {"quit while repeating", 3600000, {Step::Tick, Step::Quit}, 2, 0, true},
      // Another window takes the mouse: the loop ends, the later release is
      // not the loop's.
      {"capture taken away", 0, {Step::TakeCapture, Step::UpIn}, 0, 0, false},
  };
  for (const auto& c : cases) {
    LoopHost host;
    host.control.SetExecuteOnPressInterval(c.nInterval);
    for (Step step : c.steps) host.Post(step);
    host.control.TrackButtonPress();
    EXPECT_EQ(host.site.m_nCommands, c.nCommands) << c.name;
    EXPECT_EQ(host.control.m_nExecuted, c.nOnExecute) << c.name;
    EXPECT_EQ(host.control.GetPressed(), 0) << c.name;
    EXPECT_EQ(host.control.GetSelected(), 0) << c.name;
    if (::GetCapture() == host.thief.m_hWnd) ::ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    WPARAM nQuitCode = 0;
    EXPECT_EQ(DrainQueue(&nQuitCode), c.bQuitLeft) << c.name;
    if (c.bQuitLeft) EXPECT_EQ(nQuitCode, 3u) << c.name;
  }
}

TEST(CommandBarControlLoop, ControlDroppedInsideThePressLoopLivesUntilTheLoopEnds) {
  LoopHost host;
  bool bDestroyed = false;
  CDyingControl* pControl = new CDyingControl(&bDestroyed);
  pControl->m_nId = 701;
  pControl->SetParent(&host.bar);
  pControl->SetRect(CRect(10, 5, 60, 30));
  // Inside the loop the control leaves its bar and its last other reference goes.
  host.thief.m_action = [pControl] {
    pControl->SetParent(nullptr);
    pControl->InternalRelease();
  };
  host.Post(Step::TakeCapture);
  host.Post(Step::UpIn);
  pControl->TrackButtonPress();
  EXPECT_TRUE(bDestroyed);
  EXPECT_EQ(host.site.m_nCommands, 0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST(CommandBarControlLoop, CustomizeResizeMovesTheNearerEdge) {
  const struct {
    const char* name;
    CPoint ptStart;  // the press, in the bar's client area
    int nMinWidth;
    std::vector<Step> steps;
    CPoint ptMove;   // where the mouse goes before the steps
    BOOL bStarted;
    int nWidth;      // the control's width afterwards (0: not set)
    bool bQuitLeft;
  } cases[] = {
      {"right edge, accepted", CPoint(59, 15), 0, {Step::UpIn}, CPoint(80, 15), TRUE, 70, false},
      {"right edge, escape", CPoint(59, 15), 0, {Step::Escape}, CPoint(80, 15), TRUE, 0, false},
      {"left edge, held at the minimum", CPoint(11, 15), 30, {Step::UpIn}, CPoint(55, 15), TRUE, 30, false},
      {"right edge, below the minimum", CPoint(58, 15), 45, {Step::UpIn}, CPoint(20, 15), TRUE, 45, false},
      {"quit while resizing", CPoint(59, 15), 0, {Step::Quit}, CPoint(80, 15), TRUE, 0, true},
      {"capture taken away", CPoint(59, 15), 0, {Step::TakeCapture, Step::UpIn}, CPoint(80, 15), TRUE, 0, false},
      {"not at an edge", CPoint(30, 15), 0, {Step::UpIn}, CPoint(80, 15), FALSE, 0, false},
  };
  for (const auto& c : cases) {
    LoopHost host;
    host.control.m_nMinWidth = c.nMinWidth;
    // While the frame shows, the desktop holds the update lock: no other
    // window can take it.
    BOOL bLockedDuringLoop = FALSE;
    host.thief.m_action = [&host, &bLockedDuringLoop] {
      bLockedDuringLoop = !::LockWindowUpdate(host.thief.m_hWnd);
      if (!bLockedDuringLoop) ::LockWindowUpdate(nullptr);
      ::SetCapture(host.thief.m_hWnd);
    };
    PostMouse(host.bar.m_hWnd, WM_MOUSEMOVE, c.ptMove);
    for (Step step : c.steps) host.Post(step);
    EXPECT_EQ(host.control.CustomizeStartResize(c.ptStart), c.bStarted) << c.name;
    EXPECT_EQ(host.control.GetWidth(), c.nWidth) << c.name;
    if (std::find(c.steps.begin(), c.steps.end(), Step::TakeCapture) != c.steps.end()) {
      EXPECT_TRUE(bLockedDuringLoop) << c.name;
    }
    EXPECT_EQ(host.bar.m_nRecalcLayout, c.nWidth != 0 ? 1 : 0) << c.name;
    if (::GetCapture() == host.thief.m_hWnd) ::ReleaseCapture();
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
    // The desktop lock is given back however the loop ended: a window can
    // take it now.
    EXPECT_TRUE(::LockWindowUpdate(host.site.m_hWnd)) << c.name;
    ::LockWindowUpdate(nullptr);
    WPARAM nQuitCode = 0;
    EXPECT_EQ(DrainQueue(&nQuitCode), c.bQuitLeft) << c.name;
  }
}

TEST(CommandBarControlLoop, ResizeStartsWithinTwoScaledPixelsOfAnEdge) {
  struct DpiRestore {
    ~DpiRestore() { KTPDpiHelper()->Init(96, 96, TRUE); }
  } restore;
  const struct {
    int nDpi;
    int nFromRight;  // the press, this many pixels left of the right edge
    BOOL bStarted;
  } cases[] = {
      {96, 2, TRUE}, {96, 3, FALSE}, {144, 3, TRUE}, {144, 4, FALSE},
  };
  for (const auto& c : cases) {
    KTPDpiHelper()->Init(c.nDpi, c.nDpi, TRUE);
    LoopHost host;
    host.Post(Step::Escape);
    EXPECT_EQ(host.control.CustomizeStartResize(CPoint(60 - c.nFromRight, 15)), c.bStarted)
        << c.nDpi << " " << c.nFromRight;
    EXPECT_EQ(host.control.GetWidth(), 0);
  }
}

TEST(CommandBarControlLoop, ResizeCursorIsDrawnByTheBuild) {
  HCURSOR hCursor = KTPResourceManager()->LoadCursor(KTP_IDC_RESIZE);
  ASSERT_NE(hCursor, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(::GetIconInfo(hCursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 15u);
  EXPECT_EQ(info.yHotspot, 15u);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);

  // Drawn on grey: black shape, white ring, the rest shows the grey.
  constexpr int kSize = 32;
  constexpr COLORREF kGrey = RGB(128, 128, 128);
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kSize;
  bmi.bmiHeader.biHeight = -kSize;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  ::ReleaseDC(nullptr, hScreen);
  ASSERT_NE(hBitmap, nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  HBRUSH hGrey = ::CreateSolidBrush(kGrey);
  RECT rc = {0, 0, kSize, kSize};
  ::FillRect(hDC, &rc, hGrey);
  ::DeleteObject(hGrey);
  ASSERT_TRUE(::DrawIconEx(hDC, 0, 0, hCursor, kSize, kSize, 0, nullptr, DI_NORMAL));
  ::GdiFlush();
  testkit::Image image;
  image.width = image.height = kSize;
  const auto* pPixels = static_cast<const std::uint32_t*>(pBits);
  image.pixels.assign(pPixels, pPixels + kSize * kSize);
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hBitmap);
  ::DeleteDC(hDC);

  const struct {
    int x, y;
    std::uint32_t rgb;
  } samples[] = {
      {15, 15, 0x000000}, {16, 20, 0x000000},  // the bar and the shaft
      {3, 15, 0x000000},  {28, 16, 0x000000},  // the arrow tips
      {2, 15, 0xFFFFFF},  {29, 16, 0xFFFFFF},  // the ring beyond the tips
      {15, 6, 0xFFFFFF},  {16, 25, 0xFFFFFF},  // the ring above and below the bar
      {0, 0, 0x808080},   {31, 31, 0x808080},  {15, 3, 0x808080},
  };
  for (const auto& s : samples) EXPECT_EQ(image.rgb(s.x, s.y), s.rgb) << s.x << "," << s.y;

  // Enlarged for a look.
  testkit::Image large;
  large.width = large.height = kSize * 8;
  large.pixels.resize(static_cast<size_t>(large.width) * large.height);
  for (int y = 0; y < large.height; y++) {
    for (int x = 0; x < large.width; x++) large.pixels[static_cast<size_t>(y) * large.width + x] = image.pixels[(y / 8) * kSize + x / 8] | 0xFF000000u;
  }
  testkit::writePng(large, testkit::screenshotDir() + L"\\commandbars_resize_cursor.png");
}

}  // namespace
