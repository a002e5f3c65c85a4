#pragma once
// CKTPMarkupDockPanel ("DockPanel"): each child, in order, docks to a side
// of the space its earlier siblings left ("DockPanel.Dock": Left, also when
// unset, Top, Right or Bottom) and takes its desired length from that side,
// across the whole remaining breadth. With "LastChildFill" (TRUE when
// unset) the last child, whatever its "Dock", fills what is left; that
// index stays the fill child even when the child is Collapsed.
//
// A "Dock" outside the four sides (a script may store any number) places
// its child over the remaining space without taking any of it, and the
// child adds nothing to the desired size. A docked child keeps its desired
// length even beyond the remaining space. Sums of lengths are 64-bit and
// saturate at the int range's end.
//
// A "Dock" change on a child measures its dock panel again (the property
// carries no layout flag of its own). Scripts see "LastChildFill" (600, a
// boolean), "GetDock" (601, element -> long) and "SetDock" (602, element,
// long); an argument that is no UI element raises E_INVALIDARG.

#include "toolkit/markup-elements/panels/KTPMarkupPanel.h"

// The values of "DockPanel.Dock".
enum : int {
  ktpMarkupDockLeft = 0,
  ktpMarkupDockTop = 1,
  ktpMarkupDockRight = 2,
  ktpMarkupDockBottom = 3,
};

class CKTPMarkupDockPanel : public CKTPMarkupPanel {
  DECLARE_MARKUPCLASS(CKTPMarkupDockPanel)

 public:
  CKTPMarkupDockPanel() = default;

  // ---- operations of the bases ----
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  SIZE ArrangeOverride(int cx, int cy) override;

  // TRUE when unset.
  BOOL GetLastChildFill() const;
  void SetLastChildFill(BOOL bFill);
  // The element's "Dock", ktpMarkupDockLeft when unset or for NULL.
  static int GetDock(const CKTPMarkupObject* pElement);
  static void SetDock(CKTPMarkupObject* pElement, int nDock);

  static CKTPMarkupDependencyProperty* m_pLastChildFillProperty;
  static CKTPMarkupDependencyProperty* m_pDockProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  BOOL GetLastChildFillForDispatch() { return GetLastChildFill(); }
  void SetLastChildFillForDispatch(BOOL bFill) { SetLastChildFill(bFill); }
  long GetDockForDispatch(LPDISPATCH pElement);
  void SetDockForDispatch(LPDISPATCH pElement, long nDock);
};

// "Left", "Top", "Right" and "Bottom" in any case (CKTPMarkupEnum 0 to 3);
// any other text converts to nothing.
CKTPMarkupObject* KTPMarkupConvertDock(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject,
                                       CKTPMarkupDependencyProperty* pProperty);
