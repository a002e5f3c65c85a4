// The header skin object.
#include "toolkit/skin/controls/lists/KTPSkinObjectHeader.h"

#include <windowsx.h>

#include <commctrl.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

// Paints a header control into an off-screen buffer, item by item in the order shown on screen,
// for both WM_PAINT and WM_PRINTCLIENT. The mouse handlers only keep two fields, the hot item and
// the button flag, and ask for a repaint; DrawHeader turns the pair into a state of 1 normal, 2
// hot or 3 pressed. Each item then goes through DrawHeaderItem, which reads it from the control,
// offers it to the parent if owner-drawn, and otherwise places image or sort arrow first and fits
// the text into what is left. The button and mouse-move messages still reach the control through
// Default().
IMPLEMENT_DYNCREATE(CKTPSkinObjectHeader, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectHeader, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectHeader::OnPaintMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectHeader::OnPrintClientMessage)
  ON_MESSAGE(WM_LBUTTONDOWN, &CKTPSkinObjectHeader::OnLButtonDownMessage)
  ON_MESSAGE(WM_LBUTTONUP, &CKTPSkinObjectHeader::OnLButtonUpMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectHeader::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectHeader::OnMouseLeaveMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartItem = 1;

// The half width h is a quarter of the box, at least 2. A box 14 wide gives h = 3, so an up arrow
// has its base 3 to either side of the centre and 1 below it, and its tip 2 above.
void DrawSortArrow(CDC* pDC, const CRect& rc, BOOL bUp, COLORREF clr) {
  const CPoint c = rc.CenterPoint();
  const int h = std::max(2, rc.Width() / 4);
  const POINT up[3] = {{c.x - h, c.y + h / 2}, {c.x + h, c.y + h / 2}, {c.x, c.y - h / 2 - 1}};
  const POINT down[3] = {{c.x - h, c.y - h / 2}, {c.x + h, c.y - h / 2}, {c.x, c.y + h / 2 + 1}};
  // Made without throwing: an arrow that cannot get its brush or pen is
  // left out, and whatever was made goes with its owner.
  CBrush brush;
  // Declared after the brush and before any SelectObject, so the early return leaves pDC
  // untouched; once selected, both are taken out again before they are destroyed.
  CPen pen;
  if (!brush.CreateSolidBrush(clr) || !pen.CreatePen(PS_SOLID, 1, clr)) return;
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  CPen* pOldPen = pDC->SelectObject(&pen);
  pDC->Polygon(bUp ? up : down, 3);
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

// Reads an item's text, format, data and image, asking in ANSI when the
// control does not answer the wide message; FALSE when neither answers.
BOOL ReadHeaderItem(HWND hWnd, int nIndex, HDITEMW& item, wchar_t (&szText)[256]) {
  // The mask asks for everything drawing needs in one message. szText must outlive item, because
  // pszText points into it.
  item.mask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE;
  item.pszText = szText;
  item.cchTextMax = 256;
  if (!::SendMessageW(hWnd, HDM_GETITEMW, nIndex, reinterpret_cast<LPARAM>(&item))) {
    char szAnsi[256] = {};
    HDITEMA itemA{};
    itemA.mask = item.mask;
    itemA.pszText = szAnsi;
    itemA.cchTextMax = 256;
    if (!::SendMessageW(hWnd, HDM_GETITEMA, nIndex, reinterpret_cast<LPARAM>(&itemA))) return FALSE;
    szAnsi[255] = 0;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, szAnsi, -1, szText, 256);
    // Only these fields are copied back: the text has already been converted into szText, and
    // item.pszText still points there.
    item.fmt = itemA.fmt;
    item.lParam = itemA.lParam;
    item.iImage = itemA.iImage;
  }
  szText[255] = 0;
  return TRUE;
}

// Hands an owner-drawn item to the parent; TRUE when the parent drew it.
BOOL OwnerDrawHeaderItem(HWND hWnd, CDC* pDC, int nIndex, const CRect& rc, int nState, const HDITEMW& item) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_HEADER;
  dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(hWnd));
  dis.itemID = static_cast<UINT>(nIndex);
  dis.itemAction = ODA_DRAWENTIRE;
  // Only the pressed state is passed on; a hot item reaches the parent looking like a normal one.
  dis.itemState = nState == 3 ? ODS_SELECTED : 0;
  dis.hwndItem = hWnd;
  dis.hDC = pDC->m_hDC;
  dis.rcItem = rc;
  dis.itemData = static_cast<ULONG_PTR>(item.lParam);
  // A zero answer means the parent did not draw, and the caller goes on to paint the item itself.
  return ::SendMessageW(::GetParent(hWnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis)) != 0;
}

