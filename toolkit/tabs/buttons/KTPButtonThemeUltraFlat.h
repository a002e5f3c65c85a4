#pragma once
// CKTPButtonThemeUltraFlat: one-pixel frames on solid faces, flat marks
// filled and framed in the look's colours, and group boxes drawn as plain
// lines. The Office looks and the resource look derive from it.
#include "toolkit/tabs/buttons/KTPButtonTheme.h"

class CKTPButtonThemeUltraFlat : public CKTPButtonTheme {
  DECLARE_DYNAMIC(CKTPButtonThemeUltraFlat)
 public:
  CKTPButtonThemeUltraFlat();

  void DrawButtonBackground(CDC* pDC, CKTPButton* pButton) override;
  void RefreshMetrics(CKTPButton* pButton) override;
  void DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) override;
  void DrawGroupBox(CDC* pDC, CKTPButton* pButton) override;

  // Colours 1 to 15 (the base's eight and this look's seven); null for
  // another index.
  CKTPPaintManagerColor* GetThemeColor(int nIndex);
  BOOL IsPushedAsHot() const { return m_bPushedAsHot; }

  // An anti-aliased disc filling the rectangle: a ring in clrBorder blended
  // into clrFill inside and into the existing pixels outside; pixels beyond
  // the ring are left as they are. A colour of -1 draws nothing of its own.
  static void DrawSmoothCircle(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom, COLORREF clrBorder,
                               COLORREF clrFill);

 protected:
  // A default push button that does not stand inside a live attached window.
  static BOOL IsDefaultFrame(CKTPButton* pButton);
  // Fill and frame of a mark in the current state.
  void MarkColors(CKTPButton* pButton, COLORREF* pclrFill, COLORREF* pclrFrame);
  // The colour of a check or radio dot.
  COLORREF MarkGlyphColor(CKTPButton* pButton, BOOL bMuted);
  // The check symbol in a 16-px box centred in the mark (turned on a
  // right-to-left DC), and the radio dot; -1 draws nothing.
  static void DrawCheckGlyph(CDC* pDC, const CRect& rcMark, COLORREF clr);
  static void DrawRadioDot(CDC* pDC, const CRect& rcMark, COLORREF clr);
  // A group frame of one-pixel lines (style 1: the top line only, nLineHeight
  // high) around the caption, which is left out.
  void DrawFlatGroupFrame(CDC* pDC, CKTPButton* pButton, COLORREF clrFrame, int nLineHeight);

  CKTPPaintManagerColor m_crBackHot;      // 9
  CKTPPaintManagerColor m_crBackPushed;   // 10
  CKTPPaintManagerColor m_crBackChecked;  // 11
  CKTPPaintManagerColor m_crBorderPushed; // 12
  CKTPPaintManagerColor m_crTextPushed;   // 13
  CKTPPaintManagerColor m_crTextHot;      // 14
  CKTPPaintManagerColor m_crMark;         // 15
  // A pushed mark that is not hot takes the hot colours.
  BOOL m_bPushedAsHot = TRUE;
};
