// The popup control: when it opens and closes its popup bar, the two halves
// of a split button on a tool bar and in a menu, a menu bar carrying its
// open menu along and closing it on a second click, a double click running
// the menu's default item, copies sharing or cloning the popup bar, links
// restored after loading, upper-case captions on a menu bar, drops into the
// control's own popups refused, and the small shadow that joins an open
// popup to its control.
//
// The press loop reads input posted to the real bar window before the
// press; nothing here moves the real mouse.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;
using commandbar_test::Held;
using commandbar_test::PumpMessages;

namespace {

using Theme = CCommandBarsTestTheme;

// A popup control that counts its executions.
class CCountingPopup : public CKTPControlPopup {
 public:
  void OnExecute() override {
    ++m_nExecuted;
    CKTPControlPopup::OnExecute();
  }
  int m_nExecuted = 0;
};

class CCountingButton : public CKTPControlButton {
 public:
  void OnExecute() override {
    ++m_nExecuted;
    CKTPControlButton::OnExecute();
  }
  int m_nExecuted = 0;
};

class CRibbonTestBar : public CTestBar {
 public:
  BOOL IsRibbonBar() const override { return TRUE; }
};

// The references a command target holds now.
DWORD RefCount(CCmdTarget* pTarget) {
  const DWORD nCount = pTarget->InternalAddRef() - 1;
  pTarget->InternalRelease();
  return nCount;
}

BOOL WINAPI IgnoreLayeredUpdate(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD) {
  return TRUE;
}

// An owner with the test look in a site window, and a bar of the given
// type and position in the site. Popups open without animation.
struct Host {
  Host(int nBarType, int nPosition) {
    EXPECT_TRUE(site.CreateSite());
    owner->SetSite(&site);
    owner->SetPaintManager(look.get());
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    // The site handles no command: the idle update of an opening menu would
    // disable every item.
    owner->GetCommandBarsOptions()->bDisableCommandIfNoHandler = FALSE;
    bar.m_barType = nBarType;
    bar.m_barPosition = nPosition;
    bar.SetCommandBars(owner.get());
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(0, 0, 300, 30)));
  }
  ~Host() {
    KTPMouseManager()->SendTrackLost();
    if (bar.m_bTracking) bar.SetTrackingMode(0, TRUE, FALSE);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    PumpMessages();
    site.DestroyWindow();
  }
  // A menu of two buttons, ids nId + 1 and nId + 2.
  CKTPPopupBar* MakeMenu(int nId) {
    CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(owner.get());
    pMenu->GetControls()->Add(new CKTPControlButton, nId + 1)->SetCaption(L"One");
    pMenu->GetControls()->Add(new CKTPControlButton, nId + 2)->SetCaption(L"Two");
    return pMenu;
  }
  // A popup control of the type in pBar at rc, opening a menu of its own.
  CCountingPopup* AddPopup(CKTPCommandBar* pBar, int nType, CRect rc, int nId, LPCWSTR lpszCaption = L"Item") {
    auto* pControl = new CCountingPopup;
    pBar->GetControls()->Add(pControl, nId);
    pControl->SetType(nType);
    pControl->SetCaption(lpszCaption);
    pControl->SetRect(rc);
    pControl->SetRowRect(CRect(0, rc.top, 300, rc.bottom));
    CKTPPopupBar* pMenu = MakeMenu(nId * 10);
    pControl->SetCommandBar(pMenu);
    pMenu->InternalRelease();
    return pControl;
  }
  void Send(CKTPCommandBar* pBar, UINT nMessage, CPoint pt) {
    pBar->SendMessage(nMessage, nMessage == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  }
  static BOOL IsOpen(CKTPControlPopup* pControl) {
    CKTPCommandBar* pMenu = pControl->GetCommandBar();
    return pControl->GetPopuped() && pMenu && pMenu->GetSafeHwnd() && ::IsWindowVisible(pMenu->GetSafeHwnd());
  }

  CRecordingSite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<Theme> look{new Theme};
  Held<CTestBar> barHeld{new CTestBar};
  CTestBar& bar = *barHeld;
};

}  // namespace

