// The bitmap ribbon painter's bar and caption: the bar's bands, the context
// headers, the caption the ribbon takes over (or draws itself), the
// quick-access strip and buttons, the system button (round in the caption
// or as a file tab) with its menu, the groups' scroll buttons and the
// popups' frames.

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"
#include "toolkit/themes/resource/KTPRibbonThemeResource.h"

namespace {

// Paints the ribbon's bar, caption, quick-access strip, system button, scroll buttons and popup
// frames from the style's images, using colours and flags that RefreshMetrics has stored. The two
// caption methods paint the background first and then call DrawQuickAccessArea and
// DrawContextHeaders over it. FillRibbonBar and DrawRibbonFrameCaption share one image on a
// composited flat frame, each drawing its own rows, so their arithmetic has to agree.
// DrawSystemButton chooses between the round caption button and the file tab from the state of the
// bar and the button's style.
constexpr COLORREF kRibbonFrameNoColor = static_cast<COLORREF>(-1);
// In this file it is passed for the caption's left piece, the file tab and the face of the scroll
// buttons; the other images here are drawn without a key.
constexpr COLORREF kRibbonFrameKey = RGB(255, 0, 255);
// A control's button style: 0 automatic, 2 icon only.
constexpr int kRibbonFrameStyleIcon = 2;

// The class is checked before the cast, so a button on any other bar gives null, as does a null
// bar. Callers have to handle that.
CKTPRibbonBar* RibbonFrameBarOf(CKTPCommandBar* pBar) {
  return pBar && pBar->IsKindOf(RUNTIME_CLASS(CKTPRibbonBar)) ? static_cast<CKTPRibbonBar*>(pBar) : nullptr;
}

// An unset colour leaves the area as it is. Without this test the value -1 would reach
// FillSolidRect as if it were a colour.
void RibbonFrameFill(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (clr != kRibbonFrameNoColor && !rc.IsRectEmpty()) pDC->FillSolidRect(rc, clr);
}

// The image's natural size: its cell at the current DPI.
CSize RibbonFrameNaturalSize(const CRect& rcSrc) { return KTPDpiHelper()->ScaleSize(rcSrc.Size()); }

// A size larger than the rectangle is not cut down and extends past it on both sides. A size of 52
// in a width of 0 to 54 gives 1 to 53.
CRect RibbonFrameCentred(const CRect& rc, CSize sz) {
  const int x = (rc.left + rc.right - sz.cx) / 2, y = (rc.top + rc.bottom - sz.cy) / 2;
  return CRect(x, y, x + sz.cx, y + sz.cy);
}

}  // namespace

// ---------------------------------------------------------------------------
// The bar.

