// The mouse and keyboard managers under real input: clicks outside the
// tracked bars end tracking and still reach their target, trusted and IME
// windows keep the bars open, Alt alone closes and is swallowed while its
// repeats pass, keys go to keyboard clients, losing activation closes; a bar
// that stays tracked cannot hang the thread. Characters against keys through
// a seam over the keyboard layouts.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

// What the site window received.
std::vector<UINT> g_siteMessages;
// Only key-down messages add to this list, while g_siteMessages takes button messages as well, so
// the indexes of the two do not line up. SetUp clears both, and tests that look at them later
// clear them again just before the input they mean to check.
std::vector<WPARAM> g_siteKeys;

// CreateTopWindow gives this procedure to whatever class it registers, so the trusted, IME and
// other-thread windows record into the same lists as the site. An entry does not tell which window
// got the message. Key releases are not recorded.
LRESULT CALLBACK SiteProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  switch (nMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      g_siteMessages.push_back(nMessage);
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      g_siteMessages.push_back(nMessage);
      g_siteKeys.push_back(wParam);
      // Key-downs stop here: DefWindowProc would act on system keys, Alt and F10 among them, by
      // way of the window menu. Button messages are recorded and still go on to it.
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// The class is registered on the first call with its name and reused afterwards, so nClassStyle
// counts only on that first call. rc is in screen coordinates, and the window is shown at once.
HWND CreateTopWindow(LPCWSTR lpszClass, UINT nClassStyle, RECT rc) {
  WNDCLASSW wc{};
  if (!GetClassInfoW(GetModuleHandleW(nullptr), lpszClass, &wc)) {
    wc.style = nClassStyle;
    wc.lpfnWndProc = &SiteProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = lpszClass;
    RegisterClassW(&wc);
  }
  return CreateWindowExW(0, lpszClass, L"", WS_POPUP | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                         rc.bottom - rc.top, nullptr, nullptr, nullptr, nullptr);
}

// Injected input reaches the queue some time after SendInput returns, so this keeps looking for a
// fixed time, 20 rounds with a 5 ms sleep or at least about 100 ms, rather than stopping at the
// first empty queue.
void Pump() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

// Absolute mouse input runs from 0 to 65535 across the primary screen, so pixels are scaled by the
// last pixel's index: on a screen 1920 wide, x = 200 gives 65535 * 200 / 1919 = 6830. The LL keeps
// the product in 64 bits. Any button flag travels in the same input as the move, so the button
// changes at pt.
void MouseAt(POINT pt, DWORD dwFlags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(65535LL * pt.x / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>(65535LL * pt.y / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwFlags;
  SendInput(1, &in, sizeof(INPUT));
  Pump();
}

// The steps are pumped one by one, so the press has been dispatched, and may have ended tracking,
// before the release is injected.
void Click(POINT pt) {
  MouseAt(pt, 0);
  MouseAt(pt, MOUSEEVENTF_LEFTDOWN);
  MouseAt(pt, MOUSEEVENTF_LEFTUP);
}

// The system keeps a key down until its release is injected. A second call with bUp false
// therefore arrives as a repeat, and a caller must finish with bUp true or the key stays down for
// the tests that follow.
void Key(WORD vk, bool bUp) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &in, sizeof(INPUT));
  Pump();
}

// A bar in a top-level window of its own that counts the track-lost calls;
// a stubborn one stays tracked however often it is told.
class CManagedBar : public CKTPCommandBar {
 public:
  BOOL Create(RECT rc) {
    return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, CRect(rc), nullptr, 0);
  }
  // The call is counted before the stubborn check, so a bar that refuses to leave still shows how
  // often it was told. Skipping the base class is what keeps it tracked.
  void OnTrackLost() override {
    ++m_nTrackLost;
    if (!m_bStubborn) CKTPCommandBar::OnTrackLost();
  }
  // Moves are counted ahead of the base class, whatever it then does with them.
  LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override {
    if (nMessage == WM_MOUSEMOVE) ++m_nMouseMoves;
    return CKTPCommandBar::WindowProc(nMessage, wParam, lParam);
  }
  int m_nTrackLost = 0;
  int m_nMouseMoves = 0;
  BOOL m_bStubborn = FALSE;
};

