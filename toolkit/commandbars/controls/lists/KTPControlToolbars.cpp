#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlToolbars, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlToolbars::CKTPControlToolbars() = default;
CKTPControlToolbars::~CKTPControlToolbars() = default;

CKTPControl* CKTPControlToolbars::Clone(BOOL) { return nullptr; }

BOOL CKTPControlToolbars::IsCustomizeDragOverAvail(CKTPCommandBar*, CPoint, DWORD&) { return FALSE; }
