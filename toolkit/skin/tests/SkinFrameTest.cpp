// The frame skin object on real windows with a small skin written in code:
// the client area, caption buttons by style, hit test, the press of a
// caption button driven by posted messages, and the frame scroll bars'
// geometry and tracking.
#include <gtest/gtest.h>

#include <vssym32.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/skin/frame/KTPScrollBarPosFromThumb.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerHooks.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/tests/SkinTestCanvas.h"
#include "toolkit/skin/tests/SkinTestFiles.h"

using skintest::TempFolder;
using skintest::TestSkinManager;

using skintest::Pump;

namespace {

const wchar_t kFrameClass[] = L"KtpSkinFrameWindow";

void RegisterFrameClass() { skintest::RegisterTestClass(kFrameClass, &DefWindowProcW, COLOR_WINDOW); }

// Records the scroll notifications and system commands sent to windows of
// this thread.
struct MessageSpy {
  struct Entry {
    HWND hWnd;
    UINT nMessage;
    WPARAM wParam;
  };
  // Static because a hook procedure gets no context pointer, which also means that only one spy
  // can be in use at a time.
  static std::vector<Entry> s_entries;
  // WH_CALLWNDPROC is called for messages on their way through SendMessage, before the window
  // procedure gets them. The posted mouse messages of the tests do not come by here, and a
  // notification that was posted instead of sent would be missed.
  static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION) {
      const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
      if (p->message == WM_SYSCOMMAND || p->message == WM_VSCROLL || p->message == WM_HSCROLL)
        s_entries.push_back({p->hwnd, p->message, p->wParam});
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
  }
  MessageSpy() {
    s_entries.clear();
    m_hHook = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~MessageSpy() { UnhookWindowsHookEx(m_hHook); }
  MessageSpy(const MessageSpy&) = delete;
  MessageSpy& operator=(const MessageSpy&) = delete;
  // The low word is the SB_ code and the high word the thumb position, which is 16 bits wide in
  // these messages.
  std::vector<std::pair<UINT, int>> Scrolls() const {
    std::vector<std::pair<UINT, int>> result;
    for (const Entry& e : s_entries)
      if (e.nMessage == WM_VSCROLL || e.nMessage == WM_HSCROLL) result.emplace_back(LOWORD(e.wParam), HIWORD(e.wParam));
    return result;
  }
  // The system uses the low four bits of a WM_SYSCOMMAND parameter for itself, so they are masked
  // off before comparing: 0xF022 counts as SC_MINIMIZE, 0xF020.
  std::vector<WPARAM> SysCommands() const {
    std::vector<WPARAM> result;
    for (const Entry& e : s_entries)
      if (e.nMessage == WM_SYSCOMMAND) result.push_back(e.wParam & 0xFFF0);
    return result;
  }
  HHOOK m_hHook;
};
std::vector<MessageSpy::Entry> MessageSpy::s_entries;

// The colour of close-button state n (1 to 8) in the test skin.
COLORREF CloseStateColor(int nState) { return RGB(20 * nState, 200 - 20 * nState, 90); }

// A skin folder with a small skin: caption 24 + 1, scroll bars 17 wide with
// 15-pixel arrows; the manager loads it with every option.
class SkinnedFrames : public ::testing::Test {
 protected:
  void SetUp() override { LoadSkinWith(L""); }
  // Writes and loads the skin, sExtra's sections first.
  void LoadSkinWith(const std::wstring& sExtra) {
    RegisterFrameClass();
    // The file is joined from sExtra and the fixed sections, so a non-empty sExtra has to end with
    // a line break; otherwise its last value would run into [SysMetrics].
    m_folder.WriteIni(L"skin\\frame.ini",
                      sExtra +
                      L"[SysMetrics]\n"
                      L"CaptionBarHeight = 24\n"
                      L"SmCaptionBarHeight = 16\n"
                      L"ScrollBarWidth = 17\n"
                      L"ScrollBarHeight = 15\n"
                      L"BtnFace = 10 20 30\n"
                      L"[Window.CloseButton]\n"
                      L"ImageFile = close.png\nImageCount = 8\nImageLayout = Vertical\n");
    // Eight close-button states down a strip, each a flat colour.
    const pngfixture::Bytes png = skintest::MakePng(
        10, 80, [](uint32_t, uint32_t y) { return skintest::FromColor(CloseStateColor(y / 10 + 1)); });
    // The strip is 10 x 80 and y / 10 + 1 picks the state, so rows 0 to 9 are state 1, RGB(20,
    // 180, 90). Building the string from iterators keeps the zero bytes inside the PNG.
    m_folder.WriteBytes(L"skin\\close.png", std::string(png.begin(), png.end()));
    ASSERT_TRUE(m_manager.LoadSkin(m_folder.File(L"skin").c_str(), L"frame.ini"));
  }
  // The windows go first, while the manager and its skin are still there to handle their last
  // messages. Destroying a window that a test has already destroyed merely fails.
  void TearDown() override {
    for (HWND hWnd : m_windows) DestroyWindow(hWnd);
    m_manager.LoadSkin(nullptr, nullptr);
    m_manager.RemoveAll(TRUE);
  }
  // Records the window for TearDown. No skin object is attached here: the tests count on the
  // manager having one for the window by the time CreateWindowExW returns, and look it up with
  // Frame.
  HWND Create(DWORD dwStyle, DWORD dwExStyle = 0, int cx = 300, int cy = 200) {
    const HWND hWnd =
        CreateWindowExW(dwExStyle, kFrameClass, L"frame", dwStyle, 50, 50, cx, cy, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(hWnd);
    return hWnd;
  }
  // Null both when the manager has no object for the window and when the object is of another
  // class, so one null check in the tests covers both cases.
  CKTPSkinObjectFrame* Frame(HWND hWnd) { return dynamic_cast<CKTPSkinObjectFrame*>(m_manager.Lookup(hWnd)); }
  // The caption buttons' rectangles as the caption drawing lays them out;
  // laid out here, right to left on the caption, when nothing drew them.
  void LayOutButtons(CKTPSkinObjectFrame* pFrame) {
    // The buttons are rebuilt before the redraw, so that drawing works on the current set. Fetch
    // them from m_arrButtons again after this call instead of keeping older pointers.
    pFrame->RebuildCaptionButtons();
    pFrame->RedrawFrame();
    CRect rcWindow;
    GetWindowRect(pFrame->GetHandle(), &rcWindow);
    const int h = pFrame->m_rcBorders.top - 6;
    int right = rcWindow.Width() - pFrame->m_rcBorders.right - 2;
    for (INT_PTR i = 0; i < pFrame->m_arrButtons.GetSize(); ++i) {
      CKTPSkinObjectFrame::CCaptionButton* pButton = pFrame->m_arrButtons[i];
      // A rectangle that the drawing has set is kept, and the next button is placed from its left
      // edge either way, with a gap of 2. When all are laid out here, index 0, the close button,
      // ends up furthest right.
      if (pButton->m_rcButton.IsRectEmpty()) pButton->m_rcButton.SetRect(right - h, 3, right, 3 + h);
      right = pButton->m_rcButton.left - 2;
    }
  }
  // A window point in screen coordinates.
  static POINT ScreenPoint(HWND hWnd, POINT ptWindow) {
    RECT rc;
    GetWindowRect(hWnd, &rc);
    return POINT{rc.left + ptWindow.x, rc.top + ptWindow.y};
  }
  // A window point as the client coordinates a captured mouse message has.
  static LPARAM ClientLParam(HWND hWnd, POINT ptWindow) {
    // A point on the caption lies above the client area, so y is negative here. MAKELPARAM keeps
    // its low 16 bits, for example -12 as 0xFFF4, and the receiver has to read the word as signed.
    POINT pt = ScreenPoint(hWnd, ptWindow);
    ScreenToClient(hWnd, &pt);
    return MAKELPARAM(pt.x, pt.y);
  }

  TestSkinManager m_manager;
  TempFolder m_folder;
  std::vector<HWND> m_windows;
};

}  // namespace

TEST_F(SkinnedFrames, ClientAreaIsTheWindowLessTheSkinsBordersAndBars) {
  CKTPSkinManagerMetrics* pMetrics = m_manager.GetMetrics();
  ASSERT_NE(pMetrics, nullptr);
  EXPECT_EQ(pMetrics->m_cyCaption, 25);
  struct Case {
    DWORD dwStyle;
    DWORD dwExStyle;
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 0},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME},
      {WS_POPUP | WS_BORDER, 0},
      {WS_POPUP | WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW},
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE},
  };
  for (const Case& c : cases) {
    const HWND hWnd = Create(c.dwStyle, c.dwExStyle);
    CKTPSkinObjectFrame* pFrame = Frame(hWnd);
    ASSERT_NE(pFrame, nullptr);
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again although neither size nor
    // position changes, so the client area measured below comes from a fresh calculation.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    const DWORD dwStyle = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(GetWindowLongPtrW(hWnd, GWL_EXSTYLE));
    CRect rcExpected;
    GetWindowRect(hWnd, &rcExpected);
    const CRect rcBorders = m_manager.GetSchema()->CalcFrameBorders(dwStyle, dwExStyle);
    rcExpected.DeflateRect(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    if (dwStyle & WS_VSCROLL) rcExpected.right -= pMetrics->m_cxVScroll;
    if (dwStyle & WS_HSCROLL) rcExpected.bottom -= pMetrics->m_cyHScroll;
    CRect rcClient;
    GetClientRect(hWnd, &rcClient);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    EXPECT_EQ(rcClient, rcExpected) << std::hex << c.dwStyle << " " << c.dwExStyle;
    EXPECT_EQ(pFrame->m_rcBorders, rcBorders);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both have to be present; testing for
    // either would take the bordered popup for a captioned window. Tool windows are left out
    // because the skin sets a lower small caption, 16 instead of 24.
    if ((dwStyle & WS_CAPTION) == WS_CAPTION && !(dwExStyle & WS_EX_TOOLWINDOW)) {
      EXPECT_GE(rcBorders.top, pMetrics->m_cyCaption);
    }
  }
}

