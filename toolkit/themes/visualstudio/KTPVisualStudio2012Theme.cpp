// The flat development look of 2012: the palette, its copy into the colour
// table, and the drawing that reads the palette directly.
#include "toolkit/themes/visualstudio/KTPVisualStudio2012Theme.h"

#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlComboBox.h"
#include "toolkit/commandbars/frame/markup/KTPMarkupThemePart.h"
#include "toolkit/commandbars/paint/KTPPaintManagerFactory.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPResourceImages.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/modern/KTPCommandBarsColorSet.h"
#include "toolkit/themes/modern/KTPFrameThemeModernUI.h"
#include "toolkit/themes/parts/KTPScrollBarThemes.h"
#include "toolkit/themes/parts/KTPStatusBarThemes.h"

using ktp_paint_detail::BarPosition;
using ktp_paint_detail::CentredSquare;
using ktp_themes_detail::DrawColumnGripper;
using ktp_themes_detail::DrawDoubleCheckFrame;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::TakesColumnGripper;

// Draws bars, menus, combo boxes and check marks in flat colours taken from a light or dark colour
// set. The constructor replaces the status bar, frame and scroll bar parts, creates the colour set
// and loads the frame's style parts. RefreshMetrics then copies part of the palette into the
// shared colour table, so that inherited drawing shows the same colours, while most methods here
// read the palette by index. Menu rows also share one piece of state: DrawStateBackground records
// whether the row is selected, and the check mark drawn afterwards picks its colour by that.
IMPLEMENT_DYNAMIC(CKTPCommandBarsVisualStudio2012Theme, CKTPCommandBarsModernUITheme)

namespace {

// The theme number is passed on as the variant, and the constructor compares it with kDarkVariant
// to choose light or dark.
CKTPPaintManager* CreateVisualStudio2012Look(int nTheme) { return new CKTPCommandBarsVisualStudio2012Theme(nTheme); }

// Where RefreshMetrics copies the palette: colour-table entry, palette index.
constexpr struct {
  // Several entries may take the same palette colour: 15 and 30 both copy index 1. Entries 43 and
  // 41 copy 6 and 7, the pair DrawStateBackground uses for an open control.
  int nTable;
  int nPalette;
} kVs2012TableCopy[] = {
    {12, 0},  {15, 1},  {30, 1},  {38, 2},  {46, 3},  {44, 4},  {45, 5},  {43, 6},  {41, 7},
    {32, 8},  {50, 9},  {37, 10}, {31, 12}, {33, 13}, {36, 14}, {53, 34}, {5, 35},
};

// The combo box's colour groups: border, field, divider, button, arrow.
enum Vs2012ComboRole { kComboBorder = 0, kComboField, kComboLine, kComboButton, kComboArrow };
// Returns the first index of a group of five, to which a role is added: a selected combo's field
// is 39 + 1 = 40. The groups start at 29, 34, 39 and 44, so they do not overlap. The order of the
// tests matters: disabled beats dropped, and dropped beats selected.
int Vs2012ComboGroup(CKTPControlComboBox* pCombo) {
  if (!pCombo->GetEnabled()) return 29;
  if (pCombo->GetDroppedState()) return 44;
  if (pCombo->GetSelected()) return 39;
  return 34;
}

}  // namespace

void KTPInstallVisualStudio2012Theme() {
  static const KTPPaintManagerThemeEntry entries[] = {
      {13, &CreateVisualStudio2012Look, FALSE},
      {14, &CreateVisualStudio2012Look, FALSE},
      {15, &CreateVisualStudio2012Look, FALSE},
  };
  // The count is written by hand and must match the number of entries above.
  KTPInstallPaintManagerThemes(entries, 3);
}

