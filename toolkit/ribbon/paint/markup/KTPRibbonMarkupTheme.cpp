// The markup ribbon painter: its parts, how they are loaded, and every piece
// of the ribbon drawn from them (GDI in system colours for the rest).

#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/elements/KTPMarkupUIElement.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Draws the ribbon's pieces by rendering markup parts into their rectangles, with GDI calls and
// the owner paint manager for what has no part. Parts are loaded at first use: GetPart and
// GetNamedPart both pass through LoadWantedParts before handing one out. A draw method turns the
// state of its bar, tab or control into a part number, sets the texts if the part has any, and
// renders it. RefreshMetrics supplies the system colours and the spacing, so it has to run again
// when those change. The parts are shared between all items in the same state, and they must be
// gone before the markup context is released.
IMPLEMENT_DYNAMIC(CKTPRibbonMarkupTheme, CKTPRibbonPaintManager)

namespace {

// The position in this table is the part number, so the order must match the Part values in the
// class. The draw methods also calculate with it: colours run Blue, Cyan, Green, Orange, Purple,
// Red, Yellow, and each coloured selected tab takes three places in the order plain, focused,
// highlighted.
constexpr LPCWSTR kMarkupRibbonParts[CKTPRibbonMarkupTheme::IndexedPartCount] = {
    L"RibbonFrameCaptionActive.xaml",
    L"RibbonFrameCaptionInactive.xaml",
    L"RibbonFrameSystemButtonNormal.xaml",
    L"RibbonFrameSystemButtonPopuped.xaml",
    L"RibbonFrameSystemButtonSelected.xaml",
    L"RibbonGroupControlEntry.xaml",
    L"RibbonGroupControlEntryLeft.xaml",
    L"RibbonGroupControlEntryLeftRight.xaml",
    L"RibbonGroupControlEntryRight.xaml",
    L"RibbonGroupRect.xaml",
    L"RibbonGroupRectBlue.xaml",
    L"RibbonGroupRectCyan.xaml",
    L"RibbonGroupRectGreen.xaml",
    L"RibbonGroupRectOrange.xaml",
    L"RibbonGroupRectPurple.xaml",
    L"RibbonGroupRectRed.xaml",
    L"RibbonGroupRectYellow.xaml",
    L"RibbonScrollButtonLeft.xaml",
    L"RibbonScrollButtonRight.xaml",
    L"RibbonTabHighlighted.xaml",
    L"RibbonTabSelected.xaml",
    L"RibbonTabSelectedFocused.xaml",
    L"RibbonTabSelectedHighlighted.xaml",
    L"RibbonContextTabBlue.xaml",
    L"RibbonContextTabCyan.xaml",
    L"RibbonContextTabGreen.xaml",
    L"RibbonContextTabOrange.xaml",
    L"RibbonContextTabPurple.xaml",
    L"RibbonContextTabRed.xaml",
    L"RibbonContextTabYellow.xaml",
    L"RibbonTabSelectedBlue.xaml",
    L"RibbonTabSelectedFocusedBlue.xaml",
    L"RibbonTabSelectedHighlightedBlue.xaml",
    L"RibbonTabSelectedCyan.xaml",
    L"RibbonTabSelectedFocusedCyan.xaml",
    L"RibbonTabSelectedHighlightedCyan.xaml",
    L"RibbonTabSelectedGreen.xaml",
    L"RibbonTabSelectedFocusedGreen.xaml",
    L"RibbonTabSelectedHighlightedGreen.xaml",
    L"RibbonTabSelectedOrange.xaml",
    L"RibbonTabSelectedFocusedOrange.xaml",
    L"RibbonTabSelectedHighlightedOrange.xaml",
    L"RibbonTabSelectedPurple.xaml",
    L"RibbonTabSelectedFocusedPurple.xaml",
    L"RibbonTabSelectedHighlightedPurple.xaml",
    L"RibbonTabSelectedRed.xaml",
    L"RibbonTabSelectedFocusedRed.xaml",
    L"RibbonTabSelectedHighlightedRed.xaml",
    L"RibbonTabSelectedYellow.xaml",
    L"RibbonTabSelectedFocusedYellow.xaml",
    L"RibbonTabSelectedHighlightedYellow.xaml",
    L"RibbonFrameCaptionBackstageLeft.xaml",
    L"RibbonFrameCaptionBackstageRight.xaml",
};

// GetNamedPart cuts this list into consecutive runs: three popup bar parts, three system menu
// parts, six group parts and two backstage parts. A name moved to another run would be loaded into
// a part object of the wrong kind.
constexpr LPCWSTR kMarkupRibbonNamedParts[CKTPRibbonMarkupTheme::NamedPartCount] = {
    L"SystemPopupBarEntry.xaml",
    L"SystemPopupBarButtonNormal.xaml",
    L"SystemPopupBarButtonSelected.xaml",
    L"RibbonFrameSystemMenuNormal.xaml",
    L"RibbonFrameSystemMenuSelected.xaml",
    L"RibbonFrameSystemMenuPopuped.xaml",
    L"RibbonGroupNormal.xaml",
    L"RibbonGroupHighlighted.xaml",
    L"RibbonGroupPopupNormal.xaml",
    L"RibbonGroupPopupPopuped.xaml",
    L"RibbonGroupPopupSelected.xaml",
    L"RibbonGroupPopupToolBar.xaml",
    L"RibbonBackstageBackButtonLeft.xaml",
    L"RibbonBackstageBackButtonRight.xaml",
};

// Control type of a split button: it draws its own joined face.
constexpr int kMarkupRibbonSplitButton = 4;

// The runtime class test is what makes the static_cast valid; null and other bars give null.
CKTPRibbonBar* MarkupRibbonBarOf(CKTPCommandBar* pBar) {
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar)) ? static_cast<CKTPRibbonBar*>(pBar) : nullptr;
}

