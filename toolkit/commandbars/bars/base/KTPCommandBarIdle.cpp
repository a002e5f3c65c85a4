// The idle update: document-template hiding, control states from the
// application's update handlers, and the deferred redraw and re-layout.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"

namespace {

// Hidden by the flags that only the layout or a scroll position set: the
// control still exists for the user and its state must stay current.
constexpr DWORD kIdleSkipHideFlags = ktpHideGeneric | ktpHideScroll | ktpHideExpand;

// The hide flags a control gets from the active template: the assigned set
// shows it only for its templates, the excluded set (applied last) hides it
// for its templates.
DWORD DocTemplateHideFlags(const CKTPControl* pControl, int nTemplate) {
  DWORD dwFlags = pControl->GetHideFlags();
  int nValue = 0;
  if (!pControl->m_mapDocTemplatesAssigned.IsEmpty()) {
    if (pControl->m_mapDocTemplatesAssigned.Lookup(static_cast<UINT>(nTemplate), nValue))
      dwFlags &= ~static_cast<DWORD>(ktpHideDocTemplate);
    else
      dwFlags |= ktpHideDocTemplate;
  }
  if (!pControl->m_mapDocTemplatesExcluded.IsEmpty()) {
    if (pControl->m_mapDocTemplatesExcluded.Lookup(static_cast<UINT>(nTemplate), nValue))
      dwFlags |= ktpHideDocTemplate;
    else
      dwFlags &= ~static_cast<DWORD>(ktpHideDocTemplate);
  }
  return dwFlags;
}

// A customise entry without an id of its own takes its update over: the
// target is asked about the control the entry stands for. FALSE for any
// other control.
BOOL UpdateCustomizeEntry(CWnd* pTarget, CKTPControl* pControl) {
  if (pControl->GetID() != 0) return FALSE;
  auto* pEntry = DYNAMIC_DOWNCAST(CControlButtonCustomize, pControl);
  CKTPControl* pStandsFor = pEntry ? pEntry->GetControl() : nullptr;
  if (!pStandsFor) return FALSE;
  KTPCUSTOMIZEENTRYUPDATE record{pEntry, pStandsFor};
  pTarget->OnCmdMsg(static_cast<UINT>(pStandsFor->GetID()), KTP_CN_UPDATE_CUSTOMIZE_ENTRY, &record, nullptr);
  return TRUE;
}

}  // namespace

void CKTPCommandBar::CCommandBarCmdUI::Enable(BOOL bOn) {
  m_bEnableChanged = TRUE;
  if (!m_pControl) return;
  // With an action the action's own state decides what "enabled" shows.
  m_pControl->SetEnabled(bOn ? (m_pControl->GetAction() ? -1 : TRUE) : FALSE);
}

void CKTPCommandBar::CCommandBarCmdUI::SetCheck(int nCheck) {
  if (m_pControl) m_pControl->SetChecked(nCheck);
}

void CKTPCommandBar::CCommandBarCmdUI::SetText(LPCWSTR lpszText) {
  if (m_pControl) m_pControl->SetCaption(lpszText);
}

// Walking the child windows asks the system for each one (a server round
// trip under some hosts, several times the bar's own update): only a bar
// that ever hosted one does. Most bars learn it as it happens; a window made
// in the bar without notifying it (WS_EX_NOPARENTNOTIFY) or moved in by the
// program tells nobody, so a bar that has not learnt it asks once at its
// first update and then at most every kChildWindowCheckMs.
BOOL CKTPCommandBar::HostsWindowsNow() {
  if (m_bHostsWindows) return TRUE;
  const ULONGLONG nNow = ::GetTickCount64();
  if (m_nChildWindowCheck != 0 && nNow - m_nChildWindowCheck < kChildWindowCheckMs) return FALSE;
  m_nChildWindowCheck = nNow;
  m_bHostsWindows = ::GetWindow(m_hWnd, GW_CHILD) != nullptr;
  return m_bHostsWindows;
}

LRESULT CKTPCommandBar::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (!GetSafeHwnd() || !(::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE)) return 0;
  // A handler may release the bar's last other reference.
  CKTPCmdTargetHold holdBar(this);

  if (const int nTemplate = GetActiveDocTemplate()) {
    BOOL bChanged = FALSE;
    for (int i = 0; i < GetControlCount(); ++i) {
      CKTPControl* pControl = GetControl(i);
      if (!pControl || pControl->GetParent() != this) continue;
      const DWORD dwFlags = DocTemplateHideFlags(pControl, nTemplate);
      if (dwFlags != pControl->GetHideFlags()) {
        pControl->SetHideFlags(dwFlags);
        bChanged = TRUE;
      }
    }
    if (bChanged) m_dwIdleFlags |= KTP_IDLE_DELAYLAYOUT;
  }

  if (CWnd* pTarget = GetOwnerSite()) {
    CKTPCommandBars* pCommandBars = GetCommandBars();
    const BOOL bDisableIfNoHandler =
        pCommandBars ? pCommandBars->GetCommandBarsOptions()->bDisableCommandIfNoHandler : FALSE;
    const BOOL bNoUpdate = GetRootParent()->m_bNoUpdate;
    const BOOL bCustomize = pCommandBars && pCommandBars->IsCustomizeMode();
    // Whether the bar's own map answers the reflected update at all: the
    // question names no control, so it is asked once, and only a bar that
    // answers is asked again for each control.
    constexpr int kReflectedUpdate = static_cast<int>(MAKELONG(0xFFFF, WM_REFLECT_BASE + WM_COMMAND));
    AFX_CMDHANDLERINFO reflectHandler{};
    const BOOL bReflects = !bNoUpdate && OnCmdMsg(0, kReflectedUpdate, &m_cmdUI, &reflectHandler);

    for (int i = 0; i < GetControlCount(); ++i) {
      CKTPControl* pControl = GetControl(i);
      if (!pControl || !pControl->IsVisible(kIdleSkipHideFlags)) continue;
      CKTPCmdTargetHold holdControl(pControl);
      pControl->OnIdleUpdate();
      if (bNoUpdate || (pControl->GetFlags() & ktpFlagManualUpdate)) continue;

      m_cmdUI.m_pControl = pControl;
      m_cmdUI.m_nID = static_cast<UINT>(pControl->GetID());
      m_cmdUI.m_bEnableChanged = FALSE;
      m_cmdUI.m_bContinueRouting = FALSE;
      // The bar's own map first: a bar class may answer for its controls.
      const BOOL bHandled = (bReflects && OnCmdMsg(0, kReflectedUpdate, &m_cmdUI, nullptr)) ||
                            OnCmdMsg(m_cmdUI.m_nID, CN_UPDATE_COMMAND_UI, &m_cmdUI, nullptr);
      if (!bHandled) {
        if (bCustomize) {
          // Every command can be placed while customising, handled or not.
          if (pControl->m_bEnabled != -1) pControl->SetEnabled(pControl->GetAction() ? -1 : TRUE);
        } else if (!UpdateCustomizeEntry(pTarget, pControl)) {
          m_cmdUI.DoUpdate(pTarget, bDisableIfNoHandler);
        }
      }
      m_cmdUI.m_pControl = nullptr;
    }
    if (HostsWindowsNow()) UpdateDialogControls(pTarget, bDisableIfNoHandler);
  }

  if (m_dwIdleFlags & KTP_IDLE_DELAYREDRAW) Redraw(nullptr, TRUE);
  if (m_dwIdleFlags & KTP_IDLE_DELAYLAYOUT) {
    OnRecalcLayout();
    m_dwIdleFlags &= ~KTP_IDLE_DELAYLAYOUT;
  }
  return 0;
}
