// Frames, bars and views laid out through WM_SIZEPARENT, the status line,
// titles, command routing through view, document, frame and application,
// idle updates of a bar's buttons, the floating mini-frame, MDI children and
// their window menu; the profile and the recent-file list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameSample.h"

using namespace frame_sample;

namespace {

// The one application object of the process, shared by the tests below. Its name shows up in their
// results: as "Sample" in the frame titles and as the last key above the sections in the registry
// path. Whatever a test sets on it, such as m_pMainWnd or the recent-file list, stays set until a
// TearDown clears it.
CSampleApp g_app(L"Sample");

// Empties the queue and returns, since PeekMessage answers FALSE when nothing is waiting where
// GetMessage would block. Sent messages need no pump; this is for posted ones and for pending
// paints.
void pumpMessages() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// GetWindowRect answers in screen coordinates, so the rectangle is moved into the parent's client
// area before it is compared. With the parent's client origin at screen (108, 131), a child at
// (108, 159) comes back with its corner at (0, 28).
CRect childRect(CWnd* pParent, HWND hWndChild) {
  CRect rc;
  ::GetWindowRect(hWndChild, &rc);
  pParent->ScreenToClient(&rc);
  return rc;
}

CString windowText(HWND hWnd) {
  CString text;
  CWnd::FromHandle(hWnd)->GetWindowText(text);
  return text;
}

// A sample frame for a document titled "Notes", destroyed with the fixture.
class FrameTest : public ::testing::Test {
 protected:
  // The log is shared between tests, so it is emptied first. A failed ASSERT here skips the test
  // body but not TearDown, which is why TearDown checks m_frame for null.
  void SetUp() override {
    commandLog().clear();
    m_document.SetTitle(L"Notes");
    m_frame = createSampleFrame(&m_document, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    ASSERT_NE(m_frame, nullptr);
    pumpMessages();
  }
  // The application lets go of the main window before that window is destroyed, so g_app never
  // holds a pointer to a dead frame. The pump then clears what the destruction left in the queue.
  void TearDown() override {
    g_app.m_pMainWnd = nullptr;
    if (m_frame != nullptr) m_frame->DestroyWindow();
    pumpMessages();
  }
  // Finds a bar by its child id. This works only for direct children of the frame; the buttons
  // inside the tool strip have to be looked up from the strip itself.
  HWND bar(UINT nID) const { return ::GetDlgItem(m_frame->m_hWnd, nID); }

  // A member of the fixture, so it is destroyed after TearDown has taken the frame and its view
  // down.
  CSampleDoc m_document;
  CSampleFrame* m_frame = nullptr;
};

TEST_F(FrameTest, BarsTakeTheirStripsAndTheViewGetsTheRest) {
  // Outer window sizes, not client sizes. The second shrinks both directions, the third grows the
  // width while it shrinks the height, so a layout that follows only one of them fails.
  const SIZE sizes[] = {{480, 360}, {300, 220}, {640, 200}};
  for (const SIZE& size : sizes) {
    // WM_SIZE is sent within this call, so the bars have already moved when it returns and no pump
    // is needed.
    m_frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    m_frame->GetClientRect(&client);
    SCOPED_TRACE(testing::Message() << "client " << client.right << "x" << client.bottom);
    EXPECT_EQ(childRect(m_frame, bar(AFX_IDW_TOOLBAR)), CRect(0, 0, client.right, kToolStripHeight));
    EXPECT_EQ(childRect(m_frame, bar(AFX_IDW_STATUS_BAR)),
              CRect(0, client.bottom - kStatusLineHeight, client.right, client.bottom));
    EXPECT_EQ(childRect(m_frame, m_frame->GetActiveView()->m_hWnd),
              CRect(0, kToolStripHeight, client.right, client.bottom - kStatusLineHeight));

    // The same layout asked as a question: the bars' strips are taken off the client area and what
    // remains for the pane lands in the rectangle, which must agree with where the view really is.
    CRect free;
    m_frame->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                            CFrameWnd::reposQuery, &free);
    EXPECT_EQ(free, CRect(0, kToolStripHeight, client.right, client.bottom - kStatusLineHeight));
    CRect total;
    // With stretching off the answer is the room the bars need together, set at the origin,
    // instead of what they leave over. Strips 28 and 20 high would give a rectangle 48 high and as
    // wide as the client area.
    m_frame->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST,
                            CFrameWnd::reposQuery, &total, nullptr, FALSE);
    EXPECT_EQ(total, CRect(0, 0, client.right, kToolStripHeight + kStatusLineHeight));
  }
}

