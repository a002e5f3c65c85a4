#pragma once
// The bar's painting through a cached picture, with cross-fades of controls
// whose look changed. Until the animation lands it paints straight through:
// Paint draws the bar into a memory picture and copies it, RedrawRect
// invalidates, the cache calls do nothing.

#include <windows.h>

#include "platform/platform.h"

class CKTPCommandBar;

class CKTPCommandBarAnimation {
 public:
  explicit CKTPCommandBarAnimation(CKTPCommandBar* pBar) : m_pBar(pBar) {}
  virtual ~CKTPCommandBarAnimation() = default;
  CKTPCommandBarAnimation(const CKTPCommandBarAnimation&) = delete;
  CKTPCommandBarAnimation& operator=(const CKTPCommandBarAnimation&) = delete;

  // Paints the bar (WM_PAINT) through DrawCommandBar.
  virtual void OnPaint(CPaintDC& dc);
  // Redraws a rectangle of the bar (null: all), cross-fading when asked and enabled.
  virtual void RedrawRect(LPCRECT lpRect, BOOL bAnimate);
  virtual void OnDestroy() {}

  BOOL IsAnimationEnabled() const { return m_bAnimation; }
  void SetAnimationEnabled(BOOL bEnable) { m_bAnimation = bEnable; }
  int GetOption() const { return m_nOption; }
  void SetOption(int nOption) { m_nOption = nOption; }

 protected:
  CKTPCommandBar* m_pBar;
  BOOL m_bAnimation = FALSE;
  int m_nOption = 0;
};
