/*
 * Builds small single-colour BMP, PNG, GIF and ICO images byte by byte, without an image library,
 * and writes them to a temporary folder of the test process. The Put helpers append integers to a
 * std::string used as a byte buffer, and the format functions assemble headers and pixel data from
 * them. The Claiming variants put sizes chosen by the caller in front of a fixed 64 bytes of data.
 * Tests call RemoveTempFolder last, because the folder is created only once.
 */
#include "toolkit/markup-elements/tests/ImageFixtures.h"

#include <algorithm>
#include <cstdio>

namespace image_test {

namespace {

void Put16(std::string& s, unsigned n) {
  s += static_cast<char>(n & 0xFF);
  s += static_cast<char>((n >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned long n) {
  Put16(s, n & 0xFFFF);
  Put16(s, (n >> 16) & 0xFFFF);
}
// PNG fields and the zlib checksum are big-endian, while BMP, GIF and ICO use the little-endian
// helpers above.
void PutBE32(std::string& s, unsigned long n) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((n >> shift) & 0xFF);
}

// The standard reflected CRC-32, with its table made on the first call. The register starts with
// all bits set and is inverted at the end, as PNG requires.
unsigned long Crc32(const std::string& bytes) {
  static unsigned long table[256];
  static bool bMade = false;
  if (!bMade) {
    for (unsigned long n = 0; n < 256; ++n) {
      unsigned long c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    bMade = true;
  }
  unsigned long crc = 0xFFFFFFFFUL;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFUL;
}

// The length counts the data alone, but the CRC covers type and data. An empty IEND chunk thus has
// length 0 and a CRC over its four type letters.
void PngChunk(std::string& png, const char* type, const std::string& data) {
  PutBE32(png, static_cast<unsigned long>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  PutBE32(png, Crc32(body));
}

std::string PngHeaderChunk(ULONG cx, ULONG cy) {
  std::string ihdr;
  PutBE32(ihdr, cx);
  PutBE32(ihdr, cy);
  ihdr += '\x08';  // 8 bits per sample
  ihdr += '\x06';  // RGBA
  // Compression, filter and interlace methods, all zero.
  ihdr += std::string(3, '\0');
  return ihdr;
}

// A zlib stream of stored blocks.
std::string Stored(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t nOffset = 0;
  // Runs at least once, so empty input still gets a final block. 70000 bytes become blocks of
  // 65535 and 4465, the first limited by the 16-bit length field.
  do {
    const size_t nBlock = std::min<size_t>(raw.size() - nOffset, 65535);
    const bool bLast = nOffset + nBlock == raw.size();
    z += static_cast<char>(bLast ? 1 : 0);
    Put16(z, static_cast<unsigned>(nBlock));
    // A stored block repeats its length as a one's complement, which decoders check.
    Put16(z, static_cast<unsigned>(~nBlock & 0xFFFF));
    z += raw.substr(nOffset, nBlock);
    nOffset += nBlock;
  } while (nOffset < raw.size());
  // Adler-32 over the uncompressed bytes, not over the block headers.
  unsigned long a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBE32(z, (b << 16) | a);
  return z;
}

const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

// LZW codes of 9 bits for 8-bit pixels, a clear code often enough that the
// code width never grows: a valid stream without a compressor.
std::string GifPixels(int nPixels, BYTE index) {
  std::string data;
  unsigned long nBits = 0;
  int nBitCount = 0;
  auto put = [&](unsigned code) {
    // Codes are packed from the lowest bit up, so a code usually straddles two bytes and the rest
    // waits in nBits.
    nBits |= static_cast<unsigned long>(code) << nBitCount;
    nBitCount += 9;
    while (nBitCount >= 8) {
      data += static_cast<char>(nBits & 0xFF);
      nBits >>= 8;
      nBitCount -= 8;
    }
  };
  for (int i = 0; i < nPixels; ++i) {
    // A decoder adds one table entry per code after the first, starting at 258. 200 pixels reach
    // entry 456, short of the 512 at which codes would grow to 10 bits.
    if (i % 200 == 0) put(256);
    put(index);
  }
  put(257);
  if (nBitCount > 0) data += static_cast<char>(nBits & 0xFF);
  // Sub-blocks of at most 255 bytes, then the terminator.
  std::string blocks;
  // Stays 8 even with a smaller colour table, which fixes clear at 256, end at 257 and the first
  // code width at 9.
  blocks += '\x08';  // minimum code size
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    blocks += static_cast<char>(n);
    blocks += data.substr(i, n);
  }
  blocks += '\0';
  return blocks;
}

void PutBitmapInfoHeader(std::string& s, LONG cx, LONG cy, WORD nBits) {
  Put32(s, 40);
  Put32(s, static_cast<unsigned long>(cx));
  Put32(s, static_cast<unsigned long>(cy));
  Put16(s, 1);
  Put16(s, nBits);
  Put32(s, 0);  // BI_RGB
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, 0);
}

}  // namespace

std::string Bmp(int cx, int cy, COLORREF clr) {
  // BMP rows are padded to a multiple of 4 bytes: 2 pixels take 6 bytes and are stored in 8.
  const int nStride = (cx * 3 + 3) & ~3;
  std::string pixels;
  for (int y = 0; y < cy; ++y) {
    std::string row;
    for (int x = 0; x < cx; ++x) {
      row += static_cast<char>(GetBValue(clr));
      row += static_cast<char>(GetGValue(clr));
      row += static_cast<char>(GetRValue(clr));
    }
    row.resize(static_cast<size_t>(nStride), '\0');
    pixels += row;
  }
  std::string bmp = "BM";
  Put32(bmp, static_cast<unsigned long>(14 + 40 + pixels.size()));
  Put32(bmp, 0);
  Put32(bmp, 14 + 40);
  PutBitmapInfoHeader(bmp, cx, cy, 24);
  return bmp + pixels;
}

std::string Png(int cx, int cy, COLORREF clr, BYTE nAlpha) {
  std::string raw;
  for (int y = 0; y < cy; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < cx; ++x) {
      raw += static_cast<char>(GetRValue(clr));
      raw += static_cast<char>(GetGValue(clr));
      raw += static_cast<char>(GetBValue(clr));
      raw += static_cast<char>(nAlpha);
    }
  }
  std::string png(kPngSignature, 8);
  PngChunk(png, "IHDR", PngHeaderChunk(static_cast<ULONG>(cx), static_cast<ULONG>(cy)));
  PngChunk(png, "IDAT", Stored(raw));
  PngChunk(png, "IEND", "");
  return png;
}

// Checksums and chunk lengths match the bytes written; only the pixel data does not follow the
// claimed size.
std::string PngClaiming(ULONG cx, ULONG cy) {
  std::string png(kPngSignature, 8);
  PngChunk(png, "IHDR", PngHeaderChunk(cx, cy));
  PngChunk(png, "IDAT", Stored(std::string(64, '\0')));
  PngChunk(png, "IEND", "");
  return png;
}

std::string Gif(int cx, int cy, const std::vector<GifFrame>& frames) {
  std::string gif = "GIF89a";
  Put16(gif, static_cast<unsigned>(cx));
  Put16(gif, static_cast<unsigned>(cy));
  // A global table with a colour per frame (2 to 256 of them; frames past
  // the 256th reuse the colours).
  int nBits = 1;
  while ((1u << nBits) < frames.size() && nBits < 8) ++nBits;
  // Global table present, with its size stored as the exponent less one: 3 frames need 2 bits, so
  // 4 entries and 0xF1.
  gif += static_cast<char>(0xF0 | (nBits - 1));
  gif += '\0';
  gif += '\0';
  for (int i = 0; i < (1 << nBits); ++i) {
    const COLORREF clr = i < static_cast<int>(frames.size()) ? frames[static_cast<size_t>(i)].clr : 0;
    gif += static_cast<char>(GetRValue(clr));
    gif += static_cast<char>(GetGValue(clr));
    gif += static_cast<char>(GetBValue(clr));
  }
  // Loop for ever.
  gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (size_t i = 0; i < frames.size(); ++i) {
    // A negative delay leaves out the graphic control block altogether, which differs from writing
    // a delay of 0.
    if (frames[i].nDelay >= 0) {
      gif += std::string("\x21\xF9\x04\x00", 4);
      Put16(gif, static_cast<unsigned>(frames[i].nDelay));
      gif += std::string("\x00\x00", 2);
    }
    gif += '\x2C';
    Put16(gif, 0);
    Put16(gif, 0);
    Put16(gif, static_cast<unsigned>(cx));
    Put16(gif, static_cast<unsigned>(cy));
    gif += '\0';
    // Frame 256 wraps to index 0 and shows the first frame's colour again.
    gif += GifPixels(cx * cy, static_cast<BYTE>(i % (1u << nBits)));
  }
  gif += '\x3B';
  return gif;
}

std::string Ico(int cx, int cy, COLORREF clr) {
  std::string image;
  // An icon's header height counts the colour rows and the mask rows together, hence twice cy.
  PutBitmapInfoHeader(image, cx, cy * 2, 32);
  for (int i = 0; i < cx * cy; ++i) {
    image += static_cast<char>(GetBValue(clr));
    image += static_cast<char>(GetGValue(clr));
    image += static_cast<char>(GetRValue(clr));
    image += '\xFF';
  }
  // The mask has 1 bit per pixel in rows padded to 32 bits: 16 pixels take 4 bytes, 33 take 8. All
  // zero bits leave the image opaque.
  const int nMaskStride = ((cx + 31) / 32) * 4;
  image += std::string(static_cast<size_t>(nMaskStride * cy), '\0');
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  // The directory has one byte per side, and 0 stands for 256.
  ico += static_cast<char>(cx >= 256 ? 0 : cx);
  ico += static_cast<char>(cy >= 256 ? 0 : cy);
  ico += '\0';
  ico += '\0';
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, static_cast<unsigned long>(image.size()));
  // The image starts after the 6-byte header and one 16-byte entry.
  Put32(ico, 22);
  return ico + image;
}

