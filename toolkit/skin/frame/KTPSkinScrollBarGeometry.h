#pragma once
// The geometry of one skinned scroll bar and the state of one press on it.
//
// A frame keeps one geometry record per standard bar (SB_HORZ, SB_VERT);
// the scroll-bar control object uses one with SB_CTL. Pixel values are
// window coordinates for frame bars and client coordinates for SB_CTL;
// "along" is down a vertical bar and right along a horizontal one. The
// schema's scroll-bar drawing reads both records.

#include <windows.h>

#include "toolkit/skin/images/KTPSkinScrollBarParts.h"

struct KTP_SKINSCROLLBAR_GEOMETRY {
  int nMin = 0;
  int nMax = 0;
  int nPage = 0;
  int nPos = 0;
  int pxTrackStart = 0;  // the bar's extent along
  int pxTrackEnd = 0;
  int pxSideStart = 0;  // and across
  int pxSideEnd = 0;
  int cpxThumb = 0;
  int pxUpArrowEnd = 0;
  int pxDownArrowStart = 0;
  int pxThumbStart = 0;  // thumb start when dragging began
  int pxThumbBottom = 0;
  int pxThumbTop = 0;
  int cpxTravel = 0;      // how far the thumb's start can move
  int pxTravelStart = 0;  // its first possible place
  RECT rcBar{};
  int nHotPart = SBHT_NONE;
  BOOL bVertical = FALSE;
  BOOL bSizeBox = FALSE;
  int nBar = SB_HORZ;
  BOOL bVisible = FALSE;
};

// One press on a bar, from the button going down to its release.
struct KTP_SKINSCROLLBAR_TRACK {
  BOOL bHit = FALSE;    // the cursor is over the pressed part
  RECT rcTrack{};       // where the press counts
  int nCommand = -1;    // SB_LINEUP ... SB_PAGEDOWN, SB_THUMBTRACK while dragging, -1 none
  UINT_PTR nTimer = 0;  // the repeat timer
  int dpxThumb = 0;     // cursor-to-thumb offset
  int pxOld = 0;        // thumb start last shown
  int nPosOld = 0;      // last position sent
  int nPosNew = 0;
  BOOL bTrackThumb = FALSE;
  BOOL bVertical = FALSE;
  HWND hWndScrollBar = nullptr;  // lParam of the notifications
  HWND hWndNotify = nullptr;     // receives them; null ends the loop
  int nBar = SB_HORZ;
  BOOL bNonClient = FALSE;
  KTP_SKINSCROLLBAR_GEOMETRY* pGeometry = nullptr;
};
