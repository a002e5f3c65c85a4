// The up-down skin object.
#include "toolkit/skin/controls/ranges/KTPSkinObjectSpin.h"

#include <windowsx.h>

#include <commctrl.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"

// Paints the two arrows of an up-down control and keeps just enough mouse state to choose their
// look. HitTest numbers the arrows, the mouse handlers store the number in m_nHotButton and
// m_nPressedButton, and GetArrowState turns both into a skin state for DrawSpin. Presses, releases
// and timer ticks still reach the control, so changing the value stays its work. Range and buddy
// are asked for at each paint, not stored.
IMPLEMENT_DYNCREATE(CKTPSkinObjectSpin, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectSpin, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectSpin::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectSpin::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectSpin::OnEraseBkgndMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectSpin::OnLButtonDownMessage)
  ON_MESSAGE(WM_LBUTTONUP, &CKTPSkinObjectSpin::OnLButtonUpMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectSpin::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectSpin::OnMouseLeaveMessage)
  ON_MESSAGE(WM_TIMER, &CKTPSkinObjectSpin::OnTimerMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartUp = 1;
constexpr int kPartDown = 2;
constexpr int kPartUpHorz = 3;
constexpr int kPartDownHorz = 4;

}  // namespace

CKTPSkinObjectSpin::CKTPSkinObjectSpin() { m_strClassName = L"SPIN"; }

// The numbers are those of m_nHotButton, m_nPressedButton and GetArrowState. The middle line
// belongs to neither arrow: in a control 21 high the middle is 10, so y 0 to 9 gives 2, y 10 gives
// 0 and y 11 to 20 gives 1.
int CKTPSkinObjectSpin::HitTest(int x, int y) const {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  if (!rc.PtInRect(CPoint(x, y))) return 0;
  if (GetStyle() & UDS_HORZ) {
    if (x < rc.right / 2) return 1;
    if (x > rc.right / 2) return 2;
    return 0;
  }
  if (y > rc.bottom / 2) return 1;
  if (y < rc.bottom / 2) return 2;
  return 0;
}

int CKTPSkinObjectSpin::GetArrowState(int nButton, BOOL bEnabled) const {
  if (!bEnabled) return 4;
  // States are 1 normal, 2 hot, 3 pressed and 4 disabled. An arrow shows pressed only while the
  // mouse is still over it.
  if (m_nPressedButton == nButton && m_nHotButton == nButton) return 3;
  // A pressed arrow the mouse has left falls back to hot, and the other arrow does not light up
  // meanwhile: with 1 pressed and 2 hot, arrow 1 gets state 2 and arrow 2 gets state 1.
  if (m_nPressedButton == nButton || (m_nHotButton == nButton && m_nPressedButton == 0)) return 2;
  return 1;
}

