#pragma once
// Leaving a window's procedure chain without cutting out anyone who came
// later. Every toolkit subclasser (the command bars' hook manager, the skin
// objects) leaves through KTPUnsubclassWindow and looks here from its shared
// window procedure when it finds nothing of its own for a window.
//
// The rule: a subclasser that leaves first offers its saved procedure to the
// chain with "WM_HOOKMANAGER_SINKREMOVED" (wParam: its own procedure, lParam:
// the one it saved); a later subclasser that holds the leaving procedure as
// its previous one takes the saved one and answers non-zero. When nobody
// answers, the saved procedure goes back into the window only while the
// leaving procedure is still the window's own; otherwise a later subclasser
// that does not speak the protocol still calls it, so it stays in the chain
// as a plain forwarder to the saved procedure until the window is destroyed
// (or the same subclasser takes the window again, KTPTakeBackLeftWindow).
// A window being destroyed is never asked: the saved procedure goes back only
// if it can, and nothing is kept.
//
// Forwarders are kept per window and leaving procedure in one small
// process-wide table; any thread.

#include <windows.h>

#include "toolkit/common/core/KTPApplication.h"  // KTPGetSinkRemovedMessage, the one registration

enum KTPUnsubclassResult {
  ktpUnsubclassHandedOver = 1,  // a later subclasser took the saved procedure
  ktpUnsubclassRestored = 2,    // the window has the saved procedure again
  ktpUnsubclassForwarding = 3,  // left in the chain as a forwarder
  ktpUnsubclassDestroyed = 4,   // window being destroyed, later subclasser on top: nothing to do
};

// pfnOwn: the leaving procedure; pfnSaved: the one it saved when it came;
// bUnicode: how the window was subclassed (the matching SetWindowLongPtr is
// used); bDestroyed: the window is being destroyed (no message is sent).
KTPUnsubclassResult KTPUnsubclassWindow(HWND hWnd, WNDPROC pfnOwn, WNDPROC pfnSaved, BOOL bUnicode, BOOL bDestroyed);

// For the procedure pfnOwn, called with a window it has nothing of its own
// for: TRUE with the answer when pfnOwn was left in that window's chain as a
// forwarder (the message went on to the saved procedure, a hand-over to it
// was taken, WM_NCDESTROY dropped the forwarder); FALSE otherwise.
BOOL KTPForwardLeftWindow(HWND hWnd, WNDPROC pfnOwn, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

// The same subclasser takes a window again where it was left as a forwarder:
// TRUE with the saved procedure, which becomes its previous one again; it
// must not subclass the window a second time (it is already in the chain).
BOOL KTPTakeBackLeftWindow(HWND hWnd, WNDPROC pfnOwn, WNDPROC* ppfnSaved);

// Forwarders currently kept (tests).
int KTPGetLeftWindowCount();
