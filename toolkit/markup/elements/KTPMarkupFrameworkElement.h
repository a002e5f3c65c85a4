#pragma once
// CKTPMarkupFrameworkElement ("FrameworkElement"): the base of every element
// in ordinary layout (panels, decorators, controls, shapes, images, text).
// It adds the margin, the explicit, minimum and maximum sizes, the
// alignment inside the layout slot and the clipping that follows from them;
// subclasses lay out their content in MeasureOverride and ArrangeOverride.
//
// Measure: the margin is taken off the available size, the size limits are
// applied, MeasureOverride says what the content wants, and the result
// (limited, with the margin, never beyond the available size) is the
// desired size. Arrange: the slot less the margin, the content's size
// where the element is not stretched, limited by the maximum size, goes to
// ArrangeOverride; the element is then placed in its slot by its
// alignment. Content that does not fit its slot or its maximum size is
// clipped (GetLayoutClip).
//
// Sums of margins and sizes saturate to the int range: a hostile margin
// near the range's end neither wraps nor turns a clip inside out.
//
// A property change invalidates by its metadata, first match wins: affects
// measure, then arrange, then render. Nothing is invalidated while the
// builder loads the element.

#include "toolkit/markup/elements/KTPMarkupUIElement.h"

class CKTPMarkupThickness;

// The values of "HorizontalAlignment" and "VerticalAlignment".
enum : int {
  ktpMarkupAlignLeft = 0,
  ktpMarkupAlignTop = 0,
  ktpMarkupAlignCenter = 1,
  ktpMarkupAlignRight = 2,
  ktpMarkupAlignBottom = 2,
  ktpMarkupAlignStretch = 3,
};

class CKTPMarkupString;

class CKTPMarkupFrameworkElement : public CKTPMarkupUIElement {
  DECLARE_MARKUPCLASS(CKTPMarkupFrameworkElement)

 public:
  // The size limits the last measure worked with.
  struct MinMax {
    int maxHeight = 0x7FFFFFFF;
    int minHeight = 0;
    int maxWidth = 0x7FFFFFFF;
    int minWidth = 0;
    // From "Height", "MinHeight", "MaxHeight", "Width", "MinWidth" and
    // "MaxWidth": an explicit size fixes both limits within the minimum and
    // maximum, and a minimum larger than a maximum wins. A size that is
    // unset or "Auto" counts as unset.
    void Update(const CKTPMarkupFrameworkElement* pElement);
  };

  CKTPMarkupFrameworkElement();

  // ---- operations of the bases ----
  SIZE MeasureCore(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  void ArrangeCore(const RECT& rcFinal) override;
  BOOL GetLayoutClip(RECT* prcClip) const override;
  // The changed callback and the trigger update, then (unless loading) the
  // invalidation the property's metadata asks for: on this element when
  // its class owns the property (first or as a further owner), else on the
  // nearest element of the property's owner type, and from there the first
  // UI element up.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // ---- operations of the framework element, in their slot order ----
  // The size the content wants for the space left inside the margin and
  // limits; (0, 0) here. Children are measured with Measure.
  virtual SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable);
  // Arranges the content in (0, 0, cx, cy) of the element's own
  // coordinates and answers the size used (the render size); the size
  // given, here.
  virtual SIZE ArrangeOverride(int cx, int cy);

  // The content's position in its slot: by the alignments (Stretch, or
  // unset, centres; content wider than its slot with Stretch goes left,
  // taller goes top). Halving truncates toward zero.
  POINT ComputeAlignmentOffset(int cxClient, int cyClient, int cxInk, int cyInk) const;

  // ---- values ----
  // The "Margin" value (the shared zero default when unset); never NULL
  // while the class is registered.
  CKTPMarkupThickness* GetMargin() const;
  // Stretch (3) when unset.
  int GetHorizontalAlignment() const;
  int GetVerticalAlignment() const;
  // Whether an alignment has a value at all (an unset one keeps the
  // stretched size in arrange).
  BOOL HasHorizontalAlignment() const;
  BOOL HasVerticalAlignment() const;
  // The length, or the fallback when unset.
  int GetWidth(int nUnset = 0) const;
  int GetHeight(int nUnset = 0) const;
  int GetMinWidth() const;
  int GetMinHeight() const;
  int GetMaxWidth() const;
  int GetMaxHeight() const;
  CKTPMarkupObject* GetTag() const;

