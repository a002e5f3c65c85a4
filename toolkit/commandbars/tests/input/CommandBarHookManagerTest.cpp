// The hook manager: one fixture window whose own procedure is a spy, and
// clients that record what they see. Attaching, the order clients are asked
// and what their answers do; leaving the chain beside later subclasser that
// answer the hand-over and ones that do not; the window dying with clients
// attached; thread hooks under real input.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/testkit/WaitMargins.h"
#include "toolkit/commandbars/input/KTPHookManager.h"
#include "toolkit/common/core/KTPSubclassChain.h"

namespace {

constexpr UINT kProbe = WM_USER + 0x41;

// What the window's own procedure saw.
std::vector<std::pair<UINT, WPARAM>> g_spy;
// Events of every client, in order: "<name>:<event>".
std::vector<std::string> g_events;

LRESULT CALLBACK SpyProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == kProbe || nMessage == WM_NCDESTROY) {
    g_spy.emplace_back(nMessage, wParam);
    if (nMessage == kProbe) return 100;
  }
  return DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

HWND CreateSpyWindow() {
  static ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &SpyProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KtpHookSpyWindow";
    return RegisterClassW(&wc);
  }();
  EXPECT_NE(atom, 0);
  return CreateWindowExW(0, L"KtpHookSpyWindow", L"spy", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         nullptr, nullptr);
}

WNDPROC WndProcOf(HWND hWnd) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC)); }

class RecordingClient : public CKTPHookManagerHookAble {
 public:
  explicit RecordingClient(std::string name, int nAnswer = 0, WPARAM wNewParam = 0)
      : m_name(std::move(name)), m_nAnswer(nAnswer), m_wNewParam(wNewParam) {}
  ~RecordingClient() override { g_events.push_back(m_name + ":deleted"); }

  int OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM&, LRESULT& lResult) override {
    if (nMessage != kProbe) return 0;
    g_events.push_back(m_name + ":" + std::to_string(wParam));
    if (m_wNewParam) wParam = m_wNewParam;
    lResult = 7;
    return m_nAnswer;
  }
  void OnHookAttached(HWND hWnd) override { g_events.push_back(m_name + (hWnd ? ":attached" : ":attached-thread")); }
  void OnHookDetached() override { g_events.push_back(m_name + ":detached"); }

  std::string m_name;
  int m_nAnswer;
  WPARAM m_wNewParam;
  int m_nCode = -1;
};

std::vector<std::string> SpyStrings() {
  std::vector<std::string> out;
  for (auto& [nMessage, wParam] : g_spy)
    out.push_back((nMessage == kProbe ? "window:" : "ncdestroy:") + std::to_string(wParam));
  return out;
}

void ClearRecords() {
  g_spy.clear();
  g_events.clear();
}

// A subclasser that comes after the manager. With bAnswers it speaks the
// hand-over protocol; without, it only passes everything on.
struct LaterSubclasser {
  static WNDPROC s_pfnPrevious;
  static BOOL s_bAnswers;
  static int s_nSeen;
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    if (nMessage == kProbe) ++s_nSeen;
    if (s_bAnswers && nMessage == KTPGetSinkRemovedMessage() && reinterpret_cast<WNDPROC>(wParam) == s_pfnPrevious) {
      s_pfnPrevious = reinterpret_cast<WNDPROC>(lParam);
      return 1;
    }
    return CallWindowProcW(s_pfnPrevious, hWnd, nMessage, wParam, lParam);
  }
  static void Install(HWND hWnd, BOOL bAnswers) {
    s_bAnswers = bAnswers;
    s_nSeen = 0;
    s_pfnPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclasser::WndProc)));
  }
};
WNDPROC LaterSubclasser::s_pfnPrevious = nullptr;
BOOL LaterSubclasser::s_bAnswers = FALSE;
int LaterSubclasser::s_nSeen = 0;

class HookManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearRecords();
    m_hWnd = CreateSpyWindow();
    ASSERT_NE(m_hWnd, nullptr);
  }
  void TearDown() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  HWND m_hWnd = nullptr;
};

}  // namespace

TEST_F(HookManagerTest, AttachingTwiceKeepsOneClientAndOneSubclass) {
  RecordingClient older("older"), newer("newer");
  KTPHookManager()->SetHook(m_hWnd, &older);
  const WNDPROC pfnHooked = WndProcOf(m_hWnd);
  EXPECT_EQ(pfnHooked, &CKTPHookManager::HookWndProc);
  KTPHookManager()->SetHook(m_hWnd, &older);
  KTPHookManager()->SetHook(m_hWnd, &newer);
  EXPECT_EQ(WndProcOf(m_hWnd), pfnHooked) << "a window is subclassed once however many clients it has";
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(m_hWnd), 2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"older:attached", "newer:attached"}));

  KTPHookManager()->RemoveHook(m_hWnd, &older);
  KTPHookManager()->RemoveHook(m_hWnd, &older);  // not attached any more: nothing happens
  KTPHookManager()->RemoveHook(m_hWnd, &newer);
  EXPECT_EQ(WndProcOf(m_hWnd), &SpyProc) << "the last client gives the window its procedure back";
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(m_hWnd), 0);
}

