// CKTPButtonThemeUltraFlat: colours, the one-pixel face, flat marks, the
// smooth circle of the radio mark and line group boxes.
#include "toolkit/tabs/buttons/KTPButtonThemeUltraFlat.h"

#include <cmath>

#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

// Draws flat faces, check and radio marks and group boxes from colours that RefreshMetrics stores
// in the theme's members. Faces, marks and group boxes go to the inherited or visual-style drawing
// when visual styles are in use. Check and radio marks share MarkColors for fill and frame and
// MarkGlyphColor for the tick or dot. Circles are computed pixel by pixel in a canvas kept per
// thread and blended with what is already on the target.
IMPLEMENT_DYNAMIC(CKTPButtonThemeUltraFlat, CKTPButtonTheme)

using ktpbutton::kNone;
using ktpbutton::kSymbolCheck;
using ktpbutton::kSymbolCheckRtl;
using ktpbutton::IsDisabled;
using ktpbutton::IsThreeState;

namespace {

// One channel of the ring: the border blended toward the base by t.
BYTE RingChannel(int nBorder, int nBase, double t) {
  // Here t runs from 0, all border, to 1, all base; CirclePixel keeps it in that range, so the
  // result fits a byte. A border of 100 over a base of 200 at t = 0.25 gives 125.
  return static_cast<BYTE>(nBorder + (nBase - nBorder) * t);
}

// The ring's colour at distance t from its middle line over a base colour
// (both as 0x00RRGGBB words, the DIB's order).
DWORD RingPixel(DWORD dwBorder, DWORD dwBase, double t) {
  // The channels are blended separately so none carries into its neighbour, and the top byte stays
  // 0.
  return static_cast<DWORD>(RingChannel((dwBorder >> 16) & 0xFF, (dwBase >> 16) & 0xFF, t)) << 16 |
         static_cast<DWORD>(RingChannel((dwBorder >> 8) & 0xFF, (dwBase >> 8) & 0xFF, t)) << 8 |
         RingChannel(dwBorder & 0xFF, dwBase & 0xFF, t);
}

// A COLORREF keeps red in its low byte while the DIB keeps blue there, so the two ends swap: pure
// red goes from 0x0000FF to 0xFF0000.
DWORD ToPixel(COLORREF clr) { return GetRValue(clr) << 16 | GetGValue(clr) << 8 | GetBValue(clr); }

// The circle's colour for one pixel whose current colour is dwPixel, or
// dwPixel itself where the circle leaves it.
DWORD CirclePixel(double d, double r, DWORD dwPixel, COLORREF clrBorder, COLORREF clrFill) {
  // Up to one pixel short of the radius lies the plain fill, and more than one pixel beyond it
  // nothing changes. For a 13-pixel mark r is 5.75, so the soft ring covers distances 4.75 to
  // 6.75.
  if (d < r - 1) return clrFill == kNone ? dwPixel : ToPixel(clrFill);
  if (d > r + 1) return dwPixel;
  double t = d - r;
  // The outer half of the ring fades into the existing pixel and the inner half into the fill,
  // which smooths both edges. With r = 5.75, a pixel at distance 6 has t = 0.25 and is three
  // quarters border and one quarter background.
  DWORD dwBase = dwPixel;
  if (t < 0) {
    if (clrFill != kNone) dwBase = ToPixel(clrFill);
    t = -t;
  }
  // Without a border colour the circle is a bare fill that ends at r with a hard edge.
  return clrBorder == kNone ? dwBase : RingPixel(ToPixel(clrBorder), dwBase, t);
}

// A 32-bit top-down DIB selected into a memory DC, reused between marks:
// each thread that paints marks keeps one, and marks are all about the
// same size.
class CircleCanvas {
 public:
  // The canvas is thread_local, so this runs when its thread ends.
  ~CircleCanvas() { Free(); }
  // Returns the pixels of a canvas at least cx by cy, or null on failure. The contents are left
  // over from the previous mark, so the caller has to overwrite the area it uses. A new canvas
  // takes exactly the requested size: a 13 by 13 one asked for 20 by 5 becomes 20 by 5.
  DWORD* Prepare(int cx, int cy) {
    if (cx > m_cx || cy > m_cy || !m_hDC) {
      Free();
      m_hDC = ::CreateCompatibleDC(nullptr);
      BITMAPINFO bmi{};
      // The negative height puts row 0 at the top, matching the loops in DrawSmoothCircle. At 32
      // bits a pixel the rows have no padding, so the width serves as the stride.
      bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
      void* pBits = nullptr;
      m_hBitmap = m_hDC ? ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
      // Freeing a half-built canvas clears m_hDC as well, which makes the next call try again.
      if (!m_hBitmap) {
        Free();
        return nullptr;
      }
      m_hOld = ::SelectObject(m_hDC, m_hBitmap);
      m_pBits = static_cast<DWORD*>(pBits);
      m_cx = cx;
      m_cy = cy;
    }
    return m_pBits;
  }
  HDC DC() const { return m_hDC; }
  // Counted in pixels and taken from the canvas, which may be wider than the mark being drawn.
  int Stride() const { return m_cx; }

