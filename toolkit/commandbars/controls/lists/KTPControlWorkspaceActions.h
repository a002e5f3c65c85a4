#pragma once
// CKTPControlWorkspaceActions: the place in a menu where the commands that rearrange the tab groups of an MDI tab client are listed.
// A menu import makes it for its marker item. It is a plain button for now:
// expanding into generated items while its bar is laid out comes with the
// expanding lists' own behaviour; until then it shows as the one button it
// is in customise mode. Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlWorkspaceActions : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWorkspaceActions)
 public:
  CKTPControlWorkspaceActions();
  ~CKTPControlWorkspaceActions() override;

};
