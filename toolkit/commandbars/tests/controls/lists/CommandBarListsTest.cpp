// The expanding list controls: numbered captions; the window list over MDI
// children in every numbering, hidden children skipped and at most 9
// listed; the workspace commands a tab client reports; the recent files
// (plain and pinnable, and the placeholder without files); the bars that
// may be shown or hidden, toggled by their items; the verb menu of a
// selected embedded object; nothing generated in customise mode, so a
// saved menu holds only the list controls; a list on a tool bar laid out
// as a row again with fewer items.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/testkit/OleObjectStandIn.h"
#include "platform/app/WinApp.h"
#include "platform/frame/View.h"
#include "platform/oledoc/OleClientItem.h"
#include "platform/oledoc/OleDocument.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"
#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"
#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"
#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"
#include "CommandBarListsKit.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

using commandbar_test::Held;
using lists_test::CMdiHost;
using lists_test::ControlsBehind;
using lists_test::IsListShown;
using lists_test::Item;
using lists_test::ItemsBehind;
using lists_test::TabHost;

namespace {

// Reuses the application object if there is one and otherwise makes one that nothing here deletes,
// so it outlives the test that first needed it. The recent files hang on this object as a member,
// which is why ScopedRecentFiles asks for it first.
CWinApp* EnsureApplication() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp : new CWinApp(L"ListsTests");
}

// --- Numbered captions. ---

