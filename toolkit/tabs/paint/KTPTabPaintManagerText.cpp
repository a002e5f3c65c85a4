// What a tab holds: its own buttons, its icon and its caption, measured
// (the tab's length) or drawn; captions cut in the middle; the focus mark.
#include <algorithm>
#include <climits>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Keeps a font selected for the life of the scope.
class CFontSelection {
 public:
  CFontSelection(CDC* pDC, CFont* pFont) : m_pDC(pDC) {
    // A null font, or one without a handle, leaves the DC as it is, and the destructor then has
    // nothing to put back. DrawSingleButtonIconAndText passes null on purpose when the row font is
    // already selected.
    if (pFont && pFont->m_hObject) m_hOld = pDC->SelectObject(static_cast<HGDIOBJ>(pFont->m_hObject));
  }
  ~CFontSelection() {
    if (m_hOld) m_pDC->SelectObject(m_hOld);
  }
  CFontSelection(const CFontSelection&) = delete;
  CFontSelection& operator=(const CFontSelection&) = delete;

 private:
  CDC* m_pDC;
  HGDIOBJ m_hOld = nullptr;
};

constexpr wchar_t kDots[] = L"...";

}  // namespace

// Remembers the previous row font as well as the DC's font, so that scopes can nest. A null DC is
// accepted and selects nothing.
CKTPTabPaintManager::CRowFontScope::CRowFontScope(CKTPTabPaintManager* pPaintManager, CDC* pDC,
                                                 CKTPTabManager* pTabManager)
    : m_pPaintManager(pPaintManager), m_pDC(pDC), m_hOldRowFont(pPaintManager->m_hLayoutFont) {
  CFont* pFont = pDC ? pPaintManager->GetFont(pPaintManager->IsCaptionVertical(pTabManager)) : nullptr;
  if (pFont && pFont->m_hObject) m_hOldFont = pDC->SelectObject(static_cast<HGDIOBJ>(pFont->m_hObject));
  // Recorded only after the selection succeeded. Otherwise tabs would skip selecting a font that
  // is not in the DC.
  if (m_hOldFont) pPaintManager->m_hLayoutFont = pFont->m_hObject;
}

CKTPTabPaintManager::CRowFontScope::~CRowFontScope() {
  if (m_hOldFont) m_pDC->SelectObject(m_hOldFont);
  m_pPaintManager->m_hLayoutFont = m_hOldRowFont;
}

BOOL CKTPTabPaintManager::IsCaptionVertical(CKTPTabManager* pTabManager) const {
  if (m_pAppearanceSet && m_pAppearanceSet->HasHorizontalCaptions()) return FALSE;
  const int nPosition = pTabManager->GetPosition();
  const BOOL bVerticalRow = nPosition == ktpTabPositionLeft || nPosition == ktpTabPositionRight;
  // Rotation swaps the answer: a left row has vertical captions, a rotated left row horizontal
  // ones, and a rotated top row vertical ones. The position is the tab manager's own, not
  // m_nPosition.
  return m_nLayout == ktpTabLayoutRotated ? !bVerticalRow : bVerticalRow;
}

// Bold needs the setting, a selected tab and an active tab manager together. Tabs are measured in
// the font returned here, so selecting a tab or activating its manager can change the length it
// needs.
CFont* CKTPTabPaintManager::GetItemFont(CKTPTabManagerItem* pItem, BOOL bVertical) {
  CKTPTabManager* pTabManager = pItem->GetTabManager();
  const BOOL bBold = m_bBoldSelected && pItem->IsSelected() && pTabManager && pTabManager->IsActive();
  return bBold ? GetBoldFont(bVertical) : GetFont(bVertical);
}

// A limit of 0 or less is off. The maximum is applied last and wins over a larger minimum: with a
// minimum of 100 and a maximum of 80, a length of 50 becomes 100 and then 80.
int CKTPTabPaintManager::ClampTabLength(int nLength) const {
  if (m_nMinTabWidth > 0 && nLength < m_nMinTabWidth) nLength = m_nMinTabWidth;
  if (m_nMaxTabWidth > 0 && nLength > m_nMaxTabWidth) nLength = m_nMaxTabWidth;
  return nLength;
}

