// The native Windows 10 and 11 frames: the Office 2013 frame recoloured with
// the system accent colour, a restore part per state, INI shadow colours,
// and for Windows 11 rounded corners and accent caption-button sets.
#include "toolkit/themes/modern/KTPFrameThemeNativeWindows.h"

#include <algorithm>

#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"
#include "toolkit/commandbars/frameshadow/KTPFrameShadowManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemVersion.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/extensions/KTPMarkupStaticExtension.h"
#include "toolkit/markup/extensions/KTPMarkupThemeBrushStaticExtension.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonMarkupTheme.h"

namespace {

constexpr LPCWSTR kNativeFrameSection = L"CommandBars.Frame";
// Marks "no colour" throughout these frames. The value has all bits set, as CLR_INVALID has, so it
// must be tested for before a brush or a fill is made from it.
constexpr COLORREF kNativeNone = static_cast<COLORREF>(-1);

// The effective colour: custom when set, else standard.
COLORREF NativeEffective(const CKTPPaintManagerColor& clr) { return static_cast<COLORREF>(clr); }

// A leaf holding a fixed solid brush.
CKTPMarkupStaticExtension* NativeSolidBrushLeaf(LPCWSTR lpszName, COLORREF clr) {
  // The leaf is made with a new brush on each call. The colour is fixed here, so a later change of
  // the INI reaches the parts only when LoadParts builds new leaves.
  return new CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupSolidColorBrush(clr));
}

// The caption's shape: square at the bottom, rounded at the top, widened by
// nWiden on either side.
HRGN NativeCaptionRegion(const CRect& rc, int nWiden, CSize szCorner) {
  // The union of two regions: a plain rectangle from 16 scaled pixels below the top, which squares
  // the bottom, and a rounded one over the full height. GDI's rounded region stops a pixel short
  // at the right and bottom, hence the extra pixel there. szCorner is the whole ellipse, so 16
  // rounds by a radius of 8, and the plain rectangle starts below the curve.
  CKTPDpi* pDpi = KTPDpiHelper();
  HRGN hRgn = ::CreateRectRgn(rc.left - nWiden, rc.top + pDpi->ScaleX(16), rc.right + nWiden, rc.bottom);
  HRGN hRound = ::CreateRoundRectRgn(rc.left - nWiden, rc.top, rc.right + pDpi->ScaleX(1) + nWiden,
                                     rc.bottom + pDpi->ScaleY(1), szCorner.cx, szCorner.cy);
  if (hRgn && hRound) ::CombineRgn(hRgn, hRgn, hRound, RGN_OR);
  if (hRound) ::DeleteObject(hRound);
  // The caller owns the region and must delete it; the callers here attach it to a CRgn. It is
  // NULL when the plain rectangle could not be made.
  return hRgn;
}

}  // namespace

// ---------------------------------------------------------------------------
// Windows 10.

LPCWSTR CKTPFrameThemeNativeWindows10::GetRestorePartEntryName(int nState) {
  return CKTPModernFramePartSet::GetRestoreEntryName(nState);
}

CKTPFrameThemeNativeWindows10* CKTPFrameThemeNativeWindows10::CreateForSystem(CKTPPaintManager* pPaintManager,
                                                                              CKTPSystemVersion* pVersion) {
  // Without version information the Windows 10 frame is made. The caller receives a new object
  // either way.
  if (pVersion && pVersion->IsWin11OrGreater()) return new CKTPFrameThemeNativeWindows11(pPaintManager);
  return new CKTPFrameThemeNativeWindows10(pPaintManager);
}

CKTPFrameThemeNativeWindows10::CKTPFrameThemeNativeWindows10(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeOffice2013(pPaintManager) {
  // During the base constructors a virtual call cannot reach this class's UseParts, so the four
  // restore members are pointed at the set here.
  UseParts(GetPartSet());
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive())
    pApplication->AddObserver(static_cast<IKTPApplicationEvents*>(this));
}

// Undoes both registrations that hold a pointer to this object. The casts must name the same
// interfaces as at registration, because an interface's address can differ from the object's own.
CKTPFrameThemeNativeWindows10::~CKTPFrameThemeNativeWindows10() {
  // While the application notifies, the entry is only marked removed.
  if (CKTPApplication* pApplication = CKTPApplication::GetIfAlive())
    pApplication->RemoveObserver(static_cast<IKTPApplicationEvents*>(this));
  // The look's context may outlive this painter, with the leaf that asks it.
  CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty::ForgetProvider(
      static_cast<IKTPPaintManagerCustomAccentColorProvider*>(this));
}

