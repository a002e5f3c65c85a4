#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlWindowList, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlWindowList::CKTPControlWindowList() = default;
CKTPControlWindowList::~CKTPControlWindowList() = default;

CKTPControl* CKTPControlWindowList::Clone(BOOL) { return nullptr; }

BOOL CKTPControlWindowList::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return FALSE; }