// Measures in whatever font the DC holds, so the caller must select the tab's font first. A markup
// element takes the place of the plain caption.
int CKTPTabPaintManager::MeasureCaption(CDC* pDC, CKTPTabManagerItem* pItem) {
  CKTPTabManager* pTabManager = pItem->GetTabManager();
  if (CKTPMarkupUIElement* pElement = pItem->GetMarkupUIElement()) {
    CFont* pFont = pDC->GetCurrentFont();
    // The markup context belongs to the tab manager and is shared by its tabs, so the font and
    // colour are set before each use; another tab may have left a different font there.
    KTPMarkupSetDefaultFont(pTabManager->GetMarkupContext(), pFont ? static_cast<HFONT>(pFont->m_hObject) : nullptr,
                            pDC->GetTextColor());
    // No limit is given in either direction, so this is the element's natural width.
    return KTPMarkupMeasureElement(pElement, INT_MAX, INT_MAX).cx;
  }
  const CString strCaption = pItem->GetCaption();
  CRect rcText(0, 0, 0, 0);
  // The prefix flag has to match the one used for drawing: with DT_NOPREFIX an ampersand counts as
  // a character and adds to the width.
  pDC->DrawText(strCaption, rcText, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | (m_bNoPrefix ? DT_NOPREFIX : 0));
  return rcText.Width();
}

// What DrawSingleButtonIconAndText works out once for a tab and hands to
// the steps that measure or draw it.
struct CKTPTabPaintManager::CTabContent {
  CKTPTabManager* pTabManager;
  CKTPTabManagerItem* pItem;
  int nPosition;
  BOOL bVertical;   // the caption runs along a vertical tab
  BOOL bShowText;   // a compressed row shows captions on the selected tab only
  BOOL bHasIcon;
  CSize szIcon;
  int nButtonsLength;  // the tab's own visible buttons, with their gap
};

// Measuring and drawing share the same preparation, so a tab is drawn with the font, icon and
// buttons its length was worked out from. Without a tab manager there is no position or setting to
// go by, and the result is 0.
int CKTPTabPaintManager::DrawSingleButtonIconAndText(CDC* pDC, CKTPTabManagerItem* pItem, CRect rc, BOOL bDraw) {
  CKTPTabManager* pTabManager = pItem->GetTabManager();
  if (!pTabManager) return 0;
  // The fields not listed start at zero and are filled in below, where bShowText has to be known
  // before the buttons' length.
  CTabContent content = {pTabManager, pItem, pTabManager->GetPosition(), IsCaptionVertical(pTabManager)};
  CFont* pFont = GetItemFont(pItem, content.bVertical);
  // A layout measures its tabs in a font it selected once for all of them;
  // selecting it again per tab would cost a third of the measuring.
  CFontSelection fontSelection(pDC, pFont && pFont->m_hObject == m_hLayoutFont ? nullptr : pFont);

  content.szIcon = m_szIcon;
  // Asked with drawing turned off, to learn whether the tab has an icon.
  content.bHasIcon = pTabManager->DrawIcon(pDC, CPoint(0, 0), pItem, FALSE, content.szIcon);
  content.bShowText = !(m_nLayout == ktpTabLayoutCompressed && !pItem->IsSelected());
  content.nButtonsLength = content.bShowText ? TabButtonsLength(content) : 0;

  if (!bDraw) return MeasureTabContent(pDC, content);

  // Buttons go first because they take their room out of rc; the caption and the focus mark get
  // what is left.
  if (content.nButtonsLength > 0) DrawTabButtons(pDC, content, rc);
  // Set again after the buttons, whose drawing also uses the DC, so that the caption starts from
  // the tab's own colour.
  m_pColorSet->SetTextColor(pDC, pItem);
  // Taken before the content is centred, so the focus mark spans a stretched tab and not just its
  // content.
  const CRect rcFocus = rc;

  // A tab 120 long with content of 80 moves its content in by 20 at both ends. A tab shrunk below
  // its content is not moved; its caption has to be shortened instead.
  if (pItem->GetButtonLength() > pItem->GetContentLength()) {
    // A stretched tab keeps its content in the middle.
    const int nHalf = (pItem->GetButtonLength() - pItem->GetContentLength()) / 2;
    if (content.bVertical)
      rc.DeflateRect(0, nHalf);
    else
      rc.DeflateRect(nHalf, 0);
  }
  if (content.bVertical)
    DrawVerticalTabContent(pDC, content, rc);
  else
    DrawHorizontalTabContent(pDC, content, rc);

  // Drawn last, over the finished content, because the system's focus rectangle inverts the pixels
  // already there.
  if (pItem->IsSelected() && pTabManager->HasFocus()) DrawFocusRect(pDC, pItem, rcFocus);
  return 0;
}

