#pragma once
// The skin object of progress bars: the bar and its chunks painted from the
// skin's PROGRESS class, marquee bars animated here on the control's own
// timer 102, and the static edge dropped while a skin (or the system's
// visual styles) draws the bar's frame.

#include <windows.h>

#include "toolkit/skin/frame/KTPSkinObjectFrame.h"

class CKTPSkinObjectProgress : public CKTPSkinObjectFrame {
  DECLARE_DYNCREATE(CKTPSkinObjectProgress)
 public:
  static constexpr UINT_PTR kMarqueeTimer = 102;

  CKTPSkinObjectProgress();
  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override;
  void DrawProgress(CDC* pDC);
  // Moves the marquee n steps and repaints.
  void MarqueeStep(int n);

  int m_nMarqueePos = 0;
  int m_nMarqueeDelay = 0;

 protected:
  // The area inside the bar's sizing margins, and the chunk and space sizes
  // (chunk from nReference when the skin gives none).
  void GetChunkMetrics(const CRect& rcClient, CRect& rcInner, int nReference, int& nChunk, int& nSpace,
                       BOOL& bSmooth);
  BOOL IsMarquee() const { return (GetStyle() & PBS_MARQUEE) != 0; }
  void UpdateStaticEdge(BOOL bWantEdge);

  LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrintClientMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
  LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetMarquee(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimerMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