 private:
  // The old bitmap goes back first, because a bitmap should not be deleted while selected into a
  // DC. Each handle is tested, so a partly built canvas can be released too.
  void Free() {
    if (m_hDC && m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hBitmap) ::DeleteObject(m_hBitmap);
    if (m_hDC) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hOld = nullptr;
    m_pBits = nullptr;
    m_cx = m_cy = 0;
  }
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOld = nullptr;
  DWORD* m_pBits = nullptr;
  int m_cx = 0, m_cy = 0;
};

}  // namespace

CKTPButtonThemeUltraFlat::CKTPButtonThemeUltraFlat() {
  m_nTheme = 2;
  m_bFlatGlyphs = TRUE;
  // Read by MarkColors: a mark that is either hot or pushed, but not both, then gets the hot fill.
  m_bPushedAsHot = TRUE;
  m_cxFocusInset = KTPDpiHelper()->ScaleX(3);
}

// A default button with a live attached window goes without the extra frame.
BOOL CKTPButtonThemeUltraFlat::IsDefaultFrame(CKTPButton* pButton) {
  return (pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON && !::IsWindow(pButton->GetAttachedWindow());
}

// Indices 9 to 15 map to entries 0 to 6, so the order of the array is part of the numbering
// callers use: 9 is the hot back colour and 15 the mark colour. Other indices go to the base
// class.
CKTPPaintManagerColor* CKTPButtonThemeUltraFlat::GetThemeColor(int nIndex) {
  CKTPPaintManagerColor* const colors[] = {&m_crBackHot,    &m_crBackPushed, &m_crBackChecked, &m_crBorderPushed,
                                           &m_crTextPushed, &m_crTextHot,    &m_crMark};
  if (nIndex >= 9 && nIndex <= 15) return colors[nIndex - 9];
  return CKTPButtonTheme::GetThemeColor(nIndex);
}

// The base class runs first, so the values set here replace its own. A null button is allowed: the
// system face and text colours then stand in for the button's.
void CKTPButtonThemeUltraFlat::RefreshMetrics(CKTPButton* pButton) {
  CKTPButtonTheme::RefreshMetrics(pButton);
  const COLORREF clrShadow = KTPGetColor(COLOR_BTNSHADOW);
  const COLORREF clrBack = pButton ? pButton->GetButtonBackColor() : KTPGetColor(COLOR_BTNFACE);
  const COLORREF clrText = pButton ? pButton->GetButtonTextColor() : KTPGetColor(COLOR_BTNTEXT);
  m_crBorderHilite.SetStandardValue(clrShadow);
  m_crBorderShadow.SetStandardValue(clrShadow);
  m_crBack.SetStandardValue(clrBack);
  m_crText.SetStandardValue(clrText);
  m_crTextCheck.SetStandardValue(clrText);
  const COLORREF clrWindow = KTPGetColor(COLOR_WINDOW);
  const COLORREF clrBackHot = CKTPColorManager::MixColors(clrBack, clrWindow, 30);
  m_crBackHot.SetStandardValue(clrBackHot);
  m_crBackPushed.SetStandardValue(CKTPColorManager::MixColors(clrShadow, clrBack, 50));
  const COLORREF clr30 = KTPGetColor(30);
  auto checked = [&](BYTE (*channel)(COLORREF)) {
    // The weights 40, 50 and 10 add up to 100, so a channel cannot exceed 255. Each term is
    // rounded down by itself, so three inputs of 255 give 102 + 127 + 25 = 254.
    return channel(clrWindow) * 40 / 100 + channel(clr30) * 50 / 100 + channel(clrBackHot) * 10 / 100;
  };
  m_crBackChecked.SetStandardValue(RGB(checked([](COLORREF c) { return GetRValue(c); }),
                                       checked([](COLORREF c) { return GetGValue(c); }),
                                       checked([](COLORREF c) { return GetBValue(c); })));
  // With kNone as the standard value, MarkGlyphColor chooses a colour by state unless another mark
  // colour is set.
  m_crMark.SetStandardValue(kNone);
}

// Fills and frames one rectangle, with a second frame around it for default and checked buttons. A
// flat idle button is left unpainted.
void CKTPButtonThemeUltraFlat::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  const BOOL bHot = pButton->IsHighlighted();
  if (pButton->GetFlatStyle() && !bHot && !bPushed && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  CRect rc = pButton->GetButtonRect();
  // The outer frame takes one pixel and the face shrinks to fit inside, giving these buttons a
  // border two pixels thick in all.
  if (IsDefaultFrame(pButton) || bChecked) {
    FrameSolid(pDC, rc, m_crBorderShadow);
    rc.DeflateRect(1, 1);
  }
  COLORREF clrFill = pButton->GetButtonBackColor(), clrFrame = m_crBorderShadow;
  // Pushed wins over hot and checked and keeps the shadow frame, while hot and checked faces
  // switch to the highlight frame.
  if (bPushed) {
    clrFill = m_crBackPushed;
  } else if (bHot) {
    clrFill = m_crBackHot;
    clrFrame = m_crBorderHilite;
  } else if (bChecked) {
    clrFill = m_crBackChecked;
    clrFrame = m_crBorderHilite;
  }
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
}

// Disabled overrides the other states. The pushed fill needs the button both hot and pushed; a
// button pushed but not hot gets the hot fill or the plain one, depending on m_bPushedAsHot.
void CKTPButtonThemeUltraFlat::MarkColors(CKTPButton* pButton, COLORREF* pclrFill, COLORREF* pclrFrame) {
  const BOOL bHot = pButton->IsHighlighted(), bPushed = pButton->IsPushed() != 0;
  if (IsDisabled(pButton)) {
    *pclrFrame = KTPGetColor(35);
    *pclrFill = KTPGetColor(51);
  } else if (m_bPushedAsHot) {
    *pclrFill = bHot && bPushed ? m_crBackPushed : bHot || bPushed ? m_crBackHot : m_crBack;
    *pclrFrame = bHot || bPushed ? m_crBorderHilite : m_crBorderShadow;
  } else {
    *pclrFill = bHot && bPushed ? m_crBackPushed : m_crBack;
    *pclrFrame = bHot || bPushed ? m_crBorderHilite : m_crBorderShadow;
  }
}

// A mark colour other than kNone applies in every state, disabled and muted included. Otherwise
// disabled and muted marks share one colour.
COLORREF CKTPButtonThemeUltraFlat::MarkGlyphColor(CKTPButton* pButton, BOOL bMuted) {
  if (m_crMark.GetColor() != kNone) return m_crMark;
  return IsDisabled(pButton) || bMuted ? KTPGetColor(35) : KTPGetColor(COLOR_BTNTEXT);
}

void CKTPButtonThemeUltraFlat::DrawCheckBoxMark(CDC* pDC, CKTPButton* pButton) {
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawCheckBoxMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partCheckMark);
  COLORREF clrFill = kNone, clrFrame = kNone;
  MarkColors(pButton, &clrFill, &clrFrame);
  // The fill covers the whole mark, edge included, so the frame has to be drawn after it.
  FillSolid(pDC, rc, clrFill);
  FrameSolid(pDC, rc, clrFrame);
  const int nChecked = pButton->GetChecked();
  if (!nChecked) return;
  // Indeterminate counts as mixed on a three-state button alone, where it shows as a muted tick;
  // elsewhere the ordinary tick appears.
  const BOOL bMixed = nChecked == BST_INDETERMINATE && IsThreeState(pButton);
  const COLORREF clrGlyph = MarkGlyphColor(pButton, bMixed);
  if (clrGlyph == kNone) return;
  DrawCheckGlyph(pDC, rc, clrGlyph);
}