// Halves are cut to whole pixels: a side of 16 in a width of 0 to 21 gives 2 to 18, two pixels
// free on the left and three on the right. A rectangle smaller than the side is overhung: 0 to 10
// gives -3 to 13.
CRect MarkupCentredSquare(const CRect& rc, int nSide) {
  const int x = (rc.left + rc.right - nSide) / 2, y = (rc.top + rc.bottom - nSide) / 2;
  return CRect(x, y, x + nSide, y + nSide);
}

}  // namespace

CKTPRibbonMarkupTheme::CKTPRibbonMarkupTheme(CKTPPaintManager* pPaintManager)
    : CKTPRibbonPaintManager(pPaintManager) {
  // The holder owns the context and releases it; m_pMarkupContext is only a second pointer to it.
  // No part is loaded here.
  m_contextHolder.pContext = KTPMarkupCreateContext(nullptr, TRUE);
  m_pMarkupContext = m_contextHolder.pContext;
}

// The parts made with new are deleted in the body, while the context still exists, because members
// are destroyed only after the body has run.
CKTPRibbonMarkupTheme::~CKTPRibbonMarkupTheme() {
  for (auto*& p : m_pSystemMenuParts) {
    delete p;
    p = nullptr;
  }
  for (auto*& p : m_pGroupParts) {
    delete p;
    p = nullptr;
  }
  for (auto*& p : m_pBackstageParts) {
    delete p;
    p = nullptr;
  }
  // The embedded parts go next, then the context they were parsed in
  // (m_contextHolder is declared before them).
}

CKTPRibbonMarkupTheme::ContextHolder::~ContextHolder() {
  if (pContext) KTPMarkupReleaseContext(pContext, TRUE);
}

LPCWSTR CKTPRibbonMarkupTheme::GetPartEntryName(int nPart) {
  return nPart >= 0 && nPart < IndexedPartCount ? kMarkupRibbonParts[nPart] : nullptr;
}

LPCWSTR CKTPRibbonMarkupTheme::GetNamedPartEntryName(int nNamed) {
  return nNamed >= 0 && nNamed < NamedPartCount ? kMarkupRibbonNamedParts[nNamed] : nullptr;
}

// Gives a colour's place within a run of seven coloured parts, or -1 for a value without a colour.
// Callers test for -1 before adding it to a part number. For example yellow, 2, gives 6, the last
// of the seven.
int CKTPRibbonMarkupTheme::GetContextColorPartOffset(int nContextColor) {
  // Values 1 blue, 2 yellow, 3 green, 4 red, 5 purple, 6 cyan, 7 orange, to
  // their places in Blue, Cyan, Green, Orange, Purple, Red, Yellow.
  static constexpr int kOffsets[8] = {-1, 0, 6, 2, 5, 4, 1, 3};
  return nContextColor >= 1 && nContextColor <= 7 ? kOffsets[nContextColor] : -1;
}

// Null means only that the number is out of range. A part in range is returned whether or not its
// markup could be loaded.
CKTPMarkupThemePart* CKTPRibbonMarkupTheme::GetPart(int nPart) {
  LoadWantedParts();
  return nPart >= 0 && nPart < IndexedPartCount ? &m_parts[static_cast<size_t>(nPart)] : nullptr;
}

// The popup bar parts are members and exist from the start. The others are made by
// LoadPartsFromArchive, so their slots can be null when nothing was loaded, and callers test the
// result.
CKTPMarkupThemePart* CKTPRibbonMarkupTheme::GetNamedPart(int nNamed) {
  if (nNamed < 0 || nNamed >= NamedPartCount) return nullptr;
  LoadWantedParts();
  // The comparisons rely on running in ascending order: each one takes the numbers left over by
  // the one before, and the subtraction makes them start at 0 in their own array.
  if (nNamed <= NamedPopupBarButtonSelected) return &m_partsPopupBar[static_cast<size_t>(nNamed)];
  if (nNamed <= NamedSystemMenuPopuped) return m_pSystemMenuParts[static_cast<size_t>(nNamed - NamedSystemMenuNormal)];
  if (nNamed <= NamedGroupPopupToolBar) return m_pGroupParts[static_cast<size_t>(nNamed - NamedGroupNormal)];
  return m_pBackstageParts[static_cast<size_t>(nNamed - NamedBackstageBackLeft)];
}

void CKTPRibbonMarkupTheme::LoadWantedParts() {
  if (!m_bPartsWanted) return;
  // Asked once: a module without the archive is not searched at every use.
  m_bPartsWanted = FALSE;
  // A load that calls GetNamedPart on its way, as LoadPartsFromArchive does, comes back to this
  // method; the flag cleared above makes that inner call return at once instead of starting a
  // second load.
  if (!m_bPartsLoaded) LoadParts(FALSE);
}

// Fills every part once; later calls return at the first test. A null context stands for the
// theme's own, the one the constructor made.
void CKTPRibbonMarkupTheme::LoadPartsFromArchive(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  if (!pContext) pContext = m_pMarkupContext;
  for (int i = 0; i < IndexedPartCount; ++i) m_parts[static_cast<size_t>(i)].LoadPart(hZip, kMarkupRibbonParts[i], pContext);
  // The slots must be filled before the named parts are loaded, since that loop uses
  // GetNamedPart's result without a test. A part that already exists is kept.
  for (auto*& p : m_pSystemMenuParts)
    if (!p) p = new CKTPRibbonMarkupThemePartSystemMenu();
  for (auto*& p : m_pGroupParts)
    if (!p) p = new CKTPRibbonMarkupThemePartGroup();
  for (auto*& p : m_pBackstageParts)
    if (!p) p = new CKTPMarkupThemePart();
  for (int i = 0; i < NamedPartCount; ++i) GetNamedPart(i)->LoadPart(hZip, kMarkupRibbonNamedParts[i], pContext);
  m_bPartsLoaded = TRUE;
}

