/*
 * Gives back one count on a shared GDI object, and on the last one unregisters and destroys it.
 */
#include "toolkit/common/drawing/KTPGdiObjectCache.h"

IMPLEMENT_DYNAMIC(CKTPGdiObjectCacheBase, CObject)
IMPLEMENT_DYNAMIC(CKTPCachedGdiObjectReferenceBase, CObject)

void CKTPGdiObjectCacheBase::Release(CKTPCachedGdiObjectReferenceBase* pReference) {
  if (!pReference) return;
  bool bDead = false;
  if (CKTPGdiObjectCacheBase* pCache = pReference->m_pCache) {
    CKTPExclusiveLockGuard guard(*pCache);
    if (::InterlockedDecrement(&pReference->m_nRefs) == 0) {
      // This must precede the delete, since RemoveEntry reads the key from the reference. It also
      // locks the cache again on this thread, so the lock has to allow nesting.
      pCache->RemoveEntry(pReference->GetDescriptor());
      pReference->DeleteGdiObject();
      bDead = true;
    }
  } else {
    bDead = ::InterlockedDecrement(&pReference->m_nRefs) == 0;
  }
  // Freed outside the lock: nobody can reach a dead reference any more.
  if (bDead) delete pReference;
}
