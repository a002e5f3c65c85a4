// The command-bars object's services: walking the shown bars, accelerators
// of the frame (found, selected, executed when unique), the keyboard focus
// moving from bar to bar, visibility and usage marking the options dirty,
// removing a bar, the frame's layout, and popup bars shown as context menus
// by TrackPopupMenu (the answer, the bar usable afterwards, a quit request
// met while the menu is open).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using cbcontrol_test::CCommandSite;
using commandbar_test::Held;

namespace {

// A button that counts its executions instead of sending its command.
class CCountingButton : public CKTPControlButton {
 public:
  void OnExecute() override { ++m_nExecuted; }
  int m_nExecuted = 0;
};

// A control that counts the theme changes it is told about.
class CThemeCountingButton : public CKTPControlButton {
 public:
  void OnThemeChanged() override { ++m_nThemeChanged; }
  int m_nThemeChanged = 0;
};

// A tool bar that counts its re-layouts.
class CCountingToolBar : public CKTPToolBar {
 public:
  void OnRecalcLayout() override {
    ++m_nRecalcLayouts;
    CKTPToolBar::OnRecalcLayout();
  }
  int m_nRecalcLayouts = 0;
};

// An owner that keeps the bars it is told are going.
class CRecordingOwner : public CKTPCommandBars {
 public:
  void OnToolBarRemoved(CKTPToolBar* pBar) override {
    m_removed.push_back(pBar);
    m_bWindowAtNotice = pBar->GetSafeHwnd() && ::IsWindowVisible(pBar->GetSafeHwnd());
  }
  std::vector<CKTPToolBar*> m_removed;
  BOOL m_bWindowAtNotice = TRUE;
};

// An owner with the test look in a site window; its tool bars float (so a
// shown bar has a visible window of its own) and hold counting buttons.
struct Host {
  Host() {
    CCommandBarsTestTheme::Install();
    EXPECT_TRUE(site.CreateEx(0, AfxRegisterWndClass(0), L"site", WS_OVERLAPPED, 0, 0, 400, 200, nullptr, nullptr));
    owner->SetSite(&site);
    owner->GetCommandBarsOptions()->nKeyboardCues = 0;  // cues follow the keyboard
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    // The site handles no command's state: its controls stay enabled.
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
  }
  ~Host() {
    KTPMouseManager()->SendTrackLost();
    owner.reset();
    site.DestroyWindow();
  }
  // A floating bar of counting buttons with the captions given (ids 100..).
  CKTPToolBar* AddBar(std::initializer_list<LPCWSTR> captions, int nType = ktpBarTypeNormal, BOOL bShown = TRUE) {
    // The owner's menu bar is the bar of the menu-bar class.
    CKTPToolBar* pBar = nType == ktpBarTypeMenuBar ? static_cast<CKTPToolBar*>(new CKTPMenuBar) : new CCountingToolBar;
    pBar->SetType(nType);
    owner->AddToolBar(pBar);
    pBar->InternalRelease();  // the owner's reference is the one left
    int nId = 100;
    for (LPCWSTR lpszCaption : captions) pBar->GetControls()->Add(new CCountingButton, nId++)->SetCaption(lpszCaption);
    EXPECT_TRUE(owner->FloatCommandBar(pBar));
    // Wine gives a newly shown floating bar the focus, which puts it in
    // keyboard mode: every bar starts idle here.
    pBar->SetTrackingMode(0);
    if (!bShown) pBar->SetVisible(FALSE);
    return pBar;
  }
  static CCountingButton* Button(CKTPCommandBar* pBar, int nIndex) {
    return static_cast<CCountingButton*>(pBar->GetControl(nIndex));
  }

