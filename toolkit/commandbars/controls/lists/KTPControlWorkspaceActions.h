#pragma once
// CKTPControlWorkspaceActions: the place in a menu where the commands that rearrange the tab groups of an MDI tab client are listed.
// A plain button in its collection; it expands into generated items while
// its bar is laid out, which comes with the expanding lists' own behaviour.
// Until then it shows as the single button it is in customise mode.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlWorkspaceActions : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWorkspaceActions)
 public:
  CKTPControlWorkspaceActions();
  ~CKTPControlWorkspaceActions() override;

  CKTPControl* Clone(BOOL bRecursive = FALSE) override;
};