// The element lives for this one call: parsed, rendered and released, with nothing cached, so
// repeated drawing parses the text again. Text that yields no element draws nothing.
void CKTPRibbonMarkupTheme::RenderMarkupString(CDC* pDC, CRect rc, LPCWSTR lpszMarkup) {
  if (!pDC || !lpszMarkup) return;
  CKTPMarkupUIElement* pElement = KTPMarkupParseText(m_pMarkupContext, lpszMarkup);
  if (!pElement) return;
  KTPMarkupRenderElement(pElement, pDC->m_hDC, &rc);
  KTPMarkupReleaseElement(pElement);
}

void CKTPRibbonMarkupTheme::DrawPart(CDC* pDC, CRect rc, int nPart) {
  // The DC is tested before GetPart, so a call without one does not set off the loading of the
  // parts.
  if (CKTPMarkupThemePart* pPart = pDC ? GetPart(nPart) : nullptr) pPart->RenderMarkup(pDC, rc);
}

// Draws nothing in this theme. Both caption methods call it after the caption's background and
// before the context headers, so an override's drawing lies between the two.
void CKTPRibbonMarkupTheme::DrawQuickAccessArea(CDC* /*pDC*/, CKTPRibbonBar* /*pRibbonBar*/) {}

BOOL CKTPRibbonMarkupTheme::QueryFlag(int /*nFlag*/) { return FALSE; }

// ---------------------------------------------------------------------------
// Metrics.

void CKTPRibbonMarkupTheme::RefreshMetrics() {
  // The base class goes first so that the values set below replace its own.
  CKTPRibbonPaintManager::RefreshMetrics();
  m_clrRibbonFace = ::GetSysColor(COLOR_BTNFACE);
  m_clrMinimizedFrameEdgeShadow = m_clrRecentFileListEdgeShadow = ::GetSysColor(COLOR_BTNSHADOW);
  m_clrMinimizedFrameEdgeHighLight = m_clrRecentFileListEdgeHighLight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  m_clrGroupCaptionText = m_clrGroupCaption = m_clrActiveCaptionText = m_clrButtonText = ::GetSysColor(COLOR_BTNTEXT);
  // All three caption states get the same colour, so in this theme a selected or highlighted tab
  // differs by the part behind it and not by its text. The disabled colour is left as it is.
  if (CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr) {
    pColorSet->clrText.SetStandardValue(m_clrGroupCaptionText);
    pColorSet->clrTextHighlighted.SetStandardValue(m_clrGroupCaptionText);
    pColorSet->clrTextSelected.SetStandardValue(m_clrGroupCaptionText);
  }
  m_nGroupSpacing = KTPDpiHelper()->ScaleX(2);
  m_bFlatFrame = FALSE;
}

CSize CKTPRibbonMarkupTheme::GetGroupOptionButtonSize() {
  return CSize(KTPDpiHelper()->ScaleX(8), KTPDpiHelper()->ScaleY(8));
}

// ---------------------------------------------------------------------------
// Groups.

void CKTPRibbonMarkupTheme::DrawGroup(CDC* pDC, CKTPRibbonGroup* pGroup) {
  if (!pDC || !pGroup || pGroup->IsReduced()) return;
  CKTPMarkupThemePart* pPart = GetNamedPart(pGroup->IsHighlighted() ? NamedGroupHighlighted : NamedGroupNormal);
  if (!pPart) return;
  CString strCaption = pGroup->GetCaption();
  CKTPPaintManager::StripMnemonics(strCaption);
  // Zeroed first, so that without a caption font the part gets an empty face name and size 0
  // rather than stray memory.
  LOGFONT lf = {};
  if (m_fontGroupCaption.GetSafeHandle()) m_fontGroupCaption.GetLogFont(&lf);
  pPart->SetCaptionTextFontFamily(lf.lfFaceName);
  // A negative lfHeight is a character height in pixels, so -12 becomes a font size of 12.
  pPart->SetCaptionTextFontSize(-lf.lfHeight);
  // One part serves all groups in the same state and still holds the text of the last one drawn,
  // so caption, font and colour are set before every rendering.
  pPart->SetCaptionText(strCaption);
  pPart->SetCaptionTextForeground(m_clrGroupCaption);
  pPart->RenderMarkup(pDC, pGroup->GetRect());
}

void CKTPRibbonMarkupTheme::FillGroupsArea(CDC* pDC, CKTPRibbonTab* /*pTab*/, CRect rcGroups) {
  DrawPart(pDC, rcGroups, PartGroupRect);
}

