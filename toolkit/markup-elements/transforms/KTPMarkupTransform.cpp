/*
 * Stores the values of the render transforms as dependency properties and reports their changes to
 * the owning container. Each number is kept as a CKTPMarkupDouble object: the typed getters and
 * setters go through GetNumber and SetNumber, and the dispatch maps lead scripts to the same
 * methods. A changed value arrives in OnPropertyChanged, which passes it to the container set by
 * OnSetAsProperty, and the container repaints its element. Building a matrix is left to derived
 * classes. The RegisterProperties methods must run before any value is read or written, because
 * the static property pointers start as null.
 */
#include "toolkit/markup-elements/transforms/KTPMarkupTransform.h"

#include "toolkit/markup-elements/transforms/KTPMarkupRenderTransform.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupDouble.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupTransform, CKTPMarkupObject)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupRotateTransform, CKTPMarkupTransform)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupSkewTransform, CKTPMarkupTransform)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupScaleTransform, CKTPMarkupTransform)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupTranslateTransform, CKTPMarkupTransform)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupMatrixTransform, CKTPMarkupTransform)

CKTPMarkupDependencyProperty* CKTPMarkupRotateTransform::m_pAngleProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRotateTransform::m_pCenterXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRotateTransform::m_pCenterYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupSkewTransform::m_pAngleXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupSkewTransform::m_pAngleYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupSkewTransform::m_pCenterXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupSkewTransform::m_pCenterYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupScaleTransform::m_pScaleXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupScaleTransform::m_pScaleYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupScaleTransform::m_pCenterXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupScaleTransform::m_pCenterYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTranslateTransform::m_pXProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupTranslateTransform::m_pYProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupMatrixTransform::m_pMatrixProperty = nullptr;

// MFC numbers entries without an explicit DISPID by their position in the map, here 1 for Angle, 2
// for CenterX and 3 for CenterY in the low word. Inserting or reordering entries changes the IDs,
// which matters to a caller that has kept one. The same goes for the maps below.
BEGIN_DISPATCH_MAP(CKTPMarkupRotateTransform, CKTPMarkupTransform)
  DISP_PROPERTY_EX(CKTPMarkupRotateTransform, "Angle", GetAngle, SetAngle, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupRotateTransform, "CenterX", GetCenterX, SetCenterX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupRotateTransform, "CenterY", GetCenterY, SetCenterY, VT_R8)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupSkewTransform, CKTPMarkupTransform)
  DISP_PROPERTY_EX(CKTPMarkupSkewTransform, "AngleX", GetAngleX, SetAngleX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupSkewTransform, "AngleY", GetAngleY, SetAngleY, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupSkewTransform, "CenterX", GetCenterX, SetCenterX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupSkewTransform, "CenterY", GetCenterY, SetCenterY, VT_R8)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupScaleTransform, CKTPMarkupTransform)
  DISP_PROPERTY_EX(CKTPMarkupScaleTransform, "ScaleX", GetScaleX, SetScaleX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupScaleTransform, "ScaleY", GetScaleY, SetScaleY, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupScaleTransform, "CenterX", GetCenterX, SetCenterX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupScaleTransform, "CenterY", GetCenterY, SetCenterY, VT_R8)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupTranslateTransform, CKTPMarkupTransform)
  DISP_PROPERTY_EX(CKTPMarkupTranslateTransform, "X", GetX, SetX, VT_R8)
  DISP_PROPERTY_EX(CKTPMarkupTranslateTransform, "Y", GetY, SetY, VT_R8)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupMatrixTransform, CKTPMarkupTransform)
  DISP_PROPERTY_EX(CKTPMarkupMatrixTransform, "Matrix", GetMatrixForDispatch, SetMatrixForDispatch, VT_DISPATCH)
END_DISPATCH_MAP()

namespace {
// Flags for values along the x axis: a change affects the rendering, and the value follows the
// horizontal DPI. kVertical is the counterpart for y, kept apart because the two resolutions can
// differ.
constexpr int kHorizontal = ktpMarkupAffectsRender | ktpMarkupHorzDpiSensible;
constexpr int kVertical = ktpMarkupAffectsRender | ktpMarkupVertDpiSensible;
}  // namespace

// ---- CKTPMarkupTransform ---------------------------------------------------------------

void CKTPMarkupTransform::RegisterProperties() {}

// The class type is a parameter because this static helper serves all the kinds and cannot tell
// which one is registering. No default value is given in the metadata, so the 0 of an unset number
// comes from GetNumber.
CKTPMarkupDependencyProperty* CKTPMarkupTransform::RegisterNumber(LPCWSTR lpszName, CKTPMarkupType* pOwnerType,
                                                                  int nFlags) {
  return CKTPMarkupDependencyProperty::Register(lpszName, CKTPMarkupDouble::GetClassType(), pOwnerType,
                                                new CKTPMarkupPropertyMetadata(nullptr, nFlags));
}

// A missing value and one that is not a CKTPMarkupDouble both give 0. Setting only ScaleX to 2
// therefore reads as the pair (2, 0), not (2, 1), so a scale needs both values.
double CKTPMarkupTransform::GetNumber(CKTPMarkupDependencyProperty* pProperty) const {
  auto* pValue =
      static_cast<CKTPMarkupDouble*>(KTPMarkupDynamicCast(CKTPMarkupDouble::GetClassType(), GetValue(pProperty)));
  return pValue ? pValue->GetValue() : 0.0;
}

