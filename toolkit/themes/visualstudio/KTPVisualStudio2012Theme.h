#pragma once
// CKTPCommandBarsVisualStudio2012Theme (themes 13 and 14 light, 15 dark):
// the flat development look. Every colour comes from a fixed palette of 54
// colours chosen at construction (CKTPCommandBarsColorSet, light or dark)
// rather than from the style's INI; RefreshMetrics copies the palette into
// the colour table, so the flat look's drawing it inherits paints in the
// palette too. The variant never changes: another variant is another look
// from the factory.
//
// Part painters: the development status bar, the light or dark development
// frame, the development scroll bar; the others stay the flat look's. The
// frame's markup parts come from the "KTP_IDR_VS2012_STYLE" archive of the
// style module when it carries one; without it (or with an archive that
// does not open) the frame has no parts and the bars draw as ever.
//
// Owned by reference count like every look. UI thread only.
#include "toolkit/themes/modern/KTPCommandBarsModernUITheme.h"

class CKTPCommandBarsColorSet;

class CKTPCommandBarsVisualStudio2012Theme : public CKTPCommandBarsModernUITheme {
  DECLARE_DYNAMIC(CKTPCommandBarsVisualStudio2012Theme)
 public:
  // The factory's variant: kDarkVariant for the dark look, anything else
  // for the light one.
  static constexpr int kDarkVariant = 15;
  // The style archive the frame's parts come from.
  static constexpr LPCWSTR kStyleName = L"KTP_IDR_VS2012_STYLE";

  explicit CKTPCommandBarsVisualStudio2012Theme(int nVariant);
  ~CKTPCommandBarsVisualStudio2012Theme() override;

  void DrawSplitButtonBackground(CDC* pDC, CKTPControl* pControl, CRect rc) override;
  CSize DrawComboBoxControl(CDC* pDC, CKTPControlComboBox* pControl, BOOL bDraw) override;
  COLORREF GetEditBackgroundColor(CKTPControl* pControl) override;
  void DrawBarFrame(CDC* pDC, CKTPCommandBar* pBar) override;
  BOOL DrawControlBackgroundOverride(CDC* pDC, CKTPControl* pControl) override;
  void DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                           BOOL bPopuped, int nBarType, int nBarPosition) override;
  CSize DrawBarGripper(CDC* pDC, CKTPCommandBar* pBar, BOOL bDraw) override;
  CSize DrawBarSeparator(CDC* pDC, CKTPCommandBar* pBar, CKTPControl* pControl, BOOL bDraw) override;
  void FillBarBackground(CDC* pDC, CKTPCommandBar* pBar) override;
  void RefreshMetrics() override;
  // The expand button's arrow, with a line above it, in the glyph colour
  // of the button's state.
  void DrawSplitArrow(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bDown) override;
  void DrawChevronGlyph(CDC* pDC, CKTPControl* pControl, COLORREF clr, BOOL bHorizontal) override;
  CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, int nChecked,
                         BOOL bEnabled) override;
  void FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) override;
  int GetThemeStyleValue() override { return 13; }
  void DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected, BOOL bPopuped,
                      BOOL bEnabled, BOOL bVertical) override;
  void DrawCheckMarkInRect(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled) override;
  void DrawPopupArrow(CDC* pDC, CKTPControl* pControl) override;

  // --- The look's own operations, after the Modern UI look's. ---
  // The colour of a glyph (arrow, chevron) on the control in its state.
  virtual COLORREF GetControlGlyphColor(CKTPControl* pControl);
  // One-pixel dots every 4 pixels down from (x, y) while y < nEnd.
  virtual void DrawVerticalDottedLine(CDC* pDC, int x, int y, int nEnd, COLORREF clr);

  BOOL IsDark() const { return m_bDark; }
  // The palette (never null while the look lives).
  const CKTPCommandBarsColorSet* GetColorSet() const { return m_pColorSet; }

 protected:
  // The palette, owned; made by the constructor for the variant.
  CKTPCommandBarsColorSet* m_pColorSet = nullptr;

 private:
  // Palette colour nIndex; -1 when unset.
  COLORREF PaletteColor(int nIndex) const;
  // A rectangle framed in one colour and filled with another.
  void DrawPaletteFace(CDC* pDC, CRect rc, int nBorder, int nFill) const;
  // The check glyph (or the radio dot) in rc narrowed for the mark, in clr.
  void DrawPaletteCheckMark(CDC* pDC, CRect rc, BOOL bRadio, BOOL bEnabled, COLORREF clr);
  // Reads the frame's parts from the style archive of the style module.
  void LoadStyleParts();

  BOOL m_bDark = FALSE;
  // Whether the popup row last given a face was selected: a menu's check
  // mark, drawn right after its cell, takes the selected colour then.
  BOOL m_bPopupRowSelected = FALSE;
};

// Enters themes 13, 14 and 15 into the theme factory's table (start-up).
void KTPInstallVisualStudio2012Theme();
