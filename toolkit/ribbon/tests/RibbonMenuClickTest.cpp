// The ribbon's two menus as a program's user meets them: the customise menu
// (from the quick-access customise button and from its copy in the more
// popup) and the context menu of the ribbon's controls (a right click on a
// group's control, on a quick-access command, on a control in a minimised
// ribbon's tab popup), each opened and its item clicked with the system's
// mouse, in a frame that handles none of the ribbon's ids. Each item acts on
// the ribbon and the frame hears nothing of it; an item the program adds to
// the menu is still the program's, its update and its command.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonQuickAccessScene.h"

namespace ribbon_menu_click {

using commandbar_test::AtControl;
using commandbar_test::Click;
using commandbar_test::Play;
using ribbon_bar_test::ClickRibbonMenuItem;
using ribbon_bar_test::kDefaultLook;
using ribbon_bar_test::MenuClickSeen;
using ribbon_bar_test::PumpRibbonMessages;

constexpr int kCommands = 18;
constexpr UINT kFirstCommand = 0x8100;
constexpr int kListed = 3;
constexpr UINT kListedOnly = 0x8140;  // on the command list, not on the toolbar
constexpr UINT kPaste = 0x8180;       // a group's button
constexpr UINT kStyles = 0x8190;      // a group's popup showing a gallery
constexpr UINT kGallery = 0x8191;
constexpr UINT kFirstEdit = 0x8200;  // the crowded tab's second group's buttons
constexpr int kEdits = 40;
constexpr UINT kProgramItem = 0x8300;  // what the program adds to the menus

// The ribbon's own commands: a frame never hears of them.
constexpr UINT kRibbonOwn[] = {9605, 9606, 9608, 9609, 9610, 9612};

// A program's frame: with bHandlesCommands it handles each of its commands
// (so that the idle update enables them), never any of the ribbon's; it
// adds an item of its own to the ribbon's menus when asked to, and answers
// that item's update by checking it.
class CMenuSite : public ribbon_bar_test::CRibbonTestSite {
 public:
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_RIBBONCONTEXTMENU && m_bAddsItem && lParam)
      reinterpret_cast<CKTPPopupBar*>(lParam)
          ->GetControls()
          ->Add(ktpControlButton, kProgramItem)
          ->SetCaption(L"Program item");
    return CRibbonTestSite::WindowProc(nMessage, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == CN_UPDATE_COMMAND_UI && nID == kProgramItem && m_bAddsItem) {
      ++m_nItemUpdates;
      static_cast<CCmdUI*>(pExtra)->SetCheck(1);
      return TRUE;
    }
    const bool bProgram = (nID >= kFirstCommand && nID < kFirstCommand + kCommands) || nID == kListedOnly ||
                          nID == kPaste || nID == kProgramItem;
    // The popup of styles is the program's in every setting: it opens.
    const bool bHandled = (m_bHandlesCommands && bProgram) || nID == kStyles;
    if (bHandled && (nCode == CN_COMMAND || nCode == CN_UPDATE_COMMAND_UI)) {
      if (nCode == CN_UPDATE_COMMAND_UI) static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
      return TRUE;
    }
    return CRibbonTestSite::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  std::vector<UINT> RibbonCommandsHeard() const {
    std::vector<UINT> heard;
    for (UINT nId : m_commands)
      if (std::find(std::begin(kRibbonOwn), std::end(kRibbonOwn), nId) != std::end(kRibbonOwn)) heard.push_back(nId);
    return heard;
  }
  size_t Heard(UINT nId) const { return static_cast<size_t>(std::count(m_commands.begin(), m_commands.end(), nId)); }

  bool m_bHandlesCommands = false;
  bool m_bAddsItem = false;
  int m_nItemUpdates = 0;
};

// A frame in the look, its command bars as a program leaves them, and the
// ribbon: a Home tab with a group holding Paste, eighteen quick-access
// commands, the first three and one more on the customise menu's command
// list. In a frame 420 pixels wide the commands do not fit (the more button
// stands in the customise button's place); in a wide one they do. A
// crowded Home tab has a second group of many buttons, more than fit
// beside the first.
class MenuScene : public ribbon_bar_test::QuickAccessScene<CMenuSite> {
 public:
  MenuScene(int nTheme, bool bHandlesCommands, bool bWide = false, bool bCrowded = false)
      : QuickAccessScene(nTheme, Spec(bWide, bCrowded),
                         [bHandlesCommands](CMenuSite& site) { site.m_bHandlesCommands = bHandlesCommands; }) {}

