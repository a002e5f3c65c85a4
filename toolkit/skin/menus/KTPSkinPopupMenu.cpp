/*
 * Lays out, scrolls and paints a popup menu whose content stays in a Windows menu handle.
 * AttachMenu stores the handle, RebuildItems makes one record per position, and each record asks
 * Windows for its text, type and state whenever they are needed. CalcSize has to run before
 * painting: it measures the records and stores their client rectangles, which Draw paints from and
 * HitTestItem searches. Scrolling shifts those same rectangles and moves the first visible index,
 * while painting writes back the last visible one, which the scroll timer and ScrollIntoView read.
 */
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"

#include <vssym32.h>

#include <algorithm>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPMultiMonitor.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/manager/KTPSkinManagerSchema.h"
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"
#include "toolkit/skin/menus/KTPSkinPopupMenuState.h"

namespace {

constexpr LPCWSTR kMenuClass = L"KTPSkinManagerMenu";
constexpr int kSymbolMaximize = 66, kSymbolMinimize = 65, kSymbolRestore = 67, kSymbolClose = 69;
constexpr int kSymbolCheck = 71, kSymbolSubmenu = 75, kSymbolUp = 76, kSymbolDown = 77;

// Distances are written unscaled and go through these two. Where one distance is used in several
// places the numbers must stay equal: the arrow height SY(22), for example, appears in
// ShowDownArrow, CalcSize, ScrollDown and ScrollUp.
int SX(int x) { return KTPDpiHelper()->ScaleX(x); }
int SY(int y) { return KTPDpiHelper()->ScaleY(y); }

// A menu item's bitmap field can hold a small predefined HBMMENU_ value instead of a handle, and
// the magnitude tells them apart. HBMMENU_CALLBACK is -1 and passes this test, but GetObjectW
// fails on it, so BitmapSize gives 0 by 0 and BlitAnd draws nothing.
BOOL IsRealBitmap(HBITMAP hBitmap) { return reinterpret_cast<ULONG_PTR>(hBitmap) > 0xFFFF; }

CSize BitmapSize(HBITMAP hBitmap) {
  BITMAP bm = {};
  if (!IsRealBitmap(hBitmap) || !::GetObjectW(hBitmap, sizeof(bm), &bm)) return CSize(0, 0);
  return CSize(bm.bmWidth, bm.bmHeight);
}

// A monochrome-style bitmap ANDed onto the item, centred at (cx, item centre).
void BlitAnd(CDC* pDC, HBITMAP hBitmap, int cx, const CRect& rcItem) {
  const CSize size = BitmapSize(hBitmap);
  if (size.cx == 0) return;
  HDC hMem = ::CreateCompatibleDC(pDC->GetSafeHdc());
  if (!hMem) return;
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  // When a monochrome bitmap is copied to a colour DC, its 0 bits take the text colour and its 1
  // bits the background colour. Black and white make SRCAND darken the 0 bits and leave what lies
  // under the 1 bits untouched.
  const COLORREF clrText = ::SetTextColor(pDC->GetSafeHdc(), RGB(0, 0, 0));
  const COLORREF clrBack = ::SetBkColor(pDC->GetSafeHdc(), RGB(255, 255, 255));
  ::BitBlt(pDC->GetSafeHdc(), cx - size.cx / 2, rcItem.CenterPoint().y - size.cy / 2, size.cx, size.cy, hMem, 0, 0,
           SRCAND);
  ::SetTextColor(pDC->GetSafeHdc(), clrText);
  ::SetBkColor(pDC->GetSafeHdc(), clrBack);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

CSize TextExtent(CDC* pDC, const CString& str) {
  SIZE size = {};
  ::GetTextExtentPoint32W(pDC->GetSafeHdc(), str.GetString(), str.GetLength(), &size);
  return CSize(size);
}

// A bold copy of the DC's current font.
HFONT CreateBoldFont(HDC hDC) {
  // The caller owns the result, which may be null, and must select it out of the DC before
  // deleting it.
  LOGFONTW lf = {};
  ::GetObjectW(::GetCurrentObject(hDC, OBJ_FONT), sizeof(lf), &lf);
  lf.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&lf);
}

}  // namespace

// A skin part drawn for a horizontal place, turned upright into rc: what is
// already in rc is turned on its side, the part drawn over it as usual and
// the result turned back, so the part blends exactly as it does lying down,
// whatever its images' transparency.
void CKTPSkinPopupMenu::DrawUpright(CDC* pDC, CKTPSkinManagerClass* pClass, int nPart, int nState, const CRect& rc) {
  const int cx = rc.Width(), cy = rc.Height();
  if (cx <= 0 || cy <= 0) return;
  // The second buffer has the sides swapped: a place 6 wide and 400 high is drawn lying down as
  // 400 by 6.
  CKTPSkinPixelBuffer upright(cx, cy), lying(cy, cx);
  if (!upright.IsValid() || !lying.IsValid()) return;
  ::BitBlt(upright.GetDC(), 0, 0, cx, cy, pDC->GetSafeHdc(), rc.left, rc.top, SRCCOPY);
  upright.TransposeInto(lying);
  CDC dc;
  dc.Attach(lying.GetDC());
  const CRect rcLying(0, 0, cy, cx);
  pClass->DrawThemeBackground(&dc, nPart, nState, &rcLying);
  // The DC belongs to the pixel buffer. Without the detach, the destructor of the CDC would delete
  // it as well.
  dc.Detach();
  lying.TransposeInto(upright);
  ::BitBlt(pDC->GetSafeHdc(), rc.left, rc.top, cx, cy, upright.GetDC(), 0, 0, SRCCOPY);
}

// ---- items -------------------------------------------------------------------

BOOL CKTPSkinPopupMenuItem::GetItemInfo(MENUITEMINFOW& info) const {
  // The query is by position and is made afresh on each call, so a state changed by the owner
  // shows at the next paint. The text is not asked for here; GetText fetches it. On failure only
  // the size and mask are set.
  info = {};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_DATA | MIIM_BITMAP;
  return ::GetMenuItemInfoW(m_hMenu, m_nPosition, TRUE, &info);
}

