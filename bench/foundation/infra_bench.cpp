// The dependencies the programs lean on hardest, against plain loops over the
// same bytes: zlib's crc32 (every ZIP entry and package chunk) and inflate.
#include "bench/harness/bench.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<unsigned char> sample(size_t n) {
  std::vector<unsigned char> v(n);
  uint32_t x = 12345;
  for (auto& b : v) {
    x = x * 1103515245u + 12345u;
    b = static_cast<unsigned char>((x >> 16) % 16 + 'a');  // compressible, like program files
  }
  return v;
}

}  // namespace

KESTRO_BENCH_FIGURE(zlib_crc32_vs_bytewise_sum) {
  static const auto data = sample(8 << 20);
  static uint32_t out;
  return bench::compare(
      data.size(),
      [] {
        out = crc32(0, data.data(), static_cast<uInt>(data.size()));
        bench::keep(&out);
      },
      [] {
        uint32_t s = 0;
        for (unsigned char b : data) s = s * 31 + b;
        out = s;
        bench::keep(&out);
      });
}

KESTRO_BENCH_FIGURE(zlib_uncompress_vs_memcpy) {
  static const auto data = sample(8 << 20);
  static std::vector<unsigned char> packed, back(data.size());
  if (packed.empty()) {
    uLongf n = compressBound(data.size());
    packed.resize(n);
    compress(packed.data(), &n, data.data(), data.size());
    packed.resize(n);
  }
  return bench::compare(
      data.size(),
      [] {
        uLongf n = back.size();
        uncompress(back.data(), &n, packed.data(), packed.size());
        bench::keep(back.data());
      },
      [] {
        std::memcpy(back.data(), data.data(), data.size());
        bench::keep(back.data());
      });
}
