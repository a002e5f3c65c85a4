#pragma once
// CKTPMarkupDouble: a boxed double. Its text is one markup number (no
// exponent; see KTPMarkupNumber.h), scaled to the context's DPI for
// properties with the DPI flags; a value that is not finite converts to
// nothing.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupDouble : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupDouble)

 public:
  explicit CKTPMarkupDouble(double dValue = 0.0);

  double GetValue() const { return m_dValue; }
  operator double() const { return m_dValue; }

  // Exactly the same value.
  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 private:
  double m_dValue;
};
