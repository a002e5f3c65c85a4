// The rules of Uninstall that need no running program: command line,
// mutex rule, skin choice, command lines it builds, progress values and the
// file and folder removals (on scratch folders), and the heap-exclusion list
// Setup adds and Uninstall removes (on a scratch key).
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "Kestro/product/ProductFamily.h"
#include "setup/app/ProgramSkin.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/HeapExclusions.h"
#include "tests/standins/SystemTools.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"
#include "uninstall/ServiceStopper.h"
#include "uninstall/UninstallOptions.h"
#include "uninstall/UninstallProgram.h"

namespace Kestro {
namespace {

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// deleted by the very next call. A missing parent folder is not reported; no file appears then.
void writeFile(const std::wstring& path) { std::ofstream(path.c_str()) << "x"; }

TEST(UninstallOptionsTest, EachArgumentIsDecidedByTheFirstOptionFoundInIt) {
  // One row per command line, with the four flags expected from it. The rows fix that /quiet
  // brings safeMode with it, that an option is found in any case and inside a longer word
  // (/QUIETLY), and that it needs its slash: quiet and -all set nothing.
  struct Case {
    std::vector<std::wstring> arguments;
    bool quiet, removeAll, safeMode, fromSetup;
  } cases[] = {
      {{L"/quiet"}, true, false, true, false},
      {{L"/QUIETLY"}, true, false, true, false},
      {{L"/all"}, false, true, false, false},
      {{L"/safemode"}, false, false, true, false},
      {{L"/setup"}, false, false, false, true},
      {{L"/ALL/SETUP"}, false, true, false, false},  // first match only
      {{L"/setup", L"/quiet", L"/all"}, true, true, true, true},
      {{L"quiet", L"-all", L"/unknown"}, false, false, false, false},
      {{}, false, false, false, false},
  };
  for (const Case& c : cases) {
    // Flags add up over the arguments of one row: /setup, /quiet and /all together set all four,
    // the fourth being the safeMode that /quiet implies. Within one argument they do not, so
    // /ALL/SETUP sets removeAll alone.
    const UninstallOptions options = parseUninstallArguments(c.arguments);
    // front() on an empty vector is undefined, so the row without arguments gets a placeholder
    // text.
    const std::wstring what = c.arguments.empty() ? L"(none)" : c.arguments.front();
    EXPECT_EQ(options.quiet, c.quiet) << what.size();
    EXPECT_EQ(options.removeAll, c.removeAll) << what.size();
    EXPECT_EQ(options.safeMode, c.safeMode) << what.size();
    EXPECT_EQ(options.fromSetup, c.fromSetup) << what.size();
  }
}

// The arguments are, in order: another Uninstall runs, a Setup runs, this Uninstall was started by
// Setup. The third only lifts the ban set by the second; a running Uninstall refuses in both cases
// tried, even when Setup did the starting.
TEST(UninstallOptionsTest, MutexRule) {
  EXPECT_TRUE(mayUninstallRun(false, false, false));
  EXPECT_TRUE(mayUninstallRun(false, true, true));    // started by the running Setup
  EXPECT_FALSE(mayUninstallRun(false, true, false));  // a Setup runs
  EXPECT_FALSE(mayUninstallRun(true, false, false));  // another Uninstall runs
  EXPECT_FALSE(mayUninstallRun(true, true, true));
}

// The mapping is not one to one: 52 and 1016 share a skin, while 43, 51 and 44 each get a
// different one. EXPECT_STREQ compares the characters, not the pointers.
TEST(UninstallOptionsTest, SkinByProduct) {
  EXPECT_STREQ(skinDescriptionFor(52), L"RudovaKESTRO.ini");
  EXPECT_STREQ(skinDescriptionFor(1016), L"RudovaKESTRO.ini");
  EXPECT_STREQ(skinDescriptionFor(43), L"RudovaMORAV.ini");
  EXPECT_STREQ(skinDescriptionFor(51), L"RudovaGLENTRACK.ini");
  EXPECT_STREQ(skinDescriptionFor(44), L"RudovaTYPE1.ini");
}

TEST(ServiceStopperTest, ClientStopCommandQuotesThePathAndPicksTheArgumentByBuild) {
  const std::wstring folder = L"C:\\Program Files (x86)\\Varlo";
  // The quotes keep the spaces in the path from splitting the program name. The space after the
  // closing quote belongs to the expected text, so each row's argument can be appended directly.
  const std::wstring program = L"\"C:\\Program Files (x86)\\Varlo\\Client\\Q5Client.exe\" ";
  const struct {
    const wchar_t* build;
    const wchar_t* argument;
  } cases[] = {{L"61000", L"/stop"}, {L"61001", L"--stop-all"}, {L"610015", L"--stop-all"},
               {L"6100", L"/stop"},  {L"7", L"--stop-all"},     {L"", L"/stop"}};
  // The rows pin an order by text, not by number. "7" sorts after "61000" because its first
  // character is greater, so it gets --stop-all although 7 is the smaller number; "6100" and the
  // empty build sort before "61000" and get /stop.
  for (const auto& c : cases) {
    EXPECT_EQ(ServiceStopper::clientStopCommand(folder, c.build), program + c.argument) << c.build;
  }
  // Without a folder there is no command at all, rather than one starting at \Client on the
  // current drive.
  EXPECT_EQ(ServiceStopper::clientStopCommand(L"", L"68052"), L"");
  // 33000 characters exceed the 32767 that Windows allows for a command line. The result is empty,
  // not cut short, so a caller has to treat an empty string as "nothing to start".
  EXPECT_EQ(ServiceStopper::clientStopCommand(L"C:\\" + std::wstring(33000, L'a'), L"68052"), L"");
}

// After the folder come the two numbers, printed unquoted in the order given, then the flags for
// /quiet, /all and /safemode. Switches appear in that fixed order and an unset one leaves no gap:
// true, false, true gives " /quiet /safemode".
TEST(UninstallProgramTest, CleanerCommandLine) {
  const std::wstring folder = L"C:\\Program Files (x86)\\Varlo";
  const std::wstring program = L"\"C:\\Program Files (x86)\\Varlo\\install\\Cleaner.exe\" 52 7";
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(folder, 52, 7, false, false, false), program);
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(folder, 52, 7, true, false, true), program + L" /quiet /safemode");
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(folder, 52, 7, true, true, true), program + L" /quiet /all /safemode");
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(folder, 43, 7, false, true, false),
            L"\"C:\\Program Files (x86)\\Varlo\\install\\Cleaner.exe\" 43 7 /all");
  // An empty folder and an overlong one give an empty command line, the same rule
  // clientStopCommand keeps.
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(L"", 52, 7, false, false, false), L"");
  EXPECT_EQ(UninstallProgram::cleanerCommandLine(L"C:\\" + std::wstring(33000, L'a'), 52, 7, false, false, false), L"");
}

