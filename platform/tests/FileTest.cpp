// CFile, CMemFile and CStdioFile against real files in a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/testkit/testkit.h"

namespace {

// Each call goes through makeScratchDir again, so a test takes the path before it writes the file
// and then keeps the string.
std::wstring scratchPath(const wchar_t* name) { return testkit::makeScratchDir(L"platform-file") + L"\\" + name; }

// Writes the bytes exactly as given, with no line-end translation. The file closes when the
// function returns, so the caller can reopen it at once under any sharing mode.
void writeBytes(const std::wstring& path, const std::string& bytes) {
  CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

TEST(FileTest, WritesReadsSeeksAndResizes) {
  const std::wstring path = scratchPath(L"data.bin");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
  EXPECT_EQ(file.GetFilePath(), CString(path.c_str()));
  EXPECT_EQ(file.GetFileName(), L"data.bin");
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(file.GetLength(), 10u);
  // Counts back from the end: 10 - 4 = 6, which leaves "6789" to read. The zeroed 8-byte tail
  // supplies the terminator that EXPECT_STREQ needs.
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  char tail[8] = {};
  EXPECT_EQ(file.Read(tail, sizeof(tail)), 4u);  // fewer bytes at the end, no exception
  EXPECT_STREQ(tail, "6789");
  EXPECT_EQ(file.Read(tail, sizeof(tail)), 0u);
  file.SetLength(3);
  EXPECT_EQ(file.GetLength(), 3u);
  EXPECT_EQ(file.SeekToEnd(), 3u);
  file.SeekToBegin();
  char head[4] = {};
  EXPECT_EQ(file.Read(head, 3), 3u);
  EXPECT_STREQ(head, "012");
  file.Flush();
  file.Close();
  // Close resets both the handle and the path, so a closed object looks like one that was never
  // opened.
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_TRUE(file.GetFilePath().IsEmpty());
  file.Abort();  // harmless on a closed file
}

TEST(FileTest, OpenFailuresCarryCauseSystemCodeAndName) {
  const std::wstring folder = testkit::makeScratchDir(L"platform-file");
  const std::wstring locked = scratchPath(L"locked.bin");
  writeBytes(locked, "x");
  // Must stay open through the whole loop. Its exclusive share is what makes the third case fail,
  // even though that case itself asks for shareDenyNone.
  CFile holder(locked.c_str(), CFile::modeRead | CFile::shareExclusive);
  // One failure seen two ways: cause is the CFileException value, osError the Windows code behind
  // it. A missing file in an existing folder and a missing folder must stay distinct in both.
  struct Case {
    std::wstring path;
    UINT flags;
    int cause;
    LONG osError;
  };
  const Case cases[] = {
      {folder + L"\\missing.bin", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {folder + L"\\no-such-folder\\x.bin", CFile::modeRead, CFileException::badPath, ERROR_PATH_NOT_FOUND},
      {locked, CFile::modeRead | CFile::shareDenyNone, CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testkit::utf8(c.path));
    CFile file;
    CFileException error;
    // Open reports failure through its result and the record and does not throw, unlike the
    // constructor further down.
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.osError);
    EXPECT_EQ(error.m_strFileName, CString(c.path.c_str()));
    EXPECT_FALSE(file.Open(c.path.c_str(), c.flags));  // no record: just FALSE

    // Matches none of the expected causes, so a constructor that fails to throw is caught by the
    // check after the handler.
    int thrown = -1;
    try {
      CFile throwing(c.path.c_str(), c.flags);
    } catch (CFileException* e) {
      thrown = e->m_cause;
      wchar_t text[256];
      EXPECT_TRUE(e->GetErrorMessage(text, 256));
      EXPECT_NE(std::wstring(text).find(c.path), std::wstring::npos);
      // The exception arrives by pointer and the handler owns it, so it is released here, after
      // its last use.
      e->Delete();
    }
    EXPECT_EQ(thrown, c.cause);
  }
}

TEST(FileTest, ReadingAClosedFileThrowsInvalidFile) {
  CFile file;
  char byte = 0;
  // Stays -1 if Read returns normally, which then fails the comparison below.
  int cause = -1;
  try {
    file.Read(&byte, 1);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::invalidFile);
}

TEST(MemFileTest, GrowsSeeksPastTheEndAndDetaches) {
  CMemFile file(16);
  file.Write("abc", 3);
  // The position after the write is 3, and 3 + 5 = 8 lies past the end. The one-byte write there
  // makes the length 9 and leaves bytes 3 to 7 as the gap.
  EXPECT_EQ(file.Seek(5, CFile::current), 8u);
  file.Write("z", 1);  // the gap reads as zeros
  EXPECT_EQ(file.GetLength(), 9u);
  file.SeekToBegin();
  char bytes[9];
  ASSERT_EQ(file.Read(bytes, 9), 9u);
  // Both strings are built with an explicit length, because the content holds zero bytes that
  // would otherwise end them after "abc".
  EXPECT_EQ(std::string(bytes, 9), std::string("abc\0\0\0\0\0z", 9));
  std::string big(100, 'q');
  // Reading left the position at 9, so these 100 bytes end at 109, far beyond the 16 bytes given
  // as the growth step.
  file.Write(big.data(), 100);
  EXPECT_EQ(file.GetLength(), 109u);

  int cause = -1;
  try {
    file.Seek(-1, CFile::begin);
  } catch (CFileException* e) {
    cause = e->m_cause;
    e->Delete();
  }
  EXPECT_EQ(cause, CFileException::badSeek);

  // Taken before Detach, because the file reports length 0 afterwards and the buffer carries no
  // length of its own.
  const ULONGLONG length = file.GetLength();
  BYTE* buffer = file.Detach();
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(length, 109u);
  EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
  // After Detach the buffer belongs to the caller and is released with free, not delete.
  std::free(buffer);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AttachedBufferIsReadWhollyAndNeverOutgrownInPlace) {
  BYTE fixed[4] = {'w', 'x', 'y', 'z'};
  // Without a growth argument the array counts as content from the start, and the file can't get
  // larger than it.
  CMemFile over(fixed, sizeof(fixed));
  EXPECT_EQ(over.GetLength(), 4u);
  char read[4];
  EXPECT_EQ(over.Read(read, 4), 4u);
  over.SeekToBegin();
  // Goes straight into the caller's array and leaves the position at 2. The next three bytes would
  // need 5 of the 4 available, so that write throws.
  over.Write("AB", 2);
  EXPECT_EQ(fixed[0], 'A');
  bool refused = false;
  try {
    over.Write("CDE", 3);  // one byte past the caller's buffer
  } catch (CMemoryException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);

  BYTE growable[4] = {1, 2, 3, 4};
  CMemFile grows(growable, sizeof(growable), 8);
  EXPECT_EQ(grows.GetLength(), 0u);  // with growth the caller's bytes are room, not content
  grows.Write("0123", 4);
  EXPECT_EQ(growable[0], '0');  // written in place while it fits
  // Needs 4 + 6 = 10 bytes where the array has 4, so the content moves to a buffer of the file's
  // own. Only that one is freed below; the array is on the stack.
  grows.Write("456789", 6);
  EXPECT_EQ(grows.GetLength(), 10u);
  EXPECT_EQ(growable[3], '3');  // left as it was when the file moved
  BYTE* moved = grows.Detach();
  EXPECT_NE(moved, growable);
  EXPECT_EQ(std::memcmp(moved, "0123456789", 10), 0);
  std::free(moved);
}

// Puts the low byte of each unit first, so U+0416 becomes 16 04. It adds no byte order mark; the
// cases put FF FE in front themselves.
std::string utf16le(const std::wstring& text) {
  std::string bytes;
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<char>(ch & 0xFF));
    bytes.push_back(static_cast<char>(ch >> 8));
  }
  return bytes;
}

