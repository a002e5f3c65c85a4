// The progress bar arithmetic: stage steps and Windows Installer ticks never
// carry the bar outside 0..500, whatever the installer reports.
#include "setup/install/InstallProgress.h"

#include <gtest/gtest.h>

using namespace Kestro;

TEST(InstallProgress, StageStepsStopAtFull)
{
    EXPECT_EQ(InstallProgress::advance(0, 4), 20);
    EXPECT_EQ(InstallProgress::advance(490, 4), 500);
    EXPECT_EQ(InstallProgress::advance(500, 1), 500);
}

TEST(InstallProgress, TicksWithoutATotalDoNotMoveTheBar)
{
    InstallProgress progress;
    EXPECT_EQ(progress.addTicks(50, [] { return 100; }), -1);
    progress.reset(0, 0);
    EXPECT_EQ(progress.addTicks(50, [] { return 100; }), -1);
}

TEST(InstallProgress, InstallPhaseFillsFromWhereTheBarStandsAndNeverPassesFull)
{
    InstallProgress progress;
    int barReads = 0;
    auto bar = [&] {
        ++barReads;
        return 100;
    };
    progress.beginInstall();
    progress.reset(0, 1000);
    EXPECT_EQ(progress.addTicks(500, bar), 300);  // 100 + 500 * 400 / 1000
    EXPECT_EQ(progress.addTicks(0, bar), -1);
    EXPECT_EQ(progress.addTicks(1, bar), -1);  // 300.4 rounds to the same position: not posted again
    EXPECT_EQ(progress.addTicks(499, bar), 500);
    // Wine overshoots the total it announced: the bar stays full.
    EXPECT_EQ(progress.addTicks(4000, bar), -1);
    EXPECT_EQ(barReads, 1);  // the base is taken once per phase
    // A backward phase sends negative ticks: the bar goes back, not below its base.
    EXPECT_EQ(progress.addTicks(-600, bar), 260);
    EXPECT_EQ(progress.addTicks(-100000, bar), 100);
}

TEST(InstallProgress, RemovePhaseSpansAtMostOneHundredUnits)
{
    InstallProgress progress;
    progress.beginRemove();
    progress.reset(0, 200);
    EXPECT_EQ(progress.addTicks(100, [] { return 150; }), 200);
    EXPECT_EQ(progress.addTicks(5000, [] { return 0; }), 250);
    // The install phase takes its base from the bar anew.
    progress.beginInstall();
    progress.reset(0, 10);
    EXPECT_EQ(progress.addTicks(5, [] { return 250; }), 375);
    EXPECT_EQ(progress.addTicks(50, [] { return 0; }), 500);
}
