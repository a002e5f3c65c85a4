/*
 * Maps key objects to value objects, holding one reference on each until the dictionary is
 * destroyed, and searches such dictionaries up a tree of markup objects. Parsed content enters
 * through SetContentObject, which chooses the key, and Add, which refuses a key that already has a
 * value. KTPMarkupFindResource asks the resources of an object and of its style, then moves on to
 * the parent. Lookups return pointers without adding a reference, so a caller that keeps one must
 * add its own.
 */
#include "toolkit/markup/styles/KTPMarkupResourceDictionary.h"

#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/model/KTPMarkupDependencyProperty.h"
#include "toolkit/markup/model/KTPMarkupHashTable.h"
#include "toolkit/markup/model/KTPMarkupType.h"
#include "toolkit/markup/styles/KTPMarkupStyle.h"

IMPLEMENT_MARKUPCLASS(L"ResourceDictionary", CKTPMarkupResourceDictionary, CKTPMarkupObject)

void CKTPMarkupResourceDictionary::RegisterProperties() {}

// The same object is equal to itself without a call to IsEqual; a NULL key equals only another
// NULL key.
bool CKTPMarkupResourceKey::operator==(const CKTPMarkupResourceKey& other) const {
  if (pKey == other.pKey) return true;
  return pKey != nullptr && other.pKey != nullptr && pKey->IsEqual(other.pKey);
}

template <>
UINT HashKey<const CKTPMarkupResourceKey&>(const CKTPMarkupResourceKey& key) {
  // Keys that IsEqual treats as equal must return the same hash code, or the map looks in the
  // wrong place and misses the entry.
  return key.pKey ? static_cast<UINT>(key.pKey->GetHashCode()) : 0;
}

// Shared by all dictionaries of the process, hence the interlocked updates in constructor and
// destructor.
volatile LONG CKTPMarkupResourceDictionary::s_nAlive = 0;

CKTPMarkupResourceDictionary::CKTPMarkupResourceDictionary() : m_map(10) {
  // The table size has to be set while the map is still empty; Add grows it later.
  m_map.InitHashTable(17);
  ::InterlockedIncrement(&s_nAlive);
}

CKTPMarkupResourceDictionary::~CKTPMarkupResourceDictionary() {
  ::InterlockedDecrement(&s_nAlive);
  // The map stores plain pointers and releases nothing by itself, so both references taken in Add
  // are given back here before RemoveAll. An entry may have a key and no value.
  for (POSITION pos = m_map.GetStartPosition(); pos;) {
    CKTPMarkupResourceKey key = {};
    CKTPMarkupObject* pValue = nullptr;
    m_map.GetNextAssoc(pos, key, pValue);
    if (pValue) pValue->Release();
    if (key.pKey) key.pKey->Release();
  }
  m_map.RemoveAll();
}

// The result tells a missing key from an entry whose value is NULL, which Lookup cannot. The
// output is set to NULL on a miss, and ppValue itself may be NULL.
BOOL CKTPMarkupResourceDictionary::LookupEntry(CKTPMarkupObject* pKey, CKTPMarkupObject** ppValue) const {
  CKTPMarkupObject* pValue = nullptr;
  const BOOL bFound = pKey != nullptr && m_map.Lookup(CKTPMarkupResourceKey{pKey}, pValue);
  if (ppValue) *ppValue = bFound ? pValue : nullptr;
  return bFound;
}

CKTPMarkupObject* CKTPMarkupResourceDictionary::Lookup(CKTPMarkupObject* pKey) const {
  CKTPMarkupObject* pValue = nullptr;
  LookupEntry(pKey, &pValue);
  return pValue;
}

