// The tab control skin object: pane, tabs, images and texts from the skin,
// owner-draw tabs to the parent, hot tracking.
#include "toolkit/skin/controls/containers/KTPSkinObjectTab.h"

#include <windowsx.h>

#include <commctrl.h>

#include <algorithm>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/controls/base/KTPSkinObjectPaintDC.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

// Replaces the tab control's painting while the control keeps its layout and selection, which are
// asked for by TCM_ messages at each use. Erasing paints the background and pane over the whole
// client; painting then redraws only the band of tabs through a buffer, every tab in index order
// and the selected one once more on top. GetHeaderRect fixes where band and pane meet, and
// erasing, painting and hot-tab invalidation all rely on it. The one state kept between messages
// here is m_nHotItem, changed through SetHotItem by the mouse handlers and read when a tab's state
// is chosen.
IMPLEMENT_DYNCREATE(CKTPSkinObjectTab, CKTPSkinObjectFrame)

BEGIN_MESSAGE_MAP(CKTPSkinObjectTab, CKTPSkinObjectFrame)
  ON_MESSAGE(WM_PAINT, &CKTPSkinObjectTab::OnPaintMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CKTPSkinObjectTab::OnEraseBkgndMessage)
  ON_MESSAGE(WM_PRINTCLIENT, &CKTPSkinObjectTab::OnPrintClientMessage)
  ON_MESSAGE(WM_MOUSEMOVE, &CKTPSkinObjectTab::OnMouseMoveMessage)
  ON_MESSAGE(WM_MOUSELEAVE, &CKTPSkinObjectTab::OnMouseLeaveMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kPartPushButton = 1;  // of the BUTTON class

int ItemCount(HWND hWnd) { return static_cast<int>(::SendMessageW(hWnd, TCM_GETITEMCOUNT, 0, 0)); }

// FALSE when the control has no such item, as in an empty control; pRect should not be used then.
BOOL ItemRect(HWND hWnd, int nItem, CRect* pRect) {
  return ::SendMessageW(hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pRect)) != 0;
}

// Draws a part made for tabs above their pane into rc for tabs below it
// (mirrored top to bottom) or beside it (turned so that the tab's outer
// edge faces away from the pane). What lies under rc shows through the
// part's transparent pixels.
template <typename Draw>
void DrawTurned(CDC* pDC, const CRect& rc, DWORD dwOrientation, Draw draw) {
  const int w = rc.Width();
  const int h = rc.Height();
  if (w <= 0 || h <= 0) return;
  const BOOL bVertical = (dwOrientation & TCS_VERTICAL) != 0;
  // Width and height swap for tabs at the side: a tab 30 wide and 80 high is drawn as a part 80
  // wide and 30 high.
  const int tw = bVertical ? h : w;  // the part's own width (along the band)
  const int th = bVertical ? w : h;  // and height (outer edge to pane)
  CKTPSkinPixelBuffer target(w, h);
  CKTPSkinPixelBuffer part(tw, th);
  if (!target.IsValid() || !part.IsValid()) return;
  ::BitBlt(target.DC()->m_hDC, 0, 0, w, h, pDC->m_hDC, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  // Maps a part pixel, u along the band and v from the outer edge towards the pane, to its place
  // in the target. With right-hand tabs and w = 30, part pixel (5, 0) lands at x = 29, y = 5, so
  // the outer edge faces right. It returns a reference, so the same mapping serves to read the
  // background and to write the result.
  auto place = [&](int u, int v) -> DWORD& {
    switch (dwOrientation) {
      case TCS_VERTICAL:
        return target.At(v, u);
      case TCS_VERTICAL | TCS_BOTTOM:
        return target.At(w - 1 - v, u);
      default:
        return target.At(u, h - 1 - v);
    }
  };
  // The background is turned into the part first. Pixels the skin leaves untouched then return to
  // exactly where they came from, and translucent ones blend with the right background.
  for (int v = 0; v < th; ++v)
    for (int u = 0; u < tw; ++u) part.At(u, v) = place(u, v);
  draw(part.DC(), CRect(0, 0, tw, th));
  ::GdiFlush();
  for (int v = 0; v < th; ++v)
    for (int u = 0; u < tw; ++u) place(u, v) = part.At(u, v);
  ::BitBlt(pDC->m_hDC, rc.left, rc.top, w, h, target.DC()->m_hDC, 0, 0, SRCCOPY);
}

}  // namespace

