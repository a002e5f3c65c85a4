// The bitmap ribbon painter: metrics from the style's INI text, and the
// groups, tabs, popups and grouped controls drawn from the style's images.
// The bar, its caption and the buttons around it are in
// KTPRibbonThemeResourceFrame.cpp.

#include "toolkit/themes/resource/KTPRibbonThemeResource.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlAction.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/paint/KTPRibbonTabTheme.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/tabs/colorsets/KTPTabPaintManagerColorSet.h"
#include "toolkit/tabs/paint/KTPTabPaintManager.h"

namespace {

// Paints ribbon parts by looking up a named image in the loaded style, choosing one of its stacked
// cells from the part's flags and stretching that cell over the part's rectangle. RefreshMetrics
// fills the colours, spacing and cell count that the drawing methods read later, so it has to run
// before them and again after a style change. StyleImage is the gate for image lookups: it answers
// null without a style or a usable image, and the callers then skip that piece or fall back.
// ContextImage builds on it by putting a tab's colour word into the image name.
constexpr COLORREF kRibbonResNoColor = static_cast<COLORREF>(-1);
// Magenta: the pixels a keyed image leaves out.
constexpr COLORREF kRibbonResKey = RGB(255, 0, 255);
// Section of the style's INI text that RefreshMetrics reads, except for the flat frame flag, which
// is in "Window".
constexpr LPCWSTR kRibbonSection = L"Ribbon";
// Control type of a split button: it draws its own joined face.
constexpr int kRibbonResSplitButton = 4;

// The context colour of the tab a group stands on; 0 without one.
int RibbonResGroupColor(const CKTPRibbonGroup* pGroup) {
  // A null group and a group without a tab both end as 0, the same answer as an ordinary tab, so
  // callers need no check of their own.
  const CKTPRibbonTab* pTab = pGroup ? pGroup->GetParentTab() : nullptr;
  return pTab ? pTab->GetContextColor() : 0;
}

// One margin for all four sides. The value is passed on without DPI scaling, so it counts image
// pixels.
CRect RibbonResMargins(int n) { return CRect(n, n, n, n); }

}  // namespace

CKTPRibbonThemeResource::CKTPRibbonThemeResource(CKTPPaintManager* pPaintManager)
    : CKTPRibbonPaintManager(pPaintManager) {}

// ---------------------------------------------------------------------------
// Images and states.

BOOL CKTPRibbonThemeResource::IsStyleLoaded() const {
  // Both tests are needed: the store may be absent, or present without a valid style in it. A TRUE
  // answer also means that GetResourceImages() can be dereferenced.
  CKTPResourceImages* pImages = GetResourceImages();
  return pImages && pImages->IsValid();
}

CKTPResourceImage* CKTPRibbonThemeResource::StyleImage(LPCWSTR lpszName) const {
  // Nothing is looked up before a style is loaded, so drawing methods that start with StyleImage
  // need no separate check for it.
  if (!IsStyleLoaded()) return nullptr;
  CKTPResourceImage* pImage = LoadImage(lpszName);
  // An image with no width or height counts as missing. Callers can therefore cut cells from the
  // result after a null test alone.
  return pImage && pImage->GetWidth() > 0 && pImage->GetHeight() > 0 ? pImage : nullptr;
}

CKTPResourceImage* CKTPRibbonThemeResource::ContextImage(LPCWSTR lpszFormat, int nContextColor) const {
  // The name is indexed at once here and in the drawing methods, so GetContextColorName has to
  // answer an empty string, not null, for a colour without a name.
  const LPCWSTR lpszColor = GetContextColorName(nContextColor);
  // An ordinary tab formats no name: "CONTEXTTAB" alone is not a colour.
  if (!lpszColor[0]) return nullptr;
  // lpszFormat is used as a real format string and must hold exactly one %s. With a colour word
  // RED, "CONTEXTTAB%sHEADER" would become "CONTEXTTABREDHEADER".
  CString strName;
  strName.Format(lpszFormat, lpszColor);
  return StyleImage(strName);
}

// Maps the button's flags to a cell, the first matching test winning. With 7 cells, disabled beats
// popped up, which beats the selection value: enabled, closed and nSelected 2 gives 4, while
// nSelected 1 gives 1. With 3 cells there is no disabled face, so bEnabled is ignored and a
// disabled button that is neither open nor selected takes cell 0.
int CKTPRibbonThemeResource::GetFileButtonState(int nCount, BOOL bEnabled, BOOL bPopuped, int nSelected) {
  if (nCount == 7) {
    if (!bEnabled) return 5;
    if (bPopuped) return nSelected ? 3 : 2;
    if (nSelected == 2 || nSelected == 3) return 4;
    return nSelected ? 1 : 0;
  }
  return bPopuped ? 2 : nSelected ? 1 : 0;
}

