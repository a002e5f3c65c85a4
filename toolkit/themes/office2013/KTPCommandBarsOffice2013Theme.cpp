// The Office 2013 look: construction, colours and the colour table, text
// colours and state faces.
#include "toolkit/themes/office2013/KTPCommandBarsOffice2013Theme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/menubar/KTPMenuTitleBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/frame/KTPCommandBarsFrameHook.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/paint/markup/KTPRibbonOffice2013Theme.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "toolkit/themes/parts/KTPControlGalleryThemes.h"
#include "toolkit/themes/parts/KTPMessageBarThemes.h"
#include "toolkit/themes/parts/KTPProgressThemes.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPSliderThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_paint_detail::BarPosition;
using ktp_paint_detail::BarType;
using ktp_themes_detail::IsKeyboardState;

IMPLEMENT_DYNAMIC(CKTPCommandBarsOffice2013Theme, CKTPCommandBarsModernUITheme)

namespace {

// Stands for "no colour": a fill or border to leave out, or no override. RGB() leaves the top byte
// zero, so it can never yield this value.
constexpr COLORREF kO13None = static_cast<COLORREF>(-1);
// A control the ribbon shows as an inactive tab's text (its flag 0x100).
constexpr DWORD kO13FlagTabText = 0x100;
constexpr LPCWSTR kO13Bars = L"CommandBars";
constexpr LPCWSTR kO13Frame = L"CommandBars.Frame";

CKTPPaintManager* CreateOffice2013Look(int /*nTheme*/) { return new CKTPCommandBarsOffice2013Theme(); }

}  // namespace

void KTPInstallOffice2013Theme() {
  // Static, so the pointer handed over stays valid for as long as the program runs.
  static const KTPPaintManagerThemeEntry entry = {12, &CreateOffice2013Look, FALSE};
  KTPInstallPaintManagerThemes(&entry, 1);
}

// Only the part painters are made here. The ribbon painter waits for the first
// GetRibbonPaintManager call, so a program that never asks for one never creates it.
CKTPCommandBarsOffice2013Theme::CKTPCommandBarsOffice2013Theme() {
  InstallPartPainters<CKTPFrameThemeOffice2013, CKTPProgressThemeOffice2013, CKTPSliderThemeOffice2013,
                      CKTPMessageBarThemeOffice2013, CKTPStatusBarThemeOffice2013, CKTPControlGalleryOffice2013Theme,
                      CKTPScrollBarThemeOffice2013>();
}

CKTPCommandBarsOffice2013Theme::~CKTPCommandBarsOffice2013Theme() {
  // The look made its ribbon painter itself, so it gives its reference back
  // itself (the base goes through the ribbon's entries).
  if (CKTPRibbonPaintManager* pRibbon = m_pRibbonPaintManager) {
    // Cleared before the release, so that the base destructor, which runs after this one, finds no
    // painter and cannot give the same reference back twice.
    m_pRibbonPaintManager = nullptr;
    pRibbon->InternalRelease();
  }
}

CKTPRibbonPaintManager* CKTPCommandBarsOffice2013Theme::CreateRibbonPaintManager() {
  return new CKTPRibbonOffice2013Theme(this);
}

CKTPRibbonPaintManager* CKTPCommandBarsOffice2013Theme::GetRibbonPaintManager() {
  if (!m_pRibbonPaintManager) {
    // The member is set before RefreshMetrics runs, so a request for the painter made during that
    // call would return this one instead of making a second.
    m_pRibbonPaintManager = CreateRibbonPaintManager();
    if (m_pRibbonPaintManager) m_pRibbonPaintManager->RefreshMetrics();
  }
  return m_pRibbonPaintManager;
}

// ---------------------------------------------------------------------------
// Colours.

