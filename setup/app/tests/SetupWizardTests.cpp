// The wizard of Setup.exe as a user walks it, the previous-installation
// cases from prepared registry states, the folder page's checks, and what
// the host window leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "setup/app/tests/SetupDriver.h"
#include "tests/standins/StandinLog.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

constexpr int kNext = IDOK;
constexpr int kCancel = IDCANCEL;
constexpr int kBack = 1004;
constexpr int kFolderEdit = 1001;
constexpr int kBrowse = 1002;
constexpr int kAccept = 1043;
constexpr int kInstallRadio = 2060;
constexpr int kRepairRadio = 2061;
constexpr int kRemoveRadio = 2062;
constexpr int kAlertButton1 = 103;
constexpr int kAlertButton2 = 104;

// This package's version and build date, as an installation records them.
const wchar_t* const kSameVersion = L"QEN_6.8.0(68052)";
const wchar_t* const kSameDate = L"20250813";

void writeString(HKEY root, const std::wstring& key, const std::wstring& name, const std::wstring& value) {
  testkit::writeRawRegValue(root, key, name, REG_SZ, value.c_str(), static_cast<DWORD>((value.size() + 1) * 2));
}

class SetupWizard : public ::testing::Test {
 protected:
  void SetUp() override { clearProductRegistry(); }
  void TearDown() override { clearProductRegistry(); }

  HWND page(TextId titleText) {
    HWND found = findPage(englishText(titleText));
    EXPECT_NE(found, nullptr) << "no page "
                              << static_cast<int>(titleText);  // findPage printed and captured what was there
    return found;
  }
  // Presses a button and waits for the page to go.
  void press(HWND dialog, int id) { EXPECT_TRUE(leave(dialog, id)); }
  // From the welcome page through the licence, accepted, to the folder page.
  HWND throughLicenceToFolderPage(HWND welcome) {
    press(welcome, kNext);
    HWND licence = page(TextId::EndUserLicenseAgreement);
    if (licence == nullptr) return nullptr;
    clickItem(licence, kAccept);
    press(licence, kNext);
    return page(TextId::SelectInstallationFolder);
  }
};

