// Laying rows of tabs out: the single-row layouts (auto size, size to fit,
// fixed, compressed, rotated), the multi-row layout, the header buttons and
// scrolling a tab into view.
#include <algorithm>

#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"
#include "toolkit/tabs/paint/KTPTabRowFill.h"

namespace {

BOOL IsVerticalRow(int nPosition) { return nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight; }

int LengthAlongRow(const CRect& rc, BOOL bVertical) { return bVertical ? rc.Height() : rc.Width(); }

// Measures every tab once: hidden tabs take no room.
void MeasureItems(CKTPTabManager* pTabManager, CKTPTabPaintManagerTheme* pAppearance, CDC* pDC, int nSpacing) {
  for (int i = 0; i < pTabManager->GetItemCount(); i++) {
    CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
    // A hidden tab is not measured but still gets zero lengths, so lengths stay indexed by tab and
    // the placing loops need no gap handling.
    const int nLength = pItem->IsVisible() ? pAppearance->GetItemLength(pDC, pItem) : 0;
    pItem->SetButtonLength(nLength);
    // The content length stays as measured, while the button length takes the spacing and any
    // later stretching. DrawSingleButtonIconAndText compares the two to centre the content: a tab
    // measured at 80 with a spacing of 4 has a button length of 84, and its content moves in by 2.
    pItem->SetContentLength(nLength);
    if (pItem->IsVisible()) pItem->SetButtonLength(nLength + nSpacing);
  }
}

// One entry per tab in tab order, hidden tabs included as zero, so that adjusted lengths can be
// written back by the same index.
std::vector<int> ButtonLengths(CKTPTabManager* pTabManager) {
  std::vector<int> lengths(pTabManager->GetItemCount());
  for (int i = 0; i < pTabManager->GetItemCount(); i++) lengths[i] = pTabManager->GetItem(i)->GetButtonLength();
  return lengths;
}

}  // namespace

// Resets the header, client and rows before the appearance lays the tabs out. AdjustClientRect has
// to come after LayoutItems, because it starts from the client rectangle as the layout left it,
// and its result is both stored and returned.
CRect CKTPTabPaintManager::RepositionTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rcControl) {
  pTabManager->m_rcHeader.SetRectEmpty();
  pTabManager->m_rcControl = rcControl;
  pTabManager->m_rcClient = rcControl;
  pTabManager->m_rows.SetSize(1);
  // The single-row layouts do not write row numbers. DrawRowItems stops at the first tab whose
  // number differs from the row it draws, so numbers left by an earlier multi-row layout would cut
  // the row short.
  for (int i = 0; i < pTabManager->GetItemCount(); i++) pTabManager->GetItem(i)->SetRow(0);

  m_pAppearanceSet->LayoutItems(pTabManager, pDC, rcControl);

  CRect rcClient = pTabManager->m_rcClient;
  AdjustClientRect(pTabManager, rcClient);
  pTabManager->m_rcClient = rcClient;
  return rcClient;
}