TEST(CommandBarLists, IndexedCaptionsNumberAndDoubleAmpersands) {
  // The rows walk through the ranges of the index. 0 and -1 give no number, 1 to 9 put the
  // mnemonic before the digit, 10 puts it before its zero ("1&0"), and 11 and 123 have no
  // mnemonic. Ampersands of the name are doubled one by one, so the three in "R&D && Q" become
  // six, and an empty name still keeps the space after its number.
  struct Case {
    LPCWSTR lpszName;
    int nIndex;
    LPCWSTR lpszExpected;
  } const cases[] = {
      {L"Report", 0, L"Report"},      {L"Report", 1, L"&1 Report"},   {L"Report", 9, L"&9 Report"},
      {L"Report", 10, L"1&0 Report"}, {L"Report", 11, L"11 Report"},  {L"Report", 123, L"123 Report"},
      {L"R&D", 0, L"R&&D"},           {L"R&D && Q", 1, L"&1 R&&D &&&& Q"}, {L"a&", 10, L"1&0 a&&"},
      {L"", 2, L"&2 "},               {L"Report", -1, L"Report"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(KTPFormatIndexedCaption(c.lpszName, c.nIndex).GetString(), c.lpszExpected) << c.nIndex;
}

// --- The window list. ---

// Children numbered from 1, from 0x8000 and from 0xFF00, one after the
// other in one program (the first id is class-wide and follows the active
// child): the second child hidden gets neither an item nor a number, the
// walk goes past it, and the newest (active) child is checked.
TEST(CommandBarLists, WindowListFindsChildrenInEveryNumberingAndSkipsHiddenOnes) {
  // The last two entries go back to numberings already used, once downwards and once upwards, so a
  // first id remembered from the previous client would show up as missing or wrong items.
  const UINT firsts[] = {1, 0x8000, AFX_IDM_FIRST_MDICHILD, 1, AFX_IDM_FIRST_MDICHILD};
  for (UINT nFirst : firsts) {
    CMdiHost host(nFirst);
    ASSERT_TRUE(host.m_pFrame) << nFirst;
    HWND hA = host.AddChild(L"Alpha");
    HWND hB = host.AddChild(L"Beta");
    HWND hC = host.AddChild(L"C&D");
    ASSERT_TRUE(hA && hB && hC);
    // Guards the test itself: the expected ids below are read back from the windows, so without
    // this check the loop could run on one single numbering and still pass.
    ASSERT_EQ(static_cast<UINT>(::GetDlgCtrlID(hA)), nFirst);
    ::ShowWindow(hB, SW_HIDE);
    ::SendMessageW(host.Client(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hC), 0);

    // No delete follows, because MakeMenu hands the control to the popup's controls. The host
    // holds that popup and releases it before the owner.
    auto* pList = new CKTPControlWindowList;
    host.MakeMenu(pList, 35000);
    pList->SetBeginGroup(FALSE);
    // The direct call stands in for a layout pass: it is what makes the list put its items behind
    // itself.
    pList->OnCalcDynamicSize(0);

    // An item's id is its window's, while its number counts listed windows. With nFirst 1 the
    // children have ids 1, 2 and 3; Beta is hidden, so C&D keeps id 3 but is captioned as number
    // 2.
    const std::vector<Item> expected = {
        {::GetDlgCtrlID(hA), L"&1 Alpha", 0},
        {::GetDlgCtrlID(hC), L"&2 C&&D", 1},
    };
    EXPECT_EQ(ItemsBehind(pList), expected) << std::hex << nFirst;
    // Once windows are listed the list control itself is hidden, so the menu shows the items in
    // its place.
    EXPECT_FALSE(IsListShown(pList));
    std::vector<CKTPControl*> items = ControlsBehind(pList);
    ASSERT_EQ(items.size(), 2u);
    // The list's own group flag was cleared above, yet the first item has to start a group, which
    // sets the windows apart from the "New Window" entry before them. The second item must not
    // start another.
    EXPECT_TRUE(items[0]->GetBeginGroup());
    EXPECT_FALSE(items[1]->GetBeginGroup());
    EXPECT_EQ(items[0]->m_nHelpId, 0xEF1F);
    EXPECT_STREQ(items[0]->GetDescription().GetString(), L"Brings this window to the front.");
    EXPECT_TRUE(items[0]->GetFlags() & ktpFlagManualUpdate);

    // Laid out again (as the idle update does while the menu is open): the
    // same items, kept, and the selection with them.
    host.m_popup->m_nSelected = items[1]->GetIndex();
    pList->OnCalcDynamicSize(0);
    EXPECT_EQ(ItemsBehind(pList), expected);
    // Compares pointers, not contents. A layout that deleted the items and made equal ones would
    // pass the check before this one and fail here.
    EXPECT_EQ(ControlsBehind(pList), items);
    EXPECT_EQ(host.m_popup->m_nSelected, items[1]->GetIndex());
  }
}

TEST(CommandBarLists, WindowListShowsAtMostNineWindowsAsRadioItemsWhenAsked) {
  CMdiHost host;
  ASSERT_TRUE(host.m_pFrame);
  // Twelve visible children are three more than the list takes, so the limit is what cuts the list
  // and not a lack of windows.
  for (int i = 1; i <= 12; ++i) ASSERT_TRUE(host.AddChild((L"Doc " + std::to_wstring(i)).c_str()));
  auto* pList = new CKTPControlWindowList;
  host.MakeMenu(pList, 35000);
  pList->SetFlags(ktpFlagWrapRow);

  // The flag is static and so shared by every window list in the program. It is set for one layout
  // and cleared before the first assertion, since a failing ASSERT leaves the test at once and
  // would carry the setting into later tests.
  CKTPControlWindowList::m_bShowRadioButtons = TRUE;
  pList->OnCalcDynamicSize(0);
  CKTPControlWindowList::m_bShowRadioButtons = FALSE;

  std::vector<CKTPControl*> items = ControlsBehind(pList);
  ASSERT_EQ(items.size(), 9u);
  // The nine kept are the first nine in child order: the last item is "Doc 9", and Doc 10 to Doc
  // 12 are left out, although Doc 12 is the newest.
  EXPECT_STREQ(items[8]->GetCaption().GetString(), L"&9 Doc 9");
  for (CKTPControl* pItem : items) EXPECT_EQ(pItem->GetType(), ktpControlRadioButton);
  EXPECT_TRUE(items[0]->GetFlags() & ktpFlagWrapRow);  // the list's new column goes to the first item
  EXPECT_FALSE(items[1]->GetFlags() & ktpFlagWrapRow);
  // The real menu item after the list stays whatever the numbering.
  host.m_popup->GetControls()->Add(ktpControlButton, 101)->SetCaption(L"&More Windows...");
  // This layout runs with radio buttons off again and with a permanent control right behind the
  // nine items. Clearing away last time's items must stop at that control, just as ControlsBehind
  // stops at the first control that is not temporary.
  pList->OnCalcDynamicSize(0);
  EXPECT_EQ(host.m_popup->GetControls()->GetAt(host.m_popup->GetControls()->GetCount() - 1)->GetID(), 101);
  EXPECT_EQ(ControlsBehind(pList).size(), 9u);
}

TEST(CommandBarLists, WindowListWithoutMdiClientStaysItsOwnButton) {
  CCommandBarsTestTheme::Install();
  // This site is a plain recording window and not an MDI frame, so the list finds no client whose
  // children it could show.
  commandbar_test::CRecordingSite site;
  ASSERT_TRUE(site.CreateSite());
  Held<CKTPCommandBars> owner(new CKTPCommandBars);
  owner->SetSite(&site);
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(owner.get()));
  auto* pList = static_cast<CKTPControl*>(popup->GetControls()->Add(new CKTPControlWindowList, 35000));
  // Hidden beforehand, so that the check below proves the layout brings the control back and does
  // not merely leave it visible.
  pList->SetHideFlags(ktpHideGeneric);
  pList->OnCalcDynamicSize(0);
  EXPECT_TRUE(IsListShown(pList));
  EXPECT_TRUE(ItemsBehind(pList).empty());
  // Released by hand so that the popup goes before its owner, and both are gone before the window
  // that serves as the owner's site is destroyed.
  popup.reset();
  owner.reset();
  site.DestroyWindow();
}

// --- The tab client. ---

TEST(CommandBarLists, WorkspaceActionsListTheCommandsTheTabClientReports) {
  // Each row gives the tab count per workspace and the index of the active one. 9157 and 9158 need
  // two tabs in the active workspace; a lone workspace gets both, several get the one matching
  // bHorizontal. 9155 needs a workspace before the active one and 9156 one after it, so {1, 2, 1}
  // with the middle active has both. 9248 comes with bWorkspaceTabs.
  struct Case {
    std::vector<int> workspaces;
    int nActiveWorkspace;
    BOOL bGroups;
    BOOL bHorizontal;
    BOOL bWorkspaceTabs;
    std::vector<int> expected;
  } const cases[] = {
      {{2}, 0, TRUE, TRUE, TRUE, {9157, 9158, 9248}},
      {{2, 1}, 0, TRUE, TRUE, TRUE, {9157, 9156, 9248}},
      {{2, 1}, 0, TRUE, FALSE, TRUE, {9158, 9156, 9248}},
      {{2, 1}, 1, TRUE, TRUE, TRUE, {9155, 9248}},
      {{1, 2, 1}, 1, TRUE, TRUE, FALSE, {9157, 9155, 9156}},
      {{2, 1}, 0, FALSE, TRUE, TRUE, {}},  // no grouping: nothing to rearrange
  };
  for (const Case& c : cases) {
    TabHost tabs(c.workspaces, c.nActiveWorkspace);
    // The three switches must be set before the layout, because the list asks the client for its
    // commands while it expands.
    tabs.client.m_bEnableGroups = c.bGroups;
    tabs.client.m_bHorizSplitting = c.bHorizontal;
    tabs.client.m_bShowWorkspaceTabs = c.bWorkspaceTabs;
    auto* pList = new CKTPControlWorkspaceActions;
    tabs.host.MakeMenu(pList, 35002);
    pList->SetBeginGroup(TRUE);
    pList->OnCalcDynamicSize(0);
    pList->OnCalcDynamicSize(0);  // again: last time's items go first

    std::vector<int> ids;
    for (CKTPControl* pItem : ControlsBehind(pList)) ids.push_back(pItem->GetID());
    EXPECT_EQ(ids, c.expected) << c.workspaces.size() << " " << c.nActiveWorkspace;
    // Holds for the last row too, where no command is reported: with a tab client attached, the
    // list hides even if nothing takes its place. Without a tab client it stays visible, as the
    // next test shows.
    EXPECT_FALSE(IsListShown(pList));
    std::vector<CKTPControl*> items = ControlsBehind(pList);
    if (!items.empty()) {
      // The list's group flag, set before the layout, passes to the first command alone; otherwise
      // a separator would stand before every command or before none.
      EXPECT_TRUE(items[0]->GetBeginGroup());
      for (size_t i = 1; i < items.size(); ++i) EXPECT_FALSE(items[i]->GetBeginGroup());
    }
    if (!ids.empty() && ids[0] == 9157) EXPECT_STREQ(items[0]->GetCaption().GetString(), L"New Hori&zontal Tab Group");
    // Detached while the frame still exists. TabHost declares the host before the client, so at
    // the end of the pass the client is destroyed first and the host's windows after it.
    tabs.client.Detach();
  }
}

// Two children alone are not enough: the frame has an MDI client but no tab client attached to it,
// so there is nobody to report commands and the list keeps its own place in the menu.
TEST(CommandBarLists, WorkspaceActionsNeedATabClient) {
  CMdiHost host;
  ASSERT_TRUE(host.AddChild(L"One") && host.AddChild(L"Two"));
  auto* pList = new CKTPControlWorkspaceActions;
  host.MakeMenu(pList, 35002);
  pList->OnCalcDynamicSize(0);
  EXPECT_TRUE(ItemsBehind(pList).empty());
  EXPECT_TRUE(IsListShown(pList));
}

TEST(CommandBarLists, TabClientCountsItemsAcrossWorkspacesAndNestedClients) {
  TabHost tabs({2, 1}, 0);
  CKTPTabClientWnd nested;
  CKTPTabClientWnd::CWorkspace* pNestedWorkspace = nested.AddWorkspace();
  // The nested client's child lives in the same MDI client window as the others. It is the
  // workspace it is added to that makes it a nested tab.
  HWND hNested = tabs.host.AddChild(L"Nested");
  pNestedWorkspace->AddChild(hNested, L"Nested");
  tabs.client.AddNestedClient(&nested);

  // The client's own workspaces hold 2 + 1 tabs. The nested client's tab makes four in the frame
  // but is not part of this count.
  EXPECT_EQ(tabs.client.GetItemCount(), 3);
  // The flat index runs through the workspaces in order: 0 and 1 are the two tabs of the first
  // workspace, so 2 is the first tab of the second. An index of 3 or -1 lies outside and gives
  // null.
  EXPECT_EQ(tabs.client.GetItemAcrossWorkspaces(2), tabs.client.GetWorkspace(1)->GetItem(0));
  EXPECT_EQ(tabs.client.GetItemAcrossWorkspaces(3), nullptr);
  EXPECT_EQ(tabs.client.GetItemAcrossWorkspaces(-1), nullptr);
  EXPECT_EQ(tabs.client.FindItemByWindow(hNested), nullptr);  // not among its own workspaces
  EXPECT_EQ(nested.GetRootTabClient(), &tabs.client);
  CArray<CKTPTabClientWnd*, CKTPTabClientWnd*> arrClients;
  // Started from the nested client on purpose: the collection has to climb to the root first, so
  // the outer client comes before the one that was asked.
  nested.CollectAllTabClients(arrClients);
  ASSERT_EQ(arrClients.GetSize(), 2);
  EXPECT_EQ(arrClients[0], &tabs.client);
  EXPECT_EQ(arrClients[1], &nested);
  EXPECT_EQ(tabs.client.IndexOfWorkspace(pNestedWorkspace), -1);
  EXPECT_EQ(pNestedWorkspace->TabWorkspaceFindItem(hNested), pNestedWorkspace->GetItem(0));
  EXPECT_EQ(pNestedWorkspace->TabWorkspaceFindItem(nullptr), nullptr);
  tabs.client.Detach();
}

// A tab client that counts its re-layouts and the frame changes its window gets.
class CCountingTabClient : public CKTPTabClientWnd {
 public:
  int m_nLayouts = 0;
  int m_nFrameChanges = 0;

 protected:
  // Runs inside Refresh and calls it once more. If the inner call were not ignored it would lead
  // back here, and the tests that expect exactly one layout would fail. The base layout still
  // runs, so the client behaves as usual apart from the counting.
  void RecalcLayout() override {
    ++m_nLayouts;
    Refresh(TRUE);  // a refresh inside a refresh does nothing
    CKTPTabClientWnd::RecalcLayout();
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Windows sends WM_NCCALCSIZE when a window's frame has to be worked out again, as after
    // SetWindowPos with SWP_FRAMECHANGED, so counting it reveals a frame change without looking at
    // the drawing.
    if (message == WM_NCCALCSIZE) ++m_nFrameChanges;
    return CKTPTabClientWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(CommandBarLists, TheBarsRedrawRefreshesTheAttachedTabClientOnce) {
  CMdiHost host;
  ASSERT_TRUE(host.AddChild(L"One"));
  CCountingTabClient client;
  client.AddWorkspace();
  client.Refresh(TRUE);  // not attached yet
  EXPECT_EQ(client.m_nLayouts, 0);
  ASSERT_TRUE(client.Attach(host.m_pFrame));
  // The owner's site is the frame the client was attached to, and through that link a redraw of
  // the bars reaches the tab client, which must lay itself out once and not once per bar or per
  // nested call.
  host.m_owner->RedrawCommandBars();
  EXPECT_EQ(client.m_nLayouts, 1);

  // The client's frame changes only with grouping and a layout asked for.
  struct Case {
    BOOL bGroups;
    BOOL bRecalcLayout;
    bool bFrameChanged;
  } const cases[] = {{TRUE, TRUE, true}, {TRUE, FALSE, false}, {FALSE, TRUE, false}};
  // The layout itself happens in all three rows, even with bRecalcLayout FALSE; what the two
  // switches decide together is the frame change. The counters start from zero in each pass
  // because earlier refreshes have already raised them.
  for (const Case& c : cases) {
    client.m_bEnableGroups = c.bGroups;
    client.m_nLayouts = client.m_nFrameChanges = 0;
    client.Refresh(c.bRecalcLayout);
    EXPECT_EQ(client.m_nLayouts, 1) << c.bGroups << c.bRecalcLayout;
    EXPECT_EQ(client.m_nFrameChanges > 0, c.bFrameChanged) << c.bGroups << c.bRecalcLayout;
  }
  client.Detach();
  // The counter still holds the last row's layout, so it is cleared first; after that a redraw of
  // the bars must no longer reach the detached client.
  client.m_nLayouts = 0;
  host.m_owner->RedrawCommandBars();
  EXPECT_EQ(client.m_nLayouts, 0);
}

// --- The recent files. ---

// Installs a recent-file list as the application's for a scope.
class ScopedRecentFiles {
 public:
  // Takes ownership of pList. The list installed before is set aside, not deleted, and m_pApp is
  // set in the initialiser so that the application exists before its member is read.
  explicit ScopedRecentFiles(CRecentFileList* pList) : m_pApp(EnsureApplication()) {
    m_pOld = m_pApp->m_pRecentFileList;
    m_pApp->m_pRecentFileList = pList;
  }
  // Deletes the list the application holds at this moment and puts the earlier one back. The tests
  // declare this scope before their CMdiHost, so the menu and its list control are gone before the
  // files they read from.
  ~ScopedRecentFiles() {
    delete m_pApp->m_pRecentFileList;
    m_pApp->m_pRecentFileList = m_pOld;
  }

 private:
  CWinApp* m_pApp;
  CRecentFileList* m_pOld;
};

// Gives a full path without creating a file. The tests use the current folder because the captions
// then show just the file name, while the item's parameter still carries the whole path.
CString InCurrentFolder(LPCWSTR lpszName) {
  wchar_t szFolder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, szFolder);
  CString strPath = szFolder;
  strPath += L"\\";
  strPath += lpszName;
  return strPath;
}

TEST(CommandBarLists, RecentFilesAreNumberedWithTheirPathsAsParameters) {
  // Twelve entries for eleven names, so nothing drops off the end and the captions reach the three
  // forms of number: "&9", "1&0" and "11".
  auto* pFiles = new CRecentFileList(0, L"Recent File List", L"File%d", 12);
  ScopedRecentFiles scope(pFiles);
  // Added oldest first: the eleventh name ends up at the top.
  for (int i = 11; i >= 1; --i) pFiles->Add(InCurrentFolder((L"f" + std::to_wstring(i) + L"&.txt").c_str()));

  CMdiHost host;
  auto* pList = new CKTPControlRecentFileList;
  host.MakeMenu(pList, 0xE110);
  pList->SetFlags(ktpFlagWrapRow);
  pList->OnCalcDynamicSize(0);

  std::vector<CKTPControl*> items = ControlsBehind(pList);
  ASSERT_EQ(items.size(), 11u);
  struct Case {
    int nPosition;
    LPCWSTR lpszCaption;
  } const cases[] = {{1, L"&1 f1&&.txt"}, {9, L"&9 f9&&.txt"}, {10, L"1&0 f10&&.txt"}, {11, L"11 f11&&.txt"}};
  for (const Case& c : cases) {
    // Positions count from 1 as in the captions, while ids and files count from 0: position 10 is
    // items[9], has the id 0xE110 + 9 = 0xE119 and carries the path of (*pFiles)[9].
    CKTPControl* pItem = items[c.nPosition - 1];
    EXPECT_STREQ(pItem->GetCaption().GetString(), c.lpszCaption);
    EXPECT_EQ(pItem->GetID(), 0xE110 + c.nPosition - 1);
    EXPECT_STREQ(pItem->GetParameter().GetString(), (*pFiles)[c.nPosition - 1].GetString());
  }
  EXPECT_TRUE(items[0]->GetBeginGroup());  // the list is not the menu's first control
  EXPECT_FALSE(items[1]->GetBeginGroup());
  EXPECT_TRUE(items[0]->GetFlags() & ktpFlagWrapRow);
  EXPECT_FALSE(IsListShown(pList));

  // Fewer files afterwards: last time's extra items go too.
  pFiles->Remove(0);
  pFiles->Remove(0);
  pList->OnCalcDynamicSize(0);
  // Eleven files less the two removed. If the layout cleared only as many old items as it now has
  // files, two stale ones would remain and the count would be eleven.
  EXPECT_EQ(ControlsBehind(pList).size(), 9u);
}

TEST(CommandBarLists, RecentFilesWithoutNamesOrInCustomiseModeShowTheListControl) {
  // Outside customise mode an empty list leaves a disabled placeholder. In customise mode the
  // control is enabled with or without files, since there it stands for itself and can be worked
  // on like any other control.
  struct Case {
    bool bFiles;
    BOOL bCustomize;
    BOOL bEnabled;
  } const cases[] = {{false, FALSE, FALSE}, {false, TRUE, TRUE}, {true, TRUE, TRUE}};
  for (const Case& c : cases) {
    auto* pFiles = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
    ScopedRecentFiles scope(pFiles);
    if (c.bFiles) pFiles->Add(InCurrentFolder(L"one.txt"));
    CMdiHost host;
    auto* pList = new CKTPControlRecentFileList;
    host.MakeMenu(pList, 0xE110);
    // Hidden first, so the layout has to clear the flag itself in each of the three cases.
    pList->SetHideFlags(ktpHideGeneric);
    host.m_owner->SetCustomizeMode(c.bCustomize);
    pList->OnCalcDynamicSize(0);
    EXPECT_TRUE(IsListShown(pList)) << c.bFiles << c.bCustomize;
    EXPECT_EQ(pList->m_bEnabled, c.bEnabled) << c.bFiles << c.bCustomize;
    EXPECT_TRUE(ItemsBehind(pList).empty());
    host.m_owner->SetCustomizeMode(FALSE);
  }
}

TEST(CommandBarLists, PinnableRecentFilesGiveTheirCaptionsAndIcons) {
  auto* pFiles = new CKTPRecentFileList(0, L"Recent File List", L"File%d", 4);
  ScopedRecentFiles scope(pFiles);
  // The expected text is spelled with a single n; the comparison is exact, so the spelling
  // matters.
  EXPECT_STREQ(pFiles->m_strOriginal.GetString(), L"PinableRecentFileList");
  pFiles->Add(InCurrentFolder(L"plain.txt"));
  pFiles->Add(InCurrentFolder(L"named.txt"));
  EXPECT_EQ(pFiles->GetItem(2), nullptr);  // unused entry
  EXPECT_EQ(pFiles->GetItem(-1), nullptr);
  // The newest file comes first, so item 0 is named.txt and item 1 is plain.txt. Adding newest.txt
  // below shifts them to 1 and 2, and the caption and icon ids must shift along.
  pFiles->GetItem(0)->SetCaption(L"Budget & Plan");
  pFiles->GetItem(0)->SetIconId(4711);
  pFiles->GetItem(1)->SetIconId(815);
  pFiles->Add(InCurrentFolder(L"newest.txt"));  // the items follow their files down

  CMdiHost host;
  auto* pList = new CKTPControlRecentFileList;
  host.MakeMenu(pList, 0xE110);
  pList->OnCalcDynamicSize(0);
  std::vector<CKTPControl*> items = ControlsBehind(pList);
  ASSERT_EQ(items.size(), 3u);
  // A caption set on an item replaces the file name but is still numbered and has its ampersand
  // doubled. Without one the file name is shown, and an item that was given no icon has icon id 0.
  struct Case {
    LPCWSTR lpszCaption;
    int nIconId;
  } const expected[] = {{L"&1 newest.txt", 0}, {L"&2 Budget && Plan", 4711}, {L"&3 plain.txt", 815}};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_STREQ(items[i]->GetCaption().GetString(), expected[i].lpszCaption);
    EXPECT_EQ(items[i]->m_nIconId, expected[i].nIconId);
  }
  pFiles->Remove(1);
  EXPECT_EQ(pFiles->GetItem(1)->GetIconId(), 815);  // plain.txt moved up with its item
}

// --- The bars. ---

TEST(CommandBarLists, ToolbarsListOnlyCloseableBarsWithAContextMenuEntryAndToggleThem) {
  CCommandBarsTestTheme::Install();
  CMdiHost host;
  struct Bar {
    LPCWSTR lpszTitle;
    BOOL bCloseable;
    BOOL bContextMenu;
    BOOL bVisible;
  } const bars[] = {
      {L"Standard", TRUE, TRUE, TRUE},
      {L"Format & Style", TRUE, TRUE, FALSE},
      {L"Fixed", FALSE, TRUE, TRUE},
      {L"Hidden entry", TRUE, FALSE, TRUE},
      {L"Drawing", TRUE, TRUE, TRUE},
  };
  // The bars are added in table order, so a bar's row is also its index in the owner. Later checks
  // rely on this, both for GetAt and for the tags.
  for (const Bar& bar : bars) {
    CKTPToolBar* pBar = host.m_owner->Add(bar.lpszTitle, 0, TRUE);
    ASSERT_TRUE(pBar);
    pBar->SetCloseable(bar.bCloseable);
    pBar->m_bContextMenuPresent = bar.bContextMenu;
    pBar->SetVisible(bar.bVisible);
  }
  auto* pList = new CKTPControlToolbars;
  host.MakeMenu(pList, 0xE800);
  pList->SetBeginGroup(TRUE);
  pList->OnCalcDynamicSize(0);
  // The second pass must replace the items of the first. Appending would give six where three are
  // expected.
  pList->OnCalcDynamicSize(0);

  const std::vector<Item> expected = {
      {0xE800, L"Standard", 1}, {0xE800, L"Format && Style", 0}, {0xE800, L"Drawing", 1}};
  EXPECT_EQ(ItemsBehind(pList), expected);
  std::vector<CKTPControl*> items = ControlsBehind(pList);
  ASSERT_EQ(items.size(), 3u);
  // The items share the list's id 0xE800, so the tag is what tells them apart: it holds the bar's
  // index in the owner, not its position in the menu. Fixed (2) and Hidden entry (3) are left out,
  // hence 0, 1, 4.
  const DWORD_PTR tags[] = {0, 1, 4};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->GetTag(), tags[i]);
    EXPECT_STREQ(items[i]->GetParameter().GetString(), L"CKTPControlToolbar");
    EXPECT_EQ(items[i]->GetBeginGroup(), i == 0);
    EXPECT_TRUE(items[i]->GetFlags() & ktpFlagManualUpdate);
  }

  items[1]->OnExecute();  // shows the hidden bar
  EXPECT_TRUE(host.m_owner->GetAt(1)->IsVisible());
  // Fetched afresh after the toggle, so that no pointer taken before it is relied on.
  items = ControlsBehind(pList);
  items[0]->OnExecute();  // hides a shown one
  EXPECT_FALSE(host.m_owner->GetAt(0)->IsVisible());
  EXPECT_TRUE(host.m_owner->GetCommandBarsOptions()->bDirty);
  // The check marks are brought up to date by a new layout: Standard, just hidden, loses its mark
  // and Format & Style, just shown, gains one.
  pList->OnCalcDynamicSize(0);
  EXPECT_EQ(ItemsBehind(pList)[0].nChecked, 0);
  EXPECT_EQ(ItemsBehind(pList)[1].nChecked, 1);

  // A clone of an item is an item as well.
  items = ControlsBehind(pList);
  // A clone belongs to the caller, so Held releases it. The type is tested because a clone of a
  // plainer class could look the same and yet lack this item's way of toggling its bar.
  Held<CKTPControl> clone(items[0]->Clone());
  EXPECT_NE(dynamic_cast<CKTPControlToolbars::CKTPControlToolbar*>(clone.get()), nullptr);
}

