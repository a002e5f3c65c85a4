// The application frame's menu bar: the kind and width of each item, the
// layout in rows, and the painting in the skin's colours and MDI buttons.
#include <optional>
#include <vector>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/skin/images/KTPSkinDrawingTools.h"
#include "toolkit/skin/images/KTPSkinFrameParts.h"
#include "toolkit/skin/manager/KTPSkinManager.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/menus/KTPSkinObjectApplicationFrame.h"
#include "toolkit/skin/menus/KTPSkinPopupMenu.h"

namespace {

// The MDI buttons' parts of the skin's WINDOW class.
constexpr int kPartMdiMinimize = 16;
constexpr int kPartMdiClose = 20;
constexpr int kPartMdiRestore = 22;

BOOL IsMdiButtonId(UINT nId) { return nId == SC_MINIMIZE || nId == SC_CLOSE || nId == SC_RESTORE; }

// The selected font of a DC, restored on every way out.
class CFontSelection {
 public:
  CFontSelection(HDC hDC, HFONT hFont) : m_hDC(hDC), m_hOld(hFont ? ::SelectObject(hDC, hFont) : nullptr) {}
  ~CFontSelection() {
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
  }
  CFontSelection(const CFontSelection&) = delete;
  CFontSelection& operator=(const CFontSelection&) = delete;

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld;
};

// The state of a DC the bar draws into (colours, mode, font), restored on
// every way out: the DC may be the caller's.
class CSavedDC {
 public:
  explicit CSavedDC(HDC hDC) : m_hDC(hDC), m_nSaved(::SaveDC(hDC)) {}
  ~CSavedDC() {
    if (m_nSaved) ::RestoreDC(m_hDC, m_nSaved);
  }
  CSavedDC(const CSavedDC&) = delete;
  CSavedDC& operator=(const CSavedDC&) = delete;

 private:
  HDC m_hDC;
  int m_nSaved;
};

}  // namespace

HWND CKTPSkinObjectApplicationFrame::GetMaximizedChild(int nIndex) {
  CKTPSkinPopupMenuItem* pItem = m_pMenuBar->GetItem(nIndex);
  MENUITEMINFOW info;
  if (!pItem || !pItem->GetItemInfo(info)) return nullptr;
  const HWND hData = reinterpret_cast<HWND>(info.dwItemData);
  if (info.hbmpItem == HBMMENU_SYSTEM) return ::IsWindow(hData) ? hData : nullptr;
  // An MDI client that puts a bitmap of its own in place of the child's
  // icon: the first item that opens the maximized child's system menu.
  if (nIndex != 0 || !info.hSubMenu) return nullptr;
  for (HWND hClient = ::FindWindowExW(m_hWnd, nullptr, L"MDIClient", nullptr); hClient;
       hClient = ::FindWindowExW(m_hWnd, hClient, L"MDIClient", nullptr)) {
    BOOL bMaximized = FALSE;
    const HWND hChild =
        reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    if (hChild && bMaximized && ::GetSystemMenu(hChild, FALSE) == info.hSubMenu) return hChild;
  }
  return nullptr;
}

int CKTPSkinObjectApplicationFrame::GetMenuBarItemKind(int nIndex) {
  CKTPSkinPopupMenuItem* pItem = m_pMenuBar->GetItem(nIndex);
  MENUITEMINFOW info;
  if (!pItem || !pItem->GetItemInfo(info)) return ktpMenuBarItemText;
  if (info.hbmpItem == HBMMENU_SYSTEM) return ktpMenuBarItemChildIcon;
  if (info.fType & MFT_SEPARATOR) return ktpMenuBarItemSeparator;
  if (!info.hSubMenu && IsMdiButtonId(info.wID)) return ktpMenuBarItemMdiButton;
  if (nIndex == 0 && GetMaximizedChild(0)) return ktpMenuBarItemChildIcon;
  return ktpMenuBarItemText;
}

int CKTPSkinObjectApplicationFrame::MeasureMenuBarItem(CDC* pDC, int nIndex, int nKind, int nAveCharWidth) {
  CKTPDpi* pDpi = KTPDpiHelper();
  switch (nKind) {
    case ktpMenuBarItemChildIcon:
      return pDpi->ScaleX(2) + pDpi->ScaleX(2) + pDpi->ScaleX(16);
    case ktpMenuBarItemSeparator:
      return pDpi->ScaleX(6);
    case ktpMenuBarItemMdiButton:
      return ::GetSystemMetrics(SM_CYMENUSIZE);
    default: {
      CString strText = m_pMenuBar->GetItem(nIndex)->GetText();
      CKTPDrawHelpers::StripMnemonics(strText);
      SIZE size{};
      ::GetTextExtentPoint32W(pDC->m_hDC, strText.GetString(), strText.GetLength(), &size);
      return size.cx + 2 * nAveCharWidth + 2;
    }
  }
}

void CKTPSkinObjectApplicationFrame::RecalcMenuBar() {
  CKTPSkinPopupMenu* pBar = m_pMenuBar;
  pBar->AttachMenu(nullptr, pBar->GetOwnerWindow(), FALSE);
  pBar->RebuildItems();
  if (!HasMenuBar()) {
    m_rcMenuBar.SetRectEmpty();
    return;
  }
  pBar->AttachMenu(::GetMenu(m_hWnd), m_hWnd, FALSE);
  const int nCount = pBar->GetItemCount();

  CWindowDC dc(this);
  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  CFontSelection font(dc.m_hDC, pMetrics ? static_cast<HFONT>(pMetrics->m_fntMenu) : nullptr);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(dc.m_hDC, &tm);
  const int cyRow = ::GetSystemMetrics(SM_CYMENUSIZE);

  std::vector<KTPSkinMenuBarItemFacts> facts(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    KTPSkinMenuBarItemFacts& f = facts[static_cast<size_t>(i)];
    f.nKind = GetMenuBarItemKind(i);
    f.cx = MeasureMenuBarItem(&dc, i, f.nKind, tm.tmAveCharWidth);
    f.bRightJustify = (pBar->GetItem(i)->GetType() & MFT_RIGHTJUSTIFY) != 0;
  }
  std::vector<RECT> rects(static_cast<size_t>(nCount));
  m_rcMenuBar.bottom = KTPSkinLayoutMenuBar(facts.data(), nCount, m_rcMenuBar, cyRow, rects.data());
  for (int i = 0; i < nCount; ++i) pBar->GetBuiltItem(i)->m_rcItem = rects[static_cast<size_t>(i)];
}

