/*
 * Runs small Q5Thread subclasses through start, stop, join, restart, priority change and failure,
 * and checks what an outside caller can see at each point. The worker reports through atomics and
 * through notifications, which a mutex-guarded log collects for the test thread to read after
 * wait(). A blocking subclass keeps main() open until stop() sets its event, which gives the tests
 * a steady running state to inspect. Tests that use the default manager's text depend on other
 * threads having been joined, because its list shows the threads still registered.
 */
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Notification.h"
#include "Kestro/Q5Foundation/Q5Thread.h"
#include "tests/testkit/WaitMargins.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Records the lifecycle notifications that concern one thread, in order.
class LifecycleLog : public Q5Object {
public:
    // Four notifications are observed with the thread as sender. The two registration ones come
    // from its manager and name the thread in their value, so they need their own handler. The
    // pointer is dereferenced only here, so the log may outlive the thread.
    explicit LifecycleLog(Q5Thread* thread) : m_thread(thread)
    {
        auto& center = Q5NotificationCenter::defaultCenter();
        for (const Q5String* name : {&q5ThreadStartingNotification(), &q5ThreadStartedNotification(),
                 &q5ThreadFinishedNotification(), &q5ThreadTerminatedNotification()})
            center.addObserver(this, &LifecycleLog::ofThread, *name, thread);
        for (const Q5String* name : {&q5ThreadRegisteredNotification(), &q5ThreadUnregisteredNotification()})
            center.addObserver(this, &LifecycleLog::ofManager, *name, thread->manager());
    }
    ~LifecycleLog() override { Q5NotificationCenter::defaultCenter().removeObserver(this); }

    void ofThread(const Q5Notification& n) { add(n.name().str()); }
    void ofManager(const Q5Notification& n)
    {
        // The manager reports other threads through the same notification, so entries whose value
        // is not this thread's address are dropped.
        if (n.value() == reinterpret_cast<uintptr_t>(m_thread)) add(n.name().str());
    }
    std::vector<std::wstring> entries()
    {
        // Entries are added on whichever thread posts the notification, so the copy for the reader
        // is taken under the same lock.
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_entries;
    }
    void add(const std::wstring& entry)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_entries.push_back(entry);
    }

private:
    Q5Thread* m_thread;
    std::mutex m_mutex;
    std::vector<std::wstring> m_entries;
};

// Stores the priority that main() sees and sets a flag at the very end of onTerminated(), which
// lets a test tell whether wait() covered the whole life of the thread.
class QuickThread : public Q5Thread {
public:
    QuickThread() : Q5Thread(Q5String(L"Quick")) { }
    ~QuickThread() override { }
    void main() override { priorityInMain = GetThreadPriority(GetCurrentThread()); }
    void onTerminated() override
    {
        // Late work after isRunning turned false: wait() must still cover it.
        Sleep(100);
        terminated = true;
    }
    // No Windows thread priority has the value -100, so it shows that main() has not run.
    std::atomic<int> priorityInMain {-100};
    std::atomic<bool> terminated {false};
};

// Stays in main() until onStop() sets the event. The event is manual-reset, so a stop that comes
// before main() starts waiting still releases it. Nothing resets it, so a second run of the same
// object would not block.
class BlockingThread : public Q5Thread {
public:
    explicit BlockingThread(const wchar_t* name)
        : Q5Thread(Q5String(name)), m_event(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
    }
    // The event must outlive main(), so wait() has to return before the object is destroyed.
    ~BlockingThread() override { CloseHandle(m_event); }
    void main() override
    {
        inMain = true;
        WaitForSingleObject(m_event, INFINITE);
    }
    void onStop() override
    {
        ++stops;
        SetEvent(m_event);
    }
    std::atomic<bool> inMain {false};
    std::atomic<int> stops {0};

private:
    HANDLE m_event;
};

// Leaves main() by an exception with code 9 and keeps the code that reaches onException().
class ThrowingThread : public Q5Thread {
public:
    ThrowingThread() : Q5Thread(Q5String(L"Throwing")) { }
    ~ThrowingThread() override { }
    void main() override { throw Q5Exception(Q5String(L"worker failed"), 9); }
    void onException(const Q5Exception& e) override { caughtCode = e.code(); }
    std::atomic<int> caughtCode {0};
};

}  // namespace

