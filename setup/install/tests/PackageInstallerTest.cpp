// The install worker and package installer on a fixture distribution: the
// client's real Windows Installer package (built with wixl from stand-ins),
// stand-in runtime installers, and the recording stand-ins for netsh and
// icacls in the system folder, observed through a test listener that also
// runs the progress bar arithmetic.
#include "setup/install/InstallProgress.h"
#include "setup/install/InstallWorker.h"
#include "setup/install/MsiSession.h"
#include "setup/install/tests/ZnxWriter.h"

#include "Kestro/vq7/services/Services.h"
#include "tests/standins/StandinLog.h"
#include "tests/standins/SystemTools.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

using namespace Kestro;

namespace {

// Has to equal the product code inside the fixture package: it is used to remove the product
// between tests and is compared with the code that the installation writes.
constexpr wchar_t kProductCode[] = L"{6B0E2D3A-52C7-4E1B-9F0A-5A1E7C0D5201}";
constexpr wchar_t kPlayerService[] = L"Q5Client.Service.HDPlayer";

// Opens the key in the 32-bit view and creates it if it is absent. Returns null on failure, which
// both callers check; on success the caller must close the key.
HKEY familyKey(const wchar_t* path)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    return key;
}

// A value that does not exist is no error, so this can be used for cleaning up at any time. The
// key itself is created on the way and stays.
void deleteFamilyValue(const wchar_t* path, const wchar_t* name)
{
    if (HKEY key = familyKey(path)) {
        RegDeleteValueW(key, name);
        RegCloseKey(key);
    }
}

void writeFamilyDword(const wchar_t* path, const wchar_t* name, DWORD value)
{
    if (HKEY key = familyKey(path)) {
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
}

// The progress page's side of the reports, without a window: events in
// order, and the bar as the page would move it.
class RecordingListener : public InstallWorkerListener {
public:
    // The number given to add is the stage's share of the bar, in steps of 5 units: 2 steps move
    // it by 10 and 4 steps by 20. Reports given 0 steps are recorded without moving it.
    void onCopyPreviousData() override { add(L"copy previous", 2); }
    void onUnpackPackages() override { add(L"unpack", 4); }
    void onInstallSucceeded() override { add(L"succeeded", 0); }
    void onError(int32_t kind) override { add(L"error " + std::to_wstring(kind), 0); }
    void onStopPreviousPrograms() override { add(L"stop programs", 2); }
    void onInstallPrerequisites(int32_t index) override { add(L"prerequisite " + std::to_wstring(index), 4); }
    void onPackageInstallationStart(const wchar_t* name) override { add(L"package " + std::wstring(name), 2); }
    void onPackageInstallationMsiRemoveForReinstall() override
    {
        // Selects the phase before any of its ticks arrive. A removal may fill at most 100 units
        // from where the bar stands, so that room is left for the installation after it.
        progress.beginRemove();
        add(L"msi remove", 0);
    }
    void onPackageInstallationMsiInstall() override
    {
        progress.beginInstall();
        add(L"msi install", 0);
    }
    void onProgressRange(int32_t start, uint32_t total) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++ranges;
        rangeTotal = total;
        // Each announced range is counted by itself, so ticks of an earlier phase are not held
        // against the new total.
        reportedDone = 0;
        progress.reset(start, total);
    }
    void setProgressWeight(int32_t weight) override { progress.setWeight(weight); }
    // One action data message counts for as many ticks as the weight set last.
    void onProgressWeighted() override { ticks(progress.weight()); }
    void onProgress(int32_t count) override { ticks(count); }
    void onStatusText(const wchar_t* text) override { add(L"status " + std::wstring(text), 0); }
    void onInitializeProgram() override
    {
        add(L"initialize program", 0);
        // Taken only after add has returned: add locks the same mutex, and a std::mutex must not
        // be locked twice by one thread.
        std::lock_guard<std::mutex> lock(mutex);
        bar = InstallProgress::kRange;
    }
    void onInstallFailed(int32_t kind, const wchar_t* tag, int32_t code) override
    {
        // The tag may be null, and building a string from a null pointer is undefined, so a dash
        // takes its place.
        add(L"failed " + std::to_wstring(kind) + L" " + (tag ? tag : L"-") + L" " + std::to_wstring(code), 0);
    }
    void onRestartRequired() override { add(L"restart", 0); }

    // Guards the event list, the bar and the counters while the worker's thread reports. The tests
    // read them without it, which works because runWorker returns only after the thread has ended.
    std::mutex mutex;
    std::vector<std::wstring> events;
    InstallProgress progress;
    int32_t bar = 0;
    // Every bar position the installer's ticks led to, as the arithmetic
    // returned it: nothing here bounds it.
    std::vector<int32_t> tickPositions;
    // The installer's ticks against the total it announced, as reported.
    uint32_t rangeTotal = 0;
    // Signed and 64 bits wide: a backward phase reports negative ticks, and the sum may drop below
    // 0.
    int64_t reportedDone = 0;
    int64_t mostReportedBeyondTotal = 0;
    int ranges = 0;
    int tickReports = 0;

private:
    // In the first full installation the stages add up to 20 for unpacking, 10 for stopping
    // programs, 5 times 20 for the prerequisites and 10 for the package. The bar stands at 140
    // when the installer begins, and its ticks have the remaining 360 units to fill.
    void add(const std::wstring& event, int32_t steps)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        bar = InstallProgress::advance(bar, steps);
    }
    void ticks(int32_t count)
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++tickReports;
        reportedDone += count;
        // With a total of 1000 and 1100 ticks reported this keeps 100. The figure is only printed,
        // since overshooting is tolerated as long as the bar stays in range.
        mostReportedBeyondTotal = std::max(mostReportedBeyondTotal, reportedDone - static_cast<int64_t>(rangeTotal));
        // The arithmetic asks for the bar only when it needs the base of a new phase. The lambda
        // runs while the mutex is held, so it must read bar directly and not lock again.
        const int32_t position = progress.addTicks(count, [this] { return bar; });
        if (position == -1) return;  // nothing to move
        tickPositions.push_back(position);
        bar = position;
    }
};

