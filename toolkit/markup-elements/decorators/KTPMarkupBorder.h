#pragma once
// CKTPMarkupBorder ("Border"): draws a background and a border of given
// thickness, optionally with rounded corners, around its one child, and
// keeps the child inside the border and a padding.
//
// "CornerRadius" is written like a thickness; its four numbers are the
// radii of the top-left, top-right, bottom-right and bottom-left corners.
// The frame is drawn first, then the background inside it, with each
// radius less half the left border width. Without a "Background" the
// border is hit only through its child. Sums of the border widths and the
// padding saturate to the int range.
//
// Scripts see "Background" (500), "BorderThickness" (501), "Padding"
// (502), "BorderBrush" (503), "CornerRadius" (504) and "Child" (505); a
// "Child" that is no UI element leaves the border without child, one that
// would make a ring raises E_INVALIDARG and changes nothing.

#include "toolkit/markup-elements/decorators/KTPMarkupDecorator.h"

class CKTPMarkupBrush;
class CKTPMarkupThickness;

class CKTPMarkupBorder : public CKTPMarkupDecorator {
  DECLARE_MARKUPCLASS(CKTPMarkupBorder)

 public:
  CKTPMarkupBorder() = default;

  // ---- operations of the bases ----
  // The child's desired size plus the border widths and the padding.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // The child in the area inside the border and the padding.
  SIZE ArrangeOverride(int cx, int cy) override;
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  // The border where it has a background; NULL otherwise.
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;

  // ---- values (NULL when unset; the thicknesses default to zeros) ----
  CKTPMarkupBrush* GetBackground() const;
  CKTPMarkupBrush* GetBorderBrush() const;
  CKTPMarkupThickness* GetBorderThickness() const;
  CKTPMarkupThickness* GetPadding() const;
  CKTPMarkupThickness* GetCornerRadius() const;

  static CKTPMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTPMarkupDependencyProperty* m_pPaddingProperty;
  static CKTPMarkupDependencyProperty* m_pBorderThicknessProperty;
  static CKTPMarkupDependencyProperty* m_pBorderBrushProperty;
  static CKTPMarkupDependencyProperty* m_pCornerRadiusProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty);
  LPDISPATCH GetBackgroundForDispatch() { return GetValueForDispatch(m_pBackgroundProperty); }
  void SetBackgroundForDispatch(LPDISPATCH p);
  LPDISPATCH GetBorderThicknessForDispatch() { return GetValueForDispatch(m_pBorderThicknessProperty); }
  void SetBorderThicknessForDispatch(LPDISPATCH p);
  LPDISPATCH GetPaddingForDispatch() { return GetValueForDispatch(m_pPaddingProperty); }
  void SetPaddingForDispatch(LPDISPATCH p);
  LPDISPATCH GetBorderBrushForDispatch() { return GetValueForDispatch(m_pBorderBrushProperty); }
  void SetBorderBrushForDispatch(LPDISPATCH p);
  LPDISPATCH GetCornerRadiusForDispatch() { return GetValueForDispatch(m_pCornerRadiusProperty); }
  void SetCornerRadiusForDispatch(LPDISPATCH p);
  LPDISPATCH GetChildForDispatch();
  void SetChildForDispatch(LPDISPATCH p);
};
