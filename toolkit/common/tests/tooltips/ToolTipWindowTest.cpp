// The tooltip context and its tooltip windows on real windows: the cursor is
// placed with SetCursorPos, mouse messages go through the context as an
// owner window passes them, and the delays run on sent WM_TIMER messages and
// a stepped tick source, so nothing waits. Looks are printed into bitmaps
// (WM_PRINTCLIENT) and judged by pixels where no text is.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/common/tooltips/KTPToolTipContextToolTip.h"
#include "toolkit/common/tooltips/KTPToolTipHtml.h"
#include "toolkit/common/tooltips/KTPToolTipStyles.h"
#include "toolkit/common/tests/IconFixture.h"

namespace {

// The clock the tooltip windows read once SetUp installs Ticks. Time stands still unless a test
// adds to it, and SetUp puts it back to 100000 so that no test inherits the time of an earlier
// one.
DWORD g_tick = 100000;
DWORD Ticks() { return g_tick; }

// One tool of an owner window. The rectangle is in the owner's client coordinates; flags are added
// to the record's own, and callback replaces the text by a request to the owner.
struct ToolEntry {
  CRect rect;
  CString text;
  CString title;
  CString body;
  UINT flags = 0;
  BOOL callback = FALSE;
};

// A popup that owns tools side by side and answers the hit test.
class ToolOwner : public CWnd {
 public:
  std::vector<ToolEntry> tools;
  // Mutable because the hit test that counts itself is a const method.
  mutable int nHitTests = 0;
  int nShows = 0;
  int nTextRequests = 0;
  CString strCallbackText = L"From the callback";
  // Makes the owner delete the very tool whose text is being asked for, from inside the
  // notification.
  BOOL bDeleteOnTextRequest = FALSE;
  CKTPImageManager* pImageManager = nullptr;

  // Answers with the index plus one, as the result and as the tool's id, so the first tool is 1
  // and -1 means no tool. Where rectangles overlap, the first in the list wins.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override {
    ++nHitTests;
    for (size_t i = 0; i < tools.size(); ++i) {
      const ToolEntry& tool = tools[i];
      if (!tool.rect.PtInRect(point)) continue;
      CKTPToolTipContext::FillInToolInfo(pTI, m_hWnd, tool.rect, i + 1, tool.text, tool.title, tool.body,
                                         pImageManager);
      pTI->uFlags |= tool.flags;
      if (tool.callback) {
        // FillInToolInfo has already put an allocated copy of the text into the record. It must be
        // freed before the pointer is overwritten, since the callback marker is not an allocation
        // and nobody could find the copy afterwards.
        std::free(pTI->lpszText);
        pTI->lpszText = LPSTR_TEXTCALLBACKW;
      }
      return static_cast<INT_PTR>(i + 1);
    }
    return -1;
  }

  // Counts the notifications a tip sends and answers them all with 0 without passing them to the
  // base class; other messages take the normal way.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
      if (pHeader->code == TTN_SHOW) ++nShows;
      if (pHeader->code == TTN_NEEDTEXTW) {
        ++nTextRequests;
        auto* pInfo = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The tip receives a pointer into the member string, which therefore has to stay unchanged
        // for as long as the tip may read it.
        pInfo->lpszText = const_cast<LPWSTR>(strCallbackText.GetString());
        if (bDeleteOnTextRequest) {
          // A tool is identified by its window and id together, and the id comes from the
          // notification's header. The message is sent, so the deletion reaches the tip while it
          // is still waiting for the text.
          TOOLINFOW info{};
          info.cbSize = sizeof(info);
          info.hwnd = m_hWnd;
          info.uId = pHeader->idFrom;
          ::SendMessageW(pHeader->hwndFrom, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Gives each test an owner window with two tools and a context in the owner-drawn style. There is
// no tip until a move over a tool makes the context create one, so Tip() must not be used before
// that.
class ToolTipWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the context exists and taken away again after the context is released, so
    // no tip of the test reads another clock.
    CKTPToolTipContextToolTip::SetTickSource(&Ticks);
    g_tick = 100000;
    // The tools cover x from 0 to 99 and from 100 to 199, as a rectangle's right edge does not
    // belong to it. The owner is 300 by 100, so the point 250, 80 used throughout lies inside it
    // but off both tools.
    owner.tools = {{CRect(0, 0, 100, 50), L"Open"}, {CRect(100, 0, 200, 50), L"Save"}};
    // A bare popup has no border, so its client area starts at screen position 100, 100; tests
    // that place the cursor directly add 100 to both coordinates.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                                      static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))),
                               L"Tools", WS_POPUP | WS_VISIBLE, 100, 100, 300, 100, nullptr, nullptr));
    ::SetForegroundWindow(owner.m_hWnd);
    context = new CKTPToolTipContext;
    context->SetStyle(CKTPToolTipContext::ktpToolTipOwnerDrawn);
  }
  void TearDown() override {
    // The context is reference counted and gives up the reference from its creation here, while
    // the owner window still exists.
    context->InternalRelease();
    owner.DestroyWindow();
    CKTPToolTipContextToolTip::SetTickSource(nullptr);
  }

