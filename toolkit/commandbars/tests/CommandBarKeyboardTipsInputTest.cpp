// Keyboard tips under real keys: Alt released alone shows the menu bar's
// tips, the letters of a tip open its menu with the menu's own tips, and
// the letter of a command runs it and takes every tip away.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/commandbars/bars/KTPMenuBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/CommandBarKeyboardTipsKit.h"
#include "toolkit/commandbars/tests/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using commandbar_test::Held;
using commandbar_test::PumpMessages;
using namespace keyboardtips_test;

namespace {

// Plays the keys (a negative code releases) from another thread while this
// thread pumps.
void PlayKeys(const std::vector<int>& keys) {
  std::atomic<bool> bDone{false};
  std::thread player([&] {
    for (int nKey : keys) {
      ::Sleep(40);
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = static_cast<WORD>(nKey < 0 ? -nKey : nKey);
      in.ki.dwFlags = nKey < 0 ? KEYEVENTF_KEYUP : 0;
      ::SendInput(1, &in, sizeof(INPUT));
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

TEST(KeyboardTipsInput, AltShowsTheMenuBarsTipsAndTheirLettersLeadToACommand) {
  CCommandBarsTestTheme::Install();
  auto* pFrame = new CCommandFrame;
  ASSERT_TRUE(pFrame->Create(nullptr, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
  const HWND hFrame = pFrame->GetSafeHwnd();
  {
    Held<CKTPCommandBars> owner(new CKTPCommandBars);
    owner->SetSite(pFrame);
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    CKTPMenuBar* pMenu = owner->SetMenu(L"Menu Bar", kTipsMenu);
    ASSERT_NE(pMenu, nullptr);
    ::SetForegroundWindow(hFrame);
    ::SetFocus(hFrame);
    PumpMessages();

    PlayKeys({VK_MENU, -VK_MENU});
    EXPECT_EQ(owner->GetKeyboardTipsLevel(pMenu), 1);
    EXPECT_EQ(TipTexts(owner.get()), Strings({L"FI", L"FO", L"E"}));
    for (INT_PTR i = 0; i < owner->GetKeyboardTips().GetSize(); ++i)
      EXPECT_TRUE(::IsWindowVisible(owner->GetKeyboardTips()[i]->GetSafeHwnd()));

    PlayKeys({'F', -'F', 'I', -'I'});
    ASSERT_EQ(pMenu->GetPoppedIndex(), 0);
    EXPECT_EQ(owner->GetKeyboardTipsLevel(pMenu->GetControl(0)->GetCommandBar()), 1);
    EXPECT_EQ(TipTexts(owner.get()), Strings({L"N", L"O", L"X"}));

    PlayKeys({'X', -'X'});
    EXPECT_EQ(pFrame->m_commands, std::vector<UINT>{kIdExit});
    EXPECT_EQ(owner->GetKeyboardTips().GetSize(), 0);
    EXPECT_FALSE(pMenu->m_bTracking);
    KTPMouseManager()->SendTrackLost();
  }
  ::DestroyWindow(hFrame);
  PumpMessages();
}

}  // namespace
