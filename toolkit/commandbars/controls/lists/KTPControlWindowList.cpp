#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

IMPLEMENT_SERIAL(CKTPControlWindowList, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlWindowList::CKTPControlWindowList() = default;
CKTPControlWindowList::~CKTPControlWindowList() = default;

BOOL CKTPControlWindowList::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}
