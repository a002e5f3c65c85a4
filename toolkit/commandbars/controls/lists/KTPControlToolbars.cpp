#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

IMPLEMENT_SERIAL(CKTPControlToolbars, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlToolbars::CKTPControlToolbars() = default;
CKTPControlToolbars::~CKTPControlToolbars() = default;

BOOL CKTPControlToolbars::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}
