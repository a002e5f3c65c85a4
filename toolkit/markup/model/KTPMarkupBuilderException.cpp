/*
 * Holds a load error's text in a fixed array inside the exception object and copies it out to a
 * raw buffer or a CString.
 */
#include "toolkit/markup/model/KTPMarkupBuilderException.h"

IMPLEMENT_DYNAMIC(CKTPMarkupBuilderException, CSimpleException)

CKTPMarkupBuilderException::CKTPMarkupBuilderException(LPCWSTR lpszMessage) {
  // A NULL message thus reads as an empty text.
  m_szMessage[0] = 0;
  if (lpszMessage) ::lstrcpynW(m_szMessage, lpszMessage, _countof(m_szMessage));
}

BOOL CKTPMarkupBuilderException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (!lpszError) return FALSE;
  if (pnHelpContext) *pnHelpContext = 0;
  // A zero-size buffer has no room even for the terminator, so it stays untouched.
  if (nMaxError == 0) return TRUE;
  ::lstrcpynW(lpszError, m_szMessage, static_cast<int>(nMaxError));
  return TRUE;
}

BOOL CKTPMarkupBuilderException::GetErrorMessage(CString& strError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  strError = m_szMessage;
  return TRUE;
}
