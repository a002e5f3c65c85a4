// The keyboard of a tracking bar: the keyboard manager's entry, keys,
// navigation between controls, accelerators and keyboard tips.
//
// Key answers: 1 the key is consumed, 2 the focused window gets it, 0 the
// bar has nothing to say (the keyboard manager asks the next bar). The site
// sees every key first and may change it or end the bar: the bar is held
// for the whole key.
#include "toolkit/commandbars/bars/base/KTPCmdTargetHold.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/tracking/KTPCommandBarKeyboardTip.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlCustom.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"

namespace {

constexpr int kAnswerConsumed = 1;
constexpr int kAnswerPass = 2;

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative; the toggle bit alone leaves it positive.
BOOL IsKeyDown(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// Shift and Ctrl alone are no mistakes worth a beep.
void BeepUnlessModifier(UINT nChar) {
  if (nChar != VK_SHIFT && nChar != VK_CONTROL) ::MessageBeep(0);
}

BOOL IsEnabledPopup(const CKTPControl* pControl) {
  return pControl && pControl->IsKindOf(RUNTIME_CLASS(CKTPControlPopup)) && pControl->GetEnabled();
}

}  // namespace

// Answers only while the bar tracks. The wheel goes to the focused control first, then to a
// focused child window; with neither it is swallowed, so nothing behind a tracking bar scrolls.
int CKTPCommandBar::OnHookMessage(HWND, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT&) {
  if (!m_bTracking) return 0;
  if (nMessage == WM_KEYDOWN) return OnHookKeyDown(static_cast<UINT>(wParam), lParam);
  if (nMessage != WM_MOUSEWHEEL) return 0;
  CKTPControl* pSelected = GetControl(m_nSelected);
  if (pSelected && pSelected->IsFocused()) {
    CBarHold hold(this);
    // The casts to short keep the sign: a backward turn of 0xFF88 arrives as -120, and screen
    // coordinates left of or above the primary monitor stay negative.
    pSelected->OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
                            CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return kAnswerConsumed;
  }
  HWND hFocus = ::GetFocus();
  if (hFocus && GetSafeHwnd() && hFocus != m_hWnd && ::IsChild(m_hWnd, hFocus)) return kAnswerPass;
  return kAnswerConsumed;
}

// Offers the key in a fixed order: site, focused control, Tab/Enter/Escape/Space, a focused child
// window, arrows with Home and End, and last the character keys (tips, frame accelerators,
// captions). An earlier taker hides the key from the later ones.
BOOL CKTPCommandBar::OnHookKeyDown(UINT nChar, LPARAM lParam) {
  // These two tests run before the site is asked: in customise or help mode the focused window
  // gets the key, and while the mouse is locked for this bar the key is swallowed.
  if (IsCustomizeMode() || IsSiteInHelpMode()) return kAnswerPass;
  if (KTPMouseManager()->GetMouseLockCount(this) > 0) return kAnswerConsumed;

  CBarHold hold(this);
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd()) {
    // The site receives the address of nChar, so everything below works with the key it leaves
    // there. It may also destroy the bar's window, hence the test that follows.
    pSite->SendMessage(KTP_WM_PREPROCESSKEY, reinterpret_cast<WPARAM>(&nChar), reinterpret_cast<LPARAM>(this));
    if (!GetSafeHwnd()) return kAnswerConsumed;
  }
  if (CKTPControl* pSelected = GetControl(m_nSelected); pSelected && pSelected->IsFocused()) {
    CKTPCmdTargetHold holdControl(pSelected);
    const int nAnswer = pSelected->OnHookKeyDown(nChar, lParam);
    // Any other answer lets the bar try the key itself, provided the control's handler has left
    // the bar its window.
    if (nAnswer == kAnswerConsumed || nAnswer == kAnswerPass) return nAnswer;
  }
  if (!GetSafeHwnd()) return kAnswerConsumed;

  HWND hFocus = ::GetFocus();
  // Read only now, because the site or the focused control may just have moved the focus.
  const BOOL bFocusInChild = hFocus && hFocus != m_hWnd && ::IsChild(m_hWnd, hFocus);
  const BOOL bCtrl = IsKeyDown(VK_CONTROL);
  const BOOL bShift = IsKeyDown(VK_SHIFT);
  CKTPCommandBars* pCommandBars = GetCommandBars();