// Draws the item's image of hImages before the text, or after it with
// HDF_BITMAP_ON_RIGHT, and narrows rcText to leave it clear.
void DrawHeaderImage(HWND hWnd, CDC* pDC, HIMAGELIST hImages, const HDITEMW& item, const CRect& rc, int nState,
                     int cxText, int cxEdge, CRect& rcText) {
  CKTPDpi* pDpi = KTPDpiHelper();
  int nMargin = static_cast<int>(::SendMessageW(hWnd, HDM_GETBITMAPMARGIN, 0, 0));
  // A control reporting no margin gets three edge widths, 6 pixels for an edge of 2.
  if (nMargin == 0) nMargin = 3 * cxEdge;
  int cx = 16;
  int cy = 16;
  if (!ImageList_GetIconSize(hImages, &cx, &cy)) cx = cy = 16;
  const int iw = pDpi->ScaleX(cx);
  const int ih = pDpi->ScaleY(cy);
  const int y = (rc.top + rc.bottom - ih) / 2;
  int x = 0;
  if (!(item.fmt & HDF_BITMAP_ON_RIGHT)) {
    x = rc.left + nMargin;
    rcText.left += iw + nMargin;
  } else {
    // The image follows the text. At 96 DPI, with rc from 0 to 100, a margin of 6, text 40 wide
    // and an image 16 wide, x is 12 + 9 + 40 = 61. Text 80 wide would give 101, past the edge, so
    // x falls back to 100 - 16 - 3 = 81, but never nearer than 6 to the left side.
    x = rc.left + 2 * nMargin + pDpi->ScaleX(9) + cxText;
    if (x + iw > rc.right - pDpi->ScaleX(3))
      x = std::max(static_cast<int>(rc.right) - iw - pDpi->ScaleX(3), static_cast<int>(rc.left) + pDpi->ScaleX(6));
    // The extra 6 is taken off again by HeaderTextFormat for left-aligned and centred text, which
    // therefore ends exactly where the image starts.
    rcText.right = x + pDpi->ScaleX(6);
  }
  if (nState == 3) ++x;
  ImageList_DrawEx(hImages, item.iImage, pDC->m_hDC, x, y, iw, ih, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
}

// The text's format by the item's justification, rcText inset to match.
UINT HeaderTextFormat(const HDITEMW& item, CRect& rcText) {
  // Must run after the image or arrow has narrowed rcText, since the insets are applied to what
  // remains. Anything neither right-aligned nor centred is treated as left-aligned.
  CKTPDpi* pDpi = KTPDpiHelper();
  UINT nFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  const int nJustify = item.fmt & HDF_JUSTIFYMASK;
  if (nJustify == HDF_RIGHT) {
    nFormat |= DT_RIGHT;
    rcText.left += pDpi->ScaleX(6);
    rcText.right -= pDpi->ScaleX(9);
  } else if (nJustify == HDF_CENTER) {
    nFormat |= DT_CENTER;
    rcText.DeflateRect(pDpi->ScaleX(6), 0);
  } else {
    rcText.left += pDpi->ScaleX(9);
    rcText.right -= pDpi->ScaleX(6);
  }
  return nFormat;
}

}  // namespace

CKTPSkinObjectHeader::CKTPSkinObjectHeader() { m_strClassName = L"HEADER"; }

