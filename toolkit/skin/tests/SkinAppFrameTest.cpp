// The application frame's skinned menu bar: the layout arithmetic as a
// table, the bar's place and hit test on a shown frame, the items' states
// drawn with the state-coded skin, and the keyboard and mouse entry into the
// menu on an MDI frame, driven by posted messages that the menu's own loop
// takes from the queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "SkinStateCodedTable.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/menus/KTPSkinMenuBarLayout.h"
#include "toolkit/skin/menus/KTPSkinObjectApplicationFrame.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::TestSkinManager;

namespace {

// ---- the layout arithmetic ----------------------------------------------------------

struct LayoutCase {
  const char* name;
  int cxBar;
  std::vector<KTPSkinMenuBarItemFacts> items;
  std::vector<RECT> expected;  // with the bar at (10, 30), rows 20 high
  int nBottom;
};

TEST(SkinMenuBarLayout, RowsWrapAndTheLastRowsRightJustifiedRunIsPacked) {
  const int T = ktpMenuBarItemText, B = ktpMenuBarItemMdiButton, I = ktpMenuBarItemChildIcon;
  const LayoutCase cases[] = {
      {"one row", 200, {{T, 30, 0}, {T, 40, 0}, {T, 50, 0}}, {{10, 30, 40, 50}, {40, 30, 80, 50}, {80, 30, 130, 50}}, 51},
      {"wraps into rows", 100, {{T, 60, 0}, {T, 60, 0}, {T, 30, 0}, {T, 60, 0}},
       {{10, 30, 70, 50}, {10, 50, 70, 70}, {70, 50, 100, 70}, {10, 70, 70, 90}}, 91},
      {"a first item wider than the bar stays on the first row", 50, {{T, 80, 0}, {T, 10, 0}},
       {{10, 30, 90, 50}, {10, 50, 20, 70}}, 71},
      {"MDI buttons packed right in their order", 200, {{I, 20, 0}, {T, 40, 0}, {B, 18, 0}, {B, 18, 0}, {B, 18, 0}},
       {{10, 30, 30, 50}, {30, 30, 70, 50}, {156, 30, 174, 50}, {174, 30, 192, 50}, {192, 30, 210, 50}}, 51},
      {"a right-justified item followed by an ordinary one stays", 200, {{T, 40, 0}, {T, 30, TRUE}, {T, 20, 0}},
       {{10, 30, 50, 50}, {50, 30, 80, 50}, {80, 30, 100, 50}}, 51},
      {"only the last row's run moves", 100, {{T, 60, 0}, {T, 30, TRUE}, {T, 50, TRUE}},
       {{10, 30, 70, 50}, {70, 30, 100, 50}, {60, 50, 110, 70}}, 71},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RECT> rects(c.items.size());
    const RECT rcBar{10, 30, 10 + c.cxBar, 30};
    EXPECT_EQ(c.nBottom, KTPSkinLayoutMenuBar(c.items.data(), static_cast<int>(c.items.size()), rcBar, 20, rects.data()));
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(CRect(c.expected[i]), CRect(rects[i])) << "item " << i;
  }
}

// ---- shown frames ---------------------------------------------------------------------

const wchar_t kFrameClass[] = L"KtpSkinAppFrame";
const wchar_t kChildClass[] = L"KtpSkinAppChild";
const wchar_t kProbeClass[] = L"KtpSkinAppProbe";
constexpr UINT kMarker = WM_APP + 7;

// What the menu looked like when a marker posted behind some keys came out
// of the queue: everything the keys did has been done by then.
struct Snapshot {
  bool bTopIsBar = false;
  int nTopSelected = -1;
  HMENU hOpen = nullptr;  // the deepest open drop-down's menu
  bool operator==(const Snapshot& o) const {
    return bTopIsBar == o.bTopIsBar && nTopSelected == o.nTopSelected && hOpen == o.hOpen;
  }
};
std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  return os << "{" << (s.bTopIsBar ? "bar" : "system") << ", " << s.nTopSelected << ", " << s.hOpen << "}";
}

std::vector<Snapshot> g_snapshots;
std::vector<bool> g_menuWindowShown;
CKTPSkinObjectApplicationFrame* g_pTracked = nullptr;

