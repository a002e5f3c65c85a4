// The quick-access toolbar as a program meets it: a ribbon in a frame 420
// pixels wide with eighteen commands (more than fit), the owner's options as
// a program leaves them (a command nobody handles is disabled at idle), the
// program's commands handled by its frame, and the idle update sent as the
// program's idle sends it; in the default look and the looks a program picks
// by id (the theme factory makes them: no look's header is included here).
// The more button opens the overflow popup, whose every command shows its
// icon; the customise button's copy there opens the customise menu with the
// command list; while the backstage view is open both buttons are disabled.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsCanvas.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/ribbon/appmenu/KTPRibbonSystemButton.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/ribbon/tests/RibbonBarTestKit.h"
#include "toolkit/ribbon/tests/RibbonQuickAccessScene.h"

namespace {

constexpr int kCommands = 18;
constexpr UINT kFirstCommand = 0x8100;
// A command of the ribbon's Home group that the program does not handle.
constexpr UINT kUnhandledCommand = kFirstCommand + kCommands;
// The command list the customise menu offers: the first three commands.
constexpr int kListed = 3;

using commandbar_test::AtControl;
using commandbar_test::Click;
using commandbar_test::Play;
using ribbon_bar_test::kDefaultLook;
using ribbon_bar_test::PumpRibbonMessages;
using ribbon_bar_test::SetSolidIcon;

// Each command's icon: a colour of its own that no look paints.
COLORREF IconColour(int i) { return RGB(240, 12 * i, 200 - 5 * i); }

// A program's frame: it handles its own commands (so the idle update
// enables them) and nothing of the ribbon's.
class COverflowSite : public CFrameWnd {
 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == CN_COMMAND && nID >= kFirstCommand && nID < kFirstCommand + kCommands) {
      if (!pHandlerInfo) m_executed.push_back(nID);
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  std::vector<UINT> m_executed;
};

// The style the bitmap look draws with, loaded for a scene's life.
class StyleScope {
 public:
  explicit StyleScope(const wchar_t* lpszIni) {
    if (lpszIni) m_bLoaded = KTPResourceImages()->SetHandle(::GetModuleHandleW(nullptr), lpszIni) != FALSE;
  }
  ~StyleScope() {
    if (m_bLoaded) KTPResourceImages()->SetHandle(nullptr, nullptr);
  }
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;
  bool Loaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded = false;
};

// The frame, its command bars in the look, and the ribbon: a Home tab with
// a group of two commands, one of them nobody handles, eighteen
// quick-access commands with their icons, three of them
// on the customise menu's command list.
class OverflowScene : public ribbon_bar_test::QuickAccessScene<COverflowSite> {
 public:
  explicit OverflowScene(int nTheme) : QuickAccessScene(nTheme, Spec()) {}

  // The overflow popup the more button holds while it is open, or null.
  CKTPRibbonBarMorePopupToolBar* OpenMorePopup() const {
    CKTPControl* pMore = m_pRibbon ? m_pRibbon->GetMoreQuickAccessButton() : nullptr;
    auto* pPopup = pMore ? DYNAMIC_DOWNCAST(CKTPRibbonBarMorePopupToolBar, pMore->GetCommandBar()) : nullptr;
    return pPopup && pPopup->m_bTracking && pPopup->GetSafeHwnd() ? pPopup : nullptr;
  }
  int OverflowCount() const {
    int n = 0;
    CKTPRibbonQuickAccessControls* pQuick = m_pRibbon->GetQuickAccessControls();
    for (int i = 0; i < pQuick->GetCount(); ++i) n += (pQuick->GetAt(i)->GetHideFlags() & ktpHideWrap) ? 1 : 0;
    return n;
  }

 private:
  static ribbon_bar_test::QuickAccessSceneSpec Spec() {
    ribbon_bar_test::QuickAccessSceneSpec spec;
    spec.lpszTitle = L"Quick access overflow";
    spec.nCommands = kCommands;
    spec.nFirstCommand = kFirstCommand;
    spec.nListed = kListed;
    spec.pfnIconColour = IconColour;
    spec.fillHome = [](CKTPCommandBars*, CKTPRibbonTab* pHome) {
      CKTPRibbonGroup* pClipboard = pHome->AddGroup(L"Clipboard", 10);
      pClipboard->Add(new CKTPControlButton(), kFirstCommand)->SetCaption(L"Paste");
      pClipboard->Add(new CKTPControlButton(), kUnhandledCommand)->SetCaption(L"Cut");
    };
    return spec;
  }
};

// The paper the bars are printed on: a colour no look paints with.
constexpr COLORREF kPaper = RGB(0, 255, 0);

// What the bar draws into its client area, as its window asks it to, on
// the paper.
std::unique_ptr<commandbars_test::Canvas> PrintClient(CKTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  auto canvas = std::make_unique<commandbars_test::Canvas>(rc.Width(), rc.Height(), kPaper);
  ::SendMessageW(pBar->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->DC()->m_hDC), PRF_CLIENT);
  return canvas;
}

