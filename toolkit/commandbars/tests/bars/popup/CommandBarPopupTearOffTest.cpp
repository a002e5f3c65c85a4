// Tearing a popup off and resizing it by its gallery's gripper, under real
// mouse and key input: a short drag keeps the popup, a longer one hides it
// and a floating tool bar with its controls follows the mouse (the tool bar
// of the popup's id when there is one), coming back brings the popup back,
// Escape leaves a torn-off bar where it is and restores a resized gallery,
// a quit request ends either loop and stays queued.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"
#include "toolkit/common/system/KTPDpi.h"

using commandbar_test::CRecordingSite;
using commandbar_test::Held;

namespace {

// --- Input played one step at a time. ---

// What the test reads after a step, on its own thread.
struct Snapshot {
  bool bPopupShown = false;  // the popup's window exists and is visible
  bool bPopupOpen = false;   // the popup still tracks
  bool bDragging = false;    // a gripper loop runs
  CKTPToolBar* pPreview = nullptr;
  CRect rcPreview;
  CRect rcPopup;
  CSize szGallery;
  POINT ptCursor{};
  HCURSOR hCursor = nullptr;
  int nToolBars = 0;
};

struct Step {
  enum Kind { move, down, up, key, quit } kind;
  POINT pt{};
  WORD vk = 0;
};
Step MoveTo(POINT pt) { return Step{Step::move, pt}; }
Step MoveTo(CPoint pt) { return Step{Step::move, POINT{pt.x, pt.y}}; }
Step Press() { return Step{Step::down}; }
Step Release() { return Step{Step::up}; }
Step Key(WORD vk) { return Step{Step::key, {}, vk}; }
Step Quit() { return Step{Step::quit}; }

constexpr UINT kProbe = WM_APP + 0x45;
constexpr UINT kSettle = WM_APP + 0x46;

// Plays steps from another thread while this one pumps: each step waits
// until this thread has taken its message from the queue, then a probe
// posted behind it comes back once the message has been handled, and the
// probe takes a snapshot. Handlers that run loops of their own (the
// gripper drags) take the probe from inside their loop, so the snapshot
// shows the state during the drag.
class CInputScript {
 public:
  explicit CInputScript(std::function<Snapshot()> take) : m_take(std::move(take)) {
    s_pThis = this;
    m_hHook = ::SetWindowsHookExW(WH_GETMESSAGE, &GetMessageHook, nullptr, ::GetCurrentThreadId());
  }
  ~CInputScript() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }

  // One snapshot per step; fewer when a step's message never came (the
  // failed step is reported).
  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    m_snapshots.clear();
    m_bQuitReachedPump = false;
    std::atomic<bool> bDone{false};
    const DWORD dwThread = ::GetCurrentThreadId();
    std::thread player([&] {
      Settle(dwThread);
      for (size_t i = 0; i < steps.size(); ++i) {
        const size_t nSeen = Taken();
        Send(steps[i], dwThread);
        if (!WaitFor([&] { return Arrived(steps[i], nSeen); })) {
          POINT pt{};
          ::GetCursorPos(&pt);
          ADD_FAILURE() << "step " << i << " (to " << steps[i].pt.x << "," << steps[i].pt.y
                        << ") never reached the thread's queue; the cursor is at " << pt.x << "," << pt.y
                        << "; taken since: " << Describe(nSeen);
          break;
        }
        Settle(dwThread);
        ::PostThreadMessageW(dwThread, kProbe, i, 0);
        if (!WaitFor([&] { return Snapshots() > i; })) {
          ADD_FAILURE() << "the probe after step " << i << " never came back";
          break;
        }
      }
      bDone = true;
      ::PostThreadMessageW(dwThread, WM_NULL, 0, 0);
    });
    while (!bDone) {
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
          m_bQuitReachedPump = true;
          continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
      }
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    player.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots;
  }

  // A quit request came back to the test's own pump after a loop took it.
  bool QuitReachedPump() const { return m_bQuitReachedPump; }

 private:
  static void Send(const Step& step, DWORD dwThread) {
    if (step.kind == Step::quit) {
      ::PostThreadMessageW(dwThread, WM_QUIT, 0, 0);
      return;
    }
    INPUT in{};
    if (step.kind == Step::key) {
      in.type = INPUT_KEYBOARD;
      in.ki.wVk = step.vk;
      ::SendInput(1, &in, sizeof(INPUT));
      in.ki.dwFlags = KEYEVENTF_KEYUP;
      ::SendInput(1, &in, sizeof(INPUT));
      return;
    }
    in.type = INPUT_MOUSE;
    if (step.kind == Step::move) {
      in.mi.dx = static_cast<LONG>(65535LL * step.pt.x / (::GetSystemMetrics(SM_CXSCREEN) - 1));
      in.mi.dy = static_cast<LONG>(65535LL * step.pt.y / (::GetSystemMetrics(SM_CYSCREEN) - 1));
      in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    } else {
      in.mi.dwFlags = step.kind == Step::down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    ::SendInput(1, &in, sizeof(INPUT));
  }

  // Waits until the thread has handled every input message in its queue:
  // mouse moves the handlers make themselves (the cursor put back after a
  // loop) would otherwise be merged with the next step's move while the
  // thread is taking them, and that move would be lost.
  void Settle(DWORD dwThread) {
    for (int i = 0; i < 1000; ++i) {
      const int nSettled = m_nSettles;
      ::PostThreadMessageW(dwThread, kSettle, 0, 0);
      if (!WaitFor([&] { return m_nSettles > nSettled; })) return;
      if (!m_bInputPending) return;
      ::Sleep(1);
    }
  }

  static bool WaitFor(const std::function<bool()>& done) {
    // A bound for a step that never arrives, not a measure of anything. Each
    // round sleeps at least a millisecond.
    const testkit::Deadline deadline("thread answered", 5000);
    for (int i = 0; i < 5000; ++i) {
      if (done()) {
        deadline.met();
        return true;
      }
      ::Sleep(1);
    }
    return done();
  }

  bool Arrived(const Step& step, size_t nFrom) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = nFrom; i < m_taken.size(); ++i) {
      const MSG& msg = m_taken[i];
      switch (step.kind) {
        case Step::move:
          if (msg.message == WM_MOUSEMOVE && std::abs(msg.pt.x - step.pt.x) <= 1 && std::abs(msg.pt.y - step.pt.y) <= 1)
            return true;
          break;
        case Step::down:
          if (msg.message == WM_LBUTTONDOWN) return true;
          break;
        case Step::up:
          if (msg.message == WM_LBUTTONUP) return true;
          break;
        case Step::key:
          if (msg.message == WM_KEYUP && msg.wParam == step.vk) return true;
          break;
        case Step::quit:
          if (msg.message == WM_QUIT) return true;
          break;
      }
    }
    return false;
  }
  std::string Describe(size_t nFrom) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string str;
    for (size_t i = nFrom; i < m_taken.size(); ++i)
      str += std::to_string(m_taken[i].message) + "@" + std::to_string(m_taken[i].pt.x) + "," +
             std::to_string(m_taken[i].pt.y) + " ";
    return str;
  }
  size_t Taken() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_taken.size();
  }
  size_t Snapshots() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_snapshots.size();
  }

  static LRESULT CALLBACK GetMessageHook(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pThis) {
      const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
      if (pMsg->message == kSettle && !pMsg->hwnd) {
        s_pThis->m_bInputPending = HIWORD(::GetQueueStatus(QS_INPUT)) != 0;
        ++s_pThis->m_nSettles;
      } else if (pMsg->message == kProbe && !pMsg->hwnd) {
        Snapshot snapshot = s_pThis->m_take();
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_snapshots.push_back(snapshot);
      } else if ((pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST) ||
                 (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) || pMsg->message == WM_QUIT) {
        std::lock_guard<std::mutex> lock(s_pThis->m_mutex);
        s_pThis->m_taken.push_back(*pMsg);
      }
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
  }

  static CInputScript* s_pThis;
  std::function<Snapshot()> m_take;
  HHOOK m_hHook = nullptr;
  std::mutex m_mutex;
  std::vector<MSG> m_taken;
  std::vector<Snapshot> m_snapshots;
  bool m_bQuitReachedPump = false;
  std::atomic<int> m_nSettles{0};
  std::atomic<bool> m_bInputPending{false};
};
CInputScript* CInputScript::s_pThis = nullptr;

