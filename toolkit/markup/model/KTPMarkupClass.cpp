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
  return statics.pHolder->GetData();
}

void KTPMarkupRegisterMarkupClass(CKTPMarkupClassStatics& statics, CKTPMarkupType* (*pfnGetClassType)()) {
  if (statics.bRegistered) return;
  statics.bRegistered = TRUE;
  if (CKTPMarkupType* pType = pfnGetClassType()) CKTPMarkupType::StaticInitialize(pType);
}

void KTPMarkupDestroyMarkupClass(CKTPMarkupClassStatics& statics) {
  statics.bDestroyed = TRUE;
  CKTPThreadLocal<CKTPMarkupType>* pHolder = statics.pHolder;
  statics.pHolder = nullptr;
  delete pHolder;
}

CKTPMarkupType* KTPMarkupCreateClassType(const CKTPMarkupClassInfo& info) { return new CKTPMarkupType(info); }

