/*
 * Turns a path text into two parallel arrays, points and type bytes, which CreatePathData puts
 * into a new path. Parse resets the state and takes one command letter at a time; ReadCommand
 * passes it to a reader, which reads the numbers, appends through the figure operations and moves
 * the current point. The figure operations never move the current point themselves, and ArcTo
 * takes it as the arc's start, so a reader must call ArcTo before it stores the new one. The mark
 * each command leaves tells S and T whether there is a control point to mirror. Errors are raised
 * through the markup builder with a text position.
 */
#include "toolkit/markup/render/paths/KTPMarkupPathDataBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cwchar>

#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"

namespace {
BOOL IsWhiteSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; }
// Only the ten ASCII digits count, because ReadNumber gets a digit's value by subtracting L'0'.
BOOL IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
BOOL IsNumberStart(wchar_t ch) { return IsDigit(ch) || ch == L'.' || ch == L'-' || ch == L'+'; }

// The mirror of a control point about the current point, kept inside the
// float range (each point is finite, their reflection may not be).
MARKUP_POINTF Reflect(const MARKUP_POINTF& ptCenter, const MARKUP_POINTF& ptControl) {
  // With the current point at (10, 10) and the control at (7, 4), the mirror is (13, 16). The
  // doubles hold 2 * c without overflow, and the clamp comes before the cast back to float.
  auto mirror = [](float c, float p) {
    return static_cast<float>(
        std::clamp(2.0 * c - static_cast<double>(p), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
  };
  return MARKUP_POINTF{mirror(ptCenter.x, ptControl.x), mirror(ptCenter.y, ptControl.y)};
}

const double kPi2 = 6.283185307179586;
// A quarter turn and a little: a quarter-turn arc is one segment.
const double kSegmentAngle = 1.5717963267948964;
}  // namespace

CKTPMarkupPathDataBuilder::CKTPMarkupPathDataBuilder() = default;

CKTPMarkupPathDataBuilder::~CKTPMarkupPathDataBuilder() = default;

// ---- figures -----------------------------------------------------------------

void CKTPMarkupPathDataBuilder::Append(float x, float y, BYTE nType) {
  // A named variable is needed: the array takes its argument as a non-const reference, which a
  // temporary cannot bind to. Both arrays grow together, so an index means the same point in each.
  MARKUP_POINTF pt = {x, y};
  m_arrPoints.Add(pt);
  m_arrTypes.Add(nType);
}

void CKTPMarkupPathDataBuilder::StartFigure(float x, float y) {
  const INT_PTR nLast = m_arrPoints.GetSize() - 1;
  // The mask leaves out the close flag, so a start point that was closed straight away is replaced
  // too, and writing its type again clears the flag. "M0,0 Z M5,5 L9,5" keeps just (5,5) and
  // (9,5).
  if (nLast >= 0 && (m_arrTypes[nLast] & ktpMarkupPathPointTypeMask) == ktpMarkupPathPointStart) {
    m_arrPoints[nLast] = MARKUP_POINTF{x, y};
    m_arrTypes[nLast] = ktpMarkupPathPointStart;
    return;
  }
  Append(x, y, ktpMarkupPathPointStart);
}

void CKTPMarkupPathDataBuilder::LineTo(float x, float y) { Append(x, y, ktpMarkupPathPointLine); }

void CKTPMarkupPathDataBuilder::BezierTo(float x1, float y1, float x2, float y2, float x3, float y3) {
  Append(x1, y1, ktpMarkupPathPointBezier);
  Append(x2, y2, ktpMarkupPathPointBezier);
  Append(x3, y3, ktpMarkupPathPointBezier);
}

void CKTPMarkupPathDataBuilder::QuadraticBezierTo(float x1, float y1, float x, float y) {
  BezierTo(x1, y1, x, y, x, y);
}

void CKTPMarkupPathDataBuilder::ArcTo(float x, float y, float fAngle, double rx, double ry, BOOL bLargeArc,
                                      BOOL bSweep) {
  const double x0 = m_ptCurrent.x;
  const double y0 = m_ptCurrent.y;
  // Coinciding points would make the chord length d below zero, and the division by it has no
  // usable result.
  if (x0 == x && y0 == y) return;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  // No ellipse to speak of: the arc is the chord.
  if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(rx) || !std::isfinite(ry)) {
    LineTo(x, y);
    return;
  }
  const double phi = fAngle * 0.017453292519943295;
  const double s = std::sin(phi);
  const double c = std::cos(phi);
  const double dx = (x0 - x) / 2.0;
  const double dy = (y0 - y) / 2.0;
  // Half the chord, turned into the ellipse's own axes so that it can be measured against rx and
  // ry.
  const double xp = c * dx + s * dy;
  const double yp = -s * dx + c * dy;
  // Radii too small for the chord are enlarged until the chord fits.
  const double dLambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
  // From (0,0) to (10,0) with both radii 2, the half chord is 5 and dLambda is 25 / 4 = 6.25. Both
  // radii grow by its root, 2.5, to 5, and the chord becomes a diameter. One common factor keeps
  // the ellipse's proportions.
  if (dLambda > 1.0) {
    rx *= std::sqrt(dLambda);
    ry *= std::sqrt(dLambda);
  }
  // In the space where the ellipse is the unit circle.
  const double p0 = (c * x0 + s * y0) / rx;
  const double q0 = (-s * x0 + c * y0) / ry;
  const double p1 = (c * x + s * y) / rx;
  const double q1 = (-s * x + c * y) / ry;
  const double d = (p1 - p0) * (p1 - p0) + (q1 - q0) * (q1 - q0);
  // f is the centre's distance from the chord's middle, as a fraction of the chord length. For a
  // chord that is a diameter d is 4 and f is 0; rounding can take the difference just below zero,
  // hence the max before the root.
  double f = std::sqrt(std::max(0.0, 1.0 / d - 0.25));
  // Two unit circles pass through both points, one on each side of the chord, and the flags choose
  // between them; the negations make any non-zero flag count as one. From (0,0) to (10,10) with
  // radii 10, sweep set and large clear: d = 2, f = 0.5 and the centre is (0,1).
  if (!bSweep == !bLargeArc) f = -f;
  const double pc = (p0 + p1) / 2.0 - f * (q1 - q0);
  const double qc = (q0 + q1) / 2.0 + f * (p1 - p0);
  const double theta0 = std::atan2(q0 - qc, p0 - pc);
  const double theta1 = std::atan2(q1 - qc, p1 - pc);
  double delta = theta1 - theta0;
  // The difference of two atan2 results may run the wrong way round; a full turn added or taken
  // off gives it the sign the sweep asks for. In the example above the angles are -90 and 0
  // degrees, so delta is already a positive quarter turn and makes one segment.
  if (delta < 0.0 && bSweep) delta += kPi2;
  if (delta > 0.0 && !bSweep) delta -= kPi2;
  const double dSegments = std::ceil(std::fabs(delta / kSegmentAngle));

  // At most a full turn: four segments. Anything else (NaN from points at
  // the edge of the float range) or a point that leaves the float range
  // makes the arc its chord.
  MARKUP_POINTF segments[4][3];
  // The range is tested before the cast, since NaN or a huge double has no int value. -1 skips the
  // segment loop and selects the chord.
  const int n = dSegments >= 0.0 && dSegments <= 4.0 ? static_cast<int>(dSegments) : -1;
  BOOL bFinite = n >= 0;
  // The way back from the unit circle: scale by the radii, then rotate by phi. It undoes the
  // mapping that gave p0, q0, p1 and q1.
  auto map = [&](double p, double q, MARKUP_POINTF& pt) {
    pt.x = static_cast<float>(c * rx * p - s * ry * q);
    pt.y = static_cast<float>(s * rx * p + c * ry * q);
    if (!std::isfinite(pt.x) || !std::isfinite(pt.y)) bFinite = FALSE;
  };
  for (int i = 0; i < n; ++i) {
    const double a = theta0 + i * delta / n;
    const double b = theta0 + (i + 1) * delta / n;
    const double h = (b - a) / 2.0;
    const double dSinQuarter = std::sin(h / 2.0);
    // The length of the control handles on the unit circle. It equals 4/3 * tan(h / 2), where h is
    // half the segment's angle; a quarter turn gives about 0.5523.
    const double t = 2.6666666666666665 * dSinQuarter * dSinQuarter / std::sin(h);
    const double p3 = std::cos(b) + pc;
    const double q3 = std::sin(b) + qc;
    map(std::cos(a) - t * std::sin(a) + pc, std::sin(a) + t * std::cos(a) + qc, segments[i][0]);
    map(p3 + t * std::sin(b), q3 - t * std::cos(b), segments[i][1]);
    map(p3, q3, segments[i][2]);
  }
  // The segments were only collected so far, so falling back to the chord leaves no part of an arc
  // in the figure.
  if (!bFinite) {
    LineTo(x, y);
    return;
  }
  for (int i = 0; i < n; ++i)
    BezierTo(segments[i][0].x, segments[i][0].y, segments[i][1].x, segments[i][1].y, segments[i][2].x,
             segments[i][2].y);
}