// On a tool bar the command half runs the press loop (the release inside
// executes), the arrow half opens the popup; enabled state 5 leaves only
// the popup, from the mouse and from the keyboard; state 4 leaves only the
// command.
TEST(ControlPopup, SplitButtonOnToolBarHalves) {
  // The split button spans 0..60; the look's command half ends at 60 - 12.
  const CPoint ptCommand(20, 10), ptArrow(54, 10);
  const struct {
    const char* name;
    int nEnabled;
    BOOL bKeyboard;
    CPoint pt;
    int nExecuted;
    BOOL bOpen;
  } cases[] = {
      {"command half runs the press loop", TRUE, FALSE, ptCommand, 1, FALSE},
      {"arrow half opens", TRUE, FALSE, ptArrow, 0, TRUE},
      {"keyboard executes", TRUE, TRUE, CPoint(), 1, FALSE},
      {"state 5: command half does nothing", 5, FALSE, ptCommand, 0, FALSE},
      {"state 5: arrow half opens", 5, FALSE, ptArrow, 0, TRUE},
      {"state 5: keyboard opens", 5, TRUE, CPoint(), 0, TRUE},
      {"state 4: arrow half does nothing", 4, FALSE, ptArrow, 0, FALSE},
      {"state 4: command half executes", 4, FALSE, ptCommand, 1, FALSE},
  };
  for (const auto& c : cases) {
    Host host(ktpBarTypeNormal, ktpBarTop);
    CCountingPopup* pSplit = host.AddPopup(&host.bar, ktpControlSplitButtonPopup, CRect(0, 0, 60, 22), 7);
    ASSERT_EQ(host.look->GetSplitButtonCommandRect(pSplit), CRect(0, 0, 48, 22)) << c.name;
    pSplit->m_bEnabled = c.nEnabled;
    if (c.bKeyboard) {
      host.bar.SetTrackingMode(1, FALSE, TRUE);
      host.bar.SetSelected(pSplit->GetIndex(), 2);
      pSplit->OnClick(TRUE, CPoint());
    } else {
      // The release waits in the queue for the press loop, if one runs.
      ::PostMessageW(host.bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(c.pt.x, c.pt.y));
      host.Send(&host.bar, WM_LBUTTONDOWN, c.pt);
    }
    EXPECT_EQ(pSplit->m_nExecuted, c.nExecuted) << c.name;
    EXPECT_EQ(Host::IsOpen(pSplit), c.bOpen) << c.name;
    EXPECT_EQ(host.bar.GetPoppedIndex(), c.bOpen ? pSplit->GetIndex() : -1) << c.name;
    if (c.bOpen && c.bKeyboard) {
      EXPECT_EQ(pSplit->GetCommandBar()->GetSelectedIndex(), 0) << c.name << ": the keyboard selects the first item";
    }
    host.bar.SetTrackingMode(0, TRUE, FALSE);
    EXPECT_FALSE(pSplit->GetPopuped()) << c.name;
  }
}

