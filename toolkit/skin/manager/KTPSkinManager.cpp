#include "toolkit/skin/manager/KTPSkinManager.h"

#include "toolkit/skin/redirect/KTPSkinPersistentModules.h"

#include <cstring>
#include <cwchar>

#include "toolkit/common/drawing/KTPBrushCache.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPFontCache.h"
#include "toolkit/common/core/KTPSingleton.h"
#include "toolkit/common/system/KTPSoundManager.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/manager/KTPSkinSchemaNameMaps.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"

const UINT WM_SKINFRAMEWORK_QUERYSTATE = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_QUERYSTATE");
const UINT WM_SKINFRAMEWORK_SKINCHANGED = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_SKINCHANGED");
const UINT WM_SKINFRAMEWORK_UPDATESTATE = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_UPDATESTATE");

namespace {

// The current manager and the lock around it.
CKTPRWCriticalSection& InstanceLock() {
  static CKTPRWCriticalSection lock;
  return lock;
}
// Read without the lock on every redirected call; changed under it.
std::atomic<CKTPSkinManager*> g_pCurrent{nullptr};

// The "DISABLETHEMES" compatibility layer set for this program: skins would
// fight the system's own classic drawing, so LoadSkin refuses.
BOOL ThemesDisabledForThisProgram() {
  HKEY hKey = nullptr;
  if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers", 0,
                      KEY_READ, &hKey) != ERROR_SUCCESS)
    return FALSE;
  wchar_t path[1040] = {};
  ::GetModuleFileNameW(nullptr, path, 1040);
  BYTE data[100] = {};
  DWORD cbData = sizeof(data);
  DWORD dwType = 0;
  const LSTATUS status = ::RegQueryValueExW(hKey, path, nullptr, &dwType, data, &cbData);
  ::RegCloseKey(hKey);
  static const wchar_t kLayer[] = L"DISABLETHEMES";
  return status == ERROR_SUCCESS && cbData == sizeof(kLayer) && std::memcmp(data, kLayer, sizeof(kLayer)) == 0;
}

// The singletons the default manager uses exist before it, so that they are
// destroyed after it.
void CreateDependentSingletons() {
  KTPSkinSchemaNameMaps();
  KTPColorManager();
  KTPFontCache();
  KTPDpiHelper();
  KTPBrushCache();
  KTPSoundManager();
}

// Skinned windows are found through the process's module list; without a
// way to enumerate modules no skin is applied.
BOOL IsModuleEnumerationAvailable() {
  HMODULE hKernel = ::GetModuleHandleW(L"kernel32.dll");
  return hKernel &&
         (::GetProcAddress(hKernel, "K32EnumProcessModules") || ::GetProcAddress(hKernel, "CreateToolhelp32Snapshot"));
}

// The toolkit services a skin change touches; after the toolkit's shutdown
// they are gone and there is nothing left to tell.
void StopSoundThread() {
  try {
    KTPSoundManager()->StopThread();
  } catch (CException* e) {
    e->Delete();
  }
}

void RefreshToolkitColors() {
  try {
    KTPColorManager()->RefreshColors(TRUE);
  } catch (CException* e) {
    e->Delete();
  }
}

// The manager's own reference on a schema it no longer publishes, given up
// once no reader can still be looking at the schema.
void ReleaseRetiredSchema(void* pSchema) { static_cast<CKTPSkinManagerSchema*>(pSchema)->InternalRelease(); }

// A schema the manager no longer publishes: it loads no more pictures from
// the shared skin source, and the manager's reference goes once no reader
// can still be looking at it.
void RetireSchema(CKTPSkinManagerSchema* pSchema) {
  pSchema->RetireSource();
  KTPEpochRetire(&ReleaseRetiredSchema, pSchema);
}

BOOL CALLBACK PostSysColorChange(HWND hWnd, LPARAM /*lParam*/) {
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId == ::GetCurrentProcessId()) ::PostMessageW(hWnd, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

}  // namespace

CKTPSkinManager::CKTPSkinManager() {
  m_bThemesDisabled = ThemesDisabledForThisProgram();
  {
    CKTPExclusiveLockGuard guard(InstanceLock());
    g_pCurrent = this;
  }
  m_pResourceFile = new CKTPSkinManagerResourceFile(this);
  m_pApiHook = new CKTPSkinManagerLegacyApiHook;
  m_pClassMap = new CKTPSkinObjectClassMap;
  m_pClassMap->AddStandardClasses();
  m_dwComCtlVersion = CKTPSystemVersion::GetComCtlVersion();
  m_bWin9x = KTPSystemVersion()->IsWin9x();
  InstallWindowHooks();
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->AddObserver(this);
}