// --- The object verbs. ---

// An embedded object listing two verbs for the container's menu.
class CVerbObject : public ole_test::COleObjectStandIn {
 public:
  class CVerbs : public IEnumOLEVERB {
   public:
    // Follows the COM rule that the out pointer is cleared when the interface is not supported,
    // and that a successful answer carries a reference the caller must release.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
      *ppv = (riid == IID_IUnknown || riid == IID_IEnumOLEVERB) ? this : nullptr;
      if (!*ppv) return E_NOINTERFACE;
      AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    // The new count is kept in a local because the object, and m_nRefs with it, no longer exists
    // after the delete.
    ULONG STDMETHODCALLTYPE Release() override {
      const ULONG nRefs = --m_nRefs;
      if (nRefs == 0) delete this;
      return nRefs;
    }
    // Hands out up to celt verbs and moves on, returning S_FALSE when fewer were left than asked
    // for. Asked for three at the start it gives two and S_FALSE; asked one at a time it gives
    // S_OK twice, then S_FALSE with a count of 0. pFetched may be null.
    HRESULT STDMETHODCALLTYPE Next(ULONG celt, OLEVERB* rgelt, ULONG* pFetched) override {
      static const wchar_t* const kNames[] = {L"&Edit", L"&Open"};
      ULONG nFetched = 0;
      while (nFetched < celt && m_nNext < 2) {
        const size_t nBytes = (wcslen(kNames[m_nNext]) + 1) * sizeof(wchar_t);
        // The receiver frees a verb's name with CoTaskMemFree, so each name needs its own copy
        // from the COM allocator; the static text itself must not be handed out.
        auto* pName = static_cast<wchar_t*>(::CoTaskMemAlloc(nBytes));
        memcpy(pName, kNames[m_nNext], nBytes);
        // The verb numbers are 0 and 1, and the attribute marks both as meant for the container's
        // menu.
        rgelt[nFetched++] = OLEVERB{static_cast<LONG>(m_nNext), pName, 0, OLEVERBATTRIB_ONCONTAINERMENU};
        ++m_nNext;
      }
      if (pFetched) *pFetched = nFetched;
      return nFetched == celt ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return (m_nNext = 0), S_OK; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB**) override { return E_NOTIMPL; }

