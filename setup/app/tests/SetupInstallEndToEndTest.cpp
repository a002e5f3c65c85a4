// Setup.exe installing the fixture client for real, from a distribution
// folder laid down by this build: what it leaves on the machine (registry in
// both views, install tree, Windows Installer log, services), what the
// programs it started saw (command lines, environment), the upgrade over an
// installed client, the faults a user can meet, and the interactive install.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "setup/app/tests/QuietInstallTree.h"
#include "setup/app/tests/SetupDriver.h"
#include "setup/install/tests/ZnxWriter.h"
#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/standins/StandinLog.h"
#include "tests/standins/SystemTools.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

using distribution::pathExists;
using testkit::RegistryView;

constexpr const wchar_t* kFamily = L"SOFTWARE\\TAVRO";
constexpr const wchar_t* kOptions = L"SOFTWARE\\TAVRO.QEN";
constexpr const wchar_t* kQuotaKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
constexpr const wchar_t* kBrowserEmulation =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\MAIN\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr const wchar_t* kProductIdVariable = L"Q5Client.E2617D652788A473";
constexpr const wchar_t* kProgramKindVariable = L"Q5Client.3DEB7456519697EC";

// The upper-cased file name of a recorded program ("NETSH" for netsh.exe).
std::wstring programOf(const standin::Run& run) {
  std::wstring line = run.commandLine;
  std::wstring program = line.substr(0, line.size() - standin::argumentsOf(line).size());
  program.erase(std::remove(program.begin(), program.end(), L'"'), program.end());
  while (!program.empty() && program.back() == L' ') program.pop_back();
  program = program.substr(program.find_last_of(L'\\') + 1);
  if (const size_t dot = program.rfind(L'.'); dot != std::wstring::npos) program.resize(dot);
  std::transform(program.begin(), program.end(), program.begin(), ::towupper);
  return program;
}

class SetupEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testkit::makeScratchDir(L"setup-e2e-" + std::to_wstring(counter_++));
    log_ = root_ + L"\\standin.log";
    resetMachine();
  }
  // Nothing of the product on the machine, an empty log, and the installer
  // policy as an administrator may have left it: Setup must put back exactly
  // this.
  void resetMachine() {
    distribution::removeInstalledClient();
    ::DeleteFileW(L"C:\\escaped.txt");
    ::DeleteFileW(log_.c_str());
    const DWORD off = 0;
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, distribution::kInstallerPolicyKey, L"AlwaysInstallElevated",
                              REG_DWORD, &off, sizeof off, RegistryView::Wow64);
  }
  void TearDown() override { distribution::removeInstalledClient(); }

  std::wstring makeDistribution(distribution::Options options = {}) {
    options.folder = root_ + L"\\dist";
    options.buildBin = testkit::binDir();
    std::wstring error;
    EXPECT_TRUE(distribution::assemble(options, error)) << std::string(error.begin(), error.end());
    return options.folder;
  }

  std::vector<std::wstring> environment(std::vector<std::wstring> extra = {}) const {
    extra.push_back(L"KESTRO_STANDIN_LOG=" + log_);
    return extra;
  }

  std::vector<standin::Run> runsOf(const std::wstring& program) const {
    std::vector<standin::Run> result;
    for (const auto& run : standin::readLog(log_))
      if (programOf(run) == program) result.push_back(run);
    return result;
  }
  // Setup starts the client and goes on: its run is recorded a moment later.
  void waitForRunOf(const std::wstring& program) const {
    const testkit::Deadline deadline("client run recorded", 10000);
    while (runsOf(program).empty() && !deadline.passed()) ::Sleep(100);
    if (!runsOf(program).empty()) deadline.met();
  }
  std::vector<std::wstring> argumentsOf(const std::wstring& program) const {
    std::vector<std::wstring> result;
    for (const auto& run : runsOf(program)) result.push_back(standin::argumentsOf(run.commandLine));
    return result;
  }

  // A quiet Setup that stops at an error alert: the alert shows (quiet or
  // not), OK ends Setup with 1.
  void expectQuietFailure(const std::wstring& dist, const std::wstring& heading, const std::wstring& name) {
    SetupProcess setup(dist + L"\\Setup.exe", L"/quiet", environment());
    ASSERT_TRUE(setup.started());
    HWND alert = findAlert(heading, 180000);
    ASSERT_NE(alert, nullptr) << "no alert \"" << std::string(heading.begin(), heading.end()) << "\"";
    screenshot(alert, L"e2e_alert_" + name);
    testkit::clickButton(alert, kAlertOk);
    EXPECT_EQ(setup.wait(120000), 1u);
    expectNothingRecorded();
  }

  // What a failed installation must leave: no family values, nothing
  // outside the install folder, the policy as it was.
  void expectNothingRecorded() {
    EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"Path", RegistryView::Wow32).has_value());
    EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, kOptions, L"Path", RegistryView::Wow32).has_value());
    EXPECT_FALSE(pathExists(L"C:\\escaped.txt"));
    expectPolicyRestored();
  }

  static void expectPolicyRestored() {
    EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, distribution::kInstallerPolicyKey, L"AlwaysInstallElevated",
                                    RegistryView::Wow64),
              0u);
    EXPECT_FALSE(testkit::readRegDword(HKEY_CURRENT_USER, distribution::kInstallerPolicyKey, L"AlwaysInstallElevated",
                                       RegistryView::Wow64)
                     .has_value());
  }

  // Language, welcome, licence (accepted), folder (the default), confirmation.
  static void walkToTheInstallation() {
    acceptLanguageSelector();
    HWND welcome = findPage(englishText(TextId::WizardWelcome));
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(leave(welcome, IDOK));
    HWND licence = findPage(englishText(TextId::EndUserLicenseAgreement));
    ASSERT_NE(licence, nullptr);
    clickItem(licence, 1043);
    ASSERT_TRUE(leave(licence, IDOK));  // once the accepted licence has enabled Next
    HWND folder = findPage(englishText(TextId::SelectInstallationFolder));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(itemText(folder, 1001), kRoot);
    ASSERT_TRUE(leave(folder, IDOK));
    HWND confirm = findPage(englishText(TextId::ConfirmInstallation));
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(leave(confirm, IDOK));
  }

  std::wstring root_, log_;
  static inline int counter_ = 0;
};

