// Uninstall.exe run as a user or Setup runs it, on a prepared installation:
// what it starts (seen by the stand-ins), what it removes and keeps, its
// exit codes and mutex rules, and its pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "Kestro/product/OemProduct.h"
#include "setup/install/ProcessLookup.h"
#include "setup/install/ProgramInstruction.h"
#include "tests/standins/SystemTools.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"
#include "uninstall/tests/InstalledClient.h"

namespace uninstall_test {
namespace {

using testkit::RegistryView;

const std::wstring kDisplayName = Kestro::OemProduct::displayName(52, 7, 0);

// Waits up to two minutes for the program to end, so a caller that has to answer a page must call
// this from another thread. An empty program means the installed Uninstall.exe; a test may name
// another copy instead.
testkit::RunResult runUninstall(const InstalledClient& client, const std::wstring& arguments,
                                const std::wstring& program = L"") {
  const std::wstring exe = program.empty() ? client.uninstallExe : program;
  return testkit::runProgram(L"\"" + exe + L"\" " + arguments, 120000, client.environment());
}

// Fixed to product 52, the default of LayDownOptions, so it does not fit a client laid down with
// another oem. The options need their leading blank.
std::wstring expectedCleaner(const InstalledClient& client, const wchar_t* options) {
  return L"\"" + client.installPath + L"\\install\\Cleaner.exe\" 52 7" + options;
}

// The rules the run deletes, in order: every program of the product (path,
// then id; server programs first), then the two service rules whose program
// was not installed.
std::vector<std::wstring> expectedRules(const InstalledClient& client) {
  // Each program contributes two rules, one named by its path and one by its id. The list is
  // compared element by element with what netsh recorded, so the order built here matters.
  std::vector<std::wstring> rules;
  Kestro::ProgramInstructionQen instruction(52);
  Kestro::ProgramMap server, clientPrograms;
  instruction.serverPrograms(server);
  instruction.clientPrograms(clientPrograms);
  for (const Kestro::ProgramMap* map : {&server, &clientPrograms}) {
    for (const auto& [path, id] : *map) {
      rules.emplace_back(path.data());
      rules.emplace_back(id.data());
    }
  }
  // With the default options the HDP program is in the tree and the Bonjour one is not, so only
  // "Bonjour" is added at the end.
  if (!client.options.hdpProgramInTree) rules.emplace_back(L"Q5HDPservice");
  if (!client.options.bonjourProgramInTree) rules.emplace_back(L"Bonjour");
  return rules;
}

// Nothing was started and nothing removed.
void expectUntouched(const InstalledClient& client) {
  // The files, values and services looked at below are ones that expectRemoved wants gone, so a
  // removal that had merely begun would show up here.
  EXPECT_TRUE(client.runs(L"CLEANER").empty());
  EXPECT_TRUE(client.runs(L"Q5CLIENT").empty());
  EXPECT_TRUE(client.runs(L"NETSH").empty());
  EXPECT_TRUE(testkit::readRegString(HKEY_LOCAL_MACHINE, kFamilyKey, L"Path", RegistryView::Wow32).has_value());
  EXPECT_TRUE(pathExists(client.installPath + L"\\Client\\Q5Client.cfg"));
  EXPECT_TRUE(pathExists(client.userShortcutRemoved));
  EXPECT_TRUE(serviceExists(kHdpService));
  EXPECT_TRUE(serviceExists(kBonjourService));
}

// The end state of a completed removal.
void expectRemoved(const InstalledClient& client, const wchar_t* cleanerOptions) {
  const std::wstring& root = client.installPath;

  // Exactly one run is expected; the ASSERT also keeps stops[0] from being read out of an empty
  // list.
  const auto stops = client.runs(L"Q5CLIENT");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].commandLine, L"\"" + root + L"\\Client\\Q5Client.exe\" --stop-all");  // build 68052
  EXPECT_EQ(stops[0].currentFolder, root + L"\\Client");

