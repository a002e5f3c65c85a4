#pragma once
// CFile: unbuffered binary access to a file through its system handle.
//
// The object owns the handle it opened and closes it when destroyed (errors
// on that close are swallowed; call Close to see them). A handle given to the
// constructor stays the caller's. Failures throw CFileException, except Open,
// which reports through its optional exception record and returns FALSE.
// Sharing: shareCompat is exclusive, like shareExclusive. typeText and
// typeBinary mean something only to CStdioFile. Handles are inheritable by
// child processes unless modeNoInherit is given. One thread at a time.

#include "platform/core/Object.h"
#include "platform/file/FileException.h"
#include "platform/string/String.h"

class CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
 public:
  enum OpenFlags : UINT {
    modeRead = 0x00000,
    modeWrite = 0x00001,
    modeReadWrite = 0x00002,
    shareCompat = 0x00000,
    shareExclusive = 0x00010,
    shareDenyWrite = 0x00020,
    shareDenyRead = 0x00030,
    shareDenyNone = 0x00040,
    modeNoInherit = 0x00080,
    modeCreate = 0x01000,
    modeNoTruncate = 0x02000,
    typeText = 0x04000,
    typeBinary = 0x08000,
    osNoBuffer = 0x10000,
    osWriteThrough = 0x20000,
    osRandomAccess = 0x40000,
    osSequentialScan = 0x80000,
  };
  enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE hFile);                  // attached; not closed on destruction
  CFile(LPCWSTR lpszFileName, UINT nOpenFlags);  // throws CFileException
  ~CFile() override;

  virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

  virtual UINT Read(void* lpBuf, UINT nCount);  // fewer bytes only at the end
  virtual void Write(const void* lpBuf, UINT nCount);
  virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  // Moves the end of the file; the position is left at the new end.
  virtual void SetLength(ULONGLONG dwNewLen);
  virtual void Flush();
  virtual void Close();
  // Closes without reporting errors; safe on a closed file.
  virtual void Abort();

  virtual CString GetFileName() const;  // the last component of the path
  virtual CString GetFilePath() const;  // the full path given to Open
  virtual void SetFilePath(LPCWSTR lpszNewName) { m_strFileName = lpszNewName; }

  operator HANDLE() const { return m_hFile; }

  HANDLE m_hFile;

 protected:
  BOOL m_bCloseOnDelete;
  CString m_strFileName;

  [[noreturn]] void ThrowLastError() const;
  // Throws invalidFile when no file is open.
  void RequireOpen() const;
};
