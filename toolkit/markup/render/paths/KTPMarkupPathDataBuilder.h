#pragma once
// CKTPMarkupPathDataBuilder: builds path figures (start, line, cubic and
// quadratic Bezier, elliptical arc, close) and reads the path mini-language
// of a Data text into them.
//
// A plain object on its user's stack, for one text or one outline. Parse
// reads a whole text: coordinates are 96-DPI units scaled to the builder's
// markup context (x and horizontal radii horizontally, y and vertical radii
// vertically) before a relative value is added. A syntax error ends the
// parse with the load error "Unexpected token encountered at position '%i'"
// raised through the markup builder; so does a number that does not fit a
// float, at the position where it began. The device contexts use the
// figure operations alone to build rounded rectangles.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"

class CKTPMarkupBuilder;

class CKTPMarkupPathDataBuilder {
 public:
  CKTPMarkupPathDataBuilder();
  ~CKTPMarkupPathDataBuilder();
  CKTPMarkupPathDataBuilder(const CKTPMarkupPathDataBuilder&) = delete;
  CKTPMarkupPathDataBuilder& operator=(const CKTPMarkupPathDataBuilder&) = delete;

  // ---- figures ----
  // A start point; replaces a last point that is itself a start point, so a
  // figure without segments is never left behind.
  void StartFigure(float x, float y);
  void LineTo(float x, float y);
  void BezierTo(float x1, float y1, float x2, float y2, float x3, float y3);
  // Stored as the cubic with controls (x1, y1) and (x, y), ending at (x, y).
  void QuadraticBezierTo(float x1, float y1, float x, float y);
  // The elliptical arc from the current point to (x, y) as cubic segments
  // (none when the two points coincide); the current point stays.
  void ArcTo(float x, float y, float fAngle, double rx, double ry, BOOL bLargeArc, BOOL bSweep);
  // Closes the last figure (nothing without points).
  void CloseFigure();
  // A new path with copies of the points (one reference for the caller).
  CKTPMarkupPathData* CreatePathData() const;

  // ---- reading ----
  // Reads the whole text into the figures (emptied first). pBuilder is the
  // error target and the route to the markup context (no scaling without
  // one). Returns normally or raises the load error.
  void Parse(CKTPMarkupBuilder* pBuilder, LPCWSTR lpszText, int nLength);

  int GetPointCount() const { return static_cast<int>(m_arrPoints.GetSize()); }
  const MARKUP_POINTF* GetPoints() const { return m_arrPoints.GetData(); }
  const BYTE* GetTypes() const { return m_arrTypes.GetData(); }

 private:
  // One command of the text, its letter just read (the first must be a
  // move; "F0" or "F1" may precede it).
  void ReadCommand(wchar_t ch);
  void ReadFillRule();
  void ReadMove(BOOL bRelative);
  // L, H or V, repeated while numbers follow.
  void ReadLines(wchar_t chCommand, BOOL bRelative);
  // C, or S (bSmooth), repeated while numbers follow.
  void ReadCubics(BOOL bSmooth, BOOL bRelative);
  void ReadQuadratic(BOOL bRelative);
  void ReadSmoothQuadratics(BOOL bRelative);
  void ReadArc(BOOL bRelative);
  void DropTrailingStarts();

  BOOL SkipSeparators(BOOL bAllowComma);
  float ReadNumber(BOOL bAllowComma);
  // A coordinate read, scaled to the context and (relative) added to the
  // current point's; one that leaves the float range is an error at the
  // number's position.
  float ReadX(BOOL bAllowComma, BOOL bRelative);
  float ReadY(BOOL bAllowComma, BOOL bRelative);
  float CheckFinite(double d) const;
  // After a repeating command: TRUE when the next token is a number that
  // continues it.
  BOOL RepeatFollows();
  [[noreturn]] void ThrowUnexpectedToken() const;
  BOOL IsNumberStartAt(int nPosition) const;
  void Append(float x, float y, BYTE nType);

  LPCWSTR m_lpszText = nullptr;
  int m_nLength = 0;
  int m_nPosition = 0;
  BOOL m_bFigureOpen = FALSE;
  CArray<MARKUP_POINTF, MARKUP_POINTF&> m_arrPoints;
  CArray<unsigned char, unsigned char> m_arrTypes;
  CKTPMarkupBuilder* m_pBuilder = nullptr;
  MARKUP_POINTF m_ptLastCubicControl = {};
  MARKUP_POINTF m_ptQuadraticControl = {};
  // The previous command as S and T read it: 'C' after a cubic, 'T' after
  // a quadratic.
  wchar_t m_chMark = 0;
  MARKUP_POINTF m_ptCurrent = {};
  MARKUP_POINTF m_ptFigureStart = {};
  // Where the number being read began (for its error position).
  int m_nNumberStart = 0;
};
