/*
 * Defines the exception classes' runtime records, which let a catcher tell them apart with
 * IsKindOf, along with their message lookup and throw helpers. Each helper allocates with the
 * default auto-delete flag, so the catcher's Delete frees the object.
 */
#include "platform/core/Exception.h"

#include <cwchar>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

void CException::Delete() {
  // The object may be gone after this, so no member may be touched later.
  if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError && nMaxError > 0) lpszError[0] = L'\0';
  return FALSE;
}

BOOL CSimpleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext) *pnHelpContext = 0;
  if (lpszError == nullptr || nMaxError == 0) return FALSE;
  if (m_lpszMessage == nullptr) {
    lpszError[0] = L'\0';
    return FALSE;
  }
  // wcsncpy adds no terminator when it truncates, hence the next line: with nMaxError 8, "Invalid
  // argument." becomes "Invalid" plus the null.
  std::wcsncpy(lpszError, m_lpszMessage, nMaxError - 1);
  lpszError[nMaxError - 1] = L'\0';
  return TRUE;
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
