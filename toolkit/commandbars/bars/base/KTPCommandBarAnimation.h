#pragma once
// The bar's painting through a cached picture of its whole client area, and
// the cross-fade of a part of the bar whose look changed (a control turning
// hot, pressed or checked) from the old picture to the new one in six
// frames: one at once, five on the bar's animation timer (id 707907, 50 ms).
//
// A window paint either re-renders the invalid part into the cache or, when
// nothing changed, copies the cache in one BitBlt. Cross-fades run while the
// bar's own switch or its paint manager's m_bEnableAnimation is on; the cache
// is kept while either is on or buffering is asked for. Without any of them
// the bar paints through a buffer DC and keeps no cache.
//
// Waits and timers go through KTPAnimationClock() (paint/KTPAnimationClock.h),
// which also sees every frame drawn.

#include <windows.h>

#include <memory>
#include <vector>

#include "platform/platform.h"

class CKTPCommandBar;

class CKTPCommandBarAnimation {
 public:
  static constexpr UINT_PTR kTimerId = 707907;
  static constexpr UINT kTimerPeriod = 50;
  // Frames of a cross-fade; the last one is the new picture itself.
  static constexpr int kFrames = 6;

  // One running cross-fade of a rectangle of the bar.
  struct CAnimateInfo {
    CBitmap bmpNew;  // 32-bit DIB sections of the rectangle's size
    BYTE* pNewBits = nullptr;
    CBitmap bmpOld;
    BYTE* pOldBits = nullptr;
    CRect rc;                     // client coordinates
    int nStep = 1;                // the next frame to draw
    std::vector<CRect> excluded;  // parts a later plain redraw already painted
  };

  explicit CKTPCommandBarAnimation(CKTPCommandBar* pBar) : m_pBar(pBar) {}
  virtual ~CKTPCommandBarAnimation();
  CKTPCommandBarAnimation(const CKTPCommandBarAnimation&) = delete;
  CKTPCommandBarAnimation& operator=(const CKTPCommandBarAnimation&) = delete;

  // The bar's WM_PAINT.
  virtual void OnPaint(CPaintDC& dc);
  // Redraws a rectangle of the bar (null: all of it), cross-fading it when
  // bAnimate is set and the animation is active.
  virtual void RedrawRect(LPCRECT lpRect, BOOL bAnimate);
  // The bar's WM_DESTROY: Reset.
  virtual void OnDestroy() { Reset(); }
  // The bar's WM_TIMER for kTimerId: the next frame of every running fade.
  void OnAnimate();
  // Drops the cache and every running fade.
  void Reset();

  BOOL IsAnimationEnabled() const { return m_bAnimation; }
  void SetAnimationEnabled(BOOL bEnable) { m_bAnimation = bEnable; }
  int GetOption() const { return m_nOption; }
  void SetOption(int nOption) { m_nOption = nOption; }
  // Keep the cached picture even without cross-fades.
  BOOL IsBufferEnabled() const { return m_bBuffer; }
  void SetBufferEnabled(BOOL bBuffer) { m_bBuffer = bBuffer; }

  // The bar's or its paint manager's switch is on.
  BOOL IsAnimationActive() const;
  BOOL IsBufferedPainting() const { return m_bBuffer || IsAnimationActive(); }

  BOOL HasCache() const { return m_bmpCache.GetSafeHandle() != nullptr; }
  int GetAnimationCount() const { return static_cast<int>(m_animations.size()); }
  // The running timer's id, 0 when none runs.
  UINT_PTR GetTimer() const { return m_nTimer; }

 protected:
  void RedrawRectNow(HWND hWnd, LPCRECT lpRect, BOOL bAnimate);
  void DrawFrame(CDC* pDC, CAnimateInfo* pInfo);
  void ExcludeRect(LPCRECT lpRect, BOOL bAddExclusion);
  void RemoveAnimations();
  // RemoveAnimations after putting the new picture over each fade's rectangle.
  void FinishAnimations();

  CKTPCommandBar* m_pBar;
  CBitmap m_bmpCache;
  BOOL m_bRedrawPending = FALSE;
  UINT_PTR m_nTimer = 0;
  BOOL m_bAnimation = FALSE;
  BOOL m_bBuffer = FALSE;
  int m_nOption = 0;
  std::vector<std::unique_ptr<CAnimateInfo>> m_animations;  // in start order
};
