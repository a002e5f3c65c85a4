#pragma once
// The skin object of LISTBOX windows (and the drop-down lists of combo
// boxes): the skinned border and frame scroll bars; the control paints its
// items.

#include <windows.h>

#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

class CKTPSkinObjectListBox : public CKTPSkinObjectUser32Control {
  DECLARE_DYNCREATE(CKTPSkinObjectListBox)
 public:
  CKTPSkinObjectListBox();
};
