#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"

#include <psapi.h>
#include <tlhelp32.h>
// psapi.h maps these names to their kernel32 forms; ours are member names.
#undef GetModuleInformation
#undef EnumProcessModules

#include <algorithm>
#include <bit>
#include <cstddef>

#include "platform/platform.h"
#include "toolkit/common/system/KTPSystemLibrary.h"
#include "toolkit/common/system/KTPToolHelp.h"
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"
#include "toolkit/skin/redirect/KTPSkinPersistentModules.h"

static_assert(offsetof(KTP_MODULEINFO, lpBaseOfDll) == offsetof(MODULEINFO, lpBaseOfDll) &&
                  offsetof(KTP_MODULEINFO, SizeOfImage) == offsetof(MODULEINFO, SizeOfImage) &&
                  offsetof(KTP_MODULEINFO, EntryPoint) == offsetof(MODULEINFO, EntryPoint),
              "the PSAPI record is filled in place");

namespace {

class CScopedProcess {
 public:
  explicit CScopedProcess(DWORD dwProcessId)
      : m_h(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, dwProcessId)) {}
  ~CScopedProcess() {
    if (m_h) ::CloseHandle(m_h);
  }
  CScopedProcess(const CScopedProcess&) = delete;
  CScopedProcess& operator=(const CScopedProcess&) = delete;
  HANDLE Get() const { return m_h; }

 private:
  HANDLE m_h;
};

class CScopedSnapshot {
 public:
  explicit CScopedSnapshot(HANDLE h) : m_h(h) {}
  ~CScopedSnapshot() {
    if (m_h && m_h != INVALID_HANDLE_VALUE) ::CloseHandle(m_h);
  }
  CScopedSnapshot(const CScopedSnapshot&) = delete;
  CScopedSnapshot& operator=(const CScopedSnapshot&) = delete;
  HANDLE Get() const { return m_h; }
  BOOL IsValid() const { return m_h && m_h != INVALID_HANDLE_VALUE; }

 private:
  HANDLE m_h;
};

template <class Fn>
Fn SavedOrSystem(int nId, Fn pfnSystem) {
  if (CKTPSkinManagerLegacyApiFunction* pFunction = CKTPSkinManagerLegacyApiFunction::GetPublished(nId))
    if (pFunction->IsInstalled() && pFunction->GetSystemEntry()) return std::bit_cast<Fn>(pFunction->GetSystemEntry());
  return pfnSystem;
}

// The tool-help binding, or null once the toolkit has shut its singletons
// down (hooks are removed during that shutdown).
CKTPToolHelp* ToolHelp() {
  try {
    CKTPToolHelp* pToolHelp = KTPToolHelp();
    return pToolHelp && pToolHelp->IsAvailable() ? pToolHelp : nullptr;
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}

}  // namespace

BOOL KTPSkinIsValidImage(HMODULE hModule) { return CKTPSkinPeImage(hModule).IsValid(); }

// ---------------------------------------------------------------------------
// The PSAPI binding.

void CKTPPsapiModule::Initialize() {
  ::AcquireSRWLockExclusive(&m_lock);
  if (!m_bInitialized) {
    m_bInitialized = TRUE;
    m_hPsapi = KTPLoadSystemLibrary(L"PSAPI.DLL");
    if (m_hPsapi) {
      m_bAvailable = TRUE;
    } else {
      m_bAvailable = ToolHelp() != nullptr;
    }
  }
  ::ReleaseSRWLockExclusive(&m_lock);
}

CKTPPsapiModule* KTPPsapiModule() {
  // Kept to process exit, with its module: the redirection may list modules
  // while the toolkit shuts down.
  static CKTPPsapiModule* pModule = new CKTPPsapiModule;
  return pModule;
}

// ---------------------------------------------------------------------------
// The enumerator base.