  switch (nChar) {
    case VK_TAB: {
      CKTPControl* pSelected = GetControl(m_nSelected);
      // Inside a custom control's child window, Tab belongs to that window.
      if (pSelected && pSelected->IsKindOf(RUNTIME_CLASS(CKTPControlCustom)) && bFocusInChild) return kAnswerPass;
      CKTPCommandBar* pRoot = GetRootParent();
      // Ctrl+Tab goes to another tool bar, backwards with Shift. When that fails, Tab moves within
      // this bar as usual.
      if (bCtrl && pCommandBars && IsToolBar(pRoot) && pCommandBars->SetToolBarFocus(pRoot, bShift ? -1 : +1))
        return kAnswerConsumed;
      ProcessNavigationKey(bShift ? 1 : 0);
      // Fetched again, since the navigation has changed the selection.
      pSelected = GetControl(m_nSelected);
      if (pSelected && pSelected->IsFocusable()) pSelected->SetFocused(TRUE);
      return kAnswerConsumed;
    }
    case VK_RETURN:
      return ProcessNavigationKey(5);
    case VK_ESCAPE:
      return ProcessNavigationKey(4);
    case VK_SPACE:
      // Only a menu bar takes Space here. Elsewhere it goes on as a character key and can match a
      // tip or a caption.
      if (ProcessNavigationKey(10)) return kAnswerConsumed;
      break;
    default:
      break;
  }

  // Tab, Enter and Escape were handled above even with the focus in a child window; from here on,
  // arrows, Home, End and letters belong to that window.
  if (bFocusInChild) return kAnswerPass;
  const BOOL bHorizontal = m_barPosition == ktpBarTop || m_barPosition == ktpBarBottom ||
                           m_barPosition == ktpBarFloating || (m_barPosition == ktpBarPopup && m_barType == ktpBarTypeNormal);
  const BOOL bRTL = IsLayoutRTL();
  switch (nChar) {
    case VK_LEFT:
      // In a horizontal bar, Left means previous (8), or next (9) when the layout is mirrored. In
      // a vertical one it closes the open popup (2), or opens the selected one (3) when mirrored.
      return ProcessNavigationKey(bHorizontal ? (bRTL ? 9 : 8) : (bRTL ? 3 : 2));
    case VK_RIGHT:
      return ProcessNavigationKey(bHorizontal ? (bRTL ? 8 : 9) : (bRTL ? 2 : 3));
    case VK_UP:
      return ProcessNavigationKey(bHorizontal ? 2 : 1);
    case VK_DOWN:
      return ProcessNavigationKey(bHorizontal ? 3 : 0);
    case VK_HOME:
      return ProcessNavigationKey(6);
    case VK_END:
      return ProcessNavigationKey(7);
    default:
      break;
  }

  // Keys without a character, such as F5, end here without a beep, as does a key the site has set
  // to 0.
  if (nChar == 0 || ::MapVirtualKeyW(nChar, MAPVK_VK_TO_CHAR) == 0) return kAnswerConsumed;
  // While tips are shown, a letter goes to them alone and never reaches the accelerators below,
  // even if no tip matches.
  if (pCommandBars && !bCtrl && pCommandBars->GetKeyboardTipsLevel(this) != 0) {
    ProcessKeyboardTipKey(nChar);
    return kAnswerConsumed;
  }
  if (pCommandBars && IsToolBar(this) && pCommandBars->OnFrameAccel(nChar)) return kAnswerConsumed;
  if (!bCtrl) {
    BOOL bDuplicate = FALSE;
    const int nIndex = FindAccelerator(nChar, bDuplicate);
    if (nIndex != -1) {
      // With a duplicate letter the control is only selected. The next search starts after it, so
      // pressing the letter again moves on to the next match.
      SetSelected(nIndex, 2);
      if (!bDuplicate) {
        if (CKTPControl* pControl = GetControl(nIndex)) {
          CKTPCmdTargetHold holdControl(pControl);
          pControl->OnKeyboardExecute();
        }
      }
      return kAnswerConsumed;
    }
  }
  BeepUnlessModifier(nChar);
  return kAnswerConsumed;
}

