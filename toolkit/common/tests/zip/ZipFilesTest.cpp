// The ZIP reader's file side: archives opened by name and from a handle's
// current position, entries written to a caller's handle and to paths (with
// their folders, attributes and times), and nothing left behind when an
// entry fails.
#include "toolkit/common/zip/KTPZip.h"
#include "toolkit/common/tests/zip/ZipFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace zipfixture;

namespace {

// A fresh folder under the temporary folder, removed with what is in it.
class ZipTempFolder {
 public:
  ZipTempFolder() {
    WCHAR temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test runs going on at the same time apart. The closing backslash lets
    // tests append a file name to Path() directly.
    m_path = std::wstring(temp) + L"ktpzip-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
             std::to_wstring(GetTickCount64()) + L"\\";
    CreateDirectoryW(m_path.c_str(), nullptr);
  }
  ~ZipTempFolder() { Remove(m_path); }
  const std::wstring& Path() const { return m_path; }

 private:
  // Empties the folder depth first, then removes it. The folder argument must end in a backslash,
  // because names and the search pattern are appended as they are.
  static void Remove(const std::wstring& folder) {
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = fd.cFileName;
        // Following these two entries would recurse into the same folder or its parent. The
        // continue still runs FindNextFileW, since it jumps to the loop's condition.
        if (name == L"." || name == L"..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          Remove(folder + name + L"\\");
        } else {
          // DeleteFileW refuses read-only files, and the tests unpack one, so the attribute is
          // cleared first.
          SetFileAttributesW((folder + name).c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileW((folder + name).c_str());
        }
      } while (FindNextFileW(find, &fd));
      FindClose(find);
    }
    // Only an empty folder can be removed, and an open search handle would hold it, so this comes
    // after the loop and FindClose.
    RemoveDirectoryW(folder.c_str());
  }
  std::wstring m_path;
};

// The ASSERT macros need a void function. A failure in here returns from this helper, not from the
// test that called it.
void ZipWriteFile(const std::wstring& path, const std::string& bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  DWORD written = 0;
  WriteFile(h, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(h);
  ASSERT_EQ(bytes.size(), written);
}

// Replaces the contents of bytes with the whole file. It reports failure by its result, so a test
// can choose between ASSERT and EXPECT.
bool ZipReadFile(const std::wstring& path, std::string* bytes) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  GetFileSizeEx(h, &size);
  bytes->assign(size_t(size.QuadPart), '\0');
  DWORD read = 0;
  // An empty file needs no read: read stays 0, equals the size and counts as success.
  const BOOL ok = bytes->empty() || ReadFile(h, &(*bytes)[0], DWORD(bytes->size()), &read, nullptr);
  CloseHandle(h);
  return ok && read == bytes->size();
}

// The tests address these entries by index: 0 is the text, 1 the folder, 2 the read-only file and
// 3 the one with the wrong CRC.
Archive ZipFilesArchive() {
  Archive a;
  Entry text;
  text.name = "Frame/Top.xaml";
  text.data = std::string(40000, 'x') + "<Border/>";
  text.localExtra = UtItem(1, {1000000000});
  Entry folder;
  folder.name = "Frame/Sub/";
  folder.method = 0;
  folder.externalAttr = 0x10;
  Entry readOnly;
  readOnly.name = "ro.txt";
  readOnly.data = "read only";
  // 0x21 is FILE_ATTRIBUTE_READONLY (0x01) plus FILE_ATTRIBUTE_ARCHIVE (0x20).
  readOnly.externalAttr = 0x21;
  Entry badCrc;
  badCrc.name = "bad.txt";
  badCrc.data = std::string(70000, 'b');
  // A CRC is complete only after the last of the 70000 bytes, so the mismatch shows at the end of
  // the entry rather than at its start.
  badCrc.lieCrc = true;
  badCrc.crc = 1;
  a.entries = {text, folder, readOnly, badCrc};
  return a;
}

}  // namespace