int CKTPTabPaintManager::TabButtonsLength(const CTabContent& content) const {
  CKTPTabManagerNavigateButtons& buttons = content.pItem->GetNavigateButtons();
  int nLength = 0;
  for (int i = 0; i < buttons.GetSize(); i++) {
    if (!content.pTabManager->IsNavigateButtonVisible(buttons[i])) continue;
    const CSize sz = buttons[i]->GetSize();
    nLength += content.bVertical ? sz.cy : sz.cx;
  }
  // The 3 is the gap DrawTabButtons leaves at the far end. Two visible buttons 16 wide give 35;
  // with none visible the result is 0 and the gap goes too.
  return nLength > 0 ? nLength + 3 : 0;
}

// Lengths run along the tab. The margins are given for a horizontal tab, so their left and right
// values also serve as the start and end of a vertical one.
int CKTPTabPaintManager::MeasureTabContent(CDC* pDC, const CTabContent& content) {
  const int nMargins = m_rcButtonMargin.left + m_rcButtonMargin.right;
  const int nTextMargins = m_rcTextMargin.left + m_rcTextMargin.right;
  const int nIconExtent = content.bVertical ? content.szIcon.cy : content.szIcon.cx;
  const int nIcon = content.bHasIcon ? nIconExtent : 0;
  int nLength = 0;
  if (m_nLayout == ktpTabLayoutFixed) {
    nLength = m_nFixedTabWidth + nMargins;
  } else if (!content.bShowText) {
    // The icon's room is counted even for a tab without an icon, so captionless tabs come out
    // equally long. Their own buttons are left out, as they are not drawn either.
    nLength = nIconExtent + nMargins + KTPDpiHelper()->ScaleX(8);
  } else if (m_nLayout == ktpTabLayoutCompressed) {
    // The selected tab takes the widest caption so that it keeps its
    // length whichever tab is selected.
    int nWidest = 0;
    // Hidden tabs count as well, and each caption is measured in the font its own tab would use.
    // Captions of 40, 90 and 60 give the selected tab room for 90.
    for (int i = 0; i < content.pTabManager->GetItemCount(); i++) {
      CKTPTabManagerItem* pOther = content.pTabManager->GetItem(i);
      CFontSelection otherFont(pDC, GetItemFont(pOther, content.bVertical));
      CRect rcText(0, 0, 0, 0);
      const CString strCaption = pOther->GetCaption();
      pDC->DrawText(strCaption, rcText, DT_CALCRECT | DT_NOCLIP | DT_SINGLELINE | (m_bNoPrefix ? DT_NOPREFIX : 0));
      nWidest = std::max(nWidest, static_cast<int>(rcText.Width()));
    }
    nLength = nTextMargins + nMargins + nIcon + nWidest + content.nButtonsLength;
  } else {
    nLength = nTextMargins + nMargins + nIcon + MeasureCaption(pDC, content.pItem) + content.nButtonsLength;
  }
  // The limits apply to every layout, the fixed width included.
  return ClampTabLength(nLength);
}

