// The default looks' markup frame: its parts, borders, region and caption
// buttons.
#include "toolkit/commandbars/frame/markup/KTPFrameThemeOffice2007System.h"

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/frame/markup/KTPSharedFrameParts.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/core/KTPSingleton.h"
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

// The parts every Office 2007 system frame of the process draws with, and
// the markup context they are parsed in (GDI drawing, a DPI helper of its
// own). Each theme object holds a reference, and the process's holder one
// until the toolkit shuts down, so the archive is read once however many
// theme objects come and go. UI thread only.
class CKTPOffice2007SystemFrameParts : public CKTPSharedFrameParts<CKTPOffice2007SystemFrameParts> {
 public:
  CKTPOffice2007SystemFrameParts() : m_pContext(NewContext()) {
    for (CKTPMarkupThemePart*& pPart : m_pParts) pPart = new CKTPMarkupThemePart();
  }
  ~CKTPOffice2007SystemFrameParts() {
    for (CKTPMarkupThemePart*& pPart : m_pParts) {
      delete pPart;
      pPart = nullptr;
    }
    KTPMarkupReleaseContext(m_pContext, TRUE);
  }

  // Reads the style module's archive unless it was read (or found missing)
  // already (bForce: in any case). A module without it empties the parts:
  // it is not searched again on every frame. Whether the system colours
  // changed since is asked at the next paint or metrics refresh, not here:
  // every paint manager and look makes a theme object, whose maker
  // refreshes it at once, and reading the 31 colours cost some 30 times
  // the rest of a making.
  void Load(BOOL bForce) {
    if (!bForce && m_bTried) return;
    m_bTried = TRUE;
    CKTPStyleArchive archive;
    const BOOL bOpen = archive.Open(CKTPFrameThemeOffice2007System::kStyleName, Office2007SystemStyleModule());
    LoadFrom(bOpen ? archive.GetHandle() : nullptr, nullptr);
    m_bFromModule = TRUE;
  }
  // Each part from its entry of the open archive (NULL: every part empty).
  // Parts read from an archive a theme opened itself stay as they are read
  // (the archive is not there to read again).
  void LoadFrom(HZIP hZip, CKTPMarkupContext* pContext) {
    for (int i = 0; i < CKTPFrameThemeOffice2007System::PartCount; ++i)
      m_pParts[i]->LoadPart(hZip, kOffice2007SystemEntries[i], pContext ? pContext : m_pContext);
    m_systemColors.Read();
    m_bFromModule = FALSE;
    ++m_nParses;
  }
  // The parts name the system's colours, which a parse takes as they are
  // then: after a change (high contrast on or off, another scheme) the
  // module's archive is read again, so the caption and borders follow as
  // the caption text does.
  // A context keeps the system colours as it found them when its parts
  // first named one: the parts are read into a context made anew, and the
  // old one goes once nothing of it is left in the parts.
  void FollowSystemColors() {
    if (!m_bTried || !m_bFromModule || !m_systemColors.HaveChanged()) return;
    CKTPMarkupContext* pOld = nullptr;
    if (CKTPMarkupContext* pNew = NewContext()) {
      pOld = m_pContext;
      m_pContext = pNew;
    }
    Load(TRUE);
    if (pOld) KTPMarkupReleaseContext(pOld, TRUE);
  }
  int GetParseCount() const { return m_nParses; }

  CKTPMarkupThemePart* GetPart(int nPart) const { return m_pParts[nPart]; }
  CKTPMarkupContext* GetContext() const { return m_pContext; }

  // The process's parts, with one reference for the caller: the holder's,
  // made on first use; after the toolkit has shut down, parts of the
  // caller's own.
  static CKTPOffice2007SystemFrameParts* Acquire();

 private:
  // The parts are whole-pixel rectangles: GDI draws them crisp and fast,
  // and draws on a window DC's whole surface (one GDI+ took a window DC's
  // extent for its client area's and lost the right and bottom borders).
  static CKTPMarkupContext* NewContext() {
    CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
    if (pContext) pContext->EnableGdiPlus(FALSE);
    return pContext;
  }

  CKTPMarkupContext* m_pContext;
  CKTPMarkupThemePart* m_pParts[CKTPFrameThemeOffice2007System::PartCount] = {};
  BOOL m_bTried = FALSE;
  // The parts came from the style module's archive (they can be read again).
  BOOL m_bFromModule = FALSE;
  CKTPFrameSystemColors m_systemColors;
  int m_nParses = 0;
};

namespace {

// The shared parts while the holder below has them (the theme objects'
// quick way to them).
CKTPOffice2007SystemFrameParts* g_pOffice2007SystemFrameParts = nullptr;

// The process's reference on the shared parts.
struct Office2007SystemFramePartsHolder {
  CKTPOffice2007SystemFrameParts* pParts = new CKTPOffice2007SystemFrameParts();
  Office2007SystemFramePartsHolder() { g_pOffice2007SystemFrameParts = pParts; }
  Office2007SystemFramePartsHolder(const Office2007SystemFramePartsHolder&) = delete;
  Office2007SystemFramePartsHolder& operator=(const Office2007SystemFramePartsHolder&) = delete;
  ~Office2007SystemFramePartsHolder() {
    g_pOffice2007SystemFrameParts = nullptr;
    pParts->Release();
  }
};

}  // namespace

