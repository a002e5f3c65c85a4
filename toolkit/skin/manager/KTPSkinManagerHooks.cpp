#include "toolkit/skin/manager/KTPSkinManagerHooks.h"

#include <prsht.h>

#include <cstddef>
#include <cstring>
#include <cwchar>

#include "platform/core/ThreadState.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/common/core/KTPSubclassChain.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/core/KTPThreadLocal.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/menus/KTPSkinObjectApplicationFrame.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"
#include "toolkit/skin/objects/KTPSkinRoutingScopes.h"
#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"

namespace {

// The creation hook of one thread; the hook is removed with the state.
struct KTP_SKINAMANGER_THREAD_STATE {
  HHOOK m_hHookCBT = nullptr;
  KTP_SKINAMANGER_THREAD_STATE() = default;
  ~KTP_SKINAMANGER_THREAD_STATE() {
    if (m_hHookCBT) ::UnhookWindowsHookEx(m_hHookCBT);
  }
  KTP_SKINAMANGER_THREAD_STATE(const KTP_SKINAMANGER_THREAD_STATE&) = delete;
  KTP_SKINAMANGER_THREAD_STATE& operator=(const KTP_SKINAMANGER_THREAD_STATE&) = delete;
};

CKTPThreadLocal<KTP_SKINAMANGER_THREAD_STATE>& SkinThreadStates() {
  static CKTPThreadLocal<KTP_SKINAMANGER_THREAD_STATE> states;
  return states;
}

const wchar_t* const kExcludedClasses[] = {
    L"tooltips_class32",   L"#43",          L"IME",
    L"CicMarshalWndClass", L"MSCTFIME UI",  L"WorkerW",
    L"SHELLDLL_DefView",   L"SysDragImage", L"UniversalSearchBand",
};
const wchar_t* const kExcludedFragments[] = {L"Internet Explorer", L"OleMainThread"};

constexpr DWORD kWizardFlags = 0x1002020;  // PSH_WIZARD97 (both values), PSH_WIZARD

BOOL IsOtherProcessWindow(HWND hWnd) {
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  return dwProcessId != ::GetCurrentProcessId();
}

// A window the system made invisible and sizeless, whose skin would show
// nothing: no style at all, or an empty rectangle.
BOOL IsEmptyWindow(HWND hWnd, LPCREATESTRUCTW lpcs) {
  if (lpcs) return lpcs->style == 0 && lpcs->x == 0 && lpcs->y == 0 && lpcs->cx == 0 && lpcs->cy == 0;
  if (::GetWindowLongPtrW(hWnd, GWL_STYLE) == 0 && ::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) == 0) return TRUE;
  RECT rc{};
  ::GetWindowRect(hWnd, &rc);
  return ::IsRectEmpty(&rc);
}

// Whether cb bytes at p can be read: committed, readable, no guard page.
BOOL IsReadableMemory(const void* p, size_t cb) {
  const auto* pByte = static_cast<const BYTE*>(p);
  while (cb > 0) {
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(pByte, &info, sizeof(info)) != sizeof(info)) return FALSE;
    if (info.State != MEM_COMMIT || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
        !(info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                          PAGE_EXECUTE_WRITECOPY)))
      return FALSE;
    const size_t nAvailable = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize - pByte;
    if (nAvailable >= cb) return TRUE;
    pByte += nAvailable;
    cb -= nAvailable;
  }
  return TRUE;
}

// The property sheet's header flags, read from its data at DWLP_USER when
// that data is the sheet's own: readable, and starting with the sheet's
// handle. FALSE for anything else a dialog may keep there.
BOOL ReadPropertySheetFlags(HWND hSheet, DWORD* pdwFlags) {
  const auto* pData = reinterpret_cast<const BYTE*>(::GetWindowLongPtrW(hSheet, DWLP_USER));
  const size_t nFlagsOffset = sizeof(HWND) + offsetof(PROPSHEETHEADERW, dwFlags);
  if (!pData || !IsReadableMemory(pData, nFlagsOffset + sizeof(DWORD))) return FALSE;
  HWND hFirst = nullptr;
  std::memcpy(&hFirst, pData, sizeof(HWND));
  if (hFirst != hSheet) return FALSE;
  std::memcpy(pdwFlags, pData + nFlagsOffset, sizeof(DWORD));
  return TRUE;
}

