#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

IMPLEMENT_SERIAL(CKTPControlOleItems, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlOleItems::CKTPControlOleItems() = default;
CKTPControlOleItems::~CKTPControlOleItems() = default;

BOOL CKTPControlOleItems::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}
