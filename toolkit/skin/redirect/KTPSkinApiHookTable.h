#pragma once
// The system functions the skin redirects, one row each, walked in row
// order by the API hook's installation.
//
// Rows 0-87 are the loader functions (eleven functions in eight modules:
// hook id = row, function at id / 8, module at id % 8); rows 88-90 thread
// creation; rows 91-134 the skinning functions. A row is installed only when
// its replacement exists (rows whose replacement is not built into this
// toolkit carry none and are skipped, keeping their id and place), its OS
// predicate holds and, for a non-zero mask, the skin manager's apply options
// share a bit with the mask. The table is constant and complete: every hook
// id 0-134 occurs exactly once.

#include <windows.h>

constexpr int kKTPSkinHookCount = 135;

// Hook ids other code asks for by name.
enum KTPSkinHookId : int {
  kKTPSkinHookLoadLibraryA = 0,
  kKTPSkinHookLoadLibraryW = 8,
  kKTPSkinHookLoadLibraryExA = 16,
  kKTPSkinHookLoadLibraryExW = 24,
  kKTPSkinHookFreeLibrary = 32,
  kKTPSkinHookFreeLibraryAndExitThread = 40,
  kKTPSkinHookGetProcAddress = 48,
  kKTPSkinHookGetModuleHandleA = 56,
  kKTPSkinHookGetModuleHandleW = 64,
  kKTPSkinHookGetModuleHandleExA = 72,
  kKTPSkinHookGetModuleHandleExW = 80,
  kKTPSkinHookCreateThread = 88,
  kKTPSkinHookGetSysColor = 93,
  kKTPSkinHookGetSysColorBrush = 94,
  kKTPSkinHookOpenThemeData = 101,
  kKTPSkinHookCloseThemeData = 103,
  kKTPSkinHookSystemParametersInfoW = 113,
  kKTPSkinHookCallWindowProcW = 123,
  kKTPSkinHookAdjustWindowRectEx = 126,
};

// The systems on which a row applies (the version tests of
// CKTPSystemVersion).
enum KTPSkinOsPredicate : int {
  ktpSkinOsAny,
  ktpSkinOsWin7,   // 6.1 or later
  ktpSkinOsWin8,   // 6.2 or later
  ktpSkinOsWin81,  // 6.3 or later, or a major version above 9
  ktpSkinOsWin10,  // a major version above 9
};

struct KTP_SKINAPIHOOK_ROW {
  int nId;
  LPCSTR lpszModule;  // as import directories write it
  LPCSTR lpszFunction;
  void* pfnReplacement;  // null: not built here, never installed
  DWORD dwMask;          // 0: whatever the apply options
  KTPSkinOsPredicate predicate;
};

// The 135 rows, in installation order.
const KTP_SKINAPIHOOK_ROW* KTPSkinApiHookTable();

// Whether the predicate holds on this system.
BOOL KTPSkinOsPredicateHolds(KTPSkinOsPredicate predicate);
