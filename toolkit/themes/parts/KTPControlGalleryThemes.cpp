/*
 * Paints a gallery's ground, its column of up, down and popup buttons and, in the bitmap look, its
 * labels. The flat look draws frames and triangles in colours read from the theme's settings,
 * while the bitmap look uses part images and colours from the image resources once the parts style
 * is loaded. RefreshMetrics loads those colours, and FillControl and DrawScrollBar read them at
 * each paint. Both looks ask the gallery for its pressed, hot and disabled parts through the same
 * small helpers, so they agree on button states. The Windows and later development looks build on
 * the flat one.
 */
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGallery.h"
#include "toolkit/commandbars/controls/gallery/KTPControlGalleryItems.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/parts/KTPPartsStyle.h"

// The second name has to be the class's real C++ base, because run-time checks such as IsKindOf
// follow this chain.
IMPLEMENT_DYNAMIC(CKTPControlGalleryOffice2013Theme, CKTPControlGalleryPaintManager)
IMPLEMENT_DYNAMIC(CKTPControlGalleryNativeWindows10Theme, CKTPControlGalleryOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPControlGalleryNativeWindows11Theme, CKTPControlGalleryOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPControlGalleryResourceTheme, CKTPControlGalleryPaintManager)
IMPLEMENT_DYNAMIC(CKTPControlGalleryVisualStudio2015Theme, CKTPControlGalleryOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPControlGalleryVisualStudio2017Theme, CKTPControlGalleryOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPControlGalleryVisualStudio2019Theme, CKTPControlGalleryOffice2013Theme)
IMPLEMENT_DYNAMIC(CKTPControlGalleryVisualStudio2022Theme, CKTPControlGalleryOffice2013Theme)

using namespace ktp_parts_detail;

namespace {

// Entries of the owner's colour table.
constexpr int kGalleryColorPopupBack = 41;
constexpr int kGalleryColorSeparator = 39;
// The two label entries are used by the bitmap look's DrawLabel, which draws white space and text
// itself.
constexpr int kGalleryColorLabelText = 44;
constexpr int kGalleryColorLabelBack = 56;
// The bitmap look's label line and bottom separator.
constexpr COLORREF kGalleryLineColor = RGB(197, 197, 197);

// The scroll part pressed now (0 for none), and the hot one while nothing
// is pressed.
int GalleryPressedPart(CKTPControlGallery* pGallery) { return pGallery->GetPressedScrollPart(); }
// Tracking turns hot off altogether, so dragging from a pressed button across its neighbours does
// not light them.
int GalleryHotPart(CKTPControlGallery* pGallery) { return pGallery->IsTracking() ? 0 : pGallery->GetHotScrollPart(); }

// Up and down are off when the gallery cannot scroll that way; all three
// when the gallery is disabled.
BOOL GalleryButtonDisabled(CKTPControlGallery* pGallery, int nPart) {
  if (!pGallery->GetEnabled()) return TRUE;
  // The popup button has no scroll direction, so it is left out before the gallery is asked about
  // scrolling.
  return nPart != ScrollHitPopup && !pGallery->IsScrollButtonEnabled(nPart);
}

// A colour of -1 means unset and paints nothing. The bitmap look relies on this, since its image
// colours fall back to -1 when they are not found.
void FillGalleryRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (!rc.IsRectEmpty() && clr != static_cast<COLORREF>(-1)) pDC->FillSolidRect(rc, clr);
}