// A placeholder has a single record that stands for the whole menu, so its submenu is the attached
// handle itself and not a submenu found at a position.
HMENU CKTPSkinPopupMenuItem::GetSubMenu() const {
  if (m_pMenu && m_pMenu->IsSystemMenuPlaceholder()) return m_hMenu;
  return ::GetSubMenu(m_hMenu, m_nPosition);
}

// Text beyond 256 characters is cut. The result still holds the tab and the accelerator after it;
// MeasureItems and DrawItemLabel split them off.
CString CKTPSkinPopupMenuItem::GetText() const {
  wchar_t szText[257] = {};
  ::GetMenuStringW(m_hMenu, m_nPosition, szText, 257, MF_BYPOSITION);
  return CString(szText);
}

HBITMAP CKTPSkinPopupMenuItem::GetBitmap() const {
  MENUITEMINFOW info;
  return GetItemInfo(info) ? info.hbmpItem : nullptr;
}

UINT CKTPSkinPopupMenuItem::GetType() const {
  MENUITEMINFOW info;
  return GetItemInfo(info) ? info.fType : 0;
}

UINT CKTPSkinPopupMenuItem::GetState() const {
  MENUITEMINFOW info;
  return GetItemInfo(info) ? info.fState : 0;
}

// A failed query gives state 0, so an item that cannot be read counts as enabled.
BOOL CKTPSkinPopupMenuItem::IsEnabled() const {
  if (m_pMenu && m_pMenu->IsSystemMenuPlaceholder()) return TRUE;
  return (GetState() & (MFS_GRAYED | MFS_DISABLED)) == 0;
}

// ---- scroll arrows -----------------------------------------------------------

BOOL CKTPPopupScrollArrow::OnMouseMove(CPoint point) {
  if (m_rc.PtInRect(point)) {
    // The timer is started once, on entry. Calling SetTimer again with the same id on every mouse
    // move would restart the 200 ms wait, and the menu would not scroll while the mouse keeps
    // moving.
    if (!m_nRunning && m_hWndOwner) m_nRunning = ::SetTimer(m_hWndOwner, m_nTimerId, 200, nullptr);
    return TRUE;
  }
  KillTimer();
  return FALSE;
}

// May be called repeatedly and after the window is gone: the mark is cleared either way, so the
// next OnMouseMove can start a new timer.
void CKTPPopupScrollArrow::KillTimer() {
  if (m_nRunning && ::IsWindow(m_hWndOwner)) ::KillTimer(m_hWndOwner, m_nTimerId);
  m_nRunning = 0;
}

// ---- the popup ---------------------------------------------------------------

CKTPSkinPopupMenu::CKTPSkinPopupMenu(BOOL bMenuBar)
    : m_bMenuBar(bMenuBar), m_nMarginLeft(SX(3)), m_nMarginTop(SY(3)), m_nMarginRight(SX(3)), m_nMarginBottom(SY(3)) {}

// The arrows' timers are stopped while the window still exists, because the arrow's KillTimer
// passes over a destroyed window.
CKTPSkinPopupMenu::~CKTPSkinPopupMenu() {
  DeleteItems();
  m_arrowUp.KillTimer();
  m_arrowDown.KillTimer();
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

BOOL CKTPSkinPopupMenu::Create(HWND hWndOwner) {
  HINSTANCE hInstance = AfxGetResourceHandle();
  if (!hInstance) hInstance = ::GetModuleHandleW(nullptr);
  CKTPDrawHelpers::RegisterWndClass(hInstance, kMenuClass, CS_SAVEBITS | CS_DBLCLKS);
  DWORD dwExStyle = WS_EX_TOOLWINDOW;
  // Either extended style on the owner makes the popup a mirrored window, so the layout code can
  // count x from the left edge in both directions.
  if (hWndOwner && (::GetWindowLongW(hWndOwner, GWL_EXSTYLE) & (WS_EX_LAYOUTRTL | WS_EX_RIGHT)))
    dwExStyle |= WS_EX_LAYOUTRTL;
  if (!CreateEx(dwExStyle, kMenuClass, L"", WS_POPUP, 0, 0, 100, 100, hWndOwner, nullptr)) return FALSE;
  // The arrows get their window only after it has been created; without an owner OnMouseMove
  // starts no timer.
  m_arrowUp.m_hWndOwner = m_hWnd;
  m_arrowDown.m_hWndOwner = m_hWnd;
  return TRUE;
}

// Item pointers obtained earlier, from GetItem for instance, are dead after this call.
void CKTPSkinPopupMenu::DeleteItems() {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) delete m_arrItems[i];
  m_arrItems.RemoveAll();
}

// GetMenuItemCount returns -1 for a null or invalid handle, which the clamp turns into an empty
// list. New records carry no measured place, so a layout has to follow before they can be painted
// or hit.
void CKTPSkinPopupMenu::RebuildItems() {
  DeleteItems();
  const int nCount = IsSystemMenuPlaceholder() ? 1 : std::max(0, ::GetMenuItemCount(m_hMenu));
  for (int i = 0; i < nCount; ++i) {
    CKTPSkinPopupMenuItem* pItem = new CKTPSkinPopupMenuItem;
    pItem->m_nPosition = i;
    pItem->m_hMenu = m_hMenu;
    pItem->m_pMenu = this;
    m_arrItems.Add(pItem);
  }
}

// More than a getter: when the menu has gained or lost items since the last call, all records are
// replaced and pointers to the old ones dangle. A change that keeps the count is not noticed,
// which does no harm to text or state, but the stored rectangles then keep the old measure.
int CKTPSkinPopupMenu::GetItemCount() {
  const int nCount = IsSystemMenuPlaceholder() ? 1 : std::max(0, ::GetMenuItemCount(m_hMenu));
  if (nCount != m_arrItems.GetSize()) RebuildItems();
  return nCount;
}

CKTPSkinPopupMenuItem* CKTPSkinPopupMenu::GetItem(int nIndex) {
  // GetItemCount runs before the array is indexed and brings its size into line with the menu, so
  // an index that passes this test is valid.
  if (nIndex < 0 || nIndex >= GetItemCount()) return nullptr;
  return m_arrItems[nIndex];
}

