#include "toolkit/commandbars/input/KTPHookManager.h"

int CKTPHookManagerHookAble::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }

// No client is hooked to any window yet, so there is nothing to take off.
void CKTPHookManager::RemoveAll(CKTPHookManagerHookAble*) {}
