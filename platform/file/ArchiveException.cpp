#include "platform/file/ArchiveException.h"

#include "platform/string/Format.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {
constexpr LPCWSTR kCauseTexts[] = {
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
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const int count = static_cast<int>(sizeof(kCauseTexts) / sizeof(kCauseTexts[0]));
  const LPCWSTR format = (m_cause >= 0 && m_cause < count) ? kCauseTexts[m_cause] : kCauseTexts[genericException];
  const LPCWSTR name = m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString();
  const std::wstring text = platform::formatWide(format, name);
  std::wcsncpy(lpszError, text.c_str(), nMaxError - 1);
  lpszError[nMaxError - 1] = L'\0';
  return TRUE;
}

void AfxThrowArchiveException(int cause, LPCWSTR lpszArchiveName) {
  throw new CArchiveException(cause, lpszArchiveName);
}
