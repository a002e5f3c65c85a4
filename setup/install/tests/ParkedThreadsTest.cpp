// The parked threads the package reader borrows: a job runs on a thread of
// the set and is waited for, a returned thread takes the next job instead of
// a new one starting, jobs at the same time get threads of their own, and a
// job that throws leaves its thread serving.
#include "setup/install/ParkedThreads.h"
#include "tests/testkit/WaitMargins.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <vector>

using namespace Kestro;

TEST(ParkedThreads, AReturnedThreadTakesTheNextJobAndWaitingWaitsForTheJob)
{
    ParkedThreads& threads = ParkedThreads::shared();
    std::set<DWORD> ran;
    for (int round = 0; round < 5; ++round) {
        DWORD id = 0;
        bool finished = false;
        const std::optional<ParkedThreads::Ticket> ticket = threads.run([&] {
            Sleep(20);
            id = GetCurrentThreadId();
            finished = true;
        });
        ASSERT_TRUE(ticket);
        threads.wait(*ticket);
        EXPECT_TRUE(finished) << "wait returned before the job did";
        EXPECT_NE(id, GetCurrentThreadId());
        ran.insert(id);
    }
    EXPECT_EQ(ran.size(), 1u) << "one job after another should have kept to one thread";
}

namespace {

// The run of the test below that last ran a job on the thread: marks the
// threads of its first jobs, whatever ran on them before.
thread_local int t_run = 0;

}  // namespace

TEST(ParkedThreads, JobsAtTheSameTimeRunOnThreadsOfTheirOwnAndAThrowingJobLeavesItsThreadServing)
{
    ParkedThreads& threads = ParkedThreads::shared();
    static int runs = 0;
    const int run = ++runs;
    // Each job waits until all have arrived: on threads of their own they
    // all get there; run one after another, the first waits out its time.
    constexpr int kJobs = 4;
    std::atomic<int> arrived {0};
    std::atomic<bool> waitedOut {false};
    DWORD ran[kJobs] = {};
    std::vector<ParkedThreads::Ticket> tickets;
    // The jobs use this frame: every one handed out is waited for before a
    // check may leave it.
    bool handedOut = true;
    for (int job = 0; job < kJobs && handedOut; ++job) {
        const std::optional<ParkedThreads::Ticket> ticket = threads.run([&, job] {
            ran[job] = GetCurrentThreadId();
            t_run = run;
            ++arrived;
            const testkit::Deadline deadline("every job arrived", 10000);
            while (arrived.load() < kJobs)
                if (deadline.passed()) {
                    waitedOut = true;
                    break;
                } else {
                    Sleep(1);
                }
            if (!waitedOut) deadline.met();
            throw std::runtime_error("a job that fails");
        });
        handedOut = ticket.has_value();
        if (ticket) tickets.push_back(*ticket);
    }
    for (const ParkedThreads::Ticket& ticket : tickets) threads.wait(ticket);
    ASSERT_TRUE(handedOut) << "no thread for job " << tickets.size();
    EXPECT_FALSE(waitedOut.load()) << "a job waited out its time before every job had arrived";
    EXPECT_EQ(std::set<DWORD>(ran, ran + kJobs).size(), size_t {kJobs}) << "jobs at the same time shared a thread";
    EXPECT_EQ(std::count(ran, ran + kJobs, GetCurrentThreadId()), 0) << "a job ran on the thread that handed it out";

    // The threads whose jobs threw park again and take the next jobs before
    // any other: a returned thread is the first handed out.
    tickets.clear();
    int marks[kJobs] = {};
    for (int job = 0; job < kJobs && handedOut; ++job) {
        const std::optional<ParkedThreads::Ticket> ticket = threads.run([&, job] { marks[job] = t_run; });
        handedOut = ticket.has_value();
        if (ticket) tickets.push_back(*ticket);
    }
    for (const ParkedThreads::Ticket& ticket : tickets) threads.wait(ticket);
    ASSERT_TRUE(handedOut) << "no thread for job " << tickets.size();
    for (int job = 0; job < kJobs; ++job)
        EXPECT_EQ(marks[job], run) << "job " << job << " ran on a thread other than those whose jobs threw";
}
