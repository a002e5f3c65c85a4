/*
 * Holds a path as two parallel arrays, points and type bytes, together with a whole-pixel bounding
 * box. Markup text becomes such an object through the path builder, while a geometry given as
 * content is stored as a property value instead. Stretching scales a copy by the box, so the box
 * has to be recomputed whenever points change.
 */
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"

#include <cmath>
#include <cstring>

#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"
#include "toolkit/markup/render/paths/KTPMarkupPathGeometry.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"

namespace {
// A whole-pixel bound of a float coordinate, saturated to the int range (a
// point far outside it would otherwise make the bounds undefined).
LONG SaturatedBound(double d) {
  // The range tests come before the cast because converting an out-of-range double to an integer
  // is undefined.
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<LONG>(d);
}
}  // namespace

IMPLEMENT_MARKUPCLASS(L"Data", CKTPMarkupPathData, CKTPMarkupObject)

CKTPMarkupDependencyProperty* CKTPMarkupPathData::m_pPathGeometryProperty = nullptr;

void CKTPMarkupPathData::RegisterProperties() {
  // Registered first because its class type is the value type of the property below.
  CKTPMarkupPathGeometry::RegisterMarkupClass();
  m_pPathGeometryProperty = CKTPMarkupDependencyProperty::Register(
      L"PathGeometry", CKTPMarkupPathGeometry::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure));
}

CKTPMarkupPathData::CKTPMarkupPathData() = default;

CKTPMarkupPathData::CKTPMarkupPathData(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount) {
  // Both arrays are copied, so the caller keeps its own. A missing array or a count below 1 copies
  // nothing.
  if (nCount > 0 && pPoints && pTypes) {
    m_pPoints = new MARKUP_POINTF[nCount];
    m_pTypes = new BYTE[nCount];
    std::memcpy(m_pPoints, pPoints, sizeof(MARKUP_POINTF) * nCount);
    std::memcpy(m_pTypes, pTypes, nCount);
    m_nCount = nCount;
  }
  UpdateBounds();
}

CKTPMarkupPathData::~CKTPMarkupPathData() {
  delete[] m_pPoints;
  delete[] m_pTypes;
}

void CKTPMarkupPathData::UpdateBounds() {
  m_rcBounds = RECT{};
  if (m_nCount < 1) return;
  // The box starts inside out so that the first ordinary point sets all four sides: (2.3, 5.7)
  // gives left 2, top 5, right 3, bottom 6. The four tests are independent because one point may
  // move opposite sides.
  RECT rc = {0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, -0x7FFFFFFF};
  for (int i = 0; i < m_nCount; ++i) {
    const float x = m_pPoints[i].x;
    const float y = m_pPoints[i].y;
    // Compared as doubles: an int bound converted to float may round past
    // the coordinate.
    if (x > static_cast<double>(rc.right)) rc.right = SaturatedBound(std::ceil(x));
    if (y > static_cast<double>(rc.bottom)) rc.bottom = SaturatedBound(std::ceil(y));
    if (x < static_cast<double>(rc.left)) rc.left = SaturatedBound(std::floor(x));
    if (y < static_cast<double>(rc.top)) rc.top = SaturatedBound(std::floor(y));
  }
  m_rcBounds = rc;
}

CKTPMarkupPathData* CKTPMarkupPathData::CreateStretched(int cx, int cy) const {
  auto* pCopy = new CKTPMarkupPathData(m_pPoints, m_pTypes, m_nCount);
  const RECT& rc = m_rcBounds;
  // A box without width or height would divide by zero below, so a level line at y = 5, for
  // example, comes back as an unscaled copy on both axes.
  if (m_nCount < 1 || rc.right == rc.left || rc.bottom == rc.top) return pCopy;
  // In doubles: the bounds may span more than the int range, and the
  // products more than a float keeps exactly.
  const double dWidth = static_cast<double>(rc.right) - rc.left;
  const double dHeight = static_cast<double>(rc.bottom) - rc.top;
  for (int i = 0; i < m_nCount; ++i) {
    // Moves the box's corner to the origin, then scales: with bounds 10 to 30 and cx 100, x = 15
    // becomes 5 * 100 / 20 = 25.
    pCopy->m_pPoints[i].x = static_cast<float>((m_pPoints[i].x - static_cast<double>(rc.left)) * cx / dWidth);
    pCopy->m_pPoints[i].y = static_cast<float>((m_pPoints[i].y - static_cast<double>(rc.top)) * cy / dHeight);
  }
  // The constructor measured the unscaled points, so the copy's box is stale until this call.
  pCopy->UpdateBounds();
  return pCopy;
}

CKTPMarkupPathGeometry* CKTPMarkupPathData::GetPathGeometry() const {
  return static_cast<CKTPMarkupPathGeometry*>(
      KTPMarkupDynamicCast(CKTPMarkupPathGeometry::GetClassType(), GetValue(m_pPathGeometryProperty)));
}

CKTPMarkupObject* CKTPMarkupPathData::ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (!pText) return nullptr;
  CKTPMarkupPathDataBuilder builder;
  builder.Parse(pBuilder, pText->GetBuffer(), pText->GetLength());
  return builder.CreatePathData();
}

void CKTPMarkupPathData::SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) {
  if (pContent && pContent->IsKindOfType(CKTPMarkupPathGeometry::GetClassType())) {
    // The property gets a reference of its own; the caller's stays with the caller.
    pContent->AddRef();
    SetValue(m_pPathGeometryProperty, pContent);
    return;
  }
  CKTPMarkupObject::SetContentObject(pBuilder, pContent);
}
