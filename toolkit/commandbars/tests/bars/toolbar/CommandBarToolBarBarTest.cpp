// The tool bar: controls that do not fit hide behind the expand button and
// its popup lists exactly them; the floating bar's hide button; first
// placement inside the work area; reset and the merge of saved state.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "platform/frame/FrameLayout.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "platform/frame/MiniFrameWnd.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"

using namespace commandbar_test;
using Theme = CCommandBarsTestTheme;

namespace {

// The scripted message box: records the questions, answers the next answer.
struct ScriptedBox {
  static std::vector<UINT> s_types;
  static std::vector<CString> s_texts;
  static int s_nAnswer;
  // The hook is a plain function pointer, so the script has to live in statics. One call appends
  // to both lists, which keeps the type and the text of a question at the same index, and the same
  // answer is given until a test changes it.
  static int Ask(LPCWSTR lpszText, UINT nType) {
    s_types.push_back(nType);
    s_texts.push_back(lpszText);
    return s_nAnswer;
  }
};
std::vector<UINT> ScriptedBox::s_types;
std::vector<CString> ScriptedBox::s_texts;
int ScriptedBox::s_nAnswer = IDCANCEL;

// Ids come back in bar order, so comparing the result checks the sequence as well as the set. By
// default the temporary controls a bar adds for itself, such as the expand and hide buttons, are
// left out; pass FALSE where such a control is part of the expected list.
std::vector<int> Ids(CKTPControls* pControls, BOOL bSkipTemporary = TRUE) {
  std::vector<int> ids;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    if (!bSkipTemporary || !pControl->IsTemporary()) ids.push_back(pControl->GetID());
  }
  return ids;
}

// Each test gets a fresh chain: a site window, an owner bound to it, and one bar titled "Standard"
// added to that owner. The bar has no controls yet and no window has been asked for, so a test
// first adds buttons and then either lays the bar out or gives it a position.
class ToolBarBarTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Theme::Install(); }
  void SetUp() override {
    // The script is static and outlives a test, so questions recorded by an earlier test would
    // spoil the counts of this one.
    ScriptedBox::s_types.clear();
    ScriptedBox::s_nAnswer = IDCANCEL;
    // From here on a bar that asks a question gets the scripted answer at once instead of a modal
    // box that would stall the run.
    CKTPToolBar::s_pfnMessageBox = &ScriptedBox::Ask;
    ASSERT_TRUE(m_site.CreateSite());
    m_owner.reset(new CKTPCommandBars());
    m_owner->SetSite(&m_site);
    m_bar.reset(new CKTPToolBar());
    m_owner->AddToolBar(m_bar.get());
    m_bar->SetTitle(L"Standard");
  }
  void TearDown() override {
    CKTPToolBar::s_pfnMessageBox = nullptr;
    // The DPI helper is shared by the whole process. Restoring 96 here rather than in the test
    // that changes it also covers a test that an ASSERT ended early.
    KTPDpiHelper()->Init(96, 96, TRUE);
    // The owner goes first while the fixture still holds the bar, and the site window that both
    // were built on goes last.
    m_owner.reset();
    m_bar.reset();
    m_site.DestroyWindow();
  }
  // Ids run upwards from nFirst: 100 and 6 give 100 to 105. An ASSERT inside a helper leaves only
  // the helper, so after a failed Add the calling test still runs on with fewer buttons.
  void AddButtons(CKTPCommandBar* pBar, int nFirst, int nCount) {
    for (int i = 0; i < nCount; ++i) ASSERT_NE(pBar->GetControls()->Add(ktpControlButton, nFirst + i), nullptr);
  }
  CRecordingSite m_site;
  Held<CKTPCommandBars> m_owner;
  Held<CKTPToolBar> m_bar;
};

