// The quick-access toolbar: which controls it takes, the customise and
// context menus (menus 9601 and 9602) with their commands, the overflow
// popup, and moving the toolbar above or below the ribbon.

#include "toolkit/ribbon/bar/KTPRibbonBarQuickAccess.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/controls/lists/KTPControlToolbars.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonPaintManager.h"
#include "toolkit/ribbon/popups/KTPRibbonPopupBars.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"

IMPLEMENT_SERIAL(CKTPRibbonBarControlQuickAccessPopup, CKTPControlPopup, VERSIONABLE_SCHEMA | 44)

namespace {

constexpr DWORD kQuickAccessNotCustomizable = 0x10;
constexpr DWORD kQuickAccessHandledItem = 8;
constexpr UINT kQuickAccessLabelType = ktpControlLabel;

// The ribbon of a quick-access button: its own bar, or for the customise
// button's copy in the overflow popup, the popup's ribbon.
CKTPRibbonBar* QuickAccessRibbonOf(CKTPCommandBar* pBar) { return KTPRibbonBarOfBar(pBar); }

// The customise button and its copies open the customise menu.
BOOL IsCustomizeButton(const CKTPControl* pControl) {
  return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonBarControlQuickAccessPopup));
}

// Builds a quick-access button's popup afresh and hands it to the button.
BOOL QuickAccessOpenPopup(CKTPControlPopup* pButton, CKTPPopupBar* pPopup) {
  if (!pPopup) return FALSE;
  pButton->SetCommandBar(pPopup);
  pPopup->InternalRelease();  // the button holds it now
  return TRUE;
}

}  // namespace

CSize KTPRibbonQuickAccessButtonSize(CKTPCommandBar* pParent) {
  CKTPRibbonBar* pRibbon = QuickAccessRibbonOf(pParent);
  CKTPRibbonPaintManager* pPainter = pRibbon ? pRibbon->GetRibbonPaintManager() : nullptr;
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nHeight = pPainter ? pPainter->GetControlHeight() : pDpi->ScaleY(22);
  const int nDesign = pDpi->ScaleY(22);
  return CSize(nDesign > 0 ? pDpi->ScaleY(13) * nHeight / nDesign : nHeight, nHeight);
}

// --- The customise button. ---

CKTPRibbonBarControlQuickAccessPopup::CKTPRibbonBarControlQuickAccessPopup() {
  m_controlType = ktpControlPopup;
  m_dwFlags = ktpRibbonQuickAccessButtonFlags;
  m_bTemporary = TRUE;
}

CSize CKTPRibbonBarControlQuickAccessPopup::GetSize(CDC*) { return KTPRibbonQuickAccessButtonSize(GetParent()); }

void CKTPRibbonBarControlQuickAccessPopup::Draw(CDC* pDC) {
  CKTPRibbonBar* pRibbon = QuickAccessRibbonOf(GetParent());
  CKTPRibbonPaintManager* pPainter = pRibbon ? pRibbon->GetRibbonPaintManager() : nullptr;
  if (!pPainter || !pPainter->DrawQuickAccessCustomizeButton(pDC, this)) CKTPControlPopup::Draw(pDC);
}

BOOL CKTPRibbonBarControlQuickAccessPopup::OnSetPopup(BOOL bPopup) {
  if (bPopup) {
    CKTPRibbonBar* pRibbon = QuickAccessRibbonOf(GetParent());
    if (!pRibbon || !QuickAccessOpenPopup(this, pRibbon->CreateContextMenu(this))) return FALSE;
  }
  return CKTPControlPopup::OnSetPopup(bPopup);
}

CKTPControl* CKTPRibbonBarControlQuickAccessPopup::Clone(BOOL bRecursive) {
  auto* pClone = new CKTPRibbonBarControlQuickAccessPopup();
  pClone->Copy(this, bRecursive);
  return pClone;
}

// --- The more button. ---

CSize CKTPRibbonBar::CControlQuickAccessMorePopup::GetSize(CDC*) {
  return KTPRibbonQuickAccessButtonSize(GetParent());
}

