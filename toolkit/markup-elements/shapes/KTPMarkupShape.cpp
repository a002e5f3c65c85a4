/*
 * Provides what the concrete shapes share: the fill, stroke, stretch and smoothing properties,
 * their keyword converters, and helpers for measuring and drawing. Markup text passes through a
 * converter into an enum value, is stored as a property, and is read back through typed getters
 * that supply a default. GetStrokeStyle gathers the stroke values for one draw call, and the
 * measure helpers turn a natural size into the requested one. CKTPMarkupSmoothingScope wraps a
 * shape's drawing so that its smoothing mode does not leak into whatever is drawn next.
 */
#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

#include <algorithm>

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/render/drawing/KTPMarkupDrawingContext.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/values/KTPMarkupConverters.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupEnum.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(L"Shape", CKTPMarkupShape, CKTPMarkupFrameworkElement)

CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeMiterLimitProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pFillProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeThicknessProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStretchProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeDashArrayProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeStartLineCapProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeEndLineCapProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pStrokeLineJoinProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupShape::m_pSmoothingModeProperty = nullptr;

// The ids here stay in the 500 range because derived shapes number their own properties from 600.
// A new shared property must not take an id that a derived map uses.
BEGIN_DISPATCH_MAP(CKTPMarkupShape, CKTPMarkupFrameworkElement)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "Fill", 500, GetFillForDispatch, SetFillForDispatch, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "Stroke", 501, GetStrokeForDispatch, SetStrokeForDispatch, VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "StrokeThickness", 502, GetStrokeThicknessForDispatch,
                      SetStrokeThicknessForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "StrokeStartLineCap", 503, GetStrokeStartLineCapForDispatch,
                      SetStrokeStartLineCapForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "StrokeEndLineCap", 504, GetStrokeEndLineCapForDispatch,
                      SetStrokeEndLineCapForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "StrokeLineJoin", 505, GetStrokeLineJoinForDispatch,
                      SetStrokeLineJoinForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupShape, "StrokeDashArray", 506, GetStrokeDashArrayForDispatch,
                      SetStrokeDashArrayForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// The largest int as an available size means that the axis has no limit, so it can't be used as a
// size to stretch to.
constexpr int kUnbounded = 0x7FFFFFFF;

// The one keyword a text of its length can be, with its value.
struct CLengthKeyword {
  // Has to equal the character count of the keyword, because the lengths are compared first and a
  // wrong count would make the keyword unreachable.
  int nLength;
  LPCWSTR lpszKeyword;
  int nValue;
};

// Returns the enum value of the keyword that matches the text, ignoring case, or null when the
// object is not a string or no keyword fits. Set bByLength only for a table in which no two
// keywords have the same length, since the search then ends at the first entry of equal length.
CKTPMarkupObject* ConvertByTable(CKTPMarkupObject* pObject, const CLengthKeyword* pTable, int nCount,
                                 BOOL bByLength) {
  const CKTPMarkupString* pText = KTPMarkupAsString(pObject);
  if (pText == nullptr) return nullptr;
  for (int i = 0; i < nCount; ++i) {
    // Comparing lengths first skips the string comparison for entries that can't match.
    if (pText->GetLength() != pTable[i].nLength) continue;
    if (::_wcsicmp(pText->GetBuffer(), pTable[i].lpszKeyword) == 0) return CKTPMarkupEnum::CreateValue(pTable[i].nValue);
    // Each length has one candidate: a text that is not it is nothing.
    if (bByLength) return nullptr;
  }
  return nullptr;
}
}  // namespace

CKTPMarkupObject* KTPMarkupConvertLineCap(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty*) {
  // The lengths 4, 6, 5 and 8 all differ, so one comparison settles the matter: "round" has 5
  // characters, meets only "Round" and gives 2. Another keyword of one of these lengths would
  // require passing FALSE.
  static const CLengthKeyword table[] = {{4, L"Flat", 0}, {6, L"Square", 1}, {5, L"Round", 2}, {8, L"Triangle", 3}};
  return ConvertByTable(pObject, table, _countof(table), TRUE);
}

