// Controls on tool bars and the menu bar: the one operation that lays out
// and draws them for every look (image beside or above the caption, one or
// two caption lines, drop-down glyphs, split parts, check marks), the
// caption and icon-size rules the other controls share, the dispatcher and
// the small per-control answers (fonts, orientation, text colour).
//
// Measuring and drawing take the same path: every size is worked out by the
// measuring calls first and drawing only places things inside it, so a
// control never paints outside the box it asked for.
#include <algorithm>

#include "toolkit/commandbars/bars/KTPCommandBar.h"
#include "toolkit/commandbars/bars/KTPCommandBars.h"
#include "toolkit/commandbars/bars/KTPPopupBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPaintManagerToolBarShared.h"
#include "toolkit/commandbars/paint/KTPPaintScale.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPDrawHelpers.h"
#include "toolkit/common/images/KTPImageManagerIcon.h"
#include "toolkit/common/images/KTPPrimitiveDrawer.h"
#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/common/system/KTPSystemMetrics.h"
#include "toolkit/common/system/KTPWinThemeWrapper.h"

using namespace ktp_paint_detail;

// ---------------------------------------------------------------------------
// Shared helpers.

namespace ktp_paint_detail {

CKTPCommandBar* ParentBar(CKTPControl* pControl) { return pControl ? pControl->GetParent() : nullptr; }

CRect CentredSquare(CRect rc, int n) {
  const int cx = KTPDpiHelper()->ScaleX(n);
  const int cy = KTPDpiHelper()->ScaleY(n);
  const int left = (rc.left + rc.right) / 2 - cx / 2;
  const int top = (rc.top + rc.bottom) / 2 - cy / 2;
  return CRect(left, top, left + cx, top + cy);
}

int BarType(CKTPControl* pControl) {
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->GetType() : ktpBarTypeNormal;
}

int BarPosition(CKTPControl* pControl) {
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->GetPosition() : ktpBarNone;
}

BOOL DrawnEnabled(CKTPControl* pControl) {
  if (!pControl) return FALSE;
  const BOOL bEnabled = pControl->GetEnabled();
  // 4: only the drop-down part is disabled; 5: the command part is.
  if (pControl->GetType() == ktpControlSplitButtonPopup && bEnabled == 5) return FALSE;
  return bEnabled ? TRUE : FALSE;
}

CSize TextExtent(CDC* pDC, const CString& strText) {
  if (!pDC || strText.IsEmpty()) return CSize(0, 0);
  return pDC->GetTextExtent(strText);
}

CSize BarIconSize(CKTPCommandBar* pBar) {
  CSize sz = pBar ? pBar->GetIconSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (pMetrics && pMetrics->m_cxSmallIcon > 0 && pMetrics->m_cySmallIcon > 0)
    return CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
  return CSize(16, 16);
}

CSize ControlIconSize(CKTPControl* pControl) {
  CSize sz = pControl ? pControl->GetIconSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  return BarIconSize(ParentBar(pControl));
}

CSize BarButtonSize(CKTPCommandBar* pBar) {
  CSize sz = pBar ? pBar->GetButtonSize() : CSize(0, 0);
  if (sz.cx > 0 && sz.cy > 0) return sz;
  const CSize szIcon = BarIconSize(pBar);
  return CSize(szIcon.cx + KTPDpiHelper()->ScaleX(6), szIcon.cy + KTPDpiHelper()->ScaleY(6));
}

CSize BarLargeIconSize(CKTPPaintManager* pPaintManager, CKTPCommandBar* pBar, BOOL bAutomatic) {
  if (!pBar || !pBar->GetCommandBars()) {
    const CSize szIcon = pBar ? pBar->GetIconSize() : CSize(0, 0);
    if (szIcon.cx > 0 && szIcon.cy > 0) return CSize(szIcon.cx * 2, szIcon.cy * 2);
    KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
    if (pMetrics && pMetrics->m_cxIcon > 0 && pMetrics->m_cyIcon > 0)
      return CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon);
    return CSize(32, 32);
  }
  const CSize szBase = BarIconSize(pBar);
  const CSize szButtons = pBar->GetButtonSize();
  if (szButtons.cx != 0 || szButtons.cy != 0) return szBase;
  if (bAutomatic && pPaintManager) return pPaintManager->GetAutoIconSize(TRUE);
  return CSize(szBase.cx * 2, szBase.cy * 2);
}

BOOL IsTextBelowIcons(CKTPCommandBar* pBar) {
  if (!pBar) return FALSE;
  // 2 follows the owner's options, which carry no such switch yet.
  return pBar->m_bTextBelow == 0 || pBar->m_bTextBelow == 1 ? pBar->m_bTextBelow : FALSE;
}

CMeasureDC::CMeasureDC(CDC* pDC) : m_pDC(pDC) {
  if (!m_pDC && m_own.CreateCompatibleDC(nullptr)) m_pDC = &m_own;
}

CMeasureDC::~CMeasureDC() = default;

CFontScope::CFontScope(CDC* pDC, CFont* pFont) {
  if (!pDC || !pDC->m_hDC || !pFont || !pFont->GetSafeHandle()) return;
  // Selecting a font makes the system find it for the DC again; a bar
  // measures its controls in its own font, mostly the one asked for here.
  if (::GetCurrentObject(pDC->m_hDC, OBJ_FONT) == pFont->GetSafeHandle()) return;
  m_hDC = pDC->m_hDC;
  m_hOld = ::SelectObject(m_hDC, pFont->GetSafeHandle());
}

