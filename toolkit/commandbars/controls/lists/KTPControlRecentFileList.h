#pragma once
// CKTPControlRecentFileList: the place in a menu where the application's recently used files are listed.
// A menu import makes it for its marker item. It is a plain button for now:
// expanding into generated items while its bar is laid out comes with the
// expanding lists' own behaviour; until then it shows as the one button it
// is in customise mode. Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CRecentFileList;

class CKTPControlRecentFileList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlRecentFileList)
 public:
  CKTPControlRecentFileList();
  ~CKTPControlRecentFileList() override;

  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;

  // The application object's recent-file list, or null.
  virtual CRecentFileList* GetRecentFileList();
  // The command id of the first recent file (0xE110).
  virtual int GetFirstMRUID();
};
