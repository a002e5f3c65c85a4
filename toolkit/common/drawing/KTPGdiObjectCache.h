#pragma once
// The shared references of the process-wide GDI object caches.
//
// A cache maps a description (LOGFONT, LOGBRUSH) to one reference holding the
// one GDI object made for it. A reference counts its holders (interlocked);
// lookup, insertion, the final decrement and the removal run under the
// cache's exclusive lock, so a lookup never hands out a reference whose count
// already reached 0. A cache destroyed at the toolkit's shutdown orphans its
// references (owner set to null): their holders delete the GDI object
// themselves when they let go. References are never freed by the cache.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPCachedGdiObjectReferenceBase;

// The first fields of every cached object's descriptor.
struct KTPGDIOBJECTDESCRIPTOR {
  CKTPCachedGdiObjectReferenceBase* pReference;  // back pointer
  LONG nUseCount;                                // counted by AddDescriptorRef, read by nothing yet
};

class CKTPGdiObjectCacheBase : public CObject, public CKTPSynchronized {
  DECLARE_DYNAMIC(CKTPGdiObjectCacheBase)
 public:
  // Takes one count back; the last one removes the entry and deletes the
  // GDI object. Works also after the cache is gone.
  static void Release(CKTPCachedGdiObjectReferenceBase* pReference);
  // Removes the entry of this descriptor's key (under the exclusive lock).
  virtual void RemoveEntry(KTPGDIOBJECTDESCRIPTOR* pDescriptor) = 0;

 protected:
  CKTPGdiObjectCacheBase() = default;
};

class CKTPCachedGdiObjectReferenceBase : public CObject {
  DECLARE_DYNAMIC(CKTPCachedGdiObjectReferenceBase)
 public:
  ~CKTPCachedGdiObjectReferenceBase() override { DeleteGdiObject(); }
  virtual KTPGDIOBJECTDESCRIPTOR* GetDescriptor() = 0;
  // TRUE when there was none or it was deleted.
  BOOL DeleteGdiObject() { return m_pObject->m_hObject ? m_pObject->DeleteObject() : TRUE; }

  HGDIOBJ GetHandle() const { return m_pObject->m_hObject; }
  CGdiObject* GetObject() const { return m_pObject; }
  LONG GetRefCount() const { return m_nRefs; }
  CKTPGdiObjectCacheBase* GetCache() const { return m_pCache; }

 protected:
  friend class CKTPGdiObjectCacheBase;
  template <class, class, class>
  friend class CKTPGdiObjectCache;
  explicit CKTPCachedGdiObjectReferenceBase(CGdiObject* pObject) : m_pObject(pObject) {}

  CKTPGdiObjectCacheBase* m_pCache = nullptr;  // null once the cache is gone
  CGdiObject* m_pObject;
  volatile LONG m_nRefs = 1;
};

template <class DESCRIPTOR, class GDI, class CACHE>
class CKTPCachedGdiObjectReference : public CKTPCachedGdiObjectReferenceBase {
 public:
  CKTPCachedGdiObjectReference() : CKTPCachedGdiObjectReferenceBase(&m_object) { m_descriptor.pReference = this; }
  KTPGDIOBJECTDESCRIPTOR* GetDescriptor() override { return &m_descriptor; }
  DESCRIPTOR& GetKeyDescriptor() { return m_descriptor; }
  const DESCRIPTOR& GetKeyDescriptor() const { return m_descriptor; }

  GDI m_object;
  DESCRIPTOR m_descriptor{};
};

// The lookup and insertion shared by the font and the brush cache. KEY needs
// HashKey<const KEY&> and CompareElements<KEY, KEY>; REF::m_descriptor.key
// holds the key.
template <class KEY, class REF, class DERIVED>
class CKTPGdiObjectCache : public CKTPGdiObjectCacheBase {
 public:
  ~CKTPGdiObjectCache() override {
    CKTPExclusiveLockGuard guard(*this);
    POSITION pos = m_map.GetStartPosition();
    while (pos) {
      KEY key;
      REF* pReference = nullptr;
      m_map.GetNextAssoc(pos, key, pReference);
      pReference->m_pCache = nullptr;
    }
    m_map.RemoveAll();
  }

  void RemoveEntry(KTPGDIOBJECTDESCRIPTOR* pDescriptor) override {
    CKTPExclusiveLockGuard guard(*this);
    auto* pReference = static_cast<REF*>(pDescriptor->pReference);
    m_map.RemoveKey(pReference->m_descriptor.key);
  }

  // Number of distinct objects held.
  int GetCount() const {
    CKTPSharedLockGuard guard(*this);
    return static_cast<int>(m_map.GetCount());
  }

 protected:
  CKTPGdiObjectCache() { m_map.InitHashTable(17, FALSE); }

  // The shared reference for key, with one count for the caller; made with
  // DERIVED::CreateObject(key, GDI&) when missing. Null when GDI refuses.
  REF* GetReference(const KEY& key) {
    CKTPExclusiveLockGuard guard(*this);
    REF* pReference = nullptr;
    if (m_map.Lookup(key, pReference)) {
      ::InterlockedIncrement(&pReference->m_nRefs);
      return pReference;
    }
    pReference = new REF;
    if (!DERIVED::CreateObject(key, pReference->m_object)) {
      delete pReference;
      return nullptr;
    }
    pReference->m_pCache = this;
    pReference->m_descriptor.key = key;
    m_map.SetAt(key, pReference);
    return pReference;
  }

 private:
  CMap<KEY, const KEY&, REF*, REF*> m_map;
};

// The hash of a key: the sum over its 32-bit words w(k) of
// (k+1)(w(k)+k) + (k+2)(~w(k)), wrapping at 32 bits.
inline UINT KTPHashWord(UINT k, UINT w) { return (k + 1) * (w + k) + (k + 2) * ~w; }
