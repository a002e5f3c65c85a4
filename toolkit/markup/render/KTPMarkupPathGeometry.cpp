/*
 * Registers two markup classes, "PathGeometry" and "Figures", both on the common markup object
 * base. Content set on a geometry is handled by that base alone.
 */
#include "toolkit/markup/render/KTPMarkupPathGeometry.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(L"PathGeometry", CKTPMarkupPathGeometry, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupPathGeometry::m_pFiguresProperty = nullptr;

void CKTPMarkupPathGeometry::RegisterProperties() {}

CKTPMarkupPathGeometryFigures* CKTPMarkupPathGeometry::GetFigures() const { return nullptr; }

void CKTPMarkupPathGeometry::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  // The base class is named because an unqualified call would come back to this method and recurse
  // without end.
  CKTPMarkupObject::SetContentObject(pBuilder, pContent);
}

IMPLEMENT_MARKUPCLASS(L"Figures", CKTPMarkupPathGeometryFigures, CKTPMarkupObject)

void CKTPMarkupPathGeometryFigures::RegisterProperties() {}
