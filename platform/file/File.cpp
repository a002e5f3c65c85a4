/*
 * Wraps a Win32 file handle: the open flags are translated into CreateFileW arguments, and the
 * other calls go straight to the system with no buffer between. Operations that need a file first
 * pass through RequireOpen, and system failures become CFileException through ThrowLastError. The
 * handle, the ownership flag and the stored path change together in Open, Close and Abort, so an
 * object is either fully open or fully reset.
 */
#include "platform/file/File.h"

#include <vector>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The access mode is a two-bit number, not a set of flags. The unused value 3 requests neither
// read nor write access.
DWORD accessOf(UINT flags) {
  switch (flags & 3) {
    case CFile::modeRead:
      return GENERIC_READ;
    case CFile::modeWrite:
      return GENERIC_WRITE;
    case CFile::modeReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
    default:
      return 0;
  }
}

// The share mode is a number in bits 4 to 6 and must be compared whole: shareDenyRead (0x30)
// contains the bits of both shareExclusive (0x10) and shareDenyWrite (0x20). Windows takes what
// others may do, so denying writes means sharing reads.
DWORD shareOf(UINT flags) {
  switch (flags & 0x70) {
    case CFile::shareDenyWrite:
      return FILE_SHARE_READ;
    case CFile::shareDenyRead:
      return FILE_SHARE_WRITE;
    case CFile::shareDenyNone:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default:  // compat and exclusive
      return 0;
  }
}

// modeNoTruncate counts only together with modeCreate, where it keeps the content of an existing
// file. Without modeCreate the file must already exist.
DWORD dispositionOf(UINT flags) {
  if (flags & CFile::modeCreate) return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
  return OPEN_EXISTING;
}

DWORD attributesOf(UINT flags) {
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  // Unbuffered handles require sector-aligned offsets and sizes. Read and Write pass the caller's
  // values on unchanged, so the caller has to keep to that.
  if (flags & CFile::osNoBuffer) attributes |= FILE_FLAG_NO_BUFFERING;
  if (flags & CFile::osWriteThrough) attributes |= FILE_FLAG_WRITE_THROUGH;
  if (flags & CFile::osRandomAccess) attributes |= FILE_FLAG_RANDOM_ACCESS;
  if (flags & CFile::osSequentialScan) attributes |= FILE_FLAG_SEQUENTIAL_SCAN;
  return attributes;
}