  const auto cleaners = client.runs(L"CLEANER");
  ASSERT_EQ(cleaners.size(), 1u);
  EXPECT_EQ(cleaners[0].commandLine, expectedCleaner(client, cleanerOptions));
  EXPECT_EQ(cleaners[0].currentFolder, root);
  // The cleaner's window is expected to be hidden in interactive removals too, since those tests
  // use this same check.
  EXPECT_EQ(cleaners[0].showCommand, SW_HIDE);
  // The two numbers of the command line, 52 and 7, have to reach the cleaner through its
  // environment as well.
  EXPECT_EQ(cleaners[0].environment.at(L"Q5Client.E2617D652788A473"), L"52");
  EXPECT_EQ(cleaners[0].environment.at(L"Q5Client.3DEB7456519697EC"), L"7");

  const auto removals = client.runs(L"MSIEXEC");
  // Without a recorded product code there is nothing to hand to msiexec, so no run at all is the
  // right outcome.
  if (client.options.productCode) {
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].commandLine, msiRemovalCommandLine(kProductCode));
  } else {
    EXPECT_TRUE(removals.empty());
  }

  // Compares whole lists: a missing, additional, repeated or reordered rule fails.
  EXPECT_EQ(deletedRules(client.runs(L"NETSH")), expectedRules(client));

  // A deleted service stays visible until it has stopped and its handles are closed, so its
  // absence is awaited rather than tested once.
  EXPECT_TRUE(waitServiceGone(kHdpService, 20000));
  EXPECT_TRUE(waitServiceGone(kBonjourService, 20000));

  // Files and folders: removed what the removal names, kept what it keeps.
  EXPECT_FALSE(pathExists(root + L"\\Install\\Updates"));
  EXPECT_FALSE(pathExists(root + L"\\Client\\Q5Client.rsf"));
  EXPECT_FALSE(pathExists(root + L"\\Client\\Q5Client.cfg"));
  EXPECT_FALSE(pathExists(root + L"\\Server"));               // was empty
  EXPECT_TRUE(pathExists(root + L"\\Client\\Q5Client.exe"));  // the installer's to remove
  EXPECT_TRUE(pathExists(client.uninstallExe));               // Install still holds Uninstall
  EXPECT_TRUE(pathExists(root));

  EXPECT_FALSE(pathExists(client.userShortcutRemoved));
  EXPECT_FALSE(pathExists(client.commonShortcutRemoved));
  EXPECT_TRUE(pathExists(client.userShortcutKept));

  EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, kFamilyKey, RegistryView::Wow32));
  EXPECT_FALSE(testkit::regKeyExists(HKEY_CURRENT_USER, kFamilyKey, RegistryView::Wow32));
  EXPECT_FALSE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"q5client.exe", RegistryView::Wow64));
  EXPECT_TRUE(testkit::readRegDword(HKEY_LOCAL_MACHINE, kBrowserEmulationKey, L"keep.exe", RegistryView::Wow64));
  const auto exclusions =
      testkit::readRegMultiString(HKEY_LOCAL_MACHINE, kFthKey, L"ExclusionList", RegistryView::Wow64);
  // Has to stop the function here, because the next line dereferences the optional.
  ASSERT_TRUE(exclusions.has_value());
  EXPECT_EQ(*exclusions, std::vector<std::wstring>{L"Keep.exe"});
}

// Declared ahead of its definition because the first test already uses it.
HWND findPage(const std::wstring& title, const wchar_t* childText, DWORD timeoutMs);

// Each test fills client_ through layDown, and TearDown cleans up from the paths stored there. A
// test that lays down several clients keeps only the last one in client_.
class UninstallEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the recorders in the system folder the runs would reach the real netsh and msiexec,
    // so the test stops before anything is laid down.
    for (const wchar_t* tool : {L"netsh.exe", L"msiexec.exe"})
      ASSERT_EQ(standin::recorderMissingFor(tool, testkit::programPath(L"standin_recorder.exe")), "");
  }
  void TearDown() override {
    // Also runs after a failed or cancelled removal, when services, keys and shortcuts are still
    // there and would disturb the next test.
    client_.removeServices();
    testkit::deleteRegTree(HKEY_LOCAL_MACHINE, kFamilyKey);
    testkit::deleteRegTree(HKEY_CURRENT_USER, kFamilyKey);
    // The paths are empty if the test never got as far as layDown.
    for (const std::wstring* lnk :
         {&client_.userShortcutKept, &client_.userShortcutRemoved, &client_.commonShortcutRemoved})
      if (!lnk->empty()) DeleteFileW(lnk->c_str());
  }
  InstalledClient client_;
};

