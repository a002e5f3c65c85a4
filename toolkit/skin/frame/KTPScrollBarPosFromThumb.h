#pragma once
// A scroll position from a thumb place: the conversion the skinned scroll
// bars use for every thumb move, the toolkit's shared one
// (toolkit/common/drawing/KTPScrollBarThumb.h) over the skin's geometry
// record. Reads nMin, nMax, nPage, cpxTravel and pxTravelStart only.
#include "toolkit/skin/frame/KTPSkinScrollBarGeometry.h"

int KTPScrollBarPosFromThumb(const KTP_SKINSCROLLBAR_GEOMETRY& geometry, int px);
