#pragma once
// The modules loaded in a process, for the skin's API redirection.
//
// A list is made for one operation (installing or removing the redirection,
// one address test), used on the thread that made it and destroyed at its
// end. Two back ends fill it: PSAPI ("PSAPI.DLL" from the system folder,
// bound by name) when it loads, else the tool-help snapshot; without either
// the list stays empty and IsEnumerationAvailable() is FALSE (the skin
// manager then loads no skin).
//
// LockModules(TRUE) takes one load reference on every listed module that is
// not persistent (KTPSkinPersistentModules.h), so that none goes while its
// import table is being rewritten; the list gives them back when it is
// destroyed. The reference is taken on the module loaded at the entry's
// address (GetModuleHandleEx from an address); entries whose handle is no
// longer that of a loaded image are marked invalid and skipped by
// iteration.
// The list's own loads and frees use the system entry points the API
// redirection saved, never the redirected ones.

#include <windows.h>

#include <vector>

// One listed module. The first three fields have the layout of the PSAPI
// module record, which GetModuleInformation fills in place.
struct KTP_MODULEINFO {
  LPVOID lpBaseOfDll;
  DWORD SizeOfImage;
  LPVOID EntryPoint;  // null when the tool-help back end filled the record
  HMODULE hModule;
  DWORD nLockCount;  // load references this list holds on the module
  BOOL bInvalid;     // failed the last locking pass; iteration skips it
};

class CKTPSkinManagerModuleList {
 public:
  // Which back end a list uses; tests ask for one, everything else for
  // backendAuto (PSAPI when it loads, else tool help).
  enum Backend { backendAuto, backendPsapi, backendToolHelp, backendNone };

  class CModuleEnumerator {
   public:
    CModuleEnumerator(DWORD dwProcessId, BOOL bKeepList);
    virtual ~CModuleEnumerator();
    CModuleEnumerator(const CModuleEnumerator&) = delete;
    CModuleEnumerator& operator=(const CModuleEnumerator&) = delete;

    virtual BOOL GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo);
    virtual void EnumModules(std::vector<KTP_MODULEINFO>& list) = 0;

    void Refresh();
    HMODULE GetNextModule();
    void LockModules(BOOL bLock);
    // A module of this process read from its own headers (base, size,
    // entry point), the module held while they are read; FALSE when the
    // handle is no longer a loaded image.
    BOOL ReadOwnModule(HMODULE hModule, KTP_MODULEINFO* pInfo) const;

    std::vector<KTP_MODULEINFO> m_arrModules;
    size_t m_nPosition = 0;
    DWORD m_dwProcessId;
    BOOL m_bKeepList;
    BOOL m_bListReady = FALSE;
    int m_nLockDepth = 0;

   protected:
    BOOL(WINAPI* m_pfnGetModuleHandleExW)(DWORD, LPCWSTR, HMODULE*) = nullptr;
    BOOL(WINAPI* m_pfnFreeLibrary)(HMODULE) = nullptr;
  };

  class CPsapiModuleEnumerator : public CModuleEnumerator {
   public:
    CPsapiModuleEnumerator(DWORD dwProcessId, BOOL bKeepList, HMODULE hPsapi);
    BOOL GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo) override;
    void EnumModules(std::vector<KTP_MODULEINFO>& list) override;

   private:
    BOOL(WINAPI* m_pfnEnumProcessModules)(HANDLE, HMODULE*, DWORD, LPDWORD) = nullptr;
    BOOL(WINAPI* m_pfnGetModuleInformation)(HANDLE, HMODULE, void*, DWORD) = nullptr;
  };

  class CToolHelpModuleEnumerator : public CModuleEnumerator {
   public:
    using CModuleEnumerator::CModuleEnumerator;
    void EnumModules(std::vector<KTP_MODULEINFO>& list) override;
  };

  CKTPSkinManagerModuleList(DWORD dwProcessId, BOOL bKeepList, Backend backend = backendAuto);
  virtual ~CKTPSkinManagerModuleList();
  CKTPSkinManagerModuleList(const CKTPSkinManagerModuleList&) = delete;
  CKTPSkinManagerModuleList& operator=(const CKTPSkinManagerModuleList&) = delete;

  // The first valid module (refreshing a list not yet refreshed), then the
  // next ones; null at the end and without a back end.
  HMODULE GetFirstModule();
  HMODULE GetNextModule();
  // Refreshes the list and, with TRUE, takes the load references.
  void LockModules(BOOL bLock);
  BOOL GetModuleInformation(HMODULE hModule, KTP_MODULEINFO* pInfo);
  // The listed entries as they stand (for tests and diagnostics).
  const std::vector<KTP_MODULEINFO>* GetEntries() const {
    return m_pEnumerator ? &m_pEnumerator->m_arrModules : nullptr;
  }
  BOOL HasBackend() const { return m_pEnumerator != nullptr; }

  static BOOL IsEnumerationAvailable();

 private:
  CModuleEnumerator* m_pEnumerator = nullptr;
};

// The process-wide PSAPI binding: loaded once, on first use, from the system
// folder; kept to process exit.
class CKTPPsapiModule {
 public:
  CKTPPsapiModule() = default;
  // Performs the one load attempt when not yet done.
  void Initialize();
  HMODULE GetHandle() const { return m_hPsapi; }
  BOOL IsAvailable() const { return m_bAvailable; }

 private:
  SRWLOCK m_lock = SRWLOCK_INIT;
  HMODULE m_hPsapi = nullptr;
  BOOL m_bAvailable = FALSE;
  BOOL m_bInitialized = FALSE;
};

CKTPPsapiModule* KTPPsapiModule();

// A valid loaded image: "MZ" and a "PE\0\0" header in its first page.
BOOL KTPSkinIsValidImage(HMODULE hModule);