CFontScope::~CFontScope() {
  if (m_hDC && m_hOld) ::SelectObject(m_hDC, m_hOld);
}

}  // namespace ktp_paint_detail

namespace {

// Text colour and background mode for the scope of one control's drawing.
class CTextScope {
 public:
  explicit CTextScope(CDC* pDC) : m_pDC(pDC && pDC->m_hDC ? pDC : nullptr) {
    if (!m_pDC) return;
    m_clrText = m_pDC->GetTextColor();
    m_nBkMode = m_pDC->SetBkMode(TRANSPARENT);
  }
  ~CTextScope() {
    if (!m_pDC) return;
    m_pDC->SetTextColor(m_clrText);
    m_pDC->SetBkMode(m_nBkMode);
  }
  CTextScope(const CTextScope&) = delete;
  CTextScope& operator=(const CTextScope&) = delete;

 private:
  CDC* m_pDC;
  COLORREF m_clrText = 0;
  int m_nBkMode = OPAQUE;
};

BOOL ShowsKeyboardCues(CKTPPaintManager* pPaintManager, CKTPControl* pControl) {
  if (pPaintManager->m_nShowKeyboardCues != -1) return pPaintManager->m_nShowKeyboardCues != 0;
  CKTPCommandBar* pBar = ParentBar(pControl);
  return pBar ? pBar->ShowsKeyboardCues() : TRUE;
}

BOOL IsVectorImage(CKTPImageManagerIcon* pImage) {
  return pImage && pImage->GetKind() == CKTPImageManagerIcon::kindVector;
}

}  // namespace

// ---------------------------------------------------------------------------
// The dispatcher.

CSize CKTPPaintManager::DrawControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  switch (pControl->GetType()) {
    case ktpControlComboBox:
      return DrawComboBoxControl(pDC, reinterpret_cast<CKTPControlComboBox*>(pControl), bDraw);
    case ktpControlEdit:
      return DrawEditControl(pDC, reinterpret_cast<CKTPControlEdit*>(pControl), bDraw);
    default:
      break;
  }
  if (BarType(pControl) == ktpBarTypePopup) return DrawPopupBarControl(pDC, pControl, bDraw);
  return DrawToolBarControl(pDC, pControl, bDraw);
}

// ---------------------------------------------------------------------------
// Captions.

void CKTPPaintManager::SplitCaption(const CString& strCaption, CString& strLine1, CString& strLine2) {
  strLine1 = strCaption;
  strLine2.Empty();
  const int nFirstSpace = strCaption.Find(L' ');
  if (nFirstSpace <= 0) return;
  const int b = strCaption.GetLength() / 2;
  if (b < 2) return;
  // Outwards from the middle: b, b + 1, b - 1, b + 2, ... ending with 2 and 2b - 1.
  for (int k = 0; b - k >= 2; ++k) {
    for (const int i : {b - k, b + k + 1}) {
      if (strCaption[i] != L' ') continue;
      strLine1 = strCaption.Left(i);
      strLine2 = strCaption.Mid(i + 1);
      return;
    }
  }
}

void CKTPPaintManager::StripMnemonics(CString& strText) { CKTPDrawHelpers::StripMnemonics(strText); }

void CKTPPaintManager::DrawTextComposited(CDC* pDC, const CString& strText, CRect rc, UINT nFormat,
                                          BOOL bComposited) {
  if (!pDC || !pDC->m_hDC) return;
  nFormat |= KTPGetDrawTextRtlFlags();
  if (bComposited) {
    CKTPWinThemeWrapper theme(TRUE);
    if (theme.IsAppThemed()) {
      theme.OpenThemeData(nullptr, L"GLOBALS");
      HDC hBuffer = nullptr;
      HPAINTBUFFER hPaint = theme.BeginBufferedPaint(pDC->m_hDC, &rc, BPBF_TOPDOWNDIB, nullptr, &hBuffer);
      if (hPaint && hBuffer) {
        ::BitBlt(hBuffer, rc.left, rc.top, rc.Width(), rc.Height(), pDC->m_hDC, rc.left, rc.top, SRCCOPY);
        const HGDIOBJ hOldFont = ::SelectObject(hBuffer, ::GetCurrentObject(pDC->m_hDC, OBJ_FONT));
        DTTOPTS options{};
        options.dwSize = sizeof(options);
        options.dwFlags = DTT_TEXTCOLOR | DTT_COMPOSITED;
        options.crText = pDC->GetTextColor();
        theme.DrawThemeTextEx(hBuffer, 0, 0, strText, -1, nFormat, &rc, &options);
        ::SelectObject(hBuffer, hOldFont);
        theme.EndBufferedPaint(hPaint, TRUE);
        return;
      }
      // Without a buffer the text is drawn plainly rather than lost.
      if (hPaint) theme.EndBufferedPaint(hPaint, FALSE);
    }
  }
  pDC->DrawText(strText, &rc, nFormat);
}

