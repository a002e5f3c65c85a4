#pragma once
// Dispatch maps: the automation members (properties and methods) a
// CCmdTarget class offers to scripts and other IDispatch callers.
//
// A class lists its members in a static table (DECLARE_DISPATCH_MAP in the
// class; BEGIN_DISPATCH_MAP, DISP_..., END_DISPATCH_MAP in its source) that
// links to its base class's table. After EnableAutomation the object answers
// IDispatch (GetIDispatch, or QueryInterface), and that interface walks the
// tables: GetIDsOfNames compares names without regard to case, the most
// derived class first; Invoke coerces each argument with VariantChangeType to
// the type the entry's VTS_ string names and calls the handler.
//
// Dispatch ids: an entry made with an _ID macro has that id. Any other entry
// is numbered by its place: the low word is its 1-based position in its
// table, the high word how many tables it lies above the object's own class
// (0 for the object's own class, 1 for its base's, ...).
//
// Handlers report errors by throwing (AfxThrowOleDispatchException,
// AfxThrowOleException, or any CException): Invoke catches every exception and
// answers DISP_E_EXCEPTION with the EXCEPINFO filled in, so nothing unwinds
// into the caller. A read-only property names SetNotSupported as its setter.
//
// Returned values belong to the caller: a handler returning BSTR, VARIANT or
// an interface pointer hands over that string, value or reference. A property
// bound to a member variable (DISP_PROPERTY) is copied out and in.

#include <windows.h>
#include <oaidl.h>

#include <type_traits>
#include <utility>

#include "platform/core/Exception.h"

class CCmdTarget;

// Parameter type strings: one byte per parameter, the VARTYPE, with 0x40 for
// a by-reference parameter. Concatenate them: VTS_I2 VTS_BSTR.
#define VTS_NONE         ""
#define VTS_I2           "\x02"
#define VTS_I4           "\x03"
#define VTS_R4           "\x04"
#define VTS_R8           "\x05"
#define VTS_CY           "\x06"
#define VTS_DATE         "\x07"
#define VTS_BSTR         "\x08"
#define VTS_DISPATCH     "\x09"
#define VTS_SCODE        "\x0A"
#define VTS_BOOL         "\x0B"
#define VTS_VARIANT      "\x0C"
#define VTS_UNKNOWN      "\x0D"
#define VTS_UI1          "\x11"
#define VTS_PVARIANT     "\x4C"
// A long the handler may write through (a long*; NULL when the caller passed
// nothing): the caller's VT_BYREF|VT_I4, or its by-reference variant, which
// receives the long.
#define VTS_PI4          "\x43"
#define VTS_COLOR        VTS_I4
#define VTS_XPOS_PIXELS  VTS_I4
#define VTS_YPOS_PIXELS  VTS_I4
#define VTS_XSIZE_PIXELS VTS_I4
#define VTS_YSIZE_PIXELS VTS_I4
#define VTS_HANDLE       VTS_I4

// Calls one handler. pArgs holds the arguments, coerced, in declared order;
// *pResult (VT_EMPTY on entry) receives the result as vtResult.
using AFX_DISPTHUNK = void (*)(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult, VARTYPE vtResult);

enum AfxDispKind : UINT {
  AfxDisp_End = 0,
  AfxDisp_Method = 1,    // pfn called with the lpszParams arguments
  AfxDisp_Property = 2,  // pfn reads, pfnSet writes one value of type vt
  AfxDisp_DefValue = 3,  // DISPID_VALUE stands for the member named lpszName (or lDispID2)
};

struct AFX_DISPMAP_ENTRY {
  LPCWSTR lpszName;
  LONG lDispID;  // DISPID_UNKNOWN: numbered by place
  const char* lpszParams;
  VARTYPE vt;  // result of a method, type of a property
  UINT nKind;
  AFX_DISPTHUNK pfn;
  AFX_DISPTHUNK pfnSet;
  LONG lDispID2;  // DISP_DEFVALUE_ID: the member DISPID_VALUE stands for
};

struct AFX_DISPMAP {
  const AFX_DISPMAP* (*pfnGetBaseMap)();
  const AFX_DISPMAP_ENTRY* lpEntries;
};

