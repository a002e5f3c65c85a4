/*
 * Implements a VARIANT that manages its own contents, on top of the system's VariantInit,
 * VariantCopy and VariantClear. Constructors initialise the raw VARIANT first, since the later
 * steps free or replace whatever it seems to hold. Assignments drop the old value before storing
 * the new one, and moves, Attach and Detach transfer the bits and reset the source so that one
 * owner remains. Failed system calls become a COleException through check.
 */
#include "platform/ole/OleVariant.h"

#include <cstring>
#include <cwchar>

#include "platform/ole/OleException.h"

namespace {
void check(HRESULT hr) {
  if (FAILED(hr)) AfxThrowOleException(hr);
}

// Replaces v with a new BSTR of nLength characters, or VT_NULL for a null text. v must already be
// initialised, because it is cleared first.
void setString(VARIANT* v, LPCWSTR text, UINT nLength) {
  ::VariantClear(v);
  if (text == nullptr) {
    v->vt = VT_NULL;
    return;
  }
  BSTR copy = ::SysAllocStringLen(text, nLength);
  // The type is set after this test, so a failed allocation leaves v as a valid VT_EMPTY.
  if (copy == nullptr) AfxThrowOleException(E_OUTOFMEMORY);
  v->vt = VT_BSTR;
  v->bstrVal = copy;
}
}  // namespace

COleVariant::COleVariant(const VARIANT& varSrc) {
  ::VariantInit(this);
  check(::VariantCopy(this, const_cast<VARIANT*>(&varSrc)));
}

COleVariant::COleVariant(const VARIANT* pSrc) {
  ::VariantInit(this);
  // A null pointer gives VT_EMPTY, unlike a null string, which gives VT_NULL.
  if (pSrc != nullptr) check(::VariantCopy(this, const_cast<VARIANT*>(pSrc)));
}

COleVariant::COleVariant(const COleVariant& varSrc) {
  ::VariantInit(this);
  check(::VariantCopy(this, const_cast<VARIANT*>(static_cast<const VARIANT*>(&varSrc))));
}

COleVariant::COleVariant(COleVariant&& varSrc) noexcept {
  // A plain copy of the bits moves ownership without allocating, which is what allows noexcept.
  // Until varSrc is reset, both objects refer to the same contents.
  std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
  ::VariantInit(&varSrc);
}

COleVariant::COleVariant(LPCWSTR lpszSrc) {
  ::VariantInit(this);
  *this = lpszSrc;
}

COleVariant::COleVariant(const CString& strSrc) {
  ::VariantInit(this);
  *this = strSrc;
}

COleVariant::COleVariant(BYTE nSrc) {
  ::VariantInit(this);
  vt = VT_UI1;
  bVal = nSrc;
}

COleVariant::COleVariant(short nSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  // Any type other than VT_BOOL is stored as VT_I2. With VT_BOOL, 5 becomes VARIANT_TRUE, -1.
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = nSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else {
    vt = VT_I2;
    iVal = nSrc;
  }
}

