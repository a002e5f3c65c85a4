#pragma once
// CKTPMarkupUIElement: a visual that takes part in layout. Layout runs in
// two passes: Measure asks the element what size it wants for an available
// size (its desired size), Arrange gives it its final rectangle in the
// visual parent's coordinates. Both are incremental: a measure with an
// unchanged available size and an arrange with an unchanged rectangle
// return at once unless the element was invalidated.
//
// Invalidation: InvalidateMeasure measures the element again in its last
// available size; when its desired size stays, it is arranged again in its
// last rectangle and repainted, and its parent is not involved; when it
// changes, the parent is measured again the same way, up to the first
// ancestor whose desired size stays (or the whole host repaints at the
// root). InvalidateArrange arranges the element again in its last
// rectangle and repaints it. Which of them a property change raises is the
// framework element's decision (KTPMarkupFrameworkElement.h).
//
// The element adds visibility (Visible 0, Hidden 1: laid out but not drawn
// nor hit; Collapsed 2: measured to nothing, not arranged, not drawn nor
// hit), opacity (clamped to 0..1, inherited), clipping to its bounds and
// the render transform with its origin.

#include "toolkit/markup/elements/KTPMarkupVisual.h"

// The values of "Visibility".
enum : int {
  ktpMarkupVisible = 0,
  ktpMarkupHidden = 1,
  ktpMarkupCollapsed = 2,
};

class CKTPMarkupUIElement : public CKTPMarkupVisual {
  DECLARE_MARKUPCLASS(CKTPMarkupUIElement)

 public:
  CKTPMarkupUIElement();

  // ---- operations of the visual ----
  // An empty clip (TRUE) while Hidden or Collapsed; no clip otherwise.
  BOOL GetLayoutClip(RECT* prcClip) const override;
  // With a "RenderTransform" and a back end that has matrices: the pivot
  // from "RenderTransformOrigin" and the desired size, and the drawing
  // context's matrix replaced by the transformed one (kept as the render
  // matrix). Nothing otherwise.
  CKTPMarkupRenderTransformState PushRenderTransform(CKTPMarkupDrawingContext* pDC) override;
  // Puts the saved matrix back and deletes it.
  void PopRenderTransform(CKTPMarkupDrawingContext* pDC, const CKTPMarkupRenderTransformState& state) override;
  // "Opacity" clamped to 0..1; 1.0 when unset.
  double GetOpacity() const override;
  // "Visibility" unset or Visible.
  BOOL IsVisible() const override;

  // ---- operations of the UI element, in their slot order ----
  // Arranges again in the last rectangle and repaints; nothing while the
  // element arranges or before its first arrange.
  virtual void InvalidateArrange();
  // Asks the markup context to repaint the element's area.
  virtual void InvalidateVisual();
  // UpdateMeasure with a drawing context made for the purpose.
  virtual void InvalidateMeasure();
  // The element's arrange: the render size becomes the rectangle's size
  // here (the offset is the framework element's business).
  virtual void ArrangeCore(const RECT& rcFinal);
  // The element's measure: (0, 0) here.
  virtual SIZE MeasureCore(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable);
  // See the header comment; nothing while the element measures or before
  // its first measure.
  virtual void UpdateMeasure(CKTPMarkupDrawingContext* pDC);

  // ---- the layout passes ----
  // pDC may be NULL where nothing measured needs text metrics.
  void Measure(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable);
  // An element never measured is measured first with the rectangle's size.
  void Arrange(const RECT& rcFinal);

  // ---- values and state ----
  // "Visibility", Visible (0) when unset.
  int GetVisibility() const;
  // "IsEnabled", TRUE when unset.
  BOOL IsEnabled() const;
  BOOL GetClipToBounds() const;
  SIZE GetDesiredSize() const { return m_szDesiredSize; }
  const RECT& GetFinalRect() const { return m_rcFinalRect; }
  BOOL IsMeasureDirty() const { return m_bMeasureDirty; }
  BOOL IsArrangeDirty() const { return m_bArrangeDirty; }
  BOOL IsNeverMeasured() const { return m_bNeverMeasured; }
  BOOL IsNeverArranged() const { return m_bNeverArranged; }
  SIZE GetPreviousAvailableSize() const { return m_szPreviousAvailableSize; }

  // Properties.
  static CKTPMarkupDependencyProperty* m_pClipToBoundsProperty;
  static CKTPMarkupDependencyProperty* m_pVisibilityProperty;
  static CKTPMarkupDependencyProperty* m_pFocusableProperty;
  static CKTPMarkupDependencyProperty* m_pIsEnabledProperty;
  static CKTPMarkupDependencyProperty* m_pRenderTransformProperty;
  static CKTPMarkupDependencyProperty* m_pRenderTransformOriginProperty;
  static CKTPMarkupDependencyProperty* m_pOpacityProperty;

 protected:
  DECLARE_DISPATCH_MAP()

  // The result of the last measure.
  SIZE m_szDesiredSize = {};
  // The rectangle of the last arrange, in the visual parent's coordinates.
  RECT m_rcFinalRect = {};
  BOOL m_bMeasureDirty = FALSE;
  BOOL m_bNeverMeasured = TRUE;
  SIZE m_szPreviousAvailableSize = {};
  BOOL m_bArrangeDirty = FALSE;
  BOOL m_bNeverArranged = TRUE;
  BOOL m_bInArrange = FALSE;
  BOOL m_bInMeasure = FALSE;

 private:
  // ---- automation ----
  BOOL GetClipToBoundsForDispatch() { return GetClipToBounds(); }
  void SetClipToBoundsForDispatch(BOOL bValue);
  long GetVisibilityForDispatch() { return GetVisibility(); }
  void SetVisibilityForDispatch(long nValue);
  BOOL GetFocusableForDispatch();
  void SetFocusableForDispatch(BOOL bValue);
  BOOL GetIsEnabledForDispatch() { return IsEnabled(); }
  void SetIsEnabledForDispatch(BOOL bValue);
  LPDISPATCH GetRenderTransformForDispatch();
  double GetOpacityForDispatch() { return GetOpacity(); }
  void SetOpacityForDispatch(double dValue);
};
