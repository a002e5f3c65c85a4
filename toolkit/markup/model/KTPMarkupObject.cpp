/*
 * Gives every markup object its default behaviour: lifetime, property values, name lookup, change
 * notices and the data a builder attaches. SetValue and SetPropertyObject settle the value's type
 * and then meet in SetValueCore, which stores the value and reports the old and new effective
 * values to the object and, for an inheriting property, to its logical subtree. Reads take the
 * opposite path: GetValue asks the virtual GetValueCore, then the logical ancestors, then the
 * metadata default. The property store, extension list and attached-name table are made on first
 * need, so a NULL pointer there is a normal state.
 */
#include "toolkit/markup/model/KTPMarkupObject.h"

#include <msxml2.h>

#include <typeinfo>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupProperties.h"
#include "toolkit/markup/model/KTPMarkupString.h"
#include "toolkit/markup/model/KTPMarkupType.h"

// The toolchain's uuid library lacks this one.
extern "C" const IID IID_IDispatchEx = {0xa6ef9860, 0xc720, 0x11d0, {0x93, 0x37, 0x00, 0xa0, 0xc9, 0x0d, 0xca, 0xa9}};

IMPLEMENT_MARKUPCLASS_EX(nullptr, CKTPMarkupObject, CKTPCmdTarget, nullptr)

CKTPMarkupDependencyProperty* CKTPMarkupObject::m_pNameProperty = nullptr;
CKTPMarkupDependencyProperty* CKTPMarkupObject::m_pKeyProperty = nullptr;

void CKTPMarkupObject::RegisterProperties() {
  // The string class comes first because its type is the value type of Name. Key is declared with
  // the base type, so any markup object can serve as a key.
  CKTPMarkupString::RegisterMarkupClass();
  m_pNameProperty = CKTPMarkupDependencyProperty::Register(L"Name", CKTPMarkupString::GetClassType(),
                                                           CKTPMarkupObject::GetClassType());
  m_pKeyProperty = CKTPMarkupDependencyProperty::Register(L"Key", CKTPMarkupObject::GetClassType(),
                                                          CKTPMarkupObject::GetClassType());
}

BEGIN_INTERFACE_MAP(CKTPMarkupObject, CKTPCmdTarget)
  INTERFACE_PART(CKTPMarkupObject, IID_IDispatchEx, DispatchEx)
END_INTERFACE_MAP()

BEGIN_DISPATCH_MAP(CKTPMarkupObject, CKTPCmdTarget)
END_DISPATCH_MAP()

CKTPMarkupObject::CKTPMarkupObject() { EnableAutomation(); }

CKTPMarkupObject::CKTPMarkupObject(BOOL bEnableAutomation) {
  if (bEnableAutomation) EnableAutomation();
}

// Drops what the object still holds except the context reference, which OnFinalRelease has already
// handed back before it deletes the object.
CKTPMarkupObject::~CKTPMarkupObject() {
  if (m_pSourceNode) m_pSourceNode->Release();
  m_pSourceNode = nullptr;
  SetStaticSourceTag(nullptr);
  if (m_pExtensions) {
    while (!m_pExtensions->IsEmpty()) m_pExtensions->RemoveHead()->Release();
    delete m_pExtensions;
    m_pExtensions = nullptr;
  }
  delete m_pProperties;
  m_pProperties = nullptr;
  KTPMarkupDeleteAttachedPropertyDispCollection(m_pAttachedPropertyDispCollection);
  m_pAttachedPropertyDispCollection = nullptr;
}

void CKTPMarkupObject::OnFinalRelease() {
  // The context forgets the object (hover, focus, capture) and drops the
  // reference the object held; the object goes after it.
  CKTPMarkupContext* pContext = m_pMarkupContext;
  // Cleared before the call, so that code running inside OnObjectReleased finds no context here
  // and cannot release the same reference again through SetMarkupContext.
  m_pMarkupContext = nullptr;
  if (pContext) pContext->OnObjectReleased(this);
  delete this;
}

void CKTPMarkupObject::SetMarkupContext(CKTPMarkupContext* pContext) {
  // Adding before releasing keeps the context alive when the same one is set again and this object
  // held its last reference.
  if (pContext) pContext->AddRef();
  if (m_pMarkupContext) m_pMarkupContext->Release();
  m_pMarkupContext = pContext;
}

// ---- default operations ----------------------------------------------------

