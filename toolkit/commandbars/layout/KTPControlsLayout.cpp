// The controls collection's layouts: measures the controls through the paint
// manager, runs the record arithmetic (KTPControlLayout) and stores the
// results in the controls; the popup menus' columns are laid out here
// directly.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/layout/KTPControlLayout.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"

double CKTPControls::m_dPopupItemWidthRatio = 1.0 / 3.0;

namespace {

// The tool bar's expand popup lists the controls that did not fit and the
// customise list; the controls of a bar holding that list sit closer to
// the edge.
constexpr int kExpandPopupBorder = 3;
// A bar with nothing to show still keeps the size of one button.
constexpr int kEmptyBarWidth = 23;
constexpr int kEmptyBarHeight = 22;
constexpr int kEmptyPopupWidth = 24;
constexpr int kEmptyPopupHeight = 22;
// Large buttons: room above and below the icon of a column, and the gap
// before a group.
constexpr int kLargeColumnPadding = 7;
constexpr int kLargeGroupGap = 6;
// The widest a fixed popup width may be.
constexpr int kMaxFixedWidth = 29999;

// Measures a control in the style the large-button layout gave it. The
// style is written to the field, not through SetStyle: the change is this
// layout's own result and must not ask for another layout.
class CControlMeasure : public CKTPControlLayout::CMeasure {
 public:
  explicit CControlMeasure(CDC* pDC) : m_pDC(pDC) {}
  void Restyle(KTPCONTROLLAYOUTRECORD& record) override {
    if (!record.pControl) return;
    record.pControl->m_buttonStyle = record.nStyle;
    record.szControl = record.pControl->GetSize(m_pDC);
    record.nMeasuredStyle = record.nStyle;
  }

 private:
  CDC* m_pDC;
};

// The large icon size as a bar without owner options answers it: twice its
// icon size when it has one, else the system's large icon size.
CSize LargeIconSize(const CKTPCommandBar* pBar) {
  if (pBar && pBar->m_szIcons.cx > 0 && pBar->m_szIcons.cy > 0) {
    return CSize(pBar->m_szIcons.cx * 2, pBar->m_szIcons.cy * 2);
  }
  const KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  return CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon);
}

// Puts the bar's font into the DC for the measuring and takes it out again.
class CSelectFont {
 public:
  CSelectFont(CDC* pDC, CFont* pFont) : m_pDC(pDC) {
    if (m_pDC && pFont) m_pOld = m_pDC->SelectObject(pFont);
  }
  ~CSelectFont() {
    if (m_pDC && m_pOld) m_pDC->SelectObject(m_pOld);
  }
  CSelectFont(const CSelectFont&) = delete;
  CSelectFont& operator=(const CSelectFont&) = delete;

 private:
  CDC* m_pDC;
  CFont* m_pOld = nullptr;
};

}  // namespace

