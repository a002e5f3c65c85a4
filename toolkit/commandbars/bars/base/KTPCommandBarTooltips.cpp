// The tooltip of the control under the mouse, with its shortcut, and the
// automatic shortcut texts of the bar's controls.
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"

#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/owner/KTPShortcutManager.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {
// A control flag: its tooltip shows in a popup bar even when the owner's
// options keep tooltips out of popups (galleries set it).
constexpr DWORD kFlagPopupToolTip = 0x40;

// A tool record of the extended form that names this bar's window carries
// the control the tip is for.
void StoreToolControl(TOOLINFOW* pTI, CKTPControl* pControl, HWND hWnd) {
  if (!pTI || pTI->cbSize != KTP_TOOLINFO_V2_SIZE || pTI->lParam == 0 || pTI->hwnd != hWnd) return;
  reinterpret_cast<KTPTOOLINFOEXTENDED*>(pTI->lParam)->pControl = pControl;
}
}  // namespace

CString KTPAppendShortcutToTooltip(const CString& strTooltip, const CString& strShortcut) {
  // A tooltip in markup is a document of its own: text appended after it
  // would fall outside its root element.
  if (strShortcut.IsEmpty() || strTooltip.IsEmpty() || strTooltip[0] == L'<') return strTooltip;
  return strTooltip + L" (" + strShortcut + L")";
}

BOOL CKTPCommandBar::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const BOOL bInput = (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || message == WM_MOUSELEAVE ||
                      (message >= WM_KEYFIRST && message <= WM_KEYLAST);
  if (bInput && GetSafeHwnd()) {
    CKTPCommandBars* pCommandBars = GetCommandBars();
    if (CKTPToolTipContext* pContext = pCommandBars ? pCommandBars->GetToolTipContext() : nullptr)
      pContext->FilterToolTipMessage(this, message, wParam, lParam);
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

void CKTPCommandBar::CancelBarToolTips() {
  CWnd::CancelToolTips(FALSE);
  if (CKTPCommandBars* pCommandBars = GetCommandBars()) pCommandBars->CancelToolTips();
}

INT_PTR CKTPCommandBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const {
  // No tip over a bar the keyboard drives, while a popup of it is open or
  // while the mouse belongs to something else.
  if (m_bTracking == 2 && m_barPosition != ktpBarPopup) return -1;
  if (m_nPopuped != -1) return -1;
  const CKTPMouseManager* pMouseManager = KTPMouseManager();
  if (pMouseManager->GetCaptureCount() > 0 || pMouseManager->IsMouseLocked(this)) return -1;
  CKTPCommandBars* pCommandBars = GetCommandBars();
  const CKTPCommandBarsOptions* pOptions = pCommandBars ? pCommandBars->GetCommandBarsOptions() : nullptr;
  if (pOptions && !pOptions->bShowToolTips) return -1;

  CKTPControl* pControl = m_pControls ? m_pControls->HitTest(point) : nullptr;
  if (!pControl) return -1;
  if (m_barType == ktpBarTypePopup && !(pOptions && pOptions->bToolTipsInPopups) &&
      !(pControl->GetFlags() & kFlagPopupToolTip))
    return -1;

  const INT_PTR nOwnHit = pControl->OnToolHitTest(point, pTI);
  if (nOwnHit != -1) {
    StoreToolControl(pTI, pControl, m_hWnd);
    return nOwnHit;
  }

  const INT_PTR nHit = pControl->GetIconId();
  CString strTip = pControl->GetTooltip();
  if (strTip.IsEmpty()) return -1;
  if (pOptions && pOptions->bShortcutsInToolTips) {
    CString strShortcut = pControl->GetShortcutText();
    if (strShortcut.IsEmpty()) pCommandBars->GetShortcutManager()->FindDefaultShortcut(pControl->GetID(), strShortcut);
    strTip = KTPAppendShortcutToTooltip(strTip, strShortcut);
  }
  CKTPToolTipContext::FillInToolInfo(pTI, m_hWnd, pControl->GetRect(), static_cast<UINT_PTR>(nHit), strTip, strTip,
                                     pControl->GetDescription(), GetImageManager());
  StoreToolControl(pTI, pControl, m_hWnd);
  return nHit == 0 ? -1 : nHit;
}

void CKTPCommandBar::UpdateShortcuts() {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  const CKTPCommandBarsOptions* pOptions = pCommandBars->GetCommandBarsOptions();
  if (!pOptions->bAutoShortcutTexts) return;
  const BOOL bContextChain = GetRootParent()->GetType() == ktpBarTypePopup;
  const CKTPShortcutManager* pShortcuts = pCommandBars->GetShortcutManager();
  for (int i = 0; i < m_pControls->GetCount(); ++i) {
    CKTPControl* pControl = m_pControls->GetAt(i);
    if (!pControl || !pControl->IsVisible()) continue;
    if (bContextChain && !pOptions->bAutoShortcutTextsInPopups) {
      pControl->m_strShortcutTextAuto.Empty();
      continue;
    }
    if (pControl->GetID() == 0) continue;
    CString strShortcut;
    // A command without a key keeps the text it had.
    if (pShortcuts->FindDefaultShortcut(pControl->GetID(), strShortcut)) pControl->m_strShortcutTextAuto = strShortcut;
  }
}
