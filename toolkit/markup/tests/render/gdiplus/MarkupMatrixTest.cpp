// Transformation matrices: the corner hit test (edges inside, flat and
// single-point rectangles), bounding rectangles, offsets, translation,
// clones, a matrix GDI+ could not make, and the base class's plain
// rectangles; then hit tests and invalidation rectangles of an element
// that keeps a render matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/markup/elements/KTPMarkupFrameworkElement.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupTransformationMatrix.h"
#include "toolkit/markup/tests/testkit/MarkupLayoutFixture.h"

using namespace Gdiplus;

namespace {

const KTPMarkupGdiPlusFunctions& Functions() {
  const KTPMarkupGdiPlusFunctions* pFunctions = KTPMarkupGetGdiPlus();
  EXPECT_NE(nullptr, pFunctions);
  static KTPMarkupGdiPlusFunctions s_none;
  return pFunctions ? *pFunctions : s_none;
}

// m11 m12 m21 m22 dx dy, as GDI+ orders them (row vectors).
std::unique_ptr<CKTPMarkupGdiPlusTransformationMatrix> Matrix(float m11, float m12, float m21, float m22, float dx,
                                                              float dy) {
  GpMatrix* pMatrix = nullptr;
  Functions().GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &pMatrix);
  return std::make_unique<CKTPMarkupGdiPlusTransformationMatrix>(pMatrix, &Functions());
}

std::unique_ptr<CKTPMarkupGdiPlusTransformationMatrix> Rotation(float fDegrees) {
  const double d = fDegrees * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(d)), s = static_cast<float>(std::sin(d));
  return Matrix(c, s, -s, c, 0, 0);
}

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

struct Hit {
  POINT pt;
  BOOL bInside;
};