// Codes: 0 next, 1 previous, 2 close or up, 3 open or down, 4 step out, 5 execute, 6 first, 7
// last, 8 and 9 left and right, 10 window menu. OnHookKeyDown mostly returns the result as its
// answer, so TRUE means consumed and FALSE lets the next bar be asked.
BOOL CKTPCommandBar::ProcessNavigationKey(int nCode) {
  if (nCode == 8) nCode = 1;
  if (nCode == 9) nCode = 0;
  CBarHold hold(this);
  CKTPCommandBars* pCommandBars = GetCommandBars();

  if (nCode == 10) return OpenSiteWindowMenu(pCommandBars);
  if (nCode == 0 || nCode == 1) HideKeyboardTips();

  const BOOL bPopupToolBar = m_barPosition == ktpBarPopup && m_barType == ktpBarTypeNormal;
  CKTPControl* pSelected = GetControl(m_nSelected);
  int nAction = nCode;
  // In a popup tool bar whose selected control has its popup open, next is refused and previous
  // closes that popup.
  if (bPopupToolBar && pSelected && m_nPopuped != -1 && m_nPopuped == m_nSelected) {
    if (nCode == 0) return FALSE;
    if (nCode == 1) nAction = 2;
  } else if (nCode == 2) {
    // With no popup open, Up can open the selected popup just as Down does, except in a child bar
    // that isn't a popup tool bar.
    if (m_nPopuped != -1 || !pSelected || (GetParentCommandBar() && !bPopupToolBar))
      nAction = 2;
    else
      nAction = IsEnabledPopup(pSelected) ? 3 : 2;
  }

  // Up and down in a grid of controls (a popup tool bar, a floating bar).
  if ((nAction == 2 || nAction == 3) && m_nPopuped == -1 && (bPopupToolBar || m_barPosition == ktpBarFloating) &&
      m_pControls) {
    const int nDirection = nAction == 3 ? +1 : -1;
    if (!pSelected) {
      SetSelected(m_pControls->GetNext(-1, nDirection), 2);
      return TRUE;
    }
    // An enabled popup control skips the row search, so that action 3 reaches the switch and opens
    // its popup.
    if (!IsEnabledPopup(pSelected)) {
      const int nKept = FindControlInNextRow(pSelected, nDirection);
      // Reason 3 goes with backward moves, as in cases 1 and 7. The key counts as consumed even
      // when there is no other row.
      if (nKept != -1) SetSelected(nKept, nAction == 2 ? 3 : 2);
      return TRUE;
    }
  }

  switch (nAction) {
    case 0:
      if (m_pControls) SetSelected(m_pControls->GetNext(m_nSelected, +1), 2);
      return TRUE;
    case 1:
      if (m_pControls) SetSelected(m_pControls->GetNext(m_nSelected, -1), 3);
      return TRUE;
    case 2:
      if (m_nPopuped == -1) return FALSE;
      SetPopuped(-1, FALSE);
      SetTrackingMode(1, FALSE, FALSE);
      return TRUE;
    case 3:
      if (!pSelected || m_nPopuped == m_nSelected) return FALSE;
      pSelected->OnSetSelected(2);
      return SetPopuped(m_nSelected, FALSE);
    case 4:
      StepOutByKey(pCommandBars);
      return TRUE;
    case 5:
      if (pSelected) {
        // The click may run a command that removes the control from the bar.
        CKTPCmdTargetHold holdControl(pSelected);
        pSelected->OnSetSelected(2);
        pSelected->OnClick(TRUE, CPoint(0, 0));
      }
      return TRUE;
    case 6:
      if (m_pControls) SetSelected(m_pControls->GetNext(-1, +1), 2);
      return TRUE;
    case 7:
      // Starts one past the last index, so that the step back can reach the last control.
      if (m_pControls) SetSelected(m_pControls->GetNext(GetControlCount(), -1), 3);
      return TRUE;
    default:
      return FALSE;
  }
}

