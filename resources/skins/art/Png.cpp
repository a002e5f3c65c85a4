/*
 * Encodes a picture in memory and writes it to disk in one go, so a failed compression leaves the
 * target file untouched. WritePng drops the alpha if asked, puts a filter byte and the filtered
 * bytes of each row into one buffer, deflates it and wraps the result in chunks.
 */
#include "Png.h"

#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace skinart {

namespace {

// Most significant byte first, as PNG stores its integers.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so it starts here.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uint32_t crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  Put32(out, crc);
}

// Ties must go to a, then b, then c, because the reader repeats the same choice. For 10, 20, 12
// the estimate is 18, and b is nearest.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

}  // namespace

void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool keepAlpha) {
  // Without alpha the pixels are repacked as RGB triples first.
  const size_t bpp = keepAlpha ? 4 : 3;
  std::vector<uint8_t> rgb;
  if (!keepAlpha) {
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  }
  const std::vector<uint8_t>& pixels = keepAlpha ? rgba : rgb;
  const size_t stride = static_cast<size_t>(width) * bpp;
  std::vector<uint8_t> raw;
  raw.reserve((stride + 1) * height);
  std::vector<uint8_t> best, candidate(stride);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = pixels.data() + y * stride;
    const uint8_t* up = y ? row - stride : nullptr;
    long bestScore = -1;
    int bestFilter = 0;
    for (int filter = 0; filter < 5; ++filter) {
      long score = 0;
      for (size_t i = 0; i < stride; ++i) {
        // Neighbours outside the picture count as 0. They come from the unfiltered pixels, which
        // the reader has restored by then.
        const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = (up && i >= bpp) ? up[i - bpp] : 0;
        int predicted = 0;
        switch (filter) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = Paeth(a, b, c); break;
        }
        // Wraps modulo 256, and the reader's addition wraps back: 3 - 5 is stored as 254 and
        // scores 2.
        candidate[i] = static_cast<uint8_t>(row[i] - predicted);
        score += candidate[i] < 128 ? candidate[i] : 256 - candidate[i];
      }
      // On a tie the lower filter number stays.
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestFilter = filter;
        best = candidate;
      }
    }
    raw.push_back(static_cast<uint8_t>(bestFilter));
    raw.insert(raw.end(), best.begin(), best.end());
  }

  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("deflate failed for " + path);
  // compress2 has replaced the bound with the real length.
  packed.resize(packedSize);

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  // 8 bits, RGBA or RGB, deflate, adaptive filters, no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(keepAlpha ? 6 : 2), 0, 0, 0});
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});

  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // A failed open also leaves the stream in a failed state, so this test catches it too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace skinart