// An exception that says how it reads to an automation caller. Invoke copies
// it into the caller's EXCEPINFO. The OLE exceptions derive from it; the
// layer itself throws it for a write to a read-only property and a read of a
// write-only one.
class CDispatchErrorException : public CException {
  DECLARE_DYNAMIC(CDispatchErrorException)
 public:
  CDispatchErrorException(SCODE sc, LPCWSTR lpszDescription) : m_scError(sc), m_lpszError(lpszDescription) {}
  // Fills scode, wCode and the description; the BSTRs then belong to pInfo.
  virtual void FillExcepInfo(EXCEPINFO* pInfo) const;
  BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

 protected:
  CDispatchErrorException() = default;

 private:
  SCODE m_scError = E_FAIL;
  LPCWSTR m_lpszError = nullptr;
};

// Fills EXCEPINFO for any exception a handler threw (zeroing it first).
void AfxFillExcepInfoFromException(CException* pException, EXCEPINFO* pInfo);

// ---- handler thunks --------------------------------------------------------
namespace platform_disp {

LONGLONG IntegerOf(const VARIANT& v);
double RealOf(const VARIANT& v);

// One argument, already coerced to the entry's type, as the handler's
// parameter type A.
template <class A>
decltype(auto) ArgOf(VARIANT& v) {
  using D = std::remove_cv_t<std::remove_reference_t<A>>;
  if constexpr (std::is_same_v<D, VARIANT>) {
    return static_cast<VARIANT&>(v);
  } else if constexpr (std::is_same_v<D, VARIANT*> || std::is_same_v<D, const VARIANT*>) {
    return v.vt == (VT_BYREF | VT_VARIANT) ? v.pvarVal : &v;
  } else if constexpr (std::is_same_v<D, long*>) {
    return v.vt == (VT_BYREF | VT_I4) ? v.plVal : static_cast<long*>(nullptr);
  } else if constexpr (std::is_same_v<D, IDispatch*>) {
    return v.pdispVal;
  } else if constexpr (std::is_same_v<D, IUnknown*>) {
    return v.punkVal;
  } else if constexpr (std::is_same_v<D, BSTR> || std::is_same_v<D, LPCWSTR>) {
    return static_cast<D>(v.bstrVal);
  } else if constexpr (std::is_same_v<D, CY>) {
    return v.cyVal;
  } else if constexpr (std::is_floating_point_v<D>) {
    return static_cast<D>(RealOf(v));
  } else {
    static_assert(std::is_integral_v<D> || std::is_enum_v<D>, "no automation type for this parameter");
    return static_cast<D>(IntegerOf(v));
  }
}

// Stores a number, flag or currency in *pResult as vt.
void SetNumber(VARIANT* pResult, VARTYPE vt, LONGLONG nValue, double dValue, bool bReal);

// A handler's result: strings, VARIANTs and interfaces are handed over.
template <class R>
void TakeResult(VARIANT* pResult, VARTYPE vt, R&& value) {
  using D = std::remove_cv_t<std::remove_reference_t<R>>;
  if constexpr (std::is_same_v<D, VARIANT>) {
    *pResult = value;
  } else if constexpr (std::is_same_v<D, BSTR>) {
    pResult->vt = VT_BSTR;
    pResult->bstrVal = value;
  } else if constexpr (std::is_same_v<D, IDispatch*>) {
    pResult->vt = VT_DISPATCH;
    pResult->pdispVal = value;
  } else if constexpr (std::is_same_v<D, IUnknown*>) {
    pResult->vt = VT_UNKNOWN;
    pResult->punkVal = value;
  } else if constexpr (std::is_convertible_v<const D&, LPCWSTR>) {
    pResult->vt = VT_BSTR;
    pResult->bstrVal = ::SysAllocString(static_cast<LPCWSTR>(value));
    if (pResult->bstrVal == nullptr) AfxThrowMemoryException();
  } else if constexpr (std::is_same_v<D, CY>) {
    SetNumber(pResult, vt, value.int64, static_cast<double>(value.int64) / 10000.0, false);
    if (vt == VT_CY) pResult->cyVal = value;
  } else if constexpr (std::is_floating_point_v<D>) {
    SetNumber(pResult, vt, static_cast<LONGLONG>(value), static_cast<double>(value), true);
  } else {
    static_assert(std::is_integral_v<D> || std::is_enum_v<D>, "no automation type for this result");
    SetNumber(pResult, vt, static_cast<LONGLONG>(value), static_cast<double>(value), false);
  }
}

// A member variable's value: strings, VARIANTs and interfaces are copied.
template <class M>
void CopyResult(VARIANT* pResult, VARTYPE vt, const M& value) {
  if constexpr (std::is_same_v<M, VARIANT>) {
    HRESULT hr = ::VariantCopy(pResult, const_cast<VARIANT*>(&value));
    if (FAILED(hr)) AfxThrowMemoryException();
  } else if constexpr (std::is_same_v<M, BSTR>) {
    TakeResult(pResult, vt, static_cast<LPCWSTR>(value));
  } else if constexpr (std::is_same_v<M, IDispatch*> || std::is_same_v<M, IUnknown*>) {
    if (value != nullptr) value->AddRef();
    TakeResult(pResult, vt, value);
  } else {
    TakeResult(pResult, vt, value);
  }
}

template <class M>
void AssignMember(M& member, VARIANT& v) {
  if constexpr (std::is_same_v<M, VARIANT>) {
    HRESULT hr = ::VariantCopy(&member, &v);
    if (FAILED(hr)) AfxThrowMemoryException();
  } else if constexpr (std::is_same_v<M, BSTR>) {
    BSTR copy = ::SysAllocStringLen(v.bstrVal, ::SysStringLen(v.bstrVal));
    if (copy == nullptr && v.bstrVal != nullptr) AfxThrowMemoryException();
    ::SysFreeString(member);
    member = copy;
  } else if constexpr (std::is_same_v<M, IDispatch*> || std::is_same_v<M, IUnknown*>) {
    M p = ArgOf<M>(v);
    if (p != nullptr) p->AddRef();
    if (member != nullptr) member->Release();
    member = p;
  } else if constexpr (std::is_assignable_v<M&, LPCWSTR> && !std::is_arithmetic_v<M>) {
    member = static_cast<LPCWSTR>(v.bstrVal != nullptr ? v.bstrVal : L"");
  } else {
    member = ArgOf<M>(v);
  }
}

template <class T, class R, class... A, size_t... I>
void CallMember(R (T::*pfn)(A...), CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult, VARTYPE vt,
                std::index_sequence<I...>) {
  T* pThis = static_cast<T*>(pTarget);
  (void)pArgs;
  if constexpr (std::is_void_v<R>) {
    (pThis->*pfn)(ArgOf<A>(pArgs[I])...);
  } else {
    TakeResult(pResult, vt, (pThis->*pfn)(ArgOf<A>(pArgs[I])...));
  }
}
template <class T, class R, class... A, size_t... I>
void CallMember(R (T::*pfn)(A...) const, CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult, VARTYPE vt,
                std::index_sequence<I...>) {
  const T* pThis = static_cast<const T*>(pTarget);
  (void)pArgs;
  if constexpr (std::is_void_v<R>) {
    (pThis->*pfn)(ArgOf<A>(pArgs[I])...);
  } else {
    TakeResult(pResult, vt, (pThis->*pfn)(ArgOf<A>(pArgs[I])...));
  }
}

template <class T, class R, class... A>
constexpr size_t ArityOf(R (T::*)(A...)) {
  return sizeof...(A);
}
template <class T, class R, class... A>
constexpr size_t ArityOf(R (T::*)(A...) const) {
  return sizeof...(A);
}

// Methods and property functions.
template <auto pfn>
void Call(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT* pResult, VARTYPE vt) {
  CallMember(pfn, pTarget, pArgs, pResult, vt, std::make_index_sequence<ArityOf(pfn)>{});
}

template <class T, class M>
T* OwnerOf(M T::*, CCmdTarget* pTarget) {
  return static_cast<T*>(pTarget);
}

// Properties bound to a member variable; Notify is called after a write.
template <auto pMember>
void GetMember(CCmdTarget* pTarget, VARIANT*, VARIANT* pResult, VARTYPE vt) {
  CopyResult(pResult, vt, OwnerOf(pMember, pTarget)->*pMember);
}
template <auto pMember>
void SetMember(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT*, VARTYPE) {
  AssignMember(OwnerOf(pMember, pTarget)->*pMember, pArgs[0]);
}
template <auto pMember, auto pfnNotify>
void SetMemberNotify(CCmdTarget* pTarget, VARIANT* pArgs, VARIANT*, VARTYPE) {
  AssignMember(OwnerOf(pMember, pTarget)->*pMember, pArgs[0]);
  Call<pfnNotify>(pTarget, nullptr, nullptr, VT_EMPTY);
}

}  // namespace platform_disp

