// The manager: one shadow per frame with the defaults filled in, one hook
// per UI thread shared by its shadows, shadows going with their frames,
// session changes (sent to the listener window, as none comes by itself on
// the test display), missing system functions, and what its destruction
// leaves behind: nothing.
#include <gtest/gtest.h>

#include <windows.h>
#include <wtsapi32.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/frameshadow/KTPWinEventHook.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "FrameShadowTestKit.h"

namespace {

using namespace frameshadow_test;

// Records what the manager tells its observers.
class RecordingObserver : public IKTPFrameShadowManagerEvents {
 public:
  // The created and destroyed events are stored alike, with the frame's handle in a and 0 in b.
  // The shadow pointer is dropped, so nothing recorded here can refer to a shadow that has since
  // gone.
  void OnFrameShadowCreated(CKTPFrameShadowManager*, HWND hFrame, CKTPFrameShadow*) override {
    m_events.push_back({1, reinterpret_cast<INT_PTR>(hFrame), 0});
  }
  void OnFrameShadowDestroyed(CKTPFrameShadowManager*, HWND hFrame, CKTPFrameShadow*) override {
    m_events.push_back({2, reinterpret_cast<INT_PTR>(hFrame), 0});
  }
  void OnFrameShadowStateChanged(CKTPFrameShadowManager*, int nOld, int nNew) override {
    m_events.push_back({3, nOld, nNew});
  }
  // Kind 1 is a shadow created, 2 a shadow destroyed and 3 a state change. For 1 and 2, a is the
  // frame's window handle; for 3, a is the old state and b the new one.
  struct Event {
    int nKind;
    INT_PTR a, b;
  };
  std::vector<Event> m_events;
};

// Asks about the calling thread, so it must run on the UI thread whose hook is meant. The tests
// compare the result with a count taken beforehand instead of with 0, so other clients of the same
// hook do no harm.
int ThreadHookClients() { return KTPHookManager()->GetThreadClientCount(WH_CALLWNDPROCRET); }

TEST_F(FrameShadowTest, OneShadowPerFrameWithTheDefaultsFilledIn) {
  // Unlike any value passed to EnableShadow below, so that each getter shows whether the default
  // or the argument was used.
  m_pManager->SetDefaults(RGB(10, 20, 30), 7, 2, 3, 4, 99);
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  RecordingObserver observer;
  m_pManager->AddObserver(&observer);

  // Offsets (-3, 0): neither is positive, so both defaults are used.
  CKTPFrameShadow* pShadow = m_pManager->EnableShadow(pFrame.get(), static_cast<COLORREF>(-1), 0, 0, -3, 0, 0);
  ASSERT_NE(pShadow, nullptr);
  EXPECT_EQ(pShadow->GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(pShadow->GetShadowSize(), 7);
  EXPECT_EQ(pShadow->GetCorner(), 2);
  EXPECT_EQ(pShadow->GetOffset(), CPoint(3, 4));
  EXPECT_EQ(pShadow->GetAlpha(), 99);
  // The frame's rectangle grown by the size 7 and moved by the offset (3, 4): left 100 - 7 + 3 =
  // 96, top 100 - 7 + 4 = 97, right 500 + 7 + 3 = 510, bottom 400 + 7 + 4 = 411.
  EXPECT_EQ(WindowRect(pShadow->GetSafeHwnd()), CRect(96, 97, 510, 411));
  EXPECT_EQ(m_pManager->FindShadow(pFrame.get()), pShadow);

  // Asked again: the same shadow, the new parameters ignored.
  EXPECT_EQ(m_pManager->EnableShadow(pFrame.get(), RGB(255, 0, 0), 9, 9, 1, 1, 200), pShadow);
  EXPECT_EQ(pShadow->GetColor(), RGB(10, 20, 30));
  EXPECT_EQ(pShadow->GetShadowSize(), 7);
  EXPECT_EQ(m_pManager->GetShadowCount(), 1);

  // One positive offset is taken as given.
  auto pOther = MakeFrame(CRect(600, 100, 700, 200));
  CKTPFrameShadow* pOtherShadow = m_pManager->EnableShadow(pOther.get(), RGB(0, 0, 0), 5, 3, 0, 2, 128);
  ASSERT_NE(pOtherShadow, nullptr);
  EXPECT_EQ(pOtherShadow->GetOffset(), CPoint(0, 2));

  // Two frames, two creations: the repeated EnableShadow for the first frame told the observers
  // nothing.
  ASSERT_EQ(observer.m_events.size(), 2u);
  EXPECT_EQ(observer.m_events[0].nKind, 1);
  EXPECT_EQ(observer.m_events[0].a, reinterpret_cast<INT_PTR>(pFrame->GetSafeHwnd()));
  m_pManager->RemoveShadow(pOther.get());
  ASSERT_EQ(observer.m_events.size(), 3u);
  EXPECT_EQ(observer.m_events[2].nKind, 2);
  EXPECT_EQ(observer.m_events[2].a, reinterpret_cast<INT_PTR>(pOther->GetSafeHwnd()));
  // The observer is a local declared after pFrame, so it goes before that frame and its remaining
  // shadow do. Left in the list, it would be called after its end when that shadow is destroyed.
  m_pManager->RemoveObserver(&observer);
}

TEST_F(FrameShadowTest, FramesOfOneThreadShareOneHook) {
  const int nBefore = ThreadHookClients();
  auto pFirst = MakeFrame(CRect(100, 100, 300, 300));
  auto pSecond = MakeFrame(CRect(400, 100, 600, 300));
  ASSERT_NE(Shadow(pFirst.get()), nullptr);
  ASSERT_NE(Shadow(pSecond.get()), nullptr);
  // The hook count goes by thread, the thread's own count by shadow: two shadows here hold one
  // hook between them, and the hook manager sees a single new client.
  EXPECT_EQ(m_pManager->GetHookCount(), 1);
  EXPECT_EQ(m_pManager->GetThreadHookCount(::GetCurrentThreadId()), 2);
  EXPECT_EQ(ThreadHookClients(), nBefore + 1);

  m_pManager->RemoveShadow(pFirst.get());
  // The hook has to outlive the first shadow, because the second still follows its frame through
  // it.
  EXPECT_EQ(m_pManager->GetThreadHookCount(::GetCurrentThreadId()), 1);
  EXPECT_EQ(ThreadHookClients(), nBefore + 1);
  // The second goes with its frame.
  const HWND hSecondShadow = m_pManager->FindShadow(pSecond.get())->GetSafeHwnd();
  // No messages are pumped between this call and the checks, so the shadow window, its entry in
  // the manager and the thread's hook must all be gone by the time DestroyWindow returns.
  pSecond->DestroyWindow();
  EXPECT_FALSE(::IsWindow(hSecondShadow));
  EXPECT_EQ(m_pManager->GetShadowCount(), 0);
  EXPECT_EQ(m_pManager->GetHookCount(), 0);
  EXPECT_EQ(ThreadHookClients(), nBefore);
}

TEST_F(FrameShadowTest, ShadowWindowDestroyedBySomeoneElseIsForgotten) {
  auto pFrame = MakeFrame(CRect(100, 100, 300, 300));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  ::DestroyWindow(pShadow->GetSafeHwnd());
  // The manager has to drop its entry during the DestroyWindow call itself. An entry kept would
  // make the next EnableShadow return the old shadow, whose window is gone, and would keep the
  // thread's hook in place for nothing. pShadow is not used again from here on.
  EXPECT_EQ(m_pManager->FindShadow(pFrame.get()), nullptr);
  EXPECT_EQ(m_pManager->GetHookCount(), 0);
  // A new one can be made.
  EXPECT_NE(Shadow(pFrame.get()), nullptr);
}

TEST_F(FrameShadowTest, SessionChangesDimAndRestoreTheShadows) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  // The listener window is made with the first shadow, not with the manager.
  EXPECT_EQ(m_pManager->GetSessionListenerWindow(), nullptr);
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const HWND hListener = m_pManager->GetSessionListenerWindow();
  ASSERT_NE(hListener, nullptr);
  ASSERT_EQ(g_sessionRegistrations.size(), 1u);
  EXPECT_EQ(g_sessionRegistrations[0].first, hListener);
  EXPECT_EQ(g_sessionRegistrations[0].second, static_cast<DWORD>(NOTIFY_FOR_THIS_SESSION));
  wchar_t szTitle[64] = {};
  ::GetWindowTextW(hListener, szTitle, 64);
  EXPECT_STREQ(szTitle, L"CKTPFrameShadowManager::CWtsEventListener");
  EXPECT_FALSE(::IsWindowVisible(hListener));

  RecordingObserver observer;
  m_pManager->AddObserver(&observer);
  // Remote: invisible and click-through (the default options).
  EXPECT_EQ(::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1), 0);
  EXPECT_TRUE(m_pManager->IsRemoteSession());
  // With the default options a remote session gives state 6, which shows as alpha 0 and
  // WS_EX_TRANSPARENT; the local state 0 shows as alpha 128 without that style.
  EXPECT_EQ(m_pManager->GetState(), 6);
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  // Points into g_layeredCalls, where the next recorded update may move the elements. It is
  // therefore used up before the next session change, and LastCall is asked again after that.
  const LayeredCall* pCall = LastCall(hShadow);
  ASSERT_NE(pCall, nullptr);
  EXPECT_EQ(pCall->nAlpha, 0);
  // Pixel (2, 150) lies in the strip 5 pixels wide left of the frame, about halfway down, where
  // the shadow is normally painted. A 0 shows that the picture itself was emptied and not just the
  // constant alpha lowered.
  EXPECT_EQ(pCall->Pixel(2, 150), 0u);
  ASSERT_EQ(observer.m_events.size(), 1u);
  EXPECT_EQ(observer.m_events[0].nKind, 3);
  EXPECT_EQ(observer.m_events[0].a, 0);
  EXPECT_EQ(observer.m_events[0].b, 6);

