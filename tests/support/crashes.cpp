// crashes: writes through a bad pointer from a function of its own name, so
// that the test programs' crash report (tests/testkit/CrashReport.cpp) can
// be checked for its code, address, named frame and quick end.
#include <windows.h>

// Written through: a constant the compiler cannot see as invalid.
int* volatile crashesTarget = reinterpret_cast<int*>(0x10);

extern "C" __attribute__((noinline)) void crashesWriteThroughBadPointer() { *crashesTarget = 1; }

int wmain() {
  crashesWriteThroughBadPointer();
  return 0;
}
