#pragma once
// CKTPMarkupWrapPanel ("WrapPanel"): its children in lines, left to right
// ("Orientation" Horizontal, also when unset) or top to bottom (Vertical);
// a child that would pass the panel's length starts a new line. Each child
// takes "ItemWidth" and "ItemHeight" when set, else its desired size; every
// child of a line gets the line's full thickness (its thickest child), and
// lines are not stretched to the panel's length. A child longer than the
// panel forms a line of its own (the first child so: after an empty first
// line).
//
// Item sizes below 0 count as 0; lengths are summed in 64 bits and
// saturate at the int range's end.
//
// Scripts see "Orientation" (600, a long: 0 Horizontal, 1 Vertical).

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

class CKTPMarkupWrapPanel : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupWrapPanel)

 public:
  CKTPMarkupWrapPanel() = default;

  // ---- operations of the bases ----
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // ktpMarkupHorizontal when unset.
  int GetOrientation() const;
  void SetOrientation(int nOrientation);

  static CKTPMarkupDependencyProperty* m_pOrientationProperty;
  static CKTPMarkupDependencyProperty* m_pItemHeightProperty;
  static CKTPMarkupDependencyProperty* m_pItemWidthProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  // The item sizes of one pass: -1 where unset.
  struct ItemSize {
    int cx;
    int cy;
  };
  ItemSize GetItemSize() const;
  // Arranges the children [nFirst, nEnd) as one line.
  void ArrangeLine(int nFirst, int nEnd, BOOL bHorizontal, const ItemSize& item, LONGLONG nOffset,
                   LONGLONG nThickness);

  long GetOrientationForDispatch() { return GetOrientation(); }
  void SetOrientationForDispatch(long nOrientation) { SetOrientation(static_cast<int>(nOrientation)); }
};
