// Unpacking a .znx package to disk against zlib's uncompress of the very same
// chunks into memory on one thread: the ratio is what the reader's file
// handling costs on top of the inflation it cannot avoid, less what its
// worker threads win back. The packages are generated in the run in the
// temporary folder (4 MB files, chunks of 512 KiB).
//
// Figures:
// - znx_unpack_vs_uncompress: the reader as Setup runs it, on every
//   processor the process may use (at most 8 workers);
// - znx_unpack_2cores_vs_uncompress: the same with the process (both sides)
//   held to processors 0 and 1, as on a small machine;
// - znx_unpack_one_thread_vs_uncompress: the reader without workers;
// - znx_file_writes_vs_uncompress: the floor of the figures above under
//   the system they run on: making, pre-sizing, writing in 512 KiB pieces
//   and closing the same 52 files of 4 MB from memory on one thread, as the
//   reader's writer does in file order whatever its workers do, against
//   the same baseline; with workers the unpacking cannot come below it;
// - znx_unpack_memory_1gb_vs_200mb: the unpacking's peak memory above what
//   the process held before, for a 1 GB package against a 200 MB one; the
//   reader keeps a fixed number of chunk buffers, so the ratio stays near 1.
// The reader's threads stay parked between packages (ParkedThreads), as
// they do in Setup, which unpacks several: the first run of a figure starts
// them, and the best of its runs holds no thread start. A thread start under
// Wine costs milliseconds, one after another, so the first package of a
// Setup run takes up to 20 ms more than the figures show.
// Run under `taskset -c 0,1` as well: the reader sizes its pool by the
// processors the process may use, so every figure then runs on two.
#include "bench/harness/bench.h"
#include "setup/install/ZnxReader.h"
#include "setup/install/tests/ZnxWriter.h"

#include <windows.h>
#include <psapi.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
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

std::wstring partName(int file) { return L"files\\part" + std::to_wstring(file) + L".bin"; }

// One file's compressed chunks, as stored.
std::vector<std::string> packedFile(int seed) {
  const std::string content = znxtest::sampleContent(kFileSize, static_cast<uint32_t>(seed));
  std::vector<std::string> chunks;
  for (size_t offset = 0; offset < content.size(); offset += kChunk)
    chunks.push_back(znxtest::packed(std::string_view(content).substr(offset, kChunk), 1));
  return chunks;
}

struct Package {
  std::wstring path;
  int files = 0;
  std::vector<std::string> chunks;  // every compressed chunk, for the baseline
  double bytes = 0;
};

// Writes files files of 4 MB; the content of distinct files (at most that
// many) is generated, the rest repeat it. The content never exists whole.
Package makePackage(const std::wstring& path, int files, int distinct, bool keepChunks) {
  Package package;
  package.path = path;
  package.files = files;
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  znxtest::ZnxWriter writer(out, static_cast<uint32_t>(files), true);
  std::vector<std::vector<std::string>> contents;
  for (int file = 0; file < files; ++file) {
    if (file < distinct) contents.push_back(packedFile(file));
    const std::vector<std::string>& chunks = contents[file % contents.size()];
    writer.entryHeader(partName(file), 0, static_cast<uint32_t>(kFileSize));
    for (const std::string& chunk : chunks) {
      writer.rawChunk(static_cast<uint32_t>(chunk.size()), chunk);
      if (keepChunks) package.chunks.push_back(chunk);
    }
    package.bytes += static_cast<double>(kFileSize);
  }
  return package;
}

void removeUnpacked(const std::wstring& target, int files) {
  for (int file = 0; file < files; ++file) DeleteFileW((target + L"\\" + partName(file)).c_str());
  RemoveDirectoryW((target + L"\\files").c_str());
}