// Returns FALSE for any bar but a menu bar, so Space stays a character there. Popups or tracking
// end first, and the command is posted rather than sent, so the window menu opens only after this
// key has been handled.
BOOL CKTPCommandBar::OpenSiteWindowMenu(CKTPCommandBars* pCommandBars) {
  if (m_barType != ktpBarTypeMenuBar) return FALSE;
  if (pCommandBars)
    pCommandBars->ClosePopups();
  else
    KTPMouseManager()->SendTrackLost();
  // The window menu opens as if Alt+Space had been typed.
  if (CWnd* pSite = GetSite(); pSite && pSite->GetSafeHwnd()) pSite->PostMessage(WM_SYSCOMMAND, SC_KEYMENU, 0x20);
  return TRUE;
}

// Skips the rest of the selected row, takes the first control of the next one, then advances along
// that row until a step would cross the selected left edge. With x = 50 and left edges 0, 40, 60,
// 80 going down, it keeps 0, then 40, and stops at 60: 40 wins. Going up, the same row is met as
// 80, 60, 40 and yields 60. Returns -1 if there is no other row.
int CKTPCommandBar::FindControlInNextRow(CKTPControl* pSelected, int nDirection) {
  const int x = pSelected->GetRect().left;
  const int nRowTop = pSelected->GetRowRect().top;
  int nKept = -1;
  long nIndex = m_nSelected;
  // The step limit ends the walk even if GetNext never comes back to the selected control.
  for (int nSteps = 0; nSteps <= GetControlCount(); ++nSteps) {
    nIndex = m_pControls->GetNext(nIndex, nDirection);
    CKTPControl* pCandidate = GetControl(nIndex);
    if (!pCandidate) break;
    CKTPControl* pKept = GetControl(nKept);
    // The row of the kept control has ended, so the choice stands.
    if (pKept && pCandidate->GetRowRect().top != pKept->GetRowRect().top) break;
    if (nIndex == m_nSelected) {
      nKept = -1;
      break;
    }
    if (!pKept) {
      // Controls with an empty row rectangle have no place in the grid and can't start a row.
      if (pCandidate->GetRowRect().top != nRowTop && !pCandidate->GetRowRect().IsRectEmpty()) nKept = nIndex;
      continue;
    }
    const int cl = pCandidate->GetRect().left;
    const int kl = pKept->GetRect().left;
    BOOL bReplace = FALSE;
    if (cl > x)
      bReplace = kl > cl;
    else if (cl < x)
      bReplace = cl > kl;
    else
      bReplace = cl != kl;
    if (!bReplace) break;
    nKept = nIndex;
  }
  return nKept;
}

// Escape undoes one stage at a time: from tip level 2 or higher it shows the tips one level lower
// and the bar keeps tracking. Otherwise the parent bar is put back into tracking before this bar
// leaves it.
void CKTPCommandBar::StepOutByKey(CKTPCommandBars* pCommandBars) {
  const int nLevel = pCommandBars ? pCommandBars->GetKeyboardTipsLevel(this) : 0;
  if (nLevel >= 2) {
    pCommandBars->ShowKeyboardTips(this, nLevel - 1);
    return;
  }
  if (CKTPCommandBar* pParent = GetParentCommandBar()) {
    CBarHold holdParent(pParent);
    pParent->SetTrackingMode(1, FALSE, FALSE);
  }
  SetTrackingMode(0, TRUE, FALSE);
}

// Goes round the controls once, starting after the selected one. A letter marked with '&' beats a
// mere first letter: for S among "Save", "&Send" and "Sort", the result is "&Send" and no
// duplicate. Two marked matches, or several first letters with no marked one, set bDuplicate and
// return the first found. Returns -1 when nothing matches.
int CKTPCommandBar::FindAccelerator(UINT nChar, BOOL& bDuplicate) {
  bDuplicate = FALSE;
  if (!m_pControls) return -1;
  const long nStart = m_pControls->GetNext(m_nSelected, +1, TRUE, FALSE, TRUE);
  if (nStart == -1) return -1;
  int nExplicit = -1;
  int nFirstLetter = -1;
  long nIndex = nStart;
  do {
    CKTPControl* pControl = GetControl(nIndex);
    if (!pControl) break;
    const CString strCaption = pControl->GetCaption();
    if (!strCaption.IsEmpty() && pControl->GetEnabled()) {
      const int nPos = KTPFindAccelPos(strCaption);
      // A trailing '&' marks nothing: the first letter stands in.
      const BOOL bExplicit = nPos >= 0 && nPos + 1 < strCaption.GetLength();
      const WCHAR ch = bExplicit ? strCaption[nPos + 1] : strCaption[0];
      if (KTPCompareCharKey(ch, nChar)) {
        if (bExplicit) {
          if (nExplicit != -1) {
            bDuplicate = TRUE;
            return nExplicit;
          }
          nExplicit = nIndex;
        } else if (nFirstLetter == -1) {
          nFirstLetter = nIndex;
        } else {
          bDuplicate = TRUE;
        }
      }
    }
    nIndex = m_pControls->GetNext(nIndex, +1, TRUE, FALSE, TRUE);
  } while (nIndex != -1 && nIndex != nStart);
  if (nExplicit != -1) {
    // First-letter matches may have set the flag; they don't count against a single marked match.
    bDuplicate = FALSE;
    return nExplicit;
  }
  return nFirstLetter;
}