// The rectangles do not overlap, so a point in one never hits another: the site ends at x = 400
// and the rest begin at 450. kOtherRect is used by several windows, which are therefore shown one
// at a time.
constexpr RECT kSiteRect{0, 0, 400, 300};
constexpr RECT kBar1Rect{450, 40, 650, 80};
constexpr RECT kBar2Rect{450, 100, 650, 140};
constexpr RECT kOtherRect{450, 200, 650, 260};

POINT CenterOf(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

class ManagersTest : public ::testing::Test {
 protected:
  // The site has to be the foreground window with the focus when a test starts, because injected
  // keys go there. It is brought forward a second time after the bars are created, since showing a
  // new top-level window can take the activation.
  void SetUp() override {
    g_siteMessages.clear();
    g_siteKeys.clear();
    m_hSite = CreateTopWindow(L"KtpManagersSite", 0, kSiteRect);
    ASSERT_NE(m_hSite, nullptr);
    SetForegroundWindow(m_hSite);
    SetFocus(m_hSite);
    ASSERT_TRUE(m_bar1.Create(kBar1Rect));
    ASSERT_TRUE(m_bar2.Create(kBar2Rect));
    SetForegroundWindow(m_hSite);
    SetFocus(m_hSite);
    Pump();
  }
  void TearDown() override {
    for (auto* pBar : {&m_bar1, &m_bar2}) {
      // A bar left stubborn by its test would ignore a track-lost call while it is being taken
      // down, so the flag goes first. Tracking ends before the window is destroyed, and the
      // reference is given up last; the bar must not be touched after that.
      pBar->m_bStubborn = FALSE;
      if (pBar->m_bTracking) pBar->SetTrackingMode(0, TRUE, FALSE);
      if (pBar->GetSafeHwnd()) pBar->DestroyWindow();
      pBar->InternalRelease();
    }
    KTPMouseManager()->SendTrackLost();
    DestroyWindow(m_hSite);
    Pump();
  }
  // The first bar starts tracking before the second, an order the mouse lock test depends on. Only
  // the track-lost counts are reset here, not the move counts. A failed ASSERT leaves just this
  // helper, and the calling test goes on.
  void TrackBoth() {
    m_bar1.m_nTrackLost = m_bar2.m_nTrackLost = 0;
    m_bar1.SetTrackingMode(1, FALSE, FALSE);
    m_bar2.SetTrackingMode(1, FALSE, FALSE);
    ASSERT_EQ(KTPMouseManager()->GetTrackedCount(), 2);
  }

  HWND m_hSite = nullptr;
  // Counted objects: the test's reference goes in TearDown.
  CManagedBar& m_bar1 = *new CManagedBar;
  CManagedBar& m_bar2 = *new CManagedBar;
};

}  // namespace

