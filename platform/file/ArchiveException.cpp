/*
 * Builds and throws the exception an archive raises, and turns its cause into readable text.
 * AfxThrowArchiveException allocates the object on the heap, so the handler that finally catches
 * the pointer has to release it. GetErrorMessage hands its table to platform::copyCauseText.
 */
#include "platform/file/ArchiveException.h"

#include "platform/file/CauseText.h"

#include "platform/string/Format.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {
// Indexed by the cause number, so the order must follow the enum: cause 3, endOfFile, picks the
// fourth text.
constexpr LPCWSTR kArchiveCauseTexts[] = {
    L"No error occurred.",
    L"An unexpected error occurred while reading %s.",
    L"An attempt was made to write to %s while it was being read.",
    L"An attempt was made to access %s past its end.",
    L"An attempt was made to read from %s while it was being written.",
    L"%s has an invalid format.",
    L"%s contained an unexpected object.",
    L"%s contains an incorrect schema.",
    L"The buffer of %s is full.",
};
}  // namespace

CArchiveException::CArchiveException(int cause, LPCWSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName) {}

BOOL CArchiveException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  return platform::copyCauseText(kArchiveCauseTexts,
                                 static_cast<int>(sizeof(kArchiveCauseTexts) / sizeof(kArchiveCauseTexts[0])), m_cause,
                                 genericException, m_strFileName, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
