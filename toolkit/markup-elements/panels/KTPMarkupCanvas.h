#pragma once
// CKTPMarkupCanvas ("Canvas"): each child at its desired size, placed by
// the attached offsets "Canvas.Left" or else "Canvas.Right" from the
// canvas's right edge, and "Canvas.Top" or else "Canvas.Bottom" from its
// bottom edge; a child without either sits at 0. Left wins over Right and
// Top over Bottom. Children are measured unbounded, and the canvas wants
// the largest child's size: the offsets do not enter it.
//
// Offsets are markup and may be huge: positions are computed in 64 bits
// and saturate at the int range's end. An offset's change measures the
// canvas again (the property's own layout flags).
//
// Scripts see "SetLeft", "SetTop", "SetRight", "SetBottom" (600 to 603:
// element, long) and "GetLeft", "GetTop", "GetRight", "GetBottom" (604 to
// 607: element -> long, 0 when unset); an argument that is no UI element
// raises E_INVALIDARG.

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

class CKTPMarkupCanvas : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupCanvas)

 public:
  CKTPMarkupCanvas() = default;

  // ---- operations of the bases ----
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // The element's offset, or nUnset when it has none (or for NULL).
  static int GetLeft(const CKTPMarkupObject* pElement, int nUnset = 0);
  static int GetTop(const CKTPMarkupObject* pElement, int nUnset = 0);
  static int GetRight(const CKTPMarkupObject* pElement, int nUnset = 0);
  static int GetBottom(const CKTPMarkupObject* pElement, int nUnset = 0);
  static void SetLeft(CKTPMarkupObject* pElement, int nValue);
  static void SetTop(CKTPMarkupObject* pElement, int nValue);
  static void SetRight(CKTPMarkupObject* pElement, int nValue);
  static void SetBottom(CKTPMarkupObject* pElement, int nValue);

  static CKTPMarkupDependencyProperty* m_pTopProperty;
  static CKTPMarkupDependencyProperty* m_pRightProperty;
  static CKTPMarkupDependencyProperty* m_pLeftProperty;
  static CKTPMarkupDependencyProperty* m_pBottomProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  void SetLeftForDispatch(LPDISPATCH pElement, long nValue);
  void SetTopForDispatch(LPDISPATCH pElement, long nValue);
  void SetRightForDispatch(LPDISPATCH pElement, long nValue);
  void SetBottomForDispatch(LPDISPATCH pElement, long nValue);
  long GetLeftForDispatch(LPDISPATCH pElement);
  long GetTopForDispatch(LPDISPATCH pElement);
  long GetRightForDispatch(LPDISPATCH pElement);
  long GetBottomForDispatch(LPDISPATCH pElement);
};