TEST_F(UninstallEndToEnd, QuietAllRemovesTheInstallation) {
  // The cleaner and the client's stop command each last 1.5 seconds, which gives the polling below
  // time to catch a page that should not appear.
  client_ = layDown({.name = L"uninstall_quiet_all", .cleanerSleepMs = 1500, .clientStopSleepMs = 1500});
  testkit::RunResult result;
  // Only this flag is shared while the thread runs; result is a plain object and is read after
  // join().
  std::atomic<bool> finished{false};
  std::thread run([&] {
    result = runUninstall(client_, L"/quiet /all");
    finished = true;
  });
  // Quiet: neither the preparation box nor the progress page ever shows.
  bool shown = false;
  while (!finished) {
    // Once a page has been seen, shown stays true and the searches are skipped. Each search waits
    // just 1 ms, so a round takes little more than the 50 ms sleep.
    shown = shown || findPage(L"Setup", L"Preparing to Uninstall ...", 1) != nullptr ||
            findPage(kDisplayName, (L"Removing " + kDisplayName).c_str(), 1) != nullptr;
    Sleep(50);
  }
  run.join();
  EXPECT_FALSE(shown);
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0u);
  expectRemoved(client_, L" /quiet /all /safemode");
}

TEST_F(UninstallEndToEnd, QuietWithoutAllLeavesTheChoiceToTheCleaner) {
  client_ = layDown({.name = L"uninstall_quiet"});
  // The upper-case switch must work like /quiet; the cleaner still receives it in lower case.
  const auto result = runUninstall(client_, L"/QUIET");
  EXPECT_EQ(result.exitCode, 0u);
  expectRemoved(client_, L" /quiet /safemode");
}

TEST_F(UninstallEndToEnd, FailingCleanerAndMissingProductCodeDoNotStopTheRemoval) {
  // Two faults at once: the cleaner ends with 1603 and no product code is recorded. The exit code
  // must still be 0, and expectRemoved then expects no msiexec run.
  client_ = layDown({.name = L"uninstall_faults", .productCode = false, .cleanerExit = 1603});
  const auto result = runUninstall(client_, L"/quiet /all");
  EXPECT_EQ(result.exitCode, 0u);
  expectRemoved(client_, L" /quiet /all /safemode");
}

TEST_F(UninstallEndToEnd, ServicesThatStopSlowlyAreDeletedAndRulesFollowTheInstalledPrograms) {
  // Turns both program defaults round, so the HDP rule is now deleted by name and the Bonjour rule
  // is not. The services take 4 seconds to stop, so deletion has to cope with a service that is
  // still stopping.
  client_ = layDown({.name = L"uninstall_slow_services",
                     .hdpProgramInTree = false,
                     .bonjourProgramInTree = true,
                     .serviceStopDelayMs = 4000});
  const auto result = runUninstall(client_, L"/quiet");
  EXPECT_EQ(result.exitCode, 0u);
  expectRemoved(client_, L" /quiet /safemode");
  // expectRemoved has compared the full list already; these two checks state the outcome without
  // relying on how expectedRules builds it.
  const auto rules = deletedRules(client_.runs(L"NETSH"));
  EXPECT_NE(std::find(rules.begin(), rules.end(), L"Q5HDPservice"), rules.end());
  EXPECT_EQ(std::find(rules.begin(), rules.end(), L"Bonjour"), rules.end());
}

