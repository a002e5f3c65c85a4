// A folded group's popup stays the popup of the button that opened it while
// the program changes the ribbon's controls in front of that button (from a
// message it posts itself, as from a timer): the quick-access toolbar's
// controls stand before every group's in the ribbon's own collection. The
// popup is opened with the system's mouse, closed by a click beside it, and
// the button opens it again. A program that takes the button away (a copy
// of the group's button the user put on the quick-access toolbar) closes
// the popup through it, and the ribbon stops tracking as after a click
// elsewhere. A click on another folded group's button while a popup is open
// opens that group's popup, however the first group's take-back moved it.
// In the default look and looks a program picks by id, in a
// frame that handles none of the toolkit's ids, the owner with its default
// options.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarInputScript.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonQuickAccessScene.h"

namespace ribbon_open_popup {

using commandbar_test::AtControl;
using commandbar_test::Click;
using commandbar_test::Play;
using ribbon_bar_test::kDefaultLook;
using ribbon_bar_test::PumpRibbonMessages;

constexpr int kLooks[] = {kDefaultLook, 2, 12, 21};
constexpr int kCommands = 2;
constexpr UINT kFirstCommand = 0x8400;
constexpr UINT kAddedCommand = 0x8440;
constexpr int kGroups = 8;
constexpr int kFirstGroup = 0x8500;

COLORREF IconColour(int i) { return RGB(30 + 40 * i, 160, 220); }

// The program's frame: it records what the ribbon tells it (its base) and
// runs the program's change when its own posted message comes.
class CChangingSite : public ribbon_bar_test::CRibbonTestSite {
 public:
  static constexpr UINT kChange = WM_APP + 0x71;
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage != kChange) return CRibbonTestSite::WindowProc(nMessage, wParam, lParam);
    if (m_change) m_change();
    ++m_nChanges;
    return 0;
  }
  std::function<void()> m_change;
  int m_nChanges = 0;
};

// A frame 420 pixels wide with two quick-access commands and a Home tab of
// eight groups of three buttons, most of them folded into their buttons.
// The owner keeps actions (each group's button carries the group's id, so
// that a copy of it opens the group).
class OpenPopupScene : public ribbon_bar_test::QuickAccessScene<CChangingSite> {
 public:
  explicit OpenPopupScene(int nLook) : QuickAccessScene(nLook, Spec()) {}

  // The first folded group whose button shows after pAfter (from the
  // first group without it).
  CKTPRibbonGroup* FoldedGroup(CKTPRibbonGroup* pAfter = nullptr) const {
    CKTPRibbonTab* pHome = m_pRibbon->GetTab(0);
    const int nFrom = pAfter ? pAfter->GetIndex() + 1 : 0;
    for (int i = nFrom; pHome && i < pHome->GetGroups()->GetCount(); ++i) {
      CKTPRibbonGroup* pGroup = pHome->GetGroups()->GetAt(i);
      CKTPControl* pButton = pGroup->GetControlGroupPopup();
      if (pGroup->IsReduced() && pButton->IsVisible() && !pButton->GetRect().IsRectEmpty()) return pGroup;
    }
    return nullptr;
  }
  // The program's change, run from its own message as the frame takes it,
  // then the program's idle.
  void RunProgramChange(std::function<void()> change) {
    m_site.m_change = std::move(change);
    const int nBefore = m_site.m_nChanges;
    m_site.PostMessage(CChangingSite::kChange);
    for (int i = 0; i < 100 && m_site.m_nChanges == nBefore; ++i) PumpRibbonMessages();
    EXPECT_EQ(m_site.m_nChanges, nBefore + 1) << "the program's change never ran";
    m_site.m_change = nullptr;
    RunIdleUpdate();
  }
  // A click on the frame below the ribbon, beside every popup.
  void ClickBeside(CKTPCommandBar* pPopup) {
    CRect rcClient;
    m_site.GetClientRect(&rcClient);
    CPoint pt(rcClient.left + 10, rcClient.bottom - 10);
    m_site.ClientToScreen(&pt);
    CRect rcPopup;
    if (pPopup && pPopup->GetSafeHwnd()) {
      pPopup->GetWindowRect(&rcPopup);
      if (rcPopup.PtInRect(pt)) pt.x = rcPopup.right + 10;
    }
    Play(Click([pt](POINT& where) {
      where = pt;
      return true;
    }));
  }