CKTPSkinManager::~CKTPSkinManager() {
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->RemoveObserver(this);
  if (m_bEnabled) LoadSkin(nullptr, nullptr);
  m_pResourceFile->Close();
  m_arrFilters.clear();
  ReleaseSchema();
  m_pResourceFile->InternalRelease();
  m_pResourceFile = nullptr;
  RemoveAll(TRUE);
  RemoveWindowHooks();
  delete m_pClassMap;
  m_pClassMap = nullptr;
  RemoveApiHooks();
  delete m_pApiHook;
  m_pApiHook = nullptr;
  {
    CKTPExclusiveLockGuard guard(InstanceLock());
    if (g_pCurrent == this) g_pCurrent = nullptr;
  }
}

CKTPSkinManager* CKTPSkinManager::GetDefaultInstance() {
  static CKTPSingleton<CKTPSkinManager> holder(&CreateDependentSingletons);
  return holder.GetInstance();
}

void CKTPSkinManager::ReleaseSchema() {
  if (CKTPSkinManagerSchema* pOld = m_pSchema.Exchange(nullptr)) RetireSchema(pOld);
}

BOOL CKTPSkinManager::LoadSkin(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName) {
  BOOL bPrevEnabled = FALSE;
  BOOL bEnabled = FALSE;
  {
    CKTPExclusiveLockGuard guard(*this);
    if (m_bThemesDisabled) return FALSE;

    // Every load passes through "no skin".
    RemoveApiHooks();
    StopSoundThread();
    ReleaseSchema();
    bPrevEnabled = m_bEnabled;
    m_bEnabled = FALSE;

    if (!CKTPColorManager::IsLowResolution() && IsModuleEnumerationAvailable()) {
      BOOL bOpened = FALSE;
      {
        CKTPExclusiveLockGuard fileGuard(*m_pResourceFile);
        bOpened = m_pResourceFile->Open(lpszResourcePath, lpszIniFileName);
        if (!bOpened) m_pResourceFile->Close();
      }
      // The new schema is read and measured before anyone can see it:
      // readers meanwhile find no skin and answer as the system does.
      CKTPSkinManagerSchema* pSchema = bOpened ? m_pResourceFile->CreateSchema() : nullptr;
      if (pSchema && SUCCEEDED(pSchema->ReadProperties())) {
        m_bEnabled = TRUE;
        InstallApiHooks();
        pSchema->RefreshMetrics();
      }
      // A schema whose reading failed is kept as well, not enabled.
      if (CKTPSkinManagerSchema* pOld = m_pSchema.Exchange(pSchema)) RetireSchema(pOld);
    }
    RefreshToolkitColors();
    bEnabled = m_bEnabled;
  }
  OnSkinChanged(bPrevEnabled, bEnabled);
  return bEnabled;
}

void CKTPSkinManager::SetApplyOptions(DWORD dwOptions) {
  BOOL bEnabled = FALSE;
  {
    CKTPExclusiveLockGuard guard(*this);
    if (m_nFrameHookCount != 0) dwOptions &= ~static_cast<DWORD>(ktpSkinApplyFrame);
    m_dwApplyOptions = dwOptions;
    if (!m_bEnabled) return;
    RemoveApiHooks();
    InstallApiHooks();
    if (m_pSchema) m_pSchema->RefreshMetrics();
    RefreshToolkitColors();
    bEnabled = m_bEnabled;
  }
  OnSkinChanged(bEnabled, bEnabled);
}

// The new options are applied outside the manager lock: applying them ends
// by telling the skin objects, which must not happen under it.
void CKTPSkinManager::LockFrameSkinning() {
  DWORD dwOptions = 0;
  {
    CKTPExclusiveLockGuard guard(*this);
    if (m_nFrameHookCount == 0) m_dwSavedApplyOptions = m_dwApplyOptions;
    ++m_nFrameHookCount;
    if (!(m_dwApplyOptions & ktpSkinApplyFrame)) return;
    dwOptions = m_dwApplyOptions & ~static_cast<DWORD>(ktpSkinApplyFrame);
  }
  SetApplyOptions(dwOptions);
}

