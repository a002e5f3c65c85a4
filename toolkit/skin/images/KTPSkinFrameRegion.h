#pragma once
// The window region of a skinned frame: the caption and frame images of the
// skin's WINDOW class are rendered to the frame's sizes, and their
// key-coloured pixels inside the sizing margins (rounded corners) and their
// fully key-coloured outer lines are cut out of the window rectangle.
//
// A FRAMEREGION is built once per frame geometry (caption height, border
// width, tool window) and then applied to any window size at least as wide
// as the caption's corners; a narrower window gets a temporary record
// scaled to its width. The schema keeps the records (its frame-region
// cache) until its metrics are refreshed. UI thread.
#include <windows.h>

#include <vector>

#include "platform/platform.h"

class CKTPSkinManagerClass;

// One side of the frame.
struct FRAMEREGIONPART {
  CRgn rgnStart;              // key pixels inside the margin at the start of the side
  CRgn rgnEnd;                // the same at the end, relative to the start of the end margin
  RECT rcSizingMargins{};     // of the part's image as rendered
  int nTransparentLines = 0;  // whole key-coloured lines across the middle, from the outer edge
};

enum KTPSkinFrameSide { ktpFrameLeft = 0, ktpFrameCaption = 1, ktpFrameRight = 2, ktpFrameBottom = 3 };

struct FRAMEREGION {
  int nCaptionHeight = 0;
  int nBorderWidth = 0;
  BOOL bToolWindow = FALSE;
  BOOL bTemporary = FALSE;   // built for a window narrower than the caption's corners
  FRAMEREGIONPART parts[4];  // KTPSkinFrameSide order
};

// Renders the first frame of a WINDOW part (state 1) stretched to a side of
// the frame: for the caption and the bottom (bVerticalSide FALSE) the
// image's scaled width by nSize, for the left and right sides nSize by the
// scaled frame height, on the key colour. FALSE, with nothing made, when the
// part has no usable image. The caller owns *phBitmap (a top-down 32-bit DIB
// section whose pixels are *ppBits).
// nLength, when positive, replaces the scaled image width of a caption or
// bottom rendering.
BOOL KTPSkinDrawFramePartBitmap(CKTPSkinManagerClass* pWindowClass, int iPartId, BOOL bVerticalSide, int nSize,
                                HBITMAP* phBitmap, const DWORD** ppBits, CSize* pSize, CRect* pMargins,
                                COLORREF* pKeyColor, int nLength = 0);
// Scans a rendered side into its part record: cx by cy pixels, top-down,
// nStride pixels from one row to the next (so that the first columns of a
// wider rendering can be scanned).
void KTPSkinScanFrameRegion(const DWORD* pBits, int nStride, int cx, int cy, KTPSkinFrameSide side,
                            const CRect& rcMargins, COLORREF clrKey, FRAMEREGIONPART& part);
// Builds the record of a frame geometry for a window cx wide; never null
// (sides without images contribute nothing).
FRAMEREGION* KTPSkinBuildFrameRegion(CKTPSkinManagerClass* pWindowClass, int nCaptionHeight, int nBorderWidth,
                                     BOOL bToolWindow, int cx);
// Whether a cached record serves a window cx wide.
BOOL KTPSkinFrameRegionFits(const FRAMEREGION& region, int cx);
// The window region of a cx by cy window with this record (caller owns it).
HRGN KTPSkinApplyFrameRegion(const FRAMEREGION& region, int cx, int cy);
// The window region of a skinned frame cx by cy with these styles and
// borders (caller owns it): a maximized top-level window is cut to its
// client edge's outside; any other takes the cached record of its frame
// geometry (built and appended on first use; a temporary one for windows
// narrower than the caption's corners, deleted again).
HRGN KTPSkinCalcFrameRegion(std::vector<FRAMEREGION*>& cache, CKTPSkinManagerClass* pWindowClass, DWORD dwStyle,
                            DWORD dwExStyle, const CRect& rcBorders, int cx, int cy);