  // The cursor to a point of the owner, and the move as the owner passes it on.
  void Move(int x, int y, UINT message = WM_MOUSEMOVE) {
    // Cursor and message have to name the same point, one in screen and the other in client
    // coordinates, because the tip also looks at the real cursor position when a timer or a
    // relayed message arrives.
    POINT pt{x, y};
    ::ClientToScreen(owner.m_hWnd, &pt);
    ::SetCursorPos(pt.x, pt.y);
    context->FilterToolTipMessage(&owner, message, 0, MAKELPARAM(x, y));
  }
  CKTPToolTipContextToolTip* Tip() { return static_cast<CKTPToolTipContextToolTip*>(context->GetToolTip()); }
  // Sends the timer message directly, so the handler has finished when the call returns and no
  // real delay has to run out.
  void Timer(UINT_PTR nId) { Tip()->SendMessage(WM_TIMER, nId, 0); }
  UINT_PTR Shown() { return Tip()->GetShownTool().uId; }
  BOOL Visible() { return ::IsWindowVisible(Tip()->m_hWnd); }
  // Shows tool 1 after its initial delay.
  void ShowFirst() {
    Move(50, 25);
    // A failed ASSERT in a helper leaves only the helper; the test that called it goes on.
    ASSERT_NE(Tip(), nullptr);
    Timer(CKTPToolTipContextToolTip::kInitialTimer);
    ASSERT_EQ(Shown(), 1u);
  }

  ToolOwner owner;
  CKTPToolTipContext* context = nullptr;
};

}  // namespace

TEST_F(ToolTipWindowTest, InitialAndReshowDelaysDecideWhenATipShows) {
  Move(50, 25);
  ASSERT_NE(Tip(), nullptr);
  EXPECT_TRUE(Tip()->IsActive());
  EXPECT_EQ(Tip()->GetPendingTool().uId, 1u);
  EXPECT_TRUE(Tip()->IsInitialTimerRunning());
  EXPECT_FALSE(Visible()) << "waits for the initial delay";
  EXPECT_EQ(Tip()->GetInitialDelay(), 500);
  EXPECT_EQ(Tip()->GetReshowDelay(), 200);

  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  EXPECT_EQ(Shown(), 1u);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(owner.nShows, 1);
  EXPECT_EQ(Tip()->GetShownTool().strText, L"Open");
  EXPECT_EQ(CKTPToolTipContextToolTip::GetHookOwner(), Tip()) << "the mouse hook watches the shown tip";

  // Moving within the tool registers nothing anew.
  Move(60, 30);
  Move(70, 20);
  EXPECT_EQ(Shown(), 1u);
  // The context registers the tool under the cursor with the tip, and further moves inside it must
  // not add it again.
  EXPECT_EQ(Tip()->GetToolCount(), 1);
  EXPECT_EQ(owner.nShows, 1);
  EXPECT_FALSE(Tip()->IsInitialTimerRunning());

  // Straight onto another tool: the previous tool goes, and with it its tip;
  // that change is recent, so the next move shows the new tip at once.
  g_tick += 1000;
  Move(150, 25);
  EXPECT_EQ(Tip()->GetToolCount(), 1) << "the previous tool was removed";
  EXPECT_FALSE(Visible());
  Move(155, 25);
  EXPECT_EQ(Shown(), 2u);
  EXPECT_TRUE(Visible());
  EXPECT_EQ(owner.nShows, 2);

  // Off the tools the tip hides; back within the reshow delay it shows at once.
  g_tick += 1000;
  Move(250, 80);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(CKTPToolTipContextToolTip::GetHookOwner(), nullptr);
  // 150 ms after the tip was hidden is still below the reshow delay of 200, so the next tool needs
  // no initial timer.
  g_tick += 150;
  Move(50, 25);
  EXPECT_EQ(Shown(), 1u);
  EXPECT_TRUE(Visible());
  EXPECT_FALSE(Tip()->IsInitialTimerRunning());

  // After a pause it waits the initial delay once more.
  g_tick += 1000;
  Move(250, 80);
  // 250 ms is beyond the reshow delay of 200, so this move starts the initial timer instead of
  // showing the tip.
  g_tick += 250;
  Move(150, 25);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(Tip()->IsInitialTimerRunning());
  // A timer for a tool the cursor has left shows nothing.
  ::SetCursorPos(100 + 250, 100 + 80);
  // The cursor was moved without a message, so the tool is still pending. The handler has to look
  // where the cursor is, and drops the pending tool when it finds it elsewhere.
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(Tip()->GetPendingTool().IsReset());
}

TEST_F(ToolTipWindowTest, ClicksKeysAndTheWheelHideTheTip) {
  const UINT hiders[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_KEYDOWN, WM_MOUSEWHEEL, WM_NCLBUTTONDOWN, WM_CHAR};
  for (UINT message : hiders) {
    g_tick += 1000;
    // Leaving the tool undoes the previous turn's click, and the second that follows exceeds the
    // reshow delay, so ShowFirst goes through the initial timer each time.
    Move(250, 80);
    g_tick += 1000;
    ShowFirst();
    context->FilterToolTipMessage(&owner, message, 0, 0);
    EXPECT_FALSE(Visible()) << "message " << message;
    // An inactive tip is what keeps the next move quiet: the context sees the same tool as before
    // and does not activate the window again.
    EXPECT_FALSE(Tip()->IsActive());
    // Moving on within the clicked tool brings nothing back...
    Move(60, 30);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(Tip()->IsInitialTimerRunning());
  }
  // ... leaving and entering it again does.
  g_tick += 1000;
  Move(250, 80);
  g_tick += 1000;
  Move(50, 25);
  EXPECT_TRUE(Tip()->IsInitialTimerRunning());
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  EXPECT_TRUE(Visible());
  // Other messages change nothing.
  context->FilterToolTipMessage(&owner, WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(Visible());
}

TEST_F(ToolTipWindowTest, ClickedToolStaysQuietUntilTheMouseLeavesIt) {
  ShowFirst();
  // A press relayed to the tooltip window itself marks the tool clicked.
  POINT pt{50, 25};
  ::ClientToScreen(owner.m_hWnd, &pt);
  // Built as a message loop would have fetched it: client coordinates in lParam, the same point in
  // screen coordinates in pt. It goes straight to the tip and bypasses the context.
  MSG msg{owner.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 25), 0, pt};
  Tip()->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  EXPECT_FALSE(Visible());
  EXPECT_EQ(Tip()->GetClickedTool().uId, 1u);
  msg.message = WM_MOUSEMOVE;
  // Enough time has passed for either delay, so it is the clicked mark and not the clock that
  // keeps the timer from starting.
  g_tick += 1000;
  Tip()->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  EXPECT_FALSE(Tip()->IsInitialTimerRunning());
  // Out and back in: the tool is no longer the clicked one.
  ::SetCursorPos(100 + 250, 100 + 80);
  // The message still carries the point 50, 25 inside the tool while the cursor is off it. The
  // clicked mark is cleared all the same, so the tip goes by the real cursor position.
  Tip()->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  EXPECT_TRUE(Tip()->GetClickedTool().IsReset());
  ::SetCursorPos(pt.x, pt.y);
  g_tick += 1000;
  Tip()->SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  EXPECT_TRUE(Tip()->IsInitialTimerRunning());
}

