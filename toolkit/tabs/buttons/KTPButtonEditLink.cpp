/*
 * Forwards a button's requests to the edit through one shared table pointer that starts out null.
 * Both forwarders call KTPButtonIsAttachedEdit first, which proves the table is present before
 * they read a callback from it.
 */
#include "toolkit/tabs/buttons/KTPButtonEditLink.h"

namespace {
const KTPButtonEditEntryPoints* g_pEditEntryPoints = nullptr;
}  // namespace

void KTPButtonInstallEditEntryPoints(const KTPButtonEditEntryPoints* pEntryPoints) {
  g_pEditEntryPoints = pEntryPoints;
}

BOOL KTPButtonIsAttachedEdit(HWND hWnd) {
  if (!g_pEditEntryPoints || !g_pEditEntryPoints->pfnIsEdit || !hWnd || !::IsWindow(hWnd)) return FALSE;
  return g_pEditEntryPoints->pfnIsEdit(hWnd);
}

void KTPButtonEditAdjustRect(HWND hWndEdit, CKTPButton* pButton, CRect& rcButton) {
  // An entry left null is skipped, so rcButton then keeps the caller's value.
  if (KTPButtonIsAttachedEdit(hWndEdit) && g_pEditEntryPoints->pfnAdjustButtonRect)
    g_pEditEntryPoints->pfnAdjustButtonRect(hWndEdit, pButton, rcButton);
}

void KTPButtonEditDrawBackground(HWND hWndEdit, CKTPButton* pButton, CDC* pDC, const CRect& rcButton) {
  if (KTPButtonIsAttachedEdit(hWndEdit) && g_pEditEntryPoints->pfnDrawButtonBackground)
    g_pEditEntryPoints->pfnDrawButtonBackground(hWndEdit, pButton, pDC, rcButton);
}