TEST_F(SetupWizard, WalksThePagesForwardAndBackAndCancels) {
  SetupProcess setup(L"Setup.exe", L"");
  HWND selector = findLanguageSelector();
  ASSERT_NE(selector, nullptr);
  screenshot(selector, L"language_selector");
  acceptLanguageSelector();

  // Nothing installed: Install is the only operation, so no choice is shown.
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  screenshot(welcome, L"page_welcome");
  EXPECT_FALSE(isItemVisible(welcome, kInstallRadio));
  EXPECT_EQ(::GetDlgItem(welcome, kRepairRadio), nullptr);
  EXPECT_FALSE(isItemEnabled(welcome, kBack));
  press(welcome, kNext);

  HWND licence = page(TextId::EndUserLicenseAgreement);
  ASSERT_NE(licence, nullptr);
  EXPECT_FALSE(isItemEnabled(licence, kNext));
  EXPECT_FALSE(itemText(licence, 1042).empty());
  screenshot(licence, L"page_licence");
  clickItem(licence, kAccept);
  testkit::pumpMessages(300);
  EXPECT_TRUE(isItemChecked(licence, kAccept));
  EXPECT_TRUE(isItemEnabled(licence, kNext));
  press(licence, kNext);

  HWND folder = page(TextId::SelectInstallationFolder);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(itemText(folder, kFolderEdit), L"C:\\Varlo");
  EXPECT_TRUE(isItemEnabled(folder, kBrowse));
  screenshot(folder, L"page_folder");
  // A folder under the 64-bit Program Files goes to the x86 one.
  setItemText(folder, kFolderEdit, L"  c:\\program files\\Varlo ");
  press(folder, kNext);

  HWND confirm = page(TextId::ConfirmInstallation);
  ASSERT_NE(confirm, nullptr);
  screenshot(confirm, L"page_confirm");
  press(confirm, kBack);

  folder = page(TextId::SelectInstallationFolder);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(itemText(folder, kFolderEdit), L"C:\\Program Files (x86)\\Varlo");
  press(folder, kBack);

  // The tick is kept when coming back.
  licence = page(TextId::EndUserLicenseAgreement);
  ASSERT_NE(licence, nullptr);
  EXPECT_TRUE(isItemChecked(licence, kAccept));
  EXPECT_TRUE(isItemEnabled(licence, kNext));
  press(licence, kNext);
  folder = page(TextId::SelectInstallationFolder);
  ASSERT_NE(folder, nullptr);
  press(folder, kNext);
  confirm = page(TextId::ConfirmInstallation);
  ASSERT_NE(confirm, nullptr);
  press(confirm, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
}

// The wizard's pages, and the language selector before them, wear the skin's
// frame (a region that cuts the caption's rounded corners) unless Setup runs
// in safe mode, where the system's frame stays; the client area is the one
// the dialog lays out either way. Each is the active window of Setup while it
// waits for input, so its frame is drawn active and it takes the keys: no
// other window of Setup (the hidden please-wait popup, made while the
// selector is up) takes the activation from it. Another program may take the
// foreground meanwhile; then Setup has no active window at all.
TEST_F(SetupWizard, SafeModeLeavesThePagesUnskinned) {
  struct Case {
    const wchar_t* arguments;
    bool skinned;
  } cases[] = {{L"", true}, {L"/safemode", false}};
  struct Frame {
    bool hasRegion = false;
    bool cornerCut = false;
    SIZE client{};
    HWND activeInSetup = nullptr;
  };
  auto frameOf = [](HWND window) {
    Frame frame;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    frame.hasRegion = ::GetWindowRgn(window, region) != ERROR;
    frame.cornerCut = frame.hasRegion && !::PtInRegion(region, 0, 0);
    ::DeleteObject(region);
    RECT client;
    ::GetClientRect(window, &client);
    frame.client = SIZE{client.right, client.bottom};
    GUITHREADINFO thread{sizeof thread};
    if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread)) frame.activeInSetup = thread.hwndActive;
    return frame;
  };
  Frame selectors[2], welcomes[2];
  HWND selectorWindows[2] = {}, welcomeWindows[2] = {};
  for (const Case& c : cases) {
    SetupProcess setup(L"Setup.exe", c.arguments);
    HWND selector = findLanguageSelector();
    ASSERT_NE(selector, nullptr) << c.arguments;
    // Activation reaches the selector once Setup's thread has shown it; a
    // loaded machine may take longer than one pump to get there.
    Frame selectorFrame{};
    for (int i = 0; i < 20; ++i) {
      testkit::pumpMessages(300);
      selectorFrame = frameOf(selector);
      if (selectorFrame.activeInSetup == selector || selectorFrame.activeInSetup == nullptr) break;
    }
    selectors[&c - cases] = selectorFrame;
    selectorWindows[&c - cases] = selector;
    acceptLanguageSelector();
    HWND welcome = page(TextId::WizardWelcome);
    ASSERT_NE(welcome, nullptr) << c.arguments;
    testkit::pumpMessages(300);
    welcomes[&c - cases] = frameOf(welcome);
    welcomeWindows[&c - cases] = welcome;
    press(welcome, kCancel);
    EXPECT_EQ(setup.wait(), 1u) << c.arguments;
  }
  for (const Case& c : cases) {
    const size_t i = &c - cases;
    EXPECT_EQ(selectors[i].hasRegion, c.skinned) << "language selector " << testing::PrintToString(c.arguments);
    EXPECT_EQ(selectors[i].cornerCut, c.skinned) << "language selector " << testing::PrintToString(c.arguments);
    EXPECT_EQ(welcomes[i].hasRegion, c.skinned) << "welcome page " << testing::PrintToString(c.arguments);
    EXPECT_EQ(welcomes[i].cornerCut, c.skinned) << "welcome page " << testing::PrintToString(c.arguments);
    EXPECT_TRUE(selectors[i].activeInSetup == selectorWindows[i] || selectors[i].activeInSetup == nullptr)
        << "the language selector is not the active window " << testing::PrintToString(c.arguments);
    EXPECT_TRUE(welcomes[i].activeInSetup == welcomeWindows[i] || welcomes[i].activeInSetup == nullptr)
        << "the welcome page is not the active window " << testing::PrintToString(c.arguments);
  }
  EXPECT_EQ(selectors[0].client.cx, selectors[1].client.cx);
  EXPECT_EQ(selectors[0].client.cy, selectors[1].client.cy);
  EXPECT_EQ(welcomes[0].client.cx, welcomes[1].client.cx);
  EXPECT_EQ(welcomes[0].client.cy, welcomes[1].client.cy);
}

