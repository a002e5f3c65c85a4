#include "toolkit/commandbars/input/KTPHookManager.h"

int CKTPHookManagerHookAble::OnHookMessage(HWND, UINT, WPARAM&, LPARAM&, LRESULT&) { return 0; }

void CKTPHookManager::RemoveAll(CKTPHookManagerHookAble*) {}
