// The default looks' markup frame: its parts, borders, region and caption
// buttons.
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/resources/KTPResourceManager.h"
#include "toolkit/markup/context/KTPMarkupContext.h"

namespace {

constexpr LPCWSTR kOffice2007SystemEntries[CKTPFrameThemeOffice2007System::PartCount] = {
    L"RibbonFrameCaptionActive.xaml",
    L"RibbonFrameCaptionInactive.xaml",
    L"Frame/BorderLeftActive.xaml",
    L"Frame/BorderLeftInactive.xaml",
    L"Frame/BorderLeftCaptionActive.xaml",
    L"Frame/BorderLeftCaptionInactive.xaml",
    L"Frame/BorderTopActive.xaml",
    L"Frame/BorderTopInactive.xaml",
    L"Frame/BorderRightActive.xaml",
    L"Frame/BorderRightInactive.xaml",
    L"Frame/BorderRightCaptionActive.xaml",
    L"Frame/BorderRightCaptionInactive.xaml",
    L"Frame/BorderBottomActive.xaml",
    L"Frame/BorderBottomInactive.xaml",
    L"Frame/CaptionButtonSelected.xaml",
    L"Frame/CaptionButtonPressed.xaml",
    L"Frame/GlyphMinimize9.xaml",
    L"Frame/GlyphMinimize11.xaml",
    L"Frame/GlyphMaximize9.xaml",
    L"Frame/GlyphMaximize11.xaml",
    L"Frame/GlyphRestore9.xaml",
    L"Frame/GlyphRestore11.xaml",
    L"Frame/GlyphClose9.xaml",
    L"Frame/GlyphClose11.xaml",
};

// The module the toolkit's own resources come from, else the executable.
HMODULE Office2007SystemStyleModule() {
  if (HMODULE hModule = KTPResourceManager()->GetResourceHandle()) return hModule;
  return ::GetModuleHandleW(nullptr);
}

}  // namespace

LPCWSTR CKTPFrameThemeOffice2007System::GetPartEntryName(int nPart) {
  return nPart >= 0 && nPart < PartCount ? kOffice2007SystemEntries[nPart] : nullptr;
}

CKTPFrameThemeOffice2007System::CKTPFrameThemeOffice2007System(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupFrameTheme(pPaintManager) {
  m_pMarkupContext = KTPMarkupCreateContext(nullptr, TRUE);
  // The parts are whole-pixel rectangles: GDI draws them crisp and fast,
  // and draws on a window DC's whole surface (one GDI+ took a window DC's
  // extent for its client area's and lost the right and bottom borders).
  if (m_pMarkupContext) m_pMarkupContext->EnableGdiPlus(FALSE);
  for (CKTPMarkupThemePart*& pPart : m_pParts) pPart = new CKTPMarkupThemePart();
  ReloadParts(FALSE);
}

CKTPFrameThemeOffice2007System::~CKTPFrameThemeOffice2007System() {
  for (CKTPMarkupThemePart*& pPart : m_pParts) {
    delete pPart;
    pPart = nullptr;
  }
  KTPMarkupReleaseContext(m_pMarkupContext, TRUE);
}

void CKTPFrameThemeOffice2007System::ReloadParts(BOOL bForce) {
  if (bForce) m_bPartsLoaded = FALSE;
  if (m_bPartsLoaded) return;
  CKTPStyleArchive archive;
  if (archive.Open(kStyleName, Office2007SystemStyleModule())) {
    LoadParts(archive.GetHandle(), m_pMarkupContext);
  } else {
    // Tried once: a module without the archive is not searched again on
    // every frame.
    m_bPartsLoaded = TRUE;
  }
}

void CKTPFrameThemeOffice2007System::LoadParts(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  m_bPartsLoaded = TRUE;
  for (int i = 0; i < PartCount; ++i) m_pParts[i]->LoadPart(hZip, kOffice2007SystemEntries[i], pContext);
}

CKTPMarkupThemePart* CKTPFrameThemeOffice2007System::GetFramePart(int nPart, BOOL bActive) {
  const int nState = bActive ? 0 : 1;
  switch (nPart) {
    case FramePartTop:
      return m_pParts[PartBorderTopActive + nState];
    case FramePartLeft:
      return m_pParts[PartBorderLeftActive + nState];
    case FramePartLeftCaption:
      return m_pParts[PartBorderLeftCaptionActive + nState];
    case FramePartRight:
      return m_pParts[PartBorderRightActive + nState];
    case FramePartRightCaption:
      return m_pParts[PartBorderRightCaptionActive + nState];
    case FramePartBottom:
      return m_pParts[PartBorderBottomActive + nState];
    default:
      return nullptr;
  }
}

CRect CKTPFrameThemeOffice2007System::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  if ((pHook->GetSiteStyle() & WS_MAXIMIZE) || pHook->IsDwmEnabled())
    return CKTPFramePaintManager::CalcFrameBorder(pHook);
  return CRect(4, 4, 4, 4);
}

