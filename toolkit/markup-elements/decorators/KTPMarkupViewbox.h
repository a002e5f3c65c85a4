#pragma once
// CKTPMarkupViewbox ("Viewbox"): scales its one child to the space it is
// given, by its "Stretch" mode (None 0, Fill 1, Uniform 2 the default,
// UniformToFill 3), through a render transform of its own.
//
// The child is measured with the viewbox's available size and arranged at
// its natural size (its "Width" and "Height" when it has both, else its
// desired size); the arrange works out the scale that brings that size to
// the target size of the mode and centres the result. The viewbox's own
// "RenderTransform" is not applied: its transform takes the place of it.
// "ClipToBounds" follows the mode at every arrange (UniformToFill clips,
// and None when the viewbox's own size is smaller than the child's).
//
// A back end without world transforms (GDI) draws the child unscaled at
// its natural size at the viewbox's origin.
//
// Scripts see "Stretch" (501) and "Child" (502, as the border's "Child").

#include "toolkit/markup-elements/decorators/KTPMarkupDecorator.h"

class CKTPMarkupViewbox : public CKTPMarkupDecorator {
  DECLARE_MARKUPCLASS(CKTPMarkupViewbox)

 public:
  CKTPMarkupViewbox() = default;

  // ---- operations of the bases ----
  // The child's desired size for the available size; (0, 0) without child.
  SIZE MeasureOverride(CKTPMarkupDrawingContext* pDC, int cxAvailable, int cyAvailable) override;
  // See the header comment; the final size is the result.
  SIZE ArrangeOverride(int cx, int cy) override;
  // The drawing context's matrix, moved by the offset and then scaled (a
  // child point is scaled, moved, then mapped as before), when the back
  // end has GDI+ matrices; nothing otherwise. The element keeps it for hit
  // testing; the UI element's pop puts the old one back.
  CKTPMarkupRenderTransformState PushRenderTransform(CKTPMarkupDrawingContext* pDC) override;

  // ---- values ----
  // "Stretch", Uniform (2) when unset.
  int GetStretch() const;
  // The viewbox's own "Width" and "Height", 0 for an unset one.
  SIZE GetExplicitSize() const;
  // What the last arrange worked out.
  float GetScaleX() const { return m_fScaleX; }
  float GetScaleY() const { return m_fScaleY; }
  float GetOffsetX() const { return m_fOffsetX; }
  float GetOffsetY() const { return m_fOffsetY; }

  static CKTPMarkupDependencyProperty* m_pStretchProperty;

 protected:
  DECLARE_DISPATCH_MAP()

 private:
  long GetStretchForDispatch() { return GetStretch(); }
  void SetStretchForDispatch(long nValue);
  LPDISPATCH GetChildForDispatch();
  void SetChildForDispatch(LPDISPATCH p);

  float m_fScaleX = 0.0f;
  float m_fScaleY = 0.0f;
  float m_fOffsetX = 0.0f;
  float m_fOffsetY = 0.0f;
};

// The target size of the viewbox's arrange: the child's natural size (cx,
// cy, both positive) brought into the final size (fw, fh, both positive)
// by the stretch mode, in integer arithmetic with divisions truncated
// toward zero; *pbClip says whether the mode clips (for None, whether the
// explicit size, when both its sides are set, is smaller than the child).
SIZE KTPMarkupViewboxTargetSize(int nStretch, int cx, int cy, int fw, int fh, SIZE szExplicit, BOOL* pbClip);
