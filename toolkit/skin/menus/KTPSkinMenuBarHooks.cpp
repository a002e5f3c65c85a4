#include "toolkit/skin/menus/KTPSkinMenuBarHooks.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

namespace {
constexpr int kHookDrawMenuBar = 132;
}  // namespace

static BOOL DrawMenuBarImpl(HWND hWnd) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookDrawMenuBar);
  if (!pFunction) return FALSE;
  try {
    CKTPSkinHookScope scope;
    if (scope.IsEnabled() && (scope.Manager()->GetApplyOptions() & ktpSkinApplyFrame)) {
      if (auto* pFrame = dynamic_cast<CKTPSkinObjectFrame*>(scope.Manager()->Lookup(hWnd))) {
        // The frame object belongs to its window's thread: from another
        // thread the frame is invalidated and repainted there.
        if (::GetWindowThreadProcessId(hWnd, nullptr) != ::GetCurrentThreadId())
          return ::RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
        CKTPSharedLockGuard guard(*pFrame);
        pFrame->RefreshFrame();
        return TRUE;
      }
    }
  } catch (CException* e) {
    // Nothing crosses into the program: the system draws its bar instead.
    e->Delete();
  } catch (...) {
  }
  return pFunction->System<BOOL(WINAPI*)(HWND)>()(hWnd);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

BOOL WINAPI KTPSkinDrawMenuBarHook(HWND hWnd) {
  return KTPBarrier("DrawMenuBar", ktpBarrierRedirected, FALSE, [&] { return DrawMenuBarImpl(hWnd); });
}
