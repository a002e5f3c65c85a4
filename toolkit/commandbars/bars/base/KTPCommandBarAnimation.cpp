#include "toolkit/commandbars/bars/base/KTPCommandBarAnimation.h"

#include <cstring>

#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/paint/KTPAnimationClock.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPixelPasses.h"
#include "toolkit/common/drawing/KTPDrawContext.h"
#include "toolkit/common/images/KTPImageManager.h"

namespace {

// Every memory DC here takes the layout of the window it stands for, so a
// right-to-left bar's pictures are drawn and copied mirrored throughout: a
// copy between two mirrored DCs keeps the picture, and the window shows the
// text reading as drawn.

// Copies rc of pFrom to (0, 0) of a bitmap, or the bitmap back to rc of pTo.
void CopyRectInto(CDC& dcWork, CBitmap& to, CDC* pFrom, const CRect& rc) {
  CBitmap* pOld = dcWork.SelectObject(&to);
  KTPMatchLayout(dcWork.m_hDC, pFrom->m_hDC);
  dcWork.BitBlt(0, 0, rc.Width(), rc.Height(), pFrom, rc.left, rc.top, SRCCOPY);
  dcWork.SelectObject(pOld);
}

// Copies a bitmap to rc of pTo: from its (0, 0), or from rc itself for a
// bitmap of the whole client area.
void CopyRectOut(CDC& dcWork, CBitmap& from, CDC* pTo, const CRect& rc, BOOL bSameCoordinates = FALSE) {
  CBitmap* pOld = dcWork.SelectObject(&from);
  KTPMatchLayout(dcWork.m_hDC, pTo->m_hDC);
  pTo->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcWork, bSameCoordinates ? rc.left : 0,
              bSameCoordinates ? rc.top : 0, SRCCOPY);
  dcWork.SelectObject(pOld);
}

}  // namespace

CKTPCommandBarAnimation::~CKTPCommandBarAnimation() { RemoveAnimations(); }

BOOL CKTPCommandBarAnimation::IsAnimationActive() const {
  if (m_bAnimation) return TRUE;
  CKTPPaintManager* pPaintManager = m_pBar ? m_pBar->GetPaintManager() : nullptr;
  return pPaintManager && pPaintManager->m_bEnableAnimation;
}

void CKTPCommandBarAnimation::RedrawRect(LPCRECT lpRect, BOOL bAnimate) {
  HWND hWnd = m_pBar->GetSafeHwnd();
  if (!hWnd) return;
  // Called from hooks and timers as well as window procedures: a fade that
  // cannot be recorded becomes a full repaint instead of an exception.
  try {
    RedrawRectNow(hWnd, lpRect, bAnimate);
  } catch (...) {
    Reset();
    m_bRedrawPending = TRUE;
    ::InvalidateRect(hWnd, nullptr, FALSE);
  }
}

