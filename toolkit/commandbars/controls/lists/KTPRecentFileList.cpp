/*
 * Keeps extra data for each recent file in a map keyed by path instead of by position, so
 * reordering the list needs no update here. Items are made on first request by GetItem and pruned
 * after each Add or Remove.
 */
#include "toolkit/commandbars/controls/lists/KTPRecentFileList.h"

namespace {
// Upper case makes C:\Docs\a.txt and c:\docs\A.TXT share one item.
CString ItemKey(const CString& strPath) {
  CString strKey = strPath;
  strKey.MakeUpper();
  return strKey;
}
}  // namespace

CKTPRecentFileList::CKTPRecentFileList(UINT nStart, LPCWSTR lpszSection, LPCWSTR lpszEntryFormat, int nSize,
                                       int nMaxDispLen)
    : CRecentFileList(nStart, lpszSection, lpszEntryFormat, nSize, nMaxDispLen) {
  m_strOriginal = KTP_PINNABLE_RECENT_FILE_LIST;
}

CKTPRecentFileList::~CKTPRecentFileList() = default;

CKTPRecentFileListItem* CKTPRecentFileList::GetItem(int nIndex) {
  if (nIndex < 0 || nIndex >= m_nSize || !m_arrNames || m_arrNames[nIndex].IsEmpty()) return nullptr;
  // The lookup inserts an empty pointer for a new path, which the next line fills.
  std::unique_ptr<CKTPRecentFileListItem>& pItem = m_items[ItemKey(m_arrNames[nIndex])];
  if (!pItem) pItem = std::make_unique<CKTPRecentFileListItem>();
  return pItem.get();
}

void CKTPRecentFileList::Add(LPCWSTR lpszPathName) {
  // The base call must come first: the pruning compares against the names as they stand after the
  // change.
  CRecentFileList::Add(lpszPathName);
  DropUnlisted();
}

void CKTPRecentFileList::Remove(int nIndex) {
  CRecentFileList::Remove(nIndex);
  DropUnlisted();
}

void CKTPRecentFileList::DropUnlisted() {
  for (auto it = m_items.begin(); it != m_items.end();) {
    BOOL bListed = FALSE;
    for (int i = 0; i < m_nSize && !bListed; ++i) bListed = !m_arrNames[i].IsEmpty() && ItemKey(m_arrNames[i]) == it->first;
    it = bListed ? std::next(it) : m_items.erase(it);
  }
}
