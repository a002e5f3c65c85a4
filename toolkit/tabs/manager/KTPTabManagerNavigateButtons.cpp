// The navigate buttons a tab manager makes: the scroll arrows and the close
// buttons of the header and of each tab.
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/tabs/appearances/KTPTabPaintManagerTheme.h"
#include "toolkit/tabs/manager/KTPTabManager.h"
#include "toolkit/tabs/manager/KTPTabManagerStrings.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// The glyphs of the primitive drawer the buttons show.
enum : int {
  kSymbolClose = 115,
  kSymbolLeft = 116,
  kSymbolRight = 117,
  kSymbolDisabledOffset = 2,  // 118 and 119: the horizontal arrows disabled
  kSymbolUp = 120,
  kSymbolDown = 121,
  kSymbolUpDisabled = 122,
  kSymbolDownDisabled = 123,
};

// Picks the glyph for one arrow. bRight means towards the end of the row, so in a vertical row it
// selects the down arrow. Only the horizontal pair uses the offset: a disabled right arrow is 117
// + 2 = 119, while a disabled down arrow is named outright as 123.
void DrawArrow(CDC* pDC, CRect rcGlyph, COLORREF clr, BOOL bEnabled, BOOL bHorizontal, BOOL bRight) {
  int nSymbol;
  if (bHorizontal) {
    // The drawer's glyphs are bitmaps, which a right-to-left DC mirrors
    // with the row: each arrow keeps its glyph and still points along the
    // mirrored row (changing them over would turn both arrows inward).
    nSymbol = (bRight ? kSymbolRight : kSymbolLeft) + (bEnabled ? 0 : kSymbolDisabledOffset);
  } else if (bRight) {
    nSymbol = bEnabled ? kSymbolDown : kSymbolDownDisabled;
  } else {
    nSymbol = bEnabled ? kSymbolUp : kSymbolUpDisabled;
  }
  KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rcGlyph, clr);
}

BOOL IsHorizontal(const CKTPTabManager* pManager) {
  const int nPosition = pManager->GetPosition();
  return nPosition == ktpTabPositionTop || nPosition == ktpTabPositionBottom;
}

}  // namespace

// ---- arrows -------------------------------------------------------------------

void CKTPTabManager::CNavigateButtonArrow::AdjustWidth(int& nWidth) {
  // Shown only when needed, an arrow takes no room from a row that fits.
  if (m_nFlags != ktpTabNavigateButtonAlways) return;
  const CSize sz = GetSize();
  // A row at the left or right side runs downwards, so there the button takes its height from the
  // length, just as RepositionBase does when it places it.
  nWidth -= IsHorizontal(m_pManager) ? sz.cx : sz.cy;
}

// Sets the tooltip, the enabled state and the rectangle on each layout, because all three depend
// on the row's current position, length and scroll offset. An empty rectangle is how an arrow is
// hidden: Draw skips it and no point lies inside it.
void CKTPTabManager::CNavigateButtonArrow::RepositionArrow(CRect& rcHeader, UINT nHorzTip, UINT nVertTip,
                                                         BOOL bRight) {
  const BOOL bHorizontal = IsHorizontal(m_pManager);
  m_strToolTip = KTPResourceManager()->LoadString(bHorizontal ? nHorzTip : nVertTip);

  CKTPTabPaintManager* pPaintManager = m_pManager->GetPaintManager();
  CKTPTabPaintManagerTheme* pAppearance = pPaintManager != nullptr ? pPaintManager->GetAppearanceSet() : nullptr;
  const CRect rcMargin = pAppearance != nullptr ? pAppearance->GetHeaderMargin() : CRect(0, 0, 0, 0);
  const int nItemsLength = m_pManager->GetItemsLength();
  const int nOffset = m_pManager->GetScrollOffset();
  // Measured before RepositionBase shortens rcHeader. An arrow placed second in the same rcHeader
  // therefore sees a shorter length, so if the first automatic arrow was shown the second one is
  // too. The offset is negative once the row is scrolled: with a header of 300, no margins and
  // tabs of 400, the right arrow is enabled at offset 0 (400 > 272) and disabled at -128 (272 >
  // 272 fails).
  const int nHeaderLength = bHorizontal ? rcHeader.Width() : rcHeader.Height();

  // The room an arrow pair leaves (28) is a fixed figure, not scaled.
  m_bEnabled = bRight ? nItemsLength + nOffset > nHeaderLength - rcMargin.left - rcMargin.right - 28 : nOffset < 0;

  const int nLayout = pPaintManager != nullptr ? pPaintManager->GetLayout() : ktpTabLayoutAutoSize;
  // This test comes first, so several rows hide even an arrow whose mode is always. Size-to-fit,
  // tested later, hides only automatic arrows.
  if (nLayout == ktpTabLayoutMultiRow) {
    m_rc.SetRectEmpty();
  } else if (m_nFlags != ktpTabNavigateButtonAutomatic) {
    RepositionBase(rcHeader);
  } else if (nLayout == ktpTabLayoutSizeToFit) {
    m_rc.SetRectEmpty();
  } else if (nItemsLength + nOffset - 1 > nHeaderLength - rcMargin.right || nOffset < 0) {
    // The tabs overrun the header, or the row is already scrolled and the user needs a way back.
    // With a header of 300 and a right margin of 2, tabs of 299 still fit (298 > 298 fails) and
    // tabs of 300 bring the arrow up.
    RepositionBase(rcHeader);
  } else {
    m_rc.SetRectEmpty();
  }
}

