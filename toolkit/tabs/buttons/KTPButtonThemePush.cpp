// CKTPButtonTheme: the push family - face, caption and icon layout, icon,
// drop-down arrow and focus rectangle.
#include <algorithm>

#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/tabs/buttons/KTPButton.h"
#include "toolkit/tabs/buttons/KTPButtonLayout.h"
#include "toolkit/tabs/buttons/KTPButtonTheme.h"
#include "toolkit/tabs/buttons/KTPButtonKinds.h"

using ktpbutton::kNone;
using ktpbutton::kSymbolArrowDown;
using ktpbutton::kSymbolArrowRight;
using ktpbutton::IsDisabled;

// Paints the classic face from the outside in: fill, optional default frame, then two nested
// bevels. A flat button that is neither hot, pushed nor checked returns before painting, so what
// lies behind it stays visible.
void CKTPButtonTheme::DrawButtonBackground(CDC* pDC, CKTPButton* pButton) {
  const BOOL bPushed = pButton->IsPushed() != 0, bChecked = pButton->GetChecked() != 0;
  if (pButton->GetFlatStyle() && !pButton->IsHighlighted() && !bPushed && !bChecked) return;
  if (IsVisualStylesUsed(pButton)) {
    DrawButtonVisualStyleBackground(pDC, pButton);
    return;
  }
  CRect rc = pButton->GetButtonRect();
  FillSolid(pDC, rc, pButton->GetButtonBackColor());
  // The low four bits of the type hold the button kind. The default frame uses up the outermost
  // pixel, so the bevels move in: they sit on pixels 1 and 2 from the edge instead of 0 and 1.
  if ((pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON) {
    FrameSolid(pDC, rc, m_crBorder3DShadow);
    rc.DeflateRect(1, 1);
  }
  // Pushed and checked share the sunken look, made by swapping the light and dark colour of both
  // bevels.
  const BOOL bDown = bPushed || bChecked;
  Frame3d(pDC, rc, bDown ? m_crBorder3DShadow : m_crBorder3DHilite, bDown ? m_crBorder3DHilite : m_crBorder3DShadow);
  rc.DeflateRect(1, 1);
  Frame3d(pDC, rc, bDown ? m_crBorderShadow : m_crBorderHilite, bDown ? m_crBorderHilite : m_crBorderShadow);
}

// The order of the tests sets the priority. Checked comes after hot, so a checked button under the
// pointer shows the hot image and returns to the pressed one when the pointer leaves. Toolbar
// style never shows the defaulted image.
void CKTPButtonTheme::DrawButtonVisualStyleBackground(CDC* pDC, CKTPButton* pButton) {
  int nState = PBS_NORMAL;
  if (IsDisabled(pButton))
    nState = PBS_DISABLED;
  else if (pButton->IsPushed())
    nState = PBS_PRESSED;
  else if (pButton->IsHighlighted())
    nState = PBS_HOT;
  else if (pButton->GetChecked())
    nState = PBS_PRESSED;
  else if ((pButton->GetButtonType() & 0x0F) == BS_DEFPUSHBUTTON && !m_bToolbarStyle)
    nState = PBS_DEFAULTED;
  const CRect rc = pButton->GetButtonRect();
  m_pThemeWrapper->DrawThemeBackground(pDC->m_hDC, BP_PUSHBUTTON, nState, &rc, nullptr);
}

// Asks the window whether focus cues are hidden at present. A button without a window skips the
// query and gets its rectangle drawn.
void CKTPButtonTheme::DrawFocusRect(CDC* pDC, CKTPButton* pButton) {
  const HWND hWnd = pButton->GetSafeHwnd();
  if (hWnd && (::SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) return;
  pDC->SetTextColor(KTPGetColor(COLOR_BTNTEXT));
  pDC->SetBkColor(KTPGetColor(COLOR_WINDOW));
  CRect rc = pButton->GetButtonRect();
  rc.DeflateRect(m_cxFocusInset, m_cxFocusInset);
  ::DrawFocusRect(pDC->m_hDC, &rc);
}

// Measures the caption and places caption and image together. DrawPushButtonText and
// DrawPushButtonIcon both come through here, so the two agree on positions; each passes null for
// the outputs it does not need.
void CKTPButtonTheme::CalcLayout(CDC* pDC, CKTPButton* pButton, LPRECT lpCaption, UINT* pnFormat, LPRECT lpImage) {
  const HWND hWnd = pButton->GetSafeHwnd();
  const DWORD dwStyle = hWnd ? pButton->GetStyle() : 0;
  UINT nFormat = (dwStyle & BS_MULTILINE) ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE;
  if (hWnd && (pButton->GetExStyle() & WS_EX_RTLREADING)) nFormat |= DT_RTLREADING;

  const int nGap = pButton->GetBorderGap();
  KTPButtonLayoutFacts facts;
  facts.rcContent = pButton->GetButtonRect();
  facts.rcContent.DeflateRect(nGap, nGap);
  const int nStyle = pButton->GetPushButtonStyle();
  // This range test relies on the drop-down styles lying together in the enumeration, ending with
  // the split style. The space taken off the right keeps caption and image clear of the arrow.
  // With a gap of 4 and no scaling, a split button gives up 12 + 8 = 20 pixels and the others 12 +
  // 4 = 16.
  if (nStyle >= ktpButtonDropDownDown && nStyle <= ktpButtonSplit)
    facts.rcContent.right -= KTPDpiHelper()->ScaleX(12) + (nStyle == ktpButtonSplit ? 2 * nGap : nGap);
  const CString strText = pButton->GetButtonText();
  facts.bHasText = !strText.IsEmpty();
  facts.szImage = pButton->GetImageSize();
  facts.nRelation = pButton->GetTextImageRelation();
  facts.nTextAlignment = pButton->GetTextAlignment();
  facts.nImageAlignment = pButton->GetImageAlignment();
  facts.nImageTextGap = pButton->GetImageGap();

  // Needs the image, gap and alignment facts filled in above, because the room left for the
  // caption is worked out before the caption is measured.
  const int cxAvail = KTPButtonLayoutCaptionWidth(facts);
  CSize szCaption(0, 0);
  if (facts.bHasText) {
    if (CKTPMarkupUIElement* pElement = pButton->GetMarkupUIElement()) {
      // Measuring needs the font but no colour; DrawPushButtonText supplies the colour later,
      // before it renders the element.
      KTPMarkupSetDefaultFont(pButton->GetMarkupContext(),
                              reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)), kNone);
      const SIZE sz = KTPMarkupMeasureElement(pElement, cxAvail, facts.rcContent.Height());
      szCaption = CSize(std::min(static_cast<int>(sz.cx), cxAvail), sz.cy);
    } else if (pDC) {
      // DT_CALCRECT measures without drawing and may widen the rectangle for a long single line,
      // hence the limit to cxAvail afterwards. With neither a markup element nor a DC the caption
      // size stays 0 by 0.
      CRect rcCalc(0, 0, std::max(0, cxAvail), 0);
      pDC->DrawText(strText, &rcCalc, nFormat | DT_CALCRECT);
      szCaption = CSize(std::min(rcCalc.Width(), cxAvail), rcCalc.Height());
    }
  }
  UINT nAlign = 0;
  KTPButtonLayoutPlace(facts, szCaption, reinterpret_cast<CRect*>(lpCaption), reinterpret_cast<CRect*>(lpImage),
                       &nAlign);
  if (pnFormat) *pnFormat = nFormat | nAlign;
}