// --- The popup under test. ---

// A gallery with its own size that reports which directions resize it.
class CTestGallery : public CKTPControl {
 public:
  explicit CTestGallery(int nAllow) : m_nAllow(nAllow) { m_controlType = ktpControlGallery; }
  CSize GetSize(CDC*) override { return CSize(m_nWidth, m_nHeight); }
  void Draw(CDC*) override {}
  BOOL IsCustomizeResizeAllow() const override { return m_nAllow; }
  int GetCustomizeMinWidth() const override { return kMinWidth; }
  int GetCustomizeMinHeight() const override { return kMinHeight; }
  static constexpr int kMinWidth = 40;
  static constexpr int kMinHeight = 30;
  int m_nAllow;
};

constexpr int kTearOffId = 500;
constexpr UINT kTornOff = KTP_WM_TEAROFFTOOLBAR;

// An owner with the test look in a visible site that covers the area the
// gestures move over, so that every mouse message comes to this thread.
struct TearOffHost {
  explicit TearOffHost(BOOL bRtl = FALSE) {
    EXPECT_TRUE(site.CreateEx(bRtl ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), L"site", WS_POPUP | WS_VISIBLE, 0, 0,
                              900, 700, nullptr, nullptr));
    site.m_watched = {kTornOff};
    owner->SetSite(&site);
    owner->SetPaintManager(look.get());
    owner->GetCommandBarsOptions()->nAnimationType = 5;
    KTPMouseManager()->SetExpandedMenus(FALSE);
    ::SetForegroundWindow(site.m_hWnd);
    ::SetFocus(site.m_hWnd);
  }
  ~TearOffHost() {
    KTPMouseManager()->SendTrackLost();
    while (owner->GetCount() > 0) owner->Remove(owner->GetAt(owner->GetCount() - 1));
    site.DestroyWindow();
    commandbar_test::PumpMessages();
  }

  // A tear-off menu of three buttons 101 to 103.
  CKTPPopupBar* MakeTearOffMenu() {
    popup.reset(CKTPPopupBar::CreatePopupBar(owner.get()));
    popup->m_bTearOffPopup = TRUE;
    popup->m_strTearOffCaption = L"Torn";
    popup->m_nTearOffId = kTearOffId;
    popup->m_nTearOffWidth = 400;
    for (int nId = 101; nId <= 103; ++nId) popup->GetControls()->Add(new CKTPControlButton, nId)->SetCaption(L"Item");
    return popup.get();
  }
  // A menu holding one gallery of 120 x 80 that resizes in the directions
  // of nAllow.
  CKTPPopupBar* MakeGalleryMenu(int nAllow) {
    popup.reset(CKTPPopupBar::CreatePopupBar(owner.get()));
    gallery = new CTestGallery(nAllow);
    popup->GetControls()->Add(gallery, 700);
    gallery->SetWidth(120);
    gallery->SetHeight(80);
    return popup.get();
  }

  // The screen point of a client point of the popup (mirrored right to left).
  CPoint OnPopup(CPoint ptClient) const {
    ::ClientToScreen(popup->GetSafeHwnd(), &ptClient);
    return ptClient;
  }
  CPoint GripperCentre() const { return OnPopup(popup->GetTearOffRect().CenterPoint()); }
  // The middle of the resize gripper's grip: the strip's middle, or the
  // corner square's middle.
  CPoint ResizeGrip() const {
    const CRect rc = popup->GetResizeRect();
    if (popup->GetResizeKind() == 2) return OnPopup(rc.CenterPoint());
    return OnPopup(CPoint(rc.right - rc.Height() / 2, rc.CenterPoint().y));
  }

  Snapshot Take() const {
    Snapshot s;
    const HWND hPopup = popup ? popup->GetSafeHwnd() : nullptr;
    s.bPopupShown = hPopup && ::IsWindowVisible(hPopup);
    s.bPopupOpen = popup && popup->m_bTracking;
    s.bDragging = popup && (popup->IsTearOffDragging() || popup->IsResizing());
    if (hPopup) ::GetWindowRect(hPopup, &s.rcPopup);
    s.pPreview = popup ? popup->GetTearOffPreview() : nullptr;
    if (s.pPreview && s.pPreview->GetSafeHwnd()) ::GetWindowRect(s.pPreview->GetSafeHwnd(), &s.rcPreview);
    if (gallery) s.szGallery = CSize(gallery->GetWidth(), gallery->GetHeight());
    ::GetCursorPos(&s.ptCursor);
    s.hCursor = ::GetCursor();
    s.nToolBars = owner->GetCount();
    return s;
  }

  std::vector<Snapshot> Play(const std::vector<Step>& steps) {
    CInputScript script([this] { return Take(); });
    std::vector<Snapshot> snapshots = script.Play(steps);
    bQuitReachedPump = script.QuitReachedPump();
    return snapshots;
  }

  CRecordingSite site;
  Held<CKTPCommandBars> owner{new CKTPCommandBars};
  Held<CCommandBarsTestTheme> look{new CCommandBarsTestTheme};
  Held<CKTPPopupBar> popup;
  CTestGallery* gallery = nullptr;  // held by the popup's controls
  bool bQuitReachedPump = false;
};

