/*
 * Checks that system libraries are bound or loaded from the system folder, and that the rich edit
 * class lookup turns down modes and version indexes outside its table. Both tests judge a module's
 * origin by its file path through InSystemFolder. The module handle test goes from a library
 * already in the process to one it has to load and free again, and ends with lookups that depend
 * on the library's version.
 */
#include <gtest/gtest.h>

#include <cwchar>

#include "toolkit/common/KTPModuleHandle.h"
#include "toolkit/common/KTPRichEditClass.h"

namespace {
bool InSystemFolder(HMODULE hModule) {
  // The zero fill leaves an empty string if the path cannot be read, so the answer is then false.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(hModule, path, MAX_PATH);
  // wcsstr compares case, and the folder may be spelled System32.
  CharLowerW(path);
  return std::wcsstr(path, L"\\system32\\") != nullptr;
}
}  // namespace

TEST(KTPModuleHandle, BindsLoadedModulesAndLoadsOthersFromTheSystemFolder) {
  CKTPModuleHandle kernel(L"Kernel32.dll");
  EXPECT_EQ(kernel.GetState(), CKTPModuleHandle::found);
  FARPROC pfn = nullptr;
  EXPECT_TRUE(kernel.GetProcAddress(&pfn, "GetTickCount"));
  EXPECT_NE(pfn, nullptr);
  EXPECT_FALSE(kernel.GetProcAddress(&pfn, "NoSuchFunction"));

  ASSERT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "the test needs a library not yet loaded";
  {
    CKTPModuleHandle msimg(L"msimg32.dll");
    EXPECT_EQ(msimg.GetState(), CKTPModuleHandle::loaded);
    EXPECT_TRUE(InSystemFolder(msimg));
  }
  EXPECT_EQ(GetModuleHandleW(L"msimg32.dll"), nullptr) << "what it loaded, it frees";

  CKTPModuleHandle comctl(L"comctl32.dll");
  const DWORD dwVersion = comctl.GetVersion();
  EXPECT_GE(HIWORD(dwVersion), 5u);
  // The high word is the major version. If the library reports major version 6, the minimum asked
  // for is 7.0, so the lookup must fail although the function exists.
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
  const Case cases[] = {{0, 9, FALSE}, {0, -1, FALSE}, {0, 1000000, FALSE}, {1, 9, FALSE},
                        {1, -5, FALSE}, {3, 1, FALSE},  {0, 1, TRUE},        {1, 1, TRUE}};
  for (const Case& c : cases) {
    int nVersion = c.nVersion;
    WNDCLASSW wc{};
    EXPECT_EQ(KTPGetRichEditClassInfo(0, c.nMode, &nVersion, &wc), c.bFound) << c.nMode << "/" << c.nVersion;
    if (c.bFound) {
      // The index goes in as the lowest row wanted and comes back as the row found, which may be a
      // later one.
      EXPECT_GE(nVersion, c.nVersion);
      EXPECT_TRUE(InSystemFolder(wc.hInstance));
    }
  }
  int nVersion = 0;
  EXPECT_FALSE(KTPGetRichEditClassInfo(1, 0, &nVersion, nullptr)) << "reserved must be 0";
  EXPECT_TRUE(KTPGetRichEditClassInfo(0, 2, &nVersion, nullptr));
  EXPECT_GE(nVersion, 1) << "the newest row found";
}
