// The idle update in a real frame: control states from the frame's update
// handlers, manual-update controls, the root's no-update flag, document
// template hiding, and the redraw deferred by the redraw lock.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include <vector>

#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControls.h"

using namespace commandbar_test;

namespace {

constexpr int kFirstId = 100;
constexpr int kLastId = 127;      // 28 commands with a handler
constexpr int kUnhandledId = 200;  // and two without: 200, 201
constexpr int kRenamedId = 127;

// Enabled unless the id is a multiple of 3, checked when it is odd; one
// command also renames its controls.
class CIdleFrame : public CFrameWnd {
 public:
  int m_nUpdates = 0;

 protected:
  void OnUpdateCommand(CCmdUI* pCmdUI) {
    ++m_nUpdates;
    pCmdUI->Enable(pCmdUI->m_nID % 3 != 0);
    pCmdUI->SetCheck(pCmdUI->m_nID % 2);
  }
  void OnUpdateRenamed(CCmdUI* pCmdUI) {
    OnUpdateCommand(pCmdUI);
    pCmdUI->SetText(L"Renamed");
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(kRenamedId, &CIdleFrame::OnUpdateRenamed)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstId, kLastId - 1, &CIdleFrame::OnUpdateCommand)
END_MESSAGE_MAP()

class CommandBarIdleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = new CIdleFrame();
    ASSERT_TRUE(m_pFrame->Create(nullptr, L"Idle", WS_OVERLAPPEDWINDOW));
    m_pFrame->ShowWindow(SW_SHOWNA);  // bars redraw only when they can be seen
    m_bar.reset(new CTestBar());
    ASSERT_TRUE(m_bar->CreateChild(m_pFrame));
  }
  void TearDown() override {
    m_bar.reset();
    if (m_pFrame) m_pFrame->DestroyWindow();  // the frame deletes itself
    PumpMessages();
  }

  // The 30 controls, all enabled and unchecked, with the ids in order.
  void AddThirtyControls(CKTPCommandBar* pBar) {
    for (int nId = kFirstId; nId <= kLastId; ++nId) ASSERT_NE(pBar->GetControls()->Add(ktpControlButton, nId), nullptr);
    ASSERT_NE(pBar->GetControls()->Add(ktpControlButton, kUnhandledId), nullptr);
    ASSERT_NE(pBar->GetControls()->Add(ktpControlButton, kUnhandledId + 1), nullptr);
    ASSERT_EQ(pBar->GetControlCount(), 30);
  }

  CIdleFrame* m_pFrame = nullptr;
  Held<CTestBar> m_bar;
};

TEST_F(CommandBarIdleTest, OneIdleMessageSetsEveryControlFromTheFrameHandlers) {
  // Manual-update controls keep what the program set, whatever the handler says.
  const int kManual[] = {105, 117};
  struct OwnerCase {
    const char* name;
    BOOL bOwner;  // an owner asks to disable commands without a handler
  } const kCases[] = {{"no owner", FALSE}, {"owner", TRUE}};

  for (const OwnerCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Held<CTestBar> bar(new CTestBar());
    Held<CKTPCommandBars> owner(new CKTPCommandBars());
    owner->SetSite(m_pFrame);
    if (c.bOwner) bar->SetCommandBars(owner.get());
    ASSERT_TRUE(bar->CreateChild(m_pFrame));
    AddThirtyControls(bar.get());
    for (int nId : kManual) {
      CKTPControl* pControl = bar->GetControls()->FindControl(nId);
      ASSERT_NE(pControl, nullptr);
      pControl->SetFlags(pControl->GetFlags() | ktpFlagManualUpdate);
    }

    m_pFrame->m_nUpdates = 0;
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);

    for (int i = 0; i < bar->GetControlCount(); ++i) {
      CKTPControl* pControl = bar->GetControl(i);
      const int nId = pControl->GetID();
      SCOPED_TRACE(nId);
      const BOOL bManual = nId == kManual[0] || nId == kManual[1];
      BOOL bEnabled = TRUE;
      int nChecked = 0;
      if (nId >= kUnhandledId) {
        bEnabled = !c.bOwner;
      } else if (!bManual) {
        bEnabled = nId % 3 != 0;
        nChecked = nId % 2;
      }
      EXPECT_EQ(pControl->GetEnabled(), bEnabled);
      EXPECT_EQ(pControl->GetChecked(), nChecked);
      EXPECT_EQ(pControl->GetCaption() == L"Renamed", nId == kRenamedId);
    }
    EXPECT_EQ(m_pFrame->m_nUpdates, 28 - 2);
    bar->DestroyWindow();
  }
}

