// Setup.exe installing into a tree in which someone has planted a link:
// at the install folder before a first install, or at the scratch folder
// inside the install tree. Setup must refuse as for a damaged package (the
// unpack alert, exit code 1) and write nothing where the link points. A link
// where the look-and-feel archive goes only spoils that archive: the upgrade
// ends as usual, and nothing is written or deleted where the link points.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "setup/app/tests/QuietInstallTree.h"
#include "setup/app/tests/SetupDriver.h"
#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

const std::wstring kProfile = kRoot + L"\\Client\\profile";
const std::wstring kLook = kProfile + L"\\look";

bool isLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

class SetupLinkedTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testkit::makeScratchDir(L"setup-links-" + std::to_wstring(counter_++));
    outside_ = root_ + L"\\outside";
    ::CreateDirectoryW(outside_.c_str(), nullptr);
    std::string keep = "the planter's";
    HANDLE file = ::CreateFileW((outside_ + L"\\keep.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, keep.data(), static_cast<DWORD>(keep.size()), &written, nullptr);
    ::CloseHandle(file);
    resetMachine();
  }
  void TearDown() override { resetMachine(); }

  // The links go first, as links: clearing the install folder must never
  // reach through one into what it points to.
  static void resetMachine() {
    for (const std::wstring& link : {kScratch, kLook, kProfile, kRoot}) {
      if (isLink(link)) {
        EXPECT_TRUE(testkit::removeLink(link));
      }
    }
    distribution::removeInstalledClient();
  }

  std::wstring makeDistribution(bool archives = true) {
    distribution::Options options;
    options.folder = root_ + (archives ? L"\\dist" : L"\\dist-bare");
    options.archives = archives;
    options.buildBin = testkit::binDir();
    std::wstring error;
    EXPECT_TRUE(distribution::assemble(options, error)) << std::string(error.begin(), error.end());
    return options.folder;
  }

  std::wstring root_, outside_;
  static inline int counter_ = 0;
};

TEST_F(SetupLinkedTree, ALinkInTheInstallTreeStopsWithTheUnpackAlert) {
  struct Case {
    const wchar_t* name;
    std::wstring link;
  };
  const Case cases[] = {
      {L"link_at_install_folder", kRoot},
      {L"link_at_scratch_folder", kScratch},
  };
  const std::wstring dist = makeDistribution();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
    resetMachine();
    ::SHCreateDirectoryExW(nullptr, c.link.substr(0, c.link.rfind(L'\\')).c_str(), nullptr);
    ASSERT_TRUE(testkit::makeLink(c.link, outside_));
    ASSERT_TRUE(isLink(c.link));

    SetupProcess setup(dist + L"\\Setup.exe", L"/quiet");
    ASSERT_TRUE(setup.started());
    // Errors show even when quiet; OK ends Setup.
    HWND alert = findAlert(L"Data unpack failed.", 180000);
    ASSERT_NE(alert, nullptr) << "no unpack alert";
    screenshot(alert, std::wstring(L"e2e_alert_") + c.name);
    testkit::clickButton(alert, kAlertOk);
    EXPECT_EQ(setup.wait(120000), 1u);

    EXPECT_EQ(testkit::namesIn(outside_), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_TRUE(isLink(c.link));
    EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", testkit::RegistryView::Wow32)
                     .has_value());
  }
}

TEST_F(SetupLinkedTree, ALinkWhereTheLookGoesSpoilsOnlyThatArchive) {
  struct Case {
    const char* name;
    std::wstring link;
    bool archives;  // without the look archive, Setup deletes the look folder instead
  };
  const Case cases[] = {
      {"profile folder, look archive", kProfile, true},
      {"look folder, look archive", kLook, true},
      {"profile folder, no look archive", kProfile, false},
  };
  // What the link leads to holds a look folder of its own, which the
  // deletion of the look folder must not reach either.
  ::CreateDirectoryW((outside_ + L"\\look").c_str(), nullptr);
  ::CopyFileW((outside_ + L"\\keep.txt").c_str(), (outside_ + L"\\look\\look.ini").c_str(), FALSE);
  const std::wstring dist = makeDistribution();
  const std::wstring bare = makeDistribution(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetMachine();
    const testkit::RunResult first = distribution::runSetup(dist, L"/quiet", {});
    ASSERT_EQ(first.exitCode, 0u);
    ASSERT_TRUE(distribution::pathExists(kLook + L"\\look.ini"));
    // An older client on record: the next run upgrades it in place.
    testkit::writeRawRegValue(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", REG_SZ, L"QEN_6.7.0(67012)",
                              sizeof(L"QEN_6.7.0(67012)"), testkit::RegistryView::Wow32);
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(c.link), error);
    ASSERT_FALSE(error);
    ASSERT_TRUE(testkit::makeLink(c.link, outside_));
    ASSERT_TRUE(isLink(c.link));

    const testkit::RunResult second = distribution::runSetup(c.archives ? dist : bare, L"/quiet", {});
    EXPECT_FALSE(second.timedOut);
    EXPECT_EQ(second.exitCode, 0u);
    EXPECT_EQ(
        testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"VarloVersion", testkit::RegistryView::Wow32),
        std::wstring(L"QEN_6.8.0(68052)"));
    std::vector<std::wstring> names = testkit::namesIn(outside_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"keep.txt", L"look"}));
    EXPECT_EQ(testkit::namesIn(outside_ + L"\\look"), std::vector<std::wstring>{L"look.ini"});
    EXPECT_TRUE(isLink(c.link));
    // The configuration archive goes beside the link, into plain folders.
    EXPECT_TRUE(distribution::pathExists(kRoot + L"\\Client\\config\\client.ini"));
  }
}

}  // namespace
}  // namespace setuptest
