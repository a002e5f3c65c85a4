// runexit COMMAND LINE...: runs the command, waits for it and prints its real
// 32-bit exit code on a line "exit code: N". Wine hands the shell only the low
// 8 bits of an exit code; scripts read this line instead. The runner itself
// exits 0 when the command ran, 2 when it could not be started.
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
  // Everything after our own program name, exactly as it was given.
  const wchar_t* line = GetCommandLineW();
  bool quoted = false;
  for (; *line; ++line) {
    if (*line == L'"')
      quoted = !quoted;
    else if (!quoted && (*line == L' ' || *line == L'\t'))
      break;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  if (!*line) {
    fwprintf(stderr, L"usage: runexit COMMAND [ARGS...]\n");
    return 2;
  }
  std::wstring command(line);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    fwprintf(stderr, L"runexit: cannot start %ls (error %lu)\n", command.c_str(), GetLastError());
    return 2;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  wprintf(L"exit code: %lu\n", code);
  fflush(stdout);
  return 0;
}