// In a menu the release executes left of the arrow part only, a press on
// the command half opens nothing (the arrow's does), and hovering the
// arrow opens the popup.
TEST(ControlPopup, SplitButtonInMenu) {
  const int nArrow = Theme::kSplitDropDownWidth;  // the look's popup split width
  const struct {
    const char* name;
    int nEnabled;
    int nFromRight;  // the press's and release's distance from the control's right edge
    BOOL bPressOpens;
    int nExecuted;
  } cases[] = {
      {"left of the arrow executes", TRUE, nArrow + 1, FALSE, 1},
      {"on the arrow's edge opens and does not execute", TRUE, nArrow, TRUE, 0},
      {"command half disabled", 5, nArrow + 1, FALSE, 0},
  };
  for (const auto& c : cases) {
    Host host(ktpBarTypeNormal, ktpBarTop);
    CKTPPopupBar* pMenu = host.MakeMenu(500);
    CCountingPopup* pSplit = host.AddPopup(pMenu, ktpControlSplitButtonPopup, CRect(), 9, L"Split");
    pSplit->m_bEnabled = c.nEnabled;
    ASSERT_TRUE(pMenu->PopupAt(100, 100)) << c.name;
    const CRect rc = pSplit->GetRect();
    ASSERT_FALSE(rc.IsRectEmpty()) << c.name;
    const CPoint pt(rc.right - c.nFromRight, rc.CenterPoint().y);

    host.Send(pMenu, WM_LBUTTONDOWN, pt);
    EXPECT_EQ(Host::IsOpen(pSplit), c.bPressOpens) << c.name;
    EXPECT_EQ(pSplit->m_nExecuted, 0) << c.name;
    if (pMenu->GetSafeHwnd()) host.Send(pMenu, WM_LBUTTONUP, pt);
    EXPECT_EQ(pSplit->m_nExecuted, c.nExecuted) << c.name;
    if (pMenu->m_bTracking) pMenu->SetTrackingMode(FALSE);
    pMenu->InternalRelease();
  }

  Host host(ktpBarTypeNormal, ktpBarTop);
  CKTPPopupBar* pMenu = host.MakeMenu(500);
  CCountingPopup* pSplit = host.AddPopup(pMenu, ktpControlSplitButtonPopup, CRect(), 9, L"Split");
  ASSERT_TRUE(pMenu->PopupAt(100, 100));
  const CRect rc = pSplit->GetRect();
  pMenu->SetSelected(pSplit->GetIndex(), FALSE);
  pSplit->OnMouseMove(CPoint(rc.left + 2, rc.CenterPoint().y));
  EXPECT_EQ(pSplit->GetSelected(), CKTPControlPopup::kSelectedCommandHalf);
  pSplit->OnMouseMove(CPoint(rc.right - 2, rc.CenterPoint().y));
  EXPECT_EQ(pSplit->GetSelected(), CKTPControlPopup::kSelectedArrowHalf);
  pMenu->SendMessage(WM_TIMER, CKTPCommandBar::kTimerHover, 0);
  EXPECT_TRUE(Host::IsOpen(pSplit));
  EXPECT_EQ(pMenu->GetPoppedIndex(), pSplit->GetIndex());
  EXPECT_EQ(pSplit->m_nExecuted, 0);
  pMenu->SetTrackingMode(FALSE);
  EXPECT_FALSE(pSplit->GetPopuped());
  pMenu->InternalRelease();
}

// Resting the mouse on a plain item of a menu closes the submenu a sibling
// left open; the menu itself stays open and tracking. On a tool bar the
// same rest also ends the bar's tracking.
TEST(ControlPopup, HoveringAPlainItemClosesASiblingsSubmenu) {
  Host host(ktpBarTypeNormal, ktpBarTop);
  CKTPPopupBar* pMenu = host.MakeMenu(500);
  CCountingPopup* pMore = host.AddPopup(pMenu, ktpControlPopup, CRect(), 9, L"More");
  ASSERT_TRUE(pMenu->PopupAt(100, 100));
  ASSERT_TRUE(pMenu->SetPopuped(pMore->GetIndex()));
  ASSERT_TRUE(Host::IsOpen(pMore));

  pMenu->SetSelected(0, 0);
  pMenu->SendMessage(WM_TIMER, CKTPCommandBar::kTimerHover, 0);
  EXPECT_FALSE(Host::IsOpen(pMore));
  EXPECT_EQ(pMenu->GetPoppedIndex(), -1);
  EXPECT_EQ(pMenu->m_bTracking, 2) << "the menu keeps tracking";
  EXPECT_TRUE(::IsWindowVisible(pMenu->GetSafeHwnd()));
  EXPECT_EQ(pMenu->GetSelectedIndex(), 0);
  pMenu->SetTrackingMode(FALSE);
  pMenu->InternalRelease();

  CCountingPopup* pDrop = host.AddPopup(&host.bar, ktpControlButtonPopup, CRect(0, 0, 40, 22), 7);
  host.bar.GetControls()->Add(new CKTPControlButton, 8)->SetRect(CRect(40, 0, 80, 22));
  ASSERT_TRUE(host.bar.SetPopuped(pDrop->GetIndex()));
  ASSERT_TRUE(Host::IsOpen(pDrop));
  host.bar.SetSelected(1, 0);
  host.bar.SendMessage(WM_TIMER, CKTPCommandBar::kTimerHover, 0);
  EXPECT_FALSE(Host::IsOpen(pDrop));
  EXPECT_EQ(host.bar.m_bTracking, 0);
}