// Measures and draws with the same code: with bDraw FALSE nothing is painted but the size comes
// out the same. A DC is needed in both cases, since the caption is measured with the font selected
// into it.
CSize CKTPRibbonMarkupTheme::DrawGroupPopupButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) {
  if (!pDC || !pButton || !m_pPaintManager) return CSize(0, 0);
  // A button in the quick-access toolbar is treated as having no group, so it is drawn and
  // measured as an ordinary toolbar control.
  CKTPRibbonGroup* pGroup = pButton->IsQuickAccess() ? nullptr : pButton->GetRibbonGroup();
  if (!pGroup) {
    if (bDraw) m_pPaintManager->DrawControlBackground(pDC, pButton);
    return m_pPaintManager->DrawToolBarControl(pDC, pButton, bDraw);
  }
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = pButton->GetRect();
  if (bDraw) {
    // An open popup wins over the selection, so a button that is both shows the popup part.
    const int nPart = pButton->GetPopuped() ? NamedGroupPopupPopuped
                      : pButton->GetSelected() ? NamedGroupPopupSelected
                                               : NamedGroupPopupNormal;
    if (CKTPMarkupThemePart* pPart = GetNamedPart(nPart)) pPart->RenderMarkup(pDC, rc);
  }
  const int nHeight = 3 * GetControlHeight();
  const int nTextHeight = m_pPaintManager->GetTextHeight();
  // The text height takes over only for large fonts. At 100 % a height of 13 gives 2 * 13 - 3 =
  // 23, so 42 stays; a height of 24 gives 45.
  const int nMinWidth = std::max(pDpi->ScaleX(42), 2 * nTextHeight - pDpi->ScaleX(3));
  CFont* pFont = m_pPaintManager->GetControlFont(pButton);
  CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;
  if (bDraw) {
    if (CKTPImageManagerIcon* pIcon = pButton->GetImage(32)) {
      CSize szIcon = m_pPaintManager->m_bAutoResizeIcons ? m_pPaintManager->GetAutoIconSize(TRUE) : pIcon->GetExtent();
      szIcon = m_pPaintManager->AdjustIconSize(pIcon, szIcon.cx, szIcon.cy, pButton, szIcon.cx, szIcon.cy);
      // Small icons start lower: at 100 % an icon 16 wide begins 9 pixels below the top, one 32
      // wide 4 pixels below.
      const int nTop = rc.top + (szIcon.cx < pDpi->ScaleX(20) ? pDpi->ScaleY(9) : pDpi->ScaleY(4));
      m_pPaintManager->DrawControlImage(pDC, CPoint((rc.left + rc.right - szIcon.cx) / 2, nTop), szIcon, pIcon,
                                        pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(), FALSE,
                                        pButton->GetPopuped(), FALSE);
    }
  }
  // The caption ends above the strip kept free at the bottom, which is as high as a group caption
  // plus two scaled pixels.
  const int nBottom = rc.bottom - m_nGroupCaptionHeight - pDpi->ScaleY(2);
  // This first call only measures. Its height is needed to place the caption, which is aligned to
  // nBottom and grows upwards; the control's font must already be selected or the size would be
  // that of another font.
  const CSize szCaption =
      m_pPaintManager->DrawTwoLineCaption(pDC, pButton, CRect(rc.left, 0, rc.right, nBottom), FALSE, FALSE, TRUE);
  // For example a caption 50 wide gives 55 at 100 % and beats the minimum of 42. The height is
  // that of three controls, whatever the button's present rectangle is.
  CSize szResult(std::max(nMinWidth, static_cast<int>(szCaption.cx) + pDpi->ScaleX(5)), nHeight);
  if (bDraw) {
    const CRect rcCaption(rc.left, nBottom - szCaption.cy, rc.right, nBottom);
    pDC->SetTextColor(m_pPaintManager->GetControlTextColor(pButton));
    m_pPaintManager->DrawTwoLineCaption(pDC, pButton, rcCaption, TRUE, FALSE, TRUE);
  }
  if (pOldFont) pDC->SelectObject(pOldFont);
  return szResult;
}

// The size does not depend on the button, so measuring works with a null DC or button; only
// drawing needs them.
CSize CKTPRibbonMarkupTheme::DrawGroupOptionButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) {
  CKTPDpi* pDpi = KTPDpiHelper();
  if (bDraw && pDC && pButton && m_pPaintManager) {
    const CRect rc = pButton->GetRect();
    m_pPaintManager->DrawStateBackground(pDC, rc, pButton->GetSelected(), pButton->GetPressed(), TRUE, FALSE, FALSE,
                                         ktpBarTypeNormal, ktpBarTop);
    // Centres a glyph box of 6 by 8 scaled pixels. In a button of 15 by 14 at 100 % its corner
    // lies at (15 - 6) / 2 = 4 and (14 - 8) / 2 = 3.
    const int x0 = (rc.left + rc.right - pDpi->ScaleX(6)) / 2, y0 = (rc.top + rc.bottom - pDpi->ScaleY(8)) / 2;
    // Each offset is scaled by itself and added to the corner, so the points keep their relation
    // at other resolutions while the lines stay one pixel wide.
    auto pt = [&](int dx, int dy) { return CPoint(x0 + pDpi->ScaleX(dx), y0 + pDpi->ScaleY(dy)); };
    CPen pen(PS_SOLID, 1, m_clrOptionGlyph);
    CBrush brush(m_clrOptionGlyph);
    CPen* pOldPen = pDC->SelectObject(&pen);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    // The glyph is an open corner at the top left and an arrow running down to the right, whose
    // head is the filled triangle.
    const CPoint ptGlyph1[] = {pt(0, 5), pt(0, 0), pt(6, 0)};
    pDC->Polyline(ptGlyph1, 3);
    pDC->MoveTo(pt(3, 3).x, pt(3, 3).y);
    pDC->LineTo(pt(6, 6).x, pt(6, 6).y);
    const CPoint ptTriangle[] = {pt(3, 6), pt(6, 3), pt(6, 6)};
    pDC->Polygon(ptTriangle, 3);
    // The white lines run one step right of and below the dark ones and give the glyph an engraved
    // edge. They come after the dark strokes, so white wins where they meet.
    CPen penWhite(PS_SOLID, 1, RGB(255, 255, 255));
    pDC->SelectObject(&penWhite);
    const CPoint ptWhite1[] = {pt(1, 5), pt(1, 1), pt(6, 1)};
    pDC->Polyline(ptWhite1, 3);
    const CPoint ptWhite2[] = {pt(4, 7), pt(7, 7), pt(7, 2)};
    pDC->Polyline(ptWhite2, 3);
    pDC->SetPixel(pt(4, 3), RGB(255, 255, 255));
    // The old objects go back before the local pens and brush are destroyed, because a GDI object
    // must not be deleted while it is selected into a DC.
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
  }
  return CSize(pDpi->ScaleX(15), pDpi->ScaleY(14));
}

