// The hook manager beside the skin objects on one window: both leave a
// window's procedure chain by the same rule, so whichever leaves first, the
// other keeps working and the window ends with its own procedure again.
#include <gtest/gtest.h>

#include <windows.h>

#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/objects/KTPSkinObject.h"

namespace {

// A skin manager without the API redirection: only the creation hook that
// gives new windows their skin objects.
class QuietSkinManager : public CKTPSkinManager {
 protected:
  void InstallApiHooks() override {}
  void RemoveApiHooks() override {}
};

// A class whose procedure lies in a system module: the skin subclasses it.
HWND CreateSystemWindow() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookSkinSystemWindow";
    return RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, L"KtpHookSkinSystemWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

WNDPROC WndProcOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)); }

class CountingClient : public CKTPHookManagerHookAble {
 public:
  int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
    if (nMessage == WM_SETTEXT) ++m_nSetText;
    return 0;
  }
  int m_nSetText = 0;
};

bool TextRoundTrips(HWND hWnd, LPCWSTR lpszText) {
  SetWindowTextW(hWnd, lpszText);
  wchar_t szText[64] = {};
  GetWindowTextW(hWnd, szText, 64);
  return wcscmp(szText, lpszText) == 0;
}

}  // namespace

TEST(HookManagerBesideSkin, EitherMayLeaveFirst) {
  for (bool bSkinFirst : {true, false}) {
    SCOPED_TRACE(bSkinFirst ? "the skin object leaves first" : "the hook manager leaves first");
    QuietSkinManager manager;
    const HWND hWnd = CreateSystemWindow();
    ASSERT_NE(manager.Lookup(hWnd), nullptr);
    ASSERT_EQ(WndProcOf(hWnd), &KTPSkinManagerWndProc);
    CountingClient client;
    KTPHookManager()->SetHook(hWnd, &client);
    ASSERT_EQ(WndProcOf(hWnd), &CKTPHookManager::HookWndProc);

    if (bSkinFirst) {
      manager.Remove(hWnd, FALSE);  // under the hook manager: it takes the hand-over
      EXPECT_EQ(WndProcOf(hWnd), &CKTPHookManager::HookWndProc);
      EXPECT_TRUE(TextRoundTrips(hWnd, L"hooked, unskinned"));
      EXPECT_EQ(client.m_nSetText, 1) << "the client still sees the window's messages";
      KTPHookManager()->RemoveHook(hWnd, &client);
    } else {
      KTPHookManager()->RemoveHook(hWnd, &client);  // on top: simply steps out
      EXPECT_EQ(WndProcOf(hWnd), &KTPSkinManagerWndProc);
      EXPECT_TRUE(TextRoundTrips(hWnd, L"skinned, unhooked"));
      manager.Remove(hWnd, FALSE);
    }
    EXPECT_EQ(WndProcOf(hWnd), &DefWindowProcW) << "the window's own procedure at the end";
    EXPECT_TRUE(TextRoundTrips(hWnd, L"plain again"));
    DestroyWindow(hWnd);
  }
}
