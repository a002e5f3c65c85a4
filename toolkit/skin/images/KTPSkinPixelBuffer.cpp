/*
 * Each buffer is built in steps, bitmap, then DC, then selection, and m_hOld is set only by the
 * last, so the pixel operations return at once after a failure.
 */
#include "toolkit/skin/images/KTPSkinPixelBuffer.h"

#include <algorithm>

CKTPSkinPixelBuffer::CKTPSkinPixelBuffer(int cx, int cy) {
  if (!m_dib.Create(cx, cy)) return;
  if (!m_dc.Attach(::CreateCompatibleDC(nullptr))) return;
  m_hOld = ::SelectObject(m_dc.m_hDC, m_dib.GetSafeHandle());
}

CKTPSkinPixelBuffer::~CKTPSkinPixelBuffer() {
  // The bitmap has to leave the DC first: GDI does not delete a selected bitmap, and m_dib is
  // destroyed after this body.
  if (m_hOld) ::SelectObject(m_dc.m_hDC, m_hOld);
  if (m_dc.m_hDC) ::DeleteDC(m_dc.Detach());
}

void CKTPSkinPixelBuffer::Fill(COLORREF clr) {
  if (!IsValid()) return;
  Flush();
  // COLORREF keeps red in the low byte, the pixels blue: RGB(0x11, 0x22, 0x33) is stored as
  // 0x00112233.
  const DWORD dwFill = GetBValue(clr) | GetGValue(clr) << 8 | GetRValue(clr) << 16;
  const CSize size = m_dib.GetSize();
  std::fill(m_dib.GetBits(), m_dib.GetBits() + static_cast<size_t>(size.cx) * size.cy, dwFill);
}

void CKTPSkinPixelBuffer::TransposeInto(CKTPSkinPixelBuffer& other) {
  if (!IsValid() || !other.IsValid()) return;
  Flush();
  const CSize size = m_dib.GetSize();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) other.At(y, x) = At(x, y);
}

CKTPSkinWindowFont::CKTPSkinWindowFont(HWND hWnd, HDC hDC) : m_hDC(hDC) {
  if (auto hFont = reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0))) m_hOld = ::SelectObject(hDC, hFont);
}

CKTPSkinWindowFont::~CKTPSkinWindowFont() {
  if (m_hOld) ::SelectObject(m_hDC, m_hOld);
}
