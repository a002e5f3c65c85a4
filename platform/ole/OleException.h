#pragma once
// The OLE exceptions. COleException carries an SCODE (a failed COM call, or a
// contract violation such as E_INVALIDARG); COleDispatchException carries the
// error an automation member reports to its caller, or that a called object
// reported (COleDispatchDriver raises it from the callee's EXCEPINFO).
//
// Both are thrown as heap pointers and disposed of with Delete(). Thrown
// inside an automation handler, they reach the caller through EXCEPINFO
// (see core/DispatchMap.h).

#include <windows.h>
#include <oaidl.h>

#include "platform/core/DispatchMap.h"
#include "platform/string/String.h"

class COleException : public CDispatchErrorException {
  DECLARE_DYNAMIC(COleException)
 public:
  COleException() = default;
  // The SCODE any exception stands for: its own for an OLE exception,
  // E_OUTOFMEMORY, E_INVALIDARG, E_NOTIMPL for those, else E_UNEXPECTED.
  static SCODE Process(const CException* pAnyException);
  // The system's text for m_sc.
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  void FillExcepInfo(EXCEPINFO* pInfo) const override;

  SCODE m_sc = S_OK;
};

class COleDispatchException : public CDispatchErrorException {
  DECLARE_DYNAMIC(COleDispatchException)
 public:
  COleDispatchException(LPCWSTR lpszDescription, UINT nHelpID, WORD wCode);
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
  // wCode when set, otherwise m_scError (E_FAIL when that is 0 too, since a
  // caller must see one of them).
  void FillExcepInfo(EXCEPINFO* pInfo) const override;

  WORD m_wCode = 0;
  SCODE m_scError = S_OK;
  CString m_strSource;
  CString m_strDescription;
  CString m_strHelpFile;
  DWORD m_dwHelpContext = 0;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCWSTR lpszDescription, UINT nHelpID = 0);
