/*
 * Checks a registry key wrapper from two sides: its path, root and view flag are compared with
 * literal expectations, and its DWORD reads and writes with what the raw Windows registry
 * functions store and find. The last two tests create real keys, one below HKEY_CURRENT_USER and
 * one below HKEY_LOCAL_MACHINE, and delete them at the end. Writing below
 * HKEY_LOCAL_MACHINE\SOFTWARE normally takes administrator rights.
 */
#include "setup/registry/RegistryKey.h"

#include <gtest/gtest.h>

#include <windows.h>

using Kestro::plox::registry;

namespace {

constexpr const wchar_t* kBase = L"Software\\KestroTests\\RegistryKey\\";

// Takes no view flag, because both views share HKEY_CURRENT_USER\Software. It runs before the test
// as well as after, so keys left by an aborted run do not count.
void cleanUp() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\KestroTests\\RegistryKey"); }

}  // namespace

TEST(RegistryKey, NormalisesThePathOnce) {
  struct Case {
    const wchar_t* path;
    const wchar_t* normalised;
  };
  const Case cases[] = {
      {L"Software\\TAVRO\\TAVRO_Launcher", L"Software\\TAVRO\\TAVRO_Launcher\\"},
      {L"Software\\TAVRO\\TAVRO_Launcher\\", L"Software\\TAVRO\\TAVRO_Launcher\\"},
      {L"  Software\\TAVRO \t", L"Software\\TAVRO\\"},
      {L"   ", L"\\"},
      {nullptr, L"\\"},
  };
  for (const Case& c : cases) {
    registry key(c.path, HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
    EXPECT_EQ(key.path().str(), c.normalised);
    EXPECT_TRUE(key.is_valid());  // even a path of blanks, which callers never pass
  }
  registry noRoot(L"Software", nullptr, 0);
  EXPECT_FALSE(noRoot.is_valid());
  // set_key replaces root and path together, and the new path gets its closing backslash just as
  // in the constructor.
  noRoot.set_key(L"Software\\Other", HKEY_CURRENT_USER);
  EXPECT_TRUE(noRoot.is_valid());
  EXPECT_EQ(noRoot.root(), HKEY_CURRENT_USER);
  EXPECT_EQ(noRoot.path().str(), L"Software\\Other\\");
}

TEST(RegistryKey, ViewFlagOnlyOn64BitWindows) {
  EXPECT_EQ(registry::effective_view(KEY_WOW64_32KEY, true), static_cast<uint32_t>(KEY_WOW64_32KEY));
  EXPECT_EQ(registry::effective_view(KEY_WOW64_64KEY, true), static_cast<uint32_t>(KEY_WOW64_64KEY));
  EXPECT_EQ(registry::effective_view(KEY_WOW64_32KEY, false), 0u);
  registry key(L"Software", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
  EXPECT_EQ(key.effective_view(), static_cast<uint32_t>(KEY_WOW64_32KEY));  // the test machine is 64-bit
}

TEST(RegistryKey, ReadsAndWritesDwordsInItsView) {
  cleanUp();
  registry key(kBase, HKEY_CURRENT_USER, KEY_WOW64_32KEY);
  ASSERT_TRUE(key.write_dword(L"UI", L"LANGUAGE", 15));
  EXPECT_EQ(key.last_error(), ERROR_SUCCESS);

  DWORD value = 0;
  // Starts at a value other than ERROR_SUCCESS, so the check below proves that read_dword stored
  // its result.
  LONG error = -1;
  // The normalised path already ends in a backslash, so appending the bare name gives the subkey
  // that write_dword wrote to.
  const std::wstring sub = key.path().str() + L"UI";
  ASSERT_TRUE(key.read_dword(HKEY_CURRENT_USER, sub.c_str(), L"LANGUAGE", value, error));
  EXPECT_EQ(value, 15u);
  EXPECT_EQ(error, ERROR_SUCCESS);

  // A text value is not read as a number.
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_WRITE | KEY_WOW64_32KEY, &raw), ERROR_SUCCESS);
  const wchar_t text[] = L"15";
  RegSetValueExW(raw, L"TEXT", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  // Has the right type but twice the size of a DWORD, so the read has to reject it by its length.
  const BYTE eight[8] = {1};
  RegSetValueExW(raw, L"WIDE", 0, REG_DWORD, eight, sizeof(eight));
  RegCloseKey(raw);

  // A marker that both failing reads must leave alone; it is checked after the second.
  value = 77;
  EXPECT_FALSE(key.read_dword(HKEY_CURRENT_USER, sub.c_str(), L"TEXT", value, error));
  EXPECT_EQ(error, ERROR_DATATYPE_MISMATCH);
  EXPECT_EQ(key.last_error(), ERROR_DATATYPE_MISMATCH);
  EXPECT_FALSE(key.read_dword(HKEY_CURRENT_USER, sub.c_str(), L"WIDE", value, error));
  EXPECT_EQ(error, ERROR_DATATYPE_MISMATCH);
  EXPECT_EQ(value, 77u);

  EXPECT_FALSE(key.read_dword(HKEY_CURRENT_USER, sub.c_str(), L"MISSING", value, error));
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(key.read_dword(HKEY_CURRENT_USER, L"Software\\KestroTests\\NoSuchKey", L"X", value, error));
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
  cleanUp();
}

TEST(RegistryKey, Hklm32BitViewLandsUnderWow6432Node) {
  registry key(L"SOFTWARE\\KestroTests\\RegistryKeyView", HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
  ASSERT_TRUE(key.write_dword(L"UI", L"LANGUAGE", 3));
  HKEY raw = nullptr;
  // Opened through the 64-bit view, where the 32-bit branch is visible under its real name.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\KestroTests\\RegistryKeyView\\UI", 0,
                          KEY_READ | KEY_WOW64_64KEY, &raw),
            ERROR_SUCCESS);
  if (raw != nullptr) RegCloseKey(raw);
  // RegDeleteTreeW has no view parameter, so the parent is opened in the 32-bit view and the tree
  // deleted relative to that handle.
  HKEY tests = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\KestroTests", 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &tests) ==
      ERROR_SUCCESS) {
    RegDeleteTreeW(tests, L"RegistryKeyView");
    RegCloseKey(tests);
  }
}