int Scaled(int n) { return KTPDpiHelper()->ScaleY(n); }

// Where a drag ends up far from the gripper of a popup at (200, 150).
constexpr POINT kFarAway{420, 520};
constexpr POINT kFarther{460, 560};

}  // namespace

TEST(PopupTearOff, ShortDragKeepsThePopupAndALongOneTearsItsControlsOff) {
  TearOffHost host;
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  const CPoint ptGrip = host.GripperCentre();
  const std::vector<Snapshot> s = host.Play({
      MoveTo(ptGrip), Press(),
      MoveTo(CPoint(ptGrip.x + 4, ptGrip.y + Scaled(9))),  // within the 10-pixel slack
      MoveTo(kFarAway), MoveTo(kFarther), Release(),
  });
  ASSERT_EQ(s.size(), 6u);
  // Pressed: the drag runs, the popup still shows.
  EXPECT_TRUE(s[1].bDragging);
  EXPECT_TRUE(s[1].bPopupShown);
  // Within the slack: nothing torn off.
  EXPECT_TRUE(s[2].bPopupShown);
  EXPECT_EQ(s[2].pPreview, nullptr);
  EXPECT_EQ(s[2].nToolBars, 0);
  // Away: the popup hides and a new floating bar follows the mouse, its top
  // edge 10 pixels above it, centred on it.
  for (const Snapshot& away : {s[3], s[4]}) {
    EXPECT_FALSE(away.bPopupShown);
    EXPECT_TRUE(away.bPopupOpen);
    ASSERT_NE(away.pPreview, nullptr);
    EXPECT_EQ(away.nToolBars, 1);
    EXPECT_EQ(away.rcPreview.top, away.ptCursor.y - Scaled(10));
    EXPECT_LE(std::abs(away.rcPreview.CenterPoint().x - away.ptCursor.x), 1);
  }
  // Released: the menus close and the tool bar stays where it was dropped.
  EXPECT_FALSE(s[5].bPopupOpen);
  EXPECT_FALSE(s[5].bDragging);
  ASSERT_EQ(host.owner->GetCount(), 1);
  CKTPToolBar* pBar = host.owner->GetAt(0);
  EXPECT_EQ(pBar->m_nBarID, static_cast<UINT>(kTearOffId));
  EXPECT_TRUE(pBar->GetTitle() == L"Torn");
  EXPECT_EQ(pBar->GetPosition(), ktpBarFloating);
  EXPECT_TRUE(pBar->IsTearOff());
  EXPECT_TRUE(::IsWindowVisible(pBar->GetSafeHwnd()));
  // Floated without taking the focus (and keyboard tracking with it).
  EXPECT_EQ(::GetFocus(), host.site.GetSafeHwnd());
  EXPECT_FALSE(pBar->m_bTracking);
  CRect rcBar;
  ::GetWindowRect(pBar->GetSafeHwnd(), &rcBar);
  EXPECT_EQ(rcBar, s[4].rcPreview);
  for (int nId = 101; nId <= 103; ++nId) EXPECT_NE(pBar->GetControls()->FindControl(nId), nullptr) << nId;
  ASSERT_EQ(host.site.m_entries.size(), 1u);
  EXPECT_EQ(host.site.m_entries[0].wParam, reinterpret_cast<WPARAM>(pBar));
  EXPECT_EQ(KTPMouseManager()->GetCaptureCount(), 0);
  EXPECT_EQ(::GetCapture(), nullptr);
}