CKTPMarkupObject* KTPMarkupConvertLineJoin(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                           CKTPMarkupDependencyProperty*) {
  // All three keywords have 5 characters, so the search must go on after a mismatch. With TRUE,
  // "Round" would be compared with "Miter" and rejected.
  static const CLengthKeyword table[] = {{5, L"Miter", 0}, {5, L"Bevel", 1}, {5, L"Round", 2}};
  return ConvertByTable(pObject, table, _countof(table), FALSE);
}

CKTPMarkupObject* KTPMarkupConvertSmoothingMode(CKTPMarkupBuilder*, CKTPMarkupObject* pObject,
                                                CKTPMarkupDependencyProperty*) {
  // "HighSpeed" and "AntiAlias" both have 9 characters, so the search can't stop at the first
  // entry of the right length.
  static const CLengthKeyword table[] = {
      {7, L"Default", 0}, {4, L"None", 1}, {9, L"HighSpeed", 2}, {11, L"HighQuality", 3}, {9, L"AntiAlias", 4}};
  return ConvertByTable(pObject, table, _countof(table), FALSE);
}

void CKTPMarkupShape::RegisterProperties() {
  // The brush and double collection classes are registered before their class types are used as
  // property types below.
  CKTPMarkupBrush::RegisterMarkupClass();
  CKTPMarkupDoubleCollection::RegisterMarkupClass();
  CKTPMarkupType* pOwner = CKTPMarkupShape::GetClassType();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  CKTPMarkupType* pEnum = CKTPMarkupEnum::GetClassType();
  m_pStrokeMiterLimitProperty = Property::Register(L"StrokeMiterLimit", CKTPMarkupDouble::GetClassType(), pOwner,
                                                   new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pFillProperty =
      Property::Register(L"Fill", CKTPMarkupBrush::GetClassType(), pOwner, new Metadata(nullptr, ktpMarkupAffectsRender));
  m_pStrokeProperty = Property::Register(L"Stroke", CKTPMarkupBrush::GetClassType(), pOwner,
                                         new Metadata(nullptr, ktpMarkupAffectsRender));
  // No default object is given here; GetStrokeThickness supplies 1 for an unset value. A thickness
  // is a single number for both axes, and it scales with the horizontal DPI.
  m_pStrokeThicknessProperty =
      Property::Register(L"StrokeThickness", CKTPMarkupInt::GetClassType(), pOwner,
                         new Metadata(nullptr, ktpMarkupAffectsRender | ktpMarkupHorzDpiSensible));
  // The enum properties carry a default value and a converter, which is what lets markup set them
  // by keyword. The start and end caps further down share one converter and so accept the same
  // words.
  m_pStretchProperty =
      Property::Register(L"Stretch", pEnum, pOwner,
                         new Metadata(CKTPMarkupEnum::CreateValue(0), &KTPMarkupConvertStretch, ktpMarkupAffectsRender));
  m_pStrokeDashArrayProperty = Property::Register(L"StrokeDashArray", CKTPMarkupDoubleCollection::GetClassType(),
                                                  pOwner, new Metadata(nullptr, ktpMarkupAffectsMeasure));
  m_pStrokeStartLineCapProperty =
      Property::Register(L"StrokeStartLineCap", pEnum, pOwner,
                         new Metadata(CKTPMarkupEnum::CreateValue(0), &KTPMarkupConvertLineCap, ktpMarkupAffectsRender));
  m_pStrokeEndLineCapProperty =
      Property::Register(L"StrokeEndLineCap", pEnum, pOwner,
                         new Metadata(CKTPMarkupEnum::CreateValue(0), &KTPMarkupConvertLineCap, ktpMarkupAffectsRender));
  m_pStrokeLineJoinProperty =
      Property::Register(L"StrokeLineJoin", pEnum, pOwner,
                         new Metadata(CKTPMarkupEnum::CreateValue(0), &KTPMarkupConvertLineJoin, ktpMarkupAffectsRender));
  m_pSmoothingModeProperty = Property::Register(
      L"SmoothingMode", pEnum, pOwner,
      new Metadata(CKTPMarkupEnum::CreateValue(0), &KTPMarkupConvertSmoothingMode, ktpMarkupAffectsRender));
}

// ---- values --------------------------------------------------------------------------

CKTPMarkupBrush* CKTPMarkupShape::GetFill() const {
  // The cast checks the type of the stored value, so callers can treat the result as a brush and
  // need only test for null. The drawing code uses the pointer without releasing it.
  return static_cast<CKTPMarkupBrush*>(KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pFillProperty)));
}