TEST_F(FrameTest, BordersKeptAroundTheViewAndQueriesMoveNothing) {
  CRect client;
  m_frame->GetClientRect(&client);
  const CRect viewBefore = childRect(m_frame, m_frame->GetActiveView()->m_hWnd);
  CRect query;
  // Stands in for the frame's client area during the query, so the result is computed for 100 by
  // 100 whatever size the window has.
  const CRect smaller(0, 0, 100, 100);
  m_frame->RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, CFrameWnd::reposQuery,
                          &query, &smaller);
  EXPECT_EQ(query, CRect(0, kToolStripHeight, 100, 100 - kStatusLineHeight));
  EXPECT_EQ(childRect(m_frame, m_frame->GetActiveView()->m_hWnd), viewBefore) << "a query moves nothing";

  // The four numbers are widths to keep free at the left, top, right and bottom, not corners. In a
  // client area 400 wide the view's right edge comes to 400 - 7 = 393. Setting the field moves
  // nothing by itself, hence the RecalcLayout.
  m_frame->m_rectBorder = CRect(5, 6, 7, 8);
  m_frame->RecalcLayout();
  EXPECT_EQ(childRect(m_frame, m_frame->GetActiveView()->m_hWnd),
            CRect(5, kToolStripHeight + 6, client.right - 7, client.bottom - kStatusLineHeight - 8));
}

TEST_F(FrameTest, ViewPaintsTheRectangleTheLayoutGaveIt) {
  // The pixels are copied from the screen, so the frame has to be visible and on top; SWP_NOZORDER
  // is left out for that reason.
  m_frame->SetWindowPos(&CWnd::wndTop, 0, 0, 400, 300, SWP_NOMOVE | SWP_SHOWWINDOW);
  // RDW_UPDATENOW paints before the call returns and RDW_ALLCHILDREN takes the bars and the view
  // along, so the copy below does not catch a half-painted frame.
  m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpMessages();
  CRect client;
  m_frame->GetClientRect(&client);
  const CRect view = childRect(m_frame, m_frame->GetActiveView()->m_hWnd);

  // The frame's client area as it is on the screen, children included.
  HDC hdcFrame = ::GetDC(m_frame->m_hWnd);
  HDC hdcCopy = ::CreateCompatibleDC(hdcFrame);
  // Made from the frame's DC, not from the memory DC: a new memory DC holds a monochrome bitmap,
  // and a bitmap compatible with it would lose the colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(hdcFrame, client.right, client.bottom);
  // The previous bitmap is kept because it must be selected back before the new one can be
  // deleted.
  HGDIOBJ old = ::SelectObject(hdcCopy, bitmap);
  ::BitBlt(hdcCopy, 0, 0, client.right, client.bottom, hdcFrame, 0, 0, SRCCOPY);
  // Points are in the frame's client coordinates. The right and bottom edges of a rectangle are
  // exclusive, so the last column is right - 1 and right - 3 lies two pixels in from it, as left +
  // 2 does on the other side.
  struct Probe {
    const char* where;
    POINT point;
    COLORREF colour;
  } probes[] = {
      {"view centre", {view.CenterPoint().x, view.CenterPoint().y}, kViewColour},
      {"view, just inside its border", {view.left + 2, view.top + 2}, kViewColour},
      {"view, bottom right inside", {view.right - 3, view.bottom - 3}, kViewColour},
      {"tool strip right of the buttons", {client.right - 5, kToolStripHeight / 2}, kToolStripColour},
      {"tool strip's last row", {client.right - 5, kToolStripHeight - 1}, kToolStripColour},
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(::GetPixel(hdcCopy, probe.point.x, probe.point.y), probe.colour) << probe.where;
  }
  ::SelectObject(hdcCopy, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(hdcCopy);
  ::ReleaseDC(m_frame->m_hWnd, hdcFrame);
}

TEST_F(FrameTest, StatusLineShowsTheMessageTextOfTheItemUnderTheMenu) {
  HWND hWndStatus = bar(AFX_IDW_STATUS_BAR);
  HMENU hMenu = ::GetMenu(m_frame->m_hWnd);
  // The steps run in order on the same status line, so each one also has to replace the text of
  // the step before. The low word of wParam is a command id, or a position when MF_POPUP is set,
  // and the high word carries the flags. Flags of 0xFFFF with a null menu are how Windows reports
  // a closed menu.
  struct Step {
    WPARAM wParam;
    LPARAM lParam;
    const wchar_t* expected;
  } steps[] = {
      {MAKEWPARAM(ID_SAMPLE_VIEW_ALL, MF_STRING), reinterpret_cast<LPARAM>(hMenu), L"Runs the view's command"},
      {MAKEWPARAM(ID_SAMPLE_DOC, MF_STRING | MF_HILITE), reinterpret_cast<LPARAM>(hMenu),
       L"Runs the document's command"},
      {MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(hMenu), L""},
      {MAKEWPARAM(ID_SAMPLE_FRAME, MF_STRING), reinterpret_cast<LPARAM>(hMenu), L""},  // no string: nothing shown
      {MAKEWPARAM(0, 0xFFFF), 0, L"Ready"},                                            // the menu closed
  };
  for (const Step& step : steps) {
    m_frame->SendMessage(WM_MENUSELECT, step.wParam, step.lParam);
    EXPECT_EQ(windowText(hWndStatus), step.expected) << "item " << LOWORD(step.wParam);
  }

  // The overload with a text shows it as it is; the one with an id, below, loads the string first.
  m_frame->SetMessageText(L"Copying");
  EXPECT_EQ(windowText(hWndStatus), L"Copying");
  // Leaves ID_SAMPLE_DOC as the current message id, which the WM_POPMESSAGESTRING below has to
  // return while it puts the idle text in its place.
  m_frame->SetMessageText(ID_SAMPLE_DOC);
  EXPECT_EQ(windowText(hWndStatus), L"Runs the document's command");
  EXPECT_EQ(m_frame->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0), static_cast<LRESULT>(ID_SAMPLE_DOC))
      << "answers the id shown before";
  EXPECT_EQ(windowText(hWndStatus), L"Ready");
}