void CKTPRibbonBar::CControlQuickAccessMorePopup::Draw(CDC* pDC) {
  CKTPRibbonBar* pRibbon = QuickAccessRibbonOf(GetParent());
  CKTPRibbonPaintManager* pPainter = pRibbon ? pRibbon->GetRibbonPaintManager() : nullptr;
  if (!pPainter || !pPainter->DrawQuickAccessMoreButton(pDC, this)) CKTPControlPopup::Draw(pDC);
}

BOOL CKTPRibbonBar::CControlQuickAccessMorePopup::OnSetPopup(BOOL bPopup) {
  if (bPopup) {
    CKTPRibbonBar* pRibbon = QuickAccessRibbonOf(GetParent());
    if (!pRibbon || !QuickAccessOpenPopup(this, pRibbon->CreateMoreQuickAccessPopup())) return FALSE;
  }
  return CKTPControlPopup::OnSetPopup(bPopup);
}

// --- The command list's check items. ---

CKTPRibbonBar::CControlQuickAccessCommand::CControlQuickAccessCommand(CKTPRibbonQuickAccessControls* pQuickAccess,
                                                                      CKTPControl* pSource, CKTPControl* pTarget)
    : m_pQuickAccess(pQuickAccess), m_pSource(pSource), m_pTarget(pTarget) {
  if (m_pQuickAccess) m_pQuickAccess->InternalAddRef();
  if (m_pSource) m_pSource->InternalAddRef();
  if (m_pTarget) m_pTarget->InternalAddRef();
  m_bTemporary = TRUE;
  if (pSource) SetCaption(pSource->GetCaption());
  SetChecked(pTarget ? 1 : 0);
}

CKTPRibbonBar::CControlQuickAccessCommand::~CControlQuickAccessCommand() {
  if (m_pTarget) m_pTarget->InternalRelease();
  if (m_pSource) m_pSource->InternalRelease();
  if (m_pQuickAccess) m_pQuickAccess->InternalRelease();
}

// Running the item is first what running any item is (its menu closes, the
// use is counted, a tracked menu answers with it); then it changes the
// toolbar.
void CKTPRibbonBar::CControlQuickAccessCommand::OnExecute() {
  CKTPCmdTargetHold hold(this);
  CKTPControlButton::OnExecute();
  if (!m_pQuickAccess || !m_pSource) return;
  if (m_pTarget) {
    for (int i = 0; i < m_pQuickAccess->GetCount(); ++i) {
      if (m_pQuickAccess->GetAt(i) != m_pTarget) continue;
      m_pQuickAccess->Remove(m_pTarget);
      break;
    }
  } else if (CKTPControl* pClone = m_pQuickAccess->AddClone(m_pSource, -1, TRUE)) {
    pClone->SetFlags(pClone->GetFlags() & ~kQuickAccessNotCustomizable);
  }
  if (CKTPCommandBar* pBar = m_pQuickAccess->GetParent()) pBar->OnRecalcLayout();
}

// --- Which controls the toolbar takes. ---

BOOL CKTPRibbonBar::IsQuickAccessControl(const CKTPControl* pControl) const {
  if (!pControl) return FALSE;
  if (pControl == m_pControlCustomizeQuickAccess || pControl == m_pControlQuickAccessMore) return TRUE;
  if (pControl->GetRibbonGroup()) return FALSE;
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i)
    if (m_pQuickAccessControls->GetAt(i) == pControl) return TRUE;
  return FALSE;
}

BOOL CKTPRibbonBar::IsAllowQuickAccessControl(CKTPControl* pControl) {
  if (!pControl) return FALSE;
  if (!m_bAllowQuickAccessDuplicates && m_pQuickAccessControls->FindDuplicate(pControl)) return FALSE;
  if (pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonGroupControlPopup)) ||
      pControl->IsKindOf(RUNTIME_CLASS(CKTPRibbonGroupOption)))
    return pControl->GetID() > 0;
  return !(pControl->GetFlags() & kQuickAccessNotCustomizable);
}

// --- The menus. ---

