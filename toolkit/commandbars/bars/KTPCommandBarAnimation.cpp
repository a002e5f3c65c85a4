#include "toolkit/commandbars/bars/KTPCommandBarAnimation.h"

#include "toolkit/commandbars/bars/KTPCommandBar.h"

void CKTPCommandBarAnimation::OnPaint(CPaintDC& dc) {
  CRect rcClient;
  m_pBar->GetClientRect(&rcClient);
  CRect rcPaint(dc.m_ps.rcPaint);
  if (rcPaint.IsRectEmpty()) rcPaint = rcClient;

  // Drawn off screen first: the frame, the separators and the controls
  // overlap, and the screen should only ever see the finished picture.
  CDC dcMemory;
  CBitmap bitmap;
  if (rcClient.IsRectEmpty() || !dcMemory.CreateCompatibleDC(&dc) ||
      !bitmap.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height())) {
    m_pBar->DrawCommandBar(&dc, rcPaint);
    return;
  }
  CBitmap* pOldBitmap = dcMemory.SelectObject(&bitmap);
  ::IntersectClipRect(dcMemory.GetSafeHdc(), rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
  m_pBar->DrawCommandBar(&dcMemory, rcPaint);
  dc.BitBlt(rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), &dcMemory, rcPaint.left, rcPaint.top,
            SRCCOPY);
  dcMemory.SelectObject(pOldBitmap);
}

void CKTPCommandBarAnimation::RedrawRect(LPCRECT lpRect, BOOL) {
  if (HWND hWnd = m_pBar->GetSafeHwnd()) ::InvalidateRect(hWnd, lpRect, FALSE);
}