CKTPMarkupObject* CKTPMarkupObject::GetValueCore(CKTPMarkupDependencyProperty* pProperty) const {
  // Counts each object asked, not each GetValue call: an inherited value found two levels up adds
  // three reads when all three objects have a context and use this version.
  if (m_pMarkupContext) ++m_pMarkupContext->GetWork().nPropertyReads;
  return m_pProperties ? m_pProperties->Get(pProperty) : nullptr;
}

// The address serves as the hash, matching the identity test in IsEqual; a 64-bit address is cut
// to its low 32 bits, so different objects can share a hash. A class that compares by content has
// to override both, or equal objects would hash differently.
int CKTPMarkupObject::GetHashCode() const { return static_cast<int>(reinterpret_cast<INT_PTR>(this)); }

// SetValueCore uses this test to skip writes that change nothing, so an override also decides
// which writes raise a change notice.
BOOL CKTPMarkupObject::IsEqual(const CKTPMarkupObject* pObject) const { return pObject == this; }

int CKTPMarkupObject::GetLogicalChildrenCount() const { return 0; }

CKTPMarkupObject* CKTPMarkupObject::GetLogicalChild(int /*nIndex*/) const { return nullptr; }

void CKTPMarkupObject::SetContentObject(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pContent) {
  const CKTPMarkupType* pType = GetType();
  LPCWSTR lpszClass = pType ? pType->GetClassName() : L"";
  // Text gets its own message that quotes it: the string Hello given to a class named Foo reports
  // "Cannot convert the string 'Hello' into a 'Foo' object". Other content is reported by class
  // name alone.
  if (auto* pString = static_cast<CKTPMarkupString*>(KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), pContent))) {
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot convert the string '%ls' into a '%ls' object",
                                                   pString->GetBuffer(), lpszClass);
  }
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Cannot add content to an object of type '%ls'", lpszClass);
}

void CKTPMarkupObject::SetPropertyObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupDependencyProperty* pProperty,
                                         CKTPMarkupObject* pValue) {
  // Nothing takes a value for no property; the caller keeps its reference
  // (a reference added here would never be released).
  if (!pProperty) return;
  // A value of the wrong type goes through the builder. The converted object is treated as owned
  // here, so it passes to SetValueCore without an AddRef, or is released if its type still does
  // not fit. Without a builder, or with a NULL result, NULL is stored, which clears the local
  // value.
  if (pValue && !pValue->IsKindOfType(pProperty->GetPropertyType())) {
    CKTPMarkupObject* pConverted = pBuilder ? pBuilder->ConvertValue(pProperty, pValue) : nullptr;
    if (pConverted && !pConverted->IsKindOfType(pProperty->GetPropertyType())) {
      pConverted->Release();
      return;
    }
    SetValueCore(pProperty, pConverted);
    return;
  }
  // SetValueCore consumes one reference and the caller keeps its own, so one is added for the
  // store.
  if (pValue) pValue->AddRef();
  SetValueCore(pProperty, pValue);
}

CKTPMarkupObject* CKTPMarkupObject::ConvertFrom(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* /*pObject*/) const {
  return nullptr;
}

BOOL CKTPMarkupObject::HasContentObject() const { return FALSE; }

BOOL CKTPMarkupObject::AllowWhiteSpaceContent() const { return FALSE; }

// An override that does not call this version also skips KTPMarkupCallPropertyChanged for its
// objects.
void CKTPMarkupObject::OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                                         CKTPMarkupObject* pNewValue) {
  KTPMarkupCallPropertyChanged(this, pProperty, pOldValue, pNewValue);
}

void CKTPMarkupObject::OnSetAsProperty(CKTPMarkupDependencyProperty* /*pProperty*/, CKTPMarkupObject* /*pOwner*/) {}

void CKTPMarkupObject::OnLoaded(CKTPMarkupBuilder* /*pBuilder*/) {}

// ---- types and names -------------------------------------------------------

BOOL CKTPMarkupObject::IsKindOfType(const CKTPMarkupType* pType) const {
  if (!pType) return FALSE;
  const CKTPMarkupType* pOwn = GetType();
  return pOwn && pOwn->IsKindOf(pType);
}

CKTPMarkupObject* KTPMarkupDynamicCast(const CKTPMarkupType* pType, CKTPMarkupObject* pObject) {
  return pObject && pObject->IsKindOfType(pType) ? pObject : nullptr;
}

