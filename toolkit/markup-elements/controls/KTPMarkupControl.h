#pragma once
// CKTPMarkupControl ("Control"): the base of the interactive elements
// (buttons, check boxes, scroll bars). It carries "Background" (the
// panel's), "Foreground" (the text elements', inherited) and "Padding"
// (the border's) as a further owner of those properties, so they keep
// their defaults and flags, and lays its first visual child out over its
// whole area. A plain control has no visual child and draws nothing;
// "Padding" does not enter this layout (the derived controls that honour
// it do so themselves), but a change of it still measures the control
// again.
//
// Scripts see "Background" (500), "Foreground" (501) and "Padding" (502).

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupBrush;
class CKTPMarkupThickness;

class CKTPMarkupControl : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CKTPMarkupControl)

 public:
  CKTPMarkupControl() = default;

  // ---- operations of the bases ----
  // Visual child 0's desired size for the whole space; (0, 0) without one.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // Visual child 0 over (0, 0, cx, cy).
  SIZE ArrangeOverride(int cx, int cy) override;

  // ---- values ----
  // Four zeros when unset.
  CKTPMarkupThickness* GetPadding() const;
  // NULL when unset (the foreground may come from an ancestor).
  CKTPMarkupBrush* GetBackground() const;
  CKTPMarkupBrush* GetForeground() const;

  // The border's, the panel's and the text elements' properties.
  static CKTPMarkupDependencyProperty* m_pPaddingProperty;
  static CKTPMarkupDependencyProperty* m_pBackgroundProperty;
  static CKTPMarkupDependencyProperty* m_pForegroundProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetValueForDispatch(CKTPMarkupDependencyProperty* pProperty);
  LPDISPATCH GetBackgroundForDispatch() { return GetValueForDispatch(m_pBackgroundProperty); }
  void SetBackgroundForDispatch(LPDISPATCH p);
  LPDISPATCH GetForegroundForDispatch() { return GetValueForDispatch(m_pForegroundProperty); }
  void SetForegroundForDispatch(LPDISPATCH p);
  LPDISPATCH GetPaddingForDispatch() { return GetValueForDispatch(m_pPaddingProperty); }
  void SetPaddingForDispatch(LPDISPATCH p);
};