// ---- map declaration and entries -----------------------------------------

#define DECLARE_DISPATCH_MAP()                    \
 protected:                                       \
  static const AFX_DISPMAP* GetThisDispatchMap(); \
  const AFX_DISPMAP* GetDispatchMap() const override;

#define BEGIN_DISPATCH_MAP(theClass, baseClass)                                        \
  const AFX_DISPMAP* theClass::GetDispatchMap() const { return GetThisDispatchMap(); } \
  const AFX_DISPMAP* theClass::GetThisDispatchMap() {                                  \
    using TheDispatchBase = baseClass;                                                 \
    static const AFX_DISPMAP_ENTRY _dispatchEntries[] = {
#define END_DISPATCH_MAP()                                                                             \
  { nullptr, DISPID_UNKNOWN, nullptr, VT_EMPTY, AfxDisp_End, nullptr, nullptr, 0 }                     \
  }                                                                                                    \
  ;                                                                                                    \
  static const AFX_DISPMAP dispatchMap = {&TheDispatchBase::GetThisDispatchMap, &_dispatchEntries[0]}; \
  return &dispatchMap;                                                                                 \
  }

#define DISP_FUNCTION_ID(theClass, szExternalName, dispid, pfnMember, vtRetVal, vtsParams) \
  {L"" szExternalName,                                                                     \
   static_cast<LONG>(dispid),                                                              \
   vtsParams,                                                                              \
   static_cast<VARTYPE>(vtRetVal),                                                         \
   AfxDisp_Method,                                                                         \
   &platform_disp::Call<&theClass::pfnMember>,                                             \
   nullptr,                                                                                \
   0},