TEST_F(ToolBarBarTest, DockedTooShortHidesTheOverflowBehindTheExpandButtonAndItsPopupListsExactlyThose) {
  AddButtons(m_bar.get(), 100, 6);
  m_bar->m_barPosition = ktpBarTop;
  // The length worked out below has no share for a gripper, so the gripper must be off for three
  // buttons to fit.
  m_bar->SetShowGripper(FALSE);
  // Room for three buttons plus the borders and the expand strip.
  const int nLength = 2 * Theme::kBorder + 3 * Theme::kButtonWidth + Theme::kExpandButton + 4;
  // KTP_LM_HIDEWRAP is what asks for hiding instead of wrapping into a second row, and LM_COMMIT
  // makes the layout stick so that the flags and rectangles can be read afterwards.
  DWORD dwMode = LM_COMMIT | LM_HORZ | LM_HORZDOCK | KTP_LM_HIDEWRAP;
  m_bar->CalcDockingLayout(nLength, dwMode, 0);

  std::vector<int> hidden;
  for (int i = 0; i < m_bar->GetControlCount(); ++i) {
    CKTPControl* pControl = m_bar->GetControl(i);
    // The expand button sits among the bar's controls but is temporary; it is checked on its own
    // further down.
    if (pControl->IsTemporary()) continue;
    // The comparison is for equality, not a bit test: a control hidden for lack of room must carry
    // this flag and no other.
    if (pControl->GetHideFlags() == ktpHideWrap) {
      hidden.push_back(pControl->GetID());
    } else {
      EXPECT_EQ(pControl->GetHideFlags(), 0u) << pControl->GetID();
    }
  }
  // Six buttons with room for three leave 100, 101 and 102 on the bar, and the last three are
  // hidden in their order.
  EXPECT_EQ(hidden, (std::vector<int>{103, 104, 105}));

  auto* pExpand = static_cast<CKTPToolBar::CControlButtonExpand*>(m_bar->GetControls()->FindControl(KTP_ID_TOOLBAR_EXPAND));
  ASSERT_NE(pExpand, nullptr);
  EXPECT_TRUE(pExpand->IsTemporary());
  EXPECT_EQ(pExpand->GetHideFlags(), 0u);
  EXPECT_TRUE(pExpand->m_bHiddenControls);
  EXPECT_LE(pExpand->GetRect().right, nLength);

  // Opening the popup is what fills it, so m_pCommandBar is read only after this call.
  pExpand->OnSetPopup(TRUE);
  auto* pPopup = DYNAMIC_DOWNCAST(CKTPPopupToolBar, pExpand->m_pCommandBar);
  ASSERT_NE(pPopup, nullptr);
  // The hidden controls, then the customise list in a group of its own.
  std::vector<int> listed = hidden;
  listed.push_back(KTP_ID_TOOLBAR_CUSTOMIZELIST);
  // Temporary controls are counted here because the customise list is one itself; the expected ids
  // are 103, 104, 105 and then the list's id.
  EXPECT_EQ(Ids(pPopup->GetControls(), FALSE), listed);
  EXPECT_FALSE(pPopup->IsCustomizable());
  for (int i = 0; i < static_cast<int>(hidden.size()); ++i) {
    // The same buttons are hidden on the bar, so the popup's entries must not carry the wrap flag
    // over, or the popup would show nothing.
    EXPECT_EQ(pPopup->GetControl(i)->GetHideFlags(), 0u);
    EXPECT_FALSE(pPopup->GetControl(i)->GetBeginGroup());
  }
  // With three hidden controls at indexes 0 to 2, index 3 is the customise list.
  EXPECT_TRUE(pPopup->GetControl(static_cast<int>(hidden.size()))->GetBeginGroup());
  pExpand->OnSetPopup(FALSE);

  // Room for all: nothing hidden, no mark.
  dwMode = LM_COMMIT | LM_HORZ | LM_HORZDOCK | KTP_LM_HIDEWRAP;
  // A length of 1000 is ample for six buttons. The wrap flags set by the short layout have to be
  // cleared by this one, and the same expand button has to drop its mark.
  m_bar->CalcDockingLayout(1000, dwMode, 0);
  for (int i = 0; i < m_bar->GetControlCount(); ++i) {
    if (!m_bar->GetControl(i)->IsTemporary()) {
      EXPECT_EQ(m_bar->GetControl(i)->GetHideFlags(), 0u);
    }
  }
  EXPECT_FALSE(pExpand->m_bHiddenControls);
}

TEST_F(ToolBarBarTest, UncommittedVerticalLayoutLeavesRoomForTheExpandButton) {
  // With the option off, the ShowExpandButton calls below alone decide between the two layouts
  // being compared.
  m_owner->GetCommandBarsOptions()->bShowExpandButtonAlways = FALSE;
  AddButtons(m_bar.get(), 100, 4);
  m_bar->m_barPosition = ktpBarLeft;
  // LM_COMMIT is left out on purpose: the room for the expand button must already show in the size
  // returned by a mere query.
  const DWORD kVertical = LM_VERTDOCK | LM_LENGTHY;
  // The least gain in height grows with the DPI: 11 pixels at 96, and 11 times 1.5, so about 16,
  // at 144.
  for (int nDpi : {96, 144}) {
    SCOPED_TRACE(nDpi);
    KTPDpiHelper()->Init(nDpi, nDpi, TRUE);
    // The first pass measures the bar without the expand button, and its height is the baseline
    // for the second pass.
    m_bar->ShowExpandButton(FALSE);
    DWORD dwMode = kVertical;
    const CSize szNarrow = m_bar->CalcDockingLayout(1, dwMode, 0);
    m_bar->ShowExpandButton(TRUE);
    // The mode is set afresh before the second call, so both layouts start from the same flags
    // whatever the first call did to the variable.
    dwMode = kVertical;
    const CSize sz = m_bar->CalcDockingLayout(1000, dwMode, 0);
    EXPECT_GE(sz.cy, szNarrow.cy + KTPDpiHelper()->ScaleY(11));
  }
}

