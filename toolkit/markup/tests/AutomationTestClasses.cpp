/*
 * Markup classes and helpers for tests of properties and automation. CTestInt is the value type of
 * the attached properties that CTestGrid registers: a change of Row is recorded in a shared static
 * record, and the change callback of Fails throws. CTestElement counts its change notices and
 * accepts a Row value from a script. RegisterTestClasses has to run before the static property
 * pointers are used.
 */
#include "toolkit/markup/tests/AutomationTestClasses.h"

#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupType.h"

namespace markup_test {

// ---- CTestInt ----

IMPLEMENT_MARKUPCLASS(nullptr, CTestInt, CKTPMarkupObject)
void CTestInt::RegisterProperties() {}

// DISPID_VALUE makes the number the object's default member, so a script can read or assign it
// without naming a member.
BEGIN_DISPATCH_MAP(CTestInt, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CTestInt, "__value__", DISPID_VALUE, GetAutomationValue, SetAutomationValue, VT_I4)
END_DISPATCH_MAP()

BOOL CTestInt::IsEqual(const CKTPMarkupObject* pObject) const {
  // The exact type is compared before the cast, so an object of a derived class is unequal even
  // with the same number.
  return pObject != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CTestInt*>(pObject)->m_nValue == m_nValue;
}

// ---- CTestNumbers ----

IMPLEMENT_MARKUPCLASS(nullptr, CTestNumbers, CKTPMarkupObject)
void CTestNumbers::RegisterProperties() {}

// Item is the default member, and Count is read-only: writing it raises an error through
// SetNotSupported.
BEGIN_DISPATCH_MAP(CTestNumbers, CKTPMarkupObject)
  DISP_FUNCTION_ID(CTestNumbers, "Item", DISPID_VALUE, Item, VT_R8, VTS_I4)
  DISP_PROPERTY_EX_ID(CTestNumbers, "Count", 1, GetCount, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(CTestNumbers, "Add", 2, Add, VT_EMPTY, VTS_R8)
  DISP_FUNCTION_ID(CTestNumbers, "Clear", 4, Clear, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CTestNumbers, "RemoveAt", 5, RemoveAt, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

double CTestNumbers::Item(long nIndex) {
  // With three values, 0 to 2 pass while -1 and 3 raise; an empty list refuses every index.
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowOleException(E_INVALIDARG);
  return m_values[static_cast<size_t>(nIndex)];
}

void CTestNumbers::RemoveAt(long nIndex) {
  // Checked first because erasing at or past the end is undefined for a vector.
  if (nIndex < 0 || nIndex >= GetCount()) AfxThrowOleException(E_INVALIDARG);
  m_values.erase(m_values.begin() + nIndex);
}

// ---- CTestGrid ----

CKTPMarkupDependencyProperty* CTestGrid::s_pRowProperty = nullptr;
CKTPMarkupDependencyProperty* CTestGrid::s_pSpanProperty = nullptr;
CKTPMarkupDependencyProperty* CTestGrid::s_pFailsProperty = nullptr;
// One record shared by all objects; its count runs on from test to test unless a test resets it.
CTestGrid::RowChanges CTestGrid::s_rowChanges;

IMPLEMENT_MARKUPCLASS(L"TestGrid", CTestGrid, CKTPMarkupObject)

namespace {
// Only the count accumulates; the other fields describe the latest change. The pointers are kept
// without references, so they serve for comparing identity, not for later use of the objects.
void onRowChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs) {
  CTestGrid::RowChanges& changes = CTestGrid::s_rowChanges;
  ++changes.nCount;
  changes.pObject = pObject;
  changes.pOld = pArgs->m_pOldValue;
  changes.pNew = pArgs->m_pNewValue;
  // Read now: the old value may be gone once the change is told.
  changes.nOld = IntOf(pArgs->m_pOldValue);
  changes.nNew = IntOf(pArgs->m_pNewValue);
}

void onFailsChanged(CKTPMarkupObject*, CKTPMarkupPropertyChangedEventArgs*) {
  AfxThrowOleDispatchException(0, L"the grid refused the value");
}
}  // namespace

void CTestGrid::RegisterProperties() {
  // CTestInt comes first because it is the type and the default value of the properties registered
  // below.
  CTestInt::RegisterMarkupClass();
  s_pRowProperty = CKTPMarkupDependencyProperty::RegisterAttached(
      L"Row", CTestInt::GetClassType(), GetClassType(), new CKTPMarkupPropertyMetadata(new CTestInt(0), &onRowChanged));
  // Span has no metadata, so it brings no default or callback of its own.
  s_pSpanProperty = CKTPMarkupDependencyProperty::RegisterAttached(L"Span", CTestInt::GetClassType(), GetClassType());
  s_pFailsProperty = CKTPMarkupDependencyProperty::RegisterAttached(
      L"Fails", CTestInt::GetClassType(), GetClassType(),
      new CKTPMarkupPropertyMetadata(new CTestInt(0), &onFailsChanged));
}

// ---- CTestElement ----

IMPLEMENT_MARKUPCLASS(L"TestElement", CTestElement, CKTPMarkupObject)
void CTestElement::RegisterProperties() {}

BEGIN_DISPATCH_MAP(CTestElement, CKTPMarkupObject)
  DISP_FUNCTION(CTestElement, "Adopt", Adopt, VT_EMPTY, VTS_DISPATCH)
END_DISPATCH_MAP()

void CTestElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                     CKTPMarkupObject* pNewValue) {
  // Counted before the base call, so a notice is included even if the base throws.
  ++m_nChanges;
  CKTPMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

void CTestElement::Adopt(LPDISPATCH pValue) {
  // Needs CTestGrid registered, as the Row pointer is null before that.
  SetValue(CTestGrid::s_pRowProperty, KTPMarkupDispatchCast(CTestInt::GetClassType(), pValue, TRUE));
}

// ---- helpers ----

void RegisterTestClasses() {
  CTestInt::RegisterMarkupClass();
  CTestNumbers::RegisterMarkupClass();
  CTestGrid::RegisterMarkupClass();
  CTestElement::RegisterMarkupClass();
}

// Reads the object's own store instead of going through GetValue; an object without a store
// answers null.
CKTPMarkupObject* LocalValue(const CKTPMarkupObject* pObject, const CKTPMarkupDependencyProperty* pProperty) {
  const CKTPMarkupProperties* pStore = pObject->GetProperties();
  return pStore != nullptr ? pStore->Get(pProperty) : nullptr;
}

int IntOf(CKTPMarkupObject* pValue) {
  // Null and values of other types give -1, which a CTestInt holding -1 cannot be told from.
  return pValue != nullptr && pValue->GetType() == CTestInt::GetClassType() ? static_cast<CTestInt*>(pValue)->m_nValue
                                                                            : -1;
}

// Release returns the count that remains, so one reference goes to 2, back to 1, and 1 is
// returned. The caller must hold a reference, or this Release would destroy the object.
DWORD RefCountOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

}  // namespace markup_test