CKTPPopupBar* CKTPRibbonBar::CreateContextMenu(CKTPControl* pControl) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = GetSite();
  const auto notifySite = [&](CKTPPopupBar* pPopup) {
    if (pSite && pSite->GetSafeHwnd())
      pSite->SendMessage(KTP_WM_RIBBONCONTEXTMENU, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(pPopup));
    return pPopup;
  };
  if (!m_bShowQuickAccess) {
    // The bars' own menu: the list of bars the user may show or hide.
    CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pCommandBars);
    if (!pPopup) return nullptr;
    pPopup->GetControls()->Add(new CKTPControlToolbars, 0);
    return notifySite(pPopup);
  }
  if (!pControl) return nullptr;
  // A gallery drawn in a popup stands for the control that opened it.
  if (pControl->GetType() == ktpControlGallery && !pControl->GetCommandBar()) {
    if (auto* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pControl->GetParent())) {
      if (CKTPControlPopup* pOpener = pPopupBar->GetControlPopup()) pControl = pOpener;
    }
  }

  const BOOL bCustomizeMenu = IsCustomizeButton(pControl);
  CMenu menu;
  if (!KTPResourceManager()->LoadMenu(&menu, bCustomizeMenu ? ktpRibbonIdMenuCustomize : ktpRibbonIdMenuContext))
    return nullptr;
  CMenu* pSubMenu = menu.GetSubMenu(0);
  if (!pSubMenu) return nullptr;
  CKTPPopupBar* pPopup = CKTPPopupBar::CreatePopupBar(pCommandBars);
  if (!pPopup) return nullptr;
  // The menu's items act on this ribbon: they send here, not to the frame
  // that owns the popup's window. What is not the ribbon's goes on to the
  // frame (OnControlNotify, OnCmdMsg).
  pPopup->SetNotifyWindow(this);
  pPopup->LoadMenu(pSubMenu);
  {
    CKTPControls* pItems = pPopup->GetControls();
    const int nAt = bCustomizeMenu ? 0 : 2;
    CKTPControl* pList = pItems->Add(new CKTPControlToolbars, 0, nullptr, nAt < pItems->GetCount() ? nAt : -1);
    if (pList) pList->SetBeginGroup(TRUE);
  }

  // The control the items act on, held until the next menu.
  if (m_pContextMenuTarget != pControl) {
    if (pControl) pControl->InternalAddRef();
    if (m_pContextMenuTarget) m_pContextMenuTarget->InternalRelease();
    m_pContextMenuTarget = pControl;
  }

  FitContextMenuToControl(pPopup, pControl, pCommandBars);
  return notifySite(pPopup);
}

