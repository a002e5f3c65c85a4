// The menu bar: it takes the frame's menu and its window's end gives it
// back; a maximised MDI child's caption buttons and system-menu icon follow
// the child's style and the bar's flags; the MDI client's menu requests
// never put a menu on the frame and swap the control set per document
// template; reset asks first and does only what the answer says.
#include <gtest/gtest.h>

#include <vector>

#include "CommandBarMenuBarKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/docking/KTPDockBar.h"

using namespace commandbar_test;
using namespace menubar_test;

namespace {

// Drives a menu bar inside a real MDI frame and reads back what the bar and the frame hold. The
// tests share one path: Create builds the frame, LoadBar puts the bar on it, children are added,
// activated, maximised or destroyed, and the checks read the bar's control set, its current menu
// id and the frame's native menu. Flags and the per-template option are set before the first child
// arrives, because the child triggers the behaviour under test. Settle follows a maximise, an
// activation or a child's destruction before the result is read.
class MenuBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CCommandBarsTestTheme::Install(); }
  // Googletest builds a new fixture object per test, so a test starts without a frame. A test that
  // loops over cases reuses this one object and has to call Destroy before the next Create.
  MDIFixture m_mdi;
};

TEST_F(MenuBarTest, LoadingTakesTheFrameMenuAndTheBarsWindowGivesItBack) {
  ASSERT_TRUE(m_mdi.Create());
  // Without this the final comparison with GetMenu would also hold for a frame that never had a
  // menu, null against null.
  ASSERT_NE(m_mdi.m_hFrameMenu, nullptr);
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);

  EXPECT_EQ(m_mdi.m_owner->GetMenuBar(), pBar);
  EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), nullptr);
  EXPECT_EQ(pBar->GetSavedFrameMenu(), m_mdi.m_hFrameMenu);
  EXPECT_EQ(Captions(pBar->GetControls()), (std::vector<CString>{L"&File", L"&Edit", L"&Window"}));
  EXPECT_EQ(pBar->GetDefaultMenuId(), kFrameMenu);
  EXPECT_EQ(pBar->GetCurrentMenuId(), kFrameMenu);
  EXPECT_EQ(pBar->GetType(), ktpBarTypeMenuBar);
  EXPECT_EQ(pBar->GetFlags(), 0x5Fu);
  EXPECT_EQ(pBar->GetPosition(), ktpBarTop);
  // Docked in the top dock bar, which the frame lays out along its top edge.
  ASSERT_NE(m_mdi.m_owner->GetDockBar(ktpBarTop), nullptr);
  EXPECT_EQ(::GetParent(pBar->m_hWnd), m_mdi.m_owner->GetDockBar(ktpBarTop)->m_hWnd);
  EXPECT_EQ(::GetParent(::GetParent(pBar->m_hWnd)), m_mdi.m_hFrame);
  // The screen rectangle is mapped to the frame's client coordinates as two corner points, so a
  // top of 0 means that the bar touches the upper edge of the client area.
  CRect rcBar;
  ::GetWindowRect(pBar->m_hWnd, &rcBar);
  ::MapWindowPoints(nullptr, m_mdi.m_hFrame, reinterpret_cast<POINT*>(&rcBar), 2);
  EXPECT_EQ(rcBar.top, 0);
  EXPECT_GT(rcBar.Height(), 0);
  EXPECT_GT(rcBar.Width(), 0);
  // The four system-command glyphs are drawn by the build into bitmap 9102.
  for (UINT nCommand : {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE})
    EXPECT_NE(pBar->GetImageManager()->GetImage(nCommand, 16), nullptr) << nCommand;

  // Ends the window but not the bar object, which is still asked for its saved menu below. That
  // has to be null by then, as the frame has the menu again.
  pBar->DestroyWindow();
  EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), m_mdi.m_hFrameMenu);
  EXPECT_EQ(pBar->GetSavedFrameMenu(), nullptr);
}