// The control does the test itself, so reordered and resized columns need no bookkeeping here.
// pFlags may be null.
int CKTPSkinObjectHeader::HitTestItem(CPoint point, UINT* pFlags) const {
  HDHITTESTINFO info{};
  info.pt = point;
  const int nItem = static_cast<int>(::SendMessageW(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (pFlags) *pFlags = info.flags;
  return nItem;
}

void CKTPSkinObjectHeader::DrawHeader(CDC* pDC) {
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  CKTPBufferDC buffer(pDC->m_hDC, rcClient);
  buffer.FillSolidRect(&rcClient, GetColor(COLOR_BTNFACE));
  int nItemBottom = rcClient.bottom;
  // MAKELONG(79, 5) stands for 5.79, so the filter row is handled from 5.80 on.
  if ((GetStyle() & HDS_FILTERBAR) && CKTPSystemVersion::GetComCtlVersion() > static_cast<DWORD>(MAKELONG(79, 5))) {
    // The control's own filter row stays; items take the upper half.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(buffer.m_hDC), 0);
    // The control's own painting can send messages to the parent, which may destroy the window;
    // the buffer is then dropped instead of being shown.
    if (!::IsWindow(m_hWnd)) {
      buffer.Discard();
      return;
    }
    // A client area 41 high leaves the items (41 - 1) / 2 = 20 rows.
    nItemBottom = rcClient.top + (rcClient.Height() - 1) / 2;
  }
  CKTPSkinWindowFont font(m_hWnd, buffer.m_hDC);
  buffer.SetTextColor(GetColor(COLOR_BTNTEXT));
  buffer.SetBkMode(TRANSPARENT);
  CKTPSkinManagerClass* pClass = GetSkinClass();

  CRect rcEmpty = rcClient;
  const int nCount = static_cast<int>(::SendMessageW(m_hWnd, HDM_GETITEMCOUNT, 0, 0));
  for (int nOrder = 0; nOrder < nCount; ++nOrder) {
    // Position and index differ once columns have been dragged, and the other item messages take
    // the index.
    const int nIndex = static_cast<int>(::SendMessageW(m_hWnd, HDM_ORDERTOINDEX, nOrder, 0));
    CRect rc;
    if (!::SendMessageW(m_hWnd, HDM_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(&rc))) continue;
    if (rc.right <= rcClient.left || rc.left >= rcClient.right) continue;
    rc.bottom = std::min(static_cast<int>(rc.bottom), nItemBottom);
    const int nState = nIndex == m_nHotItem ? (m_bLButtonDown ? 3 : 2) : 1;
    // Tracks the furthest right edge seen so far; what lies beyond it after the loop is the strip
    // without items, painted as part 0.
    rcEmpty.left = std::max(rcEmpty.left, rc.right);
    if (pClass) pClass->DrawThemeBackground(&buffer, kPartItem, nState, &rc);
    DrawHeaderItem(&buffer, nIndex, rc, nState);
    // An owner-drawn item runs the parent's code through WM_DRAWITEM, so the window is checked
    // again before the next item is asked for.
    if (!::IsWindow(m_hWnd)) {
      buffer.Discard();
      return;
    }
  }
  if (rcEmpty.left < rcEmpty.right && pClass) pClass->DrawThemeBackground(&buffer, 0, 0, &rcEmpty);
}

// Expects pDC to carry the header's font already, as DrawHeader selects it, because the text width
// measured here places the image and the arrow. An item that cannot be read keeps just its
// background.
void CKTPSkinObjectHeader::DrawHeaderItem(CDC* pDC, int nIndex, CRect rc, int nState) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  const int cxEdge = pMetrics ? pMetrics->m_cxEdge : 2;

  wchar_t szText[256] = {};
  HDITEMW item{};
  if (!ReadHeaderItem(m_hWnd, nIndex, item, szText)) return;
  if ((item.fmt & HDF_OWNERDRAW) && OwnerDrawHeaderItem(m_hWnd, pDC, nIndex, rc, nState, item)) return;

  const int cxText = [&] {
    SIZE sz{};
    ::GetTextExtentPoint32W(pDC->m_hDC, szText, static_cast<int>(wcslen(szText)), &sz);
    return static_cast<int>(sz.cx);
  }();
  CRect rcText = rc;
  const auto hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, HDM_GETIMAGELIST, 0, 0));
  // Negative indexes, which include the callback value, and indexes past the end of the list count
  // as no image.
  const BOOL bImage = (item.fmt & HDF_IMAGE) && hImages && item.iImage >= 0 &&
                      item.iImage < ImageList_GetImageCount(hImages);
  // An image takes the place of the sort arrow: an item with both shows the image alone.
  if (bImage)
    DrawHeaderImage(m_hWnd, pDC, hImages, item, rc, nState, cxText, cxEdge, rcText);
  else if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN))
    DrawHeaderSortArrow(pDC, item, rc, cxText, cxEdge, rcText);

  const UINT nFormat = HeaderTextFormat(item, rcText);
  if (rcText.Width() <= 0 || !szText[0]) return;
  // Pressed text moves down and right, after the width check so that the shift cannot affect it.
  if (nState == 3) rcText.OffsetRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  pDC->SetTextColor(GetColor(COLOR_BTNTEXT));
  if (CKTPSkinManagerClass* pClass = GetSkinClass())
    pClass->DrawThemeText(pDC, kPartItem, nState, CString(szText), nFormat, &rcText);
}