TEST_F(SetupEndToEnd, QuietInstallThenUpgrade) {
  const std::wstring dist = makeDistribution();
  const testkit::RunResult first = distribution::runSetup(dist, L"/quiet", environment());
  ASSERT_TRUE(first.started);
  ASSERT_FALSE(first.timedOut);
  EXPECT_EQ(first.exitCode, 0u);

  // The family values, in the 32-bit view where the family keeps them.
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"Path", RegistryView::Wow32), kRoot);
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kOptions, L"Path", RegistryView::Wow32), kRoot);
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"Date", RegistryView::Wow32),
            std::wstring(L"20250813"));
  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, kFamily, L"ProgramTypes", RegistryView::Wow32), 0x1000u);
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersionCode", RegistryView::Wow32),
            std::wstring(distribution::kFixtureProductCode));
  EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, kOptions, L"Path", RegistryView::Wow64).has_value());
  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, L"Software\\TAVRO\\TAVRO_Launcher\\UI", L"LANGUAGE",
                                  RegistryView::Wow32),
            0u);
  // Quiet: no completion page, so its choices are not stored.
  EXPECT_FALSE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kOptions, L"Setup.Options.StartApp", RegistryView::Wow32));

  // System settings the client relies on, each in the view it is read from.
  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, kBrowserEmulation, L"q5client.exe", RegistryView::Wow64), 11001u);
  for (RegistryView view : {RegistryView::Wow32, RegistryView::Wow64}) {
    EXPECT_GE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kQuotaKey, L"GDIProcessHandleQuota", view).value_or(0), 32768u);
    EXPECT_GE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kQuotaKey, L"USERProcessHandleQuota", view).value_or(0),
              16384u);
    EXPECT_GE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kQuotaKey, L"USERPostMessageLimit", view).value_or(0), 32768u);
  }
  const auto exclusions = testkit::readRegMultiString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH", L"ExclusionList",
                                                      RegistryView::Wow64);
  ASSERT_TRUE(exclusions.has_value());
  for (const wchar_t* program : {L"Q5Client.exe", L"Q5HDPservice.exe", L"StreamingService.exe"})
    EXPECT_NE(std::find(exclusions->begin(), exclusions->end(), program), exclusions->end()) << program;

  // The tree: the package's files, the Windows Installer log, the archives;
  // the scratch folder is gone.
  for (const wchar_t* file : {L"Client\\Q5Client.exe", L"Client\\service\\Q5HDPservice.exe", L"Install\\Uninstall.exe",
                              L"Install\\Cleaner.exe", L"Install\\Install.log", L"Client\\profile\\look\\look.ini",
                              L"Client\\profile\\look\\icons\\readme.txt", L"Client\\config\\client.ini"})
    EXPECT_TRUE(pathExists(kRoot + L"\\" + file)) << std::string(file, file + wcslen(file));
  EXPECT_FALSE(pathExists(kScratch));

  // The player service is installed and running; the client is not started.
  EXPECT_EQ(distribution::serviceState(distribution::kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(argumentsOf(L"Q5HDPSERVICE"), (std::vector<std::wstring>{L"install", L"start"}));
  EXPECT_TRUE(runsOf(L"Q5CLIENT").empty());
  EXPECT_EQ(argumentsOf(L"MDNSRESPONDER"), std::vector<std::wstring>{L"-install"});

  // The runtimes from the scratch folder, the firewall and the folder rights.
  const auto x64 = runsOf(L"VCREDIST_X64");
  ASSERT_EQ(x64.size(), 2u);
  EXPECT_EQ(x64[0].commandLine, L"\"" + kScratch + L"\\Varlo\\vcredist_v142\\vcredist_x64.exe\" /quiet /norestart");
  EXPECT_EQ(runsOf(L"VCREDIST_X86").size(), 2u);
  for (const auto& run : runsOf(L"NETSH")) EXPECT_EQ(run.program, standin::systemTool(L"netsh.exe"));
  const auto netsh = argumentsOf(L"NETSH");
  EXPECT_NE(std::find(netsh.begin(), netsh.end(),
                      L"advfirewall firewall add rule name=\"Q5Client\" dir=in action=allow program=\"" + kRoot +
                          L"\\Client\\Q5Client.exe\" enable=yes"),
            netsh.end());
  EXPECT_EQ(argumentsOf(L"ICACLS"),
            (std::vector<std::wstring>{L"\"" + kRoot + L"\" /T /Q /remove Everyone",
                                       L"\"" + kRoot + L"\" /T /Q /grant \"Authenticated Users\":(OI)(CI)F"}));
  // Every program Setup starts sees the product environment.
  for (const auto& run : standin::readLog(log_)) {
    EXPECT_EQ(run.environment.count(kProductIdVariable) ? run.environment.at(kProductIdVariable) : L"", L"52")
        << std::string(run.commandLine.begin(), run.commandLine.end());
    EXPECT_EQ(run.environment.count(kProgramKindVariable) ? run.environment.at(kProgramKindVariable) : L"", L"7");
  }
  expectPolicyRestored();

  // An older client on record: the second run upgrades it in place.
  testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersion", REG_SZ, L"QEN_6.7.0(67012)",
                            sizeof(L"QEN_6.7.0(67012)"), RegistryView::Wow32);
  ::DeleteFileW(log_.c_str());
  testkit::RunResult second;
  std::atomic<bool> finished{false};
  std::thread run([&] {
    second = distribution::runSetup(dist, L"/quiet", environment());
    finished = true;
  });
  // Quiet: the progress page runs but never shows.
  bool shown = false;
  while (!finished) {
    shown = shown || testkit::findWindow({.className = L"#32770", .childId = 1013, .visibleOnly = true}, 1) != nullptr;
    ::Sleep(50);
  }
  run.join();
  EXPECT_FALSE(shown);
  EXPECT_EQ(second.exitCode, 0u);
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"VarloVersion", RegistryView::Wow32),
            std::wstring(L"QEN_6.8.0(68052)"));
  EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"Path", RegistryView::Wow32), kRoot);
  EXPECT_EQ(distribution::serviceState(distribution::kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));
  EXPECT_EQ(argumentsOf(L"Q5HDPSERVICE"), (std::vector<std::wstring>{L"install", L"start"}));
  EXPECT_FALSE(pathExists(kScratch));
  expectPolicyRestored();
}

