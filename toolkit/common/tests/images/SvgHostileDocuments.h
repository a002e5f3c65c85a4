#pragma once
// SVG documents that aim at the loops of the SVG parser and its rasteriser,
// each inside every limit a load checks (text size, elements, attributes,
// nesting, stops, path points, numbers up to 1e9), some tuned for the size
// they are drawn at. The tests hold each to the load's and the draw's
// bounds; nothing here but text, so that a program of any kind can make
// them.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace svghostile {

inline std::string Repeat(const std::string& text, size_t nCount) {
  std::string result;
  result.reserve(text.size() * nCount);
  for (size_t i = 0; i < nCount; ++i) result += text;
  return result;
}

inline std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// A document side long, with the body inside.
inline std::string Document(int nSide, const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(nSide) + "' height='" +
         std::to_string(nSide) + "'>" + body + "</svg>";
}

// A transform list of nBytes made of one piece over and over, on a rect or
// as a gradient's transform.
inline std::string TransformOf(const std::string& piece, size_t nBytes, bool bGradient) {
  const std::string list = Repeat(piece, nBytes / piece.size());
  if (!bGradient) return Document(16, "<rect width='16' height='16' fill='#08F' transform='" + list + "'/>");
  return Document(16,
                  "<linearGradient id='g' gradientTransform='" + list +
                      "'><stop offset='0' stop-color='#F00'/><stop offset='1' stop-color='#00F'/></linearGradient>"
                      "<rect width='16' height='16' fill='url(#g)'/>");
}

// Keywords before one bracket of junk and too many numbers: each keyword
// would read the junk again.
inline std::string KeywordsBeforeJunk(size_t nBytes) {
  return Document(16, "<rect width='16' height='16' transform='" + Repeat("scale ", nBytes / 12) + "(" +
                          std::string(nBytes / 2, 'x') + " 1 2 3)'/>");
}

// A stroked path of one line, dashed.
inline std::string DashedLine(const std::string& d, const std::string& dashes, const std::string& rest = "") {
  return "<path d='" + d + "' fill='none' stroke='#000' stroke-dasharray='" + dashes + "' " + rest + "/>";
}

// A zig-zag of nSegments lines with round joins, stroked so wide that its
// half width is nHalfWidth pixels at a scale of dScale.
inline std::string RoundJoinedZigZag(int nSegments, double dHalfWidth, double dScale) {
  std::string d = "M0 0";
  for (int i = 1; i <= nSegments; ++i) d += " L" + std::to_string(i) + " " + (i % 2 ? "1" : "0");
  return Document(16, "<path d='" + d + "' fill='none' stroke='#000' stroke-linejoin='round' stroke-width='" +
                          Number(2 * dHalfWidth / dScale) + "'/>");
}

// nDashes round-capped dashes, their half width nHalfWidth pixels at dScale.
inline std::string RoundCappedDashes(int nDashes, double dHalfWidth, double dScale) {
  return Document(16, DashedLine("M0 8 L" + std::to_string(nDashes) + " 8", "0.5 0.5",
                                 "stroke-linecap='round' stroke-width='" + Number(2 * dHalfWidth / dScale) + "'"));
}

// nLoops cubics, each a loop whose control points lie dReachPixels away at
// a scale of dScale and whose ends all but meet: the flattener splits each
// to its deepest level, where the pieces are just flat enough to keep.
inline std::string DeepCubics(int nLoops, double dReachPixels, double dScale) {
  const double reach = dReachPixels / dScale, step = 16.0 / nLoops;
  std::string d = "M0 8";
  for (int i = 0; i < nLoops; ++i) {
    const double x = step * i;
    d += " C" + Number(x + reach) + " " + Number(8 + reach) + " " + Number(x - reach) + " " + Number(8 + reach) + " " +
         Number(x + step) + " 8";
  }
  return Document(16, "<path d='" + d + "' fill='#0A0' stroke='#000' stroke-width='0.1'/>");
}

// nTall edges from the top of the raster to its bottom, and on every
// subsample row of a raster nRows high (at most nMaxShallow of them) an edge
// that runs leftwards across all of them over two subsample rows: the sort
// of the active edges moves it one place a pass.
inline std::string TallEdgesCrossed(int nTall, int nRows, int nMaxShallow) {
  std::string d = "M0 0";
  for (int i = 1; i <= nTall; ++i) d += " L" + Number(16.0 * i / nTall) + " " + (i % 2 ? "16" : "0");
  const int nShallow = nRows * 5 < nMaxShallow ? nRows * 5 : nMaxShallow;
  const double sub = 16.0 / (nRows * 5);
  for (int i = 0; i < nShallow; ++i) d += " M16 " + Number(i * sub) + " L0 " + Number((i + 2) * sub);
  return Document(16, "<path d='" + d + "' fill='#000'/>");
}

// nLines lines, each stroked with a radial gradient so wide that it covers
// a document nSide square.
inline std::string CoveringGradientLines(int nLines, int nSide) {
  const std::string side = std::to_string(nSide);
  return Document(nSide, "<radialGradient id='g'><stop offset='0' stop-color='#F00'/><stop offset='1' "
                         "stop-color='#00F' stop-opacity='0.5'/></radialGradient>" +
                             Repeat("<line x1='0' y1='0' x2='" + side + "' y2='" + side +
                                        "' stroke='url(#g)' stroke-width='" + std::to_string(nSide * 3) + "'/>",
                                    nLines));
}