int CKTPSkinPopupMenu::GetColumnCount() {
  int nColumns = 1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_arrItems[i]->GetType() & (MFT_MENUBARBREAK | MFT_MENUBREAK)) ++nColumns;
  return nColumns;
}

// Returns the height of the tallest column, without margins, counting from the top of each column
// only the items that end below nLimit. The first item that does not fit closes its column, even
// for smaller ones after it: with a limit of 100 and heights 40, 40, 30, 10 the result is 80.
// CalcSize passes the largest int for no limit.
int CKTPSkinPopupMenu::GetColumnHeight(int nLimit) {
  int nTallest = 0, nHeight = 0;
  bool bFull = false;
  for (int i = 0; i < GetItemCount(); ++i) {
    CKTPSkinPopupMenuItem* pItem = m_arrItems[i];
    if (i > 0 && (pItem->GetType() & (MFT_MENUBARBREAK | MFT_MENUBREAK))) {
      nTallest = std::max(nTallest, nHeight);
      nHeight = 0;
      bFull = false;
    }
    const int nItem = pItem->m_rcItem.Height();
    if (!bFull && nItem < nLimit - nHeight)
      nHeight += nItem;
    else
      bFull = true;
  }
  return std::max(nTallest, nHeight);
}

// The skin is chosen by the owner window, not by the popup. The result can be null, so callers
// check it.
CKTPSkinManagerClass* CKTPSkinPopupMenu::GetSkinClass() const {
  CKTPSkinManager* pManager = KTPSkinManager();
  if (!pManager) return nullptr;
  return pManager->GetSkinClass(pManager->Lookup(m_hWndOwner), L"MENU");
}

// One owner-drawn item, or a skin whose popup background has border size 0, turns the whole popup
// to the plain look. MeasureItems and Draw both ask this; their answers must agree, since widths
// and row heights depend on it.
BOOL CKTPSkinPopupMenu::IsThemedPopup() {
  CKTPSkinManagerClass* pClass = GetSkinClass();
  if (!pClass || pClass->GetThemeInt(ktpMenuPopupBackground, 0, TMT_BORDERSIZE, 0) == 0) return FALSE;
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_arrItems[i]->GetType() & MFT_OWNERDRAW) return FALSE;
  return TRUE;
}

// Places the items from the top left margin downwards, in columns. Afterwards m_nColumnWidth holds
// the width of the last column, which for a menu with one column is also the width ShowDownArrow
// uses.
void CKTPSkinPopupMenu::MeasureItems(CDC* pDC) {
  CKTPSkinManagerSchema* pSchema = m_pState ? m_pState->GetSchema() : nullptr;
  CKTPSkinManagerMetrics* pMetrics = pSchema ? pSchema->GetMetrics() : nullptr;
  HGDIOBJ hOldFont = nullptr;
  if (pMetrics && static_cast<HFONT>(pMetrics->m_fntMenu)) hOldFont = pDC->SelectObject(static_cast<HFONT>(pMetrics->m_fntMenu));
  const BOOL bThemed = IsThemedPopup();
  m_nCheckWidth = bThemed ? SX(33) : SX(17);
  int x = m_nMarginLeft, y = m_nMarginTop, nColumnStart = 0;
  m_nColumnWidth = 0;
  const int nCount = GetItemCount();
  for (int i = 0; i < nCount; ++i) {
    CKTPSkinPopupMenuItem* pItem = m_arrItems[i];
    MENUITEMINFOW info;
    if (!pItem->GetItemInfo(info)) info = {};
    const BOOL bOwnerDraw = (info.fType & MFT_OWNERDRAW) != 0;
    const BOOL bSeparator = (info.fType & MFT_SEPARATOR) != 0;
    const BOOL bBitmap = !bOwnerDraw && !bSeparator && IsRealBitmap(info.hbmpItem);
    if (bBitmap) {
      // The check column grows to hold the widest bitmap. Unscaled and themed, a bitmap 40 wide
      // needs 4 + 3 + 5 + 40 = 52, more than the 33 it starts with.
      const int nNeed = SX(4) + (bThemed ? SX(3) + SX(5) : 0) + BitmapSize(info.hbmpItem).cx;
      if (m_nCheckWidth <= nNeed) m_nCheckWidth = nNeed;
    }
    int cx = 0, cy = 0;
    BOOL bMeasured = FALSE;
    if (bOwnerDraw) {
      // The height is preset to that of a line of text, so an owner that fills in only the width
      // still gets a usable row.
      MEASUREITEMSTRUCT mis = {ODT_MENU, 0, info.wID, 0, static_cast<UINT>(TextExtent(pDC, L" ").cy),
                               info.dwItemData};
      if (m_hWndOwner && ::SendMessageW(m_hWndOwner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis))) {
        // The owner can return any unsigned width. Adding in 64 bits keeps the sum from wrapping,
        // and the clamp keeps it from turning negative as an int.
        cx = static_cast<int>(std::min<UINT64>(static_cast<UINT64>(SX(12)) + mis.itemWidth, 0x7FFFFFFF));
        cy = static_cast<int>(std::min<UINT>(mis.itemHeight, 0x7FFFFFFF));
        bMeasured = TRUE;
      } else {
        // The owner did not answer, so the item is sized from its own text, with fixed heights for
        // separators.
        const CSize size = TextExtent(pDC, pItem->GetText());
        cx = size.cx + SX(55) + m_nCheckWidth;
        cy = std::max<int>(size.cy, SY(20));
        if (bSeparator) cy = bThemed ? SY(6) : SY(9);
        bMeasured = TRUE;
      }
    }
    if (!bMeasured && bSeparator) {
      cx = 0;
      cy = bThemed ? SY(6) : SY(9);
    } else if (!bMeasured) {
      HFONT hBold = nullptr;
      HGDIOBJ hPrev = nullptr;
      // The default item is painted bold by DrawItemLabel, so it has to be measured bold too or
      // its text could outgrow the column.
      if (info.fState & MFS_DEFAULT) {
        hBold = CreateBoldFont(pDC->GetSafeHdc());
        if (hBold) hPrev = ::SelectObject(pDC->GetSafeHdc(), hBold);
      }
      CString strText = pItem->GetText();
      int nAccel = 0;
      const int nTab = strText.Find(L'\t');
      if (nTab >= 0) {
        nAccel = TextExtent(pDC, strText.Mid(nTab)).cx;
        strText = strText.Left(nTab);
      }
      // An empty label is measured as a space to get a line height, but adds nothing to the width.
      const CSize size = TextExtent(pDC, strText.IsEmpty() ? CString(L" ") : strText);
      cx = nAccel + (bThemed ? SX(55) : SX(44)) + m_nCheckWidth + (strText.IsEmpty() ? 0 : size.cx);
      cy = size.cy;
      const int nMin = bThemed ? SY(22) : SY(17);
      if (cy <= nMin) cy = nMin;
      if (hBold) {
        ::SelectObject(pDC->GetSafeHdc(), hPrev);
        ::DeleteObject(hBold);
      }
    }
    // Closes the column before this item is counted, so that its width goes to the new one. The
    // finished items are all widened to their column's width, and the next column starts after a
    // gap: unscaled, left margin 3 and width 120 put it at 3 + 4 + 120 = 127. A break on the item
    // that already starts a column does nothing.
    if ((info.fType & (MFT_MENUBARBREAK | MFT_MENUBREAK)) && i != nColumnStart) {
      for (int j = nColumnStart; j < i; ++j) m_arrItems[j]->m_rcItem.right = m_arrItems[j]->m_rcItem.left + m_nColumnWidth;
      x += SX(4) + m_nColumnWidth;
      y = m_nMarginTop;
      m_nColumnWidth = 0;
      nColumnStart = i;
    }
    if (bBitmap) cy = std::max<int>(cy, SY(4) + BitmapSize(info.hbmpItem).cy);
    m_nColumnWidth = std::max(m_nColumnWidth, cx);
    pItem->m_rcItem.SetRect(x, y, x + cx, y + cy);
    y += cy;
  }
  // No break follows the last column, so its items are widened here.
  for (int j = nColumnStart; j < nCount; ++j) m_arrItems[j]->m_rcItem.right = m_arrItems[j]->m_rcItem.left + m_nColumnWidth;
  if (hOldFont) pDC->SelectObject(hOldFont);
}