 private:
  static ribbon_bar_test::QuickAccessSceneSpec Spec() {
    ribbon_bar_test::QuickAccessSceneSpec spec;
    spec.lpszTitle = L"Ribbon popup kept open";
    spec.nCommands = kCommands;
    spec.nFirstCommand = kFirstCommand;
    spec.pfnIconColour = IconColour;
    spec.fillHome = [](CKTPCommandBars* pOwner, CKTPRibbonTab* pHome) {
      pOwner->EnableActions();
      for (int g = 0; g < kGroups; ++g) {
        CKTPRibbonGroup* pGroup = pHome->AddGroup((L"Group " + std::to_wstring(g + 1)).c_str(), kFirstGroup + g);
        int nId = kFirstGroup + 0x100 + 4 * g;
        for (LPCWSTR lpszCaption : {L"Paste", L"Format", L"Styles"})
          pGroup->Add(new CKTPControlButton(), nId++)->SetCaption(lpszCaption);
      }
    };
    spec.bIdleUpdate = true;
    return spec;
  }
};

// The group popup the button holds open, or null.
CKTPRibbonGroupPopupToolBar* OpenPopupOf(CKTPControl* pButton) {
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPRibbonGroupPopupToolBar, pButton ? pButton->GetCommandBar() : nullptr);
  return pPopup && pPopup->m_bTracking && pPopup->GetSafeHwnd() ? pPopup : nullptr;
}


// The quick-access toolbar changes while a folded group's popup is open: a
// command added (its copy enters the ribbon's controls in front of the
// group's button), put first, taken off, or all of them taken off. The
// ribbon's open control stays the button; a click beside the popup closes
// it through the button; the button opens it again.
TEST(RibbonOpenPopup, StaysItsButtonsWhileTheQuickAccessToolbarChangesInFrontOfIt) {
  const struct {
    const char* name;
    std::function<void(CKTPRibbonQuickAccessControls*)> change;
  } rows[] = {
      {"a command added",
       [](CKTPRibbonQuickAccessControls* pQuick) {
         pQuick->Add(new CKTPControlButton(), kAddedCommand)->SetCaption(L"Added");
       }},
      {"a command put first",
       [](CKTPRibbonQuickAccessControls* pQuick) {
         pQuick->Add(new CKTPControlButton(), kAddedCommand, nullptr, 0)->SetCaption(L"Added");
       }},
      {"a command taken off", [](CKTPRibbonQuickAccessControls* pQuick) { pQuick->Remove(pQuick->GetAt(0)); }},
      {"every command taken off", [](CKTPRibbonQuickAccessControls* pQuick) { pQuick->RemoveAll(); }},
  };
  for (int nLook : kLooks) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + ", look " + std::to_string(nLook));
      OpenPopupScene scene(nLook);
      CKTPRibbonBar* pRibbon = scene.Ribbon();
      ASSERT_NE(pRibbon, nullptr);
      CKTPRibbonGroup* pGroup = scene.FoldedGroup();
      ASSERT_NE(pGroup, nullptr) << "no group folded into a button a user can click";
      CKTPControl* pButton = pGroup->GetControlGroupPopup();
      Play(Click(AtControl(pButton)));
      CKTPRibbonGroupPopupToolBar* pPopup = OpenPopupOf(pButton);
      ASSERT_NE(pPopup, nullptr) << "the click opened nothing";
      pPopup->InternalAddRef();

      CKTPRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
      scene.RunProgramChange([&] { row.change(pQuick); });
      EXPECT_EQ(pRibbon->GetPoppedIndex(), pButton->GetIndex()) << "the ribbon's open control is no longer the button";

      scene.ClickBeside(pPopup);
      EXPECT_FALSE(pPopup->m_bTracking) << "the click beside left the popup open";
      EXPECT_FALSE(pButton->GetPopuped()) << "the button was not told its popup closed";
      EXPECT_EQ(pRibbon->m_bTracking, 0);
      EXPECT_EQ(pRibbon->GetPoppedIndex(), -1);
      pPopup->InternalRelease();

      Play(Click(AtControl(pButton)));
      pPopup = OpenPopupOf(pButton);
      EXPECT_NE(pPopup, nullptr) << "a second click no longer opens the group's popup";
      EXPECT_EQ(pRibbon->GetPoppedIndex(), pButton->GetIndex());
      scene.ClickBeside(pPopup);
    }
  }
}

