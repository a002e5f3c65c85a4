#pragma once
// CKTPControlRecentFileList: the place in a menu where the application's
// recently used files are listed. A menu import makes it for its marker
// item (57616, the first recent-file command). Each time its bar is laid
// out it lists behind itself one item per file of the application's
// recent-file list, numbered, with the command first id + position and the
// full path as Parameter; a pinnable list (CKTPRecentFileList) gives the
// captions and icons it keeps. Without files it shows itself disabled, as
// the placeholder entry; in customise mode it stays as its own enabled
// button. Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CRecentFileList;

class CKTPControlRecentFileList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlRecentFileList)
 public:
  CKTPControlRecentFileList();
  ~CKTPControlRecentFileList() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;

  // The application object's recent-file list, or null.
  virtual CRecentFileList* GetRecentFileList();
  // The command id of the first recent file (0xE110).
  virtual int GetFirstMRUID();
};
