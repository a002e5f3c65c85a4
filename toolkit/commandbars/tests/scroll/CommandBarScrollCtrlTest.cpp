// The scroll-bar control under the real mouse: a press on an arrow repeats
// and ends, a held page press stops at the thumb and resumes past it, a
// thumb dragged far away snaps back, Shift centres the thumb on the pointer,
// a quit request inside the press loop is posted again; the parent gets the
// scroll codes of each gesture. The press loop's repeats are driven by
// timer messages the test posts itself (the loop takes them as its own), so
// no outcome depends on how fast the machine is.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"
#include "toolkit/commandbars/scroll/KTPScrollBarCtrl.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBase.h"

namespace {

using Codes = std::vector<std::pair<int, int>>;  // (scroll code, position)

constexpr UINT kStep = WM_APP + 1;  // the script's next step, posted to the parent

// A parent that carries out every scroll code on the control, as a window
// scrolling its content does, records it and hands it to the test's script.
class Parent : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
      const int nCode = LOWORD(wParam);
      int nPos = static_cast<short>(HIWORD(wParam));
      codes.emplace_back(nCode, nPos);
      SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL};
      ::GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &si);
      switch (nCode) {
        case SB_LINEUP: nPos = si.nPos - 1; break;
        case SB_LINEDOWN: nPos = si.nPos + 1; break;
        case SB_PAGEUP: nPos = si.nPos - static_cast<int>(si.nPage); break;
        case SB_PAGEDOWN: nPos = si.nPos + static_cast<int>(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: break;
        default: nPos = si.nPos; break;
      }
      if (nCode != SB_ENDSCROLL) {
        SCROLLINFO set{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
        ::SetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &set, TRUE);
      }
      if (onScroll) onScroll(nCode, static_cast<short>(HIWORD(wParam)));
      return 0;
    }
    if (message == kStep) {
      if (onStep) onStep(static_cast<int>(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  Codes codes;
  std::function<void(int, int)> onScroll;
  std::function<void(int)> onStep;
};

void SendMouse(DWORD dwFlags, POINT ptScreen = POINT{}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = dwFlags;
  if (dwFlags & MOUSEEVENTF_ABSOLUTE) {
    const LONG cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(ptScreen.x) * 65536 + cx - 1) / cx);
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(ptScreen.y) * 65536 + cy - 1) / cy);
  }
  ::SendInput(1, &input, sizeof(input));
}

void SendKey(WORD wVk, bool bUp) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = wVk;
  input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &input, sizeof(input));
}

class ScrollBarCtrlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), L"Scroll", WS_POPUP | WS_VISIBLE, 200, 150, 300,
                                300, nullptr, nullptr));
    ::SetForegroundWindow(parent.m_hWnd);
    Park();
  }
  void TearDown() override {
    SendMouse(MOUSEEVENTF_LEFTUP);
    SendKey(VK_SHIFT, true);
    Pump([] { return false; }, 4);
    if (bar.m_hWnd) bar.DestroyWindow();
    parent.DestroyWindow();
  }

  // A vertical bar 17 x 200 at (20, 20): arrows of 17 (the painter's
  // metrics are fixed here), range 0..99, a page of 10.
  void MakeBar(DWORD dwStyle = SBS_VERT, int nPos = 0) {
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(20, 20, 37, 220), &parent, 100));
    bar.m_pPainter->m_cyVScroll = bar.m_pPainter->m_cxHScroll = 17;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, nPos, 0};
    bar.SetScrollInfo(&si, TRUE);
    bar.UpdateWindow();
    if (!(dwStyle & SBS_SIZEBOX)) ASSERT_EQ(bar.GetLayout().thumbLength, 17);
  }

  POINT Screen(int x, int y) {
    POINT pt{x, y};
    ::ClientToScreen(bar.m_hWnd, &pt);
    return pt;
  }
  void MoveTo(int x, int y) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, Screen(x, y)); }
  void Park() { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, POINT{1000, 900}); }
  void Press(int x, int y) {
    MoveTo(x, y);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
  }
  void Release() { SendMouse(MOUSEEVENTF_LEFTUP); }

  // Dispatches until bDone says so; a bound on the waiting only stops a
  // broken loop from hanging the run.
  bool Pump(const std::function<bool()>& bDone, int nRounds = 400) {
    // Each round waits up to 25 ms: the bound is at least that many times.
    const testkit::Deadline deadline("pumped until", nRounds * 25ULL);
    for (int i = 0; i < nRounds; ++i) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          nQuitCode = static_cast<int>(msg.wParam);
          continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      if (bDone()) {
        deadline.met();
        return true;
      }
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    }
    return false;
  }
  bool Ended() {
    return !parent.codes.empty() && parent.codes.back().first == SB_ENDSCROLL;
  }
  void Repeat() { ::PostMessageW(bar.m_hWnd, WM_TIMER, KTP_SCROLLBAR_REPEAT_TIMER, 0); }

  Parent parent;
  CKTPScrollBarCtrl bar;
  int nQuitCode = -1;
};

