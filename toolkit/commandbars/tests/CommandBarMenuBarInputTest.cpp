// The frame's Alt key under real input: Alt pressed and released alone puts
// the menu bar into keyboard mode through its owner, but not with Shift
// held, in customise mode or while a modal mouse operation runs; Alt with a
// letter goes to the owner's frame accelerators.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CommandBarMenuBarKit.h"
#include "testkit/CommandBarsTestTheme.h"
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

}  // namespace
