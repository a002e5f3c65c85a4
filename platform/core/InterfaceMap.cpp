#include "platform/core/InterfaceMap.h"

#include "platform/core/CmdTarget.h"

const AFX_INTERFACEMAP* CCmdTarget::GetThisInterfaceMap() {
  static const AFX_INTERFACEMAP_ENTRY entries[] = {{nullptr, 0}};
  static const AFX_INTERFACEMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return GetThisInterfaceMap(); }

namespace {
const AFX_INTERFACEMAP* baseOf(const AFX_INTERFACEMAP* pMap) {
  return pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr;
}
}  // namespace

LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
  const IID& wanted = *static_cast<const IID*>(iid);
  BYTE* const pObject = reinterpret_cast<BYTE*>(this);
  // IUnknown is the first part of the most derived class that has one, so
  // every interface of the object answers with the same identity.
  const bool bIdentity = ::IsEqualIID(wanted, IID_IUnknown) != FALSE;
  for (const AFX_INTERFACEMAP* pMap = GetInterfaceMap(); pMap != nullptr; pMap = baseOf(pMap)) {
    for (const AFX_INTERFACEMAP_ENTRY* e = pMap->pEntry; e->piid != nullptr; ++e) {
      if (bIdentity || ::IsEqualIID(wanted, *e->piid)) return reinterpret_cast<LPUNKNOWN>(pObject + e->nOffset);
    }
  }
  // The automation part answers last, so a class's own IDispatch part wins.
  if (m_pDispatchPart != nullptr && (bIdentity || ::IsEqualIID(wanted, IID_IDispatch))) return m_pDispatchPart;
  return nullptr;
}

LPUNKNOWN CCmdTarget::GetControllingUnknown() { return GetInterface(&IID_IUnknown); }

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* ppvObj) {
  if (ppvObj == nullptr) return static_cast<DWORD>(E_POINTER);
  LPUNKNOWN pUnk = GetInterface(iid);
  *ppvObj = pUnk;
  if (pUnk == nullptr) return static_cast<DWORD>(E_NOINTERFACE);
  InternalAddRef();
  return static_cast<DWORD>(S_OK);
}