TEST_F(ToolTipWindowTest, AutoPopHidesTheTipUntilTheContextActivatesAgain) {
  context->SetDelayTime(-1, -1, 3000);
  ShowFirst();
  EXPECT_EQ(Tip()->GetAutoPopDelay(), 3000);
  EXPECT_TRUE(Tip()->IsAutoPopTimerRunning());
  // The delay of 3000 ms is only read back above; the message stands for its end.
  Timer(CKTPToolTipContextToolTip::kAutoPopTimer);
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(Tip()->IsActive());
  g_tick += 1000;
  // Moves within the tool that timed out leave the window inactive, since the context activates it
  // when the tool under the cursor changes.
  Move(60, 30);
  Move(70, 30);
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(Tip()->IsInitialTimerRunning());
  // Another tool activates the window again.
  Move(150, 25);
  EXPECT_TRUE(Tip()->IsActive());
  EXPECT_TRUE(Tip()->IsInitialTimerRunning());
}

TEST_F(ToolTipWindowTest, InactiveTopLevelWindowHidesTheTipUnlessTheToolAsks) {
  ShowFirst();
  CWnd other;
  // Lies at 600, 600, clear of the owner, so that it takes the foreground without covering the
  // tools.
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"Other", WS_POPUP | WS_VISIBLE, 600, 600, 50, 50, nullptr,
                             nullptr));
  ::SetForegroundWindow(other.m_hWnd);
  ASSERT_FALSE(CKTPDrawHelpers::IsTopParentActive(owner.m_hWnd));
  Move(60, 30);
  EXPECT_FALSE(Visible());

  // The flag reaches the tip with a hit test's record, so the cursor leaves the tool and enters it
  // again to have it registered with the flag.
  owner.tools[0].flags = KTP_TTF_SHOWINACTIVE;
  g_tick += 1000;
  Move(250, 80);
  g_tick += 1000;
  Move(50, 25);
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  EXPECT_TRUE(Visible());
  Move(60, 30);
  EXPECT_TRUE(Visible()) << "the tool shows while its window is inactive";
  other.DestroyWindow();
}

TEST_F(ToolTipWindowTest, TitlesBodiesAndEllipsesAsShown) {
  context->ShowTitleAndDescription(TRUE);
  owner.tools = {{CRect(0, 0, 60, 50), L"Open", L"Open file", L"Open file"},
                 {CRect(60, 0, 120, 50), L"Save...", L"Saving", L"Writes the file"},
                 {CRect(120, 0, 180, 50), L"..."},
                 {CRect(180, 0, 240, 50), L"Print...", L"Print...", L"Sends it to the printer"}};
  struct Case {
    int x;
    const wchar_t *text, *title;
  };
  // In the first tool the body repeats the title and is dropped, and without a body the plain text
  // is shown with no title. The second and fourth show the body under the title, the fourth with
  // its ellipsis cut. A text that is nothing but an ellipsis is kept.
  const Case cases[] = {{30, L"Open", L""},
                        {90, L"Writes the file", L"Saving"},
                        {150, L"...", L""},
                        {210, L"Sends it to the printer", L"Print"}};
  for (const Case& c : cases) {
    g_tick += 1000;
    Move(270, 80);
    g_tick += 1000;
    Move(c.x, 25);
    Timer(CKTPToolTipContextToolTip::kInitialTimer);
    ASSERT_TRUE(Visible()) << c.x;
    EXPECT_STREQ(Tip()->GetShownTool().strText, c.text) << c.x;
    EXPECT_STREQ(Tip()->GetTitle(), c.title) << c.x;
  }
}

TEST_F(ToolTipWindowTest, TitleAddsItsOwnLineToTheLayouts) {
  context->ShowTitleAndDescription(TRUE);
  // Both tools show the same word as their main text, the second as its body, so a difference in
  // height comes from the title line.
  owner.tools = {{CRect(0, 0, 100, 50), L"Plain"}, {CRect(100, 0, 200, 50), L"Plain", L"A title", L"Plain"}};
  const int styles[] = {CKTPToolTipContext::ktpToolTipOwnerDrawn, CKTPToolTipContext::ktpToolTipOffice2013};
  for (int nStyle : styles) {
    context->SetStyle(nStyle);
    CSize sizes[2];
    for (int i = 0; i < 2; ++i) {
      g_tick += 1000;
      Move(250, 80);
      g_tick += 1000;
      // Hits the first tool at 50 and the second at 150.
      Move(50 + 100 * i, 25);
      Timer(CKTPToolTipContextToolTip::kInitialTimer);
      ASSERT_TRUE(Visible()) << nStyle << "/" << i;
      CRect rc;
      Tip()->GetClientRect(&rc);
      sizes[i] = rc.Size();
    }
    EXPECT_STREQ(Tip()->GetTitle(), L"A title");
    // The margin of 8 pixels is less than a line of text but more than a small difference in
    // padding.
    EXPECT_GT(sizes[1].cy, sizes[0].cy + 8) << "a title line, style " << nStyle;
    EXPECT_GE(sizes[1].cx, sizes[0].cx) << nStyle;
  }
}