// The rectangle (0, 0, 10, 10) under each matrix: its bounding box and
// points in and out of it as transformed.
TEST(MarkupMatrix, HitTestsAndBoundsFollowTheTransformedCorners) {
  const RECT rc = {0, 0, 10, 10};
  const POINT noOffset = {0, 0};
  const struct Row {
    const char* name;
    std::unique_ptr<CKTPMarkupGdiPlusTransformationMatrix> pMatrix;
    POINT ptOffset;
    std::string bounds;
    std::vector<Hit> hits;
  } rows[] = {
      {"identity: every edge inside, the right and bottom ones too",
       Matrix(1, 0, 0, 1, 0, 0),
       noOffset,
       "0,0,10,10",
       {{{0, 0}, TRUE}, {{10, 0}, TRUE}, {{10, 10}, TRUE}, {{0, 10}, TRUE}, {{5, 10}, TRUE}, {{10, 5}, TRUE},
        {{5, 5}, TRUE}, {{11, 5}, FALSE}, {{5, 11}, FALSE}, {{-1, 5}, FALSE}}},
      {"45 degrees: the bounding square, its corners outside the diamond",
       Rotation(45),
       noOffset,
       "-7,0,7,14",
       {{{0, 7}, TRUE}, {{0, 1}, TRUE}, {{-6, 7}, TRUE}, {{6, 7}, TRUE}, {{-6, 1}, FALSE}, {{6, 13}, FALSE},
        {{6, 1}, FALSE}}},
      {"scale 0 in x: the line, beyond its ends too, and nothing beside it",
       Matrix(0, 0, 0, 1, 0, 0),
       noOffset,
       "0,0,0,10",
       {{{0, 5}, TRUE}, {{0, 0}, TRUE}, {{0, 50}, TRUE}, {{0, -30}, TRUE}, {{1, 5}, FALSE}, {{-1, 5}, FALSE}}},
      {"scale 0 on both axes: the single point only",
       Matrix(0, 0, 0, 0, 3, 4),
       noOffset,
       "3,4,3,4",
       {{{3, 4}, TRUE}, {{3, 5}, FALSE}, {{0, 0}, FALSE}}},
      {"translated, the offset taken off",
       Matrix(1, 0, 0, 1, 100, 200),
       POINT{90, 190},
       "10,10,20,20",
       {{{10, 10}, TRUE}, {{20, 20}, TRUE}, {{9, 10}, FALSE}, {{100, 200}, FALSE}}},
      {"scaled by 2 and mirrored in y",
       Matrix(2, 0, 0, -2, 0, 0),
       noOffset,
       "0,-20,20,0",
       {{{20, -20}, TRUE}, {{10, -10}, TRUE}, {{10, 10}, FALSE}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RECT bounds = {1, 2, 3, 4};
    row.pMatrix->TransformRect(&bounds, rc, row.ptOffset);
    EXPECT_EQ(row.bounds, Text(bounds));
    for (const Hit& hit : row.hits)
      EXPECT_EQ(hit.bInside, row.pMatrix->HitTest(rc, row.ptOffset, hit.pt)) << hit.pt.x << "," << hit.pt.y;
  }
}

TEST(MarkupMatrix, TranslatePrependsAndClonesAreIndependent) {
  std::unique_ptr<CKTPMarkupGdiPlusTransformationMatrix> pScale = Matrix(2, 0, 0, 2, 0, 0);
  std::unique_ptr<CKTPMarkupTransformationMatrix> pClone(pScale->Clone());
  ASSERT_NE(nullptr, pClone);
  // Prepended: the offset is scaled with the rest.
  pScale->Translate(POINT{5, 1});
  RECT bounds = {};
  pScale->TransformRect(&bounds, RECT{0, 0, 1, 1}, POINT{0, 0});
  EXPECT_EQ("10,2,12,4", Text(bounds));
  pClone->TransformRect(&bounds, RECT{0, 0, 1, 1}, POINT{0, 0});
  EXPECT_EQ("0,0,2,2", Text(bounds));
}

// Far and non-finite transforms saturate rather than wrap; a matrix GDI+
// did not make hits nothing and maps to nothing.
TEST(MarkupMatrix, WhatCannotBeComputedGivesNothing) {
  RECT bounds = {};
  Matrix(1e30f, 0, 0, 1, 0, 0)->TransformRect(&bounds, RECT{-1, 0, 1, 1}, POINT{0, 0});
  EXPECT_EQ(INT_MIN, bounds.left);
  EXPECT_EQ(INT_MAX, bounds.right);

  CKTPMarkupGdiPlusTransformationMatrix none(nullptr, &Functions());
  EXPECT_EQ(nullptr, none.Clone());
  EXPECT_FALSE(none.HitTest(RECT{0, 0, 10, 10}, POINT{0, 0}, POINT{5, 5}));
  bounds = RECT{1, 2, 3, 4};
  none.TransformRect(&bounds, RECT{0, 0, 10, 10}, POINT{0, 0});
  EXPECT_EQ("0,0,0,0", Text(bounds));
  none.Translate(POINT{1, 1});  // nothing to move
}

// The base class knows no transform: PtInRect, the right and bottom edges
// outside, the offset ignored.
TEST(MarkupMatrix, BaseClassUsesThePlainRectangle) {
  class CPlain : public CKTPMarkupTransformationMatrix {
   public:
    CKTPMarkupTransformationMatrix* Clone() const override { return new CPlain; }
  } plain;
  const RECT rc = {0, 0, 10, 10};
  EXPECT_TRUE(plain.HitTest(rc, POINT{50, 50}, POINT{0, 0}));
  EXPECT_TRUE(plain.HitTest(rc, POINT{50, 50}, POINT{9, 9}));
  EXPECT_FALSE(plain.HitTest(rc, POINT{50, 50}, POINT{10, 5}));
  EXPECT_FALSE(plain.HitTest(rc, POINT{50, 50}, POINT{5, 10}));
  RECT bounds = {};
  plain.TransformRect(&bounds, rc, POINT{50, 50});
  EXPECT_EQ("0,0,10,10", Text(bounds));
}

TEST(MarkupMatrix, TriangleTestCountsEdgesAndFlatTriangles) {
  const struct Row {
    const char* name;
    PointF a, b, c, pt;
    BOOL bInside;
  } rows[] = {
      {"inside", {0, 0}, {10, 0}, {0, 10}, {2, 2}, TRUE},
      {"on the slanted edge", {0, 0}, {10, 0}, {0, 10}, {5, 5}, TRUE},
      {"a corner", {0, 0}, {10, 0}, {0, 10}, {10, 0}, TRUE},
      {"outside", {0, 0}, {10, 0}, {0, 10}, {6, 6}, FALSE},
      {"either winding", {0, 0}, {0, 10}, {10, 0}, {2, 2}, TRUE},
      {"flat: on its line, past its ends", {0, 0}, {5, 5}, {10, 10}, {20, 20}, TRUE},
      {"flat: beside its line", {0, 0}, {5, 5}, {10, 10}, {1, 0}, FALSE},
      {"one point: itself", {3, 3}, {3, 3}, {3, 3}, {3, 3}, TRUE},
      {"one point: anything else", {3, 3}, {3, 3}, {3, 3}, {3, 4}, FALSE},
  };
  for (const Row& row : rows) EXPECT_EQ(row.bInside, KTPMarkupIsInTriangle(row.a, row.b, row.c, row.pt)) << row.name;
}

// An element keeping a render matrix (as a transformed render leaves it)
// is hit and repainted where the matrix puts it: here, half size and moved
// right by 10, so the element of 100 x 20 shows at (10, 0, 60, 10).
TEST(MarkupMatrix, ElementsHitTestAndInvalidateThroughTheirMatrix) {
  markup_layout_test::RegisterTestClasses();
  CKTPMarkupAutoPtr<CTestRepaintContext> pContext(markup_layout_test::NewContext());
  CKTPMarkupAutoPtr<CTestLayoutElement> pElement(markup_layout_test::NewElement(pContext, 100, 20));
  markup_layout_test::Layout(pElement, pContext, 100, 20);
  EXPECT_EQ(pElement.Get(), pElement->InputHitTest(80, 15));
  pElement->SetRenderMatrix(Matrix(0.5f, 0, 0, 0.5f, 10, 0).release());
  const struct {
    int x, y;
    BOOL bHit;
  } hits[] = {{10, 0, TRUE}, {60, 10, TRUE}, {35, 5, TRUE}, {80, 15, FALSE}, {5, 5, FALSE}, {61, 5, FALSE}};
  for (const auto& hit : hits)
    EXPECT_EQ(hit.bHit ? pElement.Get() : nullptr, pElement->InputHitTest(hit.x, hit.y)) << hit.x << "," << hit.y;
  const RECT rcUpdate = pElement->GetUpdateRect();
  EXPECT_EQ("10,0,60,10", Text(rcUpdate));
  pElement->SetRenderMatrix(nullptr);
  EXPECT_EQ(pElement.Get(), pElement->InputHitTest(80, 15));
}

}  // namespace
