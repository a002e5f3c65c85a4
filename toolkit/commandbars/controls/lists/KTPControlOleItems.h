#pragma once
// CKTPControlOleItems: the place in a menu where the verbs of the selected embedded OLE object are added.
// A plain button in its collection; it expands into generated items while
// its bar is laid out, which comes with the expanding lists' own behaviour.
// Until then it shows as the single button it is in customise mode.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlOleItems : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlOleItems)
 public:
  CKTPControlOleItems();
  ~CKTPControlOleItems() override;

  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