void CKTPRibbonBar::FitContextMenuToControl(CKTPPopupBar* pPopup, CKTPControl* pControl,
                                            CKTPCommandBars* pCommandBars) {
  const BOOL bQuickAccess = IsQuickAccessControl(pControl);
  const BOOL bAllowed = IsAllowQuickAccessControl(pControl);
  const BOOL bNoOffer = ((pControl->GetFlags() & kQuickAccessNotCustomizable) && !bAllowed) || pControl->IsTemporary();
  const BOOL bCustomize = m_bAllowQuickAccessCustomization;
  CKTPControls* pItems = pPopup->GetControls();
  for (int i = pItems->GetCount() - 1; i >= 0; --i) {
    CKTPControl* pItem = pItems->GetAt(i);
    switch (pItem->GetID()) {
      case 9616: pItem->SetID(ktpRibbonIdCustomizeCommands); break;
      case 9617: pItem->SetID(ktpRibbonIdQuickAccessBelow); break;
      case 9618: pItem->SetID(ktpRibbonIdQuickAccessCustomize); break;
      default: break;
    }
    BOOL bHandled = TRUE;
    switch (pItem->GetID()) {
      case ktpRibbonIdRemoveFromQuickAccess:
        pItem->SetVisible(bQuickAccess && !bNoOffer && bCustomize);
        pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
        break;
      case ktpRibbonIdAddToQuickAccess:
        pItem->SetVisible(!bQuickAccess && !bNoOffer && bCustomize);
        pItem->SetEnabled(bAllowed);
        pItem->SetTag(reinterpret_cast<DWORD_PTR>(pControl));
        break;
      case ktpRibbonIdCustomizeCommands:
        if (!bCustomize) {
          if (pCommandBars && pCommandBars->IsCustomizable()) {
            CString strCaption;
            if (KTPResourceManager()->LoadString(&strCaption, ktpRibbonIdStringCustomizeBars))
              pItem->SetCaption(strCaption);
          } else {
            pItem->SetVisible(FALSE);
          }
        }
        break;
      case ktpRibbonIdQuickAccessBelow:
        pItem->SetVisible(m_bShowQuickAccess && !m_bShowQuickAccessBelow);
        break;
      case ktpRibbonIdQuickAccessAbove:
      case ktpRibbonIdQuickAccessCustomize:
        pItem->SetVisible(m_bShowQuickAccess && m_bShowQuickAccessBelow);
        break;
      case ktpRibbonIdMinimize:
        pItem->SetVisible(m_bAllowMinimize);
        pItem->SetChecked(m_bMinimized ? 1 : 0);
        pItem->SetEnabled(GetTabCount() > 0);
        break;
      case ktpRibbonIdCommandList:
        // The command list's check items take the placeholder's place.
        pItem->SetVisible(FALSE);
        if (CKTPControls* pList = bCustomize ? m_pQuickAccessControls->GetCommandList() : nullptr) {
          for (int j = pList->GetCount() - 1; j >= 0; --j) {
            CKTPControl* pSource = pList->GetAt(j);
            auto* pCommand = new CControlQuickAccessCommand(m_pQuickAccessControls, pSource,
                                                            m_pQuickAccessControls->FindDuplicate(pSource));
            pItems->InsertAt(pCommand, i + 1);
            pCommand->SetFlags(pCommand->GetFlags() | kQuickAccessHandledItem);
          }
        }
        break;
      case ktpRibbonIdCommandListTitle:
        pItem->SetType(kQuickAccessLabelType);
        pItem->SetFlags(pItem->GetFlags() | ktpFlagSkipFocus);
        pItem->SetItemDefault(TRUE);
        pItem->SetVisible(bCustomize && m_pQuickAccessControls->GetCommandList() &&
                          m_pQuickAccessControls->GetCommandList()->GetCount() > 0);
        break;
      default:
        bHandled = FALSE;
        break;
    }
    if (bHandled) pItem->SetFlags(pItem->GetFlags() | kQuickAccessHandledItem);
  }
}

void CKTPRibbonBar::ShowContextMenu(CPoint point, CKTPControl* pControl) {
  if (!pControl) return;
  CKTPCommandBar* pBar = pControl->GetParent();
  if (!pBar || !pBar->GetSafeHwnd()) return;
  CBarHold hold(this);
  CKTPCmdTargetHold holdControl(pControl);
  CPoint ptScreen = point;
  pBar->ClientToScreen(&ptScreen);
  CKTPPopupBar* pPopup = CreateContextMenu(pControl);
  if (!pPopup) return;
  CWnd* pOwner = m_bShowQuickAccess ? static_cast<CWnd*>(this) : pBar->GetOwnerSite();
  if (pPopup->GetControls()->GetVisibleCount() > 0) {
    CKTPMouseManager* pMouse = KTPMouseManager();
    const BOOL bLocked = pMouse->GetMouseLockCount(pBar) > 0;
    if (bLocked) pMouse->LockMouseMove(FALSE);
    // The owner hears the items: the ribbon for its own menu.
    CKTPCommandBars::TrackPopupMenu(pPopup, TPM_RIGHTBUTTON | (pBar != this ? 1u : 0u), ptScreen.x, ptScreen.y,
                                    pOwner, nullptr, pOwner);
    if (bLocked) pMouse->LockMouseMove(TRUE);
  }
  pPopup->InternalRelease();
}

void CKTPRibbonBar::ShowPopupBarContextMenu(CKTPCommandBar* pBar, CPoint point) {
  if (!m_bShowQuickAccess || !pBar) return;
  auto* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pBar);
  if (pPopupBar && (IsCustomizeButton(pPopupBar->GetControlPopup()) ||
                    pPopupBar->GetControlPopup() == m_pControlQuickAccessMore))
    return;
  pBar->SetPopuped(-1);
  CKTPControls* pControls = pBar->GetControls();
  if (CKTPControl* pControl = pControls ? pControls->HitTest(point) : nullptr) {
    ShowContextMenu(point, pControl);
    return;
  }
  for (int i = 0; pControls && i < pControls->GetCount(); ++i) {
    CKTPRibbonGroup* pGroup = pControls->GetAt(i)->GetRibbonGroup();
    if (!pGroup) continue;
    const CRect rcGroup = pGroup->GetRect();
    if (rcGroup.PtInRect(point) && point.y >= rcGroup.bottom - GetGroupCaptionHeight()) {
      ShowContextMenu(point, pGroup->GetControlGroupPopup());
      return;
    }
  }
}