TEST_F(MenuBarTest, AMenuThatCannotBeLoadedChangesNothingAndHooksNothing) {
  ASSERT_TRUE(m_mdi.Create());
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  pBar->DestroyWindow();  // the frame has its menu again and nobody watches it
  // The same count is checked after the failed load. It proves that no hook was added only if it
  // starts at zero.
  ASSERT_EQ(KTPHookManager()->GetWindowClientCount(m_mdi.m_hFrame), 0);
  const std::vector<int> before = Ids(pBar->GetControls());

  EXPECT_FALSE(pBar->LoadMenuBar(4711));
  EXPECT_EQ(Ids(pBar->GetControls()), before);
  EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), m_mdi.m_hFrameMenu);
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(m_mdi.m_hFrame), 0);
}

// What a maximised child puts on the bar, by its style and the bar's flags.
struct ButtonCase {
  const char* name;
  DWORD dwChildStyle;
  DWORD dwBarFlags;
  BOOL bMaximize;
  // Compared as a sequence, so the order counts as well as the ids: the icon 9154 comes first
  // where it is expected, then 9153, 9152, 9151 as far as they are present.
  std::vector<int> expected;  // the MDI controls, in the bar's order
};

TEST_F(MenuBarTest, MDIButtonsFollowTheChildsStyleAndTheBarsFlags) {
  constexpr DWORD kFull = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
  const ButtonCase cases[] = {
      {"maximised", kFull, 0, TRUE, {9153, 9152, 9151}},
      {"not maximised", kFull, 0, FALSE, {}},
      {"no minimise box", kFull & ~WS_MINIMIZEBOX, 0, TRUE, {9152, 9151}},
      {"no maximise box", kFull & ~WS_MAXIMIZEBOX, 0, TRUE, {9153, 9151}},
      {"flag 0x100", kFull, 0x100, TRUE, {9152, 9151}},
      {"flag 0x200", kFull, 0x200, TRUE, {9153, 9151}},
      {"flag 0x1000", kFull, 0x1000, TRUE, {9153, 9152}},
      {"flag 0x2000", kFull, 0x2000, TRUE, {9154, 9153, 9152, 9151}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_mdi.Create());
    CKTPMenuBar* pBar = m_mdi.LoadBar();
    ASSERT_NE(pBar, nullptr);
    // Set before the child is maximised, so the flags are in force when the bar takes on the
    // child's buttons.
    pBar->SetFlags(c.dwBarFlags);
    CMDIChildWnd* pChild = m_mdi.AddChild(0, c.dwChildStyle);
    ASSERT_NE(pChild, nullptr);
    if (c.bMaximize) m_mdi.m_pFrame->MDIMaximize(pChild);
    m_mdi.Settle();

    std::vector<int> mdi;
    std::vector<int> positions;
    CKTPControls* pControls = pBar->GetControls();
    for (int i = 0; i < pControls->GetCount(); ++i) {
      CKTPControl* pControl = pControls->GetAt(i);
      // The temporary mark separates what the bar added for the child from the controls of the
      // loaded menu. The index is kept beside the id because the placement is checked afterwards.
      if (!pControl->IsTemporary()) continue;
      mdi.push_back(pControl->GetID());
      positions.push_back(i);
    }
    EXPECT_EQ(mdi, c.expected);
    const int nCount = pControls->GetCount();
    for (size_t k = 0; k < mdi.size(); ++k) {
      // The icon in front of everything, the buttons behind everything.
      if (mdi[k] == 9154) {
        EXPECT_EQ(positions[k], 0);
      } else {
        // Counts back from the end of the bar. With three menu controls and flag 0x2000 there are
        // seven controls: the icon is at 0, the menu at 1 to 3, and the first button has k = 1, so
        // it belongs at 7 - (4 - 1) = 4.
        EXPECT_EQ(positions[k], nCount - static_cast<int>(mdi.size() - k));
      }
    }
    // The guards pass over cases that leave a button out. A button missing by mistake is already
    // caught by the comparison of the ids.
    if (CKTPControl* pButton = pControls->FindControl(9151)) EXPECT_EQ(pButton->GetParameter(), L"r");
    if (CKTPControl* pButton = pControls->FindControl(9152)) EXPECT_EQ(pButton->GetParameter(), L"2");
    if (CKTPControl* pButton = pControls->FindControl(9153)) EXPECT_EQ(pButton->GetParameter(), L"0");
    // The next case calls Create on the same fixture object, so this case's windows have to go
    // first.
    m_mdi.Destroy();
  }
}

