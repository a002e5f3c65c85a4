/*
 * Maps Windows error codes to the portable causes and carries both, with the file name, in a
 * heap-allocated exception. ThrowOsError starts from a system code and looks up the cause, while
 * AfxThrowFileException takes a cause already decided. The same class also serves as a plain
 * record that CFile::Open resets and fills instead of throwing. Its message text comes from a
 * table indexed by cause.
 */
#include "platform/file/FileException.h"

#include "platform/file/CauseText.h"

#include "platform/string/Format.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// One row of the lookup from system code to cause. Several codes may share a cause, so the mapping
// cannot be reversed; m_lOsError keeps the exact code.
struct OsErrorCause {
  LONG osError;
  int cause;
};

// Every system code a file call can plausibly report; anything else is generic.
constexpr OsErrorCause kOsErrorCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_CANNOT_MAKE, CFileException::directoryFull},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_INVALID_PARAMETER, CFileException::badSeek},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_GEN_FAILURE, CFileException::hardIO},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_DRIVE_LOCKED, CFileException::lockViolation},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
};

// The position in this table is the cause number, 0 to 14, so a new cause needs its text at the
// matching index. The %s takes the file name.
constexpr LPCWSTR kFileCauseTexts[] = {
    L"No error occurred.",
    L"An unspecified error occurred while accessing %s.",
    L"%s was not found.",
    L"%s contains an invalid path.",
    L"%s could not be opened because there are too many open files.",
    L"Access to %s was denied.",
    L"An unsupported or invalid handle was associated with %s.",
    L"%s could not be removed because it is the current directory.",
    L"%s could not be created because the directory is full.",
    L"Seek failed on %s.",
    L"A hardware I/O error was reported while accessing %s.",
    L"A sharing violation occurred while accessing %s.",
    L"A locking violation occurred while accessing %s.",
    L"Disk full while accessing %s.",
    L"An attempt was made to access %s past its end.",
};

}  // namespace

CFileException::CFileException(int cause, LONG lOsError, LPCWSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName) {}

// Restores the values of a default-constructed object; -1 means that no system code is known.
void CFileException::Reset() {
  m_cause = none;
  m_lOsError = -1;
  m_strFileName.Empty();
}

// The count is computed from the table, so added texts come into range by themselves. A cause
// outside it falls back to the generic text.
BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return platform::copyCauseText(kFileCauseTexts,
                                 static_cast<int>(sizeof(kFileCauseTexts) / sizeof(kFileCauseTexts[0])), m_cause,
                                 genericException, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

// A linear search in which the first match wins: ERROR_SHARING_VIOLATION gives sharingViolation.
// Codes not listed, including ERROR_SUCCESS, give genericException and not none.
int CFileException::OsErrorToException(LONG lOsError) {
  for (const OsErrorCause& entry : kOsErrorCauses) {
    if (entry.osError == lOsError) return entry.cause;
  }
  return genericException;
}

// The handler owns the thrown object and must call Delete on it, as CStdioFile::Open does.
void CFileException::ThrowOsError(LONG lOsError, LPCWSTR lpszFileName) {
  throw new CFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

// Does no lookup, so the cause and the code are stored as passed. This suits failures the system
// did not report, such as the short write in CFile::Write.
void AfxThrowFileException(int cause, LONG lOsError, LPCWSTR lpszFileName) {
  throw new CFileException(cause, lOsError, lpszFileName);
}
