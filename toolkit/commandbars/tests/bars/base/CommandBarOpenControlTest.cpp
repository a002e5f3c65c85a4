// A bar keeps the control whose popup is open while the program changes its
// controls: a tool bar's drop-down opened with the mouse, a control taken
// out or put in in front of it, and the popup closed by a click beside it,
// as a user closes it. The drop-down hears that its popup closed and is
// drawn closed and cold again.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"

using commandbar_test::CRecordingSite;
using commandbar_test::CTestBar;
using commandbar_test::Held;

namespace {

// The site runs the program's command handler, when it has one.
class CCommandSite : public CRecordingSite {
 public:
  std::function<void(UINT)> m_onCommand;

 protected:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_COMMAND && m_onCommand) m_onCommand(LOWORD(wParam));
    return CRecordingSite::WindowProc(nMessage, wParam, lParam);
  }
};

// A site at the screen's top left, above every window, with a tool bar of
// two buttons and a drop-down (ids 101, 102, 103) from (20, 20); the
// drop-down opens a menu of two items. The owner keeps its default options.
struct DropDownHost {
  DropDownHost() {
    EXPECT_TRUE(site.CreateSite(WS_POPUP | WS_VISIBLE));
    site.SetWindowPos(&CWnd::wndTopMost, 0, 0, 400, 240, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    owner->SetSite(&site);
    bar.m_barPosition = ktpBarTop;
    bar.SetCommandBars(owner.get());
    EXPECT_TRUE(bar.CreateChild(&site, 0, CRect(20, 20, 320, 50)));
    for (int i = 0; i < 2; ++i) {
      CKTPControl* pButton = bar.GetControls()->Add(new CKTPControlButton, 101 + i);
      pButton->SetCaption(L"Button");
      pButton->SetRect(CRect(i * 40, 0, i * 40 + 40, 30));
    }
    pDropDown = DYNAMIC_DOWNCAST(CKTPControlPopup, bar.GetControls()->Add(ktpControlButtonPopup, 103));
    pDropDown->SetCaption(L"Drop-down");
    pDropDown->SetRect(CRect(80, 0, 140, 30));
    CKTPPopupBar* pMenu = CKTPPopupBar::CreatePopupBar(owner.get());
    pMenu->GetControls()->Add(new CKTPControlButton, 201)->SetCaption(L"One");
    pMenu->GetControls()->Add(new CKTPControlButton, 202)->SetCaption(L"Two");
    pDropDown->SetCommandBar(pMenu);
    pMenu->InternalRelease();
    site.UpdateWindow();
  }
  ~DropDownHost() {
    KTPMouseManager()->SendTrackLost();
    if (bar.m_bTracking) bar.SetTrackingMode(0, TRUE, FALSE);
    if (bar.GetSafeHwnd()) bar.DestroyWindow();
    commandbar_test::PumpMessages();
    site.DestroyWindow();
  }
  // A left click with the system's mouse at a screen point, the pointer
  // coming from beside it (a pointer already there would report no move).
  static void Click(CPoint pt) {
    using namespace commandbar_test;
    CInputScript<int> script([] { return 0; });
    script.Play({MoveTo(pt + CPoint(1, 1)), MoveTo(pt), Press(), Release()});
  }
  CKTPPopupBar* Menu() const { return DYNAMIC_DOWNCAST(CKTPPopupBar, pDropDown->GetCommandBar()); }

  CCommandSite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CTestBar> barHeld{new CTestBar};
  CTestBar& bar = *barHeld;
  CKTPControlPopup* pDropDown = nullptr;
};

}  // namespace