TEST_F(ToolBarBarTest, FloatingHideButtonSitsAtTheCaptionsRightAndHidesTheBar) {
  AddButtons(m_bar.get(), 100, 3);
  ASSERT_TRUE(m_bar->SetPosition(ktpBarFloating));
  ASSERT_TRUE(::IsWindow(m_bar->GetSafeHwnd()));
  // A floating bar is a popup window owned by the site, not a child of it, hence GW_OWNER rather
  // than a parent check.
  EXPECT_TRUE(::GetWindowLongW(m_bar->m_hWnd, GWL_STYLE) & WS_POPUP);
  EXPECT_EQ(::GetWindow(m_bar->m_hWnd, GW_OWNER), m_site.m_hWnd);

  CKTPControl* pHide = m_bar->GetControls()->FindControl(KTP_ID_TOOLBAR_HIDE);
  ASSERT_NE(pHide, nullptr);
  EXPECT_TRUE(pHide->IsTemporary());
  EXPECT_TRUE(pHide->IsVisible());
  CRect rcClient;
  m_bar->GetClientRect(&rcClient);
  const CRect rcHide = pHide->GetRect();
  // The button keeps 3 pixels from the right and top edges: in a client area 100 wide its right
  // edge is at 97.
  EXPECT_EQ(rcHide.right, rcClient.right - 3);
  EXPECT_EQ(rcHide.top, 3);
  for (int i = 0; i < m_bar->GetControlCount(); ++i) {
    CKTPControl* pControl = m_bar->GetControl(i);
    if (!pControl->IsTemporary()) {
      // The ordinary buttons start at or below the hide button's lower edge, so the caption strip
      // stays free of them.
      EXPECT_GE(pControl->GetRect().top, rcHide.bottom) << pControl->GetID();
    }
  }

  // Watching starts only now, after the bar was floated, so the single entry expected below
  // belongs to the hiding.
  m_site.m_watched = {KTP_WM_TOOLBARVISIBLECHANGED};
  pHide->OnExecute();
  EXPECT_FALSE(m_bar->IsVisible());
  EXPECT_FALSE(::IsWindowVisible(m_bar->m_hWnd));
  ASSERT_EQ(m_site.m_entries.size(), 1u);
  EXPECT_EQ(m_site.m_entries[0].wParam, reinterpret_cast<WPARAM>(m_bar.get()));
  EXPECT_EQ(m_owner->GetToolBarCount(), 1);  // an ordinary bar stays with its owner
  EXPECT_TRUE(m_owner->IsLayoutChanged());
}

TEST_F(ToolBarBarTest, HidingATornOffBarTakesItOutOfItsOwner) {
  AddButtons(m_bar.get(), 100, 2);
  // This flag is the only difference in kind from the ordinary bar of the previous test, which
  // stays with its owner when hidden.
  m_bar->SetTearOff(TRUE);
  ASSERT_TRUE(m_bar->SetPosition(ktpBarFloating));
  CKTPControl* pHide = m_bar->GetControls()->FindControl(KTP_ID_TOOLBAR_HIDE);
  ASSERT_NE(pHide, nullptr);
  pHide->InternalAddRef();  // the test still reads it after the bar let go
  pHide->OnExecute();
  EXPECT_EQ(m_owner->GetToolBarCount(), 0);
  // The bar object can still be asked because the fixture holds it; it is the window that must be
  // gone.
  EXPECT_FALSE(::IsWindow(m_bar->GetSafeHwnd()));
  pHide->InternalRelease();
}

TEST_F(ToolBarBarTest, CloseMessageLeavesAFloatingBarAlone) {
  AddButtons(m_bar.get(), 100, 2);
  ASSERT_TRUE(m_bar->SetPosition(ktpBarFloating));
  // Windows' default handling of WM_CLOSE destroys the window, so the bar has to swallow the
  // message itself. SendMessage returns only after it was handled, which lets the checks follow
  // directly.
  m_bar->SendMessage(WM_CLOSE);
  ASSERT_TRUE(::IsWindow(m_bar->GetSafeHwnd()));
  EXPECT_TRUE(::IsWindowVisible(m_bar->m_hWnd));
  EXPECT_TRUE(m_bar->IsVisible());
}

