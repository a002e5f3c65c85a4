#pragma once
// Path data as the GDI+ back end hands it over: figures of lines only.
//
// GDI+ takes the path-data encoding as it is, but two things go wrong with
// it. Path data made from other arrays may leave a line or a Bezier
// continuing no figure, or a Bezier short of its points, which GDI+ reads
// past. And Wine's GDI+ flattens curves by float recursion that, near a
// cusp of a curve some thousands of pixels across, never reaches a flat
// piece: the thread's stack overflows while one stroke is widened. So a path
// with curves is flattened here, in doubles and to a bounded depth, before
// GDI+ sees it; the flatness is that of GDI+'s own, a quarter of a device
// pixel. A figure keeps its start and its close flag; a point that
// continues no figure opens one, and a Bezier short of its points (or a
// step of another kind) adds nothing, as on GDI.

#include <windows.h>

#include <gdiplus.h>

#include <vector>

struct MARKUP_POINTF;

// TRUE when the path must be rewritten (it has curves or breaks the rules
// above): then the figures, flattened to within dFlatness (path units),
// are in pPoints and pTypes, which may be empty. FALSE when the path can go
// to GDI+ as it is (pPoints and pTypes untouched).
BOOL KTPMarkupFlattenPathForGdiPlus(const MARKUP_POINTF* pPoints, const BYTE* pTypes, int nCount, double dFlatness,
                                   std::vector<Gdiplus::PointF>* pFlatPoints, std::vector<BYTE>* pFlatTypes);

// How many halvings one Bezier is split into at most: 2^depth pieces.
constexpr int kKTPMarkupMaxBezierDepth = 10;
