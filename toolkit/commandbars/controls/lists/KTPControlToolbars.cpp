/*
 * Turns the owner's bars into a checkable menu list and carries out the choice. The layout pass
 * stores each bar's index in the Tag of its generated item, and the item's OnExecute reads that
 * index back to toggle the bar. Visibility is sampled only at layout, so the check marks show the
 * state at the last pass.
 */
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"

IMPLEMENT_SERIAL(CKTPControlToolbars, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {
// Marks the generated items, so the next layout pass can find them again; all of them share the
// list control's own id.
constexpr const wchar_t* kItemParameter = L"CKTPControlToolbar";
}  // namespace

void CKTPControlToolbars::CKTPControlToolbar::OnExecute() {
  CKTPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr;
  if (!pCommandBars) return;
  // Closing the menus may release the item and the popup it sits in.
  CKTPCmdTargetHold holdItem(this);
  CKTPCmdTargetHold holdOwner(pCommandBars);
  // The index and the owner are both fetched before the menus close, because closing can take the
  // item off its popup.
  const int nIndex = static_cast<int>(GetTag());
  pCommandBars->ClosePopups();
  pCommandBars->ToggleVisible(nIndex);
}

CKTPControl* CKTPControlToolbars::CKTPControlToolbar::Clone(BOOL bRecursive) {
  CKTPControlToolbar* pClone = new CKTPControlToolbar;
  pClone->Copy(this, bRecursive);
  return pClone;
}

CKTPControlToolbars::CKTPControlToolbars() = default;
CKTPControlToolbars::~CKTPControlToolbars() = default;

BOOL CKTPControlToolbars::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}

void CKTPControlToolbars::OnCalcDynamicSize(DWORD) {
  CKTPListItemInserter inserter(
      this, [](CKTPControl* pControl) { return pControl->GetParameter().CompareNoCase(kItemParameter) == 0; });
  if (IsCustomizeMode()) {
    KTPShowListControl(this, TRUE);
    return;
  }
  KTPShowListControl(this, FALSE);

  CKTPCommandBars* pCommandBars = m_pControls ? m_pControls->GetCommandBars() : nullptr;
  if (!pCommandBars) return;
  for (int i = 0; i < pCommandBars->GetCount(); ++i) {
    CKTPToolBar* pBar = pCommandBars->GetAt(i);
    // Both flags are required. A bar left out still uses up its index: if bar 1 of bars 0, 1 and 2
    // is skipped, the two items get the Tags 0 and 2.
    if (!pBar || !pBar->m_bContextMenuPresent || !pBar->m_bCloseable) continue;
    CKTPControl* pItem = inserter.Add(new CKTPControlToolbar, GetID(), kItemParameter);
    if (!pItem) return;
    pItem->SetTag(static_cast<DWORD_PTR>(i));
    pItem->SetCaption(KTPFormatIndexedCaption(pBar->GetTitle(), 0));
    pItem->SetChecked(pBar->IsVisible() ? 1 : 0);
    // Add has already counted the new item, so a count of 1 means the first one; it takes over the
    // group line of the list control it stands in for.
    pItem->SetBeginGroup(inserter.GetCount() == 1 ? GetBeginGroup() : FALSE);
    pItem->SetFlags(ktpFlagManualUpdate);
  }
}
