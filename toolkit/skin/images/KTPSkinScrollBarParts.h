#pragma once
// Which skin parts a skinned scroll bar is made of, in which states and
// where: the arrows, the two tracks, the thumb and its gripper (or the size
// box between two bars), from the plain facts of one bar. The frame's
// scroll-bar drawing fills these facts from its geometry and tracking state
// and draws the pieces with the skin's SCROLLBAR class.
#include <windows.h>

class CKTPSkinManagerClass;
class CDC;

// Hit-test codes of a bar's parts.
enum KTPSkinScrollBarHit {
  SBHT_NONE = 0,
  SBHT_LINEUP = 60,
  SBHT_LINEDOWN = 61,
  SBHT_PAGEUP = 62,
  SBHT_PAGEDOWN = 63,
  SBHT_THUMB = 64,
};

struct KTPSkinScrollBarFacts {
  BOOL bVertical = TRUE;
  BOOL bSizeBox = FALSE;  // the size box between two frame scroll bars
  RECT rcBar{};           // the whole bar
  int pxUpArrowEnd = 0;   // along the bar, in the same coordinates as rcBar
  int pxDownArrowStart = 0;
  int pxThumbTop = 0;
  int pxThumbBottom = 0;
  int nMin = 0;
  int nMax = 0;
  int nPage = 0;
  BOOL bWindowDisabled = FALSE;  // a scroll-bar control whose window is disabled
  int nArrowImageCount = 16;     // the ARROWBTN strip; 20 has hover states
  int nPressedPart = SBHT_NONE;  // pressed (tracked and hit), else none
  int nHotPart = SBHT_NONE;      // under the mouse while nothing is tracked
  BOOL bOver = FALSE;            // the mouse is over the bar, or the bar is tracked
};

struct KTPSkinScrollBarPiece {
  int iPartId;
  int iStateId;
  RECT rc;
};

constexpr int kKTPSkinScrollBarMaxPieces = 6;

// The pieces in drawing order; returns how many (0 to 6).
int KTPSkinLayoutScrollBar(const KTPSkinScrollBarFacts& facts, KTPSkinScrollBarPiece* pPieces);
// Draws the pieces with the skin's SCROLLBAR class.
void KTPSkinDrawScrollBarPieces(CDC* pDC, CKTPSkinManagerClass* pScrollBarClass, const KTPSkinScrollBarPiece* pPieces,
                                int nCount);
