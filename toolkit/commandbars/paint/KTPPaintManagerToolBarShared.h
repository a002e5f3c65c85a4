#pragma once
// Small helpers the drawing of controls and decorations shares: the bar a
// control sits on, the DC to measure on, the font held selected for a scope
// and the icon and button sizes a bar answers when it has none set.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;
class CKTPControl;
class CKTPPaintManager;

namespace ktp_paint_detail {

CKTPCommandBar* ParentBar(CKTPControl* pControl);
int BarType(CKTPControl* pControl);
int BarPosition(CKTPControl* pControl);

// A square of side n (designed at 96 DPI, scaled to the DPI) centred in rc:
// where a glyph symbol is drawn.
CRect CentredSquare(CRect rc, int n);

// The enabled state as drawn: a split button's 4 and 5 are not plain TRUE.
BOOL DrawnEnabled(CKTPControl* pControl);

// The extent of a text in the DC's current font ((0, 0) for an empty text).
CSize TextExtent(CDC* pDC, const CString& strText);

// The bar's icon size, or the system's small icon size when it has none.
CSize BarIconSize(CKTPCommandBar* pBar);
// The control's icon size, or its bar's as above.
CSize ControlIconSize(CKTPControl* pControl);
// The bar's button size, or its icon size plus 6 pixels each way.
CSize BarButtonSize(CKTPCommandBar* pBar);
// The bar's large icon size (automatic: the paint manager's auto size).
CSize BarLargeIconSize(CKTPPaintManager* pPaintManager, CKTPCommandBar* pBar, BOOL bAutomatic);
// Whether the bar shows captions below the icons.
BOOL IsTextBelowIcons(CKTPCommandBar* pBar);

// A DC to measure on: the one given, or a memory DC of the screen made for
// the scope when none was given.
class CMeasureDC {
 public:
  explicit CMeasureDC(CDC* pDC);
  ~CMeasureDC();
  CMeasureDC(const CMeasureDC&) = delete;
  CMeasureDC& operator=(const CMeasureDC&) = delete;
  CDC* Get() const { return m_pDC; }

 private:
  CDC* m_pDC;
  CDC m_own;
};

// Selects a font for the scope and puts the previous one back. While it
// lasts, captions measured in that DC are known to be in that font.
class CFontScope {
 public:
  CFontScope(CDC* pDC, CFont* pFont);
  ~CFontScope();
  CFontScope(const CFontScope&) = delete;
  CFontScope& operator=(const CFontScope&) = delete;

 private:
  HDC m_hDC = nullptr;
  HGDIOBJ m_hOld = nullptr;
  // The known font this scope replaced, put back when it ends.
  BOOL m_bKnown = FALSE;
  HDC m_hKnownDC = nullptr;
  HFONT m_hKnownFont = nullptr;
};

}  // namespace ktp_paint_detail