TEST(UninstallProgramTest, MsiRemovalTakesOnlyAProductCode) {
  // msiexec of the system folder, never one found beside Uninstall.
  EXPECT_EQ(
      UninstallProgram::msiRemovalCommandLine(L"{12345678-9ABC-DEF0-1234-56789abcdef0}"),
      L"\"" + standin::systemTool(L"msiexec.exe") + L"\" /x {12345678-9ABC-DEF0-1234-56789abcdef0} /qn /norestart");
  // From here on every input must be refused with an empty result: nothing at all, then a code
  // that is too short.
  EXPECT_EQ(UninstallProgram::msiRemovalCommandLine(L""), L"");
  EXPECT_EQ(UninstallProgram::msiRemovalCommandLine(L"{1234567}"), L"");
  // The whole text has to be a product code, not just its beginning. Otherwise the " /i x" behind
  // the brace would reach msiexec as a further option.
  EXPECT_EQ(UninstallProgram::msiRemovalCommandLine(L"{12345678-9ABC-DEF0-1234-56789abcdef0} /i x"), L"");
  // The length is right here, but a space stands where the last hyphen belongs, so a check of
  // length and braces alone would let it through and split the argument.
  EXPECT_EQ(UninstallProgram::msiRemovalCommandLine(L"{12345678-9ABC-DEF0-1234 56789abcdef0}"), L"");
}