TEST_F(SkinnedFrames, CaptionButtonsFollowTheStyles) {
  struct Button {
    int nHit;
    UINT nCommand;
    int nPart;
    BOOL bEnabled;
  };
  struct Case {
    const char* pszName;
    DWORD dwStyle;
    DWORD dwExStyle;
    bool bGrayClose;
    std::vector<Button> buttons;
  };
  const DWORD kPopupCaption = WS_POPUP | WS_CAPTION;
  // Expected buttons in the order of m_arrButtons, close first. A captioned window with only the
  // maximize box still gets both size buttons, the missing one disabled. Restore replaces the
  // button of the state the window is in: the maximize button when maximized, the minimize button
  // when minimized. The close part is 18, but 19 in a tool window, and a tool window without a
  // system menu has no buttons.
  const Case cases[] = {
      {"overlapped",
       WS_OVERLAPPEDWINDOW,
       0,
       false,
       {{HTCLOSE, SC_CLOSE, 18, TRUE}, {HTMAXBUTTON, SC_MAXIMIZE, 17, TRUE}, {HTMINBUTTON, SC_MINIMIZE, 15, TRUE}}},
      {"tool window", kPopupCaption | WS_SYSMENU, WS_EX_TOOLWINDOW, false, {{HTCLOSE, SC_CLOSE, 19, TRUE}}},
      {"tool window without system menu", kPopupCaption, WS_EX_TOOLWINDOW, false, {}},
      {"no caption", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, false, {}},
      {"maximized",
       WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
       0,
       false,
       {{HTCLOSE, SC_CLOSE, 18, TRUE}, {HTMAXBUTTON, SC_RESTORE, 21, TRUE}, {HTMINBUTTON, SC_MINIMIZE, 15, TRUE}}},
      {"minimized",
       WS_OVERLAPPEDWINDOW | WS_MINIMIZE,
       0,
       false,
       {{HTCLOSE, SC_CLOSE, 18, TRUE}, {HTMAXBUTTON, SC_MAXIMIZE, 17, TRUE}, {HTMINBUTTON, SC_RESTORE, 21, TRUE}}},
      {"maximize box only",
       kPopupCaption | WS_SYSMENU | WS_MAXIMIZEBOX,
       0,
       false,
       {{HTCLOSE, SC_CLOSE, 18, TRUE}, {HTMAXBUTTON, SC_MAXIMIZE, 17, TRUE}, {HTMINBUTTON, SC_MINIMIZE, 15, FALSE}}},
      {"context help",
       kPopupCaption | WS_SYSMENU,
       WS_EX_CONTEXTHELP,
       false,
       {{HTCLOSE, SC_CLOSE, 18, TRUE}, {HTHELP, SC_CONTEXTHELP, 23, TRUE}}},
      {"close grayed", kPopupCaption | WS_SYSMENU, 0, true, {{HTCLOSE, SC_CLOSE, 18, FALSE}}},
  };
  for (const Case& c : cases) {
    // Each case starts as the same plain window and has its styles written in afterwards, so
    // WS_MAXIMIZE and WS_MINIMIZE are mere bits here and the window is not really maximized or
    // minimized.
    const HWND hWnd = Create(kPopupCaption | WS_SYSMENU);
    CKTPSkinObjectFrame* pFrame = Frame(hWnd);
    ASSERT_NE(pFrame, nullptr);
    // The grayed state lives in the window's own copy of the system menu, which GetSystemMenu with
    // FALSE returns. The window has one because it was created with WS_SYSMENU.
    if (c.bGrayClose) EnableMenuItem(GetSystemMenu(hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    SetWindowLongPtrW(hWnd, GWL_STYLE, static_cast<LONG_PTR>(c.dwStyle));
    SetWindowLongPtrW(hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(c.dwExStyle));
    pFrame->RebuildCaptionButtons();
    ASSERT_EQ(pFrame->m_arrButtons.GetSize(), static_cast<INT_PTR>(c.buttons.size())) << c.pszName;
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      const CKTPSkinObjectFrame::CCaptionButton* pButton = pFrame->m_arrButtons[static_cast<INT_PTR>(i)];
      EXPECT_EQ(pButton->m_nHitCode, c.buttons[i].nHit) << c.pszName << " " << i;
      EXPECT_EQ(pButton->m_nCommand, c.buttons[i].nCommand) << c.pszName << " " << i;
      EXPECT_EQ(pButton->m_nPart, c.buttons[i].nPart) << c.pszName << " " << i;
      EXPECT_EQ(pButton->m_bEnabled, c.buttons[i].bEnabled) << c.pszName << " " << i;
    }
  }
}

TEST_F(SkinnedFrames, HitTestFindsButtonsBarsAndTheSizeBox) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  LayOutButtons(pFrame);
  pFrame->CalcScrollBars();
  const CRect rcClose = pFrame->m_arrButtons[0]->m_rcButton;
  const CRect rcMax = pFrame->m_arrButtons[1]->m_rcButton;
  const CRect rcVert = pFrame->m_sbGeometry[1].rcBar;
  const CRect rcHorz = pFrame->m_sbGeometry[0].rcBar;
  CRect rcWindow;
  GetWindowRect(hWnd, &rcWindow);
  struct Case {
    const char* pszWhere;
    POINT pt;
    LRESULT nHit;
  };
  // The size box is where the two bars would cross, so its point takes x from the vertical bar and
  // y from the horizontal one, and it answers as the bottom right corner for sizing. The caption
  // point is a third of the way across to stay clear of the buttons at the right.
  const Case cases[] = {
      {"close", rcClose.CenterPoint(), HTCLOSE},
      {"maximize", rcMax.CenterPoint(), HTMAXBUTTON},
      {"vertical bar", rcVert.CenterPoint(), HTVSCROLL},
      {"horizontal bar", rcHorz.CenterPoint(), HTHSCROLL},
      {"size box", POINT{rcVert.CenterPoint().x, rcHorz.CenterPoint().y}, HTBOTTOMRIGHT},
      {"client", POINT{rcWindow.Width() / 2, rcWindow.Height() / 2}, HTCLIENT},
      {"caption", POINT{rcWindow.Width() / 3, pFrame->m_rcBorders.top / 2}, HTCAPTION},
  };
  for (const Case& c : cases) {
    const POINT pt = ScreenPoint(hWnd, c.pt);
    EXPECT_EQ(SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.nHit) << c.pszWhere;
  }
}