TEST_F(MenuBarTest, TheSystemMenuIconListsTheChildsCommandsAndTheRestoreButtonTakesTheButtonsAway) {
  ASSERT_TRUE(m_mdi.Create());
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  pBar->SetFlags(KTP_MENUBAR_SYSMENUICON);
  CMDIChildWnd* pChild = m_mdi.AddChild(0);
  ASSERT_NE(pChild, nullptr);
  m_mdi.m_pFrame->MDIMaximize(pChild);
  m_mdi.Settle();

  // The cast gives null for a missing control and also for one of another class, so the assertion
  // below covers both.
  auto* pIcon = dynamic_cast<CKTPMenuBar::CControlMDISysMenuPopup*>(pBar->GetControls()->FindControl(9154));
  ASSERT_NE(pIcon, nullptr);
  EXPECT_EQ(pIcon->GetCaption(), L"-");
  EXPECT_NE(pIcon->GetIcon(), nullptr);
  CKTPCommandBar* pPopup = pIcon->GetCommandBar();
  ASSERT_NE(pPopup, nullptr);
  EXPECT_FALSE(pPopup->IsCustomizable());
  // Every command of the child's system menu, with the menu's default item.
  HMENU hSysMenu = ::GetSystemMenu(pChild->m_hWnd, FALSE);
  // Built from the child's live system menu instead of a fixed list. Separators are left out
  // because they carry no command id, and the order must match too.
  std::vector<int> expected;
  for (int i = 0; i < ::GetMenuItemCount(hSysMenu); ++i)
    if (!(::GetMenuState(hSysMenu, i, MF_BYPOSITION) & MF_SEPARATOR))
      expected.push_back(static_cast<int>(::GetMenuItemID(hSysMenu, i)));
  EXPECT_EQ(Ids(pPopup->GetControls()), expected);
  CKTPControl* pClose = pPopup->GetControls()->FindControl(SC_CLOSE);
  ASSERT_NE(pClose, nullptr);
  EXPECT_TRUE(pClose->IsDefaultItem());
  EXPECT_EQ(pClose->GetFlags(), static_cast<DWORD>(ktpFlagManualUpdate));

  // The restore button restores the child through its system command.
  CKTPControl* pRestore = pBar->GetControls()->FindControl(9152);
  ASSERT_NE(pRestore, nullptr);
  // Runs the control directly, without a mouse click. The window's zoomed state is checked first,
  // then that the icon and the three buttons have left the bar with it.
  pRestore->OnExecute();
  m_mdi.Settle();
  EXPECT_FALSE(::IsZoomed(pChild->m_hWnd));
  EXPECT_EQ(pBar->GetControls()->FindControl(9154), nullptr);
  for (int nId : {9151, 9152, 9153}) EXPECT_EQ(pBar->GetControls()->FindControl(nId), nullptr) << nId;
}