   private:
    // Starts at 1, the reference that EnumVerbs passes to its caller; the caller's final Release
    // deletes the enumerator.
    ULONG m_nRefs = 1;
    int m_nNext = 0;
  };

  HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** ppEnum) override {
    *ppEnum = new CVerbs;
    return S_OK;
  }
  // Answers for the short form alone and otherwise fails with a null name. The text "Sheet" comes
  // back in the menu caption "Sheet &Object". Its size in bytes includes the terminator, and the
  // caller frees the copy.
  HRESULT STDMETHODCALLTYPE GetUserType(DWORD dwForm, LPOLESTR* ppName) override {
    *ppName = nullptr;
    if (dwForm != USERCLASSTYPE_SHORT) return E_FAIL;
    const wchar_t kName[] = L"Sheet";
    *ppName = static_cast<wchar_t*>(::CoTaskMemAlloc(sizeof(kName)));
    memcpy(*ppName, kName, sizeof(kName));
    return S_OK;
  }

};

// A view that shows one chosen item as selected; never made a window.
class CSelectingView : public CView {
 public:
  void OnDraw(CDC*) override {}
  // Selected means the very same object, so the test chooses the selection by setting m_pSelected.
  BOOL IsSelected(const CObject* pDocItem) const override { return pDocItem == m_pSelected; }
  const CObject* m_pSelected = nullptr;
};

