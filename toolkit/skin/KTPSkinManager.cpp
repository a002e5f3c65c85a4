#include "toolkit/skin/KTPSkinManager.h"

#include <cstring>
#include <cwchar>
#include <vector>

#include "toolkit/common/KTPFontCache.h"
#include "toolkit/common/KTPSingleton.h"

namespace {

// The current manager and the lock around it.
CRITICAL_SECTION* InstanceLock() {
  static CRITICAL_SECTION cs = [] {
    CRITICAL_SECTION c;
    ::InitializeCriticalSection(&c);
    return c;
  }();
  return &cs;
}
CKTPSkinManager* g_pCurrent = nullptr;

class InstanceLockGuard {
 public:
  InstanceLockGuard() { ::EnterCriticalSection(InstanceLock()); }
  ~InstanceLockGuard() { ::LeaveCriticalSection(InstanceLock()); }
};

class ManagerLockGuard {
 public:
  explicit ManagerLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
  ~ManagerLockGuard() { ::LeaveCriticalSection(&m_cs); }

 private:
  CRITICAL_SECTION& m_cs;
};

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
void CreateDependentSingletons() { KTPFontCache(); }

}  // namespace

CKTPSkinManager::CKTPSkinManager() {
  ::InitializeCriticalSection(&m_cs);
  m_bThemesDisabled = ThemesDisabledForThisProgram();
  m_pApiHook = new CKTPSkinManagerLegacyApiHook;
  {
    InstanceLockGuard guard;
    g_pCurrent = this;
  }
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->AddObserver(this);
}

CKTPSkinManager::~CKTPSkinManager() {
  if (CKTPApplication* pApp = CKTPApplication::GetIfAlive()) pApp->RemoveObserver(this);
  if (m_bEnabled) LoadSkin(nullptr, nullptr);
  ReleaseSchema();
  RemoveAll(TRUE);
  delete m_pApiHook;
  m_pApiHook = nullptr;
  {
    InstanceLockGuard guard;
    if (g_pCurrent == this) g_pCurrent = nullptr;
  }
  ::DeleteCriticalSection(&m_cs);
}

CKTPSkinManager* CKTPSkinManager::GetDefaultInstance() {
  static CKTPSingleton<CKTPSkinManager> holder(&CreateDependentSingletons);
  return holder.GetInstance();
}

void CKTPSkinManager::ReleaseSchema() {
  if (m_pSchema) {
    m_pSchema->InternalRelease();
    m_pSchema = nullptr;
  }
}

BOOL CKTPSkinManager::LoadSkin(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName) {
  ManagerLockGuard guard(m_cs);
  if (m_bThemesDisabled) return FALSE;

  // Every load passes through "no skin": the old schema goes first.
  ReleaseSchema();
  m_bEnabled = FALSE;

  // No skin reader is built into this toolkit, so no description can be
  // opened, whatever the source: the windows stay unskinned, as in safe mode.
  (void)lpszResourcePath;
  (void)lpszIniFileName;
  return m_bEnabled;
}

void CKTPSkinManager::SetApplyOptions(DWORD dwOptions) {
  ManagerLockGuard guard(m_cs);
  m_dwApplyOptions = dwOptions;
}

void CKTPSkinManager::ExcludeModule(LPCWSTR lpszModule) { m_pApiHook->ExcludeModule(lpszModule, FALSE); }

CKTPSkinManagerMetrics* CKTPSkinManager::GetMetrics() {
  ManagerLockGuard guard(m_cs);
  return m_pSchema ? m_pSchema->GetMetrics() : nullptr;
}

CKTPSkinObject* CKTPSkinManager::Lookup(HWND hWnd) {
  ManagerLockGuard guard(m_cs);
  auto it = m_mapSkinObjects.find(hWnd);
  return it == m_mapSkinObjects.end() ? nullptr : it->second;
}

void CKTPSkinManager::AddSkinObject(HWND hWnd, CKTPSkinObject* pObject) {
  if (!pObject) return;
  ManagerLockGuard guard(m_cs);
  pObject->m_pManager = this;
  auto [it, bInserted] = m_mapSkinObjects.emplace(hWnd, pObject);
  if (!bInserted) {
    it->second->InternalRelease();
    it->second = pObject;
  }
}

void CKTPSkinManager::RemoveAll(BOOL bDetach) {
  std::map<HWND, CKTPSkinObject*> objects;
  {
    ManagerLockGuard guard(m_cs);
    objects.swap(m_mapSkinObjects);
    for (auto& [hWnd, pObject] : objects)
      if (bDetach) pObject->UnattachHook(FALSE);
  }
  for (auto& [hWnd, pObject] : objects) pObject->InternalRelease();
}

int CKTPSkinManager::GetSkinObjectCount() {
  ManagerLockGuard guard(m_cs);
  return static_cast<int>(m_mapSkinObjects.size());
}

void CKTPSkinManager::OnBeforeApplicationShutdown(CKTPApplication* /*pApplication*/) {
  if (m_bEnabled) LoadSkin(nullptr, nullptr);
}

CKTPSkinManager* KTPSkinManager() {
  InstanceLockGuard guard;
  if (g_pCurrent) return g_pCurrent;
  try {
    // A new default instance makes itself current while it is constructed;
    // an existing one becomes current again when an installed manager left.
    g_pCurrent = CKTPSkinManager::GetDefaultInstance();
    return g_pCurrent;
  } catch (CException* e) {
    e->Delete();
    return nullptr;
  }
}