void CKTPSkinManager::UnlockFrameSkinning() {
  DWORD dwOptions = 0;
  {
    CKTPExclusiveLockGuard guard(*this);
    if (m_nFrameHookCount == 0) return;  // an unlock without its lock changes nothing
    if (--m_nFrameHookCount != 0) return;
    dwOptions = m_dwSavedApplyOptions;
    m_dwSavedApplyOptions = 0;
  }
  SetApplyOptions(dwOptions);
}

void CKTPSkinManager::ExcludeModule(LPCWSTR lpszModule) { m_pApiHook->ExcludeModule(lpszModule, FALSE); }

CKTPSkinManagerMetrics* CKTPSkinManager::GetMetrics() {
  CKTPSkinManagerSchema* pSchema = m_pSchema.Get();
  return pSchema ? pSchema->GetMetrics() : nullptr;
}

// The queries below read the published schema inside a section of their own,
// so that the schema cannot go while they work; what they return lives as
// long as the caller's section.
CKTPSkinManagerClass* CKTPSkinManager::GetSkinClass(const CKTPSkinObject* /*pObject*/, LPCWSTR lpszClassList) {
  // Skin objects read the active schema; they keep none of their own yet.
  CKTPEpochReadSection section;
  CKTPSkinManagerSchema* pSchema = m_pSchema.Get();
  if (!pSchema || !lpszClassList) return nullptr;
  CString strList(lpszClassList);
  strList.MakeUpper();
  return pSchema->GetClass(strList);
}

CKTPSkinManagerClass* CKTPSkinManager::GetSkinClassFromHandle(const void* pHandle) {
  CKTPEpochReadSection section;
  CKTPSkinManagerSchema* pSchema = m_pSchema.Get();
  if (!pSchema || !pSchema->IsClassHandle(pHandle)) return nullptr;
  return static_cast<CKTPSkinManagerClass*>(const_cast<void*>(pHandle));
}

COLORREF CKTPSkinManager::GetThemeSysColor(int iColorId) {
  CKTPEpochReadSection section;
  CKTPSkinManagerSchema* pSchema = m_pSchema.Get();
  if (!pSchema) return ::GetSysColor(iColorId - kKTPSkinFirstThemeSysColor);
  if (iColorId < kKTPSkinFirstThemeSysColor || iColorId > kKTPSkinLastThemeSysColor) return static_cast<COLORREF>(-1);
  CKTPSkinManagerMetrics* pMetrics = pSchema->GetMetrics();
  CKTPSharedLockGuard metricsGuard(*pMetrics);
  return pMetrics->m_clrTheme[iColorId - kKTPSkinFirstThemeSysColor];
}

BOOL CKTPSkinManager::GetThemeSysBool(int iBoolId) {
  CKTPEpochReadSection section;
  CKTPSkinManagerSchema* pSchema = m_pSchema.Get();
  BOOL bValue = FALSE;
  if (!pSchema || pSchema->GetBoolProperty(kKTPSkinClassSysMetrics, 0, 0, iBoolId, bValue) != S_OK) return FALSE;
  return bValue;
}

void CKTPSkinManager::ApplyColorFilter(COLORREF& clr) {
  for (auto& pFilter : m_arrFilters) pFilter->ApplyColorFilter(clr);
}

void CKTPSkinManager::AddColorFilter(CKTPSkinManagerColorFilter* pFilter) {
  if (pFilter) m_arrFilters.emplace_back(pFilter);
}

CKTPSkinObject* CKTPSkinManager::Lookup(HWND hWnd) {
  CKTPSharedLockGuard guard(*this);
  return LookupHeld(hWnd);
}

CKTPSkinObject* CKTPSkinManager::LookupHeld(HWND hWnd) const {
  auto it = m_mapSkinObjects.find(hWnd);
  return it == m_mapSkinObjects.end() ? nullptr : it->second;
}

void CKTPSkinManager::AddSkinObject(HWND hWnd, CKTPSkinObject* pObject) {
  if (!pObject) return;
  CKTPExclusiveLockGuard guard(*this);
  pObject->m_pManager = this;
  auto [it, bInserted] = m_mapSkinObjects.emplace(hWnd, pObject);
  if (!bInserted && it->second != pObject) {
    // The replaced object gives the window its procedure back first: left
    // in place, the skin's procedure would find the new object and call
    // itself as the window's own.
    CKTPSkinObject* pOld = it->second;
    it->second = pObject;
    pOld->UnattachHook(TRUE);
    pOld->InternalRelease();
  }
}

