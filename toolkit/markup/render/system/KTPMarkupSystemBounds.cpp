#include "toolkit/markup/render/system/KTPMarkupSystemBounds.h"

#include <algorithm>
#include <cmath>

namespace {
double XOf(const POINT& pt) { return pt.x; }
double YOf(const POINT& pt) { return pt.y; }
double XOf(const Gdiplus::PointF& pt) { return pt.X == pt.X ? pt.X : HUGE_VAL; }
double YOf(const Gdiplus::PointF& pt) { return pt.Y == pt.Y ? pt.Y : HUGE_VAL; }

template <class TPoint>
void BoundsOf(const TPoint* pPoints, int nCount, double* pBounds) {
  pBounds[0] = pBounds[2] = XOf(pPoints[0]);
  pBounds[1] = pBounds[3] = YOf(pPoints[0]);
  for (int i = 1; i < nCount; ++i) {
    pBounds[0] = std::min(pBounds[0], XOf(pPoints[i]));
    pBounds[1] = std::min(pBounds[1], YOf(pPoints[i]));
    pBounds[2] = std::max(pBounds[2], XOf(pPoints[i]));
    pBounds[3] = std::max(pBounds[3], YOf(pPoints[i]));
  }
}
}  // namespace

void KTPMarkupBoundsOf(const POINT* pPoints, int nCount, double* pBounds) { BoundsOf(pPoints, nCount, pBounds); }

void KTPMarkupBoundsOf(const Gdiplus::PointF* pPoints, int nCount, double* pBounds) {
  BoundsOf(pPoints, nCount, pBounds);
}

CKTPMarkupSystemBounds::CKTPMarkupSystemBounds(double dLeft, double dTop, double dRight, double dBottom,
                                               double dScale)
    : m_dLeft(dLeft), m_dTop(dTop), m_dRight(dRight), m_dBottom(dBottom) {
  const double dUnit = dScale > 0.0 && dScale == dScale ? dScale : 1.0;
  m_dReach = kReach / dUnit;
  m_dMargin = static_cast<double>(kMargin) / dUnit;
  m_dPixel = 1.0 / dUnit;
}

CKTPMarkupSystemBounds::CKTPMarkupSystemBounds(const RECT& rcClip)
    : CKTPMarkupSystemBounds(rcClip.left, rcClip.top, rcClip.right, rcClip.bottom) {}

BOOL CKTPMarkupSystemBounds::CutFarRect(const RECT& rc, RECT* pOut) const {
  double cut[4];
  if (!CutRect(rc.left, rc.top, rc.right, rc.bottom, cut)) {
    const LONG x = KTPMarkupTruncateToInt(m_dLeft), y = KTPMarkupTruncateToInt(m_dTop);
    *pOut = RECT{x, y, x, y};
    return FALSE;
  }
  // Out to whole units: where a unit is several pixels the margin is less
  // than a unit, and an edge cut toward zero would fall inside the clip.
  *pOut = RECT{KTPMarkupTruncateToInt(std::floor(cut[0])), KTPMarkupTruncateToInt(std::floor(cut[1])),
               KTPMarkupTruncateToInt(std::ceil(cut[0] + cut[2])), KTPMarkupTruncateToInt(std::ceil(cut[1] + cut[3]))};
  return TRUE;
}

BOOL CKTPMarkupSystemBounds::CutRect(double dLeft, double dTop, double dRight, double dBottom, double* pOut) const {
  const double m = m_dMargin;
  if (IsEmpty()) return FALSE;
  const double l = std::max(dLeft, m_dLeft - m), t = std::max(dTop, m_dTop - m);
  const double r = std::min(dRight, m_dRight + m), b = std::min(dBottom, m_dBottom + m);
  // NaN fails both comparisons: nothing of it shows.
  if (!(r > l) || !(b > t)) return FALSE;
  pOut[0] = l;
  pOut[1] = t;
  pOut[2] = r - l;
  pOut[3] = b - t;
  return TRUE;
}

BOOL CKTPMarkupSystemBounds::IsEmpty() const { return !(m_dRight > m_dLeft) || !(m_dBottom > m_dTop); }

BOOL CKTPMarkupSystemBounds::IsWithinReach(double dLeft, double dTop, double dRight, double dBottom) const {
  return !IsEmpty() && dLeft >= m_dLeft - m_dReach && dTop >= m_dTop - m_dReach && dRight <= m_dRight + m_dReach &&
         dBottom <= m_dBottom + m_dReach;
}