int Count(const Codes& codes, int nCode) {
  int n = 0;
  for (const auto& c : codes) n += c.first == nCode;
  return n;
}

}  // namespace

TEST_F(ScrollBarCtrlInput, ArrowRepeatsWhileHeldThenEnds) {
  MakeBar(SBS_VERT, 30);
  int nTrackPos = 0;
  parent.onScroll = [&](int nCode, int) {
    if (nCode != SB_LINEDOWN) return;
    if (Count(parent.codes, SB_LINEDOWN) == 1) {
      // While an arrow is held the control has no thumb position of its
      // own: the system's answer (the position) stands.
      SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS};
      ::SendMessageW(bar.m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
      nTrackPos = si.nTrackPos;
    }
    if (Count(parent.codes, SB_LINEDOWN) < 4)
      Repeat();
    else
      Release();
  };
  Press(8, 190);
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  ASSERT_GE(parent.codes.size(), 5u);
  for (size_t i = 0; i + 1 < parent.codes.size(); ++i) EXPECT_EQ(parent.codes[i], std::make_pair(SB_LINEDOWN, 0));
  EXPECT_EQ(parent.codes.back(), std::make_pair(SB_ENDSCROLL, 0));
  EXPECT_EQ(bar.GetScrollPos(), 30 + Count(parent.codes, SB_LINEDOWN));
  EXPECT_EQ(nTrackPos, 31);
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_FALSE(bar.IsTracking());
  EXPECT_EQ(bar.GetLayout().hotPart, ScrollHitSecondArrow) << "the part under the pointer when it ended";
}

// Thumb 17..34 at position 0; the pointer at 120. Six pages bring the
// thumb to 116..133, over the pointer: the press stops there, whatever more
// repeats come. Moved on to 170 it resumes and stops again at position 90
// (thumb 166..183).
TEST_F(ScrollBarCtrlInput, HeldPageStopsAtTheThumbAndResumesPastIt) {
  MakeBar();
  int nStage = 0;
  parent.onScroll = [&](int nCode, int) {
    if (nCode != SB_PAGEDOWN) return;
    Repeat();
    ::PostMessageW(parent.m_hWnd, kStep, Count(parent.codes, SB_PAGEDOWN), 0);
  };
  std::vector<int> stops;
  parent.onStep = [&](int nPagesWhenPosted) {
    // The repeat posted before this step did not scroll: stopped.
    if (nPagesWhenPosted != Count(parent.codes, SB_PAGEDOWN)) return;
    if (!stops.empty() && stops.back() == nPagesWhenPosted) return;
    stops.push_back(nPagesWhenPosted);
    for (int i = 0; i < 3; ++i) Repeat();  // more repeats change nothing
    if (nStage++ == 0)
      MoveTo(8, 170);
    else
      Release();
  };
  Press(8, 120);
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  EXPECT_EQ(stops, (std::vector<int>{6, 9}));
  EXPECT_EQ(Count(parent.codes, SB_PAGEDOWN), 9);
  EXPECT_EQ(parent.codes.size(), 10u);
  EXPECT_EQ(parent.codes.back(), std::make_pair(SB_ENDSCROLL, 0));
  EXPECT_EQ(bar.GetScrollPos(), 90);
}

// Grabbed 8 pixels into the thumb, moved 50 down: position 30; then far to
// the side: back to where it began; released there.
TEST_F(ScrollBarCtrlInput, ThumbDraggedFarSnapsBack) {
  MakeBar();
  int nTrackPos = -1;
  parent.onScroll = [&](int nCode, int nPos) {
    if (nCode != SB_THUMBTRACK) return;
    const int nTracks = Count(parent.codes, SB_THUMBTRACK);
    if (nTracks == 1) {
      MoveTo(8, 75);
    } else if (nTracks == 2) {
      SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS};
      ::SendMessageW(bar.m_hWnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
      nTrackPos = si.nTrackPos;
      MoveTo(8 + 400, 75);
    } else {
      EXPECT_EQ(nPos, 0);
      Release();
    }
  };
  Press(8, 25);
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  const Codes expected{{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 30}, {SB_THUMBTRACK, 0}, {SB_THUMBPOSITION, 0},
                       {SB_ENDSCROLL, 0}};
  EXPECT_EQ(parent.codes, expected);
  EXPECT_EQ(nTrackPos, 30) << "the position under the dragged thumb";
  EXPECT_EQ(bar.GetScrollPos(), 0);
}

