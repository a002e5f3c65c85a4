// Starts the toolkit once, as the programs do, and reports how long the
// start-up took, in microseconds, as its exit code. With the argument
// "without" the markup engine's entry points are taken out first, so the
// start-up runs without registering the markup classes.
#include <windows.h>

#include <cwchar>

#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/core/KTPMarkup.h"

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && std::wcscmp(argv[1], L"without") == 0) KTPMarkupInstallEntryPoints(nullptr);
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const BOOL bStarted = KTPInitializeApplication(0);
  QueryPerformanceCounter(&end);
  if (!bStarted) return -1;
  const long long micros = (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart;
  KTPApplication().Shutdown();
  return static_cast<int>(micros);
}
