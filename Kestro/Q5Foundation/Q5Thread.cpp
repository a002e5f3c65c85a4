/*
 * Runs one operating-system thread per object through fixed steps and keeps a locked list of the
 * threads now registered. run performs beginStart on the caller and creates the thread, where
 * threadProc performs enterThread, runThread and exitThread. The two sides meet in the atomics
 * m_state and m_threadId, which isRunning combines, and in m_handle, which joinThread waits on and
 * clears. Posted invocations go into a separate map under its own lock. An owner calls stop and
 * then wait before destroying the object.
 */
#include "Kestro/Q5Foundation/Q5Thread.h"

#include "Kestro/Q5Foundation/Q5Notification.h"
#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <process.h>

namespace Kestro {

Q5Thread::Q5Thread(const Q5String& name, Q5ThreadManager* manager)
    : m_threadId(0), m_handle(nullptr), m_name(name), m_priorityLevel(50), m_priorityBoost(0), m_stackSize(0),
      m_manager(manager ? manager : Q5ThreadManager::defaultManager()), m_state(Idle), m_osThreadId(0)
{
}

Q5Thread::~Q5Thread()
{
    if (m_handle) CloseHandle(static_cast<HANDLE>(m_handle));
}

void Q5Thread::invoke(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply)
{
    postInvocation(id, invocation, reply);
}

void Q5Thread::postInvocation(uint32_t id, const Q5Invocation& invocation, Q5InvocationReply* reply)
{
    Q5AutoLock guard(m_queueLock);
    // One entry per id: posting id 7 twice leaves a count of 1, with the second invocation and
    // reply in place of the first. The reply pointer is not owned.
    auto& entry = m_queue[id];
    if (!entry) entry = std::make_unique<QueuedInvocation>();
    entry->id = id;
    entry->invocation = invocation;
    entry->reply = reply;
}

size_t Q5Thread::queuedInvocationCount() const
{
    Q5AutoLock guard(m_queueLock);
    return m_queue.size();
}

std::unique_ptr<Q5Invocation> Q5Thread::queuedInvocation(uint32_t id) const
{
    Q5AutoLock guard(m_queueLock);
    const auto found = m_queue.find(id);
    if (found == m_queue.end()) return nullptr;
    return std::make_unique<Q5Invocation>(found->second->invocation);
}

Q5String Q5Thread::toString() const
{
    Q5String text;
    text.format(L"\"%@\"(%u)", &m_name, m_threadId.load());
    return text;
}

void Q5Thread::onStarting() { }

void Q5Thread::onStarted() { }

void Q5Thread::onStop() { }

void Q5Thread::onFinished() { }

void Q5Thread::onTerminated() { }

int Q5Thread::priorityValue(uint32_t level, uint32_t boost)
{
    // Levels 0, 1-49, 50-98 and 99 upward pick columns 0 to 3. The constructor's level 50 with
    // boost 0 gives THREAD_PRIORITY_NORMAL; boost 1 lifts it to THREAD_PRIORITY_HIGHEST. Other
    // boosts count as none.
    const int column = level == 0 ? 0 : level < 50 ? 1 : level < 99 ? 2 : 3;
    static const int boosted[4] = {
        THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL};
    static const int normal[4]
        = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL};
    return boost == 1 ? boosted[column] : normal[column];
}

void Q5Thread::setState(int32_t state)
{
    Q5AutoLock guard(m_stateLock);
    m_state.store(state);
}

void Q5Thread::postLifecycle(const Q5String& name)
{
    Q5NotificationCenter::defaultCenter().postNotification(Q5Notification(name, this, 0));
}

bool Q5Thread::isRunning() const
{
    // The state covers the time before the new thread has stored its id, and the id covers the
    // rest until exitThread clears it, leaving no gap between them.
    return m_state.load() == Starting || m_threadId.load() != 0;
}

void Q5Thread::stop()
{
    // onStop runs on the caller's thread, and since Starting counts as running it can come before
    // main has begun.
    if (isRunning()) onStop();
}

void Q5Thread::setPriority(uint32_t level, uint32_t boost)
{
    m_priorityLevel = level;
    m_priorityBoost = boost;
    if (m_handle && isRunning()) SetThreadPriority(static_cast<HANDLE>(m_handle), priorityValue(level, boost));
}