// Using one colour for both sides makes Draw3dRect a plain one-pixel frame. Unset colours and
// empty rectangles are skipped as in FillGalleryRect.
void FrameGalleryRect(CDC* pDC, const CRect& rc, COLORREF clr) {
  if (!rc.IsRectEmpty() && clr != static_cast<COLORREF>(-1)) pDC->Draw3dRect(rc, clr, clr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The flat look.

CKTPControlGalleryOffice2013Theme::CKTPControlGalleryOffice2013Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryPaintManager(pPaintManager) {}

// The base goes first, so its metrics are in place before the colours are read. Each colour has
// its own fallback for a theme that does not define it.
void CKTPControlGalleryOffice2013Theme::RefreshMetrics() {
  CKTPControlGalleryPaintManager::RefreshMetrics();
  const LPCWSTR s = L"CommandBars.Gallery";
  m_clrBack = KTPIniColor(s, L"Back", RGB(255, 255, 255));
  m_clrBorder = KTPIniColor(s, L"Border", RGB(171, 175, 178));
  m_clrScrollTriangle = KTPIniColor(s, L"ScrollTriangle", RGB(119, 119, 119));
  m_clrScrollTriangleHighlight = KTPIniColor(s, L"ScrollTriangleHighlight", RGB(68, 68, 68));
  m_clrScrollTrianglePushed = KTPIniColor(s, L"ScrollTrianglePushed", RGB(0, 0, 0));
  m_clrScrollTriangleDisabled = KTPIniColor(s, L"ScrollTriangleDisabled", RGB(198, 198, 198));
  m_clrScrollBorder = KTPIniColor(s, L"ScrollBorder", RGB(171, 171, 171));
  m_clrScrollBorderHighlight = KTPIniColor(s, L"ScrollBorderHighlight", RGB(163, 189, 227));
  m_clrScrollBorderDisabled = KTPIniColor(s, L"ScrollBorderDisabled", RGB(225, 225, 225));
  m_clrScrollBackHighlight = KTPIniColor(s, L"ScrollBackHighlight", RGB(213, 225, 242));
  m_clrScrollBackPushed = KTPIniColor(s, L"ScrollBackPushed", RGB(163, 189, 227));
}

// Being transparent leaves out only the ground; border and separator are still drawn. The
// separator lies one row above the bottom border: with a bottom of 60 it is at 58 and the border
// at 59.
void CKTPControlGalleryOffice2013Theme::FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc) {
  if (pDC == nullptr || pGallery == nullptr) return;
  if (!pGallery->IsTransparent()) FillGalleryRect(pDC, rc, m_clrBack);
  if (pGallery->m_bShowBorders) FrameGalleryRect(pDC, rc, m_clrBorder);
  if (pGallery->HasBottomSeparator() && m_pPaintManager)
    pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, m_pPaintManager->GetIndexedColor(kGalleryColorSeparator));
}

void CKTPControlGalleryOffice2013Theme::DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery) {
  if (pDC == nullptr || pGallery == nullptr) return;
  CRect rcScroll;
  pGallery->GetScrollRect(rcScroll);
  // An empty rectangle means there is no scroll column, so nothing is painted.
  if (rcScroll.IsRectEmpty()) return;
  FillGalleryRect(pDC, rcScroll, m_clrBack);

  const int nPressed = GalleryPressedPart(pGallery);
  const int nHot = GalleryHotPart(pGallery);
  const int yDown = rcScroll.top + m_cyScrollUp;
  const int yPopup = yDown + m_cyScrollDown;
  // Neighbours overlap by one row, so their frames share a line and do not double it. With a top
  // of 0, a bottom of 60 and both arrows 20 high, up covers -1 to 20, down 19 to 41 and popup 40
  // to 61. The extra column on the right overlaps what lies beside the scroll column in the same
  // way.
  const struct {
    int nPart;
    CRect rc;
  } buttons[] = {
      {ScrollHitFirstArrow, CRect(rcScroll.left, rcScroll.top - 1, rcScroll.right + 1, yDown)},
      {ScrollHitSecondArrow, CRect(rcScroll.left, yDown - 1, rcScroll.right + 1, yPopup + 1)},
      {ScrollHitPopup, CRect(rcScroll.left, yPopup, rcScroll.right + 1, rcScroll.bottom + 1)},
  };
  CKTPDpi* pDpi = KTPDpiHelper();
  // The clip region the hot or pressed buttons are taken out of goes back
  // as it was.
  const int nSaved = pDC->SaveDC();
  for (const auto& b : buttons) {
    const CRect& rc = b.rc;
    // A button squeezed to nothing is skipped, glyph included.
    if (rc.IsRectEmpty()) continue;
    // The three states exclude each other: disabled rules out pressed and hot, and pressed rules
    // out hot.
    const BOOL bDisabled = GalleryButtonDisabled(pGallery, b.nPart);
    const BOOL bPressed = !bDisabled && nPressed == b.nPart;
    const BOOL bHot = !bDisabled && !bPressed && nHot == b.nPart;
    COLORREF clrGlyph = m_clrScrollTriangle;
    if (bDisabled) {
      FrameGalleryRect(pDC, rc, m_clrScrollBorder);
      // The left edge is repainted over the frame in the disabled colour, leaving out the corners
      // so that the top and bottom lines stay whole.
      FillGalleryRect(pDC, CRect(rc.left, rc.top + pDpi->ScaleY(1), rc.left + 1, rc.bottom - pDpi->ScaleY(1)),
                      m_clrScrollBorderDisabled);
      clrGlyph = m_clrScrollTriangleDisabled;
    } else if (bPressed || bHot) {
      // The fill covers the whole button, so the frame must come after it.
      FillGalleryRect(pDC, rc, bPressed ? m_clrScrollBackPushed : m_clrScrollBackHighlight);
      FrameGalleryRect(pDC, rc, m_clrScrollBorderHighlight);
      clrGlyph = bPressed ? m_clrScrollTrianglePushed : m_clrScrollTriangleHighlight;
    } else {
      FrameGalleryRect(pDC, rc, m_clrScrollBorder);
    }

    // At a scale of one the triangle reaches two pixels to each side of the centre and one up and
    // down. Around (7, 10) the up arrow has its tip at (7, 9) and its base from (5, 11) to (9,
    // 11).
    const CPoint c = rc.CenterPoint();
    const int dx = pDpi->ScaleX(2);
    const int dy = pDpi->ScaleY(1);
    if (b.nPart == ScrollHitFirstArrow) {
      CKTPDrawHelpers::Triangle(pDC, CPoint(c.x, c.y - dy), CPoint(c.x - dx, c.y + dy), CPoint(c.x + dx, c.y + dy),
                                clrGlyph, clrGlyph);
    } else {
      int cy = c.y;
      // The popup glyph is a bar above a down triangle. With the centre at y 10 and a scale of
      // one, the bar is 7 wide at y 8, and the triangle moves down two, covering 11 to 13.
      if (b.nPart == ScrollHitPopup) {
        const int yBar = c.y - pDpi->ScaleY(2);
        FillGalleryRect(pDC, CRect(c.x - pDpi->ScaleX(3), yBar, c.x + pDpi->ScaleX(4), yBar + pDpi->ScaleY(1)),
                        clrGlyph);
        cy = c.y + pDpi->ScaleY(2);
      }
      CKTPDrawHelpers::Triangle(pDC, CPoint(c.x, cy + dy), CPoint(c.x - dx, cy - dy), CPoint(c.x + dx, cy - dy),
                                clrGlyph, clrGlyph);
    }
    // The next button shares a line with this one and would paint its plain frame over the
    // highlighted edge. Taking the area out of the clip region prevents that, which is why it
    // happens only after the glyph is drawn.
    if (bPressed || bHot) pDC->ExcludeClipRect(rc);
  }
  pDC->RestoreDC(nSaved);
}

