/*
 * Registers the sizing properties of grid columns and rows, gives scripts access to them and ties
 * changes to the owning grid's layout. Both definition kinds share the accessors of
 * CKTPMarkupDefinitionBase, which pick the column or row property by a flag fixed at construction.
 * A change travels upward from definition to collection to grid, and the grid is asked to measure
 * again. Script calls take the same route as native ones: the automation handlers convert their
 * arguments, then go through the shared setters or the collection's Insert.
 */
#include "toolkit/markup-elements/panels/KTPMarkupGridDefinitions.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup-elements/panels/KTPMarkupEnumVariant.h"
#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"
#include "toolkit/markup/elements/KTPMarkupVisual.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"
#include "toolkit/markup/values/KTPMarkupNumber.h"

IMPLEMENT_MARKUPCLASS(L"DefinitionBase", CKTPMarkupDefinitionBase, CKTPMarkupFrameworkContentElement)
IMPLEMENT_MARKUPCLASS(L"ColumnDefinition", CKTPMarkupColumnDefinition, CKTPMarkupDefinitionBase)
IMPLEMENT_MARKUPCLASS(L"RowDefinition", CKTPMarkupRowDefinition, CKTPMarkupDefinitionBase)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupDefinitionCollection, CKTPMarkupCollection)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupColumnDefinitionCollection, CKTPMarkupDefinitionCollection)
IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupRowDefinitionCollection, CKTPMarkupDefinitionCollection)

CKTPMarkupDependencyProperty* CKTPMarkupColumnDefinition::m_pWidthProperty = nullptr;
// These pointers are null until RegisterKind fills them through its out parameters, so a kind's
// properties must be registered before a value of that kind is read or set.
CKTPMarkupDependencyProperty* CKTPMarkupColumnDefinition::m_pMinWidthProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupColumnDefinition::m_pMaxWidthProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRowDefinition::m_pHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRowDefinition::m_pMinHeightProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupRowDefinition::m_pMaxHeightProperty = nullptr;

// Both maps use the same ids and the same base class handlers; only the names differ. Setting
// "Width" on a column runs SetLengthForDispatch, and LengthProperty then leads to the width
// property. Clients may bind by number, so the ids must stay as they are.
BEGIN_DISPATCH_MAP(CKTPMarkupColumnDefinition, CKTPMarkupDefinitionBase)
  DISP_PROPERTY_EX_ID(CKTPMarkupColumnDefinition, "Width", 200, GetLengthForDispatch, SetLengthForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupColumnDefinition, "MinWidth", 201, GetMinLengthForDispatch, SetMinLengthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupColumnDefinition, "MaxWidth", 202, GetMaxLengthForDispatch, SetMaxLengthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupColumnDefinition, "UnitType", 203, GetUnitTypeForDispatch, SetUnitTypeForDispatch,
                      VT_I4)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupRowDefinition, CKTPMarkupDefinitionBase)
  DISP_PROPERTY_EX_ID(CKTPMarkupRowDefinition, "Height", 200, GetLengthForDispatch, SetLengthForDispatch, VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupRowDefinition, "MinHeight", 201, GetMinLengthForDispatch, SetMinLengthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupRowDefinition, "MaxHeight", 202, GetMaxLengthForDispatch, SetMaxLengthForDispatch,
                      VT_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupRowDefinition, "UnitType", 203, GetUnitTypeForDispatch, SetUnitTypeForDispatch,
                      VT_I4)
END_DISPATCH_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupDefinitionCollection, CKTPMarkupCollection)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "Item", 0, OleGetItem, VT_DISPATCH, VTS_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupDefinitionCollection, "Count", 1, OleGetCount, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "_NewEnum", DISPID_NEWENUM, OleNewEnum, VT_UNKNOWN, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "Add", 2, OleAdd, VT_EMPTY, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "Insert", 3, OleInsert, VT_EMPTY, VTS_I4 VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "Clear", 4, OleClear, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupDefinitionCollection, "RemoveAt", 5, OleRemoveAt, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

namespace {

// A definition's property changed: the grid holding its collection lays
// out again (the definition itself, a content element, requests nothing).
// The grid a collection belongs to measures again.
void InvalidateGridOf(const CKTPMarkupObject* pCollection) {
  CKTPMarkupObject* pGrid = pCollection ? pCollection->GetParent() : nullptr;
  // The type check guards the static_cast, since a parent need not be a grid. A collection without
  // a parent, such as the implicit one the layout creates, ends here with no effect.
  if (pGrid && pGrid->IsKindOfType(CKTPMarkupGrid::GetClassType()))
    static_cast<CKTPMarkupGrid*>(pGrid)->InvalidateMeasure();
}

void OnDefinitionChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs*) {
  if (pObject == nullptr || !pObject->IsKindOfType(CKTPMarkupDefinitionBase::GetClassType())) return;
  // The definition's parent is its collection, and the collection's parent is the grid. A
  // definition in no collection passes null, which InvalidateGridOf accepts.
  InvalidateGridOf(pObject->GetParent());
}

