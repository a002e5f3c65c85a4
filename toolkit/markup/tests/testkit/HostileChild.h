#pragma once
// The parent side of the hostile corpora: each case runs in a child process
// of the test program itself (only the child test selected), with a time
// limit; what the child printed and the summary it wrote come back.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace markup_test {

struct HostileChildRequest {
  std::wstring filter;          // the gtest filter that selects the child test
  std::wstring prefix;          // names the temporary files ("ktp_render_")
  const wchar_t* caseVariable;  // the variable naming the case for the child
  const wchar_t* summaryVariable;
  std::wstring caseName;
  std::vector<std::pair<std::wstring, std::wstring>> extraVariables;
  DWORD timeLimitMs;
};

struct HostileChildResult {
  bool started = false;
  DWORD startError = 0;  // GetLastError when the child could not be started
  bool timedOut = false;
  DWORD exitCode = 0;
  SIZE_T peakMemory = 0;  // as the system saw it (Wine often reads 0)
  std::string summary;    // what the child wrote to its summary file
  std::string output;     // what the child printed
  // Where a slow child spent its time: how long starting it took, and how
  // long it took to end after it last wrote its summary (-1: unknown). A
  // child that finished its cases and then lingered shows here.
  DWORD startMs = 0;
  LONGLONG endedAfterSummaryMs = -1;
};

HostileChildResult RunHostileChild(const HostileChildRequest& request);

// A temporary file of this process.
// The value of an environment variable of this process (how a child learns
// its case), empty when unset or longer than two paths.
std::wstring HostileEnvironment(const wchar_t* lpszName);

std::wstring HostileTempPath(const std::wstring& prefix, const std::wstring& name);
std::string HostileReadAll(const std::wstring& path);
bool HostileWriteAll(const std::wstring& path, const std::string& bytes);

}  // namespace markup_test
