// The redirected thread, scroll-bar and menu functions on real windows while
// the state-coded skin is loaded from this program's resources (loading
// installs the redirection): calls go through this program's import slots,
// as the program's own code makes them.
#include <gtest/gtest.h>

#include <windows.h>
#include <vssym32.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinStateCodedTable.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectScrollBar.h"
#include "toolkit/skin/tests/SkinTestFiles.h"
#include "toolkit/skin/tests/SkinTestProbe.h"

using skintest::Pump;

namespace {

const wchar_t kFrameClass[] = L"KtpSkinRedirectedFrame";

// Calls through this program's import slots, made afresh each time.
__attribute__((noinline)) HANDLE CallCreateThread(LPTHREAD_START_ROUTINE pfn, LPVOID p) {
  return CreateThread(nullptr, 0, pfn, p, 0, nullptr);
}
__attribute__((noinline)) int CallSetScrollInfo(HWND h, int n, const SCROLLINFO* p, BOOL b) {
  return SetScrollInfo(h, n, p, b);
}
__attribute__((noinline)) int CallSetScrollPos(HWND h, int n, int nPos, BOOL b) { return SetScrollPos(h, n, nPos, b); }
__attribute__((noinline)) BOOL CallGetScrollInfo(HWND h, int n, SCROLLINFO* p) { return GetScrollInfo(h, n, p); }
__attribute__((noinline)) BOOL CallEnableScrollBar(HWND h, UINT n, UINT a) { return EnableScrollBar(h, n, a); }
__attribute__((noinline)) BOOL CallDrawMenuBar(HWND h) { return DrawMenuBar(h); }
__attribute__((noinline)) BOOL CallGetMenuItemRect(HWND h, HMENU m, UINT i, RECT* p) {
  return GetMenuItemRect(h, m, i, p);
}

template <class Fn>
Fn SystemEntry(LPCSTR lpszName) {
  return reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"user32.dll"), lpszName));
}

void RegisterFrameClass() { skintest::RegisterTestClass(kFrameClass, &DefWindowProcW, COLOR_WINDOW); }

COLORREF Coded(int nPart, int nState) {
  return static_cast<COLORREF>(SkinStateCodedColour("SCROLLBAR", nPart, nState));
}

// A window pixel as the screen shows it now.
COLORREF ShownAt(HWND hWnd, int x, int y) {
  const HDC hDC = GetWindowDC(hWnd);
  const COLORREF clr = GetPixel(hDC, x, y);
  ReleaseDC(hWnd, hDC);
  return clr;
}

// The state-coded skin with every option, its redirection installed.
class RedirectedWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled()) << "a previous test left hooks installed";
    RegisterFrameClass();
    // The cursor far from every window: nothing is hot.
    SetCursorPos(1270, 1010);
    Load();
  }
  void Load() {
    ASSERT_TRUE(m_manager.LoadSkin(skintest::OwnPath().c_str(), kSkinStateCodedIni));
    ASSERT_TRUE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  }
  void TearDown() override {
    for (HWND hWnd : m_windows)
      if (IsWindow(hWnd)) DestroyWindow(hWnd);
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
    m_manager.hookThreadCreation = TRUE;
    m_manager.SetAutoApplyThreads(TRUE);
    EXPECT_FALSE(CKTPSkinManagerLegacyApiHook::IsInstalled());
  }
  HWND Create(DWORD dwStyle, HWND hParent = nullptr, LPCWSTR lpszClass = kFrameClass, int cx = 300, int cy = 300) {
    const HWND hWnd =
        CreateWindowExW(0, lpszClass, L"", dwStyle, 40, 40, cx, cy, hParent, nullptr, nullptr, nullptr);
    m_windows.push_back(hWnd);
    return hWnd;
  }
  CKTPSkinObjectFrame* Frame(HWND hWnd) { return dynamic_cast<CKTPSkinObjectFrame*>(m_manager.Lookup(hWnd)); }

  CKTPSkinManager m_manager;
  std::vector<HWND> m_windows;
};

// ---- threads -------------------------------------------------------------------------

// Creates a window on the new thread and says whether it got a skin object.
DWORD WINAPI CreateWindowOnThread(LPVOID lpParameter) {
  const HWND hWnd = CreateWindowExW(0, kFrameClass, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                    nullptr, nullptr);
  CKTPSkinManager* pManager = KTPSkinManager();
  *static_cast<int*>(lpParameter) = hWnd && pManager && pManager->Lookup(hWnd) ? 1 : 0;
  if (hWnd) DestroyWindow(hWnd);
  return 0x5EED;
}