// --- Both buttons stay the user's after the idle update. ---

class QuickAccessOverflowInLook : public ::testing::TestWithParam<int> {};

TEST_P(QuickAccessOverflowInLook, TheIdleUpdateLeavesBothButtonsEnabledAndTheMoreButtonOpensThePopup) {
  OverflowScene scene(GetParam());
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  ASSERT_NE(pRibbon, nullptr);
  ASSERT_TRUE(scene.Owner()->GetCommandBarsOptions()->bDisableCommandIfNoHandler) << "a program's default";
  CKTPControl* pMore = pRibbon->GetMoreQuickAccessButton();
  CKTPControl* pCustomize = pRibbon->GetCustomizeQuickAccessButton();
  ASSERT_GT(scene.OverflowCount(), 0) << "more commands than fit";
  ASSERT_TRUE(pMore->IsVisible());

  CKTPControl* pUnhandled = pRibbon->GetControls()->FindControl(kUnhandledCommand);
  ASSERT_NE(pUnhandled, nullptr);
  ASSERT_TRUE(pUnhandled->IsVisible());
  // The layout may have updated the ribbon already: enabled again, so that
  // only the update sent here can disable it.
  pUnhandled->SetEnabled(TRUE);

  scene.RunIdleUpdate();
  EXPECT_FALSE(pUnhandled->GetEnabled()) << "the idle update reached the ribbon: nobody handles this command";
  EXPECT_TRUE(pRibbon->GetControls()->FindControl(kFirstCommand)->GetEnabled()) << "the program handles Paste";
  EXPECT_TRUE(pMore->GetEnabled());
  EXPECT_TRUE(pCustomize->GetEnabled());
  EXPECT_TRUE(pRibbon->GetQuickAccessControls()->GetAt(0)->GetEnabled()) << "the program handles its commands";

  Play(Click(AtControl(pMore)));
  CKTPRibbonBarMorePopupToolBar* pPopup = scene.OpenMorePopup();
  ASSERT_NE(pPopup, nullptr) << "the more button opens its popup";
  EXPECT_EQ(pPopup->GetControls()->GetCount(), scene.OverflowCount() + 1);
  // The popup's copies stay enabled through the idle update too.
  scene.RunIdleUpdate();
  for (int i = 0; i < pPopup->GetControls()->GetCount(); ++i)
    EXPECT_TRUE(pPopup->GetControls()->GetAt(i)->GetEnabled()) << i;
}

INSTANTIATE_TEST_SUITE_P(Looks, QuickAccessOverflowInLook, ::testing::Values(kDefaultLook, 0, 2, 12, 16, 21),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == kDefaultLook ? std::string("Default")
                                                             : "Theme" + std::to_string(info.param);
                         });

// --- The popup's pixels. ---

struct PixelLook {
  const char* name;
  int nTheme;
  const wchar_t* lpszStyle;  // the bitmap look's style, or none
};

class QuickAccessOverflowPixels : public ::testing::TestWithParam<PixelLook> {};

// Every command in the popup shows its icon: the look's frame of the popup
// lies behind the controls, not over them; and the frame is there, so
// nothing of the paper under the popup shows through, in the bitmap look
// without a style too.
TEST_P(QuickAccessOverflowPixels, EveryCommandInThePopupShowsItsIcon) {
  const PixelLook& look = GetParam();
  StyleScope style(look.lpszStyle);
  if (look.lpszStyle) {
    ASSERT_TRUE(style.Loaded());
  }
  OverflowScene scene(look.nTheme);
  ASSERT_NE(scene.Ribbon(), nullptr);
  scene.RunIdleUpdate();
  Play(Click(AtControl(scene.Ribbon()->GetMoreQuickAccessButton())));
  CKTPRibbonBarMorePopupToolBar* pPopup = scene.OpenMorePopup();
  ASSERT_NE(pPopup, nullptr);
  const std::unique_ptr<commandbars_test::Canvas> canvas = PrintClient(pPopup);
  ASSERT_GT(canvas->Width(), 0);
  canvas->Save(L"ribbon-overflow", (std::wstring(look.name, look.name + strlen(look.name)) + L".png").c_str(), 4);
  int nCommands = 0;
  for (int i = 0; i < pPopup->GetControls()->GetCount(); ++i) {
    CKTPControl* pControl = pPopup->GetControls()->GetAt(i);
    const int nCommand = pControl->GetID() - static_cast<int>(kFirstCommand);
    if (nCommand < 0 || nCommand >= kCommands) continue;
    ++nCommands;
    EXPECT_GE(canvas->Count(pControl->GetRect(), IconColour(nCommand)), 8 * 8)
        << look.name << ": command " << nCommand + 1 << " at " << pControl->GetRect().left << ","
        << pControl->GetRect().top;
  }
  EXPECT_EQ(nCommands, scene.OverflowCount());
  EXPECT_EQ(canvas->Count(CRect(0, 0, canvas->Width(), canvas->Height()), kPaper), 0)
      << look.name << ": the popup's background is left unpainted";
}

