// Command routing along a chain of objects, command-state updates (CCmdUI),
// notifications seen by the parent, and idle work in the message loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "DialogTemplate.h"

using platform_test::DialogTemplate;

namespace {

// Command ids, named after who handles them.
constexpr UINT kEveryone = 5001;      // view, frame and application
// The view and the frame have no entry for this id, so it has to pass both the view's map and then
// reach the document before the application is asked.
constexpr UINT kDocAndApp = 5002;     // document and application
constexpr UINT kAppOnly = 5003;       // application
constexpr UINT kViewDeclines = 5004;  // the view's ON_COMMAND_EX says FALSE; the frame has it too
constexpr UINT kViewAccepts = 5005;   // the view's ON_COMMAND_EX says TRUE; the frame has it too
constexpr UINT kNobody = 5006;
constexpr UINT kChecked = 5007;     // state from the document
constexpr UINT kShared = 5008;      // the view's state handler lets the document answer too
// The range includes both ends. Its first id also serves as a control id for the CBN_ERRSPACE
// entry, so one id carries two kinds of entry that must not be confused.
constexpr UINT kRangeFirst = 5010;  // a range of state handlers in the frame
constexpr UINT kRangeLast = 5019;

// Shared by every handler in the command tests: names are appended in calling order with commas
// between, such as "view-ex,frame". It outlives a single test, so the fixture clears it, and a
// test clears it again before each step it checks.
std::string g_log;
void logCall(const char* who) {
  if (!g_log.empty()) g_log += ",";
  g_log += who;
}

// The end of the chain. It has command handlers but no state handlers, which is what makes
// kAppOnly a command that is enabled merely because somebody could run it.
class TestApplication : public CCmdTarget {
 protected:
  void OnEveryone() { logCall("app"); }
  void OnDocAndApp() { logCall("app"); }
  void OnAppOnly() { logCall("app"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApplication, CCmdTarget)
  ON_COMMAND(kEveryone, &TestApplication::OnEveryone)
  ON_COMMAND(kDocAndApp, &TestApplication::OnDocAndApp)
  ON_COMMAND(kAppOnly, &TestApplication::OnAppOnly)
END_MESSAGE_MAP()

class TestDocument : public CCmdTarget {
 protected:
  void OnDocAndApp() { logCall("doc"); }
  // Sets check and text but leaves Enable alone, so the recording updater must still show -1 for
  // enabled.
  void OnUpdateChecked(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(1);
    pCmdUI->SetText(L"Checked");
  }
  // Uses 2 rather than 1, so the value can only have come from this handler.
  void OnUpdateShared(CCmdUI* pCmdUI) { pCmdUI->SetCheck(2); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestDocument, CCmdTarget)
  ON_COMMAND(kDocAndApp, &TestDocument::OnDocAndApp)
  ON_UPDATE_COMMAND_UI(kChecked, &TestDocument::OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(kShared, &TestDocument::OnUpdateShared)
END_MESSAGE_MAP()

// A view offers commands to itself, then to its document.
class TestView : public CWnd {
 public:
  // Not owned, and may stay null; the chain then ends at the view.
  CCmdTarget* document = nullptr;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    // The view's own map has to come first. With the two steps swapped, the document would win any
    // command that both handle.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return document != nullptr && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

 protected:
  void OnEveryone() { logCall("view"); }
  // An ON_COMMAND_EX handler gets the command id and decides by its result whether the command
  // counts as handled. FALSE sends it on along the chain. A wrong id would show in the log as
  // "view-ex?".
  BOOL OnViewDeclines(UINT nID) {
    logCall(nID == kViewDeclines ? "view-ex" : "view-ex?");
    return FALSE;
  }
  BOOL OnViewAccepts(UINT) {
    logCall("view-ex");
    return TRUE;
  }
  // ContinueRouting makes the update count as not handled yet, so the document's handler runs as
  // well. Both write to the same CCmdUI: enabled comes from here and the check state 2 from the
  // document.
  void OnUpdateShared(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->ContinueRouting();
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestView, CWnd)
  ON_COMMAND(kEveryone, &TestView::OnEveryone)
  ON_COMMAND_EX(kViewDeclines, &TestView::OnViewDeclines)
  ON_COMMAND_EX(kViewAccepts, &TestView::OnViewAccepts)
  ON_UPDATE_COMMAND_UI(kShared, &TestView::OnUpdateShared)
END_MESSAGE_MAP()

// A frame offers commands to its active view, then to itself, then to the application.
class TestFrame : public CWnd {
 public:
  // Both pointers are borrowed and may be null, in which case that step of the chain is skipped.
  CCmdTarget* view = nullptr;
  CCmdTarget* application = nullptr;
  // Collects the ids in the order they were updated, to show that the range handler ran for its
  // own ids and no others.
  std::vector<UINT> rangeUpdates;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
    // The active view, and through it the document, gets every command before the frame's own map
    // is looked at. The application is asked last, when neither has handled it.
    if (view != nullptr && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return application != nullptr && application->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  }

 protected:
  void OnEveryone() { logCall("frame"); }
  // Reached because the view's handler for the same id returns FALSE.
  void OnViewDeclines() { logCall("frame"); }
  // Should stay silent: the view accepts this command first, and "frame" in the log would mean
  // that routing went on after a TRUE.
  void OnViewAccepts() { logCall("frame"); }
  void OnErrSpace() { logCall("errspace"); }
  // One handler serves the whole range and tells the items apart by m_nID. The radio mark goes to
  // 5011 alone, so 5010 and 5019 are expected unchecked.
  void OnUpdateRange(CCmdUI* pCmdUI) {
    rangeUpdates.push_back(pCmdUI->m_nID);
    pCmdUI->SetRadio(pCmdUI->m_nID == kRangeFirst + 1);
  }
  DECLARE_MESSAGE_MAP()
};
// kRangeFirst stands here twice, in the state range and with a control notification, but it has no
// ON_COMMAND entry. The id alone must therefore not be enough to find a handler; the notification
// code has to match too.
BEGIN_MESSAGE_MAP(TestFrame, CWnd)
  ON_COMMAND(kEveryone, &TestFrame::OnEveryone)
  ON_COMMAND(kViewDeclines, &TestFrame::OnViewDeclines)
  ON_COMMAND(kViewAccepts, &TestFrame::OnViewAccepts)
  ON_UPDATE_COMMAND_UI_RANGE(kRangeFirst, kRangeLast, &TestFrame::OnUpdateRange)
  ON_CONTROL(CBN_ERRSPACE, kRangeFirst, &TestFrame::OnErrSpace)  // a negative control code
END_MESSAGE_MAP()

class CommandChainTest : public ::testing::Test {
 protected:
  // The frame needs a real window because commands are also sent to it as messages. The view is
  // used just as a link in the chain and gets no window. If creation fails, the ASSERT keeps the
  // test body from running.
  void SetUp() override {
    g_log.clear();
    view.document = &document;
    frame.view = &view;
    frame.application = &application;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  }
  // Members are destroyed in reverse order, the frame first and the application last, so no object
  // outlives one it points to.
  TestApplication application;
  TestDocument document;
  TestView view;
  TestFrame frame;
};

TEST_F(CommandChainTest, CommandRunsInTheFirstObjectOfTheChainThatHandlesIt) {
  struct Case {
    UINT id;
    const char* log;
  };
  // For kViewDeclines both names are expected, since the view's handler runs before it refuses and
  // the frame's runs after it. For kNobody the chain is walked to its end and the log stays empty.
  const Case cases[] = {
      {kEveryone, "view"},       {kDocAndApp, "doc"},
      {kAppOnly, "app"},         {kViewDeclines, "view-ex,frame"},  // ON_COMMAND_EX returning FALSE goes on
      {kViewAccepts, "view-ex"}, {kNobody, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Through the window procedure, as a menu or accelerator command arrives.
    g_log.clear();
    // A zero high word and a zero lParam mark a command from a menu, with no control behind it.
    frame.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);
    EXPECT_EQ(g_log, c.log);
    // And asked directly: handled exactly when some object ran a handler.
    g_log.clear();
    // The expected result is taken from the log: a non-empty one means that a handler ran, so the
    // return value must be TRUE. The declined command also gives TRUE, because the frame finishes
    // it.
    EXPECT_EQ(frame.OnCmdMsg(c.id, CN_COMMAND, nullptr, nullptr), *c.log != '\0' ? TRUE : FALSE);
    EXPECT_EQ(g_log, c.log);
  }
  // A control's negative notification code reaches its entry, and only that.
  g_log.clear();
  // CBN_ERRSPACE is -1, and the high word of wParam has 16 bits, so it travels as 0xFFFF. It must
  // still match the entry that was written with the negative code.
  frame.SendMessage(WM_COMMAND, MAKEWPARAM(kRangeFirst, CBN_ERRSPACE), 0);
  EXPECT_EQ(g_log, "errspace");
  g_log.clear();
  // The same id as a plain command finds neither the control entry nor the state range, and goes
  // unhandled.
  EXPECT_FALSE(frame.OnCmdMsg(kRangeFirst, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(g_log, "");
}

// Passing an AFX_CMDHANDLERINFO turns the call into a question: the object that would handle the
// command is filled in, and no handler runs. The empty log at the end covers all rows together.
TEST_F(CommandChainTest, HandlerQueryNamesTheTargetWithoutRunningIt) {
  struct Case {
    UINT id;
    CCmdTarget* target;
  };
  const Case cases[] = {{kEveryone, &view}, {kDocAndApp, &document}, {kAppOnly, &application}, {kNobody, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Zeroed for each row, so for kNobody a null target means that nothing was filled in.
    AFX_CMDHANDLERINFO info{};
    EXPECT_EQ(frame.OnCmdMsg(c.id, CN_COMMAND, nullptr, &info), c.target != nullptr ? TRUE : FALSE);
    EXPECT_EQ(info.pTarget, c.target);
  }
  EXPECT_EQ(g_log, "");
}

// Records what an update wrote, as a bar's own item updater does.
class RecordingCmdUI : public CCmdUI {
 public:
  // With -1 as the start value, a setter that was never called can be told from one called with 0.
  int enabled = -1;  // -1: Enable not called
  int checked = -1;
  std::wstring text;
  void Enable(BOOL bOn) override {
    enabled = bOn ? 1 : 0;
    // The default Enable sets this flag as well, so an override that replaces it has to do the
    // same, or the enabled state would seem untouched.
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int nCheck) override { checked = nCheck; }
  void SetText(LPCWSTR lpszText) override { text = lpszText; }
};

// Checks the return value of DoUpdate separately from the enabled state. It says whether a state
// handler answered, not whether the command is available: kAppOnly returns FALSE and is still
// enabled.
TEST_F(CommandChainTest, StateUpdatesFollowTheChainAndDisableCommandsWithoutHandler) {
  struct Case {
    UINT id;
    BOOL disableIfNoHandler;
    BOOL handled;
    int enabled;
    int checked;
    const wchar_t* text;
  };
  // For kShared the view gives enabled 1 and the document check 2. Without a state handler, the
  // search for a command handler decides: found for kAppOnly, so 1; not found for kNobody, so 0.
  // With disableIfNoHandler FALSE that step is left out and enabled stays -1. Id 0 counts as done
  // without anything being called.
  const Case cases[] = {
      {kChecked, TRUE, TRUE, -1, 1, L"Checked"},  // the document's state handler
      {kShared, TRUE, TRUE, 1, 2, L""},           // the view's handler continues to the document's
      {kAppOnly, TRUE, FALSE, 1, -1, L""},        // no state handler, but a command handler
      {kNobody, TRUE, FALSE, 0, -1, L""},         // nobody: disabled
      {kNobody, FALSE, FALSE, -1, -1, L""},       // nobody, and not asked to disable
      {kRangeFirst, TRUE, TRUE, -1, 0, L""},      // the frame's range handler, as a radio item
      {kRangeFirst + 1, TRUE, TRUE, -1, 1, L""},
      {kRangeLast, TRUE, TRUE, -1, 0, L""},
      {0, TRUE, TRUE, -1, -1, L""},  // not a command: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A fresh object for every row, so no state is carried over from the row before.
    RecordingCmdUI ui;
    ui.m_nID = c.id;
    EXPECT_EQ(ui.DoUpdate(&frame, c.disableIfNoHandler), c.handled);
    EXPECT_EQ(ui.enabled, c.enabled);
    EXPECT_EQ(ui.checked, c.checked);
    EXPECT_EQ(ui.text, c.text);
  }
  // Of all the rows, just 5010, 5011 and 5019 lie within the range, and they come in table order.
  EXPECT_EQ(frame.rangeUpdates, (std::vector<UINT>{kRangeFirst, kRangeFirst + 1, kRangeLast}));
  EXPECT_EQ(g_log, "") << "state updates run no command";
}

// The same three setters are tried on two kinds of target: m_pMenu with m_nIndex for a menu item,
// and m_pOther for a control window.
TEST(CmdUITest, DefaultSettersWriteIntoMenuItemsAndControls) {
  HMENU hMenu = ::CreatePopupMenu();
  ASSERT_NE(hMenu, nullptr);
  ::AppendMenuW(hMenu, MF_STRING, kEveryone, L"First");
  ::AppendMenuW(hMenu, MF_STRING, kChecked, L"Second");
  CMenu menu;
  menu.Attach(hMenu);
  CCmdUI item;
  item.m_nID = kChecked;
  // This is a position counted from 0, so 1 is the second item, the one with the id kChecked. The
  // checks below read the menu by position too.
  item.m_nIndex = 1;
  item.m_pMenu = &menu;
  item.Enable(FALSE);
  item.SetCheck(1);
  item.SetText(L"Renamed");
  const UINT state = ::GetMenuState(hMenu, 1, MF_BYPOSITION);
  EXPECT_TRUE(state & MF_GRAYED);
  EXPECT_TRUE(state & MF_CHECKED);
  EXPECT_EQ(::GetMenuState(hMenu, 0, MF_BYPOSITION) & (MF_GRAYED | MF_CHECKED), 0u) << "only the item at m_nIndex";
  wchar_t text[32] = {};
  ::GetMenuStringW(hMenu, 1, text, 32, MF_BYPOSITION);
  EXPECT_STREQ(text, L"Renamed");
  // The item was checked above, so this shows that SetRadio(FALSE) also removes a mark that
  // SetCheck has set.
  item.SetRadio(FALSE);
  EXPECT_FALSE(::GetMenuState(hMenu, 1, MF_BYPOSITION) & MF_CHECKED);

  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  CButton check;
  // BS_CHECKBOX does not change its own state, so the check found below must come from SetCheck.
  ASSERT_TRUE(check.Create(L"Option", WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 80, 20), &parent, kChecked));
  CCmdUI control;
  control.m_nID = kChecked;
  // No menu is set, so the setters have to write to this window instead.
  control.m_pOther = &check;
  control.SetCheck(1);
  control.SetText(L"Changed");
  control.Enable(FALSE);
  EXPECT_EQ(check.SendMessage(BM_GETCHECK), BST_CHECKED);
  CString caption;
  check.GetWindowText(caption);
  EXPECT_EQ(caption, L"Changed");
  EXPECT_FALSE(check.IsWindowEnabled());
  EXPECT_TRUE(control.m_bEnableChanged);
}

// ---- notifications --------------------------------------------------------------

constexpr UINT kListId = 301;
// Also the upper end of the double-click range, which makes 306 the first id outside it.
constexpr UINT kOtherId = 305;

// A control that sees its own clicks and lets the parent see them too, and
// keeps "return" presses to itself.
class NotifyingControl : public CWnd {
 public:
  std::vector<UINT> seen;

 protected:
  // FALSE from the _EX form lets the notification go on to the parent, so both sides record the
  // click.
  BOOL OnClickReflect(NMHDR* pNMHDR, LRESULT*) {
    seen.push_back(pNMHDR->code);
    return FALSE;
  }
  // The form without _EX has no way to decline: the notification ends here, and the 11 becomes the
  // answer to the sender.
  void OnReturnReflect(NMHDR* pNMHDR, LRESULT* pResult) {
    seen.push_back(pNMHDR->code);
    *pResult = 11;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NotifyingControl, CWnd)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &NotifyingControl::OnClickReflect)
  ON_NOTIFY_REFLECT(NM_RETURN, &NotifyingControl::OnReturnReflect)
END_MESSAGE_MAP()

class NotifiedParent : public CWnd {
 public:
  std::string log;

 protected:
  void OnClick(NMHDR*, LRESULT* pResult) {
    log += "click;";
    *pResult = 7;
  }
  // Should not run in the test, because the control consumes the key press first; "return;" in the
  // log would show that it was passed on.
  void OnReturn(NMHDR*, LRESULT*) { log += "return;"; }
  // Returns idFrom as the result, so the test can tell that the header reached the handler intact:
  // 305 gives 305.
  void OnDoubleClickRange(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
    log += "dblclk " + std::to_string(nID) + ";";
    *pResult = static_cast<LRESULT>(pNMHDR->idFrom);
  }
  // Logs and then declines. With nobody else to take the notification, the sender gets the default
  // result of 0.
  BOOL OnRightClick(UINT, NMHDR*, LRESULT*) {
    log += "rclick-ex;";
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
// The parent's entries are matched by code and id together. The double-click entry covers 301 to
// 305, both included, while the others apply to 301 alone.
BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
  ON_NOTIFY(NM_CLICK, kListId, &NotifiedParent::OnClick)
  ON_NOTIFY(NM_RETURN, kListId, &NotifiedParent::OnReturn)
  ON_NOTIFY_RANGE(NM_DBLCLK, kListId, kOtherId, &NotifiedParent::OnDoubleClickRange)
  ON_NOTIFY_EX(NM_RCLICK, kListId, &NotifiedParent::OnRightClick)
END_MESSAGE_MAP()

TEST(NotifyTest, ParentSeesNotificationsByIdAfterTheControlsReflection) {
  NotifiedParent parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
  NotifyingControl control;
  ASSERT_TRUE(control.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, kListId));
  struct Case {
    UINT code;
    // May differ from the control's real id. Reflection goes by the window in the header and the
    // parent's map by this id, so a click sent with 305 is seen by the control but by no handler
    // of the parent.
    UINT_PTR idFrom;
    const char* parentLog;
    bool controlSees;
    LRESULT result;
  };
  const Case cases[] = {
      {NM_CLICK, kListId, "click;", true, 7},  // reflected, passed on, then the parent's ON_NOTIFY
      {NM_RETURN, kListId, "", true, 11},      // the control consumed it
      {NM_CLICK, kOtherId, "", true, 0},       // the parent's entry is for another id
      {NM_DBLCLK, kOtherId, "dblclk 305;", false, kOtherId},
      {NM_DBLCLK, kOtherId + 1, "", false, 0},       // outside the range
      {NM_RCLICK, kListId, "rclick-ex;", false, 0},  // the _EX handler declined: default result
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " from " << c.idFrom);
    parent.log.clear();
    control.seen.clear();
    // The header can live on the stack because SendMessage returns only after the notification has
    // been handled.
    NMHDR header{control.m_hWnd, c.idFrom, c.code};
    const LRESULT result = parent.SendMessage(WM_NOTIFY, c.idFrom, reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(parent.log, c.parentLog);
    EXPECT_EQ(control.seen.size(), c.controlSees ? 1u : 0u);
    EXPECT_EQ(result, c.result);
  }
}

// ---- idle -------------------------------------------------------------------------

TEST(IdleTest, PaintCaretBlinkAndMouseMovesInPlaceAreNoReasonForIdleWork) {
  struct Case {
    UINT message;
    LONG x;
    BOOL idle;
  };
  // The order of the rows matters, as a mouse move is compared with the one before it. The first
  // move at 5 is news, the second at 5 is not, the move to 6 is again, and the last one at 6
  // counts because it is a different message.
  const Case cases[] = {
      {WM_USER, 0, TRUE},      {WM_PAINT, 0, FALSE},      {0x0118, 0, FALSE},
      {WM_TIMER, 0, TRUE},     {WM_MOUSEMOVE, 5, TRUE},   {WM_MOUSEMOVE, 5, FALSE},
      {WM_MOUSEMOVE, 6, TRUE}, {WM_NCMOUSEMOVE, 6, TRUE}, {WM_KEYDOWN, 0, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.message << " at " << c.x);
    MSG msg{};
    // Only the message and x are set. The y coordinate stays 0 throughout, so x alone decides
    // whether the mouse has moved.
    msg.message = c.message;
    msg.pt.x = c.x;
    EXPECT_EQ(AfxIsIdleMessage(&msg), c.idle);
  }
}

class IdleCounter : public CWnd {
 public:
  int updates = 0;
  WPARAM lastDisable = 0;

 protected:
  // Counts the update requests and keeps wParam, which says whether commands without a handler are
  // to be disabled.
  LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    ++updates;
    lastDisable = wParam;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IdleCounter, CWnd)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &IdleCounter::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

class IdleThread : public CWinThread {
 public:
  std::vector<LONG> counts;
  int rounds = 0;
  bool posted = false;
  // Records each count and passes on the base's TRUE while it has work left. The first time the
  // work runs out, a posted message wakes the loop and starts a new period. The second time,
  // quitting with 5 ends Run. Without that message the loop could wait for input forever.
  BOOL OnIdle(LONG lCount) override {
    counts.push_back(lCount);
    if (CWinThread::OnIdle(lCount)) return TRUE;
    // Out of idle work: the first time, a message starts idle over; then quit.
    if (++rounds == 1) {
      ::PostThreadMessageW(::GetCurrentThreadId(), WM_USER + 1, 0, 0);
    } else {
      ::PostQuitMessage(5);
    }
    return FALSE;
  }
};

TEST(IdleTest, RunCallsOnIdleWhenTheQueueEmptiesAndStartsOverAfterAMessage) {
  IdleCounter main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  IdleCounter child;
  ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 20), &main, 1));
  IdleCounter grandChild;
  ASSERT_TRUE(grandChild.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 10, 10), &child, 2));
  // Paints at once, so the first WM_PAINT is dealt with before the loop starts.
  main.UpdateWindow();

  IdleThread thread;
  // Run is called directly on the test's own thread, without starting a new one. The idle work
  // finds the window tree through this pointer.
  thread.m_pMainWnd = &main;
  // 5 is the exit code given to PostQuitMessage in the second round.
  EXPECT_EQ(thread.Run(), 5);
  thread.m_pMainWnd = nullptr;

  // Counts start at 0, rise by one while OnIdle asks for more, and start over
  // after a message (another message of the system's may slip in between).
  EXPECT_EQ(thread.rounds, 2);
  // Two periods, each with at least the counts 0 and 1, since the base asks for more after its
  // first call.
  ASSERT_GE(thread.counts.size(), 4u);
  int starts = 0;
  for (size_t i = 0; i < thread.counts.size(); ++i) {
    const LONG count = thread.counts[i];
    if (count == 0) ++starts;
    // Every count is either 0, the start of a period, or one more than the one before it. A
    // sequence such as 0, 1, 0, 1 passes, while 0, 2 fails at index 1. The very first one has to
    // be 0.
    EXPECT_EQ(count, i == 0 ? 0 : (count == 0 ? 0 : thread.counts[i - 1] + 1)) << i;
  }
  // Each period's first call updated the command states of the whole window tree.
  EXPECT_EQ(main.updates, starts);
  EXPECT_EQ(child.updates, starts);
  // The grandchild is not a direct child of the main window, so an equal count shows that the
  // update goes down the whole tree.
  EXPECT_EQ(grandChild.updates, starts);
  EXPECT_EQ(grandChild.lastDisable, static_cast<WPARAM>(TRUE));
}

// ---- the modal loop's idle work ----------------------------------------------------

constexpr WORD kHandledButton = 401;
constexpr WORD kOrphanButton = 402;
constexpr WORD kOrphanCheckBox = 403;
constexpr WORD kUpdatedCheckBox = 404;

class IdleDialog : public CDialog {
 public:
  std::vector<LPARAM> kicks;
  // These start out as the opposite of what the test expects, so a dialog that closed before
  // reading the controls would fail the checks.
  bool handledEnabled = false;
  bool orphanEnabled = true;
  bool orphanCheckBoxEnabled = false;
  UINT updatedCheck = 0;
  CString updatedText;

 protected:
  // lParam is the number of the idle call. For 0 and 1 the handler asks for more; at 2 it reads
  // the controls and closes the dialog. The reading has to happen here, because the control
  // windows are gone once DoModal has returned.
  LRESULT OnKickIdle(WPARAM, LPARAM lParam) {
    kicks.push_back(lParam);
    // TRUE asks for buttons without a command handler to be disabled. This must run before the
    // states are read below.
    UpdateDialogControls(this, TRUE);
    if (lParam < 2) return TRUE;  // wants more idle time
    handledEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, kHandledButton)) != FALSE;
    orphanEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, kOrphanButton)) != FALSE;
    orphanCheckBoxEnabled = ::IsWindowEnabled(::GetDlgItem(m_hWnd, kOrphanCheckBox)) != FALSE;
    updatedCheck = IsDlgButtonChecked(kUpdatedCheckBox);
    GetDlgItemText(kUpdatedCheckBox, updatedText);
    EndDialog(IDOK);
    return FALSE;
  }
  // Does nothing, but its entry in the message map is what keeps the button enabled.
  void OnHandled() {}
  void OnUpdateCheckBox(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(1);
    pCmdUI->SetText(L"Updated");
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IdleDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, &IdleDialog::OnKickIdle)
  ON_BN_CLICKED(kHandledButton, &IdleDialog::OnHandled)
  ON_UPDATE_COMMAND_UI(kUpdatedCheckBox, &IdleDialog::OnUpdateCheckBox)
END_MESSAGE_MAP()

class IdleOwner : public CWnd {
 public:
  std::vector<WPARAM> enterIdle;

