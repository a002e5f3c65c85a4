// The later development looks' frames: the Office-style frame with a glow,
// outlined hot and pressed caption buttons and an active border that follows
// the application's frame colour.
#include "toolkit/themes/modern/KTPFrameThemeVisualStudio2015.h"

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"

namespace {

// Adds a glow, button outlines and a followed border colour to the Office 2013 frame, whose
// metrics and button drawing it reuses. The application's frame colour arrives by two routes, an
// ambient property event and RefreshMetrics, and both end in UpdateFromApplication. That passes it
// to SetActiveBorderColor as a custom value over the INI's standard one, as long as
// m_bFollowApplication is set.
constexpr COLORREF kVsLaterNone = static_cast<COLORREF>(-1);

}  // namespace

CKTPFrameThemeVisualStudioLater::CKTPFrameThemeVisualStudioLater(CKTPPaintManager* pPaintManager,
                                                                 int nMaximizedChildTopInset)
    : CKTPFrameThemeOffice2013(pPaintManager), m_nMaximizedChildTopInset(nMaximizedChildTopInset) {
  // With no application alive the frame is not registered and gets no events; it then asks for the
  // frame colour only in RefreshMetrics.
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->AddObserver(this);
}

CKTPFrameThemeVisualStudioLater::~CKTPFrameThemeVisualStudioLater() {
  // The application was given a raw pointer to this frame, so it has to be withdrawn here; the
  // test covers an application that has gone first.
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive()) pApplication->RemoveObserver(this);
}

CRect CKTPFrameThemeVisualStudioLater::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  // Calls the Modern UI version directly, leaving out the Office 2013 caption-height correction;
  // the fixed inset takes its place. An inset of 4 takes 8 pixels off the top at 200 %.
  CRect rc = CKTPFrameThemeModernUI::CalcFrameBorder(pHook);
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) && (pHook->GetSiteExStyle() & WS_EX_MDICHILD))
    rc.top -= KTPDpiHelper()->ScaleY(m_nMaximizedChildTopInset);
  return rc;
}

void CKTPFrameThemeVisualStudioLater::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                             BOOL bActive, CKTPRibbonBar* pRibbonBar) {
  CKTPFrameThemeOffice2013::DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, pRibbonBar);
  // Only the four buttons the frame draws get an outline.
  if (!pDC || !GetCaptionButtonPart(nId) || !(bSelected || bPressed) || rc.IsRectEmpty()) return;
  // The ordinary sets supply the colour even for SC_CLOSE, and pressed wins over hot.
  const COLORREF clr = bPressed ? m_csPressed.m_clrBorder.GetColor() : m_csHot.m_clrBorder.GetColor();
  if (clr == kVsLaterNone) return;
  CPen pen(PS_SOLID, 1, clr);
  CPen* pOld = pDC->SelectObject(&pen);
  // LineTo leaves out its end point. For a button from (0, 0) to (46, 30) the left edge covers
  // rows 0 to 28, and the bottom edge then covers row 29, columns 0 to 45, including both corners.
  pDC->MoveTo(rc.left, rc.top);
  pDC->LineTo(rc.left, rc.bottom - 1);
  pDC->LineTo(rc.right, rc.bottom - 1);
  if (nId == SC_MINIMIZE || nId == SC_MAXIMIZE || nId == SC_RESTORE) {
    pDC->MoveTo(rc.right - 1, rc.top);
    pDC->LineTo(rc.right - 1, rc.bottom - 1);
  }
  // The old pen must go back before pen is destroyed at the end of the method, since a GDI object
  // should not be deleted while selected.
  pDC->SelectObject(pOld);
}

void CKTPFrameThemeVisualStudioLater::RefreshMetrics() {
  CKTPFrameThemeOffice2013::RefreshMetrics();
  m_clrActiveShadow = KTPIniColor(L"CommandBars.Frame", L"ActiveShadowColor", RGB(0, 122, 204));
  m_clrInactiveShadow = KTPIniColor(L"CommandBars.Frame", L"InactiveShadowColor", RGB(48, 48, 48));
  // Comes after the base has set the standard border colour, which shows through when the
  // application supplies none.
  UpdateFromApplication();
}

CKTPFrameShadow* CKTPFrameThemeVisualStudioLater::CreateFrameShadow(CWnd* pSite) {
  return KTPCreateFrameGlow(pSite, m_clrActiveShadow, 3);
}

void CKTPFrameThemeVisualStudioLater::UpdateFrameShadow(BOOL bActive, CWnd* /*pSite*/, CKTPFrameShadow* pShadow) {
  KTPUpdateFrameGlow(pShadow, bActive, m_clrActiveShadow, m_clrInactiveShadow);
}

void CKTPFrameThemeVisualStudioLater::SetActiveBorderColor(COLORREF clr) {
  m_clrActiveBorder.SetCustomValue(clr);
  // RGB(255, 0, 0) ends following, so later application changes are ignored. -1 turns it on again,
  // but the application's colour is fetched only at the next property 1 event or RefreshMetrics.
  m_bFollowApplication = clr == kVsLaterNone;
}

COLORREF CKTPFrameThemeVisualStudioLater::GetActiveBorderColor() const { return m_clrActiveBorder.GetColor(); }

void CKTPFrameThemeVisualStudioLater::OnAmbientPropertyChanged(CKTPApplication* /*pApplication*/, int nProperty) {
  if (nProperty == 1) UpdateFromApplication();
}

void CKTPFrameThemeVisualStudioLater::UpdateFromApplication() {
  if (!m_bFollowApplication) return;
  SetActiveBorderColor(ktp_themes_detail::AmbientColor(1));
  // SetActiveBorderColor has just cleared the flag if the application gave a real colour. Without
  // this line the first colour received would also be the last one followed.
  m_bFollowApplication = TRUE;
}

CKTPFrameThemeVisualStudio2015::CKTPFrameThemeVisualStudio2015(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudioLater(pPaintManager, 4) {}

CKTPFrameThemeVisualStudio2017::CKTPFrameThemeVisualStudio2017(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudioLater(pPaintManager, 4) {}

CKTPFrameThemeVisualStudio2019::CKTPFrameThemeVisualStudio2019(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudioLater(pPaintManager, 9) {}

CKTPFrameThemeVisualStudio2022::CKTPFrameThemeVisualStudio2022(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudioLater(pPaintManager, 9) {}
