#pragma once
// CKTPMarkupBool: a boxed BOOL. Its text is "True" or "False" in any case.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupBool : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupBool)

 public:
  // Any non-zero value is stored as TRUE.
  explicit CKTPMarkupBool(BOOL bValue = FALSE);

  // A new value (one reference).
  static CKTPMarkupBool* CreateValue(BOOL bValue);

  BOOL GetValue() const { return m_bValue; }
  operator BOOL() const { return m_bValue; }

  int GetHashCode() const override;
  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 private:
  BOOL m_bValue;
};

// New values (one reference each).
CKTPMarkupBool* KTPMarkupCreateTrueValue();
CKTPMarkupBool* KTPMarkupCreateFalseValue();