void CKTPRibbonMarkupTheme::FillGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup, CKTPCommandBar* /*pBar*/) {
  if (!pDC || !pGroup) return;
  // The mode stays set on return, so text drawn on this background later gets no filled box behind
  // it.
  pDC->SetBkMode(TRANSPARENT);
  pDC->FillSolidRect(pGroup->GetRect(), m_clrRibbonFace);
}

void CKTPRibbonMarkupTheme::DrawGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup) {
  if (!pDC || !pGroup) return;
  CKTPRibbonBar* pRibbonBar = pGroup->GetRibbonBar();
  // The ribbon's own painter fills the background, which may be another object than this one. This
  // painter steps in when the group has no bar or the bar has no painter.
  CKTPRibbonPaintManager* pPainter = pRibbonBar ? pRibbonBar->GetRibbonPaintManager() : this;
  if (!pPainter) pPainter = this;
  pPainter->FillGroupPopupToolBar(pDC, pGroup, pRibbonBar);
  if (CKTPMarkupThemePart* pPart = GetNamedPart(NamedGroupPopupToolBar)) pPart->RenderMarkup(pDC, pGroup->GetRect());
  // The group comes last, since the fill and the frame part cover the same rectangle.
  pGroup->Draw(pDC, pGroup->GetRect());
}

// ---------------------------------------------------------------------------
// The bar and its tabs.

void CKTPRibbonMarkupTheme::FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  if (!pDC || !pRibbonBar) return;
  CRect rc = CKTPPaintManager::GetBarClientRect(pRibbonBar);
  if (pRibbonBar->HasFrameHook()) {
    CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
    CKTPCommandBarsFrameHook* pHook = pRibbonBar->GetFrameHook();
    // The caption area is left out of the fill. With a frame border of 8 and a caption of 30 the
    // tabs begin 38 below the client top, and with a tabs height of 24 the groups begin at 62.
    if (pRibbonBar->IsDwmEnabled() && pFrame && pHook) rc.top += pFrame->CalcFrameBorder(pHook).top;
    rc.top += GetCaptionHeight(pRibbonBar);
  }
  const int nTabsBottom = rc.top + m_nTabsHeight;
  pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, nTabsBottom), m_clrRibbonFace);
  // Begins exactly where the fill above ends, so the two leave no gap and do not overlap.
  pDC->FillSolidRect(CRect(rc.left, nTabsBottom, rc.right, rc.bottom), m_clrRibbonFace);
  // A quick-access toolbar below the ribbon gets its outline and rules out the edge lines, even
  // when the groups are hidden.
  if (pRibbonBar->IsQuickAccessBelowRibbon()) {
    const COLORREF clr = ::GetSysColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(pRibbonBar->m_rcQuickAccess, clr, clr);
  } else if (!pRibbonBar->IsGroupsVisible()) {
    CKTPDpi* pDpi = KTPDpiHelper();
    // With the groups hidden the bar's lower edge is a shadow line with a light line under it: at
    // 100 % and a bottom of 60 they lie at 58 and 59.
    CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(2), rc.right, m_clrMinimizedFrameEdgeShadow);
    CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(1), rc.right,
                                     m_clrMinimizedFrameEdgeHighLight);
  }
}

// The tab row's appearance calls this before its own drawing. Nothing is laid behind the tabs
// here; a context colour shows in the header part and in the part of a selected tab.
void CKTPRibbonMarkupTheme::FillContextTabsBackground(CDC*, CKTPRibbonBar*, CRect) {}

void CKTPRibbonMarkupTheme::DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar,
                                               CKTPRibbonTabContextHeaders* pHeaders) {
  DrawContextHeaderCaptions(pDC, pRibbonBar, pHeaders, [this, pDC](const CKTPRibbonTabContextHeader& header) {
    // Red, 4, gives offset 5 and so RibbonContextTabRed.xaml. A header whose colour is outside 1
    // to 7 gets no part.
    const int nOffset = GetContextColorPartOffset(header.m_nColor);
    if (nOffset >= 0) DrawPart(pDC, header.m_rcHeader, PartContextTab + nOffset);
    return TRUE;
  });
}

// Reduces selection, highlight and focus to the look wanted for the ribbon's state and then draws
// one part at most. CKTPRibbonTabColorSet::SetTextColor treats a minimised ribbon in a similar way
// for the caption, so a change to one should be matched in the other.
void CKTPRibbonMarkupTheme::DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) {
  if (!pDC || !pTab || !m_pTabPaintManager) return;
  CKTPTabManager* pManager = pTab->GetTabManager();
  CKTPRibbonControlTab* pControlTab = CKTPRibbonTabTheme::GetRibbonControlTab(pManager);
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pManager);
  CRect rc = pTab->GetRect();
  CKTPTabPaintManager::InflateRectByPosition(rc, 0, KTPDpiHelper()->ScaleY(1), 0, -KTPDpiHelper()->ScaleY(1),
                                             m_pTabPaintManager->GetPosition());
  BOOL bSelected = pTab->IsSelected();
  BOOL bHighlighted = pTab->IsHighlighted();
  BOOL bFocused = bSelected && pManager && pManager->HasFocus();
  if (pRibbonBar && pRibbonBar->IsRibbonMinimized()) {
    if (pControlTab && pControlTab->GetPopuped()) {
      // With the minimised ribbon's popup open the selected tab keeps the plain selected part,
      // whatever the focus or highlight.
      bHighlighted = bFocused = FALSE;
    } else {
      // With the popup closed the selected tab counts as unselected. Only when the row is the
      // selected control and has the focus does it get the highlighted part, which shows where the
      // keyboard is.
      const BOOL bRowFocused = pControlTab && pControlTab->GetSelected() && bFocused;
      if (bSelected && bRowFocused) {
        DrawPart(pDC, rc, PartTabHighlighted);
        return;
      }
      bSelected = bFocused = FALSE;
    }
  }
  // An unselected tab without highlight gets no part, so the bar's fill stays visible behind its
  // caption.
  if (!bSelected) {
    if (bHighlighted) DrawPart(pDC, rc, PartTabHighlighted);
    return;
  }
  // The values follow the order of the part names: 0 plain, 1 focused, 2 highlighted. Focus wins
  // when both apply.
  const int nState = bFocused ? 1 : bHighlighted ? 2 : 0;
  // For a focused green tab the offset is 2, so 3 * 2 + 1 = 7 places after the first coloured
  // part, which is RibbonTabSelectedFocusedGreen.xaml.
  const int nOffset = GetContextColorPartOffset(pTab->GetContextColor());
  // A colour outside 1 .. 7 is an ordinary tab.
  DrawPart(pDC, rc, nOffset >= 0 ? PartTabSelectedColor + 3 * nOffset + nState : PartTabSelected + nState);
}