TEST_F(RedirectedWindows, ThreadsStartedThroughCreateThreadSkinTheirWindows) {
  struct Case {
    const char* lpszName;
    BOOL bHookThreadCreation;
    BOOL bAutoApplyThreads;
    int nSkinned;
  };
  const Case cases[] = {
      {"hooked, auto-apply threads", TRUE, TRUE, 1},
      {"hooked, auto-apply threads off", TRUE, FALSE, 0},
      {"thread creation not hooked", FALSE, TRUE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lpszName);
    m_manager.hookThreadCreation = c.bHookThreadCreation;
    m_manager.SetAutoApplyThreads(c.bAutoApplyThreads);
    Load();  // the rows are chosen when the redirection is installed
    int nSkinned = -1;
    const HANDLE hThread = CallCreateThread(&CreateWindowOnThread, &nSkinned);
    ASSERT_NE(hThread, nullptr);
    const testkit::Deadline deadline("window thread ended", 10000);
    ASSERT_EQ(WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
    deadline.met();
    DWORD dwExit = 0;
    GetExitCodeThread(hThread, &dwExit);
    CloseHandle(hThread);
    EXPECT_EQ(dwExit, 0x5EEDu) << "the caller's routine ran with its parameter and its exit code came back";
    EXPECT_EQ(nSkinned, c.nSkinned);
  }
}

// ---- scroll bars ---------------------------------------------------------------------

TEST_F(RedirectedWindows, SetScrollPosOnAControlInvalidatesItOnlyWhenAsked) {
  const HWND hParent = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND hBar = Create(WS_CHILD | WS_VISIBLE | SBS_VERT, hParent, L"ScrollBar", 20, 200);
  ASSERT_NE(dynamic_cast<CKTPSkinObjectScrollBar*>(m_manager.Lookup(hBar)), nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 10, 50, 0};
  SystemEntry<int(WINAPI*)(HWND, int, const SCROLLINFO*, BOOL)>("SetScrollInfo")(hBar, SB_CTL, &si, FALSE);
  const struct {
    int nPos;
    BOOL bRedraw;
    BOOL bInvalid;
  } cases[] = {{60, FALSE, FALSE}, {70, TRUE, TRUE}};
  for (const auto& c : cases) {
    UpdateWindow(hBar);
    ValidateRect(hBar, nullptr);
    CallSetScrollPos(hBar, SB_CTL, c.nPos, c.bRedraw);
    EXPECT_EQ(GetScrollPos(hBar, SB_CTL), c.nPos);
    EXPECT_EQ(GetUpdateRect(hBar, nullptr, FALSE), c.bInvalid) << c.bRedraw;
  }
}

TEST_F(RedirectedWindows, FrameBarsAreRedrawnByTheSkin) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  CallSetScrollInfo(hWnd, SB_VERT, &si, TRUE);
  RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  const KTP_SKINSCROLLBAR_GEOMETRY& bar = pFrame->m_sbGeometry[1];
  ASSERT_TRUE(bar.bVisible);
  const int x = (bar.rcBar.left + bar.rcBar.right) / 2;
  const int yTop = bar.pxUpArrowEnd + 2;
  const int yBottom = bar.pxDownArrowStart - 3;
  EXPECT_EQ(ShownAt(hWnd, x, yTop), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL)) << "the thumb at the top";

  // The position moves to the end: the skin draws the thumb there at once,
  // where the system would have drawn its own bar.
  si.fMask = SIF_POS;
  si.nPos = 90;
  EXPECT_EQ(CallSetScrollInfo(hWnd, SB_VERT, &si, TRUE), 90);
  EXPECT_EQ(bar.nPos, 90);
  EXPECT_EQ(ShownAt(hWnd, x, yBottom), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL)) << "the thumb at the end";
  EXPECT_EQ(ShownAt(hWnd, x, yTop), Coded(SBP_LOWERTRACKVERT, SCRBS_NORMAL)) << "the track where it was";

  // SetScrollPos and EnableScrollBar redraw the bar the same way.
  EXPECT_EQ(CallSetScrollPos(hWnd, SB_VERT, 0, TRUE), 90);
  EXPECT_EQ(ShownAt(hWnd, x, yTop), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL)) << "SetScrollPos";
  // A position the system took without drawing shows once EnableScrollBar
  // has the skin redraw the bar.
  SystemEntry<int(WINAPI*)(HWND, int, int, BOOL)>("SetScrollPos")(hWnd, SB_VERT, 90, FALSE);
  EXPECT_EQ(ShownAt(hWnd, x, yTop), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL));
  EXPECT_TRUE(CallEnableScrollBar(hWnd, SB_VERT, ESB_DISABLE_BOTH));
  EXPECT_EQ(ShownAt(hWnd, x, yBottom), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL)) << "EnableScrollBar";
}

