#pragma once
// What the value tests share: the value classes registered, properties with
// each DPI flag, and builders over contexts at a chosen DPI.

#include <windows.h>

#include <string>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupBuilderException.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupBool.h"
#include "toolkit/markup/values/KTPMarkupCollection.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorKey.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_values_test {

// Registers the value classes (idempotent) and, once, one property per
// flag set the converters read. 0 gives no property at all.
inline CKTPMarkupDependencyProperty* PropertyWithFlags(int nFlags) {
  static CKTPMarkupDependencyProperty* s_pNone = nullptr;
  static CKTPMarkupDependencyProperty* s_pMeasure = nullptr;
  static CKTPMarkupDependencyProperty* s_pHorz = nullptr;
  static CKTPMarkupDependencyProperty* s_pVert = nullptr;
  static CKTPMarkupDependencyProperty* s_pBoth = nullptr;
  if (s_pNone == nullptr) {
    CKTPMarkupBool::RegisterMarkupClass();
    CKTPMarkupInt::RegisterMarkupClass();
    CKTPMarkupDouble::RegisterMarkupClass();
    CKTPMarkupEnum::RegisterMarkupClass();
    CKTPMarkupColor::RegisterMarkupClass();
    CKTPMarkupColorKey::RegisterMarkupClass();
    CKTPMarkupCollection::RegisterMarkupClass();
    CKTPMarkupDoubleCollection::RegisterMarkupClass();
    CKTPMarkupType* pOwner = CKTPMarkupObject::GetClassType();
    CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
    s_pNone = CKTPMarkupDependencyProperty::Register(L"ValuesTestPlain", pInt, pOwner);
    s_pMeasure = CKTPMarkupDependencyProperty::Register(L"ValuesTestMeasure", pInt, pOwner,
                                                        new CKTPMarkupPropertyMetadata(nullptr, 0x04));
    s_pHorz = CKTPMarkupDependencyProperty::Register(L"ValuesTestWidth", pInt, pOwner,
                                                     new CKTPMarkupPropertyMetadata(nullptr, 0x44));
    s_pVert = CKTPMarkupDependencyProperty::Register(L"ValuesTestHeight", pInt, pOwner,
                                                     new CKTPMarkupPropertyMetadata(nullptr, 0x84));
    s_pBoth = CKTPMarkupDependencyProperty::Register(L"ValuesTestBoth", pInt, pOwner,
                                                     new CKTPMarkupPropertyMetadata(nullptr, 0xC0));
  }
  switch (nFlags) {
    case 0: return nullptr;
    case -1: return s_pNone;
    case 0x04: return s_pMeasure;
    case 0x40: return s_pHorz;
    case 0x80: return s_pVert;
    case 0xC0: return s_pBoth;
    default: return nullptr;
  }
}

// A builder whose context scales from 96 DPI to nDpi (on both axes, or
// nDpiX by nDpiY).
class TestBuilder {
 public:
  explicit TestBuilder(int nDpiX = 96, int nDpiY = 0) : m_pContext(new CKTPMarkupContext()) {
    m_pContext->EnableDpiScaling(TRUE, nullptr);
    m_pContext->GetDpi()->Init(nDpiX, nDpiY ? nDpiY : nDpiX, TRUE);
    m_pBuilder = new CKTPMarkupBuilder(m_pContext);
  }
  ~TestBuilder() {
    delete m_pBuilder;
    m_pContext->Release();
  }
  TestBuilder(const TestBuilder&) = delete;
  TestBuilder& operator=(const TestBuilder&) = delete;
  CKTPMarkupBuilder* Get() const { return m_pBuilder; }
  CKTPMarkupContext* Context() const { return m_pContext; }

 private:
  CKTPMarkupContext* m_pContext;
  CKTPMarkupBuilder* m_pBuilder = nullptr;
};

// A new string (one reference).
inline CKTPMarkupString* Text(LPCWSTR lpsz) { return CKTPMarkupString::CreateValue(lpsz); }

// The message of the load error fn raises; empty when it raises none.
template <class Fn>
std::wstring LoadErrorOf(Fn fn) {
  try {
    fn();
  } catch (CKTPMarkupBuilderException* pException) {
    CString strError;
    pException->GetErrorMessage(strError);
    pException->Delete();
    return std::wstring(static_cast<LPCWSTR>(strError));
  }
  return std::wstring();
}

}  // namespace markup_values_test
