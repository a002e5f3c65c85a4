// The combo box skin object.
#include "toolkit/skin/controls/edits/KTPSkinObjectComboBox.h"

#include <windowsx.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/manager/KTPSkinSchemaIds.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"

// Paints combo boxes from the skin while leaving their behaviour to the control. WM_PAINT and
// WM_PRINTCLIENT both lead to DrawComboBox, which lets the control paint its content into a buffer
// and then lays the skin's border and button over it; simple combo boxes get only a border. The
// mouse, focus, enable and capture handlers let the control act first, then invalidate the window,
// because the drawn state is read afresh at paint time. Only the hot flag and the flag marking a
// paint in progress are kept between messages.
IMPLEMENT_DYNCREATE(CKTPSkinObjectComboBox, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectComboBox, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectComboBox::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectComboBox::OnPrintClientMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectComboBox::OnEraseBkgndMessage)
  ON_MESSAGE(WM_CREATE, &CKTPSkinObjectComboBox::OnCreateMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectComboBox::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectComboBox::OnMouseLeaveMessage)
  ON_MESSAGE(WM_SETFOCUS, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_KILLFOCUS, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_CAPTURECHANGED, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_ENABLE, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_UPDATEUISTATE, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(WM_LBUTTONUP, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
  ON_MESSAGE(BM_SETSTYLE, &CKTPSkinObjectComboBox::OnDefaultThenInvalidate)
END_MESSAGE_MAP()

namespace {

constexpr int kPartBox = 0;
constexpr int kPartButton = 1;
// The property that says how the box is painted; the two values below are the ones handled here,
// an image or a plain border with a fill.
constexpr int kPropBgType = 4001;
constexpr int kBgImageFile = 0;
constexpr int kBgBorderFill = 1;

}  // namespace

// The message set here is the answer of GetCtlColorMessage only while there is no window;
// afterwards it is worked out at each call.
CKTPSkinObjectComboBox::CKTPSkinObjectComboBox() {
  m_strClassName = L"COMBOBOX";
  m_nCtlColorMessage = WM_CTLCOLORLISTBOX;
}

UINT CKTPSkinObjectComboBox::GetCtlColorMessage() {
  if (!m_hWnd) return m_nCtlColorMessage;
  if (!::IsWindowEnabled(m_hWnd)) return WM_CTLCOLORSTATIC;
  const HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
  if (hChild && (::GetWindowLongPtrW(hChild, GWL_STYLE) & ES_READONLY)) return WM_CTLCOLORSTATIC;
  return WM_CTLCOLOREDIT;
}

// The order decides: disabled wins over everything, and pressed needs both the mouse button down
// and the list open. A list left open after the button is released is drawn hot or normal.
int CKTPSkinObjectComboBox::GetComboState() const {
  if (!::IsWindowEnabled(m_hWnd)) return 4;
  if (::GetKeyState(VK_LBUTTON) < 0 && ::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0)) return 3;
  if (m_bHot || ::GetCapture() == m_hWnd) return 2;
  return 1;
}

void CKTPSkinObjectComboBox::DrawSimpleComboBox(CDC* pDC) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  // Only the selection field is framed, not the list below it: index -1 asks for that field's
  // height. A field of 16 with a dialog frame of 3 gives a strip 16 + 2 * 3 = 22 high.
  rc.bottom = rc.top + static_cast<int>(::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) +
              2 * ::GetSystemMetrics(SM_CYDLGFRAME);
  HBRUSH hBrush = GetClientBrush(pDC);
  // The border follows the skin's EDIT class; without that class, or with another background type,
  // a two-line sunken edge in system colours is drawn instead.
  CKTPSkinManagerClass* pEdit = m_pManager ? m_pManager->GetSkinClass(this, L"EDIT") : nullptr;
  if (pEdit && pEdit->GetThemeEnumValue(0, 0, kPropBgType, kBgImageFile) == kBgBorderFill) {
    const COLORREF clr = pEdit->GetThemeColor(0, 0, kKTPSkinPropBorderColor);
    pDC->Draw3dRect(&rc, clr, clr);
    rc.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
    KTPSkinFillBorder(pDC->m_hDC, &rc, pDpi->ScaleX(1), hBrush);
  } else {
    pDC->Draw3dRect(&rc, GetColor(COLOR_BTNSHADOW), GetColor(COLOR_BTNHIGHLIGHT));
    rc.DeflateRect(1, 1);
    pDC->Draw3dRect(&rc, GetColor(COLOR_3DDKSHADOW), GetColor(COLOR_3DLIGHT));
  }
  rc.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  KTPSkinFillBorder(pDC->m_hDC, &rc, pDpi->ScaleX(1), hBrush);
}