  void SetBelow(BOOL bBelow) {
    m_pRibbon->m_bShowQuickAccessBelow = bBelow;
    m_pRibbon->OnRecalcLayout();
    m_owner->RecalcFrameLayout();
    PumpRibbonMessages();
  }
  int QuickAccessCount() const { return m_pRibbon->GetQuickAccessControls()->GetCount(); }
  bool OnQuickAccess(UINT nId) const {
    CKTPRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
    for (int i = 0; i < pQuick->GetCount(); ++i)
      if (pQuick->GetAt(i)->GetID() == static_cast<int>(nId)) return true;
    return false;
  }
  CKTPControl* Paste() const { return m_pRibbon->GetControls()->FindControl(kPaste); }

 private:
  static COLORREF IconColour(int i) { return RGB(240, 12 * i, 90); }
  static ribbon_bar_test::QuickAccessSceneSpec Spec(bool bWide, bool bCrowded) {
    ribbon_bar_test::QuickAccessSceneSpec spec;
    spec.lpszTitle = L"Ribbon menus";
    spec.nWidth = bWide ? 1000 : 420;
    spec.nCommands = kCommands;
    spec.nFirstCommand = kFirstCommand;
    spec.nListed = kListed;
    spec.pfnIconColour = IconColour;
    spec.fillHome = [bCrowded](CKTPCommandBars* pOwner, CKTPRibbonTab* pHome) {
      CKTPRibbonGroup* pClipboard = pHome->AddGroup(L"Clipboard", 10);
      pClipboard->Add(new CKTPControlButton(), kPaste)->SetCaption(L"Paste");
      if (auto* pStyles = DYNAMIC_DOWNCAST(CKTPControlPopup, pClipboard->Add(ktpControlPopup, kStyles))) {
        pStyles->SetCaption(L"Styles");
        CKTPControlGalleryItems* pItems = CKTPControlGalleryItems::CreateItems(pOwner, kGallery);
        for (int i = 0; i < 6; ++i) pItems->AddItem(L"Style", i + 1);
        CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pOwner);
        CKTPControl* pGallery = pPopup->GetControls()->Add(ktpControlGallery, kGallery);
        pGallery->SetWidth(180);
        pGallery->SetHeight(90);
        pStyles->SetCommandBar(pPopup);
        pPopup->InternalRelease();
      }
      if (bCrowded) {
        CKTPRibbonGroup* pEditing = pHome->AddGroup(L"Editing", 11);
        for (int i = 0; i < kEdits; ++i)
          pEditing->Add(new CKTPControlButton(), static_cast<int>(kFirstEdit + i))->SetCaption(L"Find and replace");
      }
    };
    spec.fillList = [](CKTPControls* pList) {
      pList->Add(ktpControlButton, static_cast<int>(kListedOnly))->SetCaption(L"Listed only");
    };
    spec.bIdleUpdate = true;
    return spec;
  }
};

// Where the menu is opened from.
enum class From {
  customizeButton,     // the quick-access customise button
  customizeCopy,       // its copy in the more popup
  groupControl,        // a right click on Paste in its group
  quickAccessCommand,  // a right click on the first quick-access command
  tabPopupControl,     // a right click on Paste in a minimised ribbon's tab popup
  groupPopupControl,   // a right click on a button in a reduced group's popup
  galleryInPopup,      // a right click on the gallery in the popup of Styles
};

// What the ribbon is like before the click.
enum class Before { nothing, below, minimised };

struct Row {
  const char* name;
  From from;
  int nItem;
  LPCWSTR lpszItem;  // a command list's item, by its caption
  Before before;
  BOOL bBelow;
  BOOL bMinimised;
  int nQuickAccess;         // commands on the toolbar afterwards
  UINT nAdded;              // a command the toolbar holds afterwards, or 0
  UINT nRemoved;            // one it no longer holds, or 0
  UINT nSiteCommand;        // the one command the frame hears, or 0
  bool bEveryLook = false;  // run in every look, not only in the two main ones
};