// Works from m_nContentHeight and m_nColumnWidth, so both must be set before. Unscaled, content
// height 600 and a bottom margin of 3 put the arrow between 575 and 597.
void CKTPSkinPopupMenu::ShowDownArrow() {
  m_arrowDown.m_rc.SetRect(0, m_nContentHeight - m_nMarginBottom - SY(22), m_nColumnWidth,
                           m_nContentHeight - m_nMarginBottom);
}

CSize CKTPSkinPopupMenu::CalcSize() {
  RebuildItems();
  {
    HDC hDC = ::GetWindowDC(m_hWnd);
    CDC dc;
    dc.Attach(hDC);
    MeasureItems(&dc);
    // The DC came from GetWindowDC and must go back through ReleaseDC, so the wrapper lets go of
    // it first.
    dc.Detach();
    ::ReleaseDC(m_hWnd, hDC);
  }
  const int H = KTPMultiMonitor()->GetWorkAreaAtCursor().Height();
  const int V = m_nMarginTop + m_nMarginBottom;
  m_nContentHeight = GetColumnHeight(0x7FFFFFFF);
  // Only a menu with one column scrolls; one with several keeps its full height.
  if (m_nContentHeight > H && GetColumnCount() <= 1) {
    // Unscaled, with a work area of 1000 and margins of 3 + 3, the limit is 1000 + 6 - 22 = 984.
    // Rows of 22 then fill 968, which is 44 rows, and the content height becomes 22 + 968 + 6 =
    // 996.
    m_nContentHeight = SY(22) + GetColumnHeight(H + V - SY(22)) + V;
    m_bScrollable = TRUE;
    if (m_arrowDown.m_rc.IsRectEmpty()) ShowDownArrow();
  }
  m_nFirstVisible = 0;
  m_nLastVisible = GetItemCount() - 1;
  int nRight = m_nMarginLeft;
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) nRight = std::max<int>(nRight, m_arrItems[i]->m_rcItem.right);
  return CSize(nRight + m_nMarginRight, m_nContentHeight + V);
}

// Scrolling has no separate offset: the stored rectangles themselves move, so painting and hit
// testing need no correction. Each shift must therefore be undone exactly by its counterpart.
void CKTPSkinPopupMenu::OffsetItems(int nOffset) {
  for (INT_PTR i = 0; i < m_arrItems.GetSize(); ++i) m_arrItems[i]->m_rcItem.OffsetRect(0, nOffset);
}

void CKTPSkinPopupMenu::SetSystemMenuItemRect() {
  RebuildItems();
  if (m_arrItems.GetSize() < 1 || !m_hWndOwner) return;
  CKTPSkinManagerSchema* pSchema = m_pState ? m_pState->GetSchema() : nullptr;
  if (!pSchema) {
    CKTPSkinManager* pManager = KTPSkinManager();
    pSchema = pManager ? pManager->GetSchema() : nullptr;
  }
  if (!pSchema) return;
  // With a left border of 8 and a top border of 31, the square below runs from 8 to 31 both ways.
  const CRect rcBorders = pSchema->CalcFrameBorders(static_cast<DWORD>(::GetWindowLongPtrW(m_hWndOwner, GWL_STYLE)),
                                                    static_cast<DWORD>(::GetWindowLongPtrW(m_hWndOwner, GWL_EXSTYLE)));
  // The corner square from the left border to the bottom of the caption.
  m_arrItems[0]->m_rcItem.SetRect(rcBorders.left, rcBorders.left, rcBorders.top, rcBorders.top);
}

