// The gradient look's state faces (warm gradients under the stock colour
// sets), the expand and disc buttons, the tear-off strip and the menu's
// icon column.
#include <algorithm>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/themes/KTPThemesShared.h"
#include "toolkit/themes/office2003/KTPCommandBarsOffice2003Theme.h"

using ktp_themes_detail::ExcludePixel;
using ktp_themes_detail::SX;
using ktp_themes_detail::SY;
using ktp_themes_detail::IsKeyboardState;

namespace {

// Bars whose controls stack from top to bottom.
BOOL IsStackedPosition(int nPosition) {
  // ktpBarPopup counts as stacked here, so DrawSpecialButton lays out a popup's expand button
  // along the bottom, as it does for bars docked left or right.
  return nPosition == ktpBarLeft || nPosition == ktpBarRight || nPosition == ktpBarPopup;
}

// A square of side n centred in rc.
CRect CentredPixelSquare(const CRect& rc, int n) {
  // The far edges are the near edges plus n, so the side is exactly n even when n is odd. Around a
  // centre of 50, n = 16 spans 42 to 58 and n = 15 spans 43 to 58, the spare pixel falling to the
  // right and below.
  const CPoint pt = rc.CenterPoint();
  return CRect(pt.x - n / 2, pt.y - n / 2, pt.x - n / 2 + n, pt.y - n / 2 + n);
}

}  // namespace

BOOL CKTPCommandBarsOffice2003Theme::DrawControlBackgroundOverride(CDC*, CKTPControl*) { return FALSE; }

// Picks one gradient and one frame index from the state flags, then draws them in a single call at
// the end. The branches run from the most specific state to the least, so their order decides
// which face wins when several flags are set.
void CKTPCommandBarsOffice2003Theme::DrawStateBackground(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                         BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                         int nBarPosition) {
  if (!pDC) return;
  const BOOL bHorz = nBarPosition == ktpBarLeft || nBarPosition == ktpBarRight;
  // An open control is settled before the scheme, bar type and enabled tests, so it gets this
  // gradient under derived colours too, and it always runs the same way whatever the bar's
  // position.
  if (bPopuped) {
    DrawGradientRect(pDC, rc, m_grcPopuped, FALSE, 43);
    return;
  }
  // Derived colours, menus and anything not on a bar keep the flat
  // rectangles.
  if (!m_bFixedScheme || nBarType == ktpBarTypePopup || nBarPosition < ktpBarTop || nBarPosition > ktpBarFloating) {
    CKTPCommandBarsOfficeXPTheme::DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                      nBarType, nBarPosition);
    return;
  }

  const CKTPPaintManagerColorGradient* pGradient = nullptr;
  int nFrame = -1;
  // A disabled control has a face only when it is checked or its selection is a keyboard one.
  // Otherwise pGradient stays null and the call at the end draws nothing.
  if (!bEnabled) {
    if (IsKeyboardState(bSelected)) {
      nFrame = 50;
      pGradient = bChecked ? &m_grcPressed : &m_grcHot;
    } else if (bChecked) {
      nFrame = 58;
      pGradient = &m_grcChecked;
    }
  } else if (bChecked == 2 && !bSelected && !bPressed) {
    // The check value 2 gets flat indexed colours, but only at rest. Once selected it falls to the
    // next branch and takes the pressed gradient like any other checked control.
    DrawRectangleIndexed(pDC, rc, 50, 51);
    return;
  } else if (bChecked && bSelected && !bPressed) {
    nFrame = 50;
    pGradient = &m_grcPressed;
  } else if (bChecked && !bSelected && !bPressed) {
    nFrame = 37;
    pGradient = &m_grcChecked;
  } else if (IsKeyboardState(bPressed)) {
    // From here on the control is either unchecked or pressed, since the branches above took every
    // checked control that is not pressed.
    nFrame = 50;
    pGradient = &m_grcPressed;
  } else if (!bSelected && !bPressed) {
    return;
  } else if (!bSelected) {
    // Pressed but not selected shows the hot face; the pressed gradient needs both flags, or a
    // keyboard press, which was caught above.
    nFrame = 32;
    pGradient = &m_grcHot;
  } else if (bPressed) {
    nFrame = 50;
    pGradient = &m_grcPressed;
  } else {
    nFrame = 32;
    pGradient = &m_grcHot;
  }
  if (pGradient) DrawGradientRect(pDC, rc, *pGradient, bHorz, nFrame);
}

