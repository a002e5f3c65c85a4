#pragma once
// CKTPMarkupPanel ("Panel"): the base of every layout panel. It owns its
// children in a CKTPMarkupUIElementCollection (each child written inside
// the panel's tag is appended), draws an optional "Background" over its
// render area and is hit only where it has one: a panel without a
// background lets the mouse through to what lies under it, except where a
// child is. A bare panel measures to nothing and arranges no child; the
// derived panels lay their children out.
//
// Scripts see "Background" (500) and the read-only "Children" (501).

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"

class CKTPMarkupBrush;
class CKTPMarkupUIElementCollection;

class CKTPMarkupPanel : public CKTPMarkupFrameworkElement {
  DECLARE_MARKUPCLASS(CKTPMarkupPanel)

 public:
  // Makes the children collection, with the panel as its logical parent.
  CKTPMarkupPanel();
  // Detaches and releases the collection (and with it every child).
  ~CKTPMarkupPanel() override;

  // ---- operations of the bases ----
  // Appends the child (the collection's content rules and load errors).
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;
  BOOL HasContentObject() const override;
  int GetVisualChildrenCount() const override;
  CKTPMarkupVisual* GetVisualChild(int nIndex) const override;
  // The background over (0, 0, render width, render height).
  void OnRender(CKTPMarkupDrawingContext* pDC) override;
  // The panel where it has a background; NULL otherwise.
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;

  // The children (no reference added).
  CKTPMarkupUIElementCollection* GetChildren() const { return m_pChildren; }
  // The "Background" value, or NULL.
  CKTPMarkupBrush* GetBackground() const;

  static CKTPMarkupDependencyProperty* m_pBackgroundProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetBackgroundForDispatch();
  void SetBackgroundForDispatch(LPDISPATCH pBrush);
  LPDISPATCH GetChildrenForDispatch();

  CKTPMarkupUIElementCollection* m_pChildren;
};