// A menu bar: a click opens a menu; moving the selection carries the open
// menu along (the keyboard's selects its first item); a click on the open
// menu ends tracking instead of opening it again.
TEST(ControlPopup, MenuBarCarriesAndClosesItsMenu) {
  Host host(ktpBarTypeMenuBar, ktpBarTop);
  CCountingPopup* menus[3] = {
      host.AddPopup(&host.bar, ktpControlPopup, CRect(0, 0, 40, 20), 1, L"&File"),
      host.AddPopup(&host.bar, ktpControlPopup, CRect(40, 0, 80, 20), 2, L"&Edit"),
      host.AddPopup(&host.bar, ktpControlPopup, CRect(80, 0, 120, 20), 3, L"&View"),
  };
  auto openOnly = [&](int nOpen) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Host::IsOpen(menus[i]), i == nOpen) << "menu " << i;
    EXPECT_EQ(host.bar.GetPoppedIndex(), nOpen);
  };

  host.Send(&host.bar, WM_LBUTTONDOWN, CPoint(20, 10));
  EXPECT_EQ(host.bar.m_bTracking, 2);
  openOnly(0);

  host.bar.SetSelected(1, FALSE);
  openOnly(1);
  EXPECT_EQ(host.bar.m_bTracking, 2);

  host.bar.SetSelected(2, 2);
  openOnly(2);
  EXPECT_EQ(menus[2]->GetCommandBar()->GetSelectedIndex(), 0);

  host.Send(&host.bar, WM_LBUTTONDOWN, CPoint(100, 10));
  EXPECT_EQ(host.bar.m_bTracking, 0);
  openOnly(-1);
}

// A double click opens the menu and runs its default item; a menu without
// one answers FALSE and stays open.
TEST(ControlPopup, DoubleClickRunsTheDefaultItem) {
  for (bool bDefault : {true, false}) {
    Host host(ktpBarTypeNormal, ktpBarTop);
    CCountingPopup* pPopup = host.AddPopup(&host.bar, ktpControlButtonPopup, CRect(0, 0, 40, 22), 6);
    CKTPCommandBar* pMenu = pPopup->GetCommandBar();
    auto* pItem = new CCountingButton;
    pMenu->GetControls()->Add(pItem, 69)->SetCaption(L"Default");
    pItem->SetItemDefault(bDefault);

    EXPECT_EQ(pPopup->OnLButtonDblClk(CPoint(20, 10)), bDefault ? TRUE : FALSE) << bDefault;
    EXPECT_EQ(pItem->m_nExecuted, bDefault ? 1 : 0) << bDefault;
    EXPECT_EQ(Host::IsOpen(pPopup), !bDefault) << bDefault << ": executing closes the menu";
  }
}

// A plain copy shares the popup bar and holds a reference on it; a
// recursive copy gets a clone of its own that compares equal.
TEST(ControlPopup, CopySharesOrClonesThePopupBar) {
  for (BOOL bRecursive : {FALSE, TRUE}) {
    Held<CKTPControlPopup> source(new CKTPControlPopup);
    Held<CKTPPopupBar> menu(CKTPPopupBar::CreatePopupBar(nullptr));
    menu->GetControls()->Add(new CKTPControlButton, 11)->SetCaption(L"One");
    source->SetCommandBar(menu.get());
    const DWORD nBefore = RefCount(menu.get());

    Held<CKTPControlPopup> copy(new CKTPControlPopup);
    copy->Copy(source.get(), bRecursive);
    CKTPCommandBar* pCopied = copy->GetCommandBar();
    ASSERT_NE(pCopied, nullptr) << bRecursive;
    EXPECT_EQ(pCopied == menu.get(), !bRecursive) << bRecursive;
    EXPECT_EQ(RefCount(menu.get()), bRecursive ? nBefore : nBefore + 1) << bRecursive;
    EXPECT_TRUE(copy->Compare(source.get())) << bRecursive;
    if (bRecursive) {
      EXPECT_EQ(static_cast<CKTPPopupBar*>(pCopied)->GetControlPopup(), copy.get());
    }

    copy.reset();
    EXPECT_EQ(RefCount(menu.get()), nBefore) << bRecursive;
    source->SetCommandBar(nullptr);
  }
}

