/*
 * Gives the base matrix the behaviour of an identity transform, with offsets ignored.
 */
#include "toolkit/markup/render/KTPMarkupTransformationMatrix.h"

IMPLEMENT_DYNAMIC(CKTPMarkupTransformationMatrix, CObject)

void CKTPMarkupTransformationMatrix::Translate(const POINT&) {}

BOOL CKTPMarkupTransformationMatrix::HitTest(const RECT& rc, const POINT&, const POINT& pt) const {
  // PtInRect leaves out the right and bottom edges: between 0 and 10, x = 10 misses.
  return ::PtInRect(&rc, pt);
}

void CKTPMarkupTransformationMatrix::TransformRect(RECT* prcOut, const RECT& rc, const POINT&) const {
  if (prcOut) *prcOut = rc;
}
