// The flat looks' markup frames: the Modern UI frame and the development
// looks' frame.
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"

#include <cwchar>

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"

IMPLEMENT_DYNAMIC(CKTPFrameThemeModernUI, CKTPRibbonMarkupFrameTheme)

namespace {

constexpr LPCWSTR kModernFrameEntries[] = {
    L"Frame/BorderLeft.xaml",     L"Frame/BorderTop.xaml",      L"Frame/BorderRight.xaml",
    L"Frame/BorderBottom.xaml",   L"Frame/ButtonMinimize.xaml", L"Frame/ButtonMaximize.xaml",
    L"Frame/ButtonRestore.xaml",  L"Frame/ButtonClose.xaml",
};

constexpr COLORREF kVisualStudioBlue = RGB(0, 122, 204);

}  // namespace

LPCWSTR CKTPFrameThemeModernUI::GetPartEntryName(int nIndex) {
  return nIndex >= 0 && nIndex < static_cast<int>(sizeof(kModernFrameEntries) / sizeof(kModernFrameEntries[0]))
             ? kModernFrameEntries[nIndex]
             : nullptr;
}

CKTPFrameThemeModernUI::CKTPFrameThemeModernUI(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupFrameTheme(pPaintManager) {
  m_pBorderLeft = new CKTPModernUIFrameBorder();
  m_pBorderTop = new CKTPModernUIFrameBorder();
  m_pBorderRight = new CKTPModernUIFrameBorder();
  m_pBorderBottom = new CKTPModernUIFrameBorder();
  m_pButtonMinimize = new CKTPModernUIFrameCaptionButton();
  m_pButtonMaximize = new CKTPModernUIFrameCaptionButton();
  m_pButtonRestore = new CKTPModernUIFrameCaptionButton();
  m_pButtonClose = new CKTPModernUIFrameCaptionButton();
}

CKTPFrameThemeModernUI::~CKTPFrameThemeModernUI() {
  delete m_pBorderLeft;
  delete m_pBorderTop;
  delete m_pBorderRight;
  delete m_pBorderBottom;
  delete m_pButtonMinimize;
  delete m_pButtonMaximize;
  delete m_pButtonRestore;
  delete m_pButtonClose;
}

CRect CKTPFrameThemeModernUI::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) || pHook->IsDwmEnabled())
    return CKTPFramePaintManager::CalcFrameBorder(pHook);
  if (pHook->GetSiteExStyle() & WS_EX_MDICHILD) {
    const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
    const int nTop = (pHook->GetSiteStyle() & WS_CAPTION) == WS_CAPTION ? KTPDpiHelper()->ScaleY(1) : cy;
    return CRect(cx, nTop, cx, cy);
  }
  return CRect(1, 1, 1, 1);
}

HRGN CKTPFrameThemeModernUI::CalcFrameRegion(CKTPCommandBarsFrameHook* /*pHook*/, CSize sz) {
  return ::CreateRectRgn(0, 0, sz.cx, sz.cy);
}

void CKTPFrameThemeModernUI::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  CKTPRibbonMarkupFrameTheme::DrawFrame(pDC, pHook);
}

CKTPMarkupThemePart* CKTPFrameThemeModernUI::GetFramePart(int nPart, BOOL bActive) {
  CKTPModernUIFrameBorder* pPart = nullptr;
  switch (nPart) {
    case FramePartTop:
      pPart = m_pBorderTop;
      break;
    case FramePartLeft:
    case FramePartLeftCaption:
      pPart = m_pBorderLeft;
      break;
    case FramePartRight:
    case FramePartRightCaption:
      pPart = m_pBorderRight;
      break;
    case FramePartBottom:
      pPart = m_pBorderBottom;
      break;
    default:
      return nullptr;
  }
  if (!pPart) return nullptr;
  if (bActive)
    pPart->SetColors(m_clrActiveBorder, m_clrActiveCaptionBack);
  else
    pPart->SetColors(m_clrInactiveBorder, m_clrInactiveCaptionBack);
  return pPart;
}

