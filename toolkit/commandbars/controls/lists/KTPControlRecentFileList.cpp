#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"

#include "platform/file/Archive.h"
#include "toolkit/commandbars/bars/KTPCommandBar.h"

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