double CKTPMarkupSystemBounds::PenWidth(double dWidth, double dLeft, double dTop, double dRight, double dBottom,
                                        Ends ends) const {
  if (!(dWidth > m_dPixel)) return dWidth;
  // The farthest a point of the shape's box lies from a point of the clip
  // box; a box that is no number reaches everywhere (and its pen stays).
  const double dx = std::max(std::fabs(m_dRight - dLeft), std::fabs(dRight - m_dLeft));
  const double dy = std::max(std::fabs(m_dBottom - dTop), std::fabs(dBottom - m_dTop));
  const double d = std::hypot(dx, dy);
  if (!(d == d)) return dWidth;
  const double dSpread = ends == Ends::round ? 1.0 : kSpread;
  // Whole device pixels, and a few more: the outline's own rounding stays
  // outside (under a world transform a unit may be far more or less than a
  // pixel).
  const double dPixels = std::ceil(2.0 * dSpread * d / m_dPixel) + 4.0;
  const double dEnough = std::isfinite(dPixels) ? dPixels * m_dPixel : 2.0 * dSpread * d + 4.0 * m_dPixel;
  return std::min(dWidth, dEnough);
}

BOOL CKTPMarkupSystemBounds::CutPicture(double* pDestination, double* pSource) const {
  double* d = pDestination;
  double* s = pSource;
  if (!(d[2] > 0.0) || !(d[3] > 0.0) || !(s[2] > 0.0) || !(s[3] > 0.0)) return FALSE;
  if (IsWithinReach(d[0], d[1], d[0] + d[2], d[1] + d[3])) return TRUE;
  double shown[4];
  if (!CutRect(d[0], d[1], d[0] + d[2], d[1] + d[3], shown)) return FALSE;
  // Per axis: what shows, in source pixels, four pixels more on each side
  // (a bicubic filter reaches two), out to whole pixels within the source.
  const auto cut = [](double& dStart, double& dLength, double& sStart, double& sLength, double dShown,
                      double dShownLength, double dReach) {
    const double dScale = dLength / sLength;
    const double sFrom = std::max(sStart, std::floor(sStart + (dShown - dStart) / dScale) - 4.0);
    const double sTo = std::min(sStart + sLength, std::ceil(sStart + (dShown + dShownLength - dStart) / dScale) + 4.0);
    double dFrom = dStart + (sFrom - sStart) * dScale, dTo = dStart + (sTo - sStart) * dScale;
    double sCutFrom = sFrom, sCutTo = sTo;
    // A pixel wider than the reach: cut within it, the reach away from what
    // shows.
    if (dFrom < dShown - dReach) {
      dFrom = dShown - dReach;
      sCutFrom = sStart + (dFrom - dStart) / dScale;
    }
    if (dTo > dShown + dShownLength + dReach) {
      dTo = dShown + dShownLength + dReach;
      sCutTo = sStart + (dTo - dStart) / dScale;
    }
    dStart = dFrom;
    dLength = dTo - dFrom;
    sStart = sCutFrom;
    sLength = sCutTo - sCutFrom;
  };
  cut(d[0], d[2], s[0], s[2], shown[0], shown[2], m_dReach);
  cut(d[1], d[3], s[1], s[3], shown[1], shown[3], m_dReach);
  return d[2] > 0.0 && d[3] > 0.0 && s[2] > 0.0 && s[3] > 0.0;
}

BOOL CKTPMarkupSystemBounds::ReachRect(const RECT& rc, RECT* pOut) const {
  double shown[4];
  if (!CutRect(rc.left, rc.top, rc.right, rc.bottom, shown)) {
    *pOut = RECT{};
    return FALSE;
  }
  if (IsWithinReach(rc.left, rc.top, rc.right, rc.bottom)) {
    *pOut = rc;
    return TRUE;
  }
  // The reach's edges as whole pixels, outside the clip box.
  *pOut = RECT{rc.left < m_dLeft - m_dReach ? KTPMarkupTruncateToInt(std::floor(m_dLeft - m_dReach)) : rc.left,
               rc.top < m_dTop - m_dReach ? KTPMarkupTruncateToInt(std::floor(m_dTop - m_dReach)) : rc.top,
               rc.right > m_dRight + m_dReach ? KTPMarkupTruncateToInt(std::ceil(m_dRight + m_dReach)) : rc.right,
               rc.bottom > m_dBottom + m_dReach ? KTPMarkupTruncateToInt(std::ceil(m_dBottom + m_dReach)) : rc.bottom};
  return TRUE;
}
