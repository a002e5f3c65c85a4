#pragma once
// CKTPControlOleItems: the place in a menu where the verbs of the selected
// embedded OLE object are added. A menu import makes it for its marker item
// (57872 captioned "<<OLE VERBS GO HERE>>"). Each time its bar is laid out
// it asks the site frame's active view for its document: for an OLE
// document whose view has one item selected, and that item not active in
// place, it builds the object's verb menu with the class library's helper
// and, when that menu is one item opening a submenu, puts a popup control
// behind itself captioned as that item and holding the verbs (57872 to
// 57887). In customise mode it stays as its own single button. Clones and
// copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlOleItems : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlOleItems)
 public:
  CKTPControlOleItems();
  ~CKTPControlOleItems() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
};