const Row kRows[] = {
    {"customise menu: show below", From::customizeButton, 9608, nullptr, Before::nothing, TRUE, FALSE, kCommands, 0, 0,
     0, true},
    {"customise menu: show above", From::customizeButton, 9610, nullptr, Before::below, FALSE, FALSE, kCommands, 0, 0,
     0},
    {"customise menu: minimise", From::customizeButton, 9612, nullptr, Before::nothing, FALSE, TRUE, kCommands, 0, 0,
     0},
    {"customise menu: expand", From::customizeButton, 9612, nullptr, Before::minimised, FALSE, FALSE, kCommands, 0, 0,
     0},
    {"customise menu: more commands", From::customizeButton, 9607, nullptr, Before::nothing, FALSE, FALSE, kCommands, 0,
     0, 9607},
    {"customise menu: listed command added", From::customizeButton, 0, L"Listed only", Before::nothing, FALSE, FALSE,
     kCommands + 1, kListedOnly, 0, 0},
    {"customise menu: listed command removed", From::customizeButton, 0, L"Command 1", Before::nothing, FALSE, FALSE,
     kCommands - 1, 0, kFirstCommand, 0},
    {"customise copy: show below", From::customizeCopy, 9608, nullptr, Before::nothing, TRUE, FALSE, kCommands, 0, 0,
     0},
    {"customise copy: minimise", From::customizeCopy, 9612, nullptr, Before::nothing, FALSE, TRUE, kCommands, 0, 0, 0,
     true},
    {"context menu: add", From::groupControl, 9606, nullptr, Before::nothing, FALSE, FALSE, kCommands + 1, kPaste, 0, 0,
     true},
    {"context menu: remove", From::quickAccessCommand, 9605, nullptr, Before::nothing, FALSE, FALSE, kCommands - 1, 0,
     kFirstCommand, 0},
    {"context menu: show below", From::groupControl, 9608, nullptr, Before::nothing, TRUE, FALSE, kCommands, 0, 0, 0},
    {"context menu: show above", From::groupControl, 9609, nullptr, Before::below, FALSE, FALSE, kCommands, 0, 0, 0},
    {"context menu: minimise", From::groupControl, 9612, nullptr, Before::nothing, FALSE, TRUE, kCommands, 0, 0, 0},
    {"context menu: customise", From::groupControl, 9607, nullptr, Before::nothing, FALSE, FALSE, kCommands, 0, 0,
     9607},
    {"tab popup's context menu: add", From::tabPopupControl, 9606, nullptr, Before::minimised, FALSE, TRUE,
     kCommands + 1, kPaste, 0, 0, true},
    {"gallery popup's context menu: add Styles", From::galleryInPopup, 9606, nullptr, Before::nothing, FALSE, FALSE,
     kCommands + 1, kStyles, 0, 0},
    {"group popup's context menu: add", From::groupPopupControl, 9606, nullptr, Before::nothing, FALSE, FALSE,
     kCommands + 1, kFirstEdit, 0, 0},
};

struct Setting {
  int nTheme;
  bool bHandlesCommands;
  bool bEveryRow;  // else one row of each way to a menu
};

std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
  std::string name = info.param.nTheme == kDefaultLook ? "Default" : "Theme" + std::to_string(info.param.nTheme);
  return name + (info.param.bHandlesCommands ? "_ProgramHandlesItsCommands" : "_DefaultOptions");
}

// The control that opens the row's menu, with what a user does first to
// reach it (the more popup or the tab popup opened).
CKTPControl* Opener(MenuScene& scene, From from) {
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  switch (from) {
    case From::customizeButton:
      return pRibbon->GetCustomizeQuickAccessButton();
    case From::customizeCopy: {
      CKTPControl* pMore = pRibbon->GetMoreQuickAccessButton();
      if (!pMore->IsVisible()) return nullptr;
      Play(Click(AtControl(pMore)));
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pMore->GetCommandBar());
      return pPopup && pPopup->m_bTracking ? pPopup->GetControls()->FindControl(ktpRibbonIdCustomizeQuickAccess)
                                           : nullptr;
    }
    case From::groupControl:
      return scene.Paste();
    case From::quickAccessCommand:
      return pRibbon->GetQuickAccessControls()->GetAt(0);
    case From::tabPopupControl: {
      CKTPRibbonTab* pHome = pRibbon->GetTab(0);
      Play(Click([pRibbon, pHome](POINT& pt) {
        CPoint centre = pHome->GetRect().CenterPoint();
        pRibbon->ClientToScreen(&centre);
        pt = centre;
        return true;
      }));
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pRibbon->GetControlTab()->GetCommandBar());
      return pPopup && pPopup->m_bTracking && pPopup->GetSafeHwnd() ? pPopup->GetControls()->FindControl(kPaste)
                                                                    : nullptr;
    }
    case From::galleryInPopup: {
      CKTPControl* pStyles = pRibbon->GetControls()->FindControl(kStyles);
      Play(Click(AtControl(pStyles)));
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pStyles->GetCommandBar());
      return pPopup && pPopup->m_bTracking && pPopup->GetSafeHwnd() ? pPopup->GetControls()->FindControl(kGallery)
                                                                    : nullptr;
    }
    case From::groupPopupControl: {
      CKTPRibbonGroup* pEditing = pRibbon->FindGroup(11);
      if (!pEditing || !pEditing->IsReduced()) return nullptr;
      CKTPControl* pButton = pEditing->GetControlGroupPopup();
      Play(Click(AtControl(pButton)));
      auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupBar, pButton->GetCommandBar());
      return pPopup && pPopup->m_bTracking && pPopup->GetSafeHwnd() ? pPopup->GetControls()->FindControl(kFirstEdit)
                                                                    : nullptr;
    }
  }
  return nullptr;
}

