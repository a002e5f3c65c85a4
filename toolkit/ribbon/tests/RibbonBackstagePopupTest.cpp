// The backstage view opened as an application opens it: the popup of the
// ribbon's system button, in a frame with its command bars.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"

namespace {

using ribbon_bar_test::RibbonBarFixture;

class BackstagePopup : public RibbonBarFixture {};

// A child of the site that notes, each time it is hidden or shown, whether
// the keyboard hooks were in place.
std::vector<int> g_hookedWhenShown;

LRESULT CALLBACK HookWatchingChildProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_SHOWWINDOW) g_hookedWhenShown.push_back(KTPKeyboardManager()->IsKeyboardHooked() ? 1 : 0);
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateHookWatchingChild(HWND hParent, int nId) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &HookWatchingChildProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpBackstageHookWatch";
    return ::RegisterClassW(&wc);
  }();
  (void)atom;
  return ::CreateWindowExW(0, L"KtpBackstageHookWatch", L"", WS_CHILD | WS_VISIBLE, 0, 200, 20, 20, hParent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST_F(BackstagePopup, TheSystemButtonOpensTheViewUnderTheTabsAndEscapeClosesIt) {
  auto* pSystem = new CKTPRibbonControlSystemButton();
  m_pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  auto* pView = new CKTPRibbonBackstageView();
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  const HWND hPane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, m_site.GetSafeHwnd(), nullptr,
                                      ::GetModuleHandleW(nullptr), nullptr);
  pView->AddCommand(1, L"&Open");
  pView->AddTab(2, L"&Info", hPane)->SetItemDefault(TRUE);
  const HWND hTopDock = ::GetDlgItem(m_site.GetSafeHwnd(), 59419);

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_NE(pView->GetSafeHwnd(), nullptr);
  EXPECT_EQ(::GetParent(pView->GetSafeHwnd()), m_site.GetSafeHwnd());
  EXPECT_TRUE(pView->m_bTracking);
  EXPECT_TRUE(pSystem->GetPopuped());
  EXPECT_TRUE(m_pRibbon->IsBackstageVisible());
  CRect rcView;
  pView->GetWindowRect(&rcView);
  m_site.ScreenToClient(&rcView);
  EXPECT_EQ(rcView.top, 1 + m_pRibbon->GetTabsHeight() + m_pRibbon->GetCaptionHeight() + m_pRibbon->GetFrameTopBorder());
  EXPECT_EQ(::GetParent(hPane), pView->GetSafeHwnd()) << "the default tab's page is shown";
  if (hTopDock) {
    EXPECT_TRUE(::IsWindowVisible(hTopDock)) << "the ribbon's dock bar stays";
  }
  EXPECT_STREQ(pView->GetControl(0)->GetKeyboardTip(), L"O");

  pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  ribbon_bar_test::PumpRibbonMessages();
  EXPECT_EQ(pView->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(pSystem->GetPopuped());
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
  EXPECT_EQ(::GetParent(hPane), m_site.GetSafeHwnd());
  ::DestroyWindow(hPane);
}

TEST_F(BackstagePopup, OnlyTheSystemButtonOpensIt) {
  auto* pOther = new CKTPControlPopup();
  m_pRibbon->GetControls()->Add(pOther, 900);
  auto* pView = new CKTPRibbonBackstageView();
  pOther->SetCommandBar(pView);
  pView->InternalRelease();
  EXPECT_FALSE(pView->Popup(pOther));
  EXPECT_EQ(pView->GetSafeHwnd(), nullptr);
}

TEST_F(BackstagePopup, AViewDestroyedWithItsSiteNoLongerCountsAsOpen) {
  auto* pSystem = new CKTPRibbonControlSystemButton();
  m_pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  auto* pView = new CKTPRibbonBackstageView();
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  pView->AddCommand(1, L"Open");
  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_TRUE(m_pRibbon->IsBackstageVisible());
  pView->DestroyWindow();
  EXPECT_FALSE(pView->m_bTracking);
  EXPECT_FALSE(m_pRibbon->IsBackstageVisible());
}

// The keyboard hooks see every message the thread sends; the site's
// children are hidden before they are installed and shown again after they
// are gone, so that each hide and show does not pass through them.
TEST_F(BackstagePopup, TheSiteChildrenAreHiddenAndShownWithoutTheKeyboardHooks) {
  auto* pSystem = new CKTPRibbonControlSystemButton();
  m_pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  auto* pView = new CKTPRibbonBackstageView();
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  pView->AddCommand(1, L"&Open");
  ASSERT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  const HWND hChild = CreateHookWatchingChild(m_site.GetSafeHwnd(), 700);
  g_hookedWhenShown.clear();

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  EXPECT_FALSE(::IsWindowVisible(hChild));
  EXPECT_TRUE(KTPKeyboardManager()->IsKeyboardHooked()) << "the view takes the keys while open";
  pView->Close();
  EXPECT_TRUE(::IsWindowVisible(hChild));
  EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  EXPECT_EQ(g_hookedWhenShown, (std::vector<int>{0, 0})) << "hidden, then shown again, both without the hooks";
  ::DestroyWindow(hChild);
}