CKTPMarkupBrush* CKTPMarkupShape::GetStroke() const {
  return static_cast<CKTPMarkupBrush*>(
      KTPMarkupDynamicCast(CKTPMarkupBrush::GetClassType(), GetValue(m_pStrokeProperty)));
}

CKTPMarkupDoubleCollection* CKTPMarkupShape::GetStrokeDashArray() const {
  return static_cast<CKTPMarkupDoubleCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupDoubleCollection::GetClassType(), GetValue(m_pStrokeDashArrayProperty)));
}

// Serves integer and enum properties alike, which lets the getters below share it. A value of
// neither kind yields nDefault, so each caller decides what unset means: 0 for a line coordinate,
// 1 for the stroke thickness.
int CKTPMarkupShape::GetIntValue(CKTPMarkupDependencyProperty* pProperty, int nDefault) const {
  CKTPMarkupObject* pValue = GetValue(pProperty);
  if (auto* pInt = static_cast<CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue)))
    return pInt->GetValue();
  if (auto* pEnum = static_cast<CKTPMarkupEnum*>(KTPMarkupDynamicCast(CKTPMarkupEnum::GetClassType(), pValue)))
    return pEnum->GetValue();
  return nDefault;
}

void CKTPMarkupShape::SetIntValue(CKTPMarkupDependencyProperty* pProperty, int nValue) {
  // The new object is handed to SetValue and not released here.
  SetValue(pProperty, new CKTPMarkupInt(nValue));
}

void CKTPMarkupShape::SetEnumValue(CKTPMarkupDependencyProperty* pProperty, int nValue) {
  // Stores an enum object rather than an integer one, matching the type the property was
  // registered with; the number is not checked against the keyword tables.
  SetValue(pProperty, CKTPMarkupEnum::CreateValue(nValue));
}

// With the default of 1, setting a Stroke brush alone is enough to make an outline appear. A
// negative value is returned as it is, so callers have to guard against it.
int CKTPMarkupShape::GetStrokeThickness() const { return GetIntValue(m_pStrokeThicknessProperty, 1); }
int CKTPMarkupShape::GetStretch() const { return GetIntValue(m_pStretchProperty, ktpMarkupStretchNone); }
int CKTPMarkupShape::GetSmoothingMode() const { return GetIntValue(m_pSmoothingModeProperty, 0); }
// The default 0 corresponds to "Flat" in the cap table, and for the line join to "Miter".
int CKTPMarkupShape::GetStrokeStartLineCap() const { return GetIntValue(m_pStrokeStartLineCapProperty, 0); }
int CKTPMarkupShape::GetStrokeEndLineCap() const { return GetIntValue(m_pStrokeEndLineCapProperty, 0); }
int CKTPMarkupShape::GetStrokeLineJoin() const { return GetIntValue(m_pStrokeLineJoinProperty, 0); }