CKTPSkinManagerModuleList::CModuleEnumerator::CModuleEnumerator(DWORD dwProcessId, BOOL bKeepList)
    : m_dwProcessId(dwProcessId), m_bKeepList(bKeepList) {
  m_pfnGetModuleHandleExW = SavedOrSystem(kKTPSkinHookGetModuleHandleExW, &::GetModuleHandleExW);
  m_pfnFreeLibrary = SavedOrSystem(kKTPSkinHookFreeLibrary, &::FreeLibrary);
}

CKTPSkinManagerModuleList::CModuleEnumerator::~CModuleEnumerator() {
  while (m_nLockDepth > 0) LockModules(FALSE);
  m_arrModules.clear();
}

void CKTPSkinManagerModuleList::CModuleEnumerator::Refresh() {
  m_nPosition = 0;
  if (m_bKeepList) {
    if (m_arrModules.empty()) EnumModules(m_arrModules);
    return;
  }
  // Entries still holding load references keep them: a fresh list would
  // lose the count and never give them back.
  if (m_nLockDepth > 0) return;
  m_arrModules.clear();
  EnumModules(m_arrModules);
}

HMODULE CKTPSkinManagerModuleList::CModuleEnumerator::GetNextModule() {
  while (m_nPosition < m_arrModules.size()) {
    const KTP_MODULEINFO& info = m_arrModules[m_nPosition++];
    if (info.bInvalid || !KTPSkinIsValidImage(info.hModule)) continue;
    return info.hModule;
  }
  if (!m_bKeepList && m_nLockDepth == 0) {
    // Enumerated afresh on the next GetFirstModule.
    m_arrModules.clear();
    m_bListReady = FALSE;
  }
  m_nPosition = 0;
  return nullptr;
}

void CKTPSkinManagerModuleList::CModuleEnumerator::LockModules(BOOL bLock) {
  m_nLockDepth += bLock ? 1 : -1;
  for (KTP_MODULEINFO& info : m_arrModules) {
    if (!info.hModule || info.bInvalid) continue;
    if (!bLock) {
      if (info.nLockCount > 0 && m_pfnFreeLibrary(info.hModule)) --info.nLockCount;
      continue;
    }
    info.bInvalid = TRUE;
    // Data and resource mappings: nothing to patch, nothing to hold.
    if (reinterpret_cast<ULONG_PTR>(info.hModule) & 3) continue;
    // The program's own imports never go: nothing to hold.
    if (KTPSkinIsPersistentModule(info.hModule)) {
      info.bInvalid = !KTPSkinIsValidImage(info.hModule);
      continue;
    }
    // The reference is taken on the module at that address, not by its
    // file name: a load by name resolves the path on disk for every module
    // (the larger part of installing or removing the redirection), while
    // the loader answers an address from its own list.
    HMODULE hLoaded = nullptr;
    if (!m_pfnGetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(info.hModule),
                                 &hLoaded) ||
        !hLoaded)
      continue;
    if (hLoaded != info.hModule || !KTPSkinIsValidImage(hLoaded)) {
      // Unloaded meanwhile and the address now inside another module: not
      // the module listed.
      m_pfnFreeLibrary(hLoaded);
      continue;
    }
    info.bInvalid = FALSE;
    ++info.nLockCount;
  }
}

BOOL CKTPSkinManagerModuleList::CModuleEnumerator::GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo) {
  if (!pInfo || !KTPSkinIsValidImage(hModule)) return FALSE;
  std::vector<KTP_MODULEINFO> temporary;
  std::vector<KTP_MODULEINFO>* pList = &temporary;
  if (m_bKeepList) {
    if (m_arrModules.empty()) EnumModules(m_arrModules);
    pList = &m_arrModules;
  } else {
    EnumModules(temporary);
  }
  for (const KTP_MODULEINFO& info : *pList) {
    if (info.hModule == hModule) {
      *pInfo = info;
      return TRUE;
    }
  }
  return FALSE;
}

