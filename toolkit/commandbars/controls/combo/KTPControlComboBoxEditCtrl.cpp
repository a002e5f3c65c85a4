// The combo box's edit field: focus, typed changes, the mouse handed on to
// the bar, and the list closed when another popup takes over.
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"

// Turns the messages of the edit window into calls on its combo, m_pOwner, and passes mouse moves,
// and in customize mode right clicks, to the parent bar in the bar's own coordinates. Focus
// changes and typed text run the combo's code, which can destroy this window, so OnSetFocus,
// OnRButtonDown and OnChange test the handle again before they go on. The text is shared through
// the combo's m_strCachedText and m_bCacheDirty: a change marks the cache stale, and destruction
// fills it from the window.
IMPLEMENT_DYNAMIC(CKTPControlComboBoxEditCtrl, CKTPCommandBarEditCtrl)

BEGIN_MESSAGE_MAP(CKTPControlComboBoxEditCtrl, CKTPCommandBarEditCtrl)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
  ON_WM_ENABLE()
  ON_MESSAGE(WM_CONTEXTMENU, &CKTPControlComboBoxEditCtrl::OnContextMenuMessage)
  ON_MESSAGE(KTP_WM_ISBARCHILD, &CKTPControlComboBoxEditCtrl::OnIsBarChild)
  ON_MESSAGE(KTP_WM_COMBO_SUGGESTSHOWN, &CKTPControlComboBoxEditCtrl::OnSuggestShown)
  ON_CONTROL_REFLECT(EN_CHANGE, &CKTPControlComboBoxEditCtrl::OnChange)
END_MESSAGE_MAP()

namespace {

// The list of the combo closes (nothing when it is not open).
void CloseList(CKTPControlComboBox* pCombo) {
  if (!pCombo || !pCombo->GetPopuped()) return;
  if (CKTPCommandBar* pParent = pCombo->GetParent()) pParent->SetPopuped(-1);
}

}  // namespace

void CKTPControlComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd) {
  Default();
  if (!m_pOwner || m_pOwner->IsCustomizeMode()) return;
  m_pOwner->OnEditSetFocus(pOldWnd);
  // The combo's focus handling notifies the site, whose handler may have destroyed this window;
  // the messages below need it.
  if (!GetSafeHwnd()) return;
  // The whole text is selected once the click that brought the focus is
  // processed, so that typing replaces it.
  SetSel(0, 0);
  SendMessage(EM_SCROLLCARET, 0, 0);
  ::PostMessageW(m_hWnd, EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void CKTPControlComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd) {
  CKTPCommandBarEditCtrl::OnKillFocus(pNewWnd);
  if (m_pOwner) m_pOwner->OnEditKillFocus();
}

void CKTPControlComboBoxEditCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  CKTPCommandBar* pBar = m_pOwner ? m_pOwner->GetParent() : nullptr;
  if (!pBar || !pBar->GetSafeHwnd()) return;
  ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &point, 1);
  pBar->SendMessage(WM_MOUSEMOVE, nFlags, MAKELPARAM(point.x, point.y));
}

void CKTPControlComboBoxEditCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_pOwner && m_pOwner->IsCustomizeMode()) {
    if (m_pOwner->IsCustomizeMovable()) m_pOwner->OnClick(FALSE, point);
    return;
  }
  Default();
}

void CKTPControlComboBoxEditCtrl::OnRButtonDown(UINT nFlags, CPoint point) {
  CKTPCommandBar* pBar = m_pOwner ? m_pOwner->GetParent() : nullptr;
  if (m_pOwner && m_pOwner->IsCustomizeMode()) {
    if (pBar && pBar->GetSafeHwnd()) {
      ::MapWindowPoints(m_hWnd, pBar->GetSafeHwnd(), &point, 1);
      pBar->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
    }
    return;
  }
  CloseList(m_pOwner);
  // Closing the list can run handlers that take this window away, so the handle is tested before
  // the focus and the menu.
  if (!GetSafeHwnd()) return;
  if (m_pOwner) m_pOwner->SetFocused(TRUE);
  CPoint ptScreen = point;
  ::ClientToScreen(m_hWnd, &ptScreen);
  // The edit's own handling of the right button runs only when no context menu was shown.
  if (!ShowContextMenu(m_pOwner, ptScreen)) Default();
}

void CKTPControlComboBoxEditCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
  if (nChar == VK_RETURN && m_pOwner && ::GetFocus() == m_hWnd) {
    m_pOwner->OnExecute();
    return;
  }
  Default();
}

void CKTPControlComboBoxEditCtrl::OnDestroy() {
  // The text outlives the window: the next layout writes it back.
  if (m_pOwner) {
    m_pOwner->m_strCachedText = GetText();
    // The cache now equals the window's last text, so nothing is left to read from a window that
    // is going away.
    m_pOwner->m_bCacheDirty = FALSE;
  }
  Default();
}

void CKTPControlComboBoxEditCtrl::OnEnable(BOOL) { ::InvalidateRect(m_hWnd, nullptr, TRUE); }

// Answered without the default handling: the right button press has already offered the menu, and
// a second one would follow it.
LRESULT CKTPControlComboBoxEditCtrl::OnContextMenuMessage(WPARAM, LPARAM) { return 0; }

LRESULT CKTPControlComboBoxEditCtrl::OnIsBarChild(WPARAM, LPARAM) { return 1; }

LRESULT CKTPControlComboBoxEditCtrl::OnSuggestShown(WPARAM, LPARAM) {
  CloseList(m_pOwner);
  return 0;
}

void CKTPControlComboBoxEditCtrl::OnChange() {
  if (!m_pOwner) return;
  m_pOwner->m_bCacheDirty = TRUE;
  // Only typing counts as an edit by the user. Text written by the program, marked by
  // IsSettingText or m_bWritingText, just makes the cache stale and does not reach OnEditChanged.
  if (::GetFocus() == m_hWnd && !IsSettingText() && !m_pOwner->m_bWritingText) m_pOwner->OnEditChanged();
  if (!GetSafeHwnd()) return;
  SetMargins(0, 0);
  CHARFORMAT2W cf;
  m_pOwner->GetCharFormat(cf);
  CKTPPaintManager* pPaintManager = m_pOwner->GetPaintManager();
  ApplyCharFormat(cf, pPaintManager ? pPaintManager->GetEditBackgroundColor(m_pOwner) : ::GetSysColor(COLOR_WINDOW));
}
