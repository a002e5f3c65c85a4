// Text on the GDI+ back end: the font made from a markup font's LOGFONT (or
// from the DC's font on first use), the text brush, one line of text in the
// typographic string format, measuring and font metrics.

#include <cwctype>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/drawing/KTPGdiObject.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/graphics/KTPRoundDouble.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusDeviceContext.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPaint.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

namespace {
// A font GDI+ makes from a LOGFONT on the Graphics' HDC, which is given back
// before the Graphics is used again (it is locked while its HDC is out).
Gdiplus::GpFont* FontFromLogFont(CKTPMarkupGdiPlusDeviceContext& dc, const LOGFONTW& lf) {
  HDC hDC = dc.GetDC();
  if (!hDC) return nullptr;
  Gdiplus::GpFont* pFont = nullptr;
  if (dc.GetFunctions().GdipCreateFontFromLogfontW(hDC, &lf, &pFont) != Gdiplus::Ok) pFont = nullptr;
  dc.ReleaseDC(hDC);
  return pFont;
}
}  // namespace

Gdiplus::GpFont* CKTPMarkupGdiPlusDeviceContext::EnsureFont() {
  if (m_pFont) return m_pFont;
  LOGFONTW lf = {};
  BOOL bHaveFont = FALSE;
  if (HDC hDC = GetDC()) {
    const HGDIOBJ hFont = ::GetCurrentObject(hDC, OBJ_FONT);
    bHaveFont = hFont && ::GetObjectW(hFont, sizeof(lf), &lf) == sizeof(lf);
    ReleaseDC(hDC);
  }
  if (bHaveFont) m_pFont = FontFromLogFont(*this, lf);
  if (!m_pFont && ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf) == sizeof(lf))
    m_pFont = FontFromLogFont(*this, lf);
  return m_pFont;
}

void CKTPMarkupGdiPlusDeviceContext::DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pElementRect) {
  if (!lpszText || !pElementRect || nLength < 0) return;
  const RECT rcPlaced = Placed(*pElementRect);
  const RECT* pRect = &rcPlaced;
  // A trailing blank would only move right-to-left text off its edge.
  if (nLength > 0 && std::iswspace(lpszText[nLength - 1])) --nLength;
  if (pRect->left >= pRect->right || pRect->top >= pRect->bottom) return;
  if (!m_pTextBrush || nLength == 0) return;
  Gdiplus::GpFont* pFont = EnsureFont();
  if (!pFont) return;
  // A line runs from its box's left edge (its right one, right to left):
  // one whose box lies far from the clip box is measured, and left out when
  // it cannot reach it.
  const CKTPMarkupSystemBounds clip = Bounds();
  if (!clip.IsWithinReach(pRect->left, pRect->top, pRect->right, pRect->top)) {
    Gdiplus::SizeF size;
    MeasureString(lpszText, nLength, &size);
    const double dSlack = size.Height;
    const double dStart = KTPIsRightToLeft() ? pRect->right - size.Width : pRect->left;
    double shown[4];
    if (!clip.CutRect(dStart - dSlack, pRect->top - dSlack, dStart + size.Width + dSlack,
                      pRect->top + size.Height + dSlack, shown))
      return;
  }
  // The format neither wraps nor clips, so a left-to-right line needs only
  // its box's corner: a box of no size. Wine's GDI+ lays a line into the box
  // in device pixels and draws nothing of it when its first character does
  // not fit there, which under a shrinking transform (hinted glyphs come out
  // wider than their share of a box measured at the layout's size) left
  // short lines out altogether. Right to left, the box's far edge is where
  // the line starts.
  const bool bBoxed = KTPIsRightToLeft();
  const Gdiplus::RectF layout(
      static_cast<Gdiplus::REAL>(pRect->left), static_cast<Gdiplus::REAL>(pRect->top),
      bBoxed ? static_cast<Gdiplus::REAL>(static_cast<double>(pRect->right) - pRect->left) : 0.0f,
      bBoxed ? static_cast<Gdiplus::REAL>(static_cast<double>(pRect->bottom) - pRect->top) : 0.0f);
  m_pFunctions->GdipDrawString(m_pGraphics, lpszText, nLength, pFont, &layout, m_pStringFormat, m_pTextBrush);
}