  // Back on the console: the session is not remote any more.
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);
  EXPECT_FALSE(m_pManager->IsRemoteSession());
  EXPECT_EQ(m_pManager->GetState(), 0);
  EXPECT_FALSE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  EXPECT_EQ(LastCall(hShadow)->nAlpha, 128);
  EXPECT_NE(LastCall(hShadow)->Pixel(2, 150), 0u);

  // Other codes are answered and change nothing; disconnects end a remote
  // session.
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1);
  // Sent while the session is remote, so that a handler treating unknown codes as local would show
  // up as state 0 instead of 6.
  EXPECT_EQ(::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1), 0);
  EXPECT_EQ(m_pManager->GetState(), 6);
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_DISCONNECT, 1);
  EXPECT_EQ(m_pManager->GetState(), 0);
  m_pManager->RemoveObserver(&observer);

  // The listener goes with the last shadow.
  m_pManager->RemoveShadow(pFrame.get());
  EXPECT_FALSE(::IsWindow(hListener));
  // Registered once and unregistered once, both with the same window: the registration must not
  // outlive the listener.
  ASSERT_EQ(g_sessionUnregistrations.size(), 1u);
  EXPECT_EQ(g_sessionUnregistrations[0], hListener);
}

// A UI thread of its own with a shown frame and its shadow, pumping until
// told to stop; the frame goes on that thread.
class ShadowThread {
 public:
  // The event is manual-reset and starts unsignalled. The thread is started in the body and not in
  // the initialiser list, so the handle and the atomics it uses have their values before it runs.
  explicit ShadowThread(CKTPFrameShadowManager* pManager) : m_hReady(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    m_thread = std::thread([this, pManager] {
      m_dwThreadId = ::GetCurrentThreadId();
      // A window belongs to the thread that creates it and can be destroyed only there, which is
      // why the frame is both made and destroyed inside this function. The event is set even when
      // no shadow was made; m_hShadow then stays null and the test reports it, without waiting out
      // the limit.
      auto pFrame = MakeFrame(CRect(700, 100, 900, 300));
      if (CKTPFrameShadow* p = pManager->EnableShadow(pFrame.get(), RGB(0, 0, 0), 5, 3, 0, 0, 128))
        m_hShadow = p->GetSafeHwnd();
      ::SetEvent(m_hReady);
      // The 10 ms limit on the wait lets the loop notice m_bQuit when no message arrives.
      while (!m_bQuit) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
      }
      pFrame->DestroyWindow();
    });
    const testkit::Deadline deadline("shadow thread ready", 5000);
    if (::WaitForSingleObject(m_hReady, 5000) == WAIT_OBJECT_0) deadline.met();
  }
  ~ShadowThread() {
    m_bQuit = true;
    // The join comes before the handle is closed, since the thread may still be on its way to
    // SetEvent if the constructor gave up waiting.
    m_thread.join();
    ::CloseHandle(m_hReady);
  }
  // The running thread holds this object's address and the object owns the event handle, so it can
  // be neither copied nor moved.
  ShadowThread(const ShadowThread&) = delete;
  ShadowThread& operator=(const ShadowThread&) = delete;

  HWND Shadow() const { return m_hShadow; }
  DWORD ThreadId() const { return m_dwThreadId; }

 private:
  HANDLE m_hReady;
  // Written by the UI thread and read by the test's thread, hence atomic.
  std::atomic<HWND> m_hShadow{nullptr};
  std::atomic<DWORD> m_dwThreadId{0};
  std::atomic<bool> m_bQuit{false};
  std::thread m_thread;
};