LRESULT CALLBACK ProbeProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kMarker) {
    const HWND hMenuWindow = FindWindowW(L"KTPSkinManagerMenu", nullptr);
    g_menuWindowShown.push_back(hMenuWindow && IsWindowVisible(hMenuWindow));
  }
  if (nMessage == kMarker && g_pTracked) {
    Snapshot s;
    CKTPSkinPopupMenuState* pState = g_pTracked->m_pMenuBar->GetState();
    if (pState && pState->GetTopMenu()) {
      s.bTopIsBar = !pState->GetTopMenu()->IsSystemMenu();
      s.nTopSelected = pState->GetTopMenu()->GetSelectedItem();
      CKTPSkinPopupMenu* pDeepest = pState->GetDeepestMenu();
      if (pDeepest != pState->GetTopMenu()) s.hOpen = pDeepest->GetMenuHandle();
    } else {
      s.nTopSelected = -2;  // no tracking
    }
    g_snapshots.push_back(s);
    return 0;
  }
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

void RegisterClasses() {
  static bool bDone = false;
  if (bDone) return;
  bDone = true;
  WNDCLASSW wc{};
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // System procedures: the skin subclasses both windows.
  wc.lpfnWndProc = &DefWindowProcW;
  wc.lpszClassName = kFrameClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
  RegisterClassW(&wc);
  wc.lpfnWndProc = &DefMDIChildProcW;
  wc.lpszClassName = kChildClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  RegisterClassW(&wc);
  wc.lpfnWndProc = &ProbeProc;
  wc.lpszClassName = kProbeClass;
  wc.hIcon = nullptr;
  RegisterClassW(&wc);
}

COLORREF Coded(const char* lpszClass, int nPart, int nState) {
  return static_cast<COLORREF>(SkinStateCodedColour(lpszClass, nPart, nState));
}

// Pumps what is queued now, noting the commands the frame gets.
std::vector<WPARAM> g_commands;
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_COMMAND) g_commands.push_back(msg.wParam);
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

HMENU Popup(const std::vector<std::pair<UINT, const wchar_t*>>& items) {
  HMENU hMenu = CreatePopupMenu();
  for (const auto& [id, text] : items) AppendMenuW(hMenu, MF_STRING, id, text);
  return hMenu;
}

class SkinAppFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses();
    g_snapshots.clear();
    g_menuWindowShown.clear();
    g_commands.clear();
    g_pTracked = nullptr;
    // The cursor far from every window: no mouse move selects anything.
    SetCursorPos(1270, 1010);
    ASSERT_TRUE(m_manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
    m_hProbe = CreateWindowExW(0, kProbeClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_hProbe, nullptr);
  }
  void TearDown() override {
    g_pTracked = nullptr;
    if (m_hFrame) DestroyWindow(m_hFrame);
    DestroyWindow(m_hProbe);
    Pump();
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
  }

  // A shown frame with a menu: File, Edit and Help drop-downs.
  void CreateFrame(HMENU hMenu, int cx = 480, int cy = 320) {
    m_hFrame = CreateWindowExW(0, kFrameClass, L"Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40,
                               cx, cy, nullptr, hMenu, nullptr, nullptr);
    ASSERT_NE(m_hFrame, nullptr);
    Pump();
    m_pFrame = dynamic_cast<CKTPSkinObjectApplicationFrame*>(m_manager.Lookup(m_hFrame));
    ASSERT_NE(m_pFrame, nullptr);
  }
  HMENU StandardMenu() {
    m_hFile = Popup({{101, L"&New"}, {102, L"&Open"}});
    m_hEdit = Popup({{201, L"&Copy"}});
    m_hHelp = Popup({{301, L"&About"}});
    HMENU hMenu = CreateMenu();
    AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hFile), L"&File");
    AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hEdit), L"&Edit");
    AppendMenuW(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(m_hHelp), L"&Help");
    return hMenu;
  }
  // An MDI client with one maximized child under the frame.
  void AddMaximizedChild() {
    CLIENTCREATESTRUCT ccs{nullptr, 1000};
    RECT rc;
    GetClientRect(m_hFrame, &rc);
    m_hClient = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                rc.right, rc.bottom, m_hFrame, nullptr, nullptr, &ccs);
    ASSERT_NE(m_hClient, nullptr);
    MDICREATESTRUCTW mcs{kChildClass, L"Document", GetModuleHandleW(nullptr), CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, WS_MAXIMIZE, 0};
    m_hChild = reinterpret_cast<HWND>(SendMessageW(m_hClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    ASSERT_NE(m_hChild, nullptr);
    Pump();
    // The system's MDI client changed the frame's menu: lay the bar out anew.
    SetWindowPos(m_hFrame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
  }

  // Posts messages to a window; each batch ends with a marker to the probe.
  void Post(HWND hWnd, const std::vector<std::pair<UINT, WPARAM>>& messages, bool bMarker = true) {
    for (const auto& [nMessage, wParam] : messages) {
      // A key pressed once, as a keyboard would have it: the same key twice
      // is two equal messages.
      LPARAM lParam = 1;
      if (nMessage == WM_SYSKEYDOWN || nMessage == WM_SYSCHAR) lParam |= 0x20000000;
      if (nMessage == WM_SYSKEYUP) lParam |= static_cast<LPARAM>(0xE0000000u);
      PostMessageW(hWnd, nMessage, wParam, lParam);
    }
    if (bMarker) PostMessageW(m_hProbe, kMarker, 0, 0);
  }
  POINT ScreenPoint(const RECT& rcWindowCoordinates) const {
    RECT rc;
    GetWindowRect(m_hFrame, &rc);
    return POINT{rc.left + (rcWindowCoordinates.left + rcWindowCoordinates.right) / 2,
                 rc.top + (rcWindowCoordinates.top + rcWindowCoordinates.bottom) / 2};
  }
  CRect ItemRect(int nIndex) const { return m_pFrame->m_pMenuBar->GetBuiltItem(nIndex)->m_rcItem; }
  // The frame's non-client area as it prints itself, window-sized.
  COLORREF PrintedAt(POINT pt) {
    RECT rc;
    GetWindowRect(m_hFrame, &rc);
    skintest::Canvas canvas(rc.right - rc.left, rc.bottom - rc.top);
    SendMessageW(m_hFrame, WM_PRINT, reinterpret_cast<WPARAM>(canvas.DC()->m_hDC), PRF_NONCLIENT);
    return canvas.At(pt.x, pt.y);
  }

  TestSkinManager m_manager;
  HWND m_hProbe = nullptr;
  HWND m_hFrame = nullptr;
  HWND m_hClient = nullptr;
  HWND m_hChild = nullptr;
  HMENU m_hFile = nullptr, m_hEdit = nullptr, m_hHelp = nullptr;
  CKTPSkinObjectApplicationFrame* m_pFrame = nullptr;
};

}  // namespace

