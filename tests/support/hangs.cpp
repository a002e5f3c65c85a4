// hangs: never ends by itself. It starts one copy of itself (hangs --child),
// and its main thread and a second thread each wait forever in a function of
// their own name, so that a report of a hang can be checked for both stacks
// and for the end of the whole family of processes.
#include <windows.h>

#include <cstdio>
#include <cwchar>

// Read after each wait, so that no wait is a tail call that leaves its
// caller's frame off the stack.
volatile DWORD hangsLastWait;

extern "C" {

__attribute__((noinline)) void hangsWaitOnMainThread(HANDLE never) {
  hangsLastWait = WaitForSingleObject(never, INFINITE);
}

__attribute__((noinline)) DWORD WINAPI hangsWaitOnSecondThread(void* never) {
  hangsLastWait = WaitForSingleObject(static_cast<HANDLE>(never), INFINITE);
  return hangsLastWait;
}

}  // extern "C"

int wmain(int argc, wchar_t** argv) {
  HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!never) return 2;
  if (argc < 2 || wcscmp(argv[1], L"--child") != 0) {
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return 3;
    wchar_t commandLine[MAX_PATH + 16];
    swprintf(commandLine, MAX_PATH + 16, L"\"%ls\" --child", self);
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION child = {};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child))
      return 4;
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
  }
  HANDLE second = CreateThread(nullptr, 0, hangsWaitOnSecondThread, never, 0, nullptr);
  if (!second) return 5;
  // Both copies say they are waiting, so the check knows the family is up.
  std::fwprintf(stdout, L"hangs: waiting%ls\n", argc > 1 ? L" (child)" : L"");
  std::fflush(stdout);
  hangsWaitOnMainThread(never);
  return 0;
}