// A bar that handled a press itself (it opened a popup) asks that the
// release be ignored: it is swallowed once and does not end tracking, and a
// new press forgets the request. With repeated moves filtered, a move to the
// point of the last one reaches the bars once.
TEST_F(ManagersTest, IgnoredReleaseAndRepeatedMovesOutsideTheBars) {
  CKTPMouseManager* pManager = KTPMouseManager();
  const POINT ptOutside = CenterOf(kOtherRect);
  TrackBoth();
  pManager->SetIgnoreNextButtonUp();
  // TRUE means the event is swallowed. The request is used up by this one release: the next one
  // returns FALSE, so it passes on, and ends tracking.
  EXPECT_TRUE(pManager->OnMouseEvent(WM_LBUTTONUP, ptOutside));
  EXPECT_EQ(pManager->GetTrackedCount(), 2);
  EXPECT_FALSE(pManager->OnMouseEvent(WM_LBUTTONUP, ptOutside));
  EXPECT_EQ(pManager->GetTrackedCount(), 0);

  TrackBoth();
  pManager->SetIgnoreNextButtonUp();
  // The press lies inside a tracked bar so that it closes nothing by itself. What it changes is
  // the pending request, and the release outside that follows therefore ends tracking at once.
  EXPECT_FALSE(pManager->OnMouseEvent(WM_LBUTTONDOWN, CenterOf(kBar1Rect)));
  EXPECT_FALSE(pManager->IsIgnoreNextButtonUp());
  EXPECT_EQ(pManager->GetTrackedCount(), 2);
  EXPECT_FALSE(pManager->OnMouseEvent(WM_LBUTTONUP, ptOutside));
  EXPECT_EQ(pManager->GetTrackedCount(), 0);

  TrackBoth();
  pManager->SetFilterRepeatedMoves(TRUE);
  m_bar1.m_nMouseMoves = m_bar2.m_nMouseMoves = 0;
  // Of the three moves the first is relayed, the second is at the same point and is swallowed, and
  // the third is one pixel to the right and is relayed again. That makes two moves for either bar.
  EXPECT_FALSE(pManager->OnMouseEvent(WM_MOUSEMOVE, ptOutside));
  EXPECT_TRUE(pManager->OnMouseEvent(WM_MOUSEMOVE, ptOutside));
  EXPECT_FALSE(pManager->OnMouseEvent(WM_MOUSEMOVE, POINT{ptOutside.x + 1, ptOutside.y}));
  // The filter is a setting of the manager, not of the fixture, so it has to be switched off here
  // or it would still hold in later tests.
  pManager->SetFilterRepeatedMoves(FALSE);
  EXPECT_EQ(m_bar1.m_nMouseMoves, 2);
  EXPECT_EQ(m_bar2.m_nMouseMoves, 2);
}

// The trusted window appears in two cases that differ only in whether it was added to the
// manager's list, so the list alone explains the different result. The IME window is never added
// and is told apart by its class, registered with CS_IME.
TEST_F(ManagersTest, ClickOutsideEndsTrackingUnlessTheWindowIsTrustedOrAnIme) {
  const HWND hTrusted = CreateTopWindow(L"KtpManagersTrusted", 0, kOtherRect);
  const HWND hIme = CreateTopWindow(L"KtpManagersIme", CS_IME, kOtherRect);
  ShowWindow(hIme, SW_HIDE);
  struct Case {
    const char* name;
    POINT pt;
    HWND hShow;      // the window shown at kOtherRect for the case
    BOOL bTrusted;   // it is added as a trusted window
    bool bCloses;
  };
  const Case cases[] = {
      {"a click on the site", CenterOf(kSiteRect), nullptr, FALSE, true},
      {"a click in a tracked bar", CenterOf(kBar2Rect), nullptr, FALSE, false},
      {"a click in a trusted window", CenterOf(kOtherRect), hTrusted, TRUE, false},
      {"the same window, not trusted", CenterOf(kOtherRect), hTrusted, FALSE, true},
      {"a click on an IME window", CenterOf(kOtherRect), hIme, FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both windows lie at kOtherRect, so at most one may be visible for the click to have a
    // definite target. SW_SHOWNA shows it without activating it, which leaves the site in front
    // until the click.
    ShowWindow(hTrusted, c.hShow == hTrusted ? SW_SHOWNA : SW_HIDE);
    ShowWindow(hIme, c.hShow == hIme ? SW_SHOWNA : SW_HIDE);
    if (c.bTrusted) KTPMouseManager()->AddTrustedWindow(hTrusted);
    TrackBoth();
    g_siteMessages.clear();
    Click(c.pt);
    EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), c.bCloses ? 0 : 2);
    EXPECT_EQ(m_bar1.m_bTracking == 0, c.bCloses);
    EXPECT_EQ(m_bar1.m_nTrackLost, c.bCloses ? 1 : 0) << "each bar is told once";
    EXPECT_EQ(m_bar2.m_nTrackLost, c.bCloses ? 1 : 0);
    // The x of the centre is enough to pick out the site's case: 200 for the site against 550 for
    // the other rectangles.
    if (c.pt.x == CenterOf(kSiteRect).x) {
      EXPECT_EQ(g_siteMessages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << "the click still reaches it";
    }
    // Undoes the case before the next one: the window is no longer trusted, and bars that were
    // meant to stay open are closed, so TrackBoth starts from nothing tracked.
    KTPMouseManager()->RemoveTrustedWindow(hTrusted);
    KTPMouseManager()->SendTrackLost();
  }
  DestroyWindow(hTrusted);
  DestroyWindow(hIme);
}