TEST_F(CommandBarIdleTest, TheRootsNoUpdateFlagLeavesThePopupChainAlone) {
  struct Case {
    BOOL bNoUpdate;
    BOOL bUpdated;
  } const kCases[] = {{FALSE, TRUE}, {TRUE, FALSE}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bNoUpdate);
    Held<CTestBar> root(new CTestBar());
    Held<CTestBar> popup(new CTestBar());
    root->m_bNoUpdate = c.bNoUpdate;
    root->SetSiteWnd(m_pFrame);  // the chain's notifications go to the frame
    popup->m_pParentBar = root.get();
    ASSERT_TRUE(popup->CreateChild(m_pFrame));
    AddThirtyControls(popup.get());

    popup->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CKTPControl* pThree = popup->GetControls()->FindControl(102);  // disabled and unchecked by its handler
    CKTPControl* pOdd = popup->GetControls()->FindControl(103);    // enabled and checked
    EXPECT_EQ(pThree->GetEnabled(), !c.bUpdated);
    EXPECT_EQ(pOdd->GetChecked(), c.bUpdated ? 1 : 0);
    popup->DestroyWindow();
  }
}

TEST_F(CommandBarIdleTest, DocumentTemplatesShowAndHideByAssignedAndExcludedSets) {
  Held<CTestOwner> owner(new CTestOwner());
  owner->SetSite(m_pFrame);
  m_bar->SetCommandBars(owner.get());
  struct Sets {
    int assigned[2];
    int excluded[2];
  } const kControls[] = {
      {{7, 0}, {0, 0}},  // A: only with 7
      {{8, 0}, {0, 0}},  // B: only with 8
      {{0, 0}, {7, 0}},  // C: not with 7
      {{7, 8}, {7, 0}},  // D: the excluded set wins
      {{0, 0}, {0, 0}},  // E: always
  };
  for (int i = 0; i < 5; ++i) {
    CKTPControl* pControl = m_bar->GetControls()->Add(ktpControlButton, 300 + i);
    ASSERT_NE(pControl, nullptr);
    for (int n : kControls[i].assigned)
      if (n) pControl->m_mapDocTemplatesAssigned.SetAt(n, 0);
    for (int n : kControls[i].excluded)
      if (n) pControl->m_mapDocTemplatesExcluded.SetAt(n, 0);
  }

  struct Step {
    int nTemplate;
    BOOL bHidden[5];
    int nLayouts;  // re-layouts so far
  } const kSteps[] = {
      {7, {FALSE, TRUE, TRUE, TRUE, FALSE}, 1},
      {7, {FALSE, TRUE, TRUE, TRUE, FALSE}, 1},  // nothing changed: no re-layout
      {8, {TRUE, FALSE, FALSE, FALSE, FALSE}, 2},
      {0, {TRUE, FALSE, FALSE, FALSE, FALSE}, 2},  // no active template: left as they are
      {7, {FALSE, TRUE, TRUE, TRUE, FALSE}, 3},    // A comes back
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.nTemplate);
    owner->m_nTemplate = step.nTemplate;
    m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ((m_bar->GetControl(i)->GetHideFlags() & ktpHideDocTemplate) != 0, step.bHidden[i]) << i;
    EXPECT_EQ(m_bar->m_nRecalcLayouts, step.nLayouts);
  }
}

TEST_F(CommandBarIdleTest, ARedrawAskedUnderTheLockHappensOnceAtTheNextIdle) {
  CRecordingAnimation* pAnimation = InstallRecordingAnimation(m_bar.get());
  m_bar->LockRedraw();
  m_bar->Redraw(nullptr, TRUE);
  m_bar->Redraw(CRect(0, 0, 5, 5), TRUE);
  m_bar->Redraw(nullptr, FALSE);
  m_bar->UnlockRedraw();
  EXPECT_EQ(pAnimation->m_nRedraws, 0);
  EXPECT_TRUE(m_bar->GetIdleFlags() & KTP_IDLE_DELAYREDRAW);

  m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(pAnimation->m_nRedraws, 1);
  EXPECT_EQ(pAnimation->m_nWholeRedraws, 1);
  EXPECT_FALSE(m_bar->GetIdleFlags() & KTP_IDLE_DELAYREDRAW);

  m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(pAnimation->m_nRedraws, 1);
}

