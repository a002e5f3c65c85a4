// CKTPButton: the message handlers and painting.
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/tooltips/KTPToolTipContext.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonEditLink.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

// ON_MESSAGE hands each handler the raw wParam and lParam and lets it decide whether, and when,
// Default() runs the system's own handling.
BEGIN_MESSAGE_MAP(CKTPButton, CButton)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPButton::OnMouseMoveMsg)
  ON_MESSAGE(WM_SETFOCUS, &CKTPButton::OnSetFocusMsg)
  ON_MESSAGE(WM_KILLFOCUS, &CKTPButton::OnDefaultThenRedraw)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPButton::OnLButtonDownMsg)
  ON_MESSAGE(WM_LBUTTONUP, &CKTPButton::OnLButtonUpMsg)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPButton::OnPrintClientMsg)
  ON_MESSAGE(WM_CHAR, &CKTPButton::OnCharMsg)
  ON_MESSAGE(WM_KEYDOWN, &CKTPButton::OnKeyDownMsg)
  ON_MESSAGE(WM_GETDLGCODE, &CKTPButton::OnGetDlgCodeMsg)
  ON_MESSAGE(WM_PAINT, &CKTPButton::OnPaintMsg)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPButton::OnMouseLeaveMsg)
  ON_MESSAGE(BM_SETSTYLE, &CKTPButton::OnDefaultThenRedraw)
  ON_MESSAGE(BM_SETCHECK, &CKTPButton::OnSetCheckMsg)
  ON_MESSAGE(WM_CAPTURECHANGED, &CKTPButton::OnDefaultThenRedraw)
  ON_MESSAGE(WM_ENABLE, &CKTPButton::OnEnableMsg)
  ON_MESSAGE(WM_UPDATEUISTATE, &CKTPButton::OnUpdateUIStateMsg)
  ON_MESSAGE(BM_SETSTATE, &CKTPButton::OnSetStateMsg)
  ON_MESSAGE(WM_SETTEXT, &CKTPButton::OnSetTextMsg)
  ON_MESSAGE(WM_KTPBUTTON_SETTHEME, &CKTPButton::OnSetThemeMsg)
END_MESSAGE_MAP()

BOOL CKTPButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Metrics are renewed before the message goes further, so a repaint that follows already uses
  // the new ones.
  if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE) RefreshMetrics();
  if (m_pUIElement) {
    LRESULT lResult = 0;
    // The markup element has first refusal. A message it handles reaches neither the tooltip nor
    // the message map, and its result goes back to the sender.
    if (KTPMarkupHandleWindowMessage(m_pUIElement, message, wParam, lParam, &lResult)) {
      if (pResult) *pResult = lResult;
      return TRUE;
    }
  }
  if (m_pToolTipContext && !m_strTooltip.IsEmpty())
    m_pToolTipContext->FilterToolTipMessage(this, message, wParam, lParam);
  return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

// Runs the system's handling with WS_VISIBLE cleared, so the button procedure updates its state
// without drawing over the themed picture. The style bit is changed directly rather than through
// ShowWindow, which would really hide the window and repaint what lies behind it. Callers
// invalidate afterwards to show the new state.
LRESULT CKTPButton::DefaultInvisible() {
  const HWND hWnd = m_hWnd;
  const LONG_PTR lStyle = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
  const BOOL bVisible = (lStyle & WS_VISIBLE) != 0;
  if (bVisible) ::SetWindowLongPtrW(hWnd, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
  const LRESULT lResult = Default();
  // The handle was saved because the window may be gone after Default(). The style is read again
  // so that other bits changed meanwhile are kept, and a button that was hidden before stays
  // hidden.
  if (bVisible && ::IsWindow(hWnd))
    ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_VISIBLE);
  return lResult;
}

// ---- mouse ------------------------------------------------------------------------