// The user puts the folded group's button on the quick-access toolbar with
// the ribbon's menu and opens the popup with that copy; the program then
// takes the copy away. The popup closes through it (the group takes back
// what changed in the popup's copy), the ribbon leaves tracking and the
// mouse manager tracks nothing, and the group's own button opens it.
TEST(RibbonOpenPopup, TheProgramTakingTheOpenerAwayClosesThePopupThroughIt) {
  const struct {
    const char* name;
    std::function<void(CKTPRibbonBar*, CKTPControl*)> change;
  } rows[] = {
      {"taken off the quick-access toolbar",
       [](CKTPRibbonBar* pRibbon, CKTPControl* pCopy) { pRibbon->GetQuickAccessControls()->Remove(pCopy); }},
      {"the quick-access toolbar emptied",
       [](CKTPRibbonBar* pRibbon, CKTPControl*) { pRibbon->GetQuickAccessControls()->RemoveAll(); }},
      {"taken out of the ribbon's controls",
       [](CKTPRibbonBar* pRibbon, CKTPControl* pCopy) { pRibbon->GetControls()->Remove(pCopy); }},
  };
  for (int nLook : kLooks) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + ", look " + std::to_string(nLook));
      OpenPopupScene scene(nLook);
      CKTPRibbonBar* pRibbon = scene.Ribbon();
      ASSERT_NE(pRibbon, nullptr);
      CKTPRibbonGroup* pGroup = scene.FoldedGroup();
      ASSERT_NE(pGroup, nullptr) << "no group folded into a button a user can click";
      CKTPControl* pButton = pGroup->GetControlGroupPopup();
      CKTPRibbonQuickAccessControls* pQuick = pRibbon->GetQuickAccessControls();
      const ribbon_bar_test::MenuClickSeen seen = ribbon_bar_test::ClickRibbonMenuItem(
          &scene.Site(), pRibbon, pButton, ktpRibbonIdAddToQuickAccess);
      ASSERT_TRUE(seen.bItemEnabled) << "the group's button cannot go on the quick-access toolbar";
      ASSERT_EQ(pQuick->GetCount(), kCommands + 1);
      CKTPControl* pCopy = pQuick->GetAt(kCommands);
      scene.RunIdleUpdate();
      ASSERT_TRUE(pCopy->IsVisible()) << "the copy does not show on the quick-access toolbar";

      Play(Click(AtControl(pCopy)));
      CKTPRibbonGroupPopupToolBar* pPopup = OpenPopupOf(pCopy);
      ASSERT_NE(pPopup, nullptr) << "the copy's click opened nothing";
      ASSERT_EQ(pPopup->GetSourceGroup(), pGroup);
      // The program may keep the popup it was handed; what it sees must be
      // closed.
      pPopup->InternalAddRef();
      pPopup->GetGroup()->SetCaption(L"Changed in the popup");

      scene.RunProgramChange([&] { row.change(pRibbon, pCopy); });
      EXPECT_FALSE(pPopup->m_bTracking) << "the popup stayed open without its opener";
      EXPECT_FALSE(pPopup->GetSafeHwnd() && pPopup->IsWindowVisible()) << "the popup still shows";
      EXPECT_EQ(std::wstring(pGroup->GetCaption()), L"Changed in the popup") << "the popup did not close through it";
      EXPECT_EQ(pRibbon->m_bTracking, 0) << "the ribbon still tracks with nothing open";
      EXPECT_EQ(pRibbon->GetPoppedIndex(), -1);
      EXPECT_EQ(pRibbon->GetSelectedIndex(), -1);
      EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);
      pPopup->InternalRelease();

      scene.RunIdleUpdate();
      ASSERT_TRUE(pButton->IsVisible());
      Play(Click(AtControl(pButton)));
      pPopup = OpenPopupOf(pButton);
      EXPECT_NE(pPopup, nullptr) << "the group's own button no longer opens its popup";
      scene.ClickBeside(pPopup);
    }
  }
}

