#pragma once
// CKTPMarkupPathGeometry ("PathGeometry") and CKTPMarkupPathGeometryFigures
// ("Figures"): the structure markup may nest inside a Data element. They
// hold their children and carry no geometry: only a Data text makes points.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupPathGeometryFigures;

class CKTPMarkupPathGeometry : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupPathGeometry)

 public:
  CKTPMarkupPathGeometry() = default;

  // Borrowed; NULL when unset.
  CKTPMarkupPathGeometryFigures* GetFigures() const;
  // A Figures child becomes the Figures value; anything else is refused.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  static CKTPMarkupDependencyProperty* m_pFiguresProperty;
};

class CKTPMarkupPathGeometryFigures : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupPathGeometryFigures)

 public:
  CKTPMarkupPathGeometryFigures() = default;
};
