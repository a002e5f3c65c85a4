// The grid's frame: its properties, its definition collections and what
// scripts see. Its layout is in KTPMarkupGridLayout.cpp.
#include "toolkit/markup-elements/panels/KTPMarkupGrid.h"

#include <algorithm>

#include "toolkit/markup-elements/panels/KTPMarkupElementArgument.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

IMPLEMENT_MARKUPCLASS(L"Grid", CKTPMarkupGrid, CKTPMarkupPanel)

CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pColumnDefinitionsProperty = nullptr;
// All six pointers stay null until RegisterProperties has run; the accessors and SetPropertyObject
// depend on them.
CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pRowDefinitionsProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pColumnProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pRowProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pColumnSpanProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupGrid::m_pRowSpanProperty = nullptr;

// Scripts can bind to these numbers directly, so an id must keep its meaning. The two definition
// properties have no setter, but a script can still change the collection it gets from them.
BEGIN_DISPATCH_MAP(CKTPMarkupGrid, CKTPMarkupPanel)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "SetColumn", 600, SetColumnForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "SetColumnSpan", 601, SetColumnSpanForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "SetRow", 602, SetRowForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "SetRowSpan", 603, SetRowSpanForDispatch, VT_EMPTY, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "GetColumn", 604, GetColumnForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "GetColumnSpan", 605, GetColumnSpanForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "GetRow", 606, GetRowForDispatch, VT_I4, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupGrid, "GetRowSpan", 607, GetRowSpanForDispatch, VT_I4, VTS_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupGrid, "ColumnDefinitions", 608, GetColumnDefinitionsForDispatch, SetNotSupported,
                      VT_DISPATCH)
  DISP_PROPERTY_EX_ID(CKTPMarkupGrid, "RowDefinitions", 609, GetRowDefinitionsForDispatch, SetNotSupported,
                      VT_DISPATCH)
END_DISPATCH_MAP()

namespace {

// A child's cell changed: the grid it sits in lays out again.
void OnCellChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs*) {
  // The properties are attached, so the object may be something other than a UI element; the
  // static cast below relies on this test.
  if (pObject == nullptr || !pObject->IsKindOfType(CKTPMarkupUIElement::GetClassType())) return;
  CKTPMarkupVisual* pParent = static_cast<CKTPMarkupUIElement*>(pObject)->GetVisualParent();
  // A cell value on a child of another kind of panel has no effect on that parent's layout.
  if (pParent && pParent->IsKindOfType(CKTPMarkupGrid::GetClassType()))
    static_cast<CKTPMarkupGrid*>(pParent)->InvalidateMeasure();
}

// The cell properties are registered without a default value, so the caller supplies what unset
// means: 0 for an index, 1 for a span. A value that is no CKTPMarkupInt reads as unset too.
int ReadInt(const CKTPMarkupObject* pElement, CKTPMarkupDependencyProperty* pProperty, int nUnset) {
  if (pElement == nullptr) return nUnset;
  auto* pValue = static_cast<const CKTPMarkupInt*>(
      KTPMarkupDynamicCast(CKTPMarkupInt::GetClassType(), pElement->GetValue(pProperty)));
  return pValue ? pValue->GetValue() : nUnset;
}

void WriteInt(CKTPMarkupObject* pElement, CKTPMarkupDependencyProperty* pProperty, int nValue) {
  if (pElement) pElement->SetValue(pProperty, new CKTPMarkupInt(nValue));
}

// Puts the new collection in place of the old one, the grid its parent.
template <class TCollection>
void ReplaceCollection(CKTPMarkupGrid* pGrid, TCollection*& pCurrent, CKTPMarkupObject* pValue) {
  // Setting the same collection again must stop here: the steps below would make the grid its
  // parent and then clear that parent again. The caller guarantees that pValue is not null and is
  // of the TCollection kind, which the cast at the end relies on.
  if (pValue == pCurrent) return;
  // The grid takes its own reference to the new collection before it gives up the one it holds on
  // the old.
  pValue->AddRef();
  pValue->SetLogicalParent(pGrid);
  // The old collection may outlive this call in a script's hands, so it loses its parent before
  // the grid lets go of it.
  pCurrent->SetLogicalParent(nullptr);
  pCurrent->Release();
  // pCurrent is a reference to the grid's member, so this assignment is what switches the grid
  // over.
  pCurrent = static_cast<TCollection*>(pValue);
}

}  // namespace

