// Setup and Uninstall run elevated, often from a download folder, so a library
// planted beside them under a system library's name must never load. Each
// library of bin\planted-libraries is one marker library built under the name
// of a library the programs bind at run time or of another one Windows does
// not protect; it is put beside the program (which is also the working
// folder, as when a user opens it from there), Wine is told to prefer such
// copies over its own, and after the run no marker may exist. Holds the
// prefix's overrides for these three programs while it runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/distribution/Distribution.h"
#include "tests/distribution/InstalledFixture.h"
#include "tests/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

std::wstring plantedLibraries() { return testkit::binDir() + L"\\planted-libraries"; }

std::vector<std::wstring> plantedNames() {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(plantedLibraries())) names.push_back(entry.path().stem().wstring());
  return names;
}

// Makes Wine take the planted copies beside these programs before its own
// libraries, while the object lives: native first, then builtin, for the
// planted names, in the program's own overrides
// (HKCU\Software\Wine\AppDefaults\<program>\DllOverrides), which Wine reads
// when a process starts. Not through WINEDLLOVERRIDES: under Wine 8 the value
// in the environment a Windows parent hands its child does not change the
// child's load order (measured). Does nothing outside Wine.
class PreferPlantedCopies {
 public:
  explicit PreferPlantedCopies(std::vector<std::wstring> programs) : programs_(std::move(programs)) {
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return;
    const std::vector<std::wstring> names = plantedNames();
    for (const std::wstring& program : programs_) {
      HKEY key = nullptr;
      if (RegCreateKeyExW(HKEY_CURRENT_USER, overridesKey(program).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        continue;
      for (const std::wstring& name : names)
        RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(L"native,builtin"),
                       sizeof(L"native,builtin"));
      RegCloseKey(key);
    }
  }
  ~PreferPlantedCopies() {
    for (const std::wstring& program : programs_)
      testkit::deleteRegTree(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\" + program);
  }
  PreferPlantedCopies(const PreferPlantedCopies&) = delete;
  PreferPlantedCopies& operator=(const PreferPlantedCopies&) = delete;

 private:
  static std::wstring overridesKey(const std::wstring& program) {
    return L"Software\\Wine\\AppDefaults\\" + program + L"\\DllOverrides";
  }
  std::vector<std::wstring> programs_;
};

bool plant(const std::wstring& folder, std::wstring& error) {
  std::error_code failure;
  for (const auto& entry : fs::directory_iterator(plantedLibraries()))
    if (!fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename(), fs::copy_options::overwrite_existing,
                       failure)) {
      error = L"cannot plant " + entry.path().wstring() + L" in " + folder;
      return false;
    }
  return true;
}

// The markers left so far, as "library@program.pid", one per line.
std::wstring markers(const std::wstring& folder) {
  std::wstring found;
  for (const auto& entry : fs::directory_iterator(folder)) found += entry.path().filename().wstring() + L"\n";
  return found;
}

struct ProgramRun {
  const char* what;
  std::wstring folder;   // where the libraries are planted, the program's folder
  std::wstring program;  // its file name there
  const wchar_t* arguments;
  const char* whenLoaded;  // what a marker means
};

class PlantedLibraries : public ::testing::Test {
 protected:
  void SetUp() override { distribution::removeInstalledClient(); }
  void TearDown() override { distribution::removeInstalledClient(); }
};

TEST_F(PlantedLibraries, NoneLoadsIntoSetupOrUninstall) {
  const std::wstring scratch = testkit::makeScratchDir(L"planted-libraries");
  const std::wstring probeFolder = scratch + L"\\probe";
  const std::wstring dist = scratch + L"\\dist";
  ASSERT_TRUE(CreateDirectoryW(probeFolder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(testkit::programPath(L"allowed_imports_probe.exe").c_str(),
                        (probeFolder + L"\\allowed_imports_probe.exe").c_str(), FALSE));
  distribution::Options options;
  options.folder = dist;
  options.buildBin = testkit::binDir();
  std::wstring error;
  ASSERT_TRUE(distribution::assemble(options, error)) << testing::PrintToString(error);

  const ProgramRun runs[] = {
      // A program that imports only what Windows protects and loads nothing
      // itself: what it loads from beside itself, Wine's own libraries load
      // for every program, so such names are not planted (see CMakeLists.txt).
      {"a program with only protected imports", probeFolder, L"allowed_imports_probe.exe", L"",
       "Wine loads it from beside any program: leave it out of the planted set"},
      {"Setup /quiet", dist, L"Setup.exe", L"/quiet", "Setup loads it from beside itself"},
      // Setup has installed the client; now beside its Uninstall.
      {"Uninstall /quiet /all", std::wstring(distribution::kQuietInstallFolder) + L"\\Install", L"Uninstall.exe",
       L"/quiet /all", "Uninstall loads it from beside itself"},
  };
  const PreferPlantedCopies nativeFirst({L"allowed_imports_probe.exe", L"Setup.exe", L"Uninstall.exe"});
  int index = 0;
  for (const ProgramRun& run : runs) {
    SCOPED_TRACE(run.what);
    const std::wstring program = run.folder + L"\\" + run.program;
    ASSERT_TRUE(distribution::pathExists(program)) << "the run before did not leave it";
    ASSERT_TRUE(plant(run.folder, error)) << testing::PrintToString(error);
    const std::wstring markerFolder = scratch + L"\\markers-" + std::to_wstring(index++);
    ASSERT_TRUE(CreateDirectoryW(markerFolder.c_str(), nullptr));

    const auto result = testkit::runProgram(L"\"" + program + L"\" " + run.arguments, 180000,
                                            {L"KESTRO_PLANTED_MARKERS=" + markerFolder}, run.folder);
    EXPECT_EQ(markers(markerFolder), L"") << run.whenLoaded;
    ASSERT_TRUE(result.started);
    ASSERT_FALSE(result.timedOut);
    // 0x504C4E54: a planted library ended it.
    EXPECT_EQ(result.exitCode, 0u);
  }
}

}  // namespace