// Two clients, the newer one answering in each way: who sees the message
// (and with which wParam) and what the sender gets.
TEST_F(HookManagerTest, NewestClientFirstAndWhatEachAnswerDoes) {
  struct Case {
    const char* name;
    int nAnswer;
    WPARAM wNewParam;
    std::vector<std::string> seen;
    LRESULT lResult;
  };
  const Case cases[] = {
      {"0 goes on", 0, 0, {"newer:1", "older:1", "window:1"}, 100},
      {"1 handled", 1, 0, {"newer:1"}, 7},
      {"2 stops the clients only", 2, 0, {"newer:1", "window:1"}, 100},
      {"a changed wParam travels on", 0, 9, {"newer:1", "older:9", "window:9"}, 100},
      {"changed, then 2", 2, 9, {"newer:1", "window:9"}, 100},
  };
  for (const Case& c : cases) {
    RecordingClient older("older"), newer("newer", c.nAnswer, c.wNewParam);
    KTPHookManager()->SetHook(m_hWnd, &older);
    KTPHookManager()->SetHook(m_hWnd, &newer);
    ClearRecords();
    const LRESULT lResult = SendMessageW(m_hWnd, kProbe, 1, 0);
    std::vector<std::string> seen = g_events;
    for (auto& s : SpyStrings()) seen.push_back(s);
    EXPECT_EQ(seen, c.seen) << c.name;
    EXPECT_EQ(lResult, c.lResult) << c.name;
    CKTPHookManager::RemoveAll(&newer);
    CKTPHookManager::RemoveAll(&older);
  }
}

// A client that changes the window's clients while a message is on its way
// through them: one taken off before its turn (an auto-delete one deleted
// there) is not asked, the older ones still are, and each once (a client
// taken off below the one being asked moves those above it down the list),
// one that joins waits for the next message, and the window still gets the
// message.
TEST_F(HookManagerTest, ClientsChangedWhileAMessageWalksThem) {
  // A client that, on the probe, takes a client off or adds one.
  class ChangingClient : public RecordingClient {
   public:
    using RecordingClient::RecordingClient;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
      const int nAnswer = RecordingClient::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
      if (nMessage == kProbe && m_pRemove) KTPHookManager()->RemoveHook(hWnd, std::exchange(m_pRemove, nullptr));
      if (nMessage == kProbe && m_pAdd) KTPHookManager()->SetHook(hWnd, std::exchange(m_pAdd, nullptr));
      return nAnswer;
    }
    CKTPHookManagerHookAble* m_pRemove = nullptr;
    CKTPHookManagerHookAble* m_pAdd = nullptr;
  };
  struct Case {
    const char* name;
    bool bRemoveMiddle;
    bool bRemoveSelf;
    bool bAdd;
    bool bRemoveOldest;
    // In this order among what the first message leaves ...
    std::vector<std::string> inOrder;
    // ... and never there.
    std::vector<std::string> never;
    size_t nAskedNext;
  };
  const Case cases[] = {
      {"the middle one taken off",
       true,
       false,
       false,
       false,
       {"newest:1", "middle:detached", "middle:deleted", "oldest:1", "window:1"},
       {"middle:1"},
       2},
      {"the newest takes itself off",
       false,
       true,
       false,
       false,
       {"newest:1", "newest:detached", "middle:1", "oldest:1", "window:1"},
       {},
       2},
      {"one joins",
       false,
       false,
       true,
       false,
       {"newest:1", "joining:attached", "middle:1", "oldest:1", "window:1"},
       {"joining:1"},
       4},
      {"the oldest taken off",
       false,
       false,
       false,
       true,
       {"newest:1", "oldest:detached", "middle:1", "window:1"},
       {"oldest:1"},
       2},
  };
  for (const Case& c : cases) {
    RecordingClient oldest("oldest"), joining("joining");
    auto* pMiddle = new RecordingClient("middle");
    pMiddle->m_bAutoDestroy = TRUE;
    ChangingClient newest("newest");
    KTPHookManager()->SetHook(m_hWnd, &oldest);
    KTPHookManager()->SetHook(m_hWnd, pMiddle);
    KTPHookManager()->SetHook(m_hWnd, &newest);
    if (c.bRemoveMiddle) newest.m_pRemove = pMiddle;
    if (c.bRemoveSelf) newest.m_pRemove = &newest;
    if (c.bRemoveOldest) newest.m_pRemove = &oldest;
    if (c.bAdd) newest.m_pAdd = &joining;
    ClearRecords();
    SendMessageW(m_hWnd, kProbe, 1, 0);
    std::vector<std::string> seen = g_events;
    for (auto& s : SpyStrings()) seen.push_back(s);
    auto at = seen.begin();
    for (const std::string& event : c.inOrder) {
      at = std::find(at, seen.end(), event);
      EXPECT_NE(at, seen.end()) << c.name << ": " << event << " missing or out of order";
      if (at == seen.end()) break;
    }
    for (const std::string& event : c.never)
      EXPECT_EQ(std::count(seen.begin(), seen.end(), event), 0) << c.name << ": " << event;
    for (const std::string& event : std::set<std::string>(seen.begin(), seen.end()))
      EXPECT_EQ(std::count(seen.begin(), seen.end(), event), 1) << c.name << ": " << event << " more than once";
    // The next message finds the clients as they are now.
    ClearRecords();
    SendMessageW(m_hWnd, kProbe, 2, 0);
    EXPECT_EQ(static_cast<size_t>(std::count_if(g_events.begin(), g_events.end(),
                                                [](const std::string& s) { return s.find(":2") != std::string::npos; })),
              c.nAskedNext)
        << c.name;
    CKTPHookManager::RemoveAll(&joining);
    CKTPHookManager::RemoveAll(&newest);
    if (!c.bRemoveMiddle) CKTPHookManager::RemoveAll(pMiddle);
    CKTPHookManager::RemoveAll(&oldest);
  }
}