// The first scroll takes two steps, because the up arrow that appears covers the room one item
// gave up. With rows of 22 and a top margin of 3, step one moves the items by -22 and +22 and
// shows the arrow from 3 to 25; step two moves them by -22 again, so item 2 starts at 25, right
// below the arrow. Later scrolls return after one step.
void CKTPSkinPopupMenu::ScrollDown() {
  const int nCount = GetItemCount();
  for (int nStep = 0; nStep < 2; ++nStep) {
    if (m_nFirstVisible >= nCount - 1) return;
    OffsetItems(-m_arrItems[m_nFirstVisible]->m_rcItem.Height());
    ++m_nFirstVisible;
    // The test uses the arrow's bottom, not its top, because the room of the arrow goes to the
    // items once it disappears.
    if (nCount > 0 && m_arrowDown.m_rc.bottom >= m_arrItems[nCount - 1]->m_rcItem.bottom) {
      m_arrowDown.KillTimer();
      m_arrowDown.m_rc.SetRectEmpty();
    }
    if (!m_arrowUp.m_rc.IsRectEmpty()) return;
    OffsetItems(SY(22));
    m_arrowUp.m_rc.SetRect(m_nMarginLeft, m_nMarginTop, m_nColumnWidth, m_nMarginTop + SY(22));
  }
}

void CKTPSkinPopupMenu::ScrollUp() {
  if (m_nFirstVisible <= 0) return;
  // The item coming back sets the distance, so its height is read before the index moves.
  OffsetItems(m_arrItems[m_nFirstVisible - 1]->m_rcItem.Height());
  --m_nFirstVisible;
  // Back at the first item, the up arrow goes and the room ScrollDown had added for it is taken
  // back, which returns the items to their measured places.
  if (m_nFirstVisible == 0 && !m_arrowUp.m_rc.IsRectEmpty()) {
    OffsetItems(-SY(22));
    m_arrowUp.KillTimer();
    m_arrowUp.m_rc.SetRectEmpty();
  }
  if (m_arrowDown.m_rc.IsRectEmpty()) ShowDownArrow();
}

// ---- the menu shown, selection and submenus --------------------------------------

void CKTPSkinPopupMenu::AttachMenu(HMENU hMenu, HWND hWndOwner, BOOL bSystemMenu) {
  // Only the three values are stored. The records still carry the former handle until RebuildItems
  // runs, and GetItemCount rebuilds only if the count differs, so a new menu needs RebuildItems or
  // CalcSize.
  m_hMenu = hMenu;
  m_hWndOwner = hWndOwner;
  m_bSystemMenu = bSystemMenu;
}

void CKTPSkinPopupMenu::DetachMenu() {
  m_hMenu = nullptr;
  // With the handle cleared first, the rebuild finds no items and drops the old records, which
  // still refer to the former menu.
  RebuildItems();
}

void CKTPSkinPopupMenu::ClearPlaceholder() {
  m_bSystemMenu = FALSE;
  m_hMenu = nullptr;
  m_hWndOwner = nullptr;
  m_nSelected = -1;
}

// Sets the links in both directions, and on the item that opened the submenu. UnlinkSubmenu clears
// those held on this side.
void CKTPSkinPopupMenu::LinkSubmenu(CKTPSkinPopupMenuItem* pItem, CKTPSkinPopupMenu* pPopup) {
  m_pChild = pPopup;
  pPopup->m_pParent = this;
  pItem->m_pSubmenuWnd = pPopup;
}

// Hands the child back without closing or deleting it; that is left to the caller. The child's own
// pointer to its parent is not changed.
CKTPSkinPopupMenu* CKTPSkinPopupMenu::UnlinkSubmenu() {
  CKTPSkinPopupMenu* pChild = m_pChild;
  if (!pChild) return nullptr;
  for (int i = 0; i < m_arrItems.GetSize(); ++i)
    if (m_arrItems[i]->m_pSubmenuWnd == pChild) m_arrItems[i]->m_pSubmenuWnd = nullptr;
  m_pChild = nullptr;
  m_nExpanded = -1;
  return pChild;
}

// Calling this while the timer runs restarts the delay, since the id is the same. FALSE means that
// no timer could be set.
BOOL CKTPSkinPopupMenu::StartOpenTimer(UINT nDelay) {
  m_nOpenTimer = ::SetTimer(m_hWnd, kKTPSkinMenuOpenTimer, nDelay, nullptr);
  return m_nOpenTimer != 0;
}

void CKTPSkinPopupMenu::StopOpenTimer() {
  if (!m_nOpenTimer) return;
  ::KillTimer(m_hWnd, kKTPSkinMenuOpenTimer);
  m_nOpenTimer = 0;
}

// Nothing closes here: the timer is started and the child is marked. StopCloseTimer ends the timer
// but leaves the mark set.
void CKTPSkinPopupMenu::StartClosingSubmenu(UINT nDelay) {
  m_nCloseTimer = ::SetTimer(m_hWnd, kKTPSkinMenuCloseTimer, nDelay, nullptr);
  if (m_pChild) m_pChild->m_bParentRestore = TRUE;
}

void CKTPSkinPopupMenu::StopCloseTimer() {
  if (!m_nCloseTimer) return;
  ::KillTimer(m_hWnd, kKTPSkinMenuCloseTimer);
  m_nCloseTimer = 0;
}

void CKTPSkinPopupMenu::ScrollIntoView(int nIndex) {
  if (nIndex == -1 || m_nLastVisible == 0) return;
  const int nCount = GetItemCount();
  // ScrollUp does nothing at the first item, so the guard bounds the loop by the item count. The
  // same holds for ScrollDown in the loop below.
  for (int nGuard = 0; nIndex < m_nFirstVisible && nGuard < nCount; ++nGuard) ScrollUp();
  // The visible range is known after painting; a selection below it scrolls
  // until the item's bottom is above the down arrow.
  for (int nGuard = 0; nGuard < nCount && m_bScrollable && !m_arrowDown.m_rc.IsRectEmpty() &&
                       m_arrItems[nIndex]->m_rcItem.bottom > m_arrowDown.m_rc.top;
       ++nGuard) {
    ScrollDown();
    // Draw sets this index only at the next paint, so it is raised here to keep it right for calls
    // that come before that.
    m_nLastVisible = std::max(m_nLastVisible, nIndex);
  }
  if (m_bScrollable && m_arrowDown.m_rc.IsRectEmpty()) m_nLastVisible = nCount - 1;
}