TEST_F(SkinnedFrames, PressDragOffAndReleaseSendsNoCommandDraggingBackDoes) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  LayOutButtons(pFrame);
  const CRect rcMin = pFrame->m_arrButtons[2]->m_rcButton;
  ASSERT_EQ(pFrame->m_arrButtons[2]->m_nCommand, static_cast<UINT>(SC_MINIMIZE));
  const POINT ptOn = rcMin.CenterPoint();
  const POINT ptOff{ptOn.x - 120, ptOn.y + 80};

  struct Case {
    const char* pszName;
    std::vector<POINT> moves;
    POINT ptUp;
    bool bCommand;
  };
  const Case cases[] = {
      {"released off the button", {ptOff}, ptOff, false},
      {"dragged back before the release", {ptOff, ptOn}, ptOn, true},
      {"released where pressed", {}, ptOn, true},
  };
  for (const Case& c : cases) {
    LayOutButtons(pFrame);  // a minimized window got new buttons
    ASSERT_EQ(pFrame->m_arrButtons[2]->m_rcButton, rcMin) << c.pszName;
    const POINT ptDown = ScreenPoint(hWnd, ptOn);
    MessageSpy spy;
    // Everything is posted, not sent: the press runs its own message loop until the release, and
    // that loop has to find the moves and the button-up waiting in the queue. The press itself
    // carries a hit code and screen coordinates; the later messages carry client coordinates, as
    // the window holds the capture by then.
    PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(ptDown.x, ptDown.y));
    for (POINT pt : c.moves) PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(hWnd, pt));
    PostMessageW(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, c.ptUp));
    Pump();
    // Only the place of the release counts: off the button nothing is sent, even though the press
    // began on it, and after dragging back the command is sent once.
    EXPECT_EQ(spy.SysCommands(), c.bCommand ? std::vector<WPARAM>{SC_MINIMIZE} : std::vector<WPARAM>{}) << c.pszName;
    EXPECT_NE(GetCapture(), hWnd) << c.pszName;
    EXPECT_EQ(pFrame->m_pButtonPressed, nullptr) << c.pszName;
    // The command really minimizes the window, so it is restored for the next case to find the
    // button at the same place.
    if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
    Pump();
  }
}

