#pragma once
// CKTPControlWindowList: the place in a menu where the open MDI child windows
// are listed. A menu import makes it for its marker item (35000). Each time
// its bar is laid out it lists, behind itself, at most 9 windows of the
// site's MDI client: the tabs of a CKTPTabClientWnd when the client is one,
// else the client's visible children by control id (numbered from the
// first child id, which follows the active child's numbering: 1, 0x8000 or
// 0xFF00). Items are numbered captions, the active window checked;
// executing one sends its id (the child's control id, or a tab's window
// handle) to the site. In customise mode, or without an MDI client, it
// stays as its own single button. Clones and copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"

// The help id and prompt string of a window item (activating a window).
constexpr int KTP_IDS_ACTIVATE_WINDOW = 0xEF1F;

class CKTPControlWindowList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWindowList)
 public:
  CKTPControlWindowList();
  ~CKTPControlWindowList() override;

  void OnCalcDynamicSize(DWORD dwMode) override;
  // Dropped only onto popup bars (menus), where the list makes sense.
  BOOL IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint point, DWORD& dropEffect) override;

  // Class-wide: the control id of the first MDI child (0xFF00; follows the
  // active child's numbering at run time), the most windows listed, and
  // whether items are radio items instead of buttons.
  static UINT m_nFirstMDIChild;
  static int m_nItemsMax;
  static BOOL m_bShowRadioButtons;

 private:
  // Adds one window item; FALSE once the list is full.
  BOOL AddWindowItem(class CKTPListItemInserter& inserter, int nId, LPCWSTR lpszCaption, BOOL bChecked);
};
