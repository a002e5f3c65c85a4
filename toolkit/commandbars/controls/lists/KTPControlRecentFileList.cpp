/*
 * Rebuilds a menu's recent-file entries at each layout pass. The inserter gets a test that
 * recognises the entries generated earlier, and the pass then ends in one of three ways: the
 * control's own enabled button in customise mode, the same button disabled when the first slot is
 * empty, or one generated button per file. File names come from the application's list, while
 * captions and icons may be overridden by the items of a pinnable list.
 */
#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"

IMPLEMENT_SERIAL(CKTPControlRecentFileList, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

CKTPControlRecentFileList::CKTPControlRecentFileList() = default;
CKTPControlRecentFileList::~CKTPControlRecentFileList() = default;

BOOL CKTPControlRecentFileList::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}

CRecentFileList* CKTPControlRecentFileList::GetRecentFileList() {
  CWinApp* pApp = AfxGetApp();
  return pApp ? pApp->m_pRecentFileList : nullptr;
}

int CKTPControlRecentFileList::GetFirstMRUID() { return 0xE110; }

void CKTPControlRecentFileList::OnCalcDynamicSize(DWORD) {
  CRecentFileList* pList = GetRecentFileList();
  if (!pList || !pList->m_arrNames || pList->GetSize() <= 0) return;
  const int nFirst = GetFirstMRUID();
  const int nSize = pList->GetSize();
  // The range is half open: with four slots it covers 0xE110 to 0xE113. The temporary test keeps a
  // permanent menu control that has one of these ids from being taken for a generated one.
  CKTPListItemInserter inserter(this, [nFirst, nSize](CKTPControl* pControl) {
    return pControl->IsTemporary() && pControl->GetID() >= nFirst && pControl->GetID() < nFirst + nSize;
  });

  if (IsCustomizeMode()) {
    KTPShowListControl(this, TRUE);
    SetEnabled(TRUE);
    return;
  }
  if (pList->m_arrNames[0].IsEmpty()) {
    KTPShowListControl(this, TRUE);
    SetEnabled(FALSE);  // the placeholder entry
    return;
  }
  KTPShowListControl(this, FALSE);

  wchar_t szDirectory[MAX_PATH + 2] = {};
  // On success the result is the length without the terminator, so at most MAX_PATH - 1, and the
  // two extra elements leave room for the backslash and the new terminator. For C:\Docs the call
  // gives 7, the backslash goes to index 7, and nDirectory ends as 8, the length including the
  // backslash.
  DWORD nDirectory = ::GetCurrentDirectoryW(MAX_PATH, szDirectory);
  if (nDirectory >= MAX_PATH) nDirectory = 0;  // too long for the buffer: no folder shows files by name
  szDirectory[nDirectory++] = L'\\';
  szDirectory[nDirectory] = 0;

  // The menu text marks a pinnable list; the items are read only from one
  // that really is (a plain list may carry any menu text).
  CKTPRecentFileList* pPinnable =
      pList->m_strOriginal == KTP_PINNABLE_RECENT_FILE_LIST ? dynamic_cast<CKTPRecentFileList*>(pList) : nullptr;
  CString strName;
  // Ends early at the first slot for which the list gives no display name.
  for (int i = 0; i < nSize && pList->GetDisplayName(strName, i, szDirectory, static_cast<int>(nDirectory), TRUE);
       ++i) {
    CKTPRecentFileListItem* pItem = pPinnable ? pPinnable->GetItem(i) : nullptr;
    if (pItem && !pItem->GetCaption().IsEmpty()) strName = pItem->GetCaption();
    CKTPControl* pControl = inserter.Add(new CKTPControlButton, nFirst + i, pList->m_arrNames[i]);
    if (!pControl) return;
    pControl->SetCaption(KTPFormatIndexedCaption(strName, i + 1));
    // No group line is wanted when this control is the first on its bar, as nothing stands before
    // it.
    pControl->SetBeginGroup(i == 0 && GetIndex() != 0);
    pControl->SetFlags(ktpFlagManualUpdate | (i == 0 ? GetFlags() & ktpFlagWrapRow : 0));
    // Add may hand back a control that already has this icon, so the parent is redrawn only on a
    // change. With a plain list the icon id is not touched.
    if (pPinnable && pControl->m_nIconId != (pItem ? pItem->GetIconId() : 0)) {
      pControl->m_nIconId = pItem ? pItem->GetIconId() : 0;
      pControl->RedrawParent(FALSE);
    }
  }
}
