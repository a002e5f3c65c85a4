// A test program that ends in the middle of its run with status 0, as a
// library that calls ExitProcess would end it: its first test leaves the
// process, the second never runs. tools/wine-run must fail it all the same.
#include <gtest/gtest.h>

#include <windows.h>

TEST(EndsMidRun, LeavesTheProcess) { ExitProcess(0); }

TEST(EndsMidRun, NeverRuns) { SUCCEED(); }