// Handles hidden tabs, the multi-row layout and an empty control first. Otherwise it measures the
// tabs, fits them if asked, places the header buttons, corrects the scroll offset and then sets
// the tab rectangles. The order matters because each step reads what the one before it stored.
void CKTPTabPaintManager::LayoutTabControl(CKTPTabManager* pTabManager, CDC* pDC, CRect rc) {
  const int nPosition = pTabManager->GetPosition();
  const BOOL bVertical = IsVerticalRow(nPosition);
  // The same room PaintTabControl gives the frame: its steps of 1, 1, 1, 1 and 1, 0, 1, 1 add up
  // to 2, 1, 2, 2. Change both together or the tabs no longer line up with the painted background.
  if (pTabManager->IsDrawStaticFrame()) DeflateRectByPosition(rc, 2, 1, 2, 2, nPosition);
  DeflateRectByPosition(rc, m_rcControlMargin, nPosition);

  CKTPTabManagerNavigateButtons& buttons = pTabManager->GetNavigateButtons();
  // With the tabs turned off, old rectangles are emptied rather than kept; EnsureVisible passes
  // over an empty header or tab rectangle.
  if (!m_bShowTabs) {
    pTabManager->m_rcHeader.SetRectEmpty();
    for (int i = 0; i < pTabManager->GetItemCount(); i++) pTabManager->GetItem(i)->SetRect(CRect(0, 0, 0, 0));
    for (int i = 0; i < buttons.GetSize(); i++) buttons[i]->SetRect(0, 0, 0, 0);
    return;
  }
  if (m_nLayout == ktpTabLayoutMultiRow) {
    LayoutMultiRow(pTabManager, pDC, rc);
    return;
  }

  {
    // The scope ends right after measuring, so the caller's font is back in the DC before the rest
    // of the layout runs.
    CRowFontScope rowFont(this, pDC, pTabManager);
    MeasureItems(pTabManager, m_pAppearanceSet, pDC, m_nTabSpacing);
  }
  pTabManager->m_rcHeader = m_pAppearanceSet->GetHeaderRect(rc, pTabManager);
  if (pTabManager->GetItemCount() == 0) {
    pTabManager->m_rcHeader = RepositionNavigateButtons(pTabManager, rc);
    return;
  }

  const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
  const int nRowHeight = m_pAppearanceSet->GetRowHeight(pTabManager);
  // The edges of the row across its direction, with the header's top margin on the side away from
  // the client. With a margin of 2 and a row height of 24, a bottom row in a rectangle ending at
  // 300 spans 274 to 298, and a top row starting at 0 spans 2 to 26.
  int nCross0 = 0;
  if (!bVertical)
    nCross0 = nPosition == ktpTabPositionBottom ? rc.bottom - rcMargin.top - nRowHeight : rc.top + rcMargin.top;
  else
    nCross0 = nPosition == ktpTabPositionRight ? rc.right - rcMargin.top - nRowHeight : rc.left + rcMargin.top;
  const int nCross1 = nCross0 + nRowHeight;

  if (m_nLayout == ktpTabLayoutSizeToFit) {
    int nAvail = LengthAlongRow(rc, bVertical) - rcMargin.left - rcMargin.right;
    // The buttons adjust the available length before the tabs are fitted; otherwise the tabs would
    // be sized for room the buttons need.
    for (int i = buttons.GetSize() - 1; i >= 0; i--) buttons[i]->AdjustWidth(nAvail);
    SizeToFit(pTabManager, nAvail);
  }

  CRect rcHeader = RepositionNavigateButtons(pTabManager, rc);
  pTabManager->m_rcHeader = rcHeader;
  if (pTabManager->m_nScrollOffset < 0) {
    // A row scrolled further than it now needs (a tab went, the control
    // grew) is pulled back so that it ends at the header's end.
    const int nLength = pTabManager->GetItemsLength();
    const int nRoom = LengthAlongRow(rcHeader, bVertical) - rcMargin.left - rcMargin.right;
    if (nLength + pTabManager->m_nScrollOffset < nRoom) {
      // With room for 400, a row 500 long and an offset of -150, the row would end at 350, so the
      // offset becomes -100. A row of 300 fits whole, and the upper limit of 0 puts it back at the
      // start.
      pTabManager->m_nScrollOffset = std::min(nRoom - nLength, 0);
      // Placed again because the offset has changed since the first pass; the tabs below must
      // start from the header this pass returns.
      rcHeader = RepositionNavigateButtons(pTabManager, rc);
      pTabManager->m_rcHeader = rcHeader;
    }
  }

  int nPos = (bVertical ? rcHeader.top : rcHeader.left) + pTabManager->m_nScrollOffset + rcMargin.left;
  if (m_nLayout == ktpTabLayoutRotated) {
    // The tabs stand side by side on the line along the client area.
    int nLine = 0;
    switch (nPosition) {
      case ktpTabPositionLeft: nLine = rcHeader.right - rcMargin.bottom; break;
      case ktpTabPositionBottom: nLine = rcHeader.top + rcMargin.bottom; break;
      case ktpTabPositionRight: nLine = rcHeader.left + rcMargin.bottom; break;
      default: nLine = rcHeader.bottom - rcMargin.bottom; break;
    }
    for (int i = 0; i < pTabManager->GetItemCount(); i++) {
      CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
      // The step along the row is the row height here, so a zero length would not keep a hidden
      // tab from taking room.
      if (!pItem->IsVisible()) continue;
      const int nLength = pItem->GetButtonLength();
      switch (nPosition) {
        case ktpTabPositionLeft: pItem->SetRect(CRect(nLine - nLength, nPos, nLine, nPos + nRowHeight)); break;
        case ktpTabPositionBottom: pItem->SetRect(CRect(nPos, nLine, nPos + nRowHeight, nLine + nLength)); break;
        case ktpTabPositionRight: pItem->SetRect(CRect(nLine, nPos, nLine + nLength, nPos + nRowHeight)); break;
        // Tabs of different lengths line up at the client side and grow outward. With the line at
        // 98, a tab 70 long spans 28 to 98.
        default: pItem->SetRect(CRect(nPos, nLine - nLength, nPos + nRowHeight, nLine)); break;
      }
      nPos += nRowHeight;
    }
    return;
  }

  for (int i = 0; i < pTabManager->GetItemCount(); i++) {
    CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
    const int nLength = pItem->GetButtonLength();
    pItem->SetRect(bVertical ? CRect(nCross0, nPos, nCross1, nPos + nLength)
                             : CRect(nPos, nCross0, nPos + nLength, nCross1));
    nPos += nLength;
  }
}