// Runs whenever the frame turns to another part set. Buttons 0 to 3 are the ordinary caption
// buttons; 4 to 7 are the restore button in the order active, inactive, hot, pressed, the order
// GetRestoreEntryName also uses. The members only point into the set and own nothing.
void CKTPFrameThemeNativeWindows10::UseParts(CKTPModernFramePartSet& parts) {
  CKTPFrameThemeOffice2013::UseParts(parts);
  m_pButtonRestoreActive = parts.GetButton(4);
  m_pButtonRestoreInactive = parts.GetButton(5);
  m_pButtonRestoreHot = parts.GetButton(6);
  m_pButtonRestorePressed = parts.GetButton(7);
}

// Sets the custom value, which goes before the standard one: the accent that RefreshMetrics stores
// as a standard value does not displace a colour set here.
void CKTPFrameThemeNativeWindows10::SetActiveBorderColor(COLORREF clr) { m_clrActiveBorder.SetCustomValue(clr); }

COLORREF CKTPFrameThemeNativeWindows10::GetActiveBorderColor() { return NativeEffective(m_clrActiveBorder); }

// This frame offers no accent of its own to the brush leaf that LoadParts registers it with; the
// Windows 11 frame overrides this for index 0.
COLORREF CKTPFrameThemeNativeWindows10::GetCustomAccentColor(int /*nIndex*/) { return kNativeNone; }

// Kept apart from RefreshMetrics because the Windows 11 frame needs it too, and its own
// RefreshMetrics does not go through the Windows 10 one.
void CKTPFrameThemeNativeWindows10::ReadShadowColors() {
  m_clrActiveShadow = KTPIniColor(kNativeFrameSection, L"ActiveShadowColor", RGB(0, 122, 204));
  m_clrInactiveShadow = KTPIniColor(kNativeFrameSection, L"InactiveShadowColor", RGB(48, 48, 48));
}

void CKTPFrameThemeNativeWindows10::RefreshMetrics() {
  // The base goes first, since the accent colours below replace standard values it has set; the
  // other way round the accent would be lost.
  CKTPFrameThemeOffice2013::RefreshMetrics();
  ReadShadowColors();
  // Index 0 is used as the face of the active caption and index 4 as the text and glyph colour on
  // it. The two are tested separately, so one may apply without the other.
  const COLORREF clrAccent = KTPGetAccentColor(0);
  const COLORREF clrText = KTPGetAccentColor(4);
  // Without an accent colour the INI's colours stay.
  if (clrAccent != kNativeNone) {
    // Only standard values are written, so a custom colour still wins. If the accent is blue and
    // the border has a custom red, the border stays red while the caption turns blue.
    m_clrActiveBorder.SetStandardValue(clrAccent);
    m_clrActiveCaptionBack.SetStandardValue(clrAccent);
    m_csActive.m_clrBackground.SetStandardValue(clrAccent);
    m_csCloseActive.m_clrBackground.SetStandardValue(clrAccent);
  }
  if (clrText != kNativeNone) {
    m_clrActiveCaptionText.SetStandardValue(clrText);
    m_clrRibbonActiveCaptionText.SetStandardValue(clrText);
    m_csActive.m_clrFill.SetStandardValue(clrText);
    m_csCloseActive.m_clrFill.SetStandardValue(clrText);
  }
}

void CKTPFrameThemeNativeWindows10::DrawCaptionBackground(CDC* pDC, CRect rc, CWnd* /*pSite*/, BOOL bActive) {
  if (!pDC) return;
  pDC->FillSolidRect(rc, bActive ? m_clrActiveCaptionBack : m_clrInactiveCaptionBack);
  // The INI's caption line is the light caption's own colour: under the
  // accent it would show as a light stripe.
  if (bActive) return;
  // The line lies inside the caption, over the fill, so it has to be drawn second. At 100% scaling
  // a caption ending at 32 has its line in row 31.
  const int nLine = KTPDpiHelper()->ScaleY(1);
  pDC->FillSolidRect(CRect(rc.left, rc.bottom - nLine, rc.right, rc.bottom), m_clrCaptionBorder);
}

