// Switching the process-wide look through every theme id in a row from a
// command of an open context menu, the bars redrawn and painted after each
// switch: every look that goes is destroyed at once, so whatever still
// pointed at it (a bar, a control, the open menu, its shadow) would be used
// after its end. The program runs with Wine's heap checking on and checks
// every heap after each switch.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"

using commandbar_test::Held;

namespace {

constexpr int kThemeCount = 22;
constexpr int kSwitchCommand = 301;

BOOL AllHeapsValid() {
  HANDLE heaps[64] = {};
  const DWORD nHeaps = ::GetProcessHeaps(64, heaps);
  if (nHeaps == 0 || nHeaps > 64) return FALSE;
  for (DWORD i = 0; i < nHeaps; ++i)
    if (!::HeapValidate(heaps[i], 0, nullptr)) return FALSE;
  return TRUE;
}

// A frame that counts the commands reaching it.
class CCommandFrame : public CFrameWnd {
 public:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_COMMAND) m_commands.push_back(LOWORD(wParam));
    return CFrameWnd::WindowProc(nMessage, wParam, lParam);
  }
  std::vector<int> m_commands;
};

// The menu item that switches the look through every id while its menu is
// still open, then runs as any item does.
class CThemeSwitchButton : public CKTPControlButton {
 public:
  void OnExecute() override {
    for (int nTheme = 0; nTheme < kThemeCount; ++nTheme) {
      CKTPPaintManager::SetTheme(nTheme);
      if (CKTPShadowManager* pShadows = KTPPaintManager()->GetShadowManager())
        pShadows->m_nShadowOptions |= ktpShadowAlways;
      m_pCommandBars->RedrawCommandBars();
      // Painted now rather than at some later idle time, the open menu too.
      for (int i = 0; i < m_pCommandBars->GetCount(); ++i) m_pCommandBars->GetAt(i)->UpdateWindow();
      if (CKTPCommandBar* pMenu = GetParent(); pMenu && pMenu->GetSafeHwnd()) {
        pMenu->Invalidate(FALSE);
        pMenu->UpdateWindow();
      }
      m_themes.push_back(KTPPaintManager()->GetThemeId());
      m_heapsValid.push_back(AllHeapsValid());
    }
    CKTPControlButton::OnExecute();
  }
  CKTPCommandBars* m_pCommandBars = nullptr;
  std::vector<int> m_themes;
  std::vector<BOOL> m_heapsValid;
};

// Runs a piece of the test inside the menu's loop, by a posted message.
class CDriver : public CWnd {
 public:
  static constexpr UINT kRun = WM_APP + 1;
  explicit CDriver(void (*pfn)(void*), void* pContext) : m_pfn(pfn), m_pContext(pContext) {
    CreateEx(0, AfxRegisterWndClass(0), L"driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr);
  }
  ~CDriver() override {
    if (m_hWnd) DestroyWindow();
  }
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == kRun) {
      m_pfn(m_pContext);
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }

 private:
  void (*m_pfn)(void*);
  void* m_pContext;
};

TEST(CommandBarsThemeSwitch, EveryThemeFromAnOpenMenuLeavesNothingStale) {
  ::HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
  CKTPPaintManager::SetTheme(0);

  CCommandFrame frame;
  frame.m_bAutoDelete = FALSE;
  ASSERT_TRUE(frame.Create(nullptr, L"Theme switch"));
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  owner->SetSite(&frame);
  owner->GetCommandBarsOptions()->nAnimationType = 5;
  owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;

  // A bar along the frame's top edge and a floating one, with captions.
  for (BOOL bFloating : {FALSE, TRUE}) {
    auto* pBar = new CKTPToolBar;
    owner->AddToolBar(pBar);
    pBar->InternalRelease();
    for (int i = 0; i < 4; ++i) pBar->GetControls()->Add(ktpControlButton, 200 + i)->SetCaption(L"&Button");
    if (bFloating) {
      ASSERT_TRUE(owner->FloatCommandBar(pBar));
    } else {
      ASSERT_TRUE(pBar->CreateToolBarWindow(&frame, FALSE));
      pBar->m_barPosition = ktpBarTop;
      pBar->OnRecalcLayout();
    }
  }

  Held<CKTPPopupBar> menu(CKTPPopupBar::CreatePopupBar(owner.get()));
  menu->GetControls()->Add(ktpControlButton, 300)->SetCaption(L"&Before");
  auto* pSwitch = new CThemeSwitchButton;
  pSwitch->m_pCommandBars = owner.get();
  menu->GetControls()->Add(pSwitch, kSwitchCommand)->SetCaption(L"&Switch the look");
  menu->GetControls()->Add(ktpControlButton, 302)->SetCaption(L"&After");
  KTPPaintManager()->GetShadowManager()->m_nShadowOptions |= ktpShadowAlways;
  // What showing the windows started (focus, activation) settles first:
  // a bar given the focus would start tracking, and the menu would close.
  commandbar_test::PumpMessages();
  KTPMouseManager()->SendTrackLost();

  // Chosen by the keyboard once the menu runs its loop.
  CKTPPopupBar* pMenu = menu.get();
  CDriver driver(
      [](void* pContext) {
        auto* pOpen = static_cast<CKTPPopupBar*>(pContext);
        EXPECT_TRUE(pOpen->m_bTracking);
        pOpen->SetSelected(1, 2);
        KTPKeyboardManager()->OnKeyEvent(VK_RETURN, 1);
      },
      pMenu);
  driver.PostMessage(CDriver::kRun, 0, 0);
  EXPECT_EQ(CKTPCommandBars::TrackPopupMenu(pMenu, 0, 200, 150, &frame), 1);

  std::vector<int> expected;
  for (int nTheme = 0; nTheme < kThemeCount; ++nTheme) expected.push_back(nTheme);
  EXPECT_EQ(pSwitch->m_themes, expected);
  EXPECT_EQ(pSwitch->m_heapsValid, std::vector<BOOL>(kThemeCount, TRUE));
  EXPECT_EQ(frame.m_commands, std::vector<int>{kSwitchCommand});
  EXPECT_FALSE(pMenu->m_bTracking);
  EXPECT_FALSE(owner->IsRedrawInProgress());

  // Everything still draws with the last look.
  for (int i = 0; i < owner->GetCount(); ++i) {
    CKTPToolBar* pBar = owner->GetAt(i);
    EXPECT_EQ(pBar->GetPaintManager(), KTPPaintManager()) << i;
    pBar->Invalidate(FALSE);
    pBar->UpdateWindow();
  }
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  EXPECT_EQ(pMenu->GetPaintManager(), KTPPaintManager());
  pMenu->UpdateWindow();
  KTPMouseManager()->SendTrackLost();
  EXPECT_TRUE(AllHeapsValid());

  menu.reset();
  owner.reset();
  frame.DestroyWindow();
}

}  // namespace
