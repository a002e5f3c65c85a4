// The bitmap look: the gradient look recoloured from the loaded style's INI
// text, the bitmap part painters, and the workspace drawn from the style.
#include "toolkit/themes/resource/KTPResourceTheme.h"

#include <algorithm>

#include "toolkit/commandbars/frame/KTPRibbonOffice2007FrameTheme.h"
#include "toolkit/commandbars/paint/KTPControlGalleryPaintManager.h"
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPProgressPaintManager.h"
#include "toolkit/commandbars/paint/KTPStatusBarPaintManager.h"
#include "toolkit/commandbars/shadow/KTPShadowManager.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"
#include "toolkit/themes/resource/KTPRibbonThemeResource.h"

// Recolours the gradient look from a loaded style and draws the workspace from its image.
// SetResourceStyle fills the process-wide image store, then RefreshMetrics runs the base refresh,
// sets the look's own colours to "no colour" and, when INI text is loaded, lets four readers
// overwrite what the style names. StyleColors filters those reads, so an absent key leaves the
// earlier value standing. At paint time a colour still at -1 sends GetStateTextColor and
// FillWorkspaceRect back to an inherited rule. The constructor swaps in the part painters; the
// frame and ribbon painters are made when first asked for.
IMPLEMENT_DYNAMIC(CKTPResourceTheme, CKTPCommandBarsOffice2003Theme)

namespace {

CKTPPaintManager* CreateResourceTheme(int /*nTheme*/) { return new CKTPResourceTheme(); }

// All 32 bits set. RGB() leaves the top byte zero, so no colour built with it can equal this
// marker; black (0) stays a usable style colour.
constexpr COLORREF kResourceNoColor = static_cast<COLORREF>(-1);
constexpr LPCWSTR kWorkspaceImage = L"WORKSPACETOPLEFT";

// Reads the style's colours over the values the gradient look gave: a key
// the INI lacks or gives malformed, and "-1", keep the colour as it was.
class StyleColors {
 public:
  explicit StyleColors(const CKTPResourceImages* pImages) : m_pImages(pImages) {}

  // The style's colour, or kResourceNoColor.
  COLORREF Read(LPCWSTR lpszSection, LPCWSTR lpszKey) const {
    // The marker doubles as the default handed to the store, so callers have one value to test
    // for.
    return m_pImages->GetImageColor(lpszSection, lpszKey, kResourceNoColor);
  }
  void Color(LPCWSTR lpszSection, LPCWSTR lpszKey, CKTPPaintManagerColor& clr) const {
    const COLORREF clrValue = Read(lpszSection, lpszKey);
    if (clrValue != kResourceNoColor) clr.SetStandardValue(clrValue);
  }
  // A light and a dark key; the factor is taken with either colour.
  void Gradient(LPCWSTR lpszSection, LPCWSTR lpszLight, LPCWSTR lpszDark, CKTPPaintManagerColorGradient& grc,
                float fFactor) const {
    // With one key present the other end keeps its standard colour: if only ToolbarFaceLight is
    // given, the light end is new, the dark end is the gradient look's and the factor becomes
    // 0.75. With neither, the factor stays too.
    const COLORREF clrLight = Read(lpszSection, lpszLight), clrDark = Read(lpszSection, lpszDark);
    if (clrLight == kResourceNoColor && clrDark == kResourceNoColor) return;
    grc.SetStandardValue(clrLight != kResourceNoColor ? clrLight : grc.clrLight.GetStandardColor(),
                         clrDark != kResourceNoColor ? clrDark : grc.clrDark.GetStandardColor(), fFactor);
  }

 private:
  const CKTPResourceImages* m_pImages;
};

// The previous painter goes before its replacement is made.
template <class TPainter, class TSlot>
void ReplacePartPainter(TSlot*& pSlot, CKTPPaintManager* pOwner) {
  // The slot is null while the new painter's constructor runs, so a look-up through pOwner cannot
  // find the deleted one, and a throwing constructor leaves null rather than a dangling pointer.
  delete pSlot;
  pSlot = nullptr;
  pSlot = new TPainter(pOwner);
}

}  // namespace

