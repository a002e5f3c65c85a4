// The list box skin object.
#include "toolkit/skin/controls/lists/KTPSkinObjectListBox.h"

// Sets the skin class and colour message of list boxes; the base does the rest.
IMPLEMENT_DYNCREATE(CKTPSkinObjectListBox, CKTPSkinObjectUser32Control)

CKTPSkinObjectListBox::CKTPSkinObjectListBox() {
  m_strClassName = L"LISTBOX";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}
