// The Windows 10 and 11 ribbon painters: the flat painter with the system
// accent worked in (accent brushes for the parts, tab borders, groups areas
// in the selected tab's context colour, flat context headers).

#include <algorithm>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupThemeBrushStaticExtension.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

// Each index is what the leaf hands to GetCustomAccentColor, not a colour itself. For example,
// FrameSystemMenuPopupedBackAccentBrush carries 2 and so resolves to the ribbon face, while the
// entries with 0 resolve to the frame's active caption background.
const CKTPRibbonThemeNativeWindows10::AccentLeaf CKTPRibbonThemeNativeWindows10::kAccentLeaves[10] = {
    {L"FrameCaptionActiveBackAccentBrush", 0},     {L"FrameSystemMenuNormalBackAccentBrush", 1},
    {L"FrameSystemMenuSelectedBackAccentBrush", 3}, {L"FrameSystemMenuPopupedBackAccentBrush", 2},
    {L"FrameSystemMenuNormalTextAccentBrush", 4},   {L"FrameSystemMenuSelectedTextAccentBrush", 5},
    {L"FrameSystemMenuPopupedTextAccentBrush", 6},  {L"FrameCaptionBackstageLeftAccentBrush", 0},
    {L"FrameCaptionBackstageRightAccentBrush", 0},  {L"BackstageSysButtonBackTextAccentNormal", 4},
};

namespace {

// All bits set lies outside the RGB range, so this marker for "no colour" can't be confused with
// white, 0x00FFFFFF.
constexpr COLORREF kNativeRibbonNone = static_cast<COLORREF>(-1);

// A tab stands for its context colour only when that colour is one of 1 .. 7
// and the tab is in a header's run.
BOOL NativeRibbonIsContextTab(CKTPRibbonTab* pTab) {
  const int nColor = pTab->GetContextColor();
  return pTab->GetContextHeader() && nColor >= 1 && nColor <= 7;
}

}  // namespace

// While the base constructor runs, virtual calls don't reach this class's overrides, so the accent
// leaves have to be added here once the base part is complete.
CKTPRibbonThemeNativeWindows10::CKTPRibbonThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPRibbonOffice2013Theme(pPaintManager) {
  AddAccentLeaves();
}

void CKTPRibbonThemeNativeWindows10::RepublishThemeColors() {
  // The base call comes first because it puts a new "Theme" node in place; leaves added before it
  // would go to the node being replaced.
  CKTPRibbonOffice2013Theme::RepublishThemeColors();
  AddAccentLeaves();
}

void CKTPRibbonThemeNativeWindows10::AddAccentLeaves() {
  CKTPMarkupStaticExtension* pRoot = m_pMarkupContext ? m_pMarkupContext->GetExtensionRoot() : nullptr;
  CKTPMarkupStaticExtension* pColors = pRoot ? pRoot->FindExtension(L"Theme.Colors") : nullptr;
  // Without a markup context, or when "Theme.Colors" is absent or is a property rather than a node
  // that holds leaves, nothing is added.
  if (!pColors || pColors->IsProperty()) return;
  // Each leaf is given this painter as its colour provider, which is why the destructor has to
  // withdraw it.
  for (const AccentLeaf& leaf : kAccentLeaves)
    pColors->AddExtension(
        new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(leaf.lpszName, leaf.nAccentIndex, this),
        FALSE);
  // The flat looks share one archive of parts, which name the plain caption
  // brushes; here those follow the accent as their accent twins do, so the
  // caption the ribbon draws matches the frame's around it.
  for (LPCWSTR lpszCaptionLeaf : {L"FrameCaptionActiveBackBrush", L"FrameCaptionBackstageLeftBrush",
                                  L"FrameCaptionBackstageRightBrush"})
    pColors->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(lpszCaptionLeaf, 0, this),
                          TRUE);
}

CKTPRibbonThemeNativeWindows10::~CKTPRibbonThemeNativeWindows10() {
  // The look's context may outlive this painter, with the leaves that ask it.
  CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::ForgetProvider(
      static_cast<IKTPPaintManagerCustomAccentColorProvider*>(this));
}

COLORREF CKTPRibbonThemeNativeWindows10::GetCustomAccentColor(int nIndex) {
  switch (nIndex) {
    case 0:
    case 1: {
      // The frame painter is looked up on each call, so the answer is its caption colour at that
      // moment, and -1 when there is no paint manager or frame painter.
      CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
      return pFrame ? static_cast<COLORREF>(pFrame->m_clrActiveCaptionBack) : kNativeRibbonNone;
    }
    case 2:
    case 3:
      return m_clrRibbonFace;
    case 4:
    case 5:
    case 6:
      return KTPGetColor(7);
    default:
      return kNativeRibbonNone;
  }
}

void CKTPRibbonThemeNativeWindows10::RefreshMetrics() {
  // The base goes first so that the border colours and system button colours set below are the
  // ones that remain.
  CKTPRibbonOffice2013Theme::RefreshMetrics();
  if (CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr) {
    const LPCWSTR lpszSection = L"CommandBars.Ribbon";
    pColorSet->clrButtonBorderHot.SetCustomValue(KTPIniColor(lpszSection, L"TabBorderHighlighted", RGB(255, 255, 255)));
    // This colour and the next are the two ends of the gradient DrawRibbonTab paints under an
    // unselected tab.
    pColorSet->clrTabBorder.SetCustomValue(KTPIniColor(lpszSection, L"TabBorderTabContext1", RGB(193, 193, 193)));
    pColorSet->clrTabBorderSelected.SetCustomValue(
        KTPIniColor(lpszSection, L"TabBorderTabContext2", RGB(255, 255, 255)));
    // DrawRibbonTab uses this as the edge of a selected ordinary tab while keyboard tips are
    // showing.
    pColorSet->clrItemBorderHighlighted.SetCustomValue(
        KTPIniColor(lpszSection, L"TabBorderKeyTips", RGB(255, 163, 111)));
  }
  // These two don't depend on the tab colour set, so they are refreshed even when there is none.
  m_clrSystemButtonBackground = KTPGetAccentColor(0);
  m_clrSystemButtonHighlightedBackground = KTPGetAccentColor(3);
}

