#pragma once
// The most memory a process has held: the larger of its page file's and its
// working set's peaks. Wine reports the page file's use at the moment as
// its peak, and only the working set's peak is the process's real one
// there. Header only; 0 when the system does not answer.
#include <windows.h>
#include <psapi.h>

#include <algorithm>

namespace testkit {

inline SIZE_T peakMemory(HANDLE process = ::GetCurrentProcess()) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  if (!::GetProcessMemoryInfo(process, &counters, sizeof(counters))) return 0;
  return std::max(counters.PeakPagefileUsage, counters.PeakWorkingSetSize);
}

}  // namespace testkit