// Leaving while a later subclasser sits on top: one that takes the hand-over
// keeps the window's procedure; one that does not keeps calling ours, which
// must go on forwarding, never be cut out, and go when the window dies.
TEST_F(HookManagerTest, LeavingUnderALaterSubclasserNeverCutsItOut) {
  for (BOOL bAnswers : {TRUE, FALSE}) {
    SCOPED_TRACE(bAnswers ? "later subclasser answers" : "later subclasser does not answer");
    const HWND hWnd = CreateSpyWindow();
    RecordingClient client("client");
    KTPHookManager()->SetHook(hWnd, &client);
    LaterSubclasser::Install(hWnd, bAnswers);
    ASSERT_EQ(LaterSubclasser::s_pfnPrevious, &CKTPHookManager::HookWndProc);
    const int nLeftBefore = KTPGetLeftWindowCount();

    KTPHookManager()->RemoveHook(hWnd, &client);
    EXPECT_EQ(WndProcOf(hWnd), &LaterSubclasser::WndProc) << "the later subclasser stays in place";
    EXPECT_EQ(LaterSubclasser::s_pfnPrevious, bAnswers ? &SpyProc : &CKTPHookManager::HookWndProc);
    EXPECT_EQ(KTPGetLeftWindowCount(), nLeftBefore + (bAnswers ? 0 : 1));

    ClearRecords();
    EXPECT_EQ(SendMessageW(hWnd, kProbe, 3, 0), 100) << "the window still works";
    EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"window:3"}));
    EXPECT_EQ(LaterSubclasser::s_nSeen, 1);
    EXPECT_TRUE(g_events.empty()) << "the client left";

    // Taking the window again where our procedure still sits in the chain:
    // the client sees each message once, nothing runs twice.
    KTPHookManager()->SetHook(hWnd, &client);
    ClearRecords();
    EXPECT_EQ(SendMessageW(hWnd, kProbe, 4, 0), 100);
    EXPECT_EQ(g_events, (std::vector<std::string>{"client:4"}));
    EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"window:4"}));
    KTPHookManager()->RemoveHook(hWnd, &client);

    DestroyWindow(hWnd);
    EXPECT_EQ(KTPGetLeftWindowCount(), nLeftBefore) << "the forwarder goes with its window";
  }
}

