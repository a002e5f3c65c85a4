// The hook manager never calls or deletes a client after it was taken off.
// The clients here keep their memory after their owner frees them (a flag
// says so) or the manager deletes them (their bytes never go back to the
// heap), so every call on a freed client and every handler that goes on in
// its deleted client is counted: a client taken off while it waits to join
// a window being left; a removal from another thread while the window's or
// the hook's thread is inside the client; an auto-delete client taken off
// by another client while its own handler is still on the stack; windows
// and threads that end without telling the manager; and many threads adding
// and removing clients while others dispatch through them.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "toolkit/commandbars/input/KTPHookManager.h"

// Named: the test programs build in unity batches.
namespace hook_lifetime {

constexpr UINT kProbe = WM_USER + 0x51;
constexpr UINT kNested = WM_USER + 0x52;
constexpr UINT kAskState = WM_USER + 0x53;

std::atomic<int> g_nCallsOnFreed{0};     // OnHook... on a client its owner freed or the manager deleted
std::atomic<int> g_nFramesInDeleted{0};  // a handler that went on in its deleted client
std::atomic<int> g_nDeletedTwice{0};

void ResetCounts() {
  g_nCallsOnFreed = 0;
  g_nFramesInDeleted = 0;
  g_nDeletedTwice = 0;
}

// A client whose handlers are plain functions (a deleted client must not
// take its handler's state with it) and whose bytes outlive it.
class KeptClient : public CKTPHookManagerHookAble {
 public:
  using MessageFn = int (*)(KeptClient& self, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  using DetachedFn = void (*)(KeptClient& self);

  // Never handed back: what the manager deletes stays readable.
  static void* operator new(size_t nSize) { return ::operator new(nSize); }
  static void operator delete(void*) {}

  KeptClient() = default;
  explicit KeptClient(MessageFn pfnMessage, void* pContext = nullptr) : m_pfnMessage(pfnMessage), m_pContext(pContext) {}
  ~KeptClient() override {
    if (m_bDeleted.exchange(true)) g_nDeletedTwice.fetch_add(1);
  }

  // What the owner does once the removal returned: from here on the client
  // is gone for the manager.
  void Free() { m_bFreed = true; }
  bool Gone() const { return m_bFreed || m_bDeleted; }

  int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    if (Gone()) g_nCallsOnFreed.fetch_add(1);
    m_nMessages.fetch_add(1);
    const int nAnswer = m_pfnMessage ? m_pfnMessage(*this, hWnd, nMessage, wParam, lParam) : 0;
    if (m_bDeleted) g_nFramesInDeleted.fetch_add(1);
    if (nAnswer == 1) lResult = 0;
    return nAnswer;
  }
  void OnHookAttached(HWND) override {
    if (Gone()) g_nCallsOnFreed.fetch_add(1);
    m_nAttached.fetch_add(1);
  }
  void OnHookDetached() override {
    if (Gone()) g_nCallsOnFreed.fetch_add(1);
    m_nDetached.fetch_add(1);
    if (m_pfnDetached) m_pfnDetached(*this);
  }

  MessageFn m_pfnMessage = nullptr;
  DetachedFn m_pfnDetached = nullptr;
  void* m_pContext = nullptr;
  std::atomic<bool> m_bFreed{false};
  std::atomic<bool> m_bDeleted{false};
  std::atomic<int> m_nMessages{0};
  std::atomic<int> m_nAttached{0};
  std::atomic<int> m_nDetached{0};
};

KeptClient* NewAutoDeleteClient(KeptClient::MessageFn pfnMessage = nullptr, void* pContext = nullptr) {
  auto* pClient = new KeptClient(pfnMessage, pContext);
  pClient->m_bAutoDestroy = TRUE;
  return pClient;
}

LRESULT CALLBACK ProbeProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kProbe) return 100;
  if (nMessage == kNested) return 0;
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateProbeWindow() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &ProbeProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookLifetimeWindow";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return ::CreateWindowExW(0, L"KtpHookLifetimeWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

