#include "toolkit/skin/objects/KTPSkinObject.h"

#include "toolkit/common/core/KTPSubclassChain.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinModuleRange.h"
#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"

IMPLEMENT_DYNCREATE(CKTPSkinObject, CWnd)

namespace {

using PFN_CALLWINDOWPROC = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
using PFN_DEFWINDOWPROC = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using PFN_DEFFRAMEPROC = LRESULT(WINAPI*)(HWND, HWND, UINT, WPARAM, LPARAM);

// Pops the descriptor it pushed, however the call in between ends.
class CDescriptorScope {
 public:
  CDescriptorScope(CKTPSkinObject* pObject, UINT nMessage) : m_pObject(pObject) {
    m_pObject->PushDescriptor(nMessage, CKTPSkinObject::defSkinWndProc, nullptr, 0);
  }
  ~CDescriptorScope() { m_pObject->PopDescriptor(); }
  CDescriptorScope(const CDescriptorScope&) = delete;
  CDescriptorScope& operator=(const CDescriptorScope&) = delete;

 private:
  CKTPSkinObject* m_pObject;
};

}  // namespace

CKTPSkinObject::CKTPSkinObject() {
  ::InitializeCriticalSection(&m_csDescriptors);
  // Room for the nesting a message usually reaches.
  m_arrDescriptors.reserve(4);
}

CKTPSkinObject::~CKTPSkinObject() {
  // The window is not ours: the class library must not destroy it.
  m_hWnd = nullptr;
  ::DeleteCriticalSection(&m_csDescriptors);
}

LONG_PTR CKTPSkinObject::GetWindowLongValue(int nIndex) const {
  return m_bUnicode ? ::GetWindowLongPtrW(m_hWnd, nIndex) : ::GetWindowLongPtrA(m_hWnd, nIndex);
}

void CKTPSkinObject::SetWindowLongValue(int nIndex, LONG_PTR value) const {
  if (m_bUnicode)
    ::SetWindowLongPtrW(m_hWnd, nIndex, value);
  else
    ::SetWindowLongPtrA(m_hWnd, nIndex, value);
}

BOOL CKTPSkinObject::IsOnWindowThread(HWND hWnd) const {
  const DWORD dwThread = m_dwWindowThread.load(std::memory_order_relaxed);
  if (dwThread) return dwThread == ::GetCurrentThreadId();
  return !::IsWindow(hWnd) || ::GetWindowThreadProcessId(hWnd, nullptr) == ::GetCurrentThreadId();
}

void CKTPSkinObject::AttachHook(HWND hWnd, LPCREATESTRUCTW lpcs, BOOL bAuto) {
  m_hWnd = hWnd;
  m_dwWindowThread.store(::GetWindowThreadProcessId(hWnd, nullptr), std::memory_order_relaxed);
  m_bUnicode = ::IsWindowUnicode(hWnd);
  m_pOldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongValue(GWLP_WNDPROC));
  // A window the skin subclasses already (another manager's object) is
  // never subclassed twice: its messages would be skinned twice.
  m_bSystemWindow =
      m_pOldWndProc != &KTPSkinManagerWndProc &&
      KTPSkinIsSystemModuleAddress(reinterpret_cast<const void*>(reinterpret_cast<ULONG_PTR>(m_pOldWndProc)));

  // A procedure of the program calls the default procedures, which reach
  // the object; a system procedure handles everything itself, so the
  // object sees its messages only by subclassing.
  WNDPROC pfnLeft = nullptr;
  if ((m_bSystemWindow || m_bAlwaysSubclass) && !m_bSubclassed && m_pOldWndProc != &KTPSkinManagerWndProc &&
      KTPTakeBackLeftWindow(hWnd, &KTPSkinManagerWndProc, &pfnLeft)) {
    // Our procedure is still in the chain, under a later subclasser, from a
    // detach that could not hand it back: subclassing again would call it
    // twice in a row.
    m_pOldWndProc = pfnLeft;
    m_bSubclassed = TRUE;
  }
  if ((m_bSystemWindow || m_bAlwaysSubclass) && !m_bSubclassed && m_pOldWndProc != &KTPSkinManagerWndProc) {
    m_pOldWndProc = reinterpret_cast<WNDPROC>(GetWindowLongValue(GWLP_WNDPROC));
    SetWindowLongValue(GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KTPSkinManagerWndProc));
    m_bSubclassed = TRUE;
  }
  OnHookAttached(lpcs, bAuto);
}

