// Hostile drawing input made here, each case in a child process of this
// program with a time limit and a memory bound, on each back end: random
// and oversized path texts (every command, huge exponents, 100,000
// commands), gradients, frames and shapes over huge or non-finite geometry,
// and dash patterns that are no pattern (0, -1, 1e-6, NaN, 100,000 values)
// end in a path or a load error and in pixels, never in a crash or a hang,
// and no single dashed stroke hands GDI+ more dashes than the back end's
// bound (GDI+ widens each dash on its own: tiny dashes cost it minutes).
// The child is this program again with only the child test selected and the
// case and back end named in the environment; it writes one summary line to
// a file.
#include <gtest/gtest.h>

#include "tests/testkit/PeakMemory.h"
#include "tests/testkit/WaitMargins.h"
#include "toolkit/markup/tests/testkit/HostileChild.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "toolkit/markup/render/gdi/KTPMarkupCornerRadii.h"
#include "toolkit/markup/render/gdiplus/KTPMarkupGdiPlusPaint.h"
#include "toolkit/markup/render/paths/KTPMarkupPathData.h"
#include "toolkit/markup/render/gdi/KTPMarkupStrokeStyle.h"
#include "toolkit/markup/render/system/KTPMarkupGdiPlusApi.h"
#include "toolkit/markup/tests/testkit/MarkupRenderFixture.h"
#include "toolkit/markup/tests/testkit/MarkupValuesFixture.h"
#include "toolkit/markup/values/KTPMarkupDoubleCollection.h"
#include "toolkit/markup/values/KTPMarkupThickness.h"

using namespace markup_render_test;
using namespace markup_values_test;

namespace {

// A child's backstop: the slowest case took 11 s with three checkouts
// testing side by side on eight cores.
constexpr DWORD kTimeLimitMs = 90000;
constexpr SIZE_T kMemoryLimit = 512u * 1024 * 1024;
const wchar_t kCaseVariable[] = L"KTP_RENDER_HOSTILE_CASE";
const wchar_t kSummaryVariable[] = L"KTP_RENDER_HOSTILE_SUMMARY";
const wchar_t kBackendVariable[] = L"KTP_RENDER_HOSTILE_BACKEND";

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t ch : text) narrow += ch >= 32 && ch < 128 ? static_cast<char>(ch) : '?';
  return narrow;
}

// ---- The child side. ----

// The dashes each stroke lays, counted where the GDI+ back end hands the
// stroke to the system (a table of GDI+ functions that counts before it
// calls): the figure's length as the call gives it (the sum of its
// segments, a path's control polygon, an ellipse's box) over the pen's
// pattern (its lengths are in pen widths). While it lives, on the drawing
// thread; Ready() is false when GDI+ does not run.
class CDashCount {
 public:
  CDashCount() {
    s_pReal = KTPMarkupGetGdiPlus();
    if (!s_pReal) return;
    s_dMost = 0.0;
    s_nStrokes = 0;
    m_table = *s_pReal;
    m_table.GdipCreatePath2 = CreatePath;
    m_table.GdipDeletePath = DeletePath;
    m_table.GdipDrawPath = StrokePath;
    m_table.GdipDrawLineI = StrokeLine;
    m_table.GdipDrawLinesI = StrokeLinesI;
    m_table.GdipDrawLines = StrokeLines;
    m_table.GdipDrawPolygonI = StrokePolygonI;
    m_table.GdipDrawPolygon = StrokePolygon;
    m_table.GdipDrawEllipse = StrokeEllipse;
    m_pSeam = std::make_unique<CKTPMarkupGdiPlusOverride>(&m_table);
  }
  CDashCount(const CDashCount&) = delete;
  CDashCount& operator=(const CDashCount&) = delete;
  bool Ready() const { return m_pSeam != nullptr; }
  // The most dashes one stroke laid, and the strokes counted.
  static double Most() { return s_dMost; }
  static int Strokes() { return s_nStrokes; }

