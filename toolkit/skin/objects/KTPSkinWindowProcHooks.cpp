#include "toolkit/skin/objects/KTPSkinWindowProcHooks.h"

#include <bit>

#include "platform/core/ThreadState.h"
#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/objects/KTPSkinRoutingScopes.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;
using PFN_DEFPROC = LRESULT(WINAPI*)(HWND, UINT, WPARAM, LPARAM);
using PFN_DEFFRAMEPROC = LRESULT(WINAPI*)(HWND, HWND, UINT, WPARAM, LPARAM);
using PFN_CALLWINDOWPROC = LRESULT(WINAPI*)(WNDPROC, HWND, UINT, WPARAM, LPARAM);

constexpr int kHookRegisterClassA = 91;
constexpr int kHookRegisterClassW = 92;
constexpr int kHookDefWindowProcA = 114;
constexpr int kHookDefWindowProcW = 115;
constexpr int kHookDefMDIChildProcA = 116;
constexpr int kHookDefMDIChildProcW = 117;
constexpr int kHookDefFrameProcA = 118;
constexpr int kHookDefFrameProcW = 119;
constexpr int kHookDefDlgProcA = 120;
constexpr int kHookDefDlgProcW = 121;
constexpr int kHookCallWindowProcA = 122;
constexpr int kHookCallWindowProcW = 123;

// The object of a window of this thread while a skin is enabled, with a
// reference taken, or null; *ppManager is the manager that has it. Decided
// under one shared hold of the manager, without asking the system anything:
// the object knows its window's thread.
CKTPSkinObject* FindRoutedObject(HWND hWnd, CKTPSkinManager** ppManager) {
  CKTPSkinManager* pManager = CKTPSkinManager::GetCurrentIfAny();
  if (!pManager) return nullptr;
  CKTPSharedLockGuard guard(*pManager);
  if (!pManager->IsEnabled()) return nullptr;
  CKTPSkinObject* pObject = pManager->LookupHeld(hWnd);
  if (!pObject || !pObject->IsOnWindowThread(hWnd)) return nullptr;
  pObject->InternalAddRef();
  *ppManager = pManager;
  return pObject;
}

BOOL Route(HWND hWnd, void* pfnSystem, int nKind, LONG_PTR lpExtra, UINT nMessage, WPARAM* pwParam, LPARAM* plParam,
           LRESULT* plResult) {
  CKTPSkinManager* pManager = nullptr;
  CKTPSkinObject* pObject = FindRoutedObject(hWnd, &pManager);
  if (!pObject) return FALSE;
  {
    CKTPSkinObjectReference reference(pObject);
    pObject->InternalRelease();  // the reference object holds it now

    CKTPSharedLockGuard hold(*pObject);
    // A default call made from inside the skin's own handling of this
    // message: the skin has had it already.
    if (pObject->m_bSkinDisabled || nMessage == pObject->GetDescriptorMessage()) return FALSE;
    if (nMessage != WM_NCDESTROY || pObject->IsSubclassed()) {
      CKTPSkinDescriptorScope descriptor(pObject, nMessage, nKind, std::bit_cast<FARPROC>(pfnSystem), lpExtra);
      CKTPSkinLastSentMessage lastSent(hWnd, nMessage, *pwParam, *plParam);
      return pObject->OnHookDefWindowProc(nMessage, *pwParam, *plParam, *plResult);
    }
  }
  // A window the skin does not subclass has no skin procedure to see its
  // end: its last default call lets the object go, once this call holds
  // nothing of it. The system function still runs.
  pManager->Remove(hWnd, TRUE);
  return FALSE;
}

// Offers the call to the skin when the function's slots are patched; FALSE
// when the system function has to answer.
BOOL RouteIfActive(const Function* pFunction, HWND hWnd, int nKind, LONG_PTR lpExtra, UINT nMessage, WPARAM& wParam,
                   LPARAM& lParam, LRESULT& lResult) {
  if (!KTPSkinHookIsActive(pFunction)) return FALSE;
  lResult = 0;
  return CKTPSkinManagerApiHookBase::RouteDefWindowProc(hWnd, pFunction->GetSystemEntry(), nKind, lpExtra, nMessage,
                                                        &wParam, &lParam, &lResult);
}

