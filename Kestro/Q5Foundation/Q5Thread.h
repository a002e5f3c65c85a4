// Q5Thread: owns one operating-system thread at a time and runs it through a
// fixed lifecycle; every worker of the programs is a subclass supplying main().
// Q5ThreadManager: the registry a thread enters while it runs.
//
// Lifecycle: run() -> beginStart (state 1, onStarting, Starting notification)
// on the caller; on the new thread enterThread (id, registration, priority),
// runThread (onStarted, Started, state 2, main, state 5, onFinished, Finished)
// and exitThread (state 0, unregistration, id 0, onTerminated, Terminated).
// Each step runs through invokeSafely: no exception leaves the thread entry.
//
// Ending is cooperative: the owner calls stop() (which calls onStop so that
// main returns) and then wait(). wait() joins the operating-system thread, so
// after it returns the thread has finished with the object (onTerminated and
// the Terminated notification included) and the object may be destroyed.
// onTerminated and Terminated observers therefore must not wait for the
// owner's thread. The destructor neither stops nor waits.
#pragma once

#include "Kestro/Q5Foundation/Q5Invocation.h"
#include "Kestro/Q5Foundation/Q5Lock.h"
#include "Kestro/Q5Foundation/Q5String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kestro {

class Q5ThreadManager;

class Q5Thread : public Q5Object {
public:
    enum State : int32_t { Idle = 0, Starting = 1, Running = 2, Finishing = 5 };

    // A null manager means the default manager.
    explicit Q5Thread(const Q5String& name, Q5ThreadManager* manager = nullptr);
    Q5Thread(const Q5Thread&) = delete;
    Q5Thread& operator=(const Q5Thread&) = delete;
    ~Q5Thread() override;

    // Queues the invocation (postInvocation); nothing performs it.
    void invoke(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply = nullptr) override;
    void postInvocation(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply);
    // "\"name\"(thread id)"
    Q5String toString() const override;

    virtual void onStarting();
    virtual void onStarted();
    virtual void main() = 0;
    virtual void onStop();
    virtual void onFinished();
    virtual void onTerminated();

    // True when the operating-system thread was created. With the flag, returns
    // only after the new thread left the starting state.
    bool run(bool waitUntilStarted = false);
    bool isRunning() const;
    void wait();
    void stop();
    void setPriority(uint32_t level, uint32_t boost);

    const Q5String& name() const { return m_name; }
    uint32_t threadId() const { return m_threadId.load(); }
    int32_t state() const { return m_state.load(); }
    uint32_t priorityLevel() const { return m_priorityLevel; }
    uint32_t priorityBoost() const { return m_priorityBoost; }
    void setStackSize(uint32_t bytes) { m_stackSize = bytes; }
    Q5ThreadManager* manager() const { return m_manager; }
    // The queued invocation with the id, or null.
    size_t queuedInvocationCount() const;
    std::unique_ptr<Q5Invocation> queuedInvocation(uint32_t id) const;

    // The SetThreadPriority value for a level and boost.
    static int priorityValue(uint32_t level, uint32_t boost);

private:
    struct QueuedInvocation {
        uint32_t id;
        Q5Invocation invocation;
        Q5MemoryStream result;
        Q5InvocationReply* reply;
    };

    static unsigned __stdcall threadProc(void* argument) noexcept;
    void setState(int32_t state);
    void postLifecycle(const Q5String& name);
    void beginStart();
    void enterThread();
    void runThread();
    void exitThread();
    void joinThread();

    std::atomic<uint32_t> m_threadId;
    void* m_handle;
    Q5String m_name;
    uint32_t m_priorityLevel;
    uint32_t m_priorityBoost;
    uint32_t m_stackSize;
    Q5ThreadManager* m_manager;
    std::atomic<int32_t> m_state;
    Q5Lock m_stateLock;
    std::unordered_map<uint32_t, std::unique_ptr<QueuedInvocation>> m_queue;
    mutable Q5Lock m_queueLock;
    // The id of the operating-system thread behind the handle, kept after the
    // thread id is cleared so that a thread never joins itself.
    std::atomic<uint32_t> m_osThreadId;
};

class Q5ThreadManager : public Q5Object {
public:
    explicit Q5ThreadManager(const Q5String& name);
    Q5ThreadManager(const Q5ThreadManager&) = delete;
    Q5ThreadManager& operator=(const Q5ThreadManager&) = delete;
    ~Q5ThreadManager() override;

    // The process-wide manager "DefaultManager", created on first use.
    static Q5ThreadManager* defaultManager();

    // Called only by the thread itself; the notifications are posted while the
    // manager's lock is held, so their observers must not call back into it.
    void registerThread(Q5Thread* thread);
    void unregisterThread(Q5Thread* thread);
    std::vector<Q5Thread*> threads() const;

    // "\"name\"={ [thread], [thread] }"
    Q5String toString() const override;

private:
    Q5String m_name;
    std::vector<Q5Thread*> m_threads;
    mutable Q5Lock m_lock;
};

}  // namespace Kestro