void CKTPMarkupPathDataBuilder::CloseFigure() {
  const INT_PTR nLast = m_arrTypes.GetSize() - 1;
  // The flag is added to the type, not put in its place: a line's 0x01 becomes 0x81 and still
  // reads as a line under the mask.
  if (nLast >= 0) m_arrTypes[nLast] = static_cast<unsigned char>(m_arrTypes[nLast] | ktpMarkupPathPointCloseSubpath);
}

CKTPMarkupPathData* CKTPMarkupPathDataBuilder::CreatePathData() const {
  return new CKTPMarkupPathData(m_arrPoints.GetData(), m_arrTypes.GetData(), static_cast<int>(m_arrPoints.GetSize()));
}

// ---- reading -------------------------------------------------------------------

BOOL CKTPMarkupPathDataBuilder::IsNumberStartAt(int nPosition) const {
  // The length is tested first, so the text is not read past its end and needs no terminating
  // zero.
  return nPosition < m_nLength && IsNumberStart(m_lpszText[nPosition]);
}

void CKTPMarkupPathDataBuilder::ThrowUnexpectedToken() const {
  CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Unexpected token encountered at position '%i'", m_nPosition);
}

// Returns TRUE when a comma was passed. White space may stand on both sides of it, but a second
// comma is an error, and so is any comma where bAllowComma is FALSE.
BOOL CKTPMarkupPathDataBuilder::SkipSeparators(BOOL bAllowComma) {
  while (m_nPosition < m_nLength && IsWhiteSpace(m_lpszText[m_nPosition])) ++m_nPosition;
  if (m_nPosition >= m_nLength || m_lpszText[m_nPosition] != L',') return FALSE;
  if (!bAllowComma) ThrowUnexpectedToken();
  ++m_nPosition;
  while (m_nPosition < m_nLength && IsWhiteSpace(m_lpszText[m_nPosition])) ++m_nPosition;
  if (m_nPosition < m_nLength && m_lpszText[m_nPosition] == L',') ThrowUnexpectedToken();
  return TRUE;
}

