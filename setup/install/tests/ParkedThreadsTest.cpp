// The parked threads the package reader borrows: a job runs on a thread of
// the set and is waited for, a returned thread takes the next job instead of
// a new one starting, jobs at the same time get threads of their own, and a
// job that throws leaves its thread serving.
#include "setup/install/ParkedThreads.h"

#include <gtest/gtest.h>

#include <windows.h>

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

TEST(ParkedThreads, JobsAtTheSameTimeRunOnThreadsOfTheirOwnAndAThrowingJobLeavesItsThreadServing)
{
    ParkedThreads& threads = ParkedThreads::shared();
    // Each job waits until all have started: on threads of their own they
    // all get there, on a shared one they would wait forever.
    constexpr int kJobs = 4;
    std::atomic<int> arrived {0};
    std::vector<ParkedThreads::Ticket> tickets;
    for (int job = 0; job < kJobs; ++job) {
        const std::optional<ParkedThreads::Ticket> ticket = threads.run([&] {
            ++arrived;
            const ULONGLONG end = GetTickCount64() + 10000;
            while (arrived.load() < kJobs && GetTickCount64() < end) Sleep(1);
            throw std::runtime_error("a job that fails");
        });
        ASSERT_TRUE(ticket);
        tickets.push_back(*ticket);
    }
    for (const ParkedThreads::Ticket& ticket : tickets) threads.wait(ticket);
    EXPECT_EQ(arrived.load(), kJobs);

    const size_t started = threads.started();
    tickets.clear();
    std::atomic<int> ran {0};
    for (int job = 0; job < kJobs; ++job) {
        const std::optional<ParkedThreads::Ticket> ticket = threads.run([&] { ++ran; });
        ASSERT_TRUE(ticket);
        tickets.push_back(*ticket);
    }
    for (const ParkedThreads::Ticket& ticket : tickets) threads.wait(ticket);
    EXPECT_EQ(ran.load(), kJobs);
    EXPECT_EQ(threads.started(), started) << "the threads whose jobs threw should have taken the new ones";
}
