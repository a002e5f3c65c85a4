// Menu import: a menu's items become controls, made by kind, grouped, with
// ids, captions, styles and the owner's shared actions; submenus fill popup
// bars. The site may look at each item before and after its control is made.
#include "toolkit/commandbars/controls/KTPControls.h"

#include <cwchar>
#include <utility>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/lists/KTPControlOleItems.h"
#include "toolkit/commandbars/controls/lists/KTPControlRecentFileList.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/controls/lists/KTPControlWindowList.h"
#include "toolkit/commandbars/controls/lists/KTPControlWorkspaceActions.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/resources/KTPResourceManager.h"

// One menu item as the import reads it: everything in one system call.
struct KTPMENUITEMREAD {
  UINT fType = 0;
  UINT fState = 0;
  int nID = 0;  // -1 for an item with a submenu, as the system reports it
  HMENU hSubMenu = nullptr;
  ULONG_PTR dwItemData = 0;
  BOOL bDefault = FALSE;
  CString strText;
};

namespace {

// The marker ids a menu carries where the class library puts generated items.
constexpr int kIdWindowList = 35000;
constexpr int kIdWorkspaceActions = 35002;
constexpr int kIdFirstRecentFile = 0xE110;
constexpr int kIdFirstOleVerb = 0xE210;
constexpr int kIdToolbars = 0xE800;
// The item id the class library's menus use for a placeholder never shown.
constexpr UINT kIdSkipped = 0xFF00;

// Reads everything of an item, its text included, in one system call; a
// text that may not have fitted the buffer on the stack is read again at
// its whole length.
BOOL ReadMenuItem(CMenu* pMenu, int nIndex, KTPMENUITEMREAD& item) {
  WCHAR szText[128];
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA | MIIM_STRING;
  info.dwTypeData = szText;
  info.cch = _countof(szText);
  if (!::GetMenuItemInfoW(pMenu->m_hMenu, static_cast<UINT>(nIndex), TRUE, &info)) return FALSE;
  item.fType = info.fType;
  item.fState = info.fState;
  item.hSubMenu = info.hSubMenu;
  item.nID = info.hSubMenu ? -1 : static_cast<int>(info.wID);
  item.dwItemData = info.dwItemData;
  item.strText.Empty();
  if (info.fType & MFT_SEPARATOR) return TRUE;
  // A text cut to the buffer comes back as long as the buffer allows.
  if (info.cch + 1 < _countof(szText)) {
    item.strText = CString(szText, static_cast<int>(info.cch));
    return TRUE;
  }
  KTPResourceManager()->GetMenuString(pMenu, static_cast<UINT>(nIndex), item.strText, MF_BYPOSITION);
  return TRUE;
}

// The position of the menu's default item (disabled ones count), or -1.
int DefaultItemOf(HMENU hMenu) {
  const UINT nDefault = ::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED);
  return nDefault == static_cast<UINT>(-1) ? -1 : static_cast<int>(nDefault);
}

// Imports the first submenu of the menu resource with the id into a bar.
void LoadMenuResource(CKTPCommandBar* pBar, int nId) {
  CMenu menu;
  if (!KTPResourceManager()->LoadMenu(&menu, static_cast<UINT>(nId))) return;
  if (HMENU hSubMenu = ::GetSubMenu(menu.m_hMenu, 0)) pBar->LoadMenu(CMenu::FromHandle(hSubMenu), FALSE);
}

// A submenu may carry its command id after a TAB: "Caption\t57600". Cuts
// the caption at the TAB and returns the id there, or nId.
int TakeSubmenuId(CString& strCaption, int nId) {
  const int nTab = strCaption.Find(L'\t');
  if (nTab > 0) {
    const int nNumber = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(strCaption) + nTab + 1, nullptr, 10));
    if (nNumber != 0) nId = nNumber;
    strCaption = strCaption.Left(nTab);
  }
  return nId;
}

