#pragma once
// CKTPControlToolbars: the place in a menu where the bars that may be shown or hidden are listed.
// A menu import makes it for its marker item. It is a plain button for now:
// expanding into generated items while its bar is laid out comes with the
// expanding lists' own behaviour; until then it shows as the one button it
// is in customise mode. Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlToolbars : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlToolbars)
 public:
  CKTPControlToolbars();
  ~CKTPControlToolbars() override;

  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
};