TEST_F(ToolTipWindowTest, RightToLeftToolWindowGetsItsTipLeftOfTheCursor) {
  ToolOwner mirrored;
  mirrored.tools = {{CRect(0, 0, 100, 50), L"Mirrored"}};
  ASSERT_TRUE(mirrored.CreateEx(WS_EX_LAYOUTRTL, AfxRegisterWndClass(0), L"Mirrored", WS_POPUP | WS_VISIBLE, 400, 300,
                                200, 100, nullptr, nullptr));
  ::SetForegroundWindow(mirrored.m_hWnd);
  // In a mirrored window client x counts from the right edge, so 50 lies about 50 pixels left of
  // the window's right edge at 600, not right of its left edge at 400. The expected position is
  // therefore taken from the converted point.
  POINT pt{50, 25};
  ::ClientToScreen(mirrored.m_hWnd, &pt);
  ::SetCursorPos(pt.x, pt.y);
  context->FilterToolTipMessage(&mirrored, WM_MOUSEMOVE, 0, MAKELPARAM(50, 25));
  ASSERT_NE(Tip(), nullptr);
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  ASSERT_TRUE(Visible());
  CRect rcTip;
  Tip()->GetWindowRect(&rcTip);
  // The tip extends leftwards: its right edge stands at the cursor, where an ordinary tip has its
  // left edge.
  EXPECT_EQ(rcTip.right, pt.x);
  mirrored.DestroyWindow();
}

TEST_F(ToolTipWindowTest, ToolDeletedWhileItsTipIsSizedGoesAfterwards) {
  owner.tools[0].callback = TRUE;
  owner.bDeleteOnTextRequest = TRUE;
  ShowFirst();
  EXPECT_EQ(owner.nTextRequests, 1);
  EXPECT_EQ(Tip()->GetShownTool().strText, L"From the callback");
  // The deletion arrived while the tip was waiting for the text. Removing the tool at once would
  // take away the record being sized, so it is put off to a message that the loop below delivers.
  EXPECT_EQ(Tip()->GetToolCount(), 1) << "kept while it was sized";
  EXPECT_TRUE(Visible());
  // The loop takes only messages from WM_APP to 0xBFFF for the tip's window. Timer and paint
  // messages lie below that range and stay in the queue, so they cannot be the reason why the tip
  // disappears.
  MSG msg;
  while (::PeekMessageW(&msg, Tip()->m_hWnd, WM_APP, 0xBFFF, PM_REMOVE)) ::DispatchMessageW(&msg);
  EXPECT_EQ(Tip()->GetToolCount(), 0);
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(Tip()->GetShownTool().IsReset());
}

TEST_F(ToolTipWindowTest, HitTestTextsAreFreedOnEveryMove) {
  // A long text on every hit test: kept ones would show as heap growth.
  owner.tools[0].text = CString(L'x', 4000);
  ShowFirst();
  // Adds up the used blocks of the C runtime's heap. The walk ends with the first result other
  // than _HEAPOK, which is also how the end of the heap is reported.
  auto heapUsed = [] {
    size_t nUsed = 0;
    _HEAPINFO info{};
    while (_heapwalk(&info) == _HEAPOK)
      if (info._useflag == _USEDENTRY) nUsed += info._size;
    return nUsed;
  };
  // Taken once the tip is up, so that what it allocated for itself is already part of the base.
  const size_t nBefore = heapUsed();
  // Stays between x = 50 and 69, inside the first tool, so each move makes a hit test without
  // changing the tool.
  for (int i = 0; i < 200; ++i) Move(50 + (i % 20), 25);
  const size_t nAfter = heapUsed();
  EXPECT_GE(owner.nHitTests, 200);
  // Each text is 4000 characters of two bytes. One text kept per move would add 1,600,000 bytes,
  // twice the 800,000 allowed here, which leaves room for unrelated allocations.
  EXPECT_LT(nAfter, nBefore + 200 * 4000) << "the texts of 200 hit tests stayed allocated";
}

TEST_F(ToolTipWindowTest, WindowUnderTheCursorMayStandForItsParent) {
  // Children that answer the toolkit's message 1 let their parent stand in.
  struct Child : CWnd {
    // 0 lets the child answer for itself, 1 puts its parent in its place.
    LRESULT nReply = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == KTP_WM_PARENTSTANDSFORCHILD) return nReply;
      return CWnd::WindowProc(message, wParam, lParam);
    }
  };
  Child child;
  // Covers x from 210 to 289, to the right of both tools, so it does not get in the way of the
  // moves at 50, 25.
  ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, 210, 0, 80, 50, owner.m_hWnd,
                             nullptr));
  POINT pt{250, 25};
  ::ClientToScreen(owner.m_hWnd, &pt);
  ShowFirst();
  const int styles[] = {CKTPToolTipContext::ktpToolTipOwnerDrawn, CKTPToolTipContext::ktpToolTipStandard};
  for (int nStyle : styles) {
    context->SetStyle(nStyle);
    Move(50, 25);
    // A change of style can bring a tip of another class, so the tip is fetched again after the
    // move instead of being kept from before.
    ASSERT_NE(Tip(), nullptr);
    child.nReply = 0;
    EXPECT_EQ(reinterpret_cast<HWND>(Tip()->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt))),
              child.m_hWnd)
        << nStyle;
    child.nReply = 1;
    EXPECT_EQ(reinterpret_cast<HWND>(Tip()->SendMessage(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt))),
              owner.m_hWnd)
        << nStyle;
  }
  // The loop ends with the standard style, so the count is asked of the system's control by
  // message and not of the toolkit's own list.
  EXPECT_EQ(Tip()->SendMessage(TTM_GETTOOLCOUNT), 1) << "the system's control holds the one tool";
  EXPECT_EQ(KTPToolTipStandIn(owner.m_hWnd), owner.m_hWnd) << "a top-level window stands for itself";
  child.DestroyWindow();
}