// The arguments are the steps done and the total. The result stays within 1 to 100: 0 of 0 gives 1
// without a division by zero, 2 of 1 would be 200 and gives 100, and 1 of 3 is rounded down from
// 33.3 to 33.
TEST(UninstallProgramTest, Percent) {
  EXPECT_EQ(UninstallProgram::percent(0, 0), 1);
  EXPECT_EQ(UninstallProgram::percent(0, 1), 1);
  EXPECT_EQ(UninstallProgram::percent(1, 1), 100);
  EXPECT_EQ(UninstallProgram::percent(2, 1), 100);
  EXPECT_EQ(UninstallProgram::percent(1, 3), 33);
}

// A backslash is added only where the folder lacks one, so both spellings give the same path. An
// empty folder is not refused: the result "\a" then points at the root of the current drive.
TEST(UninstallProgramTest, InstalledFilePathWithAndWithoutFinalBackslash) {
  EXPECT_EQ(UninstallProgram::installedFilePath(L"C:\\V", L"Client\\Q5Client.cfg"), L"C:\\V\\Client\\Q5Client.cfg");
  EXPECT_EQ(UninstallProgram::installedFilePath(L"C:\\V\\", L"Client\\Q5Client.cfg"), L"C:\\V\\Client\\Q5Client.cfg");
  EXPECT_EQ(UninstallProgram::installedFilePath(L"", L"a"), L"\\a");
}

TEST(UninstallProgramTest, FoldersGoOnlyWhenEmpty) {
  // Varlo lies one level below the scratch folder so that the root itself can be removed and its
  // absence checked at the end.
  const std::wstring root = testkit::makeScratchDir(L"uninstall_folders") + L"\\Varlo";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW((root + L"\\Server").c_str(), nullptr);
  CreateDirectoryW((root + L"\\Install").c_str(), nullptr);
  writeFile(root + L"\\Install\\Uninstall.exe");

  // An empty name does not remove anything; the root is asked for by kRootSentinel instead.
  EXPECT_FALSE(UninstallProgram::removeFolderIfEmpty(root, L""));
  EXPECT_FALSE(UninstallProgram::removeFolderIfEmpty(root, L"Client"));  // missing
  EXPECT_TRUE(UninstallProgram::removeFolderIfEmpty(root, L"Server"));
  EXPECT_FALSE(testkit::pathExists(root + L"\\Server"));
  EXPECT_FALSE(UninstallProgram::removeFolderIfEmpty(root, L"Install"));
  EXPECT_TRUE(testkit::pathExists(root + L"\\Install\\Uninstall.exe"));
  // Server is gone by now, but Install still lies in the root, so the root has to stay.
  EXPECT_FALSE(UninstallProgram::removeFolderIfEmpty(root, UninstallProgram::kRootSentinel));
  EXPECT_TRUE(testkit::pathExists(root));

  // The order matters from here: the file must go before Install counts as empty, and Install
  // before the root does.
  DeleteFileW((root + L"\\Install\\Uninstall.exe").c_str());
  EXPECT_TRUE(UninstallProgram::removeFolderIfEmpty(root, L"Install"));
  EXPECT_TRUE(UninstallProgram::removeFolderIfEmpty(root, UninstallProgram::kRootSentinel));
  EXPECT_FALSE(testkit::pathExists(root));
}

