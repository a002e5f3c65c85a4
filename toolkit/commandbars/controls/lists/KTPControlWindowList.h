#pragma once
// CKTPControlWindowList: the place in a menu where the open MDI child windows
// are listed. A menu import makes it for its marker item (35000). Each time
// its bar is laid out it lists, behind itself, at most 9 windows of the
// site's MDI client: the tabs of a CKTPTabClientWnd when the client is one,
// else the client's visible children by control id (numbered from the
// first child id, which follows the active child's numbering: 1, 0x8000 or
// 0xFF00). Items are numbered captions, the active window checked;
// executing a child's item sends its control id to the site (the MDI
// frame's default procedure activates the child); a tab's item, whose id is
// its window handle, activates its window itself. In customise mode, or
// without an MDI client, it stays as its own single button. Clones and
// copies keep its class.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlCheckBox.h"

// The help id and prompt string of a window item (activating a window).
constexpr int KTP_IDS_ACTIVATE_WINDOW = 0xEF1F;

class CKTPControlWindowList : public CKTPControlButton {
  DECLARE_SERIAL(CKTPControlWindowList)
 public:
  // The generated item of a tab (Tag: its window). Its id, the handle, is
  // no command id: sent to the site, a frame would take its low word for
  // one of the program's commands. Executing it closes the menus and
  // activates the window while it is still a tab of the site's client.
  template <class TBase>
  class CKTPControlTabWindow : public TBase {
   public:
    void OnExecute() override;
    // A copy of the same kind (the item has no run-time class of its own).
    CKTPControl* Clone(BOOL bRecursive = FALSE) override;
  };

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
  // hTab: the tab's window, null for a child listed by its control id.
  BOOL AddWindowItem(class CKTPListItemInserter& inserter, int nId, LPCWSTR lpszCaption, BOOL bChecked,
                     HWND hTab = nullptr);
};
