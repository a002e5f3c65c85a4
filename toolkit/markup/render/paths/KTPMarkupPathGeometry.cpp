/*
 * Registers the PathGeometry and Figures markup classes and lets a Figures child be stored as the
 * value of its PathGeometry parent. SetContentObject writes the property that GetFigures reads,
 * and both rely on RegisterProperties having created it.
 */
#include "toolkit/markup/render/paths/KTPMarkupPathGeometry.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupType.h"

// ---- CKTPMarkupPathGeometry ------------------------------------------------------

IMPLEMENT_MARKUPCLASS(L"PathGeometry", CKTPMarkupPathGeometry, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupPathGeometry::m_pFiguresProperty = nullptr;

void CKTPMarkupPathGeometry::RegisterProperties() {
  // Figures is registered first because its class type is passed to the property registration
  // below.
  CKTPMarkupPathGeometryFigures::RegisterMarkupClass();
  m_pFiguresProperty = CKTPMarkupDependencyProperty::Register(
      L"Figures", CKTPMarkupPathGeometryFigures::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure));
}

CKTPMarkupPathGeometryFigures* CKTPMarkupPathGeometry::GetFigures() const {
  // The cast checks the stored value's type before the static_cast relies on it.
  return static_cast<CKTPMarkupPathGeometryFigures*>(
      KTPMarkupDynamicCast(CKTPMarkupPathGeometryFigures::GetClassType(), GetValue(m_pFiguresProperty)));
}

void CKTPMarkupPathGeometry::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent && pContent->IsKindOfType(CKTPMarkupPathGeometryFigures::GetClassType())) {
    // The stored value gets a reference of its own, added before SetValue. NULL or content of
    // another type goes to the base class instead.
    pContent->AddRef();
    SetValue(m_pFiguresProperty, pContent);
    return;
  }
  CKTPMarkupObject::SetContentObject(pBuilder, pContent);
}

// ---- CKTPMarkupPathGeometryFigures -----------------------------------------------

IMPLEMENT_MARKUPCLASS(L"Figures", CKTPMarkupPathGeometryFigures, CKTPMarkupObject)

void CKTPMarkupPathGeometryFigures::RegisterProperties() {}
