/*
 * Creates and numbers properties and finds them again by name and owner type through one
 * process-wide map. Registration fills in the property, gives it a number unless it is an event,
 * and enters it in the map, whose entries each stand for one reference. A lookup starts at the
 * given type and climbs its base types until an entry matches. Once the map is gone, lookups give
 * NULL.
 */
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"

#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/markup/model/KTPMarkupHashTable.h"
#include "toolkit/markup/model/KTPMarkupType.h"

IMPLEMENT_MARKUPCLASS(nullptr, CKTPMarkupDependencyProperty, CKTPMarkupObject)

void CKTPMarkupDependencyProperty::RegisterProperties() {}

namespace {
// Process-wide, unlocked: every property is registered by the start-up
// registration on one thread.
int g_nPropertyCount = 0;
}  // namespace

CKTPMarkupDependencyProperty::CKTPMarkupDependencyProperty() = default;

CKTPMarkupDependencyProperty::~CKTPMarkupDependencyProperty() { delete m_pMetadata; }

int CKTPMarkupDependencyProperty::GetPropertyCount() { return g_nPropertyCount; }

void CKTPMarkupDependencyProperty::SetMetadata(CKTPMarkupPropertyMetadata* pMetadata) {
  // Setting the same metadata again must not delete the object that is about to be kept.
  if (pMetadata == m_pMetadata) return;
  delete m_pMetadata;
  m_pMetadata = pMetadata;
}

CKTPMarkupDependencyProperty* CKTPMarkupDependencyProperty::RegisterObject(CKTPMarkupDependencyProperty* pProperty,
                                                                           LPCWSTR lpszName,
                                                                           CKTPMarkupType* pPropertyType,
                                                                           CKTPMarkupType* pOwnerType,
                                                                           BOOL bAttached) {
  pProperty->m_lpszName = lpszName;
  pProperty->m_pPropertyType = pPropertyType;
  pProperty->m_pOwnerType = pOwnerType;
  pProperty->m_bAttached = bAttached;
  pProperty->m_nIndex = -1;
  // Events use up no number: registering a property, an event and a property from zero gives 0, -1
  // and 1.
  if (!pProperty->IsEvent()) pProperty->m_nIndex = g_nPropertyCount++;
  if (CKTPMarkupPropertyFromNameMap* pMap = KTPMarkupPropertyFromNameMap()) {
    // A second registration of the same key replaces the entry; the
    // property it held stays alive (classes keep pointers to it).
    pMap->m_map.SetAt(CKTPMarkupFromNameKey{lpszName, pOwnerType}, pProperty);
    KTPMarkupGrowHashTable(pMap->m_map);
  }
  return pProperty;
}

CKTPMarkupDependencyProperty* CKTPMarkupDependencyProperty::Register(LPCWSTR lpszName, CKTPMarkupType* pPropertyType,
                                                                     CKTPMarkupType* pOwnerType,
                                                                     CKTPMarkupPropertyMetadata* pMetadata) {
  CKTPMarkupDependencyProperty* pProperty =
      RegisterObject(new CKTPMarkupDependencyProperty(), lpszName, pPropertyType, pOwnerType, FALSE);
  // RegisterObject leaves the metadata unset, so there is nothing to delete before this
  // assignment.
  pProperty->m_pMetadata = pMetadata;
  return pProperty;
}

CKTPMarkupDependencyProperty* CKTPMarkupDependencyProperty::RegisterAttached(LPCWSTR lpszName,
                                                                             CKTPMarkupType* pPropertyType,
                                                                             CKTPMarkupType* pOwnerType,
                                                                             CKTPMarkupPropertyMetadata* pMetadata) {
  CKTPMarkupDependencyProperty* pProperty =
      RegisterObject(new CKTPMarkupDependencyProperty(), lpszName, pPropertyType, pOwnerType, TRUE);
  pProperty->m_pMetadata = pMetadata;
  return pProperty;
}