// The release is injected first and without a press before it, so its effect is seen alone. The
// last release lets go of the button the press left down, and RemoveCapture balances AddCapture,
// which would otherwise carry over into later tests.
TEST_F(ManagersTest, WithACaptureOnlyAPressOutsideEndsTracking) {
  TrackBoth();
  KTPMouseManager()->AddCapture();
  MouseAt(CenterOf(kSiteRect), MOUSEEVENTF_LEFTUP);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 2) << "a release outside leaves them open";
  MouseAt(CenterOf(kSiteRect), MOUSEEVENTF_LEFTDOWN);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0) << "a press still closes them";
  MouseAt(CenterOf(kSiteRect), MOUSEEVENTF_LEFTUP);
  KTPMouseManager()->RemoveCapture();
}

TEST_F(ManagersTest, ABarThatStaysTrackedIsToldOnceThenDropped) {
  TrackBoth();
  m_bar1.m_bStubborn = TRUE;
  Click(CenterOf(kSiteRect));  // would never end if the first bar were asked until it left
  EXPECT_EQ(m_bar1.m_nTrackLost, 1);
  EXPECT_EQ(m_bar2.m_nTrackLost, 1);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);

  // The manager has dropped the bar, but the bar's own base class never handled the loss. The
  // qualified call goes past the override to do that. m_bStubborn stays TRUE, so the second half
  // checks SendTrackLost against a bar that refuses too.
  m_bar1.CKTPCommandBar::OnTrackLost();  // let it start again
  TrackBoth();
  KTPMouseManager()->SendTrackLost();
  EXPECT_EQ(m_bar1.m_nTrackLost, 1);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);
}

// Mouse locks: a press inside a locked bar ends the unlocked bars after the
// first one (a focused edit in a menu keeps its own popup, closes the rest).
TEST_F(ManagersTest, MouseLocksAndPressesInALockedBar) {
  CKTPMouseManager* pManager = KTPMouseManager();
  EXPECT_FALSE(pManager->IsMouseLocked(nullptr)) << "nothing tracked: nothing locked";
  TrackBoth();
  EXPECT_TRUE(pManager->IsMouseLocked(nullptr));
  EXPECT_FALSE(pManager->IsMouseLocked(&m_bar1));
  // The lock is taken while both bars are tracked, so both get a count of 1.
  pManager->LockMouseMove(TRUE);
  EXPECT_TRUE(pManager->IsMouseLocked(&m_bar1));
  EXPECT_EQ(pManager->GetMouseLockCount(&m_bar2), 1);
  // Leaving and returning puts the second bar behind the first with a count of 0, while the first
  // still holds 1. This locked-then-unlocked order is what the presses below need.
  m_bar2.SetTrackingMode(0, TRUE, FALSE);
  EXPECT_EQ(pManager->GetMouseLockCount(&m_bar2), 0) << "leaving tracking drops the count";
  m_bar2.SetTrackingMode(1, FALSE, FALSE);  // unlocked, after a locked first bar
  MSG msg{};
  msg.message = WM_LBUTTONDOWN;
  // The message carries no position of its own. What changes between the calls is the cursor, so
  // it has to be placed before each press is previewed.
  SetCursorPos(CenterOf(kBar2Rect).x, CenterOf(kBar2Rect).y);
  EXPECT_FALSE(pManager->PreviewButtonDown(&m_bar2, &msg)) << "a press in an unlocked tracked bar";
  SetCursorPos(CenterOf(kBar1Rect).x, CenterOf(kBar1Rect).y);
  EXPECT_TRUE(pManager->PreviewButtonDown(&m_bar2, &msg)) << "a press in a locked bar leaves an unlocked loop";
  SetCursorPos(CenterOf(kSiteRect).x, CenterOf(kSiteRect).y);
  EXPECT_TRUE(pManager->PreviewButtonDown(&m_bar2, &msg)) << "a press outside";
  // The cursor is still outside the bars, where a press gave TRUE, so the FALSE comes from the
  // message not being a press.
  msg.message = WM_MOUSEMOVE;
  EXPECT_FALSE(pManager->PreviewButtonDown(&m_bar2, &msg));

  MouseAt(CenterOf(kBar1Rect), MOUSEEVENTF_LEFTDOWN);
  MouseAt(CenterOf(kBar1Rect), MOUSEEVENTF_LEFTUP);
  EXPECT_TRUE(pManager->IsTrackedBar(&m_bar1)) << "the locked bar stays";
  EXPECT_FALSE(pManager->IsTrackedBar(&m_bar2)) << "the unlocked one after it goes";
  pManager->LockMouseMove(FALSE);
}

