#pragma once
// Reads the toolkit's trace output while it lives: the lines written
// meanwhile, in order. One capture at a time, on the thread that writes.
#include <string>
#include <vector>

#include "toolkit/common/core/KTPTrace.h"

namespace tracetest {

class CTraceCapture {
 public:
  CTraceCapture() : m_pfnBefore(KTPSetTraceWriter(&Write)) { Lines().clear(); }
  ~CTraceCapture() { KTPSetTraceWriter(m_pfnBefore); }
  CTraceCapture(const CTraceCapture&) = delete;
  CTraceCapture& operator=(const CTraceCapture&) = delete;

  const std::vector<std::wstring>& GetLines() const { return Lines(); }

 private:
  static std::vector<std::wstring>& Lines() {
    static std::vector<std::wstring> lines;
    return lines;
  }
  static void Write(LPCWSTR lpszLine) { Lines().push_back(lpszLine); }

  KTPTRACEWRITER m_pfnBefore;
};

}  // namespace tracetest
