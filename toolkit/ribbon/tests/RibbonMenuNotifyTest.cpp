// What a program puts into the ribbon's context menu stays the program's,
// and only a click runs a command: a gallery the program adds is hovered
// with the system's mouse (the menu stays open, the program hears the
// selection change and no command) and then clicked (its command, once);
// an item the program adds with an id of the toolkit's own range is enabled
// and run by the program as any other item of its is, while the ribbon's own
// items stay the ribbon's. A click on the program's item reaches the
// program's ON_NOTIFY handler of the command's notification, as a click in
// any other popup does; a step of the spin buttons of an edit the program
// adds only notifies, as in any other popup, and the menu stays open. The
// frame handles none of the toolkit's ids; the owner keeps its default
// options.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlEdit.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonQuickAccessScene.h"

namespace ribbon_menu_notify {

using ribbon_bar_test::kDefaultLook;
using ribbon_bar_test::PumpRibbonMessages;

constexpr UINT kPaste = 0x8180;    // a group's button, the menu's opener
constexpr UINT kGallery = 0x8310;  // the program's gallery in the menu
constexpr UINT kProgramItem = 0x8330;  // the program's item with an ON_NOTIFY handler
constexpr UINT kSpinEdit = 0x8340;     // the program's edit with spin buttons
constexpr int kGalleryItems = 6;

// A program's frame: it adds its gallery (and, when asked, a button of the
// id it is given) to the ribbon's context menu, handles the commands it is
// given (their update enables them), and records every notification the
// bars send it besides what its base records.
class CNotifySite : public ribbon_bar_test::CRibbonTestSite {
 public:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_RIBBONCONTEXTMENU && lParam) {
      CKTPControls* pItems = reinterpret_cast<CKTPPopupBar*>(lParam)->GetControls();
      CKTPControl* pGallery = pItems->Add(ktpControlGallery, kGallery);
      pGallery->SetWidth(180);
      pGallery->SetHeight(90);
      if (m_nAddedItem) pItems->Add(ktpControlButton, static_cast<int>(m_nAddedItem))->SetCaption(L"Program item");
      if (m_bSpinEdit) {
        auto* pEdit = DYNAMIC_DOWNCAST(CKTPControlEdit, pItems->Add(ktpControlEdit, kSpinEdit));
        pEdit->SetCaption(L"Copies");
        pEdit->SetWidth(160);
        pEdit->SetShowSpinButtons(TRUE);
        pEdit->SetEditText(L"5");
        m_pSpinEdit = pEdit;
      }
    }
    if (nMessage == KTP_WM_CONTROLNOTIFY && lParam)
      m_notified.push_back({static_cast<UINT>(wParam), reinterpret_cast<NMKTPCONTROL*>(lParam)->hdr.code});
    return CRibbonTestSite::WindowProc(nMessage, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    const bool bHandled = std::find(m_handled.begin(), m_handled.end(), nID) != m_handled.end();
    if (bHandled && (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI)) {
      if (nCode == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
      return TRUE;
    }
    return CRibbonTestSite::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  size_t Heard(UINT nId) const { return static_cast<size_t>(std::count(m_commands.begin(), m_commands.end(), nId)); }
  size_t Notified(UINT nId, UINT nCode) const {
    return static_cast<size_t>(
        std::count_if(m_notified.begin(), m_notified.end(), [&](const Notification& n) { return n.nId == nId && n.nCode == nCode; }));
  }

  struct Notification {
    UINT nId;
    UINT nCode;
  };
  std::vector<Notification> m_notified;
  std::vector<UINT> m_handled{kPaste, kGallery};
  UINT m_nAddedItem = 0;
  bool m_bSpinEdit = false;
  CKTPControlEdit* m_pSpinEdit = nullptr;  // looked at only while its menu is open
  // What the program's ON_NOTIFY handler of its item heard, and whether it
  // claims the command.
  int m_nItemNotifies = 0;
  bool m_bClaimItem = false;

 protected:
  void OnProgramItemExecute(NMHDR*, LRESULT* pResult) {
    ++m_nItemNotifies;
    *pResult = m_bClaimItem ? 1 : 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotifySite, ribbon_bar_test::CRibbonTestSite)
  ON_NOTIFY(KTP_CONTROL_EXECUTE, kProgramItem, &CNotifySite::OnProgramItemExecute)
END_MESSAGE_MAP()

// A frame in the default look with the ribbon: a Home tab whose Clipboard
// group holds Paste, and the items of the program's gallery.
class NotifyScene : public ribbon_bar_test::QuickAccessScene<CNotifySite> {
 public:
  explicit NotifyScene(const std::function<void(CNotifySite&)>& prepareSite = nullptr)
      : QuickAccessScene(kDefaultLook, Spec(), prepareSite) {}
  CKTPControl* Paste() const { return m_pRibbon->GetControls()->FindControl(kPaste); }

 private:
  static ribbon_bar_test::QuickAccessSceneSpec Spec() {
    ribbon_bar_test::QuickAccessSceneSpec spec;
    spec.lpszTitle = L"Ribbon menu notifications";
    spec.fillHome = [](CKTPCommandBars* pOwner, CKTPRibbonTab* pHome) {
      pHome->AddGroup(L"Clipboard", 10)->Add(new CKTPControlButton(), kPaste)->SetCaption(L"Paste");
      CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, kGallery);
      for (int i = 0; i < kGalleryItems; ++i) pItems->AddItem(L"Style", i + 1);
    };
    spec.bIdleUpdate = true;
    return spec;
  }
};

// What the test sees after each step of the mouse.
struct MenuState {
  bool bMenuOpen = false;
  size_t nCommands = 0;     // the gallery's commands the frame heard
  size_t nSelChanges = 0;   // the gallery's selection changes it heard
};

TEST(RibbonMenuNotify, HoveringAProgramsGalleryOnlyNotifiesAndAClickRunsItsCommandOnce) {
  NotifyScene scene;
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  ASSERT_NE(pRibbon, nullptr);
  CNotifySite& site = scene.Site();
  CPoint ptPaste;
  ASSERT_TRUE(ribbon_bar_test::MenuOpeningPoint(pRibbon, scene.Paste(), &ptPaste));

  // An item of the program's gallery in the open menu, in screen
  // coordinates, placed once the menu is open.
  const auto itemOfGallery = [&site](int nItem) {
    return [&site, nItem](POINT& pt) {
      CKTPPopupBar* pMenu = site.m_pLastMenu;
      if (!pMenu || !pMenu->GetSafeHwnd() || !pMenu->m_bTracking) return false;
      auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pMenu->GetControls()->FindControl(kGallery));
      if (!pGallery || !pGallery->IsVisible()) return false;
      CPoint ptItem = pGallery->GetItemDrawRect(nItem).CenterPoint();
      if (pGallery->GetItemDrawRect(nItem).IsRectEmpty()) return false;
      pMenu->ClientToScreen(&ptItem);
      pt = POINT{ptItem.x, ptItem.y};
      return true;
    };
  };
  const auto take = [&site] {
    MenuState state;
    CKTPPopupBar* pMenu = site.m_pLastMenu;
    state.bMenuOpen = pMenu && pMenu->GetSafeHwnd() && pMenu->m_bTracking;
    state.nCommands = site.Heard(kGallery);
    state.nSelChanges = site.Notified(kGallery, KTP_GN_SELCHANGE);
    return state;
  };
  site.m_pLastMenu = nullptr;
  site.m_commands.clear();
  using namespace commandbar_test;
  CInputScript<MenuState> script(take);
  ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  const std::vector<MenuState> seen =
      script.Play({MoveTo(ptPaste), PressRight(), ReleaseRight(), MoveToWhere(itemOfGallery(1)),
                   MoveToWhere(itemOfGallery(2)), Press(), Release()});
  PumpRibbonMessages();
  // The first hover is where a menu that took it for a click closes.
  ASSERT_GT(seen.size(), 3u) << "no menu opened";
  EXPECT_TRUE(seen[3].bMenuOpen) << "the hover closed the menu";
  EXPECT_EQ(seen[3].nCommands, 0u) << "the hover ran the gallery's command";
  EXPECT_GE(seen[3].nSelChanges, 1u) << "the program heard no selection change";
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_TRUE(seen[4].bMenuOpen) << "the second hover closed the menu";
  EXPECT_EQ(seen[4].nCommands, 0u) << "the second hover ran the gallery's command";
  EXPECT_GT(seen[4].nSelChanges, seen[3].nSelChanges) << "the program heard no second selection change";
  EXPECT_FALSE(seen[6].bMenuOpen) << "the click left the menu open";
  EXPECT_EQ(site.Heard(kGallery), 1u) << "the click ran the gallery's command not once";
}

// An item the program adds with an id from the toolkit's own range is the
// program's as any other: the update it gets and the click it takes agree.
// The ribbon's own item keeps its command though the program handles its
// id as well.
TEST(RibbonMenuNotify, AnItemOfTheToolkitsRangeIsUpdatedAndRunByWhoeverAnswersIt) {
  const struct {
    const char* name;
    UINT nAdded;     // the program's item, or 0
    UINT nClicked;   // the item clicked
    bool bHandled;   // the program handles the clicked item's id
    bool bEnabled;
    size_t nHeard;   // how often the frame hears the clicked item's command
    BOOL bBelow;     // the quick-access toolbar below the ribbon afterwards
  } rows[] = {
      {"the program's item with a toolkit id it handles", 9300, 9300, true, true, 1, FALSE},
      {"the program's item with a toolkit id nobody handles", 9301, 9301, false, false, 0, FALSE},
      {"the program's item with an id of its own range", 0x8320, 0x8320, true, true, 1, FALSE},
      {"the ribbon's own item whose id the program handles too", 0, ktpRibbonIdQuickAccessBelow, true, true, 0, TRUE},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NotifyScene scene([&row](CNotifySite& site) {
      site.m_nAddedItem = row.nAdded;
      if (row.bHandled) site.m_handled.push_back(row.nClicked);
    });
    ASSERT_NE(scene.Ribbon(), nullptr);
    scene.Site().m_commands.clear();
    const ribbon_bar_test::MenuClickSeen seen = ribbon_bar_test::ClickRibbonMenuItem(
        &scene.Site(), scene.Ribbon(), scene.Paste(), static_cast<int>(row.nClicked));
    ASSERT_TRUE(seen.bMenuOpen);
    ASSERT_TRUE(seen.bItemShown);
    EXPECT_EQ(seen.bItemEnabled, row.bEnabled);
    EXPECT_EQ(scene.Site().Heard(row.nClicked), row.nHeard);
    EXPECT_EQ(scene.Ribbon()->IsQuickAccessBelowRibbon(), row.bBelow);
  }
}

// A click on the program's item in the ribbon's menu goes the way a click
// goes in any other popup: the notification, then the program's ON_NOTIFY
// handler, then, unless the handler claims it, the command.
TEST(RibbonMenuNotify, AClickOnAProgramsItemReachesItsOnNotifyHandler) {
  const struct {
    const char* name;
    bool bClaim;
    size_t nCommands;
  } rows[] = {{"the handler claims the command", true, 0}, {"the handler lets the command go on", false, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    NotifyScene scene([&row](CNotifySite& site) {
      site.m_nAddedItem = kProgramItem;
      site.m_handled.push_back(kProgramItem);
      site.m_bClaimItem = row.bClaim;
    });
    ASSERT_NE(scene.Ribbon(), nullptr);
    scene.Site().m_commands.clear();
    const ribbon_bar_test::MenuClickSeen seen = ribbon_bar_test::ClickRibbonMenuItem(
        &scene.Site(), scene.Ribbon(), scene.Paste(), static_cast<int>(kProgramItem));
    ASSERT_TRUE(seen.bItemShown);
    ASSERT_TRUE(seen.bItemEnabled);
    EXPECT_EQ(scene.Site().Notified(kProgramItem, KTP_CONTROL_EXECUTE), 1u);
    EXPECT_EQ(scene.Site().m_nItemNotifies, 1) << "the program's ON_NOTIFY handler did not hear the click";
    EXPECT_EQ(scene.Site().Heard(kProgramItem), row.nCommands);
  }
}

// A press on the up half of the spin buttons of the program's edit in the
// ribbon's menu steps the value once: the program hears each step as a
// notification, no command runs and the menu stays open (Escape closes it).
TEST(RibbonMenuNotify, AnEditsSpinStepInTheMenuOnlyNotifies) {
  NotifyScene scene([](CNotifySite& site) {
    site.m_bSpinEdit = true;
    site.m_handled.push_back(kSpinEdit);
  });
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  ASSERT_NE(pRibbon, nullptr);
  CNotifySite& site = scene.Site();
  CPoint ptPaste;
  ASSERT_TRUE(ribbon_bar_test::MenuOpeningPoint(pRibbon, scene.Paste(), &ptPaste));
  struct SpinState {
    bool bMenuOpen = false;
    CString strValue;
  };
  const auto take = [&site] {
    SpinState state;
    CKTPPopupBar* pMenu = site.m_pLastMenu;
    state.bMenuOpen = pMenu && pMenu->GetSafeHwnd() && pMenu->m_bTracking;
    if (state.bMenuOpen && site.m_pSpinEdit) state.strValue = site.m_pSpinEdit->GetEditText();
    return state;
  };
  // The up half of the spin buttons, placed once the menu is open.
  const auto spinUp = [&site](POINT& pt) {
    CKTPPopupBar* pMenu = site.m_pLastMenu;
    CKTPControlEdit* pEdit = site.m_pSpinEdit;
    if (!pMenu || !pMenu->GetSafeHwnd() || !pMenu->m_bTracking || !pEdit || !pEdit->IsVisible()) return false;
    const CRect rcSpin = pEdit->GetSpinButtonsRect();
    if (rcSpin.IsRectEmpty()) return false;
    CPoint ptUp(rcSpin.CenterPoint().x, rcSpin.top + rcSpin.Height() / 4);
    pMenu->ClientToScreen(&ptUp);
    pt = POINT{ptUp.x, ptUp.y};
    return true;
  };
  site.m_pLastMenu = nullptr;
  site.m_commands.clear();
  using namespace commandbar_test;
  CInputScript<SpinState> script(take);
  ::SetCursorPos(0, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  // Escape closes the menu in the end: its loop runs inside the play.
  const std::vector<SpinState> seen = script.Play(
      {MoveTo(ptPaste), PressRight(), ReleaseRight(), MoveToWhere(spinUp), Press(), Release(), Key(VK_ESCAPE)});
  ASSERT_EQ(seen.size(), 7u);
  ASSERT_TRUE(seen[3].bMenuOpen) << "no menu opened";
  EXPECT_EQ(seen[3].strValue, CString(L"5"));
  EXPECT_TRUE(seen[5].bMenuOpen) << "the spin step closed the menu";
  // One step at the press; the held button steps again only after half a
  // second, which a slow machine may reach before the release.
  const int nValue = _wtoi(seen[5].strValue);
  EXPECT_GE(nValue, 6) << "the press did not step the value";
  EXPECT_EQ(static_cast<int>(site.Notified(kSpinEdit, KTP_CONTROL_EXECUTE)), nValue - 5)
      << "the program did not hear each step";
  EXPECT_EQ(site.Heard(kSpinEdit), 0u) << "a step ran the edit's command";
  site.m_pSpinEdit = nullptr;
}

}  // namespace ribbon_menu_notify