// Polls every 5 ms without handling messages, unlike PumpUntil. It suits only conditions that
// another thread brings about without needing an answer from a window of this one.
template <class Fn>
bool WaitUntil(Fn fn) {
  const testkit::Deadline deadline("waited until", 3000);
  while (!fn()) {
    if (deadline.passed()) return false;
    ::Sleep(5);
  }
  deadline.met();
  return true;
}

TEST_F(FrameShadowTest, ShadowsOfAnotherThreadChangeOnTheirOwnThread) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  ASSERT_NE(Shadow(pFrame.get()), nullptr);
  const HWND hListener = m_pManager->GetSessionListenerWindow();
  ASSERT_NE(hListener, nullptr);
  ShadowThread other(m_pManager);
  const HWND hShadow = other.Shadow();
  ASSERT_NE(hShadow, nullptr);
  // One hook for this thread and one for the other, as each has a shadow.
  EXPECT_EQ(m_pManager->GetHookCount(), 2);

  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1);
  // The other thread makes the change when it gets round to it, so the return of SendMessage does
  // not mean that it is done. Both the style and the alpha are waited for, as they are set by
  // separate calls.
  EXPECT_TRUE(WaitUntil([&] {
    const LayeredCall* pCall = LastCall(hShadow);
    return HasExStyle(hShadow, WS_EX_TRANSPARENT) && pCall && pCall->nAlpha == 0;
  }));
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);
  EXPECT_TRUE(WaitUntil([&] {
    const LayeredCall* pCall = LastCall(hShadow);
    return !HasExStyle(hShadow, WS_EX_TRANSPARENT) && pCall && pCall->nAlpha == 128;
  }));
  // The other thread still runs and may add to the list. The guard is declared after other and so
  // is released before that object's destructor joins the thread; held any longer, it could block
  // the thread in RecordLayeredUpdate and the join would never return. LastCall takes the same
  // lock and must not be called from here on.
  std::lock_guard<std::mutex> guard(g_layeredCallsLock);
  for (const LayeredCall& call : g_layeredCalls)
    if (call.hWnd == hShadow) EXPECT_EQ(call.dwThreadId, other.ThreadId());
}

