#pragma once
// The scroll position a thumb place stands for: one conversion for every
// scroll bar the toolkit draws itself (the skin's frame and control bars,
// the markup scroll bar), each of which passes the fields of its own
// geometry record.
//
// The result never overflows: the range is taken in 64 bits, so a range
// near the whole int span (a scroll maximum of 0x7FFFFFFF, a negative
// minimum) still gives a position between nMin and the last place.

#include <windows.h>

// The fields of a bar's geometry the conversion reads.
struct KTPSCROLLBARTHUMBRANGE {
  int nMin;            // the scroll range's first position
  int nMax;            // and its last
  int nPage;           // the page; 0 for none
  int pxTravelStart;   // the thumb start's first possible place
  int cpxTravel;       // how far the thumb's start can move
};

// A place before the travel gives nMin; a place at or past its end gives the
// last position a page still fits in (nMax - (nPage - 1), nMax without a
// page); between them the position in proportion, rounded as MulDiv rounds.
int KTPScrollBarPosFromThumb(const KTPSCROLLBARTHUMBRANGE& range, int px);

// a * b / c rounded half away from zero, as MulDiv does, without its 32-bit
// limits; -1 for c == 0, as MulDiv answers. Operands of up to 33 bits give
// an exact result.
LONGLONG KTPMulDiv64(LONGLONG a, LONGLONG b, LONGLONG c);