 protected:
  // Keeps wParam, which tells what kind of loop is waiting.
  LRESULT OnEnterIdle(WPARAM wParam, LPARAM) {
    enterIdle.push_back(wParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(IdleOwner, CWnd)
  ON_MESSAGE(WM_ENTERIDLE, &IdleOwner::OnEnterIdle)
END_MESSAGE_MAP()

TEST(IdleTest, ModalLoopKicksIdleAndTheDialogDisablesButtonsWithoutHandler) {
  IdleOwner owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  // The two check boxes differ in style on purpose: the BS_AUTOCHECKBOX has no handler and must
  // stay enabled, while the BS_CHECKBOX gets its check and text from the state handler. The
  // template has to stay alive until DoModal has built the dialog from it.
  DialogTemplate t(L"Idle", WS_POPUP | WS_CAPTION | WS_SYSMENU, 160, 90);
  t.add(0x80, kHandledButton, BS_PUSHBUTTON, 5, 5, 60, 14, L"Handled")
      .add(0x80, kOrphanButton, BS_PUSHBUTTON, 5, 25, 60, 14, L"Orphan")
      .add(0x80, kOrphanCheckBox, BS_AUTOCHECKBOX, 5, 45, 60, 14, L"Own state")
      .add(0x80, kUpdatedCheckBox, BS_CHECKBOX, 5, 65, 60, 14, L"Before");
  IdleDialog dialog;
  ASSERT_TRUE(dialog.InitModalIndirect(t.get(), &owner));
  EXPECT_EQ(dialog.DoModal(), IDOK);

  ASSERT_GE(dialog.kicks.size(), 3u);
  // Just the last three calls are compared, since a message arriving in between can start the
  // count over: 0, 0, 1, 2 is as good as 0, 1, 2.
  const std::vector<LPARAM> lastKicks(dialog.kicks.end() - 3, dialog.kicks.end());
  EXPECT_EQ(lastKicks, (std::vector<LPARAM>{0, 1, 2})) << "the count rises while the dialog asks for more";
  EXPECT_TRUE(dialog.handledEnabled);
  EXPECT_FALSE(dialog.orphanEnabled);
  EXPECT_TRUE(dialog.orphanCheckBoxEnabled) << "a box that checks itself needs no handler";
  EXPECT_EQ(dialog.updatedCheck, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(dialog.updatedText, L"Updated");
  ASSERT_FALSE(owner.enterIdle.empty()) << "the owner learns that the dialog waits for input";
  EXPECT_EQ(owner.enterIdle.front(), static_cast<WPARAM>(MSGF_DIALOGBOX));
}

}  // namespace
