// CKTPControlComboBox: the edit window's layout and visibility, focus,
// keys, clicks, the wheel, the list opening and closing, execution and
// selection, parent changes and removal.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxAutoCompleteWnd.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxEditCtrl.h"
#include "toolkit/commandbars/controls/combo/KTPControlComboBoxPopupBar.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

namespace {

// Runs the combo around three states: m_bFocused, the open list and m_bCommitted. Taking the focus
// or opening the list notes the selection in m_nSelectionAtFocus; OnExecute commits a choice,
// while closing or leaving without one can send CBN_SELENDCANCEL and put the old selection back.
// Window focus and m_bFocused drive each other, and the equality test in SetFocused ends the
// recursion. Keys enter through OnHookKeyDown, which offers them in turn to the combo, the
// suggestion window, the drop-down and the edit field. SetRect creates, re-creates and places the
// edit window.
constexpr int kAnswerNone = 0;
constexpr int kAnswerConsumed = 1;
constexpr int kAnswerPass = 2;
constexpr int kSelectedDropDownButton = 5;
// The shell auto-complete flag that lets its list take Tab.
constexpr int kShacfUseTab = 0x8;

BOOL IsKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// The keys the edit field itself must see while the bar tracks the keyboard.
BOOL IsEditingKey(UINT nChar) {
  if (IsKeyDown(VK_CONTROL) && (nChar == 'C' || nChar == 'V' || nChar == 'X' || nChar == 'Z')) return TRUE;
  // The range from VK_PRIOR to VK_DELETE takes in End, Home, the arrows and Insert. Page Up, Page
  // Down, Up and Down without Alt do not get this far in OnHookKeyDown, since the drop-down takes
  // them first.
  return nChar == VK_BACK || (nChar >= VK_PRIOR && nChar <= VK_DELETE);
}

}  // namespace

// --- The edit window. ---

void CKTPControlComboBox::SetRect(CRect rcControl) {
  if (!m_bDropDown) {
    CKTPControlPopup::SetRect(rcControl);
    return;
  }
  // Read before the window may be destroyed below, so that a re-created field gets the same text
  // back.
  const CString strText = GetEditText();
  if (!m_pEdit) SetDropDown(TRUE);
  if (!m_pEdit) {
    CKTPControlPopup::SetRect(rcControl);
    return;
  }
  CKTPCommandBar* pBar = GetParent();
  HWND hBar = pBar ? pBar->GetSafeHwnd() : nullptr;
  if (HWND hEdit = GetEditHwnd()) {
    const BOOL bRtl = (::GetWindowLongW(hEdit, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // A pending re-creation, a mirrored layout or a parent other than the present bar cannot be
    // mended in place: the window is destroyed here and made anew further down.
    if (m_bRecreatePending || bRtl || ::GetParent(hEdit) != hBar) {
      DeleteAutoComplete();
      m_pEdit->DestroyWindow();
      m_bRecreatePending = FALSE;
    }
  }
  // An unchanged rectangle needs no work, unless the edit window is missing or a relayout was
  // asked for.
  if (rcControl == m_rcControl && GetEditHwnd() && !m_bRelayoutPending) return;
  m_rcControl = rcControl;
  if (!hBar) return;

  if (!GetEditHwnd()) {
    // A new window knows nothing of the old one's state, so the disabled state, the shell's
    // auto-complete and the text limit are applied again after each creation.
    if (!m_pEdit->Create(m_dwEditStyle | WS_CHILD | ES_AUTOHSCROLL, pBar)) return;
    if (!GetEnabled()) m_pEdit->EnableWindow(FALSE);
    if (m_nShellAutoCompleteFlags != 0) SetupAutoComplete(m_nShellAutoCompleteFlags);
    if (m_nTextLimit > 0) m_pEdit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nTextLimit), 0);
  }
  CKTPPaintManager* pPaintManager = GetPaintManager();
  if (pPaintManager && pPaintManager->GetRegularFont())
    m_pEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*pPaintManager->GetRegularFont())),
                         FALSE);
  m_pEdit->SetMargins(0, 0);
  UpdateCharFormat();
  // While the user is in the field its text stays untouched, since writing it would disturb the
  // caret and the typing.
  if (!EditHasFocus()) SetEditText(strText);
  m_pEdit->SetComposited(HasDwmCompositedRect());

  CKTPDpi* pDpi = KTPDpiHelper();
  // The field gets what the label and the button leave. Where scaling keeps 3 and 4 as they are, a
  // control from (0,0) to (150,22) with a label of 40 and a button of 15 gives left 44, top 3,
  // right 132 and bottom 19.
  CRect rcText(rcControl.left + pDpi->ScaleX(4) + m_nLabelWidth, rcControl.top + pDpi->ScaleY(3),
               rcControl.right - pDpi->ScaleX(3) - m_nDropDownButtonWidth, rcControl.bottom - pDpi->ScaleY(3));
  if (pPaintManager && pPaintManager->GetBaseControlHeight() > 0) rcText.OffsetRect(0, 1);
  AdjustEditRect(rcText);
  m_pEdit->MoveWindow(rcText, TRUE);
  ShowEditWindow();
  m_bRelayoutPending = FALSE;
}