void CKTPSkinPopupMenu::OnScrollTimer(UINT_PTR nTimer) {
  if (nTimer == kKTPSkinMenuScrollUpTimer) {
    if (m_nFirstVisible >= 1) {
      ScrollUp();
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
  } else if (nTimer == kKTPSkinMenuScrollDownTimer) {
    // The last visible index comes from the latest paint, so the repaint requested after each step
    // is also what lets the timer find the end.
    if (m_nLastVisible < GetItemCount() - 1) {
      ScrollDown();
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
  }
}

BOOL CKTPSkinPopupMenu::TrackScrollArrows(CPoint ptClient) {
  if (!m_bScrollable) return FALSE;
  // Both arrows see the cursor: the one it left stops its timer.
  const BOOL bUp = m_arrowUp.OnMouseMove(ptClient);
  const BOOL bDown = m_arrowDown.OnMouseMove(ptClient);
  return bUp || bDown;
}

int CKTPSkinPopupMenu::HitTestItem(CPoint ptClient) {
  for (int j = 0; j < GetItemCount(); ++j) {
    // Items scrolled off keep rectangles that can lie inside the window: after the first scroll,
    // item 1 covers the very place of the up arrow. Without this line a point on the arrow would
    // hit it.
    if (j < m_nFirstVisible) continue;
    if (m_arrItems[j]->m_rcItem.PtInRect(ptClient)) return j;
  }
  return -1;
}

// ---- painting ----------------------------------------------------------------

LRESULT CKTPSkinPopupMenu::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    OnPaint();
    return 0;
  }
  // A click must not activate the popup, or the owner window would lose activation while its menu
  // is open.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return CWnd::WindowProc(message, wParam, lParam);
}

void CKTPSkinPopupMenu::OnPaint() {
  CPaintDC paintDC(this);
  // Declared after the paint DC, so the buffer is destroyed first, while the DC it was made from
  // still exists.
  CKTPBufferDC dc(paintDC);
  Draw(&dc);
}

COLORREF CKTPSkinPopupMenu::Color(int nIndex) const {
  CKTPSkinManagerSchema* pSchema = m_pState ? m_pState->GetSchema() : nullptr;
  CKTPSkinManagerMetrics* pMetrics = pSchema ? pSchema->GetMetrics() : nullptr;
  const COLORREF clr = pMetrics ? pMetrics->GetColor(nIndex) : static_cast<COLORREF>(-1);
  // The value -1 marks a missing colour, whether there are no metrics or the skin does not define
  // it, and the system colour takes its place.
  return clr == static_cast<COLORREF>(-1) ? ::GetSysColor(nIndex) : clr;
}

void CKTPSkinPopupMenu::Draw(CDC* pDC) {
  if (!m_pState) return;
  CRect rcClient;
  GetClientRect(&rcClient);
  CKTPSkinManagerClass* pClass = GetSkinClass();
  const BOOL bThemed = IsThemedPopup() && pClass;
  if (bThemed) {
    pClass->DrawThemeBackground(pDC, ktpMenuPopupBorders, 0, &rcClient);
    CRect rcInner = rcClient;
    rcInner.DeflateRect(SX(3), SY(3));
    pClass->DrawThemeBackground(pDC, ktpMenuPopupBackground, 0, &rcInner);
    CRect rcGutter = rcInner;
    // The gutter ends SX(5) before the labels start: unscaled, a check width of 33 gives a gutter
    // of 28. DrawSeparator and DrawColumnBreak use the same difference and must change along with
    // it.
    rcGutter.right = rcGutter.left + m_nCheckWidth - SX(5);
    pClass->DrawThemeBackground(pDC, ktpMenuPopupGutter, 0, &rcGutter);
  } else {
    pDC->FillSolidRect(rcClient, Color(COLOR_MENU));
    pDC->Draw3dRect(rcClient, Color(COLOR_BTNSHADOW), Color(COLOR_BTNSHADOW));
  }
  CKTPSkinManagerSchema* pSchema = m_pState->GetSchema();
  CKTPSkinManagerMetrics* pMetrics = pSchema ? pSchema->GetMetrics() : nullptr;
  HGDIOBJ hOldFont = nullptr;
  if (pMetrics && static_cast<HFONT>(pMetrics->m_fntMenu)) hOldFont = pDC->SelectObject(static_cast<HFONT>(pMetrics->m_fntMenu));
  pDC->SetBkMode(TRANSPARENT);
  int nTop = rcClient.top, nBottom = rcClient.bottom;
  if (m_bScrollable) {
    const COLORREF clrArrow = Color(COLOR_MENUTEXT);
    if (!m_arrowUp.m_rc.IsRectEmpty()) {
      CRect rc(m_arrowUp.m_rc.CenterPoint(), CSize(0, 0));
      rc.InflateRect(SX(8), SY(8));
      KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolUp, rc, clrArrow);
      nTop = m_arrowUp.m_rc.bottom;
    }
    if (!m_arrowDown.m_rc.IsRectEmpty()) {
      CRect rc(m_arrowDown.m_rc.CenterPoint(), CSize(0, 0));
      rc.InflateRect(SX(8), SY(8));
      KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolDown, rc, clrArrow);
      nBottom = m_arrowDown.m_rc.top;
    }
  }
  const int nCount = GetItemCount();
  for (int i = std::max(0, m_nFirstVisible); i < nCount; ++i) {
    CKTPSkinPopupMenuItem* pItem = m_arrItems[i];
    // Only whole items between the two arrows are painted. One that starts under the up arrow is
    // passed over, and the first that reaches past the lower limit ends the loop.
    if (pItem->m_rcItem.top < nTop) continue;
    if (pItem->m_rcItem.bottom > nBottom) break;
    m_nLastVisible = i;
    DrawItem(pDC, pItem, i, bThemed, pClass);
  }
  if (hOldFont) pDC->SelectObject(hOldFont);
}

// One item as it is painted: its record, its place and the states that
// choose its colours and parts.
struct CKTPSkinPopupMenu::CItemPaint {
  MENUITEMINFOW info;
  CRect rcItem;
  BOOL bThemed;
  // Can be null when bThemed is FALSE, so it may be used only after testing bThemed.
  CKTPSkinManagerClass* pClass;
  BOOL bDisabled;
  BOOL bHot;
  BOOL bSubmenu;
  // The square at the item's right end where a submenu's arrow goes.
  CRect rcArrow;
};

