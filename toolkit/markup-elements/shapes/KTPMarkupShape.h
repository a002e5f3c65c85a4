#pragma once
// CKTPMarkupShape ("Shape"): the base of the vector elements (rectangle,
// ellipse, line, polyline, polygon, path). A shape keeps nothing but its
// property values and reads them afresh on every measure and render; it
// draws through the drawing context by handing it a stroke description
// (CKTPMarkupStrokeStyle) and a fill brush, and the back end makes the
// pens, dashes, caps, joins and smoothing from them.
//
// A plain "Shape" measures like a framework element and draws nothing.
//
// Stretch: only None (0) and "not None" are told apart. Any other value
// maps the geometry's integer bounding box onto the render size, each axis
// on its own (no aspect ratio is kept).
//
// Scripts see "Fill" (500), "Stroke" (501), "StrokeThickness" (502, 1 when
// unset), "StrokeStartLineCap" (503), "StrokeEndLineCap" (504),
// "StrokeLineJoin" (505) and "StrokeDashArray" (506). A brush or dash array
// argument that is no markup object raises E_INVALIDARG.

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupBrush;
class CKTPMarkupDoubleCollection;
struct CKTPMarkupStrokeStyle;

// The values of "Stretch".
enum : int {
  ktpMarkupStretchNone = 0,
  ktpMarkupStretchFill = 1,
  ktpMarkupStretchUniform = 2,
  ktpMarkupStretchUniformToFill = 3,
};

class CKTPMarkupShape : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CKTPMarkupShape)

 public:
  CKTPMarkupShape() = default;

  // ---- values (no reference added) ----
  CKTPMarkupBrush* GetFill() const;
  CKTPMarkupBrush* GetStroke() const;
  // 1 when unset.
  int GetStrokeThickness() const;
  // None (0) when unset.
  int GetStretch() const;
  BOOL IsStretched() const { return GetStretch() != ktpMarkupStretchNone; }
  // 0 (the back end's default) when unset.
  int GetSmoothingMode() const;
  CKTPMarkupDoubleCollection* GetStrokeDashArray() const;
  int GetStrokeStartLineCap() const;
  int GetStrokeEndLineCap() const;
  int GetStrokeLineJoin() const;
  // The stroke a render hands over: the thickness only with a Stroke brush
  // (0 without one, which draws no stroke), the brush, the dash array, the
  // caps and the join. Everything is borrowed from the property values.
  void GetStrokeStyle(CKTPMarkupStrokeStyle* pStroke) const;

  // Properties, in their registration order.
  static CKTPMarkupDependencyProperty* m_pStrokeMiterLimitProperty;
  static CKTPMarkupDependencyProperty* m_pFillProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeThicknessProperty;
  static CKTPMarkupDependencyProperty* m_pStretchProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeDashArrayProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeStartLineCapProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeEndLineCapProperty;
  static CKTPMarkupDependencyProperty* m_pStrokeLineJoinProperty;
  static CKTPMarkupDependencyProperty* m_pSmoothingModeProperty;

 protected:
  DECLARE_DISPATCH_MAP()

  // The size a shape asks for from its geometry's bounds: with Stretch, the
  // bounded parts of the available size; otherwise from the origin to the
  // far edge, or the full extent where the geometry reaches into negative
  // coordinates. Computed in 64 bits and saturated to the int range.
  SIZE MeasureBounds(const RECT& rcBounds, int cxAvailable, int cyAvailable) const;
  // With Stretch, a bounded available length replaces the measured one.
  SIZE ApplyStretchToMeasure(SIZE sz, int cxAvailable, int cyAvailable) const;
  // An int value of a property, nDefault when unset.
  int GetIntValue(CKTPMarkupDependencyProperty* pProperty, int nDefault) const;
  void SetIntValue(CKTPMarkupDependencyProperty* pProperty, int nValue);
  void SetEnumValue(CKTPMarkupDependencyProperty* pProperty, int nValue);

 private:
  // ---- automation ----
  LPDISPATCH GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty);
  LPDISPATCH GetFillForDispatch() { return GetValueForDispatch(m_pFillProperty); }
  void SetFillForDispatch(LPDISPATCH p);
  LPDISPATCH GetStrokeForDispatch() { return GetValueForDispatch(m_pStrokeProperty); }
  void SetStrokeForDispatch(LPDISPATCH p);
  long GetStrokeThicknessForDispatch() { return GetStrokeThickness(); }
  void SetStrokeThicknessForDispatch(long nValue) { SetIntValue(m_pStrokeThicknessProperty, nValue); }
  long GetStrokeStartLineCapForDispatch() { return GetStrokeStartLineCap(); }
  void SetStrokeStartLineCapForDispatch(long nValue) { SetEnumValue(m_pStrokeStartLineCapProperty, nValue); }
  long GetStrokeEndLineCapForDispatch() { return GetStrokeEndLineCap(); }
  void SetStrokeEndLineCapForDispatch(long nValue) { SetEnumValue(m_pStrokeEndLineCapProperty, nValue); }
  long GetStrokeLineJoinForDispatch() { return GetStrokeLineJoin(); }
  void SetStrokeLineJoinForDispatch(long nValue) { SetEnumValue(m_pStrokeLineJoinProperty, nValue); }
  LPDISPATCH GetStrokeDashArrayForDispatch() { return GetValueForDispatch(m_pStrokeDashArrayProperty); }
  void SetStrokeDashArrayForDispatch(LPDISPATCH p);
};

// Sets the drawing context's smoothing mode for the lifetime of the object
// and puts the previous one back when it goes (also when drawing raises).
class CKTPMarkupSmoothingScope {
 public:
  CKTPMarkupSmoothingScope(CKTPMarkupDrawingContext* pDC, int nMode);
  ~CKTPMarkupSmoothingScope();
  CKTPMarkupSmoothingScope(const CKTPMarkupSmoothingScope&) = delete;
  CKTPMarkupSmoothingScope& operator=(const CKTPMarkupSmoothingScope&) = delete;

 private:
  CKTPMarkupDrawingContext* m_pDC;
  int m_nPrevious;
};

// ---- the shapes' keyword converters (the converter signature of
// KTPMarkupConverters.h: a new CKTPMarkupEnum, or NULL for any other value
// type or text; case is ignored) ----
// Flat 0, Square 1, Round 2, Triangle 3; the text's length picks the one
// keyword it is compared with.
CKTPMarkupObject* KTPMarkupConvertLineCap(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                          CKTPMarkupDependencyProperty* pProperty);
// Miter 0, Bevel 1, Round 2; a text of any length but 5 fails at once.
CKTPMarkupObject* KTPMarkupConvertLineJoin(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                           CKTPMarkupDependencyProperty* pProperty);
// Default 0, None 1, HighSpeed 2, HighQuality 3, AntiAlias 4.
CKTPMarkupObject* KTPMarkupConvertSmoothingMode(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                                CKTPMarkupDependencyProperty* pProperty);