// Changes the button lengths and leaves the content lengths alone, so that drawing can still tell
// how far a tab was stretched.
void CKTPTabPaintManager::SizeToFit(CKTPTabManager* pTabManager, int nAvail) {
  std::vector<int> lengths = ButtonLengths(pTabManager);
  KTPTabSizeToFit(lengths, nAvail);
  for (int i = 0; i < pTabManager->GetItemCount(); i++) pTabManager->GetItem(i)->SetButtonLength(lengths[i]);
}

void CKTPTabPaintManager::LayoutMultiRow(CKTPTabManager* pTabManager, CDC* pDC, CRect rc) {
  const int nPosition = pTabManager->GetPosition();
  const BOOL bVertical = IsVerticalRow(nPosition);
  // This first pass supplies the length along the row, which CalcRows needs. The header is taken
  // again at the end, when the row table and the tab rectangles are in place.
  CRect rcHeader = RepositionNavigateButtons(pTabManager, rc);
  pTabManager->m_rcHeader = rcHeader;
  // Rows that wrap do not scroll, so an offset left by a single-row layout is dropped.
  pTabManager->m_nScrollOffset = 0;
  const int nCount = pTabManager->GetItemCount();
  if (nCount == 0) return;

  const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
  const int nRowHeight = m_pAppearanceSet->GetRowHeight(pTabManager);
  const int nAvail = LengthAlongRow(rcHeader, bVertical) - rcMargin.left - rcMargin.right;
  CalcRows(pTabManager, pDC, nAvail);

  CKTPTabManagerRows& rows = pTabManager->m_rows;
  const int nRows = rows.GetCount();
  const int nGap = m_pAppearanceSet->GetRowGap();
  // Must follow CalcRows, which measures the tabs. Justifying changes this copy, and the loop
  // below writes it back to the tabs.
  std::vector<int> lengths = ButtonLengths(pTabManager);
  for (int r = 0; r < nRows; r++) {
    const int nFirst = rows[r].nFirstItem, nLast = rows[r].nLastItem;
    // The table keeps at least one row even when no spans came back, so a row may hold no tabs.
    if (nFirst < 0 || nLast < nFirst) continue;
    if (nRows > 1 && m_bJustifyRows) KTPTabJustifyRow(lengths, nFirst, nLast, nAvail);

    // Row 0 lies next to the client; the others stack outward.
    int nCross0 = 0;
    // With three rows of 20, a gap of 2, a bottom margin of 1 and a top edge at 0, row 0 starts at
    // 45, row 1 at 23 and row 2 at 1. At the bottom position the row number counts the other way,
    // so row 0 is again the one nearest the client.
    switch (nPosition) {
      case ktpTabPositionLeft: nCross0 = rc.left + rcMargin.bottom + (nRows - 1 - r) * (nRowHeight + nGap); break;
      case ktpTabPositionRight:
        nCross0 = rc.right - (nRows - 1) * nGap - nRows * nRowHeight - rcMargin.bottom + r * (nRowHeight + nGap);
        break;
      case ktpTabPositionBottom:
        nCross0 = rc.bottom - (nRows - 1) * nGap - nRows * nRowHeight - rcMargin.bottom + r * (nRowHeight + nGap);
        break;
      default: nCross0 = rc.top + rcMargin.bottom + (nRows - 1 - r) * (nRowHeight + nGap); break;
    }
    const int nCross1 = nCross0 + nRowHeight;
    int nPos = (bVertical ? rcHeader.top : rcHeader.left) + rcMargin.left;
    for (int i = nFirst; i <= nLast; i++) {
      CKTPTabManagerItem* pItem = pTabManager->GetItem(i);
      pItem->SetButtonLength(lengths[i]);
      pItem->SetRect(bVertical ? CRect(nCross0, nPos, nCross1, nPos + lengths[i])
                               : CRect(nPos, nCross0, nPos + lengths[i], nCross1));
      pItem->SetRow(r);
      nPos += lengths[i];
    }
  }
  pTabManager->m_rcHeader = RepositionNavigateButtons(pTabManager, rc);
}