TEST_F(ToolBarBarTest, FloatingBarPlacedFirstTimeIsPulledIntoTheWorkArea) {
  AddButtons(m_bar.get(), 100, 5);
  ASSERT_TRUE(m_bar->CreateToolBarWindow(&m_site, TRUE));
  // The position is written straight into the member, not set through SetPosition, so the bar
  // becomes floating without being placed and the layout call below does the first placement.
  m_bar->m_barPosition = ktpBarFloating;
  const CRect rcWork = KTPMultiMonitor()->GetWorkArea(CPoint(10, 10));
  // Never placed yet (an empty rectangle), with its corner near the bottom right.
  m_bar->SetWindowPos(nullptr, rcWork.right - 5, rcWork.bottom - 5, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  // The layout gives the empty window its size. Starting 5 pixels from the right and bottom edges,
  // a bar with five buttons would stick out on both sides unless it is moved.
  m_bar->OnRecalcLayout();
  CRect rc;
  m_bar->GetWindowRect(&rc);
  EXPECT_FALSE(rc.IsRectEmpty());
  EXPECT_LE(rc.right, rcWork.right);
  EXPECT_LE(rc.bottom, rcWork.bottom);
  EXPECT_GE(rc.top, rcWork.top);

  // Placed once, a later layout keeps its corner.
  const CPoint ptPlaced = rc.TopLeft();
  // The rectangle is no longer empty, so this layout counts as a later one and must not move the
  // bar.
  m_bar->OnRecalcLayout();
  m_bar->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), ptPlaced);
}

