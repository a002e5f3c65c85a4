// An archive packed by the build's own `cmake -E tar --format=zip` (data
// descriptors, a Unix host, "UT" and "ux" extra fields, folder entries), held
// as a resource the way the themes hold theirs, read back byte for byte
// against the files it was packed from.
#include "toolkit/common/zip/KTPZip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string PackedResource(const wchar_t* name, const wchar_t* type) {
  HRSRC res = FindResourceW(nullptr, name, type);
  if (!res) return std::string();
  HGLOBAL loaded = LoadResource(nullptr, res);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  return bytes ? std::string(bytes, SizeofResource(nullptr, res)) : std::string();
}

}  // namespace

TEST(ZipPacked, CmakeArchiveReadsBackByteForByte) {
  const std::string archive = PackedResource(L"ZIP_PACKED", MAKEINTRESOURCEW(10));
  ASSERT_FALSE(archive.empty());
  HZIP h = OpenZip(archive.data(), unsigned(archive.size()), nullptr);
  ASSERT_TRUE(h);
  ZipEntry summary;
  ASSERT_EQ(ZR_OK, h->reader->GetEntry(-1, &summary));
  EXPECT_EQ(5, summary.index);

  const struct {
    const wchar_t* name;
    const wchar_t* resource;
  } files[] = {{L"FRAME/READER.CPP", L"ZIP_READER"}, {L"readme.md", L"ZIP_README"}, {L"empty.txt", nullptr}};
  for (const auto& f : files) {
    const std::string expected = f.resource ? PackedResource(f.resource, MAKEINTRESOURCEW(10)) : std::string();
    ASSERT_TRUE(!f.resource || !expected.empty());
    int index = -1;
    ZipEntry e;
    ASSERT_EQ(ZR_OK, FindZipEntry(h, f.name, true, &index, &e)) << f.name;
    EXPECT_EQ(expected.size(), e.unc_size) << f.name;
    EXPECT_EQ(0u, e.attr & FILE_ATTRIBUTE_DIRECTORY) << f.name;
    EXPECT_NE(0u, e.mtime.dwHighDateTime) << f.name;
    for (size_t chunk : {size_t(4096), size_t(expected.size() + 1)}) {
      std::vector<char> buffer(chunk);
      std::string got;
      DWORD rc = ZR_MORE;
      for (int calls = 0; rc == ZR_MORE && calls < 1000; ++calls) {
        rc = UnzipEntry(h, index, buffer.data(), unsigned(buffer.size()));
        got.append(buffer.data(), buffer.size());
      }
      EXPECT_EQ(ZR_OK, rc) << f.name;
      got.resize(std::min(got.size(), expected.size()));
      EXPECT_TRUE(got == expected) << f.name << " in pieces of " << chunk;
    }
  }
  for (const wchar_t* folder : {L"Frame/", L"Frame/Empty/"}) {
    ZipEntry e;
    ASSERT_EQ(ZR_OK, FindZipEntry(h, folder, false, nullptr, &e)) << folder;
    EXPECT_NE(0u, e.attr & FILE_ATTRIBUTE_DIRECTORY) << folder;
  }
  EXPECT_EQ(ZR_OK, CloseZip(h));
}