TEST(CommandBarOpenControl, TheOpenerIsToldItsPopupClosedAfterControlsChangeInFrontOfIt) {
  const struct {
    const char* name;
    std::function<void(CKTPControls*)> change;
  } rows[] = {
      {"a control removed in front", [](CKTPControls* pControls) { pControls->Remove(pControls->GetAt(0)); }},
      {"a control inserted in front",
       [](CKTPControls* pControls) { pControls->Add(new CKTPControlButton, 104, nullptr, 0)->SetCaption(L"New"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DropDownHost host;
    CPoint ptOpener = host.pDropDown->GetRect().CenterPoint();
    host.bar.ClientToScreen(&ptOpener);
    DropDownHost::Click(ptOpener);
    CKTPPopupBar* pMenu = host.Menu();
    ASSERT_NE(pMenu, nullptr);
    ASSERT_TRUE(pMenu->m_bTracking) << "the click opened no menu";
    ASSERT_TRUE(host.pDropDown->GetPopuped());

    row.change(host.bar.GetControls());
    EXPECT_EQ(host.bar.GetPoppedIndex(), host.pDropDown->GetIndex()) << "the bar still knows its open control";
    EXPECT_EQ(host.bar.GetSelectedIndex(), host.pDropDown->GetIndex());

    // Beside the menu and the bar, on the site: the click ends the tracking.
    CRect rcMenu;
    pMenu->GetWindowRect(&rcMenu);
    CRect rcSite;
    host.site.GetWindowRect(&rcSite);
    CPoint ptAway(rcSite.right - 20, rcSite.bottom - 20);
    ASSERT_FALSE(rcMenu.PtInRect(ptAway));
    DropDownHost::Click(ptAway);
    EXPECT_FALSE(pMenu->m_bTracking);
    EXPECT_FALSE(host.pDropDown->GetPopuped()) << "the drop-down was not told its popup closed";
    EXPECT_EQ(host.pDropDown->GetSelected(), 0) << "the drop-down is still drawn hot";
    EXPECT_EQ(host.bar.GetPoppedIndex(), -1);
    EXPECT_EQ(host.bar.m_bTracking, 0);
  }
}

// The program takes the control whose menu is open off the bar (as from a
// timer): the menu closes through it, the bar stops tracking as after a
// click elsewhere and the mouse manager tracks nothing. The program keeps
// its menu, so a menu nobody closed would still be open. A plain copy of
// the drop-down shares the menu with it: taken off while it holds the menu
// open, it leaves no open menu behind, and the drop-down opens it again.
TEST(CommandBarOpenControl, TheProgramTakingTheOpenerOffClosesItsMenuThroughIt) {
  const struct {
    const char* name;
    bool bCopy;  // the menu is opened by a plain copy of the drop-down
    std::function<void(CKTPControls*, CKTPControl*)> change;
  } rows[] = {
      {"the drop-down removed", false, [](CKTPControls* pControls, CKTPControl* pOpener) { pControls->Remove(pOpener); }},
      {"every control removed", false, [](CKTPControls* pControls, CKTPControl*) { pControls->RemoveAll(); }},
      {"a plain copy sharing the menu removed", true,
       [](CKTPControls* pControls, CKTPControl* pOpener) { pControls->Remove(pOpener); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DropDownHost host;
    CKTPControls* pControls = host.bar.GetControls();
    CKTPControlPopup* pOpener = host.pDropDown;
    if (row.bCopy) {
      pOpener = DYNAMIC_DOWNCAST(CKTPControlPopup, pControls->AddClone(host.pDropDown));
      ASSERT_NE(pOpener, nullptr);
      pOpener->SetRect(CRect(140, 0, 200, 30));
      ASSERT_EQ(pOpener->GetCommandBar(), host.pDropDown->GetCommandBar()) << "a plain copy shares the menu";
    }
    CKTPPopupBar* pMenu = host.Menu();
    ASSERT_NE(pMenu, nullptr);
    Held<CKTPPopupBar> menuHeld(pMenu);
    pMenu->InternalAddRef();
    // The drop-down is watched after it left, as the program's own pointer.
    Held<CKTPControlPopup> openerHeld(pOpener);
    pOpener->InternalAddRef();
    CPoint ptOpener = pOpener->GetRect().CenterPoint();
    host.bar.ClientToScreen(&ptOpener);
    DropDownHost::Click(ptOpener);
    ASSERT_TRUE(pMenu->m_bTracking) << "the click opened no menu";
    ASSERT_TRUE(pOpener->GetPopuped());

    row.change(pControls, pOpener);
    EXPECT_FALSE(pMenu->m_bTracking) << "the menu stayed open without its opener";
    EXPECT_FALSE(pMenu->GetSafeHwnd() && pMenu->IsWindowVisible()) << "the menu is still shown";
    EXPECT_FALSE(pOpener->GetPopuped()) << "the drop-down was not told its menu closed";
    EXPECT_EQ(pOpener->GetSelected(), 0) << "the drop-down left still hot";
    EXPECT_EQ(host.bar.m_bTracking, 0) << "the bar still tracks with nothing open";
    EXPECT_EQ(host.bar.GetPoppedIndex(), -1);
    EXPECT_EQ(host.bar.GetSelectedIndex(), -1);
    EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);

    if (row.bCopy) {
      CPoint ptOriginal = host.pDropDown->GetRect().CenterPoint();
      host.bar.ClientToScreen(&ptOriginal);
      DropDownHost::Click(ptOriginal);
      EXPECT_TRUE(pMenu->m_bTracking) << "the drop-down no longer opens the menu it shared";
      EXPECT_EQ(host.bar.GetPoppedIndex(), host.pDropDown->GetIndex());
    }
  }
}

// After a click the button's description stays on the status bar; a
// program whose command takes the clicked button off the bar leaves the
// text to the control that comes to stand at its place, which shows its
// own description when the pointer reaches it.
TEST(CommandBarOpenControl, TheStatusTextOfAClickedButtonGoesWithIt) {
  DropDownHost host;
  host.site.m_watched = {WM_SETMESSAGESTRING};
  host.site.m_onCommand = [&host](UINT nId) {
    if (CKTPControl* pClicked = host.bar.GetControls()->FindControl(static_cast<int>(nId)))
      host.bar.GetControls()->Remove(pClicked);
  };
  ::SetForegroundWindow(host.site.GetSafeHwnd());
  host.pDropDown->m_strDescriptionText = L"Opens the menu";
  const auto screenCentre = [&host](CKTPControl* pControl) {
    CPoint pt = pControl->GetRect().CenterPoint();
    host.bar.ClientToScreen(&pt);
    return pt;
  };
  CKTPControl* pClicked = host.bar.GetControls()->GetAt(1);
  ASSERT_EQ(pClicked->GetID(), 102);
  DropDownHost::Click(screenCentre(pClicked));
  ASSERT_EQ(host.bar.GetControls()->FindControl(102), nullptr) << "the command did not run";
  ASSERT_EQ(host.pDropDown->GetIndex(), 1);
  host.site.m_entries.clear();
  {
    using namespace commandbar_test;
    const CPoint pt = screenCentre(host.pDropDown);
    CInputScript<int> script([] { return 0; });
    script.Play({MoveTo(pt + CPoint(1, 1)), MoveTo(pt)});
  }
  EXPECT_EQ(host.bar.GetSelectedIndex(), host.pDropDown->GetIndex());
  bool bShown = false;
  for (const auto& entry : host.site.m_entries) bShown = bShown || entry.strText == L"Opens the menu";
  EXPECT_TRUE(bShown) << "the drop-down took over the clicked button's status text";
}
