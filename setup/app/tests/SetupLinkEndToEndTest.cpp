// Setup.exe installing into a tree in which someone has planted a link:
// at the install folder before a first install, or at the scratch folder
// inside the install tree. Setup must refuse as for a damaged package (the
// unpack alert, exit code 1) and write nothing where the link points.
#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "setup/app/tests/SetupDriver.h"
#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/testkit/testkit.h"

namespace setuptest {
namespace {

const std::wstring kRoot = distribution::kQuietInstallFolder;
const std::wstring kScratch = kRoot + L"\\Install\\6.8.0(QEN68052)";
constexpr int kAlertOk = 103;

bool isLink(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  return names;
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
    for (const std::wstring& link : {kScratch, kRoot}) {
      if (isLink(link)) {
        EXPECT_TRUE(testkit::removeLink(link));
      }
    }
    distribution::removeInstalledClient();
  }

  std::wstring makeDistribution() {
    distribution::Options options;
    options.folder = root_ + L"\\dist";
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

    EXPECT_EQ(namesIn(outside_), std::vector<std::wstring>{L"keep.txt"});
    EXPECT_TRUE(isLink(c.link));
    EXPECT_FALSE(testkit::readRegString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", L"Path", testkit::RegView::Wow32)
                     .has_value());
  }
}

}  // namespace
}  // namespace setuptest
