/*
 * Paints a gallery from its owner's colour table. DrawItem chooses one of several layouts and goes
 * through the virtual DrawItemBack and GetItemTextColor, so a subclass that overrides those two
 * restyles the items without repeating any layout. The label, the control fill and the scroll
 * column draw nothing without an owner, while items fall back to a stock font and the system menu
 * text colour. RefreshMetrics must run before drawing, since FillControl reads the border colour
 * it caches and DrawScrollBar the button heights it scales.
 */
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"

#include <algorithm>

#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPControlGalleryPaintManager, CObject)

namespace {
// Entries of the owner's colour table the gallery draws with.
constexpr int kColorScrollBack = 30;
constexpr int kColorSeparator = 39;
constexpr int kColorBack = 41;
constexpr int kColorLabelText = 44;
constexpr int kColorBorder = 52;
constexpr int kColorLabelBack = 56;
// Glyphs of the scroll buttons.
constexpr int kSymbolUp = 76;
constexpr int kSymbolDown = 77;
constexpr int kSymbolPopup = 104;
// Item styles that draw the caption with the picture.
constexpr int kStyleBeside = 3;
constexpr int kStyleBelow = 4;
constexpr int kStyleBesideWithDescription = 5;
// Button states of the scroll column.
constexpr int kStateNormal = 0;
constexpr int kStateHot = 2;
constexpr int kStatePressed = 3;
constexpr int kStateDisabled = 4;

// Selects a font and a text colour for the painter's text and puts them
// back when it goes. A font the DC holds already is not selected again: a
// gallery selects its font once for all its items, and selecting a font is
// what a page of small items would otherwise spend most of its time on.
class CTextScope {
 public:
  // m_pOldFont stays null both for a null font and for one already selected, which tells the
  // destructor that there is no font to put back.
  CTextScope(CDC* pDC, CFont* pFont, COLORREF clr) : m_pDC(pDC) {
    const BOOL bSelected = pFont && ::GetCurrentObject(pDC->m_hDC, OBJ_FONT) == pFont->m_hObject;
    m_pOldFont = pFont && !bSelected ? pDC->SelectObject(pFont) : nullptr;
    m_clrOld = pDC->SetTextColor(clr);
    // Text goes over a background that is already painted; opaque mode would fill a box behind the
    // letters.
    m_nOldMode = pDC->SetBkMode(TRANSPARENT);
  }
  // Two scopes on one DC must end in reverse order of their making, or the older state is restored
  // too early.
  ~CTextScope() {
    if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
    m_pDC->SetTextColor(m_clrOld);
    m_pDC->SetBkMode(m_nOldMode);
  }
  CTextScope(const CTextScope&) = delete;
  CTextScope& operator=(const CTextScope&) = delete;

 private:
  CDC* m_pDC;
  CFont* m_pOldFont;
  COLORREF m_clrOld;
  int m_nOldMode;
};
}  // namespace

CKTPControlGalleryPaintManager::CKTPControlGalleryPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPControlGalleryPaintManager::~CKTPControlGalleryPaintManager() = default;

// Scales from the 96 DPI constants and not from the members, so repeated calls don't compound: at
// 192 DPI 19 becomes 38 however often this runs.
void CKTPControlGalleryPaintManager::RefreshMetrics() {
  CKTPDpi* pDpi = KTPDpiHelper();
  m_cyScrollUp = pDpi->ScaleY(19);
  m_cyScrollDown = pDpi->ScaleY(19);
  m_cxScrollWidth = pDpi->ScaleX(16);
  // Without an owner the border colour keeps its initial value of -1.
  if (m_pPaintManager) m_clrBorder = m_pPaintManager->GetIndexedColor(kColorBorder);
}

void CKTPControlGalleryPaintManager::DrawItemBack(CDC* pDC, CRect rcItem, BOOL bEnabled, BOOL bSelected,
                                                  BOOL bPressed, BOOL bChecked, int nBarType) {
  if (m_pPaintManager)
    m_pPaintManager->DrawStateBackgroundInPopup(pDC, rcItem, bEnabled, bSelected, bPressed, bChecked, nBarType);
}

