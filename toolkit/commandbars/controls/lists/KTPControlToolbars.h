#pragma once
// CKTPControlToolbars: the place in a menu where the bars that may be shown or hidden are listed.
// A plain button in its collection; it expands into generated items while
// its bar is laid out, which comes with the expanding lists' own behaviour.
// Until then it shows as the single button it is in customise mode.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlToolbars : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlToolbars)
 public:
  CKTPControlToolbars();
  ~CKTPControlToolbars() override;

  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