void CKTPButtonThemeUltraFlat::DrawRadioButtonMark(CDC* pDC, CKTPButton* pButton) {
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawRadioButtonMark(pDC, pButton);
    return;
  }
  CRect rc;
  CalcRect(pDC, pButton, &rc, partRadioMark);
  COLORREF clrFill = kNone, clrFrame = kNone;
  MarkColors(pButton, &clrFill, &clrFrame);
  // A circle leaves the corners of the mark's rectangle as they were, so the background shows
  // there.
  DrawSmoothCircle(pDC, rc.left, rc.top, rc.right, rc.bottom, clrFrame, clrFill);
  if (!pButton->GetChecked()) return;
  // Without a mark colour of its own the dot takes the check mark's, so a
  // checked radio button never looks unchecked.
  DrawRadioDot(pDC, rc, MarkGlyphColor(pButton, FALSE));
}

void CKTPButtonThemeUltraFlat::DrawGroupBox(CDC* pDC, CKTPButton* pButton) {
  if (IsVisualStylesUsed(pButton)) {
    CKTPButtonTheme::DrawGroupBox(pDC, pButton);
    return;
  }
  DrawFlatGroupFrame(pDC, pButton, m_crBorderShadow, KTPDpiHelper()->ScaleY(1));
}

// Centres a scaled 16-pixel symbol box on the mark, whatever the mark's size. Unscaled, a mark
// from 10 to 23 gets a box from (10 + 23 - 16) / 2 = 8 to 24, slightly larger than the mark
// itself.
void CKTPButtonThemeUltraFlat::DrawCheckGlyph(CDC* pDC, const CRect& rcMark, COLORREF clr) {
  if (clr == kNone) return;
  const CSize szBox(KTPDpiHelper()->ScaleX(16), KTPDpiHelper()->ScaleY(16));
  const CRect rcBox(CPoint((rcMark.left + rcMark.right - szBox.cx) / 2, (rcMark.top + rcMark.bottom - szBox.cy) / 2),
                    szBox);
  const BOOL bRtl = (pDC->GetLayout() & LAYOUT_RTL) != 0;
  KTPPrimitiveDrawer()->DrawSymbol(pDC, static_cast<KTPPrimitiveSymbol>(bRtl ? kSymbolCheckRtl : kSymbolCheck), rcBox,
                                   clr);
}