// The text belongs to the Name value and is not copied, so the pointer is good only while that
// value lives. A Name that is not a string counts as no name.
LPCWSTR CKTPMarkupObject::GetName() const {
  auto* pName = static_cast<CKTPMarkupString*>(
      KTPMarkupDynamicCast(CKTPMarkupString::GetClassType(), GetValue(m_pNameProperty)));
  return pName ? pName->GetBuffer() : nullptr;
}

CKTPMarkupObject* CKTPMarkupObject::FindName(LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  LPCWSTR lpszOwn = GetName();
  if (lpszOwn && wcscmp(lpszOwn, lpszName) == 0) return this;
  const int nCount = GetLogicalChildrenCount();
  // Each child's subtree is searched to the end before the next child. If the first child has a
  // descendant named "x" and the second child is itself named "x", the descendant is returned.
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupObject* pChild = GetLogicalChild(i);
    if (!pChild) continue;
    if (CKTPMarkupObject* pFound = pChild->FindName(lpszName)) return pFound;
  }
  return nullptr;
}

// ---- dependency-property values ---------------------------------------------

CKTPMarkupObject* CKTPMarkupObject::GetValue(CKTPMarkupDependencyProperty* pProperty) const {
  if (!pProperty) return nullptr;
  if (CKTPMarkupObject* pValue = GetValueCore(pProperty)) return pValue;
  CKTPMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
  if (!pMetadata) return nullptr;
  // Ancestors are asked through GetValueCore rather than GetValue, so an ancestor's default cannot
  // end the walk early: with nothing on the object or its parent and 12 on the grandparent, the
  // result is 12. The nearest ancestor with a value wins.
  if (pMetadata->m_nFlags & ktpMarkupInherits) {
    for (const CKTPMarkupObject* p = m_pLogicalParent; p; p = p->m_pLogicalParent) {
      if (CKTPMarkupObject* pValue = p->GetValueCore(pProperty)) return pValue;
    }
  }
  return pMetadata->m_pDefaultValue;
}

CKTPMarkupObject* CKTPMarkupObject::FindValueOwner(CKTPMarkupDependencyProperty* pProperty) {
  if (!pProperty) return nullptr;
  if (GetValueCore(pProperty)) return this;
  // The same walk as in GetValue, but it stops short of the default: a property that reads only
  // its default has no owner.
  if (pProperty->GetFlags() & ktpMarkupInherits) {
    for (CKTPMarkupObject* p = m_pLogicalParent; p; p = p->m_pLogicalParent) {
      if (p->GetValueCore(pProperty)) return p;
    }
  }
  return nullptr;
}

void CKTPMarkupObject::SetValue(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  if (!pProperty) return;
  if (pValue && !pValue->IsKindOfType(pProperty->GetPropertyType())) {
    // The caller has handed its reference over, so refusing the value means releasing it here.
    pValue->Release();
    return;
  }
  SetValueCore(pProperty, pValue);
}

void CKTPMarkupObject::SetValueCore(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pValue) {
  if (!m_pProperties) m_pProperties = new CKTPMarkupProperties(this);
  // A property without a slot here (a routed event, or one registered after
  // the store was made) cannot hold a value: the value is dropped like one
  // of the wrong type.
  if (!m_pProperties->HasSlot(pProperty)) {
    if (pValue) pValue->Release();
    return;
  }
  // This is the effective value, not just the local one. Writing 12 where 12 is already inherited
  // therefore stores nothing, and the object keeps following its ancestor if that later changes to
  // 14.
  CKTPMarkupObject* pOldValue = GetValue(pProperty);
  if (pValue && pOldValue && pValue->IsEqual(pOldValue)) {
    pValue->Release();
    return;
  }
  // The old value stays alive through the notification: the store's
  // reference may be the last one.
  CKTPMarkupAutoPtr<CKTPMarkupObject> holdOld(pOldValue);
  // The holder adds no reference of its own; this is the one it releases on leaving the function.
  if (pOldValue) pOldValue->AddRef();

  m_pProperties->Set(pProperty, pValue);
  // The store now owns the value, and the value hears of its owner before any change notice goes
  // out.
  if (pValue) pValue->OnSetAsProperty(pProperty, this);

  // Read again because clearing uncovers what lies below: removing a local 14 over an inherited 12
  // reports 14 as old and 12 as new. A clear skips the equality test above, so clearing an unset
  // property still notifies, with the same object as old and new.
  CKTPMarkupObject* pNewValue = GetValue(pProperty);
  OnPropertyChanged(pProperty, pOldValue, pNewValue);
  if (pProperty->GetFlags() & ktpMarkupInherits) NotifyDescendantsPropertyChanged(pProperty, pOldValue, pNewValue);
}