// The offsets are whole pixels at any DPI, as the parts' borders are.
HRGN CKTPFrameThemeOffice2007System::CalcFrameRegion(CKTPCommandBarsFrameHook* pHook, CSize sz) {
  if (pHook->GetSiteStyle() & WS_MAXIMIZE) return nullptr;
  return CreateFrameRegion(sz, m_bRoundedBottomCorners || pHook->HasStatusBar(), 4, 1, 2, 1, 2, 4);
}

CKTPMarkupThemePart* CKTPFrameThemeOffice2007System::GetGlyphPart(int nId, int nButtonWidth) const {
  const int nLarge = nButtonWidth < 21 ? 0 : 1;
  switch (nId) {
    case SC_MINIMIZE:
      return m_pParts[PartGlyphMinimize9 + nLarge];
    case SC_MAXIMIZE:
      return m_pParts[PartGlyphMaximize9 + nLarge];
    case SC_RESTORE:
      return m_pParts[PartGlyphRestore9 + nLarge];
    case SC_CLOSE:
      return m_pParts[PartGlyphClose9 + nLarge];
    default:
      return nullptr;
  }
}

void CKTPFrameThemeOffice2007System::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL /*bActive*/,
                                                            CKTPRibbonBar* /*pRibbonBar*/) {
  if (!pDC || rc.IsRectEmpty()) return;
  if (bPressed) {
    m_pParts[PartCaptionButtonPressed]->RenderMarkup(pDC, rc);
  } else if (bSelected) {
    m_pParts[PartCaptionButtonSelected]->RenderMarkup(pDC, rc);
  }
  CKTPMarkupThemePart* pGlyph = GetGlyphPart(nId, rc.Width());
  if (!pGlyph) return;
  const CSize sz = pGlyph->Measure(rc.Width(), rc.Height());
  const CPoint pt((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2);
  pGlyph->RenderMarkup(pDC, CRect(pt, sz));
}

void CKTPFrameThemeOffice2007System::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL bActive) {
  DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
}

void CKTPFrameThemeOffice2007System::RefreshMetrics() {
  CKTPFramePaintManager::RefreshMetrics();
  m_bFlatFrame = FALSE;
  m_nCaptionHeight = ::GetSystemMetrics(SM_CYCAPTION) - ::GetSystemMetrics(SM_CYBORDER);
  // The parts are in the system's caption colours: so is the text on them.
  m_clrActiveCaptionText.SetStandardValue(::GetSysColor(COLOR_CAPTIONTEXT));
  m_clrInactiveCaptionText.SetStandardValue(::GetSysColor(COLOR_INACTIVECAPTIONTEXT));
  m_clrApplicationTitleText.SetStandardValue(::GetSysColor(COLOR_CAPTIONTEXT));
  LOGFONTW lf{};
  CFont* pRegular = m_pPaintManager ? m_pPaintManager->GetRegularFont() : nullptr;
  if (!pRegular || !pRegular->GetSafeHandle() || !::GetObjectW(pRegular->GetSafeHandle(), sizeof(lf), &lf))
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  m_fntCaption.SetStandardFont(&lf);
}

void CKTPFrameThemeOffice2007System::DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* /*pSite*/, BOOL bActive) {
  m_pParts[bActive ? PartCaptionActive : PartCaptionInactive]->RenderMarkup(pDC, rc);
}