TEST(Q5Thread, LifecycleOrderAndJoin)
{
    auto thread = std::make_unique<QuickThread>();
    LifecycleLog log(thread.get());
    ASSERT_TRUE(thread->run(false));
    thread->wait();
    EXPECT_TRUE(thread->terminated);
    // Registration falls between Starting and Started, and unregistration between Finished and
    // Terminated. The exact list also shows that nothing is posted twice.
    EXPECT_EQ((std::vector<std::wstring> {L"Q5ThreadStartingNotification", L"Q5ThreadRegisteredNotification",
                  L"Q5ThreadStartedNotification", L"Q5ThreadFinishedNotification", L"Q5ThreadUnregisteredNotification",
                  L"Q5ThreadTerminatedNotification"}),
        log.entries());
    // Once joined, the object is back in its initial state with thread id 0, although
    // onTerminated() slept before finishing.
    EXPECT_EQ(Q5Thread::Idle, thread->state());
    EXPECT_EQ(0u, thread->threadId());
    EXPECT_FALSE(thread->isRunning());
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, thread->priorityInMain);
    // The object may go now: the thread has finished with it.
    thread.reset();
}

TEST(Q5Thread, WaitWithoutRunReturnsAtOnce)
{
    QuickThread thread;
    // With no thread to join, wait() must neither block nor fail, even when repeated. The text
    // form shows id 0 for a thread that is not running.
    thread.wait();
    thread.wait();
    EXPECT_EQ(Q5String(L"\"Quick\"(0)"), thread.toString());
}

TEST(Q5Thread, RunWithoutWaitReturnsBeforeTheThreadStarted)
{
    // An observer of the registration holds the new thread in its first step.
    struct Gate : public Q5Object {
        HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        ~Gate() override { CloseHandle(release); }
        void hold(const Q5Notification&)
        {
            // The wait ends after 5000 ms at the latest, so the worker cannot hang here, and the
            // deadline counts as met only if the event was really set.
            const testkit::Deadline deadline("Q5Thread gate", 5000);
            if (WaitForSingleObject(release, 5000) == WAIT_OBJECT_0) deadline.met();
        }
    } gate;
    Q5NotificationCenter::defaultCenter().addObserver(&gate, &Gate::hold, q5ThreadRegisteredNotification());
    BlockingThread thread(L"Held");
    // The worker is held in the registration notification, so the Starting state and the unset
    // inMain flag do not depend on timing. isRunning() is already true in this state.
    ASSERT_TRUE(thread.run(false));
    EXPECT_EQ(Q5Thread::Starting, thread.state());
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.inMain);
    // The gate has to open before wait(), or the join would last until the gate's own timeout.
    // stop() may then come before main() is reached, which the manual-reset event allows.
    SetEvent(gate.release);
    Q5NotificationCenter::defaultCenter().removeObserver(&gate);
    thread.stop();
    thread.wait();
    EXPECT_EQ(1, thread.stops);
}

TEST(Q5Thread, RunWithWaitReturnsAfterTheStartingState)
{
    BlockingThread thread(L"InstallWorkerThread");
    ASSERT_TRUE(thread.run(true));
    // Only the end of Starting is promised here. main() may not have been entered yet, so the loop
    // below polls for it before the id and the texts are compared.
    EXPECT_NE(Q5Thread::Starting, thread.state());
    while (!thread.inMain) Sleep(1);
    const uint32_t id = thread.threadId();
    ASSERT_NE(0u, id);
    EXPECT_EQ(Q5String(L"\"InstallWorkerThread\"(" + std::to_wstring(id) + L")"), thread.toString());
    // The full text is compared, so no other thread may be registered with the default manager at
    // this moment.
    EXPECT_EQ(Q5String(L"\"DefaultManager\"={ [\"InstallWorkerThread\"(" + std::to_wstring(id) + L")] }"),
        Q5ThreadManager::defaultManager()->toString());
    thread.stop();
    thread.wait();
    EXPECT_EQ(Q5String(L"\"InstallWorkerThread\"(0)"), thread.toString());
    EXPECT_EQ(Q5String(L"\"DefaultManager\"={  }"), Q5ThreadManager::defaultManager()->toString());
}