namespace {

// A keyboard client that answers a fixed value and counts the keys it saw.
class KeyClient : public CKTPHookManagerHookAble {
 public:
  explicit KeyClient(int nAnswer) : m_nAnswer(nAnswer) {}
  // The answer steers the keyboard manager: 0 hands the key to the next older client, 1 stops it
  // there, and 2 lets it through to the application. Only WM_KEYDOWN is recorded, so releases do
  // not show up in m_keys.
  int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT&) override {
    if (nMessage == WM_KEYDOWN) m_keys.push_back(wParam);
    return m_nAnswer;
  }
  int m_nAnswer;
  std::vector<WPARAM> m_keys;
};

}  // namespace

TEST_F(ManagersTest, AltAloneClosesAndIsSwallowedItsRepeatsPass) {
  KeyClient client(1);
  KTPKeyboardManager()->HookKeyboard(&client);
  TrackBoth();
  Key(VK_MENU, false);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0) << "Alt closes every tracked bar";
  EXPECT_TRUE(g_siteKeys.empty()) << "and does not reach the application";
  EXPECT_TRUE(client.m_keys.empty());

  TrackBoth();
  // Alt was not released after the first press, so the system delivers this one as a repeat. It
  // reaches the site although the client answers 1, the answer that stops an ordinary key. The
  // release further down keeps Alt from staying down for later tests.
  Key(VK_MENU, false);  // held: a repeat
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 2) << "a repeat closes nothing";
  EXPECT_EQ(g_siteKeys, (std::vector<WPARAM>{VK_MENU})) << "and passes on";
  Key(VK_MENU, true);
  KTPKeyboardManager()->UnhookKeyboard(&client);
}

TEST_F(ManagersTest, KeysGoToTheNewestClientAndPassOnlyOnTwo) {
  struct Case {
    int nOlder;
    int nNewer;
    bool bReachesSite;
    size_t nOlderSees;
  };
  // Clients are asked from the newest back. With {2, 0} the newer answers 0, the older is asked
  // and its 2 lets the key through; with {0, 2} the newer settles it and the older sees nothing,
  // hence nOlderSees 0.
  const Case cases[] = {
      {0, 0, false, 1},  // nobody wanted it: swallowed all the same
      {2, 0, true, 1},   // the older client lets it through
      {0, 2, true, 0},   // the newer one decides first
      {0, 1, false, 0},
  };
  for (const Case& c : cases) {
    KeyClient older(c.nOlder), newer(c.nNewer);
    KTPKeyboardManager()->HookKeyboard(&older);
    KTPKeyboardManager()->HookKeyboard(&newer);
    // Hooking the same client again adds no entry: the count stays 2, and a single UnhookKeyboard
    // below is enough to remove it.
    KTPKeyboardManager()->HookKeyboard(&newer);  // once only
    EXPECT_EQ(KTPKeyboardManager()->GetClientCount(), 2);
    g_siteKeys.clear();
    Key('K', false);
    Key('K', true);
    EXPECT_EQ(newer.m_keys, (std::vector<WPARAM>{'K'}));
    EXPECT_EQ(older.m_keys.size(), c.nOlderSees);
    EXPECT_EQ(!g_siteKeys.empty(), c.bReachesSite) << c.nOlder << "," << c.nNewer;
    KTPKeyboardManager()->UnhookKeyboard(&newer);
    KTPKeyboardManager()->UnhookKeyboard(&older);
    EXPECT_FALSE(KTPKeyboardManager()->IsKeyboardHooked()) << "the last client takes the hooks away";
  }
  g_siteKeys.clear();
  Key('K', false);
  Key('K', true);
  EXPECT_EQ(g_siteKeys, (std::vector<WPARAM>{'K'})) << "without clients keys are the application's";
}