TEST_F(FrameTest, CommandsGoToViewDocumentFrameThenApplication) {
  // The whole log is compared, so routing must stop at the first handler. If the document also ran
  // the view's command, the log would hold a second entry and the case would fail.
  struct Case {
    UINT nID;
    const char* ranBy;
  } cases[] = {
      {ID_SAMPLE_VIEW_ALL, "view,"}, {ID_SAMPLE_DOC, "doc,"}, {ID_SAMPLE_FRAME, "frame,"},
      {ID_SAMPLE_APP, "app,"},       {ID_SAMPLE_NOBODY, ""},
  };
  for (const Case& c : cases) {
    // Handlers append to the log, so without this each case would also see the commands of the
    // cases before it.
    commandLog().clear();
    // A high word of 0 and no control handle make this look like a menu choice, not a notification
    // from a control.
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
    EXPECT_EQ(commandLog(), c.ranBy) << "command " << c.nID;
  }
}

TEST_F(FrameTest, IdleUpdateDisablesTheBarButtonNobodyHandles) {
  HWND hWndStrip = bar(AFX_IDW_TOOLBAR);
  HWND hWndHandled = ::GetDlgItem(hWndStrip, kHandledButtonId);
  HWND hWndUnhandled = ::GetDlgItem(hWndStrip, kUnhandledButtonId);
  // The two buttons start in the wrong state on purpose: the unhandled one enabled, the handled
  // one disabled by hand. Each result must then come from the idle update, not from the state the
  // button already had.
  ASSERT_TRUE(::IsWindowEnabled(hWndUnhandled));
  ::EnableWindow(hWndHandled, FALSE);
  // The idle update reaches the windows through the application's main window, which SetUp leaves
  // unset here. TearDown clears it again.
  g_app.m_pMainWnd = m_frame;
  // A count of 0 is the first idle pass after messages, the one in which the user interface is
  // updated.
  g_app.OnIdle(0);
  EXPECT_TRUE(::IsWindowEnabled(hWndHandled)) << "the application handles it";
  EXPECT_FALSE(::IsWindowEnabled(hWndUnhandled));
  EXPECT_EQ(commandLog(), "") << "an update runs no command";
}

TEST_F(FrameTest, MenuItemsAskTheRoutingWhenTheirMenuOpens) {
  HMENU hFile = ::GetSubMenu(::GetMenu(m_frame->m_hWnd), 0);
  // Sends what Windows sends just before a popup appears, so the items are updated without opening
  // a menu and entering its modal loop. The high word FALSE says it is not the system menu.
  m_frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), MAKELPARAM(0, FALSE));
  struct Case {
    UINT nID;
    bool enabled;
  } cases[] = {{ID_SAMPLE_VIEW_ALL, true},
               {ID_SAMPLE_DOC, true},
               {ID_SAMPLE_FRAME, true},
               {ID_SAMPLE_APP, true},
               {ID_SAMPLE_NOBODY, false}};
  for (const Case& c : cases) {
    // An id the menu does not hold would read as all bits set and so count as grayed; the enabled
    // cases therefore also show that their items exist.
    const UINT state = ::GetMenuState(hFile, c.nID, MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << "command " << c.nID;
  }
  EXPECT_EQ(commandLog(), "");
}

