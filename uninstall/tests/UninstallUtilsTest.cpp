// The utilities only Uninstall links: wildcards, folder listing, message
// pump, comparison, multi-string removal, value deletion and shell paths.
#include "uninstall/UninstallUtils.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>

using namespace Kestro::vq7;
using namespace Kestro::vq7::win32;

// The expression is anchored with ^ and $, so it has to cover a whole name. Only * and ? change
// meaning, into .* and a single dot; characters special to a regular expression get a backslash,
// so file(1).txt matches just that name and forms no group.
TEST(Wildcard, EscapesEverythingButTheTwoWildcards) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"*.lnk", L"^.*\\.lnk$"},
      {L"a?b", L"^a.b$"},
      {L"file(1).txt", L"^file\\(1\\)\\.txt$"},
      {L"\\", L"^\\\\$"},
      {L"*", L"^.*$"},
      {L"?", L"^.$"},
      {L"[", L"^\\[$"},
      {L"a+b^c$d|e{f}g/h", L"^a\\+b\\^c\\$d\\|e\\{f\\}g\\/h$"},
  };
  for (const auto& [wildcard, expression] : cases)
    EXPECT_EQ(wildcard_to_regex(tstring(wildcard)).str(), expression) << wildcard;
}

TEST(Wildcard, CompilesIntoTheHolderOnlyOnSuccess) {
  // The holder starts with a different pattern, so the match on Client.lnk below shows that it was
  // really replaced.
  std::wregex holder(L"keep");
  EXPECT_TRUE(compile_wildcard(holder, tstring(L"*.LNK"), std::regex_constants::icase));
  EXPECT_TRUE(std::regex_match(std::wstring(L"Client.lnk"), holder));
  // The pattern's closing $ and regex_match both demand the whole name, so .lnk in the middle is
  // not enough.
  EXPECT_FALSE(std::regex_match(std::wstring(L"Client.lnk.txt"), holder));
}