 private:
  static void Stroke(Gdiplus::GpPen* pPen, double dLength) {
    ++s_nStrokes;
    Gdiplus::DashStyle style = Gdiplus::DashStyleSolid;
    INT nCount = 0;
    Gdiplus::REAL fWidth = 0;
    if (s_pReal->GdipGetPenDashStyle(pPen, &style) != Gdiplus::Ok || style == Gdiplus::DashStyleSolid ||
        s_pReal->GdipGetPenDashCount(pPen, &nCount) != Gdiplus::Ok || nCount <= 0 ||
        s_pReal->GdipGetPenWidth(pPen, &fWidth) != Gdiplus::Ok)
      return;
    std::vector<Gdiplus::REAL> pattern(static_cast<size_t>(nCount));
    if (s_pReal->GdipGetPenDashArray(pPen, pattern.data(), nCount) != Gdiplus::Ok) return;
    double dPattern = 0.0;
    for (Gdiplus::REAL f : pattern) dPattern += f;
    // A pattern of no length lays dashes without end.
    const double dDashes = dLength / (dPattern * fWidth) * (nCount / 2.0);
    s_dMost = std::isnan(dDashes) ? INFINITY : std::max(s_dMost, dDashes);
  }
  template <class Point>
  static double Length(const Point* pPoints, INT nCount, bool bClosed) {
    double dLength = 0.0;
    for (INT i = 1; i < nCount; ++i)
      dLength += std::hypot(static_cast<double>(pPoints[i].X) - pPoints[i - 1].X,
                            static_cast<double>(pPoints[i].Y) - pPoints[i - 1].Y);
    if (bClosed && nCount > 1)
      dLength += std::hypot(static_cast<double>(pPoints[0].X) - pPoints[nCount - 1].X,
                            static_cast<double>(pPoints[0].Y) - pPoints[nCount - 1].Y);
    return dLength;
  }
  static Gdiplus::GpStatus WINGDIPAPI CreatePath(GDIPCONST Gdiplus::GpPointF* p, GDIPCONST BYTE* t, INT n,
                                                 Gdiplus::GpFillMode m, Gdiplus::GpPath** ppPath) {
    const Gdiplus::GpStatus status = s_pReal->GdipCreatePath2(p, t, n, m, ppPath);
    // Each figure of the path, closed where its last point says so.
    if (status == Gdiplus::Ok && ppPath && *ppPath) {
      double dLength = 0.0;
      for (INT nStart = 0; nStart < n;) {
        INT nEnd = nStart + 1;
        while (nEnd < n && (t[nEnd] & Gdiplus::PathPointTypePathTypeMask) != Gdiplus::PathPointTypeStart) ++nEnd;
        dLength += Length(p + nStart, nEnd - nStart, (t[nEnd - 1] & Gdiplus::PathPointTypeCloseSubpath) != 0);
        nStart = nEnd;
      }
      s_paths[*ppPath] = dLength;
    }
    return status;
  }
  static Gdiplus::GpStatus WINGDIPAPI DeletePath(Gdiplus::GpPath* pPath) {
    s_paths.erase(pPath);
    return s_pReal->GdipDeletePath(pPath);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokePath(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, Gdiplus::GpPath* pPath) {
    Stroke(pPen, s_paths[pPath]);
    return s_pReal->GdipDrawPath(g, pPen, pPath);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokeLine(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, INT x1, INT y1, INT x2,
                                                 INT y2) {
    Stroke(pPen, std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1));
    return s_pReal->GdipDrawLineI(g, pPen, x1, y1, x2, y2);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokeLinesI(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen,
                                                   GDIPCONST Gdiplus::GpPoint* p, INT n) {
    Stroke(pPen, Length(p, n, false));
    return s_pReal->GdipDrawLinesI(g, pPen, p, n);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokeLines(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen,
                                                  GDIPCONST Gdiplus::GpPointF* p, INT n) {
    Stroke(pPen, Length(p, n, false));
    return s_pReal->GdipDrawLines(g, pPen, p, n);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokePolygonI(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen,
                                                     GDIPCONST Gdiplus::GpPoint* p, INT n) {
    Stroke(pPen, Length(p, n, true));
    return s_pReal->GdipDrawPolygonI(g, pPen, p, n);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokePolygon(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen,
                                                    GDIPCONST Gdiplus::GpPointF* p, INT n) {
    Stroke(pPen, Length(p, n, true));
    return s_pReal->GdipDrawPolygon(g, pPen, p, n);
  }
  static Gdiplus::GpStatus WINGDIPAPI StrokeEllipse(Gdiplus::GpGraphics* g, Gdiplus::GpPen* pPen, Gdiplus::REAL x,
                                                    Gdiplus::REAL y, Gdiplus::REAL cx, Gdiplus::REAL cy) {
    Stroke(pPen, 2.0 * (std::fabs(cx) + std::fabs(cy)));
    return s_pReal->GdipDrawEllipse(g, pPen, x, y, cx, cy);
  }

  static inline const KTPMarkupGdiPlusFunctions* s_pReal = nullptr;
  static inline std::map<Gdiplus::GpPath*, double> s_paths;
  static inline double s_dMost = 0.0;
  static inline int s_nStrokes = 0;
  KTPMarkupGdiPlusFunctions m_table = {};
  std::unique_ptr<CKTPMarkupGdiPlusOverride> m_pSeam;
};

struct Outcomes {
  int parsed = 0;
  int errors = 0;
  int odd = 0;  // a load error of any other form: never allowed
  int drawn = 0;
  long long points = 0;
  std::string lastError;

  Surface surface{200, 200};
  TestBuilder builder{144};
  DWORD slowestMs = 0;

  explicit Outcomes(BOOL bGdiPlus) { builder.Context()->EnableGdiPlus(bGdiPlus); }

  // Runs one drawing and remembers the slowest (a figure for the log: what
  // the test holds a stroke to is its count of dashes).
  template <class Draw>
  void Timed(Draw draw) {
    const DWORD dwStart = ::GetTickCount();
    draw();
    slowestMs = std::max<DWORD>(slowestMs, ::GetTickCount() - dwStart);
    ++drawn;
  }

  // Parses the text as a Data value and draws what it gives, as it is and
  // stretched over the surface, stroked and (bFill) filled.
  void Path(const std::wstring& text, BOOL bFill = TRUE) {
    CKTPMarkupPathData converter;
    CKTPMarkupAutoPtr<CKTPMarkupString> pText(
        CKTPMarkupString::CreateValue(text.data(), static_cast<int>(text.size())));
    CKTPMarkupObject* pResult = nullptr;
    const std::wstring error = LoadErrorOf([&] { pResult = converter.ConvertFrom(builder.Get(), pText); });
    if (!error.empty()) {
      ++errors;
      lastError = Narrow(error);
      static const std::wregex expected(L"Unexpected token encountered at position '[0-9]+'");
      int nPosition = -1;
      if (!std::regex_match(error, expected) ||
          swscanf(error.c_str(), L"Unexpected token encountered at position '%i'", &nPosition) != 1 || nPosition < 0 ||
          nPosition > static_cast<int>(text.size()))
        ++odd;
      return;
    }
    if (!pResult) {
      ++odd;
      return;
    }
    ++parsed;
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(static_cast<CKTPMarkupPathData*>(pResult));
    points += pPath->GetCount();
    for (int i = 0; i < pPath->GetCount(); ++i)
      if (!std::isfinite(pPath->GetPoints()[i].x) || !std::isfinite(pPath->GetPoints()[i].y)) ++odd;
    Draw(pPath, bFill);
    CKTPMarkupAutoPtr<CKTPMarkupPathData> pStretched(pPath->CreateStretched(190, 190));
    Draw(pStretched, bFill);
  }

  void Draw(CKTPMarkupPathData* pPath, BOOL bFill) {
    CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pFill(new CKTPMarkupSolidColorBrush(RGB(200, 0, 0)));
    CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pPen(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
    CKTPMarkupStrokeStyle stroke;
    stroke.nThickness = 2;
    stroke.pBrush = pPen;
    CKTPMarkupDrawingContext dc(builder.Context(), surface.Get());
    dc.DrawPath(pPath, &stroke, bFill ? pFill.Get() : nullptr);
    ++drawn;
  }

  std::string Summary() const {
    return "parsed=" + std::to_string(parsed) + " errors=" + std::to_string(errors) + " odd=" + std::to_string(odd) +
           " drawn=" + std::to_string(drawn) + " points=" + std::to_string(points) +
           " slowest=" + std::to_string(slowestMs);
  }
};

// A number as hostile text may write one.
std::wstring HostileNumber(std::mt19937& random) {
  static const wchar_t* const kForms[] = {
      L"0",    L"1",      L"-1",           L"+7.5",    L".5",        L"-.",         L".",         L"-",
      L"+",    L"1.0e38", L"3.4028234e38", L"-3.4e38", L"9.9e99999", L"1.0E-99999", L"0.0e99",    L"1.e",
      L"1.e-", L"1.0e+5", L"2147483648.5", L"1e5",     L"12.34.56",  L"1.5e1.5",    L"0.0000001", L"65536.0",
  };
  switch (random() % 4) {
    case 0: {
      // Long digit runs, some past the float range.
      std::wstring digits(1 + random() % 60, L'9');
      if (random() % 2) digits += L"." + std::wstring(random() % 500, L'3');
      return (random() % 2 ? L"-" : L"") + digits;
    }
    case 1:
      return std::to_wstring(static_cast<int>(random() % 400) - 100) + L"." + std::to_wstring(random() % 100);
    default:
      return kForms[random() % std::size(kForms)];
  }
}

// Commands with their argument counts, mostly well formed, now and then
// broken: a wrong separator, a stray character, a missing or extra number.
std::wstring RandomPathText(std::mt19937& random) {
  static const struct {
    wchar_t ch;
    int nArguments;
  } kCommands[] = {{L'M', 2}, {L'L', 2}, {L'H', 1}, {L'V', 1}, {L'C', 6},
                   {L'S', 4}, {L'Q', 4}, {L'T', 2}, {L'A', 7}, {L'Z', 0}};
  static const wchar_t* const kSeparators[] = {L" ", L" ", L",", L" , ", L"\t", L"\r\n", L",,", L""};
  const bool bHostile = random() % 3 == 0;
  const bool bBroken = random() % 2 == 0;
  auto number = [&]() {
    return bHostile || (bBroken && random() % 8 == 0) ? HostileNumber(random) : std::to_wstring(random() % 300);
  };
  auto separator = [&]() {
    return !bBroken || random() % 10 ? std::wstring(random() % 2 ? L" " : L"\t")
                                     : std::wstring(kSeparators[random() % 8]);
  };
  std::wstring text = (bBroken && random() % 8 == 0 ? L"" : L"F1 M ") + number() + L" " + number();
  const int nCommands = 1 + random() % 40;
  for (int i = 0; i < nCommands; ++i) {
    const auto& command = kCommands[random() % std::size(kCommands)];
    text += L' ';
    text += random() % 2 ? command.ch : static_cast<wchar_t>(command.ch - L'A' + L'a');
    const bool bRepeats = command.ch != L'Q' && command.ch != L'A' && command.ch != L'Z';
    int nArguments = command.nArguments * (1 + (bRepeats && random() % 4 == 0));
    if (bBroken) nArguments += (random() % 20 == 0) - (random() % 20 == 0);
    for (int k = 0; k < nArguments; ++k) text += (k ? separator() : std::wstring(L" ")) + number();
    if (bBroken && random() % 50 == 0) text += static_cast<wchar_t>(random() % 0x10000);
  }
  return text;
}

// Every command with well-formed arguments, absolute and relative, n in
// all, the figure closed and a new one started every 2,000. (Wine fills a
// path in time that grows with the square of its size: 10,000 commands in
// 0.2 seconds, 100,000 in 26; so the longest text is stroked, not filled.)
std::wstring EveryCommand(int nCommands) {
  static const wchar_t* const kCommands[] = {
      L"L 10 10",
      L"l 1,-1",
      L"H 20",
      L"h -2",
      L"V 5",
      L"v 3",
      L"C 1 2 3 4 5 6",
      L"c 1,2 3,4 5,6",
      L"S 7 8 9 10",
      L"s 1 1 2 2",
      L"Q 1,2 3 4",
      L"q 1 2 3 4",
      L"T 5 5",
      L"t 1 -1",
      L"A 5 5 30 0 1 20 20",
      L"a 4 2 45 1 0 -5 5",
  };
  std::wstring text = L"M 0 0";
  text.reserve(static_cast<size_t>(nCommands) * 14);
  for (int i = 0; i < nCommands; ++i) {
    text += L' ';
    if (i % 2000 == 1999)
      text += i % 4000 == 3999 ? L"Z M 50 50" : L"z m -3 3";
    else
      text += kCommands[i % std::size(kCommands)];
  }
  return text;
}

// Gradients, frames and fills over rectangles at and past the int range,
// with points and offsets that are not numbers.
void HugeGeometry(Outcomes& o) {
  const double kNaN = std::nan("");
  const double kInf = INFINITY;
  const RECT rects[] = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {-2000000000, -2000000000, 2000000000, 2000000000},
      {0, 0, 30000, 30000},
      {-30000, -30000, 0, 0},
      {INT_MAX - 10, 0, INT_MAX, 100},
      {100, 100, -100, -100},
      {0, 0, 200, 200},
  };
  const double points[][2] = {{0, 0}, {1, 1}, {1e300, -1e300}, {kNaN, 0}, {kInf, kInf}, {-kInf, 0.5}, {1e-300, 0}};
  const double offsets[][2] = {{0, 1}, {kNaN, 1}, {kInf, -kInf}, {1e308, -1e308}, {0.5, 0.5}};
  CKTPMarkupAutoPtr<CKTPMarkupThickness> pThick(new CKTPMarkupThickness(INT_MAX, INT_MIN, 30000, -1));
  const CKTPMarkupCornerRadii radii[] = {CKTPMarkupCornerRadii(1e300), CKTPMarkupCornerRadii(kNaN),
                                         CKTPMarkupCornerRadii(-50.0), CKTPMarkupCornerRadii(kInf, 0, 1e9, -1e9)};
  CKTPMarkupContext* pContext = o.builder.Context();
  for (const RECT& rc : rects) {
    for (const auto& start : points) {
      for (const auto& end : points) {
        for (const auto& offset : offsets) {
          CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pBrush(MakeGradient(
              pContext, {{0xFF0000FF, offset[0]}, {0xFFFF0000, offset[1]}, {0xFF00FF00, 0.5}}, start, end));
          CKTPMarkupDrawingContext dc(pContext, o.surface.Get());
          dc.FillRectangle(rc, pBrush);
          ++o.drawn;
        }
      }
    }
    CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pBrush(
        MakeGradient(pContext, {{0xFF0000FF, 0}, {0xFFFF0000, 1}}, nullptr, nullptr));
    CKTPMarkupDrawingContext dc(pContext, o.surface.Get());
    dc.DrawFrame(rc, pBrush, pThick);
    for (const CKTPMarkupCornerRadii& r : radii) {
      dc.DrawFrame(rc, pBrush, pThick, &r);
      dc.FillRectangle(rc, pBrush, &r);
    }
    dc.DrawRectangle(rc, pBrush);
    o.drawn += 10;
  }
  // Many stops over a clipped huge area.
  std::vector<Stop> stops;
  for (int i = 0; i < 5000; ++i) stops.push_back(Stop{static_cast<COLORREF>(i * 2654435761u), (i % 97) / 96.0});
  CKTPMarkupAutoPtr<CKTPMarkupLinearGradientBrush> pMany(MakeGradient(pContext, stops, nullptr, nullptr));
  CKTPMarkupDrawingContext dc(pContext, o.surface.Get());
  dc.FillRectangle(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, pMany);
  ++o.drawn;
}

// Shapes through points that are huge or not numbers.
void HostileShapes(Outcomes& o) {
  const float kNaN = std::nanf("");
  const Gdiplus::PointF points[] = {{kNaN, 0},    {INFINITY, -INFINITY}, {FLT_MAX, -FLT_MAX},
                                    {3e9f, 3e9f}, {-3e9f, 10},           {10, 10},
                                    {100, 150},   {1e30f, 1e-30f}};
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pFill(new CKTPMarkupSolidColorBrush(RGB(0, 0, 200)));
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pPen(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  CKTPMarkupStrokeStyle stroke;
  stroke.nThickness = 3;
  stroke.pBrush = pPen;
  CKTPMarkupDrawingContext dc(o.builder.Context(), o.surface.Get());
  for (int n = 0; n <= static_cast<int>(std::size(points)); ++n) {
    dc.Polygon(points, n, &stroke, pFill);
    dc.Polyline(points, n, &stroke);
    o.drawn += 2;
  }
  dc.Polygon(points, -5, &stroke, pFill);
  dc.Polygon(nullptr, 5, &stroke, pFill);
  dc.DrawEllipse(RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, &stroke, pFill);
  dc.DrawEllipse(RECT{-100000, -100000, 100000, 100000}, &stroke, pFill);
  // Near enough to go to the system whole, and wide enough that Wine's
  // GDI+ ended the process outlining it.
  dc.DrawEllipse(RECT{1, 1, 47000, 47000}, &stroke, pFill);
  dc.DrawLine(INT_MIN, INT_MIN, INT_MAX, INT_MAX, &stroke);
  // Pens far wider than the shape: an ellipse's outline box turns inside
  // out and reaches as far as the pen is wide.
  for (const int nWide : {60000, 100000, INT_MAX}) {
    CKTPMarkupStrokeStyle wide = stroke;
    wide.nThickness = nWide;
    dc.DrawEllipse(RECT{0, 0, 40, 40}, &wide, pFill);
    const Gdiplus::PointF corners[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    dc.Polygon(corners, 4, &wide, pFill);
    dc.DrawLine(0, 0, 40, 40, &wide);
    o.drawn += 3;
  }
  const MARKUP_POINTF pathPoints[] = {{kNaN, kNaN}, {INFINITY, 0}, {-FLT_MAX, FLT_MAX}, {5, 5}, {6, 6}, {7, 7}};
  const BYTE types[] = {0x80, 3, 0x83, 1, 0xFF, 3};
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pPath(new CKTPMarkupPathData(pathPoints, types, 6));
  dc.DrawPath(pPath, &stroke, pFill);
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pStretched(pPath->CreateStretched(INT_MAX, INT_MIN));
  dc.DrawPath(pStretched, &stroke, pFill);
  o.drawn += 6;
}

// Every kind of stroke with dash patterns that must stroke solid (or, for
// the long ones, may dash but must not take long): lines, point lists,
// polygons, ellipses, a path of curves, at two thicknesses.
void HostileDashes(Outcomes& o) {
  const float kNaN = std::nanf("");
  std::vector<std::vector<float>> patterns = {
      {0}, {-1}, {1e-6f}, {kNaN}, {INFINITY}, {2, 0}, {1e-6f, 1e-6f, 3}, {1e30f}, {1, 1e30f}, {FLT_MAX, FLT_MAX},
      std::vector<float>(100000, 1.0f), std::vector<float>(100000, 1e-6f), std::vector<float>(100000, 0.02f),
  };
  CKTPMarkupAutoPtr<CKTPMarkupSolidColorBrush> pPen(new CKTPMarkupSolidColorBrush(RGB(0, 0, 0)));
  const Gdiplus::PointF zigzag[] = {{5, 5}, {195, 20}, {5, 40}, {195, 60}, {5, 80}, {195, 100}};
  const MARKUP_POINTF curve[] = {{5, 190}, {5, 5}, {195, 5}, {195, 190}, {100, 300}, {-100, 100}, {5, 190}};
  const BYTE curveTypes[] = {0, 3, 3, 3, 3, 3, 0x83};
  CKTPMarkupAutoPtr<CKTPMarkupPathData> pCurve(new CKTPMarkupPathData(curve, curveTypes, 7));
  for (const std::vector<float>& pattern : patterns) {
    CKTPMarkupAutoPtr<CKTPMarkupDoubleCollection> pDashes(new CKTPMarkupDoubleCollection());
    for (float f : pattern) pDashes->Add(f);
    for (int nThickness : {1, 3}) {
      CKTPMarkupStrokeStyle stroke;
      stroke.nThickness = nThickness;
      stroke.pBrush = pPen;
      stroke.pDashArray = pDashes;
      CKTPMarkupDrawingContext dc(o.builder.Context(), o.surface.Get());
      o.Timed([&] { dc.DrawLine(0, 100, 199, 100, &stroke); });
      o.Timed([&] { dc.DrawLine(-100000, 50, 100000, 60, &stroke); });
      o.Timed([&] { dc.Polyline(zigzag, static_cast<int>(std::size(zigzag)), &stroke); });
      o.Timed([&] { dc.Polygon(zigzag, static_cast<int>(std::size(zigzag)), &stroke, nullptr); });
      o.Timed([&] { dc.DrawEllipse(RECT{5, 5, 195, 195}, &stroke, nullptr); });
      o.Timed([&] { dc.DrawPath(pCurve, &stroke, nullptr); });
    }
  }
}

struct HostileCase {
  const char* name;
  std::function<void(Outcomes&)> body;
  const char* expected;  // a regular expression the summary must match
};

const std::vector<HostileCase>& Cases() {
  static const std::vector<HostileCase> cases = {
      {"path-random-texts",
       [](Outcomes& o) {
         std::mt19937 random(20240611);
         for (int i = 0; i < 3000; ++i) o.Path(RandomPathText(random));
       },
       "parsed=[1-9][0-9]* errors=[1-9][0-9]* odd=0 .*"},
      {"path-huge-exponents",
       [](Outcomes& o) {
         static const wchar_t* const kNumbers[] = {L"9.9e99999", L"1.0e38", L"-3.4028234e38",           L"0.0e-99999",
                                                   L"1.0e-45",   L"3.0e38", L"1.5e99999999999999999999"};
         static const wchar_t* const kCommands[] = {L"L", L"l", L"H", L"h", L"V", L"v", L"C", L"c", L"S",
                                                    L"s", L"Q", L"q", L"T", L"t", L"A", L"a", L"M", L"m"};
         for (const wchar_t* lpszCommand : kCommands)
           for (const wchar_t* lpszA : kNumbers)
             for (const wchar_t* lpszB : kNumbers) {
               std::wstring args;
               for (int k = 0; k < 7; ++k) args += std::wstring(k % 2 ? lpszB : lpszA) + L" ";
               o.Path(L"M 1 1 " + std::wstring(lpszCommand) + L" " + args);
               o.Path(L"M " + std::wstring(lpszA) + L" " + lpszB + L" " + lpszCommand + L" 1 1 1 0 1 1 1");
             }
       },
       "parsed=[1-9][0-9]* errors=[1-9][0-9]* odd=0 .*"},
      {"path-100000-commands",
       [](Outcomes& o) {
         o.Path(EveryCommand(10000));
         o.Path(EveryCommand(100000), FALSE);
       },
       "parsed=2 errors=0 odd=0 drawn=4 points=[1-9][0-9]{5,} .*"},
      {"gradients-huge-rectangles", HugeGeometry, "parsed=0 errors=0 odd=0 drawn=[1-9][0-9]* .*"},
      {"shapes-hostile-points", HostileShapes, "parsed=0 errors=0 odd=0 drawn=[1-9][0-9]* .*"},
      {"dash-patterns", HostileDashes, "parsed=0 errors=0 odd=0 drawn=156 .*"},
  };
  return cases;
}

// ---- The parent side: a child per case. ----

using ChildResult = markup_test::HostileChildResult;

std::wstring TempPath(const std::wstring& name) { return markup_test::HostileTempPath(L"ktp_render_", name); }
bool WriteAll(const std::wstring& path, const std::string& bytes) { return markup_test::HostileWriteAll(path, bytes); }

ChildResult RunChild(const char* lpszCase, const wchar_t* lpszBackend) {
  const std::wstring name(lpszCase, lpszCase + strlen(lpszCase));
  return markup_test::RunHostileChild({L"MarkupRenderHostileChild.RunsTheCaseItIsGiven",
                                       L"ktp_render_",
                                       kCaseVariable,
                                       kSummaryVariable,
                                       name,
                                       {{kBackendVariable, lpszBackend}},
                                       kTimeLimitMs});
}

}  // namespace

// The child: runs the case its parent named and writes what it ended in.
TEST(MarkupRenderHostileChild, RunsTheCaseItIsGiven) {
  const std::wstring wideName = markup_test::HostileEnvironment(kCaseVariable);
  const std::string name(wideName.begin(), wideName.end());
  if (name.empty()) GTEST_SKIP() << "runs only as a child of the hostile cases";
  for (const HostileCase& c : Cases()) {
    if (name != c.name) continue;
    const bool bGdiPlus = markup_test::HostileEnvironment(kBackendVariable) != L"gdi";
    Outcomes outcomes(bGdiPlus);
    ASSERT_TRUE(outcomes.surface.IsValid());
    std::string dashes;
    if (bGdiPlus) {
      CDashCount count;
      ASSERT_TRUE(count.Ready());
      c.body(outcomes);
      char szDashes[64];
      std::snprintf(szDashes, sizeof(szDashes), " dashes=%.1f strokes=%d", CDashCount::Most(), CDashCount::Strokes());
      dashes = szDashes;
    } else {
      c.body(outcomes);
    }
    const std::string summary =
        outcomes.Summary() + dashes + " peak=" + std::to_string(testkit::peakMemory()) +
        " last=" + outcomes.lastError;
    ASSERT_TRUE(WriteAll(markup_test::HostileEnvironment(kSummaryVariable), summary));
    return;
  }
  FAIL() << "no case " << name;
}

TEST(MarkupRenderHostile, EveryCaseEndsInPixelsOrALoadErrorInTimeAndBoundedMemory) {
  for (const wchar_t* lpszBackend : {L"gdi", L"gdiplus"})
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(std::string(c.name) + (lpszBackend[3] ? " on GDI+" : " on GDI"));
    const DWORD dwStart = ::GetTickCount();
    const ChildResult child = RunChild(c.name, lpszBackend);
    ASSERT_TRUE(child.started) << "the child could not be started: error " << child.startError;
    EXPECT_FALSE(child.timedOut);
    EXPECT_EQ(0u, child.exitCode) << child.output;
    ASSERT_FALSE(child.summary.empty()) << child.output;
    const std::string counts = child.summary.substr(0, child.summary.find(" peak="));
    EXPECT_TRUE(std::regex_match(counts, std::regex(c.expected))) << child.summary.substr(0, 400);
    std::smatch peak;
    ASSERT_TRUE(std::regex_search(child.summary, peak, std::regex("peak=([0-9]+)")));
    const SIZE_T reported = std::stoull(peak[1].str());
    EXPECT_LT(std::max(reported, child.peakMemory), kMemoryLimit);
    // Counted, not timed: a pattern of tiny dashes that reached GDI+ shows
    // as millions of dashes on one stroke.
    if (lpszBackend[3]) {
      std::smatch dashes;
      ASSERT_TRUE(std::regex_search(child.summary, dashes, std::regex("dashes=([^ ]+) strokes=([0-9]+)")));
      EXPECT_LE(std::stod(dashes[1].str()), kKTPMarkupMaxDashesAlongFigure);
      if (std::string(c.name) == "dash-patterns") {
        EXPECT_GT(std::stoi(dashes[2].str()), 0) << "no stroke reached the counting table";
      }
    }
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    testkit::noteWait("hostile child", dwSpent, kTimeLimitMs);
    std::printf("%s (%ls): %lu ms of %lu ms, peak %zu/%zu KB, %s\n", c.name, lpszBackend, dwSpent, kTimeLimitMs,
                child.peakMemory / 1024, reported / 1024, counts.c_str());
  }
  ::DeleteFileW(TempPath(L"output.txt").c_str());
}
