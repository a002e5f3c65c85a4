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

  CRecordingSite site;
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
