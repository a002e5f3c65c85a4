/*
 * Checks that the licence text comes back complete and without a byte order mark, both from files
 * written byte by byte and from the built-in resource.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "setup/pages/InstallEulaDlg.h"
#include "tests/testkit/testkit.h"

namespace Kestro {
namespace {

std::wstring writeFile(const std::wstring& name, const std::string& bytes) {
  const std::wstring path = testkit::makeScratchDir(L"setup_pages_licence") + L"\\" + name;
  // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
  // statement, before anyone reads the file.
  std::ofstream(path.c_str(), std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(LicenceText, FileIsReadWholeAndWithoutItsMark) {
  const std::string mark = "\xEF\xBB\xBF";
  // With the mark and the final "b" the file has 3 + 4096 + 1 = 4100 bytes.
  const std::string block(4096, 'a');
  struct Case {
    const wchar_t* name;
    std::string bytes;
    std::wstring expected;
  } cases[] = {
      {L"plain.txt", "Licence \xC3\xA9t\xC3\xA9", L"Licence \u00E9t\u00E9"},
      {L"marked.txt", mark + "Licence", L"Licence"},
      {L"block.txt", block, std::wstring(4096, L'a')},  // ends on the following empty read
      {L"block_marked.txt", mark + block + "b", std::wstring(4096, L'a') + L"b"},
      {L"empty.txt", "", L""},
      {L"mark_only.txt", mark, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstallEulaDlg::readLicenceFile(writeFile(c.name, c.bytes)), c.expected) << c.name;
  }
  // A missing file gives an empty text, the same as an empty file.
  EXPECT_EQ(InstallEulaDlg::readLicenceFile(L"C:\\no\\such\\EULA.txt"), L"");
}

TEST(LicenceText, BuiltInTextIsThereWithoutItsMark) {
  const std::wstring text = InstallEulaDlg::readLicenceResource();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text[0], L'\xFEFF');
}

}  // namespace
}  // namespace Kestro