// The tool bar takes every control but the expand button, shown: rarely
// used ones hidden in the popup and ones scrolled away come along visible.
TEST(PopupTearOff, TornOffBarShowsEveryControlButTheExpandButton) {
  TearOffHost host;
  CKTPCommandBarsOptions* pOptions = host.owner->GetCommandBarsOptions();
  pOptions->bAlwaysShowFullMenus = FALSE;
  pOptions->arrRarelyUsedCommands.Add(102);
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  ASSERT_TRUE(pMenu->IsCollapsed());
  ASSERT_NE(pMenu->GetControls()->FindControl(KTP_ID_POPUP_EXPAND_BUTTON), nullptr);
  const CPoint ptGrip = host.GripperCentre();
  host.Play({MoveTo(ptGrip), Press(), MoveTo(kFarAway), Release()});
  ASSERT_EQ(host.owner->GetCount(), 1);
  CKTPControls* pControls = host.owner->GetAt(0)->GetControls();
  EXPECT_EQ(pControls->FindControl(KTP_ID_POPUP_EXPAND_BUTTON), nullptr);
  for (int nId = 101; nId <= 103; ++nId) {
    CKTPControl* pControl = pControls->FindControl(nId);
    ASSERT_NE(pControl, nullptr) << nId;
    EXPECT_EQ(pControl->GetHideFlags() & (ktpHideScroll | ktpHideExpand), 0u) << nId;
  }
}

TEST(PopupTearOff, ComingBackHidesTheToolBarAndShowsThePopup) {
  TearOffHost host;
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  const CPoint ptGrip = host.GripperCentre();
  const std::vector<Snapshot> s = host.Play({
      MoveTo(ptGrip), Press(), MoveTo(kFarAway),
      MoveTo(CPoint(ptGrip.x + 6, ptGrip.y + 2)), Release(),
  });
  ASSERT_EQ(s.size(), 5u);
  ASSERT_NE(s[2].pPreview, nullptr);
  EXPECT_FALSE(s[2].bPopupShown);
  // Back on the gripper: the bar made for the drag is gone again.
  EXPECT_TRUE(s[3].bPopupShown);
  EXPECT_EQ(s[3].pPreview, nullptr);
  EXPECT_EQ(s[3].nToolBars, 0);
  // Released there: the popup simply stays open.
  EXPECT_TRUE(s[4].bPopupOpen);
  EXPECT_TRUE(s[4].bPopupShown);
  EXPECT_EQ(host.owner->GetCount(), 0);
  EXPECT_TRUE(host.site.m_entries.size() == 1u);  // told once, when it was made
}

TEST(PopupTearOff, AToolBarWithTheTearOffIdIsFloatedAndShownInsteadOfANewOne) {
  TearOffHost host;
  CKTPToolBar* pExisting = host.owner->Add(L"Existing", kTearOffId, FALSE);
  ASSERT_NE(pExisting, nullptr);
  pExisting->GetControls()->Add(new CKTPControlButton, 900)->SetCaption(L"Own");
  pExisting->SetVisible(FALSE);
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  const CPoint ptGrip = host.GripperCentre();
  const std::vector<Snapshot> s = host.Play({MoveTo(ptGrip), Press(), MoveTo(kFarAway), Release()});
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[2].pPreview, pExisting);
  EXPECT_EQ(s[2].nToolBars, 1);
  ASSERT_EQ(host.owner->GetCount(), 1);
  EXPECT_EQ(host.owner->GetAt(0), pExisting);
  EXPECT_EQ(pExisting->GetPosition(), ktpBarFloating);
  EXPECT_TRUE(pExisting->IsVisible());
  EXPECT_TRUE(::IsWindowVisible(pExisting->GetSafeHwnd()));
  EXPECT_TRUE(::GetWindowLongW(pExisting->GetSafeHwnd(), GWL_STYLE) & WS_POPUP);
  // Its own controls stay; the popup's are not added to it.
  EXPECT_NE(pExisting->GetControls()->FindControl(900), nullptr);
  EXPECT_EQ(pExisting->GetControls()->FindControl(101), nullptr);
  EXPECT_TRUE(host.site.m_entries.empty());
  EXPECT_FALSE(pMenu->m_bTracking);
}