float CKTPMarkupPathDataBuilder::ReadNumber(BOOL bAllowComma) {
  SkipSeparators(bAllowComma);
  // Also catches a text that ends inside a pair: "M 10" fails at position 4, its length, when the
  // y is missing.
  if (!IsNumberStartAt(m_nPosition)) ThrowUnexpectedToken();
  m_nNumberStart = m_nPosition;
  // Reads as zero past the end, which is no digit, sign, point or exponent letter, so each loop
  // below stops there.
  auto at = [this](int i) { return i < m_nLength ? m_lpszText[i] : L'\0'; };

  float fSign = 1.0f;
  if (at(m_nPosition) == L'+' || at(m_nPosition) == L'-') {
    if (at(m_nPosition) == L'-') fSign = -1.0f;
    ++m_nPosition;
  }
  float fValue = 0.0f;
  while (IsDigit(at(m_nPosition))) fValue = fValue * 10.0f + static_cast<float>(m_lpszText[m_nPosition++] - L'0');
  // An exponent is recognised only after a point.
  if (at(m_nPosition) == L'.') {
    ++m_nPosition;
    float fScale = 1.0f;
    while (IsDigit(at(m_nPosition))) {
      // "0.25" adds 2 * 0.1 and then 5 * 0.01.
      fScale = fScale / 10.0f;
      fValue = fValue + static_cast<float>(m_lpszText[m_nPosition++] - L'0') * fScale;
    }
    if (at(m_nPosition) == L'e' || at(m_nPosition) == L'E') {
      ++m_nPosition;
      BOOL bNegative = FALSE;
      if (at(m_nPosition) == L'-') {
        bNegative = TRUE;
        ++m_nPosition;
      }
      float fExponent = 0.0f;
      while (IsDigit(at(m_nPosition)))
        fExponent = fExponent * 10.0f + static_cast<float>(m_lpszText[m_nPosition++] - L'0');
      const double dPower =
          bNegative ? std::pow(static_cast<double>(0.1f), static_cast<double>(fExponent)) : std::pow(10.0, fExponent);
      // "1.5e2" gives 1.5 * 100 = 150.
      fValue = fValue * static_cast<float>(dPower);
    }
  }
  fValue *= fSign;
  // Too many digits or too large an exponent: no number a path can use.
  if (!std::isfinite(fValue)) {
    // Moved back so that the error names the number's first character, not the one after it.
    m_nPosition = m_nNumberStart;
    ThrowUnexpectedToken();
  }
  return fValue;
}