void CKTPSkinObjectHeader::DrawHeaderSortArrow(CDC* pDC, const HDITEMW& item, const CRect& rc, int cxText, int cxEdge,
                                               CRect& rcText) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int yMid = (rc.top + rc.bottom - pDpi->ScaleY(2)) / 2;
  // ax is the arrow's centre, not its left side. At 96 DPI, with an edge of 2, rc from 0 to 100
  // and text 40 wide, it is 12 + 9 + 40 = 61 and the box runs from 54 to 68; text 80 wide would
  // give 101 and is pulled back to 100 - 3 - 9 = 88.
  int ax = rc.left + 6 * cxEdge + pDpi->ScaleX(9) + cxText;
  if (ax + pDpi->ScaleX(9) > rc.right - pDpi->ScaleX(3))
    ax = std::max(static_cast<int>(rc.right) - pDpi->ScaleX(3) - pDpi->ScaleX(9),
                  static_cast<int>(rc.left) + pDpi->ScaleX(6));
  const int cxArrow = pDpi->ScaleX(14);
  const int cyArrow = pDpi->ScaleY(14);
  const CRect rcArrow(ax - cxArrow / 2, yMid - cyArrow / 2, ax - cxArrow / 2 + cxArrow, yMid - cyArrow / 2 + cyArrow);
  DrawSortArrow(pDC, rcArrow, (item.fmt & HDF_SORTUP) != 0, GetColor(COLOR_BTNSHADOW));
  rcText.right = ax;
}

void CKTPSkinObjectHeader::SetHotItem(int nItem) {
  // Mouse moves within one item stop here, which avoids a repaint for each of them.
  if (nItem == m_nHotItem) return;
  m_nHotItem = nItem;
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
  if (nItem != -1) {
    // Leave tracking ends once WM_MOUSELEAVE has been sent, so it is requested again whenever an
    // item becomes hot; without it the last item would stay hot after the mouse has gone.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectHeader::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  DrawHeader(&dc);
  return 0;
}

LRESULT CKTPSkinObjectHeader::OnPrintClientMessage(WPARAM wParam, LPARAM lParam) {
  if ((lParam & PRF_CLIENT) && wParam && IsDrawingEnabled()) {
    DrawHeader(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 1;
  }
  return Default();
}

LRESULT CKTPSkinObjectHeader::OnLButtonDownMessage(WPARAM /*wParam*/, LPARAM lParam) {
  UINT nFlags = 0;
  // HHT_ONHEADER leaves out the dividers, so starting a column resize does not make an item look
  // pressed.
  if (HitTestItem(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), &nFlags) != -1 && (nFlags & HHT_ONHEADER))
    m_bLButtonDown = TRUE;
  return Default();
}

LRESULT CKTPSkinObjectHeader::OnLButtonUpMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The flag is cleared before the control sees the message, so a repaint caused by its click
  // handling no longer shows the item pressed.
  if (m_bLButtonDown) {
    m_bLButtonDown = FALSE;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  return Default();
}

LRESULT CKTPSkinObjectHeader::OnMouseMoveMessage(WPARAM /*wParam*/, LPARAM lParam) {
  SetHotItem(HitTestItem(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
  return Default();
}

LRESULT CKTPSkinObjectHeader::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // The point (-1, -1) lies outside the client area, so the hit test finds no item and the hot one
  // is cleared.
  SetHotItem(HitTestItem(CPoint(-1, -1)));
  return Default();
}
