#pragma once
// CKTPMarkupBuilderException: a markup load error. Thrown (as a pointer)
// only through CKTPMarkupBuilder::ThrowBuilderException, caught only by the
// builder, which keeps its text as the load's error message.

#include "platform/platform.h"

class CKTPMarkupBuilderException : public CSimpleException {
  DECLARE_DYNAMIC(CKTPMarkupBuilderException)

 public:
  // Keeps at most the first 255 characters.
  explicit CKTPMarkupBuilderException(LPCWSTR lpszMessage);

  // Copies the message, cut to the buffer; FALSE for a NULL buffer.
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  BOOL GetErrorMessage(CString& strError, PUINT pnHelpContext = nullptr) const;

 private:
  WCHAR m_szMessage[256];
};
