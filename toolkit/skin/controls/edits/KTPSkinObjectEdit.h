#pragma once
// The skin object of EDIT windows: the skinned border, and the parent asked
// for the client brush as the system asks it (read-only and disabled edits
// with WM_CTLCOLORSTATIC). The control paints its own text.

#include <windows.h>

#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

class CKTPSkinObjectEdit : public CKTPSkinObjectUser32Control {
  DECLARE_DYNCREATE(CKTPSkinObjectEdit)
 public:
  CKTPSkinObjectEdit();
  // Evaluated on every request, so EM_SETREADONLY and enabling take effect
  // at the next repaint.
  UINT GetCtlColorMessage() override;
  // Leaves the column of an attached up-down control (overlapping the edit
  // by exactly two pixels at 96 DPI) to that control.
  void DrawFrame(CDC* pDC) override;
};