// Registers the length, minimum and maximum of one kind and stores the results through the last
// three parameters. Only the length gets a default value; minimum and maximum have none, so
// GetMinLength and GetMaxLength can tell an unset property and supply their own fallback.
void RegisterKind(CKTPMarkupType* pOwner, int nScaleFlag, LPCWSTR lpszLength, LPCWSTR lpszMin, LPCWSTR lpszMax,
                  CKTPMarkupDependencyProperty** ppLength, CKTPMarkupDependencyProperty** ppMin,
                  CKTPMarkupDependencyProperty** ppMax) {
  // The value classes come first because the registrations below use their class types and create
  // a grid length as the default.
  CKTPMarkupGridLength::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  // The scale flag sets the axis whose DPI applies: horizontal for column lengths, vertical for
  // row lengths.
  const int nFlags = ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure | nScaleFlag;
  *ppLength = Property::Register(lpszLength, CKTPMarkupGridLength::GetClassType(), pOwner,
                                 new Metadata(new CKTPMarkupGridLength(1.0, ktpMarkupGridUnitStar),
                                              &OnDefinitionChanged, nFlags));
  *ppMin = Property::Register(lpszMin, CKTPMarkupInt::GetClassType(), pOwner,
                              new Metadata(nullptr, &OnDefinitionChanged, nFlags));
  *ppMax = Property::Register(lpszMax, CKTPMarkupInt::GetClassType(), pOwner,
                              new Metadata(nullptr, &OnDefinitionChanged, nFlags));
}

// Callers test the result for null, which is how an unset minimum or maximum reaches their
// fallback.
const CKTPMarkupInt* IntOf(CKTPMarkupObject* pValue) {
  return static_cast<const CKTPMarkupInt*>(KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pValue));
}

}  // namespace

// ---- definitions ----------------------------------------------------------------------

void CKTPMarkupDefinitionBase::RegisterProperties() {}

void CKTPMarkupColumnDefinition::RegisterProperties() {
  RegisterKind(GetClassType(), ktpMarkupHorzDpiSensible, L"Width", L"MinWidth", L"MaxWidth", &m_pWidthProperty,
               &m_pMinWidthProperty, &m_pMaxWidthProperty);
}

void CKTPMarkupRowDefinition::RegisterProperties() {
  RegisterKind(GetClassType(), ktpMarkupVertDpiSensible, L"Height", L"MinHeight", L"MaxHeight", &m_pHeightProperty,
               &m_pMinHeightProperty, &m_pMaxHeightProperty);
}

// The flag defaults to FALSE in the base constructor, so a plain CKTPMarkupDefinitionBase reads
// and writes the row properties.
CKTPMarkupDependencyProperty* CKTPMarkupDefinitionBase::LengthProperty() const {
  return m_bIsColumn ? CKTPMarkupColumnDefinition::m_pWidthProperty : CKTPMarkupRowDefinition::m_pHeightProperty;
}
CKTPMarkupDependencyProperty* CKTPMarkupDefinitionBase::MinProperty() const {
  return m_bIsColumn ? CKTPMarkupColumnDefinition::m_pMinWidthProperty : CKTPMarkupRowDefinition::m_pMinHeightProperty;
}
CKTPMarkupDependencyProperty* CKTPMarkupDefinitionBase::MaxProperty() const {
  return m_bIsColumn ? CKTPMarkupColumnDefinition::m_pMaxWidthProperty : CKTPMarkupRowDefinition::m_pMaxHeightProperty;
}

const CKTPMarkupGridLength* CKTPMarkupDefinitionBase::GetLength() const {
  // The metadata default (one star) stands in for an unset value.
  return static_cast<const CKTPMarkupGridLength*>(
      KTPMarkupDynamicCast(CKTPMarkupGridLength::GetClassType(), GetValue(LengthProperty())));
}

int CKTPMarkupDefinitionBase::GetMinLength() const {
  const CKTPMarkupInt* pValue = IntOf(GetValue(MinProperty()));
  return pValue ? pValue->GetValue() : 0;
}

int CKTPMarkupDefinitionBase::GetMaxLength() const {
  const CKTPMarkupInt* pValue = IntOf(GetValue(MaxProperty()));
  // The layout compares against this exact value to recognize "no maximum", so it must match
  // kUnbounded there. It also leaves std::min(pixels, maximum) without effect.
  return pValue ? pValue->GetValue() : 0x7FFFFFFF;
}

void CKTPMarkupDefinitionBase::SetLength(CKTPMarkupGridLength* pLength) { SetValue(LengthProperty(), pLength); }
// A negative minimum is stored as given, but the layout starts m_nMinSize at 0 and UpdateMinSize
// only raises it, so there it counts as 0.
void CKTPMarkupDefinitionBase::SetMinLength(int nValue) { SetValue(MinProperty(), new CKTPMarkupInt(nValue)); }
// A maximum below the minimum loses in the layout: with minimum 50, maximum 30 and 100 pixels, the
// definition measures as 50.
void CKTPMarkupDefinitionBase::SetMaxLength(int nValue) { SetValue(MaxProperty(), new CKTPMarkupInt(nValue)); }