CKTPControlGalleryNativeWindows10Theme::CKTPControlGalleryNativeWindows10Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}

CKTPControlGalleryNativeWindows11Theme::CKTPControlGalleryNativeWindows11Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}

// ---------------------------------------------------------------------------
// The bitmap look.

CKTPControlGalleryResourceTheme::CKTPControlGalleryResourceTheme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryPaintManager(pPaintManager) {}

// If the parts style is not loaded, the metrics of the base stay in force and the colours are left
// as they were.
void CKTPControlGalleryResourceTheme::RefreshMetrics() {
  CKTPControlGalleryPaintManager::RefreshMetrics();
  if (!PartsStyleLoaded()) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Only the two arrows have fixed heights and the popup button takes the rest: in a gallery 60
  // high at a scale of one, 60 - 21 - 19 = 20.
  m_cyScrollUp = pDpi->ScaleY(21);
  m_cyScrollDown = pDpi->ScaleY(19);
  CKTPResourceImages* pImages = KTPResourceImages();
  // The -1 fallback makes the fill and frame helpers skip a colour that the images do not supply.
  m_clrSelectedBack = pImages->GetImageColor(L"Toolbar", L"ControlGallerySelected", static_cast<COLORREF>(-1));
  m_clrNormalBack = pImages->GetImageColor(L"Toolbar", L"ControlGalleryNormal", static_cast<COLORREF>(-1));
  m_clrBorderBack = pImages->GetImageColor(L"Toolbar", L"ControlGalleryBorder", static_cast<COLORREF>(-1));
}

// The line takes the last row of the label and is drawn over the ground. Font, text colour and
// background mode are put back at the end, so later drawing on the same DC is not affected.
void CKTPControlGalleryResourceTheme::DrawLabel(CDC* pDC, CKTPControlGalleryItem* pLabel, CRect rc) {
  if (pDC == nullptr || pLabel == nullptr || m_pPaintManager == nullptr) return;
  pDC->FillSolidRect(rc, m_pPaintManager->GetIndexedColor(kGalleryColorLabelBack));
  pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, kGalleryLineColor);
  CFont* pOldFont = pDC->SelectObject(m_pPaintManager->GetRegularBoldFont());
  const COLORREF clrOld = pDC->SetTextColor(m_pPaintManager->GetIndexedColor(kGalleryColorLabelText));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rcText(rc);
  // The caption keeps ten pixels free at either end. One that is too long ends in an ellipsis, and
  // an ampersand is shown as it is because of DT_NOPREFIX.
  rcText.DeflateRect(10, 0);
  pDC->DrawText(pLabel->GetCaption(), rcText,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | KTPGetDrawTextRtlFlags());
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
  if (pOldFont) pDC->SelectObject(pOldFont);
}

