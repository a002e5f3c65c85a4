// The base operations every look shares that belong to no kind of control:
// background overrides, popup corners, styles, the part painters and the
// metrics.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"

#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPRibbonPainterEntries.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/drawing/KTPFontFamilyScope.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

namespace {

using ktp_paint_detail::Dpi;

// The text-colour property of a visual-style part (TMT_TEXTCOLOR).
constexpr int kThemeTextColorProperty = 3803;

}  // namespace

// ---------------------------------------------------------------------------
// Backgrounds and text colours.

COLORREF CKTPPaintManager::GetControlBackgroundOverride(CKTPControl* /*pControl*/) {
  return static_cast<COLORREF>(-1);
}

BOOL CKTPPaintManager::DrawControlBackgroundOverride(CDC* /*pDC*/, CKTPControl* /*pControl*/) { return FALSE; }

// ---------------------------------------------------------------------------
// Bars.

void CKTPPaintManager::DrawSeparatorBetweenControls(CDC* /*pDC*/, CKTPCommandBar* /*pBar*/, CKTPControl* /*pPrev*/,
                                                    CKTPControl* /*pControl*/, BOOL /*bDraw*/) {}


BOOL CKTPPaintManager::GetPopupCornerEllipse(CSize* pSize) {
  if (pSize) *pSize = CSize(0, 0);
  return FALSE;
}

void CKTPPaintManager::OnBeforePopupBarShown(CKTPPopupBar* /*pPopupBar*/) {}

// ---------------------------------------------------------------------------
// Split buttons, captions and images.

void CKTPPaintManager::AdjustCaptionForRTL(CString& /*strCaption*/) {}

// ---------------------------------------------------------------------------
// Marks and glyphs.


// ---------------------------------------------------------------------------
// Styles and the part painters.

void CKTPPaintManager::SetResourceStyle(HMODULE /*hModule*/, LPCWSTR /*lpszIniName*/) {}
BOOL CKTPPaintManager::IsModernUIStyle() { return FALSE; }

// The part painters are created with their classes; until then none exists.
CKTPControlGalleryPaintManager* CKTPPaintManager::GetGalleryPaintManager() { return m_pGalleryPaintManager; }
CKTPScrollBarPaintManager* CKTPPaintManager::GetScrollBarPaintManager() { return m_pScrollBarPaintManager; }
CKTPSliderPaintManager* CKTPPaintManager::GetSliderPaintManager() { return m_pSliderPaintManager; }
CKTPProgressPaintManager* CKTPPaintManager::GetProgressPaintManager() { return m_pProgressPaintManager; }
// The base look's frame is drawn from markup parts; a module without its
// style archive leaves the parts empty (icon and caption text only).
CKTPFramePaintManager* CKTPPaintManager::CreateFramePaintManager() { return new CKTPFrameThemeOffice2007System(this); }

// Made on the first request and refreshed at once; the paint manager owns it.
CKTPFramePaintManager* CKTPPaintManager::GetFramePaintManager() {
  if (!m_pFramePaintManager) {
    m_pFramePaintManager = CreateFramePaintManager();
    if (m_pFramePaintManager) m_pFramePaintManager->RefreshMetrics();
  }
  return m_pFramePaintManager;
}
CKTPStatusBarPaintManager* CKTPPaintManager::GetStatusBarPaintManager() { return m_pStatusBarPaintManager; }
// The ribbon's painter: made by the ribbon's entry on the first request and
// refreshed at once; the paint manager holds one reference from then on.
// Without the ribbon linked there is none.
CKTPRibbonPaintManager* CKTPPaintManager::GetRibbonPaintManager() {
  if (!m_pRibbonPaintManager) {
    const KTPRibbonPainterEntries& entries = KTPRibbonPainter();
    if (entries.pfnCreateDefault) m_pRibbonPaintManager = entries.pfnCreateDefault(this);
    if (m_pRibbonPaintManager && entries.pfnRefreshMetrics) entries.pfnRefreshMetrics(m_pRibbonPaintManager);
  }
  return m_pRibbonPaintManager;
}

KTPRibbonPainterEntries& KTPRibbonPainter() {
  static KTPRibbonPainterEntries entries;
  return entries;
}
CKTPMessageBarPaintManager* CKTPPaintManager::GetMessageBarPaintManager() { return m_pMessageBarPaintManager; }

// ---------------------------------------------------------------------------
// Metrics.

void CKTPPaintManager::RefreshMetrics() {
  // The fonts ask after several faces: one enumeration answers them all.
  CKTPFontFamilyScope families;
  UpdateFonts();
  UpdateColors();
  if (m_pShadowManager) m_pShadowManager->m_clrShadow = 0;
  CKTPDpi* pDpi = Dpi();
  m_rcMessageBarMargin = CRect(pDpi->ScaleX(3), pDpi->ScaleY(3), pDpi->ScaleX(3), pDpi->ScaleY(3));
  m_clrInfoText = GetIndexedColor(COLOR_INFOTEXT);
  m_clrFloatingCaptionBack.SetStandardValue(GetIndexedColor(COLOR_BTNSHADOW));
  m_clrFloatingCaptionText.SetStandardValue(GetIndexedColor(COLOR_BTNHIGHLIGHT));
  m_grcSeparator.SetStandardValue(GetIndexedColor(COLOR_3DFACE), GetIndexedColor(COLOR_BTNSHADOW), 0.5f);

  if (m_pThemeStatus) m_pThemeStatus->CloseThemeData();
  if (m_pThemeButton) {
    m_pThemeButton->CloseThemeData();
    if (m_bThemedCheckBox) m_pThemeButton->OpenThemeData(nullptr, L"BUTTON");
  }
  // The part painters refresh here, in the order scroll bar, gallery,
  // slider, progress, frame, status bar, message bar, then the status text
  // colour from the visual style and the ribbon painter.
  if (m_pScrollBarPaintManager) m_pScrollBarPaintManager->RefreshMetrics();
  if (m_pGalleryPaintManager) m_pGalleryPaintManager->RefreshMetrics();
  if (m_pSliderPaintManager) m_pSliderPaintManager->RefreshMetrics();
  if (m_pProgressPaintManager) m_pProgressPaintManager->RefreshMetrics();
  if (m_pFramePaintManager) m_pFramePaintManager->RefreshMetrics();
  if (m_pStatusBarPaintManager) m_pStatusBarPaintManager->RefreshMetrics();
  if (m_pMessageBarPaintManager) m_pMessageBarPaintManager->RefreshMetrics();
  if (m_bUseStatusBarTheme && m_pStatusBarPaintManager && m_pThemeStatus) {
    m_pThemeStatus->OpenThemeData(nullptr, L"STATUS");
    COLORREF clrText = 0;
    if (m_pThemeStatus->GetThemeHandle() && SUCCEEDED(m_pThemeStatus->GetThemeColor(1, 0, kThemeTextColorProperty, &clrText)))
      m_pStatusBarPaintManager->m_clrText.SetStandardValue(clrText);
  }
  if (m_pRibbonPaintManager && KTPRibbonPainter().pfnRefreshMetrics)
    KTPRibbonPainter().pfnRefreshMetrics(m_pRibbonPaintManager);
}
