#include "toolkit/markup/model/KTPMarkupClass.h"

#include "toolkit/markup/model/KTPMarkupType.h"

namespace {
void ReleaseType(CKTPMarkupType* pType) { pType->Release(); }
}  // namespace

CKTPMarkupType* KTPMarkupGetClassType(CKTPMarkupClassStatics& statics, CKTPMarkupType* (*pfnCreateType)(),
                                      CKTPMarkupType* (*pfnGetClassType)()) {
  if (statics.bDestroyed) return nullptr;
  if (!statics.bRegistered) {
    // The first request in the process runs the class's static
    // initialisation (base first) on the type object of this thread.
    statics.bRegistered = TRUE;
    if (CKTPMarkupType* pType = pfnGetClassType()) CKTPMarkupType::StaticInitialize(pType);
    if (statics.bDestroyed) return nullptr;
  }
  if (!statics.pHolder) {
    auto* pHolder = new CKTPThreadLocal<CKTPMarkupType>(pfnCreateType, &ReleaseType);
    // Registration runs on one thread; should two threads still meet here,
    // one holder wins and the other goes.
    if (::InterlockedCompareExchangePointer(reinterpret_cast<PVOID volatile*>(&statics.pHolder), pHolder,
                                            nullptr) != nullptr)
      delete pHolder;
  }
  CKTPMarkupType* pType = statics.pHolder->GetData();
  // Type objects live until their class is destroyed, so the first one is
  // the answer for its thread for good (GetClassType's fast path). A later
  // thread that is given the same id finds it too, consistently: it never
  // reaches the holder.
  if (pType && statics.pFirst == nullptr && ::InterlockedCompareExchange(&statics.nFirstClaimed, 1, 0) == 0) {
    statics.dwFirstThread = KTPMarkupCurrentThreadId();
    ::InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(&statics.pFirst), pType);
  }
  return pType;
}

void KTPMarkupRegisterMarkupClass(CKTPMarkupClassStatics& statics, CKTPMarkupType* (*pfnGetClassType)()) {
  if (statics.bRegistered) return;
  statics.bRegistered = TRUE;
  if (CKTPMarkupType* pType = pfnGetClassType()) CKTPMarkupType::StaticInitialize(pType);
}

void KTPMarkupDestroyMarkupClass(CKTPMarkupClassStatics& statics) {
  statics.bDestroyed = TRUE;
  statics.pFirst = nullptr;
  CKTPThreadLocal<CKTPMarkupType>* pHolder = statics.pHolder;
  statics.pHolder = nullptr;
  delete pHolder;
}

CKTPMarkupType* KTPMarkupCreateClassType(const CKTPMarkupClassInfo& info) { return new CKTPMarkupType(info); }

