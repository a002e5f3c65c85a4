#pragma once
// CKTPControlWindowList: the place in a menu where the open MDI child windows are listed.
// A plain button in its collection; it expands into generated items while
// its bar is laid out, which comes with the expanding lists' own behaviour.
// Until then it shows as the single button it is in customise mode.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlWindowList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWindowList)
 public:
  CKTPControlWindowList();
  ~CKTPControlWindowList() override;

  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