// The object the creation hook makes for a window class the table does not
// know: an application frame, which draws the window's menu bar.
CKTPSkinObject* CreateApplicationFrameObject() { return new CKTPSkinObjectApplicationFrame; }

LRESULT RouteSkinnedMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  CKTPSkinLastSentMessage lastSent;
  CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
  CKTPSkinObject* pObject = nullptr;
  if (pManager) {
    CKTPSharedLockGuard guard(*pManager);
    pObject = pManager->Lookup(hWnd);
    if (pObject) pObject->InternalAddRef();
  }
  if (!pObject) {
    // Left in the chain under a later subclasser that did not take the
    // hand-over: pass the message on. Otherwise the window's procedure is
    // unknown and nothing can be called.
    LRESULT lResult = 0;
    KTPForwardLeftWindow(hWnd, &KTPSkinManagerWndProc, nMessage, wParam, lParam, lResult);
    return lResult;
  }
  CKTPSkinObjectReference reference(pObject);
  pObject->InternalRelease();  // the reference object holds it now

  // A later subclasser that leaves and whose procedure the object saved:
  // the object takes the one it had saved, and the window keeps working.
  if (nMessage == WM_HOOKMANAGER_SINKREMOVED &&
      pObject->TakeOverSink(reinterpret_cast<WNDPROC>(wParam), reinterpret_cast<WNDPROC>(lParam)))
    return 1;

  // A skin change posted to a window of another thread reaches its object
  // on the window's own thread, the change to no skin as well.
  if (nMessage == WM_SKINFRAMEWORK_SKINCHANGED) {
    lastSent.Set(hWnd, nMessage, wParam, lParam);
    CKTPSkinDescriptorScope descriptor(pObject, nMessage);
    pObject->OnSkinChanged(static_cast<BOOL>(wParam), static_cast<BOOL>(lParam));
    return 0;
  }

  const BOOL bEnabled = pManager->IsEnabled();
  if (nMessage == WM_NCDESTROY) {
    pManager->Remove(hWnd, TRUE);
  } else if (bEnabled) {
    lastSent.Set(hWnd, nMessage, wParam, lParam);
    BOOL bHandle = FALSE;
    {
      CKTPSharedLockGuard guard(*pObject);
      bHandle = !pObject->m_bSkinDisabled || nMessage == WM_SKINFRAMEWORK_UPDATESTATE;
    }
    if (bHandle) {
      LRESULT lResult = 0;
      CKTPSkinDescriptorScope descriptor(pObject, nMessage);
      if (pObject->OnHookMessage(nMessage, wParam, lParam, lResult)) return lResult;
    }
  }
  WNDPROC pfnOld = nullptr;
  {
    CKTPSharedLockGuard guard(*pObject);
    pfnOld = pObject->m_pOldWndProc;
  }
  // The system's CallWindowProcW, not its replacement: the skin has had
  // this message already and must not see it again from below.
  if (pfnOld == &KTPSkinManagerWndProc) pfnOld = nullptr;  // never itself
  if (!pfnOld) return KTPSkinCallSystemDefWindowProc(hWnd, nMessage, wParam, lParam);
  if (CKTPSkinManagerLegacyApiHook* pHook = pManager->GetApiHook())
    return pHook->CallSystemWindowProc(pfnOld, hWnd, nMessage, wParam, lParam);
  return KTPSkinCallSystemWindowProc(pfnOld, hWnd, nMessage, wParam, lParam);
}

}  // namespace

// ---- the shared window procedure and the hooks ---------------------------------

LRESULT CALLBACK KTPSkinManagerWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("SkinWindowProcedure", ktpBarrierCallback, 0,
                    [&] { return RouteSkinnedMessage(hWnd, nMessage, wParam, lParam); });
}