void CKTPMarkupGrid::RegisterProperties() {
  // The collection, definition and integer classes are registered before their types are handed to
  // the property registrations below.
  CKTPMarkupColumnDefinitionCollection::RegisterMarkupClass();
  CKTPMarkupRowDefinitionCollection::RegisterMarkupClass();
  CKTPMarkupColumnDefinition::RegisterMarkupClass();
  CKTPMarkupRowDefinition::RegisterMarkupClass();
  CKTPMarkupInt::RegisterMarkupClass();
  using Property = CKTPMarkupDependencyProperty;
  using Metadata = CKTPMarkupPropertyMetadata;
  CKTPMarkupType* pOwner = GetClassType();
  CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
  // These two are ordinary properties of the grid, without metadata; their values live in the
  // grid's own members and arrive through SetPropertyObject.
  m_pColumnDefinitionsProperty =
      Property::Register(L"ColumnDefinitions", CKTPMarkupColumnDefinitionCollection::GetClassType(), pOwner);
  m_pRowDefinitionsProperty =
      Property::Register(L"RowDefinitions", CKTPMarkupRowDefinitionCollection::GetClassType(), pOwner);
  // The four cell properties share these flags and OnCellChanged, which finds the grid through the
  // child's visual parent.
  constexpr int kCell = ktpMarkupAffectsArrange | ktpMarkupAffectsMeasure;
  m_pColumnProperty = Property::RegisterAttached(L"Column", pInt, pOwner, new Metadata(nullptr, &OnCellChanged, kCell));
  m_pRowProperty = Property::RegisterAttached(L"Row", pInt, pOwner, new Metadata(nullptr, &OnCellChanged, kCell));
  m_pColumnSpanProperty =
      Property::RegisterAttached(L"ColumnSpan", pInt, pOwner, new Metadata(nullptr, &OnCellChanged, kCell));
  m_pRowSpanProperty =
      Property::RegisterAttached(L"RowSpan", pInt, pOwner, new Metadata(nullptr, &OnCellChanged, kCell));
}

CKTPMarkupGrid::CKTPMarkupGrid()
    : m_pRowDefinitions(new CKTPMarkupRowDefinitionCollection()),
      m_pColumnDefinitions(new CKTPMarkupColumnDefinitionCollection()) {
  // The grid owns one reference to each collection from its creation, so both members are set for
  // its whole life and the other methods use them without a null test. The destructor gives these
  // references back.
  m_pRowDefinitions->SetLogicalParent(this);
  m_pColumnDefinitions->SetLogicalParent(this);
}

CKTPMarkupGrid::~CKTPMarkupGrid() {
  // A script may still hold a collection: it must not reach back into a
  // grid that is gone.
  m_pColumnDefinitions->SetLogicalParent(nullptr);
  // This drops only the grid's reference; the collection lives on while a script holds another.
  m_pColumnDefinitions->Release();
  m_pRowDefinitions->SetLogicalParent(nullptr);
  m_pRowDefinitions->Release();
  // The definitions in use are null until the first measure, hence the test. They may be the very
  // collections released above, but the grid holds a separate reference for this use, so both
  // releases are due.
  if (m_pColumnsInUse) m_pColumnsInUse->Release();
  if (m_pRowsInUse) m_pRowsInUse->Release();
}

void CKTPMarkupGrid::SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                                       CKTPMarkupObject* pValue) {
  // The null test matters while the properties are unregistered: the static pointers are null
  // then, and a null property would match them.
  const BOOL bColumns = pProperty != nullptr && pProperty == m_pColumnDefinitionsProperty;
  const BOOL bRows = pProperty != nullptr && pProperty == m_pRowDefinitionsProperty;
  if (!bColumns && !bRows) {
    CKTPMarkupPanel::SetPropertyObject(pBuilder, pProperty, pValue);
    return;
  }
  CKTPMarkupType* pExpected = bColumns ? CKTPMarkupColumnDefinitionCollection::GetClassType()
                                       : CKTPMarkupRowDefinitionCollection::GetClassType();
  // The cast on one branch gives both branches a common type; the two collection classes would not
  // convert to each other.
  CKTPMarkupObject* pCurrent = bColumns ? static_cast<CKTPMarkupObject*>(m_pColumnDefinitions) : m_pRowDefinitions;
  // A collection that belongs to another grid stays there: two grids with
  // one collection would each take it for theirs.
  const BOOL bJoins = pValue != nullptr && pValue->IsKindOfType(pExpected) &&
                      (pValue == pCurrent || KTPMarkupCanAdoptChild(this, pValue));
  // The current collection is accepted without asking KTPMarkupCanAdoptChild, as it already
  // belongs to this grid. A null value, a wrong kind or a collection that may not join raises
  // here, before anything has changed, so the grid keeps the collection it had.
  if (!bJoins)
    CKTPMarkupBuilder::ThrowBuilderException(bColumns ? L"CKTPMarkupColumnDefinitionCollection class expected"
                                                      : L"CKTPMarkupRowDefinitionCollection class expected");
  if (bColumns)
    ReplaceCollection(this, m_pColumnDefinitions, pValue);
  else
    ReplaceCollection(this, m_pRowDefinitions, pValue);
}

