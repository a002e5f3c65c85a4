#pragma once
// The class library's exceptions. As on the platform they are thrown as heap
// pointers (`throw new CInvalidArgException`, or the AfxThrow... helpers) and
// caught as `catch (CException* e) { ...; e->Delete(); }`. The layer's window
// procedures, hooks and entry point catch and delete them, so none ever
// unwinds through a system frame.

#include "platform/core/Object.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  // Frees the exception when it was allocated for throwing; the only way a
  // catcher should dispose of it.
  void Delete();
  // Writes a human-readable description; FALSE when there is none.
  virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;

 protected:
  BOOL m_bAutoDelete;
};

// An exception that carries only a fixed description.
class CSimpleException : public CException {
  DECLARE_DYNAMIC(CSimpleException)
 public:
  CSimpleException() = default;
  explicit CSimpleException(LPCWSTR lpszMessage) : m_lpszMessage(lpszMessage) {}
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

 private:
  LPCWSTR m_lpszMessage = nullptr;
};

class CMemoryException : public CSimpleException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  CMemoryException() : CSimpleException(L"Out of memory.") {}
};

class CNotSupportedException : public CSimpleException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  CNotSupportedException() : CSimpleException(L"Unsupported operation was attempted.") {}
};

class CInvalidArgException : public CSimpleException {
  DECLARE_DYNAMIC(CInvalidArgException)
 public:
  CInvalidArgException() : CSimpleException(L"Invalid argument.") {}
};

class CResourceException : public CSimpleException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  CResourceException() : CSimpleException(L"A required resource was unavailable.") {}
};

// Raised by data exchange to abandon an UpdateData after the user was told why.
class CUserException : public CSimpleException {
  DECLARE_DYNAMIC(CUserException)
 public:
  CUserException() = default;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