// The dot spans offsets 4 to 9 from the mark's top left, which leaves 4 pixels on each side of an
// unscaled 13-pixel mark. Border and fill are the same colour, so the ring just softens the dot's
// edge.
void CKTPButtonThemeUltraFlat::DrawRadioDot(CDC* pDC, const CRect& rcMark, COLORREF clr) {
  CKTPDpi* pDpi = KTPDpiHelper();
  DrawSmoothCircle(pDC, rcMark.left + pDpi->ScaleX(4), rcMark.top + pDpi->ScaleY(4), rcMark.left + pDpi->ScaleX(9),
                   rcMark.top + pDpi->ScaleY(9), clr, clr);
}

// Leaves a gap for the caption by clipping it out before the lines are drawn. The line height
// applies to the style that draws a top line alone.
void CKTPButtonThemeUltraFlat::DrawFlatGroupFrame(CDC* pDC, CKTPButton* pButton, COLORREF clrFrame, int nLineHeight) {
  CRect rcFrame, rcCaption;
  CalcRect(pDC, pButton, &rcFrame, partGroupFrame);
  CalcRect(pDC, pButton, &rcCaption, partGroupCaption);
  rcCaption.OffsetRect((pButton->GetTextAlignment() & BS_RIGHT) ? m_cxEdge : -m_cxEdge, 0);
  // Saving the DC lets the excluded caption area be undone afterwards; otherwise later drawing in
  // that area would be clipped away.
  const int nSaved = ::SaveDC(pDC->m_hDC);
  if (!rcCaption.IsRectEmpty()) pDC->ExcludeClipRect(&rcCaption);
  if (pButton->GetGroupBoxStyle() == 1)
    FillSolid(pDC, CRect(rcFrame.left, rcFrame.top, rcFrame.right, rcFrame.top + nLineHeight), clrFrame);
  else
    FrameSolid(pDC, rcFrame, clrFrame);
  if (nSaved) ::RestoreDC(pDC->m_hDC, nSaved);
}