// Without a recorded install folder nothing in or beside it is run or
// removed; the rest of the removal still happens.
TEST_F(UninstallEndToEnd, WithoutAnInstallFolderOnlyTheFolderStepsAreSkipped) {
  client_ = layDown({.name = L"uninstall_no_path"});
  HKEY family = nullptr;
  // Opens the 32-bit view, where the family's values are kept. Only Path is deleted; the key and
  // its other values stay, so the product code can still be found.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFamilyKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &family), ERROR_SUCCESS);
  RegDeleteValueW(family, L"Path");
  RegCloseKey(family);

  EXPECT_EQ(runUninstall(client_, L"/quiet /all").exitCode, 0u);
  EXPECT_TRUE(client_.runs(L"Q5CLIENT").empty());
  EXPECT_TRUE(client_.runs(L"CLEANER").empty());
  // The Windows Installer removal needs the product code, not the folder, so it still takes place.
  EXPECT_EQ(client_.runs(L"MSIEXEC").size(), 1u);
  EXPECT_TRUE(waitServiceGone(kHdpService, 20000));
  EXPECT_TRUE(waitServiceGone(kBonjourService, 20000));
  EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, kFamilyKey, RegistryView::Wow32));
  EXPECT_TRUE(pathExists(client_.installPath + L"\\Install\\Updates\\update.znx"));
  EXPECT_TRUE(pathExists(client_.installPath + L"\\Client\\Q5Client.cfg"));
  EXPECT_TRUE(pathExists(client_.installPath + L"\\Server"));
  EXPECT_FALSE(pathExists(client_.userShortcutRemoved));  // found by their target, not the folder
  // Neither service program is found without the folder: both rules go.
  const auto rules = deletedRules(client_.runs(L"NETSH"));
  EXPECT_NE(std::find(rules.begin(), rules.end(), L"Q5HDPservice"), rules.end());
  EXPECT_NE(std::find(rules.begin(), rules.end(), L"Bonjour"), rules.end());
}

TEST_F(UninstallEndToEnd, MutexRules) {
  client_ = layDown({.name = L"uninstall_mutex"});

  {
    // Created without taking ownership: that the mutex exists is enough to turn the run away. Both
    // runs end with 0, and /setup does not get past this mutex.
    HANDLE other = CreateMutexW(nullptr, FALSE, L"Global\\Kestro.QEN.Uninstall");
    EXPECT_EQ(runUninstall(client_, L"/quiet /all").exitCode, 0u);
    EXPECT_EQ(runUninstall(client_, L"/quiet /setup").exitCode, 0u);
    CloseHandle(other);
  }
  expectUntouched(client_);

  // Stands for a running Setup. Here, unlike with the Uninstall mutex above, a separate /setup
  // argument lets the run continue.
  HANDLE setup = CreateMutexW(nullptr, FALSE, L"Global\\Kestro.QEN.Setup");
  EXPECT_EQ(runUninstall(client_, L"/quiet").exitCode, 0u);
  EXPECT_EQ(runUninstall(client_, L"/quiet /ALL/SETUP").exitCode, 0u);  // one argument: only /ALL counts
  expectUntouched(client_);

  // Started by the Setup that holds the mutex.
  EXPECT_EQ(runUninstall(client_, L"/setup /quiet /all").exitCode, 0u);
  // Closed only after the /setup run, so that run really took place while the mutex existed.
  CloseHandle(setup);
  expectRemoved(client_, L" /quiet /all /safemode");
}

TEST_F(UninstallEndToEnd, AUserWhoIsNotAnAdministratorIsRefusedWithExitCode1) {
  client_ = layDown({.name = L"uninstall_not_admin"});
  // The probe is placed in the Install folder, so it runs from the same place as the installed
  // Uninstall and differs only in the administrator check.
  const std::wstring probe = client_.installPath + L"\\Install\\UninstallNotAdmin.exe";
  ASSERT_TRUE(copyProgram(L"uninstall_not_admin_probe.exe", probe));

  // Nobody is there to click in this run, so a quiet refusal has to end by itself; the run without
  // arguments below shows an alert instead.
  EXPECT_EQ(runUninstall(client_, L"/quiet /all", probe).exitCode, 1u);
  expectUntouched(client_);

  testkit::RunResult result;
  std::thread run([&] { result = runUninstall(client_, L"", probe); });
  // Other tests' alerts carry the same caption: look for this one's heading.
  HWND alert = testkit::findWindow(
      {.className = L"#32770", .title = kDisplayName.c_str(), .childText = L"Failed to run as administrator."}, 20000);
  // Deliberately not an ASSERT: returning from here would destroy the thread before it is joined,
  // and that terminates the whole test program.
  EXPECT_NE(alert, nullptr);
  if (alert != nullptr) {
    testkit::pumpMessages(500);
    testkit::captureWindowToPng(alert, testkit::screenshotDir() + L"\\uninstall_not_admin.png");
    testkit::clickButton(alert, 103);
  }
  run.join();
  EXPECT_EQ(result.exitCode, 1u);
  expectUntouched(client_);
}

