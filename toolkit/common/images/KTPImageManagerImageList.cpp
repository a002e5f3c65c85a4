/*
 * Lets a Windows image list answer for a run of command ids and keeps the icons made for them. The
 * manager fills the cache when an id is first looked up, and RemoveIcons gives the references
 * back, also on destruction, before the list itself goes.
 */
#include "toolkit/common/images/KTPImageManagerImageList.h"

#include "toolkit/common/images/KTPImageManagerIcon.h"

CKTPImageManagerImageList::CKTPImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroy)
    : m_hImageList(hImageList), m_bDestroy(bDestroy), m_nBaseCommand(nBaseCommand), m_mapIcons(10) {}

CKTPImageManagerImageList::~CKTPImageManagerImageList() {
  RemoveIcons();
  if (m_hImageList && m_bDestroy) ::ImageList_Destroy(m_hImageList);
}

BOOL CKTPImageManagerImageList::Lookup(UINT nCommand) const {
  // Smaller ids are refused first, as the unsigned subtraction below would wrap. With base 100 and
  // 5 images, ids 100 to 104 pass.
  if (!m_hImageList || nCommand < m_nBaseCommand) return FALSE;
  const int nCount = ::ImageList_GetImageCount(m_hImageList);
  return nCount > 0 && static_cast<ULONGLONG>(nCommand - m_nBaseCommand) < static_cast<ULONGLONG>(nCount);
}

HBITMAP CKTPImageManagerImageList::GetBitmap(int nIndex) const {
  IMAGEINFO info{};
  return m_hImageList && ::ImageList_GetImageInfo(m_hImageList, nIndex, &info) ? info.hbmImage : nullptr;
}

HICON CKTPImageManagerImageList::GetIcon(int nIndex) const {
  return m_hImageList ? ::ImageList_GetIcon(m_hImageList, nIndex, ILD_NORMAL) : nullptr;
}

void CKTPImageManagerImageList::RemoveIcons() {
  POSITION pos = m_mapIcons.GetStartPosition();
  while (pos) {
    UINT nCommand = 0;
    CKTPImageManagerIcon* pIcon = nullptr;
    m_mapIcons.GetNextAssoc(pos, nCommand, pIcon);
    pIcon->InternalRelease();
  }
  m_mapIcons.RemoveAll();
}