double CKTPMarkupDefinitionBase::GetPreferredSize() const {
  // The measure size is no use for Auto: the layout's reset leaves the maximum in it, 0x7FFFFFFF
  // when unset. The minimum has by then grown to the measured content. A pixel definition of 100
  // with minimum 40 prefers 100; an Auto one with minimum 40 prefers 40.
  if (m_nSizeKind == ktpMarkupGridKindAuto) return m_nMinSize;
  return m_dMeasureSize > m_nMinSize ? m_dMeasureSize : m_nMinSize;
}

long CKTPMarkupDefinitionBase::GetLengthForDispatch() {
  const CKTPMarkupGridLength* pLength = GetLength();
  return pLength ? KTPMarkupSaturateInt(pLength->GetValue()) : 0;
}

// The unit becomes pixels whatever it was before, so a script that wants two stars sets the length
// to 2 first and "UnitType" to 2 afterwards; in the reverse order it ends with 2 pixels.
void CKTPMarkupDefinitionBase::SetLengthForDispatch(long nValue) {
  SetLength(new CKTPMarkupGridLength(static_cast<double>(nValue), ktpMarkupGridUnitPixel));
}

long CKTPMarkupDefinitionBase::GetUnitTypeForDispatch() {
  const CKTPMarkupGridLength* pLength = GetLength();
  return pLength ? pLength->GetUnit() : ktpMarkupGridUnitStar;
}

void CKTPMarkupDefinitionBase::SetUnitTypeForDispatch(long nUnit) {
  // A unit the layout does not know would size the definition as nothing
  // in particular: the script hears of it instead.
  if (nUnit < ktpMarkupGridUnitAuto || nUnit > ktpMarkupGridUnitStar) AfxThrowOleException(E_INVALIDARG);
  // A grid length is replaced as a whole, so the number is read back through the truncating
  // getter: 2.7 stars switched to Pixel becomes 2 pixels, and 0.5 stars becomes 0.
  SetLength(new CKTPMarkupGridLength(static_cast<double>(GetLengthForDispatch()), static_cast<int>(nUnit)));
}

// ---- collections ----------------------------------------------------------------------

void CKTPMarkupDefinitionCollection::RegisterProperties() {}
void CKTPMarkupColumnDefinitionCollection::RegisterProperties() {}
void CKTPMarkupRowDefinitionCollection::RegisterProperties() {}

CKTPMarkupColumnDefinitionCollection::CKTPMarkupColumnDefinitionCollection() {
  // The element type decides what AcceptsItem lets in, and OleInsert reads it again to tell a
  // wrong kind from a refused definition.
  SetElementType(CKTPMarkupColumnDefinition::GetClassType());
}

CKTPMarkupRowDefinitionCollection::CKTPMarkupRowDefinitionCollection() {
  SetElementType(CKTPMarkupRowDefinition::GetClassType());
}

BOOL CKTPMarkupDefinitionCollection::AcceptsItem(const CKTPMarkupObject* pItem) const {
  // The base check covers the element type; the second one refuses a ring or a second parent.
  return CKTPMarkupCollection::AcceptsItem(pItem) && KTPMarkupCanAdoptChild(this, pItem);
}

void CKTPMarkupDefinitionCollection::OnChanged() { InvalidateGridOf(this); }

LPDISPATCH CKTPMarkupDefinitionCollection::OleGetItem(long nIndex) {
  CKTPMarkupObject* pItem = GetItem(static_cast<int>(nIndex));
  // GetItem lends its pointer, while an automation caller releases what it receives, so TRUE adds
  // a reference for the caller.
  return pItem ? pItem->GetIDispatch(TRUE) : nullptr;
}

LPUNKNOWN CKTPMarkupDefinitionCollection::OleNewEnum() {
  return new CEnumVariantArray<CKTPMarkupDefinitionCollection>(this, 0);
}

// Inserting at the current count appends, with the same checks and errors as "Insert".
void CKTPMarkupDefinitionCollection::OleAdd(LPDISPATCH pItem) { OleInsert(GetCount(), pItem); }

void CKTPMarkupDefinitionCollection::OleInsert(long nIndex, LPDISPATCH pItem) {
  // Anything that is no markup object raises here already.
  CKTPMarkupObject* pDefinition = KTPMarkupDispatchCast(CKTPMarkupDefinitionBase::GetClassType(), pItem, TRUE);
  // Reached by a markup object that is no definition, such as a visual element.
  if (pDefinition == nullptr) AfxThrowOleException(E_INVALIDARG);
  // On success the reference obtained by the cast stays with the collection; only the refused path
  // below releases it.
  if (Insert(static_cast<int>(nIndex), pDefinition)) return;
  // A definition of the other kind is simply not taken; one of the right
  // kind was refused for a ring or a second parent, which the script must
  // hear about.
  const BOOL bRightKind = pDefinition->IsKindOfType(GetElementType());
  // The kind is read before this call because the release may destroy the definition.
  pDefinition->Release();
  // A row offered to a column collection returns silently; a column that already sits in another
  // collection raises.
  if (bRightKind) AfxThrowOleException(E_INVALIDARG);
}
