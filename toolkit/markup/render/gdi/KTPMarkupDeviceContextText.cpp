// Text on the GDI back end: fonts, colour, measuring and one line of text,
// including the layout for a target DC whose text is measured on another DC
// (a preview drawn on the screen with a printer's metrics).

#include <vector>

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/graphics/KTPMarkupFont.h"
#include "toolkit/markup/render/gdi/KTPMarkupDeviceContext.h"
#include "toolkit/markup/render/system/KTPMarkupGdiScoped.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

// A line starts at its cell's top-left and runs right and down from there:
// one whose start lies past the clip box's right or bottom edge cannot
// show, nor one far above or left of it whose extent does not reach it
// (measured only then, so that nothing near the clip pays for it).
void CKTPMarkupDeviceContext::DrawTextLine(LPCWSTR lpszText, int nLength, const RECT* pRect) {
  if (!m_hDC || !pRect || !lpszText || nLength <= 0) return;
  const RECT rc = Placed(*pRect);
  const CKTPMarkupSystemBounds& clip = ClipBounds();
  if (!clip.IsWithinReach(rc.left, rc.top, rc.left, rc.top)) {
    SIZE szText = {};
    ::GetTextExtentPoint32W(m_hAttribDC, lpszText, nLength, &szText);
    RECT rcShown;
    // The cell's height again on every side, for overhangs and accents.
    const LONGLONG nSlack = szText.cy;
    if (!clip.CutRect(RECT{KTPMarkupSaturateToLong(rc.left - nSlack), KTPMarkupSaturateToLong(rc.top - nSlack),
                           KTPMarkupSaturateToLong(rc.left + static_cast<LONGLONG>(szText.cx) + nSlack),
                           KTPMarkupSaturateToLong(rc.top + 2 * nSlack)},
                      &rcShown))
      return;
  }
  if (m_hAttribDC == m_hDC) {
    // A mirrored DC reads its text right to left: a piece's trailing blank
    // then falls between it and the piece drawn to its left.
    const UINT nOptions = (::GetLayout(m_hDC) & LAYOUT_RTL) ? ETO_RTLREADING : 0;
    ::ExtTextOutW(m_hDC, rc.left, rc.top, nOptions, &rc, lpszText, static_cast<UINT>(nLength), nullptr);
    return;
  }
  DrawTextLineMeasuredApart(lpszText, nLength, rc);
}

// The characters are placed where the attribute DC's metrics put them: each
// advance is the attribute DC's width, with half of every character's
// difference to the target DC's width moved onto the character before it so
// that glyphs stay centred in their cells; break characters (spaces) are not
// drawn but widen the advance before them to where the attribute DC ends the
// segment.
void CKTPMarkupDeviceContext::DrawTextLineMeasuredApart(LPCWSTR lpszText, int nLength, const RECT& rc) {
  TEXTMETRICW tmAttrib = {}, tmTarget = {};
  ::GetTextMetricsW(m_hAttribDC, &tmAttrib);
  ::GetTextMetricsW(m_hDC, &tmTarget);
  const UINT nAlign = ::GetTextAlign(m_hAttribDC);
  int x = rc.left;
  POINT ptCurrent = {};
  if (nAlign & TA_UPDATECP) {
    ::GetCurrentPositionEx(m_hDC, &ptCurrent);
    x = ptCurrent.x;
  }
  const wchar_t chBreak = tmAttrib.tmBreakChar;

  std::vector<wchar_t> output;
  std::vector<int> advances;
  output.reserve(static_cast<size_t>(nLength));
  advances.reserve(static_cast<size_t>(nLength));
  int nLeading = 0;
  // Where the next output character starts, and where the current segment
  // (the text since the last break) started.
  LONGLONG nRunningX = x;
  LONGLONG nSegmentX = x;
  int nSegmentStart = 0;
  for (int i = 0; i < nLength; ++i) {
    const wchar_t ch = lpszText[i];
    if (ch == chBreak) {
      SIZE szSegment = {};
      ::GetTextExtentPoint32W(m_hAttribDC, lpszText + nSegmentStart, i - nSegmentStart + 1, &szSegment);
      const LONGLONG nSegmentEnd = nSegmentX + szSegment.cx - tmAttrib.tmOverhang;
      const int nDifference = static_cast<int>(nSegmentEnd - nRunningX);
      if (advances.empty())
        nLeading += nDifference;
      else
        advances.back() += nDifference;
      nRunningX = nSegmentEnd;
      nSegmentX = nSegmentEnd;
      nSegmentStart = i + 1;
      continue;
    }
    INT nAttribWidth = 0, nTargetWidth = 0;
    if (!::GetCharWidthW(m_hAttribDC, ch, ch, &nAttribWidth)) nAttribWidth = tmAttrib.tmAveCharWidth;
    if (!::GetCharWidthW(m_hDC, ch, ch, &nTargetWidth)) nTargetWidth = tmTarget.tmAveCharWidth;
    int nAdvance = nAttribWidth - tmAttrib.tmOverhang;
    const int nTarget = nTargetWidth - tmTarget.tmOverhang;
    nRunningX += nAdvance;
    if (!output.empty()) {
      const int nHalf = (nAdvance - nTarget) / 2;
      advances.back() += nHalf;
      nAdvance -= nHalf;
    }
    output.push_back(ch);
    advances.push_back(nAdvance);
  }

  const UINT nHorizontal = nAlign & (TA_LEFT | TA_CENTER | TA_RIGHT);
  if (nHorizontal == TA_CENTER)
    x += nLeading / 2;
  else if (nHorizontal != TA_RIGHT)
    x += nLeading;
  ::ExtTextOutW(m_hDC, x, rc.top, 0, &rc, output.data(), static_cast<UINT>(output.size()),
                advances.empty() ? nullptr : advances.data());
  if (nAlign & TA_UPDATECP)
    ::MoveToEx(m_hDC, KTPMarkupTruncateToInt(static_cast<double>(nRunningX)), ptCurrent.y, nullptr);
}

