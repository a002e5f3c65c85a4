// The default looks' ribbon painter: markup parts from the style module's
// "KTP_IDR_OFFICE2007SYSTEM_STYLE" archive, system colours, and the
// translucent strip behind the quick-access controls in the caption.

#include <windows.h>

#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

// Draws and sizes the parts of the ribbon that follow the system look. The constructor has the
// markup parts loaded and sets the font, and RefreshMetrics replaces the base class's icon
// switches with its own. GetCaptionHeight and DrawQuickAccessArea both test whether the
// quick-access controls sit in the caption, so the room reserved and the strip painted agree. The
// strip is parsed from generated markup and kept in m_pQuickAccessElement, with m_szQuickAccess
// recording the size it was made for.
IMPLEMENT_DYNAMIC(CKTPRibbonThemeOffice2007System, CKTPRibbonMarkupTheme)

CKTPRibbonThemeOffice2007System::CKTPRibbonThemeOffice2007System(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupTheme(pPaintManager) {
  LoadPartsOnFirstUse();
  // Segoe UI ships with Windows from Vista on, so older systems keep the paint manager's own face
  // and height.
  if (pPaintManager && KTPSystemVersion()->IsWinVistaOrGreater()) {
    pPaintManager->m_bUsePreferredFace = TRUE;
    pPaintManager->m_strPreferredFace = L"Segoe UI";
    pPaintManager->SetFontHeight(KTPDpiHelper()->ScaleY(12));
  }
}

CKTPRibbonThemeOffice2007System::~CKTPRibbonThemeOffice2007System() {
  // The theme owns the parsed strip, which exists only after a first successful paint of the
  // quick-access area.
  if (m_pQuickAccessElement) KTPMarkupReleaseElement(m_pQuickAccessElement);
}

// A reload clears the flag first, since otherwise the early return would skip it. When the archive
// does not open, the flag is still FALSE here, so the next call tries again.
void CKTPRibbonThemeOffice2007System::LoadParts(BOOL bReload) {
  if (bReload) m_bPartsLoaded = FALSE;
  if (m_bPartsLoaded) return;
  CKTPStyleArchive archive;
  // A module without the archive leaves every part empty.
  if (archive.Open(kStyleName)) LoadPartsFromArchive(archive.GetHandle(), m_pMarkupContext);
}

void CKTPRibbonThemeOffice2007System::RefreshMetrics() {
  CKTPRibbonMarkupTheme::RefreshMetrics();
  // The system style's icons: disabled ones from their own disabled image,
  // not embossed, and no shadow under a hot one.
  if (!m_pPaintManager) return;
  // Runs after the base class so that these values win. The array must hold at least three
  // switches.
  BOOL* pSwitches = m_pPaintManager->GetIconDrawingSwitches();
  pSwitches[0] = FALSE;
  pSwitches[1] = TRUE;
  pSwitches[2] = FALSE;
}

// The full caption height is kept only while the quick-access controls are shown in the caption.
// With no bar, hidden controls or controls below the ribbon it shrinks by a scaled 4: a system
// caption of 23 gives 19 at 96 DPI.
int CKTPRibbonThemeOffice2007System::GetCaptionHeight(CKTPRibbonBar* pRibbonBar) {
  const int nHeight = ::GetSystemMetrics(SM_CYCAPTION);
  if (!pRibbonBar || !pRibbonBar->m_bShowQuickAccess || pRibbonBar->IsQuickAccessBelowRibbon())
    return nHeight - KTPDpiHelper()->ScaleY(4);
  return nHeight;
}

BOOL CKTPRibbonThemeOffice2007System::DrawQuickAccessCustomizeButton(CDC* pDC, CKTPControl* pButton) {
  if (!pDC || !pButton) return FALSE;
  const CRect rc = pButton->GetRect();
  // Without a paint manager the state background is left out, but the glyph is still drawn.
  if (m_pPaintManager)
    m_pPaintManager->DrawStateBackground(pDC, rc, pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(),
                                         FALSE, pButton->GetPopuped(), ktpBarTypeNormal, ktpBarTop);
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nSide = pDpi->ScaleX(16);
  // Centres a square glyph whose side is scaled horizontally for both directions. A button from 10
  // to 40 with a side of 16 gives x = (50 - 16) / 2 = 17.
  const int x = (rc.left + rc.right - nSide) / 2, y = (rc.top + rc.bottom - nSide) / 2;
  CRect rcGlyph(x, y, x + nSide, y + nSide);
  rcGlyph.OffsetRect(0, pDpi->ScaleY(1));
  // The highlight copy goes down first, one scaled pixel lower. The text-coloured glyph is then
  // drawn over it at the centred place; in the other order the highlight would cover it.
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 104, rcGlyph, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  rcGlyph.OffsetRect(0, -pDpi->ScaleY(1));
  KTPPrimitiveDrawer()->DrawSymbol(pDC, 104, rcGlyph, ::GetSysColor(COLOR_BTNTEXT));
  return TRUE;
}

CString CKTPRibbonThemeOffice2007System::FormatQuickAccessMarkup(int w, int h) {
  // Integer division rounds down at each step. For w = 100 and h = 24, r is 12 and the path starts
  // "S 12 0 18 24 L 88 24"; for h = 22, h / 4 * 3 is 15, not 16.
  const int r = h / 2;
  CString strMarkup;
  // The fourteen numbers must stay in the order of the placeholders. In path syntax S mirrors the
  // control point of a preceding curve, so the zero-length line between the two right-hand curves
  // makes the second start without that mirroring.
  strMarkup.Format(
      L"<Path Data='M0 0 S %i %i %i %i L %i %i S %i %i %i %i l 0 0 S  %i %i %i %i Z' Stroke='#22FFFFFF' "
      L"StrokeThickness='2' Fill='#44FFFFFF' ></Path>",
      r, 0, h / 4 * 3, h, w - r, h, w, h, w, r, w, 0, w - r, 0);
  return strMarkup;
}

void CKTPRibbonThemeOffice2007System::DrawQuickAccessArea(CDC* pDC, CKTPRibbonBar* pRibbonBar) {
  if (!pDC || !pRibbonBar || pRibbonBar->IsQuickAccessBelowRibbon() || !pRibbonBar->m_bShowQuickAccess) return;
  CKTPRibbonQuickAccessControls* pQuickAccess = pRibbonBar->GetQuickAccessControls();
  if (!pQuickAccess || pQuickAccess->GetVisibleCount() == 0) return;
  CKTPDpi* pDpi = KTPDpiHelper();
  // Half of this moves the strip's top. Without DWM a border of 1 gives -1 / 2 = 0, so nothing
  // moves; with DWM and a frame top of 8 it gives 7 / 2 = 3 pixels down.
  int nBorder = -::GetSystemMetrics(SM_CYBORDER);
  if (pRibbonBar->IsDwmEnabled()) {
    CKTPCommandBarsFrameHook* pHook = pRibbonBar->GetFrameHook();
    nBorder = (pHook ? static_cast<int>(pHook->GetFrameBorder().top) : 0) - ::GetSystemMetrics(SM_CYBORDER);
  }
  const CRect q = pRibbonBar->m_rcQuickAccess;
  const int x = q.left - pDpi->ScaleX(15);
  const int y = nBorder / 2 + q.top;
  const int nRight = q.right, nBottom = q.bottom - pDpi->ScaleY(1);
  // Equals nRight - x, so the markup is as wide as the rectangle it is rendered into. Edges of 50
  // and 150 give x = 35 and w = 115 at 96 DPI.
  const int w = nRight + pDpi->ScaleX(15) - q.left;
  const int h = nBottom - y;
  // The parsed strip stays while its numbers do.
  if (!m_pQuickAccessElement || m_szQuickAccess != CSize(w, h)) {
    // The old element is released before its pointer is overwritten. If parsing yields null, the
    // size is still stored, but the null pointer makes the next paint parse again.
    if (m_pQuickAccessElement) KTPMarkupReleaseElement(m_pQuickAccessElement);
    m_pQuickAccessElement = KTPMarkupParseText(m_pMarkupContext, FormatQuickAccessMarkup(w, h));
    m_szQuickAccess = CSize(w, h);
  }
  if (m_pQuickAccessElement) {
    const CRect rc(x, y, nRight, nBottom);
    KTPMarkupRenderElement(m_pQuickAccessElement, pDC->m_hDC, &rc);
  }
}
