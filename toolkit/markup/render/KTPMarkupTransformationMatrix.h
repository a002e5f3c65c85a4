#pragma once
// CKTPMarkupTransformationMatrix: how a render transform reaches the drawing
// back end, and how an element maps its rectangles and hit-test points
// while a transform is in force.
//
// This is the interface; a back end with world transforms (GDI+) makes its
// own matrices. The GDI back end makes none, so on GDI elements hit test
// and invalidate with plain rectangles. A matrix is a value: whoever
// receives one (from a back end, Clone or a transform) deletes it.

#include <windows.h>

#include "platform/platform.h"

class CKTPMarkupTransformationMatrix : public CObject {
  DECLARE_DYNAMIC(CKTPMarkupTransformationMatrix)

 public:
  CKTPMarkupTransformationMatrix() = default;
  ~CKTPMarkupTransformationMatrix() override = default;
  CKTPMarkupTransformationMatrix(const CKTPMarkupTransformationMatrix&) = delete;
  CKTPMarkupTransformationMatrix& operator=(const CKTPMarkupTransformationMatrix&) = delete;

  // ---- in their slot order ----
  // A new matrix equal to this one, or NULL.
  virtual CKTPMarkupTransformationMatrix* Clone() const = 0;
  // Prepends a translation by the offset; nothing here.
  virtual void Translate(const POINT& ptOffset);
  // Whether the point lies in the rectangle as transformed and moved back
  // by the offset; PtInRect here (the offset ignored).
  virtual BOOL HitTest(const RECT& rc, const POINT& ptOffset, const POINT& pt) const;
  // The bounding box of the transformed rectangle moved back by the
  // offset; the rectangle itself here.
  virtual void TransformRect(RECT* prcOut, const RECT& rc, const POINT& ptOffset) const;
};
