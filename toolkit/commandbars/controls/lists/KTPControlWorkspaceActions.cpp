#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

IMPLEMENT_SERIAL(CKTPControlWorkspaceActions, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlWorkspaceActions::CKTPControlWorkspaceActions() = default;
CKTPControlWorkspaceActions::~CKTPControlWorkspaceActions() = default;
