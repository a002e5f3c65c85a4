// The frame's Alt key under real input: Alt pressed and released alone puts
// the menu bar into keyboard mode through its owner, but not with Shift
// held, in customise mode or while a modal mouse operation runs; Alt with a
// letter goes to the owner's frame accelerators. With the owner's own
// keyboard access: Alt+F opens File, Right moves on with the popup open,
// Escape steps back and then leaves, and a click outside closes everything.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CommandBarMenuBarKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

using namespace commandbar_test;
using namespace menubar_test;

namespace {

// An owner that records what the menu bar asks of it.
class CRecordingOwner : public CKTPCommandBars {
 public:
  struct Focus {
    CKTPCommandBar* pBar;
    int nDirection;
  };
  std::vector<Focus> m_focus;
  std::vector<UINT> m_accels;
  BOOL SetToolBarFocus(CKTPCommandBar* pBar, int nDirection) override {
    m_focus.push_back(Focus{pBar, nDirection});
    return TRUE;
  }
  BOOL OnFrameAccel(UINT nChar) override {
    m_accels.push_back(nChar);
    return TRUE;
  }
};

void SendKey(WORD wVk, BOOL bUp) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = wVk;
  in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
  ::SendInput(1, &in, sizeof(INPUT));
}

// Plays the keys (a negative code releases) from another thread while this
// thread pumps; with bLeaveMenuLoops, Escape twice at the end leaves
// whatever menu loop the system's own handling may have entered.
void PlayKeys(const std::vector<int>& keys, BOOL bLeaveMenuLoops = TRUE) {
  std::atomic<bool> bDone{false};
  std::thread player([&] {
    for (int nKey : keys) {
      ::Sleep(40);
      SendKey(static_cast<WORD>(nKey < 0 ? -nKey : nKey), nKey < 0);
    }
    for (int i = 0; bLeaveMenuLoops && i < 2; ++i) {
      ::Sleep(40);
      SendKey(VK_ESCAPE, FALSE);
      SendKey(VK_ESCAPE, TRUE);
    }
    ::Sleep(60);
    bDone = true;
  });
  while (!bDone) {
    PumpMessages();
    ::Sleep(5);
  }
  player.join();
  PumpMessages();
}

struct AltCase {
  const char* name;
  std::vector<int> keys;
  BOOL bCustomize;
  BOOL bCapture;
  int nFocusCalls;
  std::vector<UINT> accels;
};

TEST(MenuBarInputTest, AltAloneFocusesTheMenuBarAndAltWithALetterReachesTheFrameAccelerators) {
  CCommandBarsTestTheme::Install();
  EnsureApplication();
  const AltCase cases[] = {
      {"Alt alone", {VK_MENU, -VK_MENU}, FALSE, FALSE, 1, {}},
      {"Shift held", {VK_SHIFT, VK_MENU, -VK_MENU, -VK_SHIFT}, FALSE, FALSE, 0, {}},
      {"customise mode", {VK_MENU, -VK_MENU}, TRUE, FALSE, 0, {}},
      {"modal mouse operation", {VK_MENU, -VK_MENU}, FALSE, TRUE, 0, {}},
      {"Alt+F", {VK_MENU, 'F', -'F', -VK_MENU}, FALSE, FALSE, 0, {'F'}},
  };
  for (const AltCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                               MAKEINTRESOURCEW(kFrameMenu)));
    const HWND hFrame = pFrame->m_hWnd;
    Held<CRecordingOwner> owner(new CRecordingOwner());
    owner->SetSite(pFrame);
    CKTPMenuBar* pBar = owner->SetMenu(L"Menu Bar", kFrameMenu);
    ASSERT_NE(pBar, nullptr);
    ::SetForegroundWindow(hFrame);
    ::SetFocus(hFrame);
    PumpMessages();
    owner->SetCustomizeMode(c.bCustomize);
    if (c.bCapture) KTPMouseManager()->AddCapture();

    PlayKeys(c.keys);

    if (c.bCapture) KTPMouseManager()->RemoveCapture();
    owner->SetCustomizeMode(FALSE);
    EXPECT_EQ(static_cast<int>(owner->m_focus.size()), c.nFocusCalls);
    for (const auto& focus : owner->m_focus) {
      EXPECT_EQ(focus.pBar, pBar);
      EXPECT_EQ(focus.nDirection, 0);
    }
    EXPECT_EQ(owner->m_accels, c.accels);
    owner.reset();
    ::DestroyWindow(hFrame);
    PumpMessages();
  }
}