// A button item's control: one of the generated lists for a marker id, or a
// plain button.
CKTPControl* NewMenuItemButton(int nId, const CString& strCaption) {
  if (nId == kIdWindowList) return new CKTPControlWindowList;
  if (nId == kIdWorkspaceActions) return new CKTPControlWorkspaceActions;
  if (nId == kIdFirstRecentFile) return new CKTPControlRecentFileList;
  if (nId == kIdFirstOleVerb && strCaption == L"<<OLE VERBS GO HERE>>") return new CKTPControlOleItems;
  if (nId == kIdToolbars) return new CKTPControlToolbars;
  return new CKTPControlButton;
}

// A popup item's control with its bar: the site's bar if it offers one, the
// submenu's items in it, or else the menu resource with the id.
CKTPControl* NewMenuItemPopup(CWnd* pSite, CKTPCommandBars* pCommandBars, const CString& strCaption, int nId,
                              HMENU hSubMenu) {
  CKTPControlPopup* pPopup = new CKTPControlPopup;
  CString strTitle = strCaption;
  CKTPDrawHelpers::StripMnemonics(strTitle);
  CKTPCommandBar* pPopupBar = nullptr;
  if (pSite) {
    KTPCREATEPOPUPBAR cpb = {};
    cpb.nOne = 1;
    cpb.lpcszCaption = strTitle;
    cpb.nID = nId;
    pSite->SendMessage(KTP_WM_CREATEPOPUPBAR, 0, reinterpret_cast<LPARAM>(&cpb));
    if (cpb.lpcszCaption && cpb.lpcszCaption != static_cast<LPCWSTR>(strTitle)) strTitle = cpb.lpcszCaption;
    pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, cpb.pCommandBar);
  }
  if (!pPopupBar) pPopupBar = CKTPPopupBar::CreatePopupBar(pCommandBars);
  if (pPopupBar) {
    pPopupBar->SetTitle(strTitle);
    if (pPopupBar->GetSafeHwnd()) pPopupBar->Redraw();
    if (hSubMenu)
      pPopupBar->LoadMenu(CMenu::FromHandle(hSubMenu), FALSE);
    else if (nId != 0)
      LoadMenuResource(pPopupBar, nId);
    pPopup->SetCommandBar(pPopupBar);
    pPopupBar->InternalRelease();
  }
  return pPopup;
}

// Gives a control without an action the owner's shared action for the id
// (made when the owner makes actions), or else the id and the caption, which
// the control takes over (the caller has no more use for it).
void BindMenuItemAction(CKTPCommandBars* pCommandBars, CKTPControl* pControl, int nId, CString&& strCaption) {
  CKTPControlAction* pAction = pCommandBars ? pCommandBars->FindAction(nId) : nullptr;
  if (!pAction && pCommandBars && pCommandBars->IsActionsEnabled() && nId >= 1 && nId <= 0x0FFFFFFE)
    pAction = pCommandBars->CreateAction(nId);
  if (pAction) {
    pControl->SetAction(pAction);
    if (pAction->GetCaption().IsEmpty()) pAction->SetCaption(strCaption);
  } else {
    pControl->SetID(nId);
    pControl->SetCaption(std::move(strCaption));
  }
}

}  // namespace

CKTPControl* CKTPControls::AddMenuItem(CMenu* pMenu, int nIndex) {
  if (!pMenu || !::IsMenu(pMenu->m_hMenu)) return nullptr;
  KTPMENUITEMREAD item;
  if (!ReadMenuItem(pMenu, nIndex, item)) return nullptr;
  item.bDefault = DefaultItemOf(pMenu->m_hMenu) == nIndex;
  return AddMenuItem(pMenu, nIndex, item);
}

