// kestro_bench [--repeat N] [--side work|baseline] [FILTER]: runs every
// registered figure (or those whose name contains FILTER) and prints one line
// per figure with its ratio to the baseline. The options are for a profiler
// attached to the process: --repeat N runs the timed rounds of compare and
// compareSettled N times as often, so that a figure of a few milliseconds is
// long enough to sample, and --side runs only one side of them (the other
// side's time is then left out and the ratio means nothing).
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace bench {
namespace {

std::map<std::string, Figure>& figures() {
  static std::map<std::string, Figure> all;
  return all;
}

}  // namespace

double now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) / frequency;
}

std::wstring binFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

int registerFigure(const char* name, Figure figure) {
  figures().emplace(name, std::move(figure));
  return 0;
}

// A value the optimiser must assume is read: what the benchmark computed
// cannot be thrown away.
const void* volatile keptValue = nullptr;

void keep(const void* p) { keptValue = p; }

namespace {

// Set from the command line before any figure runs.
int g_nRepeat = 1;
enum class Sides { both, work, baseline };
Sides g_sides = Sides::both;

bool runsWork() { return g_sides != Sides::baseline; }
bool runsBaseline() { return g_sides != Sides::work; }

}  // namespace

Result compare(double units, const std::function<void()>& work, const std::function<void()>& baseline, int runs,
               const std::function<void()>& prepare) {
  Result r;
  r.units = units;
  r.seconds = r.baselineSeconds = 1e30;
  if (prepare) prepare();
  // Warms caches and lazily built state on both sides.
  if (runsWork()) work();
  if (runsBaseline()) baseline();
  for (int i = 0; i < runs * g_nRepeat; ++i) {
    if (prepare) prepare();
    double t = now();
    if (runsWork()) {
      work();
      r.seconds = std::min(r.seconds, now() - t);
    }
    t = now();
    if (runsBaseline()) {
      baseline();
      r.baselineSeconds = std::min(r.baselineSeconds, now() - t);
    }
  }
  return r;
}

Result compareSettled(double units, const std::function<void()>& work, const std::function<void()>& baseline,
                      int runs, const std::function<void()>& prepare, const std::function<void()>& settle) {
  Result r;
  r.units = units;
  r.seconds = r.baselineSeconds = 1e30;
  auto timed = [&](bool bRuns, const std::function<void()>& side, double& best) {
    if (!bRuns) return;
    if (settle) settle();
    const double t = now();
    side();
    best = std::min(best, now() - t);
  };
  if (prepare) prepare();
  // Warms caches and lazily built state on both sides.
  if (runsWork()) work();
  if (runsBaseline()) baseline();
  for (int i = 0; i < runs * g_nRepeat; ++i) {
    if (prepare) prepare();
    timed(runsWork(), work, r.seconds);
    timed(runsBaseline(), baseline, r.baselineSeconds);
  }
  return r;
}

void settleMessages() {
  const double end = now() + 0.5;
  double quietSince = now();
  while (now() < end && now() - quietSince < 0.02) {
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
      quietSince = now();
    } else {
      ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
  }
}

}  // namespace bench

int main(int argc, char** argv) {
  const char* filter = "";
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) {
      bench::g_nRepeat = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--side") && i + 1 < argc) {
      ++i;
      if (!std::strcmp(argv[i], "work")) {
        bench::g_sides = bench::Sides::work;
      } else if (!std::strcmp(argv[i], "baseline")) {
        bench::g_sides = bench::Sides::baseline;
      } else {
        std::fprintf(stderr, "--side takes work or baseline, not %s\n", argv[i]);
        return 2;
      }
    } else {
      filter = argv[i];
    }
  }
  std::printf("%-32s %14s %14s %9s\n", "figure", "units/s", "baseline/s", "ratio");
  for (const auto& [name, figure] : bench::figures()) {
    if (!std::strstr(name.c_str(), filter)) continue;
    const bench::Result r = figure();
    std::printf("%-32s %14.4g %14.4g %9.2f  %s\n", name.c_str(), r.units / r.seconds, r.units / r.baselineSeconds,
                r.seconds / r.baselineSeconds, r.note.c_str());
    std::fflush(stdout);
  }
  std::printf("ratio = time of the code under test / time of the baseline (lower is better)\n");
  return 0;
}
