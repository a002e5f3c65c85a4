#pragma once
// CArchiveException: an archive that cannot be read or written as asked.
//
// Thrown as a heap pointer like every exception of the library. The cause
// numbers are the library's documented ones and never change.

#include "platform/core/Exception.h"
#include "platform/string/String.h"

class CArchiveException : public CException {
  DECLARE_DYNAMIC(CArchiveException)
 public:
  enum {
    none = 0,
    genericException = 1,
    readOnly = 2,   // a write to a loading archive
    endOfFile = 3,  // the data ended, or claims more than is left
    writeOnly = 4,  // a read from a storing archive
    badIndex = 5,   // a reference outside the archive's maps, or too many entries
    badClass = 6,   // an unknown class, or one not of the class expected
    badSchema = 7,  // stored with a schema the class cannot read
    bufferFull = 8,
  };

  explicit CArchiveException(int cause = none, LPCWSTR lpszArchiveName = nullptr);
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

  int m_cause;
  CString m_strFileName;
};

[[noreturn]] void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName = nullptr);