CKTPSkinObjectTab::CKTPSkinObjectTab() { m_strClassName = L"TAB"; }

// Gives the strip of the client area that holds the tabs, up to the edge where the pane begins.
// For tabs at the bottom or the sides that edge is the selected tab's own; for tabs on top it is
// computed from the row count.
CRect CKTPSkinObjectTab::GetHeaderRect() {
  CRect rcBand;
  ::GetClientRect(m_hWnd, &rcBand);
  // The selected tab's row or column lies against the pane. A control
  // without a selection has its first tab there.
  int nSelected = static_cast<int>(::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0));
  CRect rcSelected;
  if (nSelected < 0 || !ItemRect(m_hWnd, nSelected, &rcSelected)) {
    nSelected = 0;
    // A control without tabs gets an empty rectangle, so the band still has defined edges.
    if (!ItemRect(m_hWnd, 0, &rcSelected)) rcSelected.SetRectEmpty();
  }
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  const int cyEdge = pMetrics ? pMetrics->m_cyEdge : 2;
  switch (GetOrientation()) {
    case TCS_VERTICAL | TCS_BOTTOM:
      rcBand.left = rcSelected.left;
      break;
    case TCS_VERTICAL:
      rcBand.right = rcSelected.right;
      break;
    case TCS_BOTTOM:
      rcBand.top = rcSelected.top;
      break;
    default: {
      const int nRows = std::max(1, static_cast<int>(::SendMessageW(m_hWnd, TCM_GETROWCOUNT, 0, 0)));
      // The client's top is 0, so this is row height times rows plus one edge: two rows of 20 with
      // an edge of 2 end the band at 42.
      rcBand.bottom = (rcBand.top + rcSelected.Height()) * nRows + cyEdge;
      break;
    }
  }
  return rcBand;
}

// Expects rc to be the client rectangle, since the pane is what remains of it after the header.
// Callers that need only the band still pass the whole client, so that the pane's border falls in
// the same place in both paints.
void CKTPSkinObjectTab::DrawTabBody(CDC* pDC, CRect rc) {
  FillBackground(pDC, &rc, WM_CTLCOLORSTATIC);
  // Button-style tabs have no pane; the background is all that lies under them.
  if (GetStyle() & TCS_BUTTONS) return;
  const CRect rcBand = GetHeaderRect();
  CRect rcPane = rc;
  switch (GetOrientation()) {
    case TCS_VERTICAL | TCS_BOTTOM:
      rcPane.right = rcBand.left;
      break;
    case TCS_VERTICAL:
      rcPane.left = rcBand.right;
      break;
    case TCS_BOTTOM:
      rcPane.bottom = rcBand.top;
      break;
    default:
      rcPane.top = rcBand.bottom;
      break;
  }
  if (CKTPSkinManagerClass* pClass = GetSkinClass(); pClass && !rcPane.IsRectEmpty())
    pClass->DrawThemeBackground(pDC, kPartPane, 0, &rcPane);
}