TEST(CommandBarLists, OleItemsAddTheSelectedObjectsVerbMenuUnlessItIsActive) {
  CCommandBarsTestTheme::Install();
  // Lives on the stack outside the inner block, so it outlasts the document, the item and the menu
  // that refer to it, and its reference count can be read after they are gone.
  CVerbObject object;
  {
    CMdiHost host;
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"Verbs frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    // The list looks for the selected object through the owner's site, so the site is moved to the
    // frame whose active view will be the selecting one.
    host.m_owner->SetSite(pFrame);
    auto* pDocument = new COleDocument;
    auto* pView = new CSelectingView;
    pDocument->AddView(pView);
    auto* pItem = new COleClientItem(pDocument);
    pItem->AttachOleObject(&object);
    pView->m_pSelected = pItem;
    pFrame->SetActiveView(pView, FALSE);

    auto* pList = new CKTPControlOleItems;
    host.MakeMenu(pList, 0xE210);
    pList->SetBeginGroup(TRUE);
    // A loaded or open object gets the verb menu; an active one does not, nor does customise mode.
    // The last row repeats the first, to show that the menu comes back after the states that
    // removed it.
    struct Case {
      UINT nState;
      BOOL bCustomize;
      bool bVerbs;
    } const cases[] = {
        {COleClientItem::loadedState, FALSE, true},    {COleClientItem::openState, FALSE, true},
        {COleClientItem::activeState, FALSE, false},   {COleClientItem::activeUIState, FALSE, false},
        {COleClientItem::loadedState, TRUE, false},    {COleClientItem::loadedState, FALSE, true},
    };
    for (const Case& c : cases) {
      // The active states need a window to be active in. The comparison relies on activeUIState
      // being numbered above activeState, and loadedState and openState below it.
      ASSERT_TRUE(pItem->SetItemState(c.nState, c.nState >= COleClientItem::activeState ? pFrame : nullptr));
      host.m_owner->SetCustomizeMode(c.bCustomize);
      pList->OnCalcDynamicSize(0);
      std::vector<CKTPControl*> items = ControlsBehind(pList);
      ASSERT_EQ(items.size(), c.bVerbs ? 1u : 0u) << c.nState << c.bCustomize;
      // Without verbs the list is visible in customise mode alone. For an active object it is
      // hidden and leaves nothing in the menu.
      EXPECT_EQ(IsListShown(pList), c.bCustomize);
      if (!c.bVerbs) continue;
      auto* pPopup = static_cast<CKTPControlPopup*>(items[0]);
      EXPECT_EQ(pPopup->GetType(), ktpControlPopup);
      EXPECT_EQ(pPopup->GetID(), 0);
      EXPECT_STREQ(pPopup->GetParameter().GetString(), L"OLEMENUPOPUP");
      EXPECT_STREQ(pPopup->GetCaption().GetString(), L"Sheet &Object");
      EXPECT_TRUE(pPopup->GetBeginGroup());
      CKTPCommandBar* pVerbs = pPopup->GetCommandBar();
      ASSERT_TRUE(pVerbs);
      // At least two, since the popup may hold further entries behind the verbs.
      ASSERT_GE(pVerbs->GetControlCount(), 2);
      // A verb's command id is the list's id plus the verb's number, so verb 0 is 0xE210 and verb
      // 1 is 0xE211.
      EXPECT_EQ(pVerbs->GetControl(0)->GetID(), 0xE210);
      EXPECT_STREQ(pVerbs->GetControl(0)->GetCaption().GetString(), L"&Edit");
      EXPECT_EQ(pVerbs->GetControl(1)->GetID(), 0xE211);
    }
    host.m_owner->SetCustomizeMode(FALSE);
    pFrame->SetActiveView(nullptr, FALSE);
    // The order matters: the popup goes while the owner is intact, the owner gets its first site
    // back before the verbs frame is destroyed, and the view leaves the document before it is
    // deleted, so that the document does not hold a dead view.
    host.m_popup.reset();
    host.m_owner->SetSite(host.m_pFrame);
    pDocument->RemoveView(pView);
    delete pView;
    delete pDocument;  // deletes its item, which releases the object
    pFrame->DestroyWindow();
  }
  // The references taken through the item, the menu and the enumeration must have been given back,
  // leaving the stack object with just its own.
  EXPECT_EQ(object.refs, 1u);
}

