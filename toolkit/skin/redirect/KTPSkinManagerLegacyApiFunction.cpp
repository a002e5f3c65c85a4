#include "toolkit/skin/redirect/KTPSkinManagerLegacyApiFunction.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/redirect/KTPSkinManagerModuleList.h"
#include "toolkit/skin/redirect/KTPSkinPeImage.h"

namespace {

std::atomic<CKTPSkinManagerLegacyApiFunction*> g_published[kKTPSkinHookCount];

// Slot writes of the whole process, so that two writers on one page never
// restore each other's temporary protection under the other's write.
SRWLOCK g_slotWriteLock = SRWLOCK_INIT;

// One import slot made writable for the life of the object; the page's
// previous protection comes back and the instruction cache is flushed when
// it goes.
class CKTPScopedWritableSlot {
 public:
  explicit CKTPScopedWritableSlot(void* pSlot) : m_pSlot(pSlot) {
    ::AcquireSRWLockExclusive(&g_slotWriteLock);
    MEMORY_BASIC_INFORMATION mbi{};
    if (::VirtualQuery(pSlot, &mbi, sizeof(mbi)) != sizeof(mbi) || mbi.State != MEM_COMMIT) return;
    // Import tables in a writable section (as linkers of the GNU family lay
    // them out) are written as they are: changing and restoring the
    // protection twice per slot was most of the cost of installing and
    // removing the redirection.
    constexpr DWORD kWritable = PAGE_READWRITE | PAGE_EXECUTE_READWRITE;
    if ((mbi.Protect & kWritable) && !(mbi.Protect & (PAGE_GUARD | PAGE_NOACCESS))) {
      m_bAlreadyWritable = TRUE;
      return;
    }
    // Executable as well: on some images the slot shares its page with code
    // that other threads are running.
    m_bWritable = ::VirtualProtect(pSlot, sizeof(void*), PAGE_EXECUTE_READWRITE, &m_dwOldProtect);
  }
  ~CKTPScopedWritableSlot() {
    if (m_bWritable) {
      DWORD dwIgnored = 0;
      ::VirtualProtect(m_pSlot, sizeof(void*), m_dwOldProtect, &dwIgnored);
      ::FlushInstructionCache(::GetCurrentProcess(), m_pSlot, sizeof(void*));
    }
    ::ReleaseSRWLockExclusive(&g_slotWriteLock);
  }
  CKTPScopedWritableSlot(const CKTPScopedWritableSlot&) = delete;
  CKTPScopedWritableSlot& operator=(const CKTPScopedWritableSlot&) = delete;
  BOOL IsWritable() const { return m_bWritable || m_bAlreadyWritable; }

 private:
  void* m_pSlot;
  DWORD m_dwOldProtect = 0;
  BOOL m_bWritable = FALSE;
  BOOL m_bAlreadyWritable = FALSE;
};

BOOL WriteSlot(ULONG_PTR* pSlot, void* pTo) {
  CKTPScopedWritableSlot writable(pSlot);
  if (!writable.IsWritable()) return FALSE;
  // Other threads call through the slot while it changes: one atomic store.
  ::InterlockedExchangePointer(reinterpret_cast<void* volatile*>(pSlot), pTo);
  return TRUE;
}

#if defined(__i386__) || defined(_M_IX86)
// On x86 the system may hand out a "push imm32; ret" thunk above the
// application range whose operand is the real slot; only there is the
// 32-bit operand an address.
ULONG_PTR* PushThunkOperand(void* pValue) {
  static const void* pMax = [] {
    SYSTEM_INFO si{};
    ::GetSystemInfo(&si);
    return si.lpMaximumApplicationAddress;
  }();
  if (!pValue || pValue <= pMax) return nullptr;
  MEMORY_BASIC_INFORMATION mbi{};
  if (::VirtualQuery(pValue, &mbi, sizeof(mbi)) != sizeof(mbi) || mbi.State != MEM_COMMIT) return nullptr;
  const BYTE* p = static_cast<const BYTE*>(pValue);
  return p[0] == 0x68 ? reinterpret_cast<ULONG_PTR*>(const_cast<BYTE*>(p + 1)) : nullptr;
}
#endif

BOOL CopyName(char* pDest, size_t cchDest, LPCSTR lpszSource) {
  if (!lpszSource) return FALSE;
  const size_t cch = std::strlen(lpszSource);
  if (cch >= cchDest) return FALSE;
  std::memcpy(pDest, lpszSource, cch + 1);
  return TRUE;
}

}  // namespace

