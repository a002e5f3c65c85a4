// Popup animation (slide, unroll, fade), the menu expansion, and the
// per-pixel passes they and the bars' cross-fades use.
#include <algorithm>
#include <vector>

#include "platform/parallel/ParallelFor.h"
#include "toolkit/commandbars/bars/base/KTPCommandBar.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/paint/KTPAnimationClock.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/paint/KTPPixelPasses.h"
#include "toolkit/common/images/KTPImageManager.h"

namespace {

constexpr int kSlide = 2;
constexpr int kUnroll = 3;
constexpr int kFade = 4;

// --- The per-pixel passes. Pixels are 32-bit words (0xAARRGGBB): blue and
// red mix together in one word and green (or green and alpha) in another,
// each channel in its own 16-bit lane. (255 - a) * x + a * y never exceeds
// 255 * 255, so no lane carries into the next and the result is exactly the
// per-byte mix.

inline DWORD MixColour(DWORD p1, DWORD p2, DWORD a1, DWORD a2) {
  const DWORD rb = (((p1 & 0x00FF00FF) * a1 + (p2 & 0x00FF00FF) * a2) >> 8) & 0x00FF00FF;
  const DWORD g = (((p1 & 0x0000FF00) * a1 + (p2 & 0x0000FF00) * a2) >> 8) & 0x0000FF00;
  return rb | g;
}

inline DWORD MixAlphaGreen(DWORD p1, DWORD p2, DWORD a1, DWORD a2) {
  return ((((p1 >> 8) & 0x00FF00FF) * a1 + ((p2 >> 8) & 0x00FF00FF) * a2)) & 0xFF00FF00;
}

struct BlendJob {
  DWORD* pDest;
  const DWORD* pSrc1;
  const DWORD* pSrc2;
  DWORD a1;  // weight of the first source, 255 - alpha
  DWORD a2;  // weight of the second source, alpha
};

void BlendColourRange(void* pContext, INT_PTR begin, INT_PTR end) {
  const BlendJob& job = *static_cast<const BlendJob*>(pContext);
  for (INT_PTR i = begin; i < end; ++i)
    job.pDest[i] = (job.pDest[i] & 0xFF000000) | MixColour(job.pSrc1[i], job.pSrc2[i], job.a1, job.a2);
}

void BlendAllRange(void* pContext, INT_PTR begin, INT_PTR end) {
  const BlendJob& job = *static_cast<const BlendJob*>(pContext);
  for (INT_PTR i = begin; i < end; ++i) {
    const DWORD p1 = job.pSrc1[i];
    const DWORD p2 = job.pSrc2[i];
    job.pDest[i] = MixColour(p1, p2, job.a1, job.a2) | MixAlphaGreen(p1, p2, job.a1, job.a2);
  }
}

void OpaqueRange(void* pContext, INT_PTR begin, INT_PTR end) {
  DWORD* pBits = static_cast<DWORD*>(pContext);
  for (INT_PTR i = begin; i < end; ++i) pBits[i] |= 0xFF000000;
}

// Runs body over nPixels: directly below nSerialBelow (and for a single
// pixel), else through the parallel loop, one piece per thread (every pixel
// costs the same, so more pieces would only mean more hand-overs) but none
// smaller than KTP_PIXELPASS_PIECE (finer when the caller asks for the loop
// at any size).
void RunPass(platform::ParallelRangeBody body, void* pContext, int nPixels, int nSerialBelow) {
  if (nPixels <= 1 || nPixels < nSerialBelow) {
    body(pContext, 0, nPixels);
    return;
  }
  const int nThreads = std::max(platform::ParallelConcurrency(), 1);
  const INT_PTR nPiece =
      std::max({1, std::min(KTP_PIXELPASS_PIECE, nSerialBelow), (nPixels + nThreads - 1) / nThreads});
  platform::ParallelForRanges(0, nPixels, nPiece, body, pContext);
}

void RunBlend(platform::ParallelRangeBody body, BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels,
              BYTE nAlpha, int nSerialBelow) {
  if (!pDest || !pSrc1 || !pSrc2 || nPixels <= 0) return;
  BlendJob job{reinterpret_cast<DWORD*>(pDest), reinterpret_cast<const DWORD*>(pSrc1),
               reinterpret_cast<const DWORD*>(pSrc2), 255u - nAlpha, nAlpha};
  RunPass(body, &job, nPixels, nSerialBelow);
}

// --- The animations' pacing.

int StepDelay(int nDuration, int nSteps) { return std::max(nDuration / nSteps, 0); }

void Pause(CKTPAnimationClock* pClock, int nDelay) {
  if (nDelay > 0) pClock->Sleep(static_cast<DWORD>(nDelay));
}

// A 32-bit DIB section owned by a CBitmap, with its bits.
struct DibSection {
  CBitmap bitmap;
  BYTE* pBits = nullptr;
  BOOL Create(int cx, int cy) { return KTPCreatePixelBitmap(bitmap, pBits, cx, cy); }
};

// Copies (0, 0, cx, cy) of pFrom into pTo through a DC it selects pTo into.
void CopyInto(CDC& dcWork, DibSection& to, CDC* pFrom, int cx, int cy) {
  CBitmap* pOld = dcWork.SelectObject(&to.bitmap);
  dcWork.BitBlt(0, 0, cx, cy, pFrom, 0, 0, SRCCOPY);
  dcWork.SelectObject(pOld);
}

}  // namespace