// Reports m_nNumberStart because m_nPosition has already passed the number when its scaled value
// is checked.
float CKTPMarkupPathDataBuilder::CheckFinite(double d) const {
  const float f = static_cast<float>(d);
  if (!std::isfinite(f))
    CKTPMarkupBuilder::ThrowBuilderExceptionFormat(L"Unexpected token encountered at position '%i'", m_nNumberStart);
  return f;
}

// Scaled in doubles: the float scaling multiplies by the DPI before it
// divides, and so overflows for coordinates near the float range's edge.
float CKTPMarkupPathDataBuilder::ReadX(BOOL bAllowComma, BOOL bRelative) {
  const float f = ReadNumber(bAllowComma);
  const CKTPMarkupContext* pContext = m_pBuilder ? m_pBuilder->GetMarkupContext() : nullptr;
  // The current point is already in scaled units, so the number is scaled before it is added. With
  // a scale of 1.5, a relative 10 from x = 20 gives 35.
  const double d = pContext ? pContext->ScaleX(static_cast<double>(f)) : f;
  return CheckFinite(bRelative ? m_ptCurrent.x + d : d);
}

float CKTPMarkupPathDataBuilder::ReadY(BOOL bAllowComma, BOOL bRelative) {
  const float f = ReadNumber(bAllowComma);
  const CKTPMarkupContext* pContext = m_pBuilder ? m_pBuilder->GetMarkupContext() : nullptr;
  const double d = pContext ? pContext->ScaleY(static_cast<double>(f)) : f;
  return CheckFinite(bRelative ? m_ptCurrent.y + d : d);
}

// A comma found here is already consumed, which is why the readers take the first number of a
// repeat with bAllowComma FALSE. In "L1,2,3,4" this call takes the comma after the 2.
BOOL CKTPMarkupPathDataBuilder::RepeatFollows() {
  const BOOL bComma = SkipSeparators(TRUE);
  if (IsNumberStartAt(m_nPosition)) return TRUE;
  // A comma separates numbers only, never a number from a command.
  if (bComma) ThrowUnexpectedToken();
  return FALSE;
}

void CKTPMarkupPathDataBuilder::Parse(CKTPMarkupBuilder* pBuilder, LPCWSTR lpszText, int nLength) {
  m_pBuilder = pBuilder;
  m_lpszText = lpszText;
  // A null text or a length of 0 or less is read as an empty text, which gives no points and no
  // error.
  m_nLength = lpszText && nLength > 0 ? nLength : 0;
  m_nPosition = 0;
  m_arrPoints.RemoveAll();
  m_arrTypes.RemoveAll();
  // With the current point at the origin, a relative first move gives the same point as an
  // absolute one.
  m_ptCurrent = m_ptFigureStart = m_ptLastCubicControl = m_ptQuadraticControl = MARKUP_POINTF{0.0f, 0.0f};
  m_bFigureOpen = FALSE;
  m_chMark = 0;

  BOOL bFirstCommand = TRUE;
  for (;;) {
    SkipSeparators(FALSE);
    if (m_nPosition >= m_nLength) break;
    const wchar_t ch = m_lpszText[m_nPosition++];
    if (bFirstCommand) {
      // bFirstCommand stays set here, so a move is still required after the fill rule.
      if (ch == L'F') {
        ReadFillRule();
        continue;
      }
      if (ch != L'M' && ch != L'm') ThrowUnexpectedToken();
      bFirstCommand = FALSE;
    }
    ReadCommand(ch);
  }
  DropTrailingStarts();
}

