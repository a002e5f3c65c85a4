#pragma once
// PNG files written from code: a chunk writer that lets a test break any
// part (a wrong CRC, a short file, a header that lies) and a row packer for
// every colour type, bit depth and the interlaced layout.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pngfixture {

using Bytes = std::vector<uint8_t>;

inline void PutU32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

struct Chunk {
  std::string type;
  Bytes data;
  bool badCrc = false;
};

inline Bytes Signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline void AppendChunk(Bytes& out, const Chunk& chunk) {
  PutU32(out, static_cast<uint32_t>(chunk.data.size()));
  Bytes body(chunk.type.begin(), chunk.type.end());
  body.insert(body.end(), chunk.data.begin(), chunk.data.end());
  out.insert(out.end(), body.begin(), body.end());
  uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
  PutU32(out, chunk.badCrc ? crc ^ 1u : crc);
}

inline Bytes Write(const std::vector<Chunk>& chunks) {
  Bytes out = Signature();
  for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
  return out;
}

inline Chunk Ihdr(uint32_t width, uint32_t height, int bitDepth, int colorType, int interlace = 0) {
  Chunk chunk{"IHDR", {}};
  PutU32(chunk.data, width);
  PutU32(chunk.data, height);
  chunk.data.insert(chunk.data.end(), {static_cast<uint8_t>(bitDepth), static_cast<uint8_t>(colorType), 0, 0,
                                       static_cast<uint8_t>(interlace)});
  return chunk;
}

inline Chunk Compressed(const char* type, const Bytes& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Chunk chunk{type, Bytes(size)};
  compress2(chunk.data.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
  chunk.data.resize(size);
  return chunk;
}

inline int Channels(int colorType) {
  switch (colorType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// Samples of one image, pixel by pixel, channel by channel, row 0 first.
struct Image {
  uint32_t width;
  uint32_t height;
  int bitDepth;
  int colorType;
  std::vector<uint16_t> samples;
  uint16_t At(uint32_t x, uint32_t y, int c) const {
    return samples[(static_cast<size_t>(y) * width + x) * Channels(colorType) + c];
  }
};

// Filter type 0 rows of the pixels (x0 + i * dx, y), packed at the bit depth.
inline void PackRow(Bytes& out, const Image& image, uint32_t y, uint32_t x0, uint32_t dx) {
  out.push_back(0);
  const int channels = Channels(image.colorType);
  unsigned bits = 0, filled = 0;
  for (uint32_t x = x0; x < image.width; x += dx) {
    for (int c = 0; c < channels; ++c) {
      const uint16_t v = image.At(x, y, c);
      if (image.bitDepth == 16) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
      } else if (image.bitDepth == 8) {
        out.push_back(static_cast<uint8_t>(v));
      } else {
        bits = (bits << image.bitDepth) | v;
        filled += image.bitDepth;
        if (filled == 8) {
          out.push_back(static_cast<uint8_t>(bits));
          bits = filled = 0;
        }
      }
    }
  }
  if (filled) out.push_back(static_cast<uint8_t>(bits << (8 - filled)));
}

// The filtered, uncompressed image data; interlaced in the seven passes.
inline Bytes RawRows(const Image& image, bool interlaced) {
  Bytes out;
  if (!interlaced) {
    for (uint32_t y = 0; y < image.height; ++y) PackRow(out, image, y, 0, 1);
    return out;
  }
  static const uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  for (const auto& pass : kPasses) {
    if (pass[0] >= image.width || pass[1] >= image.height) continue;  // an empty pass has no rows
    for (uint32_t y = pass[1]; y < image.height; y += pass[3]) PackRow(out, image, y, pass[0], pass[2]);
  }
  return out;
}

// zlib data that inflates to `size` zero bytes, made without holding them.
// The strategy Z_RLE makes a gigabyte in a second or two.
inline Bytes DeflatedZeros(size_t size, const Bytes& prefix = {}, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 15, 8, strategy);
  Bytes out, zeros(1 << 20);
  Bytes in = prefix;
  size_t left = size;
  unsigned char buffer[1 << 16];
  bool first = true;
  for (;;) {
    if (first) {
      z.next_in = in.data();
      z.avail_in = static_cast<uInt>(in.size());
      first = false;
    } else if (z.avail_in == 0 && left) {
      const size_t n = left < zeros.size() ? left : zeros.size();
      z.next_in = zeros.data();
      z.avail_in = static_cast<uInt>(n);
      left -= n;
    }
    const int flush = (left == 0 && z.avail_in == 0) ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = buffer;
    z.avail_out = sizeof(buffer);
    const int rc = deflate(&z, flush);
    out.insert(out.end(), buffer, buffer + (sizeof(buffer) - z.avail_out));
    if (rc == Z_STREAM_END) break;
  }
  deflateEnd(&z);
  return out;
}

// A whole file: header, optional chunks before the data, the data, the end.
inline Bytes Encode(const Image& image, const std::vector<Chunk>& extra = {}, bool interlaced = false) {
  std::vector<Chunk> chunks{Ihdr(image.width, image.height, image.bitDepth, image.colorType, interlaced ? 1 : 0)};
  chunks.insert(chunks.end(), extra.begin(), extra.end());
  chunks.push_back(Compressed("IDAT", RawRows(image, interlaced)));
  chunks.push_back(Chunk{"IEND", {}});
  return Write(chunks);
}

}  // namespace pngfixture