class RibbonMenuClick : public ::testing::TestWithParam<Setting> {};

TEST_P(RibbonMenuClick, EveryItemOfBothMenusActsOnTheRibbonAndTheFrameHearsNoneOfIt) {
  for (const Row& row : kRows) {
    if (!GetParam().bEveryRow && !row.bEveryLook) continue;
    SCOPED_TRACE(row.name);
    MenuScene scene(GetParam().nTheme, GetParam().bHandlesCommands, row.from == From::customizeButton,
                    row.from == From::groupPopupControl);
    CKTPRibbonBar* pRibbon = scene.Ribbon();
    ASSERT_NE(pRibbon, nullptr);
    if (row.before == Before::below) scene.SetBelow(TRUE);
    if (row.before == Before::minimised) {
      pRibbon->SetRibbonMinimized(TRUE);
      PumpRibbonMessages();
    }
    ASSERT_EQ(scene.QuickAccessCount(), kCommands);
    CKTPControl* pOpener = Opener(scene, row.from);
    if (!pOpener) {
      ADD_FAILURE() << "the menu's opener is beyond the user's reach";
      continue;
    }
    scene.Site().m_commands.clear();

    const MenuClickSeen seen = ClickRibbonMenuItem(&scene.Site(), pRibbon, pOpener, row.nItem, row.lpszItem);
    if (!seen.bMenuOpen || !seen.bItemShown) {
      ADD_FAILURE() << (seen.bMenuOpen ? "the item is not in the menu" : "no menu opened");
      continue;
    }
    EXPECT_TRUE(seen.bItemEnabled);
    scene.RunIdleUpdate();

    EXPECT_EQ(pRibbon->IsQuickAccessBelowRibbon(), row.bBelow);
    EXPECT_EQ(pRibbon->IsRibbonMinimized(), row.bMinimised);
    EXPECT_EQ(scene.QuickAccessCount(), row.nQuickAccess);
    if (row.nAdded) {
      EXPECT_TRUE(scene.OnQuickAccess(row.nAdded));
    }
    if (row.nRemoved) {
      EXPECT_FALSE(scene.OnQuickAccess(row.nRemoved));
    }
    EXPECT_EQ(scene.Site().RibbonCommandsHeard(), std::vector<UINT>{});
    if (row.nSiteCommand) {
      EXPECT_EQ(scene.Site().Heard(row.nSiteCommand), 1u);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Looks, RibbonMenuClick,
                         ::testing::Values(Setting{kDefaultLook, false, true}, Setting{kDefaultLook, true, true},
                                           Setting{12, false, true}, Setting{12, true, true}, Setting{0, false, false},
                                           Setting{2, false, false}, Setting{16, false, false},
                                           Setting{21, false, false}),
                         SettingName);

// An item the program adds to the ribbon's menus stays the program's: the
// menu asks the frame for its state, and clicking it runs the frame's
// command.
TEST(RibbonMenuClickProgramItem, AnItemTheProgramAddsIsUpdatedAndRunByTheProgram) {
  for (From from : {From::groupControl, From::customizeButton}) {
    SCOPED_TRACE(from == From::groupControl ? "context menu" : "customise menu");
    MenuScene scene(kDefaultLook, false, from == From::customizeButton);
    ASSERT_NE(scene.Ribbon(), nullptr);
    scene.Site().m_bAddsItem = true;
    CKTPControl* pOpener = Opener(scene, from);
    ASSERT_NE(pOpener, nullptr);
    scene.Site().m_commands.clear();
    const MenuClickSeen seen = ClickRibbonMenuItem(&scene.Site(), scene.Ribbon(), pOpener, kProgramItem);
    ASSERT_TRUE(seen.bMenuOpen);
    ASSERT_TRUE(seen.bItemShown);
    EXPECT_TRUE(seen.bItemEnabled);
    EXPECT_EQ(seen.nItemChecked, 1) << "the frame's update reached the item";
    EXPECT_GT(scene.Site().m_nItemUpdates, 0);
    EXPECT_EQ(scene.Site().Heard(kProgramItem), 1u);
    EXPECT_EQ(scene.QuickAccessCount(), kCommands);
  }
}

}  // namespace ribbon_menu_click