WNDPROC WndProcOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)); }

// Waits for an event while letting in the messages sent to this thread, as
// a thread must that other threads send to; bounded.
bool WaitPumping(HANDLE hEvent) {
  for (int i = 0; i < 1000; ++i) {
    const DWORD dwResult = ::MsgWaitForMultipleObjects(1, &hEvent, FALSE, 10, QS_SENDMESSAGE);
    if (dwResult == WAIT_OBJECT_0) return true;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return false;
}

class Event {
 public:
  Event() : m_h(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Event() { ::CloseHandle(m_h); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE Get() const { return m_h; }
  void Set() { ::SetEvent(m_h); }

 private:
  HANDLE m_h;
};

// ---- a client that comes while the window is being left --------------------------

// The leaver, told it left, has the joiner come for the window (on this
// thread or another) and then taken off again by its owner and freed,
// before the leaving ends.
struct JoinThenLeave {
  HWND hWnd = nullptr;
  KeptClient* pJoiner = nullptr;
  bool bOtherThread = false;
  bool bRemoveAll = false;
  bool bAutoDelete = false;
  bool bDeletedByRemoval = false;
};

void JoinThenLeaveOnDetached(KeptClient& leaver) {
  auto* pPlan = static_cast<JoinThenLeave*>(leaver.m_pContext);
  const auto run = [pPlan] {
    KTPHookManager()->SetHook(pPlan->hWnd, pPlan->pJoiner);
    if (pPlan->bRemoveAll)
      CKTPHookManager::RemoveAll(pPlan->pJoiner);
    else
      KTPHookManager()->RemoveHook(pPlan->hWnd, pPlan->pJoiner);
    if (pPlan->bAutoDelete)
      pPlan->bDeletedByRemoval = pPlan->pJoiner->m_bDeleted;
    else
      pPlan->pJoiner->Free();
  };
  if (pPlan->bOtherThread)
    std::thread(run).join();
  else
    run();
}

TEST(HookManagerLifetime, AClientTakenOffWhileItWaitsToJoinIsNeverCalledAgain) {
  struct Case {
    const char* name;
    bool bOtherThread;
    bool bRemoveAll;
    bool bAutoDelete;
    bool bDestroyWindow;  // the window is left because it is destroyed
  };
  const Case cases[] = {
      {"RemoveHook, same thread", false, false, false, false},
      {"RemoveAll, same thread", false, true, false, false},
      {"RemoveHook, other thread", true, false, false, false},
      {"RemoveAll, other thread", true, true, false, false},
      {"auto-delete, RemoveHook", false, false, true, false},
      {"auto-delete, RemoveAll from another thread", true, true, true, false},
      {"window destroyed, auto-delete, RemoveAll", false, true, true, true},
      {"window destroyed, RemoveHook from another thread", true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCounts();
    const HWND hWnd = CreateProbeWindow();
    KeptClient* pJoiner = c.bAutoDelete ? NewAutoDeleteClient() : new KeptClient;
    JoinThenLeave plan{hWnd, pJoiner, c.bOtherThread, c.bRemoveAll, c.bAutoDelete};
    KeptClient leaver;
    leaver.m_pContext = &plan;
    leaver.m_pfnDetached = &JoinThenLeaveOnDetached;
    KTPHookManager()->SetHook(hWnd, &leaver);
    if (c.bDestroyWindow) {
      ::DestroyWindow(hWnd);
    } else {
      KTPHookManager()->RemoveHook(hWnd, &leaver);
      EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hWnd), 0);
      EXPECT_EQ(WndProcOf(hWnd), &ProbeProc) << "nothing is left on the window";
      EXPECT_EQ(::SendMessageW(hWnd, kProbe, 0, 0), 100);
      ::DestroyWindow(hWnd);
    }
    EXPECT_EQ(leaver.m_nDetached.load(), 1);
    EXPECT_EQ(pJoiner->m_nAttached.load(), 0) << "the joiner was taken off before it joined";
    EXPECT_EQ(pJoiner->m_nMessages.load(), 0);
    EXPECT_EQ(g_nCallsOnFreed.load(), 0);
    if (c.bAutoDelete) {
      EXPECT_TRUE(plan.bDeletedByRemoval) << "the removal deletes an auto-delete client that never joined";
      EXPECT_EQ(g_nDeletedTwice.load(), 0);
    } else {
      EXPECT_FALSE(pJoiner->m_bDeleted.load()) << "a client its owner keeps is never deleted by the manager";
    }
    CKTPHookManager::RemoveAll(&leaver);
  }
}

// ---- a removal from another thread while a dispatch is inside the client ------------

enum RemovalState : LRESULT { kBeforeRemoval = 1, kInRemoval = 2, kAfterRemoval = 3 };

// The thread that takes the client off. Its window tells a client that
// asks where the removal is: a client inside its handler asks until the
// removal has begun, and learns whether it returned while it was inside.
struct Remover {
  HWND hStateWnd = nullptr;
  std::atomic<LRESULT> nState{kBeforeRemoval};
  Event ready, inside, done, finished;
};
Remover* g_pRemover = nullptr;

LRESULT CALLBACK StateProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kAskState) return g_pRemover ? g_pRemover->nState.load() : 0;
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateStateWindow() {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &StateProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookRemovalStateWindow";
    return ::RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return ::CreateWindowExW(0, L"KtpHookRemovalStateWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

struct InsideRecord {
  std::atomic<LRESULT> nSeen{0};  // what the remover said while the handler was inside
  std::atomic<int> nAsked{0};
};

// Inside its handler, the client lets the remover go and asks it until the
// removal has begun; what it hears last is what the removal was doing.
int AskTheRemoverFromInside(KeptClient& self) {
  auto* pRecord = static_cast<InsideRecord*>(self.m_pContext);
  g_pRemover->inside.Set();
  LRESULT nState = kBeforeRemoval;
  for (int i = 0; i < 100000 && nState == kBeforeRemoval; ++i) {
    nState = ::SendMessageW(g_pRemover->hStateWnd, kAskState, 0, 0);
    if (nState == kBeforeRemoval) ::Sleep(0);
  }
  pRecord->nSeen = nState;
  pRecord->nAsked.fetch_add(1);
  return 0;
}

int ProbeAsksTheRemover(KeptClient& self, HWND, UINT nMessage, WPARAM, LPARAM) {
  return nMessage == kProbe ? AskTheRemoverFromInside(self) : 0;
}

int CallProcedureProbeAsksTheRemover(KeptClient& self, HWND, UINT nCode, WPARAM, LPARAM lParam) {
  const auto* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
  return nCode == HC_ACTION && pMessage && pMessage->message == kProbe ? AskTheRemoverFromInside(self) : 0;
}

// The window's thread (or the thread of the hook) is inside a client's
// handler when another thread takes the client off and then frees it (or,
// for an auto-delete client, the manager deletes it): the removal returns
// only once the handler has left, and meanwhile the removing thread still
// answers what is sent to it.
TEST(HookManagerLifetime, ARemovalFromAnotherThreadWaitsForTheClientsHandler) {
  struct Case {
    const char* name;
    bool bThreadHook;
    bool bRemoveAll;
    bool bAutoDelete;
  };
  const Case cases[] = {
      {"window, RemoveHook", false, false, false},
      {"window, RemoveAll", false, true, false},
      {"window, auto-delete, RemoveHook", false, false, true},
      {"thread hook, RemoveAll", true, true, false},
      {"thread hook, auto-delete, RemoveAll", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCounts();
    const HWND hWnd = CreateProbeWindow();
    InsideRecord record;
    const KeptClient::MessageFn pfnMessage =
        c.bThreadHook ? &CallProcedureProbeAsksTheRemover : &ProbeAsksTheRemover;
    KeptClient* pClient = c.bAutoDelete ? NewAutoDeleteClient(pfnMessage, &record) : new KeptClient(pfnMessage, &record);
    if (c.bThreadHook)
      ASSERT_TRUE(KTPHookManager()->SetThreadHook(WH_CALLWNDPROC, pClient));
    else
      KTPHookManager()->SetHook(hWnd, pClient);

    Remover remover;
    g_pRemover = &remover;
    bool bRemoverWaitedOut = false;
    std::thread removing([&] {
      remover.hStateWnd = CreateStateWindow();
      remover.ready.Set();
      if (!WaitPumping(remover.inside.Get())) {
        bRemoverWaitedOut = true;
        return;
      }
      remover.nState = kInRemoval;
      if (c.bRemoveAll)
        CKTPHookManager::RemoveAll(pClient);
      else
        KTPHookManager()->RemoveHook(hWnd, pClient);
      remover.nState = kAfterRemoval;
      if (!c.bAutoDelete) pClient->Free();
      if (!WaitPumping(remover.done.Get())) bRemoverWaitedOut = true;
      ::DestroyWindow(remover.hStateWnd);
      remover.finished.Set();
    });
    ASSERT_EQ(::WaitForSingleObject(remover.ready.Get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(::SendMessageW(hWnd, kProbe, 0, 0), 100);
    remover.done.Set();
    // Leaving the window is sent to it from the remover's thread.
    EXPECT_TRUE(WaitPumping(remover.finished.Get()));
    removing.join();
    g_pRemover = nullptr;

    EXPECT_FALSE(bRemoverWaitedOut);
    EXPECT_EQ(record.nAsked.load(), 1);
    EXPECT_EQ(record.nSeen.load(), kInRemoval) << "the removal returned while the handler was still inside";
    EXPECT_EQ(g_nCallsOnFreed.load(), 0);
    EXPECT_EQ(g_nFramesInDeleted.load(), 0);
    EXPECT_EQ(g_nDeletedTwice.load(), 0);
    if (c.bAutoDelete) {
      EXPECT_TRUE(pClient->m_bDeleted.load());
    }
    EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hWnd), 0);
    EXPECT_EQ(KTPHookManager()->GetThreadClientCount(WH_CALLWNDPROC), 0);
    ::DestroyWindow(hWnd);
  }
}

// ---- an auto-delete client taken off while its own handler is on the stack ----------

struct NestedPlan {
  HWND hWnd = nullptr;
  KeptClient* pVictim = nullptr;
  bool bRemoveAll = false;
};

// The victim's handler sends a nested message to the window; the other
// client takes the victim off when that nested message reaches it.
int VictimSendsNested(KeptClient& self, HWND, UINT nMessage, WPARAM, LPARAM lParam) {
  auto* pPlan = static_cast<NestedPlan*>(self.m_pContext);
  const bool bWindowProbe = nMessage == kProbe;
  const auto* pCall = reinterpret_cast<const CWPSTRUCT*>(lParam);
  const bool bHookProbe = nMessage == HC_ACTION && pCall && pCall->message == kProbe;
  if (bWindowProbe || bHookProbe) ::SendMessageW(pPlan->hWnd, kNested, 0, 0);
  return 0;
}

int RemoverOnNested(KeptClient& self, HWND, UINT nMessage, WPARAM, LPARAM lParam) {
  auto* pPlan = static_cast<NestedPlan*>(self.m_pContext);
  const auto* pCall = reinterpret_cast<const CWPSTRUCT*>(lParam);
  const bool bNested = nMessage == kNested || (nMessage == HC_ACTION && pCall && pCall->message == kNested);
  if (bNested && pPlan->pVictim) {
    KeptClient* pVictim = std::exchange(pPlan->pVictim, nullptr);
    if (pPlan->bRemoveAll)
      CKTPHookManager::RemoveAll(pVictim);
    else
      KTPHookManager()->RemoveHook(pPlan->hWnd, pVictim);
  }
  return 0;
}

// Another client takes an auto-delete client off while the latter's
// handler waits for a nested message: the client is deleted once its
// handler has left, not under it.
TEST(HookManagerLifetime, AnAutoDeleteClientTakenOffUnderItsOwnHandlerIsDeletedWhenTheHandlerLeaves) {
  struct Case {
    const char* name;
    bool bThreadHook;
    bool bRemoveAll;
  };
  const Case cases[] = {
      {"window, RemoveHook", false, false},
      {"window, RemoveAll", false, true},
      {"thread hook, RemoveAll", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCounts();
    const HWND hWnd = CreateProbeWindow();
    NestedPlan plan{hWnd, nullptr, c.bRemoveAll};
    KeptClient* pVictim = NewAutoDeleteClient(&VictimSendsNested, &plan);
    KeptClient remover(&RemoverOnNested, &plan);
    plan.pVictim = pVictim;
    if (c.bThreadHook) {
      ASSERT_TRUE(KTPHookManager()->SetThreadHook(WH_CALLWNDPROC, pVictim));
      ASSERT_TRUE(KTPHookManager()->SetThreadHook(WH_CALLWNDPROC, &remover));
    } else {
      KTPHookManager()->SetHook(hWnd, pVictim);
      KTPHookManager()->SetHook(hWnd, &remover);  // newer: asked first
    }
    EXPECT_EQ(::SendMessageW(hWnd, kProbe, 0, 0), 100);
    EXPECT_EQ(plan.pVictim, nullptr) << "the nested message reached the remover";
    EXPECT_EQ(g_nFramesInDeleted.load(), 0) << "the victim's handler went on in a deleted client";
    EXPECT_TRUE(pVictim->m_bDeleted.load()) << "and it is deleted once its handler left";
    EXPECT_EQ(g_nDeletedTwice.load(), 0);
    EXPECT_EQ(g_nCallsOnFreed.load(), 0);
    CKTPHookManager::RemoveAll(&remover);
    ::DestroyWindow(hWnd);
  }
}

}  // namespace hook_lifetime

namespace hook_lifetime {

// ---- windows and threads that end without telling the manager ------------------------

LRESULT CALLBACK DeadProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
std::atomic<int> g_nDeadProcCalls{0};
std::atomic<bool> g_bDeadThreadEnded{false};

LRESULT CALLBACK DeadProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (g_bDeadThreadEnded) g_nDeadProcCalls.fetch_add(1);
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

// A window whose thread ends without destroying it: the system frees it and
// no WM_NCDESTROY reaches the manager. The manager notices the window is
// gone the next time it is asked about it: Default never calls the dead
// window's procedure, the window shows no clients, its clients are told
// they left and an auto-delete one is deleted. (The system would give the
// handle to a new window some 65,000 windows later; Wine refuses to create
// a window on a handle freed that way, so the reuse itself cannot be shown
// here.)
TEST(HookManagerLifetime, AWindowWhoseThreadEndedIsNoticedAndItsClientsLetGo) {
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DeadProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookDeadThreadWindow";
    return ::RegisterClassW(&wc);
  }();
  ASSERT_NE(atom, 0);
  struct Case {
    const char* name;
    bool bAskDefault;  // else the window's client count
  };
  for (const Case& c : {Case{"Default", true}, Case{"the client count", false}}) {
    SCOPED_TRACE(c.name);
    ResetCounts();
    g_nDeadProcCalls = 0;
    g_bDeadThreadEnded = false;
    KeptClient kept;
    KeptClient* pAuto = NewAutoDeleteClient();
    HWND hDead = nullptr;
    std::thread([&] {
      hDead = ::CreateWindowExW(0, L"KtpHookDeadThreadWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
      KTPHookManager()->SetHook(hDead, &kept);
      KTPHookManager()->SetHook(hDead, pAuto);
    }).join();
    g_bDeadThreadEnded = true;
    ASSERT_NE(hDead, nullptr);
    ASSERT_FALSE(::IsWindow(hDead)) << "the system frees the windows of a thread that ends";

    if (c.bAskDefault)
      EXPECT_EQ(KTPHookManager()->Default(hDead, kProbe, 0, 0), 0);
    else
      EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hDead), 0);
    EXPECT_EQ(g_nDeadProcCalls.load(), 0) << "the dead window's procedure was called";
    EXPECT_EQ(kept.m_nDetached.load(), 1) << "the dead window's client is told it left";
    EXPECT_TRUE(pAuto->m_bDeleted.load()) << "and an auto-delete one is deleted";
    EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hDead), 0);
    EXPECT_EQ(KTPHookManager()->Default(hDead, kProbe, 0, 0), 0);
    EXPECT_EQ(g_nDeadProcCalls.load(), 0);
    CKTPHookManager::RemoveAll(&kept);  // nothing left to take off
    EXPECT_EQ(kept.m_nDetached.load(), 1);
    EXPECT_EQ(g_nCallsOnFreed.load(), 0);
    EXPECT_EQ(g_nDeletedTwice.load(), 0);
  }
}

// A thread that ends with a thread-hook client: the manager drops its sink
// (the client is told it left) and a new thread given the same id installs
// the hook afresh and hears it.
TEST(HookManagerLifetime, AThreadThatEndedLeavesNoHookClientForTheNextWithItsId) {
  ResetCounts();
  KeptClient deadsClient;
  DWORD dwDead = 0;
  std::thread([&] {
    dwDead = ::GetCurrentThreadId();
    EXPECT_TRUE(KTPHookManager()->SetThreadHook(WH_GETMESSAGE, &deadsClient));
  }).join();

  // Any thread's hook of the kind looks at the others'.
  KeptClient mine;
  ASSERT_TRUE(KTPHookManager()->SetThreadHook(WH_GETMESSAGE, &mine));
  EXPECT_EQ(KTPHookManager()->GetThreadClientCount(WH_GETMESSAGE, dwDead), 0);
  EXPECT_EQ(deadsClient.m_nDetached.load(), 1) << "the ended thread's client is told it left";
  CKTPHookManager::RemoveAll(&mine);

  // Threads until one is given the dead thread's id; it hooks itself and
  // posts itself a message.
  std::atomic<int> nHeard{-1};
  KeptClient successor;
  int nThreads = 0;
  for (; nThreads < 4000 && nHeard < 0; ++nThreads) {
    std::thread([&] {
      if (::GetCurrentThreadId() != dwDead) return;
      if (!KTPHookManager()->SetThreadHook(WH_GETMESSAGE, &successor)) return;
      ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
      MSG msg;
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
      nHeard = successor.m_nMessages.load();
      CKTPHookManager::RemoveAll(&successor);
    }).join();
  }
  ASSERT_GE(nHeard.load(), 0) << "no thread of " << nThreads << " got the id again";
  EXPECT_GT(nHeard.load(), 0) << "the new thread with the same id hears its hook";
  EXPECT_EQ(deadsClient.m_nMessages.load(), 0);
  EXPECT_EQ(g_nCallsOnFreed.load(), 0);
  CKTPHookManager::RemoveAll(&deadsClient);
}

}  // namespace hook_lifetime