void CKTPSkinObjectComboBox::DrawComboBox(CDC* pDC) {
  const DWORD dwType = GetStyle() & 3;
  // A style with neither type bit set is treated as simple too.
  if (dwType == CBS_SIMPLE || dwType == 0) {
    DrawSimpleComboBox(pDC);
    return;
  }
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  CKTPSkinManagerClass* pClass = GetSkinClass();
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const BOOL bOnLeft = (GetExStyle() & WS_EX_RIGHT) != 0;

  CKTPBufferDC buffer(pDC->m_hDC, rc);
  HBRUSH hBrush = GetCtlColorBrush(&buffer, GetCtlColorMessage());
  if (!hBrush) hBrush = ::GetSysColorBrush(COLOR_WINDOW);

  // The control paints its content into the buffer.
  m_bPaintingThrough = TRUE;
  // With a DC in wParam the control paints there instead of on the screen. The flag around the
  // call keeps a WM_PRINTCLIENT arriving meanwhile from starting DrawComboBox again.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
  m_bPaintingThrough = FALSE;
  // Painting can send messages to the parent, which may destroy the window; the buffer is then
  // dropped and nothing more is read from the window.
  if (!::IsWindow(m_hWnd)) {
    buffer.Discard();
    return;
  }
  ::SelectClipRgn(buffer.m_hDC, nullptr);

  const int nState = GetComboState();
  // Without a skin class, -1 matches neither background type, so no border or button is drawn.
  const int nBgType = pClass ? pClass->GetThemeEnumValue(kPartBox, nState, kPropBgType, kBgImageFile) : -1;
  const int cxSkinScroll = pMetrics ? pMetrics->m_cxVScroll : ::GetSystemMetrics(SM_CXVSCROLL);
  const int cxOsScroll = pMetrics ? pMetrics->m_cxOsVScroll : ::GetSystemMetrics(SM_CXVSCROLL);

  // The control's own button goes.
  const int cxArea = std::max(pDpi->ScaleX(1) + cxSkinScroll, pDpi->ScaleX(3) + cxOsScroll);
  CRect rcArea = rc;
  if (bOnLeft)
    rcArea.right = rcArea.left + cxArea;
  else
    rcArea.left = rcArea.right - cxArea;
  ::FillRect(buffer.m_hDC, &rcArea, hBrush);

  const int d = cxSkinScroll;
  CRect rcBox = rc;
  if (nBgType == kBgImageFile && pClass) {
    // The image covers the whole box, so the text area is clipped out first or the content would
    // be painted over. At 100% scaling, a client width of 100 and d = 17 protect 3 to 80, or 20 to
    // 97 with the button on the left.
    CRect rcText(rc.left + pDpi->ScaleX(3), rc.top + pDpi->ScaleY(3), rc.right - d - pDpi->ScaleX(3),
                 rc.bottom - pDpi->ScaleY(3));
    if (bOnLeft) rcText.OffsetRect(d, 0);
    buffer.ExcludeClipRect(&rcText);
    pClass->DrawThemeBackground(&buffer, kPartBox, nState, &rcBox);
    ::SelectClipRgn(buffer.m_hDC, nullptr);
  } else if (nBgType == kBgBorderFill && pClass) {
    const COLORREF clr = pClass->GetThemeColor(kPartBox, nState, kKTPSkinPropBorderColor);
    buffer.Draw3dRect(&rcBox, clr, clr);
    // The button rectangle is taken from the shrunken box, so here the button lies inside the
    // border line; with an image it reaches the box's edges.
    rcBox.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
    CRect rcInner = rcBox;
    if (bOnLeft)
      rcInner.left += d;
    else
      rcInner.right -= d;
    KTPSkinFillBorder(buffer.m_hDC, &rcInner, pDpi->ScaleX(2), hBrush);
  }
  CRect rcButton = rcBox;
  if (bOnLeft)
    rcButton.right = rcButton.left + d;
  else
    rcButton.left = rcButton.right - d;
  if (pClass) pClass->DrawThemeBackground(&buffer, kPartButton, nState, &rcButton);
}

void CKTPSkinObjectComboBox::UpdateHot(CPoint point) {
  CRect rc;
  ::GetClientRect(m_hWnd, &rc);
  const BOOL bHot = rc.PtInRect(point);
  // Mouse moves that don't change the hot state stop here, so they cause no repaint. Leave
  // tracking ends once WM_MOUSELEAVE is sent, so it is requested again at each entry.
  if (bHot == m_bHot) return;
  m_bHot = bHot;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (bHot) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectComboBox::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawComboBox(&dc);
  return 0;
}

LRESULT CKTPSkinObjectComboBox::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  // While the control paints through, the request falls to Default, so the control supplies its
  // own content.
  if ((lParam & PRF_CLIENT) && wParam && !m_bPaintingThrough && IsDrawingEnabled()) {
    DrawComboBox(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectComboBox::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  // Claiming the background as erased avoids a flash before the paint.
  if (IsDrawingEnabled()) return TRUE;
  return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
}

LRESULT CKTPSkinObjectComboBox::OnCreateMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (Default() == -1) return -1;
  const HWND hWnd = m_hWnd;
  if (!::IsWindow(hWnd)) return 0;
  ::InvalidateRect(hWnd, nullptr, FALSE);
  // The border is the skin's, drawn inside the client area.
  ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
  const LONG_PTR lExStyle = ::GetWindowLongPtrW(hWnd, GWL_EXSTYLE);
  // The edges belong to the non-client area, so SWP_FRAMECHANGED is needed to have the frame
  // recalculated without them.
  if (lExStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
    ::SetWindowLongPtrW(hWnd, GWL_EXSTYLE, lExStyle & ~static_cast<LONG_PTR>(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  return 0;
}

LRESULT CKTPSkinObjectComboBox::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = Default();
  // The handle was saved before Default, which may destroy the window.
  if (::IsWindow(hWnd)) UpdateHot(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
  return lResult;
}

LRESULT CKTPSkinObjectComboBox::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  const LRESULT lResult = Default();
  // The client area starts at 0,0, so this point is always outside and clears the hot state.
  if (::IsWindow(hWnd)) UpdateHot(CPoint(-1, -1));
  return lResult;
}

LRESULT CKTPSkinObjectComboBox::OnDefaultThenInvalidate(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  const HWND hWnd = m_hWnd;
  // The control must handle the message before the repaint is requested, so that the paint sees
  // its new state.
  const LRESULT lResult = Default();
  if (::IsWindow(hWnd)) ::InvalidateRect(hWnd, nullptr, FALSE);
  return lResult;
}