TEST_F(FrameTest, TitleCarriesTheDocumentName) {
  // FWS_PREFIXTITLE decides which name comes first and counts only together with FWS_ADDTOTITLE. A
  // null expectation stands for the text set at the start of the round.
  struct Case {
    DWORD style;
    const wchar_t* expected;
  } cases[] = {
      {FWS_ADDTOTITLE | FWS_PREFIXTITLE, L"Notes - Sample"},
      {FWS_ADDTOTITLE, L"Sample - Notes"},
      {0, nullptr},  // the title is left alone
  };
  for (const Case& c : cases) {
    // A known text first, so that a title the frame leaves alone can be told from one it has
    // written again.
    m_frame->SetWindowText(L"unchanged");
    // Both bits are removed before the case's own are added, so a case never inherits a bit from
    // the one before: the second ends with FWS_ADDTOTITLE alone.
    m_frame->ModifyStyle(FWS_ADDTOTITLE | FWS_PREFIXTITLE, c.style);
    m_frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(windowText(m_frame->m_hWnd), c.expected != nullptr ? c.expected : L"unchanged");
  }
  // The last case took both bits away. They have to be back before the document is renamed, or the
  // new name would not be added to the title.
  m_frame->ModifyStyle(0, FWS_ADDTOTITLE | FWS_PREFIXTITLE);
  m_document.SetTitle(L"Letter");
  EXPECT_EQ(windowText(m_frame->m_hWnd), L"Letter - Sample") << "a new document title reaches the frame";
  // The frame's own title stays free of the document's name, even while the window shows both.
  EXPECT_EQ(m_frame->GetTitle(), L"Sample");
  EXPECT_EQ(m_frame->GetActiveDocument(), &m_document);
  EXPECT_EQ(m_frame->GetActiveFrame(), m_frame);
}

TEST_F(FrameTest, WindowsFindTheirFrame) {
  CView* pView = m_frame->GetActiveView();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->GetDocument(), &m_document);
  EXPECT_EQ(pView->GetParentFrame(), m_frame);
  // The button's parent is the tool strip and only the strip's parent is the frame, so the search
  // has to climb past a window that is not a frame.
  CWnd* pButton = CWnd::FromHandle(::GetDlgItem(bar(AFX_IDW_TOOLBAR), kHandledButtonId));
  EXPECT_EQ(pButton->GetParentFrame(), m_frame) << "through a bar that is no frame";
  EXPECT_EQ(pButton->GetTopLevelFrame(), m_frame);
  EXPECT_TRUE(m_frame->IsFrameWnd());
  EXPECT_TRUE(m_frame->m_palette.IsFrameWnd());
  EXPECT_FALSE(pView->IsFrameWnd());
  // The search begins at the parent, not at the window itself, so a top-level frame finds no frame
  // above it.
  EXPECT_EQ(m_frame->GetParentFrame(), nullptr);
}

TEST_F(FrameTest, MiniFrameFollowsItsOwnerThroughFloatStatus) {
  CMiniFrameWnd& palette = m_frame->m_palette;
  // The palette is owned by the frame and is not its child. It keeps its own visible and enabled
  // state, so the frame has to pass its changes on, which the rest of the test checks.
  ASSERT_EQ(::GetWindow(palette.m_hWnd, GW_OWNER), m_frame->m_hWnd);
  EXPECT_TRUE(palette.GetExStyle() & WS_EX_TOOLWINDOW);
  // Shows the palette without giving it the activation, so that the hide below has something to
  // change.
  palette.ShowWindow(SW_SHOWNOACTIVATE);

  // The answer tells the sender that the palette wants to look active together with its owner. It
  // comes from the MFS_SYNCACTIVE style: once that is removed at the end of the test, the same
  // message answers 0.
  EXPECT_EQ(palette.SendMessage(WM_FLOATSTATUS, FS_ACTIVATE), static_cast<LRESULT>(FS_SYNCACTIVE));
  m_frame->NotifyFloatingWindows(FS_HIDE);
  EXPECT_FALSE(palette.IsWindowVisible());
  m_frame->NotifyFloatingWindows(FS_SHOW);
  EXPECT_TRUE(palette.IsWindowVisible());
  m_frame->EnableWindow(FALSE);
  EXPECT_FALSE(palette.IsWindowEnabled()) << "disabling the frame disables what floats over it";
  m_frame->EnableWindow(TRUE);
  EXPECT_TRUE(palette.IsWindowEnabled());
  m_frame->ShowWindow(SW_HIDE);
  EXPECT_FALSE(palette.IsWindowVisible()) << "hidden with its frame";

  palette.ModifyStyle(MFS_SYNCACTIVE, 0);
  EXPECT_EQ(palette.SendMessage(WM_FLOATSTATUS, FS_ACTIVATE), 0);
}

// ---- MDI ---------------------------------------------------------------------