// ---------------------------------------------------------------------------
// The caption, the system button and the quick-access toolbar.

void CKTPRibbonMarkupTheme::DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar) return;
  const BOOL bDwm = pRibbonBar->IsDwmEnabled();
  // With DWM the part is left out, since it would cover the caption that the system composes.
  if (!bDwm) DrawPart(pDC, pRibbonBar->m_rcCaption, bActive ? PartCaptionActive : PartCaptionInactive);
  CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
  CKTPCommandBarsFrameHook* pHook = pRibbonBar->GetFrameHook();
  CKTPControl* pSystemButton = pRibbonBar->GetSystemButton();
  // Style 1 is the system button that DrawSystemButton draws with a caption in place of an icon,
  // so the frame icon is still wanted there. Buttons of other styles show an icon themselves.
  if ((!pSystemButton || pSystemButton->GetStyle() == 1) && pFrame && pHook) {
    // A copy is handed over, so the bar's own rectangle stays as it is.
    CRect rcCaption = pRibbonBar->m_rcCaption;
    pFrame->DrawFrameIcon(pDC, pHook, rcCaption);
  }
  DrawQuickAccessArea(pDC, pRibbonBar);
  if (pRibbonBar->GetContextHeaders().GetCount() > 0)
    DrawContextHeaders(pDC, pRibbonBar, &pRibbonBar->GetContextHeaders());
  // Comes last so that the title lies over the caption part and the context headers.
  DrawCaptionTitle(pDC, pRibbonBar, bActive);
}

void CKTPRibbonMarkupTheme::DrawCaptionTitle(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar) return;
  const BOOL bDwm = pRibbonBar->IsDwmEnabled();
  CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
  CWnd* pSite = pRibbonBar->GetSite();
  // The title is read from the site window, so a bar without a live window draws none.
  if (!pSite || !::IsWindow(pSite->GetSafeHwnd()) || !pFrame) return;
  CString strTitle;
  pSite->GetWindowText(strTitle);
  CRect rcText = pRibbonBar->m_rcCaptionText;
  // On a maximised window the text area starts lower by half the frame's top border: a border of 8
  // moves it by 4. rcText is a copy, so this does not add up from one paint to the next.
  if (pSite->GetStyle() & WS_MAXIMIZE) rcText.top += pRibbonBar->GetFrameTopBorder() / 2;
  CFont* pOldFont = pDC->SelectObject(pFrame->GetCaptionFont());
  // Plain GDI text does not set the alpha that DWM composes with, so the title takes a drawing
  // path of its own there.
  if (bDwm)
    DrawDwmCaptionText(pDC, rcText, strTitle, pSite, bActive);
  else
    pFrame->DrawCaptionText(pDC, rcText, pSite, bActive, pRibbonBar);
  pDC->SelectObject(pOldFont);
}

// Draws the caption's background, quick-access area and context headers, but neither frame icon
// nor title. TRUE means that it was drawn, FALSE that the DC or bar was null.
BOOL CKTPRibbonMarkupTheme::DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar) return FALSE;
  if (!pRibbonBar->IsDwmEnabled()) {
    CRect rc = pRibbonBar->m_rcCaption;
    // The part reaches one pixel above the caption; rc is a copy, so the bar's rectangle is not
    // changed.
    rc.top -= 1;
    DrawPart(pDC, rc, bActive ? PartCaptionActive : PartCaptionInactive);
  }
  DrawQuickAccessArea(pDC, pRibbonBar);
  if (pRibbonBar->GetContextHeaders().GetCount() > 0)
    DrawContextHeaders(pDC, pRibbonBar, &pRibbonBar->GetContextHeaders());
  return TRUE;
}

