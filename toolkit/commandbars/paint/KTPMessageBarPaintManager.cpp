/*
 * Paints a message bar in two steps, the strip first and then each button over it, and works out
 * the sizes the bar is laid out with. The drawing methods read the colour members, so
 * RefreshMetrics has to run first. The Office 2010 variant replaces the strip and the close button
 * but passes push buttons to the base class, and it keeps the base's button size, bar height and
 * margins.
 */
#include "toolkit/commandbars/paint/KTPMessageBarPaintManager.h"

#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/statusbar/KTPMessageBar.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"

IMPLEMENT_DYNAMIC(CKTPMessageBarPaintManager, CObject)
IMPLEMENT_DYNAMIC(CKTPMessageBarThemeOffice2010, CKTPMessageBarPaintManager)

namespace {

// The close button's glyph among the primitive drawer's symbols.
constexpr KTPPrimitiveSymbol kCloseSymbol = 69;

void FrameSolidRect(CDC* pDC, const CRect& rc, COLORREF clr) { pDC->Draw3dRect(rc, clr, clr); }

}  // namespace

CKTPMessageBarPaintManager::CKTPMessageBarPaintManager(CKTPPaintManager* pPaintManager)
    : m_pPaintManager(pPaintManager) {}

CKTPMessageBarPaintManager::~CKTPMessageBarPaintManager() = default;

void CKTPMessageBarPaintManager::RefreshMetrics() {
  m_clrBack.SetStandardValue(KTPGetColor(COLOR_BTNFACE));
  m_clrText.SetStandardValue(KTPGetColor(COLOR_BTNTEXT));
  m_clrBorder.SetStandardValue(KTPGetColor(COLOR_BTNSHADOW));
  m_clrMessage.SetStandardValue(KTPGetColor(COLOR_INFOBK));
}

void CKTPMessageBarPaintManager::FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) {
  pDC->FillSolidRect(pBar->GetClientRect(), m_clrBack);
  CRect rcMessage = pBar->GetMessageRect();
  FrameSolidRect(pDC, rcMessage, m_clrBorder);
  // Shrinking by one pixel keeps the fill off the frame just drawn.
  rcMessage.DeflateRect(1, 1);
  pDC->FillSolidRect(rcMessage, m_clrMessage);
}

// A hot or pressed button gets the owner's state background, an idle push button a flat frame, and
// an idle close button only its glyph over the strip.
void CKTPMessageBarPaintManager::DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) {
  const CRect rc = pButton->rcButton;
  const BOOL bClose = pButton->nID == SC_CLOSE;
  if (pButton->bPressed || pButton->bHot) {
    pDC->FillSolidRect(rc, m_clrBack);
    m_pPaintManager->DrawStateBackground(pDC, rc, pButton->bHot, pButton->bPressed, TRUE, FALSE, FALSE, 1, 0);
  } else if (!bClose) {
    pDC->FillSolidRect(rc, m_clrBack);
    FrameSolidRect(pDC, rc, m_clrBorder);
  }
  if (bClose) {
    CRect rcGlyph(rc.CenterPoint(), CSize(16, 16));
    // The rectangle starts at the centre point, so moving it back by half of 16 centres it: a
    // centre of 100, 20 gives 92 to 108 across and 12 to 28 down.
    rcGlyph.OffsetRect(-8, -8);
    // The glyph takes the text colour the DC holds at the time, so the caller's choice decides it.
    KTPPrimitiveDrawer()->DrawSymbol(pDC, kCloseSymbol, rcGlyph, pDC->GetTextColor());
  }
}

// The button ends at nRight and is centred in height: at 96 DPI a height of 30 puts it from 6 to
// 24.
CRect CKTPMessageBarPaintManager::GetCloseButtonRect(int nRight, int nHeight) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int cx = pDpi->ScaleX(18);
  const int cy = pDpi->ScaleY(18);
  const int y = (nHeight - cy) / 2;
  return CRect(nRight - cx, y, nRight, y + cy);
}

CSize CKTPMessageBarPaintManager::GetButtonSize() {
  CKTPDpi* pDpi = KTPDpiHelper();
  // GetBarHeight adds the same scaled 8, so the button is as high as a window caption; an override
  // of GetBarHeight changes the button too.
  return CSize(pDpi->ScaleX(89), GetBarHeight() - pDpi->ScaleY(8));
}

int CKTPMessageBarPaintManager::GetBarHeight() { return KTPDpiHelper()->ScaleY(8) + ::GetSystemMetrics(SM_CYCAPTION); }

// The rectangle holds four insets, not a position.
CRect CKTPMessageBarPaintManager::GetMargins() {
  CKTPDpi* pDpi = KTPDpiHelper();
  return CRect(pDpi->ScaleX(5), 0, pDpi->ScaleX(5), 0);
}

// ---------------------------------------------------------------------------
// The Office 2010 variant.

CKTPMessageBarThemeOffice2010::CKTPMessageBarThemeOffice2010(CKTPPaintManager* pPaintManager)
    : CKTPMessageBarPaintManager(pPaintManager) {}

// m_clrMessage is left alone because this variant draws no separate message area.
void CKTPMessageBarThemeOffice2010::RefreshMetrics() {
  m_clrBack.SetStandardValue(::GetSysColor(COLOR_INFOBK));
  m_clrText.SetStandardValue(::GetSysColor(COLOR_BTNTEXT));
  m_clrBorder.SetStandardValue(::GetSysColor(COLOR_BTNSHADOW));
}

void CKTPMessageBarThemeOffice2010::FillMessageBar(CDC* pDC, CKTPMessageBar* pBar) {
  const CRect rc = pBar->GetClientRect();
  pDC->FillSolidRect(rc, m_clrBack);
  FrameSolidRect(pDC, rc, m_clrBorder);
}

void CKTPMessageBarThemeOffice2010::DrawMessageBarButton(CDC* pDC, CKTPMessageBarButton* pButton) {
  if (pButton->nID != SC_CLOSE) {
    CKTPMessageBarPaintManager::DrawMessageBarButton(pDC, pButton);
    return;
  }
  // A cross of one-pixel lines; its size stays the same at every DPI.
  const CPoint c = pButton->rcButton.CenterPoint();
  const int x = c.x;
  const int y = c.y;
  CKTPPenDC pen(pDC->GetSafeHdc(), m_clrText);
  // Three parallel lines make each stroke. LineTo leaves out its end point, so the cross covers x
  // - 4 to x + 3 and y - 4 to y + 3, exactly the 8 by 8 box of GetCloseButtonRect.
  const POINT lines[][2] = {
      {{x - 4, y - 3}, {x + 3, y + 4}}, {{x - 4, y - 4}, {x + 4, y + 4}}, {{x - 3, y - 4}, {x + 4, y + 3}},
      {{x - 4, y + 2}, {x + 3, y - 5}}, {{x - 4, y + 3}, {x + 4, y - 5}}, {{x - 3, y + 3}, {x + 4, y - 4}},
  };
  for (const auto& line : lines) {
    pDC->MoveTo(line[0].x, line[0].y);
    pDC->LineTo(line[1].x, line[1].y);
  }
}

// Unscaled to match the cross: nRight 400 and nHeight 30 give 381 to 389 across and 11 to 19 down.
CRect CKTPMessageBarThemeOffice2010::GetCloseButtonRect(int nRight, int nHeight) {
  const int y = (nHeight - 8) / 2;
  return CRect(nRight - 19, y, nRight - 11, y + 8);
}