TEST_F(MenuBarTest, TheMDIClientsMenuRequestsNeverPutAMenuOnTheFrame) {
  // The two tests that read ClientSpy's counter create the frame with TRUE; the others use the
  // default.
  ASSERT_TRUE(m_mdi.Create(TRUE));
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  m_mdi.AddChild(kNoteMenu);
  m_mdi.AddChild(kPictureMenu);
  m_mdi.AddChild(0);
  // Adding three children and then moving to the next one changes the active document several
  // times, with a menu of its own and without one.
  m_mdi.m_pFrame->MDINext();
  m_mdi.Settle();

  // The counter catches a menu that was set and taken off again, which the look at the frame's
  // final state would miss.
  EXPECT_EQ(ClientSpy::s_nSetMenu, 0);
  EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), nullptr);
}

TEST_F(MenuBarTest, AHiddenBarLetsTheClientSetAMenuOnlyWhenTheFrameShowsOne) {
  for (BOOL bFrameShowsMenu : {FALSE, TRUE}) {
    SCOPED_TRACE(bFrameShowsMenu);
    ASSERT_TRUE(m_mdi.Create(TRUE));
    CKTPMenuBar* pBar = m_mdi.LoadBar();
    ASSERT_NE(pBar, nullptr);
    pBar->SetVisible(FALSE);
    // Loading the bar took the menu off the frame, so the frame shows none until it is put back
    // here. That is the one difference between the two passes.
    if (bFrameShowsMenu) ::SetMenu(m_mdi.m_hFrame, m_mdi.m_hFrameMenu);
    m_mdi.AddChild(kNoteMenu);

    // A hidden bar does not follow the child: its id stays the frame's although the new child
    // brings kNoteMenu.
    EXPECT_EQ(pBar->GetCurrentMenuId(), kFrameMenu);
    EXPECT_EQ(ClientSpy::s_nSetMenu > 0, bFrameShowsMenu);
    if (bFrameShowsMenu) {
      EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), m_mdi.m_menus.back());
    } else {
      EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), nullptr);
    }
    m_mdi.Destroy();
  }
}

TEST_F(MenuBarTest, ControlSetsSwapPerTemplateAndTheDefaultSetStaysInTheBar) {
  ASSERT_TRUE(m_mdi.Create());
  // With this option a template's set outlives the switch to another one. The next test leaves it
  // off and ends with no stored sets.
  m_mdi.m_owner->GetCommandBarsOptions()->bKeepMenuPerDocTemplate = TRUE;
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  // Kept to compare identity later: the same object has to be stored under kFrameMenu while a
  // child's set is shown, and to be back in the bar at the end.
  CKTPControls* pDefaultSet = pBar->GetControls();

  CMDIChildWnd* pNote = m_mdi.AddChild(kNoteMenu);
  ASSERT_NE(pNote, nullptr);
  EXPECT_EQ(pBar->GetCurrentMenuId(), kNoteMenu);
  EXPECT_EQ(Captions(pBar->GetControls()), (std::vector<CString>{L"&File", L"&Text", L"&Window"}));
  CKTPMenuBarMDIMenus* pMenus = pBar->GetMDIMenus();
  ASSERT_NE(pMenus->Lookup(kFrameMenu), nullptr);
  EXPECT_EQ(pMenus->Lookup(kFrameMenu)->m_pControls, pDefaultSet);
  CKTPMenuBarMDIMenuInfo* pNoteInfo = pMenus->Lookup(kNoteMenu);
  ASSERT_NE(pNoteInfo, nullptr);
  EXPECT_EQ(pNoteInfo->m_pControls, pBar->GetControls());
  EXPECT_EQ(pNoteInfo->m_strTitle, L"Note");
  EXPECT_EQ(pNoteInfo->m_strDescription, L"Note Document");
  // The baseline for the check further down: a freshly loaded set counts as unchanged, so a later
  // TRUE comes from the added button.
  EXPECT_FALSE(pBar->GetControls()->IsChanged());

  // The user changes the note's set; the picture's comes and goes.
  pBar->GetControls()->Add(ktpControlButton, 999);
  m_mdi.AddChild(kPictureMenu);
  EXPECT_EQ(pBar->GetCurrentMenuId(), kPictureMenu);
  EXPECT_EQ(Captions(pBar->GetControls()), (std::vector<CString>{L"&File", L"&Picture", L"&Image", L"&Window"}));
  pNote->MDIActivate();
  m_mdi.Settle();
  EXPECT_EQ(pBar->GetCurrentMenuId(), kNoteMenu);
  // Control 999 is in no menu resource used here, so finding it shows that the note's old set came
  // back and was not loaded again.
  EXPECT_NE(pBar->GetControls()->FindControl(999), nullptr);
  EXPECT_TRUE(pBar->GetControls()->IsChanged());

  // No child left: the frame's own set comes back into the bar alone.
  m_mdi.m_pFrame->MDIGetActive()->MDIDestroy();
  m_mdi.Settle();
  // Two children were added, the note and the picture. The first MDIDestroy takes the active note,
  // this one the picture; the guard covers the case that no child is active.
  if (CMDIChildWnd* pLast = m_mdi.m_pFrame->MDIGetActive()) pLast->MDIDestroy();
  m_mdi.Settle();
  EXPECT_EQ(pBar->GetCurrentMenuId(), kFrameMenu);
  EXPECT_EQ(pBar->GetControls(), pDefaultSet);
  EXPECT_EQ(pMenus->Lookup(kFrameMenu), nullptr);
  // The template sets stay stored though no child uses them any more. The default set alone leaves
  // the map, because the bar holds it again.
  EXPECT_NE(pMenus->Lookup(kNoteMenu), nullptr);
  EXPECT_NE(pMenus->Lookup(kPictureMenu), nullptr);
  EXPECT_EQ(::GetMenu(m_mdi.m_hFrame), nullptr);
}

