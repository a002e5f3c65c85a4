// The PNG path a program takes: premultiplying while decoding must give the
// very bytes of the image manager's own pass, files are read ahead in blocks
// and left just after the image, and the image manager decodes a file from
// the handle it opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file/File.h"
#include "platform/file/MemFile.h"
#include "toolkit/common/images/KTPGraphicBitmapPng.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/tests/images/PngFixture.h"

using pngfixture::Bytes;
using pngfixture::Image;

namespace {

// GetObjectW fills a whole DIBSECTION only for a DIB section; for a null handle or a plain device
// bitmap the sizes differ and the result is empty. The rows are copied with their padding, in
// memory order, so the copy can be changed or outlive the bitmap.
std::vector<BYTE> BitsOf(HBITMAP hBitmap) {
  DIBSECTION dib{};
  if (::GetObjectW(hBitmap, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits) return {};
  const auto* p = static_cast<const BYTE*>(dib.dsBm.bmBits);
  return std::vector<BYTE>(p, p + static_cast<size_t>(dib.dsBm.bmWidthBytes) * dib.dsBm.bmHeight);
}

// Every alpha value from 0 to 255 and colours that differ pixel by pixel, so
// that a rounding difference anywhere shows.
Image Varied(uint32_t w, uint32_t h, int depth, int type) {
  Image image{w, h, depth, type, {}};
  const int channels = pngfixture::Channels(type);
  // Largest sample the depth can hold: 255 at 8 bits, 65535 at 16.
  const uint32_t top = (1u << depth) - 1;
  // A fixed seed gives the same pixels on every run. It must not be zero, because the shifts and
  // xors below would then yield zero for ever.
  uint32_t noise = 2463534242u;
  for (uint32_t i = 0; i < w * h; ++i) {
    for (int c = 0; c < channels; ++c) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      // Alpha is the last channel of types 4 and 6 and climbs with the pixel index: at 8 bits
      // pixel 300 gets 300 % 256 = 44, at 16 bits pixel 2 gets 2 * 65535 / 255 = 514.
      const bool bAlpha = (type == 4 || type == 6) && c == channels - 1;
      image.samples.push_back(static_cast<uint16_t>(bAlpha ? (i * top / 255) % (top + 1) : noise % (top + 1)));
    }
  }
  return image;
}

// GetTempPathW ends the folder with a backslash, so none is added. The process id keeps test runs
// going on at once from sharing a file.
std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + L"kestro_pngpath_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
}

// Replaces what the path held, so one name serves many cases. ASSERT_NE needs a void function and
// leaves only this one: the caller carries on after a failure.
void WriteFile(const std::wstring& path, const Bytes& bytes) {
  FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

struct PathCase {
  const char* name;
  Image image;
  // Written between IHDR and IDAT, in this order; PLTE has to come before tRNS.
  std::vector<pngfixture::Chunk> extra;
  bool interlaced;
};

std::vector<PathCase> Cases() {
  // Every colour byte at every alpha, in three different channels.
  Image every{256, 256, 8, 6, {}};
  // Colour picks the row and alpha the column: row 10, column 128 holds 10, 245, 95, 128. The
  // counters are wider than a byte so that they can reach 256 and end the loops.
  for (uint16_t colour = 0; colour < 256; ++colour) {
    for (uint16_t alpha = 0; alpha < 256; ++alpha) {
      every.samples.insert(every.samples.end(),
                           {colour, static_cast<uint16_t>(255 - colour), static_cast<uint16_t>(colour ^ 0x55), alpha});
    }
  }
  // In the palette case tRNS covers only indexes 0 to 4; the remaining entries count as opaque.
  return {
      {"every colour at every alpha", every, {}, false},
      {"RGBA 8", Varied(61, 37, 8, 6), {}, false},
      {"RGBA 8 interlaced", Varied(61, 37, 8, 6), {}, true},
      {"RGBA 16", Varied(17, 15, 16, 6), {}, false},
      {"grey and alpha", Varied(256, 3, 8, 4), {}, false},
      {"palette with transparency",
       Varied(16, 16, 8, 3),
       {{"PLTE", Bytes(256 * 3, 0x80)}, {"tRNS", Bytes{0, 40, 128, 200, 255}}},
       false},
      {"RGB without alpha", Varied(33, 9, 8, 2), {}, false},
  };
}

}  // namespace