TEST(Q5Thread, StopOnIdleThreadDoesNothing)
{
    BlockingThread thread(L"Idle");
    // The hook is tied to a running thread: stop() on an idle one leaves the counter at 0.
    thread.stop();
    EXPECT_EQ(0, thread.stops);
}

TEST(Q5Thread, PriorityIsAppliedByTheNewThread)
{
    QuickThread thread;
    // Set before run(), so the value has to be kept and applied when the thread starts; main()
    // then reads it back from the system.
    thread.setPriority(99, 0);
    EXPECT_EQ(99u, thread.priorityLevel());
    ASSERT_TRUE(thread.run(true));
    thread.wait();
    EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, thread.priorityInMain);
    // Level 98 with 1 gives HIGHEST while level 99 with 0 gave ABOVE_NORMAL, so the level alone
    // does not rank the results.
    EXPECT_EQ(THREAD_PRIORITY_TIME_CRITICAL, Q5Thread::priorityValue(120, 1));
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, Q5Thread::priorityValue(0, 0));
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, Q5Thread::priorityValue(49, 7));
    EXPECT_EQ(THREAD_PRIORITY_HIGHEST, Q5Thread::priorityValue(98, 1));
}

TEST(Q5Thread, CanRunAgainAfterWait)
{
    QuickThread thread;
    ASSERT_TRUE(thread.run(true));
    thread.wait();
    // Cleared between the runs so that the last check can pass only if the second run reaches
    // onTerminated().
    thread.terminated = false;
    ASSERT_TRUE(thread.run(true));
    thread.wait();
    EXPECT_TRUE(thread.terminated);
}

TEST(Q5Thread, ExceptionInMainGoesToTheHookAndTheThreadStillEnds)
{
    ThrowingThread thread;
    LifecycleLog log(&thread);
    ASSERT_TRUE(thread.run(false));
    thread.wait();
    EXPECT_EQ(9, thread.caughtCode);
    const auto entries = log.entries();
    // A normal run gives six entries. Here Started is still at index 2 and Terminated is last,
    // with a single entry between them instead of two.
    ASSERT_EQ(5u, entries.size());
    EXPECT_EQ(std::wstring(L"Q5ThreadStartedNotification"), entries[2]);
    EXPECT_EQ(std::wstring(L"Q5ThreadTerminatedNotification"), entries[4]);
    EXPECT_EQ(Q5Thread::Idle, thread.state());
    // The failure left its dump beside the program; this test does not keep it.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    // FindFirstFileW returns bare file names, so the folder is cut from the program path with its
    // backslash kept: C:\t\a.exe gives C:\t\.
    folder.resize(folder.find_last_of(L'\\') + 1);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::wstring(program) + L".class *ThrowingThread.*.dmp").c_str(), &data);
    // Also proves that a dump was written. The loop deletes all matches, including any left by
    // earlier runs.
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do {
        DeleteFileW((folder + data.cFileName).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

TEST(Q5Thread, PostedInvocationsAreQueuedByIdAndNotPerformed)
{
    BlockingThread thread(L"Queue");
    Q5Invocation first(Q5String(L"t"), Q5String(L"first"));
    Q5Invocation second(Q5String(L"t"), Q5String(L"second"));
    // The thread is never started, so the queue can be inspected at rest. The second post with id
    // 7 replaces the first, which leaves two entries, and an unknown id gives null.
    thread.invoke(7, first);
    thread.postInvocation(7, second, nullptr);
    thread.postInvocation(8, first, nullptr);
    EXPECT_EQ(2u, thread.queuedInvocationCount());
    EXPECT_EQ(Q5String(L"second"), thread.queuedInvocation(7)->method());
    EXPECT_EQ(nullptr, thread.queuedInvocation(9));
}
