// kestro_bench [FILTER]: runs every registered figure (or those whose name
// contains FILTER) and prints one line per figure with its ratio to the baseline.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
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

Result compare(double units, const std::function<void()>& work, const std::function<void()>& baseline, int runs,
               const std::function<void()>& prepare) {
  Result r;
  r.units = units;
  r.seconds = r.baselineSeconds = 1e30;
  if (prepare) prepare();
  work();  // warm caches and lazily built state on both sides
  baseline();
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    double t = now();
    work();
    r.seconds = std::min(r.seconds, now() - t);
    t = now();
    baseline();
    r.baselineSeconds = std::min(r.baselineSeconds, now() - t);
  }
  return r;
}

Result compareSettled(double units, const std::function<void()>& work, const std::function<void()>& baseline,
                      int runs, const std::function<void()>& prepare, const std::function<void()>& settle) {
  Result r;
  r.units = units;
  r.seconds = r.baselineSeconds = 1e30;
  auto timed = [&](const std::function<void()>& side, double& best) {
    if (settle) settle();
    const double t = now();
    side();
    best = std::min(best, now() - t);
  };
  if (prepare) prepare();
  work();  // warm caches and lazily built state on both sides
  baseline();
  for (int i = 0; i < runs; ++i) {
    if (prepare) prepare();
    timed(work, r.seconds);
    timed(baseline, r.baselineSeconds);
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
  const char* filter = argc > 1 ? argv[1] : "";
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