// After loading, the stored bar id finds its bar in the loaded list; an id
// that names no bar leaves the control as it was.
TEST(ControlPopup, RestoresItsBarByStoredId) {
  Held<CKTPPopupBar> first(CKTPPopupBar::CreatePopupBar(nullptr));
  Held<CKTPPopupBar> second(CKTPPopupBar::CreatePopupBar(nullptr));
  first->m_nBarID = 101;
  second->m_nBarID = 102;
  CKTPCommandBarList bars;
  bars.Add(first.get());
  bars.Add(second.get());
  const struct {
    int nStored;
    CKTPCommandBar* pExpected;
    int nStoredAfter;
  } cases[] = {{102, second.get(), 0}, {103, nullptr, 103}};
  for (const auto& c : cases) {
    Held<CKTPControlPopup> control(new CKTPControlPopup);
    control->m_nCommandBarId = c.nStored;
    control->RestoreCommandBarList(&bars);
    EXPECT_EQ(control->GetCommandBar(), c.pExpected) << c.nStored;
    EXPECT_EQ(control->m_nCommandBarId, c.nStoredAfter) << c.nStored;
  }
}

// Upper case only on a menu bar that is not a ribbon and whose owner asks
// for it; the mnemonic's ampersand stays where it was.
TEST(ControlPopup, UpperCaseCaptionOnMenuBars) {
  const struct {
    const char* name;
    int nBarType;
    bool bRibbon;
    BOOL bUpperCase;
    LPCWSTR lpszCaption;
    LPCWSTR lpszExpected;
  } cases[] = {
      {"menu bar", ktpBarTypeMenuBar, false, TRUE, L"&File", L"&FILE"},
      {"menu bar, beyond ASCII", ktpBarTypeMenuBar, false, TRUE, L"\x00c4nde&rn", L"\x00c4NDE&RN"},
      {"option off", ktpBarTypeMenuBar, false, FALSE, L"&File", L"&File"},
      {"ribbon bar", ktpBarTypeMenuBar, true, TRUE, L"&File", L"&File"},
      {"tool bar", ktpBarTypeNormal, false, TRUE, L"&File", L"&File"},
  };
  for (const auto& c : cases) {
    Held<CKTPCommandBars> owner(new CKTPCommandBars);
    owner->GetCommandBarsOptions()->bUpperCaseTopLevelMenus = c.bUpperCase;
    Held<CTestBar> bar(c.bRibbon ? new CRibbonTestBar : new CTestBar);
    bar->m_barType = c.nBarType;
    bar->SetCommandBars(owner.get());
    CKTPControl* pControl = bar->GetControls()->Add(new CKTPControlPopup, 1);
    pControl->SetCaption(c.lpszCaption);
    EXPECT_STREQ(static_cast<LPCWSTR>(pControl->GetCaption()), c.lpszExpected) << c.name;
  }
}