void CKTPCommandBarsOffice2013Theme::RefreshMetrics() {
  // The order matters. The base goes first so that the values set below win in the members both
  // share, and the colour table goes last because it copies from the colour sets and from the
  // look's own colours.
  CKTPCommandBarsModernUITheme::RefreshMetrics();
  m_csMenu.RefreshColors();
  m_csMenuTitleBar.RefreshColors();
  m_csRibbon.RefreshColors();
  m_csToolbar.RefreshColors();
  m_csCheckMark.RefreshColors();
  m_csComboBox.RefreshColors();
  m_csCheckBox.RefreshColors();
  RefreshOwnColors();
  RefreshColorTable();
}

void CKTPCommandBarsOffice2013Theme::RefreshOwnColors() {
  m_clrBarBack.SetStandardValue(KTPIniColor(kO13Bars, L"Back", RGB(255, 255, 255)));
  m_clrGlyph.SetStandardValue(KTPIniColor(kO13Bars, L"Glyph", RGB(119, 119, 119)));
  m_clrGlyphHighlight.SetStandardValue(KTPIniColor(kO13Bars, L"GlyphHighlight", RGB(68, 68, 68)));
  m_clrGlyphPushed.SetStandardValue(KTPIniColor(kO13Bars, L"GlyphPushed", RGB(68, 68, 68)));
  m_clrGlyphDisabled.SetStandardValue(KTPIniColor(kO13Bars, L"GlyphDisabled", RGB(177, 177, 177)));
  m_clrMessageBarText.SetStandardValue(KTPIniColor(L"CommandBars.MessageBar", L"Text", RGB(119, 119, 119)));
  m_clrCaptionButtonFill.SetStandardValue(
      KTPIniColor(kO13Frame, L"CaptionButtonActiveFillColor", RGB(119, 119, 119)));
  m_grcWorkspace.clrLight.SetStandardValue(KTPIniColor(kO13Bars, L"WorkspaceLight", RGB(255, 255, 255)));
  m_grcWorkspace.clrDark.SetStandardValue(KTPIniColor(kO13Bars, L"WorkspaceDark", RGB(240, 240, 240)));
  m_clrActiveFont = KTPIniColor(kO13Frame, L"ActiveFontColor", RGB(38, 38, 38));
  m_clrInactiveFont = KTPIniColor(kO13Frame, L"InactiveFontColor", RGB(38, 38, 38));
  m_clrCaptionHotBack = KTPIniColor(kO13Frame, L"CaptionButtonHotBackgroundColor", RGB(255, 255, 255));
  m_clrCaptionPressedBack = KTPIniColor(kO13Frame, L"CaptionButtonPressedBackgroundColor", RGB(255, 255, 255));

  // The base's spare colours are this family's edit-text colours.
  m_clrEditText.SetStandardValue(KTPIniColor(kO13Bars, L"EditText", RGB(0, 0, 0)));
  m_clrEditTextGray.SetStandardValue(KTPIniColor(kO13Bars, L"EditTextDisabled", RGB(152, 152, 152)));
  m_clrEditTextHighlight.SetStandardValue(KTPIniColor(kO13Bars, L"EditTextHighlight", RGB(0, 0, 0)));
  m_clrFloatingCaptionBack.SetStandardValue(
      KTPIniColor(L"CommandBars.Toolbar", L"GripperFloating", RGB(255, 255, 255)));
  m_clrFloatingCaptionText.SetStandardValue(
      KTPIniColor(L"CommandBars.Toolbar", L"GripperFloatingText", RGB(68, 68, 68)));
}

