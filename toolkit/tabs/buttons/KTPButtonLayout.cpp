/*
 * Places a push button's icon and caption inside the content rectangle by arithmetic alone. The
 * relation in force is settled first, and the gap is counted as part of the icon on the side
 * facing the caption. Each piece then gets a position from its own alignment, and a stacked or
 * side-by-side relation corrects the axis they share so that the two do not overlap. The caption
 * width has to be known before placing, because the caller measures the caption against it.
 */
#include "toolkit/tabs/buttons/KTPButtonLayout.h"

namespace {

// BS_CENTER and BS_VCENTER are both bits of their axis, so they are tested first.
bool IsHCenter(UINT n) { return (n & BS_CENTER) == BS_CENTER; }
bool IsRight(UINT n) { return (n & BS_CENTER) == BS_RIGHT; }
bool IsVCenter(UINT n) { return (n & BS_VCENTER) == BS_VCENTER; }
bool IsBottom(UINT n) { return (n & BS_VCENTER) == BS_BOTTOM; }

// Without right or centre bits the result is the left edge. In a rectangle from 0 to 100, a width
// of 30 starts at 70 when right aligned, 35 when centred and 0 otherwise.
int PlaceX(const CRect& rc, int cx, UINT nAlign) {
  if (IsRight(nAlign)) return rc.right - cx;
  if (IsHCenter(nAlign)) return (rc.left - cx + rc.right) / 2;
  return rc.left;
}

int PlaceY(const CRect& rc, int cy, UINT nAlign) {
  if (IsBottom(nAlign)) return rc.bottom - cy;
  if (IsVCenter(nAlign)) return (rc.top - cy + rc.bottom) / 2;
  return rc.top;
}

// The icon's size as the layout counts it: with the gap on the side that faces the caption.
CSize LayoutImageSize(const KTPButtonLayoutFacts& facts, int nRelation) {
  CSize sz = facts.szImage;
  if (nRelation == ktpButtonImageAboveText || nRelation == ktpButtonTextAboveImage) sz.cy += facts.nImageTextGap;
  if (nRelation == ktpButtonImageBeforeText || nRelation == ktpButtonTextBeforeImage) sz.cx += facts.nImageTextGap;
  return sz;
}

}  // namespace

int KTPButtonLayoutRelation(const KTPButtonLayoutFacts& facts) {
  // A zero image width alone means there is no icon.
  if (facts.szImage.cx == 0 || !facts.bHasText) return ktpButtonOverlay;
  return facts.nRelation;
}

int KTPButtonLayoutCaptionWidth(const KTPButtonLayoutFacts& facts) {
  const int nRelation = KTPButtonLayoutRelation(facts);
  int cx = facts.rcContent.Width();
  if (nRelation == ktpButtonImageBeforeText || nRelation == ktpButtonTextBeforeImage)
    cx -= LayoutImageSize(facts, nRelation).cx;
  return cx;
}

void KTPButtonLayoutPlace(const KTPButtonLayoutFacts& facts, CSize szCaption, CRect* prcCaption, CRect* prcImage,
                          UINT* pnFormat) {
  const int nRelation = KTPButtonLayoutRelation(facts);
  const CSize szImage = LayoutImageSize(facts, nRelation);
  const CRect& rc = facts.rcContent;
  const UINT nText = facts.nTextAlignment, nImage = facts.nImageAlignment;
  const int nGap = facts.nImageTextGap;

  // Both start from their own alignment; the cases below change only the axis the two share.
  CPoint ptImage(PlaceX(rc, szImage.cx, nImage), PlaceY(rc, szImage.cy, nImage));
  CPoint ptCaption(PlaceX(rc, szCaption.cx, nText), PlaceY(rc, szCaption.cy, nText));
  // Where the icon itself starts inside its counted size (after the gap for
  // a caption that comes first).
  CPoint ptImageOffset(0, 0);

  switch (nRelation) {
    case ktpButtonImageAboveText:
      if (IsBottom(nImage))
        ptImage.y = rc.bottom - szCaption.cy - szImage.cy;
      else if (IsVCenter(nImage))
        ptImage.y = (rc.top - szCaption.cy - szImage.cy + rc.bottom) / 2;
      else
        ptImage.y = rc.top;
      // The caption moves only if it would touch the icon. With height 100, caption 20, icon 16,
      // gap 4 and both centred, the icon starts at 30, and the caption moves from 40 to 50.
      if (ptCaption.y <= ptImage.y + szImage.cy) ptCaption.y = ptImage.y + szImage.cy;
      break;
    case ktpButtonTextAboveImage: {
      // The boundary is where the caption must end and the gap begins. With the same numbers it is
      // 50, so the caption covers 30 to 50 and the icon 54 to 70.
      int nBoundary = rc.top + szCaption.cy;
      if (IsBottom(nImage))
        nBoundary = rc.bottom - szImage.cy;
      else if (IsVCenter(nImage))
        nBoundary = (szCaption.cy - szImage.cy + rc.top + rc.bottom) / 2;
      ptImage.y = nBoundary;
      ptImageOffset.y = nGap;
      if (ptCaption.y + szCaption.cy > nBoundary) ptCaption.y = nBoundary - szCaption.cy;
      break;
    }
    case ktpButtonImageBeforeText:
      if (IsRight(nImage))
        ptImage.x = rc.right - szCaption.cx - szImage.cx;
      else if (IsHCenter(nImage))
        ptImage.x = (rc.left - szCaption.cx - szImage.cx + rc.right) / 2;
      else
        ptImage.x = rc.left;
      if (ptCaption.x <= ptImage.x + szImage.cx) ptCaption.x = ptImage.x + szImage.cx;
      break;
    case ktpButtonTextBeforeImage: {
      int nBoundary = rc.left + szCaption.cx;
      if (IsRight(nImage))
        nBoundary = rc.right - szImage.cx;
      else if (IsHCenter(nImage))
        nBoundary = (szCaption.cx - szImage.cx + rc.left + rc.right) / 2;
      ptImage.x = nBoundary;
      ptImageOffset.x = nGap;
      if (ptCaption.x + szCaption.cx > nBoundary) ptCaption.x = nBoundary - szCaption.cx;
      break;
    }
    default:
      break;
  }

  if (prcCaption) *prcCaption = CRect(ptCaption, szCaption);
  if (prcImage) {
    // The offset skips the gap when the caption comes first, since the counted size includes it
    // but the output rectangle does not.
    const CPoint pt = ptImage + ptImageOffset;
    *prcImage = CRect(pt, facts.szImage);
  }
  if (pnFormat) *pnFormat = IsRight(nText) ? DT_RIGHT : IsHCenter(nText) ? DT_CENTER : 0;
}