void CKTPCommandBarAnimation::RedrawRectNow(HWND hWnd, LPCRECT lpRect, BOOL bAnimate) {
  if (!lpRect) {
    m_bmpCache.DeleteObject();
    m_bRedrawPending = TRUE;
    ::InvalidateRect(hWnd, nullptr, FALSE);
    return;
  }
  if (!HasCache() || !IsAnimationActive()) {
    m_bRedrawPending = TRUE;
    ::InvalidateRect(hWnd, lpRect, FALSE);
    return;
  }

  CRect rcClient;
  m_pBar->GetClientRect(&rcClient);
  CRect rc;
  if (!rc.IntersectRect(lpRect, &rcClient)) return;

  // The new picture, rendered at once for the rectangle only.
  CClientDC dcClient(m_pBar);
  CBitmap bmpNew;
  CDC dcNew;
  CDC dcCache;
  if (!dcNew.CreateCompatibleDC(&dcClient) || !dcCache.CreateCompatibleDC(&dcClient) ||
      !bmpNew.CreateCompatibleBitmap(&dcClient, rcClient.Width(), rcClient.Height())) {
    m_bRedrawPending = TRUE;
    ::InvalidateRect(hWnd, &rc, FALSE);
    return;
  }
  CBitmap* pOldNew = dcNew.SelectObject(&bmpNew);
  KTPMatchLayout(dcNew.m_hDC, dcClient.m_hDC);
  dcNew.IntersectClipRect(&rc);
  m_pBar->DrawCommandBar(&dcNew, rc);
  dcNew.SelectClipRgn(nullptr);
  CBitmap* pOldCache = dcCache.SelectObject(&m_bmpCache);
  KTPMatchLayout(dcCache.m_hDC, dcClient.m_hDC);

  std::unique_ptr<CAnimateInfo> pInfo;
  if (bAnimate) {
    pInfo = std::make_unique<CAnimateInfo>();
    pInfo->rc = rc;
    if (!KTPCreatePixelBitmap(pInfo->bmpNew, pInfo->pNewBits, rc.Width(), rc.Height()) ||
        !KTPCreatePixelBitmap(pInfo->bmpOld, pInfo->pOldBits, rc.Width(), rc.Height()))
      pInfo.reset();
  }

  if (!pInfo) {
    // A plain redraw, or a fade that could not get its pictures: the new
    // picture goes straight to the cache and the window.
    if (!bAnimate) ExcludeRect(&rc, TRUE);
    dcCache.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcNew, rc.left, rc.top, SRCCOPY);
    dcClient.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcNew, rc.left, rc.top, SRCCOPY);
  } else {
    CDC dcWork;
    BOOL bSame = TRUE;
    if (dcWork.CreateCompatibleDC(&dcClient)) {
      CopyRectInto(dcWork, pInfo->bmpNew, &dcNew, rc);
      CopyRectInto(dcWork, pInfo->bmpOld, &dcCache, rc);
      ::GdiFlush();
      bSame = std::memcmp(pInfo->pNewBits, pInfo->pOldBits, static_cast<size_t>(rc.Width()) * rc.Height() * 4) == 0;
    }
    dcCache.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcNew, rc.left, rc.top, SRCCOPY);
    if (bSame) {
      // Nothing to fade (or no way to): the window gets the new picture as it is.
      dcClient.BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), &dcNew, rc.left, rc.top, SRCCOPY);
    } else {
      ExcludeRect(&rc, FALSE);
      CAnimateInfo* pStarted = pInfo.get();
      m_animations.push_back(std::move(pInfo));
      if (m_nTimer == 0) m_nTimer = KTPAnimationClock()->SetTimer(hWnd, kTimerId, kTimerPeriod);
      dcCache.SelectObject(pOldCache);
      pOldCache = nullptr;
      DrawFrame(&dcClient, pStarted);
    }
  }
  if (pOldCache) dcCache.SelectObject(pOldCache);
  dcNew.SelectObject(pOldNew);
}

void CKTPCommandBarAnimation::DrawFrame(CDC* pDC, CAnimateInfo* pInfo) {
  const CRect& rc = pInfo->rc;
  CDC dcWork;
  if (dcWork.CreateCompatibleDC(pDC)) {
    if (pInfo->nStep >= kFrames) {
      if (HasCache()) CopyRectOut(dcWork, m_bmpCache, pDC, rc, TRUE);
    } else {
      const BYTE nAlpha = static_cast<BYTE>(pInfo->nStep * 255 / kFrames);
      CBitmap bmpFrame;
      BYTE* pFrameBits = nullptr;
      if (KTPCreatePixelBitmap(bmpFrame, pFrameBits, rc.Width(), rc.Height())) {
        KTPBlendPixelsWithAlpha(pFrameBits, pInfo->pOldBits, pInfo->pNewBits, rc.Width() * rc.Height(), nAlpha);
        CopyRectOut(dcWork, bmpFrame, pDC, rc);
      }
    }
    KTPAnimationClock()->OnFrame(pDC, rc, pInfo->nStep);
  }
  ++pInfo->nStep;
}

