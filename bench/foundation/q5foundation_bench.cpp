// The foundation's archive and string hashes against plain baselines over the
// same bytes: a memcpy of the archive's bytes for writing and reading, a
// straightforward FNV-1a loop for the two string hashes.
#include "bench/harness/bench.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Kestro;

// 64 paths of 100 UINT32 items and 100 BINARY items of 256 bytes: the shape of
// argument archives, scaled up to about 1.8 MB.
constexpr int kPaths = 64;
constexpr int kScalarsPerPath = 100;
// Item ids within a path run from 1 to 100 for the scalars and 101 to 200 for the binaries. Their
// sum must stay within 255, since ids are cast to uint8_t. The payload is 64 * (100 * 4 + 100 *
// 256) = 1,664,000 bytes.
constexpr int kBinariesPerPath = 100;
constexpr uint32_t kBinarySize = 256;

void writeArchive(Q5MemoryStream& stream, const std::vector<uint8_t>& blob) {
  // Starts the stream afresh, so that each timed run writes the same archive rather than adding to
  // the last one.
  stream.reset();
  Q5Archive archive;
  archive.attach(&stream, true);
  for (int p = 1; p <= kPaths; ++p) {
    archive.createPath(static_cast<uint8_t>(p));
    archive.pathInto(static_cast<uint8_t>(p));
    for (int i = 1; i <= kScalarsPerPath; ++i) archive.setUInt32(static_cast<uint8_t>(i), static_cast<uint32_t>(p * i));
    for (int i = 0; i < kBinariesPerPath; ++i)
      archive.setBinary(static_cast<uint8_t>(kScalarsPerPath + 1 + i), blob.data(), kBinarySize);
    archive.pathOut();
  }
}

// Needs a stream that writeArchive has filled, and asks for the ids in the order they were
// written. With the values p * i read back, the scalars add up to 2080 * 5050 = 10,504,000.
uint32_t readArchive(Q5MemoryStream& stream, std::vector<uint8_t>& blob) {
  stream.setPosition(0);
  Q5Archive archive;
  archive.attach(&stream, false);
  uint32_t sum = 0;
  for (int p = 1; p <= kPaths; ++p) {
    archive.setPath(p, 0);
    for (int i = 1; i <= kScalarsPerPath; ++i) {
      uint32_t value = 0;
      archive.getUInt32(static_cast<uint8_t>(i), value);
      sum += value;
    }
    for (int i = 0; i < kBinariesPerPath; ++i)
      archive.getBinary(static_cast<uint8_t>(kScalarsPerPath + 1 + i), blob.data(), kBinarySize);
  }
  // Adding a blob byte makes the result depend on the binaries as well as the scalars.
  return sum + blob[0];
}

struct ArchiveData {
  std::vector<uint8_t> blob = std::vector<uint8_t>(kBinarySize, 0x5A);
  Q5MemoryStream stream;
  std::vector<uint8_t> copy;
  ArchiveData() {
    stream.init(1 << 20, true, 0, false, 1 << 20);
    writeArchive(stream, blob);
    // Must follow the write, which gives the stream its size. Later writes repeat the same items,
    // so the copy keeps fitting.
    copy.resize(stream.size());
  }
};

// Built on first use and shared by both archive figures. The constructor has already written the
// archive, so the read figure works even when it runs first or alone.
ArchiveData& archiveData() {
  static ArchiveData data;
  return data;
}

// FNV-1a: xor the byte in, then multiply, wrapping at 32 bits. An empty input returns the starting
// value.
uint32_t plainFnv(const uint8_t* bytes, size_t count) {
  uint32_t h = 0x811C9DC5u;
  for (size_t i = 0; i < count; ++i) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

const std::wstring& hashText() {
  static const std::wstring text(1 << 20, L'\u00e9');
  return text;
}

}  // namespace

KESTRO_BENCH_FIGURE(q5archive_write_vs_memcpy) {
  ArchiveData& data = archiveData();
  return bench::compare(
      data.stream.size(),
      [&] {
        writeArchive(data.stream, data.blob);
        bench::keep(data.stream.buffer());
      },
      [&] {
        std::memcpy(data.copy.data(), data.stream.buffer(), data.copy.size());
        bench::keep(data.copy.data());
      });
}

KESTRO_BENCH_FIGURE(q5archive_read_vs_memcpy) {
  ArchiveData& data = archiveData();
  // Static because bench::keep stores its address, which outlives this call.
  static uint32_t out;
  return bench::compare(
      data.stream.size(),
      [&] {
        out = readArchive(data.stream, data.blob);
        bench::keep(&out);
      },
      [&] {
        std::memcpy(data.copy.data(), data.stream.buffer(), data.copy.size());
        bench::keep(data.copy.data());
      });
}

KESTRO_BENCH_FIGURE(q5string_hash_vs_fnv_loop) {
  static const Q5String text(hashText());
  static uint32_t out;
  // The length in bytes, not characters: 1,048,576 characters of two bytes each on Windows, and
  // the loop takes one step per byte.
  const size_t bytes = hashText().size() * sizeof(wchar_t);
  return bench::compare(
      bytes,
      [] {
        out = text.hash();
        bench::keep(&out);
      },
      [bytes] {
        out = plainFnv(reinterpret_cast<const uint8_t*>(hashText().data()), bytes);
        bench::keep(&out);
      });
}

KESTRO_BENCH_FIGURE(vq7_tstring_hash_vs_fnv_loop) {
  // Built once before the timing, so only the hash is measured. Being static, it can also be used
  // by the lambda without a capture.
  static const vq7::tstring text(hashText());
  static uint32_t out;
  const size_t bytes = hashText().size() * sizeof(wchar_t);
  return bench::compare(
      bytes,
      [] {
        out = text.hash();
        bench::keep(&out);
      },
      [bytes] {
        out = plainFnv(reinterpret_cast<const uint8_t*>(hashText().data()), bytes);
        bench::keep(&out);
      });
}
