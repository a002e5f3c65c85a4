#pragma once
// The two calls a button makes on the toolkit edit it is attached to.
//
// The edit lives in the command bars, above this folder, so the button
// reaches it through a table of entry points that the command bars install
// when they start. Until then every window answers "not an edit": the button
// keeps its own client rectangle and draws no background of the edit's.
// The table is read on the UI thread; installing it happens once, before the
// first button paints. None of these functions throws.

#include <windows.h>

#include "platform/platform.h"

class CKTPButton;

struct KTPButtonEditEntryPoints {
  // Whether the window is the toolkit's edit (a window object of its class).
  BOOL (*pfnIsEdit)(HWND hWnd);
  // The edit adjusts the client rectangle of a button attached to it.
  void (*pfnAdjustButtonRect)(HWND hWndEdit, CKTPButton* pButton, CRect& rcButton);
  // The edit draws its background under the button before the button's theme draws.
  void (*pfnDrawButtonBackground)(HWND hWndEdit, CKTPButton* pButton, CDC* pDC, const CRect& rcButton);
};

// Installs the edit's table (static storage), or null to go back to "not an edit".
void KTPButtonInstallEditEntryPoints(const KTPButtonEditEntryPoints* pEntryPoints);

// FALSE without a table, for a null or dead window, and for any other window.
BOOL KTPButtonIsAttachedEdit(HWND hWnd);
// Nothing unless hWndEdit is an edit.
void KTPButtonEditAdjustRect(HWND hWndEdit, CKTPButton* pButton, CRect& rcButton);
void KTPButtonEditDrawBackground(HWND hWndEdit, CKTPButton* pButton, CDC* pDC, const CRect& rcButton);