// The first two rows differ only in the answer. The last three each spoil one condition and keep
// IDOK as the answer, so a question asked by mistake would show both in the count and in the
// restored controls.
TEST_F(ToolBarBarTest, ResetAsksAndRestoresOnlyBuiltInCustomisableBarsWithAnId) {
  struct Case {
    const char* name;
    BOOL bBuiltIn;
    UINT nBarID;
    BOOL bCustomizable;
    int nAnswer;
    size_t nQuestions;
    bool bRestored;
  } cases[] = {
      {"ok restores", TRUE, 7, TRUE, IDOK, 1, true},
      {"cancel changes nothing", TRUE, 7, TRUE, IDCANCEL, 1, false},
      {"not built in", FALSE, 7, TRUE, IDOK, 0, false},
      {"bar id 0", TRUE, 0, TRUE, IDOK, 0, false},
      {"not customisable", TRUE, 7, FALSE, IDOK, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held<CKTPToolBar> bar(new CKTPToolBar());
    bar->SetTitle(L"Edit");
    AddButtons(bar.get(), 1, 3);
    // This records 1 2 3 as the originals and must come before the changes below, which turn the
    // bar into 1 3 50.
    bar->GetControls()->CreateOriginalControls();
    bar->GetControls()->Remove(bar->GetControl(1));
    AddButtons(bar.get(), 50, 1);
    bar->m_bBuiltIn = c.bBuiltIn;
    bar->m_nBarID = c.nBarID;
    bar->m_bCustomizable = c.bCustomizable;
    ScriptedBox::s_types.clear();
    ScriptedBox::s_texts.clear();
    ScriptedBox::s_nAnswer = c.nAnswer;
    EXPECT_TRUE(bar->IsCustomized() || !c.bCustomizable);

    bar->Reset(TRUE);
    // This has to be an ASSERT, since the checks below index the recorded questions.
    ASSERT_EQ(ScriptedBox::s_types.size(), c.nQuestions);
    if (c.nQuestions) {
      EXPECT_EQ(ScriptedBox::s_types[0], static_cast<UINT>(MB_OKCANCEL | MB_ICONWARNING));
      // The toolkit's own text, with the bar's title in it.
      EXPECT_GE(ScriptedBox::s_texts[0].Find(L"'Edit'"), 1) << static_cast<LPCWSTR>(ScriptedBox::s_texts[0]);
    }
    // Restoring brings 2 back and also drops the added 50.
    EXPECT_EQ(Ids(bar->GetControls()), c.bRestored ? (std::vector<int>{1, 2, 3}) : (std::vector<int>{1, 3, 50}));
    if (c.bRestored) {
      EXPECT_FALSE(bar->IsCustomized());
    }
  }
}

TEST_F(ToolBarBarTest, MergeOfSavedStateFollowsTheAnswerWhenTheDefaultBarChanged) {
  struct Case {
    const char* name;
    bool bLoadedCustomised;
    BOOL bSilent;
    int nAnswer;
    int nBoxAnswer;
    size_t nQuestions;
    bool bApplied;
  } cases[] = {
      {"never customised: ignored", false, FALSE, 0, IDNO, 0, false},
      {"answer 7 applies silently", true, FALSE, IDNO, IDYES, 0, true},
      {"answer 6 keeps the default", true, FALSE, IDYES, IDNO, 0, false},
      {"silent, other answer: not applied", true, TRUE, 0, IDNO, 0, false},
      {"asked, user says no: applied", true, FALSE, 0, IDNO, 1, true},
      {"asked, user says yes: not applied", true, FALSE, 0, IDYES, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The program's bar now: 1 2 3 4 (its new default).
    Held<CKTPToolBar> bar(new CKTPToolBar());
    bar->SetTitle(L"Format");
    AddButtons(bar.get(), 1, 4);
    bar->GetControls()->CreateOriginalControls();
    // Saved state: default was 1 2 3; the user may have dropped 2.
    Held<CKTPToolBar> loaded(new CKTPToolBar());
    AddButtons(loaded.get(), 1, 3);
    loaded->GetControls()->CreateOriginalControls();
    // Without this removal the loaded bar equals its own originals and counts as not customised,
    // even though it lacks the program's new control 4.
    if (c.bLoadedCustomised) loaded->GetControls()->Remove(loaded->GetControl(1));

    ScriptedBox::s_types.clear();
    ScriptedBox::s_texts.clear();
    // In the rows that expect no question the box is scripted to give the opposite result, so a
    // bar that consulted it anyway would also end up with the wrong controls.
    ScriptedBox::s_nAnswer = c.nBoxAnswer;
    bar->MergeCustomizedState(loaded.get(), c.bSilent, c.nAnswer);
    ASSERT_EQ(ScriptedBox::s_types.size(), c.nQuestions);
    if (c.nQuestions) {
      EXPECT_EQ(ScriptedBox::s_types[0], static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
      // Find gives -1 when the title is missing and 0 when the text starts with it, so at least 1
      // demands the quoted title after some leading words.
      EXPECT_GE(ScriptedBox::s_texts[0].Find(L"'Format'"), 1) << static_cast<LPCWSTR>(ScriptedBox::s_texts[0]);
    }
    // Applying takes over the saved list as it is: the result is 1 3, and the program's new
    // control 4 is not added to it.
    EXPECT_EQ(Ids(bar->GetControls()), c.bApplied ? (std::vector<int>{1, 3}) : (std::vector<int>{1, 2, 3, 4}));
    // The program's originals stay the bar's originals either way.
    ASSERT_NE(bar->GetControls()->GetOriginalControls(), nullptr);
    EXPECT_EQ(Ids(bar->GetControls()->GetOriginalControls()), (std::vector<int>{1, 2, 3, 4}));
  }
}

TEST(ToolBarBarAloneTest, SizeParentTakesTheBarsStripOffThePlainFramesFreeRectangle) {
  Theme::Install();
  CRecordingSite site;
  ASSERT_TRUE(site.CreateSite());
  Held<CKTPToolBar> bar(new CKTPToolBar());
  // There is no owner here; the bar is tied directly to a plain window.
  bar->SetSiteWnd(&site);
  for (int nId = 1; nId <= 3; ++nId) ASSERT_NE(bar->GetControls()->Add(ktpControlButton, nId), nullptr);
  bar->m_barPosition = ktpBarTop;
  ASSERT_TRUE(bar->CreateToolBarWindow(&site, FALSE));
  EXPECT_TRUE(::GetWindowLongW(bar->m_hWnd, GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(::GetParent(bar->m_hWnd), site.m_hWnd);

  // Zeroed totals mean that whatever stands in sizeTotal after the message was put there by this
  // one bar.
  AFX_SIZEPARENTPARAMS layout{};
  layout.rect = CRect(0, 0, 300, 200);
  bar->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  const int nHeight = Theme::kButtonHeight + 2 * Theme::kBorder;
  // The bar takes its strip from the top: the free rectangle began at 0 and now begins at the
  // bar's height, one button row plus both borders.
  EXPECT_EQ(layout.rect.top, nHeight);
  EXPECT_EQ(layout.sizeTotal.cy, nHeight);
  EXPECT_GT(layout.sizeTotal.cx, 3 * Theme::kButtonWidth);

  // A hidden bar takes nothing.
  bar->SetVisible(FALSE);
  AFX_SIZEPARENTPARAMS hidden{};
  hidden.rect = CRect(0, 0, 300, 200);
  bar->SendMessage(WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&hidden));
  EXPECT_EQ(hidden.rect.top, 0);
  bar->DestroyWindow();
  bar.reset();
  site.DestroyWindow();
}

TEST(ToolBarBarAloneTest, CloneCarriesTheToolBarsOwnFlags) {
  Held<CKTPToolBar> bar(new CKTPToolBar());
  EXPECT_TRUE(bar->m_bCloseable);
  EXPECT_EQ(bar->GetFlags(), 0x3Fu);
  EXPECT_TRUE(CKTPCommandBar::IsToolBar(bar.get()));
  bar->m_bBuiltIn = FALSE;
  bar->m_bTearOff = TRUE;
  // The default was just seen to be TRUE, so a clone that merely ran the constructor would fail
  // the check on this flag.
  bar->m_bCloseable = FALSE;
  bar->GetControls()->Add(ktpControlButton, 5);
  Held<CKTPCommandBar> clone(bar->Clone(TRUE));
  // Clone is typed as returning the base class, so the cast proves that the copy is a real tool
  // bar with its own flags.
  auto* pClone = DYNAMIC_DOWNCAST(CKTPToolBar, clone.get());
  ASSERT_NE(pClone, nullptr);
  EXPECT_FALSE(pClone->m_bBuiltIn);
  EXPECT_TRUE(pClone->m_bTearOff);
  EXPECT_FALSE(pClone->m_bCloseable);
  EXPECT_EQ(pClone->GetControlCount(), 1);
}

TEST_F(ToolBarBarTest, CustomiseEntryTogglesItsControlAndResetsItsBar) {
  AddButtons(m_bar.get(), 10, 2);
  // Resetting needs an id other than 0; with 0 the reset entry at the end would neither ask nor
  // restore.
  m_bar->m_nBarID = 3;
  m_bar->GetControls()->CreateOriginalControls();
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(m_owner.get()));
  ASSERT_NE(popup, nullptr);
  auto* pEntry = static_cast<CControlButtonCustomize*>(popup->GetControls()->Add(new CControlButtonCustomize, 0));
  CKTPControl* pTarget = m_bar->GetControl(1);
  pEntry->SetControl(pTarget);

  struct Step {
    DWORD dwHidden;
    int nChecked;
  } steps[] = {{ktpHideCustomize, 0}, {0, 1}};
  // The first run sets the hide flag and clears the check mark, the second undoes both, so the
  // mark always follows the control's state.
  for (const Step& step : steps) {
    pEntry->OnExecute();
    EXPECT_EQ(pTarget->GetHideFlags() & ktpHideCustomize, step.dwHidden);
    EXPECT_EQ(pEntry->GetChecked(), step.nChecked);
  }
  EXPECT_TRUE(m_owner->IsLayoutChanged());

  // The reset entry asks first; Cancel keeps the customised bar.
  pTarget->SetHideFlags(ktpHideCustomize);
  m_bar->GetControls()->Remove(m_bar->GetControl(0));
  // The entry stood for a control until now. Clearing that and giving it a bar turns the same
  // object into a reset entry.
  pEntry->SetControl(nullptr);
  pEntry->SetToolBar(m_bar.get());
  ScriptedBox::s_nAnswer = IDCANCEL;
  pEntry->OnExecute();
  EXPECT_EQ(Ids(m_bar->GetControls()), (std::vector<int>{11}));
  ScriptedBox::s_nAnswer = IDOK;
  pEntry->OnExecute();
  EXPECT_EQ(Ids(m_bar->GetControls()), (std::vector<int>{10, 11}));
  // One question per run of the reset entry. The two toggles before asked nothing, or the count
  // would be higher.
  EXPECT_EQ(ScriptedBox::s_types.size(), 2u);
}

// A customise entry copied with its popup, cloned into a list or cloned
// alone is an entry again and stands for the same control, which it keeps
// alive after the bar dropped it.
TEST_F(ToolBarBarTest, CopiesOfACustomiseEntryStandForTheSameControl) {
  AddButtons(m_bar.get(), 10, 1);
  CKTPControl* pTarget = m_bar->GetControl(0);
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(m_owner.get()));
  auto* pEntry = static_cast<CControlButtonCustomize*>(popup->GetControls()->Add(new CControlButtonCustomize, 0));
  pEntry->SetControl(pTarget);
  pEntry->SetCaption(L"Ten");

  Held<CKTPCommandBar> copy(popup->Clone(FALSE));
  CKTPControls list;
  Held<CKTPControl> clone(pEntry->Clone());
  // Three ways of copying are covered: with the whole popup, into a separate list, and alone.
  CKTPControl* copies[] = {copy->GetControl(0), list.AddClone(pEntry), clone.get()};
  // The bar drops the control and then the popup with the original entry goes, so from here on the
  // copies are what keeps pTarget valid.
  m_bar->GetControls()->Remove(pTarget);
  popup.reset();
  for (CKTPControl* pCopy : copies) {
    auto* pCopied = DYNAMIC_DOWNCAST(CControlButtonCustomize, pCopy);
    ASSERT_NE(pCopied, nullptr);
    EXPECT_EQ(pCopied->GetControl(), pTarget);
    EXPECT_EQ(CString(pCopied->GetCaption()), CString(L"Ten"));
    // All copies act on one control, so each starts from the state the previous one left: hidden,
    // shown, hidden again. Hence the test for a change and not for a fixed value.
    const DWORD dwBefore = pTarget->GetHideFlags() & ktpHideCustomize;
    pCopied->OnExecute();
    EXPECT_NE(pTarget->GetHideFlags() & ktpHideCustomize, dwBefore);
  }
  list.RemoveAll();
}

// The expand popup of a docked bar ends with the customise list: an entry
// per control the user may show or hide (checked while shown, grouped as on
// the bar), then the reset entry of a built-in bar. Choosing an entry hides
// its control. The list is offered while the options keep the expand button
// shown, or when the owner asks for it.
TEST_F(ToolBarBarTest, ExpandPopupOffersTheCustomiseList) {
  AddButtons(m_bar.get(), 100, 3);
  CKTPControl* buttons[] = {m_bar->GetControl(0), m_bar->GetControl(1), m_bar->GetControl(2)};
  buttons[1]->SetBeginGroup(TRUE);
  buttons[1]->SetCaption(L"&Open");
  // The third button is hidden by the user's choice, not for lack of room, so it must still appear
  // in the list, unchecked.
  buttons[2]->SetHideFlags(ktpHideCustomize);
  m_bar->m_nBarID = 7;
  m_bar->m_barPosition = ktpBarTop;
  DWORD dwMode = LM_COMMIT | LM_HORZ | LM_HORZDOCK | KTP_LM_HIDEWRAP;
  m_bar->CalcDockingLayout(1000, dwMode, 0);
  auto* pExpand = static_cast<CKTPToolBar::CControlButtonExpand*>(m_bar->GetControls()->FindControl(KTP_ID_TOOLBAR_EXPAND));
  ASSERT_NE(pExpand, nullptr);

  // The list does not keep its bar alive (the bar owns the list).
  m_bar->InternalAddRef();
  // Adding and releasing a reference is a way to read the count: a count of 2 goes to 3 and back,
  // and the release returns 2. The same pair after opening the popup must give the same number.
  const DWORD nBarRefs = m_bar->InternalRelease();
  pExpand->OnSetPopup(TRUE);
  m_bar->InternalAddRef();
  EXPECT_EQ(m_bar->InternalRelease(), nBarRefs);
  CKTPCommandBar* pPopup = pExpand->m_pCommandBar;
  ASSERT_NE(pPopup, nullptr);
  ASSERT_EQ(pPopup->GetControlCount(), 1) << "nothing hidden for room: the list alone";
  auto* pList = DYNAMIC_DOWNCAST(CKTPControlPopup, pPopup->GetControl(0));
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->GetID(), KTP_ID_TOOLBAR_CUSTOMIZELIST);
  EXPECT_TRUE(pList->IsTemporary());
  // With no hidden controls before it the list is the first entry and needs no separator; after
  // hidden controls it does begin a group.
  EXPECT_FALSE(pList->GetBeginGroup());
  EXPECT_TRUE(pList->GetFlags() & ktpFlagManualUpdate);
  EXPECT_EQ(CString(pList->GetCaption()), CString(L"&Add or Remove Buttons"));
  CKTPCommandBar* pListBar = pList->GetCommandBar();
  ASSERT_NE(pListBar, nullptr);
  EXPECT_EQ(pListBar->GetCommandBars(), m_owner.get());

  const struct {
    BOOL bChecked;
    BOOL bGroup;
    LPCWSTR lpszCaption;
  } rows[] = {{TRUE, FALSE, L""}, {TRUE, TRUE, L"&Open"}, {FALSE, FALSE, L""}};
  // Three entries for the buttons and the reset entry last.
  ASSERT_EQ(pListBar->GetControlCount(), 4);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* pEntry = DYNAMIC_DOWNCAST(CControlButtonCustomize, pListBar->GetControl(i));
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->GetControl(), buttons[i]);
    EXPECT_EQ(pEntry->GetChecked(), rows[i].bChecked);
    EXPECT_EQ(pEntry->GetBeginGroup(), rows[i].bGroup);
    EXPECT_EQ(CString(pEntry->GetCaption()), CString(rows[i].lpszCaption));
    EXPECT_TRUE(pEntry->IsTemporary());
    // The popup stays open after a click, so several buttons can be switched in one go.
    EXPECT_FALSE(pEntry->GetCloseSubMenuOnClick());
  }
  auto* pReset = DYNAMIC_DOWNCAST(CControlButtonCustomize, pListBar->GetControl(3));
  ASSERT_NE(pReset, nullptr);
  EXPECT_EQ(pReset->GetToolBar(), m_bar.get());
  EXPECT_EQ(pReset->GetControl(), nullptr);
  EXPECT_TRUE(pReset->GetBeginGroup());
  EXPECT_EQ(CString(pReset->GetCaption()), CString(L"&Reset Toolbar"));

  pListBar->GetControl(0)->OnExecute();
  EXPECT_TRUE(buttons[0]->GetHideFlags() & ktpHideCustomize);
  EXPECT_FALSE(pListBar->GetControl(0)->GetChecked());
  pExpand->OnSetPopup(FALSE);

  // Either setting alone is enough for the list to be offered, and with neither the popup opens
  // empty.
  const struct {
    BOOL bAlwaysShown;
    BOOL bOwnersList;
    int nControls;
  } offers[] = {{FALSE, FALSE, 0}, {FALSE, TRUE, 1}, {TRUE, FALSE, 1}};
  for (const auto& offer : offers) {
    m_owner->GetCommandBarsOptions()->bShowExpandButtonAlways = offer.bAlwaysShown;
    m_owner->m_bCustomizeList = offer.bOwnersList;
    // The popup is opened anew for each row, since its contents are decided when it opens.
    pExpand->OnSetPopup(TRUE);
    EXPECT_EQ(pExpand->m_pCommandBar->GetControlCount(), offer.nControls);
    pExpand->OnSetPopup(FALSE);
  }
}