TEST(ListDirectory, MatchesWholeNamesWithoutRegardToCase) {
  std::wstring folder = testkit::makeScratchDir(L"list");
  // Six files, and with the folder sub.lnk below seven entries in all. "[" and "a[b" are there
  // because a bracket left unescaped would make an invalid expression.
  for (const wchar_t* name : {L"Client.lnk", L"Server.LNK", L"notes.txt", L"README", L"[", L"a[b"})
    std::ofstream((folder + L"\\" + name).c_str()) << "x";
  CreateDirectoryW((folder + L"\\sub.lnk").c_str(), nullptr);

  // Strips the folder and its backslash from each path found, and sorts, because the order in
  // which a file system lists its entries is not to be relied on.
  auto list = [&](const wchar_t* wildcard) {
    std::list<std::wstring> found;
    list_directory(folder, tstring(wildcard), found);
    std::vector<std::wstring> names;
    for (const auto& path : found) names.push_back(path.substr(folder.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
  };
  // Folders are listed like files, so sub.lnk is included. It comes last because the sort goes by
  // character code, with capitals before small letters.
  EXPECT_EQ(list(L"*.LNK"), (std::vector<std::wstring>{L"Client.lnk", L"Server.LNK", L"sub.lnk"}));
  // Translated literally, *.* would demand a dot and miss README, "[" and "a[b", leaving 4 of the
  // 7.
  EXPECT_EQ(list(L"*.*").size(), 7u);  // every entry, also those without a dot
  EXPECT_EQ(list(L"").size(), 7u);
  // Only the entry that is exactly "[" is found; a[b merely contains it.
  EXPECT_EQ(list(L"["), (std::vector<std::wstring>{L"["}));
  EXPECT_EQ(list(L"?otes.txt"), (std::vector<std::wstring>{L"notes.txt"}));

  std::list<std::wstring> none;
  // A missing folder leaves the list as it was, which a caller cannot tell from a folder without
  // matches.
  list_directory(folder + L"\\missing", tstring(L"*"), none);
  EXPECT_TRUE(none.empty());
  std::list<std::wstring> full;
  list_directory(folder, tstring(L"README"), full);
  ASSERT_EQ(full.size(), 1u);
  // The entries are full paths, not bare names.
  EXPECT_EQ(full.front(), folder + L"\\README");
}

TEST(Comparison, IequalsIgnoresCaseButNotLength) {
  EXPECT_TRUE(iequals(L"Q5CLIENT", L"q5client"));
  EXPECT_FALSE(iequals(L"Q5Client", L"Q5Clien"));
  // Two empty strings do not count as equal. A caller that wants them to match has to test for
  // that itself.
  EXPECT_FALSE(iequals(L"", L""));
  EXPECT_FALSE(iequals(L"abc", L"abd"));
}

TEST(MessagePump, DispatchesWhatIsWaiting) {
  MSG message;
  // Empties the queue so that the counts below are exact. The first PeekMessageW also gives the
  // thread its message queue, without which PostThreadMessageW fails.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
  // The result is the number of messages handled: both posted ones now, none on the second call
  // because the first removed them.
  EXPECT_EQ(pump_messages(nullptr, 0), 2);
  EXPECT_EQ(pump_messages(nullptr, 0), 0);
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
  EXPECT_EQ(pump_messages(nullptr, 0x80000), 1);  // posted messages only
}

namespace {

// Each test works under a key of its own process. SetUp only forms the name; the key itself comes
// into being with the first write, which the test for missing keys relies on. TearDown deletes the
// tree even after a failed assertion.
class MultiStringTest : public ::testing::Test {
 protected:
  void SetUp() override { key_ = L"SOFTWARE\\KestroTest\\uninstall-" + std::to_wstring(GetCurrentProcessId()); }
  void TearDown() override { testkit::deleteRegTree(HKEY_LOCAL_MACHINE, key_); }
  // KEY_WOW64_64KEY selects the 64-bit view, and any other value the 32-bit one. A failed
  // ASSERT_TRUE leaves only this helper, not the test that called it.
  void write(const wchar_t* name, DWORD type, const std::vector<std::wstring>& strings, REGSAM view) {
    ASSERT_TRUE(testkit::writeRegMultiString(
        HKEY_LOCAL_MACHINE, key_, name, strings,
        view == KEY_WOW64_64KEY ? testkit::RegistryView::Wow64 : testkit::RegistryView::Wow32, type));
  }
  std::optional<std::vector<std::wstring>> read(const wchar_t* name, testkit::RegistryView view) {
    return testkit::readRegMultiString(HKEY_LOCAL_MACHINE, key_, name, view);
  }
  std::wstring key_;
};

std::set<tstring> names(std::initializer_list<const wchar_t*> list) {
  std::set<tstring> result;
  for (const wchar_t* name : list) result.insert(tstring(name));
  return result;
}

}  // namespace

TEST_F(MultiStringTest, RemovesExactNamesInTheViewAsked) {
  // SOFTWARE has separate 32-bit and 64-bit views, so these are two values under one name. Their
  // contents differ to show which of them a removal touched.
  write(L"List", REG_MULTI_SZ, {L"A", L"B", L"C"}, KEY_WOW64_32KEY);
  write(L"List", REG_MULTI_SZ, {L"B", L"D"}, KEY_WOW64_64KEY);

  // Names are compared with regard to case: "b" finds no entry, and the result is false when
  // nothing was removed.
  EXPECT_FALSE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"b"}), 0));
  // A view argument of 0 works on the 32-bit list: A, B, C becomes A, C, while the 64-bit list
  // keeps its B.
  EXPECT_TRUE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"B"}), 0));
  EXPECT_EQ(read(L"List", testkit::RegistryView::Wow32), (std::vector<std::wstring>{L"A", L"C"}));
  EXPECT_EQ(read(L"List", testkit::RegistryView::Wow64), (std::vector<std::wstring>{L"B", L"D"}));

  EXPECT_TRUE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"B", L"D"}), KEY_WOW64_64KEY));
  // Removing the last names leaves the terminating NUL alone (2 bytes).
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key);
  DWORD size = 0;
  // With no data buffer the call only reports the size in bytes, so the stored form is checked
  // directly and not through the reading helper.
  RegQueryValueExW(key, L"List", nullptr, nullptr, nullptr, &size);
  RegCloseKey(key);
  EXPECT_EQ(size, 2u);
}