CKTPTabManager::CNavigateButtonArrowLeft::CNavigateButtonArrowLeft(CKTPTabManager* pManager)
    : CNavigateButtonArrow(pManager, ktpTabNavigateButtonLeft, ktpTabNavigateButtonAutomatic) {}

void CKTPTabManager::CNavigateButtonArrowLeft::Reposition(CRect& rcHeader) {
  RepositionArrow(rcHeader, kKTPTabStringScrollLeft, kKTPTabStringScrollUp, FALSE);
}

void CKTPTabManager::CNavigateButtonArrowLeft::DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) {
  DrawArrow(pDC, GlyphBox(rc), clr, bEnabled, IsHorizontal(m_pManager), FALSE);
}

// Ticks scroll while the button is held; the release inside goes to the base class, which reports
// a click to the tab manager. PerformClick sends a tick only while m_bEnabled is set, so a layout
// that disables the arrow stops the repeat without ending the press.
void CKTPTabManager::CNavigateButtonArrowLeft::OnExecute(BOOL bTick) {
  if (bTick)
    m_pManager->OnScrollButton(FALSE);
  else
    CNavigateButtonArrow::OnExecute(FALSE);
}

CKTPTabManager::CNavigateButtonArrowRight::CNavigateButtonArrowRight(CKTPTabManager* pManager)
    : CNavigateButtonArrow(pManager, ktpTabNavigateButtonRight, ktpTabNavigateButtonAutomatic) {}

void CKTPTabManager::CNavigateButtonArrowRight::Reposition(CRect& rcHeader) {
  RepositionArrow(rcHeader, kKTPTabStringScrollRight, kKTPTabStringScrollDown, TRUE);
}

void CKTPTabManager::CNavigateButtonArrowRight::DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL bEnabled) {
  DrawArrow(pDC, GlyphBox(rc), clr, bEnabled, IsHorizontal(m_pManager), TRUE);
}

void CKTPTabManager::CNavigateButtonArrowRight::OnExecute(BOOL bTick) {
  if (bTick)
    m_pManager->OnScrollButton(TRUE);
  else
    CNavigateButtonArrow::OnExecute(FALSE);
}

// ---- close buttons --------------------------------------------------------------

CKTPTabManager::CNavigateButtonClose::CNavigateButtonClose(CKTPTabManager* pManager, int nFlags)
    : CKTPTabManagerNavigateButton(pManager, ktpTabNavigateButtonClose, nFlags) {
  m_strToolTip = KTPResourceManager()->LoadString(kKTPTabStringClose);
}

// The enabled state does not change the glyph; any difference must come from the colour passed in.
void CKTPTabManager::CNavigateButtonClose::DrawEntry(CDC* pDC, CRect rc, COLORREF clr, BOOL /*bEnabled*/) {
  KTPPrimitiveDrawer()->DrawSymbol(pDC, kSymbolClose, GlyphBox(rc), clr);
}

// pItem must not be null: its tab manager is read before the body runs. Setting m_pItem makes this
// a tab's button instead of a header button, and lets the press loop notice when a handler removes
// the tab.
CKTPTabManager::CNavigateButtonTabClose::CNavigateButtonTabClose(CKTPTabManagerItem* pItem, int nFlags)
    : CNavigateButtonClose(pItem->GetTabManager(), nFlags) {
  m_pItem = pItem;
}

// RepositionBase and the base AdjustWidth both ask this virtual method, so overriding it alone
// changes the placement and the room taken.
CSize CKTPTabManager::CNavigateButtonTabClose::GetSize() const {
  const CKTPTabPaintManager* pPaintManager = m_pManager->GetPaintManager();
  return pPaintManager != nullptr ? pPaintManager->m_szTabCloseButton : CSize(0, 0);
}
