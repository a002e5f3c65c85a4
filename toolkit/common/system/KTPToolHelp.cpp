/*
 * Binds the tool-help functions from the kernel library once and forwards snapshot and
 * module-listing calls to them. m_bAvailable becomes true only when all the lookups succeed, and
 * each forwarder tests it before using its pointer.
 */
#include "toolkit/common/system/KTPToolHelp.h"

#include "toolkit/common/system/KTPModuleHandle.h"
#include "toolkit/common/core/KTPSingleton.h"

CKTPToolHelp::CKTPToolHelp() {
  // The kernel stays loaded for the life of the process, so the binding is
  // given back at once.
  CKTPModuleHandle kernel(L"KERNEL32.dll");
  m_bAvailable = kernel.GetProcAddress(&m_pfnCreateSnapshot, "CreateToolhelp32Snapshot") &&
                 kernel.GetProcAddress(&m_pfnThread32First, "Thread32First") &&
                 kernel.GetProcAddress(&m_pfnThread32Next, "Thread32Next") &&
                 kernel.GetProcAddress(&m_pfnModule32First, "Module32FirstW") &&
                 kernel.GetProcAddress(&m_pfnModule32Next, "Module32NextW");
}

// Null means the functions are not bound, while the system reports its own failure as
// INVALID_HANDLE_VALUE, so callers must test for both.
HANDLE CKTPToolHelp::CreateToolhelp32Snapshot(DWORD dwFlags, DWORD dwProcessId) {
  return m_bAvailable ? m_pfnCreateSnapshot(dwFlags, dwProcessId) : nullptr;
}

// The caller sets pEntry->dwSize first, as the system function requires.
BOOL CKTPToolHelp::Module32First(HANDLE hSnapshot, MODULEENTRY32W* pEntry) {
  return m_bAvailable ? m_pfnModule32First(hSnapshot, pEntry) : FALSE;
}

BOOL CKTPToolHelp::Module32Next(HANDLE hSnapshot, MODULEENTRY32W* pEntry) {
  return m_bAvailable ? m_pfnModule32Next(hSnapshot, pEntry) : FALSE;
}

CKTPToolHelp* KTPToolHelp() {
  static CKTPSingleton<CKTPToolHelp> holder;
  return holder.GetInstance();
}