// The boxes that would have been shown. Global, because the box function is a plain function
// pointer without a context.
std::vector<std::wstring> g_boxes;
int WINAPI recordBox(HWND, LPCWSTR text, LPCWSTR caption, UINT, WORD)
{
    g_boxes.push_back(std::wstring(caption) + L": " + text);
    return IDOK;
}

// Gives each test its own folder tree, a machine without the fixture product and a function table
// that is real except for the message box. The tests change the machine's registry, services and
// installed products, so cleaning runs both before and after each one: a run that was cut short
// leaves traces that TearDown never saw.
class PackageInstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        currentProduct.set(52, 7);
        // The counter keeps the folders of tests in one process apart.
        root_ = testkit::makeScratchDir(L"package-installer-" + std::to_wstring(counter_++));
        log_ = root_ + L"\\standin.log";
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", log_.c_str());
        // Stops the test if a recorder is not in place, because the worker would then change the
        // real firewall rules and folder rights of the machine.
        for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"})
            ASSERT_EQ(standin::recorderMissingFor(tool, testkit::programPath(L"standin_recorder.exe")), "");
        // The spaces in the path are wanted: they show whether the command lines built from it are
        // quoted properly.
        target_ = root_ + L"\\Program Files\\Varlo Client";
        scratch_ = target_ + L"\\Install\\6.8.0(QEN68052)";
        // Creates the missing folders above the scratch folder too, which CreateDirectoryW would
        // not do.
        SHCreateDirectoryExW(nullptr, scratch_.c_str(), nullptr);
        // Error boxes of the Windows Installer would wait for a user.
        table_ = msiFunctions();
        // Only this entry of the copy is replaced; the other calls still reach the real msi.dll.
        table_.messageBox = recordBox;
        // Hands out the address of a member, so TearDown has to put the previous table back before
        // the fixture is destroyed.
        previousTable_ = setMsiFunctionsForTesting(&table_);
        g_boxes.clear();
        // Runs after the table is set, so a box caused by the removal is recorded instead of
        // blocking.
        removeInstalledProduct();
        deleteFamilyValue(L"SOFTWARE\\TAVRO", L"Path");
        deleteFamilyValue(L"SOFTWARE\\TAVRO", L"Date");
        deleteFamilyValue(L"SOFTWARE\\TAVRO.QEN", L"Path");
        programInstruction = std::make_shared<ProgramInstructionQen>(52);
        // The same folder that the worker is given as its target in runWorker.
        programInstruction->setInstallFolder(target_);
    }

    void TearDown() override
    {
        // Comes before the table is restored, so the removal cannot open a real message box.
        removeInstalledProduct();
        for (const wchar_t* name : {L"Path", L"Date", L"ProgramTypes"}) deleteFamilyValue(L"SOFTWARE\\TAVRO", name);
        deleteFamilyValue(L"SOFTWARE\\TAVRO.QEN", L"Path");
        programInstruction.reset();
        setMsiFunctionsForTesting(previousTable_);
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", nullptr);
    }

    // The result is ignored on purpose: at the start of a test the product is usually not
    // installed, and the call then merely reports an unknown product. The session object has to
    // live across the call, since its lifetime is what keeps the installer's own interface off.
    static void removeInstalledProduct()
    {
        MsiSession session;  // no internal UI, boxes recorded
        if (msiFunctions().configureProductEx)
            msiFunctions().configureProductEx(
                kProductCode, INSTALLLEVEL_MAXIMUM, INSTALLSTATE_ABSENT, L"REBOOT=\"ReallySuppress\"");
    }

    // "<root>\dist\bin\Varlo.znx" holding the package and the runtimes.
    std::wstring makeDistribution(const std::string& msi, bool withRuntimes)
    {
        const std::wstring dist = root_ + L"\\dist";
        SHCreateDirectoryExW(nullptr, (dist + L"\\bin").c_str(), nullptr);
        const std::string runtime = testkit::readFile(testkit::binDir() + L"\\fixtures\\vcredist_x64.exe");
        std::ofstream out((dist + L"\\bin\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
        // The second argument agrees with the number of entries written below: the package alone,
        // or the package and four runtimes.
        znxtest::ZnxWriter writer(out, withRuntimes ? 5 : 1, true);
        writer.file(L"QEN.msi", msi);
        if (withRuntimes)
            for (const wchar_t* name : {L"vcredist_v142\\vcredist_x64.exe", L"vcredist_v142\\vcredist_x86.exe",
                     L"vcredist_v80\\vcredist_x64.exe", L"vcredist_v80\\vcredist_x86.exe"})
                writer.file(name, runtime);
        return dist;
    }

    static std::string fixturePackage() { return testkit::readFile(testkit::binDir() + L"\\fixtures\\QEN.msi"); }

    // Runs one complete installation and returns when it is over. Listener and setup folder are
    // set before the thread starts, as the worker reports from its first step on. The product and
    // the build date are the same for all tests.
    void runWorker(const std::wstring& dist, RecordingListener& listener, const std::wstring& scratch)
    {
        InstallWorkerThread thread(
            L"InstallWorkerThread", L"", target_.c_str(), 0x10000, scratch.c_str(), currentProduct, L"20250813");
        thread.setListener(&listener);
        thread.setSetupFolderForTesting(dist);
        // A fatal assertion leaves only this helper; the calling test goes on and then fails on
        // its empty event list.
        ASSERT_TRUE(thread.run());
        thread.wait();
    }

    // The recorded runs of one program (by file name), as their arguments.
    std::vector<std::wstring> argumentsOf(const std::wstring& fileName) const
    {
        std::vector<std::wstring> result;
        for (const auto& run : standin::readLog(log_)) {
            // Cuts the arguments off the end of the command line, leaving the program part. A file
            // name that appears only among the arguments therefore does not count as a run.
            std::wstring program
                = run.commandLine.substr(0, run.commandLine.size() - standin::argumentsOf(run.commandLine).size());
            // Accepts the name behind a backslash, quoted or not, and also a bare name at the very
            // start, as in a program started without a path.
            if (program.find(L"\\" + fileName) != std::wstring::npos || program.rfind(fileName, 0) == 0)
                result.push_back(standin::argumentsOf(run.commandLine));
        }
        return result;
    }

    // Every run of the tool was the system folder's copy, started by its
    // full path (a copy elsewhere would not be the system's tool).
    void expectSystemTool(const wchar_t* tool) const
    {
        const std::wstring path = standin::systemTool(tool);
        size_t fromSystem = 0;
        for (const auto& run : standin::readLog(log_)) {
            if (run.program != path) continue;
            ++fromSystem;
            // The command line has to start with the quoted full path and a space. Checking
            // run.program alone would not show how the tool was started.
            EXPECT_EQ(run.commandLine.rfind(L"\"" + path + L"\" ", 0), 0u)
                << std::string(run.commandLine.begin(), run.commandLine.end());
        }
        // argumentsOf counts runs of that name from any folder. If another copy had been started,
        // its count would be higher than the number of runs from the system folder.
        EXPECT_EQ(fromSystem, argumentsOf(tool).size()) << std::string(path.begin(), path.end());
    }

    std::wstring root_, log_, target_, scratch_;
    MsiFunctions table_ = {};
    const MsiFunctions* previousTable_ = nullptr;
    // Static, because GoogleTest creates a new fixture object for every test.
    static inline int counter_ = 0;
};

void expectWithinTheBar(const std::vector<int32_t>& positions)
{
    for (const int32_t position : positions) {
        EXPECT_GE(position, 0);
        EXPECT_LE(position, InstallProgress::kRange);
    }
}

// Status texts come from the installer while it works, so their number and wording are not fixed.
// Removing them leaves a sequence that can be compared exactly.
std::vector<std::wstring> withoutStatus(const std::vector<std::wstring>& events)
{
    std::vector<std::wstring> result;
    for (const auto& event : events)
        if (event.rfind(L"status ", 0) != 0) result.push_back(event);
    return result;
}

}  // namespace

