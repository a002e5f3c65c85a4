// /UNINSTALL and /REMOVEALL: Setup hands the request to the installed
// Uninstall.exe (a recording stand-in here) and ends without waiting.
#include <gtest/gtest.h>

#include "setup/app/tests/SetupDriver.h"
#include "tests/standins/StandinLog.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

// A test lays out a fake installation: a folder with the recorder copied in as Uninstall.exe, and
// the registry values that lead Setup to it. Setup then runs, and the recorder's log shows whether
// and how it was called.
class SetupHandOff : public ::testing::Test {
 protected:
  void SetUp() override {
    clearProductRegistry();
    const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    useFolder(L"setup_handoff_" + std::wstring(test, test + strlen(test)));
  }
  // A folder of its own, so that a stand-in of an earlier run that is still
  // ending cannot be in the way.
  void useFolder(const std::wstring& name) {
    folder_ = testkit::makeScratchDir(name);
    ::CreateDirectoryW((folder_ + L"\\Install").c_str(), nullptr);
    // The log moves with the folder, so the number of runs read later belongs to the current case
    // alone.
    log_ = folder_ + L"\\uninstall.log";
  }
  void TearDown() override { clearProductRegistry(); }

  void installStandIn() {
    // A failed copy leaves only this helper; the test goes on and then fails for want of a
    // recorded run.
    ASSERT_TRUE(::CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(),
                            (folder_ + L"\\Install\\Uninstall.exe").c_str(), FALSE));
  }
  void recordFamily(DWORD programTypes, const std::wstring& path) {
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"ProgramTypes", REG_DWORD, &programTypes,
                              sizeof programTypes);
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", REG_SZ, path.c_str(),
                              static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
  }
  DWORD runSetup(const std::wstring& arguments) {
    // The log path is put into Setup's environment, from where the uninstall program it starts
    // inherits it.
    SetupProcess setup(L"Setup.exe", arguments, {L"KESTRO_STANDIN_LOG_UNINSTALL=" + log_});
    return setup.wait();
  }
  // The runs the stand-in recorded, waiting a little for a run that was started.
  std::vector<standin::Run> recordedRuns(DWORD waitMs) {
    const testkit::Deadline deadline("uninstall run recorded", waitMs);
    std::vector<standin::Run> runs = standin::readLog(log_);
    // Setup does not wait for the uninstall, so the log may appear after Setup's exit. When no run
    // is expected, the loop uses up the whole of waitMs.
    while (runs.empty() && !deadline.passed()) {
      ::Sleep(100);
      runs = standin::readLog(log_);
    }
    if (!runs.empty()) deadline.met();
    return runs;
  }

  std::wstring folder_;
  std::wstring log_;
};

TEST_F(SetupHandOff, PassesTheOptionsToTheInstalledUninstall) {
  int index = 0;
  struct Case {
    const wchar_t* arguments;
    const wchar_t* expected;
    // Half the cases store the path with a final backslash; the started program's path must come
    // out the same, without a doubled one.
    bool trailingBackslash;
  } cases[] = {
      {L"/UNINSTALL", L"/setup", false},
      {L"/uninstall /safemode", L"/setup /safemode", true},
      {L"/REMOVEALL /QUIET", L"/setup /quiet /safemode /all", false},
      {L"/removeall /onsentra", L"/setup /all", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments, c.arguments + wcslen(c.arguments)));
    useFolder(L"setup_handoff_options_" + std::to_wstring(++index));
    installStandIn();
    recordFamily(4096, c.trailingBackslash ? folder_ + L"\\" : folder_);
    EXPECT_EQ(runSetup(c.arguments), 0u);
    const std::vector<standin::Run> runs = recordedRuns(10000);
    // Must be an ASSERT, as runs[0] below does not exist in an empty list.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(standin::argumentsOf(runs[0].commandLine), c.expected);
    // rfind with position 0 tests for a prefix: the command line has to begin with the quoted path
    // of the copied program.
    EXPECT_EQ(runs[0].commandLine.rfind(L"\"" + folder_ + L"\\Install\\Uninstall.exe\"", 0), 0u);
  }
}

TEST_F(SetupHandOff, IsMadeBeforeTheGates) {
  installStandIn();
  recordFamily(4096, folder_);
  // This mutex makes the instance gate refuse with exit code 1, so a 0 proves that the hand-off
  // came first.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"Global\\Kestro.QEN.Setup");
  EXPECT_EQ(runSetup(L"/UNINSTALL"), 0u);
  ::CloseHandle(mutex);
  EXPECT_EQ(recordedRuns(10000).size(), 1u);
}

TEST_F(SetupHandOff, RefusedWithoutTheDesktopClientAloneOrItsUninstall) {
  // Each case spoils one condition and keeps the others valid, so a refusal can be traced to it.
  // The first stores 4097, the client's bit 4096 plus one more.
  struct Case {
    const char* name;
    bool standIn;
    DWORD programTypes;  // 0: not written
    bool path;
  } cases[] = {
      {"other bits besides the client", true, 4096 | 1, true},
      {"another product", true, 128, true},
      {"no program types", true, 0, true},
      {"no path", true, 4096, false},
      {"no Uninstall.exe", false, 4096, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearProductRegistry();
    useFolder(L"setup_handoff_refused_" + std::to_wstring(++index));
    if (c.standIn) installStandIn();
    // The values are written one by one because recordFamily would store both, and some cases need
    // one to be absent.
    if (c.programTypes != 0)
      testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"ProgramTypes", REG_DWORD, &c.programTypes,
                                sizeof c.programTypes);
    if (c.path)
      testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", REG_SZ, folder_.c_str(),
                                static_cast<DWORD>((folder_.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(runSetup(L"/UNINSTALL /QUIET"), 1u);
    // Half a second per case is spent here, to catch an uninstall started in spite of the refusal.
    EXPECT_TRUE(recordedRuns(500).empty());
  }
}

}  // namespace
}  // namespace setuptest