// Fills the look's indexed colours from its colour sets, so drawing code that asks by index gets
// the same colours as code that reads the sets directly.
void CKTPCommandBarsOffice2013Theme::RefreshColorTable() {
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  struct Entry {
    int nIndex;
    const CKTPPaintManagerColor* pColor;
  };
  // One colour may serve several indices: the tool bar's normal back feeds 15, 30, 51, 55 and 56.
  // To give one of these a colour of its own, change its entry here and leave the set alone.
  const Entry entries[] = {
      {5, &m_csComboBox.m_clrBackNormal},        {12, &m_grcWorkspace.clrDark},
      {15, &t.m_clrBackNormal},                  {30, &t.m_clrBackNormal},
      {51, &t.m_clrBackNormal},                  {55, &t.m_clrBackNormal},
      {56, &t.m_clrBackNormal},                  {31, &t.m_clrBackHighlight},
      {32, &t.m_clrBorderCheckedHighlight},      {33, &t.m_clrBackPushed},
      {35, &t.m_clrTextDisabled},                {60, &t.m_clrTextDisabled},
      {36, &t.m_clrBackChecked},                 {37, &t.m_clrBorderChecked},
      {38, &t.m_clrGripper},                     {39, &t.m_grcSeparator.clrDark},
      {52, &t.m_grcSeparator.clrDark},           {40, &t.m_clrDisabledIcon},
      {41, &m_csMenu.m_clrBack},                 {43, &m_csMenu.m_clrBorder},
      {44, &m_csMenu.m_clrTextNormal},           {45, &t.m_clrTextChecked},
      {46, &t.m_clrTextNormal},                  {47, &t.m_clrTextPushed},
      {48, &m_csRibbon.m_clrTabBackInactive},    {49, &m_csRibbon.m_clrTabTextInactive},
      {50, &t.m_clrBorderPushed},                {53, &m_csComboBox.m_clrBorderNormal},
      {54, &t.m_clrEditBorder},                  {57, &t.m_clrEditBorder},
      {61, &t.m_clrEditBorder},
  };
  // The values are copied, so a later change to a set reaches the table only when this runs again.
  // Indices not listed keep what they held before.
  for (const Entry& e : entries) m_clrTable[e.nIndex] = *e.pColor;
}

// Returns a reference to the member itself, not a copy. Menu bars fall through to the tool bar set
// here, whereas GetStateTextColor reads the menu set for them; GetStateFace handles the menu bar's
// open item on its own.
CKTPColorSetStateButton& CKTPCommandBarsOffice2013Theme::GetButtonSet(int nBarType) {
  if (nBarType == ktpBarTypePopup) return m_csMenu;
  if (nBarType == ktpBarTypeRibbon) return m_csRibbon;
  return m_csToolbar;
}

// Quick access controls count as lying in the caption only while their parent is a ribbon bar that
// does not show them below the ribbon. Text, glyph and background code all ask this, so the three
// change together.
BOOL CKTPCommandBarsOffice2013Theme::IsCaptionControl(CKTPControl* pControl) {
  if (!pControl || !pControl->IsQuickAccess()) return FALSE;
  CKTPRibbonBar* pRibbon = dynamic_cast<CKTPRibbonBar*>(pControl->GetParent());
  return pRibbon && !pRibbon->IsQuickAccessBelowRibbon();
}

BOOL CKTPCommandBarsOffice2013Theme::IsFrameActive(CKTPCommandBar* pBar) {
  // The conditional has the type CKTPCommandBars*, so this calls the other overload and not
  // itself. A null bar ends up as FALSE there.
  return IsFrameActive(pBar ? pBar->GetCommandBars() : nullptr);
}

BOOL CKTPCommandBarsOffice2013Theme::IsFrameActive(CKTPCommandBars* pCommandBars) {
  CKTPCommandBarsFrameHook* pHook = pCommandBars ? pCommandBars->GetFrameHook() : nullptr;
  // With no command bars or no frame hook the frame counts as inactive, so menu title bars then
  // take their inactive colours.
  return pHook && pHook->IsFrameActive();
}

BOOL CKTPCommandBarsOffice2013Theme::SetRibbonOption(CKTPCommandBars* pCommandBars, int nValue) {
  // The option means something to the Office 2013 ribbon painter only. The
  // painter is made on the first request, which may be this one (right
  // after SetTheme nothing has drawn a ribbon yet); making it parses no
  // parts, they wait for the first drawing.
  if (!pCommandBars) return FALSE;
  // The getter is virtual, so a derived look may supply another kind of painter; the cast then
  // gives null, and FALSE tells the caller that nothing was set or redrawn.
  CKTPRibbonOffice2013Theme* pRibbon = dynamic_cast<CKTPRibbonOffice2013Theme*>(GetRibbonPaintManager());
  if (!pRibbon) return FALSE;
  pRibbon->SetRibbonOption(nValue);
  pCommandBars->RedrawCommandBars();
  return TRUE;
}

