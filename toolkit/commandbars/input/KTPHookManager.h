#pragma once
// CKTPHookManagerHookAble: the base of every object that watches another
// window's messages or a thread hook. OnHookMessage answers 0 (go on),
// 1 (handled) or 2 (handled, ask no further client). The hook manager that
// calls it comes with the command bars' input handling; until then bars are
// clients that nothing calls, and RemoveAll only forgets them.

#include <windows.h>

class CKTPHookManagerHookAble {
 public:
  CKTPHookManagerHookAble() = default;
  virtual ~CKTPHookManagerHookAble() = default;
  CKTPHookManagerHookAble(const CKTPHookManagerHookAble&) = delete;
  CKTPHookManagerHookAble& operator=(const CKTPHookManagerHookAble&) = delete;

  virtual int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
};

class CKTPHookManager {
 public:
  // Takes a client off every hook it watches.
  static void RemoveAll(CKTPHookManagerHookAble* pHook);
};
