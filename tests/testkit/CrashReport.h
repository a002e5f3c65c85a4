#pragma once
// The test programs' crash report (CrashReport.cpp, linked into every one).
#include <windows.h>

// Writes one line "crash-report: LABEL#NN 0xPC in MODULE (+0xOFFSET)" to the
// standard error handle, which tools/wine-run names from the debug
// information. Allocates nothing and calls nothing of the C run-time, so
// that it works with a heap already broken.
void KestroWriteCrashFrame(const char* pszLabel, int nFrame, unsigned long long pc);