CKTPOffice2007SystemFrameParts* CKTPOffice2007SystemFrameParts::Acquire() {
  if (CKTPOffice2007SystemFrameParts* pParts = g_pOffice2007SystemFrameParts) {
    pParts->AddRef();
    return pParts;
  }
  static CKTPSingleton<Office2007SystemFramePartsHolder> holder;
  Office2007SystemFramePartsHolder* pHolder = nullptr;
  try {
    pHolder = holder.GetInstance();
  } catch (CException* e) {
    e->Delete();
  }
  if (!pHolder) return new CKTPOffice2007SystemFrameParts();
  pHolder->pParts->AddRef();
  return pHolder->pParts;
}

LPCWSTR CKTPFrameThemeOffice2007System::GetPartEntryName(int nPart) {
  return nPart >= 0 && nPart < PartCount ? kOffice2007SystemEntries[nPart] : nullptr;
}

CKTPFrameThemeOffice2007System::CKTPFrameThemeOffice2007System(CKTPPaintManager* pPaintManager)
    : CKTPRibbonMarkupFrameTheme(pPaintManager), m_pShared(CKTPOffice2007SystemFrameParts::Acquire()) {
  ReloadParts(FALSE);
}

CKTPFrameThemeOffice2007System::~CKTPFrameThemeOffice2007System() {
  if (CKTPOffice2007SystemFrameParts* pShared = m_pShared) {
    m_pShared = nullptr;
    pShared->Release();
  }
}

CKTPMarkupThemePart* CKTPFrameThemeOffice2007System::GetPart(int nPart) const {
  return nPart >= 0 && nPart < PartCount ? m_pShared->GetPart(nPart) : nullptr;
}

CKTPMarkupContext* CKTPFrameThemeOffice2007System::GetMarkupContext() const { return m_pShared->GetContext(); }

int CKTPFrameThemeOffice2007System::GetParseCount() const { return m_pShared->GetParseCount(); }

void CKTPFrameThemeOffice2007System::FollowSystemColors() { m_pShared->FollowSystemColors(); }

void CKTPFrameThemeOffice2007System::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  FollowSystemColors();
  CKTPRibbonMarkupFrameTheme::DrawFrame(pDC, pHook);
}

void CKTPFrameThemeOffice2007System::ReloadParts(BOOL bForce) {
  m_pShared->Load(bForce);
  m_bPartsLoaded = TRUE;
}

void CKTPFrameThemeOffice2007System::LoadParts(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  m_bPartsLoaded = TRUE;
  m_pShared->LoadFrom(hZip, pContext);
}

CKTPMarkupThemePart* CKTPFrameThemeOffice2007System::GetFramePart(int nPart, BOOL bActive) {
  const int nState = bActive ? 0 : 1;
  switch (nPart) {
    case FramePartTop:
      return GetPart(PartBorderTopActive + nState);
    case FramePartLeft:
      return GetPart(PartBorderLeftActive + nState);
    case FramePartLeftCaption:
      return GetPart(PartBorderLeftCaptionActive + nState);
    case FramePartRight:
      return GetPart(PartBorderRightActive + nState);
    case FramePartRightCaption:
      return GetPart(PartBorderRightCaptionActive + nState);
    case FramePartBottom:
      return GetPart(PartBorderBottomActive + nState);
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
      return GetPart(PartGlyphMinimize9 + nLarge);
    case SC_MAXIMIZE:
      return GetPart(PartGlyphMaximize9 + nLarge);
    case SC_RESTORE:
      return GetPart(PartGlyphRestore9 + nLarge);
    case SC_CLOSE:
      return GetPart(PartGlyphClose9 + nLarge);
    default:
      return nullptr;
  }
}

void CKTPFrameThemeOffice2007System::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL /*bActive*/,
                                                            CKTPRibbonBar* /*pRibbonBar*/) {
  if (!pDC || rc.IsRectEmpty()) return;
  if (bPressed) {
    GetPart(PartCaptionButtonPressed)->RenderMarkupCached(pDC, rc);
  } else if (bSelected) {
    GetPart(PartCaptionButtonSelected)->RenderMarkupCached(pDC, rc);
  }
  CKTPMarkupThemePart* pGlyph = GetGlyphPart(nId, rc.Width());
  if (!pGlyph) return;
  if (!pGlyph->IsLoaded()) {
    // No style archive: the system's button, so that the caption still
    // shows what a click there does.
    DrawSystemCaptionButton(pDC, rc, nId, bSelected, bPressed);
    return;
  }
  const CSize sz = pGlyph->Measure(rc.Width(), rc.Height());
  const CPoint pt((rc.left + rc.right - sz.cx) / 2, (rc.top + rc.bottom - sz.cy) / 2);
  pGlyph->RenderMarkupCached(pDC, CRect(pt, sz));
}

void CKTPFrameThemeOffice2007System::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                            BOOL bPressed, BOOL bActive) {
  DrawFrameCaptionButton(pDC, rc, nId, bSelected, bPressed, bActive, nullptr);
}

void CKTPFrameThemeOffice2007System::RefreshMetrics() {
  CKTPFramePaintManager::RefreshMetrics();
  FollowSystemColors();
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
  CKTPMarkupThemePart* pPart = GetPart(bActive ? PartCaptionActive : PartCaptionInactive);
  // Without its part the caption is the system's caption colour: the text
  // and buttons are drawn afresh on every paint, and on what the last paint
  // left they would thicken with each one.
  if (!pPart->IsLoaded()) {
    if (pDC) pDC->FillSolidRect(rc, ::GetSysColor(bActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    return;
  }
  pPart->RenderMarkupCached(pDC, rc);
}
