#pragma once
// The arithmetic of a push button's icon and caption: where each goes in the
// content rectangle, given their sizes, the two alignments and how the icon
// relates to the caption. Pure functions, so the placement can be checked
// without a window or a font.

#include <windows.h>

#include "platform/platform.h"

// How the icon stands to the caption.
enum KTPButtonImageTextRelation {
  ktpButtonOverlay = 0,          // each placed by its own alignment
  ktpButtonImageAboveText = 1,
  ktpButtonTextAboveImage = 2,
  ktpButtonImageBeforeText = 3,
  ktpButtonTextBeforeImage = 4,
};

struct KTPButtonLayoutFacts {
  CRect rcContent;         // the button rectangle less the border gap and the drop-down part
  BOOL bHasText = FALSE;   // the caption is not empty
  CSize szImage;           // (0, 0) without an icon
  int nRelation = ktpButtonImageBeforeText;
  UINT nTextAlignment = BS_CENTER | BS_VCENTER;   // BS_ bits
  UINT nImageAlignment = BS_CENTER | BS_VCENTER;  // BS_ bits
  int nImageTextGap = 0;
};

// The relation in force: an icon without a caption, or a caption without an
// icon, is placed on its own.
int KTPButtonLayoutRelation(const KTPButtonLayoutFacts& facts);
// The width the caption may take: the content width less the icon and the
// gap when they stand beside it.
int KTPButtonLayoutCaptionWidth(const KTPButtonLayoutFacts& facts);
// Places a caption of szCaption (already no wider than the caption width)
// and the icon. The image rectangle is the icon's own size; the gap lies
// between it and the caption. pnFormat receives DT_RIGHT or DT_CENTER for the
// caption's horizontal alignment (0 for left). Any output may be null.
void KTPButtonLayoutPlace(const KTPButtonLayoutFacts& facts, CSize szCaption, CRect* prcCaption, CRect* prcImage,
                          UINT* pnFormat);