COleVariant::COleVariant(long lSrc, VARTYPE vtSrc) {
  ::VariantInit(this);
  // Types other than VT_BOOL and VT_ERROR end up as VT_I4.
  if (vtSrc == VT_BOOL) {
    vt = VT_BOOL;
    boolVal = lSrc ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (vtSrc == VT_ERROR) {
    vt = VT_ERROR;
    scode = lSrc;
  } else {
    vt = VT_I4;
    lVal = lSrc;
  }
}

COleVariant::COleVariant(float fltSrc) {
  ::VariantInit(this);
  vt = VT_R4;
  fltVal = fltSrc;
}

COleVariant::COleVariant(double dblSrc) {
  ::VariantInit(this);
  vt = VT_R8;
  dblVal = dblSrc;
}

COleVariant::COleVariant(const COleDateTime& dateSrc) {
  ::VariantInit(this);
  *this = dateSrc;
}

COleVariant& COleVariant::operator=(const VARIANT& varSrc) {
  if (&varSrc != this) check(::VariantCopy(this, const_cast<VARIANT*>(&varSrc)));
  return *this;
}

// The cast picks the VARIANT overload; without it this operator would call itself.
COleVariant& COleVariant::operator=(const COleVariant& varSrc) { return *this = static_cast<const VARIANT&>(varSrc); }

COleVariant& COleVariant::operator=(COleVariant&& varSrc) noexcept {
  // Moving an object onto itself would otherwise clear the value and then copy the empty remains.
  if (&varSrc != this) {
    ::VariantClear(this);
    std::memcpy(static_cast<VARIANT*>(this), static_cast<VARIANT*>(&varSrc), sizeof(VARIANT));
    ::VariantInit(&varSrc);
  }
  return *this;
}

COleVariant& COleVariant::operator=(LPCWSTR lpszSrc) {
  // wcslen stops at the first null character, whereas the CString overload passes the stored
  // length and keeps embedded nulls.
  setString(this, lpszSrc, lpszSrc != nullptr ? static_cast<UINT>(std::wcslen(lpszSrc)) : 0);
  return *this;
}

COleVariant& COleVariant::operator=(const CString& strSrc) {
  setString(this, strSrc.GetString(), static_cast<UINT>(strSrc.GetLength()));
  return *this;
}

COleVariant& COleVariant::operator=(short nSrc) {
  ::VariantClear(this);
  vt = VT_I2;
  iVal = nSrc;
  return *this;
}

COleVariant& COleVariant::operator=(long lSrc) {
  ::VariantClear(this);
  vt = VT_I4;
  lVal = lSrc;
  return *this;
}

COleVariant& COleVariant::operator=(float fltSrc) {
  ::VariantClear(this);
  vt = VT_R4;
  fltVal = fltSrc;
  return *this;
}

COleVariant& COleVariant::operator=(double dblSrc) {
  ::VariantClear(this);
  vt = VT_R8;
  dblVal = dblSrc;
  return *this;
}

COleVariant& COleVariant::operator=(const COleDateTime& dateSrc) {
  ::VariantClear(this);
  vt = VT_DATE;
  date = dateSrc.m_dt;
  return *this;
}

// No conversion takes place: a VT_I2 of 5 differs from a VT_I4 of 5. Types without a case, arrays
// among them, compare unequal unless both sides are the same object.
bool COleVariant::operator==(const VARIANT& varSrc) const {
  if (&varSrc == this) return true;
  if (vt != varSrc.vt) return false;
  // By-reference values are equal when they point to the same address, whatever is stored there.
  if (vt & VT_BYREF) return byref == varSrc.byref;
  switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
      return true;
    case VT_BOOL:
      // Any nonzero value counts as true, so 1 equals -1.
      return (boolVal != VARIANT_FALSE) == (varSrc.boolVal != VARIANT_FALSE);
    case VT_UI1:
    case VT_I1:
      return bVal == varSrc.bVal;
    // Signed and unsigned members share the same bits in the union, so one comparison serves both
    // types.
    case VT_I2:
    case VT_UI2:
      return iVal == varSrc.iVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
      return lVal == varSrc.lVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY:
      return llVal == varSrc.llVal;
    case VT_R4:
      return fltVal == varSrc.fltVal;
    case VT_R8:
    case VT_DATE:
      return dblVal == varSrc.dblVal;
    case VT_BSTR: {
      // A null BSTR has length 0 and so equals an empty one; memcmp is then skipped and never sees
      // the null pointer.
      const UINT n = ::SysStringByteLen(bstrVal);
      return n == ::SysStringByteLen(varSrc.bstrVal) && (n == 0 || std::memcmp(bstrVal, varSrc.bstrVal, n) == 0);
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return punkVal == varSrc.punkVal;
    default:
      return false;
  }
}

void COleVariant::ChangeType(VARTYPE vartype, LPVARIANT pSrc) {
  if (pSrc == nullptr) pSrc = this;
  // The value already has the wanted type, so there is nothing to convert.
  if (pSrc == this && vt == vartype) return;
  check(::VariantChangeType(this, pSrc, 0, vartype));
}

void COleVariant::Attach(VARIANT& varSrc) {
  ::VariantClear(this);
  std::memcpy(static_cast<VARIANT*>(this), &varSrc, sizeof(VARIANT));
  ::VariantInit(&varSrc);
}

VARIANT COleVariant::Detach() {
  VARIANT result;
  // The caller receives the only owning copy and must call VariantClear on it.
  std::memcpy(&result, static_cast<VARIANT*>(this), sizeof(VARIANT));
  ::VariantInit(this);
  return result;
}