// Must pass over the same buttons as TabButtonsLength, or the room measured and the room used
// differ. In a tab ending at 200 with two buttons 16 wide, the last takes 181 to 197 and the first
// 165 to 181, and rc ends at 165: 35 less, as measured.
void CKTPTabPaintManager::DrawTabButtons(CDC* pDC, const CTabContent& content, CRect& rc) {
  m_pColorSet->SetTextColor(pDC, content.pItem);
  CRect rcInner = rc;
  // Used just for centring the buttons across the tab; their place along the tab comes from rc,
  // without these margins.
  rcInner.DeflateRect(m_rcButtonMargin.left, m_rcButtonMargin.top, m_rcButtonMargin.right, m_rcButtonMargin.bottom);
  if (content.bVertical)
    rc.bottom -= 3;
  else
    rc.right -= 3;
  // From the tab's far end inward, the last button outermost.
  CKTPTabManagerNavigateButtons& buttons = content.pItem->GetNavigateButtons();
  for (int i = buttons.GetSize() - 1; i >= 0; i--) {
    CKTPTabManagerNavigateButton* pButton = buttons[i];
    if (!content.pTabManager->IsNavigateButtonVisible(pButton)) continue;
    const CSize sz = pButton->GetSize();
    if (content.bVertical) {
      const int nCentre = (rcInner.left + rcInner.right) / 2;
      pButton->SetRect(nCentre - sz.cx / 2, rc.bottom - sz.cy, nCentre - sz.cx / 2 + sz.cx, rc.bottom);
      rc.bottom -= sz.cy;
    } else {
      const int nCentre = (rcInner.top + rcInner.bottom) / 2;
      // The top is worked out from the bottom so that an odd height is kept whole: a button 15
      // high centred on 50 spans 42 to 57.
      pButton->SetRect(rc.right - sz.cx, nCentre + sz.cy / 2 - sz.cy, rc.right, nCentre + sz.cy / 2);
      rc.right -= sz.cx;
    }
    pButton->Draw(pDC);
  }
}

void CKTPTabPaintManager::DrawHorizontalTabContent(CDC* pDC, const CTabContent& content, CRect rc) {
  CKTPTabManager* pTabManager = content.pTabManager;
  CKTPTabManagerItem* pItem = content.pItem;
  CSize szIcon = content.szIcon;
  rc.left += m_rcTextMargin.left + m_rcButtonMargin.left;
  // The margins are given for the top position, where the top one lies on the outer side, so a
  // bottom row swaps them.
  if (content.nPosition == ktpTabPositionBottom) {
    rc.top += m_rcButtonMargin.bottom;
    rc.bottom -= m_rcButtonMargin.top;
  } else {
    rc.top += m_rcButtonMargin.top;
    rc.bottom -= m_rcButtonMargin.bottom;
  }
  if (content.bHasIcon) {
    // An icon that does not fit is left out, but its room is still taken. That can leave the
    // rectangle empty, and the caption is then skipped as well.
    if (rc.Width() > szIcon.cx)
      pTabManager->DrawIcon(pDC, CPoint(rc.left - 1, (rc.top + rc.bottom) / 2 - szIcon.cy / 2), pItem, TRUE, szIcon);
    rc.left += szIcon.cx + 2;
  }
  if (!content.bShowText || rc.IsRectEmpty()) return;
  // The gap of 2 after the icon is not part of the measured length, so it is taken back from the
  // right margin. With text margins of 6, no button margins, an icon of 16 and a caption of 50,
  // the tab measures 78 and the caption gets 24 to 74, exactly 50.
  rc.right -= m_rcTextMargin.right + m_rcButtonMargin.right - (content.bHasIcon ? 2 : 0);
  if (CKTPMarkupUIElement* pElement = pItem->GetMarkupUIElement()) {
    CFont* pCurrent = pDC->GetCurrentFont();
    KTPMarkupSetDefaultFont(pTabManager->GetMarkupContext(), pCurrent ? static_cast<HFONT>(pCurrent->m_hObject) : nullptr,
                            pDC->GetTextColor());
    CRect rcMarkup = rc;
    // Markup does not take the text format flags, so vertical centring is done by hand. Without
    // DT_VCENTER the element starts at the top of the rectangle.
    if (m_nTextFormat & DT_VCENTER) {
      const SIZE sz = KTPMarkupMeasureElement(pElement, rc.Width(), rc.Height());
      rcMarkup.top = (rc.top + rc.bottom) / 2 - sz.cy / 2;
      rcMarkup.bottom = rcMarkup.top + sz.cy;
    }
    KTPMarkupRenderElement(pElement, pDC->GetSafeHdc(), rcMarkup);
  } else if (m_bMiddleEllipsis) {
    DrawTextMiddleEllipsis(pDC, pTabManager, pItem->GetCaption(), rc,
                           DT_SINGLELINE | m_nTextFormat | (m_bNoPrefix ? DT_NOPREFIX : 0));
  } else {
    CString strCaption = pItem->GetCaption();
    // Once the ampersands are removed there is no prefix left to interpret, which is why
    // DT_NOPREFIX is set below in this case too.
    if (m_bHideMnemonics) CKTPDrawHelpers::StripMnemonics(strCaption);
    const UINT nFormat = DT_SINGLELINE | m_nTextFormat | (m_bHideMnemonics || m_bNoPrefix ? DT_NOPREFIX : 0) |
                         (m_bEndEllipsis ? DT_END_ELLIPSIS : 0);
    m_pAppearanceSet->DrawText(pDC, pTabManager, strCaption, rc, nFormat);
  }
}