void CKTPButton::UpdateHot(CPoint point) {
  const BOOL bHot = GetButtonRect().PtInRect(point);
  // Moves that do not cross the edge stop here, which avoids a repaint for every mouse message.
  if (bHot == m_bHot) return;
  m_bHot = bHot;
  InvalidateIfWindow();
  if (m_bHot && m_hWnd) {
    // A leave request is used up once WM_MOUSELEAVE is sent, so it is made again each time the
    // pointer enters.
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

LRESULT CKTPButton::OnMouseMoveMsg(WPARAM, LPARAM lParam) {
  // A group box is a frame, not a control one points at.
  if ((GetButtonType() & 0x0F) == BS_GROUPBOX) return 0;
  const LRESULT lResult = Default();
  // The casts keep the sign: with the mouse captured, a pointer left of the window gives 0xFFFB,
  // which must read as -5 and not 65531.
  UpdateHot(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
  return lResult;
}

LRESULT CKTPButton::OnMouseLeaveMsg(WPARAM, LPARAM) {
  if ((GetButtonType() & 0x0F) == BS_GROUPBOX) return 0;
  const LRESULT lResult = Default();
  // A point outside the client area makes UpdateHot clear the hot state by the same path as a move
  // off the button.
  UpdateHot(CPoint(-1, -1));
  return lResult;
}

LRESULT CKTPButton::OnLButtonDownMsg(WPARAM, LPARAM lParam) {
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  // Only the arrow part is taken here; a press on the rest of a split button goes on to become an
  // ordinary click.
  if (m_nPushButtonStyle == ktpButtonSplit && IsPushButton() && GetSplitArrowRect().PtInRect(point)) {
    // The arrow part opens the drop-down; the system never sees the press, so no click follows.
    DoDropDown();
    return 0;
  }
  return Default();
}

LRESULT CKTPButton::OnLButtonUpMsg(WPARAM, LPARAM) { return Default(); }

// ---- keyboard ------------------------------------------------------------------------

LRESULT CKTPButton::OnCharMsg(WPARAM wParam, LPARAM) {
  // Space opens every drop-down style, while Enter opens only the two styles named here. Other
  // characters keep the system's handling.
  const BOOL bSpace = wParam == VK_SPACE && IsDropDownStyle();
  const BOOL bEnter = wParam == VK_RETURN && (m_nPushButtonStyle == ktpButtonDropDownDown ||
                                              m_nPushButtonStyle == ktpButtonDropDownRight);
  if (!bSpace && !bEnter) return Default();
  DoDropDown();
  return 0;
}

LRESULT CKTPButton::OnKeyDownMsg(WPARAM wParam, LPARAM) {
  // The system would press the button on Space; a drop-down opens on the character instead.
  if (wParam == VK_SPACE && IsDropDownStyle()) return 0;
  if (wParam == VK_RETURN && (m_nPushButtonStyle == ktpButtonDropDownDown ||
                              m_nPushButtonStyle == ktpButtonDropDownRight ||
                              m_nPushButtonStyle == ktpButtonDropDownNoArrow))
    return 0;
  return Default();
}

LRESULT CKTPButton::OnGetDlgCodeMsg(WPARAM, LPARAM lParam) {
  // The system's answer is kept and flags are only added to it. lParam is null when the dialog
  // asks in general rather than about one message, and then nothing is added.
  LRESULT lCode = Default();
  const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
  if (!IsDropDownStyle() || !pMsg) return lCode;
  if (pMsg->message == WM_CHAR && pMsg->wParam == VK_SPACE) lCode |= DLGC_WANTCHARS;
  // Without this the dialog manager would take Enter for the default button, and OnCharMsg would
  // not get the character. Both messages are claimed because WM_CHAR is produced from the key
  // press.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) && pMsg->wParam == VK_RETURN &&
      (m_nPushButtonStyle == ktpButtonDropDownDown || m_nPushButtonStyle == ktpButtonDropDownRight))
    lCode |= DLGC_WANTALLKEYS;
  return lCode;
}

// ---- state ------------------------------------------------------------------------

LRESULT CKTPButton::OnSetStateMsg(WPARAM wParam, LPARAM) {
  // The system still has to record the pushed state, but must not draw it.
  DefaultInvisible();
  // While the drop-down notification is out, the button stays as it is.
  if (m_nPushed == 2) return 0;
  // Stores 0 or 1; the value 2 is set by DoDropDown alone and marks the notification as being out.
  m_nPushed = wParam != 0;
  InvalidateIfWindow();
  // The pushed state is stored and invalidated before the menu opens. DoDropDown comes last
  // because the parent may delete this object during it, so no member may be used afterwards. A
  // split button is left out, as its arrow is handled in OnLButtonDownMsg.
  if (wParam && IsPushButton() &&
      (m_nPushButtonStyle == ktpButtonDropDownDown || m_nPushButtonStyle == ktpButtonDropDownRight ||
       m_nPushButtonStyle == ktpButtonDropDownNoArrow))
    DoDropDown();
  return 0;
}

LRESULT CKTPButton::OnSetCheckMsg(WPARAM wParam, LPARAM) {
  // The system procedure would paint its own mark at once; it paints nothing while invisible.
  DefaultInvisible();
  // Only BST_CHECKED counts as checked here; BST_INDETERMINATE leaves m_bChecked FALSE.
  m_bChecked = wParam == BST_CHECKED;
  InvalidateIfWindow();
  return 0;
}

LRESULT CKTPButton::OnSetTextMsg(WPARAM, LPARAM) {
  // The new text has to be stored by the system before UpdateMarkup runs.
  const LRESULT lResult = DefaultInvisible();
  UpdateMarkup();
  InvalidateIfWindow();
  return lResult;
}

LRESULT CKTPButton::OnSetFocusMsg(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  InvalidateIfWindow();
  // Paints at once instead of waiting for the queue to empty, so the focus change shows without
  // delay. The handle is tested because Default() has run other code.
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return lResult;
}

// Serves messages whose system handling may draw the plain button: the immediate repaint puts the
// themed picture back over it.
LRESULT CKTPButton::OnDefaultThenRedraw(WPARAM, LPARAM) {
  const LRESULT lResult = Default();
  InvalidateIfWindow();
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return lResult;
}

LRESULT CKTPButton::OnEnableMsg(WPARAM, LPARAM) {
  // WM_ENABLE arrives after the window's disabled style has changed, so this repaint already sees
  // the new state.
  InvalidateIfWindow();
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return 0;
}

LRESULT CKTPButton::OnUpdateUIStateMsg(WPARAM wParam, LPARAM lParam) {
  // Only the window manager's bookkeeping: the system button would repaint itself here.
  const LRESULT lResult = ::DefWindowProcW(m_hWnd, WM_UPDATEUISTATE, wParam, lParam);
  InvalidateIfWindow();
  return lResult;
}

LRESULT CKTPButton::OnSetThemeMsg(WPARAM wParam, LPARAM) {
  SetTheme(static_cast<int>(wParam));
  return 0;
}

// ---- painting ------------------------------------------------------------------------

LRESULT CKTPButton::OnPaintMsg(WPARAM, LPARAM) {
  CPaintDC dc(this);
  OnDraw(&dc);
  return 0;
}

LRESULT CKTPButton::OnPrintClientMsg(WPARAM wParam, LPARAM lParam) {
  // A request without the client flag is left to the system. Otherwise the button draws into the
  // caller's DC, with no BeginPaint and no change to the update region.
  if (!(lParam & PRF_CLIENT)) return Default();
  OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  return 1;
}

void CKTPButton::OnDraw(CDC* pDC) {
  if (!pDC || !pDC->m_hDC || !m_hWnd) return;
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  // A null font means the system font, and the DC then keeps the font it has.
  HFONT hFont = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));

  if ((GetButtonType() & 0x0F) == BS_GROUPBOX) {
    // A group box stands over its siblings' background: it paints only its lines and caption.
    HGDIOBJ hOldFont = hFont ? pDC->SelectObject(hFont) : nullptr;
    pDC->SetBkColor(KTPGetColor(COLOR_BTNFACE));
    pDC->SetBkMode(TRANSPARENT);
    DrawButton(pDC);
    if (hOldFont) pDC->SelectObject(hOldFont);
    return;
  }

  CDC* pBuffer = m_paintBuffer.Prepare(pDC->m_hDC, rcClient.Size());
  // When no buffer can be made, for example for an empty client area, drawing goes straight to the
  // destination and the copy at the end is skipped.
  CDC* pTarget = pBuffer ? pBuffer : pDC;
  HWND hParent = ::GetParent(m_hWnd);
  // The parent is given the DC that will really be drawn into, so colours it sets there take
  // effect. Its brush still belongs to it and is not deleted here.
  HBRUSH hBrush = hParent ? reinterpret_cast<HBRUSH>(::SendMessageW(hParent, WM_CTLCOLORBTN,
                                                                    reinterpret_cast<WPARAM>(pTarget->m_hDC),
                                                                    reinterpret_cast<LPARAM>(m_hWnd)))
                          : nullptr;
  if (hBrush)
    ::FillRect(pTarget->m_hDC, &rcClient, hBrush);
  else
    pTarget->FillSolidRect(&rcClient, KTPGetColor(COLOR_BTNFACE));
  HGDIOBJ hOldFont = hFont ? pTarget->SelectObject(hFont) : nullptr;
  // Set after the parent's call, which may have changed the mode on this DC.
  pTarget->SetBkMode(TRANSPARENT);
  DrawButton(pTarget);
  // The buffer's DC lives on between paints, so it must not keep hold of a font its owner may
  // delete.
  if (hOldFont) pTarget->SelectObject(hOldFont);
  if (pBuffer) ::BitBlt(pDC->m_hDC, 0, 0, rcClient.Width(), rcClient.Height(), pBuffer->m_hDC, 0, 0, SRCCOPY);
}

void CKTPButton::DrawButton(CDC* pDC) {
  // The edit's background goes down first so that the theme draws on top of it.
  if (KTPButtonIsAttachedEdit(m_hWndAttached)) {
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    KTPButtonEditDrawBackground(m_hWndAttached, this, pDC, rcClient);
  }
  if (m_pTheme) m_pTheme->DrawButton(pDC, this);
}