// Setup hands "/UNINSTALL" and "/REMOVEALL" to the installed Uninstall and
// does not wait for it; the Uninstall it starts passes the Setup mutex
// through "/setup".
TEST_F(UninstallEndToEnd, SetupHandsTheRemovalToTheInstalledUninstall) {
  const struct {
    const wchar_t* setupArguments;
    // The two Setup switches differ in one point: only /REMOVEALL makes the cleaner receive /all.
    const wchar_t* cleanerOptions;
  } cases[] = {{L"/UNINSTALL /quiet", L" /quiet /safemode"}, {L"/REMOVEALL /quiet", L" /quiet /all /safemode"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Setup "
                                    << std::string(c.setupArguments, c.setupArguments + wcslen(c.setupArguments)));
    // The second round lays down the same two services again, so those of the round before have to
    // go first.
    client_.removeServices();
    client_ = layDown({.name = L"uninstall_from_setup"});
    const auto setup = testkit::runProgram(L"\"" + testkit::programPath(L"Setup.exe") + L"\" " + c.setupArguments,
                                           60000, client_.environment());
    // This is Setup's own exit code and says nothing about the removal, which may still be
    // running; hence the wait that follows.
    EXPECT_EQ(setup.exitCode, 0u);
    const testkit::Deadline deadline("Uninstall ended", 120000);
    while (Kestro::findProcessByName(L"Uninstall.exe", nullptr) && !deadline.passed()) Sleep(200);
    if (!Kestro::findProcessByName(L"Uninstall.exe", nullptr)) deadline.met();
    expectRemoved(client_, c.cleanerOptions);
  }
}

// A visible top-level window of that title holding a child with that text.
HWND findPage(const std::wstring& title, const wchar_t* childText, DWORD timeoutMs) {
  return testkit::findWindow({.title = title.c_str(), .childText = childText, .visibleOnly = true}, timeoutMs);
}

// Handles messages for 400 ms before the capture, so the page has time to finish painting.
void screenshot(HWND window, const wchar_t* name) {
  testkit::pumpMessages(400);
  testkit::captureWindowToPng(window, testkit::screenshotDir() + L"\\" + name);
}

