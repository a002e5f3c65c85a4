#include "toolkit/skin/frame/KTPScrollBarPosFromThumb.h"

int KTPScrollBarPosFromThumb(const KTP_SKINSCROLLBAR_GEOMETRY& geometry, int px) {
  // The last position a page still fits in.
  const int nLast = geometry.nMax - (geometry.nPage != 0 ? geometry.nPage - 1 : 0);
  if (px < geometry.pxTravelStart) return geometry.nMin;
  if (px >= geometry.pxTravelStart + geometry.cpxTravel) return nLast;
  return geometry.nMin + ::MulDiv(nLast - geometry.nMin, px - geometry.pxTravelStart, geometry.cpxTravel);
}