// Observers hear of a state change while their list is locked: a UI thread
// that makes or removes a shadow (which joins or leaves the list) waits for
// the pass. Sessions changing on the listener's thread while another UI
// thread makes and removes shadows leave every shadow in the state the
// manager ends in, and nothing waits for ever.
class ListLockObserver : public IKTPFrameShadowManagerEvents {
 public:
  void OnFrameShadowStateChanged(CKTPFrameShadowManager* pManager, int, int) override {
    ++m_nCalls;
    // The lock's writer is the calling thread exactly when the notification comes from inside the
    // locked pass. Plain counters are enough: the session messages and SetOptions run on the
    // test's thread, and the observer is removed before the second thread starts.
    if (pManager->GetLock().GetWriterThreadId() == ::GetCurrentThreadId()) ++m_nLocked;
  }
  int m_nCalls = 0;
  int m_nLocked = 0;
};

TEST_F(FrameShadowTest, SessionChangesTellObserversUnderTheListsLock) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadow* pShadow = Shadow(pFrame.get());
  ASSERT_NE(pShadow, nullptr);
  const HWND hShadow = pShadow->GetSafeHwnd();
  const HWND hListener = m_pManager->GetSessionListenerWindow();
  ASSERT_NE(hListener, nullptr);
  ListLockObserver observer;
  m_pManager->AddObserver(&observer);
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1);
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);
  // Turning click-through on changes the state of a local session, and turning it off changes it
  // back. Together with the connect and the return to the console that makes 2 + 2 = 4 calls. The
  // options left in force are those that give state 6 when remote, which the end of the test
  // relies on.
  m_pManager->SetOptions(ktpFrameShadowOptionRemoteHidden | ktpFrameShadowOptionClickThrough);
  m_pManager->SetOptions(ktpFrameShadowOptionRemoteHidden);
  EXPECT_EQ(observer.m_nCalls, 4);
  EXPECT_EQ(observer.m_nLocked, 4) << "every pass held the list";
  m_pManager->RemoveObserver(&observer);

  std::atomic<bool> bStop{false};
  std::atomic<int> nMade{0};
  // Each round makes and destroys its frame on this thread, so shadows join and leave the
  // manager's list while the test's thread goes through it to change states. bStop ends the rounds
  // early once the session changes are over.
  std::thread churn([&] {
    // Small frames and a bounded count: every picture is recorded.
    for (int i = 0; i < 60 && !bStop; ++i) {
      auto pOther = MakeFrame(CRect(600, 100, 660, 160));
      if (m_pManager->EnableShadow(pOther.get(), RGB(0, 0, 0), 5, 3, 0, 0, 128)) ++nMade;
      Pump();
      pOther->DestroyWindow();
      Pump();
    }
  });
  // Even rounds connect remotely and odd ones return to the console. The last round is 39, which
  // is odd, so the loop ends local and the connect after it is a real change of state.
  for (int i = 0; i < 40; ++i) {
    ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, (i % 2) ? WTS_CONSOLE_CONNECT : WTS_REMOTE_CONNECT, 1);
    Pump();
  }
  // The last change made the session remote again: click-through, alpha 0.
  ::SendMessageW(hListener, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1);
  bStop = true;
  // This thread handles no messages while it joins, so making and removing shadows on the other
  // one must not wait for an answer from a window here.
  churn.join();
  Pump();
  // If the other thread had made no shadow at all, the checks below would say nothing about the
  // two running together.
  EXPECT_GT(nMade.load(), 0);
  EXPECT_EQ(m_pManager->GetState(), 6);
  EXPECT_TRUE(HasExStyle(hShadow, WS_EX_TRANSPARENT));
  ASSERT_NE(LastCall(hShadow), nullptr);
  EXPECT_EQ(LastCall(hShadow)->nAlpha, 0);
  EXPECT_EQ(m_pManager->GetShadowCount(), 1) << "the other thread's shadows went with their frames";
}