TEST_F(SkinnedFrames, PressLoopEndsOnQuitAndOnCaptureLoss) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND hOther = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  LayOutButtons(pFrame);
  const POINT ptDown = ScreenPoint(hWnd, pFrame->m_arrButtons[0]->m_rcButton.CenterPoint());

  MessageSpy spy;
  PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(ptDown.x, ptDown.y));
  // WM_QUIT is handed out only when no posted message is left, so the press is still delivered
  // before it.
  PostQuitMessage(7);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
  DispatchMessageW(&msg);  // runs the loop, which meets the quit
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit is posted again";
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_TRUE(spy.SysCommands().empty());
  EXPECT_TRUE(IsWindow(hWnd));

  // Another window takes the capture while the button is held.
  PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(ptDown.x, ptDown.y));
  SetTimer(hOther, 1, 0, nullptr);
  ASSERT_TRUE(PeekMessageW(&msg, hWnd, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE));
  struct Capturer {
    // Runs inside the press loop, because dispatching WM_TIMER calls it. It stops its timer first,
    // to act once, and SetCapture then takes the capture away from the pressed window, which is
    // told by WM_CAPTURECHANGED.
    static void CALLBACK Take(HWND hWndTimer, UINT, UINT_PTR nId, DWORD) {
      KillTimer(hWndTimer, nId);
      SetCapture(hWndTimer);
    }
  };
  KillTimer(hOther, 1);
  SetTimer(hOther, 1, 0, &Capturer::Take);
  // No button-up is posted this time, so the dispatch returns only if the loop ends on the lost
  // capture; a loop that missed it would hang the test.
  DispatchMessageW(&msg);
  EXPECT_TRUE(spy.SysCommands().empty()) << "a lost press sends nothing";
  EXPECT_EQ(pFrame->m_pButtonPressed, nullptr);
  EXPECT_TRUE(IsWindow(hWnd));
  ReleaseCapture();
}

// ---- frame scroll bars --------------------------------------------------------------

TEST(KTPScrollBarPosFromThumb, ConvertsThumbPlacesToPositions) {
  KTP_SKINSCROLLBAR_GEOMETRY g;
  g.nMin = 0;
  g.nMax = 99;
  g.nPage = 10;
  g.pxTravelStart = 15;
  // A shaft of 170 less a thumb of 17 leaves 153 pixels of travel for the positions 0 to 90, the
  // last being nMax - nPage + 1.
  g.cpxTravel = 153;
  // The pixel is the thumb's top edge. Places before 15 and past 168 are clamped to the ends, and
  // those between are rounded to the nearest position: one pixel in, 90 / 153 is 0.59 and gives 1;
  // 76 pixels in, 44.7 gives 45.
  const std::pair<int, int> cases[] = {{0, 0}, {14, 0}, {15, 0}, {168, 90}, {500, 90}, {15 + 153 / 2, 45}, {16, 1}};
  for (const auto& [px, nPos] : cases) EXPECT_EQ(KTPScrollBarPosFromThumb(g, px), nPos) << px;
  g.nPage = 0;  // without a page the last place is nMax
  EXPECT_EQ(KTPScrollBarPosFromThumb(g, 168), 99);
}

