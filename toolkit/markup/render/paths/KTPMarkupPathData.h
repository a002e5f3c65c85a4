#pragma once
// CKTPMarkupPathData ("Data"): the geometry a Path draws, an immutable array
// of float points with one type byte per point and the whole-pixel box that
// encloses them.
//
// Made from a Data text (ConvertFrom, through CKTPMarkupPathDataBuilder), by
// the device contexts for rounded rectangles, or by CreateStretched; never
// changed afterwards. Type bytes are the graphics library's path point
// types, so a back end can hand the arrays over unchanged: start of a
// figure, line to, three points per cubic Bezier, and the close flag on a
// figure's last point. Paths are filled with the alternate rule.
//
// A PathGeometry child element becomes the PathGeometry value; nothing reads
// it, and markup that gives a path its figures that way draws nothing.

#include <windows.h>

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupPathGeometry;

// A point of a path: two floats, laid out as Gdiplus::PointF.
struct MARKUP_POINTF {
  float x;
  float y;
};

enum KTPMarkupPathPointType : BYTE {
  ktpMarkupPathPointStart = 0,
  ktpMarkupPathPointLine = 1,
  ktpMarkupPathPointBezier = 3,
  ktpMarkupPathPointTypeMask = 0x07,
  ktpMarkupPathPointCloseSubpath = 0x80,
};

class CKTPMarkupPathData : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupPathData)

 public:
  // Empty: no points, empty bounds.
  CKTPMarkupPathData();
  // Copies nCount points and types (empty for nCount 0 or less) and computes
  // the bounds.
  CKTPMarkupPathData(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount);
  ~CKTPMarkupPathData() override;

  int GetCount() const { return m_nCount; }
  const MARKUP_POINTF* GetPoints() const { return m_pPoints; }
  const BYTE* GetTypes() const { return m_pTypes; }
  // The whole-pixel box around the points (floor of the least, ceiling of
  // the greatest coordinates, saturated to the int range); empty without
  // points.
  RECT GetBounds() const { return m_rcBounds; }
  // The pixel offset mode GDI+ strokes the path with; 0: the device
  // context's current mode.
  int GetPixelOffsetMode() const { return m_nPixelOffsetMode; }
  void SetPixelOffsetMode(int nMode) { m_nPixelOffsetMode = nMode; }

  // A new path (one reference) with the points mapped from the bounds onto
  // (0, 0, cx, cy); the same points when the bounds are flat on either axis.
  CKTPMarkupPathData* CreateStretched(int cx, int cy) const;

  // Borrowed; NULL when unset.
  CKTPMarkupPathGeometry* GetPathGeometry() const;

  // A Data text becomes a new path; a syntax error is a load error. NULL
  // for anything that is not text.
  CKTPMarkupObject* ConvertFrom(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pObject) const override;
  // A PathGeometry becomes the PathGeometry value; anything else is refused.
  void SetContentObject(CKTPMarkupBuilder* pBuilder, CKTPMarkupObject* pContent) override;

  static CKTPMarkupDependencyProperty* m_pPathGeometryProperty;

 private:
  void UpdateBounds();

  MARKUP_POINTF* m_pPoints = nullptr;
  int m_nCount = 0;
  BYTE* m_pTypes = nullptr;
  RECT m_rcBounds = {};
  int m_nPixelOffsetMode = 0;
};
