// The selected control's status text and help id, and the help hit test.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"

using namespace commandbar_test;

namespace {

// Checks what a bar tells its parent window when a control is selected or left, and what it
// answers to WM_HELPHITTEST. Each test puts a bar under a recording site, adds buttons, triggers
// one call or message and then reads the site's entries, the bar's status index, the owner's help
// id or the returned value. The status rows run through one loop that builds a new site, owner and
// bar for each. The removal test instead has the site change the bar in the middle of the
// notification.
constexpr WPARAM kControl = 1;  // stands for "wParam is the control"

// One expected message. The control's address is unknown when the table is built, so wParam holds
// kControl and the loop swaps in the real pointer; a null text is not compared.
struct Sent {
  UINT nMessage;
  WPARAM wParam;
  const wchar_t* text;
};

struct StatusCase {
  const char* name;
  int nOwner;            // 0 none, 1 owner showing status text, 2 owner not showing it
  const wchar_t* description;
  int nStatusIndex;      // the bar's last status index before (0 = the control's own index)
  // Not a plain flag: one row passes 2, which must act like 1.
  int bSelected;
  Sent sent[2];
  int nSent;
  int nHelpId;           // the owner's help id slot afterwards (owners only)
  // Follows the same convention as nStatusIndex: 0 stands for the control's own index, while -1 is
  // compared as it is.
  int nStatusAfter;
};

// An empty description pops the message just as deselecting does. An owner that hides status text
// stops the text only: the help id slot still becomes 77.
const StatusCase kStatus[] = {
    {"selected, no owner", 0, L"Opens a file", -1, 1,
     {{KTP_WM_CONTROLSELECTED, kControl, nullptr}, {WM_SETMESSAGESTRING, 0, L"Opens a file"}}, 2, 0, -1},
    {"deselected, no owner", 0, L"Opens a file", -1, 0,
     {{KTP_WM_CONTROLSELECTED, 0, nullptr}, {WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, nullptr}}, 2, 0, -1},
    {"selected without a description", 0, L"", -1, 1,
     {{KTP_WM_CONTROLSELECTED, kControl, nullptr}, {WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, nullptr}}, 2, 0, -1},
    {"selected, owner shows status text", 1, L"Saves", -1, 2,
     {{KTP_WM_CONTROLSELECTED, kControl, nullptr}, {WM_SETMESSAGESTRING, 0, L"Saves"}}, 2, 77, -1},
    {"deselected, owner shows status text", 1, L"Saves", -1, 0,
     {{KTP_WM_CONTROLSELECTED, 0, nullptr}, {WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, nullptr}}, 2, 0, -1},
    {"selected, owner hides status text", 2, L"Saves", -1, 1, {{KTP_WM_CONTROLSELECTED, kControl, nullptr}}, 1, 77,
     -1},
    // Just executed by the press loop: its text is already shown.
    {"selected again after executing", 0, L"Opens a file", 0, 1, {{KTP_WM_CONTROLSELECTED, kControl, nullptr}}, 1,
     0, 0},
    {"left after executing", 0, L"Opens a file", 0, 0, {{KTP_WM_CONTROLSELECTED, 0, nullptr}}, 1, 0, -1},
};

TEST(CommandBarMessages, SelectionSendsTheDescriptionToTheStatusBar) {
  for (const StatusCase& c : kStatus) {
    SCOPED_TRACE(c.name);
    CRecordingSite site;
    site.m_watched = {KTP_WM_CONTROLSELECTED, WM_SETMESSAGESTRING, WM_POPMESSAGESTRING};
    ASSERT_TRUE(site.CreateSite());
    Held<CKTPCommandBars> owner(new CKTPCommandBars());
    owner->SetSite(&site);
    owner->GetCommandBarsOptions()->bShowStatusBarText = c.nOwner == 1;
    // No row expects -5, so finding 77 or 0 later proves that the call wrote the slot.
    owner->m_nHelpId = -5;
    Held<CTestBar> bar(new CTestBar());
    if (c.nOwner) bar->SetCommandBars(owner.get());
    ASSERT_TRUE(bar->CreateChild(&site));
    // Puts the tested control at index 1, so its real index differs from the table's placeholder
    // 0.
    bar->GetControls()->Add(ktpControlButton, 10);
    CKTPControl* pControl = bar->GetControls()->Add(ktpControlButton, 11);
    ASSERT_NE(pControl, nullptr);
    pControl->m_strDescriptionText = c.description;
    pControl->m_nHelpId = 77;
    // For "left after executing" the 0 becomes index 1 here; the call must then send no pop and
    // reset the index to -1.
    bar->m_nStatusIndex = c.nStatusIndex == 0 ? pControl->GetIndex() : c.nStatusIndex;

    bar->OnControlSelected(c.bSelected, pControl);

    // Must be an assertion that ends the test, because the loop below indexes m_entries up to
    // nSent.
    ASSERT_EQ(static_cast<int>(site.m_entries.size()), c.nSent);
    for (int i = 0; i < c.nSent; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(site.m_entries[i].nMessage, c.sent[i].nMessage);
      const WPARAM wExpected =
          c.sent[i].wParam == kControl ? reinterpret_cast<WPARAM>(pControl) : c.sent[i].wParam;
      EXPECT_EQ(site.m_entries[i].wParam, wExpected);
      if (c.sent[i].text) EXPECT_EQ(site.m_entries[i].strText, CString(c.sent[i].text));
    }
    if (c.nOwner) EXPECT_EQ(owner->m_nHelpId, c.nHelpId);
    const int nStatusAfter = c.nStatusAfter == 0 ? pControl->GetIndex() : c.nStatusAfter;
    EXPECT_EQ(bar->m_nStatusIndex, nStatusAfter);

    bar->DestroyWindow();
    site.DestroyWindow();
  }
}

// A site that takes the selected control off its bar as soon as it hears
// of the selection.
class CRemovingSite : public CRecordingSite {
 public:
  CKTPCommandBar* m_pBar = nullptr;

