#pragma once
// CKTPMarkupDoubleCollection ("DoubleCollection"): a list of floats, written
// as numbers separated by blanks or commas ("1 2,3 , 4"). Scripts see Count
// (1), Item (0), Add (2), Clear (4) and RemoveAt (5); a bad index reaches
// them as an automation error (E_INVALIDARG) and never unwinds further.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupDoubleCollection : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupDoubleCollection)

 public:
  CKTPMarkupDoubleCollection();

  int GetCount() const { return static_cast<int>(m_arrValues.GetSize()); }
  // Raises the platform's invalid-argument error outside 0..count-1.
  float GetAt(int nIndex) const;
  void Add(float fValue) { m_arrValues.Add(fValue); }
  const float* GetData() const { return m_arrValues.GetData(); }

  // The empty text gives an empty list; any malformed or non-finite number
  // gives NULL. Numbers are not scaled to the DPI.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // Automation.
  long OleGetCount();
  double OleGetItem(long nIndex);
  void OleAdd(double dValue);
  void OleClear();
  void OleRemoveAt(long nIndex);

  CArray<float, float> m_arrValues;
};
