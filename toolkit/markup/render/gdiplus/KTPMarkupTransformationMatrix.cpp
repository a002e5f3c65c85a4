/*
 * Maps rectangles and hit-test points through a render transform. The base class behaves as if
 * there were no transform, while the GDI+ class forwards to a matrix it owns through the function
 * table it was given. Its HitTest and TransformRect both start from TransformCorners, which maps
 * the four corners and then subtracts the offset; one tests the point against two triangles, the
 * other takes the corners' bounding box.
 */
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"

#include <climits>

#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

IMPLEMENT_DYNAMIC(CKTPMarkupTransformationMatrix, CObject)
IMPLEMENT_DYNAMIC(CKTPMarkupGdiPlusTransformationMatrix, CKTPMarkupTransformationMatrix)

void CKTPMarkupTransformationMatrix::Translate(const POINT&) {}

BOOL CKTPMarkupTransformationMatrix::HitTest(const RECT& rc, const POINT&, const POINT& pt) const {
  return ::PtInRect(&rc, pt);
}

void CKTPMarkupTransformationMatrix::TransformRect(RECT* prcOut, const RECT& rc, const POINT&) const {
  if (prcOut) *prcOut = rc;
}

// ---- over a GDI+ matrix ----------------------------------------------------------

CKTPMarkupGdiPlusTransformationMatrix::CKTPMarkupGdiPlusTransformationMatrix(
    Gdiplus::GpMatrix* pMatrix, const KTPMarkupGdiPlusFunctions* pFunctions)
    : m_pMatrix(pFunctions ? pMatrix : nullptr), m_pFunctions(pFunctions) {}

// A non-null matrix implies a non-null table, since the constructor drops the matrix when it gets
// no table. The other methods rely on this and check the matrix alone.
CKTPMarkupGdiPlusTransformationMatrix::~CKTPMarkupGdiPlusTransformationMatrix() {
  if (m_pMatrix) m_pFunctions->GdipDeleteMatrix(m_pMatrix);
}

CKTPMarkupTransformationMatrix* CKTPMarkupGdiPlusTransformationMatrix::Clone() const {
  if (!m_pMatrix) return nullptr;
  Gdiplus::GpMatrix* pClone = nullptr;
  if (m_pFunctions->GdipCloneMatrix(m_pMatrix, &pClone) != Gdiplus::Ok || !pClone) return nullptr;
  return new CKTPMarkupGdiPlusTransformationMatrix(pClone, m_pFunctions);
}

// Prepending applies the offset before the transform already held: under a scale of 2, an offset
// of 10 takes x = 3 to 26, not 16.
void CKTPMarkupGdiPlusTransformationMatrix::Translate(const POINT& ptOffset) {
  if (m_pMatrix)
    m_pFunctions->GdipTranslateMatrix(m_pMatrix, static_cast<Gdiplus::REAL>(ptOffset.x),
                                      static_cast<Gdiplus::REAL>(ptOffset.y), Gdiplus::MatrixOrderPrepend);
}

BOOL CKTPMarkupGdiPlusTransformationMatrix::TransformCorners(const RECT& rc, const POINT& ptOffset,
                                                             Gdiplus::PointF* pCorners) const {
  if (!m_pMatrix) return FALSE;
  const auto f = [](LONG n) { return static_cast<Gdiplus::REAL>(n); };
  // The corners go round the outline, so that corners 0 and 2 are opposite ends of a diagonal;
  // HitTest splits the shape along it.
  pCorners[0] = Gdiplus::PointF(f(rc.left), f(rc.top));
  pCorners[1] = Gdiplus::PointF(f(rc.right), f(rc.top));
  pCorners[2] = Gdiplus::PointF(f(rc.right), f(rc.bottom));
  pCorners[3] = Gdiplus::PointF(f(rc.left), f(rc.bottom));
  if (m_pFunctions->GdipTransformMatrixPoints(m_pMatrix, pCorners, 4) != Gdiplus::Ok) return FALSE;
  for (int i = 0; i < 4; ++i) {
    // The offset is subtracted after the transform, so it is in the transformed space and is not
    // itself scaled or rotated.
    pCorners[i].X -= f(ptOffset.x);
    pCorners[i].Y -= f(ptOffset.y);
  }
  return TRUE;
}

BOOL CKTPMarkupGdiPlusTransformationMatrix::HitTest(const RECT& rc, const POINT& ptOffset, const POINT& pt) const {
  Gdiplus::PointF corners[4];
  if (!TransformCorners(rc, ptOffset, corners)) return FALSE;
  const Gdiplus::PointF point(static_cast<Gdiplus::REAL>(pt.x), static_cast<Gdiplus::REAL>(pt.y));
  // The two triangles share the diagonal from corner 0 to corner 2; edges count as inside, so no
  // gap is left along it.
  return KTPMarkupIsInTriangle(corners[0], corners[1], corners[2], point) ||
         KTPMarkupIsInTriangle(corners[2], corners[3], corners[0], point);
}

void CKTPMarkupGdiPlusTransformationMatrix::TransformRect(RECT* prcOut, const RECT& rc, const POINT& ptOffset) const {
  if (!prcOut) return;
  Gdiplus::PointF corners[4];
  if (!TransformCorners(rc, ptOffset, corners)) {
    *prcOut = RECT{};
    return;
  }
  // The box starts inside out, so the first corner sets all four sides. That is why the tests
  // below are separate ifs: with else, a corner that lowered the left side could not also raise
  // the right.
  RECT rcBounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const Gdiplus::PointF& corner : corners) {
    // A transform far off the int range, or not a number, saturates rather
    // than wrapping round.
    const LONG x = KTPMarkupTruncateToInt(corner.X);
    const LONG y = KTPMarkupTruncateToInt(corner.Y);
    if (x < rcBounds.left) rcBounds.left = x;
    if (y < rcBounds.top) rcBounds.top = y;
    if (x > rcBounds.right) rcBounds.right = x;
    if (y > rcBounds.bottom) rcBounds.bottom = y;
  }
  *prcOut = rcBounds;
}

BOOL KTPMarkupIsInTriangle(const Gdiplus::PointF& a, const Gdiplus::PointF& b, const Gdiplus::PointF& c,
                           const Gdiplus::PointF& pt) {
  const auto same = [](const Gdiplus::PointF& p, const Gdiplus::PointF& q) { return p.X == q.X && p.Y == q.Y; };
  // With three equal corners all the side values would be 0 and any point would pass, so this case
  // is compared directly.
  if (same(a, b) && same(b, c)) return same(pt, a);
  // The side of each edge the point lies on, in double, where a point on an
  // edge between corners of ordinary pixel coordinates comes out exactly 0.
  const auto side = [&pt](const Gdiplus::PointF& from, const Gdiplus::PointF& to) {
    return (static_cast<double>(to.X) - from.X) * (static_cast<double>(pt.Y) - from.Y) -
           (static_cast<double>(to.Y) - from.Y) * (static_cast<double>(pt.X) - from.X);
  };
  const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
  // Inside means no two sides of opposite sign, whichever way round the corners run, so a
  // mirroring transform needs no special case. For (0,0), (10,0), (10,10), the point (8,2) gives
  // 20, 20, 60 and is inside; (2,8) gives 80, 80, -60 and is outside.
  const bool bNegative = d1 < 0 || d2 < 0 || d3 < 0;
  const bool bPositive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(bNegative && bPositive);
}
