#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlOleItems, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlOleItems::CKTPControlOleItems() = default;
CKTPControlOleItems::~CKTPControlOleItems() = default;

CKTPControl* CKTPControlOleItems::Clone(BOOL) { return nullptr; }

BOOL CKTPControlOleItems::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return FALSE; }