CKTPControl* CKTPControls::AddMenuItem(CMenu* pMenu, int nIndex, KTPMENUITEMREAD& item) {
  if (static_cast<UINT>(item.nID) == kIdSkipped) return nullptr;

  int nId = item.nID;
  CString strCaption = std::move(item.strText);
  if (item.hSubMenu) nId = TakeSubmenuId(strCaption, nId);
  int controlType = item.hSubMenu ? ktpControlPopup : ktpControlButton;
  int buttonStyle = ktpButtonAutomatic;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars && pCommandBars->GetSite() ? pCommandBars->GetSite()
                : m_pParent                              ? m_pParent->GetOwnerSite()
                                                         : nullptr;
  if (pSite && !pSite->GetSafeHwnd()) pSite = nullptr;

  KTPCONTROLCREATE cs = {};
  // The record both messages carry, filled from what is known at the time.
  auto fillRecord = [&](CKTPControl* pCreated) {
    cs.nID = nId;
    cs.pControl = pCreated;
    cs.nIndex = nIndex;
    cs.pMenu = pMenu;
    cs.pCommandBar = m_pParent;
    cs.strCaption = strCaption;
    cs.controlType = controlType;
    cs.buttonStyle = buttonStyle;
  };
  CKTPControl* pControl = nullptr;
  if (pSite) {
    fillRecord(nullptr);
    if (pSite->SendMessage(KTP_WM_CONTROLCREATING, 0, reinterpret_cast<LPARAM>(&cs))) {
      nId = cs.nID;
      strCaption = cs.strCaption;
      controlType = cs.controlType;
      buttonStyle = cs.buttonStyle;
      pControl = cs.pControl;  // the site's own control; its reference passes to the collection
    }
  }

  if (!pControl) {
    switch (controlType) {
      case ktpControlButton:
        pControl = NewMenuItemButton(nId, strCaption);
        break;
      case ktpControlPopup:
      case ktpControlButtonPopup:
      case ktpControlSplitButtonPopup:
        pControl = NewMenuItemPopup(pSite, pCommandBars, strCaption, nId, item.hSubMenu);
        break;
      default:
        // The combo box, edit box, label, check box, gallery and radio button
        // come with their own classes; the custom control is the
        // application's to make (through the site), so a custom item, like an
        // unknown kind, makes no control.
        pControl = CreateFieldControl(controlType, pCommandBars);
        if (!pControl) return nullptr;
        break;
    }
  }

  pControl->SetType(controlType);
  if (buttonStyle != pControl->m_buttonStyle) pControl->SetStyle(buttonStyle);
  pControl->SetTag(item.dwItemData);

  // The site's record still wants the caption; otherwise the control takes it.
  if (!pControl->GetAction())
    BindMenuItemAction(pCommandBars, pControl, nId, pSite ? CString(strCaption) : std::move(strCaption));
  if (item.bDefault) pControl->SetDefaultItem(TRUE);
  Append(pControl);

  if (pSite) {
    fillRecord(pControl);
    pSite->SendMessage(KTP_WM_CONTROLCREATED, 0, reinterpret_cast<LPARAM>(&cs));
  }
  return pControl;
}

BOOL CKTPControls::LoadMenu(CMenu* pMenu) {
  // A menu handle that is not a menu is refused as a null one is.
  if (!pMenu || !::IsMenu(pMenu->m_hMenu)) return FALSE;
  const HMENU hMenu = pMenu->m_hMenu;
  const int nCount = ::GetMenuItemCount(hMenu);
  // Asked once for the whole menu: the system walks the items to find it.
  const int nDefault = DefaultItemOf(hMenu);
  BOOL bBeginGroup = FALSE;
  for (int nIndex = 0; nIndex < nCount; ++nIndex) {
    KTPMENUITEMREAD item;
    if (!ReadMenuItem(pMenu, nIndex, item)) continue;
    if ((item.fType & MFT_SEPARATOR) || item.nID == 0) {
      bBeginGroup = TRUE;
      continue;
    }
    item.bDefault = nIndex == nDefault;
    CKTPControl* pControl = AddMenuItem(pMenu, nIndex, item);
    if (!pControl) continue;
    if (item.fType & (MFT_MENUBARBREAK | MFT_MENUBREAK)) {
      pControl->SetFlags(pControl->GetFlags() | ktpFlagWrapRow);
      pControl->SetBeginGroup((item.fType & MFT_MENUBARBREAK) ? TRUE : FALSE);
    }
    if (bBeginGroup) {
      pControl->SetBeginGroup(TRUE);
      bBeginGroup = FALSE;
    }
    if (!pControl->GetAction()) {
      if (item.fState & MFS_CHECKED) pControl->SetChecked(TRUE);
      if (item.fState & (MFS_DISABLED | MFS_GRAYED)) pControl->SetEnabled(FALSE);
    }
  }
  return TRUE;
}
