#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/script/KTPMarkupSystemTimers.h"

IMPLEMENT_DYNAMIC(CKTPActiveScriptStdRuntime, CKTPCmdTarget)

BEGIN_DISPATCH_MAP(CKTPActiveScriptStdRuntime, CKTPCmdTarget)
  DISP_FUNCTION(CKTPActiveScriptStdRuntime, "setTimeout", SetTimeout, VT_I4, VTS_DISPATCH VTS_I4)
  DISP_FUNCTION(CKTPActiveScriptStdRuntime, "clearTimeout", ClearTimeout, VT_EMPTY, VTS_I4)
  DISP_FUNCTION(CKTPActiveScriptStdRuntime, "debugLog", DebugLog, VT_EMPTY, VTS_VARIANT)
  DISP_FUNCTION(CKTPActiveScriptStdRuntime, "getObject", GetObject, VT_DISPATCH, VTS_BSTR)
END_DISPATCH_MAP()

namespace {

void SystemDebugWriter(LPCWSTR lpszText) { ::OutputDebugStringW(lpszText); }
KTPACTIVESCRIPTDEBUGWRITER g_pfnDebugWriter = &SystemDebugWriter;

const KTPACTIVESCRIPTTIMERS kSystemScriptTimers = {&KTPMarkupSystemSetTimer, &KTPMarkupSystemKillTimer};
const KTPACTIVESCRIPTTIMERS* g_pScriptTimers = &kSystemScriptTimers;

using CTimeoutTask = CKTPActiveScriptStdRuntime::TimeoutTask;
using CTimeoutKey = std::pair<DWORD, UINT_PTR>;  // thread, timer id

// The running timeouts of the process, by thread and timer id: window-less
// timer ids repeat between threads, and a timer fires only on its own.
struct CTimeoutRegistry {
  std::mutex lock;
  std::map<CTimeoutKey, CTimeoutTask*> tasks;
};
CTimeoutRegistry& Timeouts() {
  // Never destroyed: a timer may fire while the process ends.
  static CTimeoutRegistry* pRegistry = new CTimeoutRegistry;
  return *pRegistry;
}

// Takes the task out of the registry; NULL when it is not there.
CTimeoutTask* TakeTask(const CTimeoutKey& key) {
  CTimeoutRegistry& registry = Timeouts();
  std::lock_guard<std::mutex> guard(registry.lock);
  const auto it = registry.tasks.find(key);
  if (it == registry.tasks.end()) return nullptr;
  CTimeoutTask* pTask = it->second;
  registry.tasks.erase(it);
  return pTask;
}

// Stops a task taken out of the registry. Only the thread that set a
// window-less timer can kill it; elsewhere it fires once more on its own
// thread, finds no task and is killed there.
void DeleteTask(CTimeoutTask* pTask, UINT_PTR nId) {
  if (pTask->dwThreadId == ::GetCurrentThreadId()) g_pScriptTimers->pfnKillTimer(nullptr, nId);
  if (pTask->pCallback) pTask->pCallback->Release();
  delete pTask;
}

void WriteLine(LPCWSTR lpszText) {
  g_pfnDebugWriter(lpszText);
  g_pfnDebugWriter(L"\n");
}

}  // namespace

KTPACTIVESCRIPTDEBUGWRITER KTPActiveScriptSetDebugWriter(KTPACTIVESCRIPTDEBUGWRITER pfnWriter) {
  const KTPACTIVESCRIPTDEBUGWRITER pfnPrevious = g_pfnDebugWriter;
  g_pfnDebugWriter = pfnWriter ? pfnWriter : &SystemDebugWriter;
  return pfnPrevious;
}

const KTPACTIVESCRIPTTIMERS* KTPActiveScriptSetTimers(const KTPACTIVESCRIPTTIMERS* pTimers) {
  const KTPACTIVESCRIPTTIMERS* pPrevious = g_pScriptTimers;
  g_pScriptTimers = pTimers ? pTimers : &kSystemScriptTimers;
  return pPrevious;
}

CKTPActiveScriptStdRuntime::CKTPActiveScriptStdRuntime(IActiveScriptSite* pSite, BOOL bOwnSite)
    : m_pSite(pSite), m_bOwnSite(bOwnSite && pSite != nullptr) {
  EnableAutomation();
  if (m_bOwnSite) m_pSite->AddRef();
}

CKTPActiveScriptStdRuntime::~CKTPActiveScriptStdRuntime() { Detach(); }

const wchar_t CKTPActiveScriptStdRuntime::kTooManyTimeoutsMessage[] =
    L"No more than 100 timeouts may run at once";
static_assert(CKTPActiveScriptStdRuntime::kMaxTimeouts == 100, "the message names the limit");