  CCommandSite site;
  Held<CKTPCommandBars> owner{new CRecordingOwner};
};

// --- Walking the shown bars. ---

TEST(CommandBarsServices, GetNextVisibleWrapsOverHiddenBars) {
  struct Case {
    std::vector<bool> shown;
    int nIndex;
    int nStep;
    int nExpected;
  };
  const Case cases[] = {
      {{true, false, true, false}, -1, +1, 0},
      {{true, false, true, false}, 0, +1, 2},
      {{true, false, true, false}, 2, +1, 0},   // wraps past the end
      {{true, false, true, false}, -1, -1, 2},  // from the end backwards
      {{true, false, true, false}, 0, -1, 2},   // wraps below the start
      {{true, false, true, false}, 1, +1, 2},   // from a hidden bar
      {{false, true, false}, 1, +1, 1},         // only the start shown
      {{false, true, false}, 1, -1, 1},
      {{false, false}, -1, +1, -1},
      {{false, false}, -1, -1, -1},
      {{}, -1, +1, -1},                         // no bars
  };
  for (const Case& c : cases) {
    Host host;
    for (bool bShown : c.shown) host.AddBar({L"A"}, ktpBarTypeNormal, bShown);
    EXPECT_EQ(host.owner->GetNextVisible(c.nIndex, c.nStep), c.nExpected)
        << "bars " << c.shown.size() << " from " << c.nIndex << " step " << c.nStep;
  }
}

// --- Accelerators. ---

TEST(CommandBarsServices, FindAccelControlTakesExplicitThenFirstLetters) {
  struct Case {
    const char* name;
    int nType;
    BOOL bTracking;
    int nAccelMode;
    int nSelected;
    UINT nKey;
    int nExpected;  // control index, -1 for none
    BOOL bMultiple;
  };
  const Case cases[] = {
      {"two '&F': the first", ktpBarTypeMenuBar, FALSE, 0, -1, 'F', 0, TRUE},
      {"two '&F': the first after the selection", ktpBarTypeMenuBar, FALSE, 0, 0, 'F', 1, TRUE},
      {"two '&F': wrapping round", ktpBarTypeMenuBar, FALSE, 0, 1, 'F', 0, TRUE},
      {"unique '&E'", ktpBarTypeMenuBar, FALSE, 0, -1, 'E', 2, FALSE},
      {"first letter on a menu bar", ktpBarTypeMenuBar, FALSE, 0, -1, 'O', 4, FALSE},
      {"first letter on an idle tool bar", ktpBarTypeNormal, FALSE, 0, -1, 'O', -1, FALSE},
      {"first letter on a tracking tool bar", ktpBarTypeNormal, TRUE, 0, -1, 'O', 4, FALSE},
      {"first letters turned off", ktpBarTypeMenuBar, FALSE, 0x4, -1, 'O', -1, FALSE},
      {"an explicit one with first letters off", ktpBarTypeMenuBar, FALSE, 0x4, -1, 'E', 2, FALSE},
      {"no control", ktpBarTypeMenuBar, FALSE, 0, -1, 'Z', -1, FALSE},
  };
  for (const Case& c : cases) {
    Host host;
    host.owner->GetCommandBarsOptions()->nAccelMode = c.nAccelMode;
    CKTPToolBar* pBar = host.AddBar({L"&File", L"&Format", L"&Edit", L"&View", L"Options"}, c.nType);
    if (c.bTracking) pBar->SetTrackingMode(1, FALSE, FALSE);
    if (c.nSelected >= 0) pBar->SetSelected(c.nSelected, FALSE);
    BOOL bMultiple = -1;
    CKTPControl* pFound = host.owner->FindAccelControl(pBar, c.nKey, &bMultiple);
    EXPECT_EQ(pFound, c.nExpected < 0 ? nullptr : pBar->GetControl(c.nExpected)) << c.name;
    EXPECT_EQ(bMultiple, c.bMultiple) << c.name;
    // (the bar's own hide and expand buttons are not ours)
    for (int i = 0; i < pBar->GetControlCount(); ++i)
      if (auto* pButton = dynamic_cast<CCountingButton*>(pBar->GetControl(i))) EXPECT_EQ(pButton->m_nExecuted, 0) << c.name;
    pBar->SetTrackingMode(0);
  }
}

// Across bars (accelerator bit 0x1) the walk goes on into the next shown
// bar and comes back round to the controls before the selection.
TEST(CommandBarsServices, FindAccelControlAcrossBars) {
  Host host;
  host.owner->GetCommandBarsOptions()->nAccelMode = 0x1;
  CKTPToolBar* pFirst = host.AddBar({L"&Alpha", L"&Beta"}, ktpBarTypeMenuBar);
  host.AddBar({L"&Hidden"}, ktpBarTypeNormal, FALSE);
  CKTPToolBar* pThird = host.AddBar({L"&Gamma"}, ktpBarTypeNormal);
  pFirst->SetSelected(1, FALSE);
  BOOL bMultiple = TRUE;
  EXPECT_EQ(host.owner->FindAccelControl(pFirst, 'G', &bMultiple), pThird->GetControl(0));
  EXPECT_FALSE(bMultiple);
  EXPECT_EQ(host.owner->FindAccelControl(pFirst, 'A', &bMultiple), pFirst->GetControl(0));
  EXPECT_EQ(host.owner->FindAccelControl(pFirst, 'H', &bMultiple), nullptr);
}

TEST(CommandBarsServices, OnFrameAccelSelectsInKeyboardModeAndExecutesAUniqueKey) {
  {
    Host host;
    CKTPToolBar* pMenu = host.AddBar({L"&File", L"&Format", L"&Edit"}, ktpBarTypeMenuBar);
    EXPECT_FALSE(host.owner->IsKeyboardCuesVisible());
    ASSERT_TRUE(host.owner->OnFrameAccel('E'));
    EXPECT_TRUE(pMenu->m_bTracking);
    EXPECT_EQ(pMenu->GetSelectedIndex(), 2);
    EXPECT_EQ(Host::Button(pMenu, 2)->m_nExecuted, 1);
    EXPECT_TRUE(host.owner->IsKeyboardCuesVisible());
    EXPECT_EQ(host.owner->GetKeyboardLevel(), 1);
    // Keyboard use ends with the tracking: the cues go too.
    pMenu->SetTrackingMode(0);
    EXPECT_FALSE(host.owner->IsKeyboardCuesVisible());
  }
  {
    Host host;
    CKTPToolBar* pMenu = host.AddBar({L"&File", L"&Format", L"&Edit"}, ktpBarTypeMenuBar);
    ASSERT_TRUE(host.owner->OnFrameAccel('F'));
    EXPECT_TRUE(pMenu->m_bTracking);
    EXPECT_EQ(pMenu->GetSelectedIndex(), 0);
    EXPECT_EQ(Host::Button(pMenu, 0)->m_nExecuted, 0);
    EXPECT_EQ(Host::Button(pMenu, 1)->m_nExecuted, 0);
  }
}

TEST(CommandBarsServices, OnFrameAccelRefusesKeysTheOptionsTurnOff) {
  struct Case {
    const char* name;
    int nAccelMode;
    BOOL bNumpad;
    UINT nKey;
    int nBarType;
    BOOL bTaken;
  };
  const Case cases[] = {
      {"accelerators on", 0, TRUE, 'E', ktpBarTypeMenuBar, TRUE},
      {"accelerators off", 2, TRUE, 'E', ktpBarTypeMenuBar, FALSE},
      {"keypad digit, keypad off", 0, FALSE, VK_NUMPAD1, ktpBarTypeMenuBar, FALSE},
      {"no character", 0, TRUE, VK_F5, ktpBarTypeMenuBar, FALSE},
      {"no menu bar", 0, TRUE, 'E', ktpBarTypeNormal, FALSE},
      {"any shown bar", 0x1, TRUE, 'E', ktpBarTypeNormal, TRUE},
      {"first letter of an idle tool bar", 0x1, TRUE, 'O', ktpBarTypeNormal, FALSE},
  };
  for (const Case& c : cases) {
    Host host;
    host.owner->GetCommandBarsOptions()->nAccelMode = c.nAccelMode;
    host.owner->GetCommandBarsOptions()->bNumpadAccelerators = c.bNumpad;
    CKTPToolBar* pBar = host.AddBar({L"&1 Recent", L"&Edit", L"Open"}, c.nBarType);
    EXPECT_EQ(host.owner->OnFrameAccel(c.nKey), c.bTaken) << c.name;
    EXPECT_EQ(pBar->m_bTracking != 0, c.bTaken != 0) << c.name;
  }
}

TEST(CommandBarsServices, SetToolBarFocusMovesToTheNextShownBar) {
  Host host;
  CKTPToolBar* pFirst = host.AddBar({L"One", L"Two"});
  CKTPToolBar* pHidden = host.AddBar({L"Three"}, ktpBarTypeNormal, FALSE);
  CKTPToolBar* pThird = host.AddBar({L"Four", L"Five"});

  ASSERT_TRUE(host.owner->SetToolBarFocus(pFirst, +1));
  EXPECT_TRUE(pThird->m_bTracking);
  EXPECT_EQ(pThird->GetSelectedIndex(), 0);
  EXPECT_EQ(pThird->m_nSelectionReason, 2);
  EXPECT_TRUE(host.owner->IsKeyboardCuesVisible());

  // Onwards it wraps; the bar left stops tracking.
  ASSERT_TRUE(host.owner->SetToolBarFocus(pThird, +1));
  EXPECT_TRUE(pFirst->m_bTracking);
  EXPECT_FALSE(pThird->m_bTracking);
  EXPECT_FALSE(pHidden->m_bTracking);
  ASSERT_TRUE(host.owner->SetToolBarFocus(pFirst, -1));
  EXPECT_TRUE(pThird->m_bTracking);

  // The given bar itself, a missing bar, no other shown bar.
  EXPECT_TRUE(host.owner->SetToolBarFocus(pFirst, 0));
  EXPECT_TRUE(pFirst->m_bTracking);
  EXPECT_FALSE(host.owner->SetToolBarFocus(nullptr, +1));
  pThird->SetVisible(FALSE);
  EXPECT_FALSE(host.owner->SetToolBarFocus(pFirst, +1));
}

TEST(CommandBarsServices, SetToolBarFocusNeedsTwoBars) {
  Host host;
  CKTPToolBar* pOnly = host.AddBar({L"One"});
  EXPECT_FALSE(host.owner->SetToolBarFocus(pOnly, +1));
  EXPECT_FALSE(pOnly->m_bTracking);
}

// --- Visibility, usage, customise mode, removal. ---

TEST(CommandBarsServices, ToggleVisibleAndUsageMarkTheOptionsDirty) {
  Host host;
  CKTPCommandBarsOptions* pOptions = host.owner->GetCommandBarsOptions();
  CKTPToolBar* pBar = host.AddBar({L"One"});
  for (int nIndex : {-1, 1, 7}) {
    pOptions->bDirty = FALSE;
    host.owner->ToggleVisible(nIndex);
    EXPECT_TRUE(pOptions->bDirty) << nIndex;
    EXPECT_TRUE(pBar->IsVisible()) << nIndex;
  }
  pOptions->bDirty = FALSE;
  host.owner->ToggleVisible(0);
  EXPECT_TRUE(pOptions->bDirty);
  EXPECT_FALSE(pBar->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(pBar->GetSafeHwnd()));

  struct UsageCase {
    UINT nId;
    BOOL bRecorded;
  };
  for (const UsageCase& c : {UsageCase{0, FALSE}, UsageCase{0xE101, TRUE}, UsageCase{0xF060, FALSE}}) {
    pOptions->bDirty = FALSE;
    host.owner->RecordCommandUsage(c.nId);
    BOOL bUsed = FALSE;
    EXPECT_EQ(pOptions->mapUsedCommands.Lookup(c.nId, bUsed) && bUsed, c.bRecorded) << c.nId;
    EXPECT_EQ(pOptions->bDirty, c.bRecorded) << c.nId;
  }
}

TEST(CommandBarsServices, CustomizeModeKeepsTheCuesAndDropsTheDragControl) {
  Host host;
  CKTPToolBar* pBar = host.AddBar({L"One"});
  CKTPCommandBarsOptions* pOptions = host.owner->GetCommandBarsOptions();
  host.owner->SetCustomizeMode(TRUE);
  host.owner->SetDragControl(pBar->GetControl(0));
  EXPECT_TRUE(pOptions->bDirty);
  EXPECT_TRUE(host.owner->IsKeyboardCuesVisible());
  host.owner->ShowKeyboardCues(FALSE);
  EXPECT_TRUE(host.owner->IsKeyboardCuesVisible());

  pOptions->bDirty = FALSE;
  host.owner->SetCustomizeMode(FALSE);
  EXPECT_TRUE(pOptions->bDirty);
  EXPECT_FALSE(host.owner->IsCustomizeMode());
  EXPECT_EQ(host.owner->GetDragControl(), nullptr);
  EXPECT_FALSE(host.owner->IsKeyboardCuesVisible());
}

TEST(CommandBarsServices, RemoveHidesNotifiesEndsAndReleasesTheBar) {
  Host host;
  auto* pOwner = static_cast<CRecordingOwner*>(host.owner.get());
  CKTPToolBar* pKept = host.AddBar({L"One"});
  CKTPToolBar* pBar = host.AddBar({L"Two"});
  pBar->InternalAddRef();  // the test's own look after the owner lets go
  const HWND hWnd = pBar->GetSafeHwnd();

  host.owner->Remove(pBar);
  EXPECT_EQ(host.owner->GetCount(), 1);
  EXPECT_EQ(host.owner->FindIndex(pBar), -1);
  ASSERT_EQ(pOwner->m_removed.size(), 1u);
  EXPECT_EQ(pOwner->m_removed[0], pBar);
  EXPECT_FALSE(pOwner->m_bWindowAtNotice);  // hidden before the notice
  EXPECT_FALSE(pBar->IsVisible());
  EXPECT_FALSE(::IsWindow(hWnd));           // ended by its own hook
  EXPECT_EQ(pBar->InternalRelease(), 0u);   // the list's reference went

  // A bar that is not in the list (or none) changes nothing.
  Held<CKTPToolBar> stranger(new CKTPToolBar);
  host.owner->Remove(stranger.get());
  host.owner->Remove(nullptr);
  EXPECT_EQ(host.owner->GetCount(), 1);
  EXPECT_EQ(host.owner->GetAt(0), pKept);
  EXPECT_EQ(pOwner->m_removed.size(), 1u);
}

TEST(CommandBarsServices, DockingByEdgeChecksTheEdgeAndFloatingLeavesTheDockBar) {
  Host host;
  CKTPToolBar* pBar = host.AddBar({L"One"});
  for (int nPosition : {-1, 4}) EXPECT_FALSE(host.owner->DockCommandBar(pBar, nPosition)) << nPosition;
  EXPECT_EQ(pBar->GetPosition(), ktpBarFloating);
  for (int nPosition : {0, 3}) {
    EXPECT_TRUE(host.owner->DockCommandBar(pBar, nPosition)) << nPosition;
    EXPECT_EQ(pBar->GetPosition(), nPosition);
    EXPECT_EQ(pBar->GetDockBar(), host.owner->GetDockBar(nPosition));
  }
  EXPECT_TRUE(host.owner->FloatCommandBar(pBar));
  EXPECT_EQ(pBar->GetPosition(), ktpBarFloating);
  EXPECT_EQ(pBar->GetDockBar(), nullptr);
  EXPECT_EQ(host.owner->GetDockBar(3)->FindBar(pBar), -1);
}

// --- The frame's layout and the theme-change redraw. ---

class CCountingFrame : public CFrameWnd {
 public:
  void RecalcLayout(BOOL bNotify = TRUE) override {
    ++m_nLayouts;
    CFrameWnd::RecalcLayout(bNotify);
  }
  int m_nLayouts = 0;
};

TEST(CommandBarsServices, FrameLayoutNowDelayedOrPending) {
  CCountingFrame frame;
  frame.m_bAutoDelete = FALSE;
  ASSERT_TRUE(frame.Create(nullptr, L"frame"));
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  owner->SetSite(&frame);
  frame.m_nLayouts = 0;

  owner->RecalcFrameLayout(FALSE);
  EXPECT_EQ(frame.m_nLayouts, 1);
  owner->RecalcFrameLayout(TRUE);
  EXPECT_EQ(frame.m_nLayouts, 1);
  EXPECT_TRUE(frame.m_nIdleFlags & CFrameWnd::idleLayout);
  owner->RunPendingFrameLayout();
  EXPECT_EQ(frame.m_nLayouts, 2);
  EXPECT_FALSE(frame.m_nIdleFlags & CFrameWnd::idleLayout);
  owner->RunPendingFrameLayout();  // nothing pending
  EXPECT_EQ(frame.m_nLayouts, 2);
  owner.reset();
  frame.DestroyWindow();
}

TEST(CommandBarsServices, RedrawCommandBarsTellsEveryControlAndLaysOutShownBars) {
  Host host;
  auto* pShown = static_cast<CCountingToolBar*>(host.AddBar({}));
  auto* pHidden = static_cast<CCountingToolBar*>(host.AddBar({}, ktpBarTypeNormal, FALSE));
  std::vector<CThemeCountingButton*> controls;
  for (CKTPToolBar* pBar : {static_cast<CKTPToolBar*>(pShown), static_cast<CKTPToolBar*>(pHidden)})
    for (int i = 0; i < 2; ++i)
      controls.push_back(static_cast<CThemeCountingButton*>(pBar->GetControls()->Add(new CThemeCountingButton, 200 + i)));
  pShown->m_nRecalcLayouts = pHidden->m_nRecalcLayouts = 0;

  host.owner->RedrawCommandBars();
  for (CThemeCountingButton* pControl : controls) EXPECT_EQ(pControl->m_nThemeChanged, 1);
  EXPECT_GE(pShown->m_nRecalcLayouts, 1);
  EXPECT_EQ(pHidden->m_nRecalcLayouts, 0);
  EXPECT_FALSE(host.owner->IsRedrawInProgress());
}

// Each docked bar's layout reaches the frame's; during the redraw they only
// ask for it, and the redraw lays the frame out once for all its bars: also
// when the frame's borders change with the look (the client area resizes as
// the frame changes), and then for the new client area.
TEST(CommandBarsServices, RedrawCommandBarsLaysTheFrameOutOnce) {
  CCommandBarsTestTheme::Install();
  for (const bool bBordersChange : {false, true}) {
    SCOPED_TRACE(bBordersChange ? "the borders change" : "the borders stay");
    CCountingFrame frame;
    frame.m_bAutoDelete = FALSE;
    ASSERT_TRUE(frame.Create(nullptr, L"frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400)));
    frame.ShowWindow(SW_SHOWNA);
    Held<CKTPCommandBars> owner(new CKTPCommandBars);
    owner->SetSite(&frame);
    for (int i = 0; i < 4; ++i) {
      CKTPToolBar* pBar = owner->Add(L"Bar", 300 + i);
      ASSERT_NE(pBar, nullptr);
      pBar->GetControls()->Add(ktpControlButton, 400 + i)->SetCaption(L"&Open");
    }
    frame.RecalcLayout();
    frame.m_nLayouts = 0;
    CRect rcBefore;
    frame.GetClientRect(&rcBefore);
    // What a look with thinner borders does to the frame: the change shows
    // when the redraw tells the frame.
    if (bBordersChange) ::SetWindowLongW(frame.GetSafeHwnd(), GWL_STYLE, frame.GetStyle() & ~WS_THICKFRAME);

    owner->RedrawCommandBars();
    EXPECT_EQ(frame.m_nLayouts, 1);
    EXPECT_FALSE(frame.m_nIdleFlags & CFrameWnd::idleLayout) << "no layout left pending";
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.Width() != rcBefore.Width(), bBordersChange);
    CKTPDockBar* pTop = owner->GetDockBar(0);
    ASSERT_NE(pTop, nullptr);
    CRect rcTop;
    pTop->GetWindowRect(&rcTop);
    EXPECT_EQ(rcTop.Width(), rcClient.Width()) << "the top dock bar spans the client area";
    owner.reset();
    frame.DestroyWindow();
  }
}

// --- Context menus. ---

// Runs a piece of the test inside the menu's loop, by a posted message.
class CDriver : public CWnd {
 public:
  static constexpr UINT kRun = WM_APP + 1;
  CDriver() { CreateEx(0, AfxRegisterWndClass(0), L"driver", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr); }
  ~CDriver() override {
    if (m_hWnd) DestroyWindow();
  }
  void PostRun(std::function<void()> fn) {
    m_fn = std::move(fn);
    PostMessage(kRun, 0, 0);
  }
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == kRun && m_fn) {
      auto fn = std::move(m_fn);
      m_fn = nullptr;
      fn();
      return 0;
    }
    return CWnd::WindowProc(nMessage, wParam, lParam);
  }