// The order of the tests decides between flags that are set together. A checked control that is
// not pressed takes 3, or 4 when it is also selected. Checked and pressed falls through to the
// press tests, so nSelected 1 with nPressed 1 gives 2.
int CKTPRibbonThemeResource::GetControlGroupEntryState(BOOL bEnabled, int nSelected, int nPressed, BOOL bPopuped,
                                                       BOOL bChecked) {
  // A disabled control still shows cell 1 when nSelected is 2 or 3; with 0 or 1 it stays at 0.
  if (!bEnabled) return nSelected == 2 || nSelected == 3 ? 1 : 0;
  if (bPopuped) return 3;
  if (bChecked && !nPressed) return nSelected ? 4 : 3;
  if (nPressed == 2 || nPressed == 3 || (nSelected && nPressed)) return 2;
  // The case of both flags set has already returned 2 above, so the sum is 0 or 1 here: a press
  // without selection, or selection without a press, gives 1.
  return (nSelected ? 1 : 0) + (nPressed ? 1 : 0) == 1 ? 1 : 0;
}

// Results run from 1 to 5, or -1 for no face; cell 0 is not used. Focus beats highlight on a
// selected tab, so selected, highlighted and focused gives 5, not 4. A press matters only for a
// tab that is not selected.
int CKTPRibbonThemeResource::GetTabState(BOOL bSelected, BOOL bHighlighted, BOOL bFocused, BOOL bPressed) {
  if (!bSelected && !bHighlighted) return -1;
  if (bSelected && bFocused) return 5;
  if (bSelected && bHighlighted) return 4;
  if (bSelected) return 3;
  if (bPressed) return 2;
  return 1;
}

BOOL CKTPRibbonThemeResource::DrawButtonImage(CDC* pDC, CKTPControl* pButton, LPCWSTR lpszImage, int nState,
                                              int nCount) {
  // A null DC or button leads to the same FALSE as a missing image. The caller learns that nothing
  // was painted and can draw the button another way.
  CKTPResourceImage* pImage = pDC && pButton ? StyleImage(lpszImage) : nullptr;
  if (!pImage) return FALSE;
  const CRect rc = pButton->GetRect();
  // nState must be below nCount, the number of cells stacked in this image. The last argument
  // tells DrawImage whether the button lies on a composited part of its bar.
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, nCount), RibbonResMargins(2), kRibbonResKey,
                    IsCompositedRect(pButton->GetParent(), rc) ? 1 : 0);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Metrics.