TEST_F(FrameShadowTest, OptionsDecideTheRemoteState) {
  // For each set of options, the state expected in a local and in a remote session and the alpha
  // of the last update while remote. Faint alone gives alpha 2, but faint with click-through gives
  // state 6 and alpha 0, as hidden does. With no options the remote state stays 0 and the shadow
  // keeps its 128.
  const struct {
    int nOptions;
    int nLocal, nRemote;
    BYTE nRemoteAlpha;
  } cases[] = {
      {ktpFrameShadowOptionRemoteHidden, 0, 6, 0},
      {ktpFrameShadowOptionRemoteFaint, 0, 2, 2},
      {ktpFrameShadowOptionRemoteFaint | ktpFrameShadowOptionClickThrough, 4, 6, 0},
      {0, 0, 0, 128},
  };
  for (const auto& c : cases) {
    m_pManager->SetOptions(c.nOptions);
    auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
    CKTPFrameShadow* pShadow = Shadow(pFrame.get());
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(m_pManager->GetState(), c.nLocal) << c.nOptions;
    // Calls the manager directly, without going through the listener window as the other tests do.
    m_pManager->OnSessionChange(TRUE, TRUE);
    EXPECT_EQ(m_pManager->GetState(), c.nRemote) << c.nOptions;
    EXPECT_EQ(LastCall(pShadow->GetSafeHwnd())->nAlpha, c.nRemoteAlpha) << c.nOptions;
    // Makes the session local again before the next case, whose first check expects the local
    // state.
    m_pManager->OnSessionChange(FALSE, TRUE);
    pFrame->DestroyWindow();
  }

  // Shadows off: none as soon as the state says so.
  m_pManager->SetOptions(ktpFrameShadowOptionOff | ktpFrameShadowOptionRemoteHidden);
  // Off wins over the other option, and the session is local here, so the state does not depend on
  // a remote connection.
  EXPECT_EQ(m_pManager->GetState(), 7);
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  EXPECT_EQ(Shadow(pFrame.get()), nullptr);
}