 private:
  std::function<void()> m_fn;
};

CKTPPopupBar* MakeMenu(Host& host) {
  CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(host.owner.get());
  for (int i = 0; i < 3; ++i) pMenu->GetControls()->Add(ktpControlButton, 101 + i)->SetCaption(L"Item");
  return pMenu;
}

BOOL Key(UINT nKey) { return KTPKeyboardManager()->OnKeyEvent(nKey, 1); }

TEST(CommandBarsServices, TrackPopupMenuAnswersAndLeavesTheBarUsable) {
  struct Case {
    const char* name;
    UINT nFlags;
    BOOL bChoose;
    int nExpected;
    int nCommandsSent;
  };
  const Case cases[] = {
      {"returned command, chosen", TPM_RETURNCMD, TRUE, 102, 0},
      {"returned command, cancelled", TPM_RETURNCMD, FALSE, 0, 0},
      {"sent command, chosen", 0, TRUE, 1, 1},
      {"sent command, cancelled", 0, FALSE, 1, 0},
  };
  for (const Case& c : cases) {
    Host host;
    Held<CKTPPopupBar> menu(MakeMenu(host));
    CDriver driver;
    CKTPPopupBar* pMenu = menu.get();
    BOOL bOpenInLoop = FALSE;
    driver.PostRun([&] {
      bOpenInLoop = pMenu->m_bTracking && ::IsWindowVisible(pMenu->GetSafeHwnd());
      if (c.bChoose) {
        pMenu->SetSelected(1, 2);
        Key(VK_RETURN);
      } else {
        Key(VK_ESCAPE);
      }
    });
    const int nResult = CKTPCommandBars::TrackPopupMenu(pMenu, c.nFlags, 150, 120, &host.site);
    EXPECT_TRUE(bOpenInLoop) << c.name;
    EXPECT_EQ(nResult, c.nExpected) << c.name;
    EXPECT_EQ(host.site.m_nCommands, c.nCommandsSent) << c.name;
    EXPECT_FALSE(pMenu->m_bTracking) << c.name;
    EXPECT_FALSE(pMenu->GetSafeHwnd()) << c.name;
    // Nothing of the call stays in the bar: shown again the ordinary way,
    // a chosen item sends its command to the owner window.
    EXPECT_EQ(pMenu->GetReturnCmd(), nullptr) << c.name;
    ASSERT_TRUE(pMenu->PopupAt(150, 120)) << c.name;
    pMenu->GetControl(2)->OnExecute();
    EXPECT_EQ(host.site.m_nCommands, c.nCommandsSent + 1) << c.name;
    EXPECT_EQ(host.site.m_nLastId, 103) << c.name;
    KTPMouseManager()->SendTrackLost();
  }
}