void CKTPTabPaintManager::CalcRows(CKTPTabManager* pTabManager, CDC* pDC, int nAvail) {
  {
    CRowFontScope rowFont(this, pDC, pTabManager);
    // Spacing is passed as 0, so m_nTabSpacing has no effect on the multi-row layout.
    MeasureItems(pTabManager, m_pAppearanceSet, pDC, 0);
  }
  KTPTabRowOptions options;
  options.nAvail = nAvail;
  options.bRecursive = m_bRecursiveRowFilling;
  options.bJustify = m_bJustifyRows;
  options.bKeepRowOrder = m_bKeepRowOrder;
  CKTPTabManagerItem* pSelected = pTabManager->GetSelectedItem();
  options.nSelected = pSelected ? pSelected->GetIndex() : -1;
  const std::vector<KTPTabRowSpan> spans = KTPTabCalcRows(ButtonLengths(pTabManager), options);

  CKTPTabManagerRows& rows = pTabManager->m_rows;
  rows.SetSize(std::max(1, static_cast<int>(spans.size())));
  for (size_t r = 0; r < spans.size(); r++) {
    rows[static_cast<int>(r)].nFirstItem = spans[r].nFirst;
    rows[static_cast<int>(r)].nLastItem = spans[r].nLast;
  }
}

// Returns what the buttons leave of the header. One pixel is held back at the far end while they
// are placed; if no button changes the rectangle, the full header is returned and the pixel is not
// lost.
CRect CKTPTabPaintManager::RepositionNavigateButtons(CKTPTabManager* pTabManager, CRect rc) {
  const CRect rcHeader = m_pAppearanceSet->GetHeaderRect(rc, pTabManager);
  CRect rcButtons = rcHeader;
  if (IsVerticalRow(pTabManager->GetPosition()))
    rcButtons.bottom--;
  else
    rcButtons.right--;
  const CRect rcBefore = rcButtons;
  CKTPTabManagerNavigateButtons& buttons = pTabManager->GetNavigateButtons();
  for (int i = buttons.GetSize() - 1; i >= 0; i--) buttons[i]->Reposition(rcButtons);
  return rcButtons == rcBefore ? rcHeader : rcButtons;
}

// Works from the rectangles of the last layout, which already include the current offset, so the
// correction is added to that offset. A size-to-fit row is left alone because its tabs are fitted
// to the header.
void CKTPTabPaintManager::EnsureVisible(CKTPTabManager* pTabManager, CKTPTabManagerItem* pItem) {
  if (!pItem || m_nLayout == ktpTabLayoutSizeToFit) return;
  const CRect rcHeader = pTabManager->GetHeaderRect();
  const CRect rcItem = pItem->GetRect();
  if (rcHeader.IsRectEmpty() || rcItem.IsRectEmpty()) return;

  const BOOL bVertical = IsVerticalRow(pTabManager->GetPosition());
  const int nHeaderStart = bVertical ? rcHeader.top : rcHeader.left;
  const int nHeaderEnd = bVertical ? rcHeader.bottom : rcHeader.right;
  const int nItemStart = bVertical ? rcItem.top : rcItem.left;
  const int nItemEnd = bVertical ? rcItem.bottom : rcItem.right;
  int nOffset = pTabManager->GetScrollOffset();
  // A cut-off start is dealt with before a cut-off end. With a header from 0 to 300 and a left
  // margin of 2, a tab starting at -40 under an offset of -100 gives -58 and then starts at 2. A
  // tab ending at 350 under an offset of 0 gives -52 and then ends at 298.
  if (nItemStart < nHeaderStart)
    nOffset += m_pAppearanceSet->GetHeaderMargin().left + (nHeaderStart - nItemStart);
  else if (nItemEnd > nHeaderEnd)
    nOffset += (nHeaderEnd - nItemEnd) - 2;
  pTabManager->SetScrollOffset(nOffset);
}