// Paints the band of tabs and the strip of pane that the selected tab overlaps. The rest of the
// pane is not touched here; it comes from the erase, or from OnPaintMessage when the DC was given.
void CKTPSkinObjectTab::DrawTabControl(CDC* pDC) {
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  // The selected tab reaches two pixels into the pane.
  CRect rcBand = GetHeaderRect();
  switch (GetOrientation()) {
    case TCS_VERTICAL | TCS_BOTTOM:
      rcBand.left -= pDpi->ScaleX(2);
      break;
    case TCS_VERTICAL:
      rcBand.right += pDpi->ScaleX(2);
      break;
    case TCS_BOTTOM:
      rcBand.top -= pDpi->ScaleY(2);
      break;
    default:
      rcBand.bottom += pDpi->ScaleY(2);
      break;
  }
  rcBand.IntersectRect(rcBand, rcClient);
  if (rcBand.IsRectEmpty()) return;

  // The handle is held in a local so that the checks after the parent has run code still have the
  // value to test.
  const HWND hWnd = m_hWnd;
  CKTPBufferDC buffer(pDC->m_hDC, rcBand);
  DrawTabBody(&buffer, rcClient);
  CKTPSkinWindowFont font(hWnd, buffer.m_hDC);
  buffer.SetBkMode(TRANSPARENT);
  // The parent may change the tabs while it draws an owner-draw tab.
  for (int i = 0; i < ItemCount(hWnd); ++i) {
    DrawTab(&buffer, i);
    if (!::IsWindow(hWnd)) {
      // The parent destroyed the control while handling WM_DRAWITEM; the unfinished buffer is
      // dropped instead of being copied to the window's DC.
      buffer.Discard();
      return;
    }
  }
  const int nSelected = static_cast<int>(::SendMessageW(hWnd, TCM_GETCURSEL, 0, 0));
  // The selected tab is drawn two pixels larger on each side, and neighbours drawn after it would
  // cover its edges. An owner-draw parent therefore gets WM_DRAWITEM twice for it in one paint.
  if (nSelected >= 0) DrawTab(&buffer, nSelected);
  if (!::IsWindow(hWnd)) buffer.Discard();
}