template <int nId, int nKind>
LRESULT DefProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return 0;
  LRESULT lResult = 0;
  if (RouteIfActive(pFunction, hWnd, nKind, 0, nMessage, wParam, lParam, lResult)) return lResult;
  return pFunction->System<PFN_DEFPROC>()(hWnd, nMessage, wParam, lParam);
}

template <int nId>
LRESULT DefFrameProc(HWND hWnd, HWND hWndMDIClient, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return 0;
  LRESULT lResult = 0;
  if (RouteIfActive(pFunction, hWnd, CKTPSkinObject::defDefFrameProc, reinterpret_cast<LONG_PTR>(hWndMDIClient),
                    nMessage, wParam, lParam, lResult))
    return lResult;
  return pFunction->System<PFN_DEFFRAMEPROC>()(hWnd, hWndMDIClient, nMessage, wParam, lParam);
}

template <int nId>
LRESULT CallWindowProcBody(WNDPROC pfnPrev, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return 0;
  LRESULT lResult = 0;
  // Without a procedure there is nothing the skin could hand on to; a
  // subclasser above the skin's own procedure hands the message to that
  // procedure, which skins it itself: routing it here as well would skin it
  // twice.
  if (pfnPrev && pfnPrev != &KTPSkinManagerWndProc && RouteIfActive(pFunction, hWnd, CKTPSkinObject::defCallWindowProc, reinterpret_cast<LONG_PTR>(pfnPrev),
                               nMessage, wParam, lParam, lResult))
    return lResult;
  return pFunction->System<PFN_CALLWINDOWPROC>()(pfnPrev, hWnd, nMessage, wParam, lParam);
}

// The hook id whose system function stands for a class procedure that is
// one of this character set's default-procedure replacements; 0 for any
// other procedure. DefFrameProc takes the MDI client as well and cannot be a
// class procedure: such a class is registered as the program asked.
int DefaultProcedureId(WNDPROC pfnWndProc, BOOL bUnicode) {
  const void* pfn = std::bit_cast<const void*>(pfnWndProc);
  if (bUnicode) {
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefWindowProcWHook)) return kHookDefWindowProcW;
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefMDIChildProcWHook)) return kHookDefMDIChildProcW;
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefDlgProcWHook)) return kHookDefDlgProcW;
  } else {
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefWindowProcAHook)) return kHookDefWindowProcA;
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefMDIChildProcAHook)) return kHookDefMDIChildProcA;
    if (pfn == std::bit_cast<const void*>(&KTPSkinDefDlgProcAHook)) return kHookDefDlgProcA;
  }
  return 0;
}

template <class WndClass>
ATOM RegisterClassBody(int nId, const WndClass* lpWndClass) {
  using PFN_REGISTERCLASS = ATOM(WINAPI*)(const WndClass*);
  Function* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return 0;
  const auto pfnRegister = pFunction->System<PFN_REGISTERCLASS>();
  if (!lpWndClass || !KTPSkinHookIsActive(pFunction)) return pfnRegister(lpWndClass);
  const int nDefaultId = DefaultProcedureId(lpWndClass->lpfnWndProc, sizeof(WndClass) == sizeof(WNDCLASSW));
  CKTPSkinManager* pManager = nDefaultId ? CKTPSkinManager::GetCurrentIfAny() : nullptr;
  CKTPSkinManagerLegacyApiHook* pHook = pManager ? pManager->GetApiHook() : nullptr;
  if (!pHook) return pfnRegister(lpWndClass);
  CKTPSharedLockGuard guard(*pHook);
  const Function* pDefault = pHook->GetHookedFunction(nDefaultId);
  if (!pDefault || !pDefault->GetSystemEntry()) return pfnRegister(lpWndClass);
  // The system's own procedure for the class: a class keeps its procedure
  // after the skin is gone, so it must not be one of the replacements.
  WndClass copy = *lpWndClass;
  copy.lpfnWndProc = std::bit_cast<WNDPROC>(pDefault->GetSystemEntry());
  return pfnRegister(&copy);
}

}  // namespace