void KTPInstallResourceTheme() {
  // The look draws its frame from its bitmaps: composed frames are off.
  static const KTPPaintManagerThemeEntry entry = {5, &CreateResourceTheme, FALSE};
  // The entry is static, so the address passed here stays valid after the function returns.
  KTPInstallPaintManagerThemes(&entry, 1);
}

// m_pImages is set in the initialiser list because the part painters below receive this while the
// constructor is still running and may ask for GetImages().
CKTPResourceTheme::CKTPResourceTheme() : m_pImages(KTPResourceImages()) {
  if (m_pShadowManager) m_pShadowManager->m_nShadowOptions = ktpShadowAlways | ktpShadowClipExclude;
  m_nSystemTheme = 0;
  m_bUseStatusBarTheme = TRUE;
  m_bWideCaptionSpacing = TRUE;

  // The bitmap family's part painters replace the ones the bases made.
  ReplacePartPainter<CKTPControlGalleryResourceTheme>(m_pGalleryPaintManager, this);
  ReplacePartPainter<CKTPSliderResourceTheme>(m_pSliderPaintManager, this);
  ReplacePartPainter<CKTPProgressResourceTheme>(m_pProgressPaintManager, this);
  ReplacePartPainter<CKTPScrollBarThemeResource>(m_pScrollBarPaintManager, this);
  ReplacePartPainter<CKTPStatusBarThemeResource>(m_pStatusBarPaintManager, this);
  ReplacePartPainter<CKTPMessageBarThemeResource>(m_pMessageBarPaintManager, this);
}

// This body runs before the base destructors, so the inherited painters still exist when the cache
// is emptied. The store is shared, so a pointer obtained from LoadImage should not be held past
// this point.
CKTPResourceTheme::~CKTPResourceTheme() {
  // The images go with the look that drew them; the next look loads its
  // own on first use.
  m_pImages->RemoveAll();
}

void CKTPResourceTheme::SetResourceStyle(HMODULE hModule, LPCWSTR lpszIniName) {
  // The store must change first: RefreshMetrics reads colours from it and would otherwise pick up
  // the previous style again.
  m_pImages->SetHandle(hModule, lpszIniName, FALSE);
  RefreshMetrics();
}

CKTPResourceImage* CKTPResourceTheme::LoadImage(LPCWSTR lpszImageName) { return m_pImages->LoadFile(lpszImageName); }

COLORREF CKTPResourceTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                              BOOL bPopuped, int nBarType, int nBarPosition) {
  if (nBarType == ktpBarTypeMenuBar && bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped &&
      m_clrMenuBarText.GetColor() != kResourceNoColor)
    return m_clrMenuBarText;
  // Names the flat look's class directly, so an override in the gradient look between the two
  // would be bypassed. A menu-bar item at rest also comes here when the style gave no MenuBarText.
  return CKTPCommandBarsOfficeXPTheme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType,
                                                         nBarPosition);
}

CKTPFramePaintManager* CKTPResourceTheme::GetFramePaintManager() {
  if (!m_pFramePaintManager) {
    m_pFramePaintManager = new CKTPRibbonOffice2007FrameTheme(this);
    // The slot is filled before this call, so a nested GetFramePaintManager() during the refresh
    // returns this painter instead of making a second one.
    m_pFramePaintManager->RefreshMetrics();
  }
  return m_pFramePaintManager;
}

CKTPRibbonPaintManager* CKTPResourceTheme::GetRibbonPaintManager() {
  if (!m_pRibbonPaintManager) {
    m_pRibbonPaintManager = new CKTPRibbonThemeResource(this);
    m_pRibbonPaintManager->RefreshMetrics();
  }
  return m_pRibbonPaintManager;
}

