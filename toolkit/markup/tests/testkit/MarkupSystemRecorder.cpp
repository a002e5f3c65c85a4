/*
 * Runs a drawing callback and reports which coordinates, pens, dashes and transforms lie past the
 * limits the header sets. For GDI the callback draws on a metafile DC, and the records are read
 * back afterwards with the origins followed from record to record. For GDI+ a copied function
 * table is put in force for the length of the callback; its replaced entries note their arguments
 * in file-level state and then pass the call on to the table that was bound before. That shared
 * state is reset around each GDI+ recording, so recordings must not overlap. The clip-bounds
 * override works the same way with its own saved table, which lets a recording be stacked on top
 * of it.
 */
#include "toolkit/markup/tests/testkit/MarkupSystemRecorder.h"

#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"

namespace markup_render_test {
namespace {

// ---- GDI: the records of a metafile DC ----

// What the records of a metafile handed GDI, in device pixels: the window
// and viewport origins followed through the records (the DC maps one
// logical unit to one device pixel).
class CRecordReader {
 public:
  // Findings gather in record order, and one record can add several, since each of its points is
  // checked on its own.
  std::vector<std::string> outOfRange;
  int nRecords = 0;
  int nDrawings = 0;

  // Records must arrive in the order they were made, because an origin record changes how the
  // points of later records are mapped. The count comes first, so the header, the end and records
  // without a case below are in nRecords too.
  void Read(const ENHMETARECORD* pRecord) {
    ++nRecords;
    const DWORD* d = pRecord->dParm;
    switch (pRecord->iType) {
      case EMR_SETVIEWPORTORGEX:
        // The viewport origin is already in device pixels, so it is checked with no offset added.
        m_viewport = POINTL{static_cast<LONG>(d[0]), static_cast<LONG>(d[1])};
        Device("viewport origin", m_viewport.x, m_viewport.y, 0, 0);
        break;
      case EMR_SETWINDOWORGEX:
        // The window origin is in logical units and is only stored; a bad one shows up through the
        // points it moves.
        m_window = POINTL{static_cast<LONG>(d[0]), static_cast<LONG>(d[1])};
        break;
      case EMR_MOVETOEX:
      case EMR_LINETO:
        // EMR_MOVETOEX and EMR_LINETO share one record layout, a single POINTL, so one cast serves
        // both.
        Point("line", reinterpret_cast<const EMRLINETO*>(pRecord)->ptl);
        break;
      case EMR_ELLIPSE:
      case EMR_RECTANGLE:
        Rect("ellipse", reinterpret_cast<const EMRELLIPSE*>(pRecord)->rclBox);
        break;
      case EMR_INTERSECTCLIPRECT:
        Rect("clip", reinterpret_cast<const EMRINTERSECTCLIPRECT*>(pRecord)->rclClip);
        break;
      case EMR_EXTTEXTOUTW: {
        const auto* pText = reinterpret_cast<const EMREXTTEXTOUTW*>(pRecord);
        Point("text origin", pText->emrtext.ptlReference);
        Rect("text rectangle", pText->emrtext.rcl);
        break;
      }
      case EMR_POLYLINE:
      case EMR_POLYGON:
      case EMR_POLYBEZIERTO:
      case EMR_POLYLINETO: {
        // These four record types share the EMRPOLYLINE layout: cptl points stored in aptl.
        // Control points of a Bezier are checked like any other point.
        const auto* pPoly = reinterpret_cast<const EMRPOLYLINE*>(pRecord);
        for (DWORD i = 0; i < pPoly->cptl; ++i) Point("polyline", pPoly->aptl[i]);
        break;
      }
      case EMR_POLYLINE16:
      case EMR_POLYGON16:
      case EMR_POLYBEZIERTO16:
      case EMR_POLYLINETO16: {
        const auto* pPoly = reinterpret_cast<const EMRPOLYLINE16*>(pRecord);
        // The 16-bit records hold SHORT coordinates, widened here to LONG. Such a point is within
        // range by itself, so only the origins can carry it out.
        for (DWORD i = 0; i < pPoly->cpts; ++i) Point("polyline", POINTL{pPoly->apts[i].x, pPoly->apts[i].y});
        break;
      }
      case EMR_POLYPOLYGON: {
        const auto* pPoly = reinterpret_cast<const EMRPOLYPOLYGON*>(pRecord);
        // The points start right after the array of per-polygon counts, which has nPolys entries.
        // With nPolys 2 and counts 3 and 4, the seven points begin at aPolyCounts + 2 and are
        // checked as one flat run.
        const auto* pPoints = reinterpret_cast<const POINTL*>(pPoly->aPolyCounts + pPoly->nPolys);
        for (DWORD i = 0; i < pPoly->cptl; ++i) Point("polygons", pPoints[i]);
        break;
      }
      case EMR_POLYPOLYGON16: {
        const auto* pPoly = reinterpret_cast<const EMRPOLYPOLYGON16*>(pRecord);
        const auto* pPoints = reinterpret_cast<const POINTS*>(pPoly->aPolyCounts + pPoly->nPolys);
        for (DWORD i = 0; i < pPoly->cpts; ++i) Point("polygons", POINTL{pPoints[i].x, pPoints[i].y});
        break;
      }
      case EMR_BITBLT: {
        const auto* pBlt = reinterpret_cast<const EMRBITBLT*>(pRecord);
        Blit("bitmap", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_STRETCHBLT: {
        const auto* pBlt = reinterpret_cast<const EMRSTRETCHBLT*>(pRecord);
        Blit("stretched bitmap", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_ALPHABLEND: {
        const auto* pBlt = reinterpret_cast<const EMRALPHABLEND*>(pRecord);
        Blit("alpha bitmap", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_TRANSPARENTBLT: {
        const auto* pBlt = reinterpret_cast<const EMRTRANSPARENTBLT*>(pRecord);
        Blit("transparent bitmap", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_MASKBLT: {
        const auto* pBlt = reinterpret_cast<const EMRMASKBLT*>(pRecord);
        Blit("masked bitmap", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_STRETCHDIBITS: {
        const auto* pBlt = reinterpret_cast<const EMRSTRETCHDIBITS*>(pRecord);
        Blit("stretched pixels", pBlt->xDest, pBlt->yDest, pBlt->cxDest, pBlt->cyDest);
        break;
      }
      case EMR_SETDIBITSTODEVICE: {
        const auto* pBlt = reinterpret_cast<const EMRSETDIBITSTODEVICE*>(pRecord);
        // This record does not stretch, so it has no destination size; the source size is also the
        // extent on the device.
        Blit("pixels", pBlt->xDest, pBlt->yDest, static_cast<LONG>(pBlt->cxSrc), static_cast<LONG>(pBlt->cySrc));
        break;
      }
      case EMR_CREATEPEN:
        // A LOGPEN keeps its width in a POINT, of which GDI uses x alone.
        Pen(reinterpret_cast<const EMRCREATEPEN*>(pRecord)->lopn.lopnWidth.x);
        break;
      case EMR_EXTCREATEPEN:
        // elpWidth is unsigned; widened to 64 bits, a value past the int range stays a large width
        // instead of turning negative.
        Pen(static_cast<LONGLONG>(reinterpret_cast<const EMREXTCREATEPEN*>(pRecord)->elp.elpWidth));
        break;
      default:
        // Returning here skips the second switch, so a record without a case above is never
        // counted as a drawing.
        return;
    }
    // A record of drawing (origins, clips and pens, which draw nothing on
    // their own, and the header and end, not counted).
    switch (pRecord->iType) {
      case EMR_SETVIEWPORTORGEX:
      case EMR_SETWINDOWORGEX:
      case EMR_INTERSECTCLIPRECT:
      case EMR_CREATEPEN:
      case EMR_EXTCREATEPEN:
        break;
      default:
        ++nDrawings;
    }
  }

 private:
  // Takes a point and its offset in 64 bits, so the sum can't wrap: x 2147483647 with dx 100 gives
  // 2147483747. The range is inclusive, so exactly 134217728 passes. A point adds at most one
  // finding, even if both axes are out.
  void Device(const char* lpszWhat, LONGLONG x, LONGLONG y, LONGLONG dx, LONGLONG dy) {
    const double xDevice = static_cast<double>(x + dx), yDevice = static_cast<double>(y + dy);
    if (std::fabs(xDevice) <= kSystemDeviceRange && std::fabs(yDevice) <= kSystemDeviceRange) return;
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), "%s at (%.0f, %.0f)", lpszWhat, xDevice, yDevice);
    outOfRange.push_back(szLine);
  }
  // Maps logical to device as x - window + viewport: with x 50, window origin 200 and viewport
  // origin 10, the point lands at -140.
  void Point(const char* lpszWhat, const POINTL& pt) {
    Device(lpszWhat, pt.x, pt.y, static_cast<LONGLONG>(m_viewport.x) - m_window.x,
           static_cast<LONGLONG>(m_viewport.y) - m_window.y);
  }
  // A blit's destination, its far corner in 64 bits (a width past the int
  // range wraps in the record's own sum).
  void Blit(const char* lpszWhat, LONG x, LONG y, LONG cx, LONG cy) {
    // With x 2147483000 and cx 1000 the far corner is 2147484000; the same sum in a LONG would
    // come out negative.
    const LONGLONG dx = static_cast<LONGLONG>(m_viewport.x) - m_window.x;
    const LONGLONG dy = static_cast<LONGLONG>(m_viewport.y) - m_window.y;
    Device(lpszWhat, x, y, dx, dy);
    Device(lpszWhat, static_cast<LONGLONG>(x) + cx, static_cast<LONGLONG>(y) + cy, dx, dy);
  }
  // Two opposite corners are enough: the other two repeat the same x and y values. A rectangle
  // wholly out of range gives two findings.
  void Rect(const char* lpszWhat, const RECTL& rc) {
    Point(lpszWhat, POINTL{rc.left, rc.top});
    Point(lpszWhat, POINTL{rc.right, rc.bottom});
  }
  // A pen is judged when it is created, whether or not anything is drawn with it, and a width
  // equal to the limit passes.
  void Pen(LONGLONG nWidth) {
    if (nWidth <= kSystemWidestPen) return;
    outOfRange.push_back("a pen " + std::to_string(nWidth) + " wide");
  }

  // Both origins start at (0, 0), as they do on a new DC, so points recorded before any origin
  // record map to themselves.
  POINTL m_viewport = {};
  POINTL m_window = {};
};

// EnumEnhMetaFile hands back the reader's address in lParam. Returning nonzero keeps the
// enumeration going; 0 would end it and leave later records unread.
int CALLBACK ReadRecord(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam) {
  reinterpret_cast<CRecordReader*>(lParam)->Read(pRecord);
  return 1;
}

// ---- GDI+: a recording table ----

const KTPMarkupGdiPlusFunctions* g_pReal = nullptr;
// The recording functions must match GDI+'s plain function signatures, which have no room for a
// context pointer, so their results are kept at file level.
std::vector<std::string> g_outOfRange;
// The points each path was created with, kept by its handle, so that filling or drawing the path
// can check them later.
std::map<Gdiplus::GpPath*, std::vector<Gdiplus::PointF>> g_paths;
// Counts drawings, clips, world transforms and dash arrays; creating pens and creating or deleting
// paths leaves it alone.
int g_nCalls = 0;
// Not world transforms, clips or dash patterns: a drawing that only sets a
// transform has drawn nothing.
int g_nDrawings = 0;

// Declared ahead because Device calls it and its definition comes after.
void PenWidth(Gdiplus::REAL fWidth);

// The points mapped by the Graphics' world transform onto the device, and
// the pen drawing them as wide as the transform makes it there.
void Device(Gdiplus::GpGraphics* pGraphics, const char* lpszWhat, std::vector<Gdiplus::PointF> points,
            Gdiplus::GpPen* pPen = nullptr) {
  // The transform is read back from the Graphics on every call, so this follows whatever the
  // drawing has set by then. The points are a copy held by value and are mapped in place, leaving
  // the caller's arrays as they were for the real call.
  ++g_nCalls;
  Gdiplus::GpMatrix* pMatrix = nullptr;
  g_pReal->GdipCreateMatrix(&pMatrix);
  g_pReal->GdipGetWorldTransform(pGraphics, pMatrix);
  Gdiplus::REAL m[6] = {};
  g_pReal->GdipGetMatrixElements(pMatrix, m);
  if (!points.empty()) g_pReal->GdipTransformMatrixPoints(pMatrix, points.data(), static_cast<INT>(points.size()));
  g_pReal->GdipDeleteMatrix(pMatrix);
  // The first two pairs of elements are where the unit x and y vectors go; the longer one gives
  // the largest stretch. A pen 4 wide under a scale of 3 by 2 counts as 12.
  Gdiplus::REAL fWidth = 0.0f;
  if (pPen && g_pReal->GdipGetPenWidth(pPen, &fWidth) == Gdiplus::Ok)
    PenWidth(static_cast<Gdiplus::REAL>(fWidth * std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]))));
  // The first point out of range is reported and the rest are skipped, so a long polygon adds one
  // line. A NaN fails both comparisons and is therefore reported as well.
  for (const Gdiplus::PointF& pt : points) {
    if (std::fabs(pt.X) <= kSystemDeviceRange && std::fabs(pt.Y) <= kSystemDeviceRange) continue;
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), "%s at (%g, %g)", lpszWhat, pt.X, pt.Y);
    g_outOfRange.push_back(szLine);
    return;
  }
}
// A call that draws: counted as a drawing, and checked as above.
void Draw(Gdiplus::GpGraphics* pGraphics, const char* lpszWhat, std::vector<Gdiplus::PointF> points,
          Gdiplus::GpPen* pPen = nullptr) {
  // Fills and pictures pass no pen, which leaves out the width check.
  ++g_nDrawings;
  Device(pGraphics, lpszWhat, std::move(points), pPen);
}
// Opposite corners hold the extremes of both axes as long as the world transform only scales and
// moves.
std::vector<Gdiplus::PointF> Corners(Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) { return {Gdiplus::PointF(x, y), Gdiplus::PointF(x + cx, y + cy)}; }
// Integer points become floats so that they can go through the same matrix call. Past 2^24 a float
// rounds them: 2147483647 becomes 2147483648.
std::vector<Gdiplus::PointF> Floats(const Gdiplus::GpPoint* pPoints, INT n) {
  std::vector<Gdiplus::PointF> points;
  for (INT i = 0; i < n; ++i) points.push_back(Gdiplus::PointF(static_cast<Gdiplus::REAL>(pPoints[i].X), static_cast<Gdiplus::REAL>(pPoints[i].Y)));
  return points;
}
// The test is written so that a NaN width fails it and is reported.
void PenWidth(Gdiplus::REAL fWidth) {
  if (fWidth <= kSystemWidestPen) return;
  char szLine[80];
  std::snprintf(szLine, sizeof(szLine), "a pen %g wide", fWidth);
  g_outOfRange.push_back(szLine);
}

// The width is checked here as given, and again scaled by the world transform when the pen draws,
// so one wide pen can lead to more than one finding.
Gdiplus::GpStatus WINGDIPAPI RecordPen1(Gdiplus::ARGB color, Gdiplus::REAL fWidth, Gdiplus::GpUnit unit, Gdiplus::GpPen** ppPen) {
  PenWidth(fWidth);
  return g_pReal->GdipCreatePen1(color, fWidth, unit, ppPen);
}
Gdiplus::GpStatus WINGDIPAPI RecordPen2(Gdiplus::GpBrush* pBrush, Gdiplus::REAL fWidth, Gdiplus::GpUnit unit, Gdiplus::GpPen** ppPen) {
  PenWidth(fWidth);
  return g_pReal->GdipCreatePen2(pBrush, fWidth, unit, ppPen);
}
// The pattern of the drawing entries below: check a copy of the geometry first, then make the real
// call with the caller's own arguments and return its status, so the drawing behaves as it would
// unrecorded.
Gdiplus::GpStatus WINGDIPAPI RecordLineI(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, INT x1, INT y1, INT x2, INT y2) {
  Draw(g, "line", {Gdiplus::PointF(static_cast<Gdiplus::REAL>(x1), static_cast<Gdiplus::REAL>(y1)), Gdiplus::PointF(static_cast<Gdiplus::REAL>(x2), static_cast<Gdiplus::REAL>(y2))}, pPen);
  return g_pReal->GdipDrawLineI(g, pPen, x1, y1, x2, y2);
}
Gdiplus::GpStatus WINGDIPAPI RecordLinesI(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, GDIPCONST Gdiplus::GpPoint* p, INT n) {
  Draw(g, "lines", Floats(p, n), pPen);
  return g_pReal->GdipDrawLinesI(g, pPen, p, n);
}
Gdiplus::GpStatus WINGDIPAPI RecordLines(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, GDIPCONST Gdiplus::GpPointF* p, INT n) {
  Draw(g, "lines", std::vector<Gdiplus::PointF>(p, p + n), pPen);
  return g_pReal->GdipDrawLines(g, pPen, p, n);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillPolygonI(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, GDIPCONST Gdiplus::GpPoint* p, INT n, Gdiplus::GpFillMode m) {
  Draw(g, "polygon", Floats(p, n));
  return g_pReal->GdipFillPolygonI(g, b, p, n, m);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawPolygonI(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, GDIPCONST Gdiplus::GpPoint* p, INT n) {
  Draw(g, "polygon", Floats(p, n), pPen);
  return g_pReal->GdipDrawPolygonI(g, pPen, p, n);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillPolygon(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, GDIPCONST Gdiplus::GpPointF* p, INT n, Gdiplus::GpFillMode m) {
  Draw(g, "polygon", std::vector<Gdiplus::PointF>(p, p + n));
  return g_pReal->GdipFillPolygon(g, b, p, n, m);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawPolygon(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, GDIPCONST Gdiplus::GpPointF* p, INT n) {
  Draw(g, "polygon", std::vector<Gdiplus::PointF>(p, p + n), pPen);
  return g_pReal->GdipDrawPolygon(g, pPen, p, n);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillEllipse(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) {
  Draw(g, "ellipse", Corners(x, y, cx, cy));
  return g_pReal->GdipFillEllipse(g, b, x, y, cx, cy);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawEllipse(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) {
  Draw(g, "ellipse", Corners(x, y, cx, cy), pPen);
  return g_pReal->GdipDrawEllipse(g, pPen, x, y, cx, cy);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillRectangleI(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, INT x, INT y, INT cx, INT cy) {
  Draw(g, "rectangle",
         Corners(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), static_cast<Gdiplus::REAL>(cx), static_cast<Gdiplus::REAL>(cy)));
  return g_pReal->GdipFillRectangleI(g, b, x, y, cx, cy);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillRectangle(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) {
  Draw(g, "rectangle", Corners(x, y, cx, cy));
  return g_pReal->GdipFillRectangle(g, b, x, y, cx, cy);
}
Gdiplus::GpStatus WINGDIPAPI RecordSetClipRect(Gdiplus::GpGraphics* g, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy, Gdiplus::CombineMode mode) {
  // Goes through Device and not Draw: a clip's corners are checked in device pixels, but it
  // doesn't count as a drawing.
  Device(g, "clip", Corners(x, y, cx, cy));
  return g_pReal->GdipSetClipRect(g, x, y, cx, cy, mode);
}
Gdiplus::GpStatus WINGDIPAPI RecordSetClipRectI(Gdiplus::GpGraphics* g, INT x, INT y, INT cx, INT cy, Gdiplus::CombineMode mode) {
  Device(g, "clip", Corners(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y), static_cast<Gdiplus::REAL>(cx), static_cast<Gdiplus::REAL>(cy)));
  return g_pReal->GdipSetClipRectI(g, x, y, cx, cy, mode);
}
Gdiplus::GpStatus WINGDIPAPI RecordCreatePath2(GDIPCONST Gdiplus::GpPointF* p, GDIPCONST BYTE* t, INT n, Gdiplus::GpFillMode m, Gdiplus::GpPath** ppPath) {
  // The real call comes first because the handle is known only once it succeeds. The points are
  // copied, so the caller's array need not outlive this call, and an older entry under the same
  // address is replaced.
  const Gdiplus::GpStatus status = g_pReal->GdipCreatePath2(p, t, n, m, ppPath);
  if (status == Gdiplus::Ok && ppPath && *ppPath) g_paths[*ppPath] = std::vector<Gdiplus::PointF>(p, p + n);
  return status;
}
Gdiplus::GpStatus WINGDIPAPI RecordDeletePath(Gdiplus::GpPath* pPath) {
  // GDI+ may give a freed address to a later path, so the entry goes with its path.
  g_paths.erase(pPath);
  return g_pReal->GdipDeletePath(pPath);
}
Gdiplus::GpStatus WINGDIPAPI RecordFillPath(Gdiplus::GpGraphics* g, Gdiplus::GpBrush* b, Gdiplus::GpPath* pPath) {
  // A path not made through RecordCreatePath2 is looked up as an empty list: the call is still
  // counted as a drawing, but there are no points to check.
  Draw(g, "path", g_paths[pPath]);
  return g_pReal->GdipFillPath(g, b, pPath);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawPath(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, Gdiplus::GpPath* pPath) {
  Draw(g, "path", g_paths[pPath], pPen);
  return g_pReal->GdipDrawPath(g, pPen, pPath);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawImageRectRect(Gdiplus::GpGraphics* g, Gdiplus::GpImage* pImage, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy, Gdiplus::REAL sx,
                                            Gdiplus::REAL sy, Gdiplus::REAL scx, Gdiplus::REAL scy, Gdiplus::GpUnit unit,
                                            GDIPCONST Gdiplus::GpImageAttributes* pAttributes, Gdiplus::DrawImageAbort abort,
                                            VOID* pData) {
  // The destination rectangle is what reaches the device; the source rectangle is passed on
  // unchecked.
  Draw(g, "picture", Corners(x, y, cx, cy));
  return g_pReal->GdipDrawImageRectRect(g, pImage, x, y, cx, cy, sx, sy, scx, scy, unit, pAttributes, abort, pData);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawImageRect(Gdiplus::GpGraphics* g, Gdiplus::GpImage* pImage, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) {
  Draw(g, "picture", Corners(x, y, cx, cy));
  return g_pReal->GdipDrawImageRect(g, pImage, x, y, cx, cy);
}
// A world transform as it is after the call: no element that is no
// number, and its translation, where the origin of what is drawn lands,
// within the device's range.
void WorldTransform(Gdiplus::GpGraphics* g) {
  ++g_nCalls;
  Gdiplus::GpMatrix* pMatrix = nullptr;
  g_pReal->GdipCreateMatrix(&pMatrix);
  g_pReal->GdipGetWorldTransform(g, pMatrix);
  Gdiplus::REAL m[6] = {};
  g_pReal->GdipGetMatrixElements(pMatrix, m);
  g_pReal->GdipDeleteMatrix(pMatrix);
  // Every element must be finite before the translation is compared, and a transform adds one
  // finding at most.
  for (const Gdiplus::REAL f : m) {
    if (std::isfinite(f)) continue;
    g_outOfRange.push_back("a world transform that is no number");
    return;
  }
  // Elements 4 and 5 are the translation, already in device pixels; the scale has no limit of its
  // own here.
  if (std::fabs(m[4]) <= kSystemDeviceRange && std::fabs(m[5]) <= kSystemDeviceRange) return;
  char szLine[160];
  std::snprintf(szLine, sizeof(szLine), "world transform moved to (%g, %g)", m[4], m[5]);
  g_outOfRange.push_back(szLine);
}
Gdiplus::GpStatus WINGDIPAPI RecordSetWorldTransform(Gdiplus::GpGraphics* g, Gdiplus::GpMatrix* pMatrix) {
  // The transform is set first and then read back, so the check sees what GDI+ holds.
  const Gdiplus::GpStatus status = g_pReal->GdipSetWorldTransform(g, pMatrix);
  WorldTransform(g);
  return status;
}
Gdiplus::GpStatus WINGDIPAPI RecordTranslateWorldTransform(Gdiplus::GpGraphics* g, Gdiplus::REAL dx, Gdiplus::REAL dy, Gdiplus::GpMatrixOrder order) {
  // Reading the result back saves working out the order by hand: under a scale of 2, prepending a
  // move of 100 shifts the origin by 200, appending it by 100.
  const Gdiplus::GpStatus status = g_pReal->GdipTranslateWorldTransform(g, dx, dy, order);
  WorldTransform(g);
  return status;
}
Gdiplus::GpStatus WINGDIPAPI RecordSetPenDashArray(Gdiplus::GpPen* pPen, GDIPCONST Gdiplus::REAL* pDashes, INT n) {
  ++g_nCalls;
  // Any finite length passes, and the first one that isn't finite is the one reported.
  for (INT i = 0; i < n; ++i) {
    if (std::isfinite(pDashes[i])) continue;
    char szLine[80];
    std::snprintf(szLine, sizeof(szLine), "a dash %g long", pDashes[i]);
    g_outOfRange.push_back(szLine);
    break;
  }
  return g_pReal->GdipSetPenDashArray(pPen, pDashes, n);
}
Gdiplus::GpStatus WINGDIPAPI RecordDrawString(Gdiplus::GpGraphics* g, GDIPCONST WCHAR* s, INT n, GDIPCONST Gdiplus::GpFont* f,
                                     GDIPCONST Gdiplus::RectF* pLayout, GDIPCONST Gdiplus::GpStringFormat* pFormat,
                                     GDIPCONST Gdiplus::GpBrush* b) {
  // Checks the layout rectangle, not the extent of the glyphs. pLayout is read here, so it must
  // not be null.
  Draw(g, "text", Corners(pLayout->X, pLayout->Y, pLayout->Width, pLayout->Height));
  return g_pReal->GdipDrawString(g, s, n, f, pLayout, pFormat, b);
}

}  // namespace

namespace {
// Kept apart from g_pReal, so a recording started while the clip override is in force has its own
// table to forward to and neither replaces the other's.
const KTPMarkupGdiPlusFunctions* g_pClipReal = nullptr;
SIZE g_szClipSurface = {};

Gdiplus::GpStatus WINGDIPAPI SurfaceClipBounds(Gdiplus::GpGraphics* pGraphics, Gdiplus::GpRectF* pBounds) {
  Gdiplus::GpMatrix* pMatrix = nullptr;
  if (g_pClipReal->GdipCreateMatrix(&pMatrix) != Gdiplus::Ok) return Gdiplus::GenericError;
  Gdiplus::REAL m[6] = {};
  g_pClipReal->GdipGetWorldTransform(pGraphics, pMatrix);
  g_pClipReal->GdipGetMatrixElements(pMatrix, m);
  g_pClipReal->GdipDeleteMatrix(pMatrix);
  // Inverts device = world * scale + translation for each axis, which needs m[0] and m[3] to be
  // nonzero. On a surface 200 wide with scale 4 and translation 40, the left edge is (0 - 40) / 4
  // = -10, the right (200 - 40) / 4 = 40, and the width 50.
  const double l = (0.0 - m[4]) / m[0], t = (0.0 - m[5]) / m[3];
  const double r = (g_szClipSurface.cx - m[4]) / static_cast<double>(m[0]);
  const double b = (g_szClipSurface.cy - m[5]) / static_cast<double>(m[3]);
  *pBounds = Gdiplus::RectF(static_cast<Gdiplus::REAL>(l), static_cast<Gdiplus::REAL>(t),
                            static_cast<Gdiplus::REAL>(r - l), static_cast<Gdiplus::REAL>(b - t));
  return Gdiplus::Ok;
}
}  // namespace

CSurfaceClipBounds::CSurfaceClipBounds(int cx, int cy) {
  // The table is fetched and copied before the override is made, so SurfaceClipBounds reaches the
  // earlier functions and every other entry stays as it was. Without GDI+ the constructor stops
  // here with m_pSeam null, which is what Ready() tests.
  g_pClipReal = KTPMarkupGetGdiPlus();
  if (!g_pClipReal) return;
  g_szClipSurface = SIZE{cx, cy};
  m_table = *g_pClipReal;
  m_table.GdipGetVisibleClipBounds = SurfaceClipBounds;
  m_pSeam = std::make_unique<CKTPMarkupGdiPlusOverride>(&m_table);
}

// Members go in reverse order of declaration: m_pSeam ends the override before m_table, whose
// address it was given, is gone.
CSurfaceClipBounds::~CSurfaceClipBounds() = default;

SystemRecord RecordGdi(int cx, int cy, const std::function<void(HDC)>& draw) {
  SystemRecord record;
  // No file name makes a metafile in memory, and no reference DC means the display is the
  // reference.
  HDC hMetafile = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
  if (!hMetafile) {
    // The failure is reported as a finding, so a test that expects an empty list doesn't pass when
    // nothing was recorded.
    record.outOfRange.push_back("no metafile DC");
    return record;
  }
  ::IntersectClipRect(hMetafile, 0, 0, cx, cy);
  // The clip set just before is itself a record, so nCalls is above zero even if draw() does
  // nothing; nDrawings tells the two apart.
  draw(hMetafile);
  // Closing ends the metafile DC and yields the finished metafile, so draw() must not keep the HDC
  // for later use.
  HENHMETAFILE hRecorded = ::CloseEnhMetaFile(hMetafile);
  CRecordReader reader;
  // No target DC is needed, since ReadRecord inspects the records and plays none of them.
  if (hRecorded) ::EnumEnhMetaFile(nullptr, hRecorded, ReadRecord, &reader, nullptr);
  if (hRecorded) ::DeleteEnhMetaFile(hRecorded);
  record.outOfRange = reader.outOfRange;
  record.nCalls = reader.nRecords;
  record.nDrawings = reader.nDrawings;
  return record;
}

SystemRecord RecordGdiPlus(int cx, int cy, const std::function<void(HDC)>& draw) {
  SystemRecord record;
  const KTPMarkupGdiPlusFunctions* pBound = KTPMarkupGetGdiPlus();
  if (!pBound) {
    // Marks the run as skipped with no finding, so callers must look at nCalls before they trust
    // an empty list.
    record.nCalls = -1;
    return record;
  }
  // Starts from a full copy, so entries not replaced below still work but go unrecorded. g_pReal
  // keeps the table bound before, which stops a recording function from calling itself.
  KTPMarkupGdiPlusFunctions recording = *pBound;
  g_pReal = pBound;
  recording.GdipCreatePen1 = RecordPen1;
  recording.GdipCreatePen2 = RecordPen2;
  recording.GdipDrawLineI = RecordLineI;
  recording.GdipDrawLinesI = RecordLinesI;
  recording.GdipDrawLines = RecordLines;
  recording.GdipFillPolygonI = RecordFillPolygonI;
  recording.GdipDrawPolygonI = RecordDrawPolygonI;
  recording.GdipFillPolygon = RecordFillPolygon;
  recording.GdipDrawPolygon = RecordDrawPolygon;
  recording.GdipFillEllipse = RecordFillEllipse;
  recording.GdipDrawEllipse = RecordDrawEllipse;
  recording.GdipFillRectangleI = RecordFillRectangleI;
  recording.GdipSetClipRectI = RecordSetClipRectI;
  recording.GdipCreatePath2 = RecordCreatePath2;
  recording.GdipDeletePath = RecordDeletePath;
  recording.GdipFillPath = RecordFillPath;
  recording.GdipDrawPath = RecordDrawPath;
  recording.GdipDrawString = RecordDrawString;
  recording.GdipDrawImageRectRect = RecordDrawImageRectRect;
  recording.GdipDrawImageRect = RecordDrawImageRect;
  recording.GdipFillRectangle = RecordFillRectangle;
  recording.GdipSetClipRect = RecordSetClipRect;
  recording.GdipSetWorldTransform = RecordSetWorldTransform;
  recording.GdipTranslateWorldTransform = RecordTranslateWorldTransform;
  recording.GdipSetPenDashArray = RecordSetPenDashArray;
  // Results of an earlier recording are still in the file-level state and would otherwise be added
  // to this one.
  g_outOfRange.clear();
  g_nCalls = 0;
  g_nDrawings = 0;
  {
    // The inner scope limits the override to draw(). The surface, declared later, is destroyed
    // first, and recording outlives them both.
    CKTPMarkupGdiPlusOverride seam(&recording);
    Surface surface(cx, cy);
    draw(surface.Get());
  }
  // Drops entries for paths that draw() didn't delete; their addresses could turn up again in a
  // later recording with other points.
  g_paths.clear();
  record.outOfRange = g_outOfRange;
  record.nCalls = g_nCalls;
  record.nDrawings = g_nDrawings;
  return record;
}

}  // namespace markup_render_test