TEST_F(SetupWizard, FolderPageRefusesFoldersTheInstallCannotUse) {
  // Every drive has one byte less than the 2 GiB the install needs.
  SetupProcess setup(L"SetupSeams.exe", L"", {L"KESTRO_SETUP_TEST_FREE_BYTES=2147483647"});
  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  HWND folder = throughLicenceToFolderPage(welcome);
  ASSERT_NE(folder, nullptr);

  struct Case {
    std::wstring folder;
    std::wstring heading;
    const wchar_t* shot;
  } cases[] = {
      {L"C:\\Varlo", englishText(TextId::NotEnoughSpace), L"alert_not_enough_space"},
      {L"Apps\\Varlo", englishText(TextId::NotEnoughSpace), nullptr},
      {L"Q:\\Varlo", englishText(TextId::NotEnoughSpace), nullptr},  // no such drive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder.begin(), c.folder.end()));
    setItemText(folder, kFolderEdit, c.folder);
    testkit::clickButton(folder, kNext);
    HWND alert = findAlert(c.heading);
    ASSERT_NE(alert, nullptr);
    if (c.shot != nullptr) screenshot(alert, c.shot);
    testkit::clickButton(alert, kAlertButton1);
    ASSERT_TRUE(waitGone(alert));
    EXPECT_TRUE(::IsWindow(folder)) << "the page must stay open";
  }

  // An empty folder: a warning, then the folder picker opens; cancelling it
  // leaves the page as it was.
  setItemText(folder, kFolderEdit, L"   ");
  testkit::clickButton(folder, kNext);
  HWND empty = findAlert(englishText(TextId::SelectInstallationFolder));
  ASSERT_NE(empty, nullptr);
  testkit::clickButton(empty, kAlertButton1);
  ASSERT_TRUE(waitGone(empty));
  HWND picker = findTopWindow(englishText(TextId::SelectInstallationFolder), 10000);
  ASSERT_NE(picker, nullptr) << "no folder picker";
  screenshot(picker, L"folder_picker");
  ::PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE(waitGone(picker));
  EXPECT_TRUE(::IsWindow(folder));

  press(folder, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
}

TEST_F(SetupWizard, ExactlyTheRequiredSpaceIsEnough) {
  SetupProcess setup(L"SetupSeams.exe", L"", {L"KESTRO_SETUP_TEST_FREE_BYTES=2147483648"});
  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  HWND folder = throughLicenceToFolderPage(welcome);
  ASSERT_NE(folder, nullptr);
  // A folder longer than the install steps can use is refused at once.
  setItemText(folder, kFolderEdit, L"C:\\" + std::wstring(160, L'v'));
  testkit::clickButton(folder, kNext);
  HWND alert = findAlert(L"The folder path is too long.");
  ASSERT_NE(alert, nullptr);
  screenshot(alert, L"alert_folder_too_long");
  testkit::clickButton(alert, kAlertButton1);
  ASSERT_TRUE(waitGone(alert));
  setItemText(folder, kFolderEdit, L"  C:\\Apps\\Varlo  ");
  press(folder, kNext);
  HWND confirm = page(TextId::ConfirmInstallation);
  ASSERT_NE(confirm, nullptr);
  press(confirm, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
}

TEST_F(SetupWizard, RefusesWhatIsInstalledAlready) {
  struct Case {
    const char* name;
    const wchar_t* valueName;
    const wchar_t* version;
    bool path;
    TextId heading;
  } cases[] = {
      {"newer version", L"VarloVersion", L"QEN_9.0.0(90000)", true, TextId::HigherVersionInstalled},
      {"server suite", L"CommonProgramsVersion", kSameVersion, true, TextId::AnotherProductInstalled},
      {"another product's code", L"VarloVersion", L"ABC_6.8.0(68052)", true, TextId::AnotherProductInstalled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearProductRegistry();
    writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", c.valueName, c.version);
    if (c.path) writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", L"C:\\Varlo");
    SetupProcess setup(L"Setup.exe", L"");
    acceptLanguageSelector();
    HWND alert = findAlert(englishText(c.heading));
    ASSERT_NE(alert, nullptr);
    screenshot(alert, std::wstring(L"alert_previous_") + std::to_wstring(static_cast<int>(c.heading)));
    testkit::clickButton(alert, kAlertButton1);
    EXPECT_EQ(setup.wait(), 1u);
  }
}

TEST_F(SetupWizard, OlderVersionAsksBeforeUpgrading) {
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", L"QEN_6.7.0(67000)");
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", L"C:\\OldVarlo");
  {
    // Declined: Setup ends.
    SetupProcess setup(L"Setup.exe", L"");
    acceptLanguageSelector();
    HWND question = findAlert(englishText(TextId::UpgradeQuestion));
    ASSERT_NE(question, nullptr);
    screenshot(question, L"alert_upgrade_question");
    testkit::clickButton(question, kAlertButton2);
    EXPECT_EQ(setup.wait(), 1u);
  }
  {
    // Accepted: only Upgrade is offered and the old folder is kept.
    SetupProcess setup(L"Setup.exe", L"");
    acceptLanguageSelector();
    HWND question = findAlert(englishText(TextId::UpgradeQuestion));
    ASSERT_NE(question, nullptr);
    testkit::clickButton(question, kAlertButton1);
    HWND welcome = page(TextId::WizardWelcome);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(itemText(welcome, kInstallRadio), englishText(TextId::Upgrade));
    EXPECT_FALSE(isItemVisible(welcome, kInstallRadio));
    HWND folder = throughLicenceToFolderPage(welcome);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(itemText(folder, kFolderEdit), L"C:\\OldVarlo");
    EXPECT_FALSE(isItemEnabled(folder, kFolderEdit));
    EXPECT_FALSE(isItemEnabled(folder, kBrowse));
    press(folder, kCancel);
    EXPECT_EQ(setup.wait(), 1u);
  }
  // An upgrade without a recorded folder is a damaged installation.
  testkit::deleteRegTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO");
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", L"QEN_6.7.0(67000)");
  SetupProcess setup(L"Setup.exe", L"");
  acceptLanguageSelector();
  HWND question = findAlert(englishText(TextId::UpgradeQuestion));
  ASSERT_NE(question, nullptr);
  testkit::clickButton(question, kAlertButton1);
  HWND damaged = findAlert(englishText(TextId::ProgramDamaged));
  ASSERT_NE(damaged, nullptr);
  testkit::clickButton(damaged, kAlertButton1);
  EXPECT_EQ(setup.wait(), 1u);
}

TEST_F(SetupWizard, SameVersionOffersRepairAndRemove) {
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", kSameVersion);
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", L"C:\\Varlo");
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Date", kSameDate);
  SetupProcess setup(L"Setup.exe", L"");
  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  EXPECT_EQ(::GetDlgItem(welcome, kInstallRadio), nullptr);
  EXPECT_TRUE(isItemVisible(welcome, kRepairRadio));
  EXPECT_TRUE(isItemVisible(welcome, kRemoveRadio));
  EXPECT_TRUE(isItemChecked(welcome, kRepairRadio));
  screenshot(welcome, L"page_welcome_repair_remove");
  // Repair goes straight to the confirmation; Back returns to the welcome page.
  press(welcome, kNext);
  HWND confirm = page(TextId::ConfirmInstallation);
  ASSERT_NE(confirm, nullptr);
  press(confirm, kBack);
  welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(isItemChecked(welcome, kRepairRadio));
  press(welcome, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
}

TEST_F(SetupWizard, RemoveRunsTheUninstallBesideSetup) {
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", kSameVersion);
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", L"C:\\Varlo");
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Date", kSameDate);
  const std::wstring binFolder = testkit::binDir() + L"\\bin";
  const std::wstring standIn = binFolder + L"\\Uninstall.exe";
  const std::wstring log = testkit::makeScratchDir(L"setup_remove") + L"\\uninstall.log";
  ::CreateDirectoryW(binFolder.c_str(), nullptr);
  ASSERT_TRUE(::CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(), standIn.c_str(), FALSE));
  {
    SetupProcess setup(L"Setup.exe", L"", {L"KESTRO_STANDIN_LOG_UNINSTALL=" + log, L"KESTRO_STANDIN_EXIT_UNINSTALL=7"});
    acceptLanguageSelector();
    HWND welcome = page(TextId::WizardWelcome);
    ASSERT_NE(welcome, nullptr);
    clickItem(welcome, kRemoveRadio);
    testkit::pumpMessages(300);
    press(welcome, kNext);
    // Whatever Uninstall returns, handing over counts as success.
    EXPECT_EQ(setup.wait(), 0u);
  }
  const auto runs = standin::readLog(log);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(standin::argumentsOf(runs[0].commandLine), L"/setup");
  EXPECT_EQ(runs[0].showCommand, SW_HIDE);
  ::DeleteFileW(standIn.c_str());

  // Without it Setup says so and fails.
  SetupProcess setup(L"Setup.exe", L"");
  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  clickItem(welcome, kRemoveRadio);
  testkit::pumpMessages(300);
  press(welcome, kNext);
  HWND alert = findAlert(L"Retrieving current directory information failed.");
  ASSERT_NE(alert, nullptr);
  testkit::clickButton(alert, kAlertButton1);
  EXPECT_EQ(setup.wait(), 1u);
  ::RemoveDirectoryW(binFolder.c_str());
}

TEST_F(SetupWizard, LeftoverFolderIsTakenOver) {
  writeString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", L"D:\\Leftover\\Varlo");
  SetupProcess setup(L"Setup.exe", L"");
  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  HWND folder = throughLicenceToFolderPage(welcome);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(itemText(folder, kFolderEdit), L"D:\\Leftover\\Varlo");
  EXPECT_FALSE(isItemEnabled(folder, kFolderEdit));
  press(folder, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
}

TEST_F(SetupWizard, SavedLanguageIsProposedAndInstallerPolicyIsRestored) {
  const std::wstring policyKey = L"Software\\Policies\\Microsoft\\Windows\\Installer";
  testkit::deleteRegTree(HKEY_CURRENT_USER, policyKey);
  const DWORD machineBefore = 0;
  testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, policyKey, L"AlwaysInstallElevated", REG_DWORD, &machineBefore,
                            sizeof machineBefore, testkit::RegistryView::Wow64);
  const DWORD german = 1;
  testkit::writeRawRegValue(HKEY_CURRENT_USER, L"Software\\TAVRO\\TAVRO_Launcher\\UI", L"LANGUAGE", REG_DWORD, &german,
                            sizeof german);

  SetupProcess setup(L"Setup.exe", L"");
  HWND selector = findLanguageSelector();
  ASSERT_NE(selector, nullptr);
  HWND list = ::GetDlgItem(selector, 1038);
  const LRESULT selected = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
  EXPECT_EQ(::SendMessageW(list, CB_GETITEMDATA, selected, 0), 1);
  // While the host window exists every installation runs elevated.
  EXPECT_EQ(
      testkit::readRegDword(HKEY_LOCAL_MACHINE, policyKey, L"AlwaysInstallElevated", testkit::RegistryView::Wow64), 1u);
  EXPECT_EQ(testkit::readRegDword(HKEY_CURRENT_USER, policyKey, L"AlwaysInstallElevated", testkit::RegistryView::Wow64),
            1u);
  // Cancelling the selector keeps the proposal: the pages speak German.
  testkit::clickButton(selector, IDCANCEL);
  HWND welcome = findPage(L"Willkommen beim Setup-Assistenten von Varlo");
  ASSERT_NE(welcome, nullptr) << "no welcome page in German";
  screenshot(welcome, L"page_welcome_german");
  press(welcome, kCancel);
  EXPECT_EQ(setup.wait(), 1u);

  EXPECT_EQ(
      testkit::readRegDword(HKEY_LOCAL_MACHINE, policyKey, L"AlwaysInstallElevated", testkit::RegistryView::Wow64), 0u);
  EXPECT_FALSE(
      testkit::readRegDword(HKEY_CURRENT_USER, policyKey, L"AlwaysInstallElevated", testkit::RegistryView::Wow64)
          .has_value());
  testkit::deleteRegTree(HKEY_LOCAL_MACHINE, policyKey);
}

// The installer policy as a value's type and bytes; nullopt when absent.
struct Policy {
  DWORD type;
  std::vector<BYTE> data;
  bool operator==(const Policy&) const = default;
};
const wchar_t* const kPolicyKey = L"Software\\Policies\\Microsoft\\Windows\\Installer";
const wchar_t* const kRecordKey = L"SOFTWARE\\TAVRO.QEN";
const wchar_t* const kRecordValue = L"Setup.InstallerPolicyBackup";

std::optional<Policy> readRaw(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view) {
  HKEY key = nullptr;
  if (::RegOpenKeyExW(root, path, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0;
  DWORD size = 4096;
  std::vector<BYTE> data(size);
  const LONG result = ::RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
  ::RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  data.resize(size);
  return Policy{type, data};
}
std::optional<Policy> readPolicy(HKEY root) { return readRaw(root, kPolicyKey, L"AlwaysInstallElevated", 0); }
void writePolicy(HKEY root, const std::optional<Policy>& value) {
  testkit::deleteRegTree(root, kPolicyKey);
  if (value)
    testkit::writeRawRegValue(root, kPolicyKey, L"AlwaysInstallElevated", value->type, value->data.data(),
                              static_cast<DWORD>(value->data.size()), testkit::RegistryView::Wow64);
}
Policy dword(DWORD value) {
  Policy policy{REG_DWORD, std::vector<BYTE>(4)};
  memcpy(policy.data.data(), &value, 4);
  return policy;
}
// The crash record's owner process id (its bytes 8 to 11), 0 when there is none.
DWORD recordOwner() {
  const auto record = readRaw(HKEY_LOCAL_MACHINE, kRecordKey, kRecordValue, KEY_WOW64_32KEY);
  if (!record || record->data.size() < 12) return 0;
  DWORD owner = 0;
  memcpy(&owner, record->data.data() + 8, 4);
  return owner;
}

// A Setup killed while the policy is on (here: waiting on its first page)
// leaves a record of what was there; the next Setup puts exactly that back
// before it switches the policy on itself.
TEST_F(SetupWizard, PolicyLeftOnByAKilledSetupIsPutBackByTheNextSetup) {
  const Policy text{REG_SZ, {'1', 0, 0, 0}};
  struct Case {
    const char* what;
    std::optional<Policy> user;
    std::optional<Policy> machine;
  };
  const Case cases[] = {
      {"absent, 0", std::nullopt, dword(0)},
      {"0, 1", dword(0), dword(1)},
      {"1, other type", dword(1), text},
      {"other type, absent", text, std::nullopt},
  };
  for (const Case& c : cases) {
    writePolicy(HKEY_CURRENT_USER, c.user);
    writePolicy(HKEY_LOCAL_MACHINE, c.machine);
    {
      SetupProcess killed(L"Setup.exe", L"");
      ASSERT_NE(findLanguageSelector(), nullptr) << c.what;
      EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), dword(1)) << c.what;
      EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;
      EXPECT_EQ(recordOwner(), killed.processId()) << c.what;
    }  // TerminateProcess: nothing of Setup's own clean-up runs
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;

    SetupProcess next(L"Setup.exe", L"");
    acceptLanguageSelector();
    HWND welcome = page(TextId::WizardWelcome);
    ASSERT_NE(welcome, nullptr) << c.what;
    // The old record was put back; this Setup's own is in its place.
    EXPECT_EQ(recordOwner(), next.processId()) << c.what;
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1)) << c.what;
    press(welcome, kCancel);
    EXPECT_EQ(next.wait(), 1u) << c.what;

    EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), c.user) << c.what;
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), c.machine) << c.what;
    EXPECT_EQ(recordOwner(), 0u) << c.what;
  }
  writePolicy(HKEY_CURRENT_USER, std::nullopt);
  writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
}