// A hidden window's bar is not drawn while hidden (a list filled before its
// dialog shows set its bar once per item); the bar keeps its position and
// shows it when the window is shown.
TEST_F(RedirectedWindows, BarsSetWhileHiddenShowWithTheWindow) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  for (int nPos = 0; nPos <= 90; nPos += 10) {
    si.nPos = nPos;
    CallSetScrollInfo(hWnd, SB_VERT, &si, TRUE);
  }
  SetWindowTextW(hWnd, L"Hidden");
  const KTP_SKINSCROLLBAR_GEOMETRY& bar = pFrame->m_sbGeometry[1];
  EXPECT_EQ(bar.nPos, 90) << "the geometry follows while hidden";

  ShowWindow(hWnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hWnd);
  Pump();
  ASSERT_TRUE(bar.bVisible);
  const int x = (bar.rcBar.left + bar.rcBar.right) / 2;
  EXPECT_EQ(ShownAt(hWnd, x, bar.pxDownArrowStart - 3), Coded(SBP_THUMBBTNVERT, SCRBS_NORMAL)) << "the thumb at the end";
  EXPECT_EQ(ShownAt(hWnd, x, bar.pxUpArrowEnd + 2), Coded(SBP_LOWERTRACKVERT, SCRBS_NORMAL)) << "the track above it";
}

// The track position while the skin drags the thumb, read from a hook on the
// window's scroll notifications: (position sent, nTrackPos read).
std::vector<std::pair<int, int>> g_trackPositions;
LRESULT CALLBACK ReadTrackPosition(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HC_ACTION) {
    const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (p->message == WM_VSCROLL && LOWORD(p->wParam) == SB_THUMBTRACK) {
      SCROLLINFO si{sizeof(si), SIF_TRACKPOS};
      si.nTrackPos = -1;
      CallGetScrollInfo(p->hwnd, SB_VERT, &si);
      g_trackPositions.emplace_back(HIWORD(p->wParam), si.nTrackPos);
    }
  }
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST_F(RedirectedWindows, GetScrollInfoGivesTheSkinsThumbDragPosition) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  CallSetScrollInfo(hWnd, SB_VERT, &si, FALSE);
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  pFrame->CalcScrollBars();
  const KTP_SKINSCROLLBAR_GEOMETRY g = pFrame->m_sbGeometry[1];
  ASSERT_TRUE(g.bVisible);
  RECT rcWindow;
  GetWindowRect(hWnd, &rcWindow);
  const POINT ptThumb{rcWindow.left + (g.rcBar.left + g.rcBar.right) / 2,
                      rcWindow.top + (g.pxThumbTop + g.pxThumbBottom) / 2};
  POINT ptMoved{ptThumb.x, ptThumb.y + 60};
  ScreenToClient(hWnd, &ptMoved);

  g_trackPositions.clear();
  const HHOOK hHook = SetWindowsHookExW(WH_CALLWNDPROC, &ReadTrackPosition, nullptr, GetCurrentThreadId());
  PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(ptThumb.x, ptThumb.y));
  PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptMoved.x, ptMoved.y));
  PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(ptMoved.x, ptMoved.y));
  Pump();
  UnhookWindowsHookEx(hHook);

  ASSERT_EQ(g_trackPositions.size(), 2u) << "the drag's start and one move";
  EXPECT_GT(g_trackPositions[1].first, 0);
  for (const auto& [nSent, nRead] : g_trackPositions) EXPECT_EQ(nRead, nSent);
  EXPECT_EQ(pFrame->m_pSBTrack, nullptr);
}

// ---- menus ---------------------------------------------------------------------------

