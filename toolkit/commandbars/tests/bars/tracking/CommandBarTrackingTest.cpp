// Tracking and the keyboard of a bar, keys given through the thread's
// keyboard manager as its hook gives them: a key script on a horizontal and
// a vertical bar, Up opening a menu-bar menu, accelerators, Escape with
// keyboard tips shown, the hover delay, a disabled control's popup, and a
// handler that ends the bar while it runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"

using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;
using commandbar_test::CTestOwner;
using commandbar_test::Held;

namespace {

// A button that counts its executions and hovers; it may run a handler.
class CCountingButton : public CKTPControlButton {
 public:
  void OnExecute() override {
    ++m_nExecuted;
    if (m_pfnOnExecute) m_pfnOnExecute(this);
    CKTPControlButton::OnExecute();
  }
  void OnMouseHover() override { ++m_nHovered; }
  int m_nExecuted = 0;
  int m_nHovered = 0;
  void (*m_pfnOnExecute)(CCountingButton*) = nullptr;
};

// A popup control whose popup opens on request (the popup bar itself is
// not what these tests look at).
class COpeningPopup : public CKTPControlPopup {
 public:
  BOOL OnSetPopup(BOOL bPopup) override {
    m_opens.push_back(bPopup);
    m_bPopup = bPopup;
    return TRUE;
  }
  std::vector<BOOL> m_opens;
};

// A bar in a site window with buttons in one row (or column) of 40-pixel
// cells, captions as given.
struct BarHost {
  explicit BarHost(int nPosition, std::initializer_list<LPCWSTR> captions, CKTPCommandBars* pOwner = nullptr) {
    EXPECT_TRUE(site.CreateSite());
    bar.m_barPosition = nPosition;
    if (pOwner) {
      pOwner->SetSite(&site);
      bar.SetCommandBars(pOwner);
    }
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(0, 0, 200, 200)));
    const bool bVertical = nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup;
    int i = 0;
    for (LPCWSTR lpszCaption : captions) {
      auto* pButton = new CCountingButton;
      bar.GetControls()->Add(pButton, 100 + i);
      pButton->SetCaption(lpszCaption);
      const CRect rc = bVertical ? CRect(0, i * 40, 40, i * 40 + 40) : CRect(i * 40, 0, i * 40 + 40, 40);
      pButton->SetRect(rc);
      pButton->SetRowRect(bVertical ? CRect(0, 0, 40, 200) : CRect(0, 0, 200, 40));
      buttons.push_back(pButton);
      ++i;
    }
  }
  ~BarHost() {
    site.DestroyWindow();
    KTPMouseManager()->SendTrackLost();
    if (bBarReleased) return;
    if (bar.m_bTracking) bar.SetTrackingMode(0, TRUE, FALSE);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    bar.InternalRelease();
  }
  // What the keyboard hook does with a key while the bar tracks.
  static BOOL Key(UINT nKey) { return KTPKeyboardManager()->OnKeyEvent(nKey, 1); }

  CRecordingSite site;
  CTestBar& bar = *new CTestBar;  // counted: the host's reference goes last
  std::vector<CCountingButton*> buttons;
  bool bBarReleased = false;  // someone else dropped the host's reference
};

int TotalExecuted(const BarHost& host) {
  int n = 0;
  for (const CCountingButton* pButton : host.buttons) n += pButton->m_nExecuted;
  return n;
}

}  // namespace