 protected:
  // Removes the control before the base class handles the message, so a button that died inside
  // Remove would report a count without this notification.
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == KTP_WM_CONTROLSELECTED && wParam && m_pBar)
      m_pBar->GetControls()->Remove(reinterpret_cast<CKTPControl*>(wParam));
    return CRecordingSite::WindowProc(nMessage, wParam, lParam);
  }
};

// Records how many of the site's messages had come when it went.
class CWatchedButton : public CKTPControlButton {
 public:
  // Both pointers must stay valid until the button is destroyed; if either is null, nothing is
  // written.
  ~CWatchedButton() override {
    if (m_pnSentAtEnd && m_pSite) *m_pnSentAtEnd = static_cast<int>(m_pSite->m_entries.size());
  }
  int* m_pnSentAtEnd = nullptr;
  CRecordingSite* m_pSite = nullptr;
};

// The site's handler of the selection takes the control off the bar: the
// control lives until its description reached the status bar.
TEST(CommandBarMessages, AControlTakenOffByTheSitesSelectionHandlerLivesUntilTheStatusText) {
  CRemovingSite site;
  site.m_watched = {KTP_WM_CONTROLSELECTED, WM_SETMESSAGESTRING, WM_POPMESSAGESTRING};
  ASSERT_TRUE(site.CreateSite());
  Held<CTestBar> bar(new CTestBar());
  ASSERT_TRUE(bar->CreateChild(&site));
  site.m_pBar = bar.get();
  bar->GetControls()->Add(ktpControlButton, 10);
  auto* pControl = new CWatchedButton;
  // The test takes no reference of its own, so after the removal only the bar's hold keeps the
  // button alive.
  bar->GetControls()->Add(pControl, 11);
  pControl->m_strDescriptionText = L"Opens a file";
  // No entry count can be -1, so a button that is never destroyed fails the comparison too.
  int nSentAtEnd = -1;
  pControl->m_pnSentAtEnd = &nSentAtEnd;
  pControl->m_pSite = &site;

  // pControl may be dangling after this call, so the checks below read only the counter, the site
  // and the bar.
  bar->SetSelected(1, 0);

  EXPECT_EQ(nSentAtEnd, static_cast<int>(site.m_entries.size())) << "the control went before the bar was done";
  bool bStatusSent = false;
  for (const CRecordingSite::Entry& entry : site.m_entries)
    bStatusSent = bStatusSent || (entry.nMessage == WM_SETMESSAGESTRING && entry.strText == L"Opens a file");
  EXPECT_TRUE(bStatusSent);
  EXPECT_EQ(bar->GetControlCount(), 1);
  bar->KillTimer(112223);
  bar->DestroyWindow();
  site.DestroyWindow();
}

// The buttons span x 0-30, 30-60 and 60-90, so x = 35 hits the linked one and x = 200 hits none. A
// control answers 0x10000 plus an id, as in 0x10000 + 42 = 0x1002A; empty space answers 0x50000
// plus the bar's id, or plain 0 when that id is 0.
TEST(CommandBarMessages, HelpHitTestAnswersTheControlsHelpIdOrTheBarsDialogId) {
  CRecordingSite site;
  ASSERT_TRUE(site.CreateSite());
  Held<CKTPCommandBars> owner(new CKTPCommandBars());
  owner->EnableActions();

  struct Case {
    const char* name;
    UINT nBarId;
    CPoint point;
    LRESULT nExpected;
  } const kCases[] = {
      {"own help id", 0, {5, 5}, 0x10000 + 42},
      {"action's help id missing: the action's id", 0, {35, 5}, 0x10000 + 400},
      {"the control's id", 0, {65, 5}, 0x10000 + 57},
      {"empty space, dialog id 0", 0, {200, 5}, 0},
      {"empty space, dialog id 77", 77, {200, 5}, 0x50000 + 77},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Held<CTestBar> bar(new CTestBar());
    bar->SetCommandBars(owner.get());
    ASSERT_TRUE(bar->CreateChild(&site, c.nBarId));
    CKTPControl* pOwn = bar->GetControls()->Add(ktpControlButton, 56);
    CKTPControl* pLinked = bar->GetControls()->Add(ktpControlButton, 400);
    CKTPControl* pPlain = bar->GetControls()->Add(ktpControlButton, 57);
    ASSERT_TRUE(pOwn && pLinked && pPlain);
    // Differs from the control's id 56, so the answer shows which of the two was used.
    pOwn->m_nHelpId = 42;
    pLinked->SetAction(owner->CreateAction(400));
    ASSERT_NE(pLinked->GetAction(), nullptr);
    // Set after SetAction, so that 400 can now come only from the action.
    pLinked->m_nId = 401;  // the action's id answers, not the control's
    pOwn->SetRect(CRect(0, 0, 30, 22));
    pLinked->SetRect(CRect(30, 0, 60, 22));
    pPlain->SetRect(CRect(60, 0, 90, 22));

    EXPECT_EQ(bar->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.nExpected);
    bar->DestroyWindow();
  }
  site.DestroyWindow();
}

}  // namespace