// A popup control is never dropped into its own popup bar or a bar below
// it; the chain is found both ways and a loop of bars ends the search.
TEST(ControlPopup, NeverDroppedIntoItsOwnPopups) {
  Held<CTestBar> toolBar(new CTestBar);
  auto* pOuter = static_cast<CKTPControlPopup*>(toolBar->GetControls()->Add(new CKTPControlPopup, 1));
  Held<CKTPPopupBar> outerMenu(CKTPPopupBar::CreatePopupBar(nullptr));
  pOuter->SetCommandBar(outerMenu.get());
  auto* pInner = static_cast<CKTPControlPopup*>(outerMenu->GetControls()->Add(new CKTPControlPopup, 2));
  Held<CKTPPopupBar> innerMenu(CKTPPopupBar::CreatePopupBar(nullptr));
  pInner->SetCommandBar(innerMenu.get());
  // The innermost menu opens the outer one again.
  auto* pLoop = static_cast<CKTPControlPopup*>(innerMenu->GetControls()->Add(new CKTPControlPopup, 3));
  pLoop->SetCommandBar(outerMenu.get());
  Held<CKTPControlPopup> stranger(new CKTPControlPopup);
  Held<CKTPPopupBar> strangerMenu(CKTPPopupBar::CreatePopupBar(nullptr));
  stranger->SetCommandBar(strangerMenu.get());

  DWORD dwEffect = 0;
  const struct {
    const char* name;
    CKTPCommandBar* pTarget;
    BOOL bAvail;
  } targets[] = {
      {"its own popup", outerMenu.get(), FALSE},
      {"a popup below it", innerMenu.get(), FALSE},
      {"the bar it sits on", toolBar.get(), TRUE},
      {"another popup", strangerMenu.get(), TRUE},
  };
  for (const auto& t : targets)
    EXPECT_EQ(pOuter->IsCustomizeDragOverAvail(t.pTarget, CPoint(), dwEffect), t.bAvail) << t.name;

  EXPECT_TRUE(pOuter->IsInPopupChain(pInner));
  EXPECT_TRUE(pInner->IsInPopupChain(pOuter));
  EXPECT_TRUE(pOuter->IsInPopupChain(pLoop));
  EXPECT_FALSE(pOuter->IsInPopupChain(stranger.get()));
  EXPECT_FALSE(stranger->IsInPopupChain(pInner));

  // Break the loop so that the bars can go.
  pLoop->SetCommandBar(nullptr);
  pInner->SetCommandBar(nullptr);
  pOuter->SetCommandBar(nullptr);
  stranger->SetCommandBar(nullptr);
}

// A program's chain of 30 menus, each opened from two items of the menu
// above: the chain is searched, copied and compared once per menu, not
// once per path through it (2^30 paths; it used to take them all), and the
// copy's two items share their clone of the next menu as the originals
// share the menu.
TEST(ControlPopup, ChainsOfMenusOpenedTwiceAreWalkedOncePerMenu) {
  constexpr int kMenus = 30;
  std::vector<Held<CKTPPopupBar>> menus;
  for (int i = 0; i < kMenus; ++i) menus.emplace_back(CKTPPopupBar::CreatePopupBar(nullptr));
  for (int i = 0; i + 1 < kMenus; ++i) {
    for (int j = 0; j < 2; ++j) {
      auto* pItem = static_cast<CKTPControlPopup*>(menus[i]->GetControls()->Add(new CKTPControlPopup, 1000 + i));
      pItem->SetCommandBar(menus[i + 1].get());
    }
  }
  CKTPControl* pLast = menus.back()->GetControls()->Add(new CKTPControlButton, 42);
  pLast->SetCaption(L"Last");
  Held<CKTPControlPopup> top(new CKTPControlPopup);
  top->SetCommandBar(menus.front().get());
  Held<CKTPControlPopup> stranger(new CKTPControlPopup);
  Held<CKTPPopupBar> strangerMenu(CKTPPopupBar::CreatePopupBar(nullptr));
  stranger->SetCommandBar(strangerMenu.get());

  CKTPControls* pFirst = menus.front()->GetControls();
  EXPECT_EQ(pFirst->FindControl(0, 42, FALSE, TRUE), pLast);
  EXPECT_EQ(pFirst->FindControl(0, 4242, FALSE, TRUE), nullptr);

  auto* pDeepest = static_cast<CKTPControlPopup*>(menus[kMenus - 2]->GetControls()->GetAt(1));
  EXPECT_TRUE(top->IsInPopupChain(pDeepest));
  EXPECT_TRUE(pDeepest->IsInPopupChain(top.get()));
  EXPECT_FALSE(top->IsInPopupChain(stranger.get()));
  EXPECT_FALSE(stranger->IsInPopupChain(top.get()));

  Held<CKTPControlPopup> copy(new CKTPControlPopup);
  copy->Copy(top.get(), TRUE);
  std::set<CKTPCommandBar*> copied;
  CKTPCommandBar* pMenu = copy->GetCommandBar();
  for (int i = 0; pMenu && i < kMenus; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(pMenu, menus[i].get());
    EXPECT_TRUE(copied.insert(pMenu).second);
    CKTPControls* pControls = pMenu->GetControls();
    if (i + 1 == kMenus) {
      ASSERT_EQ(pControls->GetCount(), 1);
      EXPECT_EQ(pControls->GetAt(0)->GetID(), 42);
      break;
    }
    ASSERT_EQ(pControls->GetCount(), 2);
    EXPECT_EQ(pControls->GetAt(0)->GetCommandBar(), pControls->GetAt(1)->GetCommandBar());
    pMenu = pControls->GetAt(0)->GetCommandBar();
  }
  EXPECT_EQ(copied.size(), static_cast<size_t>(kMenus));
  EXPECT_TRUE(copy->Compare(top.get()));
  pLast->SetCaption(L"Changed");
  EXPECT_FALSE(copy->Compare(top.get()));
  stranger->SetCommandBar(nullptr);
}