void CKTPMarkupGdiPlusDeviceContext::MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize) {
  if (!pSize) return;
  *pSize = Gdiplus::SizeF(0, 0);
  if (!lpszText || nLength < 0) return;
  const bool bMemo = nLength <= kLongestMeasuredText;
  std::wstring key;
  if (bMemo) {
    key.assign(lpszText, static_cast<size_t>(nLength));
    const auto found = m_measured.find(key);
    if (found != m_measured.end()) {
      *pSize = found->second;
      return;
    }
  }
  Gdiplus::GpFont* pFont = EnsureFont();
  if (!pFont) return;
  const Gdiplus::RectF layout(0, 0, 0, 0);
  Gdiplus::RectF box;
  if (m_pFunctions->GdipMeasureString(m_pGraphics, lpszText, nLength, pFont, &layout, m_pStringFormat, &box, nullptr,
                                      nullptr) != Gdiplus::Ok)
    return;
  *pSize = Gdiplus::SizeF(box.Width, box.Height);
  if (!bMemo) return;
  if (m_measured.size() >= kMaxMeasuredTexts) m_measured.clear();
  m_measured.emplace(std::move(key), *pSize);
}

SIZE CKTPMarkupGdiPlusDeviceContext::GetTextExtent(LPCWSTR lpszText, int nLength) {
  Gdiplus::SizeF size;
  MeasureString(lpszText, nLength, &size);
  return SIZE{KTPRoundDouble(size.Width), KTPRoundDouble(size.Height)};
}

void CKTPMarkupGdiPlusDeviceContext::SetTextColor(CKTPMarkupBrush* pBrush) {
  if (m_pTextBrush) m_pFunctions->GdipDeleteBrush(m_pTextBrush);
  m_pTextBrush = nullptr;
  if (pBrush) m_pTextBrush = Paint().CreateBrush(pBrush, RECT{0, 0, 1, 1}).Detach();
}

void CKTPMarkupGdiPlusDeviceContext::SetFont(CKTPMarkupFont* pFont) {
  m_measured.clear();
  if (m_pFont) m_pFunctions->GdipDeleteFont(m_pFont);
  m_pFont = nullptr;
  if (!pFont) return;
  LOGFONTW lf = {};
  if (pFont->GetFont().GetLogFont(&lf)) m_pFont = FontFromLogFont(*this, lf);
}

BOOL CKTPMarkupGdiPlusDeviceContext::GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent) {
  if (!pFont || !pAscentDescent) return FALSE;
  LOGFONTW lf = {};
  Gdiplus::GpFont* pRawFont = pFont->GetFont().GetLogFont(&lf) ? FontFromLogFont(*this, lf) : nullptr;
  if (!pRawFont) {
    // GDI+ takes TrueType fonts only; a bitmap font is measured by GDI.
    const HFONT hFont = pFont->GetSafeHandle();
    HDC hDC = hFont ? GetDC() : nullptr;
    if (!hDC) return FALSE;
    TEXTMETRICW tm = {};
    BOOL bRead = FALSE;
    {
      CKTPMarkupScopedSelection select(hDC, hFont);
      bRead = ::GetTextMetricsW(hDC, &tm);
    }
    ReleaseDC(hDC);
    if (!bRead) return FALSE;
    pAscentDescent[0] = tm.tmAscent;
    pAscentDescent[1] = tm.tmDescent;
    return TRUE;
  }
  CKTPMarkupGdiPlusPtr<Gdiplus::GpFont> pGdiPlusFont(pRawFont, m_pFunctions->GdipDeleteFont);
  Gdiplus::GpFontFamily* pRawFamily = nullptr;
  if (m_pFunctions->GdipGetFamily(pRawFont, &pRawFamily) != Gdiplus::Ok || !pRawFamily) return FALSE;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpFontFamily> pFamily(pRawFamily, m_pFunctions->GdipDeleteFontFamily);
  INT nStyle = 0;
  Gdiplus::REAL fSize = 0;
  UINT16 nAscent = 0, nDescent = 0, nEmHeight = 0;
  if (m_pFunctions->GdipGetFontStyle(pRawFont, &nStyle) != Gdiplus::Ok ||
      m_pFunctions->GdipGetFontSize(pRawFont, &fSize) != Gdiplus::Ok ||
      m_pFunctions->GdipGetCellAscent(pRawFamily, nStyle, &nAscent) != Gdiplus::Ok ||
      m_pFunctions->GdipGetCellDescent(pRawFamily, nStyle, &nDescent) != Gdiplus::Ok ||
      m_pFunctions->GdipGetEmHeight(pRawFamily, nStyle, &nEmHeight) != Gdiplus::Ok || nEmHeight == 0)
    return FALSE;
  const double dScale = static_cast<double>(fSize) / nEmHeight;
  pAscentDescent[0] = KTPMarkupTruncateToInt(nAscent * dScale);
  pAscentDescent[1] = KTPMarkupTruncateToInt(nDescent * dScale);
  return TRUE;
}
