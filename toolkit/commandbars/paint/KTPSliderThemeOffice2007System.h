#pragma once
// CKTPSliderThemeOffice2007System: the slider painter the base paint manager
// creates: a zoom slider in system colours (a grooved track with ticks,
// round minus and plus buttons, a pentagon thumb). The metrics are the
// slider base's. Only horizontal sliders are drawn. UI thread only.
//
// A slider with tick marks also derives from IKTPSliderTicks; the painter
// asks the scroll base it draws for that interface. Without ticks one tick
// marks the middle of the track.
#include <windows.h>

#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"

class IKTPSliderTicks {
 public:
  virtual ~IKTPSliderTicks() = default;
  // The tick values, in the slider's scroll units, in any order.
  virtual int GetTickCount() const = 0;
  virtual double GetTick(int nIndex) const = 0;
};

class CKTPSliderThemeOffice2007System : public CKTPSliderPaintManager {
  DECLARE_DYNAMIC(CKTPSliderThemeOffice2007System)
 public:
  explicit CKTPSliderThemeOffice2007System(CKTPPaintManager* pPaintManager);
  ~CKTPSliderThemeOffice2007System() override;

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void RefreshMetrics() override;

 protected:
  // One tick whose line passes x (client coordinates), around the bar's
  // vertical middle yMiddle.
  void DrawTick(CDC* pDC, int x, int yMiddle, COLORREF clrShadow, COLORREF clrLight);
  // A round minus (bPlus FALSE) or plus button in rc.
  void DrawButton(CDC* pDC, const RECT& rc, BOOL bPlus, BOOL bHot, BOOL bPressed, COLORREF clrFace,
                  COLORREF clrShadow, COLORREF clrLight);
  void DrawThumb(CDC* pDC, int xCentre, int yMiddle, BOOL bHot, BOOL bPressed, COLORREF clrFace,
                 COLORREF clrShadow, COLORREF clrLight);
};