class MdiTest : public ::testing::Test {
 protected:
  // Builds the chain the tests need: a template that ties document, child frame and view classes
  // to one resource id, the MDI frame, then two documents with a child each. The second child is
  // created last and so ends up active.
  void SetUp() override {
    commandLog().clear();
    m_template = std::make_unique<CDocTemplate>(IDR_SAMPLETYPE, RUNTIME_CLASS(CSampleDoc),
                                                RUNTIME_CLASS(CSampleMDIChild), RUNTIME_CLASS(CSampleView));
    m_frame = new CSampleMDIFrame;
    ASSERT_TRUE(m_frame->LoadFrame(IDR_SAMPLEMDI));
    g_app.m_pMainWnd = m_frame;  // where new children go
    m_frame->SetWindowPos(nullptr, 10, 10, 600, 420, SWP_NOZORDER | SWP_SHOWWINDOW);
    for (int i = 0; i < 2; ++i) {
      CDocument* pDoc = m_template->CreateNewDocument();
      ASSERT_NE(pDoc, nullptr);
      // Stored at once, so TearDown still deletes the document if a later ASSERT ends SetUp early.
      m_documents.push_back(pDoc);
      m_template->SetDefaultTitle(pDoc);
      CFrameWnd* pChild = m_template->CreateNewFrame(pDoc, nullptr);
      ASSERT_NE(pChild, nullptr);
      // Comes after the frame and its view exist: it gives the view its first update and, with
      // TRUE, makes the child visible.
      pChild->InitialUpdateFrame(pDoc, TRUE);
      m_children.push_back(pChild);
    }
    pumpMessages();
  }
  // Destroying the main frame takes the children and their views with it, but the documents belong
  // to this fixture. They are deleted last, so no view is left pointing at a deleted document.
  void TearDown() override {
    g_app.m_pMainWnd = nullptr;
    if (m_frame != nullptr) m_frame->DestroyWindow();
    pumpMessages();
    for (CDocument* pDoc : m_documents) delete pDoc;
  }

  // Released with the fixture object, after TearDown, so the template and its shared menu are
  // still there while the children and documents go.
  std::unique_ptr<CDocTemplate> m_template;
  CSampleMDIFrame* m_frame = nullptr;
  std::vector<CDocument*> m_documents;
  std::vector<CFrameWnd*> m_children;
};

TEST_F(MdiTest, ActiveChildTitleAndRouting) {
  EXPECT_EQ(m_documents[0]->GetTitle(), L"Sheet1");
  EXPECT_EQ(m_documents[1]->GetTitle(), L"Sheet2");
  EXPECT_EQ(m_frame->MDIGetActive(), m_children[1]) << "the newest child is active";
  // The frame's name comes first here, unlike the "Notes - Sample" of the single-document frame
  // above.
  EXPECT_EQ(windowText(m_frame->m_hWnd), L"Sample MDI - Sheet2");
  EXPECT_EQ(windowText(m_children[0]->m_hWnd), L"Sheet1");
  EXPECT_EQ(m_frame->GetActiveDocument(), m_documents[1]);
  EXPECT_FALSE(m_frame->IsMDIMaximized());

  // With two children the next one is the other one, so the first becomes active, and the main
  // title and the active frame have to follow.
  m_frame->MDINext();
  pumpMessages();
  EXPECT_EQ(m_frame->MDIGetActive(), m_children[0]);
  EXPECT_EQ(windowText(m_frame->m_hWnd), L"Sample MDI - Sheet1");
  EXPECT_EQ(m_frame->GetActiveFrame(), m_children[0]);

  struct Case {
    UINT nID;
    const char* ranBy;
  } cases[] = {{ID_SAMPLE_VIEW_ALL, "view,"}, {ID_SAMPLE_DOC, "doc,"}, {ID_SAMPLE_APP, "app,"}, {ID_SAMPLE_NOBODY, ""}};
  // The command enters at the main frame. If it were offered to the application once for the child
  // and again for the main frame, the log would read "app,app," and fail.
  for (const Case& c : cases) {
    commandLog().clear();
    m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, 0), 0);
    EXPECT_EQ(commandLog(), c.ranBy) << "command " << c.nID << " once, through the active child";
  }

  m_frame->MDIMaximize(m_children[0]);
  pumpMessages();
  // Starts as FALSE, so the TRUE checked below must have been written by the call.
  BOOL maximized = FALSE;
  EXPECT_EQ(m_frame->MDIGetActive(&maximized), m_children[0]);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(m_frame->IsMDIMaximized());
}