// The bar lies between the caption and the client area, and only the bar
// (less its top line) is HTMENU.
TEST_F(SkinAppFrame, MenuBarTakesItsRowsBetweenCaptionAndClient) {
  CreateFrame(StandardMenu());
  const CRect rcBar = m_pFrame->m_rcMenuBar;
  ASSERT_FALSE(rcBar.IsRectEmpty());
  const int cyRow = GetSystemMetrics(SM_CYMENUSIZE);
  EXPECT_EQ(m_pFrame->m_rcBorders.top, rcBar.top);
  EXPECT_EQ(cyRow + 1, rcBar.Height());
  RECT rcWindow, rcClient;
  GetWindowRect(m_hFrame, &rcWindow);
  GetClientRect(m_hFrame, &rcClient);
  MapWindowPoints(m_hFrame, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
  EXPECT_EQ(rcWindow.top + rcBar.bottom, rcClient.top);
  EXPECT_EQ(rcWindow.left + rcBar.left, rcClient.left);
  EXPECT_EQ(rcBar.left, ItemRect(0).left);
  EXPECT_EQ(ItemRect(0).right, ItemRect(1).left);

  struct HitCase {
    const char* name;
    POINT ptWindow;
    LRESULT nExpected;
  } cases[] = {
      {"first item", CPoint(ItemRect(0).CenterPoint()), HTMENU},
      {"bar right of the items", {rcBar.right - 3, rcBar.top + 4}, HTMENU},
      {"bar's bottom line", {rcBar.left + 3, rcBar.bottom - 1}, HTMENU},
      {"bar's top line", {rcBar.left + 3, rcBar.top}, HTCAPTION},
      {"caption", {rcBar.left + 60, rcBar.top / 2}, HTCAPTION},
      {"client", {rcBar.left + 20, rcBar.bottom + 20}, HTCLIENT},
  };
  for (const HitCase& c : cases) {
    const LRESULT nHit =
        SendMessageW(m_hFrame, WM_NCHITTEST, 0, MAKELPARAM(rcWindow.left + c.ptWindow.x, rcWindow.top + c.ptWindow.y));
    EXPECT_EQ(c.nExpected, nHit) << c.name;
  }

  // Narrower than its items: the bar wraps and takes two rows.
  SetWindowPos(m_hFrame, nullptr, 0, 0, ItemRect(0).Width() + ItemRect(1).Width() + 40, 300,
               SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  EXPECT_EQ(2 * cyRow + 1, m_pFrame->m_rcMenuBar.Height());
  EXPECT_EQ(ItemRect(0).top + cyRow, ItemRect(2).top);

  // No menu: no bar.
  SetMenu(m_hFrame, nullptr);
  Pump();
  EXPECT_TRUE(m_pFrame->m_rcMenuBar.IsRectEmpty());
}

// A program that changes its menu and redraws the bar (DrawMenuBar reaches
// the frame's RefreshFrame): a bar that gains a row, or goes, moves the
// client area with it.
TEST_F(SkinAppFrame, RefreshedBarThatChangesItsRowsMovesTheClientArea) {
  HMENU hMenu = StandardMenu();
  CreateFrame(hMenu, 260, 240);
  const int cyRow = GetSystemMetrics(SM_CYMENUSIZE);
  auto clientTop = [this]() {
    POINT pt{0, 0};
    ClientToScreen(m_hFrame, &pt);
    RECT rc;
    GetWindowRect(m_hFrame, &rc);
    return pt.y - rc.top;
  };
  ASSERT_EQ(cyRow + 1, m_pFrame->m_rcMenuBar.Height());
  const int nTopBefore = clientTop();
  for (const wchar_t* text : {L"&Window", L"&Tools", L"&Options", L"&Extras", L"&Account"})
    AppendMenuW(hMenu, MF_STRING, 900, text);
  m_pFrame->RefreshFrame();
  Pump();
  ASSERT_EQ(2 * cyRow + 1, m_pFrame->m_rcMenuBar.Height());
  EXPECT_EQ(nTopBefore + cyRow, clientTop());
  EXPECT_EQ(m_pFrame->m_rcMenuBar.bottom, clientTop());

  // Every item deleted: the bar goes.
  while (GetMenuItemCount(hMenu) > 0) DeleteMenu(hMenu, 0, MF_BYPOSITION);
  m_pFrame->RefreshFrame();
  Pump();
  EXPECT_TRUE(m_pFrame->m_rcMenuBar.IsRectEmpty());
  EXPECT_EQ(m_pFrame->m_rcBorders.top, clientTop());
}

// A maximized MDI child puts its icon first and its buttons last, packed
// against the bar's right edge; the buttons are never keyboard stops.
TEST_F(SkinAppFrame, MaximizedMdiChildsIconAndButtonsOnTheBar) {
  CreateFrame(StandardMenu());
  AddMaximizedChild();
  CKTPSkinPopupMenu* pBar = m_pFrame->m_pMenuBar;
  const int nCount = pBar->GetItemCount();
  ASSERT_EQ(7, nCount);
  EXPECT_EQ(ktpMenuBarItemChildIcon, m_pFrame->GetMenuBarItemKind(0));
  EXPECT_EQ(ktpMenuBarItemText, m_pFrame->GetMenuBarItemKind(1));
  int nRight = m_pFrame->m_rcMenuBar.right;
  for (int i = nCount - 1; i >= 4; --i) {
    EXPECT_EQ(ktpMenuBarItemMdiButton, m_pFrame->GetMenuBarItemKind(i)) << i;
    EXPECT_EQ(nRight, ItemRect(i).right) << i;
    EXPECT_EQ(GetSystemMetrics(SM_CYMENUSIZE), ItemRect(i).Width()) << i;
    nRight = ItemRect(i).left;
  }
  EXPECT_LT(ItemRect(3).right, ItemRect(4).left);
}

// The bar's colours and the MDI buttons' states come from the skin: hot
// tracking by non-client mouse moves, read back by pixel.
TEST_F(SkinAppFrame, BarItemStatesDrawnFromTheSkin) {
  HMENU hMenu = StandardMenu();
  const HMENU hGray = Popup({{401, L"&Nothing"}});
  AppendMenuW(hMenu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(hGray), L"&Gray");
  AppendMenuW(hMenu, MF_STRING | MF_RIGHTJUSTIFY, SC_MINIMIZE, L"");
  AppendMenuW(hMenu, MF_STRING | MF_RIGHTJUSTIFY, SC_RESTORE, L"");
  AppendMenuW(hMenu, MF_STRING | MF_RIGHTJUSTIFY | MF_GRAYED, SC_CLOSE, L"");
  CreateFrame(hMenu);
  CKTPSkinManagerMetrics* pMetrics = m_manager.GetMetrics();
  ASSERT_NE(pMetrics, nullptr);
  const COLORREF clrFace = pMetrics->GetColor(COLOR_BTNFACE);
  const COLORREF clrHot = pMetrics->GetColor(COLOR_HIGHLIGHT);
  ASSERT_NE(clrFace, clrHot);
  // A text-free place in a text item: its top-left corner.
  auto corner = [this](int i) { return POINT{ItemRect(i).left + 1, ItemRect(i).top + 1}; };
  auto centre = [this](int i) { return POINT(ItemRect(i).CenterPoint()); };
  struct Case {
    const char* name;
    int nHot;  // the item under the mouse, -1 for none
    POINT pt;
    COLORREF clrExpected;
  } cases[] = {
      {"text item", -1, corner(1), clrFace},
      {"hot text item", 1, corner(1), clrHot},
      {"other item while one is hot", 1, corner(0), clrFace},
      {"hot disabled text item", 3, corner(3), clrHot},
      {"bottom line", -1, POINT{ItemRect(0).left + 2, m_pFrame->m_rcMenuBar.bottom - 1}, pMetrics->GetColor(COLOR_WINDOW)},
      {"minimize button", -1, centre(4), Coded("WINDOW", 16, 1)},
      {"hot minimize button", 4, centre(4), Coded("WINDOW", 16, 2)},
      {"hot restore button", 5, centre(5), Coded("WINDOW", 22, 2)},
      {"disabled close button, hot", 6, centre(6), Coded("WINDOW", 20, 4)},
  };
  RECT rcWindow;
  GetWindowRect(m_hFrame, &rcWindow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POINT ptScreen{1270, 1010};
    if (c.nHot >= 0) ptScreen = ScreenPoint(ItemRect(c.nHot));
    SendMessageW(m_hFrame, WM_NCMOUSEMOVE, HTMENU, MAKELPARAM(ptScreen.x, ptScreen.y));
    EXPECT_EQ(c.nHot, m_pFrame->m_pMenuBar->GetSelectedItem());
    EXPECT_EQ(c.clrExpected, PrintedAt(c.pt));
  }
  // The hover timer keeps the highlight while the cursor is on the item and
  // clears it once the cursor has left the window.
  const POINT ptItem = ScreenPoint(ItemRect(1));
  SendMessageW(m_hFrame, WM_NCMOUSEMOVE, HTMENU, MAKELPARAM(ptItem.x, ptItem.y));
  SetCursorPos(ptItem.x, ptItem.y);
  KTPSkinFrameHotTimerProc(m_hFrame, WM_TIMER, kKTPSkinFrameHotTimer, 0);
  EXPECT_EQ(1, m_pFrame->m_pMenuBar->GetSelectedItem());
  SetCursorPos(1270, 1010);
  KTPSkinFrameHotTimerProc(m_hFrame, WM_TIMER, kKTPSkinFrameHotTimer, 0);
  EXPECT_EQ(-1, m_pFrame->m_pMenuBar->GetSelectedItem());
  EXPECT_EQ(clrFace, PrintedAt(corner(1)));
  DestroyMenu(hGray);
}

// Alt highlights the first item; the arrows move along the bar, Down opens,
// Right and Left move the open drop-down to the neighbour, past the first
// item lies the frame's system menu and past it the bar again.
TEST_F(SkinAppFrame, AltAndArrowsWalkTheBarOfAnMdiFrame) {
  CreateFrame(StandardMenu());
  AddMaximizedChild();
  g_pTracked = m_pFrame;
  const HMENU hFrameSys = GetSystemMenu(m_hFrame, FALSE);
  const HMENU hChildSys = GetSubMenu(GetMenu(m_hFrame), 0);
  ASSERT_NE(hChildSys, nullptr);
  Post(m_hFrame, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_RIGHT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_DOWN}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_RIGHT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_LEFT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_LEFT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_LEFT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_DOWN}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_RIGHT}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  Pump();
  const std::vector<Snapshot> expected = {
      {true, 0, nullptr},         // Alt: the child's icon
      {true, 1, nullptr},         // Right: File
      {true, 1, m_hFile},         // Down opens it
      {true, 2, m_hEdit},         // Right: Edit, open
      {true, 1, m_hFile},         // Left: File, open
      {true, 1, nullptr},         // Escape closes the drop-down only
      {true, 0, nullptr},         // Left: the child's icon
      {false, 0, nullptr},        // Left past the first item: the frame's system menu
      {false, 0, hFrameSys},      // Down opens it
      {true, 0, hChildSys},       // Right: back on the bar, the child's system menu open
      {false, -2, nullptr},       // Escape twice: the menu is gone
  };
  ASSERT_EQ(expected.size(), g_snapshots.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], g_snapshots[i]) << "step " << i;
  EXPECT_EQ(-1, m_pFrame->m_pMenuBar->GetSelectedItem());
  EXPECT_FALSE(m_pFrame->m_pMenuBar->IsSystemMenu());
  EXPECT_EQ(nullptr, GetCapture());
  EXPECT_TRUE(g_commands.empty());
}