LRESULT CALLBACK KTPSkinManagerCbtHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  HHOOK hHook = nullptr;
  KTPBarrier("CbtHookChain", ktpBarrierCallback, [&] {
    if (KTP_SKINAMANGER_THREAD_STATE* pState = SkinThreadStates().GetData()) hHook = pState->m_hHookCBT;
  });
  const LRESULT lResult = ::CallNextHookEx(hHook, nCode, wParam, lParam);
  if (nCode != HCBT_CREATEWND) return lResult;

  // The hook never cancels a creation: whatever happens, the next hook's answer.
  return KTPBarrier("CbtHook", ktpBarrierCallback, lResult, [&]() -> LRESULT {
    CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
    if (!pManager) return lResult;
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    CKTPSharedLockGuard guard(*pManager);
    if (!pManager->GetAutoApplyWindows()) return lResult;
    const auto* pCreate = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
    LPCREATESTRUCTW lpcs = pCreate ? pCreate->lpcs : nullptr;
    wchar_t szClass[257] = {};
    if (::GetClassNameW(hWnd, szClass, 257) != 0 && !pManager->Lookup(hWnd))
      pManager->SetHook(hWnd, szClass, lpcs, TRUE);
    return lResult;
  });
}

void CALLBACK KTPSkinManagerWinEventProc(HWINEVENTHOOK /*hWinEventHook*/, DWORD dwEvent, HWND hWnd, LONG idObject,
                                         LONG /*idChild*/, DWORD /*dwEventThread*/, DWORD /*dwmsEventTime*/) {
  if (dwEvent != EVENT_OBJECT_REORDER || idObject != OBJID_WINDOW) return;
  KTPBarrier("WinEventHook", ktpBarrierCallback, [&] {
    CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
    if (!pManager) return;
    CKTPSharedLockGuard guard(*pManager);
    if (!(pManager->GetApplyOptions() & ktpSkinApplyFrame) || !pManager->IsEnabled()) return;
    CKTPSkinObject* pObject = pManager->Lookup(hWnd);
    if (!pObject || !::IsWindow(hWnd)) return;
    CKTPSharedLockGuard objectGuard(*pObject);
    if (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_DLGFRAME)
      ::SetTimer(hWnd, kKTPSkinFrameRefreshTimer, 1000, &KTPSkinFrameRefreshTimerProc);
  });
}

// ---- which windows get an object ------------------------------------------------

BOOL KTPSkinIsExcludedClassName(LPCWSTR lpszClassName) {
  if (!lpszClassName || IS_INTRESOURCE(lpszClassName)) return FALSE;
  for (const wchar_t* pszExcluded : kExcludedClasses)
    if (::CompareStringOrdinal(lpszClassName, -1, pszExcluded, -1, TRUE) == CSTR_EQUAL) return TRUE;
  return FALSE;
}

BOOL KTPSkinHasExcludedClassFragment(LPCWSTR lpszClassName) {
  if (!lpszClassName || IS_INTRESOURCE(lpszClassName)) return FALSE;
  for (const wchar_t* pszFragment : kExcludedFragments)
    if (std::wcsstr(lpszClassName, pszFragment)) return TRUE;
  return FALSE;
}

int KTPSkinGetDialogKind(CKTPSkinManager* pManager, HWND /*hWnd*/, LPCREATESTRUCTW lpcs) {
  constexpr int kDialog = 2;
  constexpr int kPropertyPage = 6;
  if (!lpcs || !lpcs->hwndParent) return kDialog;
  const DWORD dwStyle = static_cast<DWORD>(lpcs->style);
  if ((dwStyle & (WS_CHILD | DS_CONTROL)) != (WS_CHILD | DS_CONTROL)) return kDialog;
  const HWND hParent = lpcs->hwndParent;
  if (pManager) {
    auto* pParentFrame = dynamic_cast<CKTPSkinObjectFrame*>(pManager->Lookup(hParent));
    if (pParentFrame && pParentFrame->m_nDialogKind == kPropertyPage) return kPropertyPage;
  }
  const HWND hTab = reinterpret_cast<HWND>(::SendMessageW(hParent, PSM_GETTABCONTROL, 0, 0));
  if (!hTab || !::IsWindow(hTab)) return kDialog;
  // The parent's dialog data is the property sheet's only when it proves so;
  // any other dialog's data is never read as a sheet's header.
  DWORD dwFlags = 0;
  if (!ReadPropertySheetFlags(hParent, &dwFlags)) return kDialog;
  return (dwFlags & kWizardFlags) ? kDialog : kPropertyPage;
}