void CKTPSkinPopupMenu::DrawItem(CDC* pDC, CKTPSkinPopupMenuItem* pItem, int nIndex, BOOL bThemed,
                                 CKTPSkinManagerClass* pClass) {
  CItemPaint item;
  if (!pItem->GetItemInfo(item.info)) return;
  const MENUITEMINFOW& info = item.info;
  item.rcItem = pItem->m_rcItem;
  item.bThemed = bThemed;
  item.pClass = pClass;
  const BOOL bSeparator = (info.fType & MFT_SEPARATOR) != 0;
  // The placeholder stands for a whole menu and is never shown disabled, in line with IsEnabled.
  item.bDisabled = !IsSystemMenuPlaceholder() && (info.fState & (MFS_GRAYED | MFS_DISABLED));
  item.bHot = nIndex == m_nSelected && !bSeparator;
  item.bSubmenu = info.hSubMenu != nullptr;
  item.rcArrow.SetRect(item.rcItem.right - item.rcItem.Height(), item.rcItem.top, item.rcItem.right,
                       item.rcItem.bottom);

  if ((info.fType & (MFT_MENUBARBREAK | MFT_MENUBREAK)) && nIndex != 0) DrawColumnBreak(pDC, item);
  // Tested before the separator, so an owner-drawn separator also goes to the owner.
  if (info.fType & MFT_OWNERDRAW) {
    DrawOwnerDrawnItem(pDC, item);
    return;
  }
  if (bSeparator) {
    DrawSeparator(pDC, item);
    return;
  }
  // The label comes first because it fills the whole row when the item is hot, which would cover
  // the check mark or bitmap.
  DrawItemLabel(pDC, item, pItem->GetText());
  DrawCheckColumn(pDC, item);
}

void CKTPSkinPopupMenu::DrawColumnBreak(CDC* pDC, const CItemPaint& item) {
  const CRect& rcItem = item.rcItem;
  CRect rcClient;
  GetClientRect(&rcClient);
  if (item.bThemed) {
    // Every column has the gutter the first one has, from its own left edge.
    CRect rcGutter(rcItem.left, rcClient.top + SY(3), rcItem.left + m_nCheckWidth - SX(5),
                   rcClient.bottom - SY(3));
    item.pClass->DrawThemeBackground(pDC, ktpMenuPopupGutter, 0, &rcGutter);
  }
  // Both break types leave a gap, but only MFT_MENUBARBREAK has a line in it.
  if (!(item.info.fType & MFT_MENUBARBREAK)) return;
  if (item.bThemed) {
    // The skin's separator turned upright, in the middle of the gap.
    const int nGapCentre = rcItem.left - SX(2);
    const CRect rcRule(nGapCentre - SX(3), rcClient.top + SY(3), nGapCentre + SX(3), rcClient.bottom - SY(3));
    DrawUpright(pDC, item.pClass, ktpMenuPopupSeparator, 0, rcRule);
  } else {
    pDC->FillSolidRect(rcItem.left - SX(3), rcClient.top + SY(3), SX(1), rcClient.Height() - SY(6),
                       Color(COLOR_BTNSHADOW));
    pDC->FillSolidRect(rcItem.left - SX(2), rcClient.top + SY(3), SX(1), rcClient.Height() - SY(6),
                       Color(COLOR_BTNHIGHLIGHT));
  }
}