CKTPSkinManagerLegacyApiFunction::CKTPSkinManagerLegacyApiFunction(CKTPSkinManagerLegacyApiHook* pHook, int nId,
                                                                   LPCSTR lpszModule, LPCSTR lpszFunction,
                                                                   void* pfnSystem, void* pfnReplacement)
    : m_pHook(pHook), m_nId(nId), m_pfnSystem(pfnSystem), m_pfnReplacement(pfnReplacement) {
  // The table's names all fit; a longer one would match nothing anyway.
  if (!CopyName(m_szModule, sizeof(m_szModule), lpszModule)) m_szModule[0] = '\0';
  if (!CopyName(m_szFunction, sizeof(m_szFunction), lpszFunction)) m_szFunction[0] = '\0';
}

CKTPSkinManagerLegacyApiFunction* CKTPSkinManagerLegacyApiFunction::GetPublished(int nId) {
  if (nId < 0 || nId >= kKTPSkinHookCount) return nullptr;
  return g_published[nId].load(std::memory_order_acquire);
}

void CKTPSkinManagerLegacyApiFunction::Publish(CKTPSkinManagerLegacyApiFunction* pFunction) {
  if (pFunction && pFunction->m_nId >= 0 && pFunction->m_nId < kKTPSkinHookCount)
    g_published[pFunction->m_nId].store(pFunction, std::memory_order_release);
}

BOOL CKTPSkinManagerLegacyApiFunction::ReplaceInModule(LPCSTR lpszModuleName, void* pFrom, void* pTo, HMODULE hModule,
                                                       void* pAlternative) {
  if (!pFrom || !pTo || !lpszModuleName) return FALSE;
  CKTPSkinPeImage image(hModule);
  if (!image.IsValid()) return FALSE;
  BOOL bResult = FALSE;
  image.ForEachImportSlot(lpszModuleName, [&](ULONG_PTR* pSlot) {
    void* pValue = reinterpret_cast<void*>(*reinterpret_cast<volatile ULONG_PTR*>(pSlot));
#if defined(__i386__) || defined(_M_IX86)
    if (pValue != pTo && pValue != pFrom) {
      if (ULONG_PTR* pOperand = PushThunkOperand(pValue)) {
        pSlot = pOperand;
        pValue = reinterpret_cast<void*>(*pOperand);
      }
    }
#endif
    if (pValue == pTo) {
      bResult = TRUE;
    } else if (pValue == pFrom || (pAlternative && pValue == pAlternative)) {
      if (WriteSlot(pSlot, pTo)) bResult = TRUE;
    }
    return TRUE;
  });
  return bResult;
}

