#include "toolkit/skin/redirect/KTPSkinDwmHooks.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"

namespace {
constexpr int kHookDwmExtendFrameIntoClientArea = 134;
}  // namespace

static HRESULT DwmExtendFrameIntoClientAreaImpl(HWND hWnd, const MARGINS* pMargins) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookDwmExtendFrameIntoClientArea);
  if (!pFunction) return E_NOTIMPL;
  // The process flag alone decides: a caller that bound the function before
  // the skin came still must not put glass under a skinned frame.
  if (CKTPSkinManagerLegacyApiHook::IsInstalled()) {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled() && scope.Manager()->Lookup(hWnd)) return E_NOTIMPL;
  }
  return pFunction->System<HRESULT(WINAPI*)(HWND, const MARGINS*)>()(hWnd, pMargins);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

HRESULT WINAPI KTPSkinDwmExtendFrameIntoClientAreaHook(HWND hWnd, const MARGINS* pMargins) {
  return KTPBarrier("DwmExtendFrameIntoClientArea", ktpBarrierRedirected, E_FAIL,
                    [&] { return DwmExtendFrameIntoClientAreaImpl(hWnd, pMargins); });
}