void KTPBlendPixels(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha, int nSerialBelow) {
  RunBlend(&BlendColourRange, pDest, pSrc1, pSrc2, nPixels, nAlpha, nSerialBelow);
}

void KTPBlendPixelsWithAlpha(BYTE* pDest, const BYTE* pSrc1, const BYTE* pSrc2, int nPixels, BYTE nAlpha,
                             int nSerialBelow) {
  RunBlend(&BlendAllRange, pDest, pSrc1, pSrc2, nPixels, nAlpha, nSerialBelow);
}

BOOL KTPCreatePixelBitmap(CBitmap& bitmap, BYTE*& pBits, int cx, int cy) {
  LPBYTE pNew = nullptr;
  HBITMAP hBitmap = CKTPImageManager::Create32BPPDIBSection(nullptr, cx, cy, &pNew);
  if (!hBitmap) return FALSE;
  bitmap.Attach(hBitmap);
  pBits = pNew;
  return pBits != nullptr;
}

void KTPMakePixelsOpaque(BYTE* pBits, int nPixels, int nSerialBelow) {
  if (!pBits || nPixels <= 0) return;
  RunPass(&OpaqueRange, pBits, nPixels, nSerialBelow);
}

void CKTPPaintManager::AlphaBlendU(BYTE* pDest, BYTE* pSrc1, int cx, int cy, BYTE* pSrc2, BYTE nAlpha) {
  if (cx <= 0 || cy <= 0) return;
  KTPBlendPixels(pDest, pSrc1, pSrc2, cx * cy, nAlpha);
}

