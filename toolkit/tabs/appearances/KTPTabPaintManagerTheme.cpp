// The default geometry every appearance starts from: the header band, the
// client area and the row height. The drawing helpers live with the
// appearances that use them.
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {
// Tabs never shrink below this, whatever the font, so that icons and the
// close button keep their room.
constexpr int kMinRowHeight = 18;
}  // namespace

// Derives the row height from the font: the height of a space plus 3, but at least 18. A text
// height of 16 gives 19, while 13 would give 16 and is raised to 18. It has to run again after a
// font change, since the value is stored.
void CKTPTabPaintManagerTheme::RefreshMetrics() {
  HDC hScreen = ::GetDC(nullptr);
  if (!hScreen) {
    m_nRowHeight = kMinRowHeight;
    return;
  }
  CFont* pFont = m_pPaintManager ? m_pPaintManager->GetFont() : nullptr;
  // Without a usable font the screen DC's own font is measured.
  HGDIOBJ hOld = pFont && pFont->m_hObject ? ::SelectObject(hScreen, pFont->m_hObject) : nullptr;
  SIZE sz{};
  ::GetTextExtentPoint32W(hScreen, L" ", 1, &sz);
  // The old font goes back first, because the manager's font must not stay selected in a released
  // DC.
  if (hOld) ::SelectObject(hScreen, hOld);
  ::ReleaseDC(nullptr, hScreen);
  m_nRowHeight = std::max(kMinRowHeight, static_cast<int>(sz.cy) + 3);
}

// Cuts the header band from the side the tabs are on. Its thickness is the rows, the gaps between
// them and the top and bottom margins, whichever side that is: two rows of 24 with a gap of 3 and
// margins of 2 and 0 give 53.
CRect CKTPTabPaintManagerTheme::GetHeaderRect(CRect rcControl, CKTPTabManager* pTabManager) {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  CRect rcHeader = rcControl;
  int nThickness = 0;
  if (pPaintManager->m_bShowTabs) {
    // A control without tabs still keeps the height of one row.
    const int nRows = std::max(1, pTabManager->GetRows().GetCount());
    int nRowsLength = nRows * GetRowHeight(pTabManager) + (nRows - 1) * m_nRowGap;
    // In the rotated layout the buttons' length runs across the band, so the longest one can set
    // its thickness.
    if (pPaintManager->GetLayout() == ktpTabLayoutRotated) {
      for (int i = 0; i < pTabManager->GetItemCount(); i++)
        nRowsLength = std::max(nRowsLength, pTabManager->GetItem(i)->GetButtonLength());
    }
    const CRect rcMargin = GetHeaderMargin();
    nThickness = rcMargin.top + rcMargin.bottom + nRowsLength;
  }
  switch (pTabManager->GetPosition()) {
    case ktpTabPositionLeft: rcHeader.right = rcHeader.left + nThickness; break;
    case ktpTabPositionBottom: rcHeader.top = rcHeader.bottom - nThickness; break;
    case ktpTabPositionRight: rcHeader.left = rcHeader.right - nThickness; break;
    default: rcHeader.bottom = rcHeader.top + nThickness; break;
  }
  return rcHeader;
}

CRect CKTPTabPaintManagerTheme::GetHeaderClipBox(CDC* pDC, CKTPTabManager* pTabManager) {
  CRect rcClip;
  pDC->GetClipBox(&rcClip);
  CRect rcHeader = pTabManager->GetHeaderRect();
  CRect rcResult;
  // The result is empty when the clip and the header do not meet.
  rcResult.IntersectRect(rcClip, rcHeader);
  return rcResult;
}

CRect CKTPTabPaintManagerTheme::GetClientRect(CRect rcControl, CKTPTabManager* pTabManager) {
  // With hidden tabs the header has no thickness, and the one-pixel overlap below would push the
  // client area outside the control.
  if (!GetPaintManager()->m_bShowTabs) return rcControl;
  // The client area overlaps the header by one pixel so that the selected
  // tab can open onto it.
  const CRect rcHeader = GetHeaderRect(rcControl, pTabManager);
  CRect rcClient = rcControl;
  switch (pTabManager->GetPosition()) {
    case ktpTabPositionLeft: rcClient.left = rcHeader.right - 1; break;
    case ktpTabPositionBottom: rcClient.bottom = rcHeader.top + 1; break;
    case ktpTabPositionRight: rcClient.right = rcHeader.left + 1; break;
    default: rcClient.top = rcHeader.bottom - 1; break;
  }
  return rcClient;
}

CRect CKTPTabPaintManagerTheme::GetClientMargin() { return GetPaintManager()->m_rcClientMargin; }