// Setup runs Uninstall "/setup" while the policy is on: that Uninstall must
// leave the running Setup's record and policy alone.
TEST_F(SetupWizard, UninstallLeavesARunningSetupsPolicyRecordAlone) {
  writePolicy(HKEY_CURRENT_USER, std::nullopt);
  writePolicy(HKEY_LOCAL_MACHINE, dword(0));
  SetupProcess setup(L"Setup.exe", L"");
  ASSERT_NE(findLanguageSelector(), nullptr);
  const auto record = readRaw(HKEY_LOCAL_MACHINE, kRecordKey, kRecordValue, KEY_WOW64_32KEY);
  ASSERT_TRUE(record.has_value());
  {
    SetupProcess uninstall(L"Uninstall.exe", L"/setup");
    // Its confirmation comes after the start-up that looks for records.
    HWND confirm = findAlert(L"Are you sure you want to uninstall this product?");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(readRaw(HKEY_LOCAL_MACHINE, kRecordKey, kRecordValue, KEY_WOW64_32KEY), record);
    EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), dword(1));
    EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1));
    testkit::clickButton(confirm, kAlertButton2);
    EXPECT_EQ(uninstall.wait(), 0u);
  }
  EXPECT_EQ(readRaw(HKEY_LOCAL_MACHINE, kRecordKey, kRecordValue, KEY_WOW64_32KEY), record);
  EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(1));

  acceptLanguageSelector();
  HWND welcome = page(TextId::WizardWelcome);
  ASSERT_NE(welcome, nullptr);
  press(welcome, kCancel);
  EXPECT_EQ(setup.wait(), 1u);
  EXPECT_EQ(readPolicy(HKEY_CURRENT_USER), std::nullopt);
  EXPECT_EQ(readPolicy(HKEY_LOCAL_MACHINE), dword(0));
  EXPECT_EQ(recordOwner(), 0u);
  writePolicy(HKEY_LOCAL_MACHINE, std::nullopt);
}

}  // namespace
}  // namespace setuptest