  const MinMax& GetMinMax() const { return m_minMax; }
  BOOL NeedsClipBounds() const { return m_bNeedsClipBounds; }
  SIZE GetUnclippedDesiredSize() const { return m_szUnclippedDesiredSize; }
  BOOL HasUnclippedDesiredSize() const { return m_bHasUnclippedDesiredSize; }

  // Properties.
  static CKTPMarkupDependencyProperty* m_pMarginProperty;
  static CKTPMarkupDependencyProperty* m_pHorizontalAlignmentProperty;
  static CKTPMarkupDependencyProperty* m_pVerticalAlignmentProperty;
  static CKTPMarkupDependencyProperty* m_pWidthProperty;
  static CKTPMarkupDependencyProperty* m_pHeightProperty;
  static CKTPMarkupDependencyProperty* m_pMinWidthProperty;
  static CKTPMarkupDependencyProperty* m_pMinHeightProperty;
  static CKTPMarkupDependencyProperty* m_pMaxWidthProperty;
  static CKTPMarkupDependencyProperty* m_pMaxHeightProperty;
  static CKTPMarkupDependencyProperty* m_pTagProperty;

 protected:
  DECLARE_DISPATCH_MAP()

  // The last layout found content that does not fit its slot or maximum.
  BOOL m_bNeedsClipBounds = FALSE;
  // The desired size without margin, before the maximum applied.
  SIZE m_szUnclippedDesiredSize = {};
  BOOL m_bHasUnclippedDesiredSize = FALSE;
  MinMax m_minMax;

 private:
  // What the last full arrange was given and gave: an arrange of the same
  // size with nothing changed since (no measure, nothing dirty) only moves
  // the element, so a scrolled content of any extent moves at no cost.
  struct CArrangeMemo {
    BOOL bValid = FALSE;
    SIZE szFinal = {};
    SIZE szDesired = {};
    POINT ptOffsetFromOrigin = {};  // visual offset less the rectangle's origin
  } m_arrangeMemo;

  // ---- automation ----
  long GetMinWidthForDispatch() { return GetMinWidth(); }
  void SetMinWidthForDispatch(long nValue);
  long GetWidthForDispatch() { return GetWidth(); }
  void SetWidthForDispatch(long nValue);
  long GetMaxWidthForDispatch() { return GetMaxWidth(); }
  void SetMaxWidthForDispatch(long nValue);
  long GetMinHeightForDispatch() { return GetMinHeight(); }
  void SetMinHeightForDispatch(long nValue);
  long GetHeightForDispatch() { return GetHeight(); }
  void SetHeightForDispatch(long nValue);
  long GetMaxHeightForDispatch() { return GetMaxHeight(); }
  void SetMaxHeightForDispatch(long nValue);
  LPDISPATCH GetMarginForDispatch();
  void SetMarginForDispatch(LPDISPATCH pDispatch);
  long GetHorizontalAlignmentForDispatch() { return GetHorizontalAlignment(); }
  void SetHorizontalAlignmentForDispatch(long nValue);
  long GetVerticalAlignmentForDispatch() { return GetVerticalAlignment(); }
  void SetVerticalAlignmentForDispatch(long nValue);
  VARIANT GetTagForDispatch();
  void SetTagForDispatch(const VARIANT& varTag);

 public:
  // The "Tag" member as scripts see it, for every class that carries a
  // Tag: a string value as a BSTR copy, any other value as its dispatch
  // interface, VT_NULL without one; and the value a script's argument
  // stores (only a non-NULL BSTR, as a new string), or NULL.
  static VARIANT TagToVariant(CKTPMarkupObject* pTag);
  static CKTPMarkupString* TagFromVariant(const VARIANT& varTag);
};

// Subtracting a length from an available length: unbounded (0x7FFFFFFF)
// when the available length is above 0x3FFFFFFF or the length below
// -0x3FFFFFFF; otherwise the difference, never below 0.
int KTPMarkupSubtractLength(int nAvailable, int nLength);
// a + b saturated to the int range.
int KTPMarkupAddSaturated(int a, int b);