TEST(CommandBarTracking, KeyScriptOnHorizontalAndVerticalBars) {
  struct Step {
    UINT nKey;
    int nSelected;  // afterwards (executing ends tracking and clears it)
    int nExecuted;  // executions so far, of any control
  };
  const struct {
    const char* name;
    int nPosition;
    std::vector<Step> steps;
  } cases[] = {
      {"horizontal",
       ktpBarTop,
       {{VK_RIGHT, 1, 0}, {VK_RIGHT, 2, 0}, {VK_LEFT, 1, 0}, {VK_END, 3, 0}, {VK_RIGHT, 0, 0},  // wraps round
        {VK_LEFT, 3, 0}, {VK_HOME, 0, 0}, {VK_TAB, 1, 0}, {VK_DOWN, 1, 0}, {VK_RETURN, -1, 1}}},
      {"vertical",
       ktpBarLeft,
       {{VK_DOWN, 1, 0}, {VK_DOWN, 2, 0}, {VK_UP, 1, 0}, {VK_END, 3, 0}, {VK_HOME, 0, 0}, {VK_TAB, 1, 0},
        {VK_RIGHT, 1, 0}, {VK_LEFT, 1, 0}, {VK_RETURN, -1, 1}}},
  };
  for (const auto& c : cases) {
    BarHost host(c.nPosition, {L"One", L"Two", L"Three", L"Four"});
    ASSERT_TRUE(host.bar.SetTrackingMode(1, TRUE, TRUE)) << c.name;
    EXPECT_EQ(host.bar.GetSelectedIndex(), 0) << c.name;
    EXPECT_TRUE(KTPKeyboardManager()->IsKeyboardHooked()) << c.name;
    EXPECT_TRUE(KTPMouseManager()->IsTrackedBar(&host.bar)) << c.name;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      EXPECT_TRUE(BarHost::Key(step.nKey)) << c.name << " step " << i << ": the key is swallowed";
      EXPECT_EQ(host.bar.GetSelectedIndex(), step.nSelected) << c.name << " step " << i;
      EXPECT_EQ(TotalExecuted(host), step.nExecuted) << c.name << " step " << i;
    }
    EXPECT_EQ(host.buttons[1]->m_nExecuted, 1) << c.name;
    EXPECT_EQ(host.bar.m_bTracking, 0) << c.name;

    // Escape leaves: unregistered, nothing selected.
    host.bar.SetTrackingMode(1, TRUE, TRUE);
    BarHost::Key(VK_RIGHT);
    EXPECT_TRUE(BarHost::Key(VK_ESCAPE)) << c.name;
    EXPECT_EQ(host.bar.m_bTracking, 0) << c.name;
    EXPECT_EQ(host.bar.GetSelectedIndex(), -1) << c.name;
    EXPECT_FALSE(KTPMouseManager()->IsTrackedBar(&host.bar)) << c.name;
    EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked()) << c.name;
    EXPECT_EQ(TotalExecuted(host), 1) << c.name;
  }
}

TEST(CommandBarTracking, UpOpensAMenuBarMenuAsDownDoesAndADisabledOneStaysShut) {
  for (UINT nKey : {VK_UP, VK_DOWN}) {
    BarHost host(ktpBarTop, {L"Edit"});
    host.bar.SetType(ktpBarTypeMenuBar);
    auto* pMenu = new COpeningPopup;
    host.bar.GetControls()->Add(pMenu, 0, nullptr, 0);
    pMenu->SetCaption(L"&File");
    pMenu->SetRect(CRect(0, 0, 40, 40));
    auto* pDisabled = new COpeningPopup;
    host.bar.GetControls()->Add(pDisabled, 0);
    pDisabled->SetCaption(L"&View");
    pDisabled->SetEnabled(FALSE);

    ASSERT_TRUE(host.bar.SetTrackingMode(1, TRUE, TRUE));
    ASSERT_EQ(host.bar.GetSelectedIndex(), 0);
    EXPECT_TRUE(BarHost::Key(nKey));
    EXPECT_EQ(host.bar.GetPoppedIndex(), 0) << nKey;
    EXPECT_EQ(host.bar.m_bTracking, 2) << nKey;
    EXPECT_EQ(pMenu->m_opens, std::vector<BOOL>{TRUE}) << nKey;

    // Left closes it again and the bar keeps tracking.
    EXPECT_TRUE(host.bar.ProcessNavigationKey(2));
    EXPECT_EQ(host.bar.GetPoppedIndex(), -1);
    EXPECT_EQ(host.bar.m_bTracking, 1);

    EXPECT_FALSE(host.bar.SetPopuped(pDisabled->GetIndex(), TRUE));
    EXPECT_TRUE(pDisabled->m_opens.empty());
    EXPECT_EQ(host.bar.GetPoppedIndex(), -1);
  }
}