void CKTPSkinObject::UnattachHook(BOOL bAuto) {
  if (m_bSubclassed && m_hWnd) {
    // The toolkit's one rule for leaving a chain: a later subclasser that
    // saved our procedure takes our saved one; one that did not answer keeps
    // calling ours, which then forwards until the window dies.
    KTPUnsubclassWindow(m_hWnd, &KTPSkinManagerWndProc, m_pOldWndProc, m_bUnicode, bAuto);
  }
  m_bSubclassed = FALSE;
  OnHookDetached(bAuto);
}

BOOL CKTPSkinObject::TakeOverSink(WNDPROC pfnLeaving, WNDPROC pfnSaved) {
  if (!pfnLeaving || pfnLeaving != m_pOldWndProc) return FALSE;
  m_pOldWndProc = pfnSaved;
  return TRUE;
}

void CKTPSkinObject::OnSkinChanged(BOOL /*bPrevState*/, BOOL /*bNewState*/) { RefreshMetrics(); }

void CKTPSkinObject::RefreshMetrics() { m_nDrawingEnabled = -1; }

void CKTPSkinObject::OnHookAttached(LPCREATESTRUCTW /*lpcs*/, BOOL bAuto) {
  // Only a window of the program's own (an object of the class library)
  // can answer whether it wants to stay unskinned.
  m_bSkinDisabled =
      CWnd::FromHandlePermanent(m_hWnd) != nullptr && ::SendMessageW(m_hWnd, WM_SKINFRAMEWORK_QUERYSTATE, 0, 0) != 0;
  if (!bAuto) RefreshMetrics();
}

void CKTPSkinObject::OnHookDetached(BOOL /*bAuto*/) {}

BOOL CKTPSkinObject::QueryDrawingEnabled() { return TRUE; }

BOOL CKTPSkinObject::IsDefWindowProcMessage(UINT nMessage) {
  if (m_bSystemWindow) return FALSE;
  return nMessage != WM_TIMER;
}

BOOL CKTPSkinObject::IsMessageExcluded(UINT nMessage) {
  switch (nMessage) {
    case WM_ACTIVATE:
    case WM_SETCURSOR:
    case WM_NOTIFY:
    case WM_COMMAND:
      return TRUE;
    default:
      break;
  }
  if (nMessage == WM_SKINFRAMEWORK_UPDATESTATE)
    m_bSkinDisabled = ::SendMessageW(m_hWnd, WM_SKINFRAMEWORK_QUERYSTATE, 0, 0) != 0;
  return FALSE;
}

BOOL CKTPSkinObject::OnHookMessage(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (IsMessageExcluded(nMessage)) return FALSE;
  if (IsDefWindowProcMessage(nMessage)) return FALSE;
  return OnWndMsg(nMessage, wParam, lParam, &lResult);
}

BOOL CKTPSkinObject::OnHookDefWindowProc(UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
  if (IsMessageExcluded(nMessage)) return FALSE;
  if (nMessage == WM_SKINFRAMEWORK_QUERYSTATE) {
    lResult = 0;
    return TRUE;
  }
  if (nMessage == WM_SKINFRAMEWORK_SKINCHANGED) {
    OnSkinChanged(static_cast<BOOL>(wParam), static_cast<BOOL>(lParam));
    lResult = 0;
    return TRUE;
  }
  return OnWndMsg(nMessage, wParam, lParam, &lResult);
}

LRESULT CKTPSkinObject::DefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const DEFWINDOW_DESCRIPTIOR descriptor = GetDescriptor();
  switch (descriptor.nKind) {
    case defSkinWndProc:
      // The system's own functions: what the skin hands on is not routed
      // back to it.
      if (!m_pOldWndProc || m_pOldWndProc == &KTPSkinManagerWndProc)
        return KTPSkinCallSystemDefWindowProc(m_hWnd, nMessage, wParam, lParam);
      return KTPSkinCallSystemWindowProc(m_pOldWndProc, m_hWnd, nMessage, wParam, lParam);
    case defCallWindowProc:
      return reinterpret_cast<PFN_CALLWINDOWPROC>(descriptor.lpfnDef)(reinterpret_cast<WNDPROC>(descriptor.lpExtra),
                                                                      m_hWnd, nMessage, wParam, lParam);
    case defDefWindowProc:
    case defDefMDIChildProc:
    case defDefDlgProc:
      return reinterpret_cast<PFN_DEFWINDOWPROC>(descriptor.lpfnDef)(m_hWnd, nMessage, wParam, lParam);
    case defDefFrameProc:
      return reinterpret_cast<PFN_DEFFRAMEPROC>(descriptor.lpfnDef)(m_hWnd, reinterpret_cast<HWND>(descriptor.lpExtra),
                                                                    nMessage, wParam, lParam);
    default:
      return 0;
  }
}