TEST_F(FrameShadowTest, MissingSystemFunctionsSwitchTheirFeatureOff) {
  auto pFrame = MakeFrame(CRect(100, 100, 500, 400));
  CKTPFrameShadowSystem system = RecordingSystem();
  system.pfnWTSRegisterSessionNotification = nullptr;
  KTPSetFrameShadowSystem(&system);
  ASSERT_NE(Shadow(pFrame.get()), nullptr);
  // Without session registration the shadow is still made; only the listener is left out.
  EXPECT_EQ(m_pManager->GetSessionListenerWindow(), nullptr);
  // Removed so that the next attempt has to make a new shadow instead of returning this one, and
  // so that the count can be expected to be 0.
  m_pManager->RemoveShadow(pFrame.get());

  system.pfnUpdateLayeredWindow = nullptr;
  KTPSetFrameShadowSystem(&system);
  EXPECT_EQ(Shadow(pFrame.get()), nullptr);
  // The layered update is what paints a shadow, so without it none is made, and the failed attempt
  // must leave no entry behind.
  EXPECT_EQ(m_pManager->GetShadowCount(), 0);
}

TEST_F(FrameShadowTest, DestroyingTheManagerLeavesNothingPointingAtIt) {
  const int nBefore = ThreadHookClients();
  auto pFirst = MakeFrame(CRect(100, 100, 300, 300));
  auto pSecond = MakeFrame(CRect(400, 100, 600, 300));
  const HWND hFirstShadow = Shadow(pFirst.get())->GetSafeHwnd();
  const HWND hSecondShadow = Shadow(pSecond.get())->GetSafeHwnd();
  const HWND hListener = m_pManager->GetSessionListenerWindow();
  ASSERT_EQ(ThreadHookClients(), nBefore + 1);

  // A shadow on another UI thread: asked to close on its own thread.
  std::atomic<HWND> hThreadShadow{nullptr};
  std::atomic<bool> bQuit{false};
  HANDLE hReady = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  CKTPFrameShadowManager* pManager = m_pManager;
  // The thread uses the manager only before it signals hReady, and the test deletes the manager
  // only after waiting for that. From then on the thread just pumps, which it must keep doing for
  // its shadow window to close.
  std::thread ui([&] {
    auto pFrame = MakeFrame(CRect(700, 100, 900, 300));
    if (CKTPFrameShadow* p = pManager->EnableShadow(pFrame.get(), RGB(0, 0, 0), 5, 3, 0, 0, 128))
      hThreadShadow = p->GetSafeHwnd();
    ::SetEvent(hReady);
    while (!bQuit) {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      Pump();
    }
    pFrame->DestroyWindow();
  });
  const testkit::Deadline ready("shadow thread ready", 5000);
  ASSERT_EQ(::WaitForSingleObject(hReady, 5000), WAIT_OBJECT_0);
  ready.met();
  ::CloseHandle(hReady);
  ASSERT_NE(hThreadShadow.load(), nullptr);
  EXPECT_EQ(m_pManager->GetHookCount(), 2);
  // Added after the three shadows were made, so the only events it can get are those of their end.
  // It is not removed, because the manager goes first.
  RecordingObserver observer;
  m_pManager->AddObserver(&observer);

  delete m_pManager;
  // TearDown deletes m_pManager as well; null makes that do nothing.
  m_pManager = nullptr;

  // Observers keeping a shadow hear that each one goes.
  ASSERT_EQ(observer.m_events.size(), 3u);
  // One for each of the three shadows. The other thread's is included although its window may
  // still exist, since the events are counted as soon as the delete returns.
  for (const RecordingObserver::Event& event : observer.m_events) EXPECT_EQ(event.nKind, 2);

  EXPECT_FALSE(::IsWindow(hFirstShadow));
  EXPECT_FALSE(::IsWindow(hSecondShadow));
  EXPECT_FALSE(::IsWindow(hListener));
  EXPECT_EQ(ThreadHookClients(), nBefore);
  // That window can be destroyed only by its own thread, so it may outlive the delete for a while;
  // the two on this thread had to be gone at once.
  const testkit::Deadline gone("thread's shadow gone", 3000);
  while (::IsWindow(hThreadShadow) && !gone.passed()) ::Sleep(10);
  EXPECT_FALSE(::IsWindow(hThreadShadow));
  if (!::IsWindow(hThreadShadow)) gone.met();
  // The frames' messages still go by the thread's hook sinks: nothing may
  // reach the freed manager.
  ::SetWindowPos(pFirst->GetSafeHwnd(), nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pSecond->DestroyWindow();
  // Set only now, so that the other thread's frame also goes after the manager has been freed, as
  // pSecond just did.
  bQuit = true;
  ui.join();
}

// WinEvent hook wrapper, with recording stand-ins of the two functions.
struct WinEventRecord {
  int nSet = 0, nUnhook = 0;
  // idThread, dwFlags and hModule start at 1 because the test expects 0 or null for them: a field
  // the wrapper's call did not fill in would be noticed.
  DWORD eventMin = 0, eventMax = 0, idProcess = 0, idThread = 1, dwFlags = 1;
  HMODULE hModule = reinterpret_cast<HMODULE>(1);
  WINEVENTPROC pfnProc = nullptr;
  HWINEVENTHOOK hUnhooked = nullptr;
};
WinEventRecord g_winEvents;
HWINEVENTHOOK WINAPI RecordSetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE hModule, WINEVENTPROC pfnProc,
                                           DWORD idProcess, DWORD idThread, DWORD dwFlags) {
  ++g_winEvents.nSet;
  g_winEvents.eventMin = eventMin;
  g_winEvents.eventMax = eventMax;
  g_winEvents.hModule = hModule;
  g_winEvents.pfnProc = pfnProc;
  g_winEvents.idProcess = idProcess;
  g_winEvents.idThread = idThread;
  g_winEvents.dwFlags = dwFlags;
  // A made-up handle that is only compared, never given to the system. It is not null, so the
  // wrapper takes the hook as set.
  return reinterpret_cast<HWINEVENTHOOK>(0x1234);
}
BOOL WINAPI RecordUnhookWinEvent(HWINEVENTHOOK hHook) {
  ++g_winEvents.nUnhook;
  g_winEvents.hUnhooked = hHook;
  return TRUE;
}
void CALLBACK IgnoreWinEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}