TEST(CommandBarTracking, AcceleratorsSelectAndExecuteOnlyWhenUnique) {
  const struct {
    const char* name;
    std::vector<LPCWSTR> captions;
    UINT nKey;
    int nTarget;  // the control selected, or executed (which ends tracking); -1: none
    bool bExecuted;
  } cases[] = {
      {"two same marked letters", {L"&Save", L"Open", L"&Search"}, 'S', 0, false},
      {"marked letter, unique", {L"Save", L"&Open", L"Sa&ve as"}, 'V', 2, true},
      {"marked beats a first letter", {L"Vote", L"Pre&view", L"Paste"}, 'V', 1, true},
      {"first letter shared", {L"Copy", L"Cut", L"Paste"}, 'C', 0, false},
      {"first letter unique", {L"Copy", L"Cut", L"Paste"}, 'P', 2, true},
      {"trailing ampersand uses the first letter", {L"Zoom&", L"Cut"}, 'Z', 0, true},
      {"no match", {L"Copy", L"Cut"}, 'Q', -1, false},
  };
  for (const auto& c : cases) {
    BarHost host(ktpBarTop, {});
    int i = 0;
    for (LPCWSTR lpszCaption : c.captions) {
      auto* pButton = new CCountingButton;
      host.bar.GetControls()->Add(pButton, 100 + i);
      pButton->SetCaption(lpszCaption);
      host.buttons.push_back(pButton);
      ++i;
    }
    host.bar.SetTrackingMode(1, FALSE, TRUE);
    ASSERT_EQ(host.bar.GetSelectedIndex(), -1) << c.name;
    EXPECT_TRUE(BarHost::Key(c.nKey)) << c.name;
    EXPECT_EQ(TotalExecuted(host), c.bExecuted ? 1 : 0) << c.name;
    if (c.bExecuted)
      EXPECT_EQ(host.buttons[c.nTarget]->m_nExecuted, 1) << c.name;
    else
      EXPECT_EQ(host.bar.GetSelectedIndex(), c.nTarget) << c.name;
  }

  // The walk starts after the selection: a second press moves on.
  BarHost host(ktpBarTop, {L"&Save", L"Open", L"&Search"});
  host.bar.SetTrackingMode(1, FALSE, TRUE);
  BarHost::Key('S');
  BarHost::Key('S');
  EXPECT_EQ(host.bar.GetSelectedIndex(), 2);
  EXPECT_EQ(TotalExecuted(host), 0);
}

TEST(CommandBarTracking, EscapeWithSecondLevelTipsGoesBackToTheFirstLevel) {
  Held<CTestOwner> owner(new CTestOwner);
  BarHost host(ktpBarTop, {L"One", L"Two"}, owner.get());
  host.bar.SetTrackingMode(1, TRUE, TRUE);
  owner->ShowKeyboardTips(&host.bar, 2);
  EXPECT_TRUE(BarHost::Key(VK_ESCAPE));
  EXPECT_EQ(owner->GetKeyboardTipsLevel(&host.bar), 1);
  EXPECT_EQ(host.bar.m_bTracking, 1);
  EXPECT_TRUE(BarHost::Key(VK_ESCAPE));
  EXPECT_EQ(host.bar.m_bTracking, 0);
  host.bar.SetCommandBars(nullptr);
}

