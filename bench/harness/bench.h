#pragma once
// The benchmark program's registry of figures. A figure times the code under
// test and a plain baseline doing the same work on the same data, in the same
// run, and reports their ratio: absolute times differ between machines, the
// ratio travels. Figures register themselves from their own source file:
//
//   KESTRO_BENCH_FIGURE(archive_write) {
//     return bench::compare(bytes, [&] { ...code under test... }, [&] { ...baseline... });
//   }
#include <functional>
#include <string>

namespace bench {

struct Result {
  double seconds = 0;          // best time of the code under test
  double baselineSeconds = 0;  // best time of the baseline
  double units = 0;            // bytes or items one run handles, for the throughput column
  std::string note;            // printed after the ratio: how the figure ran, or what its ratio compares
};

// Runs both sides several times (alternating, so a busy machine hurts both)
// and keeps the best time of each. prepare, when given, runs untimed before
// each run of work (to clear what the previous run left).
Result compare(double units, const std::function<void()>& work, const std::function<void()>& baseline, int runs = 7,
               const std::function<void()>& prepare = {});

// As compare, with settle run untimed before every timed run of either side
// (after prepare). For work whose effects arrive after it returns (messages
// posted to windows; under Wine the X server's replies too): each side's
// best time then holds its own work and nothing the other side left behind.
Result compareSettled(double units, const std::function<void()>& work, const std::function<void()>& baseline,
                      int runs, const std::function<void()>& prepare, const std::function<void()>& settle);

// Dispatches the thread's messages until none has come for 20 ms (at most
// half a second): what windows were left to do is done, untimed.
void settleMessages();

using Figure = std::function<Result()>;
int registerFigure(const char* name, Figure figure);

// Seconds on the performance counter.
double now();
// The folder of the bench program, ending in a backslash (the build's bin
// folder, where Setup.exe and the other programs lie).
std::wstring binFolder();
// Setup.exe in that folder, which carries the product's skins as resources.
inline std::wstring setupBesideBench() { return binFolder() + L"Setup.exe"; }

// Keeps the optimiser from dropping work whose result is otherwise unused.
void keep(const void* p);

}  // namespace bench

#define KESTRO_BENCH_FIGURE(name)                                                               \
  static bench::Result kestro_bench_##name();                                                   \
  static const int kestro_bench_reg_##name = bench::registerFigure(#name, kestro_bench_##name); \
  static bench::Result kestro_bench_##name()
