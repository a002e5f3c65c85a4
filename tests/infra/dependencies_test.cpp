// Each third-party library, called once the way the programs call it, so that
// a broken dependency build shows up here and not deep inside a feature test.
#include <gtest/gtest.h>

#include <windows.h>

#include <boost/filesystem.hpp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <png.h>
#include <string>
#include <unzip.h>
#include <vector>
#include <zlib.h>

#include "nanosvg.h"
#include "nanosvgrast.h"

namespace {

std::vector<unsigned char> deflateRaw(const std::string& text) {
  // compressBound plus some slack leaves room for the whole result, so a single deflate call with
  // Z_FINISH can complete.
  std::vector<unsigned char> out(compressBound(static_cast<uLong>(text.size())) + 16);
  z_stream zs{};
  // Negative window bits give a raw deflate stream without zlib header or checksum, which is the
  // form a ZIP entry holds.
  EXPECT_EQ(deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer from its estimated size to the bytes written; it must come before deflateEnd,
  // after which the stream state is no longer ours to rely on.
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Low byte first, as ZIP stores its numbers: put32 of 0x04034b50 appends 50 4b 03 04, which begins
// with the letters PK.
void put16(std::vector<unsigned char>& v, unsigned x) {
  v.push_back(x & 0xFF);
  v.push_back((x >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& v, unsigned long x) {
  put16(v, x & 0xFFFF);
  put16(v, (x >> 16) & 0xFFFF);
}

// A one-entry ZIP archive with a deflated entry, written by hand.
std::vector<unsigned char> makeZip(const std::string& name, const std::string& content) {
  const auto packed = deflateRaw(content);
  // ZIP keeps the checksum of the uncompressed content, not of the packed bytes.
  const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
  std::vector<unsigned char> zip;
  // The local header: 30 fixed bytes, then the name and the packed data. Method 8 is deflate and
  // must agree with deflateRaw. Sizes and checksum are known beforehand, so the flags are 0 and no
  // data descriptor follows.
  put32(zip, 0x04034b50);
  put16(zip, 20);
  put16(zip, 0);
  put16(zip, 8);
  put16(zip, 0);
  put16(zip, 0x21);
  put32(zip, crc);
  put32(zip, packed.size());
  put32(zip, content.size());
  put16(zip, name.size());
  put16(zip, 0);
  zip.insert(zip.end(), name.begin(), name.end());
  zip.insert(zip.end(), packed.begin(), packed.end());
  // Taken exactly where the central directory begins, because the end record has to point here.
  // For the 15-character name docs/readme.txt this is 30 + 15 = 45 plus the packed size.
  const unsigned long central = zip.size();
  // The central record repeats the local header's fields and must agree with them. Its last number
  // is the offset of the local header, 0 because the sole entry starts the archive.
  put32(zip, 0x02014b50);
  put16(zip, 20);
  put16(zip, 20);
  put16(zip, 0);
  put16(zip, 8);
  put16(zip, 0);
  put16(zip, 0x21);
  put32(zip, crc);
  put32(zip, packed.size());
  put32(zip, content.size());
  put16(zip, name.size());
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, 0);
  put32(zip, 0);
  put32(zip, 0);
  zip.insert(zip.end(), name.begin(), name.end());
  // Measured after the name and before the end record is appended: 46 fixed bytes plus 15 for
  // docs/readme.txt gives 61.
  const unsigned long centralSize = zip.size() - central;
  // The end record, by which readers find the directory. The two ones are the entry counts, for
  // this disk and in total; the closing 0 says that no archive comment follows.
  put32(zip, 0x06054b50);
  put16(zip, 0);
  put16(zip, 0);
  put16(zip, 1);
  put16(zip, 1);
  put32(zip, centralSize);
  put32(zip, central);
  put16(zip, 0);
  return zip;
}

// The process id keeps two runs at the same time from sharing a file.
std::string tempFile(const char* name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  return std::string(dir) + name + std::to_string(GetCurrentProcessId());
}

}  // namespace

TEST(Dependencies, ZlibInflatesWhatItDeflated) {
  const std::string text(5000, 'k');
  std::vector<unsigned char> packed(compressBound(5000));
  // Goes in as the buffer's capacity and comes back as the compressed length.
  uLongf packedSize = packed.size();
  ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  ASSERT_LT(packedSize, 100u);

  std::string back(text.size(), '\0');
  z_stream zs{};
  // Plain inflateInit expects the zlib header that compress wrote; the raw output of deflateRaw
  // would not pass here.
  ASSERT_EQ(inflateInit(&zs), Z_OK);
  zs.next_in = packed.data();
  zs.avail_in = static_cast<uInt>(packedSize);
  zs.next_out = reinterpret_cast<Bytef*>(back.data());
  zs.avail_out = static_cast<uInt>(back.size());
  EXPECT_EQ(inflate(&zs, Z_FINISH), Z_STREAM_END);
  inflateEnd(&zs);
  EXPECT_EQ(back, text);
}

TEST(Dependencies, MinizipListsAndReadsAnArchive) {
  const std::string path = tempFile("kestro-dep-zip-");
  const auto zip = makeZip("docs/readme.txt", "hello from the archive");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  }
  unzFile uf = unzOpen64(path.c_str());
  ASSERT_NE(uf, nullptr);
  ASSERT_EQ(unzGoToFirstFile(uf), UNZ_OK);
  char name[256];
  unz_file_info64 info{};
  ASSERT_EQ(unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
  EXPECT_STREQ(name, "docs/readme.txt");
  EXPECT_EQ(info.uncompressed_size, 22u);
  ASSERT_EQ(unzOpenCurrentFile(uf), UNZ_OK);
  // Zero-filled, because unzReadCurrentFile adds no terminator; after 22 bytes the rest of the
  // buffer ends the string.
  char buf[64] = {};
  EXPECT_EQ(unzReadCurrentFile(uf, buf, sizeof buf), 22);
  EXPECT_STREQ(buf, "hello from the archive");
  unzCloseCurrentFile(uf);
  EXPECT_EQ(unzGoToNextFile(uf), UNZ_END_OF_LIST_OF_FILE);
  unzClose(uf);
  DeleteFileA(path.c_str());
}

TEST(Dependencies, LibpngDecodesWhatItEncoded) {
  const png_uint_32 w = 3, h = 2;
  std::vector<png_byte> rgba(w * h * 4);
  for (png_uint_32 i = 0; i < w * h; ++i) {
    // The largest i is 5, so red reaches 200 and fits a byte. Red and alpha differ from pixel to
    // pixel, so misplaced pixels show up.
    rgba[i * 4 + 0] = static_cast<png_byte>(i * 40);
    rgba[i * 4 + 1] = 0x80;
    rgba[i * 4 + 2] = 0xFF;
    rgba[i * 4 + 3] = static_cast<png_byte>(255 - i);
  }
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = w;
  out.height = h;
  out.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call just reports the size needed; the second call encodes into memory of
  // that size.
  ASSERT_TRUE(png_image_write_to_memory(&out, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::vector<png_byte> encoded(size);
  ASSERT_TRUE(png_image_write_to_memory(&out, encoded.data(), &size, 0, rgba.data(), 0, nullptr));
  ASSERT_EQ(std::memcmp(encoded.data(), "\x89PNG", 4), 0);

  png_image in{};
  in.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&in, encoded.data(), size));
  EXPECT_EQ(in.width, w);
  EXPECT_EQ(in.height, h);
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 3 * 2 * 4 = 24 bytes here.
  in.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> decoded(PNG_IMAGE_SIZE(in));
  ASSERT_TRUE(png_image_finish_read(&in, nullptr, decoded.data(), 0, nullptr));
  EXPECT_EQ(decoded, rgba);
}

TEST(Dependencies, NanosvgRasterisesAShape) {
  // A writable array, because nsvgParse modifies the text it parses.
  char svg[] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
      "<rect x='0' y='0' width='8' height='16' fill='#ff0000'/></svg>";
  NSVGimage* image = nsvgParse(svg, "px", 96.0f);
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->width, 16.0f);
  NSVGrasterizer* rast = nsvgCreateRasterizer();
  std::vector<unsigned char> pixels(16 * 16 * 4, 0);
  nsvgRasterize(rast, image, 0, 0, 1.0f, pixels.data(), 16, 16, 16 * 4);
  // Left half red and opaque, right half untouched.
  const unsigned char* left = &pixels[(8 * 16 + 2) * 4];
  // Row 8, column 12, four bytes a pixel: (8 * 16 + 12) * 4 = 560. The rectangle ends at x = 8, so
  // the alpha here stays at its initial 0.
  const unsigned char* right = &pixels[(8 * 16 + 12) * 4];
  EXPECT_EQ(left[0], 255);
  EXPECT_EQ(left[1], 0);
  EXPECT_EQ(left[3], 255);
  EXPECT_EQ(right[3], 0);
  nsvgDeleteRasterizer(rast);
  nsvgDelete(image);
}

TEST(Dependencies, BoostFilesystemHandlesNonAsciiPaths) {
  namespace fs = boost::filesystem;
  const fs::path root = fs::temp_directory_path() / fs::path(L"kestro-fs-\u00dcbersicht-\u65e5\u672c-\u0395\u03bb");
  // Clears what an aborted run left, which would upset the counts below.
  fs::remove_all(root);
  const fs::path nested = root / L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439" / L"\u0e44\u0e17\u0e22";
  ASSERT_TRUE(fs::create_directories(nested));
  { std::ofstream((nested / L"\u05e2\u05d1\u05e8\u05d9\u05ea.txt").wstring().c_str()) << "x"; }
  // The OS sees the same name, not a code-page mangled one.
  EXPECT_NE(GetFileAttributesW((nested / L"\u05e2\u05d1\u05e8\u05d9\u05ea.txt").wstring().c_str()),
            INVALID_FILE_ATTRIBUTES);
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (fs::is_regular_file(entry.status())) {
      ++files;
      EXPECT_EQ(entry.path().filename().wstring(), L"\u05e2\u05d1\u05e8\u05d9\u05ea.txt");
    }
  EXPECT_EQ(files, 1);
  // Four things are removed: the file, the two nested folders and root itself.
  EXPECT_EQ(fs::remove_all(root), 4u);
  EXPECT_FALSE(fs::exists(root));
}