BOOL CKTPSkinManagerApiHookBase::RouteDefWindowProc(HWND hWnd, void* pfnSystem, int nKind, LONG_PTR lpExtra,
                                                    UINT nMessage, WPARAM* pwParam, LPARAM* plParam,
                                                    LRESULT* plResult) {
  if (!pwParam || !plParam || !plResult) return FALSE;
  // A handler that fails half-way has its holds given back by the routing's
  // scopes, and the system's answer keeps the window working.
  const BOOL bHandled = KTPBarrier("RouteDefWindowProc", ktpBarrierCallback, FALSE, [&] {
    return Route(hWnd, pfnSystem, nKind, lpExtra, nMessage, pwParam, plParam, plResult);
  });
  if (!bHandled) *plResult = 0;
  return bHandled;
}

LRESULT WINAPI KTPSkinDefWindowProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefWindowProcA", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefWindowProcA, CKTPSkinObject::defDefWindowProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinDefWindowProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefWindowProcW", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefWindowProcW, CKTPSkinObject::defDefWindowProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinDefMDIChildProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefMDIChildProcA", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefMDIChildProcA, CKTPSkinObject::defDefMDIChildProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinDefMDIChildProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefMDIChildProcW", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefMDIChildProcW, CKTPSkinObject::defDefMDIChildProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinDefFrameProcAHook(HWND hWnd, HWND hWndMDIClient, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefFrameProcA", ktpBarrierRedirected, 0,
                    [&] { return DefFrameProc<kHookDefFrameProcA>(hWnd, hWndMDIClient, nMessage, wParam, lParam); });
}

LRESULT WINAPI KTPSkinDefFrameProcWHook(HWND hWnd, HWND hWndMDIClient, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefFrameProcW", ktpBarrierRedirected, 0,
                    [&] { return DefFrameProc<kHookDefFrameProcW>(hWnd, hWndMDIClient, nMessage, wParam, lParam); });
}

LRESULT WINAPI KTPSkinDefDlgProcAHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefDlgProcA", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefDlgProcA, CKTPSkinObject::defDefDlgProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinDefDlgProcWHook(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("DefDlgProcW", ktpBarrierRedirected, 0, [&] {
    return DefProc<kHookDefDlgProcW, CKTPSkinObject::defDefDlgProc>(hWnd, nMessage, wParam, lParam);
  });
}

LRESULT WINAPI KTPSkinCallWindowProcAHook(WNDPROC pfnPrev, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("CallWindowProcA", ktpBarrierRedirected, 0,
                    [&] { return CallWindowProcBody<kHookCallWindowProcA>(pfnPrev, hWnd, nMessage, wParam, lParam); });
}

LRESULT WINAPI KTPSkinCallWindowProcWHook(WNDPROC pfnPrev, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  return KTPBarrier("CallWindowProcW", ktpBarrierRedirected, 0,
                    [&] { return CallWindowProcBody<kHookCallWindowProcW>(pfnPrev, hWnd, nMessage, wParam, lParam); });
}

ATOM WINAPI KTPSkinRegisterClassAHook(const WNDCLASSA* lpWndClass) {
  return KTPBarrier("RegisterClassA", ktpBarrierRedirected, 0,
                    [&] { return RegisterClassBody(kHookRegisterClassA, lpWndClass); });
}

ATOM WINAPI KTPSkinRegisterClassWHook(const WNDCLASSW* lpWndClass) {
  return KTPBarrier("RegisterClassW", ktpBarrierRedirected, 0,
                    [&] { return RegisterClassBody(kHookRegisterClassW, lpWndClass); });
}

LRESULT KTPSkinCallSystemWindowProc(WNDPROC pfnWndProc, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // Without a function object the row was never installed, so the import
  // is the system's own.
  const Function* pFunction = Function::GetPublished(kHookCallWindowProcW);
  if (pFunction && pFunction->GetSystemEntry())
    return pFunction->System<PFN_CALLWINDOWPROC>()(pfnWndProc, hWnd, nMessage, wParam, lParam);
  return ::CallWindowProcW(pfnWndProc, hWnd, nMessage, wParam, lParam);
}

LRESULT KTPSkinCallSystemDefWindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  const Function* pFunction = Function::GetPublished(kHookDefWindowProcW);
  if (pFunction && pFunction->GetSystemEntry())
    return pFunction->System<PFN_DEFPROC>()(hWnd, nMessage, wParam, lParam);
  return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}