COLORREF CKTPControlGalleryPaintManager::GetItemTextColor(BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                                          BOOL bChecked, int nBarType) {
  if (!m_pPaintManager) return ::GetSysColor(COLOR_MENUTEXT);
  // The owner's method takes selected and pressed before enabled, unlike this method's own order;
  // all are BOOL, so the compiler would not notice a swap.
  return m_pPaintManager->GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, 5);
}

void CKTPControlGalleryPaintManager::DrawLabel(CDC* pDC, CKTPControlGalleryItem* pLabel, CRect rc) {
  if (!m_pPaintManager || !pLabel) return;
  pDC->FillSolidRect(rc, m_pPaintManager->GetIndexedColor(kColorLabelBack));
  // The bottom edge of a rectangle is exclusive: with rc.bottom at 20 the line fills row 19. It
  // comes after the fill, which would cover it.
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, m_pPaintManager->GetIndexedColor(kColorBorder));
  CTextScope text(pDC, m_pPaintManager->GetRegularBoldFont(), m_pPaintManager->GetIndexedColor(kColorLabelText));
  CRect rcText = rc;
  rcText.DeflateRect(10, 0);
  pDC->DrawText(pLabel->GetCaption(), rcText,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | KTPGetDrawTextRtlFlags());
}

// The steps paint over each other, so the fill has to come first. A transparent gallery skips it
// and keeps what the DC already shows.
void CKTPControlGalleryPaintManager::FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc) {
  if (!m_pPaintManager || !pGallery) return;
  if (!pGallery->IsTransparent()) pDC->FillSolidRect(rc, m_pPaintManager->GetIndexedColor(kColorBack));
  if (pGallery->m_bShowBorders) pDC->Draw3dRect(rc, m_clrBorder, m_clrBorder);
  // The separator sits one row above the bottom border: with rc.bottom at 100 the border is row 99
  // and the separator row 98.
  if (pGallery->HasBottomSeparator())
    pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_pPaintManager->GetIndexedColor(kColorSeparator));
}