TEST(FrameShadowWinEventHook, HooksThisProcessOnceAndUnhooks) {
  g_winEvents = WinEventRecord();
  {
    CKTPWinEventHook hook(&RecordSetWinEventHook, &RecordUnhookWinEvent);
    hook.SetEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, &IgnoreWinEvent);
    EXPECT_EQ(g_winEvents.nSet, 1);
    EXPECT_EQ(g_winEvents.eventMin, static_cast<DWORD>(EVENT_OBJECT_REORDER));
    EXPECT_EQ(g_winEvents.eventMax, static_cast<DWORD>(EVENT_OBJECT_REORDER));
    // No module, this process, thread 0 and flags 0: an out-of-context hook on the events of all
    // threads of the process, which needs no DLL.
    EXPECT_EQ(g_winEvents.hModule, nullptr);
    EXPECT_EQ(g_winEvents.pfnProc, &IgnoreWinEvent);
    EXPECT_EQ(g_winEvents.idProcess, ::GetCurrentProcessId());
    EXPECT_EQ(g_winEvents.idThread, 0u);
    EXPECT_EQ(g_winEvents.dwFlags, 0u);
    EXPECT_EQ(hook.GetHook(), reinterpret_cast<HWINEVENTHOOK>(0x1234));
    // Held already: not hooked twice.
    hook.SetEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, &IgnoreWinEvent);
    EXPECT_EQ(g_winEvents.nSet, 1);
    hook.RemoveEventHook();
    EXPECT_EQ(g_winEvents.nUnhook, 1);
    EXPECT_EQ(g_winEvents.hUnhooked, reinterpret_cast<HWINEVENTHOOK>(0x1234));
    EXPECT_EQ(hook.GetHook(), nullptr);
    // With no hook held, a second removal must not call the unhook function again, so the count
    // stays at 1.
    hook.RemoveEventHook();
    EXPECT_EQ(g_winEvents.nUnhook, 1);
    // The object owns the hook: it goes with it.
    hook.SetEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, &IgnoreWinEvent);
  }
  // Two hooks set, the first and the last, as the one asked for in between was refused. Two
  // unhooked, one by RemoveEventHook and one by the destructor at the end of the block.
  EXPECT_EQ(g_winEvents.nSet, 2);
  EXPECT_EQ(g_winEvents.nUnhook, 2);

  // Without the functions nothing happens.
  CKTPWinEventHook missing(nullptr, &RecordUnhookWinEvent);
  // One missing function is enough to make the wrapper unavailable, even though the one for
  // unhooking is there.
  EXPECT_FALSE(missing.IsAvailable());
  missing.SetEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, &IgnoreWinEvent);
  EXPECT_EQ(missing.GetHook(), nullptr);
  EXPECT_EQ(g_winEvents.nSet, 2);
  // The system's own are found.
  EXPECT_TRUE(CKTPWinEventHook().IsAvailable());
}

}  // namespace