// Picks one of several faces: a toolbar control when the ribbon shows no tabs, a captioned tab or
// the back button for style 1, otherwise a button part with the icon on it, or the window's icon
// alone when the control has no image.
void CKTPRibbonMarkupTheme::DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) {
  if (!pDC || !pButton) return;
  CKTPRibbonBar* pRibbonBar = MarkupRibbonBarOf(pButton->GetParent());
  if (pRibbonBar && !pRibbonBar->m_bTabsVisible) {
    if (m_pPaintManager) m_pPaintManager->DrawToolBarControl(pDC, pButton, TRUE);
    return;
  }
  CKTPDpi* pDpi = KTPDpiHelper();
  // 4 stands for an open popup, 2 for selected and 0 for neither; the popup wins when both apply.
  const int nFlag = pButton->GetPopuped() ? 4 : pButton->GetSelected() ? 2 : 0;
  int nShift = 0;
  // A rectangle reaching above the DC's origin is cut at 0 and the cut is kept for placing the
  // button's face. With top -8 and bottom 45 the face, 45 high, lands at (0 + 45 - 45) / 2 + 8 =
  // 8.
  if (rc.top < 0) {
    nShift = -rc.top;
    rc.top = 0;
  }
  if (pButton->GetStyle() == 1) {
    if (pRibbonBar && !pRibbonBar->m_bTabsVisible) return;
    // A bar reduced to its caption shows the back arrow here. Only the selected state is passed
    // on, so an open popup looks like the normal state.
    if (pRibbonBar && pRibbonBar->IsCaptionOnly()) {
      DrawBackstageBackButton(pDC, rc, nFlag == 2);
      return;
    }
    CString strCaption = pButton->GetCaption();
    CKTPPaintManager::StripMnemonics(strCaption);
    const int nPart = nFlag == 4 ? NamedSystemMenuPopuped : nFlag == 2 ? NamedSystemMenuSelected : NamedSystemMenuNormal;
    if (CKTPMarkupThemePart* pPart = GetNamedPart(nPart)) {
      // The part is shared and keeps its last text, so the caption is set before each rendering.
      pPart->SetCaption(strCaption);
      pPart->RenderMarkup(pDC, rc);
    }
    return;
  }
  CKTPImageManagerIcon* pIcon = pButton->GetImage(32);
  if (pIcon) {
    const int nPart = nFlag == 4 ? PartSystemButtonPopuped : nFlag == 2 ? PartSystemButtonSelected : PartSystemButtonNormal;
    // The face has a fixed size, centred in rc and not stretched to it, so it may reach beyond a
    // smaller rectangle.
    const int cx = pDpi->ScaleX(46), cy = pDpi->ScaleY(45);
    const int x = (rc.left + rc.right - cx) / 2, y = (rc.top + rc.bottom - cy) / 2 + nShift;
    DrawPart(pDC, CRect(x, y, x + cx, y + cy), nPart);
    if (!m_pPaintManager) return;
    const CSize sz = pIcon->GetExtent();
    // The icon keeps its own size and is centred one scaled pixel below the middle.
    const CPoint pt((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2 + pDpi->ScaleY(1));
    m_pPaintManager->DrawControlImage(pDC, pt, sz, pIcon, nFlag == 2, FALSE, TRUE, FALSE, nFlag == 4,
                                      IsCompositedRect(pButton->GetParent(), rc));
    return;
  }
  // Without an image the frame's icon is drawn at the system's large icon size, with no button
  // part behind it. A button outside a ribbon bar has no site to ask and draws nothing. The handle
  // is not destroyed here.
  CWnd* pSite = pRibbonBar ? pRibbonBar->GetSite() : nullptr;
  HICON hIcon = pSite ? CKTPFramePaintManager::GetFrameIcon(pSite) : nullptr;
  if (!hIcon) return;
  const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
  ::DrawIconEx(pDC->m_hDC, (rc.left + rc.right - cx) / 2, (rc.top + rc.bottom - cy) / 2, hIcon, cx, cy, 0, nullptr,
               DI_NORMAL);
}

// The selection changes only the fill; the arrow part is the same in both states.
void CKTPRibbonMarkupTheme::DrawBackstageBackButton(CDC* pDC, const CRect& rc, BOOL bSelected) {
  // Over the open backstage the file tab is the way back: its own fill and
  // an arrow pointing back, 35 pixels square near the tab's leading edge.
  pDC->FillSolidRect(rc, bSelected ? m_clrSystemButtonHighlightedBackground : m_clrSystemButtonBackground);
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcInner(rc.left + pDpi->ScaleX(26), rc.top + pDpi->ScaleY(2), rc.right - pDpi->ScaleX(2),
                      rc.bottom - pDpi->ScaleY(2));
  const int nSize = pDpi->ScaleX(35);
  // At 100 % and with rc starting at 0, 0 the arrow begins at 26 - 3 = 23 and 7, so its square
  // runs from 23 to 58 and from 7 to 42.
  CRect rcArrow(rcInner.left - 3, rc.top + pDpi->ScaleY(7), 0, 0);
  // Width and height both use the horizontally scaled size, which keeps the arrow square even if
  // the two resolutions differ.
  rcArrow.right = rcArrow.left + nSize;
  rcArrow.bottom = rcArrow.top + nSize;
  // A mirrored DC would turn the arrow round: there the right-pointing part
  // is drawn left to right where the mirrored square lies on the device.
  const BOOL bMirrored = (pDC->GetLayout() & LAYOUT_RTL) != 0;
  // The layout is read before this object is made, since the DC may report another one afterwards.
  // The object must stay alive until the part is rendered into its rectangle.
  CKTPUnmirroredDC unmirrored(pDC, rcArrow);
  if (CKTPMarkupThemePart* pPart = GetNamedPart(bMirrored ? NamedBackstageBackRight : NamedBackstageBackLeft))
    pPart->RenderMarkup(pDC, unmirrored.Rect());
}

BOOL CKTPRibbonMarkupTheme::DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) {
  if (!pDC || !pButton) return FALSE;
  CKTPRibbonBar* pRibbonBar = MarkupRibbonBarOf(pButton->GetParent());
  const CRect rc = pButton->GetRect();
  // A button whose parent is not a ribbon bar is treated like one below the ribbon.
  const BOOL bBelow = !pRibbonBar || pRibbonBar->IsQuickAccessBelowRibbon();
  const BOOL bDown = pButton->GetPressed() || pButton->GetPopuped();
  if (!bBelow) {
    // On the caption the background is a plain fill, and a colour of -1 means no fill, so the
    // caption shows through. A button that is down without being selected still gets the pressed
    // colour.
    if (pButton->GetEnabled() && pButton->GetSelected()) {
      const COLORREF clr = bDown ? m_clrQuickAccessPressedBackground : m_clrQuickAccessHotBackground;
      if (clr != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rc, clr);
    } else if (bDown && m_clrQuickAccessPressedBackground != static_cast<COLORREF>(-1)) {
      pDC->FillSolidRect(rc, m_clrQuickAccessPressedBackground);
    }
  } else if (m_pPaintManager) {
    m_pPaintManager->DrawStateBackground(pDC, rc, pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(),
                                         FALSE, pButton->GetPopuped(), ktpBarTypeNormal, ktpBarTop);
  }
  // On the caption the glyph takes the caption's text colour, and below the ribbon the button text
  // colour. A button outside a ribbon bar also gets the caption's.
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 104, MarkupCentredSquare(rc, KTPDpiHelper()->ScaleX(16)),
                                   bBelow && pRibbonBar ? m_clrButtonText : m_clrActiveCaptionText);
  return TRUE;
}