BOOL CKTPMarkupResourceDictionary::Add(CKTPMarkupObject* pKey, CKTPMarkupObject* pValue) {
  if (pKey == nullptr) return FALSE;
  // One look into the map: the entry is made here when there is none.
  const INT_PTR nBefore = m_map.GetCount();
  // The index operator inserts an entry with a NULL value when the key is absent, so a changed
  // count is what marks a new one: 3 to 4 means inserted, 3 to 3 means it was there.
  CKTPMarkupObject*& pSlot = m_map[CKTPMarkupResourceKey{pKey}];
  const BOOL bNew = m_map.GetCount() != nBefore;
  // Refused before any reference is taken, so the caller has nothing to undo.
  if (!bNew && pSlot) return FALSE;
  // An entry without a value keeps its own key and takes the value.
  if (bNew) pKey->AddRef();
  if (pValue) pValue->AddRef();
  // pSlot refers into the map, so it is written before the map is grown.
  pSlot = pValue;
  KTPMarkupGrowHashTable(m_map);
  return TRUE;
}

void CKTPMarkupResourceDictionary::SetContentObject(CKTPMarkupBuilder* /*pBuilder*/, CKTPMarkupObject* pContent) {
  CKTPMarkupObject* pKey = pContent ? pContent->GetValue(CKTPMarkupObject::m_pKeyProperty) : nullptr;
  // A style without a Key is filed under its TargetType, so looking up that type finds the style.
  // An explicit Key takes precedence.
  if (pKey == nullptr && pContent && pContent->IsKindOfType(CKTPMarkupStyle::GetClassType()))
    pKey = pContent->GetValue(CKTPMarkupStyle::m_pTargetTypeProperty);
  if (pContent == nullptr || pKey == nullptr)
    CKTPMarkupBuilder::ThrowBuilderException(
        L"Objects added to Dictionary must have Key attribute or some other type of associated Key");
  if (!Add(pKey, pContent))
    CKTPMarkupBuilder::ThrowBuilderException(L"Dictionary key is already used. Key attributes must be unique.");
}

namespace {

// The dictionary of the object's Resources value, or NULL.
CKTPMarkupResourceDictionary* ResourcesOf(CKTPMarkupObject* pObject) {
  return static_cast<CKTPMarkupResourceDictionary*>(KTPMarkupDynamicCast(
      CKTPMarkupResourceDictionary::GetClassType(), pObject->GetValue(CKTPMarkupStyle::m_pResourcesProperty)));
}

// Step a of the walk: TRUE when the object's Resources decide (a value
// found, or an entry that holds none); the value in *ppValue.
BOOL LookupResources(CKTPMarkupObject* pObject, CKTPMarkupObject* pKey, CKTPMarkupObject** ppValue) {
  CKTPMarkupResourceDictionary* pDictionary = ResourcesOf(pObject);
  return pDictionary && pDictionary->LookupEntry(pKey, ppValue);
}

}  // namespace

CKTPMarkupObject* KTPMarkupFindResource(CKTPMarkupObject* pObject, CKTPMarkupObject* pKey) {
  if (pObject == nullptr || pKey == nullptr || !CKTPMarkupResourceDictionary::AnyExists()) return nullptr;
  // A search that starts at a dictionary stays in it; parents are not walked.
  if (auto* pDictionary = static_cast<CKTPMarkupResourceDictionary*>(
          KTPMarkupDynamicCast(CKTPMarkupResourceDictionary::GetClassType(), pObject)))
    return pDictionary->Lookup(pKey);
  CKTPMarkupType* pStyleType = CKTPMarkupStyle::GetClassType();
  // The nearest value wins: at each level the object's own Resources come before those of its
  // style, and a parent is asked only when both gave no value.
  for (CKTPMarkupObject* p = pObject; p; p = p->GetParent()) {
    CKTPMarkupObject* pValue = nullptr;
    // An entry that exists without a value ends the search in this
    // dictionary only; the walk goes on above.
    if (LookupResources(p, pKey, &pValue) && pValue) return pValue;
    CKTPMarkupDependencyProperty* pStyleProperty = CKTPMarkupStyle::m_pElementStyleProperty;
    if (pStyleProperty) {
      if (CKTPMarkupObject* pStyle = KTPMarkupDynamicCast(pStyleType, p->GetValue(pStyleProperty))) {
        if (LookupResources(pStyle, pKey, &pValue) && pValue) return pValue;
      }
    }
    // A style's own Resources have been searched by now; the walk ends here instead of going on to
    // the style's parent.
    if (p->IsKindOfType(pStyleType)) return nullptr;
  }
  return nullptr;
}