// Draws one tab in layers: skin shape, then content from the parent or from the icon and text,
// then the focus rectangle on top. The window may be gone on return when the parent draws the
// content, so the caller has to check.
void CKTPSkinObjectTab::DrawTab(CDC* pDC, int nItem) {
  CRect rc;
  if (!ItemRect(m_hWnd, nItem, &rc)) return;
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  CRect rcVisible;
  // Tabs scrolled wholly out of the client area are skipped, and the parent is not asked to draw
  // them.
  if (!rcVisible.IntersectRect(rc, rcClient)) return;

  const int nCount = ItemCount(m_hWnd);
  const BOOL bSelected = nItem == static_cast<int>(::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0));
  const LRESULT nUIState = ::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0);
  // Only the selected tab can show the focus, and not while the UI state hides focus cues.
  const BOOL bFocused = bSelected && ::GetFocus() == m_hWnd && !(nUIState & UISF_HIDEFOCUS);
  DrawTabItem(pDC, rc, nItem, nCount, bSelected, bFocused);

  if (GetStyle() & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
    dis.itemID = static_cast<UINT>(nItem);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = bSelected ? ODS_SELECTED : 0;
    dis.hwndItem = m_hWnd;
    dis.hDC = pDC->m_hDC;
    dis.rcItem = rc;
    ::SendMessageW(::GetParent(m_hWnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    if (!::IsWindow(m_hWnd)) return;
  } else {
    // A copy is used because the icon takes its room out of the rectangle before the text is
    // placed; rc itself is still needed for the focus rectangle.
    CRect rcContent = rc;
    DrawTabIcon(pDC, rcContent, nItem);
    DrawTabText(pDC, rcContent, nItem, nCount, bSelected, bFocused);
  }

  if (bFocused) {
    CKTPSkinManagerMetrics* pMetrics = GetMetrics();
    CRect rcFocus = rc;
    rcFocus.DeflateRect(pMetrics ? pMetrics->m_cxEdge / 2 : 1, pMetrics ? pMetrics->m_cyEdge / 2 : 1);
    // DrawFocusRect works with the DC's text and background colours, which the text drawing has
    // changed; black and white give a pattern that does not depend on them.
    pDC->SetTextColor(0);
    pDC->SetBkColor(0xFFFFFF);
    ::DrawFocusRect(pDC->m_hDC, &rcFocus);
  }
}

// The first tab has the left-edge part in every state, also when it is the only one. The last has
// the right-edge part only while neither selected nor focused: of four tabs, item 3 changes to the
// plain part once selected.
int CKTPSkinObjectTab::GetItemPart(int nItem, int nCount, BOOL bSelected, BOOL bFocused) const {
  if (nItem == 0) return kPartTopTabItemLeftEdge;
  if (nItem == nCount - 1 && !bSelected && !bFocused) return kPartTopTabItemRightEdge;
  return kPartTopTabItem;
}

// Gives 1 normal, 2 hot, 3 selected, 4 disabled or 5 focused; the selected tab under the mouse
// also gets 5. The order of the tests matters: disabled comes first, so a hot index left from
// before cannot light a tab of a disabled control.
int CKTPSkinObjectTab::GetItemState(int nItem, BOOL bSelected, BOOL bFocused) const {
  const BOOL bHot = nItem == m_nHotItem;
  // A disabled control shows its tabs disabled; the selected one keeps its shape.
  if (!::IsWindowEnabled(m_hWnd)) return bSelected ? 3 : 4;
  if (bFocused || (bSelected && bHot)) return 5;
  if (bSelected) return 3;
  if (bHot) return 2;
  return 1;
}

void CKTPSkinObjectTab::DrawTabItem(CDC* pDC, CRect rc, int nItem, int nCount, BOOL bSelected, BOOL bFocused) {
  if (GetStyle() & TCS_BUTTONS) {
    // Button-style tabs are push buttons of the BUTTON class, pressed (3) when selected and normal
    // (1) otherwise; hot tracking does not change their look.
    if (CKTPSkinManagerClass* pButton = m_pManager ? m_pManager->GetSkinClass(this, L"BUTTON") : nullptr)
      pButton->DrawThemeBackground(pDC, kPartPushButton, bSelected ? 3 : 1, &rc);
    return;
  }
  // The growth makes the selected tab overlap its neighbours and the pane: (10, 2, 60, 20) becomes
  // (8, 0, 62, 22). DrawTabControl and SetHotItem widen the band to match, so a change here must
  // be made there too.
  if (bSelected) rc.InflateRect(2, 2);
  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (!pClass) return;
  const int nPart = GetItemPart(nItem, nCount, bSelected, bFocused);
  const int nState = GetItemState(nItem, bSelected, bFocused);
  const DWORD dwOrientation = GetOrientation();
  if (dwOrientation == 0) {
    pClass->DrawThemeBackground(pDC, nPart, nState, &rc);
    return;
  }
  // The skin draws tabs above their pane; other sides get the same tab
  // turned towards their pane.
  DrawTurned(pDC, rc, dwOrientation,
             [&](CDC* pPartDC, const CRect& rcPart) { pClass->DrawThemeBackground(pPartDC, nPart, nState, &rcPart); });
}

// Draws the tab's image and takes its room off rc, from the top for side tabs and from the left
// otherwise. Without an image rc stays whole and the text is centred in the full tab.
void CKTPSkinObjectTab::DrawTabIcon(CDC* pDC, CRect& rc, int nItem) {
  TCITEMW item{};
  item.mask = TCIF_IMAGE;
  // A control that does not answer the wide message is asked again in its ANSI form; DrawTabText
  // does the same.
  if (!::SendMessageW(m_hWnd, TCM_GETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item))) {
    TCITEMA itemA{};
    itemA.mask = TCIF_IMAGE;
    if (!::SendMessageW(m_hWnd, TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&itemA))) return;
    item.iImage = itemA.iImage;
  }
  const auto hImages = reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TCM_GETIMAGELIST, 0, 0));
  if (!hImages || item.iImage < 0) return;

  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  const int cxEdge = pMetrics ? pMetrics->m_cxEdge : 2;
  const int cyEdge = pMetrics ? pMetrics->m_cyEdge : 2;
  int cx = 0;
  int cy = 0;
  ImageList_GetIconSize(hImages, &cx, &cy);
  const DWORD dwOrientation = GetOrientation();
  int x = 0;
  int yOffset = 0;
  if (dwOrientation & TCS_VERTICAL) {
    yOffset = 2 * cyEdge;
    x = rc.left + ((dwOrientation & TCS_BOTTOM) ? pDpi->ScaleX(1) : cxEdge);
  } else {
    yOffset = (dwOrientation & TCS_BOTTOM) ? pDpi->ScaleY(1) : cyEdge;
    x = rc.left + 2 * cxEdge;
  }
  ImageList_Draw(hImages, item.iImage, pDC->m_hDC, x, rc.top + yOffset, ILD_TRANSPARENT);
  if (dwOrientation & TCS_VERTICAL)
    rc.top += cy + cyEdge;
  else
    rc.left += cx + cxEdge;
}