TEST_F(SkinnedFrames, ScrollBarGeometryFromScrollInformation) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  ASSERT_EQ(m_manager.GetMetrics()->m_cyVScroll, 15);
  struct Case {
    const char* pszName;
    int nLength;
    int nMin, nMax;
    UINT nPage;
    int nPos;
    int pxUpArrowEnd, pxDownArrowStart, pxThumbTop, pxThumbBottom, cpxTravel;
  };
  // With a length of 200 the shaft is 200 - 2 * 15 = 170. A page of 10 out of 100 positions makes
  // a thumb of 17, so 153 pixels of travel remain and position 90 ends the thumb at 185. A bar of
  // 20 cannot hold two arrows of 15, so each gets half, 10. In the offset range only the distance
  // from nMin counts: 145 is 45 steps in, and MulDiv rounds 76.5 up to 77, which puts the thumb at
  // 92 to 109.
  const Case cases[] = {
      {"page at the start", 200, 0, 99, 10, 0, 15, 185, 15, 32, 153},
      {"page at the end", 200, 0, 99, 10, 90, 15, 185, 168, 185, 153},
      {"no page: thumb of an arrow", 200, 0, 99, 0, 0, 15, 185, 15, 30, 155},
      {"page of the whole range", 200, 0, 99, 100, 0, 15, 185, 14, 184, 0},
      {"huge page: the whole shaft", 200, 0, 99, 0x90000000u, 0, 15, 185, 15, 185, 0},
      {"shorter than two arrows", 20, 0, 99, 10, 0, 10, 10, 10, 26, 0},
      {"offset range", 200, 100, 199, 10, 145, 15, 185, 15 + ::MulDiv(45, 153, 90), 15 + ::MulDiv(45, 153, 90) + 17,
       153},
  };
  for (const Case& c : cases) {
    KTP_SKINSCROLLBAR_GEOMETRY g;
    g.bVertical = TRUE;
    g.nBar = SB_VERT;
    SCROLLINFO si{sizeof(si), SIF_ALL, c.nMin, c.nMax, c.nPage, c.nPos, 0};
    pFrame->CalcScrollBarGeometry(RECT{0, 0, 17, c.nLength}, &g, si);
    EXPECT_EQ(g.pxUpArrowEnd, c.pxUpArrowEnd) << c.pszName;
    EXPECT_EQ(g.pxDownArrowStart, c.pxDownArrowStart) << c.pszName;
    EXPECT_EQ(g.pxThumbTop, c.pxThumbTop) << c.pszName;
    EXPECT_EQ(g.pxThumbBottom, c.pxThumbBottom) << c.pszName;
    EXPECT_EQ(g.cpxTravel, c.cpxTravel) << c.pszName;
    EXPECT_EQ(g.pxTravelStart, g.pxUpArrowEnd) << c.pszName;
    EXPECT_EQ(g.pxSideEnd - g.pxSideStart, 17) << c.pszName;
  }
  // Hit test of the parts along the bar.
  KTP_SKINSCROLLBAR_GEOMETRY g;
  g.bVertical = TRUE;
  g.bVisible = TRUE;
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 45, 0};
  pFrame->CalcScrollBarGeometry(RECT{0, 0, 17, 200}, &g, si);
  // Each part includes its first pixel and excludes its end: 14 is still the arrow, 15 already the
  // page area, and the thumb's bottom belongs to the area below it. 200 is just past the bar.
  const std::pair<int, int> parts[] = {{0, SBHT_LINEUP},
                                       {14, SBHT_LINEUP},
                                       {15, SBHT_PAGEUP},
                                       {g.pxThumbTop, SBHT_THUMB},
                                       {g.pxThumbBottom, SBHT_PAGEDOWN},
                                       {185, SBHT_LINEDOWN},
                                       {199, SBHT_LINEDOWN},
                                       {200, SBHT_NONE}};
  for (const auto& [y, nPart] : parts) EXPECT_EQ(pFrame->HitTestScrollBar(&g, CPoint(8, y)), nPart) << y;
}

TEST_F(SkinnedFrames, ScrollBarTrackingSendsTheSystemsNotifications) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, 0, 300, 300);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
  SetScrollInfo(hWnd, SB_VERT, &si, FALSE);
  SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  pFrame->CalcScrollBars();
  // A copy, so that the points and positions worked out from it stay those of the thumb at
  // position 0, whatever the presses below do to the frame's own geometry.
  const KTP_SKINSCROLLBAR_GEOMETRY g = pFrame->m_sbGeometry[1];
  ASSERT_TRUE(g.bVisible);
  const int x = (g.rcBar.left + g.rcBar.right) / 2;
  const POINT ptDownArrow{x, g.pxDownArrowStart + 3};
  const POINT ptThumb{x, (g.pxThumbTop + g.pxThumbBottom) / 2};
  const POINT ptFarAway{x + 400, ptThumb.y + 30};
  auto press = [&](POINT ptWindow) {
    const POINT pt = ScreenPoint(hWnd, ptWindow);
    PostMessageW(hWnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(pt.x, pt.y));
  };
  using Scroll = std::pair<UINT, int>;

  {
    MessageSpy spy;
    press(ptDownArrow);
    PostMessageW(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, ptDownArrow));
    Pump();
    EXPECT_EQ(spy.Scrolls(), (std::vector<Scroll>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}})) << "a click on the arrow";
  }
  {
    MessageSpy spy;
    press(ptDownArrow);
    PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(hWnd, ptFarAway));
    PostMessageW(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, ptFarAway));
    Pump();
    // The line step was sent at the press, so leaving the arrow before the release takes nothing
    // back; the release only ends the scrolling.
    EXPECT_EQ(spy.Scrolls(), (std::vector<Scroll>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}})) << "released off the arrow";
  }
  {
    MessageSpy spy;
    press(ptThumb);
    const POINT ptMoved{ptThumb.x, ptThumb.y + 40};
    PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(hWnd, ptMoved));
    PostMessageW(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, ptMoved));
    Pump();
    // The point where the thumb was gripped stays under the mouse, so moving by 40 moves the
    // thumb's top by 40, and that is the place to convert.
    const int nPos = KTPScrollBarPosFromThumb(g, g.pxThumbTop + 40);
    // The press itself reports the current position once. The release repeats the last position as
    // SB_THUMBPOSITION, which is the one an application acts on if it ignores tracking.
    EXPECT_EQ(
        spy.Scrolls(),
        (std::vector<Scroll>{{SB_THUMBTRACK, 0}, {SB_THUMBTRACK, nPos}, {SB_THUMBPOSITION, nPos}, {SB_ENDSCROLL, 0}}))
        << "a thumb drag";
  }
  {
    MessageSpy spy;
    press(ptThumb);
    const POINT ptMoved{ptThumb.x, ptThumb.y + 40};
    PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(hWnd, ptMoved));
    // Too far from the bar the thumb returns to the position it had at the press, 0, and a release
    // out there settles on 0, not on the last place tracked.
    PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(hWnd, POINT{ptMoved.x + 400, ptMoved.y}));
    PostMessageW(hWnd, WM_LBUTTONUP, 0, ClientLParam(hWnd, POINT{ptMoved.x + 400, ptMoved.y}));
    Pump();
    const int nPos = KTPScrollBarPosFromThumb(g, g.pxThumbTop + 40);
    EXPECT_EQ(
        spy.Scrolls(),
        (std::vector<Scroll>{
            {SB_THUMBTRACK, 0}, {SB_THUMBTRACK, nPos}, {SB_THUMBTRACK, 0}, {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}}))
        << "dragged far away the thumb snaps back";
  }
  EXPECT_EQ(pFrame->m_pSBTrack, nullptr);
  EXPECT_NE(GetCapture(), hWnd);
}