void CKTPRibbonThemeResource::FillRibbonBar(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  // Lays down the face colour first and then paints over it, so the order of the steps matters:
  // the flat frame replaces the tab row's band, and the toolbar frame or the minimized edge comes
  // last.
  if (!pDC || !pRibbonBar || !IsStyleLoaded()) return;
  const CRect rc = CKTPPaintManager::GetBarClientRect(pRibbonBar);
  const CRect rcTabs = pRibbonBar->m_rcTabControl;
  const CRect rcBand(rc.left, rcTabs.top, rc.right, rcTabs.bottom);
  RibbonFrameFill(pDC, rcBand, m_clrRibbonFace);
  RibbonFrameFill(pDC, CRect(rc.left, rcTabs.bottom, rc.right, rc.bottom), m_clrRibbonFace);

  if (m_bFlatFrame) {
    if (pRibbonBar->IsDwmEnabled()) {
      // Colour 0 drawn by GDI leaves the alpha at 0, which lets the composited frame show through.
      // The image is then drawn on top of that.
      pDC->FillSolidRect(rcBand, 0);
      if (CKTPResourceImage* pImage = StyleImage(L"RIBBONTABBACKGROUNDDWM")) {
        // The image's bottom rows: its upper part lies in the caption.
        const int cy = std::min(rcBand.Height(), pImage->GetHeight());
        // Takes the lowest cy rows of the image. With a band 24 high and an image 54 high, rows 30
        // to 54 go here, and DrawRibbonFrameCaption puts rows 0 to 30 directly above them.
        if (cy > 0)
          pImage->DrawImage(pDC, CRect(rcBand.left, rcBand.bottom - cy, rcBand.right, rcBand.bottom),
                            CRect(0, pImage->GetHeight() - cy, pImage->GetWidth(), pImage->GetHeight()),
                            CRect(10, 0, 10, 0));
      }
    } else if (pRibbonBar->HasFrameHook() && !pRibbonBar->IsFrameActive()) {
      // The inactive colour needs a flat frame without composition and a frame hook; in the other
      // cases the band keeps the normal face colour.
      RibbonFrameFill(pDC, rcBand, m_clrRibbonInactiveFace);
    }
  }

  if (pRibbonBar->IsQuickAccessBelowRibbon()) {
    if (CKTPResourceImage* pImage = StyleImage(L"RIBBONQUICKACCESSFRAME"))
      pImage->DrawImage(pDC, pRibbonBar->m_rcQuickAccess, pImage->GetSource(0, 1), CRect(3, 3, 3, 3));
  } else if (!pRibbonBar->IsGroupsVisible()) {
    CKTPDpi* pDpi = KTPDpiHelper();
    // The shadow lies 2 units above the bottom and the highlight 1 unit above it. Each is tested
    // on its own, so a style may set just one.
    if (m_clrMinimizedFrameEdgeShadow != kRibbonFrameNoColor)
      CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(2), rc.right,
                                       m_clrMinimizedFrameEdgeShadow);
    if (m_clrMinimizedFrameEdgeHighLight != kRibbonFrameNoColor)
      CKTPPaintManager::HorizontalLine(pDC, rc.left, rc.bottom - pDpi->ScaleY(1), rc.right,
                                       m_clrMinimizedFrameEdgeHighLight);
  }
}

void CKTPRibbonThemeResource::DrawContextHeaders(CDC* pDC, CKTPRibbonBar* pRibbonBar,
                                                 CKTPRibbonTabContextHeaders* pHeaders) {
  if (!IsStyleLoaded()) return;
  // Headers are drawn in order up to the first without its image: a run of
  // coloured headers never has a gap in it.
  DrawContextHeaderCaptions(pDC, pRibbonBar, pHeaders, [this, pDC](const CKTPRibbonTabContextHeader& header) {
    // The callback paints only the header's face and reports whether there was an image for it;
    // that result is what decides if the run continues.
    CKTPResourceImage* pImage = ContextImage(L"CONTEXTTAB%sHEADER", header.m_nColor);
    if (pImage) pImage->DrawImage(pDC, header.m_rcHeader, pImage->GetSource(0, 1), CRect(2, 4, 2, 2));
    return pImage != nullptr;
  });
}

// ---------------------------------------------------------------------------
// The caption.