// ---------------------------------------------------------------------------
// Text and glyph colours.

COLORREF CKTPCommandBarsOffice2013Theme::GetControlGlyphColor(CKTPControl* pControl) {
  // The tests run from special places to general states, and the first match wins: caption,
  // inactive tab text, disabled, popup, then the pressed or open cases.
  if (!pControl) return m_clrGlyph;
  const BOOL bEnabled = pControl->GetEnabled();
  if (IsCaptionControl(pControl)) return bEnabled ? m_clrActiveFont : m_clrInactiveFont;
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped();
  // Tested before the enabled state, so a disabled control shown as tab text keeps the inactive
  // tab's colour and not the disabled glyph's.
  if ((pControl->GetFlags() & kO13FlagTabText) && !bSelected && !bPopuped) return m_csRibbon.m_clrTabTextInactive;
  if (!bEnabled) return m_clrGlyphDisabled;
  // On a popup only selection matters; a pressed or open item there never takes the pushed glyph
  // colour.
  if (BarType(pControl) == ktpBarTypePopup) return bSelected ? m_clrGlyphHighlight : m_clrGlyph;
  if (!pControl->GetPressed() && !bPopuped) return bSelected ? m_clrGlyphHighlight : m_clrGlyph;
  const int nId = pControl->GetID();
  // These two buttons have the highlight back, not the pushed one, when selected or open (see
  // DrawControlBackgroundOverride), so their glyph stays with the highlight colour too.
  return nId == KTP_ID_TOOLBAR_EXPAND || nId == KTP_ID_TOOLBAR_CUSTOMIZELIST ? m_clrGlyphHighlight : m_clrGlyphPushed;
}

COLORREF CKTPCommandBarsOffice2013Theme::GetControlTextColor(CKTPControl* pControl) {
  if (!pControl) return CKTPCommandBarsModernUITheme::GetControlTextColor(pControl);
  // Both the ID and the parent's type must match, so the same ID on another kind of bar falls
  // through to the ordinary rules. GetControlBackgroundOverride makes the same test, which keeps
  // the title's text and back in step as the frame gains or loses activation.
  if (pControl->GetID() == KTP_ID_MENUTITLEBAR_TITLE && dynamic_cast<CKTPMenuTitleBar*>(pControl->GetParent()))
    return IsFrameActive(pControl->GetParent()) ? m_csMenuTitleBar.m_clrText : m_csMenuTitleBar.m_clrTextInactive;
  if (IsCaptionControl(pControl)) return pControl->GetEnabled() ? m_clrActiveFont : m_clrInactiveFont;
  // Once selected or open, the tab text leaves this rule and the base chooses its colour.
  if ((pControl->GetFlags() & kO13FlagTabText) && !pControl->GetSelected() && !pControl->GetPopuped())
    return m_csRibbon.m_clrTabTextInactive;
  return CKTPCommandBarsModernUITheme::GetControlTextColor(pControl);
}

// Only a menu title bar's title has a back colour of its own; kO13None tells the caller that there
// is no override.
COLORREF CKTPCommandBarsOffice2013Theme::GetControlBackgroundOverride(CKTPControl* pControl) {
  if (pControl && pControl->GetID() == KTP_ID_MENUTITLEBAR_TITLE &&
      dynamic_cast<CKTPMenuTitleBar*>(pControl->GetParent()))
    return IsFrameActive(pControl->GetParent()) ? m_csMenuTitleBar.m_clrTextBack
                                                : m_csMenuTitleBar.m_clrTextBackInactive;
  return kO13None;
}

