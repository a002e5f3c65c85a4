#pragma once
// CKTPButtonTheme: draws a CKTPButton and lays out its icon and caption.
//
// The base draws the classic three-dimensional look, or the system's visual
// style when the button allows it and the application is themed; the other
// looks derive from it and override a few of the virtual operations below
// (their slot order is fixed: the looks are written against it). A theme is
// reference-counted and held by one button at a time, which releases it; all
// calls come on the button's UI thread.
//
// Colours follow one rule in every look: a colour of -1 draws nothing, so a
// line or fill whose colour a look leaves unset is skipped, never drawn in
// some stray colour. The static helpers (FillSolid, FrameSolid, Frame3d,
// LineSolid) hold that rule for the looks.

#include <windows.h>

#include <vssym32.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/common/drawing/KTPColorManager.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"
#include "toolkit/tabs/buttons/KTPControlTheme.h"

class CKTPButton;

class CKTPButtonTheme : public CKTPControlTheme {
  DECLARE_DYNAMIC(CKTPButtonTheme)
 public:
  // The parts CalcRect computes.
  enum {
    partCheckMark = 1,
    partRadioMark = 2,
    partCheckCaption = 3,
    partRadioCaption = 4,
    partGroupCaption = 5,
    partGroupFrame = 6,
  };

  CKTPButtonTheme();
  ~CKTPButtonTheme() override;

  virtual void DrawButtonBackground(CDC* pDC, CKTPButton* pButton);
  virtual void DrawFocusRect(CDC* pDC, CKTPButton* pButton);
  virtual void DrawButton(CDC* pDC, CKTPButton* pButton);
  virtual void DrawButtonVisualStyleBackground(CDC* pDC, CKTPButton* pButton);
  virtual void RefreshMetrics(CKTPButton* pButton);
  virtual void DrawPushButtonText(CDC* pDC, CKTPButton* pButton);
  virtual void DrawPushButtonIcon(CDC* pDC, CKTPButton* pButton);
  virtual void DrawPushButtonDropDown(CDC* pDC, CKTPButton* pButton);
  virtual COLORREF GetTextColor(CKTPButton* pButton);
  virtual void DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton);
  virtual void DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton);
  virtual void DrawGroupBox(CDC* pDC, CKTPButton* pButton);

  // A part rectangle of a check box, radio button or group box.
  void CalcRect(CDC* pDC, CKTPButton* pButton, LPRECT lpRect, int nPart);
  // Caption rectangle, DrawText format and icon rectangle of a push button.
  void CalcLayout(CDC* pDC, CKTPButton* pButton, LPRECT lpCaption, UINT* pnFormat, LPRECT lpImage);
  // The caption (or BS_BITMAP / BS_ICON image) of a check box, radio button or group box.
  void DrawButtonText(CDC* pDC, CKTPButton* pButton);
  // The application is themed with an open style and the button allows it.
  BOOL IsVisualStylesUsed(CKTPButton* pButton);

  CKTPWinThemeWrapper& GetThemeWrapper() { return *m_pThemeWrapper; }
  // Colours 1 to 8 of the base (null for another index); a caller may set a custom value.
  CKTPPaintManagerColor* GetThemeColor(int nIndex);

  BOOL IsPushOffset() const { return m_bOffsetHiliteText; }
  int GetFocusInset() const { return m_cxFocusInset; }
  BOOL IsFlatGlyphs() const { return m_bFlatGlyphs; }
  BOOL IsToolbarLook() const { return m_bToolbarStyle; }

  // Drawing that skips a colour of -1.
  static void FillSolid(CDC* pDC, const CRect& rc, COLORREF clr);
  static void FrameSolid(CDC* pDC, const CRect& rc, COLORREF clr);
  static void Frame3d(CDC* pDC, const CRect& rc, COLORREF clrTopLeft, COLORREF clrBottomRight);
  static void LineSolid(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);

 protected:
  // Whether the push-button content moves by the push offset in this state.
  virtual BOOL IsContentOffset(CKTPButton* pButton);
  // DrawText with the hidden-prefix rule of the button's keyboard cues.
  static UINT HidePrefixFlag(CKTPButton* pButton);

  CKTPPaintManagerColor m_crTextDisabled;     // 1
  CKTPPaintManagerColor m_crBorderHilite;     // 2: inner top-left line of a raised face
  CKTPPaintManagerColor m_crBorderShadow;     // 3: inner bottom-right line
  CKTPPaintManagerColor m_crBorder3DHilite;   // 4: outer top-left line
  CKTPPaintManagerColor m_crBorder3DShadow;   // 5: outer bottom-right line, default-button frame
  CKTPPaintManagerColor m_crBack;             // 6: back (the looks that fill their own)
  CKTPPaintManagerColor m_crText;             // 7: push-family and group-box captions
  CKTPPaintManagerColor m_crTextCheck;        // 8: check-box and radio captions

  std::unique_ptr<CKTPWinThemeWrapper> m_pThemeWrapper;
  BOOL m_bOffsetHiliteText = TRUE;
  int m_cxFocusInset = 4;
  BOOL m_bFlatGlyphs = FALSE;
  BOOL m_bToolbarStyle = FALSE;
  // The toolbar look draws raster icons from a DPI-scaled copy when the
  // button asks for scaling; FALSE keeps them at their own extent.
  BOOL m_bScaleToolbarIcons = TRUE;
  int m_cxBorder = 1;
  int m_cyBorder = 1;
  int m_cxEdge = 2;
  int m_cyEdge = 2;
};
