#pragma once
// CKTPMarkupResourceDictionary ("ResourceDictionary"): keyed resources of an
// element or a style (brushes, styles, any markup object), and the lookup
// that markup extensions and implicit styles run up the logical tree.
//
// Keys match by the stored key's IsEqual with the key looked for: texts
// (CKTPMarkupString, case-sensitive) and markup types (the same type object,
// so the same class on the same thread: type keys are per thread). Each
// entry holds one reference of its key and one of its value.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupDependencyProperty;

// A dictionary key: hashed by the key's GetHashCode, equal by IsEqual.
struct CKTPMarkupResourceKey {
  CKTPMarkupObject* pKey;
  bool operator==(const CKTPMarkupResourceKey& other) const;
};
template <>
UINT HashKey<const CKTPMarkupResourceKey&>(const CKTPMarkupResourceKey& key);

class CKTPMarkupResourceDictionary : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupResourceDictionary)

 public:
  CKTPMarkupResourceDictionary();
  ~CKTPMarkupResourceDictionary() override;

  // The value stored under an equal key (borrowed), or NULL.
  CKTPMarkupObject* Lookup(CKTPMarkupObject* pKey) const;
  // Whether an entry exists for the key; its value (borrowed, may be NULL)
  // in *ppValue.
  BOOL LookupEntry(CKTPMarkupObject* pKey, CKTPMarkupObject** ppValue) const;
  // Stores key -> value with a reference added to each; FALSE (nothing
  // stored) for a NULL key or a key already holding a value.
  BOOL Add(CKTPMarkupObject* pKey, CKTPMarkupObject* pValue);
  int GetCount() const { return static_cast<int>(m_map.GetCount()); }

  // Adds a loaded resource under its Key (a style without one under its
  // TargetType). Load errors: no object or no key, and a key already used.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  // Whether a dictionary exists in the process (on any thread): without
  // one no resource can be found, and a tree of thousands of elements
  // without resources looks up a style for each of them through every
  // ancestor when it loads.
  static BOOL AnyExists() { return s_nAlive != 0; }

 private:
  static volatile LONG s_nAlive;
  CMap<CKTPMarkupResourceKey, const CKTPMarkupResourceKey&, CKTPMarkupObject*, CKTPMarkupObject*> m_map;
};

// The resource stored under the key for the object (no reference added):
// the object itself when it is a dictionary; otherwise the Resources of the
// object and of each logical ancestor, nearest first, and the Resources of
// each one's explicit Style. The walk stops at a style: a resource above a
// style is not seen from inside it. NULL when nothing holds the key.
CKTPMarkupObject* KTPMarkupFindResource(CKTPMarkupObject* pObject, CKTPMarkupObject* pKey);