// nCorner is given unscaled and scaled here, so callers must not scale it first. The glow starts
// in the active colour whatever state the window is in; KTPUpdateFrameGlow then sets the colour of
// the state.
CKTPFrameShadow* KTPCreateFrameGlow(CWnd* pSite, COLORREF clrActive, int nCorner) {
  return KTPFrameShadowManager()->EnableShadow(pSite, clrActive, KTPDpiHelper()->ScaleY(5),
                                               KTPDpiHelper()->ScaleY(nCorner), 0, 0, 128);
}

void KTPUpdateFrameGlow(CKTPFrameShadow* pShadow, BOOL bActive, COLORREF clrActive, COLORREF clrInactive) {
  if (pShadow) pShadow->SetColor(bActive ? clrActive : clrInactive);
}

CKTPFrameShadow* CKTPFrameThemeNativeWindows10::CreateFrameShadow(CWnd* pSite) {
  return KTPCreateFrameGlow(pSite, m_clrActiveShadow, 3);
}

void CKTPFrameThemeNativeWindows10::UpdateFrameShadow(BOOL bActive, CWnd* /*pSite*/, CKTPFrameShadow* pShadow) {
  KTPUpdateFrameGlow(pShadow, bActive, m_clrActiveShadow, m_clrInactiveShadow);
}

CKTPModernUIFrameCaptionButton* CKTPFrameThemeNativeWindows10::GetRestorePart(BOOL bSelected, BOOL bPressed,
                                                                               BOOL bActive) const {
  // Pressed goes before hot and hot before active, so a button that is both selected and pressed
  // uses the pressed part, even in an inactive frame.
  return bPressed    ? m_pButtonRestorePressed
         : bSelected ? m_pButtonRestoreHot
         : bActive   ? m_pButtonRestoreActive
                     : m_pButtonRestoreInactive;
}

CKTPModernUIFrameCaptionButton* CKTPFrameThemeNativeWindows10::GetStatePart(int nId, BOOL bSelected, BOOL bPressed,
                                                                             BOOL bActive) const {
  // Restore has a part for each state because its face takes a brush while being parsed. The other
  // buttons have one part each, recoloured at every paint; an id that is no caption button gives
  // NULL.
  if (nId == SC_RESTORE) return GetRestorePart(bSelected, bPressed, bActive);
  return GetCaptionButtonPart(nId);
}

void CKTPFrameThemeNativeWindows10::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                           BOOL bPressed, BOOL bActive, CKTPRibbonBar* pRibbonBar) {
  // A ribbon reduced to its caption counts as showing the backstage view, which selects the
  // backstage colour sets. Without a ribbon the ordinary sets apply.
  const BOOL bBackstage = pRibbonBar && pRibbonBar->IsCaptionOnly();
  RenderCaptionButtonPart(pDC, rc, nId, bSelected, bPressed, GetStatePart(nId, bSelected, bPressed, bActive),
                          GetCaptionButtonColorSet(nId, bSelected, bPressed, bActive, bBackstage));
}

