#pragma once
// Points and point lists: coordinates for gradients and shapes.
//
// A point's text is two markup numbers, "x,y" (KTPMarkupNumber.h); a
// property whose metadata has the DPI flags scales x and y from 96 DPI to
// the context's DPI. A point list's text is pairs of numbers ("1,2 3,4" or
// "1,2,3,4"), always scaled. Every coordinate a list holds is a finite
// float: text whose number would not fit one fails to convert, so bounds
// and stretched points never start from infinity.

#include <windows.h>

#include <gdiplus.h>

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupPoint : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupPoint)

 public:
  explicit CKTPMarkupPoint(double x = 0.0, double y = 0.0) : m_x(x), m_y(y) {}

  double GetX() const { return m_x; }
  double GetY() const { return m_y; }
  void Assign(const CKTPMarkupPoint& other) {
    m_x = other.m_x;
    m_y = other.m_y;
  }

  // "x,y" with blanks allowed around the comma; NULL for anything else.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 private:
  double m_x;
  double m_y;
};

using CKTPMarkupPointArray = CArray<Gdiplus::PointF, const Gdiplus::PointF&>;

class CKTPMarkupPointCollection : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupPointCollection)

 public:
  CKTPMarkupPointCollection() = default;
  // Copies the points and computes their bounds.
  explicit CKTPMarkupPointCollection(const CKTPMarkupPointArray& arrPoints);

  const CKTPMarkupPointArray& GetPoints() const { return m_arrPoints; }
  // The integer box around the points (each coordinate rounded half away
  // from zero); empty without points.
  const RECT& GetBounds() const { return m_rcBounds; }
  // The points mapped from their bounds onto (0, 0, cx, cy); an axis on
  // which the bounds have no extent keeps its coordinates, and points whose
  // bounds are a single point come back unchanged.
  void GetStretchedPoints(CKTPMarkupPointArray& arrPoints, int cx, int cy) const;

  // Appends the points of a point-list text, scaled to the context's DPI
  // (no scaling without a context). FALSE for a NULL text or a text that
  // does not read; the points read before the failure stay appended.
  static BOOL ParsePoints(CKTPMarkupContext* pContext, LPCWSTR lpszText, CKTPMarkupPointArray& arrPoints);

  // A new collection from a point-list text (the builder's context scales
  // it), or NULL when the text does not read.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;

 private:
  void UpdateBounds();

  CKTPMarkupPointArray m_arrPoints;
  RECT m_rcBounds = {};
};