void CKTPRibbonThemeResource::DrawRibbonFrameCaption(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  // Paints from back to front: background, quick-access strip, frame icon, context headers and
  // then the title. A later step may cover an earlier one, so the order must stay.
  if (!pDC || !pRibbonBar || !IsStyleLoaded()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcCaption = pRibbonBar->m_rcCaption;
  const BOOL bDwm = pRibbonBar->IsDwmEnabled();
  const int nState = bActive ? 0 : 1;

  if (bDwm) {
    pDC->FillSolidRect(rcCaption, 0);
    CKTPResourceImage* pImage = m_bFlatFrame ? StyleImage(L"RIBBONTABBACKGROUNDDWM") : nullptr;
    // The rows left over once the tab row has taken its share. An image no taller than the tab row
    // gives 0 or less, and the caption then stays plain.
    const int cyUpper = pImage ? pImage->GetHeight() - pRibbonBar->m_rcTabControl.Height() : 0;
    if (pImage && cyUpper > 0) {
      const CRect rcClient = CKTPPaintManager::GetBarClientRect(pRibbonBar);
      const int nBottom = pRibbonBar->m_rcTabControl.top;
      // The strip ends exactly at the top of the tab row, where FillRibbonBar continues with the
      // image's lower rows. A change to one split needs the same change in the other.
      pImage->DrawImage(pDC, CRect(rcClient.left, nBottom - cyUpper, rcClient.right, nBottom),
                        CRect(0, 0, pImage->GetWidth(), cyUpper), CRect(10, 0, 10, 0));
    }
  } else if (CKTPResourceImage* pLeft = StyleImage(L"FRAMETOPLEFT")) {
    const CRect rcMargins(0, 5, 0, 3);
    const CRect rcLeftSrc = pLeft->GetSource(nState, 2);
    // Only the width follows the DPI; the height is stretched to the caption's.
    const int cxLeft = pDpi->ScaleX(rcLeftSrc.Width());
    pLeft->DrawImage(pDC, CRect(rcCaption.left, rcCaption.top, rcCaption.left + cxLeft, rcCaption.bottom), rcLeftSrc,
                     rcMargins, kRibbonFrameKey);
    // Stays 0 without a right piece, so the centre then runs to the caption's right edge.
    int cxRight = 0;
    if (CKTPResourceImage* pRight = StyleImage(L"FRAMETOPRIGHT")) {
      const CRect rcRightSrc = pRight->GetSource(nState, 2);
      cxRight = pDpi->ScaleX(rcRightSrc.Width());
      pRight->DrawImage(pDC, CRect(rcCaption.right - cxRight, rcCaption.top, rcCaption.right, rcCaption.bottom),
                        rcRightSrc, rcMargins);
    }
    if (CKTPResourceImage* pCenter = StyleImage(L"FRAMETOPCENTER")) {
      const CRect rcCenter(rcCaption.left + cxLeft, rcCaption.top, rcCaption.right - cxRight, rcCaption.bottom);
      // On a caption narrower than its two ends the centre's right would lie left of its left.
      // That counts as empty and is skipped.
      if (!rcCenter.IsRectEmpty()) pCenter->DrawImage(pDC, rcCenter, pCenter->GetSource(nState, 2), rcMargins);
    }
  }

  DrawQuickAccessArea(pDC, pRibbonBar);

  CKTPControl* pSystemButton = pRibbonBar->GetSystemButton();
  CKTPCommandBarsFrameHook* pFrameHook = pRibbonBar->GetFrameHook();
  CWnd* pSite = pRibbonBar->GetSite();
  // The small window icon takes the place of a round system button, so it is drawn when there is
  // no such button or its style is not 0. DrawQuickAccessArea tests the opposite and paints its
  // strip only beside the round button.
  if ((!pSystemButton || pSystemButton->GetStyle() != 0) && pFrameHook) {
    const int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
    const int nLeft = rcCaption.left + pFrameHook->GetFrameBorder().top + pDpi->ScaleX(1);
    // Centres the icon between 0 and the caption's bottom, then moves it down by half the frame's
    // top border. With a bottom of 30, an icon of 16, a border of 8 and no scaling, this is 7 + 4
    // - 1 = 10.
    const int nTop = (rcCaption.bottom - cyIcon) / 2 + pRibbonBar->GetFrameTopBorder() / 2 - pDpi->ScaleY(1);
    if (HICON hIcon = pSite ? CKTPFramePaintManager::GetSmallFrameIcon(pSite) : nullptr)
      DrawFrameIcon(pDC, pRibbonBar, nLeft, nTop, nLeft + cxIcon, nTop + cyIcon, hIcon);
    // The separator parts the icon from the quick-access toolbar, so it is left out when that
    // toolbar is hidden.
    CKTPResourceImage* pSeparator = pRibbonBar->m_bShowQuickAccess ? StyleImage(L"SYSTEMICONSEPARATOR") : nullptr;
    if (pSeparator) {
      const CSize sz = RibbonFrameNaturalSize(pSeparator->GetSource(0, 1));
      const int x = nLeft + cyIcon + pDpi->ScaleX(6), y = nTop + (cyIcon - sz.cy) / 2;
      pSeparator->DrawImage(pDC, CRect(x, y, x + sz.cx, y + sz.cy), pSeparator->GetSource(0, 1));
    }
  }

  if (pRibbonBar->GetContextHeaders().GetCount() > 0)
    DrawContextHeaders(pDC, pRibbonBar, &pRibbonBar->GetContextHeaders());

  // The title.
  CKTPFramePaintManager* pFrame = m_pPaintManager ? m_pPaintManager->GetFramePaintManager() : nullptr;
  // Only the title needs a live window and a frame painter. Everything above has already been
  // painted when one of them is missing.
  if (!pSite || !::IsWindow(pSite->GetSafeHwnd()) || !pFrame) return;
  CString strTitle;
  pSite->GetWindowText(strTitle);
  CRect rcText = pRibbonBar->m_rcCaptionText;
  // The font has to be selected before the text is measured, or the centring below would use
  // another font's width.
  CFont* pOldFont = pDC->SelectObject(pFrame->GetCaptionFont());
  const int cxText = pDC->GetTextExtent(strTitle).cx;
  // A title that fits is centred: 100 wide in a space of 300, it starts 100 further right. A
  // longer one starts at the left edge of the space.
  if (cxText < rcText.Width()) rcText.left += (rcText.Width() - cxText) / 2;
  // In a maximized window the text moves down by half the top border, the same shift that the icon
  // above gets.
  if (pSite->GetStyle() & WS_MAXIMIZE) rcText.top += pRibbonBar->GetFrameTopBorder() / 2;
  if (bDwm)
    DrawDwmCaptionText(pDC, rcText, strTitle, pSite, bActive);
  else
    pFrame->DrawCaptionText(pDC, rcText, pSite, bActive, pRibbonBar);
  pDC->SelectObject(pOldFont);
}

// The short form of the caption: only the centre piece is used for the background, and no icon or
// title is drawn. TRUE is returned even when the image is missing, because the strip and the
// headers are still handled here.
BOOL CKTPRibbonThemeResource::DrawRibbonCaptionBar(CDC* pDC, CKTPRibbonBar* pRibbonBar, BOOL bActive) {
  if (!pDC || !pRibbonBar || !IsStyleLoaded()) return FALSE;
  if (CKTPResourceImage* pImage = StyleImage(L"FRAMETOPCENTER")) {
    CRect rc = pRibbonBar->m_rcCaption;
    // Starts the image one pixel above the caption while its bottom stays in place.
    rc.top -= 1;
    pImage->DrawImage(pDC, rc, pImage->GetSource(bActive ? 0 : 1, 2), CRect(0, 5, 0, 3));
  }
  DrawQuickAccessArea(pDC, pRibbonBar);
  if (pRibbonBar->GetContextHeaders().GetCount() > 0)
    DrawContextHeaders(pDC, pRibbonBar, &pRibbonBar->GetContextHeaders());
  return TRUE;
}


// ---------------------------------------------------------------------------
// Quick access.

void CKTPRibbonThemeResource::DrawQuickAccessArea(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  if (!pDC || !pRibbonBar || !IsStyleLoaded()) return;
  if (pRibbonBar->IsQuickAccessBelowRibbon() || !pRibbonBar->m_bShowQuickAccess) return;
  CKTPRibbonQuickAccessControls* pQuickAccess = pRibbonBar->GetQuickAccessControls();
  // A toolbar whose controls are all hidden would otherwise leave an empty strip in the caption.
  if (!pQuickAccess || pQuickAccess->GetVisibleCount() == 0) return;
  // The strip belongs beside a round system button only.
  CKTPControl* pSystemButton = pRibbonBar->GetSystemButton();
  if (!pSystemButton || pSystemButton->GetStyle() != 0) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcQuickAccess = pRibbonBar->m_rcQuickAccess;
  const int nTop = rcQuickAccess.top + pDpi->ScaleY(2);
  // The strip reaches 15 units further left than the controls, towards the round button. Its
  // height comes from the bar's quick-access height, not from the rectangle.
  const CRect rc(rcQuickAccess.left - pDpi->ScaleX(15), nTop, rcQuickAccess.right,
                 nTop + pRibbonBar->m_nQuickAccessHeight);
  CKTPResourceImage* pImage =
      StyleImage(IsCompositedRect(pRibbonBar, rc) ? L"RIBBONQUICKACCESSAREADWM" : L"RIBBONQUICKACCESSAREA");
  if (!pImage) return;
  // The flag is set on the image itself and not for a single call, so it has to come before the
  // drawing.
  pImage->SetMirrorForRTL(TRUE);
  pImage->DrawImage(pDC, rc, pImage->GetSource(0, 1), CRect(16, 3, 16, 3));
}

BOOL CKTPRibbonThemeResource::DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) {
  // The button's flags are read here, before DrawButtonImage makes its own null check. The DC is
  // left for that method to test.
  if (!pButton) return FALSE;
  // Disabled is tested first and wins over the other flags. Of the five cells, number 3 is not
  // chosen here.
  const int nState = !pButton->GetEnabled() ? 4 : pButton->GetPopuped() ? 2 : pButton->GetSelected() ? 1 : 0;
  return DrawButtonImage(pDC, pButton, L"RIBBONQUICKACCESSBUTTON", nState, 5);
}