CSize CKTPControls::LayoutRows(CDC* pDC, int nLength, DWORD& dwMode, const CRect& rcBorder, int nWidth) {
  CKTPCommandBar* pBar = m_pParent;
  CKTPPaintManager* pPaintManager = pBar ? pBar->GetPaintManager() : KTPPaintManager();
  CKTPDpi* pDpi = KTPDpiHelper();

  CKTPControlLayout layout;
  layout.m_szSeparator = pPaintManager->DrawBarSeparator(pDC, pBar, nullptr, FALSE);
  // A list control adds and removes the items behind it here: counted after.
  for (int i = GetCount() - 1; i >= 0; --i) GetAt(i)->OnCalcDynamicSize(dwMode);
  const int nCount = GetCount();

  BOOL bAnyVisible = FALSE;
  for (int i = 0; i < nCount && !bAnyVisible; ++i) bAnyVisible = GetAt(i)->IsVisible(ktpHideWrap);
  if (!bAnyVisible) {
    CSize sz(pDpi->ScaleX(kEmptyBarWidth) + rcBorder.left + rcBorder.right,
             pDpi->ScaleY(kEmptyBarHeight) + rcBorder.top + rcBorder.bottom);
    if (dwMode & LM_HORZDOCK) {
      sz.cy = std::max(sz.cy, static_cast<LONG>(nWidth));
    } else {
      sz.cx = std::max(sz.cx, static_cast<LONG>(nWidth));
    }
    return sz;
  }

  const BOOL bLargeButtons = pBar && (pBar->GetFlags() & KTP_BARFLAG_LARGEBUTTONS);
  CKTPImageManager* pImageManager = bLargeButtons ? pBar->GetImageManager() : nullptr;
  const CSize szLargeIcon = bLargeButtons ? LargeIconSize(pBar) : CSize(0, 0);
  CRect rcBorders = rcBorder;

  layout.m_arrRecords.resize(nCount);
  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = GetAt(i);
    KTPCONTROLLAYOUTRECORD& rec = layout.m_arrRecords[i];
    rec.pControl = pControl;
    rec.rcControl = pControl->GetRect();
    rec.szControl = pControl->GetSize(pDC);
    rec.bVisible = pControl->IsVisible(ktpHideWrap);
    rec.bWrap = pControl->GetWrap();
    rec.bBeginGroup = pControl->GetBeginGroup();
    rec.nStyle = rec.nMeasuredStyle = pControl->GetStyle();
    rec.dwFlags = pControl->GetFlags();
    if (pImageManager) {
      const int nIconId = pControl->GetIconId();
      rec.bLargeIcon = nIconId > 0 && pImageManager->HasIcon(static_cast<UINT>(nIconId), szLargeIcon.cx);
    }
    if (pControl->GetID() == KTP_ID_TOOLBAR_CUSTOMIZELIST) {
      rcBorders.SetRect(pDpi->ScaleX(kExpandPopupBorder), pDpi->ScaleY(kExpandPopupBorder),
                        pDpi->ScaleX(kExpandPopupBorder), pDpi->ScaleY(kExpandPopupBorder));
    }
  }
  if (pBar) {
    layout.m_nControlSpacing = pBar->m_nControlSpacing;
    layout.m_nRowSpacing = pBar->m_nRowSpacing;
  }
  CControlMeasure measure(pDC);
  if (bLargeButtons) {
    layout.m_nColumnHeight =
        pDpi->ScaleY(kLargeColumnPadding) + pPaintManager->GetSplitDropDownHeight() + szLargeIcon.cy;
    layout.m_nGroupGap = (dwMode & LM_VERTDOCK) ? pDpi->ScaleY(kLargeGroupGap) : pDpi->ScaleX(kLargeGroupGap);
    layout.m_pMeasure = &measure;
  }

  const CSize sz = layout.Arrange(nLength, dwMode, rcBorders, nWidth, pBar ? pBar->m_nMRUWidth : 0, bLargeButtons);

  if (bLargeButtons) {
    // Controls that hid took their smallest style without being measured.
    for (const KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) {
      if (rec.bVisible) rec.pControl->m_buttonStyle = rec.nStyle;
    }
  }
  if (dwMode & LM_COMMIT) {
    for (const KTPCONTROLLAYOUTRECORD& rec : layout.m_arrRecords) {
      CKTPControl* pControl = rec.pControl;
      const DWORD dwHide = pControl->GetHideFlags();
      pControl->SetHideFlags(rec.bHide ? (dwHide | ktpHideWrap) : (dwHide & ~static_cast<DWORD>(ktpHideWrap)));
      pControl->SetRowRect(rec.rcRow);
      if (!rec.bHide) pControl->SetRect(rec.rcControl);
      pControl->SetWrap(rec.bWrap);
    }
  }
  return sz;
}

