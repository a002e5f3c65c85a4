// Executing a control: the toolkit notification, the routed notification
// and WM_COMMAND reach the site in that order, the first claim ends the
// chain; a bar that returns its command takes the id instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wnd/CmdUI.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/tests/testkit/CommandBarControlTestBars.h"

using cbcontrol_test::CCountingControl;
using cbcontrol_test::CRecordingBar;

namespace {

// A site window that writes down what reaches it: "N<id>" the toolkit
// notification, "R<id>" the routed notification, "C<id>" WM_COMMAND.
class CRecordingSite : public CWnd {
 public:
  // The window is destroyed while the object is still a CRecordingSite. By the time the base
  // destructor runs, messages sent during destruction would no longer reach the WindowProc below.
  // A site whose window was never created has a null m_hWnd and skips the call.
  ~CRecordingSite() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreateHidden() { return CreateEx(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Code, id and control are copied out during the call because the structure behind lParam
    // belongs to the sender. A non-zero m_lNotifyAnswer claims the notification and ends the chain
    // here.
    if (message == KTP_WM_CONTROLNOTIFY) {
      const auto* pNM = reinterpret_cast<const NMKTPCONTROL*>(lParam);
      m_log.push_back("N" + std::to_string(wParam));
      m_nLastCode = pNM->hdr.code;
      m_nLastIdFrom = static_cast<int>(pNM->hdr.idFrom);
      m_pLastControl = pNM->pControl;
      return m_lNotifyAnswer;
    }
    if (message == WM_COMMAND) {
      m_log.push_back("C" + std::to_string(LOWORD(wParam)));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    // MFC routes a notification through OnCmdMsg with WM_NOTIFY in the high word of nCode and the
    // notification code in the low word; pExtra then points to an AFX_NOTIFY. Everything else goes
    // to the base class and is not logged.
    if (HIWORD(nCode) == WM_NOTIFY && pExtra) {
      m_log.push_back("R" + std::to_string(nID));
      m_nRoutedCode = LOWORD(nCode);
      // A zero result stands for "no handler", so pResult stays untouched and the chain goes on.
      // This site therefore cannot play a handler that claims the notification and answers 0.
      if (m_lRoutedResult == 0) return FALSE;  // no handler
      *static_cast<AFX_NOTIFY*>(pExtra)->pResult = m_lRoutedResult;
      return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }
  std::string Log() const {
    std::string text;
    // Entries are joined by single spaces with none in front, so three entries give "N57 R57 C57"
    // and an untouched site gives "".
    for (const std::string& entry : m_log) text += (text.empty() ? "" : " ") + entry;
    return text;
  }
  std::vector<std::string> m_log;
  LRESULT m_lNotifyAnswer = 0;
  LRESULT m_lRoutedResult = 0;
  UINT m_nLastCode = 0;
  int m_nLastIdFrom = 0;
  UINT m_nRoutedCode = 0;
  CKTPControl* m_pLastControl = nullptr;
};

// Execute gets the site as an argument, so the bar needs no notify window here; it only decides
// whether the routed step takes place. In the "no bar" row the routed handler would claim, yet
// WM_COMMAND still arrives because the handler is never asked.
TEST(CommandBarControlExecute, TheFirstClaimEndsTheChain) {
  const struct {
    const char* name;
    bool bParent;
    LRESULT lNotifyAnswer;
    LRESULT lRoutedResult;
    const char* log;
  } cases[] = {
      {"nobody claims", true, 0, 0, "N57 R57 C57"},
      {"the notification is answered", true, 1, 0, "N57"},
      {"a routed handler claims", true, 0, 1, "N57 R57"},
      // Without a bar the notification is not routed.
      {"no bar", false, 0, 1, "N57 C57"},
  };
  for (const auto& c : cases) {
    CRecordingSite site;
    ASSERT_TRUE(site.CreateHidden());
    site.m_lNotifyAnswer = c.lNotifyAnswer;
    site.m_lRoutedResult = c.lRoutedResult;
    CRecordingBar bar;
    // Declared after the bar, so it is destroyed first and its parent pointer stays valid for its
    // whole life.
    CKTPControl control;
    control.m_nId = 57;
    if (c.bParent) control.SetParent(&bar);
    control.Execute(&site);
    EXPECT_EQ(site.Log(), c.log) << c.name;
    EXPECT_EQ(site.m_nLastCode, KTP_CONTROL_EXECUTE) << c.name;
    EXPECT_EQ(site.m_nLastIdFrom, 57) << c.name;
    EXPECT_EQ(site.m_pLastControl, &control) << c.name;
    // Without an "R" entry m_nRoutedCode is still its initial 0, so the check applies only to rows
    // that were routed.
    if (std::string(c.log).find('R') != std::string::npos) EXPECT_EQ(site.m_nRoutedCode, KTP_CONTROL_EXECUTE) << c.name;
  }
}

// Unlike Execute, OnExecute takes no site: the control finds it through the notify window of its
// parent bar.
TEST(CommandBarControlExecute, ExecutingReachesTheOwnerSite) {
  CRecordingSite site;
  ASSERT_TRUE(site.CreateHidden());
  CRecordingBar bar;
  bar.SetNotifyWindow(&site);
  CCountingControl control;
  control.m_nId = 4100;
  control.SetParent(&bar);
  control.OnExecute();
  EXPECT_EQ(site.Log(), "N4100 R4100 C4100");
  EXPECT_EQ(control.GetPressed(), 0);
  // Executing closes the menus (a closes-by-itself root ends its own tracking).
  bar.m_bCloseable = TRUE;
  control.OnExecute();
  // Two executions leave a count of 1, so the first one, made before m_bCloseable was set, did not
  // end any tracking.
  EXPECT_EQ(bar.m_nTrackLost, 1);
}

TEST(CommandBarControlExecute, ReturnedCommandTakesTheIdAndNothingIsSent) {
  CRecordingSite site;
  ASSERT_TRUE(site.CreateHidden());
  CRecordingBar bar;
  bar.SetNotifyWindow(&site);
  bar.m_bCloseable = TRUE;
  // Starts at -1, a value the control's id cannot be mistaken for, so 321 afterwards proves that
  // OnExecute wrote through the pointer handed to the bar.
  int nReturned = -1;
  bar.SetReturnCmd(&nReturned);
  CKTPControl control;
  control.m_nId = 321;
  control.SetParent(&bar);
  control.OnExecute();
  EXPECT_EQ(nReturned, 321);
  EXPECT_EQ(site.Log(), "");
  EXPECT_EQ(bar.m_nTrackLost, 1);
}

// m_nId is left as constructed. The menus close only while the control's close-on-click setting is
// TRUE, and the site's log stays empty either way.
TEST(CommandBarControlExecute, IdZeroClosesTheMenusButSendsNothing) {
  const struct {
    BOOL bCloseSubMenuOnClick;
    int nTrackLost;
  } cases[] = {{TRUE, 1}, {FALSE, 0}};
  for (const auto& c : cases) {
    CRecordingSite site;
    ASSERT_TRUE(site.CreateHidden());
    CRecordingBar bar;
    bar.SetNotifyWindow(&site);
    bar.m_bCloseable = TRUE;
    CKTPControl control;
    control.SetParent(&bar);
    control.SetCloseSubMenuOnClick(c.bCloseSubMenuOnClick);
    control.OnExecute();
    EXPECT_EQ(site.Log(), "") << c.bCloseSubMenuOnClick;
    EXPECT_EQ(bar.m_nTrackLost, c.nTrackLost) << c.bCloseSubMenuOnClick;
  }
  // Without a bar nothing happens at all.
  CKTPControl orphan;
  // The id is non-zero, so the missing bar alone is what stops the execution.
  orphan.m_nId = 5;
  orphan.OnExecute();
  EXPECT_EQ(orphan.GetPressed(), 0);
}

// An owner that writes down the commands it is told were used.
class CRecordingOwner : public CKTPCommandBars {
 public:
  void RecordControlUse(int nId) override { m_used.push_back(nId); }
  std::vector<int> m_used;
};

// The control's own id is recorded first, then that of the popup control that opened its bar,
// hence {31, 30}. The ids 0 and -1 are left out, each without stopping the other one from being
// recorded.
TEST(CommandBarControlExecute, OwnerRecordsTheCommandAndThePopupThatOpenedIt) {
  const struct {
    const char* name;
    int nId;
    int nOpenerId;  // -2: the popup bar has no opening control
    std::vector<int> used;
  } cases[] = {
      {"command in a submenu", 31, 30, {31, 30}},
      {"no opening control", 31, -2, {31}},
      {"command without an id", 0, 30, {30}},
      {"opening control with a negative id", 31, -1, {31}},
  };
  for (const auto& c : cases) {
    CRecordingOwner owner;
    CKTPPopupBar* pPopupBar = new CKTPPopupBar;
    pPopupBar->SetCommandBars(&owner);
    CKTPControlPopup* pOpener = new CKTPControlPopup;
    pOpener->m_nId = c.nOpenerId;
    // The value -2 is a marker of this table only: the opener is still created, but the bar is
    // never told about it.
    if (c.nOpenerId != -2) pPopupBar->SetControlPopup(pOpener);
    CKTPControl control;
    control.m_nId = c.nId;
    control.SetParent(pPopupBar);
    control.OnExecute();
    EXPECT_EQ(owner.m_used, c.used) << c.name;
    EXPECT_EQ(control.GetPressed(), 0) << c.name;
    // The control lives on the stack until the end of the iteration, after the bar has been
    // released, so it has to leave the bar first or it would keep a pointer to a released parent.
    control.SetParent(nullptr);
    pOpener->InternalRelease();
    pPopupBar->InternalRelease();
  }
}

// NotifySiteWindow covers only the first two steps of the chain: even with both answers 0 the log
// ends at "N88 R88", with no WM_COMMAND. An answer of 5 returns at once and the routed 7 is never
// fetched.
TEST(CommandBarControlExecute, NotifySiteAnswersTheFirstNonZeroResult) {
  const struct {
    LRESULT lNotifyAnswer;
    LRESULT lRoutedResult;
    LRESULT lExpected;
    const char* log;
  } cases[] = {
      {5, 7, 5, "N88"},
      {0, 7, 7, "N88 R88"},
      {0, 0, 0, "N88 R88"},
  };
  for (const auto& c : cases) {
    CRecordingSite site;
    ASSERT_TRUE(site.CreateHidden());
    site.m_lNotifyAnswer = c.lNotifyAnswer;
    site.m_lRoutedResult = c.lRoutedResult;
    CRecordingBar bar;
    CKTPControl control;
    control.m_nId = 88;
    control.SetParent(&bar);
    NMKTPCONTROL nm = {};
    EXPECT_EQ(control.NotifySiteWindow(&site, 0x1010, &nm), c.lExpected);
    EXPECT_EQ(site.Log(), c.log);
    // The structure was passed in zeroed, so the code seen by the site must have been filled in by
    // NotifySiteWindow from its argument.
    EXPECT_EQ(site.m_nLastCode, 0x1010u);
  }
  // Without a bar nothing is sent.
  CRecordingSite site;
  ASSERT_TRUE(site.CreateHidden());
  CKTPControl orphan;
  NMKTPCONTROL nm = {};
  EXPECT_EQ(orphan.NotifySiteWindow(&site, 0x1010, &nm), 0);
  EXPECT_EQ(site.Log(), "");
}

}  // namespace
