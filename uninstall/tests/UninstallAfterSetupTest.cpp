// Uninstall on a machine where the real Setup installed the fixture client:
// run directly, through Setup's hand-off and through the wizard's Remove
// choice, each must reach the same end state.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <thread>

#include "setup/install/ProcessLookup.h"
#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/standins/SystemTools.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"
#include "uninstall/tests/InstalledClient.h"

namespace uninstall_test {
namespace {

using distribution::kQuietInstallFolder;
using testkit::RegistryView;

const std::wstring kRoot = kQuietInstallFolder;
constexpr int kAlertButton1 = 103;

HWND findWindowWithText(const wchar_t* title, const wchar_t* childText, DWORD timeoutMs) {
  return testkit::findWindow({.title = title, .childText = childText, .visibleOnly = true}, timeoutMs);
}

// Holds one fresh installation per test. A failed ASSERT in SetUp skips the test body, but
// TearDown still runs and clears what had been installed by then.
class UninstallAfterSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Checked before anything is installed: if the system folder held the real tools, Setup and
    // Uninstall would change the firewall, file permissions and installed products of the test
    // machine.
    for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe", L"msiexec.exe"})
      ASSERT_EQ(standin::recorderMissingFor(tool, testkit::programPath(L"standin_recorder.exe")), "");
    // An earlier run that broke off may have left a client behind; Setup has to start without one
    // to make a fresh installation.
    distribution::removeInstalledClient();
    client_.scratch = testkit::makeScratchDir(L"uninstall-after-setup-" + std::to_wstring(counter_++));
    client_.logs = client_.scratch + L"\\logs";
    ::CreateDirectoryW(client_.logs.c_str(), nullptr);
    client_.installPath = kRoot;
    client_.uninstallExe = kRoot + L"\\Install\\Uninstall.exe";