CKTPCommandBarsVisualStudio2012Theme::CKTPCommandBarsVisualStudio2012Theme(int nVariant)
    : m_bDark(nVariant == kDarkVariant) {
  // Each inherited part is freed and its pointer cleared before the new part is created. The new
  // part's constructor is handed this theme, and must not find a pointer to a freed object in it.
  delete m_pStatusBarPaintManager;
  m_pStatusBarPaintManager = nullptr;
  m_pStatusBarPaintManager = new CKTPStatusBarThemeVisualStudio2012(this);
  delete m_pFramePaintManager;
  m_pFramePaintManager = nullptr;
  // Both classes have to derive from CKTPFrameThemeVisualStudio2012, because LoadStyleParts casts
  // the frame part to that type without a check.
  if (m_bDark)
    m_pFramePaintManager = new CKTPFrameThemeVisualStudio2012Dark(this);
  else
    m_pFramePaintManager = new CKTPFrameThemeVisualStudio2012Light(this);
  delete m_pScrollBarPaintManager;
  m_pScrollBarPaintManager = nullptr;
  m_pScrollBarPaintManager = new CKTPScrollBarThemeVisualStudio2012(this);
  if (m_bDark)
    m_pColorSet = new CKTPCommandBarsColorSetVisualStudio2012Dark();
  else
    m_pColorSet = new CKTPCommandBarsColorSetVisualStudio2012Light();
  // Needs the frame part created above, and comes after the colour set so that the set exists when
  // the frame refreshes its colours.
  LoadStyleParts();
  m_bThickCheckMark = TRUE;
}

// The colour set is created and owned by this class, so it is freed here.
CKTPCommandBarsVisualStudio2012Theme::~CKTPCommandBarsVisualStudio2012Theme() { delete m_pColorSet; }

void CKTPCommandBarsVisualStudio2012Theme::LoadStyleParts() {
  auto* pFrame = static_cast<CKTPFrameThemeVisualStudio2012*>(m_pFramePaintManager);
  // The resource images' module, else the class library's resource module,
  // else the program's.
  HMODULE hModule = m_pResourceImages ? m_pResourceImages->GetHandle() : nullptr;
  // Each fallback applies when the one before gave no module; GetModuleHandleW with a null name
  // returns the program's own.
  if (!hModule) hModule = AfxGetResourceHandle();
  if (!hModule) hModule = ::GetModuleHandleW(nullptr);
  CKTPStyleArchive archive;
  // Without the archive the theme still works: the frame is told that there are no parts, and the
  // colour refresh at the end is skipped.
  if (!archive.Open(kStyleName, hModule)) {
    // Tried once: the frame keeps no parts and does not search again.
    pFrame->LoadParts(nullptr, GetMarkupContext());
    return;
  }
  pFrame->LoadParts(archive.GetHandle(), GetMarkupContext());
  // Follows LoadParts, so that the colours are applied to the parts just loaded.
  pFrame->RefreshColors();
}

// Bypasses the colour table, so a change made to a table entry does not show in what is drawn
// through this method.
COLORREF CKTPCommandBarsVisualStudio2012Theme::PaletteColor(int nIndex) const { return m_pColorSet->GetColor(nIndex); }

void CKTPCommandBarsVisualStudio2012Theme::DrawPaletteFace(CDC* pDC, CRect rc, int nBorder, int nFill) const {
  DrawRectangleColor(pDC, rc, PaletteColor(nBorder), PaletteColor(nFill));
}

// ---------------------------------------------------------------------------
// Metrics.

void CKTPCommandBarsVisualStudio2012Theme::RefreshMetrics() {
  // The base fills the table first, and the copies below then replace its entries. In the other
  // order the base could overwrite the palette.
  CKTPCommandBarsModernUITheme::RefreshMetrics();
  // Must come before the copying, or the table would receive the colours of the previous refresh.
  m_pColorSet->RefreshColors();
  const CKTPCommandBarsColorSet& set = *m_pColorSet;
  // Standard and custom values together: an unset palette entry leaves the
  // table entry without a colour.
  for (const auto& copy : kVs2012TableCopy) m_clrTable[copy.nTable] = set[copy.nPalette];
  m_clrEditText = set[16];
  m_clrEditTextGray = set[17];
  m_clrEditTextHighlight = set[18];
}

// ---------------------------------------------------------------------------
// Glyph colours.

COLORREF CKTPCommandBarsVisualStudio2012Theme::GetControlGlyphColor(CKTPControl* pControl) {
  // Without a control the glyph takes the colour of a control at rest.
  if (!pControl) return PaletteColor(51);
  if (!ktp_paint_detail::DrawnEnabled(pControl)) return PaletteColor(24);
  if (pControl->GetSelected()) {
    if (!pControl->GetPressed()) return PaletteColor(53);
    // A pressed control turns to 52, except a split button in a menu, which keeps the hot colour
    // 53.
    return PaletteColor(pControl->GetType() == ktpControlSplitButtonPopup ? 53 : 52);
  }
  return PaletteColor(51);
}