TEST_F(MenuBarTest, WithoutKeptSetsEachTemplatesMenuIsLoadedAfresh) {
  ASSERT_TRUE(m_mdi.Create());
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  CMDIChildWnd* pNote = m_mdi.AddChild(kNoteMenu);
  // The counterpart of the test above: the same marker is added, but switching to the picture and
  // back loses it, since the note's menu is loaded anew.
  pBar->GetControls()->Add(ktpControlButton, 999);
  m_mdi.AddChild(kPictureMenu);
  pNote->MDIActivate();
  m_mdi.Settle();
  EXPECT_EQ(pBar->GetCurrentMenuId(), kNoteMenu);
  EXPECT_EQ(pBar->GetControls()->FindControl(999), nullptr);
  EXPECT_EQ(pBar->GetMDIMenus()->GetCount(), 0);
}

// The reset question goes through the tool bar's message-box seam.
struct ResetBox {
  // Ask is handed over as a plain function address and has no object to work on, so its answer and
  // its records are static. They outlive a case and are cleared before the next.
  static int s_nAnswer;
  static std::vector<CString> s_texts;
  static std::vector<UINT> s_types;
  static int Ask(LPCWSTR lpszText, UINT nType) {
    s_texts.push_back(lpszText);
    s_types.push_back(nType);
    return s_nAnswer;
  }
};
int ResetBox::s_nAnswer = IDCANCEL;
std::vector<CString> ResetBox::s_texts;
std::vector<UINT> ResetBox::s_types;