TEST_F(MdiTest, ChildMenuAndWindowListComeAndGo) {
  HMENU hShared = m_template->m_hMenuShared;
  ASSERT_NE(hShared, nullptr);
  EXPECT_EQ(::GetMenu(m_frame->m_hWnd), hShared) << "an active child shows its template's menu";

  // The client adds its list of children to one popup of the shared menu, here the second one, at
  // position 1.
  HMENU hWindowMenu = m_frame->GetWindowMenuPopup(hShared);
  ASSERT_EQ(hWindowMenu, ::GetSubMenu(hShared, 1));
  std::vector<std::pair<UINT, std::wstring>> children;
  for (int i = 0; i < ::GetMenuItemCount(hWindowMenu); ++i) {
    const UINT nID = ::GetMenuItemID(hWindowMenu, i);
    // Skips the menu's own commands and separators; the ids of listed children start at
    // AFX_IDM_FIRST_MDICHILD and rise by one for each child.
    if (nID < AFX_IDM_FIRST_MDICHILD) continue;
    wchar_t text[64] = {};
    ::GetMenuStringW(hWindowMenu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
    children.emplace_back(nID, text);
  }
  ASSERT_EQ(children.size(), 2u) << "the client lists both children";
  EXPECT_EQ(children[0].first, AFX_IDM_FIRST_MDICHILD);
  // The client puts a number in front of the title, so the text is searched and not compared as a
  // whole.
  EXPECT_NE(children[0].second.find(L"Sheet1"), std::wstring::npos);
  EXPECT_EQ(children[1].first, AFX_IDM_FIRST_MDICHILD + 1);
  EXPECT_NE(children[1].second.find(L"Sheet2"), std::wstring::npos);

  // Choosing an entry of the list activates that child.
  m_frame->SendMessage(WM_COMMAND, MAKEWPARAM(AFX_IDM_FIRST_MDICHILD, 0), 0);
  pumpMessages();
  EXPECT_EQ(m_frame->MDIGetActive(), m_children[0]);

  // The pointers in m_children are not used after this loop; TearDown goes through the main frame
  // only.
  for (CFrameWnd* pChild : m_children) pChild->DestroyWindow();
  pumpMessages();
  EXPECT_EQ(m_frame->MDIGetActive(), nullptr);
  EXPECT_EQ(::GetMenu(m_frame->m_hWnd), m_frame->m_hMenuDefault) << "the frame's own menu is back";
  // Destroying the last child does not rewrite the main title at once. The idle pass does, and it
  // finds the frame through the m_pMainWnd set in SetUp.
  g_app.OnIdle(0);
  EXPECT_EQ(windowText(m_frame->m_hWnd), L"Sample MDI") << "the title follows at the idle update";
  EXPECT_TRUE(::IsMenu(hShared)) << "the template's menu outlives the children";
}

TEST_F(MdiTest, BarsLayOutAroundTheClient) {
  CRect client;
  m_frame->GetClientRect(&client);
  // The MDI client window takes the place that the view has in a single-document frame.
  EXPECT_EQ(childRect(m_frame, m_frame->m_hWndMDIClient),
            CRect(0, kToolStripHeight, client.right, client.bottom - kStatusLineHeight));
  // Each child's view fills the child.
  for (CFrameWnd* pChild : m_children) {
    CRect childClient;
    pChild->GetClientRect(&childClient);
    EXPECT_EQ(childRect(pChild, pChild->GetActiveView()->m_hWnd), childClient);
  }
}

// ---- documents ---------------------------------------------------------------------

TEST(DocTemplateTest, DocStringsByIndex) {
  // Only the strings are read, so no frame or view class is needed.
  CDocTemplate docTemplate(IDR_SAMPLETYPE, RUNTIME_CLASS(CSampleDoc), nullptr, nullptr);
  // Each index picks one part of the template's resource string. An empty part, like the window
  // title here, counts as not found.
  struct Case {
    CDocTemplate::DocStringIndex index;
    const wchar_t* expected;
    BOOL found;
  } cases[] = {
      {CDocTemplate::windowTitle, L"", FALSE},
      {CDocTemplate::docName, L"Sheet", TRUE},
      {CDocTemplate::fileNewName, L"Sample sheet", TRUE},
      {CDocTemplate::filterName, L"Sample sheets (*.smp)", TRUE},
      {CDocTemplate::filterExt, L".smp", TRUE},
      {CDocTemplate::regFileTypeId, L"Sample.Sheet", TRUE},
      {CDocTemplate::regFileTypeName, L"Sample Sheet", TRUE},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so the empty result of the first case shows that the text is overwritten
    // even when FALSE is returned.
    CString text(L"stale");
    EXPECT_EQ(docTemplate.GetDocString(text, c.index), c.found) << c.index;
    EXPECT_EQ(text, c.expected) << c.index;
  }
  CDocTemplate missing(0x7FFF, RUNTIME_CLASS(CSampleDoc), nullptr, nullptr);
  CString text;
  EXPECT_FALSE(missing.GetDocString(text, CDocTemplate::docName));
}

// ---- profile and recent files ------------------------------------------------------

class ProfileTest : public ::testing::Test {
 protected:
  // The key is deleted before the test as well as after it, so values left by an interrupted run
  // cannot answer for missing ones.
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KestroFrameTest");
    g_app.SetRegistryKey(L"KestroFrameTest");
  }
  // g_app outlives the test, so the list is deleted and its pointer cleared; otherwise the next
  // test would start with a list already in place.
  void TearDown() override {
    delete g_app.m_pRecentFileList;
    g_app.m_pRecentFileList = nullptr;
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KestroFrameTest");
  }
};