void CKTPRibbonBar::OnPopupRButtonUp(CKTPCommandBar* pCommandBar, CPoint point) {
  ShowPopupBarContextMenu(pCommandBar, point);
}

BOOL CKTPRibbonBar::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CKTPMenuBar::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Only an item's state asked by one of the ribbon's menus (its update,
  // and whether anything handles its command) is passed on; a command the
  // ribbon does not handle reaches the frame through OnControlNotify.
  const BOOL bAsks = nCode == CN_UPDATE_COMMAND_UI || (nCode == CN_COMMAND && pHandlerInfo);
  if (!bAsks || !pExtra) return FALSE;
  auto* pCmdUI = dynamic_cast<CCommandBarCmdUI*>(static_cast<CCmdUI*>(pExtra));
  CKTPCommandBar* pMenu = pCmdUI && pCmdUI->m_pControl ? pCmdUI->m_pControl->GetParent() : nullptr;
  if (!pMenu || pMenu == this || pMenu->GetOwnerSite() != this) return FALSE;
  CWnd* pSite = GetOwnerSite();
  return pSite && pSite->GetSafeHwnd() && pSite->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CKTPRibbonBar::OnControlNotify(WPARAM wParam, LPARAM lParam) {
  auto* pNM = reinterpret_cast<NMKTPCONTROL*>(lParam);
  CKTPControl* pItem = pNM ? pNM->pControl : nullptr;
  const int nId = static_cast<int>(wParam);
  CBarHold hold(this);
  CKTPCommandBars* pCommandBars = GetCommandBars();
  CWnd* pSite = pCommandBars ? pCommandBars->GetSite() : GetSite();
  // Only a click runs a command. What else a program's control in these
  // menus tells (a gallery's selection and preview while the pointer moves
  // over it, a field's text changing, an edit's spin step, which it reports
  // with the code of a command) reaches the program as it would from any
  // other popup, and the menu stays open.
  if (!pNM || pNM->hdr.code != KTP_CONTROL_EXECUTE || (pItem && !pItem->IsRunningCommand())) {
    if (!pItem || !pSite || !pSite->GetSafeHwnd()) return 0;
    CKTPCmdTargetHold holdItem(pItem);
    return pItem->NotifySiteWindow(pSite, pNM->hdr.code, pNM);
  }
  // Only the control this bar's last menu was built for is acted on.
  CKTPControl* pTarget =
      pItem && m_pContextMenuTarget && pItem->GetTag() == reinterpret_cast<DWORD_PTR>(m_pContextMenuTarget)
          ? m_pContextMenuTarget
          : nullptr;
  CKTPCmdTargetHold holdTarget(pTarget);
  switch (nId) {
    case ktpRibbonIdAddToQuickAccess: {
      if (pCommandBars) pCommandBars->ClosePopups();
      if (!pTarget || IsQuickAccessControl(pTarget) || !IsAllowQuickAccessControl(pTarget)) return 1;
      LockRedraw();
      CKTPControl* pClone = m_pQuickAccessControls->AddClone(pTarget, -1, TRUE);
      if (pClone) {
        pClone->SetBeginGroup(FALSE);
        pClone->SetHideFlags(0);
        pClone->SetFlags(pClone->GetFlags() & ~kQuickAccessNotCustomizable);
        const int nType = pClone->GetType();
        pClone->SetStyle(nType == ktpControlPopup || nType == ktpControlGallery ? ktpButtonIcon : ktpButtonAutomatic);
        if (m_nQuickAccessEmptyIconId != -1 &&
            ((nType >= ktpControlButton && nType <= ktpControlSplitButtonPopup) || nType == ktpControlGallery) &&
            !pClone->GetImage(16))
          pClone->m_nIconId = m_nQuickAccessEmptyIconId;
      }
      UnlockRedraw();
      OnRecalcLayout();
      return 1;
    }
    case ktpRibbonIdRemoveFromQuickAccess:
      if (pTarget && IsQuickAccessControl(pTarget) && pTarget != m_pControlCustomizeQuickAccess &&
          pTarget != m_pControlQuickAccessMore)
        m_pQuickAccessControls->Remove(pTarget);
      OnRecalcLayout();
      return 1;
    case ktpRibbonIdCustomizeCommands: {
      if (pCommandBars) pCommandBars->ClosePopups();
      CWnd* pOwner = GetOwnerSite();
      if (pOwner && pOwner->GetSafeHwnd() && pOwner->SendMessage(KTP_WM_CONTROLNOTIFY, wParam, lParam) == 0)
        pOwner->SendMessage(WM_COMMAND, ktpRibbonIdCustomizeCommands, 0);
      return 1;
    }
    case ktpRibbonIdMinimize:
      SetRibbonMinimized(!m_bMinimized);
      return 1;
    default:
      break;
  }
  // The ribbon's own commands (where the quick-access toolbar goes) come
  // back here as the WM_COMMAND the item sends when nobody claims this
  // notification. Any other item is the program's, whatever its id, even
  // one in the toolkit's range (9000 to 10000): its update was the
  // program's (OnCmdMsg asks the ribbon's own map first, then the frame),
  // so the click is too, as it would be anywhere else in the bars.
  AFX_CMDHANDLERINFO ownHandler{};
  if (CKTPMenuBar::OnCmdMsg(static_cast<UINT>(nId), CN_COMMAND, nullptr, &ownHandler)) return 0;
  if (pItem && pItem->GetParent())
    if (CKTPCommandBar* pRoot = pItem->GetParent()->GetRootParent()) pRoot->SetTrackingMode(FALSE);
  if (!pSite || !pSite->GetSafeHwnd()) return 1;
  // The program hears it as from any other popup: the notification, its
  // routed form (an ON_NOTIFY handler), then the command.
  if (pItem) {
    CKTPCmdTargetHold holdItem(pItem);
    pItem->Execute(pSite);
  } else if (pSite->SendMessage(KTP_WM_CONTROLNOTIFY, wParam, lParam) == 0) {
    pSite->SendMessage(WM_COMMAND, wParam, 0);
  }
  return 1;
}

void CKTPRibbonBar::OnQuickAccessPosition(UINT nId) {
  CBarHold hold(this);
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->ClosePopups();
  m_bShowQuickAccessBelow = nId == static_cast<UINT>(ktpRibbonIdQuickAccessBelow);
  OnRecalcLayout();
  CKTPCommandBarsFrameHook* pHook = GetFrameHook();
  if (!pHook) return;
  if (GetSafeHwnd()) UpdateWindow();
  CWnd* pSite = GetSite();
  if (!pSite || !pSite->GetSafeHwnd()) return;
  if (IsDwmEnabled()) {
    CRect rcWindow;
    pSite->GetWindowRect(&rcWindow);
    pHook->UpdateFrameRegion(rcWindow.Width(), rcWindow.Height(), TRUE);
  } else {
    pSite->SendMessage(WM_NCPAINT, 0, 0);
  }
}

// The ribbon's own popup: the ribbon's icon and button sizes, framed by the
// look's ribbon painter.
CKTPPopupBar* CKTPRibbonBar::CreateMoreQuickAccessPopup() {
  auto* pPopup = new CKTPRibbonBarMorePopupToolBar(this);
  pPopup->SetCommandBars(GetCommandBars());
  CKTPControls* pItems = pPopup->GetControls();
  for (int i = 0; i < m_pQuickAccessControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pQuickAccessControls->GetAt(i);
    if (!(pControl->GetHideFlags() & ktpHideWrap)) continue;
    if (CKTPControl* pClone = pItems->AddClone(pControl, -1, TRUE))
      pClone->SetHideFlags(pClone->GetHideFlags() & ~DWORD(ktpHideWrap));
  }
  if (m_pControlCustomizeQuickAccess) {
    if (CKTPControl* pClone = pItems->AddClone(m_pControlCustomizeQuickAccess, -1, TRUE))
      pClone->SetHideFlags(pClone->GetHideFlags() & ~DWORD(ktpHideWrap));
  }
  pPopup->m_nMRUWidth = KTPDpiHelper()->ScaleX(300);
  return pPopup;
}