void CKTPResourceTheme::FillWorkspaceRect(CDC* pDC, CRect rc) {
  if (!pDC || rc.IsRectEmpty()) return;
  CKTPResourceImage* pImage = m_pImages->IsValid() ? LoadImage(kWorkspaceImage) : nullptr;
  // The drawing below splits off the last source column, so it needs an image at least one pixel
  // wide and high.
  if (!pImage || pImage->GetWidth() < 1 || pImage->GetHeight() < 1) {
    CKTPCommandBarsOffice2003Theme::FillWorkspaceRect(pDC, rc);
    return;
  }
  // The image is drawn at full height and its last column at least one pixel wide, so both can
  // reach outside rc; the clip cuts them off.
  const int nSaved = pDC->SaveDC();
  pDC->IntersectClipRect(&rc);

  // The image at its own size (scaled), its last column stretched to the
  // right edge: a narrow workspace shows its left part unstretched.
  const CRect rcSrc = pImage->GetSource(0, 1);
  // cy is the height covered inside rc, cyImage the uncut height, so a low workspace crops the
  // image instead of squashing it. Unscaled, a 40-pixel image in a 30-pixel workspace gives cy 30
  // and cyImage 40, and nothing is left below.
  const int cy = std::min(ktp_themes_detail::StyleLength(rcSrc.Height(), TRUE), rc.Height());
  const int cxFixed = ktp_themes_detail::StyleLength(rcSrc.Width() - 1, FALSE);
  // Unscaled, a 300-pixel image in a 1000-pixel workspace gives 299 fixed and 701 stretched. At
  // 200 pixels the difference is -99, so the minimum applies and that column falls outside the
  // clip.
  const int cxLast = std::max(ktp_themes_detail::StyleLength(1, FALSE), rc.Width() - cxFixed);
  const int cyImage = ktp_themes_detail::StyleLength(rcSrc.Height(), TRUE);
  // A one-column image has no fixed part; its single column is stretched over the whole width.
  if (cxFixed > 0)
    pImage->DrawImage(pDC, CRect(rc.left, rc.top, rc.left + cxFixed, rc.top + cyImage),
                      CRect(rcSrc.left, rcSrc.top, rcSrc.right - 1, rcSrc.bottom));
  pImage->DrawImage(pDC, CRect(rc.left + cxFixed, rc.top, rc.left + cxFixed + cxLast, rc.top + cyImage),
                    CRect(rcSrc.right - 1, rcSrc.top, rcSrc.right, rcSrc.bottom));

  // Below it two thirds from the top colour to the middle one, the rest on
  // to the bottom colour.
  CRect rcBelow(rc.left, rc.top + cy, rc.right, rc.bottom);
  if (!rcBelow.IsRectEmpty()) {
    const COLORREF clrTop = m_clrWorkspaceTop, clrMiddle = m_clrWorkspaceMiddle, clrBottom = m_clrWorkspaceBottom;
    // One missing colour is enough to drop all three, since -1 must not enter a gradient. The base
    // then paints only the area below the image.
    if (clrTop == kResourceNoColor || clrMiddle == kResourceNoColor || clrBottom == kResourceNoColor) {
      CKTPCommandBarsOffice2003Theme::FillWorkspaceRect(pDC, rcBelow);
    } else {
      // Multiplying before dividing matters in integers, as 2 / 3 alone is 0. With top 40 and
      // height 300 the split is at 240. At height 1 it equals the top, so the upper part is empty
      // and the lower one paints the row.
      const int ySplit = rcBelow.top + rcBelow.Height() * 2 / 3;
      const CRect rcUpper(rcBelow.left, rcBelow.top, rcBelow.right, ySplit);
      const CRect rcLower(rcBelow.left, ySplit, rcBelow.right, rcBelow.bottom);
      if (!rcUpper.IsRectEmpty()) CKTPDrawHelpers::GradientFill(pDC, &rcUpper, clrTop, clrMiddle, FALSE);
      if (!rcLower.IsRectEmpty()) CKTPDrawHelpers::GradientFill(pDC, &rcLower, clrMiddle, clrBottom, FALSE);
    }
  }
  pDC->RestoreDC(nSaved);
}