    distribution::Options options;
    // One path goes to both variables: assemble() fills options.folder, and the decoy copies and
    // later Setup runs find the same place through dist_.
    options.folder = dist_ = client_.scratch + L"\\dist";
    options.buildBin = testkit::binDir();
    std::wstring error;
    ASSERT_TRUE(distribution::assemble(options, error));
    // Copies of the tools where a program that started them by bare name
    // would find them first (its own folder, which users may write to):
    // they must never run.
    for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"})
      ASSERT_TRUE(copyProgram(L"standin_recorder.exe", dist_ + L"\\" + tool));
    // Setup gets a log of its own. Were its tool runs recorded in client_.logs, they would mix
    // with those of the removal, where expectRemoved demands exactly one msiexec run.
    const auto setup = distribution::runSetup(dist_, L"/quiet", {L"KESTRO_STANDIN_LOG=" + setupLog()});
    ASSERT_EQ(setup.exitCode, 0u) << "the quiet install this test starts from failed";
    // The removal has to meet a live service, otherwise its disappearance in expectRemoved would
    // prove little.
    ASSERT_EQ(distribution::serviceState(kHdpService), static_cast<DWORD>(SERVICE_RUNNING));
    // These copies can only follow the install, since Setup is what creates the Install folder
    // under kRoot.
    for (const std::wstring& folder : {kRoot + L"\\Install", dist_ + L"\\bin"})
      for (const wchar_t* tool : {L"netsh.exe", L"msiexec.exe"})
        ASSERT_TRUE(copyProgram(L"standin_recorder.exe", folder + L"\\" + tool));
    // Entries of other programs beside ours, which the removal must keep.
    const DWORD keep = 1;
    // This value shares its key with the client's q5client.exe value. expectRemoved wants one gone
    // and the other present, so deleting the whole key would fail the test.
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"keep.exe", REG_DWORD, &keep, sizeof keep,
                              RegistryView::Wow64);
    // Three names go in and only Keep.exe may remain, which shows that the list is edited rather
    // than deleted.
    testkit::writeRegMultiString(HKEY_LOCAL_MACHINE, kFthKey, L"ExclusionList",
                                 {L"Keep.exe", L"Q5Client.exe", L"Q5HDPservice.exe"}, RegistryView::Wow64);
  }
  void TearDown() override {
    // Overwrites the list, so that neither Keep.exe nor the client's names outlive the test on
    // this machine.
    testkit::writeRegMultiString(HKEY_LOCAL_MACHINE, kFthKey, L"ExclusionList", {L"DWM.exe"}, RegistryView::Wow64);
    distribution::removeInstalledClient();
  }

  // The options are appended as they stand, so they need a leading blank: " /quiet /safemode"
  // gives "... 52 7 /quiet /safemode". Each ASSERT on a size guards the [0] after it, but ends
  // only this helper, not the calling test.
  void expectRemoved(const wchar_t* cleanerOptions) {
    const auto stops = client_.runs(L"Q5CLIENT");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].commandLine, L"\"" + kRoot + L"\\Client\\Q5Client.exe\" --stop-all");
    const auto cleaners = client_.runs(L"CLEANER");
    ASSERT_EQ(cleaners.size(), 1u);
    // The comparison is exact, including case: the command line says "install" although
    // uninstallExe is spelled with "Install".
    EXPECT_EQ(cleaners[0].commandLine, L"\"" + kRoot + L"\\install\\Cleaner.exe\" 52 7" + cleanerOptions);
    const auto removals = client_.runs(L"MSIEXEC");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].program, standin::systemTool(L"msiexec.exe"));
    EXPECT_EQ(removals[0].commandLine, msiRemovalCommandLine(distribution::kFixtureProductCode));
    const auto rules = deletedRules(client_.runs(L"NETSH"));
    EXPECT_NE(std::find(rules.begin(), rules.end(), L"Q5Client.Service.HDPlayer"), rules.end());

    // Windows drops a deleted service only once it has stopped and its open handles are closed, so
    // this waits up to 20 seconds instead of looking once.
    EXPECT_TRUE(waitServiceGone(kHdpService, 20000));
    EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, kFamilyKey, RegistryView::Wow32));
    EXPECT_FALSE(testkit::regKeyExists(HKEY_CURRENT_USER, kFamilyKey, RegistryView::Wow32));
    EXPECT_FALSE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"q5client.exe", RegistryView::Wow64));
    EXPECT_TRUE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"keep.exe", RegistryView::Wow64));
    // The result is optional; a missing value compares unequal to the vector, so removing the
    // whole list fails here too.
    EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, kFthKey, L"ExclusionList", RegistryView::Wow64),
              std::vector<std::wstring>{L"Keep.exe"});
    // Kept: the folder and the Uninstall in it; the client's files are the
    // Windows Installer's to remove (a recorder stands in for it here).
    EXPECT_TRUE(pathExists(client_.uninstallExe));
    EXPECT_TRUE(pathExists(kRoot + L"\\Client\\Q5Client.exe"));
  }

  std::wstring setupLog() const { return client_.scratch + L"\\setup.log"; }

  // The runs of a tool (by file name) in a log; each must be the system
  // folder's copy.
  static size_t systemRuns(const std::vector<standin::Run>& runs, const std::wstring& tool) {
    const std::wstring system = standin::systemTool(tool);
    // The leading backslash makes the match cover a whole file name: "\netsh.exe" fits
    // "C:\x\netsh.exe" but not "C:\x\mynetsh.exe".
    const std::wstring suffix = L"\\" + tool;
    size_t count = 0;
    for (const standin::Run& run : runs) {
      const std::wstring& program = run.program;
      // The length is tested first, because the pointer arithmetic would otherwise start before
      // the beginning of a shorter path.
      if (program.size() < suffix.size() ||
          _wcsicmp(program.c_str() + program.size() - suffix.size(), suffix.c_str()) != 0)
        continue;
      // A copy from another folder is reported and left out of the count, so the caller's expected
      // number fails as well.
      EXPECT_EQ(program, system) << "a copy outside the system folder ran";
      if (program == system) ++count;
    }
    return count;
  }

  static void waitForUninstallToEnd() {
    // Setup's exit does not mean the removal is over, so the process is looked up by name every
    // 200 ms for up to two minutes. Another Uninstall.exe running on the machine would prolong the
    // wait.
    const testkit::Deadline deadline("Uninstall ended", 120000);
    while (Kestro::findProcessByName(L"Uninstall.exe", nullptr) && !deadline.passed()) ::Sleep(200);
    // The loop also ends when time runs out, so a second lookup decides whether the deadline
    // counts as met.
    if (!Kestro::findProcessByName(L"Uninstall.exe", nullptr)) deadline.met();
  }

  InstalledClient client_;
  std::wstring dist_;
  // Static, because the test framework builds a new fixture object for each test; a plain member
  // would give every scratch folder the number 0.
  static inline int counter_ = 0;
};

