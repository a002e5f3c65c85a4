/*
 * Checks the lifetime of process-wide objects. The first test runs a separate probe program and
 * reads its log, since destruction at exit is complete only once a process has ended. The second
 * lets threads of this process race for two singletons and compares the addresses they got.
 */
#include "Kestro/product/BroadcastMessage.h"
#include "Kestro/product/Language.h"

#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> readLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path.c_str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ExitOrder, StaticsSeeInitialStateAndSingletonsDieInReverseOfFirstUse)
{
    const std::wstring dir = testkit::makeScratchDir(L"product_exit_order");
    const std::wstring log = dir + L"\\exit.log";
    const testkit::RunResult run
        = testkit::runProgram(L"\"" + testkit::programPath(L"product_exit_order_probe.exe") + L"\" \"" + log + L"\"");
    ASSERT_TRUE(run.started);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0u);

    // The probe first uses singleton 1, then the message, then the object that checks the message,
    // then singleton 2. Destruction runs backwards, so the message is still alive when checked,
    // and the static built before main goes last.
    const std::vector<std::string> expected = {
        "startup product 0 1 0 language 0 english 1",
        "main returns",
        "destroyed singleton 2",
        "message alive at exit",
        "destroyed singleton 1",
        "destroyed startup static",
    };
    EXPECT_EQ(readLines(log), expected);
}

TEST(ExitOrder, SingletonsAreCreatedOnceAcrossThreads)
{
    std::vector<std::thread> threads;
    // Each thread writes only its own slot and the vector is never resized, so no lock is needed.
    std::vector<const void*> seen(16, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] {
            seen[i] = (i % 2 == 0) ? static_cast<const void*>(&Kestro::AppEnv::clientShutdownMessage())
                                   : static_cast<const void*>(&Kestro::RightToLeft::instance());
        });
    }
    // All slots must be written before they are read below.
    for (std::thread& thread : threads) thread.join();
    std::set<const void*> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_EQ(seen[0], &Kestro::AppEnv::clientShutdownMessage());
    EXPECT_EQ(seen[1], &Kestro::RightToLeft::instance());
}