TEST(CommandBarTracking, HoverDelayCallsTheMouseSelectedControlOnce) {
  const int nSaved = CKTPCommandBar::s_nHoverDelay;
  CKTPCommandBar::s_nHoverDelay = 10;
  const struct {
    const char* name;
    std::vector<int> keyboardAfter;  // keyboard selections after the mouse's
    int nHovered[2];
  } cases[] = {
      {"mouse", {}, {0, 1}},
      {"keyboard took over", {0}, {0, 0}},
      {"cleared", {-1}, {0, 0}},
  };
  for (const auto& c : cases) {
    BarHost host(ktpBarTop, {L"One", L"Two"});
    ASSERT_TRUE(host.bar.SetSelected(1, 0)) << c.name;
    for (int nIndex : c.keyboardAfter) host.bar.SetSelected(nIndex, nIndex == -1 ? 0 : 2);
    // Well past the delay, and the timer was killed on expiry: one call at most.
    for (int i = 0; i < 10; ++i) {
      ::Sleep(10);
      commandbar_test::PumpMessages();
    }
    EXPECT_EQ(host.buttons[0]->m_nHovered, c.nHovered[0]) << c.name;
    EXPECT_EQ(host.buttons[1]->m_nHovered, c.nHovered[1]) << c.name;
  }
  CKTPCommandBar::s_nHoverDelay = nSaved;
}

TEST(CommandBarTracking, AHandlerThatEndsTheBarWhileItExecutes) {
  BarHost host(ktpBarTop, {L"One", L"Two"});
  host.buttons[0]->m_pfnOnExecute = [](CCountingButton* pButton) {
    // The application destroys the bar and drops the last reference of its
    // own: only what the key's handling holds keeps the bar until it returns.
    CKTPCommandBar* pParent = pButton->GetParent();
    pParent->DestroyWindow();
    pParent->InternalRelease();
  };
  host.bBarReleased = true;
  host.bar.SetTrackingMode(1, TRUE, TRUE);
  EXPECT_TRUE(BarHost::Key(VK_RETURN));
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);
  EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked());
  EXPECT_EQ(KTPMouseManager()->GetSelected(), nullptr);
}

TEST(CommandBarTracking, FocusEventNamesTheControlWhileTracking) {
  static std::vector<LONG> s_children;
  static HWND s_hBar = nullptr;
  s_children.clear();
  BarHost host(ktpBarTop, {L"One", L"Two", L"Three"});
  s_hBar = host.bar.m_hWnd;
  HWINEVENTHOOK hHook = ::SetWinEventHook(
      EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD) {
        if (hWnd == s_hBar && idObject == OBJID_MENU) s_children.push_back(idChild);
      },
      ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hHook, nullptr);
  host.bar.SetSelected(0, 0);  // not tracking: no event
  host.bar.SetTrackingMode(1, FALSE, TRUE);
  host.bar.SetSelected(2, 2);
  commandbar_test::PumpMessages();
  ::UnhookWinEvent(hHook);
  EXPECT_EQ(s_children, std::vector<LONG>{3});
}

TEST(CommandBarTracking, UpAndDownWalkTheGridOfAPopupToolBar) {
  // Two rows of three: 0 1 2 over 3 4 5, 40 pixels apart.
  const struct {
    int nFrom;
    UINT nKey;
    int nTo;
  } cases[] = {
      {1, VK_DOWN, 4},  // straight down
      {4, VK_UP, 1},    // straight up
      {5, VK_DOWN, 2},  // from the last row round to the first
      {0, VK_UP, 3},    // from the first row round to the last
      {2, VK_RIGHT, 3}, // along the rows as in a tool bar
  };
  for (int nPosition : {static_cast<int>(ktpBarPopup), static_cast<int>(ktpBarFloating)}) {
    for (const auto& c : cases) {
      BarHost host(nPosition, {L"A", L"B", L"C", L"D", L"E", L"F"});
      for (int i = 0; i < 6; ++i) {
        const int x = (i % 3) * 40, y = (i / 3) * 40;
        host.buttons[i]->SetRect(CRect(x, y, x + 40, y + 40));
        host.buttons[i]->SetRowRect(CRect(0, y, 120, y + 40));
      }
      host.bar.SetTrackingMode(1, FALSE, TRUE);
      host.bar.SetSelected(c.nFrom, 2);
      EXPECT_TRUE(BarHost::Key(c.nKey));
      EXPECT_EQ(host.bar.GetSelectedIndex(), c.nTo) << nPosition << ": " << c.nFrom << " key " << c.nKey;
    }
  }
}