// The 208 MB package and its chunks, made once for the timed figures.
struct TimedSetup {
  std::wstring folder = tempFolder(L"kestro-znx-bench");
  std::wstring target = folder + L"\\out";
  Package package;
  TimedSetup() {
    CreateDirectoryW(target.c_str(), nullptr);
    package = makePackage(folder + L"\\bench.znx", kFiles, kFiles, true);
  }
  ~TimedSetup() {
    removeUnpacked(target, kFiles);
    RemoveDirectoryW(target.c_str());
    DeleteFileW(package.path.c_str());
    RemoveDirectoryW(folder.c_str());
  }
};

TimedSetup& timedSetup() {
  static TimedSetup setup;
  return setup;
}

// The figures' baseline: every chunk of the package uncompressed into
// output, nothing written.
void uncompressChunks(const Package& package, std::vector<unsigned char>& output) {
  for (const std::string& chunk : package.chunks) {
    uLongf size = static_cast<uLongf>(output.size());
    uncompress(output.data(), &size, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uLong>(chunk.size()));
    bench::keep(output.data());
  }
}

bench::Result unpackAgainstUncompress(const Kestro::ZnxUnpackPlan& plan) {
  TimedSetup& setup = timedSetup();
  std::vector<unsigned char> output(kChunk);
  bench::Result result = bench::compare(
      setup.package.bytes,
      [&] {
        bool ok = Kestro::extractZnxFile(setup.package.path, setup.target, plan);
        if (!ok) std::fprintf(stderr, "unpacking failed\n");
        bench::keep(&ok);
      },
      [&] { uncompressChunks(setup.package, output); },
      7,
      // Setup unpacks into a scratch folder made afresh; replacing files
      // would time their removal too.
      [&] { removeUnpacked(setup.target, kFiles); });
  result.note = std::to_string(plan.workerThreads) + " workers";
  return result;
}

// Holds the process to the given processors while it lives.
class ScopedAffinity {
 public:
  explicit ScopedAffinity(DWORD_PTR mask) {
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &previous_, &system))
      set_ = SetProcessAffinityMask(GetCurrentProcess(), mask & system) != FALSE;
  }
  ~ScopedAffinity() {
    if (set_) SetProcessAffinityMask(GetCurrentProcess(), previous_);
  }
  ScopedAffinity(const ScopedAffinity&) = delete;
  ScopedAffinity& operator=(const ScopedAffinity&) = delete;
  bool set() const { return set_; }

 private:
  DWORD_PTR previous_ = 0;
  bool set_ = false;
};

struct MemoryPeak {
  SIZE_T privateBytes = 0;
  SIZE_T workingSet = 0;
};

MemoryPeak memoryNow() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof(counters);
  K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
  return {counters.PrivateUsage, counters.WorkingSetSize};
}

// The highest private bytes and working set above those at the start, seen
// while work runs: the process-wide peaks would keep whatever the package
// generation reached before, so a sampler looks every millisecond instead.
MemoryPeak peakAbove(const std::function<void()>& work) {
  const MemoryPeak before = memoryNow();
  MemoryPeak peak = before;
  std::atomic<bool> done{false};
  {
    std::thread sampler([&] {
      while (!done.load()) {
        const MemoryPeak now = memoryNow();
        peak.privateBytes = std::max(peak.privateBytes, now.privateBytes);
        peak.workingSet = std::max(peak.workingSet, now.workingSet);
        Sleep(1);
      }
    });
    struct Join {
      std::atomic<bool>& done;
      std::thread& thread;
      ~Join() {
        done = true;
        thread.join();
      }
    } join{done, sampler};
    work();
  }
  return {peak.privateBytes - before.privateBytes, peak.workingSet - before.workingSet};
}

MemoryPeak unpackPeak(int files) {
  const std::wstring folder = tempFolder(L"kestro-znx-memory");
  const std::wstring target = folder + L"\\out";
  CreateDirectoryW(target.c_str(), nullptr);
  const Package package = makePackage(folder + L"\\memory.znx", files, 4, false);
  bool ok = false;
  const MemoryPeak peak = peakAbove([&] { ok = Kestro::extractZnxFile(package.path, target); });
  if (!ok) std::fprintf(stderr, "unpacking failed\n");
  removeUnpacked(target, files);
  RemoveDirectoryW(target.c_str());
  DeleteFileW(package.path.c_str());
  RemoveDirectoryW(folder.c_str());
  return peak;
}