void CKTPSkinObject::PushDescriptor(UINT nMessage, int nKind, FARPROC lpfnDef, LONG_PTR lpExtra) {
  {
    CKTPLockGuard guard(m_csDescriptors);
    m_arrDescriptors.push_back(DEFWINDOW_DESCRIPTIOR{nKind, lpfnDef, lpExtra, nMessage});
  }
  InternalAddRef();  // once the descriptor is there: a push that throws takes none
}

void CKTPSkinObject::PopDescriptor() {
  {
    CKTPLockGuard guard(m_csDescriptors);
    // A pop without its push would release a reference the object never
    // took for it.
    if (m_arrDescriptors.empty()) return;
    m_arrDescriptors.pop_back();
  }
  InternalRelease();  // may delete the object
}

UINT CKTPSkinObject::GetDescriptorMessage() {
  CKTPLockGuard guard(m_csDescriptors);
  return m_arrDescriptors.empty() ? 0 : m_arrDescriptors.back().nMessage;
}

CKTPSkinObject::DEFWINDOW_DESCRIPTIOR CKTPSkinObject::GetDescriptor() {
  CKTPLockGuard guard(m_csDescriptors);
  return m_arrDescriptors.empty() ? DEFWINDOW_DESCRIPTIOR{defSkinWndProc, nullptr, 0, 0} : m_arrDescriptors.back();
}

LRESULT CKTPSkinObject::CallDefWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CDescriptorScope scope(this, nMessage);
  return ::DefWindowProcW(m_hWnd, nMessage, wParam, lParam);
}

CKTPSkinManagerSchema* CKTPSkinObject::GetSchema() const { return m_pManager ? m_pManager->GetSchema() : nullptr; }

CKTPSkinManagerMetrics* CKTPSkinObject::GetMetrics() const {
  CKTPSkinManagerSchema* pSchema = GetSchema();
  return pSchema ? pSchema->GetMetrics() : nullptr;
}

COLORREF CKTPSkinObject::GetColor(int nIndex) const {
  if (nIndex < 0) nIndex = 0;
  if (CKTPSkinManagerMetrics* pMetrics = GetMetrics()) {
    const COLORREF clr = pMetrics->GetColor(nIndex);
    if (clr != static_cast<COLORREF>(-1)) return clr;
  }
  return KTPGetColor(nIndex);
}

CKTPSkinManagerClass* CKTPSkinObject::GetSkinClass() const {
  return m_pManager ? m_pManager->GetSkinClass(this, m_strClassName) : nullptr;
}

BOOL CKTPSkinObject::IsActive() const { return m_hWnd && !m_bSkinDisabled && m_pManager && m_pManager->IsEnabled(); }

BOOL CKTPSkinObject::IsDrawingEnabled(BOOL bRefresh) {
  if (m_nDrawingEnabled == -1 || bRefresh) m_nDrawingEnabled = QueryDrawingEnabled() ? 1 : 0;
  return m_nDrawingEnabled != 0;
}

CString KTPSkinGetWindowClassPath(HWND hWnd, BOOL bParent) {
  if (bParent) {
    const HWND hParent = (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hWnd) : nullptr;
    if (!hParent) return CString(L"/");
    hWnd = hParent;
  }
  CString strPath;
  for (HWND hCurrent = hWnd; hCurrent;) {
    wchar_t szClass[257] = {};
    if (::GetClassNameW(hCurrent, szClass, 257) == 0) return CString();
    strPath = CString(L"/") + szClass + strPath;
    hCurrent = (::GetWindowLongPtrW(hCurrent, GWL_STYLE) & WS_CHILD) ? ::GetParent(hCurrent) : nullptr;
  }
  return strPath;
}
