#pragma once
// CKTPSliderThemeOffice2007System: the slider painter the base paint manager
// creates: a zoom slider in system colours (a grooved track with ticks,
// round minus and plus buttons, a pentagon thumb). The metrics are the
// slider base's. UI thread only.
#include <windows.h>

#include "toolkit/commandbars/scroll/KTPScrollBarPaintManager.h"

class CKTPSliderThemeOffice2007System : public CKTPSliderPaintManager {
  DECLARE_DYNAMIC(CKTPSliderThemeOffice2007System)
 public:
  explicit CKTPSliderThemeOffice2007System(CKTPPaintManager* pPaintManager);
  ~CKTPSliderThemeOffice2007System() override;

  void DrawScrollBar(CDC* pDC, CKTPScrollBase* pScroll) override;
  void RefreshMetrics() override;
};
