#pragma once
// CKTPMarkupTransformationMatrix: how a render transform reaches the drawing
// back end, and how an element maps its rectangles and hit-test points
// while a transform is in force.
//
// This is the interface; a back end with world transforms (GDI+) makes its
// own matrices (CKTPMarkupGdiPlusTransformationMatrix). The GDI back end
// makes none, so on GDI elements hit test and invalidate with plain
// rectangles. A matrix is a value: whoever receives one (from a back end,
// Clone or a transform) deletes it. One thread uses a matrix.

#include <windows.h>

#include <gdiplus.h>

#include "platform/platform.h"

struct KTPMarkupGdiPlusFunctions;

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

// A matrix over a GDI+ matrix (row vectors: m11, m12, m21, m22, dx, dy),
// made by the GDI+ back end (GetTransformationMatrix), by Clone and by the
// render transforms. Hit tests count the edges of the transformed rectangle
// as inside (unlike PtInRect); a rectangle collapsed onto a line hits
// exactly the points of that line.
class CKTPMarkupGdiPlusTransformationMatrix : public CKTPMarkupTransformationMatrix {
  DECLARE_DYNAMIC(CKTPMarkupGdiPlusTransformationMatrix)

 public:
  // Takes over pMatrix (deleted with the object through the same table).
  // pFunctions is the GDI+ table the matrix was made with; NULL, or a NULL
  // matrix, makes a matrix that clones to NULL, hits nothing and maps every
  // rectangle to an empty one.
  CKTPMarkupGdiPlusTransformationMatrix(Gdiplus::GpMatrix* pMatrix, const KTPMarkupGdiPlusFunctions* pFunctions);
  ~CKTPMarkupGdiPlusTransformationMatrix() override;

  CKTPMarkupTransformationMatrix* Clone() const override;
  void Translate(const POINT& ptOffset) override;
  BOOL HitTest(const RECT& rc, const POINT& ptOffset, const POINT& pt) const override;
  void TransformRect(RECT* prcOut, const RECT& rc, const POINT& ptOffset) const override;

  // Borrowed; for the back end and the transforms that build on it.
  Gdiplus::GpMatrix* GetMatrix() const { return m_pMatrix; }
  const KTPMarkupGdiPlusFunctions* GetFunctions() const { return m_pFunctions; }

 private:
  // The rectangle's corners (left-top, right-top, right-bottom, left-bottom)
  // transformed and moved back by the offset; FALSE when GDI+ fails.
  BOOL TransformCorners(const RECT& rc, const POINT& ptOffset, Gdiplus::PointF* pCorners) const;

  Gdiplus::GpMatrix* m_pMatrix;
  const KTPMarkupGdiPlusFunctions* m_pFunctions;
};

// Whether pt lies in the triangle (a, b, c), edges included. A triangle of
// three equal corners holds only that point; a flat one (corners on one
// line) every point of its line, also beyond the corners.
BOOL KTPMarkupIsInTriangle(const Gdiplus::PointF& a, const Gdiplus::PointF& b, const Gdiplus::PointF& c,
                           const Gdiplus::PointF& pt);
