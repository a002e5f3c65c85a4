#pragma once
// CKTPMarkupEnum: a boxed enumerator of a property's enumeration. It has no
// text of its own: enumeration properties convert their text through their
// string converter (KTPMarkupConverters.h).

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupEnum : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupEnum)

 public:
  explicit CKTPMarkupEnum(int nValue = 0);

  // A new value (one reference).
  static CKTPMarkupEnum* CreateValue(int nValue);

  int GetValue() const { return m_nValue; }
  operator int() const { return m_nValue; }

  BOOL IsEqual(const CKTPMarkupObject* pObject) const override;

 private:
  int m_nValue;
};
