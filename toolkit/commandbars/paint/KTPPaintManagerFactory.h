#pragma once
// The theme factory's table. The looks live in folders above this one
// (toolkit/themes), so they enter the table when the toolkit starts: each
// library with looks installs its creators here, and CKTPPaintManager::
// CreateTheme looks an id up. An id without a creator gets the default look
// (CKTPCommandBarsOffice2000Theme, in this folder, which the factory itself
// needs). Installing runs at start-up on one thread; lookups come later.

#include <windows.h>

class CKTPPaintManager;

// Makes the look for a theme id (the id as asked: 13 may build the variant
// of 14). Never null; throws the platform's memory exception when it cannot.
using PFNKTPCREATEPAINTMANAGER = CKTPPaintManager* (*)(int nTheme);

struct KTPPaintManagerThemeEntry {
  int nTheme;
  PFNKTPCREATEPAINTMANAGER pfnCreate;
  // FALSE: the look draws frames itself, so the factory turns off composed
  // frames (g_bFrameDwmAllowed) after making it.
  BOOL bFrameDwmAllowed;
};

// Adds or replaces the creators of the given ids; an entry with a null
// creator takes its id's creator out again (the default look returns).
void KTPInstallPaintManagerThemes(const KTPPaintManagerThemeEntry* pEntries, int nCount);
// The entry for an id, or null when the id has no creator of its own.
const KTPPaintManagerThemeEntry* KTPFindPaintManagerTheme(int nTheme);

// Whether the system composes frames, as the factory asks it before making a
// look and the frame hook asks it when it attaches and on every composition
// change. Null (the default) asks the desktop-composition library; a test
// gives its own answer to reach both columns of the table.
using PFNKTPISCOMPOSITIONENABLED = BOOL (*)();
void KTPSetPaintManagerCompositionQuery(PFNKTPISCOMPOSITIONENABLED pfnQuery);
BOOL KTPIsFrameCompositionEnabled();
