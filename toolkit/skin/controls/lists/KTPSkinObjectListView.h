#pragma once
// The skin object of list views: the skinned border and scroll bars, and the
// skin's window colours told to the control (at creation when a skin is
// loaded, at every skin change; the system colours when the skin goes). On
// Windows 9x the thumb of the skinned scroll bars scrolls the control
// directly, since the control there ignores the thumb positions it is sent.

#include <windows.h>

#include "toolkit/skin/controls/base/KTPSkinObjectUser32Control.h"

class CKTPSkinObjectListView : public CKTPSkinObjectComCtl32Control {
  DECLARE_DYNCREATE(CKTPSkinObjectListView)
 public:
  CKTPSkinObjectListView();
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  void OnHookAttached(LPCREATESTRUCTW lpcs, BOOL bAuto) override;

 protected:
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnScrollMessage(WPARAM wParam, LPARAM lParam);
  // Background, text and text background of the list.
  void SetListColors(COLORREF clrBack, COLORREF clrText);

  DECLARE_MESSAGE_MAP()
};