int CKTPPaintManager::Animate(CDC* pDest, CDC* pSrc, CRect rc, int nAnimation) {
  if (nAnimation != kSlide && nAnimation != kUnroll && nAnimation != kFade) return 1;
  if (!pDest || !pSrc) return 0;
  const int cx = rc.Width();
  const int cy = rc.Height();
  if (cx <= 0 || cy <= 0) return 0;
  CKTPAnimationClock* pClock = KTPAnimationClock();
  const int nSteps = m_nAnimationSteps;

  // Without a step there is nothing to pace (and nothing to divide by): the
  // finished picture appears at once.
  if (nSteps < 1) {
    pDest->BitBlt(0, 0, cx, cy, pSrc, 0, 0, SRCCOPY);
    pClock->OnFrame(pDest, CRect(0, 0, cx, cy), 1);
    return 0;
  }
  const int nDelay = StepDelay(m_nAnimationTime, nSteps);

  if (nAnimation == kSlide) {
    // The bottom-right part of the popup appears at its top-left and grows.
    for (int i = 1; i <= nSteps; ++i) {
      const int w = cx * i / nSteps;
      const int h = cy * i / nSteps;
      pDest->BitBlt(0, 0, w, h, pSrc, rc.right - w, rc.bottom - h, SRCCOPY);
      pClock->OnFrame(pDest, CRect(0, 0, w, h), i);
      Pause(pClock, nDelay);
    }
    return 0;
  }

  if (nAnimation == kUnroll) {
    for (int i = 1; i <= nSteps; ++i) {
      const int h = cy * i / nSteps;
      pDest->BitBlt(0, 0, cx, h, pSrc, 0, cy - h, SRCCOPY);
      pClock->OnFrame(pDest, CRect(0, 0, cx, h), i);
      Pause(pClock, nDelay);
    }
    return 0;
  }

  // The fade: mix the picture under the popup with the popup's own, more of
  // the popup each step. The last step is the caller's own paint.
  if (nSteps < 2) return 0;
  DibSection popup;
  DibSection under;
  DibSection mixed;
  CDC dcWork;
  if (!popup.Create(cx, cy) || !under.Create(cx, cy) || !mixed.Create(cx, cy) || !dcWork.CreateCompatibleDC(nullptr))
    return 0;
  CopyInto(dcWork, popup, pSrc, cx, cy);
  CopyInto(dcWork, under, pDest, cx, cy);
  CBitmap* pOld = dcWork.SelectObject(&mixed.bitmap);
  ::GdiFlush();
  for (int k = 1; k < nSteps; ++k) {
    const BYTE nAlpha = static_cast<BYTE>(255 * k / nSteps);
    const DWORD dwStart = pClock->GetTickCount();
    AlphaBlendU(mixed.pBits, under.pBits, cx, cy, popup.pBits, nAlpha);
    pDest->BitBlt(rc.left, rc.top, cx, cy, &dcWork, 0, 0, SRCCOPY);
    pClock->OnFrame(pDest, CRect(rc.left, rc.top, rc.left + cx, rc.top + cy), k);
    const DWORD dwSpent = pClock->GetTickCount() - dwStart;
    if (nDelay > 0 && dwSpent < static_cast<DWORD>(nDelay)) pClock->Sleep(static_cast<DWORD>(nDelay) - dwSpent);
  }
  dcWork.SelectObject(pOld);
  return 0;
}