// Makes a new object for every write and does not compare it with the old number. The reference
// from new goes to SetValue, so there is no Release here. The number is stored as given, with no
// DPI scaling in this method.
void CKTPMarkupTransform::SetNumber(CKTPMarkupDependencyProperty* pProperty, double dValue) {
  SetValue(pProperty, new CKTPMarkupDouble(dValue));
}

// Each property reports on its own: setting CenterX and then CenterY notifies the container twice.
// Without an owner only the base class is told.
void CKTPMarkupTransform::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                            CKTPMarkupObject* pNewValue) {
  // Nothing is drawn yet while the builder loads the transform.
  if (m_pOwner && !IsLoading()) m_pOwner->OnTransformChanged(this);
  CKTPMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

// Replaces the owner without telling the previous container. That is why the container compares
// GetOwner with itself before it clears the owner of a transform it lets go.
void CKTPMarkupTransform::OnSetAsProperty(CKTPMarkupDependencyProperty*, CKTPMarkupObject* pOwner) {
  m_pOwner = static_cast<CKTPMarkupRenderTransform*>(
      KTPMarkupDynamicCast(CKTPMarkupRenderTransform::GetClassType(), pOwner));
}

// The GDI+ template class overrides this. For a kind without such a form, the container's
// CreateMatrix passes the NULL on to its caller.
CKTPMarkupTransformationMatrix* CKTPMarkupTransform::CreateTransformationMatrix(CKTPMarkupTransformationMatrix*) {
  return nullptr;
}

// ---- the five kinds --------------------------------------------------------------------

void CKTPMarkupRotateTransform::RegisterProperties() {
  // This pOwner is the class the properties belong to, not the container kept in m_pOwner.
  CKTPMarkupType* pOwner = CKTPMarkupRotateTransform::GetClassType();
  // No DPI flag, since an angle of 90 degrees has to remain 90 at every resolution; the centre is
  // a position and does follow the DPI.
  m_pAngleProperty = RegisterNumber(L"Angle", pOwner, ktpMarkupAffectsRender);
  m_pCenterXProperty = RegisterNumber(L"CenterX", pOwner, kHorizontal);
  m_pCenterYProperty = RegisterNumber(L"CenterY", pOwner, kVertical);
}

void CKTPMarkupSkewTransform::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupSkewTransform::GetClassType();
  m_pAngleXProperty = RegisterNumber(L"AngleX", pOwner, kHorizontal);
  m_pAngleYProperty = RegisterNumber(L"AngleY", pOwner, kVertical);
  m_pCenterXProperty = RegisterNumber(L"CenterX", pOwner, kHorizontal);
  m_pCenterYProperty = RegisterNumber(L"CenterY", pOwner, kVertical);
}

void CKTPMarkupScaleTransform::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupScaleTransform::GetClassType();
  m_pScaleXProperty = RegisterNumber(L"ScaleX", pOwner, kHorizontal);
  m_pScaleYProperty = RegisterNumber(L"ScaleY", pOwner, kVertical);
  m_pCenterXProperty = RegisterNumber(L"CenterX", pOwner, kHorizontal);
  m_pCenterYProperty = RegisterNumber(L"CenterY", pOwner, kVertical);
}

// There is no centre to register, as a move has the same result about every point.
void CKTPMarkupTranslateTransform::RegisterProperties() {
  CKTPMarkupType* pOwner = CKTPMarkupTranslateTransform::GetClassType();
  m_pXProperty = RegisterNumber(L"X", pOwner, kHorizontal);
  m_pYProperty = RegisterNumber(L"Y", pOwner, kVertical);
}

void CKTPMarkupMatrixTransform::RegisterProperties() {
  // The collection class is registered first because its type is used as the property's type in
  // the next statement.
  CKTPMarkupDoubleCollection::RegisterMarkupClass();
  // Unlike the numbers, this property is flagged as affecting the measure and has no DPI flag. In
  // a matrix of 1, 0, 0, 1, 10, 5 the move (10, 5) is thus not marked for scaling, while X and Y
  // of a translation are.
  m_pMatrixProperty = CKTPMarkupDependencyProperty::Register(
      L"Matrix", CKTPMarkupDoubleCollection::GetClassType(), CKTPMarkupMatrixTransform::GetClassType(),
      new CKTPMarkupPropertyMetadata(nullptr, ktpMarkupAffectsMeasure));
}

// Returns the stored collection without adding a reference, so the caller must not release it. The
// number of values is not checked here; a collection with fewer than six is returned like any
// other.
CKTPMarkupDoubleCollection* CKTPMarkupMatrixTransform::GetMatrix() const {
  return static_cast<CKTPMarkupDoubleCollection*>(
      KTPMarkupDynamicCast(CKTPMarkupDoubleCollection::GetClassType(), GetValue(m_pMatrixProperty)));
}

// TRUE adds a reference for the script, which releases the interface when it is done with it. An
// unset matrix reaches the script as a null object.
LPDISPATCH CKTPMarkupMatrixTransform::GetMatrixForDispatch() {
  CKTPMarkupDoubleCollection* pMatrix = GetMatrix();
  return pMatrix ? pMatrix->GetIDispatch(TRUE) : nullptr;
}

// The property holds markup objects, not dispatch pointers, so p is first turned back into the
// collection behind it. From SetValue on, the change takes the same way to the container as that
// of a number.
void CKTPMarkupMatrixTransform::SetMatrixForDispatch(LPDISPATCH p) {
  SetValue(m_pMatrixProperty, KTPMarkupDispatchCast(CKTPMarkupDoubleCollection::GetClassType(), p, TRUE));
}
