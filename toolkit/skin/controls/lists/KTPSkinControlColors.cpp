// The common-control library's copy of the system colours.
#include "toolkit/skin/controls/lists/KTPSkinControlColors.h"

#include <atomic>

namespace {

// Whether the library's copy was last read while a skin was loaded.
std::atomic<bool> g_bReadUnderSkin{false};

}  // namespace

void KTPSkinReadControlColors(HWND hWnd) {
  if (!hWnd) return;
  g_bReadUnderSkin.store(true);
  ::SendMessageW(hWnd, WM_SYSCOLORCHANGE, 0, 0);
}

void KTPSkinRestoreControlColors(HWND hWnd) {
  if (!hWnd || !g_bReadUnderSkin.exchange(false)) return;
  ::PostMessageW(hWnd, WM_SYSCOLORCHANGE, 0, 0);
}
