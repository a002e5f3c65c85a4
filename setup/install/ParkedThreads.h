// Threads that stay parked between jobs, for the package reader: its reader
// and inflating workers live only as long as one package, and Setup unpacks
// several. Starting a thread under Wine costs a few milliseconds, one thread
// after another, so a pool made afresh for each package spent a tenth of an
// unpacking's time before its first chunk. The threads are started when a
// job first needs them, then park and take the next job.
//
// The set is the process's own and never goes away: its parked threads end
// with the process. A job runs on its thread to its end; nothing it throws
// leaves it. Any thread may hand out jobs and wait for them.
#pragma once

#include "Kestro/vq7/system/SlimSync.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kestro {

class ParkedThreads {
public:
    static ParkedThreads& shared();

    // A job handed out; wait() returns once the job has returned.
    class Ticket {
    private:
        friend class ParkedThreads;
        Ticket(size_t thread, uint64_t job) : m_thread(thread), m_job(job) { }
        size_t m_thread = 0;
        uint64_t m_job = 0;
    };

    // Runs job on a parked thread, starting one when none is parked. Empty
    // when no thread could be started: the job has not run then.
    std::optional<Ticket> run(std::function<void()> job);
    void wait(const Ticket& ticket);

    // How many threads the set has started so far.
    size_t started() const;

    ParkedThreads(const ParkedThreads&) = delete;
    ParkedThreads& operator=(const ParkedThreads&) = delete;

private:
    ParkedThreads() = default;

    struct Thread {
        std::function<void()> job;
        uint64_t handed = 0;  // jobs handed to it so far
        uint64_t done = 0;    // and returned
        vq7::win32::slim_condition wake;
    };

    void park(size_t index);

    mutable vq7::win32::slim_mutex m_mutex;
    vq7::win32::slim_condition m_done;
    std::vector<std::unique_ptr<Thread>> m_threads;
    std::vector<size_t> m_parked;
};

}  // namespace Kestro