// ---------------------------------------------------------------------------
// PSAPI.

CKTPSkinManagerModuleList::CPsapiModuleEnumerator::CPsapiModuleEnumerator(DWORD dwProcessId, BOOL bKeepList,
                                                                          HMODULE hPsapi)
    : CModuleEnumerator(dwProcessId, bKeepList) {
  if (!hPsapi) return;
  m_pfnEnumProcessModules =
      reinterpret_cast<decltype(m_pfnEnumProcessModules)>(::GetProcAddress(hPsapi, "EnumProcessModules"));
  m_pfnGetModuleInformation =
      reinterpret_cast<decltype(m_pfnGetModuleInformation)>(::GetProcAddress(hPsapi, "GetModuleInformation"));
}

void CKTPSkinManagerModuleList::CPsapiModuleEnumerator::EnumModules(std::vector<KTP_MODULEINFO>& list) {
  list.clear();
  if (!m_pfnEnumProcessModules) return;
  CScopedProcess process(m_dwProcessId);
  if (!process.Get()) return;
  // Each call walks the whole loader list (by cross-process reads, even of
  // this process): one call into a buffer that usually holds every module,
  // a second only when it did not.
  std::vector<HMODULE> handles(256);
  DWORD cbFilled = 0;
  for (int nTry = 0; nTry < 2; ++nTry) {
    const DWORD cbBuffer = static_cast<DWORD>(handles.size() * sizeof(HMODULE));
    if (!m_pfnEnumProcessModules(process.Get(), handles.data(), cbBuffer, &cbFilled)) return;
    if (cbFilled <= cbBuffer) break;
    handles.resize(cbFilled / sizeof(HMODULE) + 64);
  }
  // Modules loaded between the calls are not in the buffer; the count the
  // last call reports may exceed it.
  handles.resize(std::min<size_t>(handles.size(), cbFilled / sizeof(HMODULE)));
  const BOOL bOwnProcess = m_dwProcessId == ::GetCurrentProcessId();
  for (HMODULE hModule : handles) {
    // This process's own modules are read where they are mapped: asked of
    // PSAPI, each answer walks the loader's list again by cross-process
    // reads, which made listing the modules the larger part of installing
    // or removing the redirection.
    if (bOwnProcess) {
      KTP_MODULEINFO own{};
      if (ReadOwnModule(hModule, &own)) list.push_back(own);
      continue;
    }
    MODULEINFO info{};
    if (!m_pfnGetModuleInformation ||
        !m_pfnGetModuleInformation(process.Get(), hModule, &info, static_cast<DWORD>(sizeof(info))))
      continue;
    list.push_back({info.lpBaseOfDll, info.SizeOfImage, info.EntryPoint, hModule, 0, FALSE});
  }
}

BOOL CKTPSkinManagerModuleList::CModuleEnumerator::ReadOwnModule(HMODULE hModule, KTP_MODULEINFO* pInfo) const {
  // A reference on the module while its headers are read: another thread
  // may free it meanwhile.
  HMODULE hHeld = nullptr;
  if (!m_pfnGetModuleHandleExW || !m_pfnFreeLibrary ||
      !m_pfnGetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(hModule), &hHeld) ||
      !hHeld)
    return FALSE;
  BOOL bRead = FALSE;
  // Read only once the handle proves to be the held module's base.
  const CKTPSkinPeImage image(hHeld == hModule ? hModule : nullptr);
  if (image.IsValid()) {
    const auto* pDos = reinterpret_cast<const IMAGE_DOS_HEADER*>(hModule);
    const auto* pNt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image.GetBase() + pDos->e_lfanew);
    const DWORD rvaEntry = pNt->OptionalHeader.AddressOfEntryPoint;
    *pInfo = {hModule, static_cast<DWORD>(image.GetSize()),
              rvaEntry ? const_cast<BYTE*>(image.GetBase() + rvaEntry) : nullptr, hModule, 0, FALSE};
    bRead = TRUE;
  }
  m_pfnFreeLibrary(hHeld);
  return bRead;
}