TEST_F(ManagersTest, LosingActivationEndsTracking) {
  KeyClient client(1);
  KTPKeyboardManager()->HookKeyboard(&client);
  TrackBoth();
  // Only wParam tells the two messages apart: TRUE, the application becoming active, leaves the
  // bars alone, and FALSE closes them.
  SendMessageW(m_hSite, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 2);
  SendMessageW(m_hSite, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0);

  // The real thing: a window of another thread comes to the front.
  TrackBoth();
  // The other thread fills in dwOther and hOther before it sets the event, so both may be read
  // once the wait has succeeded.
  HANDLE hReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hOther = nullptr;
  DWORD dwOther = 0;
  std::thread other([&] {
    dwOther = GetCurrentThreadId();
    hOther = CreateTopWindow(L"KtpManagersOtherThread", 0, kOtherRect);
    SetEvent(hReady);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  });
  const testkit::Deadline deadline("other thread ready", 10000);
  if (WaitForSingleObject(hReady, 10000) == WAIT_OBJECT_0) deadline.met();
  SetForegroundWindow(hOther);
  Pump();
  EXPECT_EQ(KTPMouseManager()->GetTrackedCount(), 0) << "another thread's window took the activation";
  // A window can be destroyed only by its own thread, so it is asked with WM_CLOSE, which
  // DefWindowProc turns into DestroyWindow. That does not end the message loop, so WM_QUIT is
  // posted after it. The join has to come before this function returns, because the thread uses
  // its locals by reference.
  PostMessageW(hOther, WM_CLOSE, 0, 0);
  PostThreadMessageW(dwOther, WM_QUIT, 0, 0);
  other.join();
  CloseHandle(hReady);
  KTPKeyboardManager()->UnhookKeyboard(&client);
}

// ---- characters against keys ------------------------------------------------------------

namespace {

// Two layouts: a Latin one and one whose 'A' key types the Cyrillic ef.
const HKL kLatin = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x04090409));
// The fakes only compare these handles and never pass them to the system, so neither layout has to
// be installed.
const HKL kCyrillic = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0x04190419));

// A missing or too short buffer gets nothing written, just the number of layouts. The order
// matters: the Latin layout comes first, so a Cyrillic character is found only by a search that
// goes on to the second.
int WINAPI FakeLayoutList(int nBuff, HKL* pList) {
  if (nBuff < 2 || !pList) return 2;
  pList[0] = kLatin;
  pList[1] = kCyrillic;
  return 2;
}

// As with VkKeyScanEx, the low byte is the key and 0x100 means Shift: 'a' gives 0x41, 'A' gives
// 0x141 and '!' gives 0x131. A character the layout cannot type gives -1.
SHORT WINAPI FakeVkKeyScan(WCHAR ch, HKL hkl) {
  if (hkl == kLatin) {
    if (ch >= L'a' && ch <= L'z') return static_cast<SHORT>(ch - L'a' + 'A');
    if (ch >= L'A' && ch <= L'Z') return static_cast<SHORT>(0x100 | ch);
    if (ch >= L'0' && ch <= L'9') return static_cast<SHORT>(ch);
    if (ch == L'!') return static_cast<SHORT>(0x100 | '1');
  }
  if (hkl == kCyrillic && (ch == 0x0444 || ch == 0x0424)) return 'A';
  return -1;
}