// A floating bar of a right-to-left owner is mirrored, although its window
// is made floating, without a mirrored parent to inherit from.
TEST_F(ToolBarBarTest, FloatingBarOfARightToLeftOwnerIsMirrored) {
  for (BOOL bRightToLeft : {FALSE, TRUE}) {
    SCOPED_TRACE(bRightToLeft);
    Held<CKTPToolBar> bar(new CKTPToolBar());
    m_owner->AddToolBar(bar.get());
    // The direction is set before the bar is floated, because the window made by that call has to
    // come out mirrored or not.
    m_owner->SetLayoutRTL(bRightToLeft);
    ASSERT_TRUE(m_owner->FloatCommandBar(bar.get()));
    ASSERT_TRUE(bar->GetSafeHwnd());
    EXPECT_EQ((::GetWindowLongW(bar->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, bRightToLeft != FALSE);
    EXPECT_EQ(bar->IsLayoutRTL(), bRightToLeft);
    // The bar leaves the owner before its holder goes out of scope at the end of the pass.
    m_owner->Remove(bar.get());
  }
}

// While the keyboard works in a floating mini frame of the bar's active
// frame, a click on a docked bar does not take the activation from it; with
// the focus in the frame itself the bar answers as any window.
TEST_F(ToolBarBarTest, ClickOnADockedBarLeavesTheFocusInAMiniFrame) {
  // The site has to be visible, since Windows gives neither the foreground nor useful keyboard
  // input to a hidden window.
  m_site.ShowWindow(SW_SHOW);
  m_bar->m_barPosition = ktpBarTop;
  ASSERT_TRUE(m_bar->CreateToolBarWindow(&m_site, FALSE));
  CEdit siteEdit;
  ASSERT_TRUE(siteEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 100, 60), &m_site, 1));
  CMiniFrameWnd mini;
  // The site is passed as the parent, which is what makes this mini frame one of the bar's own
  // frame.
  ASSERT_TRUE(mini.CreateEx(0, nullptr, L"palette", WS_VISIBLE, CRect(500, 100, 700, 200), &m_site));
  CEdit miniEdit;
  ASSERT_TRUE(miniEdit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &mini, 1));
  // WM_MOUSEACTIVATE carries the hit-test code in the low word and the mouse message in the high
  // word.
  const LPARAM lClick = MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN);

  ::SetForegroundWindow(mini.GetSafeHwnd());
  miniEdit.SetFocus();
  // The reply depends on where the focus really is, so the test stops here if Windows refused to
  // move it.
  ASSERT_EQ(::GetFocus(), miniEdit.GetSafeHwnd());
  EXPECT_EQ(m_bar->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_site.GetSafeHwnd()), lClick),
            MA_NOACTIVATE);

  ::SetForegroundWindow(m_site.GetSafeHwnd());
  siteEdit.SetFocus();
  ASSERT_EQ(::GetFocus(), siteEdit.GetSafeHwnd());
  // The same message goes to the same bar; only the focus has moved from the mini frame to the
  // site, so that alone accounts for the different answer.
  EXPECT_NE(m_bar->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_site.GetSafeHwnd()), lClick),
            MA_NOACTIVATE);
  mini.DestroyWindow();
  m_bar->DestroyWindow();
}

}  // namespace