INSTANTIATE_TEST_SUITE_P(Looks, QuickAccessOverflowPixels,
                         ::testing::Values(PixelLook{"markup", kDefaultLook, nullptr},
                                           PixelLook{"bitmap", 6, L"KestroTheme.ini"},
                                           PixelLook{"bitmap_without_style", 6, nullptr}),
                         [](const ::testing::TestParamInfo<PixelLook>& info) { return std::string(info.param.name); });

// --- The customise button's copy in the popup. ---

TEST(QuickAccessOverflow, TheCustomiseCopyInThePopupOpensTheCustomiseMenuWithTheCommandList) {
  OverflowScene scene(kDefaultLook);
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  ASSERT_NE(pRibbon, nullptr);
  scene.RunIdleUpdate();
  Play(Click(AtControl(pRibbon->GetMoreQuickAccessButton())));
  CKTPRibbonBarMorePopupToolBar* pPopup = scene.OpenMorePopup();
  ASSERT_NE(pPopup, nullptr);
  CKTPControl* pCopy = pPopup->GetControls()->FindControl(ktpRibbonIdCustomizeQuickAccess);
  ASSERT_NE(pCopy, nullptr);
  ASSERT_TRUE(pCopy->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlQuickAccessPopup)));
  // Measured as the ribbon measures its own.
  {
    CClientDC dc(pPopup);
    EXPECT_EQ(pCopy->GetSize(&dc), KTPRibbonQuickAccessButtonSize(pRibbon));
  }

  Play(Click(AtControl(pCopy)));
  auto* pMenu = DYNAMIC_DOWNCAST(CKTPPopupBar, pCopy->GetCommandBar());
  ASSERT_NE(pMenu, nullptr) << "the copy opens a menu";
  EXPECT_TRUE(pMenu->m_bTracking);
  std::vector<CString> listed;
  for (int i = 0; i < pMenu->GetControls()->GetCount(); ++i)
    if (auto* pItem = dynamic_cast<CKTPRibbonBar::CControlQuickAccessCommand*>(pMenu->GetControls()->GetAt(i)))
      listed.push_back(pItem->GetCaption());
  ASSERT_EQ(listed.size(), static_cast<size_t>(kListed)) << "the customise menu, with the command list";
  EXPECT_EQ(listed[0], CString(L"Command 1"));
  CKTPControl* pTitle = pMenu->GetControls()->FindControl(ktpRibbonIdCommandListTitle);
  ASSERT_NE(pTitle, nullptr);
  EXPECT_TRUE(pTitle->IsVisible());
}

// --- The backstage view's hold on both buttons. ---

TEST(QuickAccessOverflow, BothButtonsAreDisabledWhileTheBackstageViewIsOpenAndOnlyThen) {
  OverflowScene scene(kDefaultLook);
  CKTPRibbonBar* pRibbon = scene.Ribbon();
  ASSERT_NE(pRibbon, nullptr);
  auto* pSystem = new CKTPRibbonControlSystemButton();
  pSystem->SetCaption(L"&File");
  pRibbon->SetSystemButton(pSystem);
  pSystem->InternalRelease();
  auto* pView = new CKTPRibbonBackstageView();
  pView->AddCommand(1, L"&Open");
  pSystem->SetCommandBar(pView);
  pView->InternalRelease();
  pRibbon->OnRecalcLayout();
  PumpRibbonMessages();
  CKTPControl* const buttons[] = {pRibbon->GetMoreQuickAccessButton(), pRibbon->GetCustomizeQuickAccessButton()};

  scene.RunIdleUpdate();
  for (CKTPControl* pButton : buttons) EXPECT_TRUE(pButton->GetEnabled()) << pButton->GetID() << " before";

  ASSERT_TRUE(pSystem->OnSetPopup(TRUE));
  ASSERT_TRUE(pRibbon->IsBackstageVisible());
  scene.RunIdleUpdate();
  for (CKTPControl* pButton : buttons) EXPECT_FALSE(pButton->GetEnabled()) << pButton->GetID() << " under the view";
  EXPECT_TRUE(pSystem->GetEnabled());

  pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  PumpRibbonMessages();
  ASSERT_FALSE(pRibbon->IsBackstageVisible());
  scene.RunIdleUpdate();
  for (CKTPControl* pButton : buttons) EXPECT_TRUE(pButton->GetEnabled()) << pButton->GetID() << " after";
}

}  // namespace