void ClickAt(POINT pt) {
  for (DWORD dwFlags : {DWORD{0}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>(65535LL * pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>(65535LL * pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
    ::Sleep(40);
  }
}

TEST(MenuBarInputTest, TheKeyboardWalksTheMenusAndAClickOutsideClosesThemAll) {
  CCommandBarsTestTheme::Install();
  EnsureApplication();
  // A second window to click into, away from the frame and its popups.
  CRecordingSite away;
  ASSERT_TRUE(away.CreateEx(0, AfxRegisterWndClass(0), L"away", WS_POPUP | WS_VISIBLE, 700, 600, 100, 100, nullptr,
                            nullptr));
  auto* pFrame = new CFrameWnd;
  ASSERT_TRUE(pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300), nullptr,
                             MAKEINTRESOURCEW(kFrameMenu)));
  const HWND hFrame = pFrame->m_hWnd;
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  owner->SetSite(pFrame);
  CKTPMenuBar* pBar = owner->SetMenu(L"Menu Bar", kFrameMenu);
  ASSERT_NE(pBar, nullptr);
  ASSERT_TRUE(CKTPCommandBar::IsCommandBarShown(pBar));
  ::SetForegroundWindow(hFrame);
  ::SetFocus(hFrame);
  PumpMessages();

  PlayKeys({VK_MENU, -VK_MENU}, FALSE);
  EXPECT_TRUE(pBar->m_bTracking);
  EXPECT_EQ(pBar->GetSelectedIndex(), 0);
  EXPECT_EQ(pBar->GetPoppedIndex(), -1);
  PlayKeys({VK_ESCAPE, -VK_ESCAPE}, FALSE);
  EXPECT_FALSE(pBar->m_bTracking);

  PlayKeys({VK_MENU, 'F', -'F', -VK_MENU}, FALSE);
  EXPECT_EQ(pBar->GetPoppedIndex(), 0);
  PlayKeys({VK_RIGHT, -VK_RIGHT}, FALSE);
  EXPECT_EQ(pBar->GetPoppedIndex(), 1);
  PlayKeys({VK_ESCAPE, -VK_ESCAPE}, FALSE);
  EXPECT_EQ(pBar->GetPoppedIndex(), -1);
  EXPECT_TRUE(pBar->m_bTracking);
  EXPECT_EQ(pBar->GetSelectedIndex(), 1);
  PlayKeys({VK_ESCAPE, -VK_ESCAPE}, FALSE);
  EXPECT_FALSE(pBar->m_bTracking);

  PlayKeys({VK_MENU, 'F', -'F', -VK_MENU}, FALSE);
  ASSERT_EQ(pBar->GetPoppedIndex(), 0);
  std::atomic<bool> bDone{false};
  std::thread clicker([&] {
    ClickAt(POINT{750, 650});
    bDone = true;
  });
  while (!bDone) {
    PumpMessages();
    ::Sleep(5);
  }
  clicker.join();
  PumpMessages();
  EXPECT_EQ(pBar->GetPoppedIndex(), -1);
  EXPECT_FALSE(pBar->m_bTracking);

  owner.reset();
  ::DestroyWindow(hFrame);
  away.DestroyWindow();
  PumpMessages();
}

}  // namespace