void CKTPRibbonThemeResource::RefreshMetrics() {
  // The base runs first so that the values assigned below win over anything it sets in the same
  // fields.
  CKTPRibbonPaintManager::RefreshMetrics();
  // A refresh without a style (or after it went) leaves nothing of the last
  // style's values.
  m_clrRibbonFace = m_clrRibbonInactiveFace = m_clrGroupCaptionText = kRibbonResNoColor;
  m_clrMinimizedFrameEdgeHighLight = m_clrMinimizedFrameEdgeShadow = kRibbonResNoColor;
  m_clrRecentFileListEdgeShadow = m_clrRecentFileListEdgeHighLight = kRibbonResNoColor;
  m_clrFileButtonText = kRibbonResNoColor;
  m_nGroupSpacing = 0;
  m_bFlatFrame = FALSE;
  // Three cells is also the count that applies while no style is loaded.
  m_nFileButtonImageCount = 3;
  if (!IsStyleLoaded()) return;

  CKTPResourceImages* pImages = GetResourceImages();
  CKTPDpi* pDpi = KTPDpiHelper();
  auto color = [pImages](LPCWSTR lpszKey, COLORREF clrDefault) {
    return pImages->GetImageColor(kRibbonSection, lpszKey, clrDefault);
  };
  m_clrRibbonFace = color(L"RibbonFace", kRibbonResNoColor);
  // The face colour is the default here, so it must be read first: a style that names only
  // RibbonFace then looks the same in an inactive window.
  m_clrRibbonInactiveFace = color(L"RibbonInactiveFace", m_clrRibbonFace);
  // The tab texts live in the tab painter's colour set, not in this object. Without a tab painter
  // or a set they are skipped and the remaining metrics still load.
  if (CKTPTabPaintManagerColorSet* pColorSet = m_pTabPaintManager ? m_pTabPaintManager->GetColorSet() : nullptr) {
    const COLORREF clrNormal = color(L"TabNormalText", kRibbonResNoColor);
    pColorSet->clrText.SetStandardValue(clrNormal);
    // Highlighted text falls back to the normal text colour, whereas selected text falls back to
    // the unset value.
    pColorSet->clrTextHighlighted.SetStandardValue(color(L"TabHighlightText", clrNormal));
    pColorSet->clrTextSelected.SetStandardValue(color(L"TabSelectedText", kRibbonResNoColor));
  }
  m_clrGroupCaptionText = color(L"GroupCaptionText", kRibbonResNoColor);
  m_clrMinimizedFrameEdgeHighLight = color(L"MinimizedFrameEdgeHighLight", kRibbonResNoColor);
  m_clrMinimizedFrameEdgeShadow = color(L"MinimizedFrameEdgeShadow", kRibbonResNoColor);
  m_clrRecentFileListEdgeShadow = color(L"RecentFileListEdgeShadow", kRibbonResNoColor);
  m_clrRecentFileListEdgeHighLight = color(L"RecentFileListEdgeHighLight", kRibbonResNoColor);
  // Untrusted text: a spacing outside 0 .. 100 is the default's.
  int nSpacing = pImages->GetImageInt(kRibbonSection, L"GroupSpacing", 2);
  // The limit applies to the unscaled number, before ScaleX. A style that says 150 gets 2, and one
  // that says 0 keeps 0.
  if (nSpacing < 0 || nSpacing > 100) nSpacing = 2;
  m_nGroupSpacing = pDpi->ScaleX(nSpacing);
  m_bFlatFrame = pImages->GetImageInt(L"Window", L"FlatFrame", 0) != 0;
  m_clrFileButtonText = color(L"FileButtonText", kRibbonResNoColor);
  // Untrusted too: the tab row's layout adds and subtracts these margins,
  // so each keeps to the frame's margin range.
  const CRect rcMargin = KTPFrameClampRect(pImages->GetImageRect(kRibbonSection, L"FileButtonMargin", CRect(0, 0, 0, 0)),
                                           kKTPFrameMaxMargin);
  // The left and right margins scale with the horizontal DPI, the top and bottom ones with the
  // vertical. Scaling follows the clamp, so the limit holds in unscaled units.
  m_rcFileButtonMargin.SetRect(pDpi->ScaleX(static_cast<int>(rcMargin.left)), pDpi->ScaleY(static_cast<int>(rcMargin.top)),
                               pDpi->ScaleX(static_cast<int>(rcMargin.right)), pDpi->ScaleY(static_cast<int>(rcMargin.bottom)));
  // Only 3 and 7 cells are meaningful; anything else would cut the strip
  // into cells no state names.
  m_nFileButtonImageCount = pImages->GetImageInt(kRibbonSection, L"FileButtonImageCount", 3) == 7 ? 7 : 3;
}

// Starts from the system caption height and adjusts it. With SM_CYCAPTION at 23 and no scaling, a
// maximized window in the flat Windows 10 case gets 29 and a normal one 23. Outside that case the
// answer is 20 when there is no bar or no quick-access toolbar in the caption, and 23 when the
// toolbar is there.
int CKTPRibbonThemeResource::GetCaptionHeight(CKTPRibbonBar* pRibbonBar) {
  const int nHeight = ::GetSystemMetrics(SM_CYCAPTION);
  CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
  // The flat flag tested here is the frame painter's own, not this class's m_bFlatFrame that comes
  // from the style.
  if (pRibbonBar && KTPSystemVersion()->IsWin10OrGreater() && pFrame && pFrame->m_bFlatFrame && pRibbonBar->IsDwmEnabled()) {
    CWnd* pMain = ::AfxGetMainWnd();
    const BOOL bMaximized = pMain && ::IsWindow(pMain->GetSafeHwnd()) && ::IsZoomed(pMain->GetSafeHwnd());
    return bMaximized ? nHeight + KTPDpiHelper()->ScaleY(6) : nHeight;
  }
  if (!pRibbonBar || !pRibbonBar->m_bShowQuickAccess || pRibbonBar->IsQuickAccessBelowRibbon())
    return nHeight - KTPDpiHelper()->ScaleY(3);
  return nHeight;
}

