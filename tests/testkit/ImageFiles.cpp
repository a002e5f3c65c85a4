/*
 * Builds BMP, PNG, GIF and ICO files by appending bytes to strings. Small helpers write integers
 * in the byte order each format wants, and the format functions nest them: pixel rows are gathered
 * first, then wrapped in blocks or chunks whose lengths and checksums depend on the finished
 * bytes. The claiming variants use the same helpers but take sizes from the caller instead of from
 * the data. Images are read without bounds checks, so pixels must hold width times height entries.
 */
#include "tests/testkit/ImageFiles.h"

#include <algorithm>

namespace testkit {

namespace {

void put16(std::string& s, unsigned n) {
  s += static_cast<char>(n & 0xFF);
  s += static_cast<char>((n >> 8) & 0xFF);
}
void put32(std::string& s, unsigned long n) {
  put16(s, n & 0xFFFF);
  put16(s, (n >> 16) & 0xFFFF);
}
// PNG lengths and checksums and the zlib trailer are big-endian, unlike the BMP, GIF and ICO
// fields.
void putBE32(std::string& s, unsigned long n) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((n >> shift) & 0xFF);
}

std::uint32_t pixelAt(const Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
}
char channel(std::uint32_t argb, int shift) { return static_cast<char>((argb >> shift) & 0xFF); }

// The table is built on the first call and holds the CRC of each byte value, so the main loop
// handles a byte at a time. Starting from all ones and inverting at the end are part of the CRC
// that PNG prescribes.
unsigned long crc32(const std::string& bytes) {
  static const std::vector<unsigned long> table = [] {
    std::vector<unsigned long> t(256);
    for (unsigned long n = 0; n < 256; ++n) {
      unsigned long c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  unsigned long crc = 0xFFFFFFFFUL;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFUL;
}

// The length counts the data alone, while the checksum covers the type and the data. The type must
// have four characters.
void pngChunk(std::string& png, const char* type, const std::string& data) {
  putBE32(png, static_cast<unsigned long>(data.size()));
  const std::string body = std::string(type, 4) + data;
  png += body;
  putBE32(png, crc32(body));
}

std::string pngHeaderChunk(ULONG width, ULONG height) {
  std::string ihdr;
  putBE32(ihdr, width);
  putBE32(ihdr, height);
  ihdr += '\x08';  // 8 bits per sample
  ihdr += '\x06';  // RGBA
  ihdr += std::string(3, '\0');
  return ihdr;
}

// A zlib stream of stored blocks.
std::string stored(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t offset = 0;
  // The body runs at least once, so empty input still yields the final block a deflate stream
  // needs.
  do {
    // A stored block's length has 16 bits. For example, 70000 bytes become a block of 65535 with
    // flag 0 and one of 4465 with flag 1.
    const size_t block = std::min<size_t>(raw.size() - offset, 65535);
    const bool last = offset + block == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    put16(z, static_cast<unsigned>(block));
    // Deflate repeats the length as its complement, which decoders check.
    put16(z, static_cast<unsigned>(~block & 0xFFFF));
    z += raw.substr(offset, block);
    offset += block;
  } while (offset < raw.size());
  // Adler-32 of the uncompressed bytes, which ends a zlib stream.
  unsigned long a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  putBE32(z, (b << 16) | a);
  return z;
}

const char kPngSignature[] = "\x89PNG\r\n\x1A\n";

// LZW codes of 9 bits for 8-bit indices, a clear code every 200 codes so
// that the decoder's table never needs a tenth bit: a valid stream without
// a compressor.
std::string gifPixels(const std::vector<std::uint8_t>& indices) {
  std::string data;
  unsigned long bits = 0;
  int bitCount = 0;
  // Codes are packed from the lowest bit up. Code 256 emits 0x00 and leaves one set bit; index 5
  // then joins it above, giving 0x0B and two bits left over.
  auto put = [&](unsigned code) {
    bits |= static_cast<unsigned long>(code) << bitCount;
    bitCount += 9;
    while (bitCount >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      bitCount -= 8;
    }
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    // Index 0 also qualifies, so the stream opens with a clear code. At most 200 codes follow each
    // clear, which keeps table entries, numbered from 258, below 512.
    if (i % 200 == 0) put(256);
    put(indices[i]);
  }
  // The end code; the bits still waiting after it go out as one last byte padded with zeros.
  put(257);
  if (bitCount > 0) data += static_cast<char>(bits & 0xFF);
  // Sub-blocks of at most 255 bytes, then the terminator.
  std::string blocks;
  blocks += '\x08';  // minimum code size
  for (size_t i = 0; i < data.size(); i += 255) {
    const size_t n = std::min<size_t>(255, data.size() - i);
    blocks += static_cast<char>(n);
    blocks += data.substr(i, n);
  }
  blocks += '\0';
  return blocks;
}

void putBitmapInfoHeader(std::string& s, LONG width, LONG height, WORD bits) {
  put32(s, 40);
  put32(s, static_cast<unsigned long>(width));
  put32(s, static_cast<unsigned long>(height));
  put16(s, 1);
  put16(s, bits);
  put32(s, 0);  // BI_RGB
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
  put32(s, 0);
}

}  // namespace

Image solidImage(int width, int height, std::uint32_t argb) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
  return image;
}

std::string bmpFile(const Image& image) {
  // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and a stride of 12.
  const int stride = (image.width * 3 + 3) & ~3;
  std::string pixels;
  for (int y = image.height - 1; y >= 0; --y) {  // bottom-up
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = pixelAt(image, x, y);
      row += channel(argb, 0);
      row += channel(argb, 8);
      row += channel(argb, 16);
    }
    row.resize(static_cast<size_t>(stride), '\0');
    pixels += row;
  }
  std::string bmp = "BM";
  put32(bmp, static_cast<unsigned long>(14 + 40 + pixels.size()));
  put32(bmp, 0);
  put32(bmp, 14 + 40);
  putBitmapInfoHeader(bmp, image.width, image.height, 24);
  return bmp + pixels;
}