// Client is first made a directory link to a folder outside the root. A plain delete of
// root\Client\Q5Client.cfg would follow that link and remove the file in Outside, which must
// survive.
TEST(UninstallProgramTest, InstalledFilesAreNotReachedThroughALink) {
  const std::wstring scratch = testkit::makeScratchDir(L"uninstall_links");
  const std::wstring root = scratch + L"\\Varlo";
  const std::wstring outside = scratch + L"\\Outside";
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW(outside.c_str(), nullptr);
  writeFile(outside + L"\\Q5Client.cfg");
  // Creating a symbolic link needs a privilege that an ordinary account may lack, so a refusal
  // skips the test instead of failing it.
  if (!CreateSymbolicLinkW((root + L"\\Client").c_str(), outside.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    GTEST_SKIP() << "no directory links here (error " << GetLastError() << ")";
  }
  UninstallProgram::removeInstalledFile(root, L"Client\\Q5Client.cfg");
  EXPECT_TRUE(testkit::pathExists(outside + L"\\Q5Client.cfg"));

  // A real Client folder: the file goes, with or without a final backslash.
  RemoveDirectoryW((root + L"\\Client").c_str());
  // RemoveDirectoryW on a directory link removes the link and leaves its target alone, so the name
  // Client is free for a real folder.
  CreateDirectoryW((root + L"\\Client").c_str(), nullptr);
  writeFile(root + L"\\Client\\Q5Client.cfg");
  writeFile(root + L"\\Client\\Q5Client.rsf");
  UninstallProgram::removeInstalledFile(root, L"Client\\Q5Client.cfg");
  UninstallProgram::removeInstalledFile(root + L"\\", L"Client\\Q5Client.rsf");
  EXPECT_FALSE(testkit::pathExists(root + L"\\Client\\Q5Client.cfg"));
  EXPECT_FALSE(testkit::pathExists(root + L"\\Client\\Q5Client.rsf"));
}

// A copy of the recorder under its own name, so that it can be found and
// ended by name without touching anything else.
std::wstring sleeperCopy(const std::wstring& name) {
  const std::wstring folder = testkit::makeScratchDir(L"uninstall_sleeper");
  const std::wstring path = folder + L"\\" + name;
  // FALSE lets the copy replace one left by an earlier run. A failed copy is not reported here; it
  // shows up when the test asserts that CreateProcessW worked.
  CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(), path.c_str(), FALSE);
  return path;
}

// HKLM of this process redirected to a scratch key under HKCU for as long as
// the object lives, so that a test can run what writes machine-wide values
// without touching the prefix's own (Setup's end-to-end tests use them).
class ScratchMachineKey {
 public:
  // The process id in the name keeps test processes running side by side apart. The tree is
  // deleted first because an id can be reused and an aborted run may have left values behind.
  ScratchMachineKey() : path_(L"Software\\KestroTestsMachine" + std::to_wstring(GetCurrentProcessId())) {
    testkit::deleteRegTree(HKEY_CURRENT_USER, path_);
    // The redirection needs an open key. If either step fails, overridden_ stays false and HKLM
    // still means the real one.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) ==
        ERROR_SUCCESS)
      overridden_ = RegOverridePredefKey(HKEY_LOCAL_MACHINE, key_) == ERROR_SUCCESS;
  }
  ~ScratchMachineKey() {
    // Null gives HKLM its normal meaning back. Without this, later tests in the same process would
    // go on working in the scratch key.
    if (overridden_) RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    if (key_ != nullptr) RegCloseKey(key_);
    testkit::deleteRegTree(HKEY_CURRENT_USER, path_);
  }
  // Has to be checked before the first write, since without the redirection that write would land
  // in the real HKLM.
  bool ready() const { return overridden_; }

 private:
  std::wstring path_;
  HKEY key_ = nullptr;
  bool overridden_ = false;
};