// With Shift, a press on the track drags the thumb centred on the pointer:
// pixel 120 - 17 / 2 = 112 stands for position 57.
TEST_F(ScrollBarCtrlInput, ShiftCentresTheThumbOnThePointer) {
  MakeBar();
  int nPressed = ScrollHitNone;
  parent.onScroll = [&](int nCode, int) {
    if (nCode == SB_THUMBTRACK && Count(parent.codes, SB_THUMBTRACK) == 2) {
      nPressed = bar.GetLayout().hotPart;
      Release();
    }
  };
  SendKey(VK_SHIFT, false);
  Press(8, 120);
  ASSERT_TRUE(Pump([&] { return Ended(); }));
  SendKey(VK_SHIFT, true);
  const Codes expected{{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, 57}, {SB_THUMBPOSITION, 57}, {SB_ENDSCROLL, 0}};
  EXPECT_EQ(parent.codes, expected);
  EXPECT_EQ(nPressed, ScrollHitThumb) << "the thumb shows pressed, not the track";
  bar.UpdateWindow();
  const KTPScrollBarLayout& l = bar.GetLayout();
  EXPECT_NEAR((l.thumbStart + l.thumbEnd) / 2.0, 120.0, 1.0);
}

TEST_F(ScrollBarCtrlInput, QuitInsideThePressIsPostedAgain) {
  MakeBar();
  parent.onScroll = [&](int nCode, int) {
    if (nCode == SB_LINEUP && Count(parent.codes, SB_LINEUP) == 1) ::PostQuitMessage(7);
  };
  Press(8, 5);
  ASSERT_TRUE(Pump([&] { return nQuitCode != -1; }));
  EXPECT_EQ(nQuitCode, 7);
  EXPECT_EQ(parent.codes, (Codes{{SB_LINEUP, 0}}));
  EXPECT_FALSE(bar.IsTracking());
  EXPECT_NE(::GetCapture(), bar.m_hWnd) << "the loop gives the capture back";
}

TEST_F(ScrollBarCtrlInput, SizeBoxSendsNothingAndHitsNothing) {
  MakeBar(SBS_SIZEBOX);
  ASSERT_TRUE(bar.GetLayout().sizeBox);
  Press(8, 100);
  Release();
  MoveTo(8, 150);
  Pump([&] { return false; }, 20);
  EXPECT_TRUE(parent.codes.empty());
  EXPECT_EQ(bar.HitTest(POINT{8, 100}), ScrollHitNone);
  EXPECT_EQ(bar.GetLayout().hotPart, ScrollHitNone);
}

// A thumb that fills its track has nowhere to go: a press on it sends
// nothing, holds no capture, and afterwards nothing shows pressed; the thumb
// is hot while the pointer is on it and stops being hot when it leaves.
TEST_F(ScrollBarCtrlInput, AThumbWithNoRoomToMoveIsNotLeftPressedOrHot) {
  MakeBar();
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_PAGE, 0, 0, 100, 0, 0};
  bar.SetScrollInfo(&si, TRUE);
  bar.UpdateWindow();
  const KTPScrollBarLayout& l = bar.GetLayout();
  ASSERT_LE(l.secondArrowStart - l.firstArrowEnd, l.thumbLength);
  MoveTo(8, 100);
  ASSERT_TRUE(Pump([&] { return l.hotPart == ScrollHitThumb; }));
  Press(8, 100);
  Release();
  Pump([&] { return ::GetKeyState(VK_LBUTTON) >= 0; }, 40);
  Pump([] { return false; }, 4);
  EXPECT_TRUE(parent.codes.empty());
  EXPECT_FALSE(bar.IsTracking());
  EXPECT_NE(::GetCapture(), bar.m_hWnd);
  EXPECT_FALSE(CKTPScrollBarPaintManager::IsPartPressed(&bar, ScrollHitThumb));
  EXPECT_TRUE(CKTPScrollBarPaintManager::IsPartHot(&bar, ScrollHitThumb));
  Park();
  EXPECT_TRUE(Pump([&] { return l.hotPart == ScrollHitNone; }));
}

