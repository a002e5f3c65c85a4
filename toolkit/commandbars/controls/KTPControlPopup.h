#pragma once
// CKTPControlPopup: the control that owns and opens a popup bar (a menu item
// with a submenu, a menu of a menu bar, a drop-down or split button). It
// holds one reference on its popup bar; a plain copy shares the bar, a
// recursive copy gets a deep clone of it. Opening and closing the popup on
// clicks, hovering and keys belongs to the bars' tracking. UI thread only.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlPopup : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlPopup)
 public:
  CKTPControlPopup();
  ~CKTPControlPopup() override;

  BOOL Compare(CKTPControl* pOther) override;
  CKTPCommandBar* GetCommandBar() override;
  BOOL GetPopuped() const override;
  void Copy(CKTPControl* pSource, BOOL bRecursive = FALSE) override;

  // Releases the current popup bar and holds a reference on the new one
  // (null detaches). A popup bar attached this way knows the control as the
  // one it opens from (unless a control it is shared with came first), so
  // its owner chain leads through this control's bar before it first opens.
  void SetCommandBar(CKTPCommandBar* pBar);

  BOOL m_bPopup = FALSE;
  CKTPCommandBar* m_pCommandBar = nullptr;
  int m_nCommandBarId = 0;  // the stored bar id of loading, until links are restored
  BOOL m_bShowShadow = TRUE;
};