// Fills in the stroke for one draw call. The brush and dash array are the property values
// themselves, not copies, so the style should be used only while those values stay set.
void CKTPMarkupShape::GetStrokeStyle(CKTPMarkupStrokeStyle* pStroke) const {
  if (pStroke == nullptr) return;
  pStroke->pBrush = GetStroke();
  // Without a brush the thickness is forced to 0, overriding the default of 1, so a caller can
  // tell from the thickness alone that there is no stroke.
  pStroke->nThickness = pStroke->pBrush ? GetStrokeThickness() : 0;
  pStroke->pDashArray = GetStrokeDashArray();
  pStroke->nStartLineCap = GetStrokeStartLineCap();
  pStroke->nEndLineCap = GetStrokeEndLineCap();
  pStroke->nLineJoin = GetStrokeLineJoin();
}

// ---- layout helpers ------------------------------------------------------------------

SIZE CKTPMarkupShape::ApplyStretchToMeasure(SIZE sz, int cxAvailable, int cyAvailable) const {
  // Without Stretch the natural size stands, even where it is larger than the available one.
  if (!IsStretched()) return sz;
  // Each axis is replaced only if it is bounded: a natural size of 40 by 30 with 200 available
  // across and no limit down becomes 200 by 30.
  if (cxAvailable != kUnbounded) sz.cx = cxAvailable;
  if (cyAvailable != kUnbounded) sz.cy = cyAvailable;
  return sz;
}

// Gives the room from the origin to the far edge, or the full extent if that is larger. Bounds
// from 10 to 30 give max(30, 20) = 30, which keeps the offset from the origin; bounds from -20 to
// 30 give max(30, 50) = 50.
SIZE CKTPMarkupShape::MeasureBounds(const RECT& rcBounds, int cxAvailable, int cyAvailable) const {
  // Bounds near both ends of the int range would overflow the extent.
  const LONGLONG cx = std::max<LONGLONG>(rcBounds.right, static_cast<LONGLONG>(rcBounds.right) - rcBounds.left);
  const LONGLONG cy = std::max<LONGLONG>(rcBounds.bottom, static_cast<LONGLONG>(rcBounds.bottom) - rcBounds.top);
  // The extents are clamped back into the int range before stretching, which may then replace
  // them.
  return ApplyStretchToMeasure(SIZE{KTPMarkupSaturateInt(cx), KTPMarkupSaturateInt(cy)}, cxAvailable, cyAvailable);
}

// ---- automation ----------------------------------------------------------------------

LPDISPATCH CKTPMarkupShape::GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty) {
  CKTPMarkupObject* pValue = GetValue(pProperty);
  // An unset property reaches the script as a null object instead of an error.
  return pValue ? pValue->GetIDispatch(TRUE) : nullptr;
}

void CKTPMarkupShape::SetFillForDispatch(LPDISPATCH p) {
  // The cast is made against the brush class, the same type that GetFill looks for when it reads
  // the value back.
  SetValue(m_pFillProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupShape::SetStrokeForDispatch(LPDISPATCH p) {
  SetValue(m_pStrokeProperty, KTPMarkupDispatchCast(CKTPMarkupBrush::GetClassType(), p, TRUE));
}

void CKTPMarkupShape::SetStrokeDashArrayForDispatch(LPDISPATCH p) {
  // Unlike the two brush setters, this one asks for a double collection, the type this property
  // was registered with.
  SetValue(m_pStrokeDashArrayProperty, KTPMarkupDispatchCast(CKTPMarkupDoubleCollection::GetClassType(), p, TRUE));
}

// ---- CKTPMarkupSmoothingScope --------------------------------------------------------

CKTPMarkupSmoothingScope::CKTPMarkupSmoothingScope(CKTPMarkupDrawingContext* pDC, int nMode)
    : m_pDC(pDC), m_nPrevious(pDC->SetSmoothingMode(nMode)) {}

// Puts back the mode that the constructor replaced, on every way out of the drawing method. Nested
// scopes unwind in reverse order, so each restores the mode it found. The drawing context is used
// here without a null check and must outlive the scope.
CKTPMarkupSmoothingScope::~CKTPMarkupSmoothingScope() { m_pDC->SetSmoothingMode(m_nPrevious); }
