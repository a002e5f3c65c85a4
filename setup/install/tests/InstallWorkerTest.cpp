// The worker's relay between the package installer and the progress page,
// and what it keeps of its arguments.
#include "setup/install/InstallWorker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Each callback appends one string holding its name and its arguments, so a single vector
// comparison checks which calls came, in what order and with what values.
struct Listener : InstallWorkerListener {
    std::vector<std::wstring> events;
    void onCopyPreviousData() override { events.push_back(L"copy"); }
    void onUnpackPackages() override { events.push_back(L"unpack"); }
    void onInstallSucceeded() override { events.push_back(L"succeeded"); }
    void onError(int32_t kind) override { events.push_back(L"error " + std::to_wstring(kind)); }
    void onStopPreviousPrograms() override { events.push_back(L"stop"); }
    void onInstallPrerequisites(int32_t index) override { events.push_back(L"prereq " + std::to_wstring(index)); }
    void onPackageInstallationStart(const wchar_t* name) override { events.push_back(L"start " + std::wstring(name)); }
    void onPackageInstallationMsiRemoveForReinstall() override { events.push_back(L"remove"); }
    void onPackageInstallationMsiInstall() override { events.push_back(L"install"); }
    void onProgressRange(int32_t start, uint32_t total) override
    {
        // The total is unsigned here. A negative total that was merely cast would show up as a
        // huge number: -5 would read 4294967291.
        events.push_back(L"range " + std::to_wstring(start) + L" " + std::to_wstring(total));
    }
    void setProgressWeight(int32_t weight) override { events.push_back(L"weight " + std::to_wstring(weight)); }
    void onProgressWeighted() override { events.push_back(L"weighted"); }
    void onProgress(int32_t ticks) override { events.push_back(L"progress " + std::to_wstring(ticks)); }
    void onStatusText(const wchar_t* text) override { events.push_back(L"status " + std::wstring(text)); }
    void onInitializeProgram() override { events.push_back(L"initialize"); }
    void onInstallFailed(int32_t kind, const wchar_t* tag, int32_t code) override
    {
        events.push_back(L"failed " + std::to_wstring(kind) + L" " + tag + L" " + std::to_wstring(code));
    }
    void onRestartRequired() override { events.push_back(L"restart"); }
};

// Calls the worker's relay methods in a fixed order, which the expected list in the test follows
// entry by entry. Adding or moving a call here means changing that list too.
void relayEverything(InstallWorker& worker)
{
    worker.msiRemoveForReinstall();
    worker.msiInstall();
    worker.msiProgressReset(0, 4000);
    // A negative total has to reach the listener as 0, hence the expected "range 0 0".
    worker.msiProgressReset(0, -5);
    worker.msiTickWeight(-3);
    worker.msiActionData();
    worker.msiProgressTicks(25);
    // Produces no event: "status copying" follows "progress 25" directly in the expected list.
    worker.msiReserved(9);
    worker.msiStatusText(L"copying");
    worker.prerequisiteStepDone(2);
    worker.stoppingPreviousPrograms();
    worker.packageInstallationStarts(L"QEN");
    // Arrives at the listener as onInitializeProgram, recorded as "initialize".
    worker.packageInstalled();
    worker.installationFailed(1, L"Registry:TAVRO:Path", 1);
    worker.restartNeeded();
}

}  // namespace

TEST(InstallWorker, RelaysEveryReportOnlyWhenAListenerIsSet)
{
    // The percent signs are there to break any code that uses a folder as a format string.
    InstallWorker worker(
        L"C:\\old%s", L"C:\\100%\\Varlo", 0x10000, L"C:\\100%\\Varlo\\Install\\x", OemProduct(52, 7), L"2025081399");
    // A relay method that called through a null listener would crash here.
    relayEverything(worker);  // no listener yet: nothing happens

    Listener listener;
    worker.setListener(&listener);
    relayEverything(worker);
    EXPECT_EQ(listener.events,
        (std::vector<std::wstring> {L"remove", L"install", L"range 0 4000", L"range 0 0", L"weight -3", L"weighted",
            L"progress 25", L"status copying", L"prereq 2", L"stop", L"start QEN", L"initialize",
            L"failed 1 Registry:TAVRO:Path 1", L"restart"}));
}

TEST(InstallWorker, KeepsFoldersVerbatimAndTheDateToEightCharacters)
{
    // 403 characters in all, well past MAX_PATH (260), so a fixed path buffer would cut the folder
    // short or overflow.
    const std::wstring longFolder = L"C:\\" + std::wstring(400, L'x');
    // The date has ten characters and only the first eight are kept: "2025081399" becomes
    // "20250813".
    InstallWorker worker(L"C:\\old%s", longFolder.c_str(), 0, L"C:\\100%d", OemProduct(52, 7), L"2025081399");
    EXPECT_EQ(worker.previousFolder(), L"C:\\old%s");
    EXPECT_EQ(worker.targetFolder(), longFolder);
    EXPECT_EQ(worker.scratchFolder(), L"C:\\100%d");
    EXPECT_EQ(worker.buildDate(), L"20250813");
    // A null date is allowed and reads back as an empty string.
    InstallWorker withoutDate(L"", L"C:\\t", 0, L"C:\\s", OemProduct(52, 7), nullptr);
    EXPECT_EQ(withoutDate.buildDate(), L"");
}