BOOL CKTPRibbonThemeResource::DrawQuickAccessMoreButton(CDC* pDC, CKTPControl* pButton) {
  if (!pButton) return FALSE;
  // The image is cut into four cells although only 0 to 2 are used. A count of 3 would cut it at
  // the wrong heights.
  const int nState = pButton->GetPopuped() ? 2 : pButton->GetSelected() ? 1 : 0;
  return DrawButtonImage(pDC, pButton, L"RIBBONQUICKACCESSMORE", nState, 4);
}

// ---------------------------------------------------------------------------
// The system button.

void CKTPRibbonThemeResource::DrawSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) {
  if (!pDC || !pButton || !IsStyleLoaded()) return;
  CKTPRibbonBar* pRibbonBar = RibbonFrameBarOf(pButton->GetParent());
  // The round button needs a ribbon bar with its caption and tabs both visible, and the button's
  // automatic style. A button on any other kind of bar is drawn as a file tab.
  if (pRibbonBar && pRibbonBar->IsCaptionVisible() && pRibbonBar->m_bTabsVisible && pButton->GetStyle() == 0)
    DrawCaptionSystemButton(pDC, pButton, rc);
  else
    DrawFileButton(pDC, pButton, rc);
}

void CKTPRibbonThemeResource::DrawCaptionSystemButton(CDC* pDC, CKTPControl* pButton, CRect rc) {
  CKTPDpi* pDpi = KTPDpiHelper();
  // Folds the flags into one value, the first match winning: 4 popped up, 2 selected, 1 disabled,
  // 0 normal. A button that is both selected and disabled therefore counts as selected.
  const int nFlag = pButton->GetPopuped() ? 4 : pButton->GetSelected() ? 2 : !pButton->GetEnabled() ? 1 : 0;
  CKTPImageManagerIcon* pIcon = pButton->GetImage(32);
  CKTPRibbonBar* pRibbonBar = RibbonFrameBarOf(pButton->GetParent());

  // An icon wider than 32 pixels stands alone, without the plate. A smaller icon, or none, gets
  // one.
  if (!pIcon || pIcon->GetWidth() <= 32) {
    CKTPResourceImage* pImage = nullptr;
    // The larger plate needs 54 units both ways; if the button is smaller or the image is missing,
    // the standard plate is tried. Without that one too the method ends, and no icon is drawn
    // either.
    if (rc.Width() >= pDpi->ScaleX(54) && rc.Height() >= pDpi->ScaleY(54)) pImage = StyleImage(L"FRAMESYSTEMBUTTON52");
    if (!pImage) pImage = StyleImage(L"FRAMESYSTEMBUTTON");
    if (!pImage) return;
    // A button reaching above the window keeps its whole plate in sight.
    if (rc.top < 0) rc.OffsetRect(0, -rc.top);
    // The plate has no disabled cell, so flag 1 takes cell 0 like the normal state; the disabled
    // look comes from the icon below.
    const CRect rcSrc = pImage->GetSource(nFlag == 4 ? 2 : nFlag == 2 ? 1 : 0, 3);
    pImage->DrawImage(pDC, RibbonFrameCentred(rc, RibbonFrameNaturalSize(rcSrc)), rcSrc);
  }

  if (!pIcon) {
    CWnd* pSite = pRibbonBar ? pRibbonBar->GetSite() : nullptr;
    // A button without an image of its own shows the window's icon, at the system's large icon
    // size.
    HICON hIcon = pSite ? CKTPFramePaintManager::GetFrameIcon(pSite) : nullptr;
    if (!hIcon) return;
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIconEx(pDC->m_hDC, (rc.left + rc.right - cx - 1) / 2, (rc.top + rc.bottom - cy + 1) / 2, hIcon, cx, cy, 0,
                 nullptr, DI_NORMAL);
    return;
  }
  if (!m_pPaintManager) return;
  // A vector icon has no fixed pixel size, so it takes the system's icon size. A bitmap icon keeps
  // its own, adjusted to the button's rectangle.
  CSize sz = pIcon->IsSvgVectorIcon()
                 ? CSize(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON))
                 : m_pPaintManager->AdjustIconSize(pIcon, pIcon->GetWidth(), pIcon->GetHeight(), pButton,
                                                   rc.Width(), rc.Height());
  const CPoint pt((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2 + pDpi->ScaleY(1));
  // Translates the folded flag back: 2 is selected, 1 is disabled, 4 is popped up.
  m_pPaintManager->DrawControlImage(pDC, pt, sz, pIcon, nFlag == 2, FALSE, nFlag != 1, FALSE, nFlag == 4,
                                    IsCompositedRect(pButton->GetParent(), rc));
}

