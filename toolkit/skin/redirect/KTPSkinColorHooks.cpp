/*
 * Answers system colour and brush queries from the active skin and otherwise from the system. Each
 * exported hook runs its Impl function inside a barrier; the Impl finds its function object, opens
 * a read scope and lets SkinMetrics decide whether the skin may answer.
 */
#include "toolkit/skin/redirect/KTPSkinColorHooks.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinApiHookTable.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"

namespace {

using Function = CKTPSkinManagerLegacyApiFunction;

// The skin metrics when this replacement should answer from the skin; they
// stay alive as long as the caller's read scope.
CKTPSkinManagerMetrics* SkinMetrics(const Function* pFunction, const CKTPSkinReadScope& scope) {
  // Null also when the skin has no schema, so callers need a single test.
  return KTPSkinHookIsActive(pFunction) && scope.IsEnabled() ? scope.Metrics() : nullptr;
}

}  // namespace

static DWORD GetSysColorImpl(int nIndex) {
  Function* pFunction = KTPSkinHookFunction(kKTPSkinHookGetSysColor);
  if (!pFunction) return 0;
  // Declared outside the if, so that the metrics outlive their use.
  CKTPSkinReadScope scope;
  if (CKTPSkinManagerMetrics* pMetrics = SkinMetrics(pFunction, scope)) {
    const COLORREF clr = pMetrics->GetColor(nIndex);
    // All bits set means the skin has no such colour; 0 could not mark that, being black.
    if (clr != static_cast<COLORREF>(-1)) return clr;
  }
  return pFunction->System<DWORD(WINAPI*)(int)>()(nIndex);
}

static HBRUSH GetSysColorBrushImpl(int nIndex) {
  Function* pFunction = KTPSkinHookFunction(kKTPSkinHookGetSysColorBrush);
  if (!pFunction) return nullptr;
  CKTPSkinReadScope scope;
  if (CKTPSkinManagerMetrics* pMetrics = SkinMetrics(pFunction, scope)) {
    if (HBRUSH hBrush = pMetrics->GetBrush(nIndex)) return hBrush;
  }
  return pFunction->System<HBRUSH(WINAPI*)(int)>()(nIndex);
}

// The exported replacements: nothing the skin raises reaches the caller.

DWORD WINAPI KTPSkinGetSysColorHook(int nIndex) {
  return KTPBarrier("GetSysColor", ktpBarrierRedirected, 0, [&] { return GetSysColorImpl(nIndex); });
}

HBRUSH WINAPI KTPSkinGetSysColorBrushHook(int nIndex) {
  return KTPBarrier("GetSysColorBrush", ktpBarrierRedirected, nullptr, [&] { return GetSysColorBrushImpl(nIndex); });
}