void CKTPSkinPopupMenu::DrawOwnerDrawnItem(CDC* pDC, const CItemPaint& item) {
  const MENUITEMINFOW& info = item.info;
  pDC->SetTextColor(Color(COLOR_MENUTEXT));
  pDC->SetBkColor(Color(COLOR_MENU));
  UINT nState = 0;
  if (item.bDisabled) nState |= ODS_DISABLED;
  if (info.fState & MFS_DEFAULT) nState |= ODS_DEFAULT;
  if (info.fState & MFS_GRAYED) nState |= ODS_GRAYED;
  if (info.fState & MFS_CHECKED) nState |= ODS_CHECKED;
  if (item.bHot) nState |= ODS_SELECTED;
  // For a menu, the window field of this structure carries the menu handle, and the zero wParam of
  // the message tells the owner that a menu is meant.
  DRAWITEMSTRUCT dis = {ODT_MENU, 0, info.wID, ODA_DRAWENTIRE, nState, reinterpret_cast<HWND>(m_hMenu),
                        pDC->GetSafeHdc(), item.rcItem, info.dwItemData};
  if (m_hWndOwner) ::SendMessageW(m_hWndOwner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
  // Drawn after the owner's turn, so that the owner's background does not cover the arrow.
  if (item.bSubmenu)
    KTPPrimitiveDrawer()->DrawSymbol(
        pDC, kSymbolSubmenu, item.rcArrow,
        Color(item.bDisabled ? COLOR_GRAYTEXT : item.bHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

void CKTPSkinPopupMenu::DrawSeparator(CDC* pDC, const CItemPaint& item) {
  const CRect& rcItem = item.rcItem;
  if (item.bThemed) {
    CRect rc(rcItem.left + m_nCheckWidth - SX(5), rcItem.top, rcItem.right, rcItem.bottom);
    item.pClass->DrawThemeBackground(pDC, ktpMenuPopupSeparator, 0, &rc);
  } else {
    const int y = rcItem.CenterPoint().y;
    pDC->FillSolidRect(rcItem.left + SX(1), y, rcItem.Width() - SX(2), SY(1), Color(COLOR_BTNSHADOW));
    pDC->FillSolidRect(rcItem.left + SX(1), y + SY(1), rcItem.Width() - SX(2), SY(1), Color(COLOR_BTNHIGHLIGHT));
  }
}

void CKTPSkinPopupMenu::DrawItemLabel(CDC* pDC, const CItemPaint& item, CString strText) {
  const CRect& rcItem = item.rcItem;
  const BOOL bThemed = item.bThemed;
  if (item.bHot) {
    if (bThemed)
      item.pClass->DrawThemeBackground(pDC, ktpMenuPopupItem, 2, &rcItem);
    else
      pDC->FillSolidRect(rcItem, Color(COLOR_HIGHLIGHT));
  }
  // The themed hot background keeps the normal menu text colour; only the plain highlight fill
  // needs the contrasting one. Disabled wins over hot.
  pDC->SetTextColor(Color(item.bDisabled             ? COLOR_GRAYTEXT
                          : (item.bHot && !bThemed) ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_MENUTEXT));
  HFONT hBold = nullptr;
  HGDIOBJ hPrev = nullptr;
  if (item.info.fState & MFS_DEFAULT) {
    hBold = CreateBoldFont(pDC->GetSafeHdc());
    if (hBold) hPrev = ::SelectObject(pDC->GetSafeHdc(), hBold);
  }
  const int nTab = strText.Find(L'\t');
  if (nTab >= 0) {
    CString strAccel = strText.Mid(nTab + 1);
    CRect rc = rcItem;
    // The accelerator stops short of the right edge to leave room for the submenu arrow, whose
    // themed part starts SX(16) from that edge.
    rc.right -= SX(20);
    KTPSkinDrawText(pDC->GetSafeHdc(), strAccel.GetString(), strAccel.GetLength(), &rc,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    strText = strText.Left(nTab);
  }
  {
    CRect rc = rcItem;
    rc.left += m_nCheckWidth;
    KTPSkinDrawText(pDC->GetSafeHdc(), strText.GetString(), strText.GetLength(), &rc, DT_VCENTER | DT_SINGLELINE);
  }
  if (item.bSubmenu) {
    if (bThemed) {
      CRect rc(rcItem.right - SX(16), rcItem.top, rcItem.right - SX(7), rcItem.bottom);
      item.pClass->DrawThemeBackground(pDC, ktpMenuPopupSubmenu, item.bDisabled ? 2 : 1, &rc);
    } else {
      KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolSubmenu, item.rcArrow, static_cast<COLORREF>(-1));
    }
  }
  // A font cannot be deleted properly while it is selected, so the former one goes back first.
  if (hBold) {
    ::SelectObject(pDC->GetSafeHdc(), hPrev);
    ::DeleteObject(hBold);
  }
}

void CKTPSkinPopupMenu::DrawCheckColumn(CDC* pDC, const CItemPaint& item) {
  const MENUITEMINFOW& info = item.info;
  const CRect& rcItem = item.rcItem;
  const BOOL bThemed = item.bThemed;
  const BOOL bDisabled = item.bDisabled;
  CKTPSkinManagerClass* pClass = item.pClass;
  const BOOL bChecked = (info.fState & MFS_CHECKED) != 0;
  // Only one thing is shown, in this order: the item's own bitmap for its checked or unchecked
  // state, then the standard mark if checked, then the item bitmap. A checked item therefore hides
  // its item bitmap.
  HBITMAP hCheck = bChecked ? info.hbmpChecked : info.hbmpUnchecked;
  const CRect rcLeft(rcItem.left, rcItem.top, rcItem.left + rcItem.Height(), rcItem.bottom);
  // Bitmaps and themed glyphs sit at fixed distances from the left edge of
  // the first column; those of a later column keep the same distances from
  // its own left edge.
  const int nColumnLeft = rcItem.left - m_nMarginLeft;
  if (hCheck) {
    BlitAnd(pDC, hCheck, nColumnLeft + (bThemed ? SX(16) : SX(11)), rcItem);
  } else if (bChecked) {
    if (bThemed) {
      CRect rc(rcItem.left, rcItem.top, rcItem.left + SX(22), rcItem.bottom);
      pClass->DrawThemeBackground(pDC, ktpMenuPopupCheckBackground, bDisabled ? 1 : 2, &rc);
      const BOOL bRadio = (info.fType & MFT_RADIOCHECK) != 0;
      // States 1 and 2 are the check mark, normal and disabled, and 3 and 4 the radio bullet. A
      // disabled radio item gives 3 + 1 = 4.
      pClass->DrawThemeBackground(pDC, ktpMenuPopupCheck, (bRadio ? 3 : 1) + (bDisabled ? 1 : 0), &rc);
    } else {
      KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolCheck, rcLeft, static_cast<COLORREF>(-1));
    }
  } else if (info.hbmpItem) {
    const ULONG_PTR nBitmap = reinterpret_cast<ULONG_PTR>(info.hbmpItem);
    // These are the predefined values HBMMENU_POPUP_CLOSE, RESTORE, MAXIMIZE and MINIMIZE, 8 to
    // 11, so both tables must keep that order. Other small values draw nothing.
    if (nBitmap >= 8 && nBitmap <= 11) {
      static const int kParts[4] = {ktpMenuSystemClose, ktpMenuSystemRestore, ktpMenuSystemMaximize,
                                    ktpMenuSystemMinimize};
      static const int kSymbols[4] = {kSymbolClose, kSymbolRestore, kSymbolMaximize, kSymbolMinimize};
      if (bThemed) {
        CRect rc(CPoint(nColumnLeft + SX(16), rcItem.CenterPoint().y), CSize(0, 0));
        rc.InflateRect(SX(10), SY(10));
        pClass->DrawThemeBackground(pDC, kParts[nBitmap - 8], bDisabled ? 2 : 1, &rc);
      } else {
        KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbols[nBitmap - 8], rcLeft, static_cast<COLORREF>(-1));
      }
    } else if (IsRealBitmap(info.hbmpItem)) {
      // BlitAnd wants the centre. Unscaled and themed, with a check width of 33, that is 3 + (33 -
      // 8) / 2 = 15 from the column's left.
      BlitAnd(pDC, info.hbmpItem, nColumnLeft + SX(3) + (m_nCheckWidth - (bThemed ? SX(5) + SX(3) : 0)) / 2,
              rcItem);
    }
  }
}

// ---- context menus -----------------------------------------------------------

int CKTPSkinPopupMenu::TrackPopupMenu(HMENU hMenu, UINT nFlags, int x, int y, HWND hWndOwner, LPCRECT lpExclude) {
  // The state lives on the stack for just this call, so nothing may keep a pointer to it once
  // tracking returns.
  CKTPSkinPopupMenuState state(hWndOwner);
  return state.TrackPopup(hMenu, nFlags, x, y, hWndOwner, lpExclude);
}
