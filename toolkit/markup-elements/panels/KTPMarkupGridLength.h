#pragma once
// CKTPMarkupGridLength: the value of a grid column's "Width" and a row's
// "Height": "Auto" (size to content), a star weight ("*" alone or after a
// number: share what is left) or a number of pixels.
//
// Written numbers are markup lengths at 96 DPI and are scaled with the
// context's horizontal factor for columns and rows alike; a lone "*" is a
// weight of 1 and is not scaled. Text is untrusted: anything that is not one
// of the three forms, and a number that is not finite (also once scaled),
// converts to no value. Negative numbers are taken as written; the grid's
// layout copes with them.
//
// Two lengths are equal only when they are the same object, so storing a
// new length always counts as a change.

#include "toolkit/markup/model/KTPMarkupObject.h"

// The units of a grid length.
enum : int {
  ktpMarkupGridUnitAuto = 0,
  ktpMarkupGridUnitPixel = 1,
  ktpMarkupGridUnitStar = 2,
};

class CKTPMarkupGridLength : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupGridLength)

 public:
  explicit CKTPMarkupGridLength(double dValue = 0.0, int nUnit = ktpMarkupGridUnitPixel)
      : m_dValue(dValue), m_nUnit(nUnit) {}

  double GetValue() const { return m_dValue; }
  int GetUnit() const { return m_nUnit; }

  // A new length from a CKTPMarkupString, or NULL.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 private:
  double m_dValue;
  int m_nUnit;
};

// The same conversion as a string converter (property metadata), for a
// property whose value is a grid length.
CKTPMarkupObject* KTPMarkupConvertGridLength(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                             CKTPMarkupDependencyProperty* pProperty);
