/*
 * Unpacks five fields of the skin's geometry record into the shared thumb range and returns the
 * shared conversion's result.
 */
#include "toolkit/skin/frame/KTPScrollBarPosFromThumb.h"

#include "toolkit/common/drawing/KTPScrollBarThumb.h"

int KTPScrollBarPosFromThumb(const KTP_SKINSCROLLBAR_GEOMETRY& geometry, int px) {
  return KTPScrollBarPosFromThumb(
      KTPSCROLLBARTHUMBRANGE{geometry.nMin, geometry.nMax, geometry.nPage, geometry.pxTravelStart, geometry.cpxTravel},
      px);
}
