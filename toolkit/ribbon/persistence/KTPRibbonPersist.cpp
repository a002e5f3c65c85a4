/*
 * Rebuilds saved ribbon objects and keeps count of the loads in progress. ReadObject makes an
 * object and vets its class, then ReadControlKeys can fill a control while lending it the bar's
 * controls. CLoadDepth and CRibbonLoad are scope objects over two per-thread counters, one
 * limiting nesting and the other telling IsHoldingActions whether a load is still open.
 */
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"

#include <cstring>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/persistence/KTPPropExchange.h"

namespace ktp_ribbon {

namespace {

thread_local int t_nRibbonLoadDepth = 0;
thread_local int t_nOpenLoads = 0;

// Named, not included: several of them live in folders that come later, and
// a class is refused by its name anywhere in its base chain. The first two
// are a group's buttons, which the quick-access toolbar may hold copies of.
const char* const kInternalClassNames[] = {
    "CKTPRibbonGroupOption",
    "CKTPRibbonGroupControlPopup",
    "CKTPRibbonControlTab",
    "CKTPRibbonBarControlQuickAccessPopup",
    "CKTPRibbonControlSystemButton",
};
// IsQuickAccessClass starts its search at this index, so the two group buttons must stay at the
// head of the list.
constexpr size_t kGroupButtonClasses = 2;

// A derived class is matched through its bases. A null class has no chain and answers FALSE.
BOOL IsClassNamedIn(const CRuntimeClass* pClass, size_t nFirst) {
  for (const CRuntimeClass* p = pClass; p; p = p->GetBaseClass()) {
    if (!p->m_lpszClassName) continue;
    for (size_t i = nFirst; i < sizeof(kInternalClassNames) / sizeof(kInternalClassNames[0]); ++i) {
      if (std::strcmp(p->m_lpszClassName, kInternalClassNames[i]) == 0) return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

void SetExchangeOwner(CKTPPropExchange* pPX, CObject* pOwner) {
  // Stores a bare pointer without taking a reference, so the owner must outlive its use through
  // the section. It is stored and read back as the same CObject type.
  if (pPX) pPX->m_dwData2 = reinterpret_cast<DWORD_PTR>(pOwner);
}

CObject* GetExchangeOwner(CKTPPropExchange* pPX) {
  return pPX ? reinterpret_cast<CObject*>(pPX->m_dwData2) : nullptr;
}

BOOL IsRibbonInternalClass(const CRuntimeClass* pClass) { return IsClassNamedIn(pClass, 0); }

BOOL IsQuickAccessClass(const CRuntimeClass* pClass) {
  return pClass && !IsClassNamedIn(pClass, kGroupButtonClasses);
}

CCmdTarget* ReadObject(CKTPPropExchange* pSection, CRuntimeClass* pExpected, BOOL bRefuseInternal) {
  CObject* pObject = nullptr;
  if (!pSection->ExchangeObjectInstance(&pObject, pExpected) || !pObject)
    AfxThrowArchiveException(CArchiveException::badClass);
  CCmdTarget* pTarget = DYNAMIC_DOWNCAST(CCmdTarget, pObject);
  if (!pTarget || !pObject->IsKindOf(pExpected) ||
      (bRefuseInternal && IsRibbonInternalClass(pObject->GetRuntimeClass()))) {
    // A CCmdTarget is reference counted and must give up its reference; another CObject has no
    // count and is deleted directly.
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
    // The borrowed controls are taken back on failure too, so the control does not keep a pointer
    // to a collection it never joined.
    pControl->SetControls(nullptr);
    throw;
  }
  pControl->SetControls(nullptr);
}

CLoadDepth::CLoadDepth() {
  // Tested before counting, because a constructor that throws gets no destructor call. With a
  // limit of 8, eight levels may be open and the ninth throws.
  if (t_nRibbonLoadDepth >= kMaxLoadDepth) AfxThrowArchiveException(CArchiveException::genericException);
  ++t_nRibbonLoadDepth;
}

CLoadDepth::~CLoadDepth() { --t_nRibbonLoadDepth; }

CRibbonLoad::CRibbonLoad(CKTPPropExchange* pPX, CKTPCommandBars* pCommandBars) : m_load(pPX, pCommandBars) {
  ++t_nOpenLoads;
}

CRibbonLoad::~CRibbonLoad() {
  // A load abandoned before Commit gives its count back here.
  if (m_bHolding) --t_nOpenLoads;
}

BOOL CRibbonLoad::Commit() {
  if (m_bHolding) {
    // Cleared so that the destructor does not count down a second time. With an outer and an inner
    // load open, the inner Commit takes 2 to 1 and answers FALSE; the outer one then reaches 0 and
    // answers TRUE.
    m_bHolding = FALSE;
    --t_nOpenLoads;
  }
  if (!m_load.IsOutermost()) return FALSE;
  m_load.Commit();
  return t_nOpenLoads == 0;
}

BOOL IsHoldingActions() { return t_nOpenLoads > 0; }

}  // namespace ktp_ribbon