void CKTPMarkupPathDataBuilder::ReadFillRule() {
  // Read and ignored: paths fill alternately.
  SkipSeparators(FALSE);
  if (!IsNumberStartAt(m_nPosition)) ThrowUnexpectedToken();
  if (m_lpszText[m_nPosition] != L'0' && m_lpszText[m_nPosition] != L'1') ThrowUnexpectedToken();
  ++m_nPosition;
}

void CKTPMarkupPathDataBuilder::ReadCommand(wchar_t ch) {
  const BOOL bRelative = ch >= L'a' && ch <= L'z';
  const wchar_t chCommand = bRelative ? static_cast<wchar_t>(ch - L'a' + L'A') : ch;
  // The zero character needs its own test, because wcschr also finds the string's terminator.
  if (chCommand == L'\0' || wcschr(L"MLHVCSQTAZ", chCommand) == nullptr) ThrowUnexpectedToken();
  if (chCommand != L'M' && !m_bFigureOpen) {
    // Drawing on after a close starts again where the closed figure began.
    StartFigure(m_ptFigureStart.x, m_ptFigureStart.y);
    m_bFigureOpen = TRUE;
  }
  switch (chCommand) {
    case L'M':
      ReadMove(bRelative);
      break;
    case L'L':
    case L'H':
    case L'V':
      ReadLines(chCommand, bRelative);
      break;
    case L'C':
    case L'S':
      ReadCubics(chCommand == L'S', bRelative);
      break;
    case L'Q':
      ReadQuadratic(bRelative);
      break;
    case L'T':
      ReadSmoothQuadratics(bRelative);
      break;
    case L'A':
      ReadArc(bRelative);
      break;
    case L'Z':
      CloseFigure();
      // In "M10,10 L20,10 Z l0,5" the last line is measured from (10,10) and ends at (10,15). The
      // new start point is added only when that command arrives, so a text ending in Z leaves no
      // extra point.
      m_ptCurrent = m_ptFigureStart;
      m_bFigureOpen = FALSE;
      m_chMark = L'Z';
      break;
  }
}

void CKTPMarkupPathDataBuilder::ReadMove(BOOL bRelative) {
  const float x = ReadX(FALSE, bRelative);
  const float y = ReadY(TRUE, bRelative);
  // Stored only when both numbers are read. Each later pair is then relative to the one before:
  // "m10,10 5,0 5,0" gives x = 10, 15 and 20.
  m_ptCurrent = MARKUP_POINTF{x, y};
  StartFigure(x, y);
  m_bFigureOpen = TRUE;
  m_ptFigureStart = m_ptCurrent;
  m_chMark = L'M';
  // Further pairs after a move are lines.
  while (RepeatFollows()) {
    const float lx = ReadX(FALSE, bRelative);
    const float ly = ReadY(TRUE, bRelative);
    m_ptCurrent = MARKUP_POINTF{lx, ly};
    LineTo(lx, ly);
    m_chMark = L'L';
  }
}

void CKTPMarkupPathDataBuilder::ReadLines(wchar_t chCommand, BOOL bRelative) {
  do {
    if (chCommand == L'L') {
      const float x = ReadX(FALSE, bRelative);
      const float y = ReadY(TRUE, bRelative);
      m_ptCurrent = MARKUP_POINTF{x, y};
    } else if (chCommand == L'H') {
      // Only one coordinate changes; the other keeps its value from the current point.
      m_ptCurrent.x = ReadX(FALSE, bRelative);
    } else {
      m_ptCurrent.y = ReadY(FALSE, bRelative);
    }
    LineTo(m_ptCurrent.x, m_ptCurrent.y);
    m_chMark = L'L';
  } while (RepeatFollows());
}

