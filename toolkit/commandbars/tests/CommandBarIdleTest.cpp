// The idle update in a real frame: control states from the frame's update
// handlers, manual-update controls, the root's no-update flag, document
// template hiding, and the redraw deferred by the redraw lock.
#include <gtest/gtest.h>

#include "CommandBarTestBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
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

// A hidden bar window has nothing to show: it is not updated.
TEST_F(CommandBarIdleTest, AHiddenBarIsNotUpdated) {
  AddThirtyControls(m_bar.get());
  m_bar->ShowWindow(SW_HIDE);
  m_bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_TRUE(m_bar->GetControls()->FindControl(102)->GetEnabled());
}

}  // namespace