CKTPSkinObject* CKTPSkinManager::SetHook(HWND hWnd, LPCWSTR lpszClassName, LPCREATESTRUCTW lpcs, BOOL bAuto) {
  wchar_t szClass[257] = {};
  if (hWnd) {
    if (IsOtherProcessWindow(hWnd) || IsEmptyWindow(hWnd, lpcs)) return nullptr;
    // An atom names no class we could compare: the window's name is read.
    if (!lpszClassName || IS_INTRESOURCE(lpszClassName)) {
      if (::GetClassNameW(hWnd, szClass, 257) == 0) return nullptr;
      lpszClassName = szClass;
    }
    if (KTPSkinIsExcludedClassName(lpszClassName)) return nullptr;
    // One object per window: a second would subclass the skin's own
    // procedure and skin every message twice.
    if (CKTPSkinObject* pExisting = Lookup(hWnd)) return pExisting;
  } else if (!lpszClassName || IS_INTRESOURCE(lpszClassName)) {
    return nullptr;
  }
  if (KTPSkinHasExcludedClassFragment(lpszClassName)) return nullptr;

  CKTPSkinObject* pObject = nullptr;
  {
    CKTPExclusiveLockGuard guard(*this);
    const CString strClass(lpszClassName);
    if (strClass.Find(L"WindowsForms") >= 0) {
      // "WindowsForms10.BUTTON.app..." stands for the class between the dots.
      const int nFirst = strClass.Find(L'.');
      const int nSecond = nFirst >= 0 ? strClass.Find(L'.', nFirst + 1) : -1;
      if (nSecond > nFirst && m_pClassMap) {
        if (CKTPSkinObjectClassInfo* pInfo = m_pClassMap->Lookup(strClass.Mid(nFirst + 1, nSecond - nFirst - 1)))
          pObject = pInfo->CreateObject(lpszClassName, lpcs);
      }
      if (!pObject) pObject = CreateApplicationFrameObject();
      pObject->m_bWindowsForms = TRUE;
    } else {
      if (!m_pClassMap) return nullptr;
      if (CKTPSkinObjectClassInfo* pInfo = m_pClassMap->Lookup(lpszClassName))
        pObject = pInfo->CreateObject(lpszClassName, lpcs);
      else
        pObject = CreateApplicationFrameObject();
    }
    if (!pObject) return nullptr;

    if (std::wcscmp(lpszClassName, L"#32770") == 0) {
      if (auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(pObject)) {
        CKTPExclusiveLockGuard objectGuard(*pFrame);
        pFrame->m_nDialogKind = KTPSkinGetDialogKind(this, hWnd, lpcs);
      }
    }
    AddSkinObject(hWnd, pObject);  // the map keeps the creation reference
  }
  pObject->AttachHook(hWnd, lpcs, bAuto);
  return pObject;
}

BOOL CKTPSkinManager::IsWindowExcluded(HWND hWnd, LPCWSTR lpszClassName, LPCREATESTRUCTW lpcs, BOOL bParent) {
  if (!hWnd) return FALSE;
  if (IsOtherProcessWindow(hWnd)) return TRUE;
  if (IsEmptyWindow(hWnd, lpcs)) return TRUE;
  wchar_t szClass[257] = {};
  if (!lpszClassName || IS_INTRESOURCE(lpszClassName)) {
    if (::GetClassNameW(hWnd, szClass, 257) == 0) return FALSE;
    lpszClassName = szClass;
  }
  if (KTPSkinIsExcludedClassName(lpszClassName)) return TRUE;
  if (bParent) {
    const HWND hParent = ::GetParent(hWnd);
    if (hParent) return IsWindowExcluded(hParent, nullptr, nullptr, TRUE);
  }
  return FALSE;
}

