/*
 * Formats a line into a stack buffer and hands it to the writer in an atomic pointer, which is
 * never null because a null writer is replaced by the debugger's.
 */
#include "toolkit/common/core/KTPTrace.h"

#include <atomic>
#include <cstdarg>
#include <cwchar>

namespace {

void DebuggerWriter(LPCWSTR lpszLine) {
  ::OutputDebugStringW(lpszLine);
  ::OutputDebugStringW(L"\n");
}

std::atomic<KTPTRACEWRITER> g_pfnTraceWriter{&DebuggerWriter};

}  // namespace

KTPTRACEWRITER KTPSetTraceWriter(KTPTRACEWRITER pfnWriter) {
  return g_pfnTraceWriter.exchange(pfnWriter ? pfnWriter : &DebuggerWriter);
}

void KTPTrace(LPCWSTR lpszFormat, ...) {
  if (!lpszFormat) return;
  wchar_t szLine[1024];
  va_list args;
  va_start(args, lpszFormat);
  const int nLength = _vsnwprintf(szLine, _countof(szLine) - 1, lpszFormat, args);
  va_end(args);
  // _vsnwprintf gives a negative count for text that does not fit and may leave it unterminated,
  // so the last element is ended by hand.
  szLine[nLength < 0 ? _countof(szLine) - 1 : nLength] = L'\0';
  g_pfnTraceWriter.load()(szLine);
}