// In a right-to-left frame the bar runs from the right: Left is the way to
// the next item, also from inside an open drop-down.
TEST_F(SkinAppFrame, ArrowKeysFollowTheFramesDirection) {
  struct Case {
    const char* name;
    DWORD dwExStyle;
    WPARAM nForward;
  } cases[] = {{"left to right", 0, VK_RIGHT}, {"right to left", WS_EX_LAYOUTRTL, VK_LEFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateFrame(StandardMenu());
    SetWindowLongPtrW(m_hFrame, GWL_EXSTYLE, GetWindowLongPtrW(m_hFrame, GWL_EXSTYLE) | c.dwExStyle);
    SetWindowPos(m_hFrame, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    Pump();
    g_pTracked = m_pFrame;
    g_snapshots.clear();
    Post(m_hFrame, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}});
    Post(m_hFrame, {{WM_KEYDOWN, c.nForward}});
    Post(m_hFrame, {{WM_KEYDOWN, VK_DOWN}});
    Post(m_hFrame, {{WM_KEYDOWN, c.nForward}});
    Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
    Pump();
    const std::vector<Snapshot> expected = {
        {true, 0, nullptr}, {true, 1, nullptr}, {true, 1, m_hEdit}, {true, 2, m_hHelp}, {false, -2, nullptr}};
    EXPECT_EQ(expected, g_snapshots);
    g_pTracked = nullptr;
    DestroyWindow(m_hFrame);
    m_hFrame = nullptr;
  }
}