void CKTPCommandBarsVisualStudio2012Theme::DrawVerticalDottedLine(CDC* pDC, int x, int y, int nEnd, COLORREF clr) {
  if (!pDC) return;
  // The end is exclusive: with a step of 4, a line from 0 to 10 sets dots at 0, 4 and 8.
  for (; y < nEnd; y += SY(4)) pDC->SetPixel(x, y, clr);
}

// The glyph colour of an expand button or a popped-up control: 52 while
// open, 53 while hot, 51 at rest.
static COLORREF Vs2012StateGlyphColor(const CKTPCommandBarsColorSet& set, CKTPControl* pControl) {
  // Open is tested before selected, so a button that is both shows the open colour.
  if (pControl && pControl->GetPopuped()) return set.GetColor(52);
  if (pControl && pControl->GetSelected()) return set.GetColor(53);
  return set.GetColor(51);
}

void CKTPCommandBarsVisualStudio2012Theme::DrawSplitArrow(CDC* pDC, CKTPControl* pControl, COLORREF /*clr*/,
                                                          BOOL bDown) {
  if (!pDC || !pControl) return;
  // The colour passed by the caller is ignored in favour of one from the control's state;
  // DrawChevronGlyph does the same.
  const COLORREF clr = Vs2012StateGlyphColor(*m_pColorSet, pControl);
  // The glyph goes into the lower half of the button when it points down and into the right half
  // otherwise.
  CRect rc = pControl->GetRect();
  if (bDown)
    rc.top = (rc.top + rc.bottom) / 2;
  else
    rc.left = (rc.left + rc.right) / 2;
  const CRect rcGlyph = CentredSquare(rc, 12);
  DrawSymbol(pDC, bDown ? 77 : 75, rcGlyph, clr);
  // The line over the arrow says that the button customises the bar.
  const int c = SX(3);
  // The line is 2 * c long and centred on the glyph: with c = 3 it runs from 3 pixels before the
  // centre to 2 after it. The one pixel of thickness is not scaled.
  if (bDown)
    pDC->FillSolidRect(rcGlyph.CenterPoint().x - c, rcGlyph.top + SY(2), 2 * c, 1, clr);
  else
    pDC->FillSolidRect(rcGlyph.left + SX(2), rcGlyph.CenterPoint().y - c, 1, 2 * c, clr);
}

void CKTPCommandBarsVisualStudio2012Theme::DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF /*clr*/,
                                                            BOOL bHorizontal) {
  CKTPCommandBarsModernUITheme::DrawChevronGlyph(pDC, pControl, Vs2012StateGlyphColor(*m_pColorSet, pControl),
                                                 bHorizontal);
}

void CKTPCommandBarsVisualStudio2012Theme::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter,
                                                          BOOL /*bSelected*/, BOOL bPopuped, BOOL /*bEnabled*/,
                                                          BOOL bVertical) {
  if (!pDC || !pDC->m_hDC) return;
  COLORREF clr = GetControlGlyphColor(pControl);
  // Open overrides the state colour: the glyph then stands on the open face and not on the hot
  // one.
  if (bPopuped) clr = PaletteColor(pControl && pControl->GetType() == ktpControlSplitButtonPopup ? 52 : 51);
  // Without a control the symbol is chosen as for a bar docked at the top.
  const int nSymbol = GetPopupGlyphSymbol(pControl ? BarPosition(pControl) : ktpBarTop, bVertical);
  const int n = SX(12);
  // The right edge is computed from the left plus n, so an odd size is kept: with n = 15 the
  // square runs from centre - 7 to centre + 8, which is 15 wide.
  DrawSymbol(pDC, nSymbol, CRect(ptCenter.x - n / 2, ptCenter.y - n / 2, ptCenter.x - n / 2 + n, ptCenter.y - n / 2 + n),
             clr);
}

