// Linked into every test program: an exception nothing handles (an access
// violation, a heap found corrupt, a failed assertion inside the system)
// prints its code, address and stack on stderr and ends the program at
// once with status 3. Without it, Wine starts its debugger, which under a
// loaded machine often cannot attach and holds the program until the test's
// time-out, reporting nothing. tools/wine-run names the frames ("in MODULE
// (+0xOFFSET)") from the build's debug information.
//
// The report may be written while a heap is corrupt or its lock is held by
// the faulting thread: it allocates nothing and calls nothing of the C
// run-time, writing straight to the standard error handle.
#include "tests/testkit/CrashReport.h"

namespace {

class CCrashLine {
 public:
  CCrashLine& operator<<(const char* psz) {
    while (*psz && m_n < sizeof(m_sz)) m_sz[m_n++] = *psz++;
    return *this;
  }
  CCrashLine& Hex(DWORD64 value, int nDigits) {
    char sz[17];
    for (int i = nDigits - 1; i >= 0; --i, value >>= 4) sz[i] = "0123456789abcdef"[value & 15];
    sz[nDigits] = 0;
    return *this << sz;
  }
  CCrashLine& Number(int n) {
    char sz[3] = {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10), 0};
    return *this << sz;
  }
  void Write() {
    *this << "\n";
    DWORD dwWritten = 0;
    ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), m_sz, static_cast<DWORD>(m_n), &dwWritten, nullptr);
    m_n = 0;
  }

 private:
  char m_sz[512];
  size_t m_n = 0;
};

LONG g_nReporting = 0;

LONG WINAPI ReportUnhandledException(EXCEPTION_POINTERS* pInfo) {
  // A fault inside the report ends the program without another.
  if (::InterlockedExchange(&g_nReporting, 1)) ::TerminateProcess(::GetCurrentProcess(), 3);
  const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
  CCrashLine line;
  line << "crash-report: unhandled exception 0x";
  line.Hex(pRecord->ExceptionCode, 8) << " at 0x";
  line.Hex(reinterpret_cast<DWORD64>(pRecord->ExceptionAddress), 16) << " (thread ";
  line.Hex(::GetCurrentThreadId(), 4) << ")";
  line.Write();
  if (pRecord->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && pRecord->NumberParameters >= 2) {
    line << "crash-report: " << (pRecord->ExceptionInformation[0] ? "writing" : "reading") << " 0x";
    line.Hex(pRecord->ExceptionInformation[1], 16).Write();
  }
  // The faulting thread's stack, unwound from the exception's context.
  CONTEXT context = *pInfo->ContextRecord;
  for (int nFrame = 0; nFrame < 64 && context.Rip; ++nFrame) {
    KestroWriteCrashFrame("", nFrame, context.Rip);
    DWORD64 imageBase = 0;
    PRUNTIME_FUNCTION pFunction = ::RtlLookupFunctionEntry(context.Rip, &imageBase, nullptr);
    if (!pFunction) {
      // A leaf function: the return address is on top of the stack.
      if (!context.Rsp) break;
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
      continue;
    }
    PVOID pHandlerData = nullptr;
    DWORD64 establisher = 0;
    ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, pFunction, &context, &pHandlerData, &establisher,
                       nullptr);
  }
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

const LPTOP_LEVEL_EXCEPTION_FILTER g_pPreviousFilter = ::SetUnhandledExceptionFilter(&ReportUnhandledException);

}  // namespace

void KestroWriteCrashFrame(const char* pszLabel, int nFrame, unsigned long long pc) {
  HMODULE hModule = nullptr;
  char szPath[MAX_PATH] = "?";
  if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(pc)), &hModule) ||
      ::GetModuleFileNameA(hModule, szPath, MAX_PATH) == 0)
    lstrcpyA(szPath, "?");
  // The module's name without folder or extension, as the debug files are named.
  char* pszName = szPath;
  for (char* p = szPath; *p; ++p)
    if (*p == '\\' || *p == '/') pszName = p + 1;
  char* pDot = nullptr;
  for (char* p = pszName; *p; ++p)
    if (*p == '.') pDot = p;
  if (pDot) *pDot = 0;
  CCrashLine line;
  line << "crash-report: " << pszLabel << "#";
  line.Number(nFrame) << " 0x";
  line.Hex(pc, 16) << " in " << pszName << " (+0x";
  line.Hex(pc - reinterpret_cast<UINT_PTR>(hModule), 8) << ")";
  line.Write();
}