void CKTPSkinObjectSpin::DrawSpin(CDC* pDC) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  CKTPBufferDC buffer(pDC->m_hDC, rc);
  CKTPDpi* pDpi = KTPDpiHelper();
  const DWORD dwStyle = GetStyle();

  int nLower = 0;
  int nUpper = 0;
  ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&nLower), reinterpret_cast<LPARAM>(&nUpper));
  const auto hBuddy = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0));
  // Arrows that can do nothing look disabled: the range is empty, or the spin or its buddy is
  // disabled.
  const BOOL bEnabled =
      nLower != nUpper && ::IsWindowEnabled(m_hWnd) && (!hBuddy || ::IsWindowEnabled(hBuddy));

  buffer.FillSolidRect(&rc, GetColor(COLOR_BTNFACE));
  CRect rcArrows = rc;
  // Only beside a buddy with a client edge does the spin pose as a part of the edit; otherwise the
  // plain button face stays and the arrows take the whole client area.
  if (hBuddy && (::GetWindowLongPtrW(hBuddy, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) {
    const COLORREF clrFill = GetColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE);
    buffer.FillSolidRect(&rc, clrFill);
    const BOOL bRight = (dwStyle & UDS_ALIGNRIGHT) != 0;
    const BOOL bLeft = (dwStyle & UDS_ALIGNLEFT) != 0;
    if (bRight || bLeft) {
      CKTPSkinManagerClass* pEditClass = m_pManager ? m_pManager->GetSkinClass(this, L"EDIT") : nullptr;
      const COLORREF clrBorder =
          pEditClass ? pEditClass->GetThemeColor(0, 0, kKTPSkinPropBorderColor) : static_cast<COLORREF>(-1);
      const int cx = pDpi->ScaleX(1);
      const int cy = pDpi->ScaleY(1);
      // -1 stands for no border colour, either because there is no EDIT class or because the class
      // gave that value; the frame is then left out.
      if (clrBorder != static_cast<COLORREF>(-1)) buffer.Draw3dRect(&rc, clrBorder, clrBorder);
      // The column next to the edit continues the edit's client, not its border.
      const int xColumn = bRight ? rc.left : rc.right - cx;
      buffer.FillSolidRect(xColumn, rc.top + cy, cx, rc.Height() - 2 * cy, clrFill);
      // The arrows give up the border on the outer side, the top and the bottom, but not on the
      // side of the edit. Aligned right, a client of 17 by 22 at 100% has its open column at x 0
      // and its arrows in 0 to 16 by 1 to 21.
      if (bRight)
        rcArrows.right -= cx;
      else
        rcArrows.left += cx;
      rcArrows.top += cy;
      rcArrows.bottom -= cy;
    }
  }

  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (!pClass) return;
  if (dwStyle & UDS_HORZ) {
    const int xMiddle = (rcArrows.left + rcArrows.right) / 2;
    const CRect rcLeft(rcArrows.left, rcArrows.top, xMiddle, rcArrows.bottom);
    const CRect rcRight(xMiddle, rcArrows.top, rcArrows.right, rcArrows.bottom);
    // The state numbers must match HitTest: the left and the lower arrow are 1, the right and the
    // upper one 2.
    pClass->DrawThemeBackground(&buffer, kPartDownHorz, GetArrowState(1, bEnabled), &rcLeft);
    pClass->DrawThemeBackground(&buffer, kPartUpHorz, GetArrowState(2, bEnabled), &rcRight);
  } else {
    const int yMiddle = (rcArrows.top + rcArrows.bottom) / 2;
    const CRect rcUp(rcArrows.left, rcArrows.top, rcArrows.right, yMiddle);
    const CRect rcDown(rcArrows.left, yMiddle, rcArrows.right, rcArrows.bottom);
    pClass->DrawThemeBackground(&buffer, kPartUp, GetArrowState(2, bEnabled), &rcUp);
    pClass->DrawThemeBackground(&buffer, kPartDown, GetArrowState(1, bEnabled), &rcDown);
  }
}

void CKTPSkinObjectSpin::SetHotButton(int nButton) {
  // Moves within one arrow cost no repaint.
  if (nButton == m_nHotButton) return;
  m_nHotButton = nButton;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  // Leave tracking ends with each WM_MOUSELEAVE, so it is asked for again whenever an arrow
  // becomes hot; otherwise the arrow would stay lit after the mouse has gone.
  if (nButton) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectSpin::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawSpin(&dc);
  return 0;
}

LRESULT CKTPSkinObjectSpin::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    DrawSpin(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectSpin::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // DrawSpin fills the whole client area, so a separate erase would only flicker.
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectSpin::OnLButtonDownMessage(WPARAM /*wParam*/, LPARAM lParam) {
  const HWND hWnd = m_hWnd;
  // The control handles the press first and its notifications may destroy the window, so the
  // handle is kept in a local and tested before anything else is touched.
  const LRESULT lResult = Default();
  if (!::IsWindow(hWnd)) return lResult;
  if (const int nButton = HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
    m_nPressedButton = nButton;
    ::InvalidateRect(hWnd, nullptr, FALSE);
  }
  return lResult;
}

LRESULT CKTPSkinObjectSpin::OnLButtonUpMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (m_nPressedButton) {
    // Cleared before Default, so the pressed look is gone whatever the control does with the
    // release.
    m_nPressedButton = 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  return Default();
}

LRESULT CKTPSkinObjectSpin::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  SetHotButton(HitTest(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return 0;
}

LRESULT CKTPSkinObjectSpin::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The point is outside the client area, so HitTest gives 0 and the hot arrow is cleared.
  SetHotButton(HitTest(-1, -1));
  return 0;
}

// Neither the hot nor the pressed state depends on a timer, so each tick goes straight on.
LRESULT CKTPSkinObjectSpin::OnTimerMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) { return Default(); }
