#pragma once
// The barrier every automation method of the engine runs its body under.
//
// The caller is a script engine: nothing may unwind into it. An error a
// body raises as a class-library exception (an automation error, an invalid
// argument, out of memory) becomes what an automation caller expects of a
// failed member: DISP_E_EXCEPTION with the EXCEPINFO filled in, so a script
// can catch it and read its text; without an EXCEPINFO to fill, the error's
// own code. Anything else is stopped by the toolkit's barrier (E_FAIL).

#include <windows.h>
#include <oaidl.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPBarrier.h"

template <class Fn>
HRESULT KTPMarkupAutomationBarrier(const char* pszBoundary, EXCEPINFO* pExcepInfo, Fn&& body) noexcept {
  return KTPBarrier(pszBoundary, ktpBarrierCom, E_FAIL, [&]() -> HRESULT {
    try {
      return body();
    } catch (CException* pException) {
      EXCEPINFO info;
      AfxFillExcepInfoFromException(pException, &info);
      pException->Delete();
      if (pExcepInfo != nullptr) {
        *pExcepInfo = info;
        return DISP_E_EXCEPTION;
      }
      ::SysFreeString(info.bstrSource);
      ::SysFreeString(info.bstrDescription);
      ::SysFreeString(info.bstrHelpFile);
      if (info.scode != S_OK) return info.scode;
      return info.wCode != 0 ? MAKE_HRESULT(SEVERITY_ERROR, FACILITY_DISPATCH, info.wCode) : E_FAIL;
    }
  });
}