// Shift is read from the high bit of its entry in the state array, so the caller chooses the case
// by what it passes: 'A' without Shift gives 'A' - 'A' + 'a' = 'a'. The result is the number of
// characters written, 1 or 0.
int WINAPI FakeToUnicode(UINT vk, UINT, const BYTE* pState, LPWSTR pBuff, int nBuff, UINT, HKL hkl) {
  if (nBuff < 1) return 0;
  const bool bShift = (pState[VK_SHIFT] & 0x80) != 0;
  if (hkl == kLatin && vk >= 'A' && vk <= 'Z') pBuff[0] = static_cast<WCHAR>(bShift ? vk : vk - 'A' + 'a');
  else if (hkl == kLatin && vk == '1') pBuff[0] = bShift ? L'!' : L'1';
  else if (hkl == kCyrillic && vk == 'A') pBuff[0] = bShift ? 0x0424 : 0x0444;
  else return 0;
  return 1;
}

// Letter and digit keys map to themselves and the rest to 0. VK_NUMPAD7 is among the rest, and
// FakeToUnicode has no character for it either, so its match with '7' below cannot come from these
// fakes.
UINT WINAPI FakeMapVirtualKey(UINT vk, UINT) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  return 0;
}

// Reports all keys as up, so a key really held while the tests run has no influence.
BOOL WINAPI FakeKeyboardState(PBYTE pState) {
  ZeroMemory(pState, 256);
  return TRUE;
}

const KTPKeyboardLayoutFunctions kFakeLayouts = {&FakeLayoutList, &FakeVkKeyScan, &FakeToUnicode,
                                                 &FakeMapVirtualKey, &FakeKeyboardState};

}  // namespace

TEST(KTPKeyboardKeys, AcceleratorsAgainstKeysOverSeveralLayouts) {
  struct AccelCase {
    LPCWSTR lpszCaption;
    int nPos;
  };
  // The position is that of the ampersand, not of the letter after it, and a doubled ampersand is
  // literal text. In "R&&&D" the pair at 1 and 2 is skipped and the one at 3 marks the D. An
  // ampersand at the very end still counts, as "End&" shows.
  const AccelCase accels[] = {{L"Save &As", 5}, {L"R&&D", -1},   {L"&File", 0}, {L"R&&&D", 3},
                              {L"Plain", -1},    {L"", -1},       {L"End&", 3},  {nullptr, -1}};
  for (const AccelCase& c : accels)
    EXPECT_EQ(KTPFindAccelPos(c.lpszCaption), c.nPos) << "case " << (&c - accels);

  // The replacement holds until it is taken back with nullptr below. The checks in between are
  // EXPECTs, so a failure does not skip that step.
  KTPSetKeyboardLayoutFunctions(&kFakeLayouts);
  struct KeyCase {
    WCHAR ch;
    UINT vk;
    BOOL bMatch;
  };
  const KeyCase keys[] = {
      {L'7', VK_NUMPAD7, TRUE},  {L'7', VK_NUMPAD8, FALSE}, {L'a', 'A', TRUE},    {L'A', 'A', TRUE},
      {L'b', 'A', FALSE},        {0x0444, 'A', TRUE},       {0x0424, 'A', TRUE},  // the second layout, both cases
      {L'!', '1', TRUE},                                                            // with Shift
      {L'x', VK_F1, FALSE},                                                         // a key without a character
      {0x0444, 'B', FALSE},
  };
  for (const KeyCase& c : keys) EXPECT_EQ(KTPCompareCharKey(c.ch, c.vk), c.bMatch) << int(c.ch) << " " << c.vk;

  EXPECT_EQ(KTPVkKeyScan(L'a'), L'A');
  EXPECT_EQ(KTPVkKeyScan(0x0444), L'A') << "found in the second layout";
  // No layout types this character: the fakes answer -1, and the function under test turns that
  // into 0.
  EXPECT_EQ(KTPVkKeyScan(0x20AC), 0);
  KTPSetKeyboardLayoutFunctions(nullptr);
  EXPECT_EQ(KTPVkKeyScan(L'q'), L'Q') << "the system's layout again";
}