void CKTPResourceTheme::RefreshMetrics() {
  // Must come first: it sets the values the style's keys are laid over, and run later it would
  // undo them.
  CKTPCommandBarsOffice2003Theme::RefreshMetrics();
  // Without this reset a colour from the previous style would survive a new INI that lacks its
  // key, because StyleColors skips absent keys.
  for (CKTPPaintManagerColor* pColor :
       {&m_clrMenuBarText, &m_clrStatusBarShadow, &m_clrWorkspaceTop, &m_clrWorkspaceMiddle, &m_clrWorkspaceBottom})
    pColor->SetStandardValue(kResourceNoColor);
  for (CKTPPaintManagerColorGradient* pGradient : {&m_grcStatusBarTop, &m_grcStatusBarBottom})
    pGradient->SetStandardValue(kResourceNoColor, kResourceNoColor, 0.5f);
  // Without the style's INI text the look stays the gradient look.
  if (!m_pImages->IsValid()) return;

  // Goes before RefreshColorTable, which copies the tool-bar shadow read here into entry 52.
  RefreshToolbarColors();
  RefreshColorTable();
  RefreshStateGradients();
  RefreshStatusAndMessageBars();
  RebuildDiscImage();
}

void CKTPResourceTheme::RefreshToolbarColors() {
  const StyleColors style(m_pImages);
  constexpr LPCWSTR kToolbar = L"Toolbar";
  const COLORREF clrDock = style.Read(kToolbar, L"DockBarFace");
  // One key fills both ends, which makes the dock area a flat colour.
  if (clrDock != kResourceNoColor) m_grcDock.SetStandardValue(clrDock, clrDock, 0.5f);
  style.Gradient(kToolbar, L"ToolbarFaceLight", L"ToolbarFaceDark", m_grcToolBar, 0.75f);
  style.Color(kToolbar, L"ToolbarFaceShadow", m_clrToolBarShadow);
  style.Gradient(kToolbar, L"ControlToolbarExpandLight", L"ControlToolbarExpandDark", m_grcExpandButton, 0.75f);
  style.Gradient(kToolbar, L"ControlHighlightPopupedLight", L"ControlHighlightPopupedDark", m_grcPopuped, 0.5f);
  // Copied after the popup gradient is read, so the disc follows the style's colours, or the
  // gradient look's where the keys are absent.
  m_grcDisc.SetStandardValue(m_grcPopuped);
  style.Gradient(kToolbar, L"MenuPopupGripperLight", L"MenuPopupGripperDark", m_grcIconColumn, 0.5f);
  style.Gradient(kToolbar, L"MenuPopupExpandedGripperLight", L"MenuPopupExpandedGripperDark", m_grcExpandedColumn,
                 0.5f);
  if (m_pShadowManager) m_pShadowManager->m_clrShadow = 0;
  style.Color(kToolbar, L"MenuPopupTearOffGripper", m_clrTearOff);
  style.Color(kToolbar, L"MenuBarText", m_clrMenuBarText);
  style.Color(kToolbar, L"FloatingBarGripper", m_clrFloatingCaptionBack);
  style.Color(kToolbar, L"FloatingBarGripperText", m_clrFloatingCaptionText);
}

