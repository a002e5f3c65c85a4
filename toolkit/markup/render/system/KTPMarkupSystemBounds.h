#pragma once
// What the drawing back ends hand the system, bounded in one place.
//
// GDI takes ints and GDI+ floats, but the system adds a DC's own origins to
// every coordinate (the viewport and window origins, and for a window's DC
// its place on the display's surface) in ints, and widens a pen into an
// outline as wide as the pen. Markup gives numbers up to the int range, and
// elements add their offsets up: the sums overflow inside the system's
// drawing. On a window's DC Wine's display driver then writes outside its
// buffer; a memory DC, whose surface starts at 0, hides it. So every
// coordinate, rectangle, pen width and origin a back end hands the system is
// measured here against the clip box of the call (in the coordinates the
// call draws in), and only what cannot show is cut away:
//
// - a rectangle is cut to the clip box grown by a margin of kMargin pixels
//   (anti-aliased edges keep their pixels where the clip cuts);
// - a shape reaching more than kReach past the clip box is cut down to the
//   guard box, the clip box grown by half the pen (KTPMarkupGdiGuard.h);
//   within kReach it goes to the system whole;
// - a pen is never wider than the stroke it draws can show: any point of
//   the shape lies within D of every point of the clip box (D measured
//   between the two boxes), and every piece of a stroke (the band along a
//   segment, a join, a cap) grows from its point of the shape in proportion
//   to the pen; once half the pen passes D (round ends, as GDI draws) or
//   kSpread times D (the caps and joins of GDI+: a triangle cap reaches
//   1.41 times the half pen, a bevel's cut lies at the cosine of half the
//   turn), a wider pen paints no more of the clip box;
// - a DC's origin is moved at most kOriginLimit device pixels from where the
//   drawing found it, and a world transform follows offsets only that far
//   and only while its translation stays whole in floats; the back end
//   keeps the rest of an offset itself and adds it to what it draws
//   (KTPMarkupDeviceContext.h);
// - under a world transform, reach, margin and the pen's spread count
//   device pixels however many of them a unit makes.
//
// With a clip box on a surface of at most kOriginLimit pixels, nothing the
// system adds up passes the 2^27 that GDI takes. Sane drawing (coordinates
// within kReach of the clip box, pens narrower than the clip box is far) is
// handed on unchanged.

#include <windows.h>

#include <gdiplus.h>

// A float coordinate as a GDI integer: truncated toward zero, saturated to
// the int range, 0 for NaN (a plain conversion of an out-of-range float is
// undefined).
inline int KTPMarkupTruncateToInt(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483647.0) return 2147483647;
  if (d <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(d);
}

// The box around points (left, top, right, bottom into pBounds, nCount at
// least 1); a coordinate that is not a number makes the box endless.
void KTPMarkupBoundsOf(const POINT* pPoints, int nCount, double* pBounds);
void KTPMarkupBoundsOf(const Gdiplus::PointF* pPoints, int nCount, double* pBounds);

// A 64-bit coordinate saturated to the int range.
inline LONG KTPMarkupSaturateToLong(LONGLONG n) {
  return n > 2147483647LL ? 2147483647 : n < -2147483648LL ? -2147483647 - 1 : static_cast<LONG>(n);
}

class CKTPMarkupSystemBounds {
 public:
  // How far past the clip box a shape may reach and still go to the system
  // whole: well within what GDI rasterises quickly.
  static constexpr double kReach = 65536.0;
  // The pixels a cut rectangle keeps around the clip box.
  static constexpr LONGLONG kMargin = 2;
  // How far a back end moves a DC's origin from where it found it.
  static constexpr LONGLONG kOriginLimit = 1LL << 26;
  // The widest ellipse (device pixels) that goes to the system whole:
  // Wine's GDI+ ends the process outlining one some 30,000 pixels across,
  // however thin its pen; a wider one is cut down and flattened here.
  static constexpr double kWidestEllipse = 16384.0;
  // The reach of half a pen, in multiples of the distance D, that keeps
  // whatever caps and joins GDI+ draws as they show.
  static constexpr double kSpread = 4.0;

  // How a pen ends its lines and joins them.
  enum class Ends {
    round,  // GDI's pens: round caps and joins
    any,    // GDI+'s pens: any cap or join
  };

  // The bounds of a call drawing into a clip box given as doubles (left,
  // top, right, bottom in the coordinates drawn in), of which dScale device
  // pixels make a unit (a world transform's enlargement on GDI+; reach and
  // margin are device pixels).
  CKTPMarkupSystemBounds(double dLeft, double dTop, double dRight, double dBottom, double dScale = 1.0);
  explicit CKTPMarkupSystemBounds(const RECT& rcClip);
  // An empty clip box at the origin: nothing shows.
  CKTPMarkupSystemBounds() : CKTPMarkupSystemBounds(0.0, 0.0, 0.0, 0.0) {}

