/*
 * Raises the two OLE exception types and turns them into text for a user or an EXCEPINFO for an
 * automation caller. COleException derives its message from its SCODE through the system, while
 * COleDispatchException carries its own text, source and help details. The two throw functions
 * build the exceptions on the heap, and Process maps an exception back to an SCODE.
 */
#include "platform/ole/OleException.h"

#include <cwchar>
#include <iterator>

IMPLEMENT_DYNAMIC(COleException, CDispatchErrorException)
IMPLEMENT_DYNAMIC(COleDispatchException, CDispatchErrorException)

namespace {
// Cuts the text to fit: with room for 4 characters, "Error" becomes "Err". An empty text still
// gives an empty string in the buffer but returns FALSE, so callers can tell there is no message.
BOOL copyText(LPCWSTR text, LPWSTR lpszError, UINT nMaxError) {
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  std::wcsncpy(lpszError, text, nMaxError - 1);
  // wcsncpy writes no terminator when it cuts the text.
  lpszError[nMaxError - 1] = L'\0';
  return *text != L'\0';
}

BSTR copyOrNull(const CString& text) { return text.IsEmpty() ? nullptr : ::SysAllocString(text); }
}  // namespace

SCODE COleException::Process(const CException* pAnyException) {
  if (pAnyException == nullptr) return E_UNEXPECTED;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
    return static_cast<const COleException*>(pAnyException)->m_sc;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException))) return E_OUTOFMEMORY;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CInvalidArgException))) return E_INVALIDARG;
  if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException))) return E_NOTIMPL;
  return E_UNEXPECTED;
}

BOOL COleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  lpszError[0] = L'\0';
  // Without IGNORE_INSERTS, a message containing %1 would look for arguments that are not
  // supplied. The returned length excludes the terminator, so the trimming below starts at the
  // last character.
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(m_sc), 0, lpszError, nMaxError, nullptr);
  // No system text, or one too long for the buffer, falls back to the code in hex, such as "Error
  // 0x80004005.".
  if (n == 0) {
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"Error 0x%08lX.", static_cast<unsigned long>(m_sc));
    return copyText(text, lpszError, nMaxError);
  }
  // The system's texts end with a line break.
  for (DWORD i = n; i > 0 && (lpszError[i - 1] == L'\n' || lpszError[i - 1] == L'\r'); --i) lpszError[i - 1] = L'\0';
  return TRUE;
}

// Sets just the code and, if there is one, the description. Other fields stay as the caller
// prepared them, and the caller owns the new BSTR.
void COleException::FillExcepInfo(EXCEPINFO* pInfo) const {
  pInfo->scode = m_sc;
  wchar_t text[512];
  if (GetErrorMessage(text, static_cast<UINT>(std::size(text)))) pInfo->bstrDescription = ::SysAllocString(text);
}

COleDispatchException::COleDispatchException(LPCWSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_strDescription(lpszDescription), m_dwHelpContext(nHelpID) {}

BOOL COleDispatchException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
  return copyText(m_strDescription, lpszError, nMaxError);
}

void COleDispatchException::FillExcepInfo(EXCEPINFO* pInfo) const {
  pInfo->wCode = m_wCode;
  // EXCEPINFO wants either wCode or scode, not both. A wCode of 7 gives scode 0; with wCode 0 and
  // m_scError S_OK, scode becomes E_FAIL.
  pInfo->scode = m_wCode != 0 ? 0 : (m_scError != S_OK ? m_scError : E_FAIL);
  pInfo->bstrSource = copyOrNull(m_strSource);
  pInfo->bstrDescription = copyOrNull(m_strDescription);
  pInfo->bstrHelpFile = copyOrNull(m_strHelpFile);
  pInfo->dwHelpContext = m_dwHelpContext;
}

void AfxThrowOleException(SCODE sc) {
  COleException* e = new COleException;
  e->m_sc = sc;
  throw e;
}

void AfxThrowOleDispatchException(WORD wCode, LPCWSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}
