#pragma once
// COleDispatchDriver: calls an automation object through its IDispatch.
//
// The driver holds one IDispatch; with bAutoRelease it owns one reference and
// releases it when it lets go (ReleaseDispatch, a new AttachDispatch, the
// destructor); without, it only borrows the pointer. InvokeHelper takes the
// arguments as "..." described by a VTS_ string (core/DispatchMap.h):
//   VTS_I2, VTS_BOOL, VTS_UI1: int        VTS_I4, VTS_COLOR: long
//   VTS_R4, VTS_R8, VTS_DATE: double      VTS_BSTR: LPCWSTR
//   VTS_DISPATCH: LPDISPATCH              VTS_UNKNOWN: LPUNKNOWN
//   VTS_VARIANT: const VARIANT*           VTS_PVARIANT: VARIANT*
//   VTS_CY: CY*                           VTS_SCODE: SCODE
// and stores the result, converted to vtRet, through pvRet: short*, long*,
// float*, double*, DATE*, BOOL*, BYTE*, SCODE*, CY*, CString* (VT_BSTR),
// LPDISPATCH* and LPUNKNOWN* (a reference for the caller), VARIANT*
// (handed over; the caller clears it).
// Failures throw: the callee's own error (DISP_E_EXCEPTION) as a
// COleDispatchException from its EXCEPINFO, anything else as a COleException.

#include <windows.h>
#include <oaidl.h>

#include <cstdarg>

class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE)
      : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}
  // A copy holds its own reference.
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  // Gives up the pointer without releasing it; the caller now has the reference.
  LPDISPATCH DetachDispatch();
  // Releases the pointer when owned, and forgets it.
  void ReleaseDispatch();

  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);

  operator LPDISPATCH() const { return m_lpDispatch; }

  LPDISPATCH m_lpDispatch = nullptr;
  BOOL m_bAutoRelease = TRUE;
};
