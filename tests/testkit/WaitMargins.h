#pragma once
// How near a test program's waits came to their limits. A wait whose limit
// fails the test when it runs out (a window that should appear, a process
// that should end, a thread that should answer) only stops a hang: its limit
// is at least five times the longest such wait on a loaded 2-core machine,
// never a measure of speed. Each wait that ends as it should notes what
// kind it is, how long it took and its limit; when the program ends it
// prints, for each kind, the wait that came nearest its limit, so that every
// run's log shows the margin:
//   waits: testkit::findWindow: 812 ms of 10000 ms (12.3x), 41 waits
// Header only, so that every test folder may note its own waits; any thread.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace testkit {

class WaitMargins {
 public:
  void note(const std::string& kind, ULONGLONG elapsedMs, ULONGLONG limitMs) {
    // A limit of 0 asks whether it is there now: no wait.
    if (limitMs == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Nearest& nearest = kinds_[kind];
    ++nearest.waits;
    // Nearer: the larger share of its own limit (elapsed / limit), compared
    // without dividing.
    if (nearest.waits == 1 || elapsedMs * nearest.limitMs > nearest.elapsedMs * limitMs) {
      nearest.elapsedMs = elapsedMs;
      nearest.limitMs = limitMs;
    }
  }

  void print() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [kind, nearest] : kinds_) {
      char margin[32] = "-";
      if (nearest.elapsedMs > 0)
        std::snprintf(margin, sizeof margin, "%.1fx", static_cast<double>(nearest.limitMs) / nearest.elapsedMs);
      std::printf("waits: %s: %llu ms of %llu ms (%s), %d wait%s\n", kind.c_str(), nearest.elapsedMs,
                  nearest.limitMs, margin, nearest.waits, nearest.waits == 1 ? "" : "s");
    }
    std::fflush(stdout);
  }

 private:
  struct Nearest {
    ULONGLONG elapsedMs = 0;
    ULONGLONG limitMs = 0;
    int waits = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Nearest> kinds_;
};

// Never destroyed: a wait that ends while the program ends (a thread's
// object torn down at exit) still finds it; it prints at exit.
inline WaitMargins& waitMargins() {
  static WaitMargins* margins = [] {
    auto* made = new WaitMargins;
    std::atexit([] { waitMargins().print(); });
    return made;
  }();
  return *margins;
}

inline void noteWait(const std::string& kind, ULONGLONG elapsedMs, ULONGLONG limitMs) {
  waitMargins().note(kind, elapsedMs, limitMs);
}

// A wait's limit, started when it is made. met() notes the wait when what
// it waited for came; a wait that ran out is not noted (the test fails on
// it, or it was a check that nothing comes).
class Deadline {
 public:
  Deadline(std::string kind, ULONGLONG limitMs)
      : kind_(std::move(kind)), limitMs_(limitMs), start_(GetTickCount64()) {}
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  ULONGLONG elapsed() const { return GetTickCount64() - start_; }
  bool passed() const { return elapsed() >= limitMs_; }
  // What is left of the limit, for a system wait that takes one.
  DWORD remaining() const {
    const ULONGLONG spent = elapsed();
    return spent >= limitMs_ ? 0 : static_cast<DWORD>(limitMs_ - spent);
  }
  void met() const { noteWait(kind_, elapsed(), limitMs_); }

 private:
  std::string kind_;
  ULONGLONG limitMs_;
  ULONGLONG start_;
};

}  // namespace testkit