// Publishes the four restore brushes in the look's context and then loads the parts. The order
// matters: the parts name these brushes, and their parse resolves them. While m_bPartsLoaded is
// set, a further call does nothing.
void CKTPFrameThemeNativeWindows10::LoadParts(HZIP hZip, CKTPMarkupContext* pContext) {
  if (m_bPartsLoaded) return;
  // The colours the restore parts' faces start in, as the look's context
  // gives them (none where it gives no brush).
  COLORREF clrRestore[4] = {CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
  // Without a context or a root no brushes are published, and all four colours go to LoadPartSet
  // as CLR_INVALID.
  if (CKTPMarkupStaticExtension* pRoot = pContext ? pContext->GetExtensionRoot() : nullptr) {
    // Not deleted here: AddFrameColors passes the ownership to the root.
    auto* pFrame = new CKTPMarkupStaticExtension(L"Frame");
    // Unlike the other three leaves, this one holds no fixed colour but a pointer to this frame as
    // its colour provider. That is why the destructor has to call ForgetProvider.
    pFrame->AddExtension(new CKTPMarkupPaintManagerBaseThemeBrushStaticExtensionProperty(
                             L"ButtonRestoreActiveBrush", 0, static_cast<IKTPPaintManagerCustomAccentColorProvider*>(this)),
                         TRUE);
    pFrame->AddExtension(NativeSolidBrushLeaf(L"ButtonRestoreInactiveBrush",
                                              KTPIniColor(kNativeFrameSection, L"InactiveCaptionColor",
                                                          RGB(255, 255, 255))),
                         TRUE);
    pFrame->AddExtension(NativeSolidBrushLeaf(L"ButtonRestoreHotBrush",
                                              KTPIniColor(kNativeFrameSection, L"CaptionButtonHotBackgroundColor",
                                                          RGB(213, 225, 242))),
                         TRUE);
    pFrame->AddExtension(NativeSolidBrushLeaf(L"ButtonRestorePressedBrush",
                                              KTPIniColor(kNativeFrameSection, L"CaptionButtonPressedBackgroundColor",
                                                          RGB(163, 189, 227))),
                         TRUE);
    CKTPFrameThemeModernUI::AddFrameColors(pRoot, pFrame);
    static constexpr LPCWSTR kPaths[4] = {
        L"Theme.Colors.Frame.ButtonRestoreActiveBrush", L"Theme.Colors.Frame.ButtonRestoreInactiveBrush",
        L"Theme.Colors.Frame.ButtonRestoreHotBrush", L"Theme.Colors.Frame.ButtonRestorePressedBrush"};
    // The brushes are read back through the root, not taken from the INI again, so that the
    // colours are those the context really gives. A value that is no solid brush leaves its entry
    // at CLR_INVALID.
    for (int i = 0; i < 4; ++i) {
      CKTPMarkupObject* pValue = pRoot->ProvideValue(kPaths[i]);
      if (auto* pBrush = KTPMarkupDynamicCast(CKTPMarkupSolidColorBrush::GetClassType(), pValue))
        clrRestore[i] = static_cast<CKTPMarkupSolidColorBrush*>(pBrush)->GetColor();
      // ProvideValue hands over a reference. It is released for a value of any type, and only
      // after the colour has been read from it.
      if (pValue) pValue->Release();
    }
  }
  m_bPartsLoaded = TRUE;
  // The colours go along because they decide which cached parse may be shared: two native frames
  // with different restore brushes must not draw with the same parts.
  LoadPartSet(hZip, pContext, clrRestore);
}

void CKTPFrameThemeNativeWindows10::OnAmbientPropertyChanged(CKTPApplication* /*pApplication*/, int nProperty) {
  // Only a change of property 0 matters here; any other leaves parts and colours as they are.
  if (nProperty != 0) return;
  if (m_pPaintManager) {
    // The look's ribbon painter need not be a markup theme; the cast then gives NULL and only the
    // frame's parts are reloaded.
    if (auto* pRibbon = dynamic_cast<CKTPRibbonMarkupTheme*>(m_pPaintManager->GetRibbonPaintManager()))
      pRibbon->LoadParts(TRUE);
  }
  OnAccentChanging();
  // The reload is forced because the restore brushes are fixed by the parse: a parse kept from
  // before would still show the old colours. Metrics are refreshed last, once the new parts are in
  // place.
  ReloadParts(TRUE);
  if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
}

// ---------------------------------------------------------------------------
// Windows 11.

CKTPFrameThemeNativeWindows11::CKTPFrameThemeNativeWindows11(CKTPPaintManager* pPaintManager)
    : CKTPFrameThemeNativeWindows10(pPaintManager),
      m_szCorner(KTPDpiHelper()->ScaleX(16), KTPDpiHelper()->ScaleY(16)) {}

CKTPFrameThemeNativeWindows11::~CKTPFrameThemeNativeWindows11() = default;

CRect CKTPFrameThemeNativeWindows11::CalcFrameBorder(CKTPCommandBarsFrameHook* pHook) {
  // Names the Office 2013 frame and not the direct base, so the border widths do not depend on the
  // Windows 10 class.
  return CKTPFrameThemeOffice2013::CalcFrameBorder(pHook);
}

HRGN CKTPFrameThemeNativeWindows11::CalcFrameRegion(CKTPCommandBarsFrameHook* /*pHook*/, CSize sz) {
  // The extra pixel makes up for the column and row that GDI's rounded region leaves out at the
  // right and bottom. The corner is the full ellipse: 16 at 100% scaling, so a radius of 8. The
  // caller owns the region.
  return ::CreateRoundRectRgn(0, 0, sz.cx + KTPDpiHelper()->ScaleX(1), sz.cy + KTPDpiHelper()->ScaleY(1),
                              m_szCorner.cx, m_szCorner.cy);
}

COLORREF CKTPFrameThemeNativeWindows11::GetCustomAccentColor(int nIndex) {
  // Gives the effective active caption colour, so a custom caption colour goes before the standard
  // one here as well. LoadParts makes the active restore brush's leaf with index 0 and this object
  // as provider, which lets the button's face match the caption.
  return nIndex == 0 ? NativeEffective(m_clrActiveCaptionBack) : kNativeNone;
}

COLORREF CKTPFrameThemeNativeWindows11::GetCaptionTextColor(BOOL bActive) {
  // kNativeNone says that this frame has no text colour to impose. It is also the result when
  // RefreshAccentColors found no accent text colour.
  return bActive && GetAmbientFlag() ? m_clrAccentText : kNativeNone;
}

// Fills the accent sets, which stay separate from the ordinary ones; GetCaptionButtonColorSet11
// chooses between them at paint time. Custom values are used, so an accent goes before a set's
// standard colour and kNativeNone leaves the standard one in force.
void CKTPFrameThemeNativeWindows11::RefreshAccentColors() {
  const COLORREF clrAccent = KTPGetAccentColor(0);
  m_csAccentActive.m_clrBackground.SetCustomValue(clrAccent);
  m_csAccentCloseActive.m_clrBackground.SetCustomValue(clrAccent);

  // The hot and pressed pairs: the accent variant, the close button keeping
  // its own colour when it has one.
  struct Pair {
    // References, not copies: the loop writes straight into the frame's members. The close set is
    // only read.
    CKTPColorSetCaptionButton& accent;
    CKTPColorSetCaptionButton& accentClose;
    const CKTPColorSetCaptionButton& close;
    COLORREF clrVariant;
  } pairs[] = {{m_csAccentHot, m_csAccentCloseHot, m_csCloseHot, KTPGetAccentColor(2)},
               {m_csAccentPressed, m_csAccentClosePressed, m_csClosePressed, KTPGetAccentColor(3)}};
  for (Pair& p : pairs) {
    // Without a variant the close set takes over the ordinary close button's background, custom
    // and standard value apart. An effective colour that differs from the standard one shows that
    // a custom value is set; if they are equal, the custom value is left empty.
    if (p.clrVariant == kNativeNone) {
      p.accent.m_clrBackground.SetCustomValue(kNativeNone);
      const CKTPPaintManagerColor& clrClose = p.close.m_clrBackground;
      const COLORREF clrStandard = clrClose.GetStandardColor();
      p.accentClose.m_clrBackground.SetCustomValue(clrClose.GetColor() != clrStandard ? clrClose.GetColor()
                                                                                      : kNativeNone);
      p.accentClose.m_clrBackground.SetStandardValue(clrStandard);
    } else {
      // With a variant, the close button still prefers its own colour. If the variant is blue and
      // the close button's hot background is red, minimize turns blue under the mouse and close
      // turns red; with no colour of its own, close turns blue too.
      p.accent.m_clrBackground.SetCustomValue(p.clrVariant);
      const COLORREF clrClose = NativeEffective(p.close.m_clrBackground);
      p.accentClose.m_clrBackground.SetCustomValue(clrClose != kNativeNone ? clrClose : p.clrVariant);
    }
  }
  m_clrAccentText = KTPGetAccentColor(4);
}

void CKTPFrameThemeNativeWindows11::RefreshMetrics() {
  // Skips the Windows 10 step on purpose: that one writes the accent into the ordinary sets, which
  // here must keep the INI's colours for when the ambient flag is off. It runs before
  // RefreshAccentColors, which reads the close button's hot and pressed sets.
  CKTPFrameThemeOffice2013::RefreshMetrics();
  RefreshAccentColors();
  ReadShadowColors();
  m_clrActiveCaptionBorder = KTPIniColor(kNativeFrameSection, L"ActiveCaptionBorder", RGB(239, 244, 249));
  m_clrInactiveCaptionBorder = KTPIniColor(kNativeFrameSection, L"InactiveCaptionBorder", RGB(243, 243, 243));
}

CKTPFrameShadow* CKTPFrameThemeNativeWindows11::CreateFrameShadow(CWnd* pSite) {
  // The corner of 8 is the radius that belongs to the window's ellipse of 16, so the glow follows
  // the rounded outline.
  CKTPFrameShadow* pShadow = KTPCreateFrameGlow(pSite, m_clrActiveShadow, 8);
  if (pShadow) pShadow->SetExcludeWindowArea(FALSE);
  return pShadow;
}

const CKTPColorSetCaptionButton& CKTPFrameThemeNativeWindows11::GetCaptionButtonColorSet11(int nId, BOOL bSelected,
                                                                                          BOOL bPressed, BOOL bActive,
                                                                                          BOOL bBackstage) const {
  // With the flag set, pressed and hot use the accent sets even in an inactive frame, and the
  // backstage state plays no part. An inactive frame's button that is neither hot nor pressed
  // falls through to the Office 2013 choice, as does every button with the flag off.
  if (GetAmbientFlag()) {
    const BOOL bClose = nId == SC_CLOSE;
    if (bPressed) return bClose ? m_csAccentClosePressed : m_csAccentPressed;
    if (bSelected) return bClose ? m_csAccentCloseHot : m_csAccentHot;
    if (bActive) return bClose ? m_csAccentCloseActive : m_csAccentActive;
  }
  return GetCaptionButtonColorSet(nId, bSelected, bPressed, bActive, bBackstage);
}

void CKTPFrameThemeNativeWindows11::DrawFrameCaptionButton(CDC* pDC, CRect rc, int nId, BOOL bSelected,
                                                           BOOL bPressed, BOOL bActive, CKTPRibbonBar* pRibbonBar) {
  const BOOL bBackstage = pRibbonBar && pRibbonBar->IsCaptionOnly();
  // Differs from the Windows 10 drawing only in the colour set; the part is still chosen by
  // GetStatePart.
  RenderCaptionButtonPart(pDC, rc, nId, bSelected, bPressed, GetStatePart(nId, bSelected, bPressed, bActive),
                          GetCaptionButtonColorSet11(nId, bSelected, bPressed, bActive, bBackstage));
}

// Paints the border colour over the straight border parts in two steps: a filled band beside the
// caption, then a framed line below it. Sizes and rectangles are in window coordinates with the
// origin at the window's corner. DrawFrame calls it only for a window that is neither maximised
// nor composited.
void CKTPFrameThemeNativeWindows11::DrawRoundedOutline(CDC* pDC, CKTPCommandBarsFrameHook* pHook, CSize szWindow,
                                                       const CRect& rcCaption, CSize szCaptionCorner, BOOL bActive) {
  const COLORREF clrBorder = NativeEffective(bActive ? m_clrActiveBorder : m_clrInactiveBorder);
  if (clrBorder == kNativeNone) return;
  CRgn rgnWindow;
  // CalcFrameRegion makes a new region on each call; attaching it lets the CRgn delete it on every
  // return path.
  rgnWindow.Attach(CalcFrameRegion(pHook, szWindow));
  CBrush brush;
  if (!rgnWindow.GetSafeHandle() || !brush.CreateSolidBrush(clrBorder)) return;
  const HRGN hWindow = static_cast<HRGN>(rgnWindow.GetSafeHandle());
  const HBRUSH hBrush = static_cast<HBRUSH>(brush.GetSafeHandle());
  // Beside the caption: everything of the window's shape that the caption
  // leaves, so that no border part's face shows on the rounded corners.
  CRgn rgnBand, rgnCaption;
  rgnCaption.Attach(NativeCaptionRegion(rcCaption, 0, szCaptionCorner));
  if (!rcCaption.IsRectEmpty() && rgnCaption.GetSafeHandle() &&
      rgnBand.CreateRectRgn(0, 0, szWindow.cx, rcCaption.bottom)) {
    // The band is the strip down to the caption's bottom, cut to the window's shape, less the
    // caption. For a window 800 wide with a caption from (1, 1) to (799, 31), this leaves one row
    // on top, one column on either side and the slivers between the two curves.
    const HRGN hBand = static_cast<HRGN>(rgnBand.GetSafeHandle());
    ::CombineRgn(hBand, hBand, hWindow, RGN_AND);
    ::CombineRgn(hBand, hBand, static_cast<HRGN>(rgnCaption.GetSafeHandle()), RGN_DIFF);
    ::FillRgn(pDC->m_hDC, hBand, hBrush);
  }
  // Below it: the border line follows the rounded corners instead of
  // ending where the window's shape cuts the straight bottom border.
  CRgn rgnOld, rgnBelow;
  // GetClipRgn needs an existing region to copy into, so an empty one is made first. With an empty
  // caption the lower part starts at 0 and the line runs round the whole window.
  if (!rgnOld.CreateRectRgn(0, 0, 0, 0) ||
      !rgnBelow.CreateRectRgn(0, rcCaption.IsRectEmpty() ? 0 : rcCaption.bottom, szWindow.cx, szWindow.cy))
    return;
  const HRGN hOld = static_cast<HRGN>(rgnOld.GetSafeHandle());
  // 1 means that a clip was set and copied. With no clip the result is 0, and selecting NULL at
  // the end restores that state.
  const BOOL bHadClip = ::GetClipRgn(pDC->m_hDC, hOld) == 1;
  const HRGN hBelow = static_cast<HRGN>(rgnBelow.GetSafeHandle());
  // Cutting with the old clip keeps the line inside the area the caller allowed. The clip is
  // needed at all because FrameRgn would otherwise also draw along the top, where the band is
  // already filled.
  if (bHadClip) ::CombineRgn(hBelow, hBelow, hOld, RGN_AND);
  ::SelectClipRgn(pDC->m_hDC, hBelow);
  ::FrameRgn(pDC->m_hDC, hWindow, hBrush, KTPDpiHelper()->ScaleX(1), KTPDpiHelper()->ScaleY(1));
  ::SelectClipRgn(pDC->m_hDC, bHadClip ? hOld : nullptr);
}

void CKTPFrameThemeNativeWindows11::DrawFrame(CDC* pDC, CKTPCommandBarsFrameHook* pHook) {
  // Has to come before any drawing: it may read the parts again and so change what the part
  // members point to.
  FollowSystemColors();
  const HWND hWndSite = pHook ? pHook->GetSite() : nullptr;
  if (!pDC || !hWndSite) return;
  if (DrawFrameWithoutStyle(pDC, pHook)) return;
  // Without a caption there is nothing to leave out of the borders, so they are drawn under the
  // caller's own clip.
  if (!pHook->IsCaptionVisible()) {
    DrawFrameBorders(pDC, pHook);
    return;
  }
  CRect rcCaption = GetCaptionRect(pHook);
  CRect rcWindow;
  ::GetWindowRect(hWndSite, &rcWindow);
  CRgn rgnOld;
  if (!rgnOld.CreateRectRgn(0, 0, 0, 0)) return;
  const HRGN hOld = static_cast<HRGN>(rgnOld.GetSafeHandle());
  // The caller's clip is kept for the whole method: each region selected below is first cut with
  // it, and it is put back after the borders and again at the end.
  const BOOL bHadClip = ::GetClipRgn(pDC->m_hDC, hOld) == 1;
  const BOOL bActive = pHook->IsFrameActive();

  // A maximised window has square corners (the hook gives it the work
  // area's rectangle as its region), so its caption is square too. The
  // caption lies one border inside the window's rounded outline: its
  // corners are that much smaller, so that the two curves run side by side.
  const BOOL bMaximized = (pHook->GetSiteStyle() & WS_MAXIMIZE) != 0;
  CSize szCaptionCorner(0, 0);
  // The corner is a full ellipse, so one border on each side takes off two: at 100% scaling 16
  // becomes 14, a radius of 7 inside the window's 8. The lower limit of 0 keeps the size from
  // turning negative.
  if (!bMaximized)
    szCaptionCorner = CSize(std::max<int>(0, m_szCorner.cx - 2 * KTPDpiHelper()->ScaleX(1)),
                            std::max<int>(0, m_szCorner.cy - 2 * KTPDpiHelper()->ScaleY(1)));

  // The borders leave the caption's shape out.
  CRgn rgnBorders, rgnCaption;
  rgnCaption.Attach(NativeCaptionRegion(rcCaption, 0, szCaptionCorner));
  // The caption lies within the window's rectangle, so the exclusive combination takes its shape
  // out and leaves the rest.
  if (rgnBorders.CreateRectRgn(0, 0, rcWindow.Width(), rcWindow.Height()) && rgnCaption.GetSafeHandle()) {
    const HRGN hBorders = static_cast<HRGN>(rgnBorders.GetSafeHandle());
    ::CombineRgn(hBorders, hBorders, static_cast<HRGN>(rgnCaption.GetSafeHandle()), RGN_XOR);
    if (bHadClip) ::CombineRgn(hBorders, hBorders, hOld, RGN_AND);
    ::SelectClipRgn(pDC->m_hDC, hBorders);
    DrawFrameBorders(pDC, pHook);
    ::SelectClipRgn(pDC->m_hDC, bHadClip ? hOld : nullptr);
  }
  // Comes after the borders, since it paints over their straight faces at the corners, and with
  // the caller's clip back in place, since it sets a clip of its own.
  if (!bMaximized && !pHook->IsDwmEnabled())
    DrawRoundedOutline(pDC, pHook, rcWindow.Size(), rcCaption, szCaptionCorner, bActive);
  // Borders and outline are complete at this point; only the caption's own drawing is left out.
  if (rcCaption.IsRectEmpty()) return;

  // An MDI child keeps the system's sizing frame, so its caption is stretched over that frame up
  // to the last pixel. With a sizing frame of 4 it grows by 3 on either side.
  const int nWiden = (pHook->GetSiteExStyle() & WS_EX_MDICHILD) ? ::GetSystemMetrics(SM_CXFRAME) - 1 : 0;
  CRgn rgnShape;
  rgnShape.Attach(NativeCaptionRegion(rcCaption, nWiden, szCaptionCorner));
  const HRGN hShape = static_cast<HRGN>(rgnShape.GetSafeHandle());
  if (!hShape) return;
  CRgn rgnClip;
  // The clip is a copy, because cutting it with the caller's clip must not change hShape, which is
  // still needed whole for the fill.
  if (rgnClip.CreateRectRgn(0, 0, 0, 0)) {
    const HRGN hClip = static_cast<HRGN>(rgnClip.GetSafeHandle());
    ::CombineRgn(hClip, hShape, nullptr, RGN_COPY);
    if (bHadClip) ::CombineRgn(hClip, hClip, hOld, RGN_AND);
    ::SelectClipRgn(pDC->m_hDC, hClip);
  }
  // In a composited frame neither the background nor the line is painted here; icon, buttons and
  // text are drawn all the same.
  if (!pHook->IsDwmEnabled()) {
    COLORREF clrCaption, clrLine;
    const COLORREF clrAccent = KTPGetAccentColor(0);
    // The accent needs an active frame, the ambient flag and a known accent colour. The line then
    // takes the same colour, so that no lighter stripe shows under the caption. If one of them
    // fails, the ordinary caption colours of the state apply.
    if (bActive && GetAmbientFlag() && clrAccent != kNativeNone) {
      clrCaption = clrLine = clrAccent;
    } else if (bActive) {
      clrCaption = NativeEffective(m_clrActiveCaptionBack);
      clrLine = m_clrActiveCaptionBorder;
    } else {
      clrCaption = NativeEffective(m_clrInactiveCaptionBack);
      clrLine = m_clrInactiveCaptionBorder;
    }
    CBrush brush;
    if (clrCaption != kNativeNone && brush.CreateSolidBrush(clrCaption))
      ::FillRgn(pDC->m_hDC, hShape, static_cast<HBRUSH>(brush.GetSafeHandle()));
    // Drawn after the fill, as it lies on the caption's last row, and widened like the shape so
    // that it spans an MDI child's whole caption.
    if (clrLine != kNativeNone) {
      const int nLine = KTPDpiHelper()->ScaleY(1);
      pDC->FillSolidRect(CRect(rcCaption.left - nWiden, rcCaption.bottom - nLine, rcCaption.right + nWiden,
                               rcCaption.bottom),
                         clrLine);
    }
  }
  // FromHandle may return a temporary object, so the pointer is for this paint only and must not
  // be kept.
  CWnd* pSite = CWnd::FromHandle(hWndSite);
  DrawFrameIcon(pDC, pHook, rcCaption);
  DrawCaptionButtons(pDC, pHook, rcCaption);
  // Moves the text in by the left border. This has to wait until the icon and the buttons are
  // drawn, as they are placed from the caption without this shift.
  rcCaption.left += pHook->GetFrameBorder().left;
  DrawCaptionText(pDC, rcCaption, pSite, bActive, pHook->GetRibbonBar());
  ::SelectClipRgn(pDC->m_hDC, bHadClip ? hOld : nullptr);
}