// An earlier subclasser below the manager leaves through the same protocol:
// the manager takes the procedure it hands over.
TEST_F(HookManagerTest, TakesTheHandOverOfAnEarlierSubclasser) {
  RecordingClient client("client");
  KTPHookManager()->SetHook(m_hWnd, &client);
  const auto pfnLeaving = reinterpret_cast<WNDPROC>(&SpyProc);  // what the manager saved
  EXPECT_EQ(SendMessageW(m_hWnd, KTPGetSinkRemovedMessage(), reinterpret_cast<WPARAM>(pfnLeaving),
                         reinterpret_cast<LPARAM>(&DefWindowProcW)),
            1);
  ClearRecords();
  EXPECT_EQ(SendMessageW(m_hWnd, kProbe, 5, 0), 0) << "now the default procedure answers";
  EXPECT_TRUE(g_spy.empty());
  EXPECT_EQ(g_events, (std::vector<std::string>{"client:5"}));
  KTPHookManager()->RemoveHook(m_hWnd, &client);
  EXPECT_EQ(WndProcOf(m_hWnd), &DefWindowProcW);
}

TEST_F(HookManagerTest, WindowDestroyedWithClientsAttached) {
  auto* pAuto = new RecordingClient("auto");
  pAuto->m_bAutoDestroy = TRUE;
  RecordingClient plain("plain");
  KTPHookManager()->SetHook(m_hWnd, &plain);
  KTPHookManager()->SetHook(m_hWnd, pAuto);
  ClearRecords();
  DestroyWindow(m_hWnd);
  EXPECT_EQ(g_events, (std::vector<std::string>{"auto:detached", "plain:detached", "auto:deleted"}));
  EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"ncdestroy:0"})) << "the window's own procedure still gets it";
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(m_hWnd), 0);
  CKTPHookManager::RemoveAll(&plain);  // nothing left to take off
}

namespace {

// A client that, on being told it left, has another client attached to the
// same window: on this thread, or on another thread while this one waits.
class JoinOnDetachClient : public RecordingClient {
 public:
  JoinOnDetachClient(HWND hWnd, CKTPHookManagerHookAble* pJoiner, BOOL bOtherThread)
      : RecordingClient("leaver"), m_hWnd(hWnd), m_pJoiner(pJoiner), m_bOtherThread(bOtherThread) {}
  void OnHookDetached() override {
    RecordingClient::OnHookDetached();
    if (m_bOtherThread)
      std::thread([this] { KTPHookManager()->SetHook(m_hWnd, m_pJoiner); }).join();
    else
      KTPHookManager()->SetHook(m_hWnd, m_pJoiner);
  }
  HWND m_hWnd;
  CKTPHookManagerHookAble* m_pJoiner;
  BOOL m_bOtherThread;
};

}  // namespace

// A client that comes for a window while the manager is leaving it: after
// the last client went it is attached afresh and gets the window's
// messages; with a window being destroyed it is never attached (and so
// never left attached to nothing).
TEST_F(HookManagerTest, AClientThatComesWhileTheWindowIsLeft) {
  for (BOOL bOtherThread : {FALSE, TRUE}) {
    SCOPED_TRACE(bOtherThread ? "joins from another thread" : "joins from the same thread");
    {
      const HWND hWnd = CreateSpyWindow();
      RecordingClient joiner("joiner");
      JoinOnDetachClient leaver(hWnd, &joiner, bOtherThread);
      KTPHookManager()->SetHook(hWnd, &leaver);
      ClearRecords();
      KTPHookManager()->RemoveHook(hWnd, &leaver);
      EXPECT_EQ(g_events, (std::vector<std::string>{"leaver:detached", "joiner:attached"}));
      EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hWnd), 1);
      EXPECT_EQ(WndProcOf(hWnd), &CKTPHookManager::HookWndProc);
      ClearRecords();
      EXPECT_EQ(SendMessageW(hWnd, kProbe, 8, 0), 100);
      EXPECT_EQ(g_events, (std::vector<std::string>{"joiner:8"}));
      EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"window:8"}));
      KTPHookManager()->RemoveHook(hWnd, &joiner);
      EXPECT_EQ(WndProcOf(hWnd), &SpyProc);
      DestroyWindow(hWnd);
    }
    {
      const HWND hWnd = CreateSpyWindow();
      auto* pJoiner = new RecordingClient("joiner");
      pJoiner->m_bAutoDestroy = TRUE;
      JoinOnDetachClient leaver(hWnd, pJoiner, bOtherThread);
      KTPHookManager()->SetHook(hWnd, &leaver);
      ClearRecords();
      DestroyWindow(hWnd);
      EXPECT_EQ(g_events, (std::vector<std::string>{"leaver:detached", "joiner:deleted"}));
      EXPECT_EQ(KTPHookManager()->GetWindowClientCount(hWnd), 0);
    }
  }
}