// A bar class that answers the update of its even controls itself and
// lets the frame answer the others.
class CReflectingBar : public CTestBar {
 public:
  int m_nAsked = 0;

 protected:
  void OnUpdateOwn(CCmdUI* pCmdUI) {
    ++m_nAsked;
    if (pCmdUI->m_nID % 2 == 0) {
      pCmdUI->Enable(FALSE);
      return;
    }
    pCmdUI->ContinueRouting();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingBar, CTestBar)
  ON_UPDATE_COMMAND_UI_REFLECT(&CReflectingBar::OnUpdateOwn)
END_MESSAGE_MAP()

// The bar's own map is asked first for every control; what it lets go the
// frame answers.
TEST_F(CommandBarIdleTest, TheBarsOwnMapAnswersBeforeTheFrame) {
  Held<CReflectingBar> bar(new CReflectingBar());
  ASSERT_TRUE(bar->CreateChild(m_pFrame));
  for (int nId : {100, 101, 102, 103}) ASSERT_NE(bar->GetControls()->Add(ktpControlButton, nId), nullptr);
  bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(bar->m_nAsked, 4);
  EXPECT_FALSE(bar->GetControls()->FindControl(100)->GetEnabled());
  EXPECT_TRUE(bar->GetControls()->FindControl(101)->GetEnabled()) << "the frame's handler";
  EXPECT_EQ(bar->GetControls()->FindControl(101)->GetChecked(), 1);
  EXPECT_FALSE(bar->GetControls()->FindControl(102)->GetEnabled());
  bar->DestroyWindow();
}

// The bar's child windows get their states too: one made in the bar, and
// one moved into it by a custom control.
TEST_F(CommandBarIdleTest, WindowsHostedInTheBarAreUpdatedToo) {
  CWnd made;
  ASSERT_TRUE(made.CreateEx(0, L"BUTTON", L"made", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20),
                            m_bar.get(), 105));
  m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(made.IsWindowEnabled()) << "105 is disabled by the frame's handler";
  made.DestroyWindow();

  Held<CTestBar> other(new CTestBar());
  ASSERT_TRUE(other->CreateChild(m_pFrame));
  CWnd moved;
  ASSERT_TRUE(moved.CreateEx(0, L"BUTTON", L"moved", WS_POPUP | BS_PUSHBUTTON, CRect(0, 0, 40, 20), nullptr, 0));
  ::SetWindowLongPtrW(moved.m_hWnd, GWLP_ID, 108);
  auto* pCustom = new CKTPControlCustom;
  other->GetControls()->Add(pCustom, 108);
  pCustom->SetControl(moved.m_hWnd);
  pCustom->SetRect(CRect(0, 0, 40, 20));
  ASSERT_EQ(::GetParent(moved.m_hWnd), other->m_hWnd);
  other->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_FALSE(moved.IsWindowEnabled()) << "108 is disabled by the frame's handler";
  moved.DestroyWindow();
  other->DestroyWindow();
}

// However a window comes into a bar, the idle update reaches it: made
// without telling its parent, or moved in by the program, into a bar that
// has been updated without windows before. A bar whose window went updates
// what comes later at once.
TEST_F(CommandBarIdleTest, WindowsThatCameInQuietlyAreUpdatedToo) {
  struct Case {
    const char* name;
    DWORD dwExStyle;  // made in the bar with this style, or
    BOOL bMovedIn;    // made on its own and moved in by SetParent
  };
  const Case cases[] = {
      {"made without notifying its parent", WS_EX_NOPARENTNOTIFY, FALSE},
      {"moved in by the program", 0, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Held<CTestBar> bar(new CTestBar());
    ASSERT_TRUE(bar->CreateChild(m_pFrame));
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // nothing hosted yet
    for (int nRound = 0; nRound < 2; ++nRound) {
      CWnd window;
      const DWORD dwStyle = (c.bMovedIn ? WS_POPUP : WS_CHILD) | WS_VISIBLE | BS_PUSHBUTTON;
      ASSERT_TRUE(window.CreateEx(c.dwExStyle, L"BUTTON", L"hosted", dwStyle, CRect(0, 0, 40, 20),
                                  c.bMovedIn ? nullptr : bar.get(), c.bMovedIn ? 0 : 105));
      if (c.bMovedIn) {
        ::SetWindowLongPtrW(window.m_hWnd, GWL_STYLE, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON);
        ::SetWindowLongPtrW(window.m_hWnd, GWLP_ID, 105);
        ::SetParent(window.m_hWnd, bar->m_hWnd);
      }
      ASSERT_EQ(::GetParent(window.m_hWnd), bar->m_hWnd);
      // The bar asks the system about its children now and then, not at
      // every update: the first window may wait that long.
      if (nRound == 0) ::Sleep(static_cast<DWORD>(CKTPCommandBar::kChildWindowCheckMs) + 50);
      bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      EXPECT_FALSE(window.IsWindowEnabled()) << "105 is disabled by the frame's handler (round " << nRound << ")";
      window.DestroyWindow();
      bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);  // nothing hosted now
    }
    bar->DestroyWindow();
  }
}

