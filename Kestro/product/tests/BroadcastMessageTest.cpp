/*
 * Checks the client shutdown broadcast from both ends. The PostCapture tests swap the posting
 * function for a recorder, so the message id and parameters can be compared without any window
 * receiving them. The live test leaves the real function in place, creates a top-level window and
 * pumps messages until the broadcast arrives or the deadline passes.
 */
#include "Kestro/product/BroadcastMessage.h"
#include "tests/testkit/WaitMargins.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Kestro;

namespace {

struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// File-wide because recordPost is a plain function with no context argument; SetUp empties it for
// each test.
std::vector<Posted> g_posted;

BOOL WINAPI recordPost(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_posted.push_back({window, message, wParam, lParam});
    return TRUE;
}

// A message with an empty name, for which registration is expected to yield 0.
class Unnamed : public AppEnv::BcmBase {
public:
    vq7::tstring name() const override { return vq7::tstring(); }
};

class PostCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_posted.clear();
        previous = AppEnv::setPostMessageForTesting(&recordPost);
    }
    // Without this the recorder would stay installed and the live test's window would never get
    // its message.
    void TearDown() override { AppEnv::setPostMessageForTesting(previous); }
    AppEnv::PostMessageFn previous = nullptr;
};

}  // namespace

TEST_F(PostCapture, BroadcastCarriesProductIdAndKind)
{
    AppEnv::BcmQ5ClientUninstall& message = AppEnv::clientShutdownMessage();
    // Repeated calls must give the same object, since the registered id is later read back from
    // it.
    EXPECT_EQ(&message, &AppEnv::clientShutdownMessage());
    EXPECT_FALSE(message.name().empty());

    const uint32_t id = AppEnv::broadcastClientShutdown(message, OemProduct(52, 7));
    ASSERT_NE(id, 0u);
    EXPECT_GE(id, 0xC000u);  // registered messages live in 0xC000..0xFFFF
    // Windows returns the same id for the same name throughout a session, so registering the name
    // directly checks the id independently.
    EXPECT_EQ(id, RegisterWindowMessageW(message.name().c_str()));
    EXPECT_EQ(message.id(), id);
    ASSERT_EQ(g_posted.size(), 1u);
    EXPECT_EQ(g_posted[0].window, HWND_BROADCAST);
    EXPECT_EQ(g_posted[0].message, id);
    EXPECT_EQ(g_posted[0].wParam, 52u);
    EXPECT_EQ(g_posted[0].lParam, 7);

    // Registering again yields the same id.
    EXPECT_EQ(message.registerMessage(), id);
}

TEST_F(PostCapture, EmptyNamePostsNothing)
{
    Unnamed message;
    EXPECT_EQ(message.registerMessage(), 0u);
    EXPECT_EQ(AppEnv::broadcastClientShutdown(message, OemProduct(52, 7)), 0u);
    EXPECT_TRUE(g_posted.empty());
}

// A top-level window of this process receives the real broadcast.
TEST(BroadcastMessageLive, TopLevelWindowReceivesTheRequest)
{
    // The window procedure must be a captureless lambda to convert to a function pointer; static
    // locals are reachable from it without a capture.
    static UINT s_expected = 0;
    static WPARAM s_wParam = 0;
    static LPARAM s_lParam = 0;
    static bool s_received = false;
    s_expected = AppEnv::clientShutdownMessage().registerMessage();
    ASSERT_NE(s_expected, 0u);

    WNDCLASSW wc = {};
    wc.lpfnWndProc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == s_expected) {
            s_received = true;
            s_wParam = wParam;
            s_lParam = lParam;
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    };
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KestroProductBroadcastProbe";
    RegisterClassW(&wc);
    // A popup without a parent is a top-level window, the kind HWND_BROADCAST reaches. It need not
    // be visible.
    HWND window
        = CreateWindowExW(0, wc.lpszClassName, L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);

    EXPECT_EQ(AppEnv::broadcastClientShutdown(AppEnv::clientShutdownMessage(), OemProduct(41, 9)), s_expected);
    const testkit::Deadline deadline("broadcast received", 5000);
    MSG msg;
    // A posted message waits in this thread's queue until the loop dispatches it, so the test has
    // to pump while it waits.
    while (!s_received && !deadline.passed()) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    if (s_received) deadline.met();
    // The window and its class are removed before the assertion, because a failing ASSERT leaves
    // the test at once.
    DestroyWindow(window);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    ASSERT_TRUE(s_received);
    EXPECT_EQ(s_wParam, 41u);
    EXPECT_EQ(s_lParam, 9);
}
