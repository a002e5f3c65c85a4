/*
 * Builds the bitmap and its DC on first use or a size change, and otherwise returns the same pair
 * with the old pixels still in it, so the caller must paint the whole area.
 */
#include "toolkit/tabs/buttons/KTPButtonPaintBuffer.h"

CDC* CKTPButtonPaintBuffer::Prepare(HDC hDest, CSize sz) {
  if (sz.cx <= 0 || sz.cy <= 0) return nullptr;
  if (!m_hDC || sz.cx != m_size.cx || sz.cy != m_size.cy) {
    Release();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), sz.cx, -sz.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    m_hBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!m_hBitmap) return nullptr;
    m_hDC = ::CreateCompatibleDC(nullptr);
    if (!m_hDC) {
      Release();
      return nullptr;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    m_dc.Attach(m_hDC);
    m_size = sz;
  }
  // A right-to-left target mirrors what is drawn; the buffer must mirror the same way.
  ::SetLayout(m_hDC, hDest ? ::GetLayout(hDest) : 0);
  return &m_dc;
}

void CKTPButtonPaintBuffer::Release() {
  // Detaching first leaves the handle for DeleteDC alone, and the old bitmap goes back because a
  // selected one cannot be deleted.
  if (m_dc.m_hDC) m_dc.Detach();
  if (m_hDC) {
    if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
    ::DeleteDC(m_hDC);
  }
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_size = CSize(0, 0);
}