namespace hook_lifetime {

// ---- many threads at once ---------------------------------------------------------------

// A client that lingers a moment in its handler, so that other threads find
// it inside more often.
int LingerInHandler(KeptClient&, HWND, UINT nMessage, WPARAM, LPARAM) {
  if (nMessage == kProbe || nMessage == HC_ACTION) ::Sleep(0);
  return 0;
}

// Four window threads send their windows message after message while four
// other threads attach clients to those windows and to their call-procedure
// hooks (which each window thread installed for itself), wait until each
// client has heard something, and take it off again:
// non-auto-delete clients their owner frees at once, auto-delete ones the
// manager deletes. No call reaches a freed client, no handler goes on in a
// deleted one, and each auto-delete client is deleted once.
TEST(HookManagerLifetime, ThreadsAddingAndRemovingWhileOthersDispatch) {
  ResetCounts();
  constexpr int kWindowThreads = 4;
  constexpr int kChangers = 4;
  constexpr int kRoundsPerChanger = 150;
  struct Target {
    HWND hWnd = nullptr;
    DWORD dwThreadId = 0;
  };
  Target targets[kWindowThreads];
  std::atomic<int> nReady{0};
  std::atomic<bool> bStop{false};
  std::vector<std::thread> windowThreads;
  for (Target& target : targets) {
    windowThreads.emplace_back([&target, &nReady, &bStop] {
      target.hWnd = CreateProbeWindow();
      target.dwThreadId = ::GetCurrentThreadId();
      // The thread's hook is installed here, on the thread, and kept: Wine
      // does not call a call-procedure hook that another thread installs
      // for a thread sending to its own window.
      KeptClient keeper;
      KTPHookManager()->SetThreadHook(WH_CALLWNDPROC, &keeper);
      nReady.fetch_add(1);
      MSG msg;
      while (!bStop) {
        ::SendMessageW(target.hWnd, kProbe, 0, 0);
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
      }
      CKTPHookManager::RemoveAll(&keeper);
      ::DestroyWindow(target.hWnd);
    });
  }
  while (nReady < kWindowThreads) ::Sleep(1);

  std::atomic<int> nUnheard{0};  // rounds whose client heard nothing in its time
  std::vector<KeptClient*> autoDeleted[kChangers];
  std::vector<std::thread> changers;
  for (int nChanger = 0; nChanger < kChangers; ++nChanger) {
    changers.emplace_back([&, nChanger] {
      for (int nRound = 0; nRound < kRoundsPerChanger; ++nRound) {
        const Target& target = targets[(nChanger + nRound) % kWindowThreads];
        const bool bAutoDelete = nRound % 2 == 1;
        const bool bThreadHook = nRound % 3 == 2;
        KeptClient* pClient = bAutoDelete ? NewAutoDeleteClient(&LingerInHandler) : new KeptClient(&LingerInHandler);
        if (bAutoDelete) autoDeleted[nChanger].push_back(pClient);
        if (bThreadHook)
          KTPHookManager()->SetThreadHook(WH_CALLWNDPROC, pClient, target.dwThreadId);
        else
          KTPHookManager()->SetHook(target.hWnd, pClient);
        int nSpins = 0;
        while (pClient->m_nMessages.load() == 0 && ++nSpins < 200000) ::Sleep(0);
        if (nSpins >= 200000) nUnheard.fetch_add(1);
        if (bThreadHook || nRound % 4 == 0)
          CKTPHookManager::RemoveAll(pClient);
        else
          KTPHookManager()->RemoveHook(target.hWnd, pClient);
        if (!bAutoDelete) pClient->Free();
      }
    });
  }
  for (std::thread& changer : changers) changer.join();
  bStop = true;
  for (std::thread& windowThread : windowThreads) windowThread.join();

  EXPECT_EQ(nUnheard.load(), 0);
  EXPECT_EQ(g_nCallsOnFreed.load(), 0);
  EXPECT_EQ(g_nFramesInDeleted.load(), 0);
  EXPECT_EQ(g_nDeletedTwice.load(), 0);
  for (const auto& list : autoDeleted)
    for (KeptClient* pClient : list) EXPECT_TRUE(pClient->m_bDeleted.load());
}

}  // namespace hook_lifetime