TEST(ZipFiles, ArchiveOpensByNameAndFromAHandlesPosition) {
  ZipTempFolder temp;
  const Archive a = ZipFilesArchive();
  const std::string bytes = a.Build();
  const std::wstring path = temp.Path() + L"a.zip";
  ZipWriteFile(path, bytes);
  {
    ZipReader reader;
    ASSERT_EQ(ZR_OK, reader.Open(path.c_str(), 0, ZIP_FILENAME));
    EXPECT_EQ(4, reader.EntryCount());
    std::string got(a.entries[0].data.size(), '\0');
    EXPECT_EQ(ZR_OK, reader.Unzip(0, &got[0], unsigned(got.size()), ZIP_MEMORY));
    EXPECT_TRUE(got == a.entries[0].data);
  }
  // An archive behind other data, read from where the handle stands.
  const std::wstring behind = temp.Path() + L"behind.bin";
  // Build knew nothing of the 5000 bytes in front, so the offsets it wrote count from the
  // archive's own start, not from the start of this file.
  ZipWriteFile(behind, std::string(5000, 'p') + bytes);
  HANDLE h = CreateFileW(behind.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  LARGE_INTEGER at;
  at.QuadPart = 5000;
  SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
  {
    // The inner scope destroys the reader before the handle it reads from is closed.
    ZipReader reader;
    ASSERT_EQ(ZR_OK, reader.Open(h, 0, ZIP_HANDLE));
    std::string got(9, '\0');
    int index = -1;
    ASSERT_EQ(ZR_OK, reader.Find(L"ro.txt", true, &index, nullptr));
    EXPECT_EQ(ZR_OK, reader.Unzip(index, &got[0], unsigned(got.size()), ZIP_MEMORY));
    EXPECT_EQ("read only", got);
  }
  CloseHandle(h);  // the reader left the caller's handle open

  ZipReader missing;
  EXPECT_EQ(ZR_NOFILE, missing.Open((temp.Path() + L"none.zip").c_str(), 0, ZIP_FILENAME));
  ZipReader bad;
  EXPECT_EQ(ZR_SEEK, bad.Open(INVALID_HANDLE_VALUE, 0, ZIP_HANDLE));
  ZipReader unknown;
  // 4 is none of the source kinds used here, so even valid archive bytes are refused.
  EXPECT_EQ(ZR_ARGS, unknown.Open(bytes.data(), unsigned(bytes.size()), 4));
  const std::wstring empty = temp.Path() + L"empty.zip";
  ZipWriteFile(empty, "");
  ZipReader emptyReader;
  // A file of zero length gives the same code as a missing one.
  EXPECT_EQ(ZR_NOFILE, emptyReader.Open(empty.c_str(), 0, ZIP_FILENAME));
}

TEST(ZipFiles, EntriesAreWrittenToHandlesAndPaths) {
  ZipTempFolder temp;
  const Archive a = ZipFilesArchive();
  const std::string bytes = a.Build();
  ZipReader reader;
  ASSERT_EQ(ZR_OK, reader.Open(bytes.data(), unsigned(bytes.size()), ZIP_MEMORY));

  // To an absolute path: its folders are made, the "UT" time is set.
  const std::wstring top = temp.Path() + L"out\\deep\\Top.xaml";
  // The target is a buffer, a path or a handle, as the last argument says. A path passes 0 as its
  // length, and the cast only drops const. Neither out nor deep exists yet.
  ASSERT_EQ(ZR_OK, reader.Unzip(0, const_cast<wchar_t*>(top.c_str()), 0, ZIP_FILENAME));
  std::string got;
  ASSERT_TRUE(ZipReadFile(top, &got));
  EXPECT_TRUE(got == a.entries[0].data);
  WIN32_FILE_ATTRIBUTE_DATA info;
  ASSERT_TRUE(GetFileAttributesExW(top.c_str(), GetFileExInfoStandard, &info));
  const ULONGLONG written = (ULONGLONG(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
  // FILETIME counts 100 ns ticks: 1000000000 s become 10000000000000000 ticks, and the second term
  // moves the start to the Unix epoch, giving 126444736000000000.
  EXPECT_EQ(1000000000ull * 10000000ull + 116444736000000000ull, written);

  // A folder entry makes its folders only.
  const std::wstring sub = temp.Path() + L"made\\Sub";
  // The path has no closing backslash, so it is the entry that calls for a folder.
  EXPECT_EQ(ZR_OK, reader.Unzip(1, const_cast<wchar_t*>(sub.c_str()), 0, ZIP_FILENAME));
  EXPECT_NE(0u, GetFileAttributesW(sub.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory check above, so a
  // missing path is ruled out separately.
  EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(sub.c_str()));

  // A read-only entry is whole and read-only afterwards.
  const std::wstring ro = temp.Path() + L"ro.txt";
  ASSERT_EQ(ZR_OK, reader.Unzip(2, const_cast<wchar_t*>(ro.c_str()), 0, ZIP_FILENAME));
  ASSERT_TRUE(ZipReadFile(ro, &got));
  EXPECT_EQ("read only", got);
  EXPECT_NE(0u, GetFileAttributesW(ro.c_str()) & FILE_ATTRIBUTE_READONLY);

  // A failing entry leaves no file behind.
  const std::wstring bad = temp.Path() + L"bad.txt";
  EXPECT_EQ(ZR_FLATE, reader.Unzip(3, const_cast<wchar_t*>(bad.c_str()), 0, ZIP_FILENAME));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(bad.c_str()));

  // To the caller's handle, which stays open.
  const std::wstring viaHandle = temp.Path() + L"handle.txt";
  HANDLE h = CreateFileW(viaHandle.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  EXPECT_EQ(ZR_OK, reader.Unzip(0, h, 0, ZIP_HANDLE));
  DWORD more = 0;
  // The extra byte shows both that the handle still works and that it stands right behind the
  // entry's 40009 bytes.
  EXPECT_TRUE(WriteFile(h, "!", 1, &more, nullptr));
  // The handle was opened without sharing, so ZipReadFile could not open the file before this.
  CloseHandle(h);
  ASSERT_TRUE(ZipReadFile(viaHandle, &got));
  EXPECT_TRUE(got == a.entries[0].data + "!");

  // With four entries the valid indexes are 0 to 3, so -1 and 4 test both edges.
  EXPECT_EQ(ZR_ARGS, reader.Unzip(-1, const_cast<wchar_t*>(bad.c_str()), 0, ZIP_FILENAME));
  EXPECT_EQ(ZR_ARGS, reader.Unzip(4, const_cast<wchar_t*>(bad.c_str()), 0, ZIP_FILENAME));
  EXPECT_EQ(ZR_ARGS, reader.Unzip(0, nullptr, 0, ZIP_FILENAME));
  EXPECT_EQ(ZR_ARGS, reader.Unzip(0, h, 0, 7));
}

TEST(ZipFiles, RelativePathsLandBelowTheFolderCurrentAtOpen) {
  ZipTempFolder temp;
  WCHAR previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(temp.Path().c_str()));
  const std::string bytes = ZipFilesArchive().Build();
  ZipReader reader;
  // The result is kept and checked only after the old folder is restored. A failing ASSERT in
  // between would leave the whole process in the temporary folder, which could then not be
  // removed.
  const DWORD opened = reader.Open(bytes.data(), unsigned(bytes.size()), ZIP_MEMORY);
  SetCurrentDirectoryW(previous);
  ASSERT_EQ(ZR_OK, opened);
  // The current folder is the old one again, so finding the file below temp shows that the reader
  // kept the folder from Open. Forward slashes and missing folders are part of the case.
  EXPECT_EQ(ZR_OK, reader.Unzip(2, const_cast<wchar_t*>(L"rel/a/ro.txt"), 0, ZIP_FILENAME));
  std::string got;
  EXPECT_TRUE(ZipReadFile(temp.Path() + L"rel\\a\\ro.txt", &got));
  EXPECT_EQ("read only", got);
}