void CKTPSkinObjectTab::DrawTabText(CDC* pDC, CRect& rc, int nItem, int nCount, BOOL bSelected, BOOL bFocused) {
  wchar_t szText[256] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = szText;
  // One less than the buffer, which leaves room for the terminator set below.
  item.cchTextMax = 255;
  if (!::SendMessageW(m_hWnd, TCM_GETITEMW, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item))) {
    char szAnsi[256] = {};
    TCITEMA itemA{};
    itemA.mask = TCIF_TEXT;
    itemA.pszText = szAnsi;
    itemA.cchTextMax = 255;
    if (!::SendMessageW(m_hWnd, TCM_GETITEMA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&itemA))) return;
    szAnsi[255] = 0;
    // The control may hand back its own buffer rather than fill ours.
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, itemA.pszText ? itemA.pszText : szAnsi, -1, szText, 255);
  } else if (item.pszText && item.pszText != szText) {
    wcsncpy(szText, item.pszText, 255);
  }
  szText[255] = 0;
  if (!szText[0]) return;

  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (!pClass) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const DWORD dwStyle = GetStyle();
  const BOOL bButtons = (dwStyle & TCS_BUTTONS) != 0;
  const int nPart = bButtons ? kPartPushButton : GetItemPart(nItem, nCount, bSelected, bFocused);
  const int nState = bButtons ? (bSelected ? 3 : 1) : GetItemState(nItem, bSelected, bFocused);
  pDC->SetTextColor(GetColor(::IsWindowEnabled(m_hWnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

  DWORD dwFormat = 0;
  if (dwStyle & TCS_VERTICAL) {
    // The system font has no vertical form here: the text stays horizontal,
    // centred in the tab.
    dwFormat = DT_SINGLELINE | DT_NOCLIP;
    SIZE sz{};
    ::GetTextExtentPoint32W(pDC->m_hDC, szText, static_cast<int>(wcslen(szText)), &sz);
    // Centres by moving the left edge: for a tab from 0 to 80 and text 50 wide, 80 - 15 - 50 = 15.
    // Text wider than the tab gets a left edge outside it and runs past the right one too, which
    // is why DT_NOCLIP is set.
    rc.left = rc.right - (rc.Width() - sz.cx + 1) / 2 - sz.cx;
    rc.top += (rc.Height() - sz.cy + 1) / 2;
  } else {
    dwFormat = KTPGetDrawTextRtlFlags() | DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) dwFormat |= DT_HIDEPREFIX;
    if (!bButtons && (dwStyle & TCS_BOTTOM)) {
      // Mirrored: the selected tab grows away from the pane downwards.
      rc.bottom += bSelected ? pDpi->ScaleY(2) : pDpi->ScaleY(-1);
      if (nItem == 0) rc.right -= pDpi->ScaleX(3);
    } else if (!bButtons) {
      // The text is centred vertically, so moving one edge shifts it by half: two pixels off the
      // top lift the selected tab's label by one, following the larger shape.
      rc.top += bSelected ? pDpi->ScaleY(-2) : pDpi->ScaleY(1);
      if (nItem == 0) rc.right -= pDpi->ScaleX(3);
    } else if (!bSelected) {
      rc.top -= pDpi->ScaleY(1);
    }
  }
  // A button-style tab reads its text settings from the BUTTON class.
  CKTPSkinManagerClass* pTextClass = bButtons && m_pManager ? m_pManager->GetSkinClass(this, L"BUTTON") : pClass;
  if (!pTextClass) pTextClass = pClass;
  pTextClass->DrawThemeText(pDC, nPart, nState, CString(szText), dwFormat, &rc);
}

void CKTPSkinObjectTab::SetHotItem(int nItem) {
  // Moves within the same tab end here, without a repaint or a new tracking request.
  if (nItem == m_nHotItem) return;
  m_nHotItem = nItem;
  // The selected tab reaches two pixels beyond the band.
  CRect rcBand = GetHeaderRect();
  rcBand.InflateRect(2, 2);
  ::InvalidateRect(m_hWnd, &rcBand, FALSE);
  // WM_MOUSELEAVE comes once per request, so it is asked for again at each newly hot tab. With no
  // hot tab (-1) there is nothing to clear on leaving.
  if (nItem != -1) {
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
  }
}

// ---- message handlers ---------------------------------------------------------------

LRESULT CKTPSkinObjectTab::OnPaintMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // While skin drawing is off, the base class handles the paint, as it does the erase.
  if (!IsDrawingEnabled()) {
    OnPaint();
    return 0;
  }
  CKTPSkinObjectPaintDC dc(this);
  if (dc.IsGivenDC()) {
    // Nothing erased a DC given with the message.
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    DrawTabBody(&dc, rcClient);
  }
  DrawTabControl(&dc);
  return 0;
}

