#pragma once
// How the GDI+ back end paints with markup brushes and strokes: the GDI+
// colour of a markup colour under an opacity, solid and linear-gradient
// brushes for a reference rectangle, pens with their dashes, caps and
// joins, and the dash pattern a stroke may safely be given.
//
// Everything made here is the caller's, owned by the returned pointer and
// deleted with it; a brush or pen that cannot be made comes back empty, and
// that part of the drawing is skipped. Brushes other than solid colours and
// linear gradients (exactly those types) paint nothing on GDI+.

#include <windows.h>

#include <gdiplus.h>

#include <vector>

#include "toolkit/markup/render/system/KTPMarkupGdiPlusScoped.h"

class CKTPMarkupBrush;
class CKTPMarkupDoubleCollection;
struct CKTPMarkupStrokeStyle;
struct KTPMarkupGdiPlusFunctions;

// A markup colour (alpha << 24 | COLORREF) as GDI+ ARGB, its alpha scaled
// by the opacity (truncated; an opacity outside 0..1, or not a number, is
// taken as the nearest of 0 and 1, 0 for NaN).
Gdiplus::ARGB KTPMarkupGdiPlusColor(COLORREF clrValue, double dOpacity);

// A stroke's dashes never number more than this along one figure: GDI+
// widens every dash on its own, so a pattern of tiny dashes takes seconds to
// minutes for one line, and such a pattern could not be told from a solid
// line anyway.
constexpr double kKTPMarkupMaxDashesAlongFigure = 10000.0;

// The pattern (in multiples of the thickness) a stroke is dashed with, into
// pPattern; FALSE for a solid stroke. A single value v means (v, v). No
// values, or any value that is 0, negative or not finite, make the stroke
// solid; so does a pattern that would lay more than
// kKTPMarkupMaxDashesAlongFigure dashes along a figure dFigureLength long
// (an upper bound of the figure's length, in the pen's units; infinite or
// NaN counts as endless).
BOOL KTPMarkupGetGdiPlusDashPattern(const CKTPMarkupDoubleCollection* pDashes, double dThickness,
                                    double dFigureLength, std::vector<float>* pPattern);

// Upper bounds of a figure's length for the dash rule above: the sum of
// the distances between consecutive points (a closed figure adds the way
// back); a Bezier's control polygon is never shorter than its curve.
double KTPMarkupGdiPlusFigureLength(const Gdiplus::PointF* pPoints, int nCount, BOOL bClosed);
double KTPMarkupGdiPlusFigureLength(const POINT* pPoints, int nCount, BOOL bClosed);

// Brushes and pens of one device context, under its opacity.
class CKTPMarkupGdiPlusPaint {
 public:
  CKTPMarkupGdiPlusPaint(const KTPMarkupGdiPlusFunctions& functions, double dOpacity)
      : m_functions(functions), m_dOpacity(dOpacity) {}

  // A brush for the reference rectangle. A gradient's points are relative to
  // the integer rectangle unless its MappingMode is Absolute (then they are
  // device pixels); to the float rectangle they are always relative.
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CreateBrush(CKTPMarkupBrush* pBrush, const RECT& rc) const;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CreateBrush(CKTPMarkupBrush* pBrush, const Gdiplus::RectF& rc) const;
  // A pen dWidth wide (the stroke's thickness bounded for the clip,
  // KTPMarkupSystemBounds.h) for a visible stroke
  // (CKTPMarkupStrokeStyle::IsVisible), its brush made for the reference
  // rectangle; its dashes keep the lengths the stroke's own thickness gives
  // them. dFigureLength bounds the length of what it will draw (for the dash
  // rule).
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> CreatePen(const CKTPMarkupStrokeStyle* pStroke, const RECT& rc,
                                                 double dFigureLength, double dWidth) const;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> CreatePen(const CKTPMarkupStrokeStyle* pStroke, const Gdiplus::RectF& rc,
                                                 double dFigureLength, double dWidth) const;

 private:
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CreateSolidBrush(CKTPMarkupBrush* pBrush) const;
  // The gradient from S to E (device pixels); NULL when the brush is not a
  // linear gradient with stops.
  CKTPMarkupGdiPlusPtr<Gdiplus::GpBrush> CreateGradientBrush(CKTPMarkupBrush* pBrush, double x, double y, double cx,
                                                             double cy, BOOL bHonourAbsolute) const;
  CKTPMarkupGdiPlusPtr<Gdiplus::GpPen> FinishPen(const CKTPMarkupStrokeStyle* pStroke, Gdiplus::GpPen* pPen,
                                                 double dFigureLength, double dWidth) const;
  Gdiplus::GpPen* CreateSolidPen(const CKTPMarkupStrokeStyle* pStroke, double dWidth, BOOL* pbSolid) const;

  const KTPMarkupGdiPlusFunctions& m_functions;
  double m_dOpacity;
};