TEST_F(ToolTipWindowTest, TipGoesBelowTheCursorOrTheExclusionAndStaysOnTheWorkArea) {
  // Below the cursor's visible part.
  ShowFirst();
  POINT ptCursor;
  ::GetCursorPos(&ptCursor);
  CRect rcTip;
  Tip()->GetWindowRect(&rcTip);
  EXPECT_EQ(rcTip.left, ptCursor.x);
  // The owner starts at 100, 100, so the cursor is at 150, 125; a visible part of 20 rows would
  // put the tip's top at 145.
  EXPECT_EQ(rcTip.top, ptCursor.y + KTPToolTipCursorOffset(static_cast<HCURSOR>(nullptr)));

  // Below the tool's exclusion rectangle (the extended record needs the long tool record).
  struct ExcludingOwner : ToolOwner {
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override {
      // The base class fills the record first and the rectangle is added afterwards. It can be
      // stored only where the caller supplied a long record with an extended one attached.
      const INT_PTR nHit = ToolOwner::OnToolHitTest(point, pTI);
      if (nHit != -1 && pTI->cbSize == KTP_TOOLINFO_V2_SIZE && pTI->lParam)
        reinterpret_cast<KTPTOOLINFOEXTENDED*>(pTI->lParam)->rcExclude = CRect(0, 0, 100, 70);
      return nHit;
    }
  };
  ExcludingOwner excluding;
  excluding.tools = {{CRect(10, 0, 100, 50), L"Excluded"}};
  ASSERT_TRUE(excluding.CreateEx(0, AfxRegisterWndClass(0), L"Excluding", WS_POPUP | WS_VISIBLE, 400, 300, 200, 100,
                                 nullptr, nullptr));
  ::SetForegroundWindow(excluding.m_hWnd);
  context->ShowImage(TRUE);
  g_tick += 1000;
  ::SetCursorPos(450, 325);
  context->FilterToolTipMessage(&excluding, WM_MOUSEMOVE, 0, MAKELPARAM(50, 25));
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  ASSERT_TRUE(Visible());
  Tip()->GetWindowRect(&rcTip);
  // The window starts at 400, 300. The left edge is that of the tool, 400 + 10, and the top is the
  // bottom of the exclusion, 300 + 70.
  EXPECT_EQ(rcTip.TopLeft(), CPoint(410, 370));

  // Near the bottom of the work area the tip goes above the cursor.
  const CRect rcWork = KTPMultiMonitor()->GetWorkArea(CPoint(450, 325));
  excluding.tools = {{CRect(10, 0, 100, 40), L"Low"}};
  context->ShowImage(FALSE);
  // The window now ends exactly at the bottom of the work area, so a tip below the cursor cannot
  // fit.
  excluding.MoveWindow(400, rcWork.bottom - 40, 200, 40);
  g_tick += 1000;
  ::SetCursorPos(550, rcWork.bottom - 10);
  context->FilterToolTipMessage(&excluding, WM_MOUSEMOVE, 0, MAKELPARAM(150, 30));
  // The point 150, 30 is off the only tool, so the earlier tip is gone before the next one is
  // asked for.
  ASSERT_FALSE(Visible());
  g_tick += 1000;
  ::SetCursorPos(450, rcWork.bottom - 10);
  context->FilterToolTipMessage(&excluding, WM_MOUSEMOVE, 0, MAKELPARAM(50, 30));
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  ASSERT_TRUE(Visible());
  Tip()->GetWindowRect(&rcTip);
  // The cursor is 10 pixels above the work area's bottom and the tip ends 3 pixels above the
  // cursor: with a bottom of 600 the cursor is at 590 and the tip ends at 587.
  EXPECT_EQ(rcTip.bottom, rcWork.bottom - 10 - 3);
  excluding.DestroyWindow();
}

TEST_F(ToolTipWindowTest, MouseLeavingTheToolWindowHidesTheTipThroughTheHook) {
  ShowFirst();
  ASSERT_TRUE(Visible());
  ASSERT_EQ(CKTPToolTipContextToolTip::GetHookOwner(), Tip());
  // Real input onto another window of this thread, then the queue is
  // emptied: the thread's mouse hook sees the move and hides the tip.
  CWnd other;
  // Covers 850 to 949 in both directions, so the point 900, 900 aimed at below falls inside it.
  // The screen has to be large enough to contain that point.
  ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"Other", WS_POPUP | WS_VISIBLE, 850, 850, 100, 100, nullptr,
                             nullptr));
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute mouse input spans 0 to 65535 across the primary screen whatever its size; on a screen
  // 1600 pixels wide, x = 900 becomes 36863.
  input.mi.dx = 65535 * 900 / ::GetSystemMetrics(SM_CXSCREEN);
  input.mi.dy = 65535 * 900 / ::GetSystemMetrics(SM_CYSCREEN);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  ASSERT_EQ(::SendInput(1, &input, sizeof(input)), 1u);
  // A thread's mouse hook is called when the thread fetches the mouse message, so nothing happens
  // until the queue is emptied here.
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  EXPECT_FALSE(Visible());
  EXPECT_EQ(CKTPToolTipContextToolTip::GetHookOwner(), nullptr) << "the hook goes with the tip";
  other.DestroyWindow();
}