void CKTPCommandBarsVisualStudio2012Theme::DrawPopupArrow(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pControl) return;
  const CRect r = pControl->GetRect();
  // The submenu arrow stands in a square at the row's end (the drop-down
  // part of a split row).
  const int w = pControl->GetType() == ktpControlSplitButtonPopup ? m_nSplitButtonPopupWidth : r.Height();
  const CRect rcArea(r.right - w, r.top, r.right, r.bottom);
  // Right-pointing on every DC: a mirrored DC turns it with the row.
  DrawSymbol(pDC, 75, CentredSquare(rcArea, 16), GetControlGlyphColor(pControl));
}

// ---------------------------------------------------------------------------
// State faces.

void CKTPCommandBarsVisualStudio2012Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                               BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                                               int nBarType, int nBarPosition) {
  if (!pDC) return;
  // Passes the state on unchanged to the base look, for the combinations that have no palette face
  // of their own.
  auto officeXP = [&]() {
    CKTPCommandBarsModernUITheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                      nBarType, nBarPosition);
  };
  // Open takes precedence over the other flags on every kind of bar.
  if (bPopuped) {
    DrawPaletteFace(pDC, rc, 6, 7);
    return;
  }
  if (nBarType == ktpBarTypePopup) {
    // DrawCheckMarkInRect is not told whether its row is selected and reads this member instead,
    // so a row's background has to be drawn before its mark.
    m_bPopupRowSelected = bSelected;
    if (!bChecked) {
      officeXP();
      return;
    }
    // The icon cell of a checked item: two frames inside a 2-pixel margin.
    int nBorder = 21, nFill = 25;
    // Disabled is tested first, so a disabled row that is also selected keeps the disabled pair 24
    // and 28.
    if (!bEnabled) {
      nBorder = 24;
      nFill = 28;
    } else if (bSelected && bPressed) {
      nBorder = 23;
      nFill = 27;
    } else if (bSelected) {
      nBorder = 22;
      nFill = 26;
    } else if (bPressed) {
      // Pressed without being selected draws no frame at all.
      return;
    }
    DrawDoubleCheckFrame(pDC, rc, PaletteColor(nBorder), PaletteColor(nFill));
    return;
  }
  // Tool bars, menu bars, the ribbon's and any other kind of bar alike.
  if (!bChecked) {
    // An unselected button goes to the base even while pressed; the pressed face 9 and 13 needs
    // the mouse on the button.
    if (!bSelected)
      officeXP();
    else if (bPressed)
      DrawPaletteFace(pDC, rc, 9, 13);
    else
      DrawPaletteFace(pDC, rc, 8, 12);
    return;
  }
  // A checked button under the mouse shares its pressed face with an unchecked one, but its hot
  // face has border 10 instead of 8, so the checked state stays visible.
  if (bSelected && bPressed)
    DrawPaletteFace(pDC, rc, 9, 13);
  else if (bSelected)
    DrawPaletteFace(pDC, rc, 10, 12);
  else if (bPressed)
    officeXP();
  else
    DrawPaletteFace(pDC, rc, 10, 14);
}

BOOL CKTPCommandBarsVisualStudio2012Theme::DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) {
  // The result tells the caller whether the background has been painted here; FALSE leaves it to
  // the usual drawing.
  if (!pDC || !pControl) return FALSE;
  const CRect rc = pControl->GetRect();
  if (pControl->GetID() == KTP_ID_TOOLBAR_CUSTOMIZELIST) {
    DrawPaletteFace(pDC, rc, 10, 12);
    return TRUE;
  }
  // The expand button gets this face just while its popup is open; at other times it falls through
  // to FALSE.
  if (pControl->GetID() == KTP_ID_TOOLBAR_EXPAND && pControl->GetPopuped()) {
    DrawPaletteFace(pDC, rc, 11, 15);
    return TRUE;
  }
  return FALSE;
}