void CKTPTabPaintManager::DrawVerticalTabContent(CDC* pDC, const CTabContent& content, CRect rc) {
  CKTPTabManager* pTabManager = content.pTabManager;
  CKTPTabManagerItem* pItem = content.pItem;
  CSize szIcon = content.szIcon;
  rc.top += m_rcTextMargin.left + m_rcButtonMargin.left;
  // The outer side of a right row is its right edge, so the top margin goes there.
  if (content.nPosition == ktpTabPositionRight) {
    rc.left += m_rcButtonMargin.bottom;
    rc.right -= m_rcButtonMargin.top;
  } else {
    rc.left += m_rcButtonMargin.top;
    rc.right -= m_rcButtonMargin.bottom;
  }
  if (content.bHasIcon) {
    const int x = (rc.left + rc.right) / 2 - szIcon.cx / 2;
    // The icon stands where the caption begins: at the top for text running down, at the bottom
    // for text running up.
    if (m_bVerticalTextDown) {
      if (rc.Height() > szIcon.cy) pTabManager->DrawIcon(pDC, CPoint(x, rc.top - 1), pItem, TRUE, szIcon);
      rc.top += szIcon.cy + 2;
    } else {
      // Measured up from the bottom edge, which has not had the leading margins taken off as the
      // top has. With a text margin of 6, no button margin and an icon of 16, the icon starts 21
      // above the bottom and the caption's room ends there.
      const int nRise = m_rcButtonMargin.left + m_rcTextMargin.left + szIcon.cy - 1;
      if (rc.Height() > szIcon.cy) pTabManager->DrawIcon(pDC, CPoint(x, rc.bottom - nRise), pItem, TRUE, szIcon);
      rc.bottom -= nRise;
    }
  }
  // With 8 pixels or less left along the tab, no caption is drawn.
  if (!content.bShowText || rc.top + 8 >= rc.bottom) return;
  CString strCaption = pItem->GetCaption();
  // Turned captions are drawn with DT_NOPREFIX, so where prefixes are in use the ampersands have
  // to be removed here or they would show.
  if (!m_bNoPrefix) CKTPDrawHelpers::StripMnemonics(strCaption);
  const CSize szText = pDC->GetTextExtent(strCaption);
  int nFree = rc.Width() - szText.cy;
  if (content.nPosition == ktpTabPositionRight) nFree--;
  // Turned text starts at the box's top-left corner and runs down (or up),
  // so the box is laid along the tab.
  CRect rcText;
  // Text running down extends to the left of its starting point. In a tab 24 wide with text 14
  // high, 10 is free, so the text starts 5 in from the right edge and leaves 5 on the left.
  rcText.left = rc.right - nFree / 2;
  rcText.right = rcText.left + rc.Height();
  rcText.top = rc.top;
  rcText.bottom = rc.bottom - (std::max(static_cast<int>(m_rcTextMargin.right) - 4, 0) + m_rcButtonMargin.right);
  // Text running up extends to the right and upward from its start, so the start moves left by the
  // text height and down by the caption's length. A caption of 60 in a box 100 high starts 60 down
  // and ends at the top; a longer one starts at the bottom of the box.
  if (!m_bVerticalTextDown)
    rcText.OffsetRect(-szText.cy, std::min(static_cast<int>(rcText.Height()), static_cast<int>(szText.cx)));
  // The box is laid out for unturned text and does not cover where the turned text appears, so
  // clipping to it would cut the caption off.
  const UINT nFormat = DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE | (m_bEndEllipsis ? DT_END_ELLIPSIS : 0);
  if (m_bMiddleEllipsis)
    DrawTextMiddleEllipsis(pDC, pTabManager, strCaption, rcText, nFormat);
  else
    m_pAppearanceSet->DrawText(pDC, pTabManager, strCaption, rcText, nFormat);
}