void CKTPCommandBarsOffice2003Theme::DrawRectangleEx(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
                                                     BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int nBarType,
                                                     int nBarPosition, int nId) {
  CKTPCommandBarsOfficeXPTheme::DrawRectangleEx(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
                                                nBarType, nBarPosition, nId);
}

// Kind 0 is the expand button, kind 1 the disc button, and other kinds go to the base. For kind 0
// the type behind pParam depends on bDraw: a CSize with the bar's size when laying out, a BOOL for
// hidden controls when drawing. A caller that mixes them up has the wrong type read through the
// cast.
CSize CKTPCommandBarsOffice2003Theme::DrawSpecialButton(CDC* pDC, int nKind, CKTPControl* pControl,
                                                        CKTPCommandBar* pBar, BOOL bDraw, void* pParam) {
  if (!pControl) return CSize(0, 0);
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarTop;
  const BOOL bVertical = IsStackedPosition(nPosition);

  if (nKind == 0 && !bDraw) {
    // The expand button takes the bar's far end, 12 pixels deep.
    if (!pParam) return CSize(0, 0);
    const CSize szBar = *static_cast<const CSize*>(pParam);
    // In a bar 200 wide and 26 high, with SX(11) equal to 11, the horizontal case below gives left
    // 188, top 1, right 200, bottom 26.
    if (bVertical)
      pControl->SetRect(CRect(0, szBar.cy - (SY(11) + 1), szBar.cx, szBar.cy));
    else
      pControl->SetRect(CRect(szBar.cx - (SX(11) + 1), 1, szBar.cx, szBar.cy));
    return CSize(0, 0);
  }
  if (nKind == 0) {
    if (!pDC) return CSize(0, 0);
    CRect rc = pControl->GetRect();
    // The exclusions below narrow the clip for everything drawn afterwards, so the DC state is
    // saved first and each path from here on must reach RestoreDC.
    const int nSaved = pDC->SaveDC();
    // Rounded at its free end; the edge against the bar stays the bar's.
    if (bVertical) {
      ExcludePixel(pDC, rc.left, rc.bottom - 1);
      ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
      const CRect rcEdge(rc.left, rc.top, rc.right, rc.top + 1);
      pDC->ExcludeClipRect(&rcEdge);
    } else {
      ExcludePixel(pDC, rc.right - 1, rc.top);
      ExcludePixel(pDC, rc.right - 1, rc.bottom - 1);
      const CRect rcEdge(rc.left, rc.top, rc.left + 1, rc.bottom);
      pDC->ExcludeClipRect(&rcEdge);
    }
    const BOOL bPopuped = pControl->GetPopuped();
    const BOOL bSelected = pControl->GetSelected();
    // Open wins over selected. Under derived colours these two faces are flat indexed colours,
    // while the resting face is a gradient in both cases.
    if (bPopuped) {
      if (m_bFixedScheme)
        CKTPDrawHelpers::GradientFill(pDC, rc, m_grcPressed, bVertical);
      else
        pDC->FillSolidRect(rc, GetIndexedColor(36));
    } else if (bSelected) {
      if (m_bFixedScheme)
        CKTPDrawHelpers::GradientFill(pDC, rc, m_grcHot, bVertical);
      else
        pDC->FillSolidRect(rc, GetIndexedColor(31));
    } else {
      CKTPDrawHelpers::GradientFill(pDC, rc, m_grcExpandButton, bVertical);
    }

    const COLORREF clrGlyph = GetIndexedColor(!bPopuped && bSelected ? 45 : 46);
    // Without pParam only the main glyph is drawn, not the second one at the opposite end.
    const BOOL bHidden = pParam && *static_cast<const BOOL*>(pParam);
    rc.DeflateRect(2, 2);
    // The glyphs stand out over a light copy one pixel below and right.
    auto glyphs = [&](CPoint ptOffset, COLORREF clr) {
      CRect rcGlyphs = rc;
      rcGlyphs.OffsetRect(ptOffset);
      if (!bVertical) {
        const int n = rcGlyphs.Width();
        // The glyph is centred in a square cut from the button's end, not in the whole button. A
        // 12 by 26 button deflates to 8 by 22, so the square is the lowest 8 by 8 pixels, and a
        // 12-pixel glyph spills over it by 2 on each side.
        DrawSymbol(pDC, 104, CentredPixelSquare(CRect(rcGlyphs.left, rcGlyphs.bottom - n, rcGlyphs.right, rcGlyphs.bottom),
                                           SX(12)), clr);
        if (bHidden)
          DrawSymbol(pDC, 83, CentredPixelSquare(CRect(rcGlyphs.left, rcGlyphs.top, rcGlyphs.right, rcGlyphs.top + n),
                                            SX(12)), clr);
      } else {
        const int n = rcGlyphs.Height();
        DrawSymbol(pDC, 102, CentredPixelSquare(CRect(rcGlyphs.right - n, rcGlyphs.top, rcGlyphs.right, rcGlyphs.bottom),
                                           SY(12)), clr);
        if (bHidden)
          DrawSymbol(pDC, 85, CentredPixelSquare(CRect(rcGlyphs.left, rcGlyphs.top, rcGlyphs.left + n, rcGlyphs.bottom),
                                            SY(12)), clr);
      }
    };
    // The light copy must come first; drawn second, it would cover part of the glyph.
    glyphs(CPoint(1, 1), GetIndexedColor(COLOR_BTNHIGHLIGHT));
    glyphs(CPoint(0, 0), clrGlyph);
    // The caller's clip comes back as it was.
    pDC->RestoreDC(nSaved);
    return CSize(0, 0);
  }
  if (nKind == 1) {
    if (bDraw && pDC) {
      DrawControlBackground(pDC, pControl);
      const CRect rcDisc = CentredPixelSquare(pControl->GetRect(), 16);
      if (m_ilDisc.GetSafeHandle()) m_ilDisc.Draw(pDC, 0, rcDisc.TopLeft(), ILD_TRANSPARENT);
      DrawSymbol(pDC, 99, rcDisc, RGB(0, 0, 0));
    }
    // The height is returned whether or not anything was drawn, so measuring and drawing calls
    // agree. The disc itself stays 16 pixels while this height scales.
    return CSize(0, SY(18));
  }
  return CKTPCommandBarsOfficeXPTheme::DrawSpecialButton(pDC, nKind, pControl, pBar, bDraw, pParam);
}