TEST_F(PackageInstallerTest, InstallsTheFixtureDistributionThenUpgradesIt)
{
    // A bit that is already set before the installation. Afterwards the value must be 4097, which
    // is 0x1001: the old 0x1 is kept and 0x1000 has been added.
    writeFamilyDword(L"SOFTWARE\\TAVRO", L"ProgramTypes", 0x1);
    // A player service of an earlier installation is stopped and deleted.
    ASSERT_EQ(
        testkit::runProgram(L"\"" + testkit::programPath(L"standin_service.exe") + L"\" install " + kPlayerService)
            .exitCode,
        0u);
    ASSERT_EQ(testkit::runProgram(L"\"" + testkit::programPath(L"standin_service.exe") + L"\" start " + kPlayerService)
                  .exitCode,
        0u);
    // The service must really be running here, or its absence after the installation would not
    // show that a running service is stopped first.
    ASSERT_EQ(vq7::win32::service_state(kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));

    const std::wstring dist = makeDistribution(fixturePackage(), true);
    RecordingListener listener;
    runWorker(dist, listener, scratch_);

    // There is no "copy previous", as the worker was given an empty previous folder, and no "msi
    // remove", as no product was installed.
    EXPECT_EQ(withoutStatus(listener.events),
        (std::vector<std::wstring> {L"unpack", L"stop programs", L"prerequisite 0", L"prerequisite 1",
            L"prerequisite 2", L"prerequisite 3", L"prerequisite 4", L"package QEN", L"msi install",
            L"initialize program", L"succeeded"}));
    // Wine sends few progress records and may overshoot: every position the
    // installer's ticks lead to stays within the bar's range.
    std::printf("installer progress: %d resets, %d tick reports, at most %lld ticks beyond the total, "
                "%zu bar positions\n",
        listener.ranges, listener.tickReports, static_cast<long long>(listener.mostReportedBeyondTotal),
        listener.tickPositions.size());
    // At least one announced range shows that the installer's progress messages reached the
    // listener at all. Without it the range check below could pass on an empty list.
    EXPECT_GE(listener.ranges, 1);
    expectWithinTheBar(listener.tickPositions);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_FALSE(vq7::win32::service_exists(kPlayerService));

    // The package's content, unpacked and installed.
    EXPECT_EQ(testkit::readFile(scratch_ + L"\\Varlo\\QEN.msi"), fixturePackage());
    for (const wchar_t* file : {L"Client\\Q5Client.exe", L"Client\\Q5ConfTool.exe", L"Client\\Q5Client.dat",
             L"Client\\service\\Q5HDPservice.exe", L"Client\\service\\mDNSResponder.exe", L"Client\\data\\strings.txt",
             L"Install\\Uninstall.exe", L"Install\\Cleaner.exe"})
        EXPECT_TRUE(testkit::pathExists(target_ + L"\\" + file)) << file;

    // The family values, in the 32-bit view only.
    using testkit::RegistryView;
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path"), target_);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO.QEN", L"Path"), target_);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Date"), std::wstring(L"20250813"));
    EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"ProgramTypes"), 4097u);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersionCode"),
        std::wstring(kProductCode));
    EXPECT_EQ(
        testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO.QEN", L"Path", RegistryView::Wow64), std::nullopt);

    // Runtime installers, firewall rules and folder rights, as the tools saw them.
    const std::wstring runtimes = scratch_ + L"\\Varlo\\";
    EXPECT_EQ(argumentsOf(L"vcredist_x64.exe").size(), 2u);
    const auto x64 = argumentsOf(L"vcredist_x64.exe");
    const auto x86 = argumentsOf(L"vcredist_x86.exe");
    // Fatal, because the lines below index both lists up to their second element.
    ASSERT_EQ(x64.size(), 2u);
    ASSERT_EQ(x86.size(), 2u);
    EXPECT_EQ(x64[0], L"/quiet /norestart");
    EXPECT_EQ(x86[0], L"/quiet /norestart");
    // The second run is the v80 runtime, which takes other switches. The start and the inner
    // command are checked separately, so the folder named after /T: is left out of the comparison.
    EXPECT_EQ(x64[1].rfind(L"/q:a /T:\"", 0), 0u) << x64[1];
    EXPECT_NE(x64[1].find(L"/c:\"msiexec /i vcredist.msi /qn /norestart\""), std::wstring::npos) << x64[1];
    std::vector<std::wstring> programs;
    for (const auto& run : standin::readLog(log_)) programs.push_back(run.commandLine);
    const std::vector<std::wstring> order
        = {runtimes + L"vcredist_v142\\vcredist_x64.exe", runtimes + L"vcredist_v142\\vcredist_x86.exe",
            runtimes + L"vcredist_v80\\vcredist_x64.exe", runtimes + L"vcredist_v80\\vcredist_x86.exe"};
    size_t found = 0;
    // Moves on only when a line starts with the next expected installer. Other programs may run in
    // between, but one out of order leaves the count short. The size check comes first, so that
    // order is not indexed past its end.
    for (const auto& line : programs)
        if (found < order.size() && line.rfind(L"\"" + order[found] + L"\"", 0) == 0) ++found;
    EXPECT_EQ(found, order.size()) << "runtime installers not run in order from the scratch folder";

    const auto netsh = argumentsOf(L"netsh.exe");
    const auto count = [&](const std::wstring& prefix) {
        return std::count_if(netsh.begin(), netsh.end(), [&](const auto& a) { return a.rfind(prefix, 0) == 0; });
    };
    // 30 deletions in all. This counts by the beginning of the arguments, while the lambda after
    // it looks for one complete argument string.
    EXPECT_EQ(count(L"advfirewall firewall delete rule"), 2 * (3 + 11) + 2);
    EXPECT_EQ(count(L"advfirewall firewall add rule"), 4);
    const auto has = [&](const std::wstring& arguments) {
        return std::find(netsh.begin(), netsh.end(), arguments) != netsh.end();
    };
    EXPECT_TRUE(has(L"advfirewall firewall delete rule name=\"Q5HDPservice\""));
    EXPECT_TRUE(has(L"advfirewall firewall delete rule name=\"Bonjour\""));
    EXPECT_TRUE(has(L"advfirewall firewall delete rule name=\"service\\Q5HDPservice\""));
    EXPECT_TRUE(has(L"advfirewall firewall delete rule name=\"Q5Client.Service.Administration\""));
    EXPECT_TRUE(has(L"advfirewall firewall add rule name=\"Q5Client\" dir=in action=allow program=\"" + target_
        + L"\\Client\\Q5Client.exe\" enable=yes"));
    EXPECT_TRUE(has(L"advfirewall firewall add rule name=\"Q5Client.Service.HDPlayer\" dir=in action=allow "
                    L"program=\""
        + target_ + L"\\Client\\service\\Q5HDPservice.exe\" enable=yes"));
    // Compares the whole list, so the order counts as well: the entry for Everyone is removed
    // first, then Authenticated Users get full access, inherited by files (OI) and subfolders
    // (CI). /T applies both to the existing tree.
    EXPECT_EQ(argumentsOf(L"icacls.exe"),
        (std::vector<std::wstring> {L"\"" + target_ + L"\" /T /Q /remove Everyone",
            L"\"" + target_ + L"\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F"}));
    expectSystemTool(L"netsh.exe");
    expectSystemTool(L"icacls.exe");

    // The installed player service program installs and starts its service.
    const std::wstring player = L"\"" + target_ + L"\\Client\\service\\Q5HDPservice.exe\"";
    // Also prepares the second run: the service started here is the one that must be gone
    // afterwards.
    EXPECT_EQ(testkit::runProgram(player + L" install").exitCode, 0u);
    EXPECT_EQ(testkit::runProgram(player + L" start").exitCode, 0u);
    EXPECT_EQ(vq7::win32::service_state(kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));

    // A second run over the installed product removes it first (its player
    // service goes too) and installs it again.
    RecordingListener again;
    runWorker(dist, again, scratch_);
    // Differs from the first list only by "msi remove" ahead of "msi install": the first
    // installation stored its product code, which is now found.
    EXPECT_EQ(withoutStatus(again.events),
        (std::vector<std::wstring> {L"unpack", L"stop programs", L"prerequisite 0", L"prerequisite 1",
            L"prerequisite 2", L"prerequisite 3", L"prerequisite 4", L"package QEN", L"msi remove", L"msi install",
            L"initialize program", L"succeeded"}));
    expectWithinTheBar(again.tickPositions);
    EXPECT_FALSE(vq7::win32::service_exists(kPlayerService));
    EXPECT_TRUE(testkit::pathExists(target_ + L"\\Client\\Q5Client.exe"));
    // Installing again leaves the value at 4097: a bit that is already set is not added a second
    // time.
    EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"ProgramTypes"), 4097u);

    // Removal takes the package's own values away.
    removeInstalledProduct();
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersionCode"), std::nullopt);
}