int CKTPTabPaintManager::MeasureText(CDC* pDC, const CString& strText, UINT nFormat) {
  CString str = strText;
  if (!(nFormat & DT_NOPREFIX)) CKTPDrawHelpers::StripMnemonics(str);
  CRect rc(0, 0, 0, 0);
  // The ellipsis flags are removed so that the result is the width of the whole text and not of a
  // shortened one.
  pDC->DrawText(str, rc, (nFormat | DT_CALCRECT) & ~(DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS));
  return rc.Width();
}

// Tries the cheap cases first: a path, a text that fits, and a room too small for more than the
// dots. Otherwise it looks for how many characters can stay, split between the start and the end
// of the text.
void CKTPTabPaintManager::DrawTextMiddleEllipsis(CDC* pDC, CKTPTabManager* pTabManager, const CString& strText,
                                                 CRect rc, UINT nFormat) {
  CString str = strText;
  if (str.Find(L'\\') >= 0) {
    // A path keeps its last part: the system knows how to cut a path.
    m_pAppearanceSet->DrawText(pDC, pTabManager, str, rc, nFormat | DT_PATH_ELLIPSIS);
    return;
  }
  const int nDots = pDC->GetTextExtent(kDots, 3).cx;
  const int nFull = MeasureText(pDC, str, nFormat);
  const int nRoom = rc.Width();
  if (nFull <= nRoom) {
    m_pAppearanceSet->DrawText(pDC, pTabManager, str, rc, nFormat);
    return;
  }
  if (nDots >= nRoom) {
    CString strDots(kDots);
    m_pAppearanceSet->DrawText(pDC, pTabManager, strDots, rc, nFormat);
    return;
  }
  const int nSpace = nRoom - nDots;
  const int nLength = str.GetLength();
  // A first guess by proportion, which keeps the measuring loops short. A text of 20 characters
  // and 200 wide, in a room of 120 with dots of 10, has 110 left and starts at 11 characters. The
  // wider type keeps the product from overflowing.
  int n = nFull > 0 ? static_cast<int>(static_cast<long long>(nSpace) * nLength / nFull) : 0;
  n = std::clamp(n, 0, nLength);
  // An odd character goes to the front: 11 characters split into 6 and 5. Growing comes before
  // shrinking below, because growing may stop one character too far and the second loop then takes
  // it back.
  auto partsWidth = [&](int nChars) {
    return MeasureText(pDC, str.Left(nChars - nChars / 2), nFormat) + MeasureText(pDC, str.Right(nChars / 2), nFormat);
  };
  while (n < nLength && partsWidth(n) < nSpace) n++;
  while (n > 0 && partsWidth(n) > nSpace) n--;
  CString strShort = str.Left(n - n / 2) + kDots + str.Right(n / 2);
  m_pAppearanceSet->DrawText(pDC, pTabManager, strShort, rc, nFormat);
}

void CKTPTabPaintManager::DrawFocusRect(CDC* pDC, CKTPTabManagerItem* /*pItem*/, CRect rc) {
  if (!m_bDrawFocusRect) return;
  // The mark is set in from the tab's edges, and a black text colour on a white background gives
  // it the same pattern whatever colours the tab used. Both colours stay set in the DC afterwards.
  rc.DeflateRect(3, 3);
  pDC->SetTextColor(RGB(0, 0, 0));
  pDC->SetBkColor(RGB(255, 255, 255));
  pDC->DrawFocusRect(rc);
}
