/*
 * Paints a horizontal gradient by copying bands from a memory bitmap that holds 32 equal rows of
 * it. Fill asks Prepare for rows that match the dock's width, colours and factor; Prepare redraws
 * them only when one of these differs. If the rows cannot be made, Fill draws the gradient
 * directly under a temporary clip.
 */
#include "toolkit/themes/office2003/KTPDockGradientCache.h"

#include <algorithm>

#include "toolkit/common/drawing/KTPDrawHelpers.h"

CKTPDockGradientCache::~CKTPDockGradientCache() { Reset(); }

// GDI does not delete a bitmap that is still selected into a DC, so the old one is selected back
// first. The DC itself is kept for the next Prepare.
void CKTPDockGradientCache::Reset() {
  if (m_hBitmap) {
    ::SelectObject(m_dc.GetSafeHdc(), m_hOldBitmap);
    ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
  }
  m_cx = 0;
}

BOOL CKTPDockGradientCache::Prepare(int cx, const CKTPPaintManagerColorGradient& grc) {
  const COLORREF clrLight = grc.clrLight.GetColor(), clrDark = grc.clrDark.GetColor();
  if (m_hBitmap && m_cx == cx && m_clrLight == clrLight && m_clrDark == clrDark &&
      m_fFactor == grc.fGradientFactor)
    return TRUE;
  Reset();
  if (!m_dc.GetSafeHdc() && !m_dc.CreateCompatibleDC(nullptr)) return FALSE;
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = cx;
  // A negative height makes the bitmap top-down.
  bmi.bmiHeader.biHeight = -kRows;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  m_hBitmap = ::CreateDIBSection(m_dc.GetSafeHdc(), &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!m_hBitmap) return FALSE;
  m_hOldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
  const CRect rc(0, 0, cx, kRows);
  CKTPDrawHelpers::GradientFill(&m_dc, rc, grc, TRUE);
  ::GdiFlush();
  // The key is stored only after success; a failed attempt leaves no bitmap, so the next call
  // tries again.
  m_cx = cx;
  m_clrLight = clrLight;
  m_clrDark = clrDark;
  m_fFactor = grc.fGradientFactor;
  return TRUE;
}

void CKTPDockGradientCache::Fill(CDC* pDC, const CRect& rcDock, const CRect& rcClip,
                                 const CKTPPaintManagerColorGradient& grc) {
  if (!pDC || !pDC->GetSafeHdc() || rcDock.IsRectEmpty()) return;
  CRect rcPaint;
  if (!rcPaint.IntersectRect(rcDock, rcClip)) return;
  // A display of few colours gets the plain colour the gradient falls back
  // to there; a failed bitmap, the gradient itself.
  if (CKTPDrawHelpers::IsLowResolution(pDC->GetSafeHdc()) || !Prepare(rcDock.Width(), grc)) {
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(&rcClip);
    CKTPDrawHelpers::GradientFill(pDC, rcDock, grc, TRUE);
    pDC->RestoreDC(nSaved);
    return;
  }
  for (int y = rcPaint.top; y < rcPaint.bottom; y += kRows) {
    const int cy = std::min(kRows, static_cast<int>(rcPaint.bottom) - y);
    // The source column is offset by the dock's left edge so that clipped pieces line up. An area
    // 70 rows high takes copies of 32, 32 and 6.
    pDC->BitBlt(rcPaint.left, y, rcPaint.Width(), cy, &m_dc, rcPaint.left - rcDock.left, 0, SRCCOPY);
  }
}