// The archive is intact and only the package in it is unusable, so unpacking succeeds and the
// failure comes from Windows Installer.
TEST_F(PackageInstallerTest, FailingPackageIsReportedWithItsResultAndRecordsNothing)
{
    RecordingListener listener;
    runWorker(makeDistribution("this is no Windows Installer package", true), listener, scratch_);
    const auto events = withoutStatus(listener.events);
    ASSERT_FALSE(events.empty());
    std::printf("failing package: %ls; %zu installer boxes\n", events.back().c_str(), g_boxes.size());
    // Only the beginning is compared, since the code at the end is the installer's own. The next
    // check requires that it is not 0, which would read as success.
    EXPECT_EQ(events.back().rfind(L"failed 5 QEN ", 0), 0u) << events.back();
    EXPECT_NE(events.back(), L"failed 5 QEN 0");
    EXPECT_EQ(std::count(events.begin(), events.end(), L"succeeded"), 0);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO.QEN", L"Path"), std::nullopt);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path"), std::nullopt);
    // No firewall call at all: the rules are not touched when the package did not install.
    EXPECT_TRUE(argumentsOf(L"netsh.exe").empty());
}

TEST_F(PackageInstallerTest, DamagedPackageOrMissingScratchFolderStopsBeforeInstalling)
{
    const std::wstring dist = root_ + L"\\dist";
    SHCreateDirectoryExW(nullptr, (dist + L"\\bin").c_str(), nullptr);
    {
        // The inner block closes the file, so the archive is complete on disk before the worker
        // opens it.
        std::ofstream out((dist + L"\\bin\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
        znxtest::ZnxWriter writer(out, 2);
        writer.file(L"QEN.msi", "first");
        // A name that climbs out of the folder it is unpacked to. Entries go below scratch\Varlo,
        // so two levels up would be the Install folder, which is the first place checked below;
        // the scratch folder itself is the second.
        writer.file(L"..\\..\\escaped.txt", "outside");
    }
    RecordingListener damaged;
    runWorker(dist, damaged, scratch_);
    // The whole list is compared, status texts included: nothing may follow the error, not even
    // the stopping of programs.
    EXPECT_EQ(damaged.events, (std::vector<std::wstring> {L"unpack", L"error 7"}));
    EXPECT_FALSE(testkit::pathExists(target_ + L"\\Install\\escaped.txt"));
    EXPECT_FALSE(testkit::pathExists(scratch_ + L"\\escaped.txt"));

    RecordingListener missing;
    // The worker must report the missing folder as error 1 instead of creating it.
    runWorker(dist, missing, root_ + L"\\no such folder");
    EXPECT_EQ(missing.events, (std::vector<std::wstring> {L"unpack", L"error 1"}));
    // Covers both runs above, which share one log: neither of them started a tool or a runtime
    // installer.
    EXPECT_TRUE(standin::readLog(log_).empty());
}

TEST_F(PackageInstallerTest, MissingRuntimeInstallersArePassedOver)
{
    RecordingListener listener;
    // The archive holds the package alone. The absent runtimes must not end the installation, so
    // the last event is still "succeeded" and the target folder is recorded in the registry.
    runWorker(makeDistribution(fixturePackage(), false), listener, scratch_);
    const auto events = withoutStatus(listener.events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), L"succeeded");
    EXPECT_TRUE(argumentsOf(L"vcredist_x64.exe").empty());
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path"), target_);
}