#define DISP_FUNCTION(theClass, szExternalName, pfnMember, vtRetVal, vtsParams) \
  DISP_FUNCTION_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnMember, vtRetVal, vtsParams)

#define DISP_PROPERTY_EX_ID(theClass, szExternalName, dispid, pfnGet, pfnSet, vtPropType) \
  {L"" szExternalName,                                                                    \
   static_cast<LONG>(dispid),                                                             \
   nullptr,                                                                               \
   static_cast<VARTYPE>(vtPropType),                                                      \
   AfxDisp_Property,                                                                      \
   &platform_disp::Call<&theClass::pfnGet>,                                               \
   &platform_disp::Call<&theClass::pfnSet>,                                               \
   0},
#define DISP_PROPERTY_EX(theClass, szExternalName, pfnGet, pfnSet, vtPropType) \
  DISP_PROPERTY_EX_ID(theClass, szExternalName, DISPID_UNKNOWN, pfnGet, pfnSet, vtPropType)

#define DISP_PROPERTY_ID(theClass, szExternalName, dispid, memberName, vtPropType) \
  {L"" szExternalName,                                                             \
   static_cast<LONG>(dispid),                                                      \
   nullptr,                                                                        \
   static_cast<VARTYPE>(vtPropType),                                               \
   AfxDisp_Property,                                                               \
   &platform_disp::GetMember<&theClass::memberName>,                               \
   &platform_disp::SetMember<&theClass::memberName>,                               \
   0},
#define DISP_PROPERTY(theClass, szExternalName, memberName, vtPropType) \
  DISP_PROPERTY_ID(theClass, szExternalName, DISPID_UNKNOWN, memberName, vtPropType)

#define DISP_PROPERTY_NOTIFY_ID(theClass, szExternalName, dispid, memberName, pfnAfterSet, vtPropType) \
  {L"" szExternalName,                                                                                 \
   static_cast<LONG>(dispid),                                                                          \
   nullptr,                                                                                            \
   static_cast<VARTYPE>(vtPropType),                                                                   \
   AfxDisp_Property,                                                                                   \
   &platform_disp::GetMember<&theClass::memberName>,                                                   \
   &platform_disp::SetMemberNotify<&theClass::memberName, &theClass::pfnAfterSet>,                     \
   0},
#define DISP_PROPERTY_NOTIFY(theClass, szExternalName, memberName, pfnAfterSet, vtPropType) \
  DISP_PROPERTY_NOTIFY_ID(theClass, szExternalName, DISPID_UNKNOWN, memberName, pfnAfterSet, vtPropType)

// The member a caller reaches through DISPID_VALUE (the object's "value").
#define DISP_DEFVALUE(theClass, szExternalName) \
  {L"" szExternalName, DISPID_VALUE, nullptr, VT_EMPTY, AfxDisp_DefValue, nullptr, nullptr, DISPID_UNKNOWN},
#define DISP_DEFVALUE_ID(theClass, dispid) \
  {nullptr, DISPID_VALUE, nullptr, VT_EMPTY, AfxDisp_DefValue, nullptr, nullptr, static_cast<LONG>(dispid)},