void CKTPCommandBarAnimation::OnAnimate() {
  if (m_pBar->GetSafeHwnd() && !m_animations.empty()) {
    CClientDC dc(m_pBar);
    for (size_t i = 0; i < m_animations.size();) {
      CAnimateInfo* pInfo = m_animations[i].get();
      for (const CRect& rcExcluded : pInfo->excluded) dc.ExcludeClipRect(&rcExcluded);
      DrawFrame(&dc, pInfo);
      dc.SelectClipRgn(nullptr);
      if (pInfo->nStep > kFrames)
        m_animations.erase(m_animations.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
  }
  if (m_animations.empty() && m_nTimer != 0) {
    KTPAnimationClock()->KillTimer(m_pBar->GetSafeHwnd(), m_nTimer);
    m_nTimer = 0;
  }
}

void CKTPCommandBarAnimation::ExcludeRect(LPCRECT lpRect, BOOL bAddExclusion) {
  for (size_t i = 0; i < m_animations.size();) {
    CAnimateInfo* pInfo = m_animations[i].get();
    CRect rcCommon;
    if (rcCommon.IntersectRect(&pInfo->rc, lpRect)) {
      if (rcCommon == pInfo->rc) {
        m_animations.erase(m_animations.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (bAddExclusion) pInfo->excluded.push_back(CRect(lpRect));
    }
    ++i;
  }
  // The timer runs only while a fade does.
  if (m_animations.empty()) RemoveAnimations();
}

void CKTPCommandBarAnimation::RemoveAnimations() {
  m_animations.clear();
  if (m_nTimer != 0) {
    if (HWND hWnd = m_pBar ? m_pBar->GetSafeHwnd() : nullptr) KTPAnimationClock()->KillTimer(hWnd, m_nTimer);
    m_nTimer = 0;
  }
}

void CKTPCommandBarAnimation::FinishAnimations() {
  // The window outside the paint's own rectangle still shows a half-blended
  // frame of each fade: the new picture replaces it now, from the cache when
  // there is one, else through another paint.
  HWND hWnd = m_pBar->GetSafeHwnd();
  if (hWnd && !m_animations.empty()) {
    CClientDC dcClient(m_pBar);
    CDC dcWork;
    const BOOL bCopy = HasCache() && dcWork.CreateCompatibleDC(&dcClient);
    for (const std::unique_ptr<CAnimateInfo>& pInfo : m_animations) {
      if (bCopy)
        CopyRectOut(dcWork, m_bmpCache, &dcClient, pInfo->rc, TRUE);
      else
        ::InvalidateRect(hWnd, &pInfo->rc, FALSE);
    }
  }
  RemoveAnimations();
}

void CKTPCommandBarAnimation::Reset() {
  m_bmpCache.DeleteObject();
  RemoveAnimations();
}

void CKTPCommandBarAnimation::OnPaint(CPaintDC& dc) {
  CRect rcClient;
  m_pBar->GetClientRect(&rcClient);
  CRect rcPaint(dc.m_ps.rcPaint);
  if (rcPaint.IsRectEmpty()) rcPaint = rcClient;

  if (HasCache()) {
    BITMAP bm{};
    if (!m_bmpCache.GetBitmap(&bm) || bm.bmWidth != rcClient.Width() || bm.bmHeight != rcClient.Height())
      m_bmpCache.DeleteObject();
  }
  m_bRedrawPending = m_bRedrawPending || !HasCache();

  if (!IsBufferedPainting() || rcClient.IsRectEmpty()) {
    m_bmpCache.DeleteObject();
    if (!rcClient.IsRectEmpty()) {
      // Drawn off screen first: the frame, the separators and the controls
      // overlap, and the screen should only ever see the finished picture.
      CKTPBufferDC dcBuffer(dc);
      m_pBar->DrawCommandBar(&dcBuffer, rcPaint);
    }
    FinishAnimations();
  } else if (m_bRedrawPending) {
    CDC dcCache;
    BOOL bReady = dcCache.CreateCompatibleDC(&dc);
    if (bReady && !HasCache()) {
      bReady = m_bmpCache.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
      rcPaint = rcClient;
    }
    if (bReady) {
      CBitmap* pOld = dcCache.SelectObject(&m_bmpCache);
      KTPMatchLayout(dcCache.m_hDC, dc.m_hDC);
      dcCache.IntersectClipRect(&rcPaint);
      m_pBar->DrawCommandBar(&dcCache, rcPaint);
      dcCache.SelectClipRgn(nullptr);
      dc.BitBlt(rcPaint.left, rcPaint.top, rcPaint.Width(), rcPaint.Height(), &dcCache, rcPaint.left, rcPaint.top,
                SRCCOPY);
      dcCache.SelectObject(pOld);
    } else {
      m_bmpCache.DeleteObject();
      m_pBar->DrawCommandBar(&dc, rcPaint);
    }
    FinishAnimations();
  } else {
    CDC dcCache;
    if (dcCache.CreateCompatibleDC(&dc)) CopyRectOut(dcCache, m_bmpCache, &dc, rcClient);
  }
  m_bRedrawPending = FALSE;
}
