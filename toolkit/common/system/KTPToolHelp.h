#pragma once
// The tool-help snapshot functions, bound by name (all five or none); each
// forwarder returns 0 when the binding is not available. KTPToolHelp() is a
// toolkit singleton; the skin framework lists the process's modules with it.

#include <windows.h>
#include <tlhelp32.h>

class CKTPToolHelp {
 public:
  CKTPToolHelp();
  virtual ~CKTPToolHelp() = default;

  BOOL IsAvailable() const { return m_bAvailable; }
  HANDLE CreateToolhelp32Snapshot(DWORD dwFlags, DWORD dwProcessId);
  BOOL Module32First(HANDLE hSnapshot, MODULEENTRY32W* pEntry);
  BOOL Module32Next(HANDLE hSnapshot, MODULEENTRY32W* pEntry);

 private:
  BOOL m_bAvailable = FALSE;
  HANDLE(WINAPI* m_pfnCreateSnapshot)(DWORD, DWORD) = nullptr;
  BOOL(WINAPI* m_pfnThread32First)(HANDLE, THREADENTRY32*) = nullptr;
  BOOL(WINAPI* m_pfnThread32Next)(HANDLE, THREADENTRY32*) = nullptr;
  BOOL(WINAPI* m_pfnModule32First)(HANDLE, MODULEENTRY32W*) = nullptr;
  BOOL(WINAPI* m_pfnModule32Next)(HANDLE, MODULEENTRY32W*) = nullptr;
};

CKTPToolHelp* KTPToolHelp();
