/*
 * Supplies the markup classes on which the automation tests read, write and cast values, with
 * helpers to look at the outcome. The grid class registers four attached properties, and the
 * element class carries their values. A changed property is counted on the element, and for Row
 * the static s_rowChanges also records old and new value. The property pointers are null until
 * CTestGrid::RegisterProperties has run, so RegisterTestClasses has to come before their first
 * use.
 */
#include "toolkit/markup/tests/model/AutomationTestClasses.h"

#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupPropertyMetadata.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/values/KTPMarkupInt.h"

namespace markup_test {

// ---- CTestInt ----

IMPLEMENT_MARKUPCLASS(nullptr, CTestInt, CKTPMarkupObject)
void CTestInt::RegisterProperties() {}

// DISPID_VALUE makes the number the object's default member, reachable by id as well as by name.
BEGIN_DISPATCH_MAP(CTestInt, CKTPMarkupObject)
  DISP_PROPERTY_EX_ID(CTestInt, "__value__", DISPID_VALUE, GetAutomationValue, SetAutomationValue, VT_I4)
END_DISPATCH_MAP()

BOOL CTestInt::IsEqual(const CKTPMarkupObject* pObject) const {
  // The type must match exactly and is checked before the cast; null is never equal.
  return pObject != nullptr && pObject->GetType() == GetClassType() &&
         static_cast<const CTestInt*>(pObject)->m_nValue == m_nValue;
}

// ---- CTestGrid ----

CKTPMarkupDependencyProperty* CTestGrid::s_pRowProperty = nullptr;
CKTPMarkupDependencyProperty* CTestGrid::s_pSpanProperty = nullptr;
CKTPMarkupDependencyProperty* CTestGrid::s_pFailsProperty = nullptr;
CKTPMarkupDependencyProperty* CTestGrid::s_pLevelProperty = nullptr;
CTestGrid::RowChanges CTestGrid::s_rowChanges;

IMPLEMENT_MARKUPCLASS(L"TestGrid", CTestGrid, CKTPMarkupObject)

namespace {
void onRowChanged(CKTPMarkupObject* pObject, CKTPMarkupPropertyChangedEventArgs* pArgs) {
  CTestGrid::RowChanges& changes = CTestGrid::s_rowChanges;
  ++changes.nCount;
  // These pointers hold no reference, so later they are fit for comparing, not for following.
  changes.pObject = pObject;
  changes.pOld = pArgs->m_pOldValue;
  changes.pNew = pArgs->m_pNewValue;
  // Read now: the old value may be gone once the change is told.
  changes.nOld = IntOf(pArgs->m_pOldValue);
  changes.nNew = IntOf(pArgs->m_pNewValue);
}

// Raises on each change it is told of, so tests can see an error travel from a handler to the
// automation caller.
void onFailsChanged(CKTPMarkupObject*, CKTPMarkupPropertyChangedEventArgs*) {
  AfxThrowOleDispatchException(0, L"the grid refused the value");
}
}  // namespace

void CTestGrid::RegisterProperties() {
  // The value classes come first, because their types and default objects are used in the
  // registrations below.
  CKTPMarkupInt::RegisterMarkupClass();
  CTestInt::RegisterMarkupClass();
  CKTPMarkupType* pInt = CKTPMarkupInt::GetClassType();
  s_pRowProperty = CKTPMarkupDependencyProperty::RegisterAttached(
      L"Row", pInt, GetClassType(), new CKTPMarkupPropertyMetadata(new CKTPMarkupInt(0), &onRowChanged));
  // No metadata means no default: an unset Span reads as null.
  s_pSpanProperty = CKTPMarkupDependencyProperty::RegisterAttached(L"Span", pInt, GetClassType());
  s_pFailsProperty = CKTPMarkupDependencyProperty::RegisterAttached(
      L"Fails", pInt, GetClassType(), new CKTPMarkupPropertyMetadata(new CKTPMarkupInt(0), &onFailsChanged));
  s_pLevelProperty = CKTPMarkupDependencyProperty::RegisterAttached(L"Level", CTestInt::GetClassType(), GetClassType(),
                                                                    new CKTPMarkupPropertyMetadata(new CTestInt(0)));
}

// ---- CTestElement ----

IMPLEMENT_MARKUPCLASS(L"TestElement", CTestElement, CKTPMarkupObject)
void CTestElement::RegisterProperties() {}

BEGIN_DISPATCH_MAP(CTestElement, CKTPMarkupObject)
  DISP_FUNCTION(CTestElement, "Adopt", Adopt, VT_EMPTY, VTS_DISPATCH)
END_DISPATCH_MAP()

void CTestElement::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                     CKTPMarkupObject* pNewValue) {
  ++m_nChanges;
  CKTPMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}

void CTestElement::Adopt(LPDISPATCH pValue) {
  // A markup object of another type casts to null, which clears Row. A foreign object makes the
  // cast throw before SetValue is reached, so Row keeps its value.
  SetValue(CTestGrid::s_pRowProperty, KTPMarkupDispatchCast(CKTPMarkupInt::GetClassType(), pValue, TRUE));
}

// ---- helpers ----

void RegisterTestClasses() {
  CTestInt::RegisterMarkupClass();
  CTestGrid::RegisterMarkupClass();
  CTestElement::RegisterMarkupClass();
}

// Looks only in the object's own store, so a default value shows up as null, not as the default
// object.
CKTPMarkupObject* LocalValue(const CKTPMarkupObject* pObject, const CKTPMarkupDependencyProperty* pProperty) {
  const CKTPMarkupProperties* pStore = pObject->GetProperties();
  return pStore != nullptr ? pStore->Get(pProperty) : nullptr;
}

// Gives -1 for null and for other types, so a stored -1 cannot be told from them.
int IntOf(CKTPMarkupObject* pValue) {
  if (pValue == nullptr) return -1;
  if (pValue->GetType() == CKTPMarkupInt::GetClassType()) return static_cast<CKTPMarkupInt*>(pValue)->GetValue();
  if (pValue->GetType() == CTestInt::GetClassType()) return static_cast<CTestInt*>(pValue)->m_nValue;
  return -1;
}

// Release returns the count left after it, so the added pair reports the count unchanged: 2 goes
// to 3 and back to 2.
DWORD RefCountOf(CKTPMarkupObject* pObject) {
  pObject->AddRef();
  return pObject->Release();
}

}  // namespace markup_test