// The first layout that fits wins: markup, then caption without a picture, caption below the
// picture, caption beside it, and last the picture alone. Each branch paints its background before
// its content and returns.
void CKTPControlGalleryPaintManager::DrawItem(CDC* pDC, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                              BOOL bChecked, CKTPControlGalleryItem* pItem,
                                              CKTPControlGallery* pGallery) {
  if (!pItem) return;
  CFont* pFont = m_pPaintManager ? m_pPaintManager->GetRegularFont()
                                 : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  const DWORD dwRtl = KTPGetDrawTextRtlFlags();
  const CString strCaption = pItem->GetCaption();
  // A full-row item (width 0) looks like a menu row: the popup's look,
  // never pressed.
  const BOOL bFullRow = pItem->GetSize().cx == 0;

  if (CKTPMarkupUIElement* pMarkup = pItem->GetMarkupElement()) {
    const int nBarType = bFullRow ? 2 : 1;
    DrawItemBack(pDC, rcItem, bEnabled, bSelected, bPressed, bChecked, nBarType);
    // The font and colour are handed over on every draw, before rendering, because the colour
    // depends on the item's current state.
    KTPMarkupSetDefaultFont(KTPMarkupElementContext(pMarkup), static_cast<HFONT>(pFont->GetSafeHandle()),
                            GetItemTextColor(bEnabled, bSelected, bFullRow ? FALSE : bPressed, bChecked, nBarType));
    CRect rcMarkup = rcItem;
    rcMarkup.DeflateRect(3, 3);
    KTPMarkupRenderElement(pMarkup, pDC->GetSafeHdc(), rcMarkup);
    return;
  }

  CKTPImageManagerIcon* pImage = pItem->GetImage();

  // With no picture the caption is drawn like a menu row whatever the item's width: bar type 2,
  // never pressed, cut with an ellipsis when too long.
  if (!pImage) {
    DrawItemBack(pDC, rcItem, bEnabled, bSelected, FALSE, bChecked, 2);
    CTextScope text(pDC, pFont, GetItemTextColor(bEnabled, bSelected, FALSE, bChecked, 2));
    CRect rcText = rcItem;
    rcText.left += 3;
    pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | dwRtl);
    return;
  }

  CSize szImage = rcItem.Size();
  if (!pImage->IsSvgVectorIcon() && m_pPaintManager)
    szImage = m_pPaintManager->AdjustIconSize(pImage, pImage->GetWidth(), pImage->GetHeight(), pGallery,
                                              rcItem.Width(), rcItem.Height());
  const int nImageState = bEnabled ? CKTPImageManagerIcon::stateNormal : CKTPImageManagerIcon::stateDisabled;
  // Without a gallery the style is 0, which matches no caption layout, so an item with a picture
  // is drawn as the picture alone.
  const int nStyle = pGallery ? pGallery->GetStyle() : 0;

  if (!strCaption.IsEmpty() && nStyle == kStyleBelow) {
    DrawItemBack(pDC, rcItem, bEnabled, bSelected, bPressed, bChecked, 1);
    // Centred across, two pixels from the top: a 32 pixel picture in a 64 pixel wide item starts
    // at left + 16, and its caption at top + 36.
    const CPoint pt(rcItem.left + (rcItem.Width() - szImage.cx) / 2, rcItem.top + 2);
    pImage->Draw(pDC, pt, nImageState, szImage);
    // Pressed and checked show only in the background here; the caption's colour follows enabled
    // and selected.
    CTextScope text(pDC, pFont, GetItemTextColor(bEnabled, bSelected, FALSE, FALSE, 2));
    CRect rcText(rcItem.left, rcItem.top + 4 + szImage.cy, rcItem.right, rcItem.bottom);
    pDC->DrawText(strCaption, rcText, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | dwRtl);
    return;
  }

  if (!strCaption.IsEmpty() && (nStyle == kStyleBeside || nStyle == kStyleBesideWithDescription)) {
    const int m = 2;
    DrawItemBack(pDC, rcItem, bEnabled, bSelected, FALSE, FALSE, 2);
    // The picture column is as wide as the item's inner height, or wider if the picture needs it:
    // in an item 40 high it is 36 for a 32 pixel picture and 48 for a 48 pixel one.
    const int nColumn = std::max(rcItem.Height() - 2 * m, static_cast<int>(szImage.cx));
    CRect rcColumn(rcItem.left + m, rcItem.top + m, rcItem.left + m + nColumn, rcItem.bottom - m);
    // The row was painted unchecked above, so the check mark look covers the picture column only.
    // It must precede the picture, which would otherwise be painted over.
    if (bChecked) DrawItemBack(pDC, rcColumn, bEnabled, FALSE, FALSE, TRUE, 2);
    const CPoint pt(rcColumn.left + (rcColumn.Width() - szImage.cx) / 2,
                    rcColumn.top + (rcColumn.Height() - szImage.cy) / 2);
    pImage->Draw(pDC, pt, nImageState, szImage);
    // The gap before the text is a third of the picture's width: with a 36 pixel column and a 32
    // pixel picture the text starts at left + 2 + 36 + 10, that is left + 48.
    CRect rcText(rcItem.left + m + nColumn + szImage.cx / 3, rcItem.top + m, rcItem.right - m, rcItem.bottom - m);
    const COLORREF clrText = GetItemTextColor(bEnabled, bSelected, FALSE, FALSE, 2);
    if (nStyle == kStyleBesideWithDescription) {
      CFont* pBold = m_pPaintManager ? m_pPaintManager->GetRegularBoldFont() : pFont;
      int nLine = 0;
      {
        // This scope ends before the regular font's scope begins, so the bold font is gone from
        // the DC when the description is drawn.
        CTextScope text(pDC, pBold, clrText);
        // The height comes from the selected font and not from the letters, so it has to be read
        // while the bold font is selected. It places the description one line under the caption.
        nLine = pDC->GetTextExtent(L"XXX", 3).cy;
        pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | dwRtl);
      }
      CTextScope text(pDC, pFont, clrText);
      CRect rcDescription = rcText;
      rcDescription.top += nLine;
      pDC->DrawText(pItem->GetDescription(), rcDescription, DT_WORDBREAK | DT_NOPREFIX | dwRtl);
    } else {
      CTextScope text(pDC, pFont, clrText);
      pDC->DrawText(strCaption, rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | dwRtl);
    }
    return;
  }

  DrawItemBack(pDC, rcItem, bEnabled, bSelected, bFullRow ? FALSE : bPressed, bChecked, bFullRow ? 2 : 1);
  // An odd remainder rounds down; a 32 pixel square picture in a 50 by 40 item is drawn at offset
  // 9, 4.
  const CPoint pt(rcItem.left + (rcItem.Width() - szImage.cx) / 2, rcItem.top + (rcItem.Height() - szImage.cy) / 2);
  pImage->Draw(pDC, pt, nImageState, szImage);
}