TEST_F(SetupEndToEnd, DamagedPackagesStopWithTheUnpackAlert) {
  struct Case {
    const wchar_t* name;
    void (*write)(std::ostream&);
  };
  const Case cases[] = {
      {L"traversal",
       [](std::ostream& out) {
         znxtest::ZnxWriter writer(out, 2, true);
         writer.file(L"QEN.msi", "package");
         writer.file(L"..\\..\\..\\escaped.txt", "outside the install folder");
       }},
      {L"truncated",
       [](std::ostream& out) {
         znxtest::ZnxWriter writer(out, 3, true);
         writer.file(L"QEN.msi", znxtest::sampleContent(100000, 7));
       }},
      {L"not_a_package", [](std::ostream& out) { out << "this is not a package at all"; }},
  };
  const std::wstring dist = makeDistribution();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    {
      std::ofstream out((dist + L"\\bin\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
      c.write(out);
    }
    expectQuietFailure(dist, L"Data unpack failed.", c.name);
    EXPECT_TRUE(runsOf(L"NETSH").empty());
    EXPECT_FALSE(pathExists(kRoot + L"\\Client\\Q5Client.exe"));
  }
}

TEST_F(SetupEndToEnd, FailingInstallerPackageShowsItsResult) {
  const std::wstring broken = root_ + L"\\broken.msi";
  std::ofstream(broken.c_str(), std::ios::binary) << "this is no Windows Installer package";
  distribution::Options options;
  options.clientPackage = broken;
  const std::wstring dist = makeDistribution(options);

  SetupProcess setup(dist + L"\\Setup.exe", L"/quiet", environment());
  HWND alert = findDialogWithItemText(100, L"", 180000);
  ASSERT_NE(alert, nullptr);
  const std::wstring heading = itemText(alert, 100);
  screenshot(alert, L"e2e_alert_failing_msi");
  // "Install "<package tag>.msi" failed(<the installer's result>)."
  EXPECT_EQ(heading.rfind(L"Install \"Varlo.msi\" failed(", 0), 0u) << std::string(heading.begin(), heading.end());
  EXPECT_EQ(heading.find(L"failed(0)"), std::wstring::npos);
  testkit::clickButton(alert, kAlertOk);
  EXPECT_EQ(setup.wait(120000), 1u);
  expectNothingRecorded();
  EXPECT_TRUE(runsOf(L"NETSH").empty());
}

TEST_F(SetupEndToEnd, PlayerServiceThatFailsDoesNotFailTheSetup) {
  struct Case {
    const wchar_t* setting;
    DWORD stateAfter;
    size_t minStarts, maxStarts;
  };
  const Case cases[] = {
      // Installed but stopped: " start" again about every 250 ms for five seconds.
      {L"KESTRO_STANDIN_START_EXIT_Q5HDPSERVICE=1064", SERVICE_STOPPED, 5, 40},
      // Not even installed: its state cannot be queried, so Setup goes on at once.
      {L"KESTRO_STANDIN_EXIT_Q5HDPSERVICE=1064", 0, 1, 1},
  };
  const std::wstring dist = makeDistribution();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting, c.setting + wcslen(c.setting)));
    resetMachine();
    const testkit::RunResult run = distribution::runSetup(dist, L"/quiet", environment({c.setting}));
    EXPECT_EQ(run.exitCode, 0u);
    const auto calls = argumentsOf(L"Q5HDPSERVICE");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], L"install");
    const auto starts = static_cast<size_t>(std::count(calls.begin(), calls.end(), L"start"));
    EXPECT_GE(starts, c.minStarts);
    EXPECT_LE(starts, c.maxStarts);
    EXPECT_EQ(distribution::serviceState(distribution::kPlayerService), c.stateAfter);
    EXPECT_EQ(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamily, L"Path", RegistryView::Wow32), kRoot);
    expectPolicyRestored();
  }
}