std::string megabytes(SIZE_T bytes) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f MB", static_cast<double>(bytes) / 1048576.0);
  return text;
}

}  // namespace

KESTRO_BENCH_FIGURE(znx_unpack_vs_uncompress) {
  return unpackAgainstUncompress(Kestro::ZnxUnpackPlan::forThisMachine());
}

KESTRO_BENCH_FIGURE(znx_unpack_2cores_vs_uncompress) {
  ScopedAffinity twoCores(0x3);
  bench::Result result = unpackAgainstUncompress(Kestro::ZnxUnpackPlan::forThisMachine());
  if (!twoCores.set()) result.note += ", affinity not set";
  return result;
}

KESTRO_BENCH_FIGURE(znx_unpack_one_thread_vs_uncompress) {
  Kestro::ZnxUnpackPlan plan;
  plan.workerThreads = 0;
  return unpackAgainstUncompress(plan);
}

KESTRO_BENCH_FIGURE(znx_file_writes_vs_uncompress) {
  TimedSetup& setup = timedSetup();
  const std::string content = znxtest::sampleContent(kChunk, 1);
  std::vector<unsigned char> output(kChunk);
  bench::Result result = bench::compare(
      setup.package.bytes,
      [&] {
        CreateDirectoryW((setup.target + L"\\files").c_str(), nullptr);
        for (int file = 0; file < kFiles; ++file) {
          const HANDLE handle = CreateFileW((setup.target + L"\\" + partName(file)).c_str(), GENERIC_WRITE | DELETE, 0,
                                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                            nullptr);
          if (handle == INVALID_HANDLE_VALUE) {
            std::fprintf(stderr, "writing failed\n");
            continue;
          }
          LARGE_INTEGER size;
          size.QuadPart = kFileSize;
          SetFilePointerEx(handle, size, nullptr, FILE_BEGIN);
          SetEndOfFile(handle);
          size.QuadPart = 0;
          SetFilePointerEx(handle, size, nullptr, FILE_BEGIN);
          for (size_t offset = 0; offset < kFileSize; offset += kChunk) {
            DWORD written = 0;
            WriteFile(handle, content.data(), static_cast<DWORD>(kChunk), &written, nullptr);
          }
          CloseHandle(handle);
        }
      },
      [&] { uncompressChunks(setup.package, output); }, 3, [&] { removeUnpacked(setup.target, kFiles); });
  result.note = "the unpacking's files written from memory in order, on one thread: the floor of the figures above";
  return result;
}

KESTRO_BENCH_FIGURE(znx_unpack_memory_1gb_vs_200mb) {
  // The threads the reader keeps parked are started first, so that neither
  // peak holds their stacks.
  unpackPeak(4);
  const MemoryPeak small = unpackPeak(50);   // 200 MB
  const MemoryPeak large = unpackPeak(256);  // 1 GB
  // Private bytes where the system counts them; Wine reports none, and
  // there the working set stands in.
  const bool privateCounted = small.privateBytes > 0 && large.privateBytes > 0;
  bench::Result result;
  result.units = 0;
  result.seconds = static_cast<double>(privateCounted ? large.privateBytes : large.workingSet);
  result.baselineSeconds = static_cast<double>(privateCounted ? small.privateBytes : small.workingSet);
  result.note = std::string(privateCounted ? "ratio of private bytes" : "ratio of working set") + "; private bytes +" +
                megabytes(large.privateBytes) + " / +" + megabytes(small.privateBytes) + ", working set +" +
                megabytes(large.workingSet) + " / +" + megabytes(small.workingSet);
  return result;
}