TEST_F(MultiStringTest, RefusesMissingValuesOtherTypesAndMissingKeys) {
  EXPECT_FALSE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({L"A"}), 0));
  EXPECT_FALSE(testkit::regKeyExists(HKEY_LOCAL_MACHINE, key_));  // never created
  // The name asked for is in the value, but its type is REG_SZ, and that alone has to cause the
  // refusal.
  write(L"Text", REG_SZ, {L"A"}, KEY_WOW64_32KEY);
  EXPECT_FALSE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"Text", names({L"A"}), 0));
  EXPECT_FALSE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"Missing", names({L"A"}), 0));
  write(L"List", REG_MULTI_SZ, {L"A"}, KEY_WOW64_32KEY);
  // The list exists and has the right type; with an empty set there is nothing to remove, which
  // counts as false too.
  EXPECT_FALSE(reg_remove_multi_string_entries(HKEY_LOCAL_MACHINE, key_, L"List", names({}), 0));
}

TEST_F(MultiStringTest, DeletesOneValue) {
  write(L"Gone", REG_MULTI_SZ, {L"A"}, KEY_WOW64_32KEY);
  EXPECT_EQ(reg_delete_value(key_.c_str(), L"Gone", KEY_SET_VALUE | KEY_WOW64_32KEY, HKEY_LOCAL_MACHINE), 0);
  // The second call fails because the first really deleted the value. The function returns the
  // Win32 error code itself, 0 meaning success.
  EXPECT_EQ(reg_delete_value(key_.c_str(), L"Gone", KEY_SET_VALUE | KEY_WOW64_32KEY, HKEY_LOCAL_MACHINE),
            ERROR_FILE_NOT_FOUND);
  // A missing key gives the same code as a missing value, so the result alone does not tell them
  // apart.
  EXPECT_EQ(reg_delete_value((key_ + L"\\missing").c_str(), L"x", KEY_SET_VALUE, HKEY_LOCAL_MACHINE),
            ERROR_FILE_NOT_FOUND);
}

TEST(ShellPaths, ShortcutTargetsAndSpecialFolders) {
  std::wstring folder = testkit::makeScratchDir(L"shortcut");
  std::wstring target = folder + L"\\Program Files\\Varlo\\Q5Client.exe";
  // CreateDirectoryW makes one level at a time, so the parent has to come first.
  CreateDirectoryW((folder + L"\\Program Files").c_str(), nullptr);
  CreateDirectoryW((folder + L"\\Program Files\\Varlo").c_str(), nullptr);
  std::ofstream(target.c_str()) << "x";
  std::wstring shortcut = folder + L"\\Varlo.lnk";
  {
    // COM must be initialized before the link object is created and may be closed only after both
    // interfaces are released, hence the order in this block.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    IShellLinkW* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))));
    link->SetPath(target.c_str());
    IPersistFile* file = nullptr;
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    ASSERT_TRUE(SUCCEEDED(file->Save(shortcut.c_str(), TRUE)));
    file->Release();
    link->Release();
    CoUninitialize();
  }
  // The block above has already closed its COM initialization, so this call cannot lean on it.
  EXPECT_EQ(shell_link_target(shortcut.c_str()).str(), target);

  std::wstring notAShortcut = folder + L"\\plain.lnk";
  std::ofstream(notAShortcut.c_str()) << "not a shortcut";
  // A file that is no shortcut and a file that does not exist both give an empty path, not an
  // error.
  EXPECT_EQ(shell_link_target(notAShortcut.c_str()).str(), L"");
  EXPECT_EQ(shell_link_target((folder + L"\\missing.lnk").c_str()).str(), L"");

  // The folder differs between machines, so only its being found is checked.
  tstring startup = special_folder_path(nullptr, CSIDL_COMMON_STARTUP);
  EXPECT_FALSE(startup.empty());
  EXPECT_EQ(special_folder_path(nullptr, 0x7F).str(), L"");
}