// The directory says 256x256 and nBytes, the bitmap header says cxImage by cyImage, and 104 bytes
// really follow.
std::string IcoClaiming(LONG cxImage, LONG cyImage, DWORD nBytes) {
  std::string image;
  PutBitmapInfoHeader(image, cxImage, cyImage, 32);
  image += std::string(64, '\x7F');
  std::string ico;
  Put16(ico, 0);
  Put16(ico, 1);
  Put16(ico, 1);
  ico += '\0';  // 256 wide
  ico += '\0';  // 256 high
  ico += '\0';
  ico += '\0';
  Put16(ico, 1);
  Put16(ico, 32);
  Put32(ico, nBytes);
  Put32(ico, 22);
  return ico + image;
}

std::wstring TempFolder() {
  static std::wstring folder;
  if (folder.empty()) {
    wchar_t szTemp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, szTemp);
    wchar_t szName[64];
    swprintf(szName, 64, L"ktp_images_%lu", ::GetCurrentProcessId());
    folder = std::wstring(szTemp) + szName;
    ::CreateDirectoryW(folder.c_str(), nullptr);
  }
  return folder;
}

std::wstring WriteTempFile(const std::wstring& name, const std::string& bytes) {
  const std::wstring path = TempFolder() + L"\\" + name;
  HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // The path comes back even when the file could not be created, so a failure shows only when the
  // test opens it.
  if (hFile == INVALID_HANDLE_VALUE) return path;
  DWORD nWritten = 0;
  ::WriteFile(hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &nWritten, nullptr);
  ::CloseHandle(hFile);
  return path;
}

void RemoveTempFolder() {
  const std::wstring folder = TempFolder();
  WIN32_FIND_DATAW data;
  HANDLE hFind = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      // Only plain files are deleted; a subfolder would keep the folder from being removed.
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ::DeleteFileW((folder + L"\\" + data.cFileName).c_str());
    } while (::FindNextFileW(hFind, &data));
    ::FindClose(hFind);
  }
  ::RemoveDirectoryW(folder.c_str());
}

std::string Utf8(const std::wstring& text) {
  // The first call only measures. With an explicit length no terminator is counted.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                      nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

}  // namespace image_test