TEST(StdioFileTest, ReadStringSplitsLinesInEveryEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::wstring> lines;
  };
  // The leading mark selects the encoding: EF BB BF for UTF-8, FF FE for UTF-16, none for ANSI. A
  // line end closes a line and opens no further one, so "one\ntwo\n" gives two lines, while four
  // ends in "empty lines" give four. An odd last byte can't form a UTF-16 unit and is dropped
  // without producing a line.
  const Case cases[] = {
      {"crlf", "[Section]\r\nKey=Value\r\n", {L"[Section]", L"Key=Value"}},
      {"lf", "one\ntwo\n", {L"one", L"two"}},
      {"no final newline", "one\r\ntwo", {L"one", L"two"}},
      {"empty lines", "\r\n\r\nx\n\n", {L"", L"", L"x", L""}},
      {"lone cr stays", "a\rb\n", {L"a\rb"}},
      {"empty file", "", {}},
      {"utf-8 mark",
       "\xEF\xBB\xBF"
       "caf\xC3\xA9\r\nz",
       {L"caf\u00e9", L"z"}},
      {"utf-16 mark", "\xFF\xFE" + utf16le(L"\u0416x\r\n\u00e9\n"), {L"\u0416x", L"\u00e9"}},
      {"utf-16 odd last byte", "\xFF\xFE" + utf16le(L"a\r\nb") + "\x01", {L"a", L"b"}},
      {"utf-16 lone odd byte", "\xFF\xFE" + utf16le(L"a\n") + "\x01", {L"a"}},
      {"ansi", "plain\r\n", {L"plain"}},
  };
  const std::wstring path = scratchPath(L"lines.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case rewrites the same path. That works because the previous iteration's file was
    // closed at the end of its scope.
    writeBytes(path, c.bytes);
    CStdioFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeText));
    std::vector<std::wstring> lines;
    CString line;
    while (file.ReadString(line)) lines.push_back(line.str());
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(file.ReadString(line));  // stays at the end
  }
}

TEST(StdioFileTest, BufferFormKeepsTheLineEndAndContinuesALongLine) {
  const std::wstring path = scratchPath(L"buffer.txt");
  writeBytes(path, "abcdef\r\ngh");
  CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
  // Room for three characters and the terminator. "abcdef" therefore comes as "abc" and "def", the
  // CR LF pair as a single "\n" in a part of its own, and "gh" without a line end because the file
  // has none there.
  wchar_t buffer[4];
  std::vector<std::wstring> parts;
  while (file.ReadString(buffer, 4) != nullptr) parts.push_back(buffer);
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"abc", L"def", L"\n", L"gh"}));
}

TEST(StdioFileTest, WriteStringWritesCrLfInTextModeOnly) {
  const std::wstring path = scratchPath(L"written.txt");
  {
    // The block closes the file before readFile looks at it, so buffered text has reached the
    // disk.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    file.WriteString(L"first\nsecond\n");
  }
  EXPECT_EQ(testkit::readFile(path), "first\r\nsecond\r\n");
  {
    // modeCreate empties the file left by the text-mode half, so only the four bytes of "raw\n"
    // remain.
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.WriteString(L"raw\n");
  }
  EXPECT_EQ(testkit::readFile(path), "raw\n");
  CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
  CString line;
  // The CString form drops the line end in binary mode too, yet the position counts it: three
  // letters and the newline make 4.
  EXPECT_TRUE(file.ReadString(line));
  EXPECT_EQ(line, L"raw");
  EXPECT_EQ(file.GetPosition(), 4u);  // what was read ahead is not counted
}

}  // namespace
