// The start-up gates of Setup.exe: each refusal ends with exit code 1, after
// its alert unless /QUIET.
#include <gtest/gtest.h>

#include "setup/app/tests/SetupDriver.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

// This must be the name Setup itself checks; with another name the first test would start a Setup
// that nothing refuses.
constexpr const wchar_t* kMutexName = L"Global\\Kestro.QEN.Setup";
// Spelled out here because the driver's table of English texts has no entry for it.
const std::wstring kOtherInstanceHeading = L"Another program is being installed.";

class SetupGates : public ::testing::Test {
 protected:
  // Cleared before as well as after, so that keys left by an aborted run cannot influence the
  // first gate test.
  void SetUp() override { clearProductRegistry(); }
  void TearDown() override { clearProductRegistry(); }
};

// Makes Wine report another Windows version to one program while it exists.
class WineVersionOverride {
 public:
  WineVersionOverride(const std::wstring& program, const std::wstring& version)
      : key_(L"Software\\Wine\\AppDefaults\\" + program) {
    // The byte count of a REG_SZ value includes the final zero: win81 has 5 characters, so 6 times
    // 2 makes 12 bytes.
    testkit::writeRawRegValue(HKEY_CURRENT_USER, key_, L"Version", REG_SZ, version.c_str(),
                              static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t)), testkit::RegistryView::Wow64);
  }
  // Deletes the program's whole AppDefaults key, so other Wine settings stored for that program
  // name go with the version.
  ~WineVersionOverride() { testkit::deleteRegTree(HKEY_CURRENT_USER, key_); }

 private:
  std::wstring key_;
};

// Shows the alert, captures it, presses OK and returns Setup's exit code.
DWORD refusalWithAlert(SetupProcess& setup, const std::wstring& heading, const std::wstring& shotName,
                       std::wstring* caption = nullptr) {
  HWND alert = findAlert(heading);
  EXPECT_NE(alert, nullptr) << "no alert " << std::string(heading.begin(), heading.end());
  // Without an alert there is nothing to press. One second is allowed for the exit code; a Setup
  // still running yields STILL_ACTIVE, which the callers' comparison with 1 rejects.
  if (alert == nullptr) return setup.wait(1000);
  screenshot(alert, shotName);
  // Read before the press, because the window and its caption are gone afterwards.
  if (caption != nullptr) *caption = testkit::windowText(alert);
  testkit::clickButton(alert, 103);
  return setup.wait();
}

TEST_F(SetupGates, SecondInstanceIsRefusedWhileTheMutexIsHeld) {
  // The mutex is created without being owned: that the name exists must be enough for the refusal.
  // It has to stay open until both Setups have ended.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, kMutexName);
  ASSERT_NE(mutex, nullptr);
  {
    SetupProcess quiet(L"Setup.exe", L"/QUIET");
    EXPECT_EQ(quiet.wait(), 1u);
  }
  {
    SetupProcess setup(L"Setup.exe", L"");
    std::wstring caption;
    EXPECT_EQ(refusalWithAlert(setup, kOtherInstanceHeading, L"gate_instance", &caption), 1u);
    EXPECT_EQ(caption, kProductTitle);
  }
  ::CloseHandle(mutex);
}

TEST_F(SetupGates, SecondSetupIsRefusedWhileTheFirstRuns) {
  SetupProcess first(L"Setup.exe", L"");
  ASSERT_NE(findLanguageSelector(), nullptr);
  // The first one's only trace is its minimised host window, which Enter
  // and Escape do not end.
  HWND host = findTopWindow(kProductTitle, 5000);
  // The rest needs the host window, so the test stops here without it.
  ASSERT_NE(host, nullptr);
  EXPECT_TRUE(::IsIconic(host));
  // The key-up value is what a real release carries: a repeat count of 1 with the two top bits
  // set, for a key that was down and is now released.
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    ::PostMessageW(host, WM_KEYDOWN, key, 0);
    ::PostMessageW(host, WM_KEYUP, key, 0xC0000001);
  }
  // Posted keys are handled later, so Setup gets half a second to react before the window is
  // checked.
  testkit::pumpMessages(500);
  EXPECT_TRUE(::IsWindow(host));
  {
    SetupProcess quiet(L"Setup.exe", L"/quiet");
    EXPECT_EQ(quiet.wait(), 1u);
  }
  {
    SetupProcess second(L"Setup.exe", L"");
    EXPECT_EQ(refusalWithAlert(second, kOtherInstanceHeading, L"gate_second_setup"), 1u);
  }
  // The inner Setups have been destroyed by now, which makes the first one the target of the
  // finders again. Inside their blocks the selector would be searched in the wrong process.
  acceptLanguageSelector();
  HWND welcome = findPage(englishText(TextId::WizardWelcome));
  ASSERT_NE(welcome, nullptr);
  // Cancelling the welcome page also ends with 1, so this code shows an orderly end of the first
  // Setup, not a refusal.
  testkit::clickButton(welcome, IDCANCEL);
  EXPECT_EQ(first.wait(), 1u);
}