void CKTPSkinManager::EnableCurrentThread() {
  KTP_SKINAMANGER_THREAD_STATE* pState = SkinThreadStates().GetData();
  if (!pState || pState->m_hHookCBT) return;
  // A failure leaves the thread's new windows unskinned; nothing to report.
  pState->m_hHookCBT = ::SetWindowsHookExW(WH_CBT, &KTPSkinManagerCbtHookProc, nullptr, ::GetCurrentThreadId());
}

HWND KTPSkinWindowFromDC(HDC hDC) {
  if (const HWND hWnd = ::WindowFromDC(hDC)) return hWnd;
  // A painter's off-screen buffer of this thread draws for its destination.
  // Only DCs an object holds are looked at: no temporary is made for others.
  auto& dcs = platform::ThreadState::current().dcs;
  const auto it = dcs.find(hDC);
  if (it == dcs.end()) return nullptr;
  CDC* pDC = static_cast<CDC*>(it->second);
  HDC hDestDC = nullptr;
  if (const auto* pBuffer = DYNAMIC_DOWNCAST(CKTPBufferDC, pDC))
    hDestDC = pBuffer->GetDestDC();
  else if (const auto* pBufferEx = DYNAMIC_DOWNCAST(CKTPBufferDCEx, pDC))
    hDestDC = pBufferEx->GetDestDC();
  return hDestDC && hDestDC != hDC ? ::WindowFromDC(hDestDC) : nullptr;
}

BOOL CKTPSkinManager::IsDCSkinned(HDC hDC) {
  const HWND hWndDC = KTPSkinWindowFromDC(hDC);
  if (!hWndDC) return (GetApplyOptions() & ktpSkinApplyWindowlessDC) != 0;
  CKTPSkinObject* pObject = Lookup(hWndDC);
  if (!pObject) return FALSE;
  const HWND hWnd = pObject->GetHandle();
  if (!hWnd) return TRUE;
  if (IsOtherProcessWindow(hWnd) || IsEmptyWindow(hWnd, nullptr)) return FALSE;
  wchar_t szClass[257] = {};
  if (::GetClassNameW(hWnd, szClass, 257) == 0) return TRUE;
  if (KTPSkinIsExcludedClassName(szClass)) return FALSE;
  const HWND hParent = ::GetParent(hWnd);
  if (!hParent) return TRUE;
  return !IsWindowExcluded(hParent, nullptr, nullptr, TRUE);
}

void CKTPSkinManager::InstallWindowHooks() {
  if (HMODULE hUser32 = ::GetModuleHandleW(L"user32.dll")) {
    using PFN_SETWINEVENTHOOK = HWINEVENTHOOK(WINAPI*)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD);
    auto pfnSet = reinterpret_cast<PFN_SETWINEVENTHOOK>(::GetProcAddress(hUser32, "SetWinEventHook"));
    m_pfnUnhookWinEvent = reinterpret_cast<BOOL(WINAPI*)(HWINEVENTHOOK)>(::GetProcAddress(hUser32, "UnhookWinEvent"));
    if (pfnSet && m_pfnUnhookWinEvent)
      m_hWinEventHook = pfnSet(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, &KTPSkinManagerWinEventProc,
                               ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  }
  EnableCurrentThread();
}

void CKTPSkinManager::RemoveWindowHooks() {
  // Creation hooks stay with their threads: a later manager uses them.
  if (m_hWinEventHook && m_pfnUnhookWinEvent) m_pfnUnhookWinEvent(m_hWinEventHook);
  m_hWinEventHook = nullptr;
}