TEST(PngLoadPath, PremultiplyingWhileDecodingGivesTheImageManagersBytes) {
  for (const PathCase& c : Cases()) {
    Bytes encoded = pngfixture::Encode(c.image, c.extra, c.interlaced);
    CKTPGraphicBitmapPng straight;
    CMemFile straightFile(encoded.data(), static_cast<UINT>(encoded.size()), 0);
    ASSERT_TRUE(straight.LoadFromStream(&straightFile)) << c.name;
    std::vector<BYTE> expected = BitsOf(static_cast<HBITMAP>(straight.GetSafeHandle()));
    if (straight.m_bAlpha) {
      // Works on the copy from BitsOf, so the bitmap in straight keeps its unmultiplied colours.
      CKTPImageManager::PreMultiplyAlphaBitmapBits(expected.data(), static_cast<UINT>(expected.size()));
    }

    CKTPGraphicBitmapPng premultiplied;
    // Set before loading, since the decoder multiplies as it goes.
    premultiplied.m_bPremultiply = TRUE;
    CMemFile file(encoded.data(), static_cast<UINT>(encoded.size()), 0);
    ASSERT_TRUE(premultiplied.LoadFromStream(&file)) << c.name;
    EXPECT_EQ(premultiplied.m_bAlpha, straight.m_bAlpha) << c.name;
    EXPECT_EQ(BitsOf(static_cast<HBITMAP>(premultiplied.GetSafeHandle())), expected) << c.name;

    // The image manager's file path gives the same.
    const std::wstring path = TempPath(L"case.png");
    WriteFile(path, encoded);
    // Starts as the opposite of the right answer, so a call that never writes it fails the check
    // below.
    BOOL bAlpha = !straight.m_bAlpha;
    HBITMAP hLoaded = CKTPImageManager::LoadImageFromFile(path.c_str(), &bAlpha);
    ASSERT_NE(hLoaded, nullptr) << c.name;
    EXPECT_EQ(bAlpha, straight.m_bAlpha) << c.name;
    EXPECT_EQ(BitsOf(hLoaded), expected) << c.name;
    ::DeleteObject(hLoaded);
    ::DeleteFileW(path.c_str());
  }
}

TEST(PngLoadPath, FilesAreReadAheadAndLeftJustAfterTheImage) {
  // Noise does not compress: several read-ahead blocks of data.
  const Bytes encoded = pngfixture::Encode(Varied(300, 200, 8, 6));
  // Makes sure the image really spans more than 196608 bytes; a smaller one could be read without
  // crossing several blocks.
  ASSERT_GT(encoded.size(), 3u * 64 * 1024);
  Bytes withTail(encoded);
  withTail.insert(withTail.end(), {'T', 'A', 'I', 'L'});
  const std::wstring path = TempPath(L"tail.png");
  WriteFile(path, withTail);

  CKTPGraphicBitmapPng fromMemory;
  CMemFile memory(const_cast<BYTE*>(encoded.data()), static_cast<UINT>(encoded.size()), 0);
  ASSERT_TRUE(fromMemory.LoadFromStream(&memory));

  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
  CKTPGraphicBitmapPng fromFile;
  ASSERT_TRUE(fromFile.LoadFromStream(&file));
  // The file goes on after the image, so a decoder that kept its surplus would leave the position
  // beyond this point and the next read would miss TAIL.
  EXPECT_EQ(file.GetPosition(), encoded.size()) << "the bytes read ahead are given back";
  char tail[4] = {};
  EXPECT_EQ(file.Read(tail, 4), 4u);
  EXPECT_EQ(std::string(tail, 4), "TAIL");
  // Closed here because the cuts below write to the same path.
  file.Close();
  EXPECT_EQ(BitsOf(static_cast<HBITMAP>(fromFile.GetSafeHandle())),
            BitsOf(static_cast<HBITMAP>(fromMemory.GetSafeHandle())));

  // A file cut inside its data fails, wherever the cut falls in a block.
  for (const size_t nCut : {size_t{20}, size_t{64 * 1024 + 3}, encoded.size() - 30}) {
    // 20 bytes end inside IHDR, just after the width (8 signature, 8 length and type, 4 width).
    // Dropping the last 30 removes IEND (12), the IDAT checksum (4) and 14 bytes of compressed
    // data.
    WriteFile(path, Bytes(encoded.begin(), encoded.begin() + static_cast<std::ptrdiff_t>(nCut)));
    CKTPGraphicBitmapPng cut;
    EXPECT_FALSE(cut.LoadFromFile(path.c_str())) << nCut;
    // A failed load must not leave a partly decoded bitmap behind.
    EXPECT_EQ(cut.GetSafeHandle(), nullptr);
    EXPECT_EQ(CKTPImageManager::LoadImageFromFile(path.c_str()), nullptr) << nCut;
  }
  ::DeleteFileW(path.c_str());
}