TEST_F(ToolTipWindowTest, TipIsReplacedWhenTheTopLevelWindowChanges) {
  ShowFirst();
  // Used only until the context turns to the second window, since that change may destroy this
  // tip.
  CWnd* pFirst = Tip();
  // A popup's owner is chosen when it is created, so a tip for another top-level window has to be
  // a new one.
  EXPECT_EQ(::GetWindow(pFirst->m_hWnd, GW_OWNER), owner.m_hWnd);
  ToolOwner second;
  second.tools = owner.tools;
  ASSERT_TRUE(second.CreateEx(0, AfxRegisterWndClass(0), L"Second", WS_POPUP | WS_VISIBLE, 100, 300, 300, 100, nullptr,
                              nullptr));
  ::SetForegroundWindow(second.m_hWnd);
  ::SetCursorPos(150, 325);
  context->FilterToolTipMessage(&second, WM_MOUSEMOVE, 0, MAKELPARAM(50, 25));
  ASSERT_NE(Tip(), nullptr);
  EXPECT_EQ(::GetWindow(Tip()->m_hWnd, GW_OWNER), second.m_hWnd);
  EXPECT_EQ(Tip()->GetPendingTool().hWnd, second.m_hWnd);
  second.DestroyWindow();
}

namespace {

// The tip's client area printed into a 32-bit bitmap.
class Print {
 public:
  // Lets the window draw itself into a bitmap of exactly its client size. WM_PRINTCLIENT is sent,
  // so the bits are complete when the constructor returns, whatever covers the window on the
  // screen.
  explicit Print(CWnd* pTip) {
    CRect rc;
    pTip->GetClientRect(&rc);
    cx = rc.Width();
    cy = rc.Height();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // Negative for a top-down bitmap, as at() counts its rows from the top.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC hScreen = ::GetDC(nullptr);
    hdc = ::CreateCompatibleDC(hScreen);
    ::ReleaseDC(nullptr, hScreen);
    hBitmap = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    hOld = ::SelectObject(hdc, hBitmap);
    // Red and blue are equal in this colour, so the bitmap's value and RGB(255, 0, 255) are the
    // same number in spite of the different channel order.
    for (int i = 0; i < cx * cy; ++i) pBits[i] = 0x00FF00FF;  // magenta: not painted
    pTip->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
  }
  ~Print() {
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hdc);
  }
  COLORREF at(int x, int y) const {
    const DWORD v = pBits[y * cx + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Pixels in the rectangle that differ from clr by more than the tolerance.
  int differing(const CRect& rc, COLORREF clr, int nTolerance) const {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (!isNear(at(x, y), clr, nTolerance)) ++n;
    return n;
  }
  static bool isNear(COLORREF a, COLORREF b, int nTolerance) {
    // The channels are bytes that widen to int, so a difference may be negative before abs. All
    // three must be within the tolerance: with 12, a channel of 200 matches 210 but not 213.
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
  }
  int cx = 0, cy = 0;

 private:
  HDC hdc = nullptr;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
  DWORD* pBits = nullptr;
};

::testing::AssertionResult ColorNear(COLORREF actual, COLORREF expected, int nTolerance = 0) {
  if (Print::isNear(actual, expected, nTolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour " << std::hex << actual << " is not " << expected;
}

}  // namespace

TEST_F(ToolTipWindowTest, EachLookIsDrawnIntoABitmap) {
  const COLORREF clrBack = RGB(255, 255, 225);
  const COLORREF clrBorder = RGB(10, 20, 30);
  owner.tools[0].text = L"Tip text";
  struct Look {
    int nStyle;
    COLORREF clrFrame;   // left edge, halfway down
    COLORREF clrTop;     // just inside the top-left corner
    COLORREF clrBottom;  // just inside the bottom-left corner
    // Allows for a gradient: the samples lie one pixel in from the edge, where the colour has
    // already moved a little from its end value. The plain looks need an exact match.
    int nTolerance;
  };
  COLORREF lunaFrom, lunaTo, lunaFrame;
  // These colours depend on the system's theme, so they are asked of the look itself; the test
  // then checks where they appear and not what they are.
  CKTPToolTipContext::CLunaToolTip::GetColors(KTPColorManager()->GetCurrentSystemTheme(), clrBack, &lunaFrom, &lunaTo,
                                              &lunaFrame);
  using Office = CKTPToolTipContext::COfficeToolTip;
  using Office2013 = CKTPToolTipContext::COffice2013ToolTip;
  const Look looks[] = {
      {CKTPToolTipContext::ktpToolTipOwnerDrawn, ::GetSysColor(COLOR_BTNFACE), clrBack, clrBack, 0},
      {CKTPToolTipContext::ktpToolTipLuna, lunaFrame, lunaFrom, lunaTo, 12},
      {CKTPToolTipContext::ktpToolTipOffice, Office::kBorder, Office::kLight, Office::kDark, 12},
      {CKTPToolTipContext::ktpToolTipOffice2013, Office2013::kFrame, RGB(255, 255, 255), RGB(255, 255, 255), 0},
      {CKTPToolTipContext::ktpToolTipRichText, clrBorder, clrBack, clrBack, 0},
      {CKTPToolTipContext::ktpToolTipMarkup, Office::kBorder, Office::kLight, Office::kDark, 12},
  };
  for (const Look& look : looks) {
    context->SetStyle(look.nStyle);
    // The colours are set again after each change of style, so every look starts with the same
    // background and border.
    context->SetTipColors(clrBack, static_cast<COLORREF>(-1));
    context->SetBorderColor(clrBorder);
    g_tick += 1000;
    Move(250, 80);
    g_tick += 1000;
    ShowFirst();
    ASSERT_TRUE(Visible()) << look.nStyle;
    const Print print(Tip());
    ASSERT_GT(print.cx, 10) << look.nStyle;
    ASSERT_GT(print.cy, 8) << look.nStyle;
    EXPECT_LT(print.cx, 200) << look.nStyle;
    EXPECT_TRUE(ColorNear(print.at(0, print.cy / 2), look.clrFrame)) << "frame, style " << look.nStyle;
    EXPECT_TRUE(ColorNear(print.at(1, 1), look.clrTop, look.nTolerance)) << "top, style " << look.nStyle;
    EXPECT_TRUE(ColorNear(print.at(1, print.cy - 2), look.clrBottom, look.nTolerance)) << "bottom, style " << look.nStyle;
    EXPECT_EQ(print.differing(CRect(0, 0, print.cx, print.cy), RGB(255, 0, 255), 0), print.cx * print.cy)
        << "every pixel painted, style " << look.nStyle;
    // The text: ink inside, well away from the background's colours.
    const CRect rcInner(3, 3, print.cx - 3, print.cy - 3);
    // The background is sampled halfway down, in the middle of any gradient, and the tolerance of
    // 40 leaves small shades out, so that mainly glyph pixels are counted.
    EXPECT_GT(print.differing(rcInner, print.at(1, print.cy / 2), 40), 10) << "text, style " << look.nStyle;
    if (look.nStyle == CKTPToolTipContext::ktpToolTipOwnerDrawn) {
      EXPECT_TRUE(ColorNear(print.at(print.cx - 1, print.cy / 2), RGB(0, 0, 0))) << "three-dimensional frame";
    }
    // The Office look (its style bit, not the markup look's background) cuts its corner pixels.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    // The region must exist beforehand, as the call copies into it. A window without a region of
    // its own gives ERROR, which is what the other looks are expected to return.
    const int nRegion = ::GetWindowRgn(Tip()->m_hWnd, hRgn);
    if (look.nStyle == CKTPToolTipContext::ktpToolTipOffice) {
      ASSERT_NE(nRegion, ERROR);
      // Only the corner pixel itself is cut: 0, 0 is outside while its neighbour 1, 0 is inside.
      EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
      EXPECT_TRUE(::PtInRegion(hRgn, 1, 0));
      EXPECT_FALSE(::PtInRegion(hRgn, print.cx - 1, print.cy - 1));
      EXPECT_TRUE(::PtInRegion(hRgn, print.cx / 2, print.cy / 2));
    } else {
      EXPECT_EQ(nRegion, ERROR) << "no region, style " << look.nStyle;
    }
    ::DeleteObject(hRgn);
  }
}

// The tool's image manager gives the tip its image, for the tool id plus the
// context's offset: the narrowest icon for the small kind, the widest for the
// large; the tip draws it at its content's start and grows around it, and
// shows none once the context's images are turned off.
TEST_F(ToolTipWindowTest, TipWithAnImageDrawsIt) {
  // Two colours tell the sizes apart, since both icons are stored under the same id.
  const COLORREF clrSmall = RGB(0, 160, 0), clrLarge = RGB(0, 0, 200);
  CKTPImageManager manager;
  for (const auto& [width, clr] : {std::pair{16, clrSmall}, std::pair{32, clrLarge}}) {
    // The icon's pixels hold red in bits 16 to 23, unlike a COLORREF: RGB(0, 160, 0) becomes
    // 0xFF00A000. Full alpha means no blending, so the drawn colour can be counted exactly.
    const uint32_t argb = 0xFF000000u | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    CKTPImageManagerIconHandle handle;
    handle.SetBitmap(iconfixture::AlphaBitmap(width, width, [argb](int, int) { return argb; }), FALSE);
    ASSERT_TRUE(manager.SetIcon(handle, 1001, width, width));
  }
  owner.pImageManager = &manager;
  context->SetTipColors(RGB(255, 255, 255), RGB(0, 0, 0));
  struct Case {
    BOOL show;
    int offset, kind;
    // Its square is the number of pixels expected in clr: 256 for the small image and 1024 for the
    // large one.
    int side;  // 0: no image
    COLORREF clr;
  };
  // The image id is the tool id plus the offset: 1 + 1000 finds the icons stored under 1001, while
  // an offset of 0 asks for id 1, which has none.
  const Case cases[] = {{FALSE, 1000, 1, 0, 0},
                        {TRUE, 0, 1, 0, 0},  // no image for id 1
                        {TRUE, 1000, 0, 16, clrSmall},
                        {TRUE, 1000, 1, 32, clrLarge},
                        {FALSE, 1000, 1, 0, 0}};  // images turned off: the last one goes
  // 0 means not measured yet. The first case has no image and sets it, and both the later plain
  // tips and those with an image are compared with it, so that case must stay first.
  int nPlainWidth = 0;
  for (const Case& c : cases) {
    context->ShowImage(c.show, c.offset);
    context->SetImageSizeKind(c.kind);
    g_tick += 1000;
    Move(250, 80);
    g_tick += 1000;
    ShowFirst();
    ASSERT_TRUE(Visible());
    const Print print(Tip());
    if (c.side == 0) {
      EXPECT_EQ(Tip()->GetImage(), nullptr) << c.offset;
      if (nPlainWidth == 0) nPlainWidth = print.cx;
      EXPECT_EQ(print.cx, nPlainWidth) << c.offset;
      continue;
    }
    ASSERT_NE(Tip()->GetImage(), nullptr) << c.side;
    EXPECT_EQ(Tip()->GetImage()->GetWidth(), c.side);
    // Every pixel of the image and no more; the text is indented past it.
    EXPECT_EQ(print.cx * print.cy - print.differing(CRect(0, 0, print.cx, print.cy), c.clr, 0), c.side * c.side)
        << c.side;
    EXPECT_GE(print.cx, nPlainWidth + c.side) << c.side;
    EXPECT_GT(print.cy, c.side) << c.side;
  }
  // The manager is a local that ends with this test, while the owner belongs to the fixture and
  // lives until TearDown, so the pointer has to go now.
  owner.pImageManager = nullptr;
}

TEST_F(ToolTipWindowTest, RichTextTipMeasuresAndDrawsRtf) {
  context->SetStyle(CKTPToolTipContext::ktpToolTipRichText);
  context->SetTipColors(RGB(255, 255, 255), RGB(0, 0, 160));
  owner.tools[0].text = L"{\\rtf1 Rich {\\b bold} tip}";
  ShowFirst();
  // The cast is right only while the rich text style is set, because that style decides the class
  // of the tip.
  auto* pRich = static_cast<CKTPToolTipContext::CRichEditToolTip*>(Tip());
  ASSERT_NE(pRich->GetRenderer().GetTextServices(), nullptr);
  const Print print(Tip());
  EXPECT_GT(print.cx, 20);
  EXPECT_LT(print.cx, 250);
  EXPECT_GT(print.cy, 10);
  EXPECT_LT(print.cy, 60);
  // Blue ink from the context's text colour.
  int nBlue = 0;
  for (int y = 0; y < print.cy; ++y)
    for (int x = 0; x < print.cx; ++x) {
      const COLORREF clr = print.at(x, y);
      // Smoothed edges count as long as blue clearly leads: (128, 128, 208) is included, white and
      // greys are not.
      if (GetBValue(clr) > GetRValue(clr) + 60) ++nBlue;
    }
  EXPECT_GT(nBlue, 10);
}

namespace {

// A browser whose body is 300 px of text in 16 px lines.
class StandInBrowser : public CKTPHtmlTipBrowser {
 public:
  // Static, because the tip gets its browser from the factory and the test holds no pointer to it.
  static CString s_strUrl;
  static CString s_strBody;
  static int s_nCreated;
  CRect rc;
  BOOL Create(CWnd*, UINT nID, const CRect& rcCreate) override {
    ++s_nCreated;
    rc = rcCreate;
    // Succeeds only with the id the tip is supposed to use, so another id would look like a
    // browser that cannot be created.
    return nID == CKTPToolTipContext::CHTMLToolTip::kBrowserId;
  }
  BOOL Navigate(const CString& strUrl) override {
    s_strUrl = strUrl;
    return TRUE;
  }
  BOOL SetBodyHtml(const CString& strHtml) override {
    s_strBody = strHtml;
    return TRUE;
  }
  void SetRect(const CRect& rcNew) override { rc = rcNew; }
  BOOL GetBodyScrollSize(int* pnHeight, int* pnWidth) override {
    // The rows are 300 / t rounded up, so a width of 200 gives 2 rows and 32 px, and widths from
    // 300 on give 16 px. A width of zero or less gets a huge height instead of a division by zero.
    // No body is reported narrower than 40 px.
    const int t = rc.Width();
    *pnHeight = t <= 0 ? 10000 : ((300 + t - 1) / t) * 16;
    *pnWidth = std::max(t, 40);
    return TRUE;
  }
  void Destroy() override {}
};
CString StandInBrowser::s_strUrl;
CString StandInBrowser::s_strBody;
int StandInBrowser::s_nCreated = 0;

}  // namespace

TEST_F(ToolTipWindowTest, HtmlTipIsSizedByItsBrowser) {
  // Has to be in place before ShowFirst, as the tip asks the factory when it needs its browser.
  KTPSetHtmlTipBrowserFactory([]() -> CKTPHtmlTipBrowser* { return new StandInBrowser; });
  context->SetStyle(CKTPToolTipContext::ktpToolTipHTML);
  context->SetTipColors(RGB(255, 255, 225), static_cast<COLORREF>(-1));
  context->SetMaxTipWidth(400);
  owner.tools[0].text = L"<b>Bold</b> HTML";
  ShowFirst();
  KTPSetHtmlTipBrowserFactory(nullptr);
  EXPECT_EQ(StandInBrowser::s_nCreated, 1);
  EXPECT_EQ(StandInBrowser::s_strBody, L"<b>Bold</b> HTML");
  EXPECT_NE(StandInBrowser::s_strUrl.Find(L"bgColor=#ffffe1"), -1);
  CRect rc;
  Tip()->GetClientRect(&rc);
  // 300 is the narrowest width that keeps the text on one row, although 400 is allowed; the tip
  // adds 6 pixels in each direction, which makes 306 by 22.
  EXPECT_EQ(rc.Width(), 300 + 6);
  EXPECT_EQ(rc.Height(), 16 + 6);
}

TEST_F(ToolTipWindowTest, HtmlTipShowsNothingWithoutABrowser) {
  // Under a system without the browser control (or its HTML engine) the
  // look stays hidden; the rest of the tooltips go on working.
  context->SetStyle(CKTPToolTipContext::ktpToolTipHTML);
  Move(50, 25);
  ASSERT_NE(Tip(), nullptr);
  Timer(CKTPToolTipContextToolTip::kInitialTimer);
  auto* pHtml = static_cast<CKTPToolTipContext::CHTMLToolTip*>(Tip());
  // Whether a browser can be had depends on the system, so both outcomes pass as long as the tip's
  // visibility agrees with it.
  if (pHtml->GetBrowser() == nullptr) {
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(Tip()->GetShownTool().IsReset());
  } else {
    EXPECT_TRUE(Visible()) << "a browser was found, so the tip shows";
  }
  const CLSID clsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
  IUnknown* pControl = nullptr;
  const HRESULT hr = ::CoCreateInstance(clsidWebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                        reinterpret_cast<void**>(&pControl));
  if (pControl) pControl->Release();
  // Logged and not checked, so that a run's output tells which of the two branches it went
  // through.
  std::printf("web-browser control: creation 0x%08lx, tip browser %s\n", static_cast<unsigned long>(hr),
              pHtml->GetBrowser() ? "ready" : "missing");
}
