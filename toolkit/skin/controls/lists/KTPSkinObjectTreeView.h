#pragma once
// The skin object of tree views: the skinned border and scroll bars, and the
// skin's colours told to the control (at creation when a skin is loaded, at
// every skin change; the control's own defaults when the skin goes).

#include <windows.h>

#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

class CKTPSkinObjectTreeView : public CKTPSkinObjectComCtl32Control {
  DECLARE_DYNCREATE(CKTPSkinObjectTreeView)
 public:
  CKTPSkinObjectTreeView();
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  void OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) override;

 protected:
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
