#pragma once
// CKTPMarkupFrameworkContentElement ("FrameworkContentElement"): an input
// element that is not a visual. It takes part in events, styles, triggers,
// tooltips and cursors, and carries a "Tag", but has no place, size or
// drawing of its own: the framework element that holds it (its host, the
// nearest framework element above it) lays it out and draws it. Text
// elements and grid definitions derive from it.
//
// A property change runs the property's changed callback and the trigger
// update only: whatever the metadata says about measure, arrange or
// render, the element requests nothing itself (its host decides what a
// change means for the layout).

#include "toolkit/markup/input/KTPMarkupInputElement.h"

class CKTPMarkupFrameworkElement;

class CKTPMarkupFrameworkContentElement : public CKTPMarkupInputElement {
  DECLARE_MARKUPCLASS(CKTPMarkupFrameworkContentElement)

 public:
  CKTPMarkupFrameworkContentElement() = default;

  // ---- operations of the bases ----
  // The element itself: whether the point is over it is decided by its host.
  CKTPMarkupInputElement* InputHitTest(int x, int y) override;
  // The changed callback, then the trigger update; no invalidation.
  void OnPropertyChanged(CKTPMarkupDependencyProperty* pProperty, CKTPMarkupObject* pOldValue,
                         CKTPMarkupObject* pNewValue) override;

  // ---- the host ----
  // The nearest framework element on the logical parent chain, starting at
  // the parent; NULL when there is none.
  CKTPMarkupFrameworkElement* GetHostElement() const;
  // The host's bounding rectangle and update rectangle (the host's own
  // coordinates); an empty rectangle without a host.
  RECT GetHostBoundRect() const;
  RECT GetHostUpdateRect() const;

  // ---- values ----
  // The "Tag" value (borrowed), or NULL.
  CKTPMarkupObject* GetTag() const;
  // Takes over the caller's reference.
  void SetTag(CKTPMarkupObject* pTag);
};