// The flags become the bar's placement and behaviour; an owner laid out
// right to left aligns the menu to the right; a menu opened from inside
// another one leaves the mouse locks as it found them.
TEST(CommandBarsServices, TrackPopupMenuFlagsShapeTheBar) {
  struct Case {
    const char* name;
    UINT nFlags;
    DWORD dwOwnerExStyle;
    DWORD dwPlacement;
    BOOL bRightButton;
    BOOL bCloseable;
  };
  const Case cases[] = {
      {"plain", 0, 0, ktpPopupDropDown, FALSE, FALSE},
      {"bottom aligned", TPM_BOTTOMALIGN, 0, ktpPopupUpward, FALSE, FALSE},
      {"right aligned", TPM_RIGHTALIGN, 0, ktpPopupDropDown | ktpPopupLeft, FALSE, FALSE},
      {"owner right to left", 0, WS_EX_LAYOUTRTL, ktpPopupDropDown | ktpPopupLeft, FALSE, FALSE},
      {"right button, recursive", TPM_RIGHTBUTTON | TPM_RECURSE, 0, ktpPopupDropDown, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    Host host;
    if (c.dwOwnerExStyle) host.site.ModifyStyleEx(0, c.dwOwnerExStyle);
    Held<CKTPPopupBar> menu(MakeMenu(host));
    CKTPPopupBar* pMenu = menu.get();
    CDriver driver;
    DWORD dwPlacement = 0;
    CRect rcMenu;
    driver.PostRun([&] {
      dwPlacement = pMenu->GetPlacementFlags();
      ::GetWindowRect(pMenu->GetSafeHwnd(), &rcMenu);
      Key(VK_ESCAPE);
    });
    EXPECT_EQ(CKTPCommandBars::TrackPopupMenu(pMenu, c.nFlags | TPM_RETURNCMD, 150, 120, &host.site), 0) << c.name;
    EXPECT_EQ(dwPlacement & (ktpPopupDropDown | ktpPopupUpward | ktpPopupLeft), c.dwPlacement) << c.name;
    if (c.dwPlacement & ktpPopupLeft)
      EXPECT_EQ(rcMenu.right, 150) << c.name;
    else
      EXPECT_EQ(rcMenu.left, 150) << c.name;
    EXPECT_EQ(pMenu->m_bExecOnRButton, c.bRightButton) << c.name;
    EXPECT_EQ(pMenu->m_bCloseable, c.bCloseable) << c.name;
    EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0) << c.name;
  }
}

TEST(CommandBarsServices, TrackPopupMenuRefusesNoBar) {
  EXPECT_EQ(CKTPCommandBars::TrackPopupMenu(nullptr, TPM_RETURNCMD, 0, 0), 0);
  EXPECT_EQ(CKTPCommandBars::TrackPopupMenu(nullptr, 0, 0, 0), 0);
}

// A program told to quit while its context menu is open: the menu closes,
// the call returns and the quit is still there for the program's own loop.
TEST(CommandBarsServices, QuitDuringAContextMenuEndsItAndStaysQueued) {
  Host host;
  Held<CKTPPopupBar> menu(MakeMenu(host));
  CDriver driver;
  BOOL bOpenInLoop = FALSE;
  CKTPPopupBar* pMenu = menu.get();
  driver.PostRun([&] {
    bOpenInLoop = pMenu->m_bTracking;
    ::PostQuitMessage(7);
  });
  EXPECT_EQ(CKTPCommandBars::TrackPopupMenu(pMenu, TPM_RETURNCMD, 150, 120, &host.site), 0);
  EXPECT_TRUE(bOpenInLoop);
  EXPECT_FALSE(pMenu->m_bTracking);
  EXPECT_EQ(pMenu->GetReturnCmd(), nullptr);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