void CKTPPaintManager::DrawCaptionText(CDC* pDC, CKTPControl* pControl, const CString& strCaption,
                                       const CString& strStripped, CRect rc, BOOL bVertical, BOOL bCentre) {
  if (!pDC || !pDC->m_hDC || !pControl) return;
  const BOOL bEmboss = !DrawnEnabled(pControl) && m_bEmbossedDisabledText;
  const BOOL bCues = ShowsKeyboardCues(this, pControl);
  const UINT nCentre = bCentre ? DT_CENTER : 0;
  if (bVertical) {
    const UINT nFormat = DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX | nCentre;
    if (bEmboss) {
      const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
      CRect rcEmboss = rc + CPoint(1, 1);
      pDC->DrawText(strStripped, &rcEmboss, nFormat);
      pDC->SetTextColor(clrOld);
    }
    pDC->DrawText(strStripped, &rc, nFormat);
    return;
  }
  if (bEmboss) {
    const COLORREF clrOld = pDC->SetTextColor(GetIndexedColor(COLOR_BTNHIGHLIGHT));
    CRect rcEmboss = rc + CPoint(1, 1);
    pDC->DrawText(strStripped, &rcEmboss, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nCentre);
    pDC->SetTextColor(clrOld);
  }
  if (bCues)
    DrawTextComposited(pDC, strCaption, rc, DT_SINGLELINE | DT_VCENTER | nCentre, pControl->HasDwmCompositedRect());
  else
    DrawTextComposited(pDC, strStripped, rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | nCentre,
                       pControl->HasDwmCompositedRect());
}

CSize CKTPPaintManager::DrawControlCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bCentre, BOOL bGlyph) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC dc(pDC);
  const CString strCaption = pControl->GetCaption();
  CString strStripped = strCaption;
  StripMnemonics(strStripped);
  const CSize szText = TextExtent(dc.Get(), strStripped.IsEmpty() ? CString(L" ") : strStripped);
  const int tw = szText.cx;
  const int th = szText.cy;
  const int g = bGlyph ? tw + (m_bWideCaptionSpacing ? SX(10) : SX(2) + SX(10)) : tw;
  const CSize sz = bVertical ? CSize(th, g) : CSize(g, th);
  if (!bDraw || !pDC || !pDC->m_hDC) return sz;

  const BOOL bEnabled = DrawnEnabled(pControl);
  if (!bVertical) {
    const int nTotal = tw + (bGlyph ? SX(6) : 0);
    if (bCentre) rc.left += (rc.Width() - nTotal) / 2;
    DrawCaptionText(pDC, pControl, strCaption, strStripped, rc, FALSE, FALSE);
    if (bGlyph)
      DrawPopupGlyph(pDC, pControl, CPoint(rc.left + nTotal, (rc.top + rc.bottom) / 2), pControl->GetSelected(),
                     pControl->GetPopuped(), bEnabled, FALSE);
  } else {
    const int nTotal = tw + (bGlyph ? SY(5) : 0);
    if (bCentre) rc.top += (rc.Height() - nTotal) / 2;
    // A vertical font runs down from its origin with its cell to the left
    // of it: the origin goes where the text's right edge is to be, so that
    // the text sits centred across the rectangle.
    CRect rcText = rc;
    rcText.left = rc.right - (rc.Width() - th) / 2;
    DrawCaptionText(pDC, pControl, strCaption, strStripped, rcText, TRUE, FALSE);
    if (bGlyph)
      DrawPopupGlyph(pDC, pControl, CPoint((rc.left + rc.right) / 2, rc.top + nTotal - 1), pControl->GetSelected(),
                     pControl->GetPopuped(), bEnabled, TRUE);
  }
  return sz;
}

CSize CKTPPaintManager::DrawTwoLineCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bVertical,
                                           BOOL bGlyph) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC dc(pDC);
  const CString strCaption = pControl->GetCaption();
  CString strLine1, strLine2;
  if (m_bSplitTwoLineCaptions)
    SplitCaption(strCaption, strLine1, strLine2);
  else
    strLine1 = strCaption;
  CString strStripped1 = strLine1, strStripped2 = strLine2;
  StripMnemonics(strStripped1);
  StripMnemonics(strStripped2);
  const int g = bGlyph ? SX(10) : 0;
  const BOOL bEmpty = strCaption.IsEmpty();
  const CSize sz1 = TextExtent(dc.Get(), bEmpty ? CString(L" ") : strStripped1);
  const CSize sz2 = TextExtent(dc.Get(), bEmpty ? CString(L" ") : strStripped2);
  const int w1 = sz1.cx;
  const int h1 = sz1.cy;
  const int w2 = sz2.cx + g;

  if (!bDraw || !pDC || !pDC->m_hDC)
    return bVertical ? CSize(SX(24), std::max(w1, w2)) : CSize(std::max(w1, w2), 2 * h1);

  const BOOL bEnabled = DrawnEnabled(pControl);
  if (!bVertical) {
    const int m = (rc.top + rc.bottom) / 2;
    CRect rc1(rc.left, rc.top, rc.right, m + 1);
    rc1.OffsetRect(0, SY(2));
    DrawCaptionText(pDC, pControl, strLine1, strStripped1, rc1, FALSE, TRUE);
    const int x2 = rc.left + (rc.Width() - w2) / 2;
    if (!strStripped2.IsEmpty())
      DrawCaptionText(pDC, pControl, strLine2, strStripped2, CRect(x2, m, rc.right, rc.bottom), FALSE, FALSE);
    if (bGlyph) {
      const CPoint pt = strStripped2.IsEmpty() ? CPoint((rc.left + rc.right) / 2 - 1, (m + rc.bottom) / 2 + SY(5))
                                               : CPoint(x2 + w2 - SX(5), (m + rc.bottom) / 2);
      DrawPopupGlyph(pDC, pControl, pt, pControl->GetSelected(), pControl->GetPopuped(), bEnabled, FALSE);
    }
    return CSize(0, 0);
  }

  // Vertical: line one in the right column, line two in the left one.
  const int c = (rc.left + rc.right) / 2;
  const CRect rc1((rc.right - 1) - (rc.right - c - h1) / 2, rc.top + (1 + rc.Height() - w1) / 2, rc.right - 1,
                  rc.bottom);
  DrawCaptionText(pDC, pControl, strLine1, strStripped1, rc1, TRUE, FALSE);
  const int h2 = sz2.cy;
  const int t2 = rc.top + (1 + rc.Height() - w2) / 2;
  if (!strStripped2.IsEmpty())
    DrawCaptionText(pDC, pControl, strLine2, strStripped2, CRect((c + 1) - (c - rc.left + 1 - h2) / 2, t2, c + 1, rc.bottom),
                    TRUE, FALSE);
  if (bGlyph)
    DrawPopupGlyph(pDC, pControl, CPoint((rc.left + 1 + c + 1) / 2 - 2, t2 + w2 - SY(5)), pControl->GetSelected(),
                   pControl->GetPopuped(), bEnabled, TRUE);
  return CSize(0, 0);
}

