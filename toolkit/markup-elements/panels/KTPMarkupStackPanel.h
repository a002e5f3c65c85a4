#pragma once
// CKTPMarkupStackPanel ("StackPanel"): its children one after the other,
// top to bottom ("Orientation" Vertical, also when unset) or left to right
// (Horizontal). Each child gets its desired length along the stack and at
// least the panel's breadth across it: a child wider than a vertical panel
// keeps its width and is never shrunk to the panel.
//
// Measure gives every child unbounded space along the stack and the
// panel's space across it. Lengths along the stack are summed in 64 bits
// and saturate: a child of near 0x7FFFFFFF pixels pushes the ones after it
// to the range's end, never around to negative positions.
//
// Scripts see "Orientation" (600, a long: 0 Horizontal, 1 Vertical).

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

class CKTPMarkupStackPanel : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupStackPanel)

 public:
  CKTPMarkupStackPanel() = default;

  // ---- operations of the bases ----
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // ktpMarkupVertical when unset.
  int GetOrientation() const;
  void SetOrientation(int nOrientation);

  static CKTPMarkupDependencyProperty* m_pOrientationProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetOrientationForDispatch() { return GetOrientation(); }
  void SetOrientationForDispatch(long nOrientation) { SetOrientation(static_cast<int>(nOrientation)); }
};