// Returns the text colour that goes with a state. It tests the states in its own order, apart from
// GetStateFace, so a change to the rules in one of them needs a look at the other to keep text
// readable on its face.
COLORREF CKTPCommandBarsOffice2013Theme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                                          BOOL bChecked, BOOL bPopuped, int nBarType,
                                                          int nBarPosition) {
  // Popup items are settled by enabled and selected alone; their pressed, checked and open flags
  // have no effect on the text.
  if (nBarType == ktpBarTypePopup)
    return !bEnabled ? m_csMenu.m_clrTextDisabled : bSelected ? m_csMenu.m_clrTextHighlight : m_csMenu.m_clrTextNormal;
  // Menu bars read the menu set here; any type without a set of its own
  // reads the tool bars'.
  const CKTPColorSetStateButton& s = nBarType == ktpBarTypeMenuBar  ? static_cast<CKTPColorSetStateButton&>(m_csMenu)
                                     : nBarType == ktpBarTypeRibbon ? static_cast<CKTPColorSetStateButton&>(m_csRibbon)
                                                                    : m_csToolbar;
  // Disabled comes before open, so a disabled control keeps the disabled text even if its popup
  // flag is set.
  if (!bEnabled) return s.m_clrTextDisabled;
  // An open control's text reads on the face it has then: a menu-bar item
  // joins its menu (the menu's text on the menu's back), any other takes
  // the checked face here and the pushed one in the native looks.
  if (bPopuped && nBarType == ktpBarTypeMenuBar) return m_csMenu.m_clrTextNormal;
  if (bPopuped) return m_bPopupedFacePushed ? s.m_clrTextPushed : s.m_clrTextChecked;
  if (bChecked && !bSelected && !bPressed) return s.m_clrTextChecked;
  // An unchecked control needs a keyboard press to get the pushed text. With an ordinary press it
  // goes on to the next line and takes the highlight text.
  if (IsKeyboardState(bPressed) || (bChecked && bPressed)) return s.m_clrTextPushed;
  if (bSelected || bPressed) return s.m_clrTextHighlight;
  // At rest the bar's position decides, not the set chosen above: text at ktpBarPopup reads the
  // menu's normal colour, and everything else, ribbon controls included, the tool bar's.
  return nBarPosition == ktpBarPopup ? m_csMenu.m_clrTextNormal : m_csToolbar.m_clrTextNormal;
}

// ---------------------------------------------------------------------------
// State faces.

void CKTPCommandBarsOffice2013Theme::FillAndFrame(CDC* pDC, CRect rc, COLORREF clrFill, COLORREF clrBorder) {
  if (!pDC || rc.IsRectEmpty()) return;
  // Either colour may be kO13None, giving a frame alone, a fill alone or nothing. A border equal
  // to the fill is skipped because it would not show.
  if (clrFill != kO13None) pDC->FillSolidRect(rc, clrFill);
  if (clrBorder != kO13None && clrBorder != clrFill) pDC->Draw3dRect(rc, clrBorder, clrBorder);
}

