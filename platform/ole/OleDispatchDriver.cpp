/*
 * Turns a C++ call with variable arguments into IDispatch::Invoke on the held pointer. Both
 * InvokeHelper overloads, GetProperty and SetProperty end in InvokeHelperV, which builds the
 * VARIANTs with readArg, makes the call, and then hands the outcome to storeResult or throws. The
 * attach, detach and release methods share the pointer and m_bAutoRelease, the flag that decides
 * whether letting go also calls Release. A pointer must be attached before a call is made, or
 * InvokeHelperV throws E_POINTER.
 */
#include "platform/ole/OleDispatchDriver.h"

#include <cstring>
#include <vector>

#include "platform/ole/OleException.h"
#include "platform/string/String.h"

namespace {

// Arguments built for one call; cleared whatever happens.
class ArgList {
 public:
  // VariantInit must run on each element before anything can throw, because the destructor clears
  // the whole array, including elements readArg never reached.
  explicit ArgList(size_t n) : m_args(n) {
    for (VARIANT& v : m_args) ::VariantInit(&v);
  }
  ~ArgList() {
    for (VARIANT& v : m_args) ::VariantClear(&v);
  }
  // A copied list would hold the same BSTRs and interface pointers and free them a second time.
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  VARIANT& operator[](size_t i) { return m_args[i]; }
  VARIANT* data() { return m_args.empty() ? nullptr : m_args.data(); }