CSize CKTPCommandBarsOffice2003Theme::DrawTearOffHandle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bDraw) {
  const CSize sz(0, SY(9));
  if (!bDraw || !pDC) return sz;
  pDC->FillSolidRect(rc, GetIndexedColor(41));
  rc.DeflateRect(1, 1);
  if (rc.IsRectEmpty()) return sz;
  const int nCentre = (rc.left + rc.right) / 2;
  // Half the width of the dotted run, capped at SX(32) and never negative. Unscaled, an inner
  // width of 100 gives 32 and so 16 dots 4 pixels apart, a width of 60 gives 20 and 10 dots, and
  // 20 or less gives none.
  const int e = std::max(0, std::min(SX(32), rc.Width() / 2 - SX(10)));
  if (bSelected)
    DrawRectangleIndexed(pDC, rc, 32, 31);
  else
    pDC->FillSolidRect(rc, m_clrTearOff.GetColor());
  const COLORREF clrLight = GetIndexedColor(COLOR_BTNHIGHLIGHT);
  const COLORREF clrDot = GetIndexedColor(38);
  // Undoes the deflation, so the dot offsets count from the top of the whole strip.
  const int y = rc.top - 1;
  for (int x = nCentre - e; x < nCentre + e; x += SX(4)) {
    // Each dot is a light square with a dark one drawn over it, shifted up and left by one pixel
    // when unscaled, so only the light square's lower right edge shows.
    pDC->FillSolidRect(CRect(x + 1, y + SY(5), x + SX(3), y + SY(7)), clrLight);
    pDC->FillSolidRect(CRect(x, y + SY(4), x + SX(2), y + SY(6)), clrDot);
  }
  return sz;
}

void CKTPCommandBarsOffice2003Theme::FillPopupIconStrip(CDC* pDC, int x, int y, int cx, int cy, BOOL bHiddenItems) {
  if (!pDC) return;
  CKTPDrawHelpers::GradientFill(pDC, CRect(x, y, x + cx, y + cy), bHiddenItems ? m_grcExpandedColumn : m_grcIconColumn,
                                TRUE);
}