long CKTPActiveScriptStdRuntime::SetTimeout(IDispatch* pCallback, long nDelay) {
  if (pCallback == nullptr || m_bDetached) return 0;
  if (GetTimeoutCount() >= kMaxTimeouts) AfxThrowOleDispatchException(0, kTooManyTimeoutsMessage);
  const UINT nElapse = nDelay > 0 ? static_cast<UINT>(nDelay) : 0;
  const UINT_PTR nId = g_pScriptTimers->pfnSetTimer(nullptr, 0, nElapse, &TimerProc);
  if (nId == 0) return 0;
  auto* pTask = new CTimeoutTask;
  pTask->pCallback = pCallback;
  pCallback->AddRef();
  pTask->nDelay = nElapse;
  pTask->pRuntime = this;
  pTask->dwThreadId = ::GetCurrentThreadId();
  CTimeoutTask* pReplaced = nullptr;
  {
    CTimeoutRegistry& registry = Timeouts();
    std::lock_guard<std::mutex> guard(registry.lock);
    CTimeoutTask*& pSlot = registry.tasks[{pTask->dwThreadId, nId}];
    pReplaced = pSlot;
    pSlot = pTask;
  }
  // A task left under a reused id belonged to a timer that is gone.
  if (pReplaced) {
    if (pReplaced->pCallback) pReplaced->pCallback->Release();
    delete pReplaced;
  }
  return static_cast<long>(nId);
}

void CKTPActiveScriptStdRuntime::ClearTimeout(long nId) {
  const CTimeoutKey key{::GetCurrentThreadId(), static_cast<UINT_PTR>(static_cast<ULONG>(nId))};
  CTimeoutTask* pTask = TakeTask(key);
  if (pTask) DeleteTask(pTask, key.second);
}

void CKTPActiveScriptStdRuntime::DebugLog(const VARIANT& value) {
  if (value.vt == VT_BSTR) {
    if (value.bstrVal) WriteLine(value.bstrVal);
    return;
  }
  COleVariant copy;
  const HRESULT hrCopy = ::VariantCopy(&copy, const_cast<VARIANT*>(&value));
  if (FAILED(hrCopy)) AfxThrowOleException(hrCopy);
  VARIANT text;
  ::VariantInit(&text);
  if (SUCCEEDED(::VariantChangeType(&text, &copy, VARIANT_ALPHABOOL, VT_BSTR)) && text.bstrVal)
    WriteLine(text.bstrVal);
  ::VariantClear(&text);
}

IDispatch* CKTPActiveScriptStdRuntime::GetObject(LPCWSTR lpszName) {
  if (lpszName == nullptr || m_pSite == nullptr) return nullptr;
  IUnknown* pUnknown = nullptr;
  if (m_pSite->GetItemInfo(lpszName, SCRIPTINFO_IUNKNOWN, &pUnknown, nullptr) != S_OK || pUnknown == nullptr) {
    if (pUnknown) pUnknown->Release();
    return nullptr;
  }
  IDispatch* pDispatch = nullptr;
  if (FAILED(pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch)))) pDispatch = nullptr;
  pUnknown->Release();
  return pDispatch;
}

void CKTPActiveScriptStdRuntime::ClearTimeouts() {
  // Taken out under the lock in one pass, stopped outside it: releasing a
  // callback may run script clean-up that sets or clears timeouts.
  std::vector<std::pair<CTimeoutTask*, UINT_PTR>> vecTasks;
  {
    CTimeoutRegistry& registry = Timeouts();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto it = registry.tasks.begin(); it != registry.tasks.end();) {
      if (it->second->pRuntime == this) {
        vecTasks.emplace_back(it->second, it->first.second);
        it = registry.tasks.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& task : vecTasks) DeleteTask(task.first, task.second);
}

void CKTPActiveScriptStdRuntime::Detach() {
  m_bDetached = TRUE;
  ClearTimeouts();
  IActiveScriptSite* pSite = m_pSite;
  const BOOL bOwnSite = m_bOwnSite;
  m_pSite = nullptr;
  m_bOwnSite = FALSE;
  if (bOwnSite) pSite->Release();
}

int CKTPActiveScriptStdRuntime::GetTimeoutCount() const {
  CTimeoutRegistry& registry = Timeouts();
  std::lock_guard<std::mutex> guard(registry.lock);
  int nCount = 0;
  for (const auto& entry : registry.tasks)
    if (entry.second->pRuntime == this) ++nCount;
  return nCount;
}

int CKTPActiveScriptStdRuntime::GetRunningTimeoutCount() {
  CTimeoutRegistry& registry = Timeouts();
  std::lock_guard<std::mutex> guard(registry.lock);
  return static_cast<int>(registry.tasks.size());
}

void CALLBACK CKTPActiveScriptStdRuntime::TimerProc(HWND, UINT, UINT_PTR nId, DWORD) {
  CTimeoutTask* pTask = TakeTask({::GetCurrentThreadId(), nId});
  // Every timeout fires once; a timer without a task (cleared from another
  // thread) would otherwise fire for ever.
  g_pScriptTimers->pfnKillTimer(nullptr, nId);
  if (pTask == nullptr) return;
  IDispatch* pCallback = pTask->pCallback;
  delete pTask;
  // Nothing crosses the system's timer dispatch.
  try {
    CKTPActiveScriptCall call;
    DISPPARAMS params = {};
    pCallback->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr,
                      nullptr);
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
  pCallback->Release();
}