void CKTPControlGalleryResourceTheme::FillControl(CDC* pDC, CKTPControlGallery* pGallery, CRect rc) {
  if (pDC == nullptr || pGallery == nullptr) return;
  if (!pGallery->IsTransparent()) {
    CKTPCommandBar* pParent = pGallery->GetParent();
    // Inside a menu the gallery takes the menu's own ground, so it blends in and does not change
    // when selected. Elsewhere the ground follows the selection, but only while the gallery is
    // enabled.
    if (pParent && m_pPaintManager && pParent->IsPopupBar() && pParent->GetPosition() == ktpBarPopup)
      pDC->FillSolidRect(rc, m_pPaintManager->GetIndexedColor(kGalleryColorPopupBack));
    else
      FillGalleryRect(pDC, rc, pGallery->GetSelected() && pGallery->GetEnabled() ? m_clrSelectedBack : m_clrNormalBack);
  }
  if (pGallery->m_bShowBorders) FrameGalleryRect(pDC, rc, m_clrBorderBack);
  if (pGallery->HasBottomSeparator()) pDC->FillSolidRect(rc.left, rc.bottom - 2, rc.Width(), 1, kGalleryLineColor);
}

// The result is the index of a picture in a strip of five: 0 normal, 1 while another part is hot
// or pressed, 2 hot, 3 pressed, 4 disabled. DrawScrollBar passes it on with that count, so the two
// must change together. A null gallery counts as disabled.
int CKTPControlGalleryResourceTheme::GetButtonState(CKTPControlGallery* pGallery, int nPart) {
  if (pGallery == nullptr || GalleryButtonDisabled(pGallery, nPart)) return 4;
  const int nPressed = GalleryPressedPart(pGallery);
  int nHot = GalleryHotPart(pGallery);
  // Selected from the keyboard with no item chosen, the popup button is
  // where Enter goes: it shows hot.
  const int nSelected = pGallery->GetSelected();
  // This applies only while no part is tracked or hot, so the mouse has priority. The popup button
  // then gets 2, and enabled arrows get 1.
  if (!pGallery->IsTracking() && nHot == 0 && (nSelected == 2 || nSelected == 3) && pGallery->GetSelectedItem() < 0)
    nHot = ScrollHitPopup;
  // The part's own state is tested before that of its neighbours. While an enabled down button is
  // pressed it returns 3, and the other enabled buttons return 1.
  if (nPressed == nPart) return 3;
  if (nHot == nPart) return 2;
  if (nPressed != 0 || nHot != 0) return 1;
  return 0;
}

// Unlike the flat look, this one takes the column from the right end of the gallery's own
// rectangle, 15 scaled pixels wide. Without the parts style there are no images, so it draws
// nothing.
void CKTPControlGalleryResourceTheme::DrawScrollBar(CDC* pDC, CKTPControlGallery* pGallery) {
  if (pDC == nullptr || pGallery == nullptr || !PartsStyleLoaded()) return;
  const CRect rcGallery = pGallery->GetRect();
  const int xLeft = rcGallery.right - KTPDpiHelper()->ScaleX(15);
  // Both limits are held at the gallery's bottom, so a low gallery does not draw beyond it. With a
  // height of 30 and arrows of 21 and 19, down gets 21 to 30 and the popup button is left with no
  // height.
  const int yDown = std::min<int>(rcGallery.top + m_cyScrollUp, rcGallery.bottom);
  const int yPopup = std::min<int>(yDown + m_cyScrollDown, rcGallery.bottom);
  const struct {
    int nPart;
    LPCWSTR lpszImage;
    CRect rc;
  } buttons[] = {
      {ScrollHitFirstArrow, L"CONTROLGALLERYUP", CRect(xLeft, rcGallery.top, rcGallery.right, yDown)},
      {ScrollHitSecondArrow, L"CONTROLGALLERYDOWN", CRect(xLeft, yDown, rcGallery.right, yPopup)},
      {ScrollHitPopup, L"CONTROLGALLERYPOPUP", CRect(xLeft, yPopup, rcGallery.right, rcGallery.bottom)},
  };
  // The rectangles do not overlap here, so unlike in the flat look no clipping is needed and the
  // order does not affect the result.
  for (const auto& b : buttons)
    DrawPartsImage(pDC, PartsStyleImage(b.lpszImage), b.rc, GetButtonState(pGallery, b.nPart), 5, CRect(3, 3, 3, 3));
}

// The later development looks.
CKTPControlGalleryVisualStudio2015Theme::CKTPControlGalleryVisualStudio2015Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}
CKTPControlGalleryVisualStudio2017Theme::CKTPControlGalleryVisualStudio2017Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}
CKTPControlGalleryVisualStudio2019Theme::CKTPControlGalleryVisualStudio2019Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}
CKTPControlGalleryVisualStudio2022Theme::CKTPControlGalleryVisualStudio2022Theme(CKTPPaintManager* pPaintManager)
    : CKTPControlGalleryOffice2013Theme(pPaintManager) {}