// Space is the system menu's key: after Alt on a bar, and with Alt on a
// window without a menu; the letters of the system menu's first item open
// nothing there.
TEST_F(SkinAppFrame, SpaceOpensTheSystemMenuAndItsItemsLettersDoNot) {
  CreateFrame(StandardMenu());
  g_pTracked = m_pFrame;
  Post(m_hFrame, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYUP, VK_MENU}});
  Post(m_hFrame, {{WM_CHAR, ' '}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  Pump();
  const HMENU hSysMenu = GetSystemMenu(m_hFrame, FALSE);
  EXPECT_EQ((std::vector<Snapshot>{{true, 0, nullptr}, {false, 0, hSysMenu}, {false, -2, nullptr}}), g_snapshots);

  SetMenu(m_hFrame, nullptr);
  Pump();
  g_snapshots.clear();
  wchar_t szFirst[64] = {};
  GetMenuStringW(hSysMenu, 0, szFirst, 64, MF_BYPOSITION);
  const wchar_t* pAmpersand = wcschr(szFirst, L'&');
  ASSERT_NE(pAmpersand, nullptr) << "the system menu's first item has a mnemonic";
  Post(m_hFrame, {{WM_SYSCHAR, static_cast<WPARAM>(towlower(pAmpersand[1]))}});
  Post(m_hFrame, {{WM_SYSCHAR, ' '}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  Pump();
  EXPECT_EQ((std::vector<Snapshot>{{false, -2, nullptr}, {false, 0, hSysMenu}, {false, -2, nullptr}}), g_snapshots);
  EXPECT_EQ(nullptr, m_pFrame->m_pMenuBar->GetMenuHandle());
}

// Alt+F opens File at once with its first item selected; Down and Return
// choose Open, whose command the frame gets after the menu has closed.
// Alt+'-' in the MDI child opens the child's own system menu.
TEST_F(SkinAppFrame, AltLetterOpensItsDropDownAndChoosesACommand) {
  CreateFrame(StandardMenu());
  AddMaximizedChild();
  g_pTracked = m_pFrame;
  Post(m_hFrame, {{WM_SYSCHAR, 'f'}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_DOWN}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_RETURN}});
  Pump();
  ASSERT_EQ(3u, g_snapshots.size());
  EXPECT_EQ((Snapshot{true, 1, m_hFile}), g_snapshots[0]);
  EXPECT_EQ((Snapshot{true, 1, m_hFile}), g_snapshots[1]);
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[2]);
  EXPECT_EQ((std::vector<WPARAM>{102}), g_commands);

  // A letter no item has opens nothing and leaves no tracking behind.
  g_snapshots.clear();
  Post(m_hFrame, {{WM_SYSCHAR, 'q'}});
  Pump();
  ASSERT_EQ(1u, g_snapshots.size());
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[0]);

  auto* pChild = dynamic_cast<CKTPSkinObjectApplicationFrame*>(m_manager.Lookup(m_hChild));
  ASSERT_NE(pChild, nullptr);
  g_pTracked = pChild;
  g_snapshots.clear();
  Post(m_hChild, {{WM_SYSCHAR, '-'}});
  Post(m_hChild, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  Pump();
  ASSERT_EQ(2u, g_snapshots.size());
  EXPECT_EQ((Snapshot{false, 0, GetSystemMenu(m_hChild, FALSE)}), g_snapshots[0]);
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[1]);
  // The child's bar object is clean again.
  EXPECT_EQ(nullptr, pChild->m_pMenuBar->GetMenuHandle());
  EXPECT_FALSE(pChild->m_pMenuBar->IsSystemMenu());
}