// nShapes small squares spread over a document nSide square.
inline std::string ManySmallShapes(int nShapes, int nSide) {
  std::string body;
  for (int i = 0; i < nShapes; ++i)
    body += "<rect x='" + std::to_string(i * 37 % nSide) + "' y='" + std::to_string(i * 101 % nSide) +
            "' width='3' height='3' fill='#0A0'/>";
  return Document(nSide, body);
}

// An even-odd fill of nPoints points of a star across a document nSide
// square: every subsample row crosses all its edges.
inline std::string EvenOddStar(int nPoints, int nSide) {
  std::string d;
  for (int i = 0; i < nPoints; ++i) {
    const int k = (i * (nPoints / 2 - 1)) % nPoints;
    const double a = 6.283185307179586 * k / nPoints;
    d += (i ? " L" : "M") + Number(nSide / 2.0 + nSide / 2.0 * __builtin_cos(a)) + " " +
         Number(nSide / 2.0 + nSide / 2.0 * __builtin_sin(a));
  }
  return Document(nSide, "<path d='" + d + "z' fill='#00F' fill-rule='evenodd'/>");
}

// Sharp miter joins of a wide stroke, their points far beyond the raster.
inline std::string FarMiters(int nSegments) {
  std::string d = "M0 0";
  for (int i = 1; i <= nSegments; ++i) d += " L" + Number(i * 0.01) + " " + (i % 2 ? "16" : "0");
  return Document(16, "<path d='" + d + "' fill='none' stroke='#000' stroke-miterlimit='100000' stroke-width='50000'/>");
}

// A triangle whose corners lie nFar units away in a document 16 square: it
// covers every pixel.
inline std::string FarTriangle(double dFar) {
  return Document(16, "<path d='M" + Number(-dFar) + " " + Number(-dFar) + " L" + Number(dFar) + " 8 L" +
                          Number(-dFar) + " " + Number(dFar) + "z' fill='#C00'/>");
}

struct Case {
  const char* name;
  // The document to draw at nSize pixels square (0: at its own size).
  std::function<std::string(int nSize)> make;
};

// The scale of a 16-unit document drawn at nSize (its own size at 0).
inline double ScaleOf(int nSize) { return nSize > 0 ? nSize / 16.0 : 1.0; }

inline const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"keywords without brackets in a transform, 256 KB",
       [](int) { return TransformOf("scale ", 256u << 10, false); }},
      {"keywords without brackets in a transform, 4 MB",
       [](int) { return TransformOf("scale ", (4u << 20) - 4096, false); }},
      {"rotate( without its ) in a transform, 1 MB", [](int) { return TransformOf("rotate(", 1u << 20, false); }},
      {"keywords without brackets in a gradient's transform, 4 MB",
       [](int) { return TransformOf("skewX ", (4u << 20) - 4096, true); }},
      {"keywords before one bracket of junk and too many numbers, 4 MB",
       [](int) { return KeywordsBeforeJunk((4u << 20) - 4096); }},
      {"a line to x = 1e8 dashed at 2e-6",
       [](int) { return Document(16, DashedLine("M0 8 L100000000 8", "0.000002")); }},
      {"a line from x = 1e8 dashed at 2e-6",
       [](int) { return Document(16, DashedLine("M100000000 8 L200000000 8", "0.000002")); }},
      {"a long line scaled down by its group, dashed finer than a float's step",
       [](int) {
         return Document(16, "<g transform='scale(0.0000001)'>" +
                                 DashedLine("M0 0 L100000000 100000000", "0.00001", "stroke-width='10000000'") +
                                 "</g>");
       }},
      {"a document 1e-30 units wide, dashed",
       [](int) {
         return "<svg xmlns='http://www.w3.org/2000/svg' width='1e-30' height='1e-30'>" +
                DashedLine("M0 0 L1e-30 1e-30", "1e-32", "stroke-width='1e-31'") + "</svg>";
       }},
      {"dashes of 0.05 along a line 1e6 units long",
       [](int) { return Document(16, DashedLine("M0 8 L1000000 8", "0.05")); }},
      {"5,460 round joins three million pixels wide",
       [](int nSize) { return RoundJoinedZigZag(5460, 3e6, ScaleOf(nSize)); }},
      {"3,000 round-capped dashes three million pixels wide",
       [](int nSize) { return RoundCappedDashes(3000, 3e6, ScaleOf(nSize)); }},
      {"5,461 cubics split to the flattener's deepest level",
       [](int nSize) { return DeepCubics(5461, 100000, ScaleOf(nSize)); }},
      {"4,000 tall edges crossed leftwards on every subsample row",
       [](int nSize) {
         const int nRows = nSize > 0 ? nSize : 16;
         const int nShallow = nRows * 5 < 1000 ? nRows * 5 : 1000;
         const int nTall = (16383 - 1 - 4 * nShallow) / 3 < 4000 ? (16383 - 1 - 4 * nShallow) / 3 : 4000;
         return TallEdgesCrossed(nTall, nRows, 1000);
       }},
      {"4,092 lines stroked with a radial gradient over a document 4,096 square",
       [](int) { return CoveringGradientLines(4092, 4096); }},
      {"1,250 small squares in a document 4,096 square", [](int) { return ManySmallShapes(1250, 4096); }},
      {"an even-odd star of 5,001 points", [](int) { return EvenOddStar(5001, 1024); }},
      {"sharp miters of a stroke 50,000 wide", [](int) { return FarMiters(5000); }},
      {"a triangle whose corners lie 1e9 away", [](int) { return FarTriangle(1e9); }},
  };
  return cases;
}

}  // namespace svghostile
