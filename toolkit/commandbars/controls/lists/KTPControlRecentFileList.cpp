#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlRecentFileList, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlRecentFileList::CKTPControlRecentFileList() = default;
CKTPControlRecentFileList::~CKTPControlRecentFileList() = default;

CKTPControl* CKTPControlRecentFileList::Clone(BOOL) { return nullptr; }

BOOL CKTPControlRecentFileList::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return FALSE; }

CRecentFileList* CKTPControlRecentFileList::GetRecentFileList() { return nullptr; }
int CKTPControlRecentFileList::GetFirstMRUID() { return 0xE110; }