void CKTPMarkupObject::NotifyDescendantsPropertyChanged(CKTPMarkupDependencyProperty* pProperty,
                                                        CKTPMarkupObject* pOldValue, CKTPMarkupObject* pNewValue) {
  if (pProperty) NotifyDescendants(GetLogicalChildrenCount(), pProperty, pProperty->GetOwnerType(), pOldValue, pNewValue);
}

// Walks the subtree parent first. A child outside the owner type is not notified, but its own
// children are still visited. Descendants holding their own local value are notified too, and with
// the values of the object where the change began, so a handler that needs its own effective value
// must read it.
void CKTPMarkupObject::NotifyDescendants(int nCount, CKTPMarkupDependencyProperty* pProperty,
                                         const CKTPMarkupType* pOwnerType, CKTPMarkupObject* pOldValue,
                                         CKTPMarkupObject* pNewValue) {
  // Children come in runs of one class (a panel's items, a collection's
  // entries): the kind test, which asks the class's type, is made once per
  // run. A class's type, and so the answer, is the same for all its objects.
  const std::type_info* pLastClass = nullptr;
  BOOL bLastKind = FALSE;
  for (int i = 0; i < nCount; ++i) {
    CKTPMarkupObject* pChild = GetLogicalChild(i);
    if (!pChild) continue;
    const std::type_info& childClass = typeid(*pChild);
    // Only addresses are compared; should one class have two type_info objects, the cost is a
    // repeated kind test, not a wrong answer.
    if (&childClass != pLastClass) {
      pLastClass = &childClass;
      bLastKind = pChild->IsKindOfType(pOwnerType);
    }
    if (bLastKind) pChild->OnPropertyChanged(pProperty, pOldValue, pNewValue);
    // Most of a tree is leaves: they are not entered.
    if (const int nGrandChildren = pChild->GetLogicalChildrenCount())
      pChild->NotifyDescendants(nGrandChildren, pProperty, pOwnerType, pOldValue, pNewValue);
  }
}

// ---- extensions and builder state ---------------------------------------------

void CKTPMarkupObject::AddExtension(CKTPMarkupObject* pExtension) {
  if (!pExtension) return;
  if (!m_pExtensions) m_pExtensions = new CList<CKTPMarkupObject*, CKTPMarkupObject*>(10);
  m_pExtensions->AddTail(pExtension);
  // The list holds its own reference and the caller keeps its own, unlike with SetValue. An
  // extension added twice is held twice and released twice by the destructor.
  pExtension->AddRef();
}

void CKTPMarkupObject::SetSourceNode(IXMLDOMElement* pNode) {
  // A node set earlier is released: the object holds one node.
  if (pNode) pNode->AddRef();
  // Released after the AddRef above, so setting the node already held does not destroy it.
  if (m_pSourceNode) m_pSourceNode->Release();
  m_pSourceNode = pNode;
}

void CKTPMarkupObject::SetSourceTag(LPCWSTR lpszTag) {
  SetStaticSourceTag(nullptr);
  if (!lpszTag) return;
  const size_t nLength = wcslen(lpszTag);
  // The extra character is the terminator: a four-character tag takes five WCHARs, and all five
  // are copied.
  auto* lpszCopy = new WCHAR[nLength + 1];
  wmemcpy(lpszCopy, lpszTag, nLength + 1);
  m_lpszSourceTag = lpszCopy;
  m_bOwnsSourceTag = true;
}

void CKTPMarkupObject::SetStaticSourceTag(LPCWSTR lpszTag) {
  // The flag describes the tag being replaced, so it is tested before the pointer and the flag
  // change. Only copies made by SetSourceTag are deleted.
  if (m_bOwnsSourceTag) delete[] m_lpszSourceTag;
  m_lpszSourceTag = lpszTag;
  m_bOwnsSourceTag = false;
}

CKTPMarkupObjectAttachedPropertyDispCollection* CKTPMarkupObject::GetAttachedPropertyDispCollection(BOOL bCreate) {
  // Without bCreate the result stays NULL until an attached name has been asked for, which lets a
  // reader test for the table without making one.
  if (!m_pAttachedPropertyDispCollection && bCreate)
    m_pAttachedPropertyDispCollection = KTPMarkupCreateAttachedPropertyDispCollection();
  return m_pAttachedPropertyDispCollection;
}