LRESULT CKTPSkinObjectTab::OnEraseBkgndMessage(WPARAM wParam, LPARAM /*lParam*/) {
  if (!IsDrawingEnabled() || !wParam) return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  CRect rcClient;
  ::GetClientRect(m_hWnd, &rcClient);
  // Background and pane reach the DC in one copy, so the plain background is not seen before the
  // pane.
  CKTPBufferDC buffer(reinterpret_cast<HDC>(wParam), rcClient);
  DrawTabBody(&buffer, rcClient);
  return TRUE;
}

LRESULT CKTPSkinObjectTab::OnPrintClientMessage(WPARAM wParam, LPARAM /*lParam*/) {
  if (!wParam || !IsDrawingEnabled()) return Default();
  DrawTabControl(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
  return 1;
}

// Tests the tab rectangles as the control reports them, in client coordinates and without the
// selected tab's growth. The first match wins; -1 means no tab.
int CKTPSkinObjectTab::HitTestItem(CPoint point) const {
  const int nCount = ItemCount(m_hWnd);
  for (int i = 0; i < nCount; ++i) {
    CRect rc;
    if (ItemRect(m_hWnd, i, &rc) && rc.PtInRect(point)) return i;
  }
  return -1;
}

LRESULT CKTPSkinObjectTab::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
  // The control never sees the move (it would repaint its own hot tab), so
  // its tooltips get it from here.
  if (auto hToolTip = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, TCM_GETTOOLTIPS, 0, 0))) {
    MSG msg{m_hWnd, WM_MOUSEMOVE, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
    // The message's pt is in screen coordinates, unlike lParam, so it is taken from the message
    // position.
    const DWORD dwPos = ::GetMessagePos();
    msg.pt = {GET_X_LPARAM(dwPos), GET_Y_LPARAM(dwPos)};
    ::SendMessageW(hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  SetHotItem(HitTestItem(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
  return 0;
}

LRESULT CKTPSkinObjectTab::OnMouseLeaveMessage(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // A point outside the client area stands for the absent mouse; when no tab contains it,
  // SetHotItem gets -1, clears the hot tab and requests no further tracking.
  SetHotItem(HitTestItem(CPoint(-1, -1)));
  return 0;
}
