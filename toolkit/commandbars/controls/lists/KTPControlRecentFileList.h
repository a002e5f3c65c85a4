#pragma once
// CKTPControlRecentFileList: the place in a menu where the application's recently used files are listed.
// A plain button in its collection; it expands into generated items while
// its bar is laid out, which comes with the expanding lists' own behaviour.
// Until then it shows as the single button it is in customise mode.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CRecentFileList;

class CKTPControlRecentFileList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlRecentFileList)
 public:
  CKTPControlRecentFileList();
  ~CKTPControlRecentFileList() override;

  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;

  // The application object's recent-file list, or null.
  virtual CRecentFileList* GetRecentFileList();
  // The command id of the first recent file (0xE110).
  virtual int GetFirstMRUID();
};