CKTPMarkupDependencyProperty* CKTPMarkupDependencyProperty::AddOwner(CKTPMarkupType* pOwnerType) {
  if (CKTPMarkupPropertyFromNameMap* pMap = KTPMarkupPropertyFromNameMap()) {
    // Both entries lead to the same object, so the property keeps its one number and metadata
    // under each owner.
    pMap->m_map.SetAt(CKTPMarkupFromNameKey{m_lpszName, pOwnerType}, this);
    KTPMarkupGrowHashTable(pMap->m_map);
    // The map's destructor releases once per entry, so the additional entry needs a reference of
    // its own.
    AddRef();
  }
  return this;
}

CKTPMarkupDependencyProperty* CKTPMarkupDependencyProperty::FindProperty(const CKTPMarkupType* pOwnerType,
                                                                         LPCWSTR lpszName) {
  if (!lpszName) return nullptr;
  // Only the exact prefix "x:" is skipped; any other prefix stays part of the name that is looked
  // up.
  if (lpszName[0] == L'x' && lpszName[1] == L':') lpszName += 2;
  CKTPMarkupPropertyFromNameMap* pMap = KTPMarkupPropertyFromNameMap();
  if (!pMap) return nullptr;
  // The nearest type wins: a property registered on a derived class hides one of the same name on
  // its base. A NULL owner type finds nothing.
  for (const CKTPMarkupType* pType = pOwnerType; pType; pType = pType->GetBaseType()) {
    CKTPMarkupDependencyProperty* pProperty = nullptr;
    if (pMap->m_map.Lookup(CKTPMarkupFromNameKey{lpszName, pType}, pProperty)) return pProperty;
  }
  return nullptr;
}

// ---- the property-from-name map ----------------------------------------------------

bool CKTPMarkupFromNameKey::operator==(const CKTPMarkupFromNameKey& other) const {
  // Each thread has its own type object for a class, so differing pointers can still mean the same
  // owner; IsSameType decides then.
  const bool bSameOwner = pOwnerType == other.pOwnerType || (pOwnerType && pOwnerType->IsSameType(other.pOwnerType));
  if (!bSameOwner) return false;
  // A NULL name equals only another NULL name and never reaches wcscmp.
  if (!lpszName || !other.lpszName) return lpszName == other.lpszName;
  return wcscmp(lpszName, other.lpszName) == 0;
}

template <>
UINT HashKey<const CKTPMarkupFromNameKey&>(const CKTPMarkupFromNameKey& key) {
  // Keys that compare equal must hash equally, so the owner goes in by its hash code, not its
  // address. The unsigned mix may wrap; for example, a = 3 and b = 5 give 15 + 6 = 21.
  const UINT a = HashKey<LPCWSTR>(key.lpszName);
  const UINT b = static_cast<UINT>(KTPMarkupParkMillerStep(key.pOwnerType ? key.pOwnerType->GetHashCode() : 0));
  return a * b + (a ^ b);
}

CKTPMarkupPropertyFromNameMap::CKTPMarkupPropertyFromNameMap() { m_map.InitHashTable(17); }

CKTPMarkupPropertyFromNameMap::~CKTPMarkupPropertyFromNameMap() {
  // A property entered under two owners comes up twice here and is released twice, matching its
  // initial reference and the one from AddOwner.
  for (POSITION pos = m_map.GetStartPosition(); pos;) {
    CKTPMarkupFromNameKey key = {};
    CKTPMarkupDependencyProperty* pProperty = nullptr;
    m_map.GetNextAssoc(pos, key, pProperty);
    if (pProperty) pProperty->Release();
  }
  m_map.RemoveAll();
}

CKTPMarkupPropertyFromNameMap* KTPMarkupPropertyFromNameMap() {
  static CKTPSingleton<CKTPMarkupPropertyFromNameMap> s_holder;
  try {
    return s_holder.GetInstance();
  } catch (CException* e) {
    // Gone with the toolkit's shutdown: no property is found any more.
    e->Delete();
    return nullptr;
  }
}