void CKTPRibbonThemeResource::DrawFileButton(CDC* pDC, CKTPControl* pButton, CRect rc) {
  CKTPResourceImage* pImage = StyleImage(L"FILEBUTTON");
  // The style need not have a file tab image. The look's ordinary toolbar button then stands in
  // and draws the caption itself, so nothing below may run.
  if (!pImage) {
    if (m_pPaintManager) m_pPaintManager->DrawToolBarControl(pDC, pButton, TRUE);
    return;
  }
  // The field is public and starts at 0, so the count is settled again before it is used to cut
  // the image: anything but 7 is 3.
  const int nCount = m_nFileButtonImageCount == 7 ? 7 : 3;
  const BOOL bPopuped = pButton->GetPopuped();
  CRect rcSrc = pImage->GetSource(
      GetFileButtonState(nCount, pButton->GetEnabled(), bPopuped, pButton->GetSelected()), nCount);
  if (nCount == 7) {
    // The open tab joins the menu under it; a closed one keeps its bottom
    // line off the ribbon's edge.
    if (bPopuped)
      rc.bottom += 1;
    else
      rcSrc.bottom -= 1;
  }
  pImage->DrawImage(pDC, rc, rcSrc, CRect(3, 3, 3, 3), kRibbonFrameKey);

  // An icon-only button returns from this block in either case, so its caption is not drawn even
  // if the icon is missing.
  if (pButton->GetStyle() == kRibbonFrameStyleIcon) {
    CKTPImageManagerIcon* pIcon = pButton->GetImage(16);
    if (!pIcon || !m_pPaintManager) return;
    const int nDpi = CKTPPaintManager::GetControlDpi(pButton->GetParent());
    // The icon follows the DPI of the button's own bar: 16 becomes 24 at 144. The general scaling
    // is used only when that DPI is not positive.
    const int nSide = nDpi > 0 ? ::MulDiv(16, nDpi, 96) : KTPDpiHelper()->ScaleX(16);
    const CSize sz(nSide, nSide);
    m_pPaintManager->DrawControlImage(pDC, RibbonFrameCentred(rc, sz).TopLeft(), sz, pIcon, pButton->GetSelected(),
                                      pButton->GetPressed(), pButton->GetEnabled(), FALSE, bPopuped, TRUE);
    return;
  }
  if (!m_pPaintManager) return;
  CString strCaption = pButton->GetCaption();
  CKTPPaintManager::StripMnemonics(strCaption);
  const COLORREF clrOld = pDC->SetTextColor(m_clrFileButtonText);
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  // The same call serves both surfaces; its last argument says whether the text lies on a
  // composited area.
  m_pPaintManager->DrawTextComposited(pDC, strCaption, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                                      IsCompositedRect(pButton->GetParent(), rc));
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// Scroll buttons and popups.

void CKTPRibbonThemeResource::DrawGroupsScrollButton(CDC* pDC, CKTPControl* pButton, BOOL bLeft) {
  if (!pDC || !pButton) return;
  // StyleImage answers null without a loaded style, so no separate check is needed before this.
  CKTPResourceImage* pImage = StyleImage(bLeft ? L"RIBBONGROUPSSCROLLLEFT" : L"RIBBONGROUPSSCROLLRIGHT");
  if (!pImage) return;
  const int nState = pButton->GetPressed() ? 2 : pButton->GetSelected() ? 1 : 0;
  const CRect rc = pButton->GetRect();
  pImage->SetMirrorForRTL(TRUE);
  pImage->DrawImage(pDC, rc, pImage->GetSource(nState, 3), CRect(4, 6, 3, 6), kRibbonFrameKey);
  if (CKTPResourceImage* pGlyph =
          StyleImage(bLeft ? L"RIBBONGROUPSSCROLLLEFTGLYPH" : L"RIBBONGROUPSSCROLLRIGHTGLYPH")) {
    // The arrow is a separate image that may be missing. It takes the same state as the face but
    // keeps its natural size in the centre, while the face is stretched to the button.
    const CRect rcSrc = pGlyph->GetSource(nState, 3);
    pGlyph->DrawImage(pDC, RibbonFrameCentred(rc, RibbonFrameNaturalSize(rcSrc)), rcSrc);
  }
}

void CKTPRibbonThemeResource::DrawPopupToolBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CKTPResourceImage* pImage = StyleImage(L"MOREPOPUPBARFRAME");
  // The frame is looked for in two steps, the special image first and then the one for popups in
  // general.
  if (!pImage) pImage = StyleImage(L"POPUPBARFRAME");
  if (pImage) {
    pImage->DrawImage(pDC, CKTPPaintManager::GetBarClientRect(pBar), pImage->GetSource(0, 1), CRect(4, 4, 4, 4));
    return;
  }
  // Without the style's frame the popup takes the look's own, as every
  // other popup of the look does: nothing else paints its background.
  if (m_pPaintManager) m_pPaintManager->DrawBarFrame(pDC, pBar);
}

