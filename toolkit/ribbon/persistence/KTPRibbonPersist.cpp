#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"

#include <cstring>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/persistence/KTPPropExchange.h"

namespace ktp_ribbon {

namespace {

thread_local int t_nRibbonLoadDepth = 0;

// Named, not included: several of them live in folders that come later, and
// a class is refused by its name anywhere in its base chain.
const char* const kInternalClassNames[] = {
    "CKTPRibbonControlTab",
    "CKTPRibbonGroupOption",
    "CKTPRibbonGroupControlPopup",
    "CKTPRibbonBarControlQuickAccessPopup",
    "CKTPRibbonControlSystemButton",
};

}  // namespace

void SetExchangeOwner(CKTPPropExchange* pPX, CObject* pOwner) {
  if (pPX) pPX->m_dwData2 = reinterpret_cast<DWORD_PTR>(pOwner);
}

CObject* GetExchangeOwner(CKTPPropExchange* pPX) {
  return pPX ? reinterpret_cast<CObject*>(pPX->m_dwData2) : nullptr;
}

BOOL IsRibbonInternalClass(const CRuntimeClass* pClass) {
  for (const CRuntimeClass* p = pClass; p; p = p->GetBaseClass()) {
    if (!p->m_lpszClassName) continue;
    for (const char* pszName : kInternalClassNames) {
      if (std::strcmp(p->m_lpszClassName, pszName) == 0) return TRUE;
    }
  }
  return FALSE;
}

CCmdTarget* ReadObject(CKTPPropExchange* pSection, CRuntimeClass* pExpected, BOOL bRefuseInternal) {
  CObject* pObject = nullptr;
  if (!pSection->ExchangeObjectInstance(&pObject, pExpected) || !pObject)
    AfxThrowArchiveException(CArchiveException::badClass);
  CCmdTarget* pTarget = DYNAMIC_DOWNCAST(CCmdTarget, pObject);
  if (!pTarget || !pObject->IsKindOf(pExpected) ||
      (bRefuseInternal && IsRibbonInternalClass(pObject->GetRuntimeClass()))) {
    if (pTarget)
      pTarget->InternalRelease();
    else
      delete pObject;
    AfxThrowArchiveException(CArchiveException::badClass);
  }
  return pTarget;
}

void ReadControlKeys(CKTPControl* pControl, CKTPPropExchange* pSection, CKTPControls* pBarControls) {
  pControl->SetControls(pBarControls);
  try {
    pControl->DoPropExchange(pSection);
  } catch (...) {
    pControl->SetControls(nullptr);
    throw;
  }
  pControl->SetControls(nullptr);
}

CLoadDepth::CLoadDepth() {
  if (t_nRibbonLoadDepth >= kMaxLoadDepth) AfxThrowArchiveException(CArchiveException::genericException);
  ++t_nRibbonLoadDepth;
}

CLoadDepth::~CLoadDepth() { --t_nRibbonLoadDepth; }

}  // namespace ktp_ribbon
