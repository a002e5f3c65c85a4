// The install worker when memory runs out: the progress page keeps its
// buttons disabled until the worker reports how the installation ended, so
// an exception may not leave the worker unreported.
#include "setup/install/InstallWorker.h"
#include "setup/install/tests/ThreadOutOfMemory.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestro;

namespace {

// Records the reports; the first one starts the running out of memory on the
// worker's thread, and every later one ends it before it allocates.
struct StarvingListener : InstallWorkerListener {
    std::vector<std::wstring> events;
    void record(const wchar_t* what, int32_t kind = -1)
    {
        installtest::endOutOfMemory();
        events.push_back(kind < 0 ? std::wstring(what) : what + std::to_wstring(kind));
    }
    void onUnpackPackages() override
    {
        events.push_back(L"unpack");
        installtest::runOutOfMemory(GetCurrentThreadId());
    }
    void onCopyPreviousData() override { record(L"copy"); }
    void onInstallSucceeded() override { record(L"succeeded"); }
    void onError(int32_t kind) override { record(L"error ", kind); }
    void onStopPreviousPrograms() override { record(L"stop"); }
    void onInstallPrerequisites(int32_t) override { record(L"prereq"); }
    void onPackageInstallationStart(const wchar_t*) override { record(L"start"); }
    void onPackageInstallationMsiRemoveForReinstall() override { record(L"remove"); }
    void onPackageInstallationMsiInstall() override { record(L"install"); }
    void onProgressRange(int32_t, uint32_t) override { record(L"range"); }
    void setProgressWeight(int32_t) override { record(L"weight"); }
    void onProgressWeighted() override { record(L"weighted"); }
    void onProgress(int32_t) override { record(L"progress"); }
    void onStatusText(const wchar_t*) override { record(L"status"); }
    void onInitializeProgram() override { record(L"initialize"); }
    void onInstallFailed(int32_t kind, const wchar_t*, int32_t) override { record(L"failed ", kind); }
    void onRestartRequired() override { record(L"restart"); }
};

}  // namespace

TEST(InstallWorkerMemory, AWorkerOutOfMemoryReportsTheInstallationFailed)
{
    const std::wstring root = testkit::makeScratchDir(L"install-worker-memory");
    const std::wstring target = root + L"\\Varlo";
    const std::wstring scratch = target + L"\\Install\\scratch";
    CreateDirectoryW(target.c_str(), nullptr);
    CreateDirectoryW((target + L"\\Install").c_str(), nullptr);
    CreateDirectoryW(scratch.c_str(), nullptr);
    InstallWorker worker(L"", target.c_str(), 0, scratch.c_str(), OemProduct(52, 7), nullptr);
    worker.setSetupFolderForTesting(root);
    StarvingListener listener;
    worker.setListener(&listener);

    bool succeeded = true;
    bool threw = false;
    try {
        succeeded = worker.run();
    } catch (...) {
        threw = true;
    }
    installtest::endOutOfMemory();
    EXPECT_FALSE(threw) << "the worker let an exception out";
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(listener.events, (std::vector<std::wstring> {L"unpack", L"error 11"}));
}