TEST(PopupTearOff, EscapeLeavesAShownToolBarWhereItIs) {
  TearOffHost host;
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  const CPoint ptGrip = host.GripperCentre();
  const std::vector<Snapshot> s =
      host.Play({MoveTo(ptGrip), Press(), MoveTo(kFarAway), Key(VK_ESCAPE), MoveTo(kFarther), Release()});
  ASSERT_EQ(s.size(), 6u);
  ASSERT_NE(s[2].pPreview, nullptr);
  // Escape ended the drag and closed the menus; the bar no longer follows.
  EXPECT_FALSE(s[3].bDragging);
  EXPECT_FALSE(s[3].bPopupOpen);
  ASSERT_EQ(host.owner->GetCount(), 1);
  CKTPToolBar* pBar = host.owner->GetAt(0);
  EXPECT_TRUE(::IsWindowVisible(pBar->GetSafeHwnd()));
  CRect rcBar;
  ::GetWindowRect(pBar->GetSafeHwnd(), &rcBar);
  EXPECT_EQ(rcBar, s[2].rcPreview);
}

// A quit request met by either gripper loop ends it and reaches the
// application's own loop.
TEST(PopupTearOff, QuitDuringAGripperDragEndsItAndStaysQueued) {
  const struct {
    const char* name;
    bool bResize;
  } cases[] = {{"tear-off", false}, {"resize", true}};
  for (const auto& c : cases) {
    TearOffHost host;
    CKTPPopupBar* pMenu = c.bResize ? host.MakeGalleryMenu(3) : host.MakeTearOffMenu();
    ASSERT_TRUE(pMenu->PopupAt(200, 150)) << c.name;
    const CPoint ptGrip = c.bResize ? host.ResizeGrip() : host.GripperCentre();
    const std::vector<Snapshot> s = host.Play({MoveTo(ptGrip), Press(), Quit(), Release()});
    ASSERT_EQ(s.size(), 4u) << c.name;
    EXPECT_TRUE(s[1].bDragging) << c.name;
    EXPECT_FALSE(s[2].bDragging) << c.name;
    EXPECT_TRUE(s[2].bPopupShown) << c.name;
    EXPECT_TRUE(host.bQuitReachedPump) << c.name;
    EXPECT_EQ(KTPMouseManager()->GetCaptureCount(), 0) << c.name;
  }
}

TEST(PopupResize, TheGripperFollowsTheGalleryAndTheCursorShowsTheDirection) {
  const struct {
    const char* name;
    BOOL bRtl;
    int nAllow;
    int nKind;
    LPCWSTR lpszCursor;
    POINT ptBy;       // the drag, in screen pixels
    CSize szGallery;  // the gallery after it
  } cases[] = {
      {"corner", FALSE, 3, 1, IDC_SIZENWSE, {30, 20}, {150, 100}},
      {"corner, below the minimum", FALSE, 3, 1, IDC_SIZENWSE, {-100, -70}, {CTestGallery::kMinWidth, CTestGallery::kMinHeight}},
      {"strip: the height alone", FALSE, 2, 2, IDC_SIZENS, {30, 20}, {120, 100}},
      {"corner right to left, dragged left", TRUE, 3, 1, IDC_SIZENESW, {-30, 20}, {150, 100}},
  };
  for (const auto& c : cases) {
    TearOffHost host(c.bRtl);
    CKTPPopupBar* pMenu = host.MakeGalleryMenu(c.nAllow);
    ASSERT_TRUE(pMenu->PopupAt(200, 150)) << c.name;
    ASSERT_EQ(pMenu->GetResizeKind(), c.nKind) << c.name;
    const CPoint ptGrip = host.ResizeGrip();
    const CPoint ptTo(ptGrip.x + c.ptBy.x, ptGrip.y + c.ptBy.y);
    const std::vector<Snapshot> s = host.Play({MoveTo(ptGrip), Press(), MoveTo(ptTo), Release()});
    ASSERT_EQ(s.size(), 4u) << c.name;
    EXPECT_EQ(s[0].hCursor, ::LoadCursorW(nullptr, c.lpszCursor)) << c.name;
    EXPECT_TRUE(s[1].bDragging) << c.name;
    EXPECT_EQ(s[2].szGallery, c.szGallery) << c.name;
    // The popup grows by what the gallery grew, from its top edge and the
    // edge it opened from.
    const CRect& rcBefore = s[1].rcPopup;
    const CRect& rcAfter = s[2].rcPopup;
    EXPECT_EQ(rcAfter.Width() - rcBefore.Width(), c.szGallery.cx - 120) << c.name;
    EXPECT_EQ(rcAfter.Height() - rcBefore.Height(), c.szGallery.cy - 80) << c.name;
    EXPECT_EQ(rcAfter.top, rcBefore.top) << c.name;
    if (c.bRtl)
      EXPECT_EQ(rcAfter.right, rcBefore.right) << c.name;
    else
      EXPECT_EQ(rcAfter.left, rcBefore.left) << c.name;
    EXPECT_FALSE(s[3].bDragging) << c.name;
    EXPECT_TRUE(s[3].bPopupOpen) << c.name;
    EXPECT_EQ(s[3].szGallery, c.szGallery) << c.name;
  }
}