TEST_F(SetupEndToEnd, MissingRuntimeInstallersArePassedOver) {
  const std::wstring dist = makeDistribution();
  {
    std::string package;
    std::ifstream in((testkit::binDir() + L"\\fixtures\\QEN.msi").c_str(), std::ios::binary);
    package.assign(std::istreambuf_iterator<char>(in), {});
    std::ofstream out((dist + L"\\bin\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
    znxtest::ZnxWriter writer(out, 1, true);
    writer.file(L"QEN.msi", package);
  }
  const testkit::RunResult run = distribution::runSetup(dist, L"/quiet", environment());
  EXPECT_EQ(run.exitCode, 0u);
  EXPECT_TRUE(runsOf(L"VCREDIST_X64").empty());
  EXPECT_TRUE(pathExists(kRoot + L"\\Client\\Q5Client.exe"));
  EXPECT_EQ(distribution::serviceState(distribution::kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));
  expectPolicyRestored();
}

TEST_F(SetupEndToEnd, InteractiveInstallWalkedAsAUser) {
  const std::wstring dist = makeDistribution();
  SetupProcess setup(dist + L"\\Setup.exe", L"", environment());
  ASSERT_NO_FATAL_FAILURE(walkToTheInstallation());

  HWND progress = findPage(L"Installing Varlo", 60000);
  ASSERT_NE(progress, nullptr);
  // Its buttons are there but lead nowhere while the installation runs.
  EXPECT_FALSE(isItemEnabled(progress, IDCANCEL));
  EXPECT_FALSE(isItemEnabled(progress, IDOK));
  ::Sleep(400);
  screenshot(progress, L"e2e_page_progress");

  HWND complete = findPage(englishText(TextId::InstallationComplete), 180000);
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(isItemChecked(complete, 1040));
  screenshot(complete, L"e2e_page_complete");
  // The user leaves Bonjour out and starts the client.
  clickItem(complete, 1041);
  EXPECT_TRUE(leave(complete, IDOK));
  EXPECT_EQ(setup.wait(60000), 0u);

  EXPECT_EQ(testkit::readRegDword(HKEY_LOCAL_MACHINE, kOptions, L"Setup.Options.StartApp", RegistryView::Wow32), 1u);
  EXPECT_EQ(
      testkit::readRegDword(HKEY_LOCAL_MACHINE, kOptions, L"Setup.Options.StartServiceBonjour", RegistryView::Wow32),
      0u);
  EXPECT_TRUE(runsOf(L"MDNSRESPONDER").empty());
  // The client was started, without arguments.
  waitForRunOf(L"Q5CLIENT");
  EXPECT_EQ(argumentsOf(L"Q5CLIENT"), std::vector<std::wstring>{L""});
  EXPECT_EQ(distribution::serviceState(distribution::kPlayerService), static_cast<DWORD>(SERVICE_RUNNING));
  expectPolicyRestored();
}

// A runtime installer that asks for a restart (exit code 3010).
TEST_F(SetupEndToEnd, RestartAskedForByARuntimeInstaller) {
  const std::wstring dist = makeDistribution();
  const std::wstring restart = L"KESTRO_STANDIN_EXIT_VCREDIST_X64=3010";

  // Quiet: no question, no restart, no client.
  const testkit::RunResult quiet = distribution::runSetup(dist, L"/quiet", environment({restart}));
  EXPECT_EQ(quiet.exitCode, 0u);
  EXPECT_TRUE(runsOf(L"Q5CLIENT").empty());

  // Interactive: the client cannot be chosen on the completion page, and the
  // restart question follows it; Cancel there starts the client as chosen.
  resetMachine();
  SetupProcess setup(dist + L"\\Setup.exe", L"", environment({restart}));
  ASSERT_NO_FATAL_FAILURE(walkToTheInstallation());
  HWND complete = findPage(englishText(TextId::InstallationComplete), 180000);
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(isItemChecked(complete, 1040));
  EXPECT_FALSE(isItemEnabled(complete, 1040));
  EXPECT_TRUE(leave(complete, IDOK));
  HWND question = findAlert(L"Varlo installation is complete.\nDo you want to restart?", 30000);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(itemText(question, 101), std::wstring(L"You must restart your computer before using the software."));
  screenshot(question, L"e2e_alert_restart");
  testkit::clickButton(question, kAlertOk + 1);  // Cancel
  EXPECT_EQ(setup.wait(60000), 0u);
  waitForRunOf(L"Q5CLIENT");
  EXPECT_EQ(argumentsOf(L"Q5CLIENT"), std::vector<std::wstring>{L""});
}

// "Restart" on the restart question, in Setup with its test seams (the
// restart reaches a recording stand-in, never the system): Windows is asked
// with the shutdown privilege enabled; when it accepts, the client is not
// started; when it refuses, Setup goes on as after Cancel and starts it.
TEST_F(SetupEndToEnd, RestartIsAskedForWithTheShutdownPrivilegeAndARefusalStartsTheClient) {
  const std::wstring dist = makeDistribution();
  ASSERT_TRUE(::CopyFileW(testkit::programPath(L"SetupSeams.exe").c_str(), (dist + L"\\Setup.exe").c_str(), FALSE));
  const std::wstring restartLog = root_ + L"\\restart.log";
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "restart accepted" : "restart refused");
    resetMachine();
    ::DeleteFileW(restartLog.c_str());
    SetupProcess setup(dist + L"\\Setup.exe", L"",
                       environment({L"KESTRO_STANDIN_EXIT_VCREDIST_X64=3010",
                                    std::wstring(L"KESTRO_SETUP_TEST_RESTART=") + (accepted ? L"accept" : L"refuse"),
                                    L"KESTRO_SETUP_TEST_RESTART_LOG=" + restartLog}));
    walkToTheInstallation();
    HWND complete = findPage(englishText(TextId::InstallationComplete), 180000);
    ASSERT_NE(complete, nullptr);
    testkit::clickButton(complete, IDOK);
    HWND question = findAlert(L"Varlo installation is complete.\nDo you want to restart?", 30000);
    ASSERT_NE(question, nullptr);
    testkit::clickButton(question, kAlertOk);  // Restart
    EXPECT_EQ(setup.wait(60000), 0u);

    std::ifstream log(restartLog.c_str());
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, std::string("privilege=1 machine=0 message=0 timeout=2 force=1 reboot=1 reason=80030002 result=") +
                        (accepted ? "1" : "0"));
    EXPECT_FALSE(std::getline(log, line)) << "asked more than once";
    if (accepted) {
      EXPECT_TRUE(runsOf(L"Q5CLIENT").empty());
    } else {
      waitForRunOf(L"Q5CLIENT");
      EXPECT_EQ(argumentsOf(L"Q5CLIENT"), std::vector<std::wstring>{L""});
    }
    expectPolicyRestored();
  }
}

}  // namespace
}  // namespace setuptest