TEST_F(UninstallAfterSetup, QuietAllRemovesWhatSetupInstalled) {
  const auto run = testkit::runProgram(L"\"" + client_.uninstallExe + L"\" /quiet /all", 120000, client_.environment());
  EXPECT_EQ(run.exitCode, 0u);
  expectRemoved(L" /quiet /all /safemode");
}

// netsh.exe and icacls.exe lie beside Setup.exe, msiexec.exe and netsh.exe
// beside the installed Uninstall.exe: the programs start the system's tools.
TEST_F(UninstallAfterSetup, ToolsBesideTheProgramsNeverRunInPlaceOfTheSystemOnes) {
  // This log was written by the install in SetUp, when the decoys already lay beside Setup.exe.
  const auto setupRuns = standin::readLog(setupLog());
  EXPECT_GE(systemRuns(setupRuns, L"netsh.exe"), 1u);
  EXPECT_EQ(systemRuns(setupRuns, L"icacls.exe"), 2u);

  const auto run = testkit::runProgram(L"\"" + client_.uninstallExe + L"\" /quiet /all", 120000, client_.environment());
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_EQ(systemRuns(client_.runs(L"MSIEXEC"), L"msiexec.exe"), 1u);
  EXPECT_GE(systemRuns(client_.runs(L"NETSH"), L"netsh.exe"), 1u);
}

TEST_F(UninstallAfterSetup, QuietLeavesTheUserDataToTheCleanersChoice) {
  // Without /all the cleaner's command line carries no /all either.
  const auto run = testkit::runProgram(L"\"" + client_.uninstallExe + L"\" /quiet", 120000, client_.environment());
  EXPECT_EQ(run.exitCode, 0u);
  expectRemoved(L" /quiet /safemode");
}

TEST_F(UninstallAfterSetup, SetupHandsTheRemovalToTheInstalledUninstall) {
  // Setup gets the removal's environment here, so that the runs of the Uninstall it starts are
  // logged where expectRemoved reads. The exit code checked next is Setup's own.
  const auto setup = distribution::runSetup(dist_, L"/REMOVEALL /quiet", client_.environment(), 60000);
  EXPECT_EQ(setup.exitCode, 0u);
  waitForUninstallToEnd();
  expectRemoved(L" /quiet /all /safemode");
}

TEST_F(UninstallAfterSetup, WizardRemoveChoiceRunsTheUninstallBesideSetup) {
  testkit::RunResult setup;
  // runSetup blocks until Setup ends, so it needs its own thread while this one clicks through the
  // pages. The result may be read only after join().
  std::thread run([&] { setup = distribution::runSetup(dist_, L"", client_.environment(), 180000); });

  // Both dialogs have the standard dialog class, so a control id tells them apart: 1038 for this
  // one, 2062 for the welcome page.
  HWND selector = testkit::findWindow({.className = L"#32770", .childId = 1038, .visibleOnly = true}, 20000);
  ASSERT_NE(selector, nullptr);
  testkit::clickButton(selector, IDOK);
  // The same version is installed: the welcome page offers Repair and Remove.
  HWND welcome = testkit::findWindow({.className = L"#32770", .childId = 2062, .visibleOnly = true}, 20000);
  ASSERT_NE(welcome, nullptr);
  ::SendMessageW(::GetDlgItem(welcome, 2062), BM_CLICK, 0, 0);
  testkit::pumpMessages(300);
  testkit::clickButton(welcome, IDOK);

  HWND confirm = findWindowWithText(L"Uninstall Varlo", L"Are you sure you want to uninstall this product?", 30000);
  ASSERT_NE(confirm, nullptr);
  testkit::clickButton(confirm, kAlertButton1);
  // The removal itself runs between the confirmation and this page, hence the longer wait.
  HWND complete = findWindowWithText(L"Varlo", L"Uninstallation Complete", 90000);
  ASSERT_NE(complete, nullptr);
  testkit::pumpMessages(400);
  testkit::captureWindowToPng(complete, testkit::screenshotDir() + L"\\uninstall_after_setup_complete.png");
  testkit::clickButton(complete, IDOK);
  run.join();
  EXPECT_EQ(setup.exitCode, 0u);
  // An interactive removal passes no options, so the cleaner's command line ends after "52 7".
  expectRemoved(L"");
}

}  // namespace
}  // namespace uninstall_test
