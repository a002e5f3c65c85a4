/*
 * Checks thin wrappers around Windows services: module handles, rich edit window classes, system
 * version, monitors, sounds and the module list. Most results are compared with what the system
 * itself reports, while the version predicates are fed made-up records. Several wrappers are
 * reached through functions that return a shared object, so the sound test stops its worker before
 * it ends.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "toolkit/common/system/KTPModuleHandle.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/system/KTPRichEditClass.h"
#include "toolkit/common/system/KTPSoundManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/common/system/KTPToolHelp.h"

namespace {
// Lowers the path's case before searching, since the folder's spelling varies. The buffer starts
// zeroed, so a failed lookup leaves an empty path and gives false.
bool InSystemFolder(HMODULE hModule) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(hModule, path, MAX_PATH);
  CharLowerW(path);
  return std::wcsstr(path, L"\\system32\\") != nullptr;
}
}  // namespace

TEST(KTPModuleHandle, BindsLoadedModulesAndLoadsOthersFromTheSystemFolder) {
  CKTPModuleHandle kernel(L"Kernel32.dll");
  // A module that is already in the process is merely bound, which the state tells apart from one
  // the wrapper loaded itself.
  EXPECT_EQ(kernel.GetState(), CKTPModuleHandle::found);
  FARPROC pfn = nullptr;
  EXPECT_TRUE(kernel.GetProcAddress(&pfn, "GetTickCount"));
  EXPECT_NE(pfn, nullptr);
  EXPECT_FALSE(kernel.GetProcAddress(&pfn, "NoSuchFunction"));

  // If the library were already present, the state below would be found, and the check that it is
  // unloaded again could not succeed.
  ASSERT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "the test needs a library not yet loaded";
  {
    // The inner scope ends this object's life before the next check, because its destructor is
    // what frees the library.
    CKTPModuleHandle msimg(L"msimg32.dll");
    EXPECT_EQ(msimg.GetState(), CKTPModuleHandle::loaded);
    EXPECT_TRUE(InSystemFolder(msimg));
  }
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "what it loaded, it frees";

  CKTPModuleHandle comctl(L"comctl32.dll");
  const DWORD dwVersion = comctl.GetVersion();
  EXPECT_GE(HIWORD(dwVersion), 5u);
  // The last argument is a minimum version with the major number in the high word. One major above
  // the actual version is refused although the function exists; the exact version is accepted
  // below.
  EXPECT_FALSE(comctl.GetProcAddress(&pfn, "InitCommonControlsEx", MAKELONG(0, HIWORD(dwVersion) + 1)))
      << "below the minimum version";
  EXPECT_EQ(pfn, nullptr);
  EXPECT_TRUE(comctl.GetProcAddress(&pfn, "InitCommonControlsEx", dwVersion));
}

TEST(KTPRichEditClass, VersionIndexOutsideTheTableFindsNothing) {
  struct Case {
    int nMode;
    int nVersion;
    BOOL bFound;
  };
  // Both a negative index and one past the table find nothing, in more than one mode. Mode 3 finds
  // nothing even with index 1, which the other modes accept.
  const Case cases[] = {{0, 9, FALSE},  {0, -1, FALSE}, {0, 1000000, FALSE}, {1, 9, FALSE},
                        {1, -5, FALSE}, {3, 1, FALSE},  {0, 1, TRUE},        {1, 1, TRUE}};
  for (const Case& c : cases) {
    // The index is input and output: it goes in as the lowest acceptable row and comes back as the
    // row found, so a copy protects the table's value.
    int nVersion = c.nVersion;
    WNDCLASSW wc{};
    EXPECT_EQ(KTPGetRichEditClassInfo(0, c.nMode, &nVersion, &wc), c.bFound) << c.nMode << "/" << c.nVersion;
    if (c.bFound) {
      EXPECT_GE(nVersion, c.nVersion);
      EXPECT_TRUE(InSystemFolder(wc.hInstance));
    }
  }
  int nVersion = 0;
  EXPECT_FALSE(KTPGetRichEditClassInfo(1, 0, &nVersion, nullptr)) << "reserved must be 0";
  EXPECT_TRUE(KTPGetRichEditClassInfo(0, 2, &nVersion, nullptr));
  EXPECT_GE(nVersion, 1) << "the newest row found";
}

TEST(KTPSystemVersion, PredicatesFromTheVersionRecord) {
  struct Case {
    DWORD major, minor, build;
    BOOL xp, vista, win7, win81, win10, win11;
  };
  // Windows 10 and 11 both report version 10.0, so the build number alone separates them: 21999 is
  // still 10 and 22000 is 11.
  const Case cases[] = {
      {5, 1, 2600, TRUE, FALSE, FALSE, FALSE, FALSE, FALSE}, {6, 1, 7601, TRUE, TRUE, TRUE, FALSE, FALSE, FALSE},
      {6, 3, 9600, TRUE, TRUE, TRUE, TRUE, FALSE, FALSE},    {10, 0, 21999, TRUE, TRUE, TRUE, TRUE, TRUE, FALSE},
      {10, 0, 22000, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE},
  };
  for (const Case& c : cases) {
    OSVERSIONINFOEXW record{};
    record.dwOSVersionInfoSize = sizeof(record);
    record.dwMajorVersion = c.major;
    record.dwMinorVersion = c.minor;
    record.dwBuildNumber = c.build;
    record.dwPlatformId = VER_PLATFORM_WIN32_NT;
    // Built from the record, so the results do not depend on the machine running the test.
    CKTPSystemVersion version(record);
    EXPECT_EQ(version.IsWinXPOrGreater(), c.xp) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(version.IsWinVistaOrGreater(), c.vista) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(version.IsWin7OrGreater(), c.win7) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(version.IsWin81OrGreater(), c.win81) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(version.IsWin10OrGreater(), c.win10) << c.major << "." << c.minor << "." << c.build;
    EXPECT_EQ(version.IsWin11OrGreater(), c.win11) << c.major << "." << c.minor << "." << c.build;
    // An exact match, unlike the predicates above: 5.1 qualifies and later versions do not.
    EXPECT_EQ(version.IsWinXP(), c.major == 5 && c.minor == 1);
  }
  EXPECT_TRUE(KTPSystemVersion()->IsWin10OrGreater()) << "the prefix runs Windows 10";
}

TEST(KTPSystemVersion, NonClientMetricsRecordSizeFollowsTheMajorVersion) {
  // From major version 6 on, NONCLIENTMETRICSW has one more int, hence 504 bytes instead of 500.
  // Older systems reject the longer size.
  EXPECT_EQ(CKTPNonClientMetrics::RecordSize(5), 500u);
  EXPECT_EQ(CKTPNonClientMetrics::RecordSize(6), 504u);
  EXPECT_EQ(CKTPNonClientMetrics::RecordSize(10), 504u);
  CKTPNonClientMetrics metrics;
  // A font name shows that the constructor has already fetched the metrics.
  EXPECT_NE(metrics.lfMenuFont.lfFaceName[0], L'\0');
}

TEST(KTPMultiMonitor, AreasOfTheOneScreenAndTheirFallbacks) {
  const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  CRect work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  CKTPMultiMonitor* p = KTPMultiMonitor();
  EXPECT_EQ(p->GetScreenArea(GetDesktopWindow()), screen);
  EXPECT_EQ(p->GetScreenArea(POINT{-100000, -100000}), screen) << "no monitor there: the primary screen";
  EXPECT_EQ(p->GetWorkArea(POINT{-100000, -100000}), work);
  DEVMODEW mode{};
  // The structure's size must be set before the call, as Windows uses it to tell which version of
  // the record it is given.
  mode.dmSize = sizeof(mode);
  EXPECT_TRUE(p->GetDisplaySettings(GetDesktopWindow(), &mode));
  EXPECT_EQ(static_cast<LONG>(mode.dmPelsWidth), screen.Width());
}

TEST(KTPSoundManager, OneWorkerServesEverySoundUntilStopped) {
  CKTPSoundManager* p = KTPSoundManager();
  p->PlaySystemSound(CKTPSoundManager::soundMenuPopup);
  // The first sound has started the worker by the time the call returns; an id of 0 stands for no
  // worker.
  const DWORD dwWorker = p->GetWorkerThreadId();
  EXPECT_NE(dwWorker, 0u);
  p->PlaySystemSound(CKTPSoundManager::soundMenuCommand);
  EXPECT_EQ(p->GetWorkerThreadId(), dwWorker);
  p->StopThread();
  EXPECT_EQ(p->GetWorkerThreadId(), 0u);
  p->PlaySystemSound(CKTPSoundManager::soundMenuPopup);
  EXPECT_NE(p->GetWorkerThreadId(), 0u) << "the next sound starts a new worker";
  // Stops the restarted worker too, so no thread is left running after the test.
  p->StopThread();
}

TEST(KTPToolHelp, ListsTheModulesOfThisProcess) {
  CKTPToolHelp* p = KTPToolHelp();
  ASSERT_TRUE(p->IsAvailable());
  HANDLE hSnapshot = p->CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
  ASSERT_NE(hSnapshot, INVALID_HANDLE_VALUE);
  MODULEENTRY32W entry{};
  // Module32First fails unless the size is filled in beforehand.
  entry.dwSize = sizeof(entry);
  bool bFoundKernel = false;
  for (BOOL bMore = p->Module32First(hSnapshot, &entry); bMore; bMore = p->Module32Next(hSnapshot, &entry))
    bFoundKernel = bFoundKernel || lstrcmpiW(entry.szModule, L"kernel32.dll") == 0;
  CloseHandle(hSnapshot);
  EXPECT_TRUE(bFoundKernel);
}
