#pragma once
// Scoped owners of the system handles the toolkit's loaders open: a file
// (INVALID_HANDLE_VALUE when none) and a loaded module. Each closes what it
// holds when it goes; neither copies.

#include <windows.h>

class CKTPScopedFile {
 public:
  explicit CKTPScopedFile(HANDLE h) : m_h(h) {}
  ~CKTPScopedFile() {
    if (m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
  }
  CKTPScopedFile(const CKTPScopedFile&) = delete;
  CKTPScopedFile& operator=(const CKTPScopedFile&) = delete;
  HANDLE Get() const { return m_h; }
  // Hands the handle to the caller, who closes it.
  HANDLE Release() {
    HANDLE h = m_h;
    m_h = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE m_h;
};

class CKTPScopedModule {
 public:
  explicit CKTPScopedModule(HMODULE h) : m_h(h) {}
  ~CKTPScopedModule() {
    if (m_h) ::FreeLibrary(m_h);
  }
  CKTPScopedModule(const CKTPScopedModule&) = delete;
  CKTPScopedModule& operator=(const CKTPScopedModule&) = delete;
  HMODULE Get() const { return m_h; }

 private:
  HMODULE m_h;
};