// ---- activation of dialogs ------------------------------------------------------------

namespace {
std::vector<WPARAM> g_dialogActivations;
// Returns TRUE for WM_INITDIALOG alone, so WM_NCACTIVATE is recorded but left to the default
// handling.
INT_PTR CALLBACK RecordingDialogProc(HWND, UINT nMessage, WPARAM wParam, LPARAM) {
  if (nMessage == WM_NCACTIVATE) g_dialogActivations.push_back(wParam);
  return nMessage == WM_INITDIALOG;
}
}  // namespace

TEST_F(SkinnedFrames, DialogActivationReachesTheDialogProcedureAndTheCaptionState) {
  // A dialog procedure of a 64-bit program lies above 4 GB: it must be
  // called through CallWindowProc whatever its value.
  struct alignas(4) {
    // A dialog template in memory: the header followed at once by three zero words, for no menu,
    // the standard dialog class and an empty title. The item count is zero, so no controls follow.
    // Windows wants the template aligned to four bytes.
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
  } tmpl{};
  tmpl.dlg.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  tmpl.dlg.cx = 120;
  tmpl.dlg.cy = 80;
  g_dialogActivations.clear();
  const HWND hDlg = CreateDialogIndirectParamW(nullptr, &tmpl.dlg, nullptr, &RecordingDialogProc, 0);
  ASSERT_NE(hDlg, nullptr);
  m_windows.push_back(hDlg);
  CKTPSkinObjectFrame* pFrame = Frame(hDlg);
  ASSERT_NE(pFrame, nullptr);
  EXPECT_EQ(pFrame->m_nDialogKind, 2);
  EXPECT_TRUE(pFrame->IsSubclassed()) << "the dialog procedure of the system";
  pFrame->RebuildCaptionButtons();
  ASSERT_GE(pFrame->m_arrButtons.GetSize(), 1);
  CKTPSkinObjectFrame::CCaptionButton* pClose = pFrame->m_arrButtons[0];

  struct Case {
    BOOL bRequest;
    BOOL bEnabled;
    BOOL bActive;
    int nState;
  };
  // In the last row activation is requested of a disabled dialog, and the caption has to stay
  // inactive. Close-button state 1 is the normal picture in an active caption and 5 the one in an
  // inactive caption.
  const Case cases[] = {{FALSE, TRUE, FALSE, 5}, {TRUE, TRUE, TRUE, 1}, {TRUE, FALSE, FALSE, 5}};
  for (const Case& c : cases) {
    EnableWindow(hDlg, c.bEnabled);
    // Cleared after EnableWindow, so that only the message sent below is counted.
    g_dialogActivations.clear();
    EXPECT_EQ(SendMessageW(hDlg, WM_NCACTIVATE, c.bRequest, 0), TRUE);
    // The dialog procedure gets the request exactly once and unchanged, even where the frame
    // settles on the inactive look.
    EXPECT_EQ(g_dialogActivations, std::vector<WPARAM>{static_cast<WPARAM>(c.bRequest)}) << c.bRequest;
    EXPECT_EQ(pFrame->m_bActive, c.bActive) << c.bRequest << c.bEnabled;
    skintest::Canvas canvas(10, 10);
    // Painting the frame has placed the button on the caption.
    pClose->m_rcButton.SetRect(0, 0, 10, 10);
    pClose->Draw(canvas.DC(), pFrame->m_bActive);
    EXPECT_EQ(canvas.At(5, 5), CloseStateColor(c.nState)) << c.bRequest << c.bEnabled;
  }
  EnableWindow(hDlg, TRUE);
  // A disabled close button shows its disabled state, active or not.
  pClose->m_bEnabled = FALSE;
  skintest::Canvas canvas(10, 10);
  pClose->Draw(canvas.DC(), TRUE);
  // Disabled is state 4 in an active caption and four more, 8, in an inactive one, just as the
  // normal states are 1 and 5.
  EXPECT_EQ(canvas.At(5, 5), CloseStateColor(4));
  pClose->Draw(canvas.DC(), FALSE);
  EXPECT_EQ(canvas.At(5, 5), CloseStateColor(8));
}

