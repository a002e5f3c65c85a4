// exitwith CODE [MILLISECONDS]: sleeps, then exits with the given 32-bit code.
// The smallest program a test can start to check exit codes and waiting.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  const unsigned long code = argc > 1 ? wcstoul(argv[1], nullptr, 0) : 0;
  if (argc > 2) Sleep(wcstoul(argv[2], nullptr, 0));
  ExitProcess(static_cast<UINT>(code));
  return 0;
}
