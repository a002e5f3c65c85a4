#pragma once
// CKTPControlWorkspaceActions: the place in a menu where the commands that
// rearrange the tab groups of an MDI tab client are listed. A menu import
// makes it for its marker item (35002). Each time its bar is laid out it
// lists behind itself, when the site's MDI client is a CKTPTabClientWnd,
// a button for each workspace command the client reports as available
// (new horizontal and vertical group, move to the previous and next group,
// close the group), captioned from the toolkit's strings; executing one
// sends the command to the site. It does not look at customise mode.
// Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

class CKTPControlWorkspaceActions : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWorkspaceActions)
 public:
  CKTPControlWorkspaceActions();
  ~CKTPControlWorkspaceActions() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
};
