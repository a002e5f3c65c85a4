// CKTPRibbonBackstageView: keys, keyboard tips and the dialog-style keys of
// the pane.
#include <vector>

#include "platform/frame/FrameWnd.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/input/KTPMouseManager.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageItems.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageLogic.h"
#include "toolkit/ribbon/backstage/KTPRibbonBackstageView.h"

namespace {

// Escape in a multi-line edit: the edit would keep the key for itself.
BOOL IsMultiLineEdit(HWND hWnd) {
  wchar_t szClass[16] = {};
  // The whole class name must be "Edit", in any case; a longer name cut to 15 characters still
  // differs, so rich edits and other derived classes do not count.
  if (!hWnd || !::GetClassNameW(hWnd, szClass, 16) || ::lstrcmpiW(szClass, L"Edit") != 0) return FALSE;
  return (::GetWindowLongPtrW(hWnd, GWL_STYLE) & ES_MULTILINE) != 0;
}

}  // namespace

// Only state 3 has the page's tips up, so in other states this does nothing. It reads the state
// but does not reset it: callers must call it before setting the state to -1, or the page's tips
// would stay on screen.
void CKTPRibbonBackstageView::HidePaneKeyboardTips() {
  if (m_nKeyboardTipState != 3) return;
  if (auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, m_pActiveTab)) pTab->ShowKeyboardTips(FALSE);
}

// All tips and captions are gathered before any tip is set, so that the helper sees the whole
// column at once. Its result is read by control index, one entry per item.
void CKTPRibbonBackstageView::AssignKeyboardTips() {
  std::vector<CString> ownTips, captions;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    ownTips.push_back(pControl->GetKeyboardTip());
    captions.push_back(pControl->GetCaption());
  }
  const std::vector<CString> tips =
      ktp_backstage::AssignKeyboardTips(ownTips, captions, ktp_backstage::CharToVirtualKey);
  for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->SetKeyboardTip(tips[i]);
}

// In state 3 the key is tried only against the active tab's page, and *pnIndex is left as it was,
// which is why callers start it at -1. In the other states the view's own items are matched.
int CKTPRibbonBackstageView::ProcessKeyboardTip(UINT nKey, int* pnIndex) {
  if (m_nKeyboardTipState == 3) {
    auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, m_pActiveTab);
    for (int i = 0; pTab && i < pTab->GetKeyboardTipCount(); ++i) {
      if (!KTPCompareCharKey(pTab->GetKeyboardTipChar(i), nKey)) continue;
      // The tips go before the click, which may run the page's own code. tipNothing then makes
      // ApplyKeyboardTipAnswer switch tip mode off.
      pTab->ShowKeyboardTips(FALSE);
      pTab->ClickKeyboardTip(i);
      return ktp_backstage::tipNothing;
    }
    return ktp_backstage::tipNoMatch;
  }
  // One target per control, disabled ones and separators included, so that a matched index is also
  // a control index.
  std::vector<ktp_backstage::TipTarget> targets;
  for (int i = 0; i < GetControlCount(); ++i) {
    CKTPControl* pControl = GetControl(i);
    targets.push_back({pControl->GetKeyboardTip(), pControl->GetEnabled(), IsCommand(pControl)});
  }
  return ktp_backstage::MatchKeyboardTip(targets, m_nKeyboardTipState, m_chFirstTyped, nKey, pnIndex);
}

void CKTPRibbonBackstageView::OnKeyDown(UINT nChar, UINT, UINT) {
  Default();
  if (nChar == VK_ESCAPE) {
    HidePaneKeyboardTips();
    m_nKeyboardTipState = -1;
    Close();
    return;
  }
  if (m_nKeyboardTipState >= 0) {
    int nIndex = -1;
    const int nAnswer = ProcessKeyboardTip(nChar, &nIndex);
    // A key that matches no tip ends tip mode and falls through, so Down, for instance, still
    // moves the focus.
    if (ApplyKeyboardTipAnswer(nAnswer, nIndex)) return;
  }
  if (nChar == VK_TAB) {
    if (CWnd* pPane = GetActivePane()) {
      pPane->SetFocus();
      // WM_NEXTDLGCTL, unlike a bare SetFocus, also lets a dialog update its default button.
      if (HWND hFirst = ::GetNextDlgTabItem(pPane->GetSafeHwnd(), nullptr, FALSE))
        pPane->SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hFirst), TRUE);
    }
    return;
  }
  if (nChar == VK_RETURN || nChar == VK_SPACE) {
    if (IsCommand(m_pFocusedItem) && m_pFocusedItem->GetEnabled()) ExecuteCommand(m_pFocusedItem);
    return;
  }
  if ((nChar == VK_UP || nChar == VK_DOWN) && GetControlCount() > 0) {
    // Without a focused item the walk starts at the active tab, or at -1 when there is none. A
    // result outside the column leaves the focus where it is.
    CKTPControl* pFrom = m_pFocusedItem ? m_pFocusedItem : m_pActiveTab;
    const long nFrom = pFrom ? pFrom->GetIndex() : -1;
    const long nNext = GetControls()->GetNext(nFrom, nChar == VK_DOWN ? 1 : -1);
    if (nNext >= 0 && nNext < GetControlCount()) SetFocusedControl(GetControl(nNext));
  }
}

