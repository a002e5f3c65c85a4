/*
 * Registers path data with the markup class system under the name "Data" and frees the two arrays,
 * points and types, that an instance owns. Content set on it goes straight on to the base class.
 */
#include "toolkit/markup/render/KTPMarkupPathData.h"

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/KTPMarkupPathGeometry.h"

IMPLEMENT_MARKUPCLASS(L"Data", CKTPMarkupPathData, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupPathData::m_pPathGeometryProperty = nullptr;

void CKTPMarkupPathData::RegisterProperties() {}

CKTPMarkupPathData::CKTPMarkupPathData() = default;

CKTPMarkupPathData::CKTPMarkupPathData(const MARKUP_POINTF*, const BYTE*, int) {}

CKTPMarkupPathData::~CKTPMarkupPathData() {
  // Each array must come from new[] or be NULL, on which delete[] does nothing. Two instances must
  // not share one, or it would be freed twice.
  delete[] m_pPoints;
  delete[] m_pTypes;
}

// Each call makes a separate object, so this one stays as it was.
CKTPMarkupPathData* CKTPMarkupPathData::CreateStretched(int, int) const { return new CKTPMarkupPathData(); }

CKTPMarkupPathGeometry* CKTPMarkupPathData::GetPathGeometry() const { return nullptr; }

CKTPMarkupObject* CKTPMarkupPathData::ConvertFrom(CKTPMarkupBuilder*, CKTPMarkupObject*) const { return nullptr; }

void CKTPMarkupPathData::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  CKTPMarkupObject::SetContentObject(pBuilder, pContent);
}

void CKTPMarkupPathData::UpdateBounds() {}