int CKTPRibbonThemeNativeWindows10::GetGroupsAreaPart(int nContextColor) {
  // 1 blue, 2 yellow, 3 green, 4 red, 5 purple, 6 cyan, 7 orange.
  static constexpr int kParts[8] = {PartGroupRect, 10, 16, 12, 15, 14, 11, 13};
  // The range test guards the table index: 2 gives part 16, while 0, 8 or a negative value gives
  // PartGroupRect.
  return nContextColor >= 1 && nContextColor <= 7 ? kParts[nContextColor] : PartGroupRect;
}

void CKTPRibbonThemeNativeWindows10::FillGroupsArea(CDC* pDC, CKTPRibbonTab* pTab, CRect rcGroups) {
  DrawPart(pDC, rcGroups, GetGroupsAreaPart(pTab ? pTab->GetContextColor() : 0));
}

void CKTPRibbonThemeNativeWindows10::DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar,
                                                        CKTPRibbonTabContextHeaders* pHeaders) {
  DrawContextHeaderBands(pDC, pRibbonBar, pHeaders, TRUE);
}

// Paints one tab in layers: background and border first, delimiter last. A selected tab gets three
// edge lines; an unselected one is drawn as inactive, highlighted or normal, in that order of
// precedence.
void CKTPRibbonThemeNativeWindows10::DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) {
  if (!pDC || !pTab) return;
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pTab->GetTabManager());
  CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr;
  if (!pRibbonBar || !pColorSet) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CRect rc = GetFlatTabRect(pTab);
  const BOOL bContext = NativeRibbonIsContextTab(pTab);
  // Reading this before checking bContext is harmless, since a colour outside 1 .. 7 yields the
  // "none" entry; it is used only for context tabs.
  const COLORREF clrContextBorder = GetContextColors(pTab->GetContextColor()).clrBorder;
  const BOOL bSelected = IsTabDrawnSelected(pTab);
  if (bSelected) {
    // The edge colour goes by priority: the context colour, then the keyboard tip colour, then the
    // plain ribbon border.
    COLORREF clrEdge = m_clrRibbonBorder;
    CKTPCommandBars* pCommandBars = pRibbonBar->GetCommandBars();
    if (bContext)
      clrEdge = clrContextBorder;
    else if (pCommandBars && pCommandBars->GetKeyboardTips().GetSize() > 0)
      clrEdge = pColorSet->clrItemBorderHighlighted;
    // The fill precedes the lines so that it can't cover them. No bottom line is drawn, which
    // leaves the selected tab open towards the groups area.
    pDC->FillSolidRect(rc, m_contextColors[0].clrBack);
    CKTPDrawHelpers::DrawLine(pDC, rc.left, rc.top, rc.left, rc.bottom, clrEdge);
    CKTPDrawHelpers::DrawLine(pDC, rc.right, rc.top, rc.right, rc.bottom, clrEdge);
    CKTPDrawHelpers::DrawLine(pDC, rc.left, rc.top, rc.right, rc.top, clrEdge);
  } else {
    // An unselected tab stops one scaled pixel short, leaving what was painted beneath visible
    // along the bottom. The shortened rectangle is also the one passed to DrawTabDelimiter.
    rc.bottom -= pDpi->ScaleY(1);
    // Tested before the highlight, so a tab under an inactive frame shows no hot state.
    if (!IsFrameShownActive(pRibbonBar)) {
      pDC->FillSolidRect(rc, m_clrTabBackInactiveState);
    } else if (pTab->IsHighlighted()) {
      // The border is made by filling the whole tab and then covering its inside. With a one-pixel
      // scale, a tab of 0,0 to 60,23 gets an inner fill of 1,1 to 59,23, so the border shows at
      // left, top and right but not at the bottom.
      pDC->FillSolidRect(rc, bContext ? clrContextBorder : static_cast<COLORREF>(pColorSet->clrButtonBorderHot));
      CRect rcInner = rc;
      rcInner.DeflateRect(pDpi->ScaleX(1), pDpi->ScaleY(1), pDpi->ScaleX(1), 0);
      pDC->FillSolidRect(rcInner, pColorSet->clrButtonHighlighted);
    } else {
      // Only the outer edges of a run of context tabs keep the gradient.
      CKTPDrawHelpers::GradientFill(pDC, rc, pColorSet->clrTabBorder, pColorSet->clrTabBorderSelected, FALSE);
      CRect rcInner = rc;
      // In a run of three context tabs, the first leaves a gradient strip at its left, the last at
      // its right and the middle one none; a run of one tab keeps both. An ordinary tab has no
      // header here, so the inner fill covers its gradient completely.
      if (CKTPRibbonTabContextHeader* pHeader = bContext ? pTab->GetContextHeader() : nullptr) {
        if (pHeader->m_pFirstTab == pTab) rcInner.left += pDpi->ScaleX(1);
        if (pHeader->m_pLastTab == pTab) rcInner.right -= pDpi->ScaleX(1);
      }
      pDC->FillSolidRect(rcInner, pColorSet->clrButtonNormal);
    }
  }
  // Drawn after the fills, which would otherwise paint over a line inside the tab's rectangle.
  DrawTabDelimiter(pDC, pTab, rc, bSelected);
}
