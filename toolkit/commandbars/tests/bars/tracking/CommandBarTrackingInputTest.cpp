// The bar window's mouse under real input: the control under the cursor
// turns hot, leaving the controls clears it unless the bar tracks, a press
// executes on release inside and not after moving off.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"

using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;

namespace {

class CCountingButton : public CKTPControlButton {
 public:
  void OnExecute() override {
    ++m_nExecuted;
    CKTPControlButton::OnExecute();
  }
  int m_nExecuted = 0;
};

void PumpFor(int nMilliseconds) {
  const DWORD dwEnd = ::GetTickCount() + nMilliseconds;
  do {
    commandbar_test::PumpMessages();
    ::Sleep(5);
  } while (static_cast<int>(dwEnd - ::GetTickCount()) > 0);
}

void SendMouse(POINT pt, DWORD dwFlags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(65535LL * pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(65535LL * pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwFlags;
  ::SendInput(1, &in, sizeof(INPUT));
}

// Plays the input from another thread, a little apart, while this thread
// pumps: a press enters the button's modal loop inside the pump, and the
// rest of the gesture must still arrive.
void Play(const std::vector<std::pair<POINT, DWORD>>& steps) {
  std::atomic<bool> bDone{false};
  std::thread player([&] {
    for (const auto& step : steps) {
      ::Sleep(60);
      SendMouse(step.first, step.second);
    }
    ::Sleep(60);
    bDone = true;
  });
  while (!bDone) {
    commandbar_test::PumpMessages();
    ::Sleep(5);
  }
  player.join();
  PumpFor(150);
}

// A site at the screen's top left with a bar of four 40-pixel buttons from
// (20, 20); the bar's client (0, 0) is the site's client (20, 20).
struct ScreenHost {
  ScreenHost() {
    EXPECT_TRUE(site.CreateSite(WS_POPUP | WS_VISIBLE));
    bar.m_barPosition = ktpBarTop;
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(20, 20, 220, 60)));
    for (int i = 0; i < 4; ++i) {
      auto* pButton = new CCountingButton;
      bar.GetControls()->Add(pButton, 100 + i);
      pButton->SetCaption(L"Button");
      pButton->SetRect(CRect(i * 40, 0, i * 40 + 40, 40));
      buttons.push_back(pButton);
    }
    ::SetForegroundWindow(site.m_hWnd);
    ::SetFocus(site.m_hWnd);
    SendMouse(kAway, 0);
    PumpFor(100);
  }
  ~ScreenHost() {
    if (::GetCapture()) ::ReleaseCapture();
    if (bar.m_bTracking) bar.SetTrackingMode(0, TRUE, FALSE);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    site.DestroyWindow();
    KTPMouseManager()->SendTrackLost();
    PumpFor(50);
    bar.InternalRelease();
  }
  // The screen point of the centre of button i; the bar's empty end.
  static POINT OnButton(int i) { return POINT{20 + i * 40 + 20, 40}; }
  static constexpr POINT kBarEmpty{20 + 180, 40};
  static constexpr POINT kAway{300, 150};  // on the site, off the bar

  CRecordingSite site;
  CTestBar& bar = *new CTestBar;
  std::vector<CCountingButton*> buttons;
};

}  // namespace

TEST(CommandBarTrackingInput, TheControlUnderTheCursorTurnsHotAndLeavingClearsItUnlessTracking) {
  const struct {
    const char* name;
    int nTracking;
    POINT ptOff;
    int nSelectedAfter;
  } cases[] = {
      {"not tracking, onto the bar's empty end", 0, ScreenHost::kBarEmpty, -1},
      {"not tracking, off the bar", 0, ScreenHost::kAway, -1},
      {"tracking menu bar, onto the bar's empty end", 1, ScreenHost::kBarEmpty, 1},
      {"tracking menu bar, off the bar", 1, ScreenHost::kAway, 1},
  };
  for (const auto& c : cases) {
    ScreenHost host;
    if (c.nTracking) {
      host.bar.SetType(ktpBarTypeMenuBar);
      host.bar.SetTrackingMode(c.nTracking, FALSE, FALSE);
    }
    SendMouse(ScreenHost::OnButton(1), 0);
    PumpFor(100);
    EXPECT_EQ(host.bar.GetSelectedIndex(), 1) << c.name;
    EXPECT_EQ(host.buttons[1]->GetSelected(), 1) << c.name;
    SendMouse(ScreenHost::OnButton(2), 0);
    PumpFor(100);
    EXPECT_EQ(host.bar.GetSelectedIndex(), 2) << c.name;
    EXPECT_EQ(host.buttons[1]->GetSelected(), 0) << c.name;
    SendMouse(ScreenHost::OnButton(1), 0);
    PumpFor(50);
    // The emulated leave comes within a few of its 50 ms ticks.
    SendMouse(c.ptOff, 0);
    PumpFor(300);
    EXPECT_EQ(host.bar.GetSelectedIndex(), c.nSelectedAfter) << c.name;
  }
}

TEST(CommandBarTrackingInput, APressExecutesOnlyWhenReleasedOnTheControl) {
  const struct {
    const char* name;
    std::vector<std::pair<POINT, DWORD>> gesture;
    int nExecuted;
  } cases[] = {
      {"press and release",
       {{ScreenHost::OnButton(1), MOUSEEVENTF_LEFTDOWN}, {ScreenHost::OnButton(1), MOUSEEVENTF_LEFTUP}},
       1},
      {"press, move off, release",
       {{ScreenHost::OnButton(1), MOUSEEVENTF_LEFTDOWN},
        {ScreenHost::kAway, 0},
        {ScreenHost::kAway, MOUSEEVENTF_LEFTUP}},
       0},
      {"press, onto another control, release",
       {{ScreenHost::OnButton(1), MOUSEEVENTF_LEFTDOWN},
        {ScreenHost::OnButton(2), 0},
        {ScreenHost::OnButton(2), MOUSEEVENTF_LEFTUP}},
       0},
  };
  for (const auto& c : cases) {
    ScreenHost host;
    SendMouse(ScreenHost::OnButton(1), 0);
    PumpFor(100);
    Play(c.gesture);
    EXPECT_EQ(host.buttons[1]->m_nExecuted, c.nExecuted) << c.name;
    EXPECT_EQ(host.buttons[2]->m_nExecuted, 0) << c.name;
    EXPECT_EQ(::GetCapture(), nullptr) << c.name;
  }
}
