#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"

#include "platform/file/Archive.h"
#include "platform/frame/FrameWnd.h"
#include "platform/frame/View.h"
#include "platform/oledoc/OleClientItem.h"
#include "platform/oledoc/OleDocument.h"
#include "platform/oledoc/OleEditMenu.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlLists.h"

IMPLEMENT_SERIAL(CKTPControlOleItems, CKTPControlButton, VERSIONABLE_SCHEMA | 44)

namespace {

constexpr const wchar_t* kPopupParameter = L"OLEMENUPOPUP";

// The embedded item the site frame's active view has selected, when its
// verbs may be offered; null otherwise.
COleClientItem* SelectedVerbItem(CKTPCommandBar* pParent) {
  CFrameWnd* pFrame = pParent ? pParent->GetFrameSite() : nullptr;
  CFrameWnd* pActiveFrame = pFrame ? pFrame->GetActiveFrame() : nullptr;
  CView* pView = pActiveFrame ? pActiveFrame->GetActiveView() : nullptr;
  COleDocument* pDocument = pView ? DYNAMIC_DOWNCAST(COleDocument, pView->GetDocument()) : nullptr;
  COleClientItem* pItem = pDocument ? pDocument->GetPrimarySelectedItem(pView) : nullptr;
  // An object active in place has its own menus (both in-place states).
  if (!pItem || pItem->IsInPlaceActive()) return nullptr;
  return pItem;
}

}  // namespace

CKTPControlOleItems::CKTPControlOleItems() = default;
CKTPControlOleItems::~CKTPControlOleItems() = default;

BOOL CKTPControlOleItems::IsCustomizeDragOverAvail(CKTPCommandBar* pCommandBar, CPoint, DWORD& dropEffect) {
  if (pCommandBar && pCommandBar->GetType() == ktpBarTypePopup) return TRUE;
  dropEffect = 0;  // no drop
  return FALSE;
}

void CKTPControlOleItems::OnCalcDynamicSize(DWORD) {
  // Only the one popup made last time.
  BOOL bFirst = TRUE;
  CKTPListItemInserter inserter(this, [&bFirst](CKTPControl* pControl) {
    const BOOL bMatch = bFirst && pControl->GetParameter().CompareNoCase(kPopupParameter) == 0;
    bFirst = FALSE;
    return bMatch;
  });
  if (IsCustomizeMode()) {
    KTPShowListControl(this, TRUE);
    return;
  }
  KTPShowListControl(this, FALSE);

  COleClientItem* pItem = SelectedVerbItem(GetParent());
  if (!pItem) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, ID_OLE_VERB_FIRST, L"");
  AfxOleSetEditMenu(pItem, &menu, 0, ID_OLE_VERB_FIRST, ID_OLE_VERB_LAST);
  CMenu* pSubMenu = menu.GetMenuItemCount() == 1 ? menu.GetSubMenu(0) : nullptr;
  if (pSubMenu) {
    CString strCaption;
    menu.GetMenuString(0, strCaption, MF_BYPOSITION);
    auto* pPopup = static_cast<CKTPControlPopup*>(inserter.Add(new CKTPControlPopup, 0, kPopupParameter));
    if (pPopup) {
      pPopup->SetCaption(strCaption);
      pPopup->SetBeginGroup(GetBeginGroup());
      // The popup kept from last time keeps its bar; an open one is left
      // as it shows.
      CKTPCommandBar* pPopupBar = pPopup->GetCommandBar();
      if (!pPopupBar) {
        pPopupBar = CKTPPopupBar::CreatePopupBar(m_pControls->GetCommandBars());
        if (pPopupBar) {
          pPopup->SetCommandBar(pPopupBar);
          pPopupBar->InternalRelease();  // the control holds it now
        }
      }
      if (pPopupBar && !pPopupBar->IsVisible()) pPopupBar->LoadMenu(pSubMenu, TRUE);
    }
  }
  menu.DestroyMenu();
}
