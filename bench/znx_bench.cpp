// Unpacking a .znx package to disk against zlib's uncompress of the very same
// chunks into memory: the ratio is what the reader's file handling costs on
// top of the inflation it cannot avoid. The package is generated in the run
// (over 200 MB of content in 4 MB files) in the temporary folder; the reader
// keeps only its two fixed buffers, so its memory does not grow with it.
#include "bench/bench.h"
#include "setup/install/ZnxReader.h"
#include "setup/install/tests/ZnxWriter.h"

#include <windows.h>
#include <zlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr size_t kFileSize = 4 << 20;
constexpr int kFiles = 52;  // 208 MB of content
constexpr size_t kChunk = 524288;

std::wstring tempFolder(const wchar_t* name) {
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  std::wstring folder = std::wstring(temp) + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

struct Package {
  std::wstring path;
  std::vector<std::string> chunks;  // the compressed chunks, as stored
  double bytes = 0;
};

// Writes the package chunk by chunk and keeps the compressed chunks for the
// baseline; the content itself never exists whole.
Package makePackage(const std::wstring& folder) {
  Package package;
  package.path = folder + L"\\bench.znx";
  std::ofstream out(package.path.c_str(), std::ios::binary | std::ios::trunc);
  znxtest::ZnxWriter writer(out, kFiles, true);
  for (int file = 0; file < kFiles; ++file) {
    const std::string content = znxtest::sampleContent(kFileSize, static_cast<uint32_t>(file));
    writer.entryHeader(L"files\\part" + std::to_wstring(file) + L".bin", 0, static_cast<uint32_t>(content.size()));
    for (size_t offset = 0; offset < content.size(); offset += kChunk) {
      const size_t n = std::min(kChunk, content.size() - offset);
      uLongf size = compressBound(static_cast<uLong>(n));
      std::string packed(size, '\0');
      compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                reinterpret_cast<const Bytef*>(content.data() + offset), static_cast<uLong>(n), 1);
      packed.resize(size);
      writer.rawChunk(static_cast<uint32_t>(size), packed);
      package.chunks.push_back(std::move(packed));
    }
    package.bytes += static_cast<double>(content.size());
  }
  return package;
}

}  // namespace

KESTRO_BENCH_FIGURE(znx_unpack_vs_uncompress) {
  const std::wstring folder = tempFolder(L"kestro-znx-bench");
  const std::wstring target = folder + L"\\out";
  CreateDirectoryW(target.c_str(), nullptr);
  const Package package = makePackage(folder);
  std::vector<unsigned char> output(kChunk);
  bench::Result result = bench::compare(
      package.bytes,
      [&] {
        bool ok = Kestro::extractZnxFile(package.path, target);
        bench::keep(&ok);
      },
      [&] {
        for (const std::string& chunk : package.chunks) {
          uLongf size = static_cast<uLongf>(output.size());
          uncompress(output.data(), &size, reinterpret_cast<const Bytef*>(chunk.data()),
                     static_cast<uLong>(chunk.size()));
          bench::keep(output.data());
        }
      },
      3);
  for (int file = 0; file < kFiles; ++file)
    DeleteFileW((target + L"\\files\\part" + std::to_wstring(file) + L".bin").c_str());
  RemoveDirectoryW((target + L"\\files").c_str());
  RemoveDirectoryW(target.c_str());
  DeleteFileW(package.path.c_str());
  RemoveDirectoryW(folder.c_str());
  return result;
}