void CKTPSkinObjectApplicationFrame::DrawMenuBar(CDC* pDC) {
  CKTPSkinPopupMenu* pBar = m_pMenuBar;
  if (!pDC || m_rcMenuBar.IsRectEmpty() || !pBar->GetMenuHandle() || pBar->IsSystemMenu()) return;
  // A right-to-left window's DC is mirrored: drawn into it directly, the
  // items run from the right and their texts still read; a buffer copied
  // into it would come out mirrored, texts included.
  const DWORD dwLayout = CKTPDrawHelpers::GetLayout(pDC);
  std::optional<CKTPBufferDC> buffer;
  if (!(dwLayout & LAYOUT_RTL)) buffer.emplace(pDC->m_hDC, m_rcMenuBar);
  CDC& dc = (buffer && buffer->m_hDC) ? static_cast<CDC&>(*buffer) : *pDC;
  CSavedDC saved(dc.m_hDC);
  const CRect& rc = m_rcMenuBar;
  dc.FillSolidRect(rc.left, rc.top, rc.Width(), rc.Height() - 1, GetColor(COLOR_BTNFACE));
  dc.FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, GetColor(COLOR_WINDOW));

  CKTPSkinManagerMetrics* pMetrics = GetMetrics();
  if (pMetrics && static_cast<HFONT>(pMetrics->m_fntMenu)) ::SelectObject(dc.m_hDC, static_cast<HFONT>(pMetrics->m_fntMenu));
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  // A changed item count rebuilds the records; they stay empty, and so
  // undrawn, until the next layout.
  const int nCount = pBar->GetItemCount();
  CKTPSkinManagerClass* pWindowClass = m_pManager ? m_pManager->GetSkinClass(this, L"WINDOW") : nullptr;
  CKTPDpi* pDpi = KTPDpiHelper();
  for (int i = 0; i < nCount; ++i) {
    CKTPSkinPopupMenuItem* pItem = pBar->GetBuiltItem(i);
    CRect rcItem = pItem->m_rcItem;
    MENUITEMINFOW info;
    if (rcItem.IsRectEmpty() || !pItem->GetItemInfo(info)) continue;
    const BOOL bHot = i == pBar->GetSelectedItem();
    const BOOL bDisabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) != 0;
    switch (GetMenuBarItemKind(i)) {
      case ktpMenuBarItemChildIcon: {
        const HWND hChild = GetMaximizedChild(i);
        const HICON hIcon = hChild ? KTPSkinGetWindowIcon(hChild, FALSE) : nullptr;
        if (!hIcon) break;
        CPoint size(KTPAuxData()->GetSmallIconWidth(), KTPAuxData()->GetSmallIconHeight());
        if (!pDpi->IsIconScaling()) size = pDpi->UnscalePoint(size);
        const CPoint ptCentre = rcItem.CenterPoint();
        // Icons keep their orientation in a mirrored bar.
        if (dwLayout & LAYOUT_RTL) CKTPDrawHelpers::SetContextRTL(&dc, dwLayout | LAYOUT_BITMAPORIENTATIONPRESERVED);
        ::DrawIconEx(dc.m_hDC, ptCentre.x - pDpi->ScaleX(8), ptCentre.y - pDpi->ScaleY(8), hIcon, size.x, size.y, 0,
                     nullptr, DI_NORMAL);
        if (dwLayout & LAYOUT_RTL) CKTPDrawHelpers::SetContextRTL(&dc, dwLayout);
        break;
      }
      case ktpMenuBarItemSeparator:
        break;
      case ktpMenuBarItemMdiButton: {
        if (!pWindowClass) break;
        const int nPart =
            info.wID == SC_CLOSE ? kPartMdiClose : (info.wID == SC_RESTORE ? kPartMdiRestore : kPartMdiMinimize);
        const int nState = bDisabled ? 4 : (bHot ? 2 : 1);
        pWindowClass->DrawThemeBackground(&dc, nPart, nState, &rcItem);
        break;
      }
      default: {
        if (bHot) dc.FillSolidRect(&rcItem, GetColor(COLOR_HIGHLIGHT));
        ::SetTextColor(dc.m_hDC, GetColor(bDisabled ? COLOR_GRAYTEXT : (bHot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT)));
        const CString strText = pItem->GetText();
        UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (KTPIsRightToLeft()) nFormat |= DT_RTLREADING;
        KTPSkinDrawText(dc.m_hDC, strText.GetString(), strText.GetLength(), &rcItem, nFormat);
        break;
      }
    }
  }
}

void CKTPSkinObjectApplicationFrame::DrawFrame(CDC* pDC) {
  if (m_nLockFrame || !pDC) return;
  CKTPSkinObjectFrame::DrawFrame(pDC);
  // After the frame, so that nothing of the frame's drawing covers the bar.
  if (!m_rcMenuBar.IsRectEmpty()) DrawMenuBar(pDC);
}
