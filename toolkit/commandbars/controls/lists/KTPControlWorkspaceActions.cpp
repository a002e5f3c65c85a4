/*
 * Offers the tab-group commands that are possible at the moment. Each layout pass asks the site's
 * tab client about a fixed table of commands and adds a button for each one available, with the
 * command as its id. The same ids serve to find the buttons again at the next pass, so no Tag or
 * Parameter is needed.
 */
#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"
#include "toolkit/tabs/client/KTPTabClientWnd.h"

IMPLEMENT_SERIAL(CKTPControlWorkspaceActions, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {

// The commands in the order the menu lists them.
constexpr UINT kCommands[] = {
    CKTPTabClientWnd::ktpWorkspaceNewHorizontal, CKTPTabClientWnd::ktpWorkspaceNewVertical,
    CKTPTabClientWnd::ktpWorkspaceMovePrevious,  CKTPTabClientWnd::ktpWorkspaceMoveNext,
    CKTPTabClientWnd::ktpWorkspaceClose,
};

BOOL IsWorkspaceItemId(int nId) { return (nId >= 9155 && nId <= 9158) || (nId >= 9248 && nId <= 9251); }

}  // namespace

CKTPControlWorkspaceActions::CKTPControlWorkspaceActions() = default;
CKTPControlWorkspaceActions::~CKTPControlWorkspaceActions() = default;

void CKTPControlWorkspaceActions::OnCalcDynamicSize(DWORD) {
  CKTPCommandBar* pParent = GetParent();
  if (!pParent) return;
  CKTPListItemInserter inserter(this, [](CKTPControl* pControl) { return IsWorkspaceItemId(pControl->GetID()); });

  CKTPTabClientWnd* pTabClient = CKTPTabClientWnd::FromFrame(pParent->GetSite());
  // Without a tab client the list control keeps the visibility it had, as the call below is not
  // reached.
  if (!pTabClient) return;
  KTPShowListControl(this, FALSE);

  for (UINT nCommand : kCommands) {
    if (!pTabClient->IsWorkspaceCommandAvailable(nCommand)) continue;
    CKTPControl* pItem = inserter.Add(new CKTPControlButton, static_cast<int>(nCommand));
    // Commands passed over are not counted, so the group line goes to the first available one.
    if (pItem) pItem->SetBeginGroup(inserter.GetCount() == 1 ? GetBeginGroup() : FALSE);
  }
}
