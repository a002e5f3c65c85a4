#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"

#include "platform/file/Archive.h"

IMPLEMENT_SERIAL(CKTPControlWorkspaceActions, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlWorkspaceActions::CKTPControlWorkspaceActions() = default;
CKTPControlWorkspaceActions::~CKTPControlWorkspaceActions() = default;

CKTPControl* CKTPControlWorkspaceActions::Clone(BOOL) { return nullptr; }