// ---- attached values ------------------------------------------------------------------

int CKTPMarkupGrid::GetColumn(const CKTPMarkupObject* pElement) { return ReadInt(pElement, m_pColumnProperty, 0); }
// Returned as stored, negative or past the last row; the clamping into the definitions belongs to
// the layout and does not change the value a script reads back.
int CKTPMarkupGrid::GetRow(const CKTPMarkupObject* pElement) { return ReadInt(pElement, m_pRowProperty, 0); }
int CKTPMarkupGrid::GetColumnSpan(const CKTPMarkupObject* pElement) {
  // The floor is applied on reading: a stored 0 or -3 gives 1, a stored 2 gives 2, and unset gives
  // 1. Callers can therefore count on a span that covers at least one definition.
  return std::max(ReadInt(pElement, m_pColumnSpanProperty, 1), 1);
}
int CKTPMarkupGrid::GetRowSpan(const CKTPMarkupObject* pElement) {
  return std::max(ReadInt(pElement, m_pRowSpanProperty, 1), 1);
}
void CKTPMarkupGrid::SetColumn(CKTPMarkupObject* pElement, int nValue) { WriteInt(pElement, m_pColumnProperty, nValue); }
void CKTPMarkupGrid::SetRow(CKTPMarkupObject* pElement, int nValue) { WriteInt(pElement, m_pRowProperty, nValue); }
void CKTPMarkupGrid::SetColumnSpan(CKTPMarkupObject* pElement, int nValue) {
  // Stored without a check, as GetColumnSpan raises small values to 1 whenever it reads them.
  WriteInt(pElement, m_pColumnSpanProperty, nValue);
}
void CKTPMarkupGrid::SetRowSpan(CKTPMarkupObject* pElement, int nValue) {
  WriteInt(pElement, m_pRowSpanProperty, nValue);
}

// ---- automation -----------------------------------------------------------------------

void CKTPMarkupGrid::SetColumnForDispatch(LPDISPATCH pElement, long nValue) {
  // KTPMarkupElementArgument raises for anything but a UI element, so the null test in WriteInt
  // serves C++ callers only. The cast loses nothing, since long and int are both 32 bits wide on
  // Windows.
  SetColumn(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupGrid::SetColumnSpanForDispatch(LPDISPATCH pElement, long nValue) {
  SetColumnSpan(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupGrid::SetRowForDispatch(LPDISPATCH pElement, long nValue) {
  SetRow(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
void CKTPMarkupGrid::SetRowSpanForDispatch(LPDISPATCH pElement, long nValue) {
  SetRowSpan(KTPMarkupElementArgument(pElement), static_cast<int>(nValue));
}
long CKTPMarkupGrid::GetColumnForDispatch(LPDISPATCH pElement) { return GetColumn(KTPMarkupElementArgument(pElement)); }
long CKTPMarkupGrid::GetColumnSpanForDispatch(LPDISPATCH pElement) {
  // Goes through the public getter, so scripts see the same minimum of 1 that the layout works
  // with.
  return GetColumnSpan(KTPMarkupElementArgument(pElement));
}
long CKTPMarkupGrid::GetRowForDispatch(LPDISPATCH pElement) { return GetRow(KTPMarkupElementArgument(pElement)); }
long CKTPMarkupGrid::GetRowSpanForDispatch(LPDISPATCH pElement) {
  return GetRowSpan(KTPMarkupElementArgument(pElement));
}
// TRUE asks for a reference that belongs to the caller, so the script may keep the collection
// after the grid is gone; the destructor clears the collection's parent for that case.
LPDISPATCH CKTPMarkupGrid::GetColumnDefinitionsForDispatch() { return m_pColumnDefinitions->GetIDispatch(TRUE); }
LPDISPATCH CKTPMarkupGrid::GetRowDefinitionsForDispatch() { return m_pRowDefinitions->GetIDispatch(TRUE); }