CKTPModernUIFrameCaptionButton* CKTPFrameThemeModernUI::GetCaptionButtonPart(int nId) const {
  switch (nId) {
    case SC_MINIMIZE:
      return m_pButtonMinimize;
    case SC_MAXIMIZE:
      return m_pButtonMaximize;
    case SC_RESTORE:
      return m_pButtonRestore;
    case SC_CLOSE:
      return m_pButtonClose;
    default:
      return nullptr;
  }
}

void CKTPFrameThemeModernUI::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                    BOOL bActive, CKTPRibbonBar* /*pRibbonBar*/) {
  CKTPModernUIFrameCaptionButton* pPart = GetCaptionButtonPart(nId);
  if (!pPart || !pDC) return;
  const CKTPColorSetCaptionButton& colors =
      bPressed ? m_csPressed : bSelected ? m_csHot : bActive ? m_csActive : m_csInactive;
  pPart->SetColors(colors);
  pPart->RenderMarkupCached(pDC, rc);
}

void CKTPFrameThemeModernUI::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected, BOOL bPressed,
                                                    BOOL bActive) {
  DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
}

CKTPMarkupContext* CKTPFrameThemeModernUI::GetOwnerMarkupContext() const {
  auto* pLook = DYNAMIC_DOWNCAST(CKTPCommandBarsModernUITheme, m_pPaintManager);
  return pLook ? pLook->GetMarkupContext() : nullptr;
}

void CKTPFrameThemeModernUI::ReloadParts(BOOL bForce) {
  if (bForce) m_bPartsLoaded = FALSE;
  if (m_bPartsLoaded) return;
  CKTPResource resource;
  if (!resource.LoadResource(KTPGetStyleModule(), GetStyleResourceName(), L"STYLE")) return;
  // An archive that does not open still marks the parts loaded (empty).
  CKTPStyleArchive archive;
  archive.Open(GetStyleResourceName());
  LoadParts(archive.GetHandle(), GetOwnerMarkupContext());
}

void CKTPFrameThemeModernUI::LoadParts(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  m_bPartsLoaded = TRUE;
  CKTPMarkupThemePart* parts[] = {m_pBorderLeft,     m_pBorderTop,      m_pBorderRight,   m_pBorderBottom,
                                  m_pButtonMinimize, m_pButtonMaximize, m_pButtonRestore, m_pButtonClose};
  for (int i = 0; i < 8; ++i)
    if (parts[i] && hZip) parts[i]->LoadPart(hZip, kModernFrameEntries[i], pContext);
}

void CKTPFrameThemeModernUI::SetCaptionFont(int nHeight, LPCWSTR lpszFace) {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof(ncm);
  LOGFONTW lf{};
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0))
    lf = ncm.lfCaptionFont;
  else
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  lf.lfWeight = FW_NORMAL;
  lf.lfHeight = -KTPDpiHelper()->ScaleY(nHeight);
  if (lpszFace && *lpszFace) {
    wcsncpy(lf.lfFaceName, lpszFace, 31);
    lf.lfFaceName[31] = L'\0';
  }
  m_fntCaption.SetStandardFont(&lf);
}