void CKTPSkinManager::Remove(HWND hWnd, BOOL bForce) {
  CKTPSkinObject* pObject = nullptr;
  {
    CKTPExclusiveLockGuard guard(*this);
    auto it = m_mapSkinObjects.find(hWnd);
    if (it == m_mapSkinObjects.end()) return;
    pObject = it->second;
    m_mapSkinObjects.erase(it);
    pObject->UnattachHook(bForce);
  }
  pObject->InternalRelease();
}

void CKTPSkinManager::RemoveAll(BOOL bDetach) {
  std::map<HWND, CKTPSkinObject*> objects;
  {
    CKTPExclusiveLockGuard guard(*this);
    objects.swap(m_mapSkinObjects);
    for (auto& [hWnd, pObject] : objects)
      if (bDetach) pObject->UnattachHook(FALSE);
  }
  for (auto& [hWnd, pObject] : objects) pObject->InternalRelease();
}

int CKTPSkinManager::GetSkinObjectCount() {
  CKTPSharedLockGuard guard(*this);
  return static_cast<int>(m_mapSkinObjects.size());
}

void CKTPSkinManager::OnSkinChanged(BOOL bPrevState, BOOL bNewState) {
  std::vector<CKTPSkinObject*> objects;
  {
    CKTPSharedLockGuard guard(*this);
    if (CWinApp* pApp = AfxGetApp()) {
      CWnd* pMainWnd = pApp->GetMainWnd();
      const HWND hMainWnd = pMainWnd ? pMainWnd->GetSafeHwnd() : nullptr;
      // Sent only on the window's own thread: another thread may wait for
      // this lock.
      if (hMainWnd && ::GetWindowThreadProcessId(hMainWnd, nullptr) == ::GetCurrentThreadId())
        ::SendMessageW(hMainWnd, WM_SYSCOLORCHANGE, 0, 0);
    }
    ::EnumWindows(&PostSysColorChange, 0);
    objects.reserve(m_mapSkinObjects.size());
    for (auto& [hWnd, pObject] : m_mapSkinObjects) {
      if (!pObject->GetHandle()) continue;
      pObject->InternalAddRef();  // kept alive while it is told, even if its window goes
      objects.push_back(pObject);
    }
  }

  // The objects of this thread read the new skin while they are told.
  CKTPEpochReadSection section;
  for (CKTPSkinObject* pObject : objects) {
    const HWND hWnd = pObject->GetHandle();
    if (!::IsWindow(hWnd)) {
      Remove(hWnd, FALSE);
    } else if (::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId()) {
      pObject->OnSkinChanged(bPrevState, bNewState);
    } else {
      // Objects of other threads react on their own thread.
      ::PostMessageW(hWnd, WM_SKINFRAMEWORK_SKINCHANGED, static_cast<WPARAM>(bPrevState),
                     static_cast<LPARAM>(bNewState));
    }
    pObject->InternalRelease();
  }
}

BOOL CKTPSkinManager::IsPersistentModule(HMODULE hModule) {
  // One cache for the process: the loader replacements ask the same question.
  return KTPSkinIsPersistentModule(hModule);
}

void CKTPSkinManager::InstallApiHooks() {
  if (m_pApiHook) m_pApiHook->InstallHooks();
}

void CKTPSkinManager::RemoveApiHooks() {
  if (m_pApiHook) m_pApiHook->UnhookAll();
}

void CKTPSkinManager::OnBeforeApplicationShutdown(CKTPApplication* /*pApplication*/) {
  if (m_bEnabled) LoadSkin(nullptr, nullptr);
}

CKTPSkinManager* CKTPSkinManager::GetCurrentIfAny() { return g_pCurrent.load(); }

CKTPSkinManager* KTPSkinManager() {
  // Every redirected call asks: a plain load, the lock only to make one.
  if (CKTPSkinManager* pCurrent = g_pCurrent.load()) return pCurrent;
  try {
    // A new default instance makes itself current while it is constructed;
    // an existing one becomes current again when an installed manager left.
    CKTPSkinManager* pDefault = CKTPSkinManager::GetDefaultInstance();
    CKTPExclusiveLockGuard guard(InstanceLock());
    if (!g_pCurrent) g_pCurrent = pDefault;
    return g_pCurrent;
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}