void CKTPCommandBarsVisualStudio2012Theme::DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) {
  if (!pDC || !pControl) return;
  if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    CKTPCommandBarsModernUITheme::DrawSplitButtonBackground(pDC, pControl, rc);
    return;
  }
  // GetEnabled is more than a yes or no: the value 4 is non-zero and still counts as disabled
  // here.
  const BOOL bEnabled = pControl->GetEnabled() && pControl->GetEnabled() != 4;
  const int w = m_nSplitButtonDropDownWidth;
  // While open, the button is one surface without a divider. At rest neither branch applies, and
  // just the glyph is drawn.
  if (bEnabled && pControl->GetPopuped()) {
    pDC->FillSolidRect(rc, PaletteColor(15));
  } else if (bEnabled && (pControl->GetSelected() || pControl->GetPressed())) {
    pDC->FillSolidRect(rc, PaletteColor(12));
    // The order matters: hot fill, divider, then the pressed colour on the main part. With rc from
    // 0 to 40 and w = 12 the divider stands at 28 and the pressed fill covers 0 to 27, so it does
    // not touch the divider.
    const int x = rc.right - w;
    pDC->FillSolidRect(x, rc.top, 1, rc.Height(), PaletteColor(49));
    if (pControl->GetPressed()) pDC->FillSolidRect(CRect(rc.left, rc.top, x, rc.bottom), PaletteColor(13));
  }
  DrawPopupGlyph(pDC, pControl, CPoint(rc.right - w / 2, (rc.top + rc.bottom) / 2), pControl->GetSelected(),
                 pControl->GetPopuped(), bEnabled, FALSE);
}

// ---------------------------------------------------------------------------
// Bars.

void CKTPCommandBarsVisualStudio2012Theme::FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) {
  // GetClientRect needs a live window, so a bar that has none yet, or no longer, is skipped.
  if (!pDC || !pBar || !::IsWindow(pBar->GetSafeHwnd())) return;
  CRect rc;
  pBar->GetClientRect(&rc);
  // Table entry 30 holds palette colour 1 after RefreshMetrics.
  pDC->FillSolidRect(rc, GetIndexedColor(30));
}

void CKTPCommandBarsVisualStudio2012Theme::DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) {
  if (!pDC || !pBar) return;
  if (pBar->GetPosition() != ktpBarPopup) {
    CKTPCommandBarsModernUITheme::DrawBarFrame(pDC, pBar);
    return;
  }
  // Entries 43 and 41 hold palette colours 6 and 7, the same border and fill that an open button
  // receives in DrawStateBackground. That is why the join below leaves no visible edge.
  DrawRectangleIndexed(pDC, GetBarClientRect(pBar), 43, 41);
  // The menu and the button that opened it read as one shape.
  FillPopupJoin(pDC, pBar, GetIndexedColor(41));
}

CSize CKTPCommandBarsVisualStudio2012Theme::DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) {
  if (!TakesColumnGripper(pBar)) return CKTPCommandBarsModernUITheme::DrawBarGripper(pDC, pBar, bDraw);
  const COLORREF clr = GetIndexedColor(38);
  // The shared helper does the layout and the measuring, and calls back for each column of dots.
  return DrawColumnGripper(pDC, pBar, bDraw,
                           [&](int x, int y, int yEnd) { DrawVerticalDottedLine(pDC, x, y, yEnd, clr); });
}

CSize CKTPCommandBarsVisualStudio2012Theme::DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl,
                                                             BOOL bDraw) {
  const BOOL bPopup = pBar && pBar->GetType() == ktpBarTypePopup;
  // When measuring, a missing bar counts as a tool bar and gets the wider space.
  if (!bDraw) return bPopup ? CSize(SX(3), SY(3)) : CSize(SX(6), SY(6));
  if (!pDC || !pControl) return CSize(0, 0);
  ktp_themes_detail::DrawTwoLineSeparator(
      pDC, pBar, pControl, pControl->GetRect().left + GetPopupIconStripWidth(pBar) + m_nEditLabelGap - 1,
      PaletteColor(49), PaletteColor(50));
  return CSize(0, 0);
}

// Left empty so that the icon column shows the menu's own fill from DrawBarFrame, without a
// separate strip.
void CKTPCommandBarsVisualStudio2012Theme::FillPopupIconStrip(CDC* /*pDC*/, int /*x*/, int /*y*/, int /*cx*/,
                                                              int /*cy*/, BOOL /*bHiddenItems*/) {}

// ---------------------------------------------------------------------------
// Fields and marks.

COLORREF CKTPCommandBarsVisualStudio2012Theme::GetEditBackgroundColor(CKTPControl* pControl) {
  // A program may set a button's kind to a combo box's: take the combo's field only from a real one.
  if (auto* pCombo = DYNAMIC_DOWNCAST(CKTPControlComboBox, pControl))
    return PaletteColor(Vs2012ComboGroup(pCombo) + kComboField);
  // Reached for a null control too, since DYNAMIC_DOWNCAST then yields null.
  return CKTPCommandBarsModernUITheme::GetEditBackgroundColor(pControl);
}

