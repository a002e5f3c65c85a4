// Keyboard tips under real keys: Alt released alone shows the menu bar's
// tips, the letters of a tip open its menu with the menu's own tips, and
// the letter of a command runs it and takes every tip away. While the
// tips stand over the menu bar, the screen shows the bar's own picture
// everywhere around them.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "CommandBarKeyboardTipsKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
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

// A 32-bit top-down picture of w x h pixels.
struct Picture {
  Picture(int w, int h) : nWidth(w), nHeight(h) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    hDC = ::CreateCompatibleDC(nullptr);
    hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    if (hDC && hBitmap) hOld = ::SelectObject(hDC, hBitmap);
  }
  ~Picture() {
    if (hOld) ::SelectObject(hDC, hOld);
    if (hBitmap) ::DeleteObject(hBitmap);
    if (hDC) ::DeleteDC(hDC);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool Ready() const { return hOld != nullptr && pBits != nullptr; }
  DWORD At(int x, int y) const {
    return pBits[static_cast<size_t>(y) * nWidth + x] & 0x00FFFFFFu;
  }

  int nWidth;
  int nHeight;
  HDC hDC = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
  DWORD* pBits = nullptr;
};

// The pixels of the bar's client area on the screen that differ from the
// bar's own picture, outside the given screen rectangles.
int StrayPixels(CKTPCommandBar* pBar, const std::vector<CRect>& covered) {
  CRect rcClient;
  pBar->GetClientRect(&rcClient);
  CPoint ptOrigin(0, 0);
  pBar->ClientToScreen(&ptOrigin);
  Picture drawn(rcClient.Width(), rcClient.Height());
  Picture shown(rcClient.Width(), rcClient.Height());
  if (!drawn.Ready() || !shown.Ready()) return -1;
  CDC* pDC = CDC::FromHandle(drawn.hDC);
  pBar->DrawCommandBar(pDC, rcClient);
  HDC hScreen = ::GetDC(nullptr);
  ::BitBlt(shown.hDC, 0, 0, rcClient.Width(), rcClient.Height(), hScreen, ptOrigin.x, ptOrigin.y, SRCCOPY);
  ::ReleaseDC(nullptr, hScreen);
  ::GdiFlush();
  int nStray = 0;
  for (int y = 0; y < rcClient.Height(); ++y) {
    for (int x = 0; x < rcClient.Width(); ++x) {
      const CPoint pt(ptOrigin.x + x, ptOrigin.y + y);
      bool bCovered = false;
      for (const CRect& rc : covered) bCovered = bCovered || rc.PtInRect(pt);
      if (!bCovered && drawn.At(x, y) != shown.At(x, y)) ++nStray;
    }
  }
  return nStray;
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
    std::vector<CRect> tipRects;
    for (INT_PTR i = 0; i < owner->GetKeyboardTips().GetSize(); ++i) {
      const HWND hTip = owner->GetKeyboardTips()[i]->GetSafeHwnd();
      EXPECT_TRUE(::IsWindowVisible(hTip));
      CRect rc;
      ::GetWindowRect(hTip, &rc);
      tipRects.push_back(rc);
    }
    EXPECT_EQ(StrayPixels(pMenu, tipRects), 0);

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
