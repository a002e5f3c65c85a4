#pragma once
// An image list registered with an image manager: image i answers for
// command id m_nBaseCommand + i. The icons made for its ids on first lookup
// are cached here (one reference each) until the manager refreshes or
// empties its registry.
#include <windows.h>
#include <commctrl.h>

#include "platform/platform.h"

class CKTPImageManagerIcon;

class CKTPImageManagerImageList {
 public:
  CKTPImageManagerImageList(HIMAGELIST hImageList, UINT nBaseCommand, BOOL bDestroy);
  ~CKTPImageManagerImageList();
  CKTPImageManagerImageList(const CKTPImageManagerImageList&) = delete;
  CKTPImageManagerImageList& operator=(const CKTPImageManagerImageList&) = delete;

  BOOL Lookup(UINT nCommand) const;
  // The bitmap of image i (owned by the list), and image i as a new icon
  // the caller destroys.
  HBITMAP GetBitmap(int nIndex) const;
  HICON GetIcon(int nIndex) const;
  // Releases and forgets the cached icons.
  void RemoveIcons();

  HIMAGELIST m_hImageList;
  BOOL m_bDestroy;
  UINT m_nBaseCommand;
  int m_nReserved = 0;
  CMap<UINT, UINT, CKTPImageManagerIcon*, CKTPImageManagerIcon*> m_mapIcons;
};