void CKTPPaintManager::AnimateMenuExpand(CKTPCommandBar* pBar, CDC* pDest, CDC* pSrc, BOOL bExpandDown) {
  if (!pBar || !pDest || !pSrc) return;
  CRect rcClient;
  pBar->GetClientRect(&rcClient);
  const int W = rcClient.Width();
  const int H = rcClient.Height();
  if (W <= 0 || H <= 0) return;
  CKTPAnimationClock* pClock = KTPAnimationClock();
  const int nSteps = m_nAnimationSteps;
  if (nSteps < 1) {
    pDest->BitBlt(0, 0, W, H, pSrc, 0, 0, SRCCOPY);
    pClock->OnFrame(pDest, CRect(0, 0, W, H), 1);
    return;
  }
  const int nDelay = StepDelay(m_nAnimationTime, nSteps);

  // The groups: a new one starts at every visible control whose
  // shown-only-when-expanded mark differs from the visible control before.
  struct GroupStart {
    int nTop;
    int nBottom;
    BOOL bExpandedOnly;  // the group that starts here
  };
  std::vector<GroupStart> starts;
  BOOL bRunning = FALSE;
  for (int i = 0; i < pBar->GetControlCount(); ++i) {
    CKTPControl* pControl = pBar->GetControl(i);
    if (!pControl || !pControl->IsVisible()) continue;
    const BOOL bExpandedOnly = pControl->IsRarelyUsed() ? TRUE : FALSE;
    if (bExpandedOnly != bRunning) starts.push_back({pControl->GetRect().top, 0, bExpandedOnly});
    bRunning = bExpandedOnly;
  }
  const BOOL bLastExpandedOnly = bRunning;
  // Walking upwards, groups start at the last control of each run: its bottom.
  std::vector<GroupStart> startsUp;
  bRunning = FALSE;
  for (int i = pBar->GetControlCount() - 1; i >= 0; --i) {
    CKTPControl* pControl = pBar->GetControl(i);
    if (!pControl || !pControl->IsVisible()) continue;
    const BOOL bExpandedOnly = pControl->IsRarelyUsed() ? TRUE : FALSE;
    if (bExpandedOnly != bRunning) startsUp.push_back({0, pControl->GetRect().bottom, bExpandedOnly});
    bRunning = bExpandedOnly;
  }
  const BOOL bFirstExpandedOnly = bRunning;

  const int nOldMode = pDest->SetStretchBltMode(COLORONCOLOR);
  for (int i = 1; i <= nSteps; ++i) {
    const double f = static_cast<double>(i) / nSteps;
    auto band = [&](int ySrcFrom, int ySrcTo, BOOL bExpandedOnly, int yDest) {
      const int nSrcHeight = ySrcTo - ySrcFrom;
      const int nHeight = static_cast<int>(nSrcHeight * (bExpandedOnly ? f : 1.0));
      if (nHeight > 0 && nSrcHeight > 0)
        pDest->StretchBlt(0, yDest, W, nHeight, pSrc, 0, ySrcFrom, W, nSrcHeight, SRCCOPY);
      return nHeight;
    };
    if (bExpandDown) {
      int ySrc = 0;
      int yDest = 0;
      BOOL bPrevious = FALSE;
      for (const GroupStart& start : starts) {
        const int t = std::clamp(start.nTop, ySrc, H);
        yDest += band(ySrc, t, bPrevious, yDest);
        ySrc = t;
        bPrevious = start.bExpandedOnly;
      }
      band(ySrc, H, bLastExpandedOnly, yDest);
    } else {
      int ySrc = H;
      int yDest = H;
      BOOL bPrevious = FALSE;
      for (const GroupStart& start : startsUp) {
        const int b = std::clamp(start.nBottom, 0, ySrc);
        const int nHeight = static_cast<int>((ySrc - b) * (bPrevious ? f : 1.0));
        yDest -= band(b, ySrc, bPrevious, yDest - nHeight);
        ySrc = b;
        bPrevious = start.bExpandedOnly;
      }
      const int nHeight = static_cast<int>(ySrc * (bFirstExpandedOnly ? f : 1.0));
      band(0, ySrc, bFirstExpandedOnly, yDest - nHeight);
    }
    pClock->OnFrame(pDest, CRect(0, 0, W, H), i);
    Pause(pClock, nDelay);
  }
  pDest->SetStretchBltMode(nOldMode);
}

void CKTPPaintManager::FillCompositeAlpha(CDC* pDC, CRect rc) {
  if (!pDC || !pDC->GetSafeHdc()) return;
  const int w = rc.Width();
  const int h = rc.Height();
  if (w <= 0 || h <= 0) return;
  DibSection work;
  CDC dcWork;
  if (!work.Create(w, h) || !dcWork.CreateCompatibleDC(pDC)) return;
  CBitmap* pOld = dcWork.SelectObject(&work.bitmap);
  dcWork.BitBlt(0, 0, w, h, pDC, rc.left, rc.top, SRCCOPY);
  ::GdiFlush();
  KTPMakePixelsOpaque(work.pBits, w * h);
  pDC->BitBlt(rc.left, rc.top, w, h, &dcWork, 0, 0, SRCCOPY);
  dcWork.SelectObject(pOld);
}