bool Q5Thread::run(bool waitUntilStarted)
{
    // A handle left from an earlier run that was never waited for.
    if (m_handle && !isRunning()) joinThread();
    // beginStart sets Starting before the thread exists, so a failed step must put Idle back or
    // isRunning would stay true.
    if (!invokeSafely(q5Step(&Q5Thread::beginStart))) {
        setState(Idle);
        return false;
    }
    unsigned int id = 0;
    const uintptr_t handle = _beginthreadex(nullptr, m_stackSize, &Q5Thread::threadProc, this, 0, &id);
    const DWORD error = GetLastError();
    if (handle == 0) {
        std::printf("Q5Thread::run Failed %s(%d)\n", m_name.toNarrow().c_str(), static_cast<int>(error));
        setState(Idle);
        return false;
    }
    m_osThreadId.store(id);
    m_handle = reinterpret_cast<void*>(handle);
    // Running is set after onStarted and the Started notification, so both are over by then. If
    // either fails, exitThread sets Idle, which ends the loop too.
    if (waitUntilStarted) {
        while (m_state.load() == Starting) SwitchToThread();
    }
    return true;
}

void Q5Thread::wait()
{
    if (!m_handle) return;
    while (isRunning()) Sleep(10);
    joinThread();
}

// The thread's last steps (onTerminated, the Terminated notification) run
// after isRunning turned false; joining here keeps the object alive for them.
void Q5Thread::joinThread()
{
    HANDLE handle = static_cast<HANDLE>(m_handle);
    if (!handle) return;
    // When the thread itself gets here, as from onTerminated, waiting on its own handle would
    // never end. The handle stays open for a later join or the destructor.
    if (m_osThreadId.load() == GetCurrentThreadId()) return;
    WaitForSingleObject(handle, INFINITE);
    CloseHandle(handle);
    m_handle = nullptr;
}

unsigned __stdcall Q5Thread::threadProc(void* argument) noexcept
{
    Q5Thread* thread = static_cast<Q5Thread*>(argument);
    // runThread is skipped when enterThread fails, but exitThread is attempted either way, so a
    // failed main still leads to the cleanup.
    if (thread->invokeSafely(q5Step(&Q5Thread::enterThread))) thread->invokeSafely(q5Step(&Q5Thread::runThread));
    thread->invokeSafely(q5Step(&Q5Thread::exitThread));
    return 0;
}

void Q5Thread::beginStart()
{
    setState(Starting);
    onStarting();
    postLifecycle(q5ThreadStartingNotification());
}

void Q5Thread::enterThread()
{
    m_osThreadId.store(GetCurrentThreadId());
    m_threadId.store(GetCurrentThreadId());
    m_manager->registerThread(this);
    SetThreadPriority(GetCurrentThread(), priorityValue(m_priorityLevel, m_priorityBoost));
}

void Q5Thread::runThread()
{
    onStarted();
    postLifecycle(q5ThreadStartedNotification());
    setState(Running);
    main();
    setState(Finishing);
    onFinished();
    postLifecycle(q5ThreadFinishedNotification());
}

void Q5Thread::exitThread()
{
    // isRunning stays true through m_threadId until the thread has left the manager's list, even
    // though the state is Idle already.
    setState(Idle);
    m_manager->unregisterThread(this);
    m_threadId.store(0);
    onTerminated();
    postLifecycle(q5ThreadTerminatedNotification());
}

Q5ThreadManager::Q5ThreadManager(const Q5String& name) : m_name(name) { }

Q5ThreadManager::~Q5ThreadManager() { }

Q5ThreadManager* Q5ThreadManager::defaultManager()
{
    static Q5ThreadManager s_manager(Q5String(L"DefaultManager"));
    return &s_manager;
}

void Q5ThreadManager::registerThread(Q5Thread* thread)
{
    Q5AutoLock guard(m_lock);
    m_threads.push_back(thread);
    Q5NotificationCenter::defaultCenter().postNotification(
        Q5Notification(q5ThreadRegisteredNotification(), this, reinterpret_cast<uintptr_t>(thread)));
}

void Q5ThreadManager::unregisterThread(Q5Thread* thread)
{
    Q5AutoLock guard(m_lock);
    m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), thread), m_threads.end());
    Q5NotificationCenter::defaultCenter().postNotification(
        Q5Notification(q5ThreadUnregisteredNotification(), this, reinterpret_cast<uintptr_t>(thread)));
}

std::vector<Q5Thread*> Q5ThreadManager::threads() const
{
    Q5AutoLock guard(m_lock);
    // The copy holds bare pointers, so a thread in it may end or be destroyed after the lock is
    // released.
    return m_threads;
}

Q5String Q5ThreadManager::toString() const
{
    Q5AutoLock guard(m_lock);
    Q5String text;
    text.format(L"\"%@\"={ ", &m_name);
    for (size_t i = 0; i < m_threads.size(); ++i) {
        if (i != 0) text.append(L", ", 2);
        // Inserts the thread's own toString text, so a thread named A with id 12 appears as
        // ["A"(12)].
        text.appendFormat(L"[%@]", m_threads[i]);
    }
    text.append(L" }", 2);
    return text;
}

}  // namespace Kestro
