#pragma once
// One redirected system function: its names, the system entry point the
// import slots held, the replacement written into them, and the patching
// of one module or of all listed modules.
//
// Lifetime: a function object is made the first time its row is installed
// and is never deleted. Replacements run on any thread, also while hooks are
// being removed or their hook destroyed, and read the object without a
// lock; so the object (and the saved entry point in it) stays valid to
// process exit. The last object made for each hook id is published
// process-wide (GetPublished), which is where replacements find it.
//
// Patching writes only slots whose value matches, each one under a scoped
// page-protection change that restores the old protection and flushes the
// instruction cache; slot writes of the whole process are serialised, so
// two patches of one page never undo each other's protection.

#include <windows.h>

#include <atomic>
#include <bit>

#include "toolkit/common/core/KTPSynchronized.h"

class CKTPSkinManagerLegacyApiHook;
class CKTPSkinManagerModuleList;

class CKTPSkinManagerLegacyApiFunction : public CKTPSynchronized {
 public:
  CKTPSkinManagerLegacyApiFunction(CKTPSkinManagerLegacyApiHook* pHook, int nId, LPCSTR lpszModule, LPCSTR lpszFunction,
                                   void* pfnSystem, void* pfnReplacement);
  virtual ~CKTPSkinManagerLegacyApiFunction() = default;
  CKTPSkinManagerLegacyApiFunction(const CKTPSkinManagerLegacyApiFunction&) = delete;
  CKTPSkinManagerLegacyApiFunction& operator=(const CKTPSkinManagerLegacyApiFunction&) = delete;

  // Patches (restores) every listed module but the program's, skipping
  // excluded ones, then the program's module whether excluded or not.
  // HookAllModules: TRUE when any module was patched or found patched; the
  // installed flag becomes the result. UnhookAllModules acts only on an
  // installed object, clears the flag and returns TRUE.
  BOOL HookAllModules(CKTPSkinManagerModuleList* pList);
  BOOL UnhookAllModules(CKTPSkinManagerModuleList* pList);
  // HookAllModules for many objects at once, with the same result for each
  // (its installed flag), the modules in the same order and, among objects
  // whose entry points coincide, the earlier one in the array taking the
  // slot: each module's import table is walked once per library the objects
  // name rather than once per object (an installation patches 135 rows into
  // some forty modules). Null entries are skipped. For the installing hook,
  // which holds its exclusive lock, so that nothing patches meanwhile.
  static void HookAllModules(CKTPSkinManagerLegacyApiFunction* const* ppFunctions, int nFunctions,
                             CKTPSkinManagerModuleList* pList);
  // One module, for a module loaded (or freed) after installation.
  BOOL HookModule(HMODULE hModule);
  BOOL UnhookModule(HMODULE hModule);

  // Writes pTo into every import slot of hModule that imports from
  // lpszModuleName and holds pFrom (or pAlternative when given). TRUE when
  // a slot was written or already held pTo. FALSE without an import
  // directory, for a module that is not a valid image, and when pFrom or
  // pTo is null. A slot whose page cannot be made writable stays as it was.
  static BOOL ReplaceInModule(LPCSTR lpszModuleName, void* pFrom, void* pTo, HMODULE hModule, void* pAlternative);

  int GetId() const { return m_nId; }
  LPCSTR GetModuleName() const { return m_szModule; }
  LPCSTR GetFunctionName() const { return m_szFunction; }
  void* GetSystemEntry() const { return m_pfnSystem; }
  void* GetAlternativeEntry() const { return m_pfnAlternative; }
  void* GetReplacement() const { return m_pfnReplacement; }
  BOOL IsInstalled() const { return m_bInstalled.load(std::memory_order_acquire); }
  void SetAlternativeEntry(void* pfn) { m_pfnAlternative = pfn; }

  // The published object for a hook id (0-134), or null.
  static CKTPSkinManagerLegacyApiFunction* GetPublished(int nId);
  static void Publish(CKTPSkinManagerLegacyApiFunction* pFunction);

  // The saved system entry point as a typed function pointer.
  template <class Fn>
  Fn System() const {
    return std::bit_cast<Fn>(m_pfnSystem);
  }

 private:
  BOOL ForAllModules(CKTPSkinManagerModuleList* pList, BOOL bHook);

  CKTPSkinManagerLegacyApiHook* m_pHook;
  int m_nId;
  std::atomic<BOOL> m_bInstalled{FALSE};
  char m_szModule[50] = {};
  void* m_pfnSystem;
  void* m_pfnAlternative = nullptr;
  void* m_pfnReplacement;
  char m_szFunction[30] = {};
};