// A hidden bar window has nothing to show: it is not updated.
TEST_F(CommandBarIdleTest, AHiddenBarIsNotUpdated) {
  AddThirtyControls(m_bar.get());
  m_bar->ShowWindow(SW_HIDE);
  m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(m_bar->GetControls()->FindControl(102)->GetEnabled());
}

// A frame that answers the update of customise entries: it checks an entry
// whose control shows and disables the one whose control is 301.
class CCustomizeFrame : public CFrameWnd {
 public:
  struct Asked {
    UINT nID;
    CControlButtonCustomize* pEntry;
    CKTPControl* pControl;
  };
  std::vector<Asked> m_asked;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    if (nCode == KTP_CN_UPDATE_CUSTOMIZE_ENTRY) {
      auto* pRecord = static_cast<KTPCUSTOMIZEENTRYUPDATE*>(pExtra);
      m_asked.push_back({nID, pRecord->pEntry, pRecord->pControl});
      pRecord->pEntry->SetChecked(!(pRecord->pControl->GetHideFlags() & ktpHideCustomize));
      if (nID == 301) pRecord->pEntry->SetEnabled(FALSE);
      return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
};

// A customise entry without an id of its own takes its update over: the
// frame is asked once about the control it stands for, with the entry and
// that control, and its answer is what the entry shows. An entry with an
// id of its own is updated like any control.
TEST_F(CommandBarIdleTest, ACustomizeEntryIsUpdatedForTheControlItStandsFor) {
  auto* pFrame = new CCustomizeFrame();
  ASSERT_TRUE(pFrame->Create(nullptr, L"Customise", WS_OVERLAPPEDWINDOW));
  pFrame->ShowWindow(SW_SHOWNA);
  Held<CTestBar> shown(new CTestBar());
  CKTPControl* pShown = shown->GetControls()->Add(ktpControlButton, 300);
  CKTPControl* pHidden = shown->GetControls()->Add(ktpControlButton, 301);
  pHidden->SetHideFlags(ktpHideCustomize);
  Held<CTestBar> list(new CTestBar());
  ASSERT_TRUE(list->CreateChild(pFrame));
  CControlButtonCustomize* pEntries[3];
  for (CControlButtonCustomize*& pEntry : pEntries) {
    pEntry = new CControlButtonCustomize;
    list->GetControls()->Add(pEntry, 0);
  }
  pEntries[0]->SetControl(pShown);
  pEntries[1]->SetControl(pHidden);
  pEntries[2]->SetControl(pShown);
  pEntries[2]->SetID(400);  // an id of its own: no handler, left enabled

  list->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);

  ASSERT_EQ(pFrame->m_asked.size(), 2u);
  EXPECT_EQ(pFrame->m_asked[0].nID, 300u);
  EXPECT_EQ(pFrame->m_asked[0].pEntry, pEntries[0]);
  EXPECT_EQ(pFrame->m_asked[0].pControl, pShown);
  EXPECT_EQ(pFrame->m_asked[1].nID, 301u);
  EXPECT_EQ(pFrame->m_asked[1].pControl, pHidden);
  EXPECT_EQ(pEntries[0]->GetChecked(), 1);
  EXPECT_EQ(pEntries[1]->GetChecked(), 0);
  EXPECT_FALSE(pEntries[1]->GetEnabled());
  EXPECT_TRUE(pEntries[2]->GetEnabled());
  list->DestroyWindow();
  pFrame->DestroyWindow();
  PumpMessages();
}

}  // namespace