CSize CKTPControls::LayoutPopupColumns(CDC* pDC, int nMaxHeight, int nFixedWidth, const CRect& rcBorder) {
  CKTPCommandBar* pBar = m_pParent;
  CKTPPaintManager* pPaintManager = pBar ? pBar->GetPaintManager() : KTPPaintManager();
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nCount = GetCount();

  CRect rcWork(0, 0, 0, 0);
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0)) {
    rcWork.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  }
  CSelectFont font(pDC, pPaintManager->GetBarFont(pBar));
  const CSize szSeparator = pPaintManager->DrawBarSeparator(pDC, pBar, nullptr, FALSE);
  const BOOL bCapWidth = !(pBar && pBar->IsItemWidthUnlimited()) && m_dPopupItemWidthRatio > 0;
  const int nMaxItemWidth = static_cast<int>(rcWork.right * m_dPopupItemWidthRatio);

  int x = rcBorder.left;
  int y = rcBorder.top;
  int nColumnStart = 0;
  int nColumnWidth = 0;
  int nTallest = 0;
  BOOL bFirst = TRUE;
  if (pBar) pBar->m_bMultiLine = FALSE;

  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = GetAt(i);
    if (pControl->GetParent() != pBar) continue;
    pControl->SetHideFlags(pControl->GetHideFlags() & ~static_cast<DWORD>(ktpHideScroll));
    if (!pControl->IsVisible()) continue;

    const CSize sz = pControl->GetSize(pDC);
    pControl->SetWrap(FALSE);
    const BOOL bGroup = !bFirst && pControl->GetBeginGroup();
    // A group line counts in the fit: an item must not pass the maximum
    // height by its separator. An empty column is never started.
    const int nGap = bGroup ? szSeparator.cy : 0;
    const BOOL bNewColumn =
        !bFirst && ((pControl->GetFlags() & ktpFlagWrapRow) ||
                    (nMaxHeight > 0 && y + nGap + sz.cy > nMaxHeight - rcBorder.bottom));
    if (bNewColumn) {
      SetColumnWidth(nColumnStart, i, nColumnWidth);
      x += nColumnWidth + (bGroup ? szSeparator.cx : 0);
      nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));
      y = rcBorder.top;
      pControl->SetWrap(TRUE);
      nColumnWidth = 0;
      nColumnStart = i;
      if (pBar) pBar->m_bMultiLine = TRUE;
    } else {
      y += nGap;
    }

    int nItemWidth = sz.cx;
    if (bCapWidth) nItemWidth = std::min(nItemWidth, nMaxItemWidth);
    pControl->SetRect(CRect(x, y, x + nItemWidth, y + sz.cy));
    nColumnWidth = std::max(nColumnWidth, nItemWidth);
    y += sz.cy;
    bFirst = FALSE;
  }

  if (nFixedWidth >= 1 && nFixedWidth <= kMaxFixedWidth) nColumnWidth = nFixedWidth - rcBorder.left - rcBorder.right;
  SetColumnWidth(nColumnStart, nCount, nColumnWidth);
  const int nContentWidth = x + nColumnWidth - rcBorder.left;
  nTallest = std::max(nTallest, y - static_cast<int>(rcBorder.top));

  for (int i = 0; i < nCount; ++i) {
    CKTPControl* pControl = GetAt(i);
    if (pControl->GetParent() != pBar) continue;
    const CRect rc = pControl->GetRect();
    pControl->SetRowRect(CRect(rc.left, rcBorder.top, rc.right, rcBorder.top + nTallest));
  }

  return CSize(rcBorder.left + rcBorder.right + std::max(nContentWidth, pDpi->ScaleX(kEmptyPopupWidth)),
               rcBorder.top + rcBorder.bottom + (nTallest > 0 ? nTallest : pDpi->ScaleY(kEmptyPopupHeight)));
}

void CKTPControls::SetColumnWidth(int nFirst, int nEnd, int nWidth) {
  nFirst = std::max(nFirst, 0);
  nEnd = std::min(nEnd, GetCount());
  for (int i = nFirst; i < nEnd; ++i) {
    CKTPControl* pControl = GetAt(i);
    if (pControl->GetParent() != m_pParent || !pControl->IsVisible()) continue;
    CRect rc = pControl->GetRect();
    rc.right = rc.left + nWidth;
    pControl->SetRect(rc);
  }
}