void CKTPFrameThemeModernUI::RefreshMetrics() {
  CKTPFramePaintManager::RefreshMetrics();
  ReloadParts(FALSE);
  const COLORREF kNone = static_cast<COLORREF>(-1);
  m_nCaptionHeight = KTPDpiHelper()->ScaleY(KTPIniInt(L"Frame", L"CaptionHeight", -1));
  m_clrInactiveBorder.SetStandardValue(KTPIniColor(L"Frame.Inactive", L"BorderColor", kNone));
  m_clrActiveBorder.SetStandardValue(KTPIniColor(L"Frame.Active", L"BorderColor", kNone));
  m_clrInactiveCaptionText.SetCustomValue(KTPIniColor(L"Frame.Inactive", L"FontColor", kNone));
  const COLORREF clrActiveText = KTPIniColor(L"Frame.Active", L"FontColor", kNone);
  m_clrActiveCaptionText.SetCustomValue(clrActiveText);
  m_clrApplicationTitleText.SetCustomValue(clrActiveText);
  m_clrApplicationTitleText.SetStandardValue(m_clrActiveCaptionText.GetStandardColor());
  m_csInactive.RefreshMetrics(L"Frame.CaptionButton.Inactive");
  m_csActive.RefreshMetrics(L"Frame.CaptionButton.Active");
  m_csHot.RefreshMetrics(L"Frame.CaptionButton.Hot");
  m_csPressed.RefreshMetrics(L"Frame.CaptionButton.Pressed");
  SetCaptionFont(KTPIniInt(L"Frame", L"FontSize", -1), KTPIniString(L"Frame", L"FontFace", L""));
}

// ---------------------------------------------------------------------------
// The development looks' frame.

CKTPFrameThemeVisualStudio2012::CKTPFrameThemeVisualStudio2012(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeModernUI(pPaintManager) {
  m_rcIconMargin = CRect(KTPDpiHelper()->ScaleX(12), 0, KTPDpiHelper()->ScaleX(12), 0);
}

CKTPFrameThemeVisualStudio2012Light::CKTPFrameThemeVisualStudio2012Light(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudio2012(pPaintManager) {
  m_clrActiveCaptionBack.SetCustomValue(RGB(239, 239, 242));
  m_clrInactiveCaptionBack.SetCustomValue(RGB(239, 239, 242));
}

CKTPFrameThemeVisualStudio2012Dark::CKTPFrameThemeVisualStudio2012Dark(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeVisualStudio2012(pPaintManager) {
  m_clrActiveCaptionBack.SetCustomValue(RGB(45, 45, 48));
  m_clrInactiveCaptionBack.SetCustomValue(RGB(45, 45, 48));
}

CRect CKTPFrameThemeVisualStudio2012::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  CRect rc = CKTPFrameThemeModernUI::CalcFrameBorder(pHook);
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) && (pHook->GetSiteExStyle() & WS_EX_MDICHILD))
    rc.top -= KTPDpiHelper()->ScaleY(4);
  return rc;
}

CSize CKTPFrameThemeVisualStudio2012::GetCaptionButtonSize(int /*nId*/, HWND /*hWnd*/) {
  return CSize(KTPDpiHelper()->ScaleX(34), KTPDpiHelper()->ScaleY(26));
}

CSize CKTPFrameThemeVisualStudio2012::GetCaptionButtonSizeDefault(int nId) { return GetCaptionButtonSize(nId, nullptr); }

CKTPFrameShadow* CKTPFrameThemeVisualStudio2012::CreateFrameShadow(CWnd* pSite) {
  return KTPFrameShadowManager()->EnableShadow(pSite, kVisualStudioBlue, KTPDpiHelper()->ScaleY(5),
                                               KTPDpiHelper()->ScaleY(3), 0, 0, 128);
}

void CKTPFrameThemeVisualStudio2012::UpdateFrameShadow(BOOL bActive, CWnd* /*pSite*/, CKTPFrameShadow* pShadow) {
  if (pShadow) pShadow->SetColor(bActive ? kVisualStudioBlue : RGB(48, 48, 48));
}

void CKTPFrameThemeVisualStudio2012::RefreshColors() {
  m_clrActiveCaptionBack.SetCustomValue(KTPIniColor(L"Frame.Active", L"CaptionColor", RGB(239, 239, 242)));
  m_clrInactiveCaptionBack.SetCustomValue(KTPIniColor(L"Frame.Inactive", L"CaptionColor", RGB(239, 239, 242)));
}