void CKTPResourceTheme::RefreshColorTable() {
  const StyleColors style(m_pImages);
  // The fixed values set here and in the next two statements apply to every style; none of these
  // entries appears in the key table below.
  for (int nIndex : {44, 45, 46, 47}) m_clrTable[nIndex].SetStandardValue(RGB(0, 0, 0));
  for (int nIndex : {35, 58, 60}) m_clrTable[nIndex].SetStandardValue(RGB(141, 141, 141));
  m_clrTable[41].SetStandardValue(RGB(246, 246, 246));
  // Entry, section, key.
  static const struct {
    // Index into m_clrTable. No index occurs twice, so the order of the rows does not matter.
    int nIndex;
    LPCWSTR lpszSection;
    LPCWSTR lpszKey;
  } kEntries[] = {
      {43, L"Toolbar", L"MenuPopupBorder"},       {38, L"Toolbar", L"ToolbarGripper"},
      {54, L"Window", L"WindowFrame"},            {61, L"Toolbar", L"FloatingBarBorder"},
      {12, L"Workspace", L"AppWorkspace"},        {51, L"Window", L"ButtonFace"},
      {30, L"Toolbar", L"ToolbarFace"},           {39, L"Toolbar", L"ToolbarSeparator"},
      {40, L"Toolbar", L"ControlDisabledIcon"},   {31, L"Window", L"HighlightSelected"},
      {32, L"Window", L"HighlightSelectedBorder"}, {33, L"Window", L"HighlightPressed"},
      {50, L"Window", L"HighlightPressedBorder"}, {36, L"Window", L"HighlightChecked"},
      {37, L"Window", L"HighlightCheckedBorder"}, {56, L"Toolbar", L"ControlLabel"},
      {53, L"Toolbar", L"ControlEditBorder"},
  };
  for (const auto& entry : kEntries) style.Color(entry.lpszSection, entry.lpszKey, m_clrTable[entry.nIndex]);
  // The line under a tool bar, as just read.
  m_clrTable[52].SetStandardValue(m_clrToolBarShadow.GetColor());
}

void CKTPResourceTheme::RefreshStateGradients() {
  const StyleColors style(m_pImages);
  // A key missing here leaves -1 from the reset, which FillWorkspaceRect tests for.
  style.Color(L"Workspace", L"WorkspaceClientTop", m_clrWorkspaceTop);
  style.Color(L"Workspace", L"WorkspaceClientMiddle", m_clrWorkspaceMiddle);
  style.Color(L"Workspace", L"WorkspaceClientBottom", m_clrWorkspaceBottom);
  // Buttons take the gradient highlights of the stock colour sets.
  m_bFixedScheme = TRUE;
  style.Gradient(L"Window", L"HighlightSelectedLight", L"HighlightSelectedDark", m_grcHot, 0.5f);
  style.Gradient(L"Window", L"HighlightCheckedLight", L"HighlightCheckedDark", m_grcChecked, 0.5f);
  style.Gradient(L"Window", L"HighlightPressedLight", L"HighlightPressedDark", m_grcPressed, 0.5f);
  // The separator gradient is fed from the disabled-icon keys; the ToolbarSeparator key goes to
  // table entry 39 instead.
  style.Gradient(L"Toolbar", L"ControlDisabledIconLight", L"ControlDisabledIconDark", m_grcSeparator, 0.5f);
}

void CKTPResourceTheme::RefreshStatusAndMessageBars() {
  const StyleColors style(m_pImages);
  constexpr LPCWSTR kStatus = L"StatusBar";
  style.Color(kStatus, L"StatusBarShadow", m_clrStatusBarShadow);
  // These gradients were reset to -1, so a style giving only the light or only the dark key leaves
  // the other end at -1. Code that draws with them has to test both ends.
  style.Gradient(kStatus, L"StatusBarFaceTopLight", L"StatusBarFaceTopDark", m_grcStatusBarTop, 0.5f);
  style.Gradient(kStatus, L"StatusBarFaceBottomLight", L"StatusBarFaceBottomDark", m_grcStatusBarBottom, 0.5f);

  // The message's text: the message-bar painter has read the style's
  // colour, refreshed with the look's part painters.
  const auto* pMessageBar = DYNAMIC_DOWNCAST(CKTPMessageBarThemeResource, m_pMessageBarPaintManager);
  // The downcast gives null if another class of painter sits in the slot; m_clrInfoText then keeps
  // the value from the base refresh, as it does when the style names no text colour.
  if (pMessageBar && pMessageBar->m_clrStyleText != kResourceNoColor) m_clrInfoText = pMessageBar->m_clrStyleText;
}
