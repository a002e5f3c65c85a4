/*
 * Turns the facts of one bar into a short list of part, state and rectangle, and paints such a
 * list in a separate step. The layout places the arrows first, then divides the shaft between them
 * into track, thumb and track. Painting follows the array order, so a later piece covers an
 * earlier one where they overlap.
 */
#include "toolkit/skin/images/KTPSkinScrollBarParts.h"

#include <vssym32.h>

#include "toolkit/common/system/KTPDpi.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"

namespace {

// States of the arrow buttons (ABS_*): up, down, left, right in fours, then
// the four hover states.
constexpr int kArrowStates[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
constexpr int kArrowHover[4] = {17, 18, 19, 20};

}  // namespace

// pPieces needs room for kKTPSkinScrollBarMaxPieces entries: two arrows, two tracks, the thumb and
// its gripper.
int KTPSkinLayoutScrollBar(const KTPSkinScrollBarFacts& f, KTPSkinScrollBarPiece* pPieces) {
  if (!pPieces) return 0;
  int nCount = 0;
  auto add = [&](int iPartId, int iStateId, const RECT& rc) {
    // Empty or inverted spans are neither stored nor counted, so callers below need not test them.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    pPieces[nCount++] = KTPSkinScrollBarPiece{iPartId, iStateId, rc};
  };
  if (f.bSizeBox) {
    add(SBP_SIZEBOX, 0, f.rcBar);
    return nCount;
  }
  // With nMin 0 and nMax 99, a page of 99 still scrolls and a page of 100 disables the bar. The
  // 64-bit subtraction cannot overflow.
  const bool bEnabled = static_cast<long long>(f.nMax) - f.nPage >= f.nMin && !f.bWindowDisabled;
  const bool bHover = f.nArrowImageCount == 20;
  auto arrowState = [&](int nArrow, int nHit) {
    // The first match wins: disabled, pressed, hot, then the hover over the whole bar, which needs
    // the 20-image strip.
    if (!bEnabled) return kArrowStates[nArrow][3];
    if (f.nPressedPart == nHit) return kArrowStates[nArrow][2];
    if (f.nHotPart == nHit) return kArrowStates[nArrow][1];
    if (f.bOver && bHover) return kArrowHover[nArrow];
    return kArrowStates[nArrow][0];
  };
  auto partState = [&](int nHit) {
    if (!bEnabled) return 4;
    if (f.nPressedPart == nHit) return 3;
    if (f.nHotPart == nHit) return 2;
    return 1;
  };
  const RECT& b = f.rcBar;
  // A rectangle across the bar from one position along it to another.
  auto span = [&](int from, int to) {
    return f.bVertical ? RECT{b.left, from, b.right, to} : RECT{from, b.top, to, b.bottom};
  };
  const int nStart = f.bVertical ? b.top : b.left;
  const int nEnd = f.bVertical ? b.bottom : b.right;
  // Row of kArrowStates for the leading arrow: a hot right arrow uses row 3 and gets state 14.
  const int nFirstArrow = f.bVertical ? 0 : 2;
  add(SBP_ARROWBTN, arrowState(nFirstArrow, SBHT_LINEUP), span(nStart, f.pxUpArrowEnd));
  add(SBP_ARROWBTN, arrowState(nFirstArrow + 1, SBHT_LINEDOWN), span(f.pxDownArrowStart, nEnd));
  if (f.pxDownArrowStart <= f.pxUpArrowEnd) return nCount;

  // No thumb on a disabled bar, nor on one whose thumb would not fit: the
  // lower track then fills the shaft.
  const bool bThumb = bEnabled && f.pxDownArrowStart >= f.pxThumbBottom && f.pxThumbBottom > f.pxThumbTop;
  // Without a thumb both ends fall on the down arrow's start, which leaves the second track empty,
  // and add drops it.
  const int nThumbStart = bThumb ? f.pxThumbTop : f.pxDownArrowStart;
  const int nThumbEnd = bThumb ? f.pxThumbBottom : f.pxDownArrowStart;
  add(f.bVertical ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ, partState(SBHT_PAGEUP), span(f.pxUpArrowEnd, nThumbStart));
  if (bThumb) {
    const RECT rcThumb = span(nThumbStart, nThumbEnd);
    add(f.bVertical ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, partState(SBHT_THUMB), rcThumb);
    // The comparison is strict, so a thumb exactly this long gets no gripper.
    const int nGripperFrom = f.bVertical ? KTPDpiHelper()->ScaleX(13) : KTPDpiHelper()->ScaleX(9);
    if (nThumbEnd - nThumbStart > nGripperFrom)
      add(f.bVertical ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, partState(SBHT_THUMB), rcThumb);
  }
  add(f.bVertical ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ, partState(SBHT_PAGEDOWN),
      span(nThumbEnd, f.pxDownArrowStart));
  return nCount;
}

void KTPSkinDrawScrollBarPieces(CDC* pDC, CKTPSkinManagerClass* pScrollBarClass, const KTPSkinScrollBarPiece* pPieces,
                                int nCount) {
  if (!pDC || !pScrollBarClass || !pPieces) return;
  for (int i = 0; i < nCount; ++i)
    pScrollBarClass->DrawThemeBackground(pDC, pPieces[i].iPartId, pPieces[i].iStateId, &pPieces[i].rc);
}