// Many windows subclassed at once, then every other one left, then the
// rest: each window keeps its own client and procedure throughout, and the
// manager's table of windows grows past its first size and closes the gaps
// that leaving windows make.
TEST_F(HookManagerTest, ManyWindowsEachKeepTheirOwnClients) {
  constexpr int kWindows = 300;
  std::vector<HWND> windows;
  std::vector<std::unique_ptr<RecordingClient>> clients;
  for (int i = 0; i < kWindows; ++i) {
    windows.push_back(CreateSpyWindow());
    ASSERT_NE(windows.back(), nullptr);
    clients.push_back(std::make_unique<RecordingClient>("w" + std::to_string(i)));
    KTPHookManager()->SetHook(windows[i], clients[i].get());
  }
  const auto check = [&](const char* pszStage, auto isHooked) {
    for (int i = 0; i < kWindows; ++i) {
      const bool bHooked = isHooked(i);
      ClearRecords();
      EXPECT_EQ(SendMessageW(windows[i], kProbe, static_cast<WPARAM>(i), 0), 100) << pszStage << " " << i;
      EXPECT_EQ(g_events, bHooked ? std::vector<std::string>{"w" + std::to_string(i) + ":" + std::to_string(i)}
                                  : std::vector<std::string>{})
          << pszStage << " " << i;
      EXPECT_EQ(KTPHookManager()->GetWindowClientCount(windows[i]), bHooked ? 1 : 0) << pszStage << " " << i;
      EXPECT_EQ(WndProcOf(windows[i]), bHooked ? &CKTPHookManager::HookWndProc : &SpyProc) << pszStage << " " << i;
    }
  };
  check("all hooked", [](int) { return true; });
  for (int i = 0; i < kWindows; i += 2) KTPHookManager()->RemoveHook(windows[i], clients[i].get());
  check("every other one left", [](int i) { return i % 2 == 1; });
  for (int i = 1; i < kWindows; i += 2) KTPHookManager()->RemoveHook(windows[i], clients[i].get());
  check("all left", [](int) { return false; });
  for (HWND hWnd : windows) DestroyWindow(hWnd);
}

// Another thread subclasses and leaves windows of its own, many at a time,
// while this thread's window handles messages through the manager: once
// while a client of this window waits in the middle of a message (the
// manager's table of windows grows and moves meanwhile), then while this
// thread sends message after message. Every message reaches the client and
// the window once.
TEST_F(HookManagerTest, WindowsHookedOnAnotherThreadWhileMessagesRun) {
  struct WaitingClient : RecordingClient {
    using RecordingClient::RecordingClient;
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
      if (nMessage == kProbe) ++m_nAsked;
      if (nMessage == kProbe && m_hInside) {
        ::SetEvent(std::exchange(m_hInside, nullptr));
        // A backstop: the other thread's 200 windows took 2.7 s on a busy
        // machine.
        const testkit::Deadline deadline("table changed", 30000);
        if (::WaitForSingleObject(m_hChanged, 30000) != WAIT_OBJECT_0)
          m_bTimedOut = true;
        else
          deadline.met();
      }
      return 0;
    }
    int m_nAsked = 0;
    HANDLE m_hInside = nullptr;
    HANDLE m_hChanged = nullptr;
    bool m_bTimedOut = false;
  };
  const HANDLE hInside = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const HANDLE hChanged = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
  WaitingClient client("client");
  client.m_hInside = hInside;
  client.m_hChanged = hChanged;
  KTPHookManager()->SetHook(m_hWnd, &client);

  std::atomic<bool> bStop{false};
  std::atomic<bool> bWaitedOut{false};
  std::thread other([&] {
    // Records nothing: the records belong to this thread.
    CKTPHookManagerHookAble theirs;
    std::vector<HWND> windows;
    for (int i = 0; i < 200; ++i)
      windows.push_back(CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    const auto round = [&] {
      for (HWND hWnd : windows) KTPHookManager()->SetHook(hWnd, &theirs);
      for (HWND hWnd : windows) KTPHookManager()->RemoveHook(hWnd, &theirs);
    };
    const testkit::Deadline deadline("client inside", 10000);
    if (::WaitForSingleObject(hInside, 10000) != WAIT_OBJECT_0)
      bWaitedOut = true;
    else
      deadline.met();
    round();
    ::SetEvent(hChanged);
    while (!bStop) round();
    for (HWND hWnd : windows) DestroyWindow(hWnd);
  });
  ClearRecords();
  EXPECT_EQ(SendMessageW(m_hWnd, kProbe, 1, 0), 100);
  EXPECT_EQ(client.m_nAsked, 1);
  EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"window:1"}));
  constexpr int kMessages = 3000;
  for (int i = 0; i < kMessages; ++i) SendMessageW(m_hWnd, kProbe, 2, 0);
  bStop = true;
  other.join();
  EXPECT_FALSE(bWaitedOut.load());
  EXPECT_FALSE(client.m_bTimedOut);
  EXPECT_EQ(client.m_nAsked, 1 + kMessages);
  EXPECT_EQ(g_spy.size(), static_cast<size_t>(1 + kMessages));
  EXPECT_EQ(KTPHookManager()->GetWindowClientCount(m_hWnd), 1);
  KTPHookManager()->RemoveHook(m_hWnd, &client);
  ::CloseHandle(hInside);
  ::CloseHandle(hChanged);
}