// Does nothing for an empty rectangle or when both colours are kNone. The radius comes from the
// width alone, so the shape stays a circle in a rectangle that is not square.
void CKTPButtonThemeUltraFlat::DrawSmoothCircle(CDC* pDC, int nLeft, int nTop, int nRight, int nBottom,
                                                COLORREF clrBorder, COLORREF clrFill) {
  const int cx = nRight - nLeft, cy = nBottom - nTop;
  if (!pDC || cx <= 0 || cy <= 0 || (clrBorder == kNone && clrFill == kNone)) return;
  // Masking clears the top byte of real colours; kNone is left whole because CirclePixel still
  // compares against it.
  if (clrBorder != kNone) clrBorder &= 0xFFFFFF;
  if (clrFill != kNone) clrFill &= 0xFFFFFF;
  // A 13-pixel width gives r = 12 / 2 - 0.25 = 5.75 and a centre at 6, the middle of pixels 0 to
  // 12. The centres are relative to the rectangle's corner, as are x and y in the loops.
  const double r = (nRight - nLeft - 1) / 2.0 - 0.25;
  const double xCentre = (nLeft + nRight - 1) / 2.0 - nLeft, yCentre = (nTop + nBottom - 1) / 2.0 - nTop;
  // The mark's pixels are copied out, computed in memory and copied back:
  // a pixel at a time through the DC costs a round trip per pixel.
  thread_local CircleCanvas canvas;
  DWORD* pBits = canvas.Prepare(cx, cy);
  if (!pBits) return;
  // The target's own pixels are needed because the ring blends into them and the corners keep
  // them. GDI may batch the copy, so it is flushed before the bits are read directly.
  if (!::BitBlt(canvas.DC(), 0, 0, cx, cy, pDC->m_hDC, nLeft, nTop, SRCCOPY)) return;
  ::GdiFlush();
  const int nStride = canvas.Stride();
  for (int y = 0; y < cy; ++y) {
    // Rows are stepped by the canvas width, not cx; using cx would skew a mark narrower than the
    // canvas.
    DWORD* pRow = pBits + static_cast<size_t>(y) * nStride;
    const double dy = y - yCentre;
    for (int x = 0; x < cx; ++x) {
      const double dx = x - xCentre;
      pRow[x] = CirclePixel(std::sqrt(dx * dx + dy * dy), r, pRow[x] & 0xFFFFFF, clrBorder, clrFill);
    }
  }
  ::BitBlt(pDC->m_hDC, nLeft, nTop, cx, cy, canvas.DC(), 0, 0, SRCCOPY);
}