// CalcLayout has to come before the markup branch, since it hands the font to the markup context.
// An empty caption or a text colour of kNone draws nothing.
void CKTPButtonTheme::DrawPushButtonText(CDC* pDC, CKTPButton* pButton) {
  const CString strText = pButton->GetButtonText();
  if (strText.IsEmpty()) return;
  CRect rc;
  UINT nFormat = 0;
  CalcLayout(pDC, pButton, &rc, &nFormat, nullptr);
  if (IsContentOffset(pButton)) rc.OffsetRect(KTPDpiHelper()->ScaleX(1), KTPDpiHelper()->ScaleY(1));
  const COLORREF clrText = GetTextColor(pButton);
  if (clrText == kNone) return;
  if (CKTPMarkupUIElement* pElement = pButton->GetMarkupUIElement()) {
    KTPMarkupSetDefaultFont(pButton->GetMarkupContext(), nullptr, clrText);
    KTPMarkupRenderElement(pElement, pDC->m_hDC, &rc);
    return;
  }
  pDC->SetTextColor(clrText);
  // The prefix flag joins at drawing time and plays no part in the measured size.
  pDC->DrawText(strText, &rc, nFormat | HidePrefixFlag(pButton));
}

// Takes its place from CalcLayout, then chooses between the button's own DrawImage, a vector icon
// drawn at the layout size and a bitmap icon drawn through DrawStateW.
void CKTPButtonTheme::DrawPushButtonIcon(CDC* pDC, CKTPButton* pButton) {
  const CSize szImage = pButton->GetImageSize();
  if (szImage.cx == 0 && szImage.cy == 0) return;
  CRect rc;
  CalcLayout(pDC, pButton, nullptr, nullptr, &rc);
  if (IsContentOffset(pButton)) rc.OffsetRect(KTPDpiHelper()->ScaleX(1), KTPDpiHelper()->ScaleY(1));
  CKTPImageManagerIcon* pIcon = pButton->GetIcon();
  // State-dependent icons are for toolbar style. Other looks, and buttons without a normal icon,
  // leave the drawing to the button.
  if (!m_bToolbarStyle || !pIcon || !pIcon->HasNormalIcon()) {
    pButton->DrawImage(pDC, rc);
    return;
  }
  const BOOL bDisabled = IsDisabled(pButton);
  const BOOL bPushed = pButton->IsPushed() != 0;
  // There is no separate checked picture, so a checked button borrows the hot one.
  const BOOL bHot = pButton->IsHighlighted() || pButton->GetChecked();
  if (pIcon->GetKind() == CKTPImageManagerIcon::kindVector) {
    const int nState = bDisabled ? CKTPImageManagerIcon::stateDisabled
                       : bPushed ? CKTPImageManagerIcon::statePressed
                       : bHot    ? CKTPImageManagerIcon::stateHot
                                 : CKTPImageManagerIcon::stateNormal;
    pIcon->Draw(pDC, rc.TopLeft(), nState, rc.Size());
    return;
  }
  // Pressed wins over hot. A disabled button has no handle of its own here: the chosen icon is
  // drawn with DSS_DISABLED.
  CKTPImageManagerIconHandle& handle = bPushed ? pIcon->GetPressedIcon() : bHot ? pIcon->GetHotIcon() : pIcon->GetIcon();
  const UINT nFlags = DST_ICON | (bDisabled ? DSS_DISABLED : DSS_NORMAL);
  if (m_bScaleToolbarIcons && pButton->GetDpiImageScaling()) {
    // The scaled icon belongs to this block and is destroyed after drawing. A null result falls
    // through to the unscaled drawing below.
    HICON hScaled = handle.ScaleIconToDpi();
    if (hScaled) {
      ICONINFO ii{};
      CSize sz = handle.GetExtent();
      if (::GetIconInfo(hScaled, &ii)) {
        BITMAP bm{};
        // The real bitmap size replaces the stored extent when there is a colour bitmap; a
        // monochrome icon has none and keeps the extent.
        if (ii.hbmColor && ::GetObjectW(ii.hbmColor, sizeof bm, &bm)) sz = CSize(bm.bmWidth, bm.bmHeight);
        // GetIconInfo hands out copies of both bitmaps, so leaving either undeleted would leak a
        // GDI object per paint.
        if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
        if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
      }
      ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(hScaled), 0, rc.left, rc.top, sz.cx, sz.cy,
                   nFlags);
      ::DestroyIcon(hScaled);
      return;
    }
  }
  const CSize sz = handle.GetExtent();
  ::DrawStateW(pDC->m_hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(handle.GetIcon()), 0, rc.left, rc.top, sz.cx,
               sz.cy, nFlags);
}

