#pragma once
// Ends a corpus program (the command bars', the ribbon's), naming the case,
// when one case runs past its deadline (a load that never ends would
// otherwise only meet the test run's time-out, without a name). The deadline
// stops a hang, not a slow case: each case's time is noted beside it
// (tests/testkit/WaitMargins.h), so that the log shows the margin.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/testkit/WaitMargins.h"

namespace persist_test {

template <int kDeadlineSeconds>
class CaseWatchdog {
 public:
  CaseWatchdog() : m_thread([this] { Run(); }) {}
  ~CaseWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bStop = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  CaseWatchdog(const CaseWatchdog&) = delete;
  CaseWatchdog& operator=(const CaseWatchdog&) = delete;

  void Arm(const std::string& strCase) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strCase = strCase;
    m_armed = std::chrono::steady_clock::now();
    m_deadline = m_armed + std::chrono::seconds(kDeadlineSeconds);
    m_bArmed = true;
    m_cv.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bArmed) return;
    m_bArmed = false;
    const auto elapsed = std::chrono::steady_clock::now() - m_armed;
    testkit::noteWait("case watchdog", std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(),
                      kDeadlineSeconds * 1000ULL);
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bStop) {
      if (!m_bArmed) {
        m_cv.wait(lock);
        continue;
      }
      if (std::chrono::steady_clock::now() >= m_deadline) {
        std::fprintf(stderr, "watchdog: case '%s' ran past its deadline of %d s\n", m_strCase.c_str(),
                     kDeadlineSeconds);
        std::fflush(stderr);
        std::_Exit(3);
      }
      m_cv.wait_until(lock, m_deadline);
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::string m_strCase;
  std::chrono::steady_clock::time_point m_armed;
  std::chrono::steady_clock::time_point m_deadline;
  bool m_bArmed = false;
  bool m_bStop = false;
  std::thread m_thread;
};

}  // namespace persist_test