CSize CKTPCommandBarsVisualStudio2012Theme::DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl,
                                                                BOOL bDraw) {
  // Calls the root class directly, passing over the drawing of the look in between.
  if (!bDraw || !pDC || !pControl) return CKTPPaintManager::DrawComboBoxControl(pDC, pControl, bDraw);
  // The general drawing comes first, and the palette's field, button and text are then laid over
  // it.
  CKTPPaintManager::DrawComboBoxControl(pDC, pControl, TRUE);
  const int nGroup = Vs2012ComboGroup(pControl);
  const CRect rc = pControl->GetRect();
  // The label to the left of the field is outside this rectangle, so what the general drawing put
  // there survives.
  const CRect rcField(rc.left + pControl->GetLabelWidth(), rc.top, rc.right, rc.bottom);
  DrawPaletteFace(pDC, rcField, nGroup + kComboBorder, nGroup + kComboField);
  // Inset by one pixel at the top, right and bottom, so that filling the button does not cover the
  // field's border.
  const CRect rcButton(rc.right - pControl->GetDropDownButtonWidth(), rc.top + 1, rc.right - 1, rc.bottom - 1);
  pDC->FillSolidRect(rcButton, PaletteColor(nGroup + kComboButton));
  // A disabled combo has no divider, so its button and field run together.
  if (pControl->GetEnabled())
    pDC->FillSolidRect(rcButton.left, rcButton.top, 1, rcButton.Height(), PaletteColor(nGroup + kComboLine));
  DrawDropDownArrowGlyph(pDC, rcButton, PaletteColor(nGroup + kComboArrow));
  // The text is drawn last because the field's fill would cover it. The DC's former font is put
  // back afterwards, as the DC belongs to the caller.
  CFont* pOldFont = pDC->SelectObject(GetRegularFont());
  pControl->DrawComboText(pDC, CRect(rcField.left + 3, rc.top + 1, rcButton.left + 1, rc.bottom - 1));
  if (pOldFont) pDC->SelectObject(pOldFont);
  return CSize(0, 0);
}

CSize CKTPCommandBarsVisualStudio2012Theme::DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected,
                                                             BOOL bPressed, int nChecked, BOOL bEnabled) {
  const CSize sz(SX(13), SY(13));
  if (!bDraw || !pDC) return sz;
  // When themed check boxes are wanted and the system theme is ready, the general drawing takes
  // over box and mark together.
  if (m_bThemedCheckBox && m_pThemeButton && m_pThemeButton->IsAppThemeReady())
    return CKTPPaintManager::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, nChecked, bEnabled);
  // The flat look's box (its colours the palette's through the table), the
  // mark of this look's own.
  CKTPCommandBarsModernUITheme::DrawCheckBoxMark(pDC, rc, bDraw, bSelected, bPressed, 0, bEnabled);
  // A non-zero state gets the same mark whatever its value. Colours 24, 22 and 21 match the
  // borders that DrawStateBackground uses for disabled, selected and resting check cells.
  if (nChecked)
    DrawPaletteCheckMark(pDC, rc, FALSE, bEnabled, PaletteColor(!bEnabled ? 24 : bSelected ? 22 : 21));
  return sz;
}

void CKTPCommandBarsVisualStudio2012Theme::DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled) {
  // Takes the selection from the row background drawn last, as this call has no argument for it.
  DrawPaletteCheckMark(pDC, rc, bRadio, bEnabled, PaletteColor(!bEnabled ? 24 : m_bPopupRowSelected ? 22 : 21));
}

void CKTPCommandBarsVisualStudio2012Theme::DrawPaletteCheckMark(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled,
                                                                COLORREF clr) {
  if (!pDC) return;
  // The margins are left, top, right and bottom, so the top stays put: a 13 by 13 box at the
  // origin becomes (2,0)-(11,11), which moves the glyph up a little.
  rc.DeflateRect(2, 0, 2, 2);
  if (bRadio)
    DrawRadioGlyph(pDC, rc, bEnabled, clr);
  else
    DrawCheckGlyph(pDC, rc, bEnabled, clr);
}