TEST_F(HookManagerTest, AClientThatThrowsCountsAsNotHandled) {
  struct Throwing : CKTPHookManagerHookAble {
    int OnHookMessage(HWND, UINT nMessage, WPARAM&, LPARAM&, LRESULT&) override {
      if (nMessage == kProbe) throw 1;
      return 0;
    }
  } throwing;
  KTPHookManager()->SetHook(m_hWnd, &throwing);
  EXPECT_EQ(SendMessageW(m_hWnd, kProbe, 6, 0), 100);
  EXPECT_EQ(SpyStrings(), (std::vector<std::string>{"window:6"}));
  KTPHookManager()->RemoveHook(m_hWnd, &throwing);
}

// ---- thread hooks ---------------------------------------------------------------------

namespace {

// Records the hook codes it sees and answers 1 ("handled"), which a thread
// hook must not take as swallowing.
class ThreadClient : public CKTPHookManagerHookAble {
 public:
  int OnHookMessage(HWND hWnd, UINT nCode, WPARAM&, LPARAM&, LRESULT&) override {
    EXPECT_EQ(hWnd, nullptr);
    ++m_nCalls;
    m_nLastCode = static_cast<int>(nCode);
    return 1;
  }
  int m_nCalls = 0;
  int m_nLastCode = -1;
};

// A plain hook installed before the manager's: it comes later in the chain
// and proves CallNextHookEx was reached.
int g_nNextReached = 0;
LRESULT CALLBACK NextHook(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode >= 0) ++g_nNextReached;
  return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void PumpPending() {
  MSG msg;
  for (int i = 0; i < 20; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(5);
  }
}

void SendKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

void SendMouseMoveTo(int x, int y) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = 65535 * x / (GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = 65535 * y / (GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof(INPUT));
}

// A visible window of this thread under the cursor and with the focus, so
// that real input comes to this thread.
HWND CreateFocusWindow() {
  const HWND hWnd = CreateSpyWindow();
  SetWindowLongPtrW(hWnd, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  SetWindowPos(hWnd, HWND_TOP, 200, 200, 120, 80, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  SetForegroundWindow(hWnd);
  SetFocus(hWnd);
  PumpPending();
  return hWnd;
}

}  // namespace

TEST(HookManagerThreadHooks, KindsAreInstalledOnceAndAlwaysPassOn) {
  const HWND hWnd = CreateFocusWindow();
  ASSERT_NE(hWnd, nullptr);

  struct Case {
    int idHook;
    const char* name;
    void (*drive)(HWND);
  };
  const Case cases[] = {
      {WH_KEYBOARD, "keyboard", [](HWND) { SendKey(VK_F13); }},
      {WH_GETMESSAGE, "get-message", [](HWND h) { PostMessageW(h, WM_NULL, 0, 0); }},
      {WH_CALLWNDPROC, "call-procedure", [](HWND h) { SendMessageW(h, WM_NULL, 0, 0); }},
      {WH_CALLWNDPROCRET, "call-procedure-return", [](HWND h) { SendMessageW(h, WM_NULL, 0, 0); }},
      {WH_MOUSE, "mouse", [](HWND) { SendMouseMoveTo(230, 230); SendMouseMoveTo(240, 235); }},
      {WH_CBT, "window creation", [](HWND) { DestroyWindow(CreateSpyWindow()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HHOOK hNext = SetWindowsHookExW(c.idHook, &NextHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(hNext, nullptr);
    ThreadClient first, second;
    ASSERT_TRUE(KTPHookManager()->SetThreadHook(c.idHook, &first));
    ASSERT_TRUE(KTPHookManager()->SetThreadHook(c.idHook, &second));
    EXPECT_EQ(KTPHookManager()->GetThreadClientCount(c.idHook), 2);
    g_nNextReached = 0;
    c.drive(hWnd);
    PumpPending();
    EXPECT_GT(second.m_nCalls, 0) << "the newer client is asked";
    EXPECT_EQ(first.m_nCalls, 0) << "its answer 1 stops the older one";
    EXPECT_GT(g_nNextReached, 0) << "but never the next hook";
    EXPECT_GE(second.m_nLastCode, 0);
    CKTPHookManager::RemoveAll(&first);
    CKTPHookManager::RemoveAll(&second);
    EXPECT_EQ(KTPHookManager()->GetThreadClientCount(c.idHook), 0);
    UnhookWindowsHookEx(hNext);
  }
  DestroyWindow(hWnd);
}

TEST(HookManagerThreadHooks, UnsupportedKindsAreRefused) {
  ThreadClient client;
  for (int idHook : {WH_JOURNALRECORD, WH_JOURNALPLAYBACK, WH_SYSMSGFILTER, WH_KEYBOARD_LL, WH_MOUSE_LL, 15, -2}) {
    EXPECT_FALSE(KTPHookManager()->SetThreadHook(idHook, &client)) << idHook;
    EXPECT_EQ(KTPHookManager()->GetThreadClientCount(idHook), 0) << idHook;
  }
}

// A client may change the hook's wParam; the next hook sees the change.
TEST(HookManagerThreadHooks, ChangedParametersReachTheNextHook) {
  static WPARAM s_wSeenByNext = 0;
  struct Changer : CKTPHookManagerHookAble {
    int OnHookMessage(HWND, UINT nCode, WPARAM& wParam, LPARAM&, LRESULT&) override {
      if (nCode == HC_ACTION && wParam == VK_F14) wParam = VK_F15;
      return 0;
    }
  } changer;
  const HHOOK hNext = SetWindowsHookExW(
      WH_KEYBOARD,
      [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (nCode == HC_ACTION && !(lParam & 0x80000000)) s_wSeenByNext = wParam;
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
      },
      nullptr, GetCurrentThreadId());
  ASSERT_TRUE(KTPHookManager()->SetThreadHook(WH_KEYBOARD, &changer));
  const HWND hWnd = CreateFocusWindow();
  SendKey(VK_F14);
  PumpPending();
  EXPECT_EQ(s_wSeenByNext, static_cast<WPARAM>(VK_F15));
  CKTPHookManager::RemoveAll(&changer);
  UnhookWindowsHookEx(hNext);
  DestroyWindow(hWnd);
}

namespace {

// A client that counts its calls, knows whether it is alive (a call on a
// pointer read from a list being rebuilt by another thread lands on
// something else, and its owner frees it as soon as the removal returns)
// and whether it was taken off while a message was in the hook (then that
// message must not ask it). It yields once inside, so that a thread taking
// it off finds it there now and then.
class CountingClient : public CKTPHookManagerHookAble {
 public:
  static constexpr unsigned kAlive = 0x600DC0DE;
  ~CountingClient() override { m_nMagic = 0; }
  int OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) override {
    if (m_nMagic != kAlive) g_nStrayCalls.fetch_add(1);
    if (m_bTakenOff) g_nCallsAfterTakenOff.fetch_add(1);
    m_nCalls.fetch_add(1);
    ::SwitchToThread();
    if (m_nMagic != kAlive) g_nStrayCalls.fetch_add(1);
    return 0;
  }
  // What the owner does once the removal returned; the memory is kept, so a
  // call after it is counted instead of landing on something else.
  void Free() { m_nMagic = 0; }
  void Revive() { m_nMagic = kAlive; }
  std::atomic<unsigned> m_nMagic{kAlive};
  std::atomic<int> m_nCalls{0};
  std::atomic<bool> m_bTakenOff{false};
  static std::atomic<int> g_nStrayCalls;
  static std::atomic<int> g_nCallsAfterTakenOff;
};
std::atomic<int> CountingClient::g_nStrayCalls{0};
std::atomic<int> CountingClient::g_nCallsAfterTakenOff{0};

// The hook's thread and the thread that changes its clients meet through
// these, each wait bounded: a thread that waits out its time fails the test
// instead of hanging it.
class Signal {
 public:
  Signal() : m_hEvent(::CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}
  ~Signal() { ::CloseHandle(m_hEvent); }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  void Set() { ::SetEvent(m_hEvent); }
  bool Wait() {
    const testkit::Deadline deadline("event set", 10000);
    if (::WaitForSingleObject(m_hEvent, 10000) != WAIT_OBJECT_0) return false;
    deadline.met();
    return true;
  }

 private:
  HANDLE m_hEvent;
};

// Listed among the hook's clients: when armed, it tells the other thread
// that the hook is inside the list and waits until that thread has changed
// the list.
class GateClient : public CountingClient {
 public:
  GateClient(Signal& inside, Signal& changed) : m_inside(inside), m_changed(changed) {}
  int OnHookMessage(HWND hWnd, UINT nCode, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override {
    CountingClient::OnHookMessage(hWnd, nCode, wParam, lParam, lResult);
    if (m_bArmed.exchange(false)) {
      m_nOpened.fetch_add(1);
      m_inside.Set();
      if (!m_changed.Wait()) m_bTimedOut = true;
    }
    return 0;
  }
  std::atomic<bool> m_bArmed{false};
  std::atomic<int> m_nOpened{0};
  std::atomic<bool> m_bTimedOut{false};

 private:
  Signal& m_inside;
  Signal& m_changed;
};

}  // namespace

// Another thread changes this thread's hook clients while the hook runs
// through them. Each round it lists older clients, a gate and two newer
// ones, and lets this thread's hook run; when the hook is inside the gate
// (which waits), it takes every other older client off and adds many more
// (the list grows and moves in memory), then lets the hook go on. The hook
// asks no client taken off while it waited, and every call reaches a live
// client. Then this thread runs the hook again and again while the other
// thread takes all the clients off one by one, freeing each as soon as its
// removal returns (no call may be inside it then). Rounds of few clients (the
// hook reads them from its copy while the list is unchanged) alternate with
// rounds of many (it reads them under the manager's lock).
TEST(HookManagerThreadHooks, ClientsAddedFromAnotherThreadWhileTheHookRuns) {
  const DWORD dwThread = GetCurrentThreadId();
  constexpr int kRounds = 40;
  constexpr int kAdded = 30;
  std::vector<std::unique_ptr<CountingClient>> older, newer, added;
  for (int i = 0; i < 8; ++i) older.push_back(std::make_unique<CountingClient>());
  for (int i = 0; i < 2; ++i) newer.push_back(std::make_unique<CountingClient>());
  for (int i = 0; i < kAdded; ++i) added.push_back(std::make_unique<CountingClient>());
  Signal listed, inside, changed, asked, cleared;
  GateClient gate(inside, changed);
  const auto hook = [](CountingClient* pClient, DWORD dwThreadId) {
    KTPHookManager()->SetThreadHook(WH_MSGFILTER, pClient, dwThreadId);
  };

  std::atomic<bool> bChangerTimedOut{false};
  std::atomic<bool> bCleared{false};
  std::thread changer([&] {
    for (int nRound = 0; nRound < kRounds && !bChangerTimedOut; ++nRound) {
      const size_t nOlder = nRound % 2 ? 8 : 4;  // with the gate and the newer ones: 7 or 11
      for (auto* pList : {&older, &newer, &added})
        for (auto& pClient : *pList) pClient->Revive();
      gate.Revive();
      for (size_t i = 0; i < nOlder; ++i) hook(older[i].get(), dwThread);
      gate.m_bArmed = true;
      hook(&gate, dwThread);
      for (auto& pClient : newer) hook(pClient.get(), dwThread);
      listed.Set();
      if (!inside.Wait()) {
        bChangerTimedOut = true;
        break;
      }
      for (size_t i = 0; i < nOlder; i += 2) {
        CKTPHookManager::RemoveAll(older[i].get());
        older[i]->m_bTakenOff = true;
      }
      for (auto& pClient : added) hook(pClient.get(), dwThread);
      changed.Set();
      if (!asked.Wait()) {
        bChangerTimedOut = true;
        break;
      }
      for (auto* pList : {&older, &newer, &added}) {
        for (auto& pClient : *pList) {
          CKTPHookManager::RemoveAll(pClient.get());
          pClient->Free();
        }
      }
      CKTPHookManager::RemoveAll(&gate);
      gate.Free();
      bCleared = true;
      cleared.Set();
    }
  });
  int nRoundsRun = 0;
  for (; nRoundsRun < kRounds; ++nRoundsRun) {
    if (!listed.Wait()) break;
    CKTPHookManager::DispatchHook(WH_MSGFILTER, MSGF_DIALOGBOX, 0, 0);
    bCleared = false;
    asked.Set();
    while (!bCleared) CKTPHookManager::DispatchHook(WH_MSGFILTER, MSGF_DIALOGBOX, 0, 0);
    if (!cleared.Wait()) break;
    for (auto& pClient : older) pClient->m_bTakenOff = false;
  }
  changer.join();

  EXPECT_EQ(nRoundsRun, kRounds) << "a round waited out its time";
  EXPECT_FALSE(bChangerTimedOut.load());
  EXPECT_FALSE(gate.m_bTimedOut.load());
  EXPECT_EQ(gate.m_nOpened.load(), kRounds) << "the hook ran inside its clients in every round";
  EXPECT_EQ(CountingClient::g_nStrayCalls.load(), 0);
  EXPECT_EQ(CountingClient::g_nCallsAfterTakenOff.load(), 0);
  EXPECT_EQ(KTPHookManager()->GetThreadClientCount(WH_MSGFILTER), 0);
}