// Narrows the tips letter by letter. With "F", "SA" and "SB", typing S destroys "F" and raises the
// typed count to 1; B then completes "SB" and runs its owner. Those left share the letters typed
// so far, so only the letter at nTyped needs comparing. The first match in the array decides
// whether a tip is complete.
void CKTPCommandBar::ProcessKeyboardTipKey(UINT nChar) {
  CKTPCommandBars* pCommandBars = GetCommandBars();
  if (!pCommandBars) return;
  auto& arrTips = pCommandBars->GetKeyboardTips();
  const int nTyped = pCommandBars->m_nKeyboardTipsTyped;
  CKTPCommandBarKeyboardTip* pMatch = nullptr;
  for (INT_PTR i = 0; i < arrTips.GetSize() && !pMatch; ++i) {
    const CString strText = arrTips[i]->GetTipText();
    if (nTyped < strText.GetLength() && KTPCompareCharKey(strText[nTyped], nChar)) pMatch = arrTips[i];
  }
  if (!pMatch) {
    BeepUnlessModifier(nChar);
    return;
  }
  const CString strMatch = pMatch->GetTipText();
  if (nTyped + 1 >= strMatch.GetLength()) {
    // A disabled tip beeps and leaves the typed count and the other tips as they are.
    if (pMatch->IsEnabled()) {
      CBarHold hold(this);
      OnKeyboardTip(pMatch);
    } else {
      ::MessageBeep(0);
    }
    return;
  }
  pCommandBars->m_nKeyboardTipsTyped = nTyped + 1;
  const CString strPrefix = strMatch.Left(nTyped + 1);
  // Runs backwards because RemoveAt shifts the later entries down. Each tip leaves the array
  // before it is destroyed, so the array never holds a dead pointer.
  for (INT_PTR i = arrTips.GetSize() - 1; i >= 0; --i) {
    CKTPCommandBarKeyboardTip* pTip = arrTips[i];
    if (pTip->GetTipText().Left(nTyped + 1).CompareNoCase(strPrefix) == 0) continue;
    arrTips.RemoveAt(i);
    CKTPCommandBars::DestroyKeyboardTip(pTip);
  }
}

// Executes the owning control, or moves the focus to the owning tool bar; other owners are
// ignored. The tip isn't touched once its owner has been read, so it may vanish during the
// command.
void CKTPCommandBar::OnKeyboardTip(CKTPCommandBarKeyboardTip* pTip) {
  CObject* pOwner = pTip ? pTip->GetOwner() : nullptr;
  if (!pOwner) return;
  if (pOwner->IsKindOf(RUNTIME_CLASS(CKTPControl))) {
    auto* pControl = static_cast<CKTPControl*>(pOwner);
    CBarHold hold(this);
    CKTPCmdTargetHold holdControl(pControl);
    pControl->OnKeyboardExecute();
    return;
  }
  if (pOwner->IsKindOf(RUNTIME_CLASS(CKTPCommandBar))) {
    auto* pBar = static_cast<CKTPCommandBar*>(pOwner);
    CKTPCommandBars* pCommandBars = GetCommandBars();
    if (pCommandBars && IsToolBar(pBar)) pCommandBars->SetToolBarFocus(pBar, 0);
  }
}
