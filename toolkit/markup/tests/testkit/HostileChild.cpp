#include "toolkit/markup/tests/testkit/HostileChild.h"

#include "tests/testkit/PeakMemory.h"

namespace markup_test {
namespace {

class CScopedHandle {
 public:
  explicit CScopedHandle(HANDLE h = nullptr) : m_h(h) {}
  ~CScopedHandle() {
    if (m_h && m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
  }
  CScopedHandle(const CScopedHandle&) = delete;
  CScopedHandle& operator=(const CScopedHandle&) = delete;
  HANDLE Get() const { return m_h; }

 private:
  HANDLE m_h;
};

LONGLONG FileTimeValue(const FILETIME& time) {
  return (static_cast<LONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Milliseconds from the file's last write to the process's end, both as the
// system recorded them; -1 when either is unknown.
LONGLONG EndedAfterWrite(HANDLE hProcess, const std::wstring& path) {
  FILETIME created = {}, ended = {}, kernel = {}, user = {};
  WIN32_FILE_ATTRIBUTE_DATA file = {};
  if (!::GetProcessTimes(hProcess, &created, &ended, &kernel, &user) || FileTimeValue(ended) == 0 ||
      !::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &file))
    return -1;
  return (FileTimeValue(ended) - FileTimeValue(file.ftLastWriteTime)) / 10000;
}

// GoogleTest's: the file it makes when a program's tests start and removes
// when they have run to their end.
const wchar_t kPrematureExitVariable[] = L"TEST_PREMATURE_EXIT_FILE";

}  // namespace

std::wstring HostileTempPath(const std::wstring& prefix, const std::wstring& name) {
  wchar_t szFolder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, szFolder);
  return std::wstring(szFolder) + prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
}

std::string HostileReadAll(const std::wstring& path) {
  CScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, 0, nullptr));
  std::string bytes;
  char chunk[4096];
  DWORD cbRead = 0;
  while (file.Get() != INVALID_HANDLE_VALUE && ::ReadFile(file.Get(), chunk, sizeof(chunk), &cbRead, nullptr) && cbRead)
    bytes.append(chunk, cbRead);
  return bytes;
}

bool HostileWriteAll(const std::wstring& path, const std::string& bytes) {
  CScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD cbWritten = 0;
  return file.Get() != INVALID_HANDLE_VALUE &&
         ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &cbWritten, nullptr) &&
         cbWritten == bytes.size();
}

HostileChildResult RunHostileChild(const HostileChildRequest& request) {
  HostileChildResult result;
  const std::wstring summaryPath = HostileTempPath(request.prefix, L"summary.txt");
  const std::wstring outputPath = HostileTempPath(request.prefix, L"output.txt");
  ::DeleteFileW(summaryPath.c_str());
  ::SetEnvironmentVariableW(request.caseVariable, request.caseName.c_str());
  ::SetEnvironmentVariableW(request.summaryVariable, summaryPath.c_str());
  for (const auto& variable : request.extraVariables) ::SetEnvironmentVariableW(variable.first.c_str(), variable.second.c_str());
  wchar_t szProgram[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, szProgram, MAX_PATH);
  std::wstring commandLine = std::wstring(L"\"") + szProgram + L"\" --gtest_color=no --gtest_filter=" + request.filter;
  // The child's output goes to a file, shown when the case fails.
  SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
  CScopedHandle output(::CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                     CREATE_ALWAYS, 0, nullptr));
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = output.Get();
  startup.hStdError = output.Get();
  PROCESS_INFORMATION process = {};
  // The file by which the test runner tells a program that ended in the
  // middle of its tests is this program's: a child that ran its cases to
  // their end would remove it, and one that faults on purpose would leave it.
  // The child's end is judged here, by its status and its summary.
  wchar_t szPrematureFile[MAX_PATH] = {};
  const DWORD cchPrematureFile = ::GetEnvironmentVariableW(kPrematureExitVariable, szPrematureFile, MAX_PATH);
  const bool bPrematureFileHidden = cchPrematureFile > 0 && cchPrematureFile < MAX_PATH;
  if (bPrematureFileHidden) ::SetEnvironmentVariableW(kPrematureExitVariable, nullptr);
  const ULONGLONG startTick = ::GetTickCount64();
  result.started =
      output.Get() != INVALID_HANDLE_VALUE && ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                                               nullptr, nullptr, &startup, &process) != FALSE;
  if (!result.started) result.startError = ::GetLastError();
  if (bPrematureFileHidden) ::SetEnvironmentVariableW(kPrematureExitVariable, szPrematureFile);
  ::SetEnvironmentVariableW(request.caseVariable, nullptr);
  result.startMs = static_cast<DWORD>(::GetTickCount64() - startTick);
  if (!result.started) return result;
  CScopedHandle hProcess(process.hProcess);
  CScopedHandle hThread(process.hThread);
  if (::WaitForSingleObject(hProcess.Get(), request.timeLimitMs) != WAIT_OBJECT_0) {
    result.timedOut = true;
    ::TerminateProcess(hProcess.Get(), 99);
    ::WaitForSingleObject(hProcess.Get(), 5000);
  }
  ::GetExitCodeProcess(hProcess.Get(), &result.exitCode);
  result.peakMemory = testkit::peakMemory(hProcess.Get());
  result.endedAfterSummaryMs = EndedAfterWrite(hProcess.Get(), summaryPath);
  result.summary = HostileReadAll(summaryPath);
  ::DeleteFileW(summaryPath.c_str());
  result.output = HostileReadAll(outputPath);
  ::DeleteFileW(outputPath.c_str());
  return result;
}

std::wstring HostileEnvironment(const wchar_t* lpszName) {
  wchar_t szValue[MAX_PATH * 2] = {};
  const DWORD n = ::GetEnvironmentVariableW(lpszName, szValue, static_cast<DWORD>(std::size(szValue)));
  return n < std::size(szValue) ? std::wstring(szValue, n) : std::wstring();
}

}  // namespace markup_test
