#include "toolkit/skin/redirect/KTPSkinDrawingHooks.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;

constexpr int kHookDrawEdge = 95;
constexpr int kHookDrawFrameControl = 96;
constexpr int kHookFillRect = 124;
constexpr int kHookDeleteObject = 125;

// Skinned drawing needs the function's slots patched and a skin enabled
// (read without the manager's lock: the drawing reads the active skin under
// its own locks) on a skinned device context.
BOOL DrawsSkinned(const Function* pFunction, HDC hDC) {
  if (!pFunction->IsInstalled()) return FALSE;
  CKTPSkinManager* pManager = KTPSkinManager();
  if (!pManager || !pManager->IsEnabled()) return FALSE;
  CKTPSharedLockGuard guard(*pManager);
  return KTPSkinIsDCSkinned(pManager, hDC);
}

}  // namespace

static int FillRectImpl(HDC hDC, const RECT* pRect, HBRUSH hBrush) {
  Function* pFunction = KTPSkinHookFunction(kHookFillRect);
  if (!pFunction) return 0;
  using Fn = int(WINAPI*)(HDC, const RECT*, HBRUSH);
  const ULONG_PTR nValue = reinterpret_cast<ULONG_PTR>(hBrush);
  if (nValue >= 1 && nValue <= 30 && KTPSkinHookIsActive(pFunction)) {
    // The skin's brush belongs to its metrics: the scope keeps them alive
    // until the system has painted with it.
    CKTPSkinReadScope scope;
    if (scope.IsEnabled()) {
      if (CKTPSkinManagerMetrics* pMetrics = scope.Metrics()) {
        if (HBRUSH hSkinBrush = pMetrics->GetBrush(static_cast<int>(nValue) - 1))
          return pFunction->System<Fn>()(hDC, pRect, hSkinBrush);
      }
    }
  }
  return pFunction->System<Fn>()(hDC, pRect, hBrush);
}

static BOOL DeleteObjectImpl(HGDIOBJ hObject) {
  Function* pFunction = KTPSkinHookFunction(kHookDeleteObject);
  if (!pFunction) return FALSE;
  if (hObject && KTPSkinHookIsActive(pFunction)) {
    CKTPSkinReadScope scope;
    CKTPSkinManagerMetrics* pMetrics = scope.Metrics();
    if (pMetrics && pMetrics->IsMetricObject(hObject)) return FALSE;
  }
  return pFunction->System<BOOL(WINAPI*)(HGDIOBJ)>()(hObject);
}

static BOOL DrawEdgeImpl(HDC hDC, LPRECT pRect, UINT nEdge, UINT nFlags) {
  Function* pFunction = KTPSkinHookFunction(kHookDrawEdge);
  if (!pFunction) return FALSE;
  if (DrawsSkinned(pFunction, hDC)) return KTPSkinDrawEdge(hDC, pRect, nEdge, nFlags);
  return pFunction->System<BOOL(WINAPI*)(HDC, LPRECT, UINT, UINT)>()(hDC, pRect, nEdge, nFlags);
}

static BOOL DrawFrameControlImpl(HDC hDC, LPRECT pRect, UINT nType, UINT nState) {
  Function* pFunction = KTPSkinHookFunction(kHookDrawFrameControl);
  if (!pFunction) return FALSE;
  if (DrawsSkinned(pFunction, hDC) && KTPSkinDrawFrameControl(hDC, pRect, nType, nState)) return TRUE;
  return pFunction->System<BOOL(WINAPI*)(HDC, LPRECT, UINT, UINT)>()(hDC, pRect, nType, nState);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

int WINAPI KTPSkinFillRectHook(HDC hDC, const RECT* pRect, HBRUSH hBrush) {
  return KTPBarrier("FillRect", ktpBarrierRedirected, 0, [&] { return FillRectImpl(hDC, pRect, hBrush); });
}

BOOL WINAPI KTPSkinDeleteObjectHook(HGDIOBJ hObject) {
  return KTPBarrier("DeleteObject", ktpBarrierRedirected, FALSE, [&] { return DeleteObjectImpl(hObject); });
}

BOOL WINAPI KTPSkinDrawEdgeHook(HDC hDC, LPRECT pRect, UINT nEdge, UINT nFlags) {
  return KTPBarrier("DrawEdge", ktpBarrierRedirected, FALSE, [&] { return DrawEdgeImpl(hDC, pRect, nEdge, nFlags); });
}

BOOL WINAPI KTPSkinDrawFrameControlHook(HDC hDC, LPRECT pRect, UINT nType, UINT nState) {
  return KTPBarrier("DrawFrameControl", ktpBarrierRedirected, FALSE,
                    [&] { return DrawFrameControlImpl(hDC, pRect, nType, nState); });
}