TEST_F(UninstallEndToEnd, InteractiveUninstallWalkedAsAUser) {
  // The delays keep the preparation box and the progress page up long enough to be found and
  // captured; each capture alone takes 400 ms or more.
  client_ = layDown({.name = L"uninstall_interactive", .cleanerSleepMs = 3000, .clientStopSleepMs = 2000});
  testkit::RunResult result;
  std::thread run([&] { result = runUninstall(client_, L""); });

  // The windows differ by title: the confirmation puts "Uninstall " before the product name, the
  // preparation box is called "Setup", and the later pages carry the product name alone.
  const std::wstring confirmTitle = L"Uninstall " + kDisplayName;
  HWND confirm = findPage(confirmTitle, L"Are you sure you want to uninstall this product?", 20000);
  ASSERT_NE(confirm, nullptr);
  screenshot(confirm, L"uninstall_1_confirmation.png");
  testkit::clickButton(confirm, 103);  // OK

  HWND preparing = findPage(L"Setup", L"Preparing to Uninstall ...", 10000);
  EXPECT_NE(preparing, nullptr);
  if (preparing != nullptr) screenshot(preparing, L"uninstall_2_preparing.png");

  HWND progress = findPage(kDisplayName, (L"Removing " + kDisplayName).c_str(), 20000);
  EXPECT_NE(progress, nullptr);
  if (progress != nullptr) screenshot(progress, L"uninstall_3_progress.png");

  HWND complete = findPage(kDisplayName, L"Uninstallation Complete", 120000);
  ASSERT_NE(complete, nullptr);
  EXPECT_NE(testkit::findChildByText(complete, (kDisplayName + L" has been successfully removed.").c_str()), nullptr);
  screenshot(complete, L"uninstall_4_complete.png");
  // The heading is written in white on the dark banner, with the program's
  // skin loaded as without it.
  if (HWND heading = testkit::findChildByText(complete, L"Uninstallation Complete")) {
    // The picture covers the whole window, while both rectangles are in screen coordinates, so the
    // window's corner is subtracted. With the window's left edge at 100, screen column 140 is
    // column 40 of the picture.
    const auto image = testkit::captureWindow(complete);
    ASSERT_TRUE(image.has_value());
    RECT window, text;
    GetWindowRect(complete, &window);
    GetWindowRect(heading, &text);
    int whites = 0;
    for (int y = text.top; y < text.bottom; ++y)
      for (int x = text.left; x < text.left + 150 && x < text.right; ++x) {
        const std::uint32_t rgb = image->rgb(x - window.left, y - window.top);
        // All three channels have to exceed 230, which leaves out the darker blended pixels at the
        // edges of the letters. More than 20 such pixels in the first 150 columns count as white
        // text.
        if ((rgb & 0xFF) > 230 && ((rgb >> 8) & 0xFF) > 230 && ((rgb >> 16) & 0xFF) > 230) ++whites;
      }
    EXPECT_GT(whites, 20) << "white heading text";
  } else {
    ADD_FAILURE() << "no heading on the completion page";
  }
  testkit::clickButton(complete, IDOK);

  run.join();
  EXPECT_EQ(result.exitCode, 0u);
  expectRemoved(client_, L"");
}

// Product 43 paints the separator lines of its pages in its own colour.
TEST_F(UninstallEndToEnd, Product43PagesHaveTheirOwnLineColour) {
  client_ = layDown({.name = L"uninstall_product43", .oem = 43});
  // kDisplayName belongs to product 52, so the window titles for this test are built separately.
  const std::wstring name = Kestro::OemProduct::displayName(43, 7, 0);
  testkit::RunResult result;
  std::thread run([&] { result = runUninstall(client_, L""); });
  HWND confirm = findPage(L"Uninstall " + name, L"Are you sure you want to uninstall this product?", 20000);
  ASSERT_NE(confirm, nullptr);
  testkit::clickButton(confirm, 103);
  HWND complete = findPage(name, L"Uninstallation Complete", 120000);
  ASSERT_NE(complete, nullptr);
  screenshot(complete, L"uninstall_product43_complete.png");
  const auto image = testkit::captureWindow(complete);
  ASSERT_TRUE(image.has_value());
  RECT window, line;
  GetWindowRect(complete, &window);
  // Control 11001 is the separator line; one pixel, halfway along its top row, is compared with
  // the expected colour.
  GetWindowRect(GetDlgItem(complete, 11001), &line);
  EXPECT_EQ(image->rgb((line.left + line.right) / 2 - window.left, line.top - window.top), 0x4B8DA8u);
  testkit::clickButton(complete, IDOK);
  run.join();
  EXPECT_EQ(result.exitCode, 0u);
  // expectRemoved is no use here because its cleaner command line and rules are those of product
  // 52, so only the cleaner's command line is checked.
  const auto cleaners = client_.runs(L"CLEANER");
  ASSERT_EQ(cleaners.size(), 1u);
  EXPECT_EQ(cleaners[0].commandLine, L"\"" + client_.installPath + L"\\install\\Cleaner.exe\" 43 7");
}