// With one folded group's popup open, the user goes to a second folded
// group's button, whose controls stand behind the first's in the ribbon's
// controls, and clicks it (resting there a moment opens it too). The first
// popup closes and its group takes back the control the program added to
// the popup's copy, which moves the second button along; the popup that
// opens is the second group's.
TEST(RibbonOpenPopup, AnotherGroupsButtonOpensItsOwnPopupAfterTheFirstTookItsCopyBack) {
  struct Seen {
    int nPopped = -1;     // the ribbon's open control
    int nFirst = -1;      // the first group's button
    int nSecond = -1;     // the second group's button
    bool bSecondOpen = false;
  };
  for (int nLook : kLooks) {
    SCOPED_TRACE("look " + std::to_string(nLook));
    OpenPopupScene scene(nLook);
    CKTPRibbonBar* pRibbon = scene.Ribbon();
    ASSERT_NE(pRibbon, nullptr);
    CKTPRibbonGroup* pFirst = scene.FoldedGroup();
    ASSERT_NE(pFirst, nullptr) << "no group folded into a button a user can click";
    CKTPRibbonGroup* pSecond = scene.FoldedGroup(pFirst);
    ASSERT_NE(pSecond, nullptr) << "no second folded group";
    CKTPControl* pFirstButton = pFirst->GetControlGroupPopup();
    CKTPControl* pSecondButton = pSecond->GetControlGroupPopup();
    ASSERT_LT(pFirstButton->GetIndex(), pSecondButton->GetIndex());
    const int nFirstCount = pFirst->GetCount();

    Play(Click(AtControl(pFirstButton)));
    CKTPRibbonGroupPopupToolBar* pPopup = OpenPopupOf(pFirstButton);
    ASSERT_NE(pPopup, nullptr) << "the click opened nothing";
    scene.RunProgramChange(
        [pPopup] { pPopup->GetGroup()->Add(new CKTPControlButton(), kAddedCommand)->SetCaption(L"Added"); });

    commandbar_test::CInputScript<Seen> script([pRibbon, pFirstButton, pSecondButton] {
      Seen seen;
      seen.nPopped = pRibbon->GetPoppedIndex();
      seen.nFirst = pFirstButton->GetIndex();
      seen.nSecond = pSecondButton->GetIndex();
      seen.bSecondOpen = OpenPopupOf(pSecondButton) != nullptr;
      return seen;
    });
    const std::vector<Seen> seen = script.Play(Click(AtControl(pSecondButton)));
    EXPECT_EQ(pFirst->GetCount(), nFirstCount + 1) << "the first group took nothing back";
    bool bOpened = false;
    for (const Seen& step : seen) {
      if (step.nPopped != -1 && step.nPopped != step.nFirst) {
        EXPECT_EQ(step.nPopped, step.nSecond) << "another control than the button opened";
      }
      bOpened = bOpened || (step.bSecondOpen && step.nPopped == step.nSecond);
    }
    EXPECT_TRUE(bOpened) << "the second group's popup never opened";
    scene.ClickBeside(OpenPopupOf(pSecondButton));
  }
}

}  // namespace ribbon_open_popup