int CKTPTabPaintManagerTheme::GetItemLength(CDC* pDC, CKTPTabManagerItem* pItem) {
  // FALSE asks the drawing routine only to measure, so the length comes from the same code that
  // later draws the tab.
  return GetPaintManager()->DrawSingleButtonIconAndText(pDC, pItem, CRect(0, 0, 0, 0), FALSE);
}

// Takes the largest of three heights: the font row with the button margins, the items' minimum,
// and the icon with margins and 4 pixels. A 16-pixel icon with margins of 2 and 2 needs 24, which
// beats a font row of 18 + 4.
int CKTPTabPaintManagerTheme::GetRowHeight(CKTPTabManager* pTabManager) {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  const CRect& rcButtonMargin = pPaintManager->m_rcButtonMargin;
  int nHeight = static_cast<int>(rcButtonMargin.top + rcButtonMargin.bottom) + m_nRowHeight;

  CSize szNormal(0, 0), szMin(0, 0), szMax(0, 0);
  pTabManager->GetItemMetrics(&szNormal, &szMin, &szMax);
  nHeight = std::max(nHeight, static_cast<int>(szMin.cy));

  if (pPaintManager->m_bShowIcons) {
    CSize szIcon = pPaintManager->m_szIcon;
    // Called without a DC and on a local copy of the size, so the manager's m_szIcon stays as it
    // is.
    pTabManager->DrawIcon(nullptr, CPoint(0, 0), nullptr, FALSE, szIcon);
    // The icon's longer side counts, so that it fits in either direction.
    nHeight = std::max(nHeight, static_cast<int>(rcButtonMargin.top + rcButtonMargin.bottom) +
                                    std::max(static_cast<int>(szIcon.cx), static_cast<int>(szIcon.cy)) + 4);
  }
  return nHeight;
}

CRect CKTPTabPaintManagerTheme::GetItemBounds(CKTPTabManagerItem* pItem) {
  CRect rc = pItem->GetRect();
  rc.InflateRect(2, 2);
  return rc;
}

void CKTPTabPaintManagerTheme::DrawTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  GetPaintManager()->PaintTabControl(pTabManager, pDC, rcControl);
}

CRect CKTPTabPaintManagerTheme::DrawBackground(CKTPTabManager* /*pTabManager*/, CDC* /*pDC*/, CRect /*rcControl*/) {
  return CRect(0, 0, 0, 0);
}

void CKTPTabPaintManagerTheme::LayoutItems(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  GetPaintManager()->LayoutTabControl(pTabManager, pDC, rcControl);
}

// Turns the control rectangle into the page rectangle in place. The order matters: GetClientRect
// measures the header from a rectangle already free of the control margin, and the client margin
// and frame come off what remains. Frame 0 takes 2 pixels from each side, frame 1 from one side
// only, and other values nothing.
void CKTPTabPaintManagerTheme::AdjustClientRect(CKTPTabManager* pTabManager, CRect& rcClient) {
  CKTPTabPaintManager* pPaintManager = GetPaintManager();
  const int nPosition = pTabManager->GetPosition();
  CKTPTabPaintManager::DeflateRectByPosition(rcClient, pPaintManager->m_rcControlMargin, nPosition);
  rcClient = GetClientRect(rcClient, pTabManager);
  CKTPTabPaintManager::DeflateRectByPosition(rcClient, GetClientMargin(), nPosition);
  if (pPaintManager->m_nClientFrame == 0)
    CKTPTabPaintManager::DeflateRectByPosition(rcClient, 2, 2, 2, 2, nPosition);
  else if (pPaintManager->m_nClientFrame == 1)
    CKTPTabPaintManager::DeflateRectByPosition(rcClient, 0, 2, 0, 0, nPosition);
}

void CKTPTabPaintManagerTheme::DrawText(CDC* pDC, CKTPTabManager* /*pTabManager*/, CString& strText, LPRECT lpRect,
                                        UINT nFormat) {
  pDC->DrawText(strText, lpRect, nFormat | KTPGetDrawTextRtlFlags());
}

CKTPTabPaintManagerColorSet* CKTPTabPaintManagerTheme::GetColorSet() const {
  // Null until a paint manager is attached, so callers that may run earlier have to check.
  return m_pPaintManager ? m_pPaintManager->GetColorSet() : nullptr;
}

// Widens the tab by half its thickness at both ends of its length. A tab from x = 100 to 180 and
// 20 high gives 90 to 190, which covers slants that overlap the neighbours.
CRect CKTPTabPaintManagerTheme::GetSlantedItemBounds(CKTPTabManagerItem* pItem) const {
  const CRect rc = pItem->GetRect();
  if (m_pPaintManager->IsHorizontalPosition()) {
    const int c = rc.Height() / 2;
    return CRect(rc.left - c, rc.top, rc.right + c, rc.bottom);
  }
  const int w = rc.Width() / 2;
  return CRect(rc.left, rc.top - w, rc.right, rc.bottom + w);
}
