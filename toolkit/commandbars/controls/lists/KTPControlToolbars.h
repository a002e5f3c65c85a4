#pragma once
// CKTPControlToolbars: the place in a menu where the bars that may be shown
// or hidden are listed. A menu import makes it for its marker item
// (0xE800). Each time its bar is laid out it lists behind itself every bar
// of the owning command-bars object that is closeable and offers a
// context-menu entry, captioned with the bar's title and checked while the
// bar is visible; executing an item closes the menus and shows or hides
// its bar. In customise mode it stays as its own single button. Clones and
// copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlToolbars : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlToolbars)
 public:
  // One generated item: Tag holds the index of its bar in the command-bars
  // object.
  class CKTPControlToolbar : public CKTPControlButton {
   public:
    void OnExecute() override;
    // A copy of the same kind (the item has no run-time class of its own).
    CKTPControl* Clone(BOOL bRecursive = FALSE) override;
  };

  CKTPControlToolbars();
  ~CKTPControlToolbars() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;
};