// The first call returns the size including the NUL, the second the length without it: for
// C:\a.txt, 9 and then 8. If either call fails, or the path has outgrown the buffer in between,
// the path is kept as given.
CString fullPathOf(LPCWSTR path) {
  DWORD size = GetFullPathNameW(path, 0, nullptr, nullptr);
  if (size == 0) return CString(path);
  std::vector<wchar_t> buffer(size + 1);
  DWORD written = GetFullPathNameW(path, size + 1, buffer.data(), nullptr);
  if (written == 0 || written > size) return CString(path);
  return CString(buffer.data(), static_cast<int>(written));
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

// Open runs here as CFile::Open, since a derived override is not yet in effect during base
// construction.
CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : CFile() {
  CFileException error;
  if (!Open(lpszFileName, nOpenFlags, &error))
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

// A handle that was only attached has m_bCloseOnDelete FALSE and stays open.
CFile::~CFile() {
  if (m_hFile != hFileNull && m_bCloseOnDelete) Abort();
}

// Members are assigned only after CreateFileW succeeds, so a failed call leaves the object as it
// was. An object that already has a file refuses a second one and keeps the first.
BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
  if (pError) pError->Reset();
  if (m_hFile != hFileNull) {
    if (pError) {
      pError->m_cause = CFileException::genericException;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  if (lpszFileName == nullptr || *lpszFileName == L'\0') {
    if (pError) pError->m_cause = CFileException::badPath;
    return FALSE;
  }
  SECURITY_ATTRIBUTES security = {sizeof(security), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};
  HANDLE handle = CreateFileW(lpszFileName, accessOf(nOpenFlags), shareOf(nOpenFlags), &security,
                              dispositionOf(nOpenFlags), attributesOf(nOpenFlags), nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Fetched at once, because later calls, even a string assignment, may overwrite the thread's
    // last error.
    const LONG osError = static_cast<LONG>(GetLastError());
    if (pError) {
      pError->m_cause = CFileException::OsErrorToException(osError);
      pError->m_lOsError = osError;
      pError->m_strFileName = lpszFileName;
    }
    return FALSE;
  }
  m_hFile = handle;
  m_bCloseOnDelete = TRUE;
  m_strFileName = fullPathOf(lpszFileName);
  return TRUE;
}

void CFile::RequireOpen() const {
  if (m_hFile == hFileNull) AfxThrowFileException(CFileException::invalidFile, ERROR_INVALID_HANDLE, m_strFileName);
}

void CFile::ThrowLastError() const { CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName); }

UINT CFile::Read(void* lpBuf, UINT nCount) {
  RequireOpen();
  // Tested before the pointer, so a null buffer is accepted with a zero count.
  if (nCount == 0) return 0;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD read = 0;
  if (!ReadFile(m_hFile, lpBuf, nCount, &read, nullptr)) {
    // A pipe whose writer has gone is an ordinary end of data.
    if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
    ThrowLastError();
  }
  return read;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
  RequireOpen();
  if (nCount == 0) return;
  if (lpBuf == nullptr) AfxThrowInvalidArgException();
  DWORD written = 0;
  if (!WriteFile(m_hFile, lpBuf, nCount, &written, nullptr)) ThrowLastError();
  // The system reported success but took fewer bytes, so there is no error code to pass on and -1
  // stands in its place.
  if (written != nCount) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
  RequireOpen();
  DWORD method = FILE_BEGIN;
  if (nFrom == current) {
    method = FILE_CURRENT;
  } else if (nFrom == end) {
    method = FILE_END;
  } else if (nFrom != begin) {
    AfxThrowInvalidArgException();
  }
  LARGE_INTEGER distance;
  distance.QuadPart = lOff;
  LARGE_INTEGER position;
  if (!SetFilePointerEx(m_hFile, distance, &position, method)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  RequireOpen();
  LARGE_INTEGER zero = {};
  LARGE_INTEGER position;
  // Moving by zero from the current position changes nothing and reports where the pointer is.
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  RequireOpen();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen) {
  // A larger value would turn negative in the cast to LONGLONG below.
  if (dwNewLen > static_cast<ULONGLONG>(MAXLONGLONG)) AfxThrowFileException(CFileException::badSeek, -1, m_strFileName);
  // SetEndOfFile cuts or extends the file at the current position, so the seek has to come first.
  Seek(static_cast<LONGLONG>(dwNewLen), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush() {
  if (m_hFile == hFileNull) return;
  if (!FlushFileBuffers(m_hFile)) ThrowLastError();
}

// Closes an attached handle too, whatever m_bCloseOnDelete says. The object is reset before
// anything is thrown, so it counts as closed even after a failure; the name is copied first for
// use in the exception.
void CFile::Close() {
  BOOL closed = TRUE;
  LONG osError = 0;
  if (m_hFile != hFileNull) {
    closed = CloseHandle(m_hFile);
    if (!closed) osError = static_cast<LONG>(GetLastError());
  }
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  const CString name = m_strFileName;
  m_strFileName.Empty();
  if (!closed) CFileException::ThrowOsError(osError, name);
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_bCloseOnDelete = FALSE;
  m_strFileName.Empty();
}

// FindOneOf gives the first separator and the loop moves on to the last. For C:\dir\a.txt these
// are at 2 and 6, and Mid(7) returns a.txt. A path without a separator is returned whole.
CString CFile::GetFileName() const {
  const int slash = m_strFileName.FindOneOf(L"\\/");
  if (slash < 0) return m_strFileName;
  int last = slash;
  for (int i = slash; i < m_strFileName.GetLength(); ++i) {
    const wchar_t ch = m_strFileName.GetAt(i);
    if (ch == L'\\' || ch == L'/') last = i;
  }
  return m_strFileName.Mid(last + 1);
}

CString CFile::GetFilePath() const { return m_strFileName; }