// Setup's additions and Uninstall's removals are one list: after both, the
// exclusion list holds exactly what others had put there, in their order.
TEST(HeapExclusionsTest, UninstallRemovesExactlyWhatSetupAdded) {
  using vq7::RegistryView;
  ScratchMachineKey machine;
  ASSERT_TRUE(machine.ready());
  constexpr const wchar_t* kFth = L"SOFTWARE\\Microsoft\\FTH";
  // Another vendor's program, and one that differs from ours only in case.
  const std::vector<std::wstring> others = {L"Other.exe", L"q5client.exe"};
  ASSERT_TRUE(testkit::writeRegMultiString(HKEY_LOCAL_MACHINE, kFth, L"ExclusionList", others, RegistryView::Wow64));

  ASSERT_TRUE(addHeapExclusions(RegistryView::Wow64));
  // Setup appends: the entries of others keep their place and the family's programs follow in the
  // order of their list.
  std::vector<std::wstring> expected = others;
  expected.insert(expected.end(), Family::kHeapExclusionPrograms.begin(), Family::kHeapExclusionPrograms.end());
  EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, kFth, L"ExclusionList", RegistryView::Wow64), expected);

  // Names must be compared with regard to case here: a removal that ignored it would also take
  // q5client.exe, and the last comparison would fail.
  ASSERT_TRUE(UninstallProgram::removeHeapExclusions(RegistryView::Wow64));
  EXPECT_EQ(testkit::readRegMultiString(HKEY_LOCAL_MACHINE, kFth, L"ExclusionList", RegistryView::Wow64), others);
}

TEST(ServiceStopperTest, AProgramThatEndsInTimeIsNotKilled) {
  const std::wstring path = sleeperCopy(L"uninst_quick.exe");
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  // Set before the start because the child inherits this process's environment, the environment
  // argument of CreateProcessW being null.
  SetEnvironmentVariableW(L"KESTRO_STANDIN_SLEEP_UNINST_QUICK", L"300");
  SetEnvironmentVariableW(L"KESTRO_STANDIN_EXIT_UNINST_QUICK", L"7");
  std::wstring command = L"\"" + path + L"\"";
  // CreateProcessW may write into its command line buffer, hence the modifiable string rather than
  // a literal.
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Polls of 100 ms, far more of them than the program's 300 ms take: only
  // a program that never ends would be killed.
  const testkit::Deadline deadline("quick program ended", 30000);
  // 300 polls of 100 ms allow about 30 s for a program that sleeps 0.3 s. Should the first poll
  // come before the system lists the program, it counts as ended; the wait on the handle below
  // still sees the real end.
  EXPECT_TRUE(ServiceStopper::waitOrTerminate(L"uninst_quick.exe", 100, 300));
  if (WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0) deadline.met();
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  // The program's own exit code 7 is the proof that it ended by itself.
  EXPECT_EQ(code, 7u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST(ServiceStopperTest, AProgramThatOutlivesItsPollsIsEnded) {
  const std::wstring path = sleeperCopy(L"uninst_slow.exe");
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  // The program would sleep 60 s, while 3 polls of 100 ms give up after about 0.3 s, so
  // waitOrTerminate has to end it.
  SetEnvironmentVariableW(L"KESTRO_STANDIN_SLEEP_UNINST_SLOW", L"60000");
  std::wstring command = L"\"" + path + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // Polled only once the system lists it: a poll that finds no such program
  // takes it as ended.
  const testkit::Deadline listed("slow program listed", 30000);
  while (!findProcessByName(L"uninst_slow.exe", nullptr) && !listed.passed()) Sleep(20);
  // The loop above also stops when its deadline passes, so the listing is checked once more before
  // the polls begin.
  ASSERT_TRUE(findProcessByName(L"uninst_slow.exe", nullptr));
  listed.met();
  EXPECT_TRUE(ServiceStopper::waitOrTerminate(L"uninst_slow.exe", 100, 3));
  const testkit::Deadline ended("slow program ended", 30000);
  // The 30 s limit is well below the program's 60 s sleep, so a signalled handle points to the
  // termination and not to a normal end.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
  ended.met();
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

}  // namespace
}  // namespace Kestro