// A click on a bar item opens its drop-down (the system's SC_MOUSEMENU,
// replayed at its point); a right click on the bar shows nothing, one on
// the caption the skinned system menu with Maximize as its default.
TEST_F(SkinAppFrame, ClicksOnTheBarAndTheCaption) {
  HMENU hMenu = StandardMenu();
  AppendMenuW(hMenu, MF_STRING | MF_RIGHTJUSTIFY, SC_RESTORE, L"");
  CreateFrame(hMenu);
  g_pTracked = m_pFrame;
  const POINT ptEdit = ScreenPoint(ItemRect(1));
  SetCursorPos(ptEdit.x, ptEdit.y);
  Pump();
  Post(m_hFrame, {{WM_LBUTTONUP, 0}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  SendMessageW(m_hFrame, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(ptEdit.x, ptEdit.y));
  SetCursorPos(1270, 1010);
  Pump();
  ASSERT_EQ(2u, g_snapshots.size());
  EXPECT_EQ((Snapshot{true, 1, m_hEdit}), g_snapshots[0]);
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[1]);

  // A click on the caption icon opens the system menu, the bar's alternate;
  // the bar is the frame's again afterwards.
  g_snapshots.clear();
  const CRect rcIcon(m_pFrame->m_rcBorders.left, m_pFrame->m_rcBorders.left, m_pFrame->m_rcBorders.top,
                     m_pFrame->m_rcBorders.top);
  const POINT ptIcon = ScreenPoint(rcIcon);
  SetCursorPos(ptIcon.x, ptIcon.y);
  Pump();
  Post(m_hFrame, {{WM_LBUTTONUP, 0}});
  Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}, {WM_KEYDOWN, VK_ESCAPE}});
  SendMessageW(m_hFrame, WM_SYSCOMMAND, SC_MOUSEMENU + HTSYSMENU, MAKELPARAM(ptIcon.x, ptIcon.y));
  SetCursorPos(1270, 1010);
  Pump();
  ASSERT_EQ(2u, g_snapshots.size());
  EXPECT_EQ((Snapshot{false, 0, GetSystemMenu(m_hFrame, FALSE)}), g_snapshots[0]);
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[1]);
  EXPECT_EQ(GetMenu(m_hFrame), m_pFrame->m_pMenuBar->GetMenuHandle());
  EXPECT_FALSE(m_pFrame->m_pMenuBar->IsSystemMenu());

  // A click on an MDI button gives its command when the button is released
  // over it.
  g_snapshots.clear();
  const POINT ptRestore = ScreenPoint(ItemRect(3));
  SetCursorPos(ptRestore.x, ptRestore.y);
  Pump();
  Post(m_hFrame, {{WM_LBUTTONUP, 0}});
  SendMessageW(m_hFrame, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(ptRestore.x, ptRestore.y));
  SetCursorPos(1270, 1010);
  Pump();
  EXPECT_EQ((std::vector<WPARAM>{SC_RESTORE}), g_commands);
  ASSERT_EQ(1u, g_snapshots.size());
  EXPECT_EQ((Snapshot{false, -2, nullptr}), g_snapshots[0]);

  // The context menu runs its own tracking: a marker queued before the key
  // that closes it sees the menu's window.
  struct Case {
    const char* name;
    POINT ptScreen;
    bool bShown;
  } cases[] = {
      {"menu bar", ScreenPoint(ItemRect(0)), false},
      {"caption", ScreenPoint(CRect(60, 4, 62, 6)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HMENU hSysMenu = GetSystemMenu(m_hFrame, FALSE);
    SetMenuDefaultItem(hSysMenu, static_cast<UINT>(-1), FALSE);
    g_menuWindowShown.clear();
    Post(m_hFrame, {});
    Post(m_hFrame, {{WM_KEYDOWN, VK_ESCAPE}}, false);
    SendMessageW(m_hFrame, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hFrame), MAKELPARAM(c.ptScreen.x, c.ptScreen.y));
    Pump();
    EXPECT_EQ(std::vector<bool>{c.bShown}, g_menuWindowShown);
    EXPECT_EQ(nullptr, FindWindowW(L"KTPSkinManagerMenu", nullptr));
    EXPECT_EQ(c.bShown ? static_cast<UINT>(SC_MAXIMIZE) : static_cast<UINT>(-1), GetMenuDefaultItem(hSysMenu, FALSE, 0));
  }
}

