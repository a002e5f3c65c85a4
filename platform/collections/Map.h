#pragma once
// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a hash table of chained buckets, and
// its typed forms (CMapPtrToPtr, CMapStringToPtr, CMapStringToString,
// CMapStringToOb, CMapWordToPtr, CMapPtrToWord, CMapWordToOb).
//
// A key goes to bucket HashKey<ARG_KEY>(key) % GetHashTableSize() (17 unless
// InitHashTable says otherwise) and is compared with CompareElements; a new
// key is linked at the front of its bucket. GetStartPosition/GetNextAssoc
// walk the buckets in order and each bucket front to back; a walk stays valid
// while no entry is added or removed. New values are value-initialised (plain
// data is zero). nBlockSize is accepted for the platform's signature; entries
// are allocated one by one. Not synchronised.

#include <windows.h>

#include <new>
#include <utility>

#include "platform/collections/CollectionElements.h"
#include "platform/core/Exception.h"
#include "platform/core/Object.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 public:
  explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const Assoc* assoc = Find(key);
    if (assoc == nullptr) return FALSE;
    rValue = assoc->value;
    return TRUE;
  }
  // The value stored for key, made (value-initialised) when there is none.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  // FALSE when the key was not there.
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  // Sets the bucket count (entries already stored are rehashed); with
  // bAllocNow FALSE the table is made on the first insertion.
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

  void Serialize(CArchive& ar) override;

 private:
  struct Assoc {
    Assoc(ARG_KEY k, UINT hash) : next(nullptr), nHashValue(hash), key(k), value() {}
    Assoc* next;
    UINT nHashValue;  // the full hash, so a rehash needs no HashKey call
    KEY key;
    VALUE value;
  };

  Assoc* Find(ARG_KEY key) const {
    if (m_pHashTable == nullptr) return nullptr;
    const UINT hash = HashKey<ARG_KEY>(key);
    for (Assoc* assoc = m_pHashTable[hash % m_nHashTableSize]; assoc != nullptr; assoc = assoc->next) {
      if (assoc->nHashValue == hash && CompareElements(&assoc->key, &key)) return assoc;
    }
    return nullptr;
  }
  void AllocateTable();

  Assoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::AllocateTable() {
  m_pHashTable = new Assoc*[m_nHashTableSize]();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  if (Assoc* found = Find(key)) return found->value;
  if (m_pHashTable == nullptr) AllocateTable();
  const UINT hash = HashKey<ARG_KEY>(key);
  Assoc* assoc = new Assoc(key, hash);
  Assoc*& bucket = m_pHashTable[hash % m_nHashTableSize];
  assoc->next = bucket;
  bucket = assoc;
  ++m_nCount;
  return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == nullptr) return FALSE;
  const UINT hash = HashKey<ARG_KEY>(key);
  for (Assoc** link = &m_pHashTable[hash % m_nHashTableSize]; *link != nullptr; link = &(*link)->next) {
    Assoc* assoc = *link;
    if (assoc->nHashValue == hash && CompareElements(&assoc->key, &key)) {
      *link = assoc->next;
      delete assoc;
      --m_nCount;
      return TRUE;
    }
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != nullptr) {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (Assoc* assoc = m_pHashTable[i]; assoc != nullptr;) {
        Assoc* next = assoc->next;
        delete assoc;
        assoc = next;
      }
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  m_nCount = 0;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  if (rNextPosition == nullptr || m_pHashTable == nullptr) AfxThrowInvalidArgException();
  Assoc* assoc = reinterpret_cast<Assoc*>(rNextPosition);
  if (rNextPosition == BEFORE_START_POSITION) {
    assoc = nullptr;
    for (UINT i = 0; i < m_nHashTableSize && assoc == nullptr; ++i) assoc = m_pHashTable[i];
    if (assoc == nullptr) AfxThrowInvalidArgException();
  }
  Assoc* next = assoc->next;
  for (UINT i = assoc->nHashValue % m_nHashTableSize + 1; next == nullptr && i < m_nHashTableSize; ++i) {
    next = m_pHashTable[i];
  }
  rNextPosition = reinterpret_cast<POSITION>(next);
  rKey = assoc->key;
  rValue = assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
  if (hashSize == 0) AfxThrowInvalidArgException();
  Assoc** old = m_pHashTable;
  const UINT oldSize = m_nHashTableSize;
  m_pHashTable = nullptr;
  m_nHashTableSize = hashSize;
  if (bAllocNow || m_nCount != 0) AllocateTable();
  if (old == nullptr) return;
  // Relink every entry, keeping each bucket's front-to-back order.
  for (UINT i = oldSize; i-- > 0;) {
    Assoc* chain = nullptr;
    for (Assoc* assoc = old[i]; assoc != nullptr;) {
      Assoc* next = assoc->next;
      assoc->next = chain;
      chain = assoc;
      assoc = next;
    }
    for (Assoc* assoc = chain; assoc != nullptr;) {
      Assoc* next = assoc->next;
      Assoc*& bucket = m_pHashTable[assoc->nHashValue % m_nHashTableSize];
      assoc->next = bucket;
      bucket = assoc;
      assoc = next;
    }
  }
  delete[] old;
}

// The typed forms: thin names for the template.
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
 public:
  using CMap::CMap;
};
class CMapStringToPtr : public CMap<CString, LPCWSTR, void*, void*> {
 public:
  using CMap::CMap;
};
class CMapStringToString : public CMap<CString, LPCWSTR, CString, LPCWSTR> {
 public:
  using CMap::CMap;
};
class CMapStringToOb : public CMap<CString, LPCWSTR, CObject*, CObject*> {
 public:
  using CMap::CMap;
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
 public:
  using CMap::CMap;
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
 public:
  using CMap::CMap;
};
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*> {
 public:
  using CMap::CMap;
};

#define PLATFORM_COLLECTIONS_MAP_DECLARED
#include "platform/collections/CollectionSerialize.h"