TEST_F(RedirectedWindows, DrawMenuBarRefreshesTheSkinnedFrame) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  pFrame->RebuildCaptionButtons();
  ASSERT_EQ(pFrame->m_arrButtons.GetSize(), 3) << "close, maximize, minimize";
  // A style change alone leaves the buttons until the frame is refreshed.
  SetWindowLongPtrW(hWnd, GWL_STYLE, GetWindowLongPtrW(hWnd, GWL_STYLE) & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  ASSERT_EQ(pFrame->m_arrButtons.GetSize(), 3);
  // From another thread the frame is only invalidated: the object is its
  // window thread's.
  BOOL bOtherThread = FALSE;
  std::thread([&] { bOtherThread = CallDrawMenuBar(hWnd); }).join();
  EXPECT_TRUE(bOtherThread);
  EXPECT_EQ(pFrame->m_arrButtons.GetSize(), 3);
  EXPECT_TRUE(CallDrawMenuBar(hWnd));
  EXPECT_EQ(pFrame->m_arrButtons.GetSize(), 1);
}

TEST_F(RedirectedWindows, GetMenuItemRectHasNoRectangleWhileMenusAreSkinned) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HMENU hMenu = CreateMenu();
  AppendMenuW(hMenu, MF_STRING, 1, L"&File");
  SetMenu(hWnd, hMenu);
  const auto pfnSystem = SystemEntry<BOOL(WINAPI*)(HWND, HMENU, UINT, RECT*)>("GetMenuItemRect");
  RECT rc{1, 2, 3, 4};
  EXPECT_FALSE(CallGetMenuItemRect(hWnd, hMenu, 0, &rc));
  EXPECT_EQ(rc.left, 1);
  EXPECT_EQ(rc.bottom, 4);

  // Menus not skinned: the system answers.
  m_manager.SetApplyOptions(ktpSkinApplyMetrics | ktpSkinApplyFrame | ktpSkinApplyColors);
  RECT rcSystem{};
  const BOOL bSystem = pfnSystem(hWnd, hMenu, 0, &rcSystem);
  rc = RECT{1, 2, 3, 4};
  EXPECT_EQ(CallGetMenuItemRect(hWnd, hMenu, 0, &rc), bSystem);
  if (bSystem) {
    EXPECT_TRUE(EqualRect(&rc, &rcSystem));
  }
  m_manager.SetApplyOptions(31);
}

// Whether the menu that opened was the skin's window, seen by its owner.
bool g_bSkinnedMenuSeen = false;
LRESULT CALLBACK MenuOwnerProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_INITMENUPOPUP && FindWindowW(L"KTPSkinManagerMenu", nullptr)) g_bSkinnedMenuSeen = true;
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// The system's user32 reaches the menu through win32u's
// NtUserTrackPopupMenuEx; a module importing it from there gets the skinned
// menu too.
TEST_F(RedirectedWindows, NtUserTrackPopupMenuExImportShowsTheSkinnedMenu) {
  // The probe is loaded while the redirection is installed: the loader
  // replacement patches it at once.
  const HMODULE hProbe = LoadLibraryW(SkinProbePath(L"KTPSkinWin32uProbe.dll").c_str());
  ASSERT_NE(hProbe, nullptr);
  using TrackFn = BOOL(WINAPI*)(HMENU, UINT, int, int, HWND, LPTPMPARAMS);
  const auto pfnTrack = reinterpret_cast<TrackFn>(GetProcAddress(hProbe, "ProbeNtUserTrackPopupMenuEx"));
  ASSERT_NE(pfnTrack, nullptr);
  WNDCLASSW wc{};
  wc.lpfnWndProc = &MenuOwnerProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KtpSkinRedirectedMenuOwner";
  RegisterClassW(&wc);
  const HWND hOwner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, wc.lpszClassName, 200, 150);
  const HMENU hMenu = CreatePopupMenu();
  AppendMenuW(hMenu, MF_STRING, 31, L"&Thirty-one");
  AppendMenuW(hMenu, MF_STRING, 32, L"T&hirty-two");
  Pump();

  g_bSkinnedMenuSeen = false;
  PostMessageW(hOwner, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(hOwner, WM_KEYDOWN, VK_RETURN, 2);
  TPMPARAMS params{sizeof(params), {390, 290, 410, 310}};
  EXPECT_EQ(pfnTrack(hMenu, TPM_RETURNCMD, 400, 300, hOwner, &params), 31);
  EXPECT_TRUE(g_bSkinnedMenuSeen);
  DestroyMenu(hMenu);
  FreeLibrary(hProbe);
}

}  // namespace
