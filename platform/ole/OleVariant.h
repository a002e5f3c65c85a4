#pragma once
// COleVariant: a VARIANT that owns its contents.
//
// It is a VARIANT (pass it wherever one is expected) that clears itself when
// destroyed or reassigned and copies deeply. Failures (out of memory, a
// conversion that cannot be made) throw COleException.

#include <windows.h>
#include <oaidl.h>

#include "platform/ole/OleDateTime.h"
#include "platform/string/String.h"

class COleVariant : public tagVARIANT {
 public:
  COleVariant() { ::VariantInit(this); }
  COleVariant(const VARIANT& varSrc);
  COleVariant(const VARIANT* pSrc);
  COleVariant(const COleVariant& varSrc);
  COleVariant(COleVariant&& varSrc) noexcept;
  COleVariant(LPCWSTR lpszSrc);  // VT_BSTR; a null pointer gives VT_NULL
  COleVariant(const CString& strSrc);
  COleVariant(BYTE nSrc);
  // VT_I2 or VT_BOOL.
  COleVariant(short nSrc, VARTYPE vtSrc = VT_I2);
  // VT_I4, VT_ERROR or VT_BOOL.
  COleVariant(long lSrc, VARTYPE vtSrc = VT_I4);
  COleVariant(float fltSrc);
  COleVariant(double dblSrc);
  COleVariant(const COleDateTime& dateSrc);
  ~COleVariant() { ::VariantClear(this); }

  COleVariant& operator=(const VARIANT& varSrc);
  COleVariant& operator=(const COleVariant& varSrc);
  COleVariant& operator=(COleVariant&& varSrc) noexcept;
  COleVariant& operator=(LPCWSTR lpszSrc);
  COleVariant& operator=(const CString& strSrc);
  COleVariant& operator=(short nSrc);
  COleVariant& operator=(long lSrc);
  COleVariant& operator=(float fltSrc);
  COleVariant& operator=(double dblSrc);
  COleVariant& operator=(const COleDateTime& dateSrc);

  // Same type and equal value (strings compared exactly, interfaces by pointer).
  bool operator==(const VARIANT& varSrc) const;
  bool operator!=(const VARIANT& varSrc) const { return !(*this == varSrc); }

  void Clear() { ::VariantClear(this); }
  // Converts pSrc (or this value) to vartype in place.
  void ChangeType(VARTYPE vartype, LPVARIANT pSrc = nullptr);
  // Takes over varSrc's contents and leaves it VT_EMPTY.
  void Attach(VARIANT& varSrc);
  // Hands over the contents and becomes VT_EMPTY.
  VARIANT Detach();

  operator LPVARIANT() { return this; }
  operator const VARIANT*() const { return this; }
};