// Turns the state flags into a fill, a border and a frame style without drawing, so the different
// drawing methods share one set of rules. Where no branch calls use(), as for an enabled,
// unchecked control at rest, the face keeps its initial values.
KTPOffice2013StateFace CKTPCommandBarsOffice2013Theme::GetStateFace(BOOL bSelected, BOOL bPressed, BOOL bEnabled,
                                                                     BOOL bChecked, BOOL bPopuped, int nBarType,
                                                                     BOOL bPushedWhenPopuped) {
  KTPOffice2013StateFace face;
  const CKTPColorSetStateButton& s = GetButtonSet(nBarType);
  auto use = [&face](COLORREF clrFill, COLORREF clrBorder) {
    face.clrFill = clrFill;
    face.clrBorder = clrBorder;
  };
  if (bEnabled) {
    if (bPopuped) {
      // The menu bar's open item reads as one piece with its menu.
      if (nBarType == ktpBarTypeMenuBar)
        use(m_csMenu.m_clrBack, m_csMenu.m_clrBorder);
      else if (bPushedWhenPopuped)
        use(s.m_clrBackPushed, s.m_clrBorderPushed);
      else
        use(s.m_clrBackChecked, s.m_clrBorderChecked);
    } else if (!bChecked || bPressed) {
      // Also reached by a checked control that is pressed, so pressing hides the checked look:
      // with selection it shows the pushed face, and without it the highlight face, unless the
      // press is a keyboard one.
      if (IsKeyboardState(bPressed) || (bSelected && bPressed))
        use(s.m_clrBackPushed, s.m_clrBorderPushed);
      else if (bSelected || bPressed)
        use(s.m_clrBackHighlight, s.m_clrBorderHighlight);
    } else if (bSelected) {
      use(s.m_clrBackCheckedHighlight, s.m_clrBorderCheckedHighlight);
    } else {
      // The check value 2 keeps the checked border but takes the normal back, which tells it apart
      // from a plain check.
      use(bChecked == 2 ? s.m_clrBackNormal : s.m_clrBackChecked, s.m_clrBorderChecked);
    }
    return face;
  }
  if (bChecked) {
    // Fill and border are the same colour, so FillAndFrame draws a plain block with no separate
    // line.
    if (!IsKeyboardState(bSelected)) use(s.m_clrBackDisabled, s.m_clrBackDisabled);
  } else if (IsKeyboardState(bSelected)) {
    use(s.m_clrBackDisabled, s.m_clrBorderDisabled);
    // Tells DrawStateFace to draw the border and an inset fill instead of a solid block.
    face.bFocusFrame = TRUE;
  }
  return face;
}

// Draws a face in one of three ways: focus frame, rounded or plain rectangle. The focus frame is
// tested first, so it stays square even when szRound asks for round corners.
void CKTPCommandBarsOffice2013Theme::DrawStateFace(CDC* pDC, CRect rc, const KTPOffice2013StateFace& face,
                                                  CSize szRound) {
  if (!pDC || face.IsEmpty() || rc.IsRectEmpty()) return;
  if (face.bFocusFrame) {
    if (face.clrBorder != kO13None) pDC->Draw3dRect(rc, face.clrBorder, face.clrBorder);
    CRect rcInside = rc;
    // Leaves a one-pixel ring of the old background between line and fill. In a 20 by 20 rectangle
    // the border takes the outermost pixels and the fill the inner 16 by 16.
    rcInside.DeflateRect(2, 2);
    if (face.clrFill != kO13None && !rcInside.IsRectEmpty()) pDC->FillSolidRect(rcInside, face.clrFill);
    return;
  }
  if (szRound.cx > 0 && szRound.cy > 0) {
    // RoundRect outlines with whatever pen is selected, so a face without a border uses its fill
    // colour as the pen to keep the line from showing.
    const COLORREF clrBorder = face.clrBorder != kO13None ? face.clrBorder : face.clrFill;
    CKTPPenDC pen(pDC->GetSafeHdc(), clrBorder);
    CBrush brush;
    HGDIOBJ hOldBrush = nullptr;
    // With no fill, or if the brush cannot be made, the stock null brush leaves the inside
    // untouched. The old brush is selected back before the local one is destroyed, as GDI should
    // not be left holding a deleted brush.
    if (face.clrFill != kO13None && brush.CreateSolidBrush(face.clrFill))
      hOldBrush = ::SelectObject(pDC->GetSafeHdc(), brush.GetSafeHandle());
    else
      hOldBrush = ::SelectObject(pDC->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    ::RoundRect(pDC->GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom, szRound.cx, szRound.cy);
    ::SelectObject(pDC->GetSafeHdc(), hOldBrush);
    return;
  }
  FillAndFrame(pDC, rc, face.clrFill, face.clrBorder);
}

void CKTPCommandBarsOffice2013Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                        BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                        int /*nBarPosition*/) {
  // The last argument is FALSE, so an open control outside the menu bar gets the checked face, not
  // the pushed one. The bar's position plays no part in this look's faces.
  DrawStateFace(pDC, rc, GetStateFace(bSelected, bPressed, bEnabled, bChecked, bPopuped, nBarType, FALSE));
}

