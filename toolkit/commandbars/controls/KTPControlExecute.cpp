// CKTPControl: executing the command and notifying the site.
//
// An executed control first tells its site with the toolkit notification
// (0x2862), then routes the notification through the site's command
// routing, and finally sends WM_COMMAND with its id; the first answer that
// claims the command ends the chain.
#include "platform/wnd/CmdUI.h"
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/common/system/KTPSoundManager.h"

void CKTPControl::CloseMenus(CKTPCommandBar* pRoot, CKTPCommandBars* pCommandBars) {
  if (pRoot && pRoot->m_bCloseable) {
    pRoot->OnTrackLost();
  } else if (pCommandBars) {
    pCommandBars->ClosePopups();
  } else if (CKTPMouseManager* pMouseManager = KTPMouseManager()) {
    pMouseManager->SendTrackLost();
  }
}

void CKTPControl::OnExecute() {
  CKTPCommandBar* pParent = m_pParent;
  if (pParent == nullptr) return;
  KTPSoundManager()->PlaySystemSound(CKTPSoundManager::soundMenuCommand);
  m_bPressed = pParent->GetPosition() == ktpBarPopup ? 0 : 2;

  CKTPCommandBar* pRoot = pParent->GetRootParent();
  CWnd* pSite = pParent->GetOwnerSite();
  CKTPCommandBars* pCommandBars = pParent->GetCommandBars();
  // The owner counts the use of the command, and of the popup control that
  // opened the popup bar it sits in (personalised menus).
  if (pCommandBars) {
    if (m_nId != 0) pCommandBars->RecordControlUse(m_nId);
    if (CKTPPopupBar* pPopupBar = DYNAMIC_DOWNCAST(CKTPPopupBar, pParent)) {
      CKTPControl* pOpener = pPopupBar->GetControlPopup();
      if (pOpener && pOpener->m_nId >= 0) pCommandBars->RecordControlUse(pOpener->m_nId);
    }
  }

  if (pRoot && pRoot->GetReturnCmd()) {
    int* pReturnCmd = pRoot->GetReturnCmd();
    CloseMenus(pRoot, pCommandBars);
    *pReturnCmd = m_nId;
    return;
  }

  // Closing the menus or the command itself may release the control.
  InternalAddRef();
  if (m_bCloseSubMenuOnClick) CloseMenus(pRoot, pCommandBars);
  if (m_nId != 0) {
    Execute(pSite);
    if ((!m_bCloseSubMenuOnClick || m_bPressed) && m_pParent) {
      m_bPressed = 0;
      m_pParent->OnIdleUpdateCmdUI(0, 0);
      RedrawParent(TRUE);
    }
  }
  InternalRelease();
}

void CKTPControl::Execute(CWnd* pSite) {
  CWnd* pTarget = pSite ? pSite : (m_pParent ? m_pParent->GetOwnerSite() : nullptr);
  if (pTarget == nullptr || pTarget->GetSafeHwnd() == nullptr) return;
  HWND hTarget = pTarget->GetSafeHwnd();
  CKTPCmdTargetHold hold(this);
  CRunningCommand running(this);
  int nId = m_nId;

  NMKTPCONTROL nm = {};
  nm.hdr.hwndFrom = nullptr;
  nm.hdr.idFrom = static_cast<UINT_PTR>(nId);
  nm.hdr.code = KTP_CONTROL_EXECUTE;
  nm.pControl = this;
  if (::SendMessageW(hTarget, KTP_WM_CONTROLNOTIFY, static_cast<WPARAM>(nId), reinterpret_cast<LPARAM>(&nm)) != 0) {
    return;
  }
  // The site may have gone with the notification: ask the handle map again.
  if (m_pParent) {
    CWnd* pRouted = CWnd::FromHandlePermanent(hTarget);
    if (pRouted) {
      LRESULT lResult = 0;
      AFX_NOTIFY notify = {&lResult, &nm.hdr};
      if (pRouted->OnCmdMsg(static_cast<UINT>(nId), MAKELONG(KTP_CONTROL_EXECUTE, WM_NOTIFY), &notify, nullptr) &&
          lResult != 0) {
        return;
      }
    }
  }
  if (::IsWindow(hTarget)) ::SendMessageW(hTarget, WM_COMMAND, static_cast<WPARAM>(nId), 0);
}

LRESULT CKTPControl::NotifySite(UINT code) {
  NMKTPCONTROL nm = {};
  return NotifySiteWindow(nullptr, code, &nm);
}

LRESULT CKTPControl::NotifySiteEx(UINT code, NMKTPCONTROL* pNM) { return NotifySiteWindow(nullptr, code, pNM); }

LRESULT CKTPControl::NotifySiteWindow(CWnd* pSite, UINT code, NMKTPCONTROL* pNM) {
  if (m_pParent == nullptr || pNM == nullptr) return 0;
  CWnd* pTarget = pSite ? pSite : m_pParent->GetOwnerSite();
  if (pTarget == nullptr || pTarget->GetSafeHwnd() == nullptr) return 0;
  HWND hTarget = pTarget->GetSafeHwnd();
  pNM->hdr.hwndFrom = nullptr;
  pNM->hdr.idFrom = static_cast<UINT_PTR>(m_nId);
  pNM->hdr.code = code;
  pNM->pControl = this;
  LRESULT lResult =
      ::SendMessageW(hTarget, KTP_WM_CONTROLNOTIFY, static_cast<WPARAM>(m_nId), reinterpret_cast<LPARAM>(pNM));
  if (lResult != 0 || m_pParent == nullptr) return lResult;
  CWnd* pRouted = CWnd::FromHandlePermanent(hTarget);
  if (pRouted == nullptr) return 0;
  lResult = 0;
  AFX_NOTIFY notify = {&lResult, &pNM->hdr};
  if (!pRouted->OnCmdMsg(static_cast<UINT>(m_nId), MAKELONG(code & 0xFFFF, WM_NOTIFY), &notify, nullptr)) return 0;
  return lResult;
}