// The hot part follows the pointer and is cleared when it leaves.
TEST_F(ScrollBarCtrlInput, HotPartFollowsThePointerAndLeaves) {
  MakeBar();
  MoveTo(8, 190);
  ASSERT_TRUE(Pump([&] { return bar.GetLayout().hotPart == ScrollHitSecondArrow; }));
  MoveTo(8, 25);
  ASSERT_TRUE(Pump([&] { return bar.GetLayout().hotPart == ScrollHitThumb; }));
  Park();
  EXPECT_TRUE(Pump([&] { return bar.GetLayout().hotPart == ScrollHitNone; }));
}

// The values live in the system control, which never paints: without a
// redraw nothing is repainted, with one the bar is repainted at once; a
// changed SBS_VERT style shows at the next paint.
TEST_F(ScrollBarCtrlInput, ScrollInfoRedrawAndStyleChange) {
  MakeBar();
  const int nThumbBefore = bar.GetLayout().thumbStart;
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 50, 0};
  ::SendMessageW(bar.m_hWnd, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&si));
  RECT rcUpdate;
  EXPECT_FALSE(::GetUpdateRect(bar.m_hWnd, &rcUpdate, FALSE));
  EXPECT_EQ(bar.GetLayout().thumbStart, nThumbBefore);
  EXPECT_EQ(bar.GetScrollPos(), 50);
  si.nPos = 60;
  ::SendMessageW(bar.m_hWnd, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
  EXPECT_EQ(bar.GetLayout().thumbStart, 116) << "repainted at once";
  bar.SetScrollPos(70, TRUE);
  EXPECT_EQ(bar.GetLayout().thumbStart, 133);

  // Printing draws the same bar into the DC given.
  {
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 17, 200);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    RECT rcAll{0, 0, 17, 200};
    ::FillRect(hMem, &rcAll, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(::SendMessageW(bar.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT), 1);
    int nInk = 0;
    for (int y = 0; y < 200; y += 5) nInk += ::GetPixel(hMem, 8, y) != RGB(0, 0, 0);
    EXPECT_GT(nInk, 20);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
  }

  ::SetWindowLongPtrW(bar.m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(bar.m_hWnd, GWL_STYLE) & ~SBS_VERT);
  EXPECT_TRUE(bar.GetLayout().vertical);
  bar.Invalidate(FALSE);
  bar.UpdateWindow();
  EXPECT_FALSE(bar.GetLayout().vertical);
}

// A parent that destroys the bar while it scrolls: the press loop ends at
// once and touches nothing of the bar again, whether only its window went
// or the object with it.
TEST_F(ScrollBarCtrlInput, BarDestroyedInsideThePress) {
  for (const bool bDeleteObject : {false, true}) {
    SCOPED_TRACE(bDeleteObject ? "object deleted" : "window destroyed");
    parent.codes.clear();
    auto* pBar = new CKTPScrollBarCtrl();
    ASSERT_TRUE(pBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(20, 20, 37, 220), &parent, 101));
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0};
    pBar->SetScrollInfo(&si, TRUE);
    const HWND hBar = pBar->m_hWnd;
    parent.onScroll = [&](int nCode, int) {
      if (nCode != SB_LINEDOWN || !::IsWindow(hBar)) return;
      if (bDeleteObject) {
        delete pBar;
        pBar = nullptr;
      } else {
        ::DestroyWindow(hBar);
      }
    };
    ::MoveWindow(hBar, 20, 20, 17, 200, TRUE);
    POINT pt{8, 190};
    ::ClientToScreen(hBar, &pt);
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, pt);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hBar); }));
    Release();
    Pump([] { return false; }, 4);
    EXPECT_EQ(parent.codes, (Codes{{SB_LINEDOWN, 0}})) << "no end sent for a bar that is gone";
    EXPECT_EQ(::GetCapture(), nullptr);
    if (pBar) {
      EXPECT_FALSE(pBar->IsTracking());
      delete pBar;
    }
  }
}

namespace {
// A host with an animated scroll of its own, as the gallery has.
class AnimatedBar : public CKTPScrollBarCtrl {
 public:
  void OnAnimationTick() override {
    ticks.push_back(IsTracking());
    if (ticks.size() == 2) m_bAnimating = FALSE;
  }
  std::vector<bool> ticks;  // whether the press was still held at each tick
};
}  // namespace