TEST_F(UninstallEndToEnd, CancelAtTheConfirmationChangesNothing) {
  client_ = layDown({.name = L"uninstall_cancel"});
  testkit::RunResult result;
  // /all without /quiet still asks first, and cancelling counts as a normal end with exit code 0.
  std::thread run([&] { result = runUninstall(client_, L"/all"); });
  HWND confirm = findPage(L"Uninstall " + kDisplayName, L"Are you sure you want to uninstall this product?", 20000);
  EXPECT_NE(confirm, nullptr);
  if (confirm != nullptr) testkit::clickButton(confirm, 104);  // Cancel
  run.join();
  EXPECT_EQ(result.exitCode, 0u);
  expectUntouched(client_);
}

// The confirmation page wears the skin's frame (the region cuts the
// caption's rounded corners, the caption is the skin's blue) unless the
// program runs in safe mode, where the system's frame stays.
TEST_F(UninstallEndToEnd, SafeModeLeavesThePagesUnskinned) {
  struct Case {
    const wchar_t* arguments;
    bool skinned;
  } cases[] = {{L"", true}, {L"/safemode", false}};
  // Client area sizes by case, index 0 with the skin and 1 in safe mode, kept for the comparison
  // after the loop.
  SIZE clients[2] = {};
  for (const Case& c : cases) {
    client_ = layDown({.name = L"uninstall_skin"});
    testkit::RunResult result;
    std::thread run([&] { result = runUninstall(client_, c.arguments); });
    HWND confirm = findPage(L"Uninstall " + kDisplayName, L"Are you sure you want to uninstall this product?", 20000);
    EXPECT_NE(confirm, nullptr) << c.arguments;
    if (confirm != nullptr) {
      testkit::pumpMessages(400);
      // GetWindowRgn copies into a region that must already exist, hence the empty one. It returns
      // ERROR for a window without a region, which is what safe mode is expected to give.
      HRGN region = CreateRectRgn(0, 0, 0, 0);
      EXPECT_EQ(GetWindowRgn(confirm, region) != ERROR, c.skinned) << c.arguments;
      if (c.skinned) {
        // The skin's caption has rounded top corners: their outer pixels
        // are cut, the caption itself is not.
        RECT window;
        GetWindowRect(confirm, &window);
        EXPECT_FALSE(PtInRegion(region, 0, 0));
        // Region coordinates start at the window's own corner, so the last column is the width
        // minus one: a window from 100 to 600 is tested at 499.
        EXPECT_FALSE(PtInRegion(region, window.right - window.left - 1, 0));
        EXPECT_TRUE(PtInRegion(region, 4, 4));
        EXPECT_TRUE(PtInRegion(region, 0, window.bottom - window.top - 1)) << "square bottom corners";
      }
      // The region holds a copy, so it belongs to the test and must be released in both cases.
      DeleteObject(region);
      RECT client;
      GetClientRect(confirm, &client);
      // c refers to an element of the array itself, so the difference of the addresses is its
      // index.
      clients[&c - cases] = SIZE{client.right, client.bottom};
      const auto image = testkit::captureWindow(confirm);
      EXPECT_TRUE(image.has_value());
      if (image.has_value()) {
        // The caption's middle, right of the title: the skin's caption
        // colour, active or inactive.
        RECT window;
        GetWindowRect(confirm, &window);
        const std::uint32_t rgb = image->rgb((window.right - window.left) / 2, 4);
        // The comparison works both ways: with the skin one of the two colours must appear, in
        // safe mode neither may.
        EXPECT_EQ(rgb == 0x2F6FB8u || rgb == 0xEEF1F5u, c.skinned) << c.arguments << " " << std::hex << rgb;
      }
      screenshot(confirm, c.skinned ? L"uninstall_confirmation_skinned.png" : L"uninstall_confirmation_safemode.png");
      testkit::clickButton(confirm, 104);  // Cancel
    }
    run.join();
    EXPECT_EQ(result.exitCode, 0u) << c.arguments;
    expectUntouched(client_);
  }
  // The skin's frame is larger than the system's; the client area is what
  // the page lays out either way.
  EXPECT_EQ(clients[0].cx, clients[1].cx);
  EXPECT_EQ(clients[0].cy, clients[1].cy);
}

}  // namespace
}  // namespace uninstall_test
