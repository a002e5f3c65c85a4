#include "setup/install/ParkedThreads.h"

#include <mutex>
#include <thread>

namespace Kestro {

ParkedThreads& ParkedThreads::shared()
{
    // Never destroyed: at the program's end its threads may still be parked
    // on its lock, and the system ends them with the process.
    static ParkedThreads* const threads = new ParkedThreads;
    return *threads;
}

std::optional<ParkedThreads::Ticket> ParkedThreads::run(std::function<void()> job)
{
    try {
        std::unique_lock<vq7::win32::slim_mutex> lock(m_mutex);
        if (m_parked.empty()) {
            // Made room for first, so that nothing can fail once it runs.
            m_parked.reserve(m_threads.size() + 1);
            m_threads.push_back(std::make_unique<Thread>());
            try {
                std::thread(&ParkedThreads::park, this, m_threads.size() - 1).detach();
            } catch (...) {
                m_threads.pop_back();
                return std::nullopt;
            }
            m_parked.push_back(m_threads.size() - 1);
        }
        const size_t index = m_parked.back();
        m_parked.pop_back();
        Thread& thread = *m_threads[index];
        thread.job = std::move(job);
        const Ticket ticket(index, ++thread.handed);
        thread.wake.notify_one();
        return ticket;
    } catch (...) {
        // Out of memory: the job was not handed out.
        return std::nullopt;
    }
}

void ParkedThreads::wait(const Ticket& ticket)
{
    std::unique_lock<vq7::win32::slim_mutex> lock(m_mutex);
    Thread& thread = *m_threads[ticket.m_thread];
    m_done.wait(lock, [&] { return thread.done >= ticket.m_job; });
}

size_t ParkedThreads::started() const
{
    std::lock_guard<vq7::win32::slim_mutex> lock(m_mutex);
    return m_threads.size();
}

// A thread entry: nothing may leave it.
void ParkedThreads::park(size_t index)
{
    std::unique_lock<vq7::win32::slim_mutex> lock(m_mutex);
    Thread& thread = *m_threads[index];
    for (;;) {
        thread.wake.wait(lock, [&] { return thread.done < thread.handed; });
        std::function<void()> job = std::move(thread.job);
        thread.job = nullptr;
        lock.unlock();
        try {
            job();
        } catch (...) {
            // The job's owner learns of its failure its own way.
        }
        job = nullptr;
        lock.lock();
        ++thread.done;
        // Room was made when the thread was added.
        m_parked.push_back(index);
        m_done.notify_all();
    }
}

}  // namespace Kestro