// --- Customise mode. ---

// A menu with every marker: in customise mode nothing is generated, every
// list control shows as itself, and so what would be saved is exactly the
// menu's own controls; out of it the generated items are all temporary.
TEST(CommandBarLists, InCustomiseModeNothingIsGeneratedSoASavedMenuHoldsOnlyTheLists) {
  CCommandBarsTestTheme::Install();
  auto* pFiles = new CRecentFileList(0, L"Recent File List", L"File%d", 4);
  ScopedRecentFiles scope(pFiles);
  pFiles->Add(InCurrentFolder(L"one.txt"));
  CMdiHost host;
  ASSERT_TRUE(host.AddChild(L"One"));
  ASSERT_TRUE(host.m_owner->Add(L"Standard", 0, TRUE));
  host.m_owner->GetAt(0)->SetCloseable(TRUE);

  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // Built from a plain menu so that LoadMenu has to recognise the list entries by their ids, the
  // same ones the tests above give to their list controls. The first entry is an ordinary command.
  menu.AppendMenu(MF_STRING, 0xE130, L"&New Window");
  menu.AppendMenu(MF_STRING, 35000, L"Windows");
  menu.AppendMenu(MF_STRING, 0xE800, L"Toolbars");
  menu.AppendMenu(MF_STRING, 0xE110, L"Recent File");
  menu.AppendMenu(MF_STRING, 0xE210, L"<<OLE VERBS GO HERE>>");
  Held<CKTPPopupBar> popup(CKTPPopupBar::CreatePopupBar(host.m_owner.get()));
  ASSERT_TRUE(popup->LoadMenu(&menu, TRUE));
  const int nOwn = popup->GetControlCount();
  ASSERT_EQ(nOwn, 5);
  // The count is read again at each step because a list that expands inserts controls behind
  // itself. With a count of 5 taken beforehand, the lists pushed towards the end, up to index 7,
  // would be missed.
  auto expand = [&] {
    for (int i = 0; i < popup->GetControlCount(); ++i) popup->GetControl(i)->OnCalcDynamicSize(0);
  };

  host.m_owner->SetCustomizeMode(TRUE);
  expand();
  EXPECT_EQ(popup->GetControlCount(), nOwn);
  for (int i = 0; i < nOwn; ++i) {
    EXPECT_TRUE(IsListShown(popup->GetControl(i))) << i;
    EXPECT_TRUE(popup->GetControls()->IsPersistent(popup->GetControl(i))) << i;
  }

  host.m_owner->SetCustomizeMode(FALSE);
  expand();
  EXPECT_EQ(popup->GetControlCount(), nOwn + 3);  // a window, a bar, a file
  int nPersistent = 0;
  for (int i = 0; i < popup->GetControlCount(); ++i)
    nPersistent += popup->GetControls()->IsPersistent(popup->GetControl(i)) ? 1 : 0;
  // Eight controls are in the menu now, and the three generated ones must not count as persistent,
  // or saving would write them out as if they were the menu's own.
  EXPECT_EQ(nPersistent, nOwn);

  // Going back to customise mode must take away the items made in between, not merely stop making
  // new ones.
  host.m_owner->SetCustomizeMode(TRUE);
  expand();
  EXPECT_EQ(popup->GetControlCount(), nOwn);
  host.m_owner->SetCustomizeMode(FALSE);
  popup.reset();
}