void CKTPRibbonThemeResource::FillSystemPopupBar(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  CKTPResourceImage* pImage = StyleImage(L"RIBBONSYSTEMMENU");
  if (!pImage) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  const CRect rcClient = CKTPPaintManager::GetBarClientRect(pBar);
  const CRect rcBorders = pBar->GetBorders();
  // The borders are turned back into unscaled units because the margins count image pixels, like
  // the fixed numbers passed elsewhere. A border of 6 at 150 percent gives a margin of 4.
  pImage->DrawImage(pDC, rcClient, pImage->GetSource(0, 1),
                    CRect(pDpi->UnscaleX(static_cast<int>(rcBorders.left)), pDpi->UnscaleY(static_cast<int>(rcBorders.top)),
                          pDpi->UnscaleX(static_cast<int>(rcBorders.right)),
                          pDpi->UnscaleY(static_cast<int>(rcBorders.bottom))));

  // Comes after the background, which would otherwise cover the button.
  DrawSystemButtonThroughMenu(pDC, pBar, rcClient);

  // The band behind the recent files: the first column after a wrap.
  const COLORREF clrBand = GetResourceImages()->GetImageColor(L"Ribbon", L"RecentFileListBackground");
  // The store was used above without a null check, which holds only because StyleImage has already
  // found an image in it. Keep that early return ahead of this part.
  CKTPControls* pControls = pBar->GetControls();
  if (clrBand == kRibbonFrameNoColor || !pControls) return;
  for (int i = 0; i < pControls->GetCount(); ++i) {
    CKTPControl* pControl = pControls->GetAt(i);
    if (pControl && pControl->GetWrap()) {
      RibbonFrameFill(pDC, pControl->GetRowRect(), clrBand);
      // Only the first wrapping control marks the band; a later one would fill a second row's
      // rectangle.
      break;
    }
  }
}

CSize CKTPRibbonThemeResource::DrawSystemPopupBarButton(CDC* pDC, CKTPControl* pButton) {
  if (!pDC || !pButton || !IsStyleLoaded()) return CSize(0, 0);
  // The result is ignored on purpose: with or without the face, the toolbar control below draws
  // the content and supplies the size.
  DrawButtonImage(pDC, pButton, L"RIBBONSYSTEMMENUBUTTON", pButton->GetSelected() ? 1 : 0, 2);
  return m_pPaintManager ? m_pPaintManager->DrawToolBarControl(pDC, pButton, TRUE) : CSize(0, 0);
}