void CKTPMarkupDeviceContext::MeasureString(LPCWSTR lpszText, int nLength, Gdiplus::SizeF* pSize) {
  if (!pSize) return;
  const SIZE sz = GetTextExtent(lpszText, nLength);
  *pSize = Gdiplus::SizeF(static_cast<float>(sz.cx), static_cast<float>(sz.cy));
}

// GDI adds up the advance widths of the characters, so every piece's width
// is a difference of two prefix widths, all of which one call gives. A
// derived back end measures with its own engine and must not be handed
// GDI's widths.
BOOL CKTPMarkupDeviceContext::GetPrefixExtents(LPCWSTR lpszText, int nLength, int* pExtents, SIZE* pSize) {
  if (GetRuntimeClass() != RUNTIME_CLASS(CKTPMarkupDeviceContext)) return FALSE;
  if (!m_hAttribDC || !lpszText || nLength <= 0 || !pExtents || !pSize) return FALSE;
  // Without a fit to find, every extent is filled.
  return ::GetTextExtentExPointW(m_hAttribDC, lpszText, nLength, 0, nullptr, pExtents, pSize) != FALSE;
}

SIZE CKTPMarkupDeviceContext::GetTextExtent(LPCWSTR lpszText, int nLength) {
  SIZE sz = {};
  if (!m_hAttribDC) return sz;
  // An empty text still has the font's height.
  ::GetTextExtentPoint32W(m_hAttribDC, lpszText && nLength > 0 ? lpszText : L"", lpszText && nLength > 0 ? nLength : 0,
                          &sz);
  return sz;
}

void CKTPMarkupDeviceContext::SetTextColor(CKTPMarkupBrush* pBrush) {
  if (m_hDC) ::SetTextColor(m_hDC, pBrush ? pBrush->GetColor() : 0);
}

// The DC's own fonts are remembered at the first SetFont and put back by
// SetFont(NULL). With a separate attribute DC each DC gets its own font
// back (rather than the attribute DC's in both).
void CKTPMarkupDeviceContext::SetFont(CKTPMarkupFont* pFont) {
  if (!m_hDC) return;
  HDC hMeasure = m_hAttribDC ? m_hAttribDC : m_hDC;
  if (!pFont) {
    if (!m_hSavedFont) return;
    if (m_hDC != hMeasure && m_hSavedTargetFont) ::SelectObject(m_hDC, m_hSavedTargetFont);
    ::SelectObject(hMeasure, m_hSavedFont);
    m_hSavedFont = nullptr;
    m_hSavedTargetFont = nullptr;
    return;
  }
  HFONT hFont = pFont->GetSafeHandle();
  if (!hFont) return;
  HGDIOBJ hReplacedTarget = nullptr;
  if (m_hDC != hMeasure) hReplacedTarget = ::SelectObject(m_hDC, hFont);
  HGDIOBJ hReplaced = ::SelectObject(hMeasure, hFont);
  if (!m_hSavedFont && hReplaced && hReplaced != HGDI_ERROR) {
    m_hSavedFont = static_cast<HFONT>(hReplaced);
    m_hSavedTargetFont = hReplacedTarget != HGDI_ERROR ? static_cast<HFONT>(hReplacedTarget) : nullptr;
  }
}

BOOL CKTPMarkupDeviceContext::GetFontMetrics(CKTPMarkupFont* pFont, int* pAscentDescent) {
  if (!pFont || !pAscentDescent || !m_hDC) return FALSE;
  HFONT hFont = pFont->GetSafeHandle();
  if (!hFont) return FALSE;
  TEXTMETRICW tm = {};
  BOOL bRead = FALSE;
  {
    CKTPMarkupScopedSelection selection(m_hDC, hFont);
    bRead = ::GetTextMetricsW(m_hDC, &tm);
  }
  if (!bRead) return FALSE;
  pAscentDescent[0] = tm.tmAscent;
  pAscentDescent[1] = tm.tmDescent;
  return TRUE;
}
