/*
 * Sends each menu call either to the skinned popup or on to the system's function. An exported
 * hook runs its Impl inside KTPBarrier; the Impl fetches the function record for its hook id, asks
 * SkinsMenus once, and acts on that answer. The record is needed on both paths: without it the
 * call ends with FALSE before the skin is considered.
 */
#include "toolkit/skin/menus/KTPSkinMenuHooks.h"

#include "toolkit/common/core/KTPBarrier.h"
#include "toolkit/skin/redirect/KTPSkinHookSupport.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/redirect/KTPSkinManagerApiHook.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"

namespace {
constexpr int kHookTrackPopupMenu = 129;
constexpr int kHookTrackPopupMenuEx = 130;
constexpr int kHookNtUserTrackPopupMenuEx = 131;
constexpr int kHookGetMenuItemRect = 133;

// Decided under the manager's shared hold, which is let go before the menu
// runs: a skin change inside the menu's loop takes the lock exclusively.
bool SkinsMenus() {
  // With the hooks not installed the answer is false before any scope is made, and callers take
  // the system path.
  if (!CKTPSkinManagerLegacyApiHook::IsInstalled()) return false;
  CKTPSkinHookScope scope;
  // IsEnabled is tested first, so the manager's options are read only while a skin is enabled.
  return scope.IsEnabled() && (scope.Manager()->GetApplyOptions() & ktpSkinApplyMenus) != 0;
}

// TrackPopupMenuEx and NtUserTrackPopupMenuEx share one body.
BOOL TrackPopupMenuExBody(int nId, HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  // The id picks the record, and with it the original that runs when menus are not skinned; the
  // rest of the body is the same for both callers.
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(nId);
  if (!pFunction) return FALSE;
  if (SkinsMenus()) {
    // The caller's cbSize must cover the whole structure before rcExclude is used. TPMPARAMS takes
    // 20 bytes, so a cbSize of 20 passes the rectangle on, while 0 or a null lptpm means no
    // exclusion.
    const RECT* pExclude = (lptpm && lptpm->cbSize >= sizeof(TPMPARAMS)) ? &lptpm->rcExclude : nullptr;
    // BOOL is an int, so the cast does not reduce the result to 0 or 1: a returned 105 reaches the
    // caller as 105.
    return static_cast<BOOL>(CKTPSkinPopupMenu::TrackPopupMenu(hMenu, uFlags, x, y, hWnd, pExclude));
  }
  // The function type spelled out here must match the signature of both originals, since System
  // casts to whatever it is given.
  return pFunction->System<BOOL(WINAPI*)(HMENU, UINT, int, int, HWND, LPTPMPARAMS)>()(hMenu, uFlags, x, y, hWnd,
                                                                                     lptpm);
}
}  // namespace

static BOOL TrackPopupMenuImpl(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookTrackPopupMenu);
  if (!pFunction) return FALSE;
  if (SkinsMenus())
    return static_cast<BOOL>(CKTPSkinPopupMenu::TrackPopupMenu(hMenu, uFlags, x, y, hWnd, prcRect));
  // nReserved goes only to the system; the skinned popup has no parameter for it.
  return pFunction->System<BOOL(WINAPI*)(HMENU, UINT, int, int, int, HWND, const RECT*)>()(hMenu, uFlags, x, y,
                                                                                           nReserved, hWnd, prcRect);
}

static BOOL TrackPopupMenuExImpl(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  return TrackPopupMenuExBody(kHookTrackPopupMenuEx, hMenu, uFlags, x, y, hWnd, lptpm);
}

static BOOL NtUserTrackPopupMenuExImpl(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  return TrackPopupMenuExBody(kHookNtUserTrackPopupMenuEx, hMenu, uFlags, x, y, hWnd, lptpm);
}

static BOOL GetMenuItemRectImpl(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  CKTPSkinManagerLegacyApiFunction* pFunction = KTPSkinHookFunction(kHookGetMenuItemRect);
  if (!pFunction) return FALSE;
  // The choice depends on neither hWnd nor hMenu: while menus are skinned, every request ends here
  // and lprcItem is not written.
  if (SkinsMenus()) return FALSE;
  return pFunction->System<BOOL(WINAPI*)(HWND, HMENU, UINT, LPRECT)>()(hWnd, hMenu, uItem, lprcItem);
}

// The exported replacements: nothing the skin raises reaches the caller,
// who gets the failure value of the system function instead.

BOOL WINAPI KTPSkinTrackPopupMenuHook(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      const RECT* prcRect) {
  return KTPBarrier("TrackPopupMenu", ktpBarrierRedirected, FALSE,
                    [&] { return TrackPopupMenuImpl(hMenu, uFlags, x, y, nReserved, hWnd, prcRect); });
}

BOOL WINAPI KTPSkinTrackPopupMenuExHook(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  return KTPBarrier("TrackPopupMenuEx", ktpBarrierRedirected, FALSE,
                    [&] { return TrackPopupMenuExImpl(hMenu, uFlags, x, y, hWnd, lptpm); });
}

BOOL WINAPI KTPSkinNtUserTrackPopupMenuExHook(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm) {
  return KTPBarrier("NtUserTrackPopupMenuEx", ktpBarrierRedirected, FALSE,
                    [&] { return NtUserTrackPopupMenuExImpl(hMenu, uFlags, x, y, hWnd, lptpm); });
}

// FALSE from the barrier looks the same to the caller as the FALSE given while menus are skinned.
BOOL WINAPI KTPSkinGetMenuItemRectHook(HWND hWnd, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  return KTPBarrier("GetMenuItemRect", ktpBarrierRedirected, FALSE,
                    [&] { return GetMenuItemRectImpl(hWnd, hMenu, uItem, lprcItem); });
}