void CKTPCommandBarsOffice2013Theme::DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected,
                                                               BOOL bPressed, BOOL bChecked, int nBarType) {
  if (!pDC || rc.IsRectEmpty()) return;
  // The flags arrive here as enabled, selected, pressed, while GetStateFace takes selected,
  // pressed, enabled. All are BOOL, so the compiler would not notice a swap.
  const KTPOffice2013StateFace face = GetStateFace(bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, FALSE);
  if (face.IsEmpty() || face.bFocusFrame) {
    DrawStateFace(pDC, rc, face);
    return;
  }
  // A ring four pixels thick in the fill, closed by a one-pixel line in
  // the border; the inside stays as it was.
  if (face.clrFill != kO13None) {
    // At most half the shorter side, so opposite bands never overlap. A 30 by 20 rectangle gets
    // bands of 4; one of 30 by 6 gets 3, and its upper and lower bands meet in the middle.
    const int n = std::min(4, std::min(rc.Width(), rc.Height()) / 2);
    pDC->FillSolidRect(rc.left, rc.top, rc.Width(), n, face.clrFill);
    pDC->FillSolidRect(rc.left, rc.bottom - n, rc.Width(), n, face.clrFill);
    pDC->FillSolidRect(rc.left, rc.top, n, rc.Height(), face.clrFill);
    pDC->FillSolidRect(rc.right - n, rc.top, n, rc.Height(), face.clrFill);
  }
  if (face.clrBorder != kO13None && face.clrBorder != face.clrFill) pDC->Draw3dRect(rc, face.clrBorder, face.clrBorder);
}

// TRUE means the background is settled here, even if nothing was drawn; FALSE means that this
// method has no face for the control. The two tool bar buttons are matched by ID before the
// caption test, so they keep their faces wherever they are.
BOOL CKTPCommandBarsOffice2013Theme::DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return FALSE;
  const CRect rc = pControl->GetRect();
  const BOOL bSelected = pControl->GetSelected();
  const BOOL bPopuped = pControl->GetPopuped();
  const CKTPColorSetStateToolbar& t = m_csToolbar;
  switch (pControl->GetID()) {
    case KTP_ID_TOOLBAR_EXPAND:
      // Only on a floating bar does the highlighted button get a visible border; elsewhere the
      // border equals the fill and FillAndFrame leaves it out.
      if (bSelected || bPopuped)
        FillAndFrame(pDC, rc, t.m_clrBackHighlight,
                     BarPosition(pControl) == ktpBarFloating ? t.m_clrBorderHighlight : t.m_clrBackHighlight);
      else
        FillAndFrame(pDC, rc, t.m_clrBack, t.m_clrBack);
      return TRUE;
    case KTP_ID_TOOLBAR_CUSTOMIZELIST:
      if (bSelected || bPopuped)
        FillAndFrame(pDC, rc, t.m_clrBackHighlight, t.m_clrBorderCheckedHighlight);
      else
        FillAndFrame(pDC, rc, m_csMenu.m_clrBackNormal, m_csMenu.m_clrBorderNormal);
      return TRUE;
    default:
      break;
  }
  if (!IsCaptionControl(pControl)) return FALSE;
  // A disabled caption control draws nothing but still answers TRUE, so the caption behind it
  // stays visible.
  if (!pControl->GetEnabled()) return TRUE;
  const BOOL bPressed = pControl->GetPressed();
  const BOOL bChecked = pControl->GetChecked();
  // Hovering fills with the hot colour, and a checked control adds a frame in the pressed colour.
  // At rest only a checked control is filled. What remains, pressed or open, takes the pressed
  // colour without a frame.
  if (bSelected && !bPressed)
    FillAndFrame(pDC, rc, m_clrCaptionHotBack, bChecked ? m_clrCaptionPressedBack : kO13None);
  else if (!bSelected && !bPressed && !bPopuped)
    FillAndFrame(pDC, rc, bChecked ? m_clrCaptionHotBack : kO13None, kO13None);
  else
    FillAndFrame(pDC, rc, m_clrCaptionPressedBack, kO13None);
  return TRUE;
}