TEST_F(SetupGates, WindowsOlderThanTenIsRefused) {
  // Must exist before either Setup starts and outlive both; it goes by program name, so it covers
  // the quiet and the visible run.
  WineVersionOverride win81(L"Setup.exe", L"win81");
  {
    SetupProcess quiet(L"Setup.exe", L"/QUIET");
    EXPECT_EQ(quiet.wait(), 1u);
    EXPECT_TRUE(noAlertWithin(500));
  }
  SetupProcess setup(L"Setup.exe", L"");
  std::wstring caption;
  EXPECT_EQ(refusalWithAlert(setup, englishText(TextId::OperatingSystemUnsupported), L"gate_windows_version", &caption),
            1u);
  // The version alerts carry the system's name, not the product's.
  EXPECT_NE(caption.find(L"Windows"), std::wstring::npos) << std::string(caption.begin(), caption.end());
}

TEST_F(SetupGates, UserWhoIsNoAdministratorIsRefused) {
  // Handed to the child's environment only, so the test process and later tests do not see it.
  const std::vector<std::wstring> notAdmin = {L"KESTRO_SETUP_TEST_NOT_ADMIN=1"};
  {
    SetupProcess quiet(L"SetupSeams.exe", L"/QUIET", notAdmin);
    EXPECT_EQ(quiet.wait(), 1u);
    EXPECT_TRUE(noAlertWithin(500));
  }
  SetupProcess setup(L"SetupSeams.exe", L"", notAdmin);
  EXPECT_EQ(refusalWithAlert(setup, englishText(TextId::RunAsAdministratorFailed), L"gate_administrator"), 1u);
}

TEST_F(SetupGates, BonjourOptionIsStoredOnlyWhenItChangesSomething) {
  const std::wstring key = L"SOFTWARE\\TAVRO.QEN";
  const wchar_t* value = L"Setup.Options.StartServiceBonjour";
  struct Case {
    const char* name;
    int stored;  // -1: absent
    const wchar_t* option;
    // The last case shows that the later option wins before anything is written: applying both in
    // turn would leave a stored value, but the value stays absent.
    int expected;  // -1: still absent
  } cases[] = {
      {"on, nothing stored", -1, L"/BONJOURON", -1},
      {"off, nothing stored", -1, L"/BONJOUROFF", 0},
      {"on, off stored", 0, L"/bonjouron", 1},
      {"off then on", -1, L"/BONJOUROFF /BONJOURON", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case has to remove what the one before stored.
    clearProductRegistry();
    if (c.stored >= 0) {
      const DWORD stored = static_cast<DWORD>(c.stored);
      testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, key, value, REG_DWORD, &stored, sizeof stored);
    }
    SetupProcess setup(L"Setup.exe", std::wstring(L"/QUIET ") + c.option);
    setup.wait();
    const auto now = testkit::readRegDword(HKEY_LOCAL_MACHINE, key, value);
    if (c.expected < 0) {
      EXPECT_FALSE(now.has_value());
    } else {
      // An absent value compares unequal to a number, so a missing entry fails the check instead
      // of being read.
      EXPECT_EQ(now, static_cast<DWORD>(c.expected));
    }
  }
}

}  // namespace
}  // namespace setuptest