void CKTPControlComboBox::AdjustEditRect(CRect& rc) {
  if (m_nEditIconId <= 0) return;
  CKTPImageManager* pImages = GetImageManager();
  CKTPImageManagerIcon* pIcon = pImages ? pImages->GetImage(static_cast<UINT>(m_nEditIconId), 0) : nullptr;
  if (!pIcon) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Room for the icon and a gap: where scaling changes nothing, an icon 16 wide moves the left
  // edge by 18. Without an icon id or a loaded image the rectangle stays as it was.
  rc.left += pDpi->ScaleX(pIcon->GetWidth()) + pDpi->ScaleX(2);
}

void CKTPControlComboBox::ShowEditWindow() {
  HWND hEdit = GetEditHwnd();
  if (!hEdit) return;
  CKTPCommandBar* pBar = GetParent();
  // The edit is a window of its own and does not vanish with the control's drawing, so each change
  // of visibility has to be carried over to it here.
  const BOOL bShow = !(m_dwHideFlags & ktpHideGeneric) && pBar && IsVisible() && pBar->GetSafeHwnd();
  ::SetWindowPos(hEdit, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CKTPControlComboBox::SetHideFlags(DWORD dwFlags) {
  if (dwFlags == m_dwHideFlags) return;
  CKTPControlPopup::SetHideFlags(dwFlags);
  ShowEditWindow();
  DelayLayoutParent();
}

void CKTPControlComboBox::OnEnabledChanged() {
  if (HWND hEdit = GetEditHwnd()) ::EnableWindow(hEdit, GetEnabled() ? TRUE : FALSE);
  UpdateCharFormat();
}

void CKTPControlComboBox::SetParent(CKTPCommandBar* pParent) {
  if (pParent == m_pParent) return;
  CKTPControlPopup::SetParent(pParent);
  if (pParent) {
    // The list's window belongs to the new bar's site.
    CKTPControlComboBoxList* pList = GetListBar();
    CWnd* pSite = pParent->GetSite();
    if (pList && pList->GetSafeHwnd() && pSite && pSite->GetSafeHwnd())
      ::SetWindowLongPtrW(pList->GetSafeHwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pSite->GetSafeHwnd()));
  } else if (GetEditHwnd()) {
    // The auto-complete object is bound to this window's handle and may own the hook, so it goes
    // before the window.
    DeleteAutoComplete();
    m_pEdit->DestroyWindow();
  }
}

void CKTPControlComboBox::OnRemoved() {
  if (HWND hEdit = GetEditHwnd()) {
    ::ShowWindow(hEdit, SW_HIDE);
    if (m_dwHideFlags & ktpHideGeneric) {
      DeleteAutoComplete();
      m_pEdit->DestroyWindow();
    }
  }
  CKTPControlPopup::OnRemoved();
}

void CKTPControlComboBox::OnActionChanged(int nProperty) {
  CKTPControlPopup::OnActionChanged(nProperty);
  if (nProperty == ktpActionVisible) {
    ShowEditWindow();
  } else if (nProperty == ktpActionEditHint) {
    // The action's new hint shows in an empty field.
    ShowHintIfEmpty();
  }
}

void CKTPControlComboBox::OnActionChanging(int nProperty) {
  CKTPControlPopup::OnActionChanging(nProperty);
  // The old hint leaves the field before the action's hint changes.
  if (nProperty == ktpActionEditHint && IsHintShown()) SetEditTextQuiet(CString());
}

// --- Focus. ---

BOOL CKTPControlComboBox::IsListOpen() const {
  // Either the control's own flag or the bar's popup index naming this control counts as open,
  // which also covers the moments when only one of the two is set.
  if (m_bPopup) return TRUE;
  CKTPCommandBar* pBar = GetParent();
  return pBar && pBar->m_nPopuped != -1 && pBar->GetControl(pBar->m_nPopuped) == this;
}

void CKTPControlComboBox::SetFocused(BOOL bFocused) {
  bFocused = bFocused ? TRUE : FALSE;
  // Ends the recursion: ::SetFocus below sends the focus messages at once, and their handlers call
  // back here with the value already stored. It also keeps AddCapture and RemoveCapture in pairs.
  if (bFocused == m_bFocused) return;
  CKTPCmdTargetHold hold(this);
  m_bFocused = bFocused;
  CKTPCommandBar* pBar = GetParent();
  if (bFocused) {
    KTPMouseManager()->AddCapture();
    m_nSelectionAtFocus = GetCurSel();
    m_bCommitted = FALSE;
    if (HWND hEdit = GetEditHwnd(); hEdit && ::GetFocus() != hEdit) ::SetFocus(hEdit);
    if (pBar && pBar->GetSafeHwnd()) {
      if (!pBar->m_bTracking) pBar->SetTrackingMode(TRUE, FALSE, TRUE);
      if (pBar->GetSelectedIndex() != m_nIndex) pBar->SetSelected(m_nIndex, TRUE);
    }
    NotifySite(CBN_SETFOCUS);
  } else {
    KTPMouseManager()->RemoveCapture();
    // A combo without an edit field changes its selection as keys move it, so leaving uncommitted
    // takes that back. With item 2 selected at focus and item 3 reached by Down, item 2 is
    // selected again. While the list is open, closing it settles the matter in OnSetPopup.
    if (!m_bCommitted && !IsListOpen() && !m_pEdit) {
      SetCurSel(m_nSelectionAtFocus);
      NotifySite(CBN_SELENDCANCEL);
    }
    if (EditHasFocus()) {
      // The focus returns to the window noted in OnEditSetFocus, or to the bar's site when that
      // window is gone.
      HWND hCaret = pBar ? pBar->m_hwndCaret : nullptr;
      if (!hCaret || !::IsWindow(hCaret)) {
        CWnd* pSite = pBar ? pBar->GetSite() : nullptr;
        hCaret = pSite ? pSite->GetSafeHwnd() : nullptr;
      }
      ::SetFocus(hCaret);
    }
    NotifySite(CBN_KILLFOCUS);
  }
  RedrawParent();
}

void CKTPControlComboBox::OnEditSetFocus(CWnd* pOldWnd) {
  CKTPCmdTargetHold hold(this);
  if (IsHintShown()) SetEditTextQuiet(CString());
  // Escape writes this text back, so it is taken after the hint has left the field.
  m_strTextAtFocus = GetEditText();
  m_bSuppressAutoComplete = TRUE;
  SyncListSelection();
  CKTPCommandBar* pBar = GetParent();
  // Noted only while the bar has no window recorded, so that moving between fields of one bar
  // keeps the first window. The edit itself is not recorded, as the focus could then not leave it.
  if (pBar && !pBar->m_hwndCaret) {
    HWND hPrevious = pOldWnd ? pOldWnd->GetSafeHwnd() : nullptr;
    if (!hPrevious) {
      CWnd* pSite = pBar->GetSite();
      hPrevious = pSite ? pSite->GetSafeHwnd() : nullptr;
    }
    if (hPrevious != GetEditHwnd()) pBar->m_hwndCaret = hPrevious;
  }
  // Another control's popup on this bar closes; the combo's own list, which may have brought the
  // focus here, stays.
  if (pBar && !IsListOpen() && pBar->m_nPopuped != -1) pBar->SetPopuped(-1);
  SetFocused(TRUE);
  UpdateCharFormat();
  if (m_pAutoComplete) m_pAutoComplete->Enable(TRUE);
}

void CKTPControlComboBox::OnEditKillFocus() {
  CKTPCmdTargetHold hold(this);
  if (const CString strHint = GetEditHint(); GetEditText().IsEmpty() && !strHint.IsEmpty()) SetEditTextQuiet(strHint);
  SetFocused(FALSE);
  if (IsListOpen()) {
    if (CKTPCommandBar* pBar = GetParent()) pBar->SetPopuped(-1);
  }
  UpdateCharFormat();
  if (m_pAutoComplete) m_pAutoComplete->Enable(FALSE);
}

BOOL CKTPControlComboBox::OnSetSelected(int bSelected) {
  if (!CKTPControlPopup::OnSetSelected(bSelected)) return FALSE;
  if (!bSelected) {
    SetFocused(FALSE);
    CKTPCommandBar* pBar = GetParent();
    // On a popup bar the list stays open when the selection leaves the combo; on other bars it
    // closes.
    if (IsListOpen() && pBar && pBar->GetPosition() != ktpBarPopup) pBar->SetPopuped(-1);
  }
  UpdateCharFormat();
  return TRUE;
}

// --- The list. ---

void CKTPControlComboBox::ToggleList() {
  CKTPCommandBar* pBar = GetParent();
  if (!pBar) return;
  CKTPCmdTargetHold hold(pBar);
  if (IsListOpen())
    pBar->SetPopuped(-1);
  else
    pBar->SetPopuped(m_nIndex, TRUE);
}

BOOL CKTPControlComboBox::OnSetPopup(BOOL bPopup) {
  CKTPCmdTargetHold hold(this);
  if (bPopup) {
    m_bCommitted = FALSE;
    // The selection at opening becomes the one a cancel returns to, even if the combo had the
    // focus before.
    m_nSelectionAtFocus = GetCurSel();
    // The shell's suggestions and the combo's list would otherwise lie over each other.
    if (m_pAutoComplete) m_pAutoComplete->HideSuggestWindow();
    if (HWND hEdit = GetEditHwnd(); hEdit && ::GetFocus() != hEdit) ::SetFocus(hEdit);
    return CKTPControlPopup::OnSetPopup(TRUE);
  }
  if (m_bPopup) {
    // With the focus or an edit field a cancel is only reported here, and a focused combo without
    // a field is restored later by SetFocused. With neither, this is the last chance to put the
    // selection back.
    if (m_bFocused || m_pEdit) {
      if (!m_bCommitted) NotifySite(CBN_SELENDCANCEL);
    } else if (!m_bCommitted) {
      SetCurSel(m_nSelectionAtFocus);
      NotifySite(CBN_SELENDCANCEL);
    }
  }
  return CKTPControlPopup::OnSetPopup(FALSE);
}

void CKTPControlComboBox::OnExecute() {
  CKTPCmdTargetHold hold(this);
  const int nSelection = GetCurSel();
  // Sent only for a choice from the list: text typed with the list closed and then executed gives
  // no CBN_SELENDOK.
  if (nSelection != -1 && (IsListOpen() || (!m_pEdit && m_bFocused))) NotifySite(CBN_SELENDOK);
  // Set before the base class executes, so that a list closing during that call is not taken for a
  // cancel.
  m_bCommitted = TRUE;
  m_nSelectionAtFocus = nSelection;
  CKTPControlPopup::OnExecute();
}

void CKTPControlComboBox::OnKeyboardExecute() {
  if (CKTPCommandBar* pBar = GetParent()) pBar->HideKeyboardTips();
  SetFocused(TRUE);
}

void CKTPControlComboBox::OnClick(BOOL bKeyboard, CPoint pt) {
  if (m_pEdit && m_pEdit->IsImeComposing()) return;
  CKTPCommandBar* pBar = GetParent();
  CKTPCmdTargetHold hold(this);
  if (IsCustomizeMode()) {
    if (pBar) {
      pBar->SetPopuped(-1);
      pBar->SetSelected(-1);
    }
    CustomizeStartDrag(pt);
    return;
  }
  if (bKeyboard) {
    if (!GetEnabled()) return;
    if (m_bFocused)
      OnExecute();
    else
      SetFocused(TRUE);
    return;
  }
  // A second click on an open, focused combo closes the list instead of going on to the base
  // class.
  if (IsListOpen() && m_bFocused) {
    if (pBar) pBar->SetPopuped(-1);
    return;
  }
  CKTPControlPopup::OnClick(bKeyboard, pt);
}

void CKTPControlComboBox::OnMouseMove(CPoint point) {
  CKTPControlPopup::OnMouseMove(point);
  if (!GetEnabled() || !m_bSelected) return;
  CRect rcButton = m_rcControl;
  // The button is the right end of the control: in a control from 100 to 200 with a button of 15,
  // x from 185 to 199 is over it. m_bSelected then holds 5 and returns to 1 when the mouse leaves
  // the button.
  rcButton.left = rcButton.right - m_nDropDownButtonWidth;
  const BOOL bOverButton = m_nDropDownButtonWidth > 0 && rcButton.PtInRect(point);
  int nState = m_bSelected;
  if (bOverButton) nState = kSelectedDropDownButton;
  else if (m_bSelected == kSelectedDropDownButton) nState = 1;
  if (nState == m_bSelected) return;
  m_bSelected = nState;
  RedrawParent();
}

BOOL CKTPControlComboBox::OnMouseWheel(UINT, short zDelta, CPoint) {
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  if (!m_bFocused || IsListOpen() || !pDropDown) return FALSE;
  if (m_pAutoComplete && m_pAutoComplete->GetSuggestWindow()) return FALSE;
  CKTPCmdTargetHold hold(this);
  // One wheel message moves one step whatever its size: both -120 and -240 act as a single Down.
  pDropDown->ProcessHookKeyDown(this, zDelta <= 0 ? VK_DOWN : VK_UP, 0);
  return TRUE;
}

// --- Keys. ---

BOOL CKTPControlComboBox::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  if (!m_bFocused) return kAnswerNone;
  CKTPCmdTargetHold hold(this);
  // Worked out afresh for each key, so the next key that does not delete lifts the suppression
  // again.
  m_bSuppressAutoComplete = nChar == VK_DELETE || nChar == VK_BACK;
  // Keys belong to the input method while it composes, so the combo acts on none of them.
  if (m_pEdit && m_pEdit->IsImeComposing()) return kAnswerPass;
  CKTPCommandBar* pBar = GetParent();
  const BOOL bAlt = IsKeyDown(VK_MENU);
  switch (nChar) {
    case VK_RETURN:
      return kAnswerNone;
    case VK_ESCAPE: {
      if (IsListOpen() && m_pCommandBar) m_pCommandBar->OnTrackLost();
      // Asked again because OnTrackLost may have closed the list already. The selection and text
      // go back before the focus is given up, so that the handlers run by the loss see the old
      // values.
      if (IsListOpen() && pBar) pBar->SetPopuped(-1);
      SetCurSel(m_nSelectionAtFocus);
      SetEditText(m_strTextAtFocus);
      const BOOL bOnPopup = pBar && pBar->GetPosition() == ktpBarPopup;
      SetFocused(FALSE);
      return bOnPopup ? kAnswerConsumed : kAnswerNone;
    }
    case VK_TAB:
      // With the flag set, a plain Tab falls through the tests below and ends at kAnswerPass.
      if (!(m_pAutoComplete && (m_nShellAutoCompleteFlags & kShacfUseTab))) return kAnswerConsumed;
      break;
    default:
      break;
  }
  // Ctrl with Alt is left out because AltGr arrives as that pair and types characters.
  if (m_pEdit && bAlt && !IsKeyDown(VK_CONTROL)) {
    CKTPCommandBars* pCommandBars = pBar ? pBar->GetCommandBars() : nullptr;
    if (pCommandBars && pCommandBars->OnFrameAccel(nChar)) return kAnswerConsumed;
  }
  if ((bAlt && (nChar == VK_UP || nChar == VK_DOWN)) || (!bAlt && nChar == VK_F4)) {
    ToggleList();
    return kAnswerConsumed;
  }
  // Visible suggestions come before the drop-down, or Up and Down would move the combo's selection
  // behind them.
  if (m_pAutoComplete && m_pAutoComplete->HandleKey(nChar, lParam)) return kAnswerConsumed;
  CKTPControlComboBoxPopupBar* pDropDown = GetDropDownBar();
  if (m_pEdit) {
    // These keys move the selection rather than the caret, and are consumed even when there is no
    // drop-down.
    if (!bAlt && (nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN)) {
      if (pDropDown) pDropDown->ProcessHookKeyDown(this, nChar, lParam);
      return kAnswerConsumed;
    }
  } else {
    if (pDropDown) pDropDown->ProcessHookKeyDown(this, nChar, lParam);
    return kAnswerConsumed;
  }
  HWND hEdit = GetEditHwnd();
  if (hEdit && IsEditingKey(nChar)) {
    // Given to the edit as the dialog manager would: the key, then the
    // character it makes (Backspace, Ctrl+C and the like act on that).
    MSG msg{hEdit, WM_KEYDOWN, nChar, lParam, 0, {0, 0}};
    ::TranslateMessage(&msg);
    ::SendMessageW(hEdit, WM_KEYDOWN, nChar, lParam);
    // The characters just translated are taken from the queue and sent at once, in order with
    // their key. The window is tested on each round because a handler may destroy it.
    MSG msgChar{};
    while (::IsWindow(hEdit) && ::PeekMessageW(&msgChar, hEdit, WM_CHAR, WM_CHAR, PM_REMOVE))
      ::SendMessageW(hEdit, WM_CHAR, msgChar.wParam, msgChar.lParam);
    return kAnswerConsumed;
  }
  return kAnswerPass;
}
