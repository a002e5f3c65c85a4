#pragma once
// CKTPMarkupInt: a boxed int. Its text is read as _wtoi reads it (saturated
// to the int range), then scaled to the context's DPI for properties with
// the DPI flags. Scripts read and write the value as "__value__" (DISPID 0).

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupInt : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupInt)

 public:
  explicit CKTPMarkupInt(int nValue = 0);

  int GetValue() const { return m_nValue; }
  operator int() const { return m_nValue; }

  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 protected:
  DECLARE_DISPATCH_MAP()
  long GetDispatchValue() const { return m_nValue; }
  // A shared value (a default, a sealed style's) refuses the write.
  void SetDispatchValue(long nValue) {
    CheckWritable();
    m_nValue = nValue;
  }

 private:
  int m_nValue;
};
