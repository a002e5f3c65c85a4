#pragma once
// CKTPMarkupLine ("Line"): a straight line from (X1, Y1) to (X2, Y2).
//
// It asks for the room from the origin to its far end; a vertical or
// horizontal line with a Stroke adds half the stroke across itself, so a
// thick line along an edge is not cut to nothing. Stretched, the line
// spans the render area corner to corner in its own direction (a vertical
// or horizontal one runs down the middle). It draws only with a stroke of
// at least one pixel and is hit within half the stroke of the segment.
//
// Scripts see "X1" (600), "X2" (601), "Y1" (602) and "Y2" (603), 0 when
// unset.

#include "toolkit/markup-elements/shapes/KTPMarkupShape.h"

class CKTPMarkupLine : public CKTPMarkupShape {
  DECLARE_MARKUPCLASS(CKTPMarkupLine)

 public:
  CKTPMarkupLine() = default;

  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;

  // The end points as drawn: the values (0 when unset), stretched onto the
  // render size unless Stretch is None.
  void GetLinePoints(int* px1, int* py1, int* px2, int* py2) const;

  static CKTPMarkupDependencyProperty* m_pX1Property;
  static CKTPMarkupDependencyProperty* m_pY1Property;
  static CKTPMarkupDependencyProperty* m_pX2Property;
  static CKTPMarkupDependencyProperty* m_pY2Property;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetX1ForDispatch() { return GetIntValue(m_pX1Property, 0); }
  void SetX1ForDispatch(long nValue) { SetIntValue(m_pX1Property, nValue); }
  long GetX2ForDispatch() { return GetIntValue(m_pX2Property, 0); }
  void SetX2ForDispatch(long nValue) { SetIntValue(m_pX2Property, nValue); }
  long GetY1ForDispatch() { return GetIntValue(m_pY1Property, 0); }
  void SetY1ForDispatch(long nValue) { SetIntValue(m_pY1Property, nValue); }
  long GetY2ForDispatch() { return GetIntValue(m_pY2Property, 0); }
  void SetY2ForDispatch(long nValue) { SetIntValue(m_pY2Property, nValue); }
};
