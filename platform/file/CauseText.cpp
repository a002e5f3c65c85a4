/*
 * Chooses a message by cause, fills in the file name and copies the result, truncated if needed,
 * into the caller's buffer.
 */
#include "platform/file/CauseText.h"

#include <cwchar>
#include <string>

#include "platform/string/Format.h"

namespace platform {

BOOL copyCauseText(const LPCWSTR* causeTexts, int causeCount, int cause, int genericCause, const CString& fileName,
                   LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  const LPCWSTR format = (cause >= 0 && cause < causeCount) ? causeTexts[cause] : causeTexts[genericCause];
  const LPCWSTR name = fileName.IsEmpty() ? L"an unnamed file" : fileName.GetString();
  const std::wstring text = formatWide(format, name);
  // wcsncpy adds no NUL when the text fills the count, hence the explicit one below: nMaxError 5
  // keeps four characters.
  std::wcsncpy(lpszError, text.c_str(), nMaxError - 1);
  lpszError[nMaxError - 1] = L'\0';
  return TRUE;
}

}  // namespace platform
