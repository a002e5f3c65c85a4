/*
 * Checks which modules the import redirection leaves alone, using only the exclusion list of a
 * hook object, so nothing is ever installed. The first test matches plain name strings, the second
 * asks about modules already loaded in this process, and the third looks at the list a
 * default-constructed hook starts with. Each test builds its own hook, so entries added in one do
 * not reach another.
 */
#include <gtest/gtest.h>

#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

TEST(KTPSkinModuleExclusion, NamesAndTrailingStarPatternsMatchFileNames) {
  // Starting without the built-in entries makes the exact count at the end depend on this test's
  // additions alone.
  CKTPSkinManagerLegacyApiHook hook{CKTPSkinManagerLegacyApiHook::NoDefaultExclusions{}};
  for (LPCWSTR name : {L"SetupAPI*", L"D3D*", L"VK_*", L"WS2_32.dll", L"Q5Browser*", L"*"})
    hook.ExcludeModule(name, FALSE);
  hook.ExcludeModule(L"COMCTL32.DLL", TRUE);  // Windows 9x only: never counts here

  struct Case {
    LPCWSTR module;
    BOOL excluded;
  };
  const Case cases[] = {
      {L"SetupAPI.dll", TRUE},
      {L"setupapi.dll", TRUE},
      {L"C:\\windows\\system32\\SETUPAPI.DLL", TRUE},
      {L"SetupAPI", TRUE},
      {L"SetupAP.dll", FALSE},  // shorter than the pattern
      {L"d3d11.dll", TRUE},
      {L"D3DCompiler_47.dll", TRUE},
      {L"vk_swiftshader.dll", TRUE},
      {L"vulkan-1.dll", FALSE},
      {L"ws2_32.dll", TRUE},
      {L"C:\\Windows\\System32\\WS2_32.DLL", TRUE},
      {L"ws2_32", FALSE},  // a name without "*" is the whole file name
      {L"ws2_32.dll.bak", FALSE},
      {L"Q5BrowserIPC.dll", TRUE},
      {L"x\\Q5Browser.dll", TRUE},
      {L"kernel32.dll", FALSE},  // a lone "*" excludes nothing
      {L"comctl32.dll", FALSE},
      {L"", FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(hook.IsModuleNameExcluded(c.module), c.excluded) << c.module;
  EXPECT_FALSE(hook.IsModuleNameExcluded(nullptr));
  // Six names plus the Windows 9x-only one: entries that match nothing here, such as the lone "*",
  // are still stored and counted.
  EXPECT_EQ(hook.GetExcludedCount(), 7);
}

TEST(KTPSkinModuleExclusion, LoadedModulesAreTestedByTheirFileName) {
  CKTPSkinManagerLegacyApiHook hook{CKTPSkinManagerLegacyApiHook::NoDefaultExclusions{}};
  const HMODULE hKernel = GetModuleHandleW(L"kernel32.dll");
  const HMODULE hNtdll = GetModuleHandleW(L"ntdll.dll");
  ASSERT_NE(hKernel, nullptr);
  ASSERT_NE(hNtdll, nullptr);
  // Asked before any entry is added, so the later TRUE for the same handle can only come from the
  // "KERNEL32" entry.
  EXPECT_FALSE(hook.IsModuleExcluded(hKernel));
  hook.ExcludeModule(L"NTDL*", FALSE);
  hook.ExcludeModule(L"KERNEL32", FALSE);  // the loader's own form, without extension
  EXPECT_TRUE(hook.IsModuleExcluded(hNtdll));
  EXPECT_TRUE(hook.IsModuleExcluded(hKernel));
  // A null name gives the running program's own module, which no entry names.
  EXPECT_FALSE(hook.IsModuleExcluded(GetModuleHandleW(nullptr)));
  EXPECT_FALSE(hook.IsModuleExcluded(nullptr));
}

TEST(KTPSkinModuleExclusion, TheSystemsOwnModulesStartExcluded) {
  CKTPSkinManagerLegacyApiHook hook;
  // Pins the size of the built-in list, so adding or dropping a default entry means changing this
  // number too.
  EXPECT_EQ(hook.GetExcludedCount(), 8);
  EXPECT_TRUE(hook.IsModuleExcluded(GetModuleHandleW(L"kernel32.dll")));
  EXPECT_TRUE(hook.IsModuleExcluded(GetModuleHandleW(L"user32.dll")));
  EXPECT_TRUE(hook.IsModuleNameExcluded(L"C:\\windows\\system32\\msctf.dll"));
  // The Windows 9x-only entries never count here.
  EXPECT_FALSE(hook.IsModuleNameExcluded(L"comctl32.dll"));
  EXPECT_FALSE(hook.IsModuleNameExcluded(L"shlwapi.dll"));
  EXPECT_FALSE(hook.IsModuleExcluded(GetModuleHandleW(nullptr)));
}