namespace {

// A frame site that answers the right-button message as told.
class CRightButtonSite : public CFrameWnd {
 public:
  LRESULT m_nAnswer = 0;
  std::vector<CPoint> m_points;
  BOOL CreateSite() {
    return CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, CRect(0, 0, 400, 200), nullptr, 0);
  }

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_CONTROLRBUTTONUP) {
      m_points.push_back(*reinterpret_cast<const CPoint*>(wParam));
      return m_nAnswer;
    }
    return CFrameWnd::WindowProc(nMessage, wParam, lParam);
  }
};

class CRightButton : public CCountingButton {
 public:
  BOOL OnRButtonUp(CPoint) override {
    ++m_nRightUps;
    return TRUE;
  }
  void OnLButtonUp(CPoint) override { ++m_nLeftUps; }
  int m_nRightUps = 0;
  int m_nLeftUps = 0;
};

}  // namespace

TEST(CommandBarTracking, RightButtonGoesToTheSiteThenTheControlAndHelpModeHitsMenus) {
  const struct {
    const char* name;
    LRESULT nSiteAnswer;
    BOOL bRightAsLeft;
    int nRightUps, nLeftUps;
  } cases[] = {
      {"the site handles it", 1, FALSE, 0, 0},
      {"the control gets it", 0, FALSE, 1, 0},
      {"right as left", 0, TRUE, 0, 1},
  };
  for (const auto& c : cases) {
    CRightButtonSite& site = *new CRightButtonSite;
    ASSERT_TRUE(site.CreateSite());
    site.m_nAnswer = c.nSiteAnswer;
    CTestBar& bar = *new CTestBar;
    bar.SetSiteWnd(&site);
    ASSERT_TRUE(bar.CreateChild(&site, 0, CRect(0, 0, 200, 40)));
    bar.m_bExecOnRButton = c.bRightAsLeft;
    auto* pButton = new CRightButton;
    bar.GetControls()->Add(pButton, 7);
    pButton->SetRect(CRect(0, 0, 40, 40));
    auto* pMenu = new CKTPControlPopup;
    bar.GetControls()->Add(pMenu, 0);
    pMenu->SetRect(CRect(40, 0, 80, 40));

    bar.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(10, 12));
    EXPECT_EQ(site.m_points, std::vector<CPoint>{CPoint(10, 12)}) << c.name;
    EXPECT_EQ(pButton->m_nRightUps, c.nRightUps) << c.name;
    EXPECT_EQ(pButton->m_nLeftUps, c.nLeftUps) << c.name;

    // With the help cursor up, popup-kind controls without an id read as
    // menus and the rest of the bar as client area.
    site.m_bHelpMode = TRUE;
    CPoint ptMenu(60, 20), ptButton(20, 20);
    bar.ClientToScreen(&ptMenu);
    bar.ClientToScreen(&ptButton);
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptMenu.x, ptMenu.y)), HTMENU) << c.name;
    EXPECT_EQ(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptButton.x, ptButton.y)), HTCLIENT) << c.name;
    site.m_bHelpMode = FALSE;

    bar.DestroyWindow();
    bar.InternalRelease();
    site.DestroyWindow();
  }
}