TEST(PopupResize, EscapeRestoresTheGallerysSize) {
  TearOffHost host;
  CKTPPopupBar* pMenu = host.MakeGalleryMenu(3);
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  CRect rcOpened;
  ::GetWindowRect(pMenu->GetSafeHwnd(), &rcOpened);
  const CPoint ptGrip = host.ResizeGrip();
  const std::vector<Snapshot> s = host.Play(
      {MoveTo(ptGrip), Press(), MoveTo(CPoint(ptGrip.x + 40, ptGrip.y + 30)), Key(VK_ESCAPE), Release()});
  ASSERT_EQ(s.size(), 5u);
  EXPECT_EQ(s[2].szGallery, CSize(160, 110));
  EXPECT_FALSE(s[3].bDragging);
  EXPECT_TRUE(s[3].bPopupOpen);
  EXPECT_EQ(s[3].szGallery, CSize(120, 80));
  EXPECT_EQ(s[3].rcPopup, rcOpened);
  EXPECT_EQ(KTPMouseManager()->GetCaptureCount(), 0);
}

// Hovering the tear-off gripper: the move clears the selection and starts
// the hover timer; the timer makes the gripper hot while the cursor is on
// it and cold (stopping itself) once it is not.
TEST(PopupTearOff, TheGripperTurnsHotUnderTheCursorByItsTimer) {
  TearOffHost host;
  CKTPPopupBar* pMenu = host.MakeTearOffMenu();
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  pMenu->SetSelected(0, TRUE);
  const CPoint ptGrip = pMenu->GetTearOffRect().CenterPoint();
  const CPoint ptScreen = host.GripperCentre();
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  pMenu->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(ptGrip.x, ptGrip.y));
  EXPECT_EQ(pMenu->GetSelectedIndex(), -1);
  EXPECT_FALSE(pMenu->IsTearOffHot());
  pMenu->SendMessage(WM_TIMER, KTP_TIMER_POPUP_TEAROFF, 0);
  EXPECT_TRUE(pMenu->IsTearOffHot());
  ::SetCursorPos(kFarAway.x, kFarAway.y);
  pMenu->SendMessage(WM_TIMER, KTP_TIMER_POPUP_TEAROFF, 0);
  EXPECT_FALSE(pMenu->IsTearOffHot());
  ::SetCursorPos(ptScreen.x, ptScreen.y);
  pMenu->SendMessage(WM_TIMER, KTP_TIMER_POPUP_TEAROFF, 0);
  EXPECT_TRUE(pMenu->IsTearOffHot());
  // The next opening starts cold.
  pMenu->SetTrackingMode(FALSE);
  ASSERT_TRUE(pMenu->PopupAt(200, 150));
  EXPECT_FALSE(pMenu->IsTearOffHot());
}