TEST_F(ProfileTest, ValuesLiveUnderTheApplicationsKey) {
  EXPECT_EQ(g_app.GetProfileInt(L"Window", L"Width", 640), 640u) << "missing reads as the default";
  EXPECT_EQ(g_app.GetProfileString(L"Window", L"Name", L"none"), L"none");
  EXPECT_TRUE(g_app.WriteProfileInt(L"Window", L"Width", -5));
  EXPECT_TRUE(g_app.WriteProfileString(L"Window", L"Name", L"Main"));
  // The value comes back unsigned: -5 is stored as 0xFFFFFFFB, and the cast turns it into -5
  // again.
  EXPECT_EQ(static_cast<int>(g_app.GetProfileInt(L"Window", L"Width", 0)), -5);
  EXPECT_EQ(g_app.GetProfileString(L"Window", L"Name"), L"Main");
  EXPECT_EQ(g_app.GetProfileInt(L"Window", L"Name", 7), 7u) << "a string is no number";

  CRegKey key;
  // Opened directly, to prove where the values are: company key, then application name, then
  // section.
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, L"Software\\KestroFrameTest\\Sample\\Window", KEY_READ), ERROR_SUCCESS);
  key.Close();

  EXPECT_TRUE(g_app.WriteProfileString(L"Window", L"Name", nullptr));
  EXPECT_EQ(g_app.GetProfileString(L"Window", L"Name", L"gone"), L"gone") << "a null value removes the entry";
  EXPECT_TRUE(g_app.WriteProfileString(L"Window", nullptr, nullptr));
  // Width was never removed by itself, so getting the default 9 shows that it went with its
  // section.
  EXPECT_EQ(g_app.GetProfileInt(L"Window", L"Width", 9), 9u) << "a null entry removes the section";
}

TEST(ProfileIniTest, WithoutARegistryKeyTheProfileIsAnIniFile) {
  // SetRegistryKey is not called on this object, which is what sends its profile to a file named
  // after the application.
  CWinApp other(L"KestroIniProbe");  // not the application: only its profile is used
  EXPECT_TRUE(other.WriteProfileInt(L"Window", L"Width", 320));
  EXPECT_STREQ(other.m_pszProfileName, L"KestroIniProbe.INI");
  EXPECT_EQ(other.GetProfileInt(L"Window", L"Width", 0), 320u);
  // Read back through Windows itself, so the value must really be in the file and under the
  // expected name.
  EXPECT_EQ(::GetPrivateProfileIntW(L"Window", L"Width", 0, L"KestroIniProbe.INI"), 320u);
  EXPECT_TRUE(other.WriteProfileString(L"Window", nullptr, nullptr));
  EXPECT_EQ(other.GetProfileInt(L"Window", L"Width", 7), 7u);
  // A profile name without a path is kept in the Windows folder, so the file is removed from
  // there.
  wchar_t windows[MAX_PATH];
  ::GetWindowsDirectoryW(windows, MAX_PATH);
  ::DeleteFileW((std::wstring(windows) + L"\\KestroIniProbe.INI").c_str());
}