  // The same clip box after the origin moved by (dx, dy).
  void Move(double dx, double dy) {
    m_dLeft -= dx;
    m_dTop -= dy;
    m_dRight -= dx;
    m_dBottom -= dy;
  }

  // The part of the rectangle that can show: cut to the clip box grown by
  // kMargin, its cut edges out to whole units. FALSE, with an empty
  // rectangle at the clip box's top-left (within the system's range), when
  // nothing of it can.
  BOOL CutRect(const RECT& rc, RECT* pOut) const {
    // Almost every rectangle drawn lies within the clip box: handed on as it
    // is, at the cost of four comparisons.
    if (rc.right > rc.left && rc.bottom > rc.top && rc.left >= m_dLeft - m_dMargin && rc.top >= m_dTop - m_dMargin &&
        rc.right <= m_dRight + m_dMargin && rc.bottom <= m_dBottom + m_dMargin) {
      *pOut = rc;
      return TRUE;
    }
    return CutFarRect(rc, pOut);
  }
  // The same for a rectangle in doubles (x, y, width, height in pOut).
  BOOL CutRect(double dLeft, double dTop, double dRight, double dBottom, double* pOut) const;
  // Whether the clip box is empty: then nothing can show, no rectangle is
  // left of a cut, nothing is within reach and the guard keeps nothing.
  BOOL IsEmpty() const;
  // Whether a shape within these bounds lies within kReach of the clip box
  // (NaN counts as out of reach).
  BOOL IsWithinReach(double dLeft, double dTop, double dRight, double dBottom) const;
  // The width to make a pen of dWidth that strokes a shape within these
  // bounds: dWidth, or the width beyond which a wider pen paints no more of
  // the clip box (at least a few device pixels).
  double PenWidth(double dWidth, double dLeft, double dTop, double dRight, double dBottom, Ends ends) const;
  // The part of a picture stretched from its source rectangle onto the
  // destination one (x, y, width, height each, in and out) that can show,
  // when the destination reaches past kReach: the source cut to whole
  // pixels a few pixels beyond what shows (so that interpolation keeps its
  // neighbours) and the destination to match; a pixel stretched wider than
  // kReach is cut within itself. FALSE when nothing of it can show.
  BOOL CutPicture(double* pDestination, double* pSource) const;
  // A rectangle for a call that draws it with a look of its own (a theme's
  // part, a focus rectangle, a frame control): itself while it lies within
  // kReach of the clip box, so that it looks as it always does, else with
  // each side past the reach brought in to it (what lies that far never
  // shows). FALSE, with an empty rectangle, when nothing of it can show.
  BOOL ReachRect(const RECT& rc, RECT* pOut) const;

  double Left() const { return m_dLeft; }
  double Top() const { return m_dTop; }
  double Right() const { return m_dRight; }
  double Bottom() const { return m_dBottom; }
  // A device pixel in the units drawn in.
  double Pixel() const { return m_dPixel; }

 private:
  BOOL CutFarRect(const RECT& rc, RECT* pOut) const;

  double m_dLeft, m_dTop, m_dRight, m_dBottom;
  double m_dReach;   // kReach in the units drawn in
  double m_dMargin;  // kMargin in the units drawn in
  double m_dPixel;   // a device pixel in the units drawn in
};

// The part of a total origin (offsets added up from where the drawing
// began, in the DC's units) a back end applies to a DC: held to within
// nLimit of where it began, so that plain GDI drawing at an origin past the
// limit stays out of sight. The rest is the back end's to add to what it
// draws.
inline LONGLONG KTPMarkupBoundOrigin(LONGLONG nTotal, LONGLONG nLimit) {
  return nTotal > nLimit ? nLimit : nTotal < -nLimit ? -nLimit : nTotal;
}

// The part of a total origin a back end applies to a world transform in
// floats: all of it while within nLimit, none past it (a float that far out
// loses whole pixels; the back end adds the whole of it to what it draws,
// in doubles, and what comes back into view lands on its pixel).
inline LONGLONG KTPMarkupFollowOrigin(LONGLONG nTotal, LONGLONG nLimit) {
  return nTotal >= -nLimit && nTotal <= nLimit ? nTotal : 0;
}

// Whether a world transform may be moved to a translation (device pixels):
// GDI+ keeps it in floats, whose whole numbers are exact only to 2^24, and
// past that an element drawn after a child there lands a pixel off.
inline bool KTPMarkupIsExactWorldTranslation(double dx, double dy) {
  constexpr double kExact = 16777216.0;
  return dx >= -kExact && dx <= kExact && dy >= -kExact && dy <= kExact;
}