TEST_F(SkinnedFrames, UnloadingTheSkinGivesTheSystemsFrameBack) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  // Returns the four border widths in the fields of a CRect, not a rectangle with a place, so that
  // it compares with m_rcBorders.
  auto clientInWindow = [hWnd]() {
    CRect rcWindow, rcClient;
    GetWindowRect(hWnd, &rcWindow);
    GetClientRect(hWnd, &rcClient);
    MapWindowPoints(hWnd, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    return CRect(rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, rcWindow.right - rcClient.right,
                 rcWindow.bottom - rcClient.bottom);
  };
  EXPECT_EQ(clientInWindow(), pFrame->m_rcBorders);

  m_manager.LoadSkin(nullptr, nullptr);
  CRect rcSystem(0, 0, 0, 0);
  // Growing an empty client rectangle to a window gives the system's borders, left and top as
  // negative numbers, hence the signs below.
  AdjustWindowRectEx(&rcSystem, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(clientInWindow(), CRect(-rcSystem.left, -rcSystem.top, rcSystem.right, rcSystem.bottom));
  EXPECT_FALSE(pFrame->m_bRegionSet);
  // Without a skin the non-client messages pass unskinned.
  EXPECT_TRUE(pFrame->IsMessageExcluded(WM_NCHITTEST));
}

TEST_F(SkinnedFrames, HotButtonFollowsTheMouseAndItsTimerStopsWithIt) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  LayOutButtons(pFrame);
  const POINT ptClose = ScreenPoint(hWnd, pFrame->m_arrButtons[0]->m_rcButton.CenterPoint());
  EXPECT_TRUE(pFrame->HandleMouseMove(ptClose.x, ptClose.y));
  EXPECT_EQ(pFrame->m_pButtonHot, pFrame->m_arrButtons[0]);
  EXPECT_EQ(pFrame->m_arrButtons[0]->GetState(TRUE), 2);
  // KillTimer succeeds only for a timer that exists, so it serves as the probe. It also stops the
  // timer, and the move repeated over the same button gives the frame the chance to start it again
  // before the mouse leaves.
  EXPECT_TRUE(KillTimer(hWnd, kKTPSkinFrameHotTimer)) << "hot tracking runs its timer";
  pFrame->HandleMouseMove(ptClose.x, ptClose.y);
  pFrame->HandleMouseMove(-1, -1);  // the mouse left
  EXPECT_EQ(pFrame->m_pButtonHot, nullptr);
  EXPECT_FALSE(KillTimer(hWnd, kKTPSkinFrameHotTimer));
}

TEST_F(SkinnedFrames, ChildrenGetTheSkinsDialogColours) {
  const HWND hWnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  const HWND hStatic =
      CreateWindowExW(0, L"STATIC", L"text", WS_CHILD | WS_VISIBLE, 5, 5, 60, 20, hWnd, nullptr, nullptr, nullptr);
  const HDC hDC = GetDC(hStatic);
  const HBRUSH hDialogBrush = m_manager.GetMetrics()->m_brushDialog;
  ASSERT_NE(hDialogBrush, nullptr);
  // The message asks the parent for the child's colours: the result is the background brush, and
  // the text background is set in the passed DC, where the next check reads it.
  EXPECT_EQ(SendMessageW(hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hStatic)),
            reinterpret_cast<LRESULT>(hDialogBrush));
  EXPECT_EQ(GetBkColor(hDC), RGB(10, 20, 30)) << "the skin's button face";
  // A child that marks itself as drawing its own background is left alone.
  SetWindowLongPtrW(hStatic, GWLP_USERDATA, 0x11D15);
  EXPECT_NE(SendMessageW(hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hStatic)),
            reinterpret_cast<LRESULT>(hDialogBrush));
  ReleaseDC(hStatic, hDC);
  DestroyWindow(hStatic);
}

// ---- painting: the caption by state, the region's corners, the scroll bar's parts ----

namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kActiveCaption = RGB(30, 60, 90);
constexpr COLORREF kInactiveCaption = RGB(90, 60, 30);
// The colour of frame n (from 0) of a scroll-bar part's strip.
COLORREF ScrollPartColor(int nPart, int nFrame) { return RGB(20 * nPart, 10 * nFrame + 5, 250 - 20 * nPart); }

// The frame skin plus a two-state caption (active, inactive) with
// key-coloured top corners, and scroll-bar arrows, tracks and thumb, each a
// strip of flat-coloured state frames.
class PaintedFrames : public SkinnedFrames {
 protected:
  // Does not call the inherited SetUp, as LoadSkinWith does all of its work and the skin is to be
  // loaded just once.
  void SetUp() override {
    auto write = [this](const wchar_t* pszName, uint32_t cx, uint32_t cy,
                        const std::function<skintest::Rgba(uint32_t, uint32_t)>& pixel) {
      const pngfixture::Bytes png = skintest::MakePng(cx, cy, pixel);
      m_folder.WriteBytes(std::wstring(L"skin\\") + pszName, std::string(png.begin(), png.end()));
    };
    write(L"caption.png", 12, 12, [](uint32_t x, uint32_t y) {
      // The 12 rows hold two captions of 6. edge is the distance to the nearer side and row the
      // line within a caption, so the key colour covers x 0, 1, 10 and 11 in the first row and 0
      // and 11 in the second.
      const uint32_t edge = std::min(x, 11 - x), row = y % 6;
      if ((row == 0 && edge < 2) || (row == 1 && edge == 0)) return skintest::FromColor(kKey);
      return skintest::FromColor(y < 6 ? kActiveCaption : kInactiveCaption);
    });
    // Sixteen arrow states, four for each other part; 4 x 4 frames.
    const struct {
      const wchar_t* pszFile;
      int nPart;
      uint32_t nFrames;
    } strips[] = {{L"arrows.png", SBP_ARROWBTN, 16},
                  {L"thumb.png", SBP_THUMBBTNVERT, 4},
                  {L"lower.png", SBP_LOWERTRACKVERT, 4},
                  {L"upper.png", SBP_UPPERTRACKVERT, 4}};
    for (const auto& strip : strips)
      write(strip.pszFile, 4, 4 * strip.nFrames,
            [&](uint32_t, uint32_t y) { return skintest::FromColor(ScrollPartColor(strip.nPart, y / 4)); });
    // The key-coloured pixels lie within the 4-pixel side margins, so the corners are not
    // stretched along with the middle of the caption.
    LoadSkinWith(
        L"[Window.Caption]\nImageFile = caption.png\nImageCount = 2\nImageLayout = Vertical\n"
        L"SizingMargins = 4, 4, 0, 0\nTransparent = True\n"
        L"[ScrollBar.ArrowBtn]\nImageFile = arrows.png\nImageCount = 16\nImageLayout = Vertical\n"
        L"[ScrollBar.ThumbBtnVert]\nImageFile = thumb.png\nImageCount = 4\nImageLayout = Vertical\n"
        L"[ScrollBar.LowerTrackVert]\nImageFile = lower.png\nImageCount = 4\nImageLayout = Vertical\n"
        L"[ScrollBar.UpperTrackVert]\nImageFile = upper.png\nImageCount = 4\nImageLayout = Vertical\n");
  }
};

}  // namespace

