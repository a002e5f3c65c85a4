#include "toolkit/common/core/KTPSubclassChain.h"

#include <vector>

#include "toolkit/common/core/KTPSynchronized.h"

namespace {

struct LeftWindow {
  HWND hWnd;
  WNDPROC pfnOwn;
  WNDPROC pfnSaved;
  BOOL bUnicode;
};

// Few windows ever end up here (a foreign subclasser on top that does not
// speak the protocol), so a plain list does.
struct LeftWindows {
  CKTPCriticalSection cs;
  std::vector<LeftWindow> items;
  // Set once anything was left: windows that never had a forwarder do not
  // pay for the lock on the path that asks.
  volatile LONG nEver = 0;
};

LeftWindows& Table() {
  static LeftWindows table;
  return table;
}

WNDPROC CurrentProc(HWND hWnd) {
  return reinterpret_cast<WNDPROC>(::IsWindowUnicode(hWnd) ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                                           : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
}

}  // namespace

KTPUnsubclassResult KTPUnsubclassWindow(HWND hWnd, WNDPROC pfnOwn, WNDPROC pfnSaved, BOOL bUnicode, BOOL bDestroyed) {
  if (!bDestroyed && ::IsWindow(hWnd)) {
    const UINT nMessage = KTPGetSinkRemovedMessage();
    if (nMessage &&
        ::SendMessageW(hWnd, nMessage, reinterpret_cast<WPARAM>(pfnOwn), reinterpret_cast<LPARAM>(pfnSaved)) != 0)
      return ktpUnsubclassHandedOver;
  }
  if (CurrentProc(hWnd) == pfnOwn) {
    if (bUnicode)
      ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSaved));
    else
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSaved));
    return ktpUnsubclassRestored;
  }
  if (bDestroyed || !::IsWindow(hWnd)) return ktpUnsubclassDestroyed;

  // Writing the saved procedure now would cut out whoever came later and
  // still calls ours: stay in the chain and pass everything on.
  LeftWindows& table = Table();
  CKTPLockGuard guard(table.cs);
  table.items.push_back({hWnd, pfnOwn, pfnSaved, bUnicode});
  ::InterlockedExchange(&table.nEver, 1);
  return ktpUnsubclassForwarding;
}

BOOL KTPForwardLeftWindow(HWND hWnd, WNDPROC pfnOwn, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult) {
  LeftWindows& table = Table();
  if (!table.nEver) return FALSE;
  WNDPROC pfnSaved = nullptr;
  BOOL bUnicode = TRUE;
  {
    CKTPLockGuard guard(table.cs);
    for (size_t i = 0; i < table.items.size(); ++i) {
      LeftWindow& item = table.items[i];
      if (item.hWnd != hWnd || item.pfnOwn != pfnOwn) continue;
      // Someone below us leaves and hands us what it had saved.
      if (nMessage != 0 && nMessage == KTPGetSinkRemovedMessage() &&
          reinterpret_cast<WNDPROC>(wParam) == item.pfnSaved) {
        item.pfnSaved = reinterpret_cast<WNDPROC>(lParam);
        lResult = 1;
        return TRUE;
      }
      pfnSaved = item.pfnSaved;
      bUnicode = item.bUnicode;
      if (nMessage == WM_NCDESTROY) table.items.erase(table.items.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  }
  if (!pfnSaved) return FALSE;
  // Our procedure was set with the window's own character set, so the
  // message is in that form and goes on in it.
  lResult = bUnicode ? ::CallWindowProcW(pfnSaved, hWnd, nMessage, wParam, lParam)
                     : ::CallWindowProcA(pfnSaved, hWnd, nMessage, wParam, lParam);
  return TRUE;
}

BOOL KTPTakeBackLeftWindow(HWND hWnd, WNDPROC pfnOwn, WNDPROC* ppfnSaved) {
  LeftWindows& table = Table();
  if (!table.nEver) return FALSE;
  CKTPLockGuard guard(table.cs);
  for (size_t i = 0; i < table.items.size(); ++i) {
    if (table.items[i].hWnd != hWnd || table.items[i].pfnOwn != pfnOwn) continue;
    if (ppfnSaved) *ppfnSaved = table.items[i].pfnSaved;
    table.items.erase(table.items.begin() + static_cast<ptrdiff_t>(i));
    return TRUE;
  }
  return FALSE;
}

int KTPGetLeftWindowCount() {
  LeftWindows& table = Table();
  CKTPLockGuard guard(table.cs);
  return static_cast<int>(table.items.size());
}
