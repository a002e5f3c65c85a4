#include "platform/core/CmdTarget.h"

#include <cstdint>

#include "platform/core/ThreadState.h"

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
    case AfxEntry_Command: {
      // Control codes arrive as their low word; an entry may hold a negative
      // one sign-extended (CBN_ERRSPACE). State updates use a code above 16 bits.
      const UINT code = (e.nCode & 0xFFFF0000u) == 0xFFFF0000u ? LOWORD(e.nCode) : e.nCode;
      return e.nMessage == nMessage && code == nCode && nID >= e.nID && nID <= e.nLastID;
    }
    case AfxEntry_Notify:
      return e.nMessage == nMessage && e.nCode == nCode;
    default:
      return false;
  }
}
// Whether an entry of the chain could match the message and code for some
// id. Registered messages (0xC000 and up) are never asked this.
bool anyEntryFor(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
      switch (e->nKind) {
        case AfxEntry_Message:
          if (e->nMessage == nMessage) return true;
          break;
        case AfxEntry_Command: {
          const UINT code = (e->nCode & 0xFFFF0000u) == 0xFFFF0000u ? LOWORD(e->nCode) : e->nCode;
          if (e->nMessage == nMessage && code == nCode) return true;
          break;
        }
        case AfxEntry_Notify:
          if (e->nMessage == nMessage && e->nCode == nCode) return true;
          break;
        default:
          break;
      }
    }
  }
  return false;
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
  const AFX_MSGMAP* pMap = GetMessageMap();
  // Every window message walks the whole chain of maps when nobody handles
  // it, most of them do; so window-message answers are remembered per thread.
  // Registered messages (0xC000 and up) are not: the variable an
  // ON_REGISTERED_MESSAGE entry reads may be filled in after a lookup.
  if (nMessage >= 0xC000) return FindEntryInMaps(pMap, nMessage, nCode, nID);
  if (nCode != 0 || nID != 0) {
    // Maps are immutable: a chain with no entry for the message and code
    // answers no id, which is most command-state questions.
    auto& commands = platform::ThreadState::current().commandCache;
    const size_t slot = ((reinterpret_cast<uintptr_t>(pMap) >> 4) ^ (nMessage * 0x9E3779B1u) ^ (nCode * 0x85EBCA6Bu)) %
                        platform::ThreadState::kCommandCacheSize;
    auto& known = commands[slot];
    if (known.map != pMap || known.message != nMessage || known.code != nCode) {
      known.map = pMap;
      known.message = nMessage;
      known.code = nCode;
      known.any = anyEntryFor(pMap, nMessage, nCode);
    }
    return known.any ? FindEntryInMaps(pMap, nMessage, nCode, nID) : nullptr;
  }
  auto& cache = platform::ThreadState::current().messageCache;
  const size_t slot =
      ((reinterpret_cast<uintptr_t>(pMap) >> 4) ^ (nMessage * 0x9E3779B1u)) % platform::ThreadState::kMessageCacheSize;
  auto& hit = cache[slot];
  if (hit.map == pMap && hit.message == nMessage) return static_cast<const AFX_MSGMAP_ENTRY*>(hit.entry);
  const AFX_MSGMAP_ENTRY* entry = FindEntryInMaps(pMap, nMessage, nCode, nID);
  hit.map = pMap;
  hit.message = nMessage;
  hit.entry = entry;
  return entry;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // Entries keep 16-bit codes under the message family they belong to; a
  // state update has a code of its own, which no control can send.
  UINT nMessage = WM_COMMAND;
  UINT code = AfxCode_UpdateCommandUI;
  if (nCode != CN_UPDATE_COMMAND_UI) {
    nMessage = HIWORD(static_cast<UINT>(nCode));
    code = LOWORD(static_cast<UINT>(nCode));
    if (nMessage == 0) nMessage = WM_COMMAND;
  }
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(nMessage, code, nID);
  if (e == nullptr) return FALSE;
  if (pHandlerInfo != nullptr) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  LRESULT result = 0;
  return e->pfn(this, nMessage, static_cast<WPARAM>(nID), static_cast<LPARAM>(code), &result, pExtra);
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
DWORD CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* ppvObj) {
  return InternalQueryInterface(iid, ppvObj);
}

void CCmdTarget::OnFinalRelease() { delete this; }