TEST(CommandBarTracking, TypedLettersNarrowTheKeyboardTipsAndTheLastOneActs) {
  const struct {
    const char* name;
    std::vector<UINT> keys;
    int nExecuted;    // the button executed, -1: none
    int nTipsLeft;    // when nothing executed
    int nTyped;
  } cases[] = {
      {"one letter", {'A'}, 0, 0, 0},
      {"two letters", {'B', 'C'}, 1, 0, 0},
      {"first of two letters narrows", {'B'}, -1, 2, 1},
      {"a disabled tip does nothing", {'B', 'D'}, -1, 2, 1},
      {"no tip has the letter", {'Q'}, -1, 4, 0},
  };
  for (const auto& c : cases) {
    Held<CTestOwner> owner(new CTestOwner);
    BarHost host(ktpBarTop, {L"One", L"Two", L"Three", L"Four"}, owner.get());
    host.bar.SetTrackingMode(1, FALSE, TRUE);
    owner->ShowKeyboardTips(&host.bar, 1);
    owner->DestroyKeyboardTips();  // the tips below stand in for the bar's own
    const struct {
      LPCWSTR lpszText;
      BOOL bEnabled;
    } tips[] = {{L"A", TRUE}, {L"BC", TRUE}, {L"BD", FALSE}, {L"E", TRUE}};
    for (int i = 0; i < 4; ++i) {
      auto* pTip = new CKTPCommandBarKeyboardTip(owner.get(), host.buttons[i], L"", 0, 0, 0, tips[i].bEnabled);
      pTip->SetTipText(tips[i].lpszText);
      owner->GetKeyboardTips().Add(pTip);
    }
    for (UINT nKey : c.keys) EXPECT_TRUE(BarHost::Key(nKey)) << c.name;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(host.buttons[i]->m_nExecuted, i == c.nExecuted ? 1 : 0) << c.name << " button " << i;
    if (c.nExecuted == -1) {
      EXPECT_EQ(owner->GetKeyboardTips().GetSize(), c.nTipsLeft) << c.name;
      EXPECT_EQ(owner->m_nKeyboardTipsTyped, c.nTyped) << c.name;
    }
  }
}

TEST(CommandBarTracking, ThePopupsLayoutMessageShowsFirstLevelTipsForTheLastTrackedBarOnly) {
  Held<CTestOwner> owner(new CTestOwner);
  BarHost first(ktpBarTop, {L"One"}, owner.get());
  BarHost last(ktpBarTop, {L"Two"}, owner.get());
  first.bar.SetTrackingMode(1, FALSE, TRUE);
  last.bar.SetTrackingMode(1, FALSE, TRUE);
  first.bar.SendMessage(WM_TIMER, CKTPCommandBar::kTimerKeyboardTips, 0);
  EXPECT_EQ(owner->GetKeyboardTipsLevel(&first.bar), 0);
  last.bar.SendMessage(WM_TIMER, CKTPCommandBar::kTimerKeyboardTips, 0);
  EXPECT_EQ(owner->GetKeyboardTipsLevel(&last.bar), 1);
  // Tips already shown stay at their level.
  owner->ShowKeyboardTips(&last.bar, 2);
  last.bar.SendMessage(WM_TIMER, CKTPCommandBar::kTimerKeyboardTips, 0);
  EXPECT_EQ(owner->GetKeyboardTipsLevel(&last.bar), 2);
}

TEST(CommandBarTracking, ReleasingATrackingBarLeavesTrackingOnce) {
  // The last release ends the bar while it tracks with a control lit: its
  // window goes, it leaves the managers, and whatever it holds on the way
  // cannot end it a second time.
  for (bool bWindow : {true, false}) {
    CRecordingSite site;
    ASSERT_TRUE(site.CreateSite());
    auto* pBar = new CTestBar;
    auto* pButton = new CCountingButton;
    pBar->GetControls()->Add(pButton, 1);
    if (bWindow) {
      ASSERT_TRUE(pBar->CreateChild(&site));
      pBar->SetTrackingMode(1, TRUE, TRUE);
      ASSERT_EQ(pBar->GetSelectedIndex(), 0);
    } else {
      pBar->SetTrackingMode(1, FALSE, TRUE);
    }
    ASSERT_TRUE(KTPMouseManager()->IsTrackedBar(pBar));
    pBar->InternalRelease();
    EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0) << bWindow;
    EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked()) << bWindow;
    EXPECT_EQ(KTPMouseManager()->GetSelected(), nullptr) << bWindow;
    site.DestroyWindow();
  }
}