void CKTPSkinManagerLegacyApiFunction::HookAllModules(CKTPSkinManagerLegacyApiFunction* const* ppFunctions,
                                                      int nFunctions, CKTPSkinManagerModuleList* pList) {
  // The objects by library name, each library's in array order.
  struct Library {
    LPCSTR lpszName;
    std::vector<int> members;
  };
  std::vector<Library> libraries;
  std::vector<BOOL> results(static_cast<size_t>(nFunctions > 0 ? nFunctions : 0), FALSE);
  for (int i = 0; i < nFunctions; ++i) {
    CKTPSkinManagerLegacyApiFunction* pFunction = ppFunctions[i];
    if (!pFunction || !pFunction->m_pfnSystem || !pFunction->m_pfnReplacement) continue;
    auto it = std::find_if(libraries.begin(), libraries.end(), [&](const Library& library) {
      return KTPSkinSameAsciiNoCase(library.lpszName, pFunction->m_szModule);
    });
    if (it == libraries.end()) it = libraries.insert(libraries.end(), Library{pFunction->m_szModule, {}});
    it->members.push_back(i);
  }

  // One slot against one library's objects: the first whose replacement is
  // there already or whose entry point it holds takes it.
  auto takeSlot = [&](const Library& library, ULONG_PTR* pSlot, void* pValue) {
    for (int i : library.members) {
      CKTPSkinManagerLegacyApiFunction* pFunction = ppFunctions[i];
      if (pValue == pFunction->m_pfnReplacement) {
        results[i] = TRUE;
        return true;
      }
      if (pValue == pFunction->m_pfnSystem || (pFunction->m_pfnAlternative && pValue == pFunction->m_pfnAlternative)) {
        if (WriteSlot(pSlot, pFunction->m_pfnReplacement)) results[i] = TRUE;
        return true;
      }
    }
    return false;
  };
  auto patchModule = [&](HMODULE hModule) {
    CKTPSkinPeImage image(hModule);
    if (!image.IsValid()) return;
    for (const Library& library : libraries) {
      image.ForEachImportSlot(library.lpszName, [&](ULONG_PTR* pSlot) {
        void* pValue = reinterpret_cast<void*>(*reinterpret_cast<volatile ULONG_PTR*>(pSlot));
        if (takeSlot(library, pSlot, pValue)) return TRUE;
#if defined(__i386__) || defined(_M_IX86)
        if (ULONG_PTR* pOperand = PushThunkOperand(pValue))
          takeSlot(library, pOperand, reinterpret_cast<void*>(*pOperand));
#endif
        return TRUE;
      });
    }
  };

  if (!libraries.empty()) {
    const HMODULE hProgram = ::GetModuleHandleW(nullptr);
    CKTPSkinManagerLegacyApiHook* pHook = nullptr;
    for (const Library& library : libraries)
      for (int i : library.members)
        if (!pHook) pHook = ppFunctions[i]->m_pHook;
    if (pList) {
      for (HMODULE hModule = pList->GetFirstModule(); hModule; hModule = pList->GetNextModule()) {
        if (hModule == hProgram) continue;
        if (pHook && pHook->IsModuleExcluded(hModule)) continue;
        patchModule(hModule);
      }
    }
    // The program itself always takes part, whatever the exclusions say.
    patchModule(hProgram);
  }
  for (int i = 0; i < nFunctions; ++i)
    if (ppFunctions[i]) ppFunctions[i]->m_bInstalled.store(results[i], std::memory_order_release);
}

BOOL CKTPSkinManagerLegacyApiFunction::ForAllModules(CKTPSkinManagerModuleList* pList, BOOL bHook) {
  void* pFrom = bHook ? m_pfnSystem : m_pfnReplacement;
  void* pTo = bHook ? m_pfnReplacement : m_pfnSystem;
  BOOL bResult = FALSE;
  if (!pFrom || !pTo) return FALSE;
  const HMODULE hProgram = ::GetModuleHandleW(nullptr);
  if (pList) {
    for (HMODULE hModule = pList->GetFirstModule(); hModule; hModule = pList->GetNextModule()) {
      if (hModule == hProgram) continue;
      if (m_pHook && m_pHook->IsModuleExcluded(hModule)) continue;
      if (ReplaceInModule(m_szModule, pFrom, pTo, hModule, m_pfnAlternative)) bResult = TRUE;
    }
  }
  // The program itself always takes part, whatever the exclusions say.
  if (ReplaceInModule(m_szModule, pFrom, pTo, hProgram, m_pfnAlternative)) bResult = TRUE;
  return bResult;
}

BOOL CKTPSkinManagerLegacyApiFunction::HookAllModules(CKTPSkinManagerModuleList* pList) {
  CKTPSharedLockGuard guard(*this);
  const BOOL bResult = ForAllModules(pList, TRUE);
  m_bInstalled.store(bResult, std::memory_order_release);
  return bResult;
}

BOOL CKTPSkinManagerLegacyApiFunction::UnhookAllModules(CKTPSkinManagerModuleList* pList) {
  CKTPSharedLockGuard guard(*this);
  if (IsInstalled()) {
    ForAllModules(pList, FALSE);
    m_bInstalled.store(FALSE, std::memory_order_release);
  }
  return TRUE;
}

BOOL CKTPSkinManagerLegacyApiFunction::HookModule(HMODULE hModule) {
  CKTPExclusiveLockGuard guard(*this);
  if (!ReplaceInModule(m_szModule, m_pfnSystem, m_pfnReplacement, hModule, m_pfnAlternative)) return FALSE;
  m_bInstalled.store(TRUE, std::memory_order_release);
  return TRUE;
}

BOOL CKTPSkinManagerLegacyApiFunction::UnhookModule(HMODULE hModule) {
  CKTPExclusiveLockGuard guard(*this);
  return ReplaceInModule(m_szModule, m_pfnReplacement, m_pfnSystem, hModule, m_pfnAlternative);
}
