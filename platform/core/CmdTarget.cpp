#include "platform/core/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {
bool entryMatches(const AFX_MSGMAP_ENTRY& e, UINT nMessage, UINT nCode, UINT nID) {
  switch (e.nKind) {
    case AfxEntry_Message:
      return e.nMessage == nMessage;
    case AfxEntry_Registered:
      return e.pnRegisteredMessage != nullptr && *e.pnRegisteredMessage != 0 && *e.pnRegisteredMessage == nMessage;
    case AfxEntry_Command:
      return e.nMessage == nMessage && e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
    case AfxEntry_Notify:
      return e.nMessage == nMessage && e.nCode == nCode;
    default:
      return false;
  }
}
}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntryInMaps(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
      if (entryMatches(*e, nMessage, nCode, nID)) return e;
    }
  }
  return nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  return FindEntryInMaps(GetMessageMap(), nMessage, nCode, nID);
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* /*pExtra*/, AFX_CMDHANDLERINFO* pHandlerInfo) {
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (e == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  LRESULT result = 0;
  return e->pfn(this, WM_COMMAND, MAKEWPARAM(nID, static_cast<WORD>(nCode)), 0, &result);
}

// ---- COM identity ----------------------------------------------------------
// Interface lookup lives in InterfaceMap.cpp, automation in DispatchMap.cpp.

DWORD CCmdTarget::InternalAddRef() { return static_cast<DWORD>(::InterlockedIncrement(&m_dwRef)); }

DWORD CCmdTarget::InternalRelease() {
  const LONG nRef = ::InterlockedDecrement(&m_dwRef);
  if (nRef == 0) OnFinalRelease();
  return static_cast<DWORD>(nRef);
}

// Without aggregation the external identity is the object itself.
DWORD CCmdTarget::ExternalAddRef() { return InternalAddRef(); }
DWORD CCmdTarget::ExternalRelease() { return InternalRelease(); }
DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) { return InternalQueryInterface(iid, ppvObj); }

void CCmdTarget::OnFinalRelease() { delete this; }
