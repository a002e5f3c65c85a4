#pragma once
// CKTPMarkupPage ("Page"): a plain root container with one content element.
// The content is measured with the whole available size and arranged in
// the whole final size. The page itself is never hit: only its content
// answers a hit test.
//
// It shares the decorator's one-child content (and its load errors) but is
// no decorator to markup: its type's base is the framework element.
// Scripts see "Content" (500): writing an element makes it the content
// (one that would make a ring raises E_INVALIDARG), anything else leaves
// the page empty.

#include "toolkit/markup-elements/decorators/KTPMarkupDecorator.h"

class CKTPMarkupPage : public CKTPMarkupDecorator {
  DECLARE_MARKUPCLASS(CKTPMarkupPage)

 public:
  CKTPMarkupPage() = default;

  // The content's desired size; (0, 0) without content.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // The content in (0, 0, cx, cy); the final size is the result.
  SIZE ArrangeOverride(int cx, int cy) override;
  // NULL: the page is transparent to hit testing.
  CKTPMarkupInputElement* HitTestCore(int x, int y) override;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  LPDISPATCH GetContentForDispatch();
  void SetContentForDispatch(LPDISPATCH p);
};