std::string pngFileOf(int width, int height, const std::function<COLORREF(int, int)>& pixel) {
  Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // A COLORREF keeps red in its lowest byte, so the channels are reordered for 0xAARRGGBB.
      // Pixels are pushed row by row, the order pixelAt expects.
      const COLORREF clr = pixel(x, y);
      image.pixels.push_back(0xFF000000u | GetRValue(clr) << 16 | GetGValue(clr) << 8 | GetBValue(clr));
    }
  return pngFile(image);
}

std::string pngFile(const Image& image) {
  std::string raw;
  for (int y = 0; y < image.height; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = pixelAt(image, x, y);
      raw += channel(argb, 16);
      raw += channel(argb, 8);
      raw += channel(argb, 0);
      raw += channel(argb, 24);
    }
  }
  std::string png(kPngSignature, 8);
  pngChunk(png, "IHDR", pngHeaderChunk(static_cast<ULONG>(image.width), static_cast<ULONG>(image.height)));
  pngChunk(png, "IDAT", stored(raw));
  pngChunk(png, "IEND", "");
  return png;
}

// The chunk checksums match their contents, so the file disagrees only between the claimed size
// and the 64 bytes of pixel data.
std::string pngFileClaiming(ULONG width, ULONG height) {
  std::string png(kPngSignature, 8);
  pngChunk(png, "IHDR", pngHeaderChunk(width, height));
  pngChunk(png, "IDAT", stored(std::string(64, '\0')));
  pngChunk(png, "IEND", "");
  return png;
}

std::string gifFile(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<GifImageFrame>& frames) {
  std::string gif = "GIF89a";
  put16(gif, static_cast<unsigned>(width));
  put16(gif, static_cast<unsigned>(height));
  const size_t colours = std::min<size_t>(palette.size(), 256);
  int bits = 1;
  while ((1u << bits) < colours && bits < 8) ++bits;
  // The low three bits hold the table's size exponent less one. Three colours give bits = 2, so
  // the byte is 0xF1 and four entries follow, the last one black.
  gif += static_cast<char>(0xF0 | (bits - 1));  // a global table, 8-bit colour
  gif += '\0';                                  // background index
  gif += '\0';                                  // no aspect ratio
  for (size_t i = 0; i < (1u << bits); ++i) {
    const std::uint32_t rgb = i < colours ? palette[i] : 0;
    gif += channel(rgb, 16);
    gif += channel(rgb, 8);
    gif += channel(rgb, 0);
  }
  // Loop for ever.
  gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const GifImageFrame& frame : frames) {
    // A negative delay leaves the control block out, and the frame then carries no timing.
    if (frame.delay >= 0) {
      gif += std::string("\x21\xF9\x04\x00", 4);
      put16(gif, static_cast<unsigned>(frame.delay));
      gif += std::string("\x00\x00", 2);
    }
    gif += '\x2C';
    put16(gif, 0);
    put16(gif, 0);
    put16(gif, static_cast<unsigned>(width));
    put16(gif, static_cast<unsigned>(height));
    gif += '\0';
    gif += gifPixels(frame.indices);
  }
  gif += '\x3B';
  return gif;
}

std::string icoFile(const Image& image) {
  std::string entry;
  putBitmapInfoHeader(entry, image.width, image.height * 2, 32);  // the height counts the mask too
  for (int y = image.height - 1; y >= 0; --y) {                   // bottom-up
    for (int x = 0; x < image.width; ++x) {
      const std::uint32_t argb = pixelAt(image, x, y);
      entry += channel(argb, 0);
      entry += channel(argb, 8);
      entry += channel(argb, 16);
      entry += channel(argb, 24);
    }
  }
  // Mask rows have one bit per pixel and are padded to 32 bits: a width of 33 takes 8 bytes.
  const int maskStride = ((image.width + 31) / 32) * 4;
  entry += std::string(static_cast<size_t>(maskStride * image.height), '\0');
  std::string ico;
  put16(ico, 0);
  put16(ico, 1);  // an icon
  put16(ico, 1);  // one entry
  // The directory has one byte per dimension, in which 0 stands for 256.
  ico += static_cast<char>(image.width >= 256 ? 0 : image.width);
  ico += static_cast<char>(image.height >= 256 ? 0 : image.height);
  ico += '\0';
  ico += '\0';
  put16(ico, 1);
  put16(ico, 32);
  put32(ico, static_cast<unsigned long>(entry.size()));
  // The image starts after the 6-byte header and the one 16-byte entry.
  put32(ico, 22);
  return ico + entry;
}

// Writes cyImage as given, without the doubling for the mask that icoFile does. The entry really
// holds 104 bytes, a 40-byte header and 64 of filler, whatever nBytes says.
std::string icoFileClaiming(LONG cxImage, LONG cyImage, DWORD nBytes) {
  std::string entry;
  putBitmapInfoHeader(entry, cxImage, cyImage, 32);
  entry += std::string(64, '\x7F');
  std::string ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, 1);
  ico += '\0';  // 256 wide
  ico += '\0';  // 256 high
  ico += '\0';
  ico += '\0';
  put16(ico, 1);
  put16(ico, 32);
  put32(ico, nBytes);
  put32(ico, 22);
  return ico + entry;
}

}  // namespace testkit
