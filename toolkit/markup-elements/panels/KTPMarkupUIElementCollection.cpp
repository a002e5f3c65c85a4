/*
 * Keeps a panel's layout in step with its list of children and opens that list to scripts. Script
 * calls are thin wrappers that narrow the index and go to the inherited collection operations.
 * AcceptsItem decides what may join, and OnChanged passes a change on to the parent element.
 */
#include "toolkit/markup-elements/panels/KTPMarkupUIElementCollection.h"

#include "platform/ole/OleException.h"
#include "toolkit/markup-elements/panels/KTPMarkupEnumVariant.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/markup/model/KTPMarkupAttachedProperty.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_DYNAMIC(CKTPMarkupUIElementCollection, CKTPMarkupCollection)

BEGIN_DISPATCH_MAP(CKTPMarkupUIElementCollection, CKTPMarkupCollection)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "Item", 0, OleGetItem, VT_DISPATCH, VTS_I4)
  DISP_PROPERTY_EX_ID(CKTPMarkupUIElementCollection, "Count", 1, OleGetCount, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "_NewEnum", DISPID_NEWENUM, OleNewEnum, VT_UNKNOWN, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "Add", 2, OleAdd, VT_EMPTY, VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "Insert", 3, OleInsert, VT_EMPTY, VTS_I4 VTS_DISPATCH)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "Clear", 4, OleClear, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION_ID(CKTPMarkupUIElementCollection, "RemoveAt", 5, OleRemoveAt, VT_EMPTY, VTS_I4)
END_DISPATCH_MAP()

CKTPMarkupUIElementCollection::CKTPMarkupUIElementCollection() { SetElementType(CKTPMarkupUIElement::GetClassType()); }

void CKTPMarkupUIElementCollection::OnChanged() {
  auto* pPanel =
      static_cast<CKTPMarkupUIElement*>(KTPMarkupDynamicCast(CKTPMarkupUIElement::GetClassType(), GetParent()));
  // Without a UI element as parent there is nothing to invalidate. That is the case once the
  // panel's destructor has cleared the link, just before it releases the collection.
  if (pPanel == nullptr) return;
  // The union of the children's bounds no longer holds, whether or not the
  // panel is laid out again at once.
  pPanel->InvalidateBoundRect();
  pPanel->InvalidateMeasure();
}

BOOL CKTPMarkupUIElementCollection::AcceptsItem(const CKTPMarkupObject* pItem) const {
  // The base class's check runs first; the adoption test is reached only by items that pass it.
  return CKTPMarkupCollection::AcceptsItem(pItem) && KTPMarkupCanAdoptChild(this, pItem);
}

// ---- automation ----------------------------------------------------------------

LPDISPATCH CKTPMarkupUIElementCollection::OleGetItem(long nIndex) {
  // An index with no item gives the script a null object, not an error.
  CKTPMarkupObject* pItem = GetItem(static_cast<int>(nIndex));
  return pItem ? pItem->GetIDispatch(TRUE) : nullptr;
}

LPUNKNOWN CKTPMarkupUIElementCollection::OleNewEnum() {
  return new CEnumVariantArray<CKTPMarkupUIElementCollection>(this, 0);
}

// The count is the index just past the last item, so this appends, and it fails in the same ways
// as an insert.
void CKTPMarkupUIElementCollection::OleAdd(LPDISPATCH pItem) { OleInsert(GetCount(), pItem); }

void CKTPMarkupUIElementCollection::OleInsert(long nIndex, LPDISPATCH pItem) {
  // Anything that is no markup object raises here already.
  CKTPMarkupObject* pElement = KTPMarkupDispatchCast(CKTPMarkupUIElement::GetClassType(), pItem, TRUE);
  // Covers a cast that comes back null without raising.
  if (pElement == nullptr) AfxThrowOleException(E_INVALIDARG);
  if (!Insert(static_cast<int>(nIndex), pElement)) {
    // A refused element leaves the cast's reference with this method. AfxThrowOleException does
    // not return, so the release must come before it.
    pElement->Release();
    AfxThrowOleException(E_INVALIDARG);
  }
}