BOOL CKTPSkinManagerModuleList::CPsapiModuleEnumerator::GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo) {
  if (!m_pfnGetModuleInformation || !hModule || !pInfo) return FALSE;
  if (m_dwProcessId == ::GetCurrentProcessId()) return ReadOwnModule(hModule, pInfo);
  CScopedProcess process(m_dwProcessId);
  if (!process.Get()) return FALSE;
  MODULEINFO info{};
  if (!m_pfnGetModuleInformation(process.Get(), hModule, &info, static_cast<DWORD>(sizeof(info)))) return FALSE;
  *pInfo = {info.lpBaseOfDll, info.SizeOfImage, info.EntryPoint, hModule, 0, FALSE};
  return TRUE;
}

// ---------------------------------------------------------------------------
// Tool help.

void CKTPSkinManagerModuleList::CToolHelpModuleEnumerator::EnumModules(std::vector<KTP_MODULEINFO>& list) {
  list.clear();
  CKTPToolHelp* pToolHelp = ToolHelp();
  if (!pToolHelp) return;
  CScopedSnapshot snapshot(pToolHelp->CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, m_dwProcessId));
  if (!snapshot.IsValid()) return;
  MODULEENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL bMore = pToolHelp->Module32First(snapshot.Get(), &entry); bMore;
       bMore = pToolHelp->Module32Next(snapshot.Get(), &entry)) {
    if (entry.hModule) list.push_back({entry.modBaseAddr, entry.modBaseSize, nullptr, entry.hModule, 0, FALSE});
    entry.dwSize = sizeof(entry);
  }
}

// ---------------------------------------------------------------------------
// The list.

CKTPSkinManagerModuleList::CKTPSkinManagerModuleList(DWORD dwProcessId, BOOL bKeepList, Backend backend) {
  CKTPPsapiModule* pPsapi = KTPPsapiModule();
  pPsapi->Initialize();
  if (backend == backendAuto) backend = pPsapi->GetHandle() ? backendPsapi : backendToolHelp;
  if (backend == backendPsapi && pPsapi->GetHandle()) {
    m_pEnumerator = new CPsapiModuleEnumerator(dwProcessId, bKeepList, pPsapi->GetHandle());
  } else if (backend == backendToolHelp && ToolHelp()) {
    m_pEnumerator = new CToolHelpModuleEnumerator(dwProcessId, bKeepList);
  }
}

CKTPSkinManagerModuleList::~CKTPSkinManagerModuleList() { delete m_pEnumerator; }

HMODULE CKTPSkinManagerModuleList::GetFirstModule() {
  if (!m_pEnumerator) return nullptr;
  if (!m_pEnumerator->m_bListReady) {
    m_pEnumerator->Refresh();
    m_pEnumerator->m_bListReady = TRUE;
  }
  m_pEnumerator->m_nPosition = 0;
  return m_pEnumerator->GetNextModule();
}

HMODULE CKTPSkinManagerModuleList::GetNextModule() { return m_pEnumerator ? m_pEnumerator->GetNextModule() : nullptr; }

void CKTPSkinManagerModuleList::LockModules(BOOL bLock) {
  if (!m_pEnumerator) return;
  m_pEnumerator->Refresh();
  if (bLock) m_pEnumerator->LockModules(TRUE);
  m_pEnumerator->m_bListReady = TRUE;
}

BOOL CKTPSkinManagerModuleList::GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo) {
  return m_pEnumerator ? m_pEnumerator->GetModuleInformation(hModule, pInfo) : FALSE;
}

BOOL CKTPSkinManagerModuleList::IsEnumerationAvailable() {
  CKTPPsapiModule* pPsapi = KTPPsapiModule();
  pPsapi->Initialize();
  return pPsapi->IsAvailable();
}