// The animation's ticks reach the host inside the press loop and, while it
// still animates, after the release too; the loop returns when it stops.
TEST_F(ScrollBarCtrlInput, AnimationTicksOutliveThePress) {
  AnimatedBar animated;
  ASSERT_TRUE(animated.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(60, 20, 77, 220), &parent, 102));
  SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0};
  animated.SetScrollInfo(&si, TRUE);
  parent.onScroll = [&](int nCode, int) {
    if (nCode == SB_LINEDOWN && Count(parent.codes, SB_LINEDOWN) == 1) {
      animated.m_bAnimating = TRUE;
      ::PostMessageW(animated.m_hWnd, WM_TIMER, KTP_SCROLLBAR_ANIMATION_TIMER, 0);
      Release();
    }
    if (nCode == SB_ENDSCROLL) ::PostMessageW(animated.m_hWnd, WM_TIMER, KTP_SCROLLBAR_ANIMATION_TIMER, 0);
  };
  POINT pt{8, 190};
  ::ClientToScreen(animated.m_hWnd, &pt);
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, pt);
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(Pump([&] { return animated.ticks.size() == 2; }));
  EXPECT_EQ(animated.ticks, (std::vector<bool>{true, false}));
  EXPECT_FALSE(animated.m_bAnimating);
  EXPECT_EQ(parent.codes.back(), std::make_pair(SB_ENDSCROLL, 0));
  animated.DestroyWindow();
}

namespace {
// A scroll base without a window of its own (as the gallery in a bar): it
// tracks in its host's window and starts an animated scroll with the press.
// It is made in a buffer of the test's, so that what the loop reads of it
// after its destructor ran stays the same bytes.
class WindowlessAnimated : public CKTPScrollBase {
 public:
  explicit WindowlessAnimated(HWND hHost) : m_hHost(hHost) {
    m_painter.m_cxHScroll = m_painter.m_cyVScroll = 17;
    m_painter.m_nFixedThumbLength = 0;
  }
  CWnd* GetOwnerWindow() override { return nullptr; }
  BOOL IsScrollEnabled() override { return TRUE; }
  CKTPScrollBarPaintManager* GetScrollPainter() override { return &m_painter; }
  void GetScrollRect(CRect& rc) override { rc = CRect(0, 0, 17, 200); }
  void QueryScrollInfo(SCROLLINFO* pInfo) override {
    pInfo->nMin = 0;
    pInfo->nMax = 99;
    pInfo->nPage = 10;
    pInfo->nPos = 50;
  }
  void InvalidateScroll() override {}
  void ExecuteScroll(int nCommand, int) override {
    if (nCommand == SB_LINEUP) {
      // The animation starts; the button goes up at once.
      m_bAnimating = TRUE;
      ::PostMessageW(m_hHost, WM_LBUTTONUP, 0, 0);
    }
    if (nCommand == SB_ENDSCROLL) ::PostMessageW(m_hHost, kStep, 1, 0);
  }

  HWND m_hHost;
  CKTPScrollBarPaintManager m_painter;
};
}  // namespace

// The scroll base goes while the pump after the release still runs for its
// animation: that pump ends at once, and nothing it would have dispatched
// is dispatched inside it.
TEST(ScrollBaseLoop, OwnerGoneInsideThePumpAfterTheRelease) {
  Parent host;
  ASSERT_TRUE(
      host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 200, 150, 100, 260, nullptr, nullptr));
  alignas(WindowlessAnimated) unsigned char buffer[sizeof(WindowlessAnimated)];
  auto* pScroll = new (buffer) WindowlessAnimated(host.m_hWnd);
  pScroll->UpdateLayout();
  bool bInside = false;
  bool bGone = false;
  std::vector<bool> markerInside;
  host.onStep = [&](int nStep) {
    if (nStep == 1) {
      // The owner goes (its animation flag left as it was) ...
      pScroll->~WindowlessAnimated();
      bGone = true;
      ::PostMessageW(host.m_hWnd, kStep, 2, 0);
    } else if (nStep == 2) {
      // ... and this comes after: dispatched inside the loop, the loop
      // went on reading the owner. End it, rather than hang.
      markerInside.push_back(bInside);
      if (bInside) ::PostQuitMessage(0);
    }
  };
  bInside = true;
  pScroll->TrackMouse(host.m_hWnd, POINT{8, 5}, &pScroll->GetLayout(), FALSE);
  bInside = false;
  EXPECT_TRUE(bGone);
  MSG msg;
  for (int i = 0; i < 20 && markerInside.empty(); ++i) {
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) continue;
      ::DispatchMessageW(&msg);
    }
    ::Sleep(5);
  }
  EXPECT_EQ(markerInside, std::vector<bool>{false});
  ::KillTimer(host.m_hWnd, KTP_SCROLLBAR_REPEAT_TIMER);
  host.DestroyWindow();
}