 private:
  std::vector<VARIANT> m_args;
};

// Consumes one variable argument, as described by the parameter byte b, into v, which must be
// initialised. The list comes by reference so that the next call continues where this one stopped.
// Each va_arg names the type after C's default promotions: short and BYTE arrive as int, float as
// double.
void readArg(VARIANT& v, BYTE b, va_list& argList) {
  // Bit 0x40 stands in for VT_BYREF, which does not fit in a byte: 0x4C becomes 0x0C (VT_VARIANT)
  // with VT_BYREF added, 0x400C.
  const VARTYPE vt = static_cast<VARTYPE>((b & 0x40) ? ((b & ~0x40) | VT_BYREF) : b);
  switch (vt) {
    case VT_I2:
      v.vt = VT_I2;
      v.iVal = static_cast<SHORT>(va_arg(argList, int));
      break;
    case VT_I4:
      v.vt = VT_I4;
      v.lVal = va_arg(argList, long);
      break;
    case VT_R4:
      v.vt = VT_R4;
      v.fltVal = static_cast<float>(va_arg(argList, double));
      break;
    case VT_R8:
      v.vt = VT_R8;
      v.dblVal = va_arg(argList, double);
      break;
    case VT_DATE:
      v.vt = VT_DATE;
      v.date = va_arg(argList, double);
      break;
    case VT_CY:
      v.vt = VT_CY;
      v.cyVal = *va_arg(argList, CY*);
      break;
    case VT_BOOL:
      v.vt = VT_BOOL;
      // A BOOL of 1 must become VARIANT_TRUE, which is -1.
      v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_UI1:
      v.vt = VT_UI1;
      v.bVal = static_cast<BYTE>(va_arg(argList, int));
      break;
    case VT_ERROR:
      v.vt = VT_ERROR;
      v.scode = va_arg(argList, SCODE);
      break;
    case VT_BSTR: {
      LPCWSTR text = va_arg(argList, LPCWSTR);
      v.vt = VT_BSTR;
      // The VARIANT gets its own copy, which ArgList frees. A null text stays a null BSTR, which
      // is a valid empty string, so only a failed allocation of real text throws.
      v.bstrVal = text != nullptr ? ::SysAllocString(text) : nullptr;
      if (text != nullptr && v.bstrVal == nullptr) AfxThrowOleException(E_OUTOFMEMORY);
      break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN: {
      IUnknown* p = va_arg(argList, IUnknown*);
      // Clearing the VARIANT calls Release, so the reference added here keeps the caller's own
      // count unchanged.
      if (p != nullptr) p->AddRef();
      v.vt = vt;
      v.punkVal = p;
      break;
    }
    case VT_VARIANT: {
      const VARIANT* p = va_arg(argList, const VARIANT*);
      // A null pointer leaves v as VT_EMPTY.
      if (p != nullptr) {
        HRESULT hr = ::VariantCopy(&v, const_cast<VARIANT*>(p));
        if (FAILED(hr)) AfxThrowOleException(hr);
      }
      break;
    }
    case VT_BYREF | VT_VARIANT:
      v.vt = VT_BYREF | VT_VARIANT;
      // The callee gets the caller's own VARIANT and can write to it. VariantClear does not free
      // what a VT_BYREF value points to, so the caller keeps ownership.
      v.pvarVal = va_arg(argList, VARIANT*);
      break;
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

// After a successful call, the result as vtRet through pvRet.
void storeResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  // The contents move out bit for bit, and result is reset so that the caller's later VariantClear
  // finds nothing to free.
  if (vtRet == VT_VARIANT) {
    *static_cast<VARIANT*>(pvRet) = result;
    ::VariantInit(&result);
    return;
  }
  if (result.vt != vtRet) {
    HRESULT hr = ::VariantChangeType(&result, &result, 0, vtRet);
    if (FAILED(hr)) AfxThrowOleException(hr);
  }
  switch (vtRet) {
    // The pointer type behind pvRet must match vtRet, since nothing here can check it.
    case VT_I2:
      *static_cast<short*>(pvRet) = result.iVal;
      break;
    case VT_I4:
      *static_cast<long*>(pvRet) = result.lVal;
      break;
    case VT_R4:
      *static_cast<float*>(pvRet) = result.fltVal;
      break;
    case VT_R8:
      *static_cast<double*>(pvRet) = result.dblVal;
      break;
    case VT_DATE:
      *static_cast<DATE*>(pvRet) = result.date;
      break;
    case VT_CY:
      *static_cast<CY*>(pvRet) = result.cyVal;
      break;
    // VARIANT_TRUE is -1; the comparison stores it as 1.
    case VT_BOOL:
      *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE;
      break;
    case VT_UI1:
      *static_cast<BYTE*>(pvRet) = result.bVal;
      break;
    case VT_ERROR:
      *static_cast<SCODE*>(pvRet) = result.scode;
      break;
    // The length comes from the BSTR itself, so embedded null characters do not cut the text
    // short. result keeps its BSTR, which InvokeHelperV then clears.
    case VT_BSTR:
      *static_cast<CString*>(pvRet) = CString(result.bstrVal, static_cast<int>(::SysStringLen(result.bstrVal)));
      break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(pvRet) = result.punkVal;  // the caller's reference
      ::VariantInit(&result);
      break;
    default:
      AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

// Takes over the three strings in info: they are copied into the exception before being freed, as
// the callee leaves their release to the caller of Invoke.
[[noreturn]] void throwFromExcepInfo(EXCEPINFO& info) {
  // A callee may postpone filling in the details, so this has to run before any field is read.
  if (info.pfnDeferredFillIn != nullptr) info.pfnDeferredFillIn(&info);
  COleDispatchException* e = new COleDispatchException(info.bstrDescription, info.dwHelpContext, info.wCode);
  e->m_scError = info.scode;
  e->m_strSource = info.bstrSource;
  e->m_strHelpFile = info.bstrHelpFile;
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  throw e;
}

}  // namespace

// m_bAutoRelease keeps its default TRUE, so the copy owns a reference even if other merely
// borrows.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other) : m_lpDispatch(other.m_lpDispatch) {
  if (m_lpDispatch != nullptr) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // The reference is added before AttachDispatch releases the old pointer, so an object held by
    // both drivers survives the change.
    if (other.m_lpDispatch != nullptr) other.m_lpDispatch->AddRef();
    AttachDispatch(other.m_lpDispatch, TRUE);
  }
  return *this;
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  // The old pointer has to go while m_bAutoRelease still describes it; setting the new flag first
  // would apply the wrong ownership.
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH p = m_lpDispatch;
  m_lpDispatch = nullptr;
  return p;
}

void COleDispatchDriver::ReleaseDispatch() {
  // The member is already null when Release runs, so a second call does nothing.
  LPDISPATCH p = DetachDispatch();
  if (p != nullptr && m_bAutoRelease) p->Release();
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                                      ...) {
  va_list argList;
  va_start(argList, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}

// Accepts the VTS_ strings, which are char literals; their bytes are read just as in the other
// overload.
void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo,
                                      ...) {
  va_list argList;
  va_start(argList, pbParamInfo);
  try {
    InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, reinterpret_cast<const BYTE*>(pbParamInfo), argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}

void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
  if (m_lpDispatch == nullptr) AfxThrowOleException(E_POINTER);
  // The description holds one byte per argument and ends at the first zero byte; null means no
  // arguments.
  const size_t nArgs = pbParamInfo != nullptr ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  ArgList args(nArgs);
  // rgvarg holds the arguments last to first.
  for (size_t i = 0; i < nArgs; ++i) readArg(args[nArgs - 1 - i], pbParamInfo[i], argList);

  DISPID putId = DISPID_PROPERTYPUT;
  // The reversed order means that with three arguments, the first lands in args[2] and the last in
  // args[0].
  DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(nArgs), 0};
  // A property put must name its new value with DISPID_PROPERTYPUT. The one named argument matches
  // rgvarg[0], which is the last argument passed, so any index arguments have to come before the
  // value.
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &putId;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  ::VariantInit(&result);
  EXCEPINFO info = {};
  UINT nArgErr = 0;
  HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                    vtRet == VT_EMPTY ? nullptr : &result, &info, &nArgErr);
  // This test has to come first: DISP_E_EXCEPTION is itself a failure code, and the general throw
  // would drop the details in info.
  if (hr == DISP_E_EXCEPTION) throwFromExcepInfo(info);
  if (FAILED(hr)) AfxThrowOleException(hr);
  if (vtRet == VT_EMPTY) return;
  try {
    storeResult(result, vtRet, pvRet);
  } catch (...) {
    ::VariantClear(&result);
    throw;
  }
  ::VariantClear(&result);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  // The cast on nullptr selects the BYTE overload; a bare nullptr would fit both. The const_cast
  // is needed because InvokeHelper is not const.
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp,
                                                      static_cast<const BYTE*>(nullptr));
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  // A one-argument description built on the spot: the type byte and the terminating zero that
  // strlen looks for.
  const BYTE paramInfo[2] = {static_cast<BYTE>(vtProp), 0};
  va_list argList;
  va_start(argList, vtProp);
  try {
    InvokeHelperV(dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, paramInfo, argList);
  } catch (...) {
    va_end(argList);
    throw;
  }
  va_end(argList);
}
