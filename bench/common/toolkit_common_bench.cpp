// The toolkit's common services against the system calls they stand in for:
// a font-cache hit against making the font with CreateFontIndirectW, a shared
// enter/leave of the reader/writer lock against an SRW lock, and the time a
// writer waits for the lock while a reader keeps taking it, against the same
// wait on an SRW lock.
#include "bench/harness/bench.h"
#include "bench/harness/BenchToolkit.h"

#include <windows.h>

#include <atomic>
#include <thread>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/common/core/KTPSynchronized.h"

namespace {

constexpr int kFonts = 2000;
constexpr int kLockRounds = 200000;
constexpr int kWrites = 8;

LOGFONTW BenchFont() {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpyW(lf.lfFaceName, L"Tahoma");
  return lf;
}

// A reader that holds the lock shared for about 50 microseconds, then leaves
// it free for as long, until told to stop. (A reader that re-enters at once
// starves the toolkit's writer outright: it only looks for a moment without
// readers after each of its sleeps.)
void Spin50us() {
  LARGE_INTEGER freq, start, now;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  do QueryPerformanceCounter(&now);
  while ((now.QuadPart - start.QuadPart) * 20000 < freq.QuadPart);
}

template <class EnterShared, class LeaveShared>
class BusyReader {
 public:
  BusyReader(EnterShared enter, LeaveShared leave)
      : m_thread([this, enter, leave] {
          while (!m_bStop) {
            enter();
            Spin50us();
            leave();
            Spin50us();
          }
        }) {}
  ~BusyReader() {
    m_bStop = true;
    m_thread.join();
  }

 private:
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};

}  // namespace

KESTRO_BENCH_FIGURE(toolkit_font_cache_hit) {
  bench::StartToolkit();
  const LOGFONTW lf = BenchFont();
  CKTPFont held;  // keeps the entry alive, so every request below is a hit
  held.CreateFontIndirect(&lf);
  bench::Result result = bench::compare(
      kFonts,
      [&] {
        for (int i = 0; i < kFonts; ++i) {
          CKTPFont font;
          font.CreateFontIndirect(&lf);
          bench::keep(font.GetHandle());
        }
      },
      [&] {
        for (int i = 0; i < kFonts; ++i) {
          HFONT hFont = CreateFontIndirectW(&lf);
          bench::keep(hFont);
          DeleteObject(hFont);
        }
      });
  result.note = "cache hit and release vs CreateFontIndirectW and DeleteObject";
  return result;
}

KESTRO_BENCH_FIGURE(toolkit_rw_lock_shared) {
  CKTPRWCriticalSection lock;
  SRWLOCK srw = SRWLOCK_INIT;
  bench::Result result = bench::compare(
      kLockRounds,
      [&] {
        for (int i = 0; i < kLockRounds; ++i) {
          lock.EnterRead();
          lock.LeaveRead();
        }
      },
      [&] {
        for (int i = 0; i < kLockRounds; ++i) {
          AcquireSRWLockShared(&srw);
          ReleaseSRWLockShared(&srw);
        }
      });
  result.note = "uncontended shared enter and leave vs an SRW lock";
  return result;
}

KESTRO_BENCH_FIGURE(toolkit_rw_lock_writer_wait) {
  CKTPRWCriticalSection lock;
  SRWLOCK srw = SRWLOCK_INIT;
  bench::Result result = bench::compare(
      kWrites,
      [&] {
        BusyReader reader([&] { lock.EnterRead(); }, [&] { lock.LeaveRead(); });
        for (int i = 0; i < kWrites; ++i) {
          lock.EnterWrite();
          lock.LeaveWrite();
        }
      },
      [&] {
        BusyReader reader([&] { AcquireSRWLockShared(&srw); }, [&] { ReleaseSRWLockShared(&srw); });
        for (int i = 0; i < kWrites; ++i) {
          AcquireSRWLockExclusive(&srw);
          ReleaseSRWLockExclusive(&srw);
        }
      },
      3);
  result.note = "8 exclusive holds while a reader holds 50 us of every 100 us vs an SRW lock";
  return result;
}