// Draws the arrow and, for a split button, a two-tone separator at the left of the arrow area.
void CKTPButtonTheme::DrawPushButtonDropDown(CDC* pDC, CKTPButton* pButton) {
  CKTPDpi* pDpi = KTPDpiHelper();
  const int nGap = pButton->GetBorderGap();
  CRect rcArrow = pButton->GetButtonRect();
  rcArrow.DeflateRect(nGap, nGap);
  // Beside a caption or icon the arrow gets a strip at the right edge, no wider than the content
  // is high; alone it is centred in the whole content area. Unscaled, a 100 by 24 button with a
  // gap of 4 has content from 4 to 96, so the strip starts at 96 - 16 = 80.
  if (!pButton->GetButtonText().IsEmpty() || pButton->GetIcon())
    rcArrow.left = rcArrow.right - std::min(rcArrow.Height(), pDpi->ScaleX(16));
  if (IsContentOffset(pButton)) rcArrow.OffsetRect(pDpi->ScaleX(1), pDpi->ScaleY(1));
  const CSize szBox(pDpi->ScaleX(16), pDpi->ScaleY(16));
  CRect rcBox(CPoint((rcArrow.left + rcArrow.right - szBox.cx) / 2, (rcArrow.top + rcArrow.bottom - szBox.cy) / 2),
              szBox);
  const BOOL bDisabled = IsDisabled(pButton);
  const COLORREF clrArrow = bDisabled ? m_crTextDisabled : m_crText;
  const int nStyle = pButton->GetPushButtonStyle();
  // The separator fills the first two columns of the strip, 80 and 81 in that example, so the
  // arrow box moves from 80 to 82 to clear it.
  if (nStyle == ktpButtonSplit) rcBox.OffsetRect(pDpi->ScaleX(2), 0);
  if (clrArrow != kNone)
    KTPPrimitiveDrawer()->DrawSymbol(pDC, nStyle == ktpButtonDropDownRight ? kSymbolArrowRight : kSymbolArrowDown,
                                     rcBox, clrArrow);
  if (nStyle != ktpButtonSplit) return;
  const COLORREF clrLine = bDisabled                    ? static_cast<COLORREF>(m_crTextDisabled)
                           : IsVisualStylesUsed(pButton) ? KTPGetColor(COLOR_BTNSHADOW)
                                                         : static_cast<COLORREF>(m_crBorderShadow);
  const int cxLine = pDpi->ScaleX(1);
  FillSolid(pDC, CRect(rcArrow.left, rcArrow.top, rcArrow.left + cxLine, rcArrow.bottom), clrLine);
  FillSolid(pDC, CRect(rcArrow.left + cxLine, rcArrow.top, rcArrow.left + 2 * cxLine, rcArrow.bottom),
            KTPGetColor(COLOR_BTNHIGHLIGHT));
}