TEST_F(PaintedFrames, CaptionShowsTheActiveStateAndTheRegionCutsItsCorners) {
  const HWND hWnd = Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  SetWindowTextW(hWnd, L"");  // nothing over the pixels read
  CRect rcWindow;
  GetWindowRect(hWnd, &rcWindow);
  const int W = rcWindow.Width(), t = pFrame->m_rcBorders.top;
  ASSERT_GT(t, 20);
  const struct {
    BOOL bActive;
    COLORREF clrCaption;
  } cases[] = {{TRUE, kActiveCaption}, {FALSE, kInactiveCaption}, {TRUE, kActiveCaption}};
  for (const auto& c : cases) {
    SendMessageW(hWnd, WM_NCACTIVATE, c.bActive, 0);
    skintest::Canvas canvas(W, rcWindow.Height());
    pFrame->DrawFrame(canvas.DC());
    EXPECT_EQ(canvas.At(W / 2, t / 2), c.clrCaption) << c.bActive;
  }

  // The key-coloured corners are outside the window; the caption's top edge
  // between them is not.
  const HRGN hRgn = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies the region into an existing one, which is why an empty region is created
  // first and deleted afterwards; the original stays with the window. Its points are relative to
  // the window's top left.
  ASSERT_NE(GetWindowRgn(hWnd, hRgn), ERROR) << "the skinned frame sets a region";
  EXPECT_FALSE(PtInRegion(hRgn, 0, 0));
  EXPECT_FALSE(PtInRegion(hRgn, W - 1, 0));
  EXPECT_TRUE(PtInRegion(hRgn, W / 2, 0));
  EXPECT_TRUE(PtInRegion(hRgn, 0, t + 5));
  DeleteObject(hRgn);
}

TEST_F(PaintedFrames, ScrollBarDrawsEachPartInItsState) {
  const HWND hWnd = Create(WS_POPUP | WS_CAPTION | WS_VSCROLL | WS_VISIBLE);
  CKTPSkinObjectFrame* pFrame = Frame(hWnd);
  ASSERT_NE(pFrame, nullptr);
  // Position 45 is the middle of 0 to 90, so track shows on both sides of the thumb.
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 99, 10, 45, 0};
  SetScrollInfo(hWnd, SB_VERT, &si, TRUE);
  CRect rcWindow;
  GetWindowRect(hWnd, &rcWindow);

  const struct {
    int nHotPart;
    int nUpState, nDownState, nTrackState;  // arrow states from 1, track and thumb states from 1
  } cases[] = {{SBHT_NONE, 1, 5, 1}, {SBHT_LINEDOWN, 1, 6, 1}};
  for (const auto& c : cases) {
    pFrame->CalcScrollBars();
    // A reference, so the hot part set below goes into the frame's own geometry. It is set after
    // CalcScrollBars and before the drawing that has to show it.
    KTP_SKINSCROLLBAR_GEOMETRY& bar = pFrame->m_sbGeometry[1];
    ASSERT_TRUE(bar.bVisible);
    bar.nHotPart = c.nHotPart;
    skintest::Canvas canvas(rcWindow.Width(), rcWindow.Height());
    pFrame->DrawScrollBar(canvas.DC(), &bar);
    const int x = (bar.rcBar.left + bar.rcBar.right) / 2;
    ASSERT_LT(bar.pxUpArrowEnd, bar.pxThumbTop) << "a lower track above the thumb";
    ASSERT_LT(bar.pxThumbBottom, bar.pxDownArrowStart) << "an upper track below it";
    // States count from 1 and strip frames from 0. The up arrow's states start at 1 and the down
    // arrow's at 5, so the hot down arrow is 6, frame 5 of the strip. The up arrow, the tracks and
    // the thumb have to keep their normal state meanwhile.
    EXPECT_EQ(canvas.At(x, bar.rcBar.top + 1), ScrollPartColor(SBP_ARROWBTN, c.nUpState - 1)) << "up arrow";
    EXPECT_EQ(canvas.At(x, bar.rcBar.bottom - 2), ScrollPartColor(SBP_ARROWBTN, c.nDownState - 1)) << "down arrow";
    EXPECT_EQ(canvas.At(x, (bar.pxUpArrowEnd + bar.pxThumbTop) / 2),
              ScrollPartColor(SBP_LOWERTRACKVERT, c.nTrackState - 1))
        << "lower track";
    EXPECT_EQ(canvas.At(x, (bar.pxThumbTop + bar.pxThumbBottom) / 2),
              ScrollPartColor(SBP_THUMBBTNVERT, c.nTrackState - 1))
        << "thumb";
    EXPECT_EQ(canvas.At(x, (bar.pxThumbBottom + bar.pxDownArrowStart) / 2),
              ScrollPartColor(SBP_UPPERTRACKVERT, c.nTrackState - 1))
        << "upper track";
  }
}