void CKTPControlGalleryPaintManager::DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery) {
  if (!m_pPaintManager || !pGallery) return;
  CRect rcScroll;
  pGallery->GetScrollRect(rcScroll);
  if (rcScroll.IsRectEmpty()) return;
  pDC->FillSolidRect(rcScroll, m_pPaintManager->GetIndexedColor(kColorScrollBack));

  const BOOL bEnabled = pGallery->GetEnabled();
  const int nPressed = pGallery->GetPressedScrollPart();
  const int nHot = pGallery->GetHotScrollPart();
  // Both edges are clamped to the column, and the popup button takes what is left. With 19 pixel
  // buttons a column of 60 gives 19, 19 and 22; one of 30 gives 19, 11 and an empty popup button,
  // which the loop skips.
  const int yDown = std::min<int>(rcScroll.top + m_cyScrollUp, rcScroll.bottom);
  const int yPopup = std::min<int>(yDown + m_cyScrollDown, rcScroll.bottom);
  struct Button {
    int nHit;
    int nSymbol;
    CRect rc;
  } buttons[] = {
      {ScrollHitFirstArrow, kSymbolUp, CRect(rcScroll.left, rcScroll.top, rcScroll.right, yDown)},
      {ScrollHitSecondArrow, kSymbolDown, CRect(rcScroll.left, yDown, rcScroll.right, yPopup)},
      {ScrollHitPopup, kSymbolPopup, CRect(rcScroll.left, yPopup, rcScroll.right, rcScroll.bottom)},
  };
  CKTPDpi* pDpi = KTPDpiHelper();
  const CSize szGlyph(pDpi->ScaleX(16), pDpi->ScaleY(16));
  for (const Button& b : buttons) {
    if (b.rc.IsRectEmpty()) continue;
    int nState = kStateDisabled;
    // Pressed wins over hot when both name the same button. The popup button depends on the
    // gallery being enabled alone, the arrows also on whether they can scroll.
    if (bEnabled && (b.nHit == ScrollHitPopup || pGallery->IsScrollButtonEnabled(b.nHit)))
      nState = b.nHit == nPressed ? kStatePressed : b.nHit == nHot ? kStateHot : kStateNormal;
    const BOOL bSelected = nState == kStateHot || nState == kStatePressed;
    m_pPaintManager->DrawStateBackground(pDC, b.rc, bSelected, nState == kStatePressed, nState != kStateDisabled,
                                         FALSE, FALSE, 1, 5);
    // A pressed button counts as selected for its background above, but its glyph colour is asked
    // for as pressed only.
    const COLORREF clrGlyph =
        GetItemTextColor(nState != kStateDisabled, nState == kStateHot, nState == kStatePressed, FALSE, 1);
    const CRect rcGlyph(CPoint(b.rc.left + (b.rc.Width() - szGlyph.cx) / 2, b.rc.top + (b.rc.Height() - szGlyph.cy) / 2),
                        szGlyph);
    CKTPPaintManager::DrawSymbol(pDC, b.nSymbol, rcGlyph, clrGlyph);
  }
}