CSize CKTPPaintManager::GetButtonSizeWithCaption(CDC* pDC, CKTPControl* pControl, CRect rc, BOOL bDraw, BOOL bGlyph,
                                                 CSize szCell, BOOL bHasImage) {
  if (!pControl) return CSize(0, 0);
  const int cx = szCell.cx;
  const int cy = szCell.cy;
  if (GetTextOrientation(pControl) != 1) {
    if (bHasImage) rc.left += m_bWideCaptionSpacing ? cx : cx - 1;
    const CSize szCaption = DrawControlCaption(pDC, pControl, rc, bDraw, FALSE, !bHasImage, bGlyph);
    const int nHeight = std::max(cy, static_cast<int>(szCaption.cy) + SY(6));
    const int nWidth =
        bHasImage ? cx + szCaption.cx + (m_bWideCaptionSpacing ? SX(4) : SX(3)) : szCaption.cx + SX(8);
    return CSize(nWidth, nHeight);
  }
  // Vertical text: the cell's height is the image's length along the bar.
  if (bHasImage) rc.top += cy;
  const CSize szCaption = DrawControlCaption(pDC, pControl, rc, bDraw, TRUE, !bHasImage, bGlyph);
  const int nHeight = bHasImage ? SY(3) + szCaption.cy + cy : szCaption.cy + SY(8);
  const int nWidth = std::max(cx, static_cast<int>(szCaption.cx) + SX(6));
  return CSize(nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// Icon sizes.

CSize CKTPPaintManager::FitImageSize(CKTPImageManagerIcon* pImage, int cxMax, int cyMax) {
  const int w = pImage ? pImage->GetWidth() : 0;
  const int h = pImage ? pImage->GetHeight() : 0;
  if (w <= 0 || h <= 0) return CSize(cxMax, cyMax);
  const int sw = Dpi()->ScaleX(w);
  const int sh = Dpi()->ScaleY(h);
  if (sw <= 0 || sh <= 0) return CSize(cxMax, cyMax);
  const int f = ::MulDiv(cxMax, sh, sw);
  if (cyMax + 1 >= f) return CSize(cxMax, f);
  return CSize(::MulDiv(cyMax, sw, sh), cyMax);
}

CSize CKTPPaintManager::AdjustIconSizeWithMargins(CKTPImageManagerIcon* pImage, int cx, int cy, int nDpiOwner,
                                                  int cxBox, int cyBox, int mx, int my) {
  if (!pImage) return CSize(cx, cy);
  if (IsVectorImage(pImage)) return cx && cy ? CSize(cx, cy) : CSize(cxBox, cyBox);
  if (nDpiOwner) {
    return FitImageSize(pImage, std::min(cxBox - 2 * mx, Dpi()->ScaleX(cx)), std::min(cyBox - 2 * my, Dpi()->ScaleY(cy)));
  }
  const int w = pImage->GetWidth();
  const int h = pImage->GetHeight();
  if (w + 2 * mx >= cxBox || h + 2 * my >= cyBox) return FitImageSize(pImage, cxBox - 2 * mx, cyBox - 2 * my);
  return CSize(w, h);
}

CSize CKTPPaintManager::AdjustIconSize(CKTPImageManagerIcon* pImage, int cx, int cy, CKTPControl* pControl,
                                       int cxBox, int cyBox) {
  // An edit control's field image sits flush in its box; every other image
  // keeps two pixels of margin.
  const int m = pControl && pControl->GetType() == ktpControlEdit ? 0 : 2;
  return AdjustIconSizeWithMargins(pImage, cx, cy, GetControlDpi(ParentBar(pControl)), cxBox, cyBox, SX(m), SY(m));
}

CSize CKTPPaintManager::GetAutoIconSize(BOOL bLarge) {
  if (m_bAutoResizeIcons) {
    const int a = std::max(GetBaseControlHeight(), 18) - 4;
    const int d = std::max((bLarge ? 2 * a : a) / 8, 2);
    return CSize(8 * d, 8 * d);
  }
  KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  if (!pMetrics) return bLarge ? CSize(32, 32) : CSize(16, 16);
  return bLarge ? CSize(pMetrics->m_cxIcon, pMetrics->m_cyIcon) : CSize(pMetrics->m_cxSmallIcon, pMetrics->m_cySmallIcon);
}

CSize CKTPPaintManager::GetControlCustomSize(CKTPControl* pControl, int cx, int cy, BOOL bVertical) {
  if (!pControl) return CSize(cx, cy);
  const int nWidth = pControl->GetWidth();
  const int nHeight = pControl->GetHeight();
  if (!bVertical) return CSize(nWidth > 0 ? nWidth : cx, nHeight > 0 ? nHeight : cy);
  return CSize(nHeight > 0 ? nHeight : cx, nWidth > 0 ? nWidth : cy);
}

int CKTPPaintManager::GetMinimumControlHeight() { return std::max(GetBaseControlHeight(), 18); }

BOOL CKTPPaintManager::IsApplicationFlag2Set() {
  CKTPApplication* pApplication = CKTPApplication::GetIfAlive();
  if (!pApplication) return FALSE;
  const VARIANT& value = pApplication->GetAmbientProperty(2);
  switch (value.vt) {
    case VT_BOOL:
      return value.boolVal != VARIANT_FALSE;
    case VT_I1:
    case VT_UI1:
      return value.bVal != 0;
    case VT_I2:
    case VT_UI2:
      return value.iVal != 0;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return value.lVal != 0;
    case VT_I8:
    case VT_UI8:
      return value.llVal != 0;
    default:
      return FALSE;
  }
}

int CKTPPaintManager::GetControlDpi(CKTPCommandBar* pBar) {
  // The owner holds no DPI settings of its own yet: the process-wide
  // helper's setting applies to every bar.
  return GetBarDpi(pBar ? pBar->GetCommandBars() : nullptr);
}

int CKTPPaintManager::GetBarDpi(CKTPCommandBars* /*pCommandBars*/) { return KTPDpiHelper()->IsIconScaling() ? 1 : 0; }

// ---------------------------------------------------------------------------
// Tool-bar controls.

CSize CKTPPaintManager::DrawToolBarControl(CDC* pDC, CKTPControl* pControl, BOOL bDraw) {
  if (!pControl) return CSize(0, 0);
  CMeasureDC measure(pDC);
  CDC* pMeasureDC = measure.Get();
  bDraw = bDraw && pDC && pDC->m_hDC;
  CFontScope font(pMeasureDC, GetControlFont(pControl));
  CTextScope text(bDraw ? pDC : nullptr);

  CKTPCommandBar* pBar = ParentBar(pControl);
  const int nBarType = BarType(pControl);
  const int nType = pControl->GetType();
  const int nStyle = pControl->GetStyle();
  const CRect r = bDraw ? pControl->GetRect() : CRect(0, 0, 0, 0);
  const BOOL v = GetTextOrientation(pControl) == 1;

  // Icon and button sizes.
  const CSize i = nStyle == ktpButtonIconAndCaptionBelow && nBarType != ktpBarTypePopup
                      ? BarLargeIconSize(this, pBar, m_bAutoResizeIcons)
                      : ControlIconSize(pControl);
  int w = 0, h = 0;
  if (nStyle == ktpButtonIconAndCaptionBelow) {
    const int nBase = GetBaseControlHeight();
    h = nBase >= 1 ? 3 * nBase : GetSplitDropDownHeight() + SY(7) + i.cy;
    w = std::max(2 * std::max(nBase, 18) - SX(4), SX(42));
  } else {
    CSize szButton = BarButtonSize(pBar);
    if (pBar && (pBar->GetButtonSize().cx <= 0 || pBar->GetButtonSize().cy <= 0)) {
      const CSize szOwn = pControl->GetButtonSize();
      if (szOwn.cx > 0 && szOwn.cy > 0) szButton = szOwn;
    }
    w = szButton.cx;
    h = szButton.cy;
    const int nWidth = v ? pControl->GetHeight() : pControl->GetWidth();
    const int nHeight = v ? pControl->GetWidth() : pControl->GetHeight();
    if (nWidth > 0) w = nWidth;
    if (nHeight > 0) h = nHeight;
  }

  // The image.
  const BOOL bWantsImage = nStyle == ktpButtonIconAndCaptionBelow || nStyle == ktpButtonIcon ||
                           nStyle == ktpButtonIconAndCaption ||
                           (nStyle == ktpButtonAutomatic && nType != ktpControlPopup);
  CKTPImageManagerIcon* pImage = bWantsImage ? pControl->GetImage(i.cx) : nullptr;
  CSize szImage(0, 0);
  if (pImage)
    szImage = IsVectorImage(pImage) ? (i.cx && i.cy ? i : CSize(w, h)) : AdjustIconSize(pImage, i.cx, i.cy, pControl, w, h);

  // States.
  const int nSelected = pControl->GetSelected();
  const int nPressed = pControl->GetPressed();
  const BOOL bEnabled = DrawnEnabled(pControl);
  const int nChecked = pControl->GetChecked();
  const BOOL bPopuped = pControl->GetPopuped();
  const BOOL bCaption = pControl->IsCaptionVisible();

  auto drawImage = [&](CPoint pt) {
    if (!bDraw || !pImage) return;
    if (IsVectorImage(pImage) && m_bMirrorVectorImages && CKTPDrawHelpers::IsContextRTL(pDC) && pBar) {
      // Vector images keep their drawing direction in a mirrored DC.
      CRect rcClient;
      if (pBar->GetSafeHwnd()) pBar->GetClientRect(&rcClient);
      const DWORD dwLayout = pDC->SetLayout(0);
      DrawControlImage(pDC, CPoint(rcClient.Width() - pt.x - szImage.cx, pt.y), szImage, pImage, nSelected, nPressed,
                       bEnabled, nChecked, bPopuped, TRUE);
      pDC->SetLayout(dwLayout);
      return;
    }
    DrawControlImage(pDC, pt, szImage, pImage, nSelected, nPressed, bEnabled, nChecked, bPopuped, TRUE);
  };

  if (bDraw && nType != ktpControlCheckBox && nType != ktpControlRadioButton) {
    if (nType == ktpControlSplitButtonPopup)
      DrawSplitButtonBackground(pDC, pControl, r);
    else
      DrawControlBackground(pDC, pControl);
    pDC->SetTextColor(GetControlTextColor(pControl));
  }

  // Large buttons: the image above a one- or two-line caption.
  if (nStyle == ktpButtonIconAndCaptionBelow) {
    const int h2 = GetSplitDropDownHeight();
    const BOOL bGlyph = pControl->GetCommandBar() != nullptr;
    const CSize szCaption = DrawTwoLineCaption(pMeasureDC, pControl, r, FALSE, v, bGlyph);
    if (bDraw) {
      if (v)
        drawImage(CPoint(r.left + SX(3) + h2, (r.top + r.bottom - szImage.cy) / 2));
      else
        drawImage(CPoint((r.left + r.right) / 2 - szImage.cx / 2, r.top + SY(2)));
      const CRect rcCaption = v ? CRect(r.left, r.top, r.left + h2, r.bottom)
                                : CRect(r.left, r.bottom - 1 - szCaption.cy, r.right, r.bottom - 1);
      DrawTwoLineCaption(pDC, pControl, rcCaption, TRUE, v, bGlyph);
    }
    const CSize sz = v ? CSize(w, std::max(h, static_cast<int>(szCaption.cy) + SY(6)))
                       : CSize(std::max(w, static_cast<int>(szCaption.cx) + SX(5)), h);
    return GetControlCustomSize(pControl, sz.cx, sz.cy, v);
  }

  // Bars with captions below their icons.
  if (pImage && IsTextBelowIcons(pBar)) {
    CFontScope below(pMeasureDC, pControl->IsDefaultItem() ? GetRegularBoldFont() : GetRegularFont());
    const BOOL bGlyph = nType == ktpControlPopup;
    const CSize szCaption = DrawControlCaption(pMeasureDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE, TRUE, bGlyph);
    if (bDraw) {
      CRect rc = r;
      if (nType == ktpControlSplitButtonPopup) rc.right -= m_nSplitButtonDropDownWidth;
      drawImage(CPoint((rc.left + rc.right) / 2 - szImage.cx / 2, rc.top + SY(4)));
      DrawControlCaption(pDC, pControl, CRect(rc.left, rc.top + SY(4) + szImage.cy, rc.right, rc.bottom), TRUE, FALSE,
                         TRUE, bGlyph);
    }
    int cx = std::max(w, static_cast<int>(szCaption.cx) + SX(10));
    if (nType == ktpControlSplitButtonPopup) cx += SX(11);
    const int cy = h + szCaption.cy;
    cx = std::max(cx, cy);
    return GetControlCustomSize(pControl, cx, cy, v);
  }

  // Check boxes and radio buttons: the mark, then the caption.
  if (nType == ktpControlCheckBox || nType == ktpControlRadioButton) {
    const CSize m = nType == ktpControlCheckBox
                        ? DrawCheckBoxControlMark(pMeasureDC, pControl, CRect(0, 0, 0, 0), FALSE)
                        : DrawRadioButtonMark(pMeasureDC, CRect(0, 0, 0, 0), FALSE, nSelected, nPressed, nChecked,
                                              bEnabled);
    const CSize szCaption = GetButtonSizeWithCaption(pMeasureDC, pControl, CRect(0, 0, 0, 0), FALSE, FALSE,
                                                     CSize(w, h), FALSE);
    CSize sz = v ? CSize(szCaption.cx, szCaption.cy + SY(5) + m.cy) : CSize(szCaption.cx + SX(5) + m.cx, szCaption.cy);
    sz = GetControlCustomSize(pControl, sz.cx, sz.cy, v);
    if (bDraw) {
      pDC->SetTextColor(GetControlTextColor(pControl));
      CRect rc = r;
      const CRect rcMark = v ? CRect(CPoint((r.left + r.right) / 2 - m.cx / 2, r.top + SY(3)), m)
                             : CRect(CPoint(r.left + SX(3), (r.top + r.bottom - m.cy) / 2), m);
      if (nType == ktpControlCheckBox)
        DrawCheckBoxControlMark(pDC, pControl, rcMark, TRUE);
      else
        DrawRadioButtonMark(pDC, rcMark, TRUE, nSelected, nPressed, nChecked, bEnabled);
      if (v)
        rc.top += m.cy + SY(5);
      else
        rc.left += m.cx + SX(5);
      GetButtonSizeWithCaption(pDC, pControl, rc, TRUE, FALSE, CSize(w, h), FALSE);
      if (nSelected == 2 || nSelected == 3) {
        pDC->SetTextColor(GetIndexedColor(COLOR_BTNTEXT));
        const COLORREF clrBack = pDC->SetBkColor(GetIndexedColor(COLOR_3DFACE));
        pDC->DrawFocusRect(&rc);
        pDC->SetBkColor(clrBack);
      }
    }
    return sz;
  }

  // Other controls: the image first ...
  if (pImage && bDraw) {
    CPoint pt = v ? CPoint((r.left + r.right - szImage.cx) / 2, r.top + SY(3))
                  : CPoint(r.left + SX(3), (r.top + r.bottom - szImage.cy) / 2);
    if ((nType == ktpControlButton || nType == ktpControlButtonPopup) && !bCaption)
      pt = CPoint((r.left + r.right - szImage.cx) / 2, (r.top + r.bottom - szImage.cy) / 2);
    drawImage(pt);
  }
  // ... its cell, along the text: the image with 3 pixels on each side.
  const CSize szCell = v ? CSize(h, pImage ? szImage.cy + SY(6) : SY(18)) : CSize(pImage ? szImage.cx + SX(6) : SX(18), h);

  CSize sz(0, 0);
  switch (nType) {
    case ktpControlButton:
    case ktpControlButtonPopup:
    case ktpControlLabel:
    case ktpControlGallery:
      if (!bCaption) {
        sz = CSize(w, h);
      } else {
        sz = GetButtonSizeWithCaption(pMeasureDC, pControl, r, FALSE, FALSE, szCell, pImage != nullptr);
        if (bDraw) GetButtonSizeWithCaption(pDC, pControl, r, TRUE, FALSE, szCell, pImage != nullptr);
      }
      break;

    case ktpControlPopup:
      if (pImage) {
        if (!bCaption) {
          if (bDraw)
            DrawPopupGlyph(pDC, pControl, CPoint(r.right - SX(7), (r.top + r.bottom) / 2), nSelected, bPopuped, bEnabled,
                           v);
          sz = CSize(h + SX(7), h);
        } else {
          const BOOL bGlyph = nBarType != ktpBarTypeMenuBar;
          sz = GetButtonSizeWithCaption(pMeasureDC, pControl, r, FALSE, bGlyph, szCell, TRUE);
          if (bDraw) GetButtonSizeWithCaption(pDC, pControl, r, TRUE, bGlyph, szCell, TRUE);
        }
      } else {
        // Room for the drop-down glyph is kept on the menu bar too, where
        // the glyph is not drawn.
        const CSize szCaption = DrawControlCaption(pMeasureDC, pControl, r, FALSE, v, TRUE, TRUE);
        if (bDraw) DrawControlCaption(pDC, pControl, r, TRUE, v, TRUE, nBarType != ktpBarTypeMenuBar);
        sz = pControl->GetID() == 9122 ? CSize(szCaption.cx + SX(14), szCaption.cy + SY(10))
                                       : CSize(szCaption.cx + SX(6), szCaption.cy + SY(6));
      }
      break;

    case ktpControlSplitButtonPopup: {
      const CSize szSplitCell = pImage ? szCell : CSize(SX(18), SY(18));
      if (bCaption) {
        CRect rc = r;
        rc.right -= m_nSplitButtonDropDownWidth;
        sz = GetButtonSizeWithCaption(pMeasureDC, pControl, rc, FALSE, FALSE, szSplitCell, pImage != nullptr);
        if (bDraw) GetButtonSizeWithCaption(pDC, pControl, rc, TRUE, FALSE, szSplitCell, pImage != nullptr);
        sz.cx += m_nSplitButtonDropDownWidth;
      } else {
        sz = CSize(w + m_nSplitButtonDropDownWidth, h);
      }
      break;
    }

    default:
      sz = CSize(0, 0);
      break;
  }
  return GetControlCustomSize(pControl, sz.cx, sz.cy, v);
}

// ---------------------------------------------------------------------------
// Backgrounds, text colours and split parts.

void CKTPPaintManager::DrawControlBackground(CDC* pDC, CKTPControl* pControl) {
  if (!pControl) return;
  // The ribbon painter's hook comes first once the ribbon exists.
  if (DrawControlBackgroundOverride(pDC, pControl)) return;
  DrawStateBackground(pDC, pControl->GetRect(), pControl->GetSelected(), pControl->GetPressed(),
                      pControl->GetEnabled(), pControl->GetChecked(), pControl->GetPopuped(), BarType(pControl),
                      BarPosition(pControl));
}

COLORREF CKTPPaintManager::GetControlTextColor(CKTPControl* pControl) {
  if (!pControl) return GetIndexedColor(COLOR_BTNTEXT);
  const int nType = pControl->GetType();
  BOOL bEnabled = pControl->GetEnabled();
  if (nType == ktpControlSplitButtonPopup) {
    const int nDisabled = pControl->GetStyle() == ktpButtonIconAndCaptionBelow ? 4 : 5;
    if (bEnabled == nDisabled) bEnabled = FALSE;
  }
  if ((nType == ktpControlCheckBox || nType == ktpControlRadioButton) && BarType(pControl) != ktpBarTypePopup)
    return GetStateTextColor(FALSE, FALSE, bEnabled, FALSE, FALSE, BarType(pControl), BarPosition(pControl));
  return GetStateTextColor(pControl->GetSelected(), pControl->GetPressed(), bEnabled, pControl->GetChecked(),
                           pControl->GetPopuped(), BarType(pControl), BarPosition(pControl));
}

void CKTPPaintManager::DrawStateBackgroundInPopup(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
                                                  BOOL bChecked, int nBarType) {
  DrawStateBackground(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, nBarType, ktpBarPopup);
}

CRect CKTPPaintManager::GetSplitButtonCommandRect(CKTPControl* pControl) {
  if (!pControl) return CRect(0, 0, 0, 0);
  CRect rc = pControl->GetRect();
  if (BarType(pControl) == ktpBarTypePopup) {
    rc.right -= m_nSplitButtonPopupWidth;
  } else if (pControl->GetStyle() == ktpButtonIconAndCaptionBelow) {
    if (GetTextOrientation(pControl) == 1)
      rc.left += GetSplitDropDownHeight();
    else
      rc.bottom -= GetSplitDropDownHeight();
  } else {
    rc.right -= m_nSplitButtonDropDownWidth + 1;
  }
  return rc;
}

// ---------------------------------------------------------------------------
// Glyphs.

void CKTPPaintManager::DrawPopupGlyph(CDC* pDC, CKTPControl* pControl, CPoint ptCenter, BOOL bSelected,
                                      BOOL bPopuped, BOOL bEnabled, BOOL bVertical) {
  if (!pDC || !pDC->m_hDC) return;
  const COLORREF clr = GetStateTextColor(bSelected, FALSE, bEnabled, FALSE, bPopuped, 1, 0);
  int nSymbol = bVertical ? 74 : 77;
  switch (BarPosition(pControl)) {
    case ktpBarTop:
      nSymbol = 77;
      break;
    case ktpBarBottom:
      nSymbol = 76;
      break;
    case ktpBarLeft:
      nSymbol = 75;
      break;
    case ktpBarRight:
      nSymbol = 74;
      break;
    default:
      break;
  }
  const int nHalf = SX(6);
  CRect rc(ptCenter.x - nHalf - 1, ptCenter.y - nHalf, ptCenter.x + nHalf - 1, ptCenter.y + nHalf);
  KTPPrimitiveDrawer()->DrawSymbol(pDC, nSymbol, rc, clr);
}

void CKTPPaintManager::DrawMDIButtonGlyph(CDC* pDC, CKTPControl* pControl) {
  if (!pDC || !pDC->m_hDC || !pControl) return;
  CKTPFont font;
  if (!font.CreateFont(80, L"Marlett", nullptr)) return;
  CFontScope scope(pDC, static_cast<CFont*>(font));
  const COLORREF clrOld = pDC->SetTextColor(GetControlTextColor(pControl));
  const int nOldMode = pDC->SetBkMode(TRANSPARENT);
  DrawTextComposited(pDC, pControl->GetParameter(), pControl->GetRect(),
                     DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX, pControl->HasDwmCompositedRect());
  pDC->SetBkMode(nOldMode);
  pDC->SetTextColor(clrOld);
}

// ---------------------------------------------------------------------------
// Fonts, orientation and the cached heights.

int CKTPPaintManager::GetTextOrientation(CKTPControl* pControl) {
  // Bars carry no orientation setting of their own yet: automatic.
  const int nPosition = BarPosition(pControl);
  return nPosition == ktpBarLeft || nPosition == ktpBarRight ? 1 : 2;
}

CFont* CKTPPaintManager::GetControlFont(CKTPControl* pControl) {
  const BOOL bVertical = GetTextOrientation(pControl) == 1;
  CKTPCommandBar* pBar = ParentBar(pControl);
  if (m_bOverridePopupControlFont && pControl && pControl->GetType() == ktpControlPopup && pBar &&
      pBar->GetType() == ktpBarTypeMenuBar) {
    if (m_pPopupControlFont) return m_pPopupControlFont;
    return bVertical ? static_cast<CFont*>(m_fontVert) : static_cast<CFont*>(m_fontRegular);
  }
  const BOOL bBold = pControl && pControl->IsDefaultItem();
  if (bVertical) return bBold ? static_cast<CFont*>(m_fontVertBold) : static_cast<CFont*>(m_fontVert);
  return bBold ? static_cast<CFont*>(m_fontRegularBold) : static_cast<CFont*>(m_fontRegular);
}

CFont* CKTPPaintManager::GetBarFont(CKTPCommandBar* pBar) {
  const int nPosition = pBar ? pBar->GetPosition() : ktpBarNone;
  return nPosition == ktpBarLeft || nPosition == ktpBarRight ? static_cast<CFont*>(m_fontVert)
                                                             : static_cast<CFont*>(m_fontRegular);
}

int CKTPPaintManager::GetSplitDropDownHeight() { return m_nSplitButtonDropDownHeight; }
int CKTPPaintManager::GetBaseControlHeight() { return m_nBaseControlHeight; }