CSize CKTPRibbonThemeResource::GetGroupOptionButtonSize() {
  CKTPResourceImage* pImage = StyleImage(L"RIBBONOPTIONBUTTON");
  if (!pImage) return CSize(0, 0);
  // The image stacks four states, so one button is a quarter of its height: 15 x 56 gives 15 x 14.
  // No DPI scaling is applied here.
  return CSize(pImage->GetWidth(), pImage->GetHeight() / 4);
}

// ---------------------------------------------------------------------------
// Groups.

void CKTPRibbonThemeResource::DrawGroup(CDC* pDC, CKTPRibbonGroup* pGroup) {
  // A reduced group paints nothing here, not even its caption.
  if (!pDC || !pGroup || !IsStyleLoaded() || pGroup->IsReduced()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = pGroup->GetRect();
  const int nCaption = m_nGroupCaptionHeight;
  const int nColor = RibbonResGroupColor(pGroup);
  const BOOL bContext = GetContextColorName(nColor)[0] != 0;

  CKTPResourceImage* pClient = nullptr;
  CKTPResourceImage* pCaption = nullptr;
  // The colour's own client image spans the whole group, caption included, because pCaption stays
  // null with it. Only when it is missing does the generic pair come in, and the client then stops
  // above the caption. For a group 90 high with a caption of 17, the client covers 0 to 73 and the
  // caption the rest.
  if (bContext) pClient = ContextImage(L"CONTEXTTAB%sGROUPCLIENT", nColor);
  if (!pClient) {
    pClient = StyleImage(bContext ? L"CONTEXTTABGROUPCLIENT" : L"RIBBONGROUPCLIENT");
    pCaption = StyleImage(bContext ? L"CONTEXTTABGROUPCAPTION" : L"RIBBONGROUPCAPTION");
  }
  const int nState = pGroup->IsHighlighted() ? 1 : 0;
  if (pClient) {
    const CRect rcClient = pCaption ? CRect(rc.left, rc.top, rc.right, rc.bottom - nCaption) : rc;
    pClient->DrawImage(pDC, rcClient, pClient->GetSource(nState, 2), RibbonResMargins(5));
  }
  const CRect rcCaption(rc.left, rc.bottom - nCaption, rc.right, rc.bottom);
  if (pCaption) pCaption->DrawImage(pDC, rcCaption, pCaption->GetSource(nState, 2), RibbonResMargins(5));

  if (CKTPResourceImage* pSeparator = StyleImage(L"RIBBONGROUPSEPARATOR")) {
    // The line straddles the group's right edge. With rc.right at 100 and no scaling it covers 99
    // to 102, so 2 pixels fall outside the group and need room there.
    const CRect rcSeparator(rc.right - pDpi->ScaleX(1), rc.top + pDpi->ScaleY(2), rc.right + pDpi->ScaleX(2),
                            rc.bottom - pDpi->ScaleY(5));
    pSeparator->DrawImage(pDC, rcSeparator, pSeparator->GetSource(0, 1));
  }

  CString strCaption = pGroup->GetCaption();
  CKTPPaintManager::StripMnemonics(strCaption);
  CRect rcText = rcCaption;
  rcText.OffsetRect(0, -pDpi->ScaleY(1));
  // Keeps the text clear of the option button by taking off a caption height plus one unit, which
  // treats the button as about as wide as the caption is high.
  if (pGroup->IsOptionButtonVisible()) rcText.right -= nCaption + pDpi->ScaleX(1);
  rcText.DeflateRect(pDpi->ScaleX(2), 0);
  // Leaves before the DC is touched, so there is nothing to restore on this path.
  if (rcText.IsRectEmpty() || strCaption.IsEmpty()) return;
  CFont* pOldFont = pDC->SelectObject(&m_fontGroupCaption);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF clrOld = pDC->SetTextColor(m_clrGroupCaptionText);
  // DT_NOPREFIX makes DrawText show any ampersand left in the text as it is, and a caption too
  // long for the group ends in an ellipsis.
  pDC->DrawText(strCaption, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  pDC->SetTextColor(clrOld);
  pDC->SetBkMode(nOldMode);
  pDC->SelectObject(pOldFont);
}

void CKTPRibbonThemeResource::FillGroupsArea(CDC* pDC, CKTPRibbonTab* pTab, CRect rcGroups) {
  if (!pDC || !IsStyleLoaded()) return;
  const int nColor = pTab ? pTab->GetContextColor() : 0;
  CKTPResourceImage* pImage = nullptr;
  CRect rcMargins = RibbonResMargins(8);
  if (GetContextColorName(nColor)[0]) {
    pImage = ContextImage(L"CONTEXTTAB%sCLIENT", nColor);
    // A strip of 4 columns or fewer has no room for side margins of 8, so it keeps one column on
    // each side and stretches the rest.
    if (pImage && pImage->GetWidth() <= 4) rcMargins.SetRect(1, 8, 1, 8);
  } else {
    pImage = StyleImage(L"RIBBONGROUPS");
  }
  // A context tab without its own image is left unpainted; it does not fall back to RIBBONGROUPS.
  if (pImage) pImage->DrawImage(pDC, rcGroups, pImage->GetSource(0, 1), rcMargins);
}

void CKTPRibbonThemeResource::FillGroupPopupToolBar(CDC* pDC, CKTPRibbonGroup* pGroup, CKTPCommandBar* /*pBar*/) {
  if (!pDC || !pGroup || !IsStyleLoaded()) return;
  pDC->SetBkMode(TRANSPARENT);
  CRect rc = pGroup->GetRect();
  // The solid colour goes down first, so the group has a background even when neither of the
  // images tried below exists.
  pDC->FillSolidRect(rc, m_clrRibbonFace);
  const int nColor = RibbonResGroupColor(pGroup);
  const BOOL bContext = GetContextColorName(nColor)[0] != 0;
  CKTPResourceImage* pImage = bContext ? ContextImage(L"CONTEXTTAB%sGROUPPOPUPBACKGROUND", nColor)
                                       : StyleImage(L"RIBBONGROUPPOPUPBACKGROUND");
  if (!pImage) {
    pImage = bContext ? ContextImage(L"CONTEXTTAB%sCLIENT", nColor) : StyleImage(L"RIBBONGROUPS");
    rc.InflateRect(KTPDpiHelper()->ScaleX(3), KTPDpiHelper()->ScaleY(3));
  }
  if (!pImage) return;
  // Narrow images get smaller side margins: with 6 columns, 2 stay fixed on each side and 2 are
  // left to stretch.
  const CRect rcMargins = pImage->GetWidth() > 7 ? RibbonResMargins(8) : CRect(2, 8, 2, 8);
  pImage->DrawImage(pDC, rc, pImage->GetSource(0, 1), rcMargins);
}

// The size returned is the same whether or not anything is drawn and does not depend on the image,
// so a layout pass may call it with bDraw FALSE and a null DC.
CSize CKTPRibbonThemeResource::DrawGroupOptionButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) {
  CKTPDpi* pDpi = KTPDpiHelper();
  if (bDraw && pDC && pButton) {
    if (CKTPResourceImage* pImage = StyleImage(L"RIBBONOPTIONBUTTON")) {
      const int nState = pButton->GetPressed() ? 2 : pButton->GetSelected() ? 1 : 0;
      const CRect rcSrc = pImage->GetSource(nState, 4);
      const CSize sz = pDpi->ScaleSize(rcSrc.Size());
      const CPoint ptCenter = pButton->GetRect().CenterPoint();
      // The button hangs from its bottom edge, so an odd height puts the extra row on top. With
      // the centre at y 20, a height of 14 covers 13 to 27 and a height of 15 covers 12 to 27.
      const int nLeft = ptCenter.x - sz.cx / 2, nBottom = ptCenter.y + sz.cy / 2;
      pImage->DrawImage(pDC, CRect(nLeft, nBottom - sz.cy, nLeft + sz.cx, nBottom), rcSrc, CRect(0, 0, 0, 0),
                        kRibbonResKey);
    }
  }
  return CSize(pDpi->ScaleX(15), pDpi->ScaleY(14));
}

CSize CKTPRibbonThemeResource::DrawGroupPopupButton(CDC* pDC, CKTPControl* pButton, BOOL bDraw) {
  // Measuring needs the DC and a loaded style as well, because the caption is measured with the
  // button's font selected. Without them the answer is 0 x 0.
  if (!pDC || !pButton || !IsStyleLoaded()) return CSize(0, 0);
  const int nState = pButton->GetPopuped() ? 2 : pButton->GetSelected() ? 1 : 0;
  CKTPRibbonGroup* pGroup = pButton->IsQuickAccess() ? nullptr : pButton->GetRibbonGroup();
  if (!pGroup) {
    // A copy on the quick-access toolbar: a small button of its own.
    if (bDraw) DrawButtonImage(pDC, pButton, L"RIBBONGROUPQUICKACCESS", nState, 3);
    return m_pPaintManager ? m_pPaintManager->DrawToolBarControl(pDC, pButton, bDraw) : CSize(0, 0);
  }

  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rc = pButton->GetRect();
  if (bDraw) {
    const int nColor = RibbonResGroupColor(pGroup);
    CKTPResourceImage* pImage = GetContextColorName(nColor)[0] ? ContextImage(L"CONTEXTTAB%sGROUPBUTTON", nColor)
                                                                : StyleImage(L"RIBBONGROUPBUTTON");
    if (pImage) pImage->DrawImage(pDC, rc, pImage->GetSource(nState, 3), RibbonResMargins(5));
  }
  // A collapsed group's button is as tall as three rows of controls.
  const int nHeight = 3 * GetControlHeight();
  const int nTextHeight = m_pPaintManager ? m_pPaintManager->GetTextHeight() : 0;
  // The width has a floor that also grows with the font. Without scaling, a text height of 15
  // gives 27 and the floor stays 42, while a text height of 30 gives 57.
  const int nMinWidth = std::max(pDpi->ScaleX(42), 2 * nTextHeight - pDpi->ScaleX(3));

  CFont* pFont = m_pPaintManager ? m_pPaintManager->GetControlFont(pButton) : nullptr;
  // Selected before the caption is measured or drawn, so that both passes use the same font. It is
  // put back just before the return.
  CFont* pOldFont = pFont ? pDC->SelectObject(pFont) : nullptr;

  if (bDraw && m_pPaintManager) {
    // The group's icon at the bar's large size, which follows the DPI.
    CKTPCommandBar* pBar = pButton->GetParent();
    const int nLarge = pBar ? static_cast<int>(pBar->GetLargeIconSize(FALSE).cx) : pDpi->ScaleX(32);
    // A large icon size of 0 or less from the bar is replaced by 32, so no empty icon is asked
    // for.
    CKTPImageManagerIcon* pIcon = pButton->GetImage(nLarge > 0 ? nLarge : 32);
    if (pIcon) {
      CSize szIcon = m_pPaintManager->m_bAutoResizeIcons ? m_pPaintManager->GetAutoIconSize(TRUE)
                                                           : pIcon->GetExtent();
      szIcon = m_pPaintManager->AdjustIconSize(pIcon, szIcon.cx, szIcon.cy, pButton, szIcon.cx, szIcon.cy);
      CPoint pt((rc.left + rc.right - szIcon.cx) / 2, rc.top + pDpi->ScaleY(4));
      if (szIcon.cx < pDpi->ScaleX(20)) {
        // A small icon stands on a plate, so that the button still reads as
        // a large one.
        CKTPResourceImage* pPlate = StyleImage(L"RIBBONGROUPBUTTONICON");
        // Without a plate image the size still comes out as a square of the icon's height. It is
        // needed below to place the icon even though no plate is painted.
        CSize szPlate = pPlate ? pDpi->ScaleSize(pPlate->GetExtent()) : CSize(szIcon.cy, szIcon.cy);
        // The plate grows to leave 5 units on each side of the icon: a 16 pixel icon needs at
        // least 26 without scaling.
        szPlate.cx = std::max(szPlate.cx, static_cast<LONG>(szIcon.cx + 2 * pDpi->ScaleX(5)));
        szPlate.cy = std::max(szPlate.cy, static_cast<LONG>(szIcon.cy + 2 * pDpi->ScaleY(5)));
        const CRect rcPlate(CPoint((rc.left + rc.right - szPlate.cx) / 2, rc.top + pDpi->ScaleY(2)), szPlate);
        if (pPlate) pPlate->DrawImage(pDC, rcPlate, pPlate->GetSource(0, 1));
        // Replaces the position worked out above, so the icon is centred on the plate in both
        // directions.
        pt = CPoint((rcPlate.left + rcPlate.right - szIcon.cx) / 2, (rcPlate.top + rcPlate.bottom - szIcon.cy) / 2);
      }
      m_pPaintManager->DrawControlImage(pDC, pt, szIcon, pIcon, pButton->GetSelected(), pButton->GetPressed(),
                                        pButton->GetEnabled(), FALSE, pButton->GetPopuped(), FALSE);
    }
  }

  CSize szResult(nMinWidth, nHeight);
  if (m_pPaintManager) {
    // The top of 0 is only a placeholder that the next line overwrites. The caption is placed from
    // the bottom up, above a strip of the group caption's height plus 2: with rc.bottom 90 and a
    // caption height of 17 it ends at 71.
    CRect rcCaption(rc.left, 0, rc.right, rc.bottom - m_nGroupCaptionHeight - pDpi->ScaleY(2));
    rcCaption.top = rcCaption.bottom - m_pPaintManager->GetSplitDropDownHeight();
    if (bDraw) {
      pDC->SetTextColor(m_pPaintManager->GetControlTextColor(pButton));
      m_pPaintManager->DrawTwoLineCaption(pDC, pButton, rcCaption, TRUE, FALSE, TRUE);
    } else {
      const CSize szCaption = m_pPaintManager->DrawTwoLineCaption(pDC, pButton, rcCaption, FALSE, FALSE, TRUE);
      // The caption's width enters the result only when measuring. A drawing call returns the
      // minimum width, so layout must use bDraw FALSE.
      szResult.cx = std::max(nMinWidth, static_cast<int>(szCaption.cx) + pDpi->ScaleX(5));
    }
  }
  if (pOldFont) pDC->SelectObject(pOldFont);
  return szResult;
}

// ---------------------------------------------------------------------------
// Tabs.

void CKTPRibbonThemeResource::DrawRibbonTab(CDC* pDC, CKTPRibbonTab* pTab) {
  // Works in two steps: the tab's flags are first corrected for a minimized ribbon or an open
  // backstage, then the face and the parting lines are chosen. The faces below rely on the
  // corrected flags, not on the tab's own.
  if (!pDC || !pTab || !IsStyleLoaded() || !m_pTabPaintManager) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  CKTPTabManager* pManager = pTab->GetTabManager();
  CKTPRibbonControlTab* pControlTab = CKTPRibbonTabTheme::GetRibbonControlTab(pManager);
  CKTPRibbonBar* pRibbonBar = CKTPRibbonTabTheme::GetRibbonBar(pManager);

  CRect rc = pTab->GetRect();
  CKTPTabPaintManager::InflateRectByPosition(rc, 0, 1, -1, -1, m_pTabPaintManager->GetPosition());

  BOOL bSelected = pTab->IsSelected();
  BOOL bHighlighted = pTab->IsHighlighted();
  BOOL bFocused = bSelected && pManager && pManager->HasFocus();
  const BOOL bBackstage = pRibbonBar && pRibbonBar->IsBackstageVisible();
  if (pRibbonBar && pRibbonBar->IsRibbonMinimized()) {
    // In a minimized ribbon with its popup open, the selected tab keeps its selected face unless
    // the backstage is showing. Highlight and focus are dropped, so just that face is drawn.
    if (pControlTab && pControlTab->GetPopuped()) {
      bSelected = bSelected && !bBackstage;
      bHighlighted = bFocused = FALSE;
    } else {
      const BOOL bRowFocused = pControlTab && pControlTab->GetSelected() && bFocused;
      // With no popup open nothing looks selected, but a selected tab in the focused row is shown
      // as highlighted so that the keyboard position stays visible. This has to be read before the
      // next line clears both flags.
      bHighlighted = bHighlighted || (bSelected && bRowFocused);
      bSelected = bFocused = FALSE;
    }
  } else if (bBackstage) {
    // Behind the backstage the selected tab loses its face, while a tab under the mouse keeps its
    // highlight.
    bSelected = bFocused = FALSE;
  }

  const int nColor = pTab->GetContextColor();
  CKTPResourceImage* pContext = ContextImage(L"CONTEXTTAB%s", nColor);
  if (bSelected || bHighlighted) {
    CKTPResourceImage* pImage = nullptr;
    int nState = 0, nCount = 6;
    // The image's height tells which layout it has: below 70 it is cut into 3 cells, otherwise
    // into 5. In the short layout cell 0 is highlighted, 1 selected and 2 selected with focus.
    if (pContext && pContext->GetHeight() < 70) {
      pImage = pContext;
      nCount = 3;
      nState = bSelected && bFocused ? 2 : bSelected ? 1 : 0;
    } else if (pContext && (!bSelected || !(bFocused || bHighlighted))) {
      pImage = pContext;
      nCount = 5;
      // The tall layout uses cell 3 for a selected tab and cell 1 for a highlighted one.
      nState = bSelected ? 3 : 1;
    } else if (pContext) {
      // A selected context tab under the keyboard or the mouse: the
      // ordinary tab's focused face stands in.
      pImage = StyleImage(L"RIBBONTAB");
      nState = 5;
    } else {
      pImage = StyleImage(L"RIBBONTAB");
      nState = GetTabState(bSelected, bHighlighted, bFocused, pTab->IsPressed());
    }
    if (pImage && nState >= 0)
      pImage->DrawImage(pDC, rc, pImage->GetSource(nState, nCount), RibbonResMargins(5), kRibbonResKey);
  }

  // Compressed tabs are parted by a line.
  if (pTab->GetButtonLength() < pTab->GetContentLength()) {
    if (CKTPResourceImage* pSeparator = StyleImage(L"RIBBONTABSEPARATOR")) {
      const int cx = pDpi->ScaleX(pSeparator->GetWidth());
      // Drawn to the right of the tab's rectangle, so it lands in the space after the tab.
      pSeparator->DrawImage(pDC, CRect(rc.right, rc.top, rc.right + cx, rc.bottom - pDpi->ScaleY(1)),
                            pSeparator->GetSource(0, 1));
    }
  }
  CKTPRibbonTabContextHeader* pHeader = GetContextColorName(nColor)[0] ? pTab->GetContextHeader() : nullptr;
  if (pHeader) {
    if (CKTPResourceImage* pSeparator = StyleImage(L"CONTEXTTABSEPARATOR")) {
      const int cx = pDpi->ScaleX(1), nBottom = rc.bottom - pDpi->ScaleY(1);
      // The two tests are independent: a header that covers a single tab gets a line on both of
      // its sides.
      if (pHeader->m_pFirstTab == pTab)
        pSeparator->DrawImage(pDC, CRect(rc.left, rc.top, rc.left + cx, nBottom), pSeparator->GetSource(0, 1));
      if (pHeader->m_pLastTab == pTab)
        pSeparator->DrawImage(pDC, CRect(rc.right, rc.top, rc.right + cx, nBottom), pSeparator->GetSource(0, 1));
    }
  }
}

void CKTPRibbonThemeResource::FillContextTabsBackground(CDC* pDC, CKTPRibbonBar* pRibbonBar, CRect rcTabs) {
  if (!pDC || !pRibbonBar || !IsStyleLoaded()) return;
  CKTPRibbonTabContextHeaders& headers = pRibbonBar->GetContextHeaders();
  for (int i = 0; i < headers.GetCount(); ++i) {
    CKTPRibbonTabContextHeader* pHeader = headers.GetAt(i);
    // A header without both end tabs has no extent and is skipped. The loop goes on to the next
    // header, also when only the image is missing.
    if (!pHeader || !pHeader->m_pFirstTab || !pHeader->m_pLastTab) continue;
    CKTPResourceImage* pImage = ContextImage(L"CONTEXTTAB%sBACKGROUND", pHeader->m_nColor);
    if (!pImage) continue;
    // One background runs behind all tabs of the header, from the left of the first to the right
    // of the last. It begins at the top of the tab row, not at the top of the tabs.
    const CRect rc(pHeader->m_pFirstTab->GetRect().left, rcTabs.top, pHeader->m_pLastTab->GetRect().right,
                   pHeader->m_pLastTab->GetRect().bottom);
    pImage->DrawImage(pDC, rc, pImage->GetSource(0, 1), RibbonResMargins(2));
  }
}

// ---------------------------------------------------------------------------
// Grouped controls.

BOOL CKTPRibbonThemeResource::DrawControlGroupEntry(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl || !IsStyleLoaded()) return FALSE;
  CKTPRibbonGroup* pGroup = pControl->GetRibbonGroup();
  // FALSE means that nothing was painted, which leaves the control's face to the caller. It
  // applies when the group does not join its controls and for split buttons.
  if (!pGroup || !pGroup->m_bControlsGrouping || pControl->GetType() == kRibbonResSplitButton) return FALSE;

  // By ControlGroupEntryPiece: single, left, right, middle.
  static constexpr LPCWSTR kImages[] = {L"TOOLBARBUTTONSSPECIALSINGLE", L"TOOLBARBUTTONSSPECIALLEFT",
                                        L"TOOLBARBUTTONSSPECIALRIGHT", L"TOOLBARBUTTONSSPECIALCENTER"};
  // The piece is used as an index without a check, so the array must keep the order of the piece
  // values and they must stay within 0 to 3.
  CKTPResourceImage* pImage = StyleImage(kImages[GetControlGroupEntryPiece(pControl, pGroup)]);
  if (!pImage) return FALSE;
  const int nState = GetControlGroupEntryState(pControl->GetEnabled(), pControl->GetSelected(),
                                               pControl->GetPressed(), pControl->GetPopuped(),
                                               pControl->GetChecked() != 0);
  pImage->DrawImage(pDC, pControl->GetRect(), pImage->GetSource(nState, 5), RibbonResMargins(2), kRibbonResKey);
  return TRUE;
}