// --- A list on a row. ---

// A tool bar's row layout counts its controls after the lists expanded:
// fewer items than last time leave no stale count behind.
TEST(CommandBarLists, AListOnAToolBarIsLaidOutAgainWithFewerItems) {
  CCommandBarsTestTheme::Install();
  CMdiHost host;
  HWND hChildren[] = {host.AddChild(L"One"), host.AddChild(L"Two"), host.AddChild(L"Three")};
  CKTPToolBar* pBar = host.m_owner->Add(L"Windows", 0, TRUE);
  ASSERT_TRUE(pBar);
  auto* pList = static_cast<CKTPControl*>(pBar->GetControls()->Add(new CKTPControlWindowList, 35000));
  pBar->GetControls()->Add(ktpControlButton, 100)->SetCaption(L"After");

  CWindowDC dc(nullptr);
  DWORD dwMode = LM_HORZ | LM_COMMIT;
  // No direct OnCalcDynamicSize here: the row layout itself has to expand the list. The mode is
  // assigned again before the second call, so both passes start from the same one.
  pBar->GetControls()->LayoutRows(&dc, 1000, dwMode, CRect(0, 0, 0, 0));
  EXPECT_EQ(ItemsBehind(pList).size(), 3u);
  ::SendMessageW(host.Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hChildren[2]), 0);
  ::SendMessageW(host.Client(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(hChildren[1]), 0);
  dwMode = LM_HORZ | LM_COMMIT;
  pBar->GetControls()->LayoutRows(&dc, 1000, dwMode, CRect(0, 0, 0, 0));
  EXPECT_EQ(ItemsBehind(pList).size(), 1u);
  // With one window left, the list is followed by that window's item and then by the button with
  // id 100. A leftover item would stand in the button's place.
  EXPECT_EQ(pBar->GetControl(pList->GetIndex() + 2)->GetID(), 100);
}

}  // namespace