TEST_F(ProfileTest, RecentFilesMoveUpDropOutAndSurviveTheProfile) {
  g_app.LoadStdProfileSettings(3);
  CRecentFileList* list = g_app.m_pRecentFileList;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetSize(), 3);
  // Each step works on the list the last one left. Adding A.TXT in capitals to b, a finds the old
  // entry despite the different case, takes it out and puts the new spelling on top, giving A, b.
  // Adding c and then d pushes b past the third place.
  struct Step {
    const wchar_t* add;
    std::vector<std::wstring> after;
  } steps[] = {
      {L"C:\\docs\\a.txt", {L"C:\\docs\\a.txt", L"", L""}},
      {L"C:\\docs\\b.txt", {L"C:\\docs\\b.txt", L"C:\\docs\\a.txt", L""}},
      {L"c:\\DOCS\\A.TXT", {L"c:\\DOCS\\A.TXT", L"C:\\docs\\b.txt", L""}},  // the same file moves up
      {L"C:\\docs\\c.txt", {L"C:\\docs\\c.txt", L"c:\\DOCS\\A.TXT", L"C:\\docs\\b.txt"}},
      {L"C:\\docs\\d.txt", {L"C:\\docs\\d.txt", L"C:\\docs\\c.txt", L"c:\\DOCS\\A.TXT"}},  // the oldest drops out
  };
  for (const Step& step : steps) {
    g_app.AddToRecentFileList(step.add);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ((*list)[i], step.after[static_cast<size_t>(i)].c_str()) << step.add << " @" << i;
  }
  // Takes out d.txt; the entries behind it move up and the last place becomes empty.
  list->Remove(0);
  EXPECT_EQ((*list)[0], L"C:\\docs\\c.txt");
  EXPECT_EQ((*list)[2], L"");
  // Valid indexes are 0 to 2. The exception is thrown as a pointer, so the expected type is a
  // pointer too.
  EXPECT_THROW((*list)[3], CInvalidArgException*);

  g_app.SaveStdProfileSettings();
  EXPECT_EQ(g_app.GetProfileString(L"Recent File List", L"File1"), L"C:\\docs\\c.txt");
  EXPECT_EQ(g_app.GetProfileString(L"Recent File List", L"File3", L"none"), L"none") << "empty entries are not kept";
  // Reads the saved entries into a list of four. From here on the test uses
  // g_app.m_pRecentFileList and no longer the pointer taken at the start.
  g_app.LoadStdProfileSettings(4);
  EXPECT_EQ((*g_app.m_pRecentFileList)[1], L"c:\\DOCS\\A.TXT");
  EXPECT_EQ((*g_app.m_pRecentFileList)[2], L"");

  CSampleDoc document;
  document.SetPathName(L"C:\\docs\\report.txt");
  EXPECT_EQ((*g_app.m_pRecentFileList)[0], L"C:\\docs\\report.txt") << "a document's path joins the list";
  EXPECT_EQ(document.GetPathName(), L"C:\\docs\\report.txt");
  // Only the name is compared, since Windows may show or hide the extension depending on the
  // user's settings.
  EXPECT_EQ(document.GetTitle().Left(6), L"report");
}

TEST(RecentFileListTest, DisplayNames) {
  // Four places and display names of up to 24 characters. The newest file is at index 0, so after
  // the three calls below notes.txt is at 2.
  CRecentFileList list(0, L"Recent", L"File%d", 4, 24);
  list.Add(L"C:\\work\\notes.txt");
  list.Add(L"C:\\work\\projects\\2026\\plans\\budget.xls");
  list.Add(L"C:\\a-very-long-folder-name\\an-even-longer-file-name.txt");
  // The 17 characters of the notes path fit in 24. The budget path has 38 and loses its middle
  // folders, leaving 23. The last file's name alone has 28, so it is given whole when at least the
  // name is asked for, and otherwise the result is empty.
  struct Case {
    int index;
    const wchar_t* curDir;
    BOOL atLeastName;
    const wchar_t* expected;
  } cases[] = {
      {2, L"C:\\work\\", TRUE, L"notes.txt"},  // in the current folder: the name alone
      {2, L"C:\\other\\", TRUE, L"C:\\work\\notes.txt"},
      {1, nullptr, TRUE, L"C:\\...\\plans\\budget.xls"},
      {0, nullptr, TRUE, L"an-even-longer-file-name.txt"},
      {0, nullptr, FALSE, L""},
  };
  for (const Case& c : cases) {
    CString name;
    const int curDirLength = c.curDir != nullptr ? static_cast<int>(wcslen(c.curDir)) : 0;
    // TRUE even where the text comes out empty: the result says that the entry is in use, not that
    // a name fitted.
    EXPECT_TRUE(list.GetDisplayName(name, c.index, c.curDir, curDirLength, c.atLeastName));
    EXPECT_EQ(name, c.expected) << c.index;
  }
  CString name;
  EXPECT_FALSE(list.GetDisplayName(name, 3, nullptr, 0)) << "an unused entry";

  wchar_t title[MAX_PATH] = {};
  EXPECT_EQ(AfxGetFileTitle(L"C:\\work\\notes.txt", title, MAX_PATH), 0);
  EXPECT_EQ(std::wstring(title).substr(0, 5), L"notes");
  // Without a buffer the call returns the size to allocate, terminator included: at least 6 for
  // "notes", with or without the extension.
  EXPECT_GT(AfxGetFileTitle(L"C:\\work\\notes.txt", nullptr, 0), 5) << "the size needed";
}

}  // namespace