// Opening a drop-down asks the shadow manager for the small shadow around
// the control, on behalf of the popup, right of and below the control;
// the popup's closing takes it away. No joining shadow inside a menu, in
// customise mode, or when the popup or the control casts none.
TEST(ControlPopup, OpenPopupIsJoinedToItsControlByAShadow) {
  const struct {
    const char* name;
    int nPosition;
    BOOL bCustomize;
    BOOL bPopupShadow;
    BOOL bControlShadow;
    bool bJoined;
  } cases[] = {
      {"drop-down of a tool bar", ktpBarTop, FALSE, TRUE, TRUE, true},
      {"submenu in a menu", ktpBarPopup, FALSE, TRUE, TRUE, false},
      {"customise mode", ktpBarTop, TRUE, TRUE, TRUE, false},
      {"the popup casts none", ktpBarTop, FALSE, FALSE, TRUE, false},
      {"the control's shadow off", ktpBarTop, FALSE, TRUE, FALSE, false},
  };
  for (const auto& c : cases) {
    Host host(ktpBarTypeNormal, c.nPosition);
    CKTPShadowManager* pShadows = host.look->GetShadowManager();
    ASSERT_NE(pShadows, nullptr);
    pShadows->m_bAlphaShadow = TRUE;
    pShadows->m_pfnUpdateLayeredWindow = &IgnoreLayeredUpdate;
    pShadows->m_nShadowOptions = ktpShadowAlways | ktpShadowClipExclude;
    host.owner->SetCustomizeMode(c.bCustomize);
    CCountingPopup* pButton = host.AddPopup(&host.bar, ktpControlButtonPopup, CRect(10, 0, 50, 22), 4);
    pButton->m_bShowShadow = c.bControlShadow;
    auto* pMenu = static_cast<CKTPPopupBar*>(pButton->GetCommandBar());
    pMenu->m_bShowShadow = c.bPopupShadow;

    ASSERT_TRUE(host.bar.SetPopuped(pButton->GetIndex(), FALSE)) << c.name;
    ASSERT_TRUE(Host::IsOpen(pButton)) << c.name;
    CRect rcControl = pButton->GetRect();
    host.bar.ClientToScreen(&rcControl);
    int nJoined = 0;
    for (POSITION pos = pShadows->GetShadows().GetHeadPosition(); pos;) {
      CKTPShadowManager::CShadowWnd* pShadow = pShadows->GetShadows().GetNext(pos);
      if (pShadow->m_pOwnerWnd != pMenu || !pShadow->m_bRect) continue;
      ++nJoined;
      CRect rc;
      ::GetWindowRect(pShadow->GetSafeHwnd(), &rc);
      if (pShadow->m_nKind == ktpShadowRight)
        EXPECT_EQ(rc.left, rcControl.right) << c.name;
      else
        EXPECT_EQ(rc.top, rcControl.bottom) << c.name;
    }
    EXPECT_EQ(nJoined, c.bJoined ? 2 : 0) << c.name;

    host.bar.SetPopuped(-1, FALSE);
    EXPECT_FALSE(pButton->GetPopuped()) << c.name;
    for (POSITION pos = pShadows->GetShadows().GetHeadPosition(); pos;)
      EXPECT_NE(pShadows->GetShadows().GetNext(pos)->m_pOwnerWnd, pMenu) << c.name << ": a shadow outlived its popup";
    host.owner->SetCustomizeMode(FALSE);
  }
}