// Alt toggles the tips on its release: the first press takes the state from -1 to 0 and its
// release to 1; a second press changes nothing and its release returns to -1. Repeated key-downs
// while Alt is held are swallowed without effect.
BOOL CKTPRibbonBackstageView::ProcessKeyboardTipMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_MENU) {
    if (m_nKeyboardTipState < 0) {
      m_nKeyboardTipState = 0;
      Invalidate(FALSE);
    }
    return TRUE;
  }
  if (pMsg->message == WM_SYSKEYUP && pMsg->wParam == VK_MENU) {
    if (m_nKeyboardTipState <= 0) {
      m_nKeyboardTipState = 1;
    } else {
      HidePaneKeyboardTips();
      m_nKeyboardTipState = -1;
    }
    Invalidate(FALSE);
    return TRUE;
  }
  if (m_nKeyboardTipState < 0) return FALSE;
  // The press is swallowed and the match waits for the release, so a key typed with Alt is acted
  // on once. Plain keys do not come this way from PreTranslateMessage, which passes on only the
  // WM_SYSKEY pair; OnKeyDown matches those.
  if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) return TRUE;
  if (pMsg->message != WM_KEYUP && pMsg->message != WM_SYSKEYUP) return FALSE;
  int nIndex = -1;
  const int nAnswer = ProcessKeyboardTip(static_cast<UINT>(pMsg->wParam), &nIndex);
  return ApplyKeyboardTipAnswer(nAnswer, nIndex);
}

BOOL CKTPRibbonBackstageView::ApplyKeyboardTipAnswer(int nAnswer, int nIndex) {
  CKTPControl* pMatched = nIndex >= 0 && nIndex < GetControlCount() ? GetControl(nIndex) : nullptr;
  switch (nAnswer) {
    case ktp_backstage::tipTwoLetterStarted: m_nKeyboardTipState = 2; break;
    case ktp_backstage::tipSelectTab: {
      // State 3 stays even if the tab has no tips to show; the next key then finds no match, ends
      // tip mode and goes on as an ordinary key.
      m_nKeyboardTipState = 3;
      SetActiveTab(pMatched);
      // A page that refused to be left keeps its tab: its own tips do not show.
      auto* pTab = DYNAMIC_DOWNCAST(CKTPRibbonBackstageTab, m_pActiveTab);
      if (pTab && pTab == pMatched && pTab->GetKeyboardTipCount() > 0) pTab->ShowKeyboardTips(TRUE);
      break;
    }
    case ktp_backstage::tipExecute:
      // The state is reset first and the function returns straight after the command, touching no
      // member of the view once the command has run.
      m_nKeyboardTipState = -1;
      if (pMatched) ExecuteCommand(pMatched);
      return TRUE;
    case ktp_backstage::tipNoMatch:
      HidePaneKeyboardTips();
      m_nKeyboardTipState = -1;
      return FALSE;
    default: m_nKeyboardTipState = -1; break;  // a disabled item, or a page's button clicked
  }
  // The window may be gone by now, for example if a clicked page button closed the view.
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

// The order matters: Alt keys reach the tips before the base class sees them, and the Escape test
// precedes PreTranslateInput, whose dialog handling would leave the key to a multi-line edit.
BOOL CKTPRibbonBackstageView::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP) && ProcessKeyboardTipMessage(pMsg)) return TRUE;
  if (CKTPCommandBar::PreTranslateMessage(pMsg)) return TRUE;
  if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, GetTopLevelParent()))
    if (pFrame->m_bHelpMode) return FALSE;
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      IsMultiLineEdit(pMsg->hwnd)) {
    // A disabled IDCANCEL child blocks the cancel, yet the key is still consumed; with no such
    // child the command is sent anyway.
    const HWND hCancel = ::GetDlgItem(GetSafeHwnd(), IDCANCEL);
    if (!hCancel || ::IsWindowEnabled(hCancel)) SendMessage(WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  return PreTranslateInput(pMsg);
}

int CKTPRibbonBackstageView::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam,
                                           LRESULT& lResult) {
  // The keyboard manager asks here, without a window, about every key the
  // thread gets while the view is open, and swallows a key nobody lets
  // through: each goes on to the focused window (the view, or a control of
  // the page), which handles it.
  if (!hWnd) return nMessage == WM_KEYDOWN ? 2 : 0;
  if (!m_pBackstageSite || hWnd != m_pBackstageSite->GetSafeHwnd()) return 0;
  switch (nMessage) {
    case WM_CLOSE: Close(); return 0;
    case WM_ACTIVATEAPP:
      if (GetSafeHwnd()) SetFocus();
      return 0;
    // The site was moved or resized, so the view is laid out again to fit it.
    case WM_WINDOWPOSCHANGED: RecalcLayout(); return 0;
    case WM_KEYDOWN:
      // A disabled site, as under a modal dialog, does not close the view on Escape; the key is
      // then answered with 2 like any other.
      if (wParam == VK_ESCAPE && ::IsWindowEnabled(hWnd)) {
        HidePaneKeyboardTips();
        m_nKeyboardTipState = -1;
        Close();
        lResult = 0;
        return 1;
      }
      return 2;
    case WM_KEYUP:
    case WM_MOUSEWHEEL: return 2;
    default: return 0;
  }
}