// ---- emulated mouse leave ------------------------------------------------------------------

namespace {

// One counter serves all windows of this class, so it tells how many leaves came, not which window
// got them.
int g_nMouseLeaves = 0;
LRESULT CALLBACK LeaveProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == WM_MOUSELEAVE) ++g_nMouseLeaves;
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// For a child, rc is relative to the parent's client area; for a popup it is in screen
// coordinates. The static initializer registers the class once, on the first call.
HWND CreateLeaveWindow(DWORD dwStyle, HWND hParent, RECT rc) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &LeaveProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpMouseLeaveWindow";
    return RegisterClassW(&wc);
  }();
  (void)atom;
  return CreateWindowExW(0, L"KtpMouseLeaveWindow", L"", dwStyle | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                         rc.bottom - rc.top, hParent, nullptr, nullptr, nullptr);
}

// Long enough for a few 50 ms ticks.
void PumpTicks() {
  // One Pump takes at least about 100 ms, so four give some 400 ms, or around eight ticks.
  for (int i = 0; i < 4; ++i) Pump();
}

}  // namespace

TEST(KTPMouseManagerLeave, LeaveComesWhenTheCursorIsOutOrTheTopWindowInactive) {
  const RECT rcTop{100, 400, 300, 500};
  const HWND hTop = CreateLeaveWindow(WS_POPUP, nullptr, rcTop);
  const HWND hChild = CreateLeaveWindow(WS_CHILD, hTop, RECT{10, 10, 110, 60});
  const HWND hOther = CreateLeaveWindow(WS_POPUP, nullptr, RECT{500, 400, 600, 500});
  // The popup has no border, so the child covers (110,410) to (210,460) on the screen, and
  // (130,430) lies inside it and inside the popup as well.
  const POINT ptInChild{100 + 30, 400 + 30};
  struct Case {
    const char* name;
    HWND hTracked;
    HWND hForeground;
    POINT ptCursor;
    int nLeaves;
  };
  // The second and third cases differ only in the tracked window: with another window in front and
  // the cursor at the same point, the child is told to leave but the top-level window is not.
  const Case cases[] = {
      {"a child of the active window under the cursor", hChild, hTop, ptInChild, 0},
      {"a child of an inactive window, cursor over it", hChild, hOther, ptInChild, 1},
      {"a top-level window under the cursor, inactive", hTop, hOther, ptInChild, 0},
      {"the cursor elsewhere", hTop, hTop, POINT{550, 450}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetForegroundWindow(c.hForeground);
    SetCursorPos(c.ptCursor.x, c.ptCursor.y);
    Pump();
    // Cleared after the cursor and activation changes have been pumped and just before tracking
    // starts, so only leaves from this case are counted.
    g_nMouseLeaves = 0;
    KTPMouseManager()->TrackMouseLeave(c.hTracked);
    PumpTicks();
    EXPECT_EQ(g_nMouseLeaves, c.nLeaves);
    EXPECT_EQ(KTPMouseManager()->GetMouseLeaveWindow(), c.nLeaves ? nullptr : c.hTracked);
    KTPMouseManager()->TrackMouseLeave(nullptr);  // the tracked window, if still tracked, is told at once
    // The total is 1 either way: a leave already sent during the ticks ended the tracking, so this
    // call adds none, and where none was sent the call itself brings it.
    EXPECT_EQ(g_nMouseLeaves, 1);
  }
  DestroyWindow(hOther);
  // Destroying the popup destroys its child too, so hChild needs no call of its own.
  DestroyWindow(hTop);
}