namespace {
__attribute__((noinline)) BOOL CallDrawMenuBar(HWND hWnd) { return DrawMenuBar(hWnd); }

int g_nNcCalcSize = 0;
LRESULT CALLBACK CountNcCalcSize(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION && reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_NCCALCSIZE) ++g_nNcCalcSize;
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}
}  // namespace

// With the redirection installed, the program's DrawMenuBar reaches the
// skinned bar: a menu grown past the frame's width takes a second row.
TEST(SkinAppFrameRedirected, DrawMenuBarLaysTheSkinnedBarOutAgain) {
  RegisterClasses();
  ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  CKTPSkinManager manager;
  ASSERT_TRUE(manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
  ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  HMENU hMenu = CreateMenu();
  AppendMenuW(hMenu, MF_STRING, 1, L"&File");
  const HWND hFrame = CreateWindowExW(0, kFrameClass, L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 200,
                                     nullptr, hMenu, nullptr, nullptr);
  ASSERT_NE(hFrame, nullptr);
  Pump();
  auto* pFrame = dynamic_cast<CKTPSkinObjectApplicationFrame*>(manager.Lookup(hFrame));
  ASSERT_NE(pFrame, nullptr);
  const int cyRow = GetSystemMetrics(SM_CYMENUSIZE);
  EXPECT_EQ(cyRow + 1, pFrame->m_rcMenuBar.Height());
  for (const wchar_t* text : {L"&Window", L"&Tools", L"&Options", L"&Extras", L"&Account"})
    AppendMenuW(hMenu, MF_STRING, 2, text);
  EXPECT_TRUE(CallDrawMenuBar(hFrame));
  Pump();
  EXPECT_EQ(2 * cyRow + 1, pFrame->m_rcMenuBar.Height());

  // A wider text on the same rows: the skin lays its bar out again without
  // the frame's calculation the system's DrawMenuBar would have caused.
  const int cxBefore = pFrame->m_pMenuBar->GetBuiltItem(0)->m_rcItem.Width();
  ModifyMenuW(hMenu, 0, MF_BYPOSITION | MF_STRING, 1, L"&Fil");
  const HHOOK hHook = SetWindowsHookExW(WH_CALLWNDPROC, &CountNcCalcSize, nullptr, GetCurrentThreadId());
  g_nNcCalcSize = 0;
  EXPECT_TRUE(CallDrawMenuBar(hFrame));
  UnhookWindowsHookEx(hHook);
  EXPECT_EQ(0, g_nNcCalcSize);
  EXPECT_LT(pFrame->m_pMenuBar->GetBuiltItem(0)->m_rcItem.Width(), cxBefore);
  DestroyWindow(hFrame);
  Pump();
  manager.LoadSkin(nullptr, nullptr);
  manager.RemoveAll(TRUE);
  EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
}