BOOL CKTPRibbonMarkupTheme::DrawQuickAccessMoreButton(CDC* pDC, CKTPControl* pButton) {
  if (!pDC || !pButton) return FALSE;
  const CRect rc = pButton->GetRect();
  if (m_pPaintManager)
    m_pPaintManager->DrawStateBackground(pDC, rc, pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(),
                                         FALSE, pButton->GetPopuped(), ktpBarTypeNormal, ktpBarTop);
  CRect rcGlyph = MarkupCentredSquare(rc, KTPDpiHelper()->ScaleX(16));
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 83, rcGlyph, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  // The same symbol is drawn twice, the light one first. Taking 2 off each side makes the dark one
  // 12 wide inside the light one's 16 at 100 %, which leaves a light rim.
  rcGlyph.DeflateRect(KTPDpiHelper()->ScaleX(2), KTPDpiHelper()->ScaleY(2));
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 83, rcGlyph, ::GetSysColor(COLOR_BTNTEXT));
  return TRUE;
}

void CKTPRibbonMarkupTheme::DrawGroupsScrollButton(CDC* pDC, CKTPControl* pButton, BOOL bLeft) {
  if (!pDC || !pButton) return;
  const CRect rc = pButton->GetRect();
  DrawPart(pDC, rc, bLeft ? PartScrollButtonLeft : PartScrollButtonRight);
  const BOOL bRtl = (pDC->GetLayout() & LAYOUT_RTL) != 0;
  // A right-to-left DC swaps the two symbols: left to right the left button takes 74, mirrored it
  // takes 75. The comparison is between whole values, so bLeft must be exactly TRUE or FALSE.
  KTPPrimitiveDrawer()->DrawSymbol(pDC, (bLeft != bRtl) ? 74 : 75, MarkupCentredSquare(rc, KTPDpiHelper()->ScaleX(16)),
                                   ::GetSysColor(COLOR_BTNTEXT));
}

void CKTPRibbonMarkupTheme::DrawPopupToolBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rc = CKTPPaintManager::GetBarClientRect(pBar);
  pDC->FillSolidRect(rc, m_clrRibbonFace);
  // The same colour for both edges gives a flat frame, drawn after the fill because it lies inside
  // the same rectangle.
  pDC->Draw3dRect(rc, KTPGetColor(16), KTPGetColor(16));
}

void CKTPRibbonMarkupTheme::FillSystemPopupBar(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  const CRect rcClient = CKTPPaintManager::GetBarClientRect(pBar);
  if (CKTPMarkupThemePart* pPart = GetNamedPart(NamedPopupBarEntry)) pPart->RenderMarkup(pDC, rcClient);
  // Comes after the entry part, which covers the whole client area and would otherwise hide the
  // button.
  DrawSystemButtonThroughMenu(pDC, pBar, rcClient);
  CKTPControls* pControls = pBar->GetControls();
  if (!pControls) return;
  // Only the row of the first control that wraps is filled with the ribbon's face colour; the loop
  // stops there.
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    if (pControl && pControl->GetWrap()) {
      pDC->FillSolidRect(pControl->GetRowRect(), m_clrRibbonFace);
      break;
    }
  }
}

// There is no measuring mode: each call draws the part and then the control over it. The size is
// the owner's, or 0 by 0 without an owner.
CSize CKTPRibbonMarkupTheme::DrawSystemPopupBarButton(CDC* pDC, CKTPControl* pButton) {
  if (!pDC || !pButton) return CSize(0, 0);
  if (CKTPMarkupThemePart* pPart =
          GetNamedPart(pButton->GetSelected() ? NamedPopupBarButtonSelected : NamedPopupBarButtonNormal))
    pPart->RenderMarkup(pDC, pButton->GetRect());
  return m_pPaintManager ? m_pPaintManager->DrawToolBarControl(pDC, pButton, TRUE) : CSize(0, 0);
}

BOOL CKTPRibbonMarkupTheme::DrawControlGroupEntry(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return FALSE;
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  // The joined piece is left out for a selected control, for a split button and for a group that
  // does not join its controls.
  if (!pGroup || !pGroup->m_bControlsGrouping || pControl->GetSelected() ||
      pControl->GetType() == kMarkupRibbonSplitButton)
    return FALSE;
  // By ControlGroupEntryPiece: single, left, right, middle.
  static constexpr int kParts[] = {PartGroupControlEntryLeftRight, PartGroupControlEntryLeft,
                                   PartGroupControlEntryRight, PartGroupControlEntry};
  // In a row of three joined controls the first gets piece 1, the middle one 3 and the last 2; a
  // control standing alone gets 0. The value is used as an index without a test, so it has to stay
  // within 0 to 3.
  DrawPart(pDC, pControl->GetRect(), kParts[GetControlGroupEntryPiece(pControl, pGroup)]);
  // The owner draws the control's usual background over the part.
  return FALSE;
}