TEST_F(MenuBarTest, ResetAsksWithTheBarsTitleAndOnlyOKReloadsTheMenu) {
  struct Case {
    int nAnswer;
    BOOL bReloaded;
  };
  for (const Case& c : {Case{IDCANCEL, FALSE}, Case{IDOK, TRUE}}) {
    SCOPED_TRACE(c.nAnswer);
    ASSERT_TRUE(m_mdi.Create());
    CKTPMenuBar* pBar = m_mdi.LoadBar();
    ASSERT_NE(pBar, nullptr);
    // The marker tells the two outcomes apart: it is still there after Cancel and gone once the
    // menu has been reloaded.
    pBar->GetControls()->Add(ktpControlButton, 999);
    ResetBox::s_texts.clear();
    ResetBox::s_types.clear();
    ResetBox::s_nAnswer = c.nAnswer;
    CKTPToolBar::s_pfnMessageBox = &ResetBox::Ask;
    pBar->Reset(TRUE);
    // The pointer is static and would outlast this test, so it is put back as soon as Reset
    // returns.
    CKTPToolBar::s_pfnMessageBox = nullptr;

    // An assertion that stops the test, because the lines below read element 0. It also shows that
    // the question was asked exactly once.
    ASSERT_EQ(ResetBox::s_texts.size(), 1u);
    EXPECT_NE(ResetBox::s_texts[0].Find(L"Menu Bar"), -1) << static_cast<LPCWSTR>(ResetBox::s_texts[0]);
    EXPECT_EQ(ResetBox::s_types[0], static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
    EXPECT_EQ(pBar->GetControls()->FindControl(999) == nullptr, c.bReloaded);
    if (c.bReloaded) {
      EXPECT_EQ(Captions(pBar->GetControls()), (std::vector<CString>{L"&File", L"&Edit", L"&Window"}));
    }
    m_mdi.Destroy();
  }
}

TEST_F(MenuBarTest, ACloneSharesTheTemplateSetsAndTheDefaultMenu) {
  ASSERT_TRUE(m_mdi.Create());
  m_mdi.m_owner->GetCommandBarsOptions()->bKeepMenuPerDocTemplate = TRUE;
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  m_mdi.AddChild(kNoteMenu);
  // Makes sure that the comparison of the two lookups below is not null against null.
  ASSERT_NE(pBar->GetMDIMenus()->Lookup(kNoteMenu), nullptr);

  Held<CKTPMenuBar> clone(static_cast<CKTPMenuBar*>(pBar->Clone(FALSE)));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CKTPMenuBar)));
  EXPECT_EQ(clone->GetDefaultMenuId(), kFrameMenu);
  // Compares pointers: the clone refers to the same stored entry, not to a copy with equal
  // contents.
  EXPECT_EQ(clone->GetMDIMenus()->Lookup(kNoteMenu), pBar->GetMDIMenus()->Lookup(kNoteMenu));
  EXPECT_EQ(clone->GetMDIMenus()->Lookup(kFrameMenu), pBar->GetMDIMenus()->Lookup(kFrameMenu));
}

TEST_F(MenuBarTest, IsCustomizedGoesBackToTheDefaultSetAndMarksChangedTemplates) {
  ASSERT_TRUE(m_mdi.Create());
  m_mdi.m_owner->GetCommandBarsOptions()->bKeepMenuPerDocTemplate = TRUE;
  CKTPMenuBar* pBar = m_mdi.LoadBar();
  ASSERT_NE(pBar, nullptr);
  pBar->GetControls()->CreateOriginalControls();  // the default set as the program made it
  m_mdi.AddChild(kNoteMenu);
  EXPECT_FALSE(pBar->IsCustomized());
  // IsCustomized is no pure query: the note's menu was in the bar before the call, and the frame's
  // default set is there after it.
  EXPECT_EQ(pBar->GetCurrentMenuId(), kFrameMenu);
  EXPECT_FALSE(pBar->GetMDIMenus()->Lookup(kNoteMenu)->m_bChanged);

  // Changed through the stored entry, because the bar is back on its default set and GetControls
  // would give that one.
  pBar->GetMDIMenus()->Lookup(kNoteMenu)->m_pControls->Add(ktpControlButton, 999);
  EXPECT_TRUE(pBar->IsCustomized());
  // The mark was FALSE after the first IsCustomized, so it follows the template's present state,
  // and one changed template is enough to make the whole bar count as customized.
  EXPECT_TRUE(pBar->GetMDIMenus()->Lookup(kNoteMenu)->m_bChanged);
}

}  // namespace