void CKTPMarkupPathDataBuilder::ReadCubics(BOOL bSmooth, BOOL bRelative) {
  do {
    // A smooth cubic's first control is the last cubic's second one
    // mirrored about the current point (the current point after anything
    // else).
    MARKUP_POINTF pt1 = {};
    if (!bSmooth) {
      pt1.x = ReadX(FALSE, bRelative);
      pt1.y = ReadY(TRUE, bRelative);
    }
    const float x2 = ReadX(bSmooth ? FALSE : TRUE, bRelative);
    const float y2 = ReadY(TRUE, bRelative);
    const float x = ReadX(TRUE, bRelative);
    const float y = ReadY(TRUE, bRelative);
    // Must come before the next two assignments, which overwrite the point and the control it
    // mirrors. A repeated S finds the mark 'C' from its own previous round and so mirrors that
    // curve.
    if (bSmooth) pt1 = m_chMark == L'C' ? Reflect(m_ptCurrent, m_ptLastCubicControl) : m_ptCurrent;
    m_ptLastCubicControl = MARKUP_POINTF{x2, y2};
    m_ptCurrent = MARKUP_POINTF{x, y};
    BezierTo(pt1.x, pt1.y, x2, y2, x, y);
    m_chMark = L'C';
  } while (RepeatFollows());
}

void CKTPMarkupPathDataBuilder::ReadQuadratic(BOOL bRelative) {
  const float x1 = ReadX(TRUE, bRelative);
  const float y1 = ReadY(TRUE, bRelative);
  const float x = ReadX(FALSE, bRelative);
  const float y = ReadY(TRUE, bRelative);
  m_ptQuadraticControl = MARKUP_POINTF{x1, y1};
  m_ptCurrent = MARKUP_POINTF{x, y};
  QuadraticBezierTo(x1, y1, x, y);
  m_chMark = L'T';
}

void CKTPMarkupPathDataBuilder::ReadSmoothQuadratics(BOOL bRelative) {
  do {
    const float x = ReadX(FALSE, bRelative);
    const float y = ReadY(TRUE, bRelative);
    const MARKUP_POINTF ptControl = m_chMark == L'T' ? Reflect(m_ptCurrent, m_ptQuadraticControl) : m_ptCurrent;
    // The derived control is kept, so a chain of T commands mirrors each control from the one
    // before.
    m_ptQuadraticControl = ptControl;
    m_ptCurrent = MARKUP_POINTF{x, y};
    QuadraticBezierTo(ptControl.x, ptControl.y, x, y);
    m_chMark = L'T';
  } while (RepeatFollows());
}

void CKTPMarkupPathDataBuilder::ReadArc(BOOL bRelative) {
  // Radii are lengths: they are scaled like coordinates but never added to the current point, even
  // for a lowercase letter.
  const float rx = ReadX(TRUE, FALSE);
  const float ry = ReadY(TRUE, FALSE);
  const float fAngle = ReadNumber(TRUE);
  const BOOL bLargeArc = ReadNumber(TRUE) != 0.0f;
  const BOOL bSweep = ReadNumber(TRUE) != 0.0f;
  const float x = ReadX(TRUE, bRelative);
  const float y = ReadY(TRUE, bRelative);
  if (rx != 0.0f && ry != 0.0f)
    ArcTo(x, y, fAngle, rx, ry, bLargeArc, bSweep);
  else
    LineTo(x, y);
  // Set after ArcTo, which needs the old point as its start, and to the exact numbers read rather
  // than the computed end of the last segment.
  m_ptCurrent = MARKUP_POINTF{x, y};
  m_chMark = L'A';
}

void CKTPMarkupPathDataBuilder::DropTrailingStarts() {
  // A figure that never got a segment draws nothing.
  INT_PTR nSize = m_arrTypes.GetSize();
  while (nSize > 0 && (m_arrTypes[nSize - 1] & ktpMarkupPathPointTypeMask) == ktpMarkupPathPointStart) --nSize;
  if (nSize != m_arrTypes.GetSize()) {
    // Both arrays are cut to the same size to stay parallel. "M0,0 L5,5 M9,9" ends with two
    // points.
    m_arrPoints.SetSize(nSize);
    m_arrTypes.SetSize(nSize);
  }
}
