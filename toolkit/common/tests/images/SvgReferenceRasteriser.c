/* Debian's SVG parser and rasteriser without the bounds, under names of
 * their own so that they link beside the toolkit's bounded ones. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* These stand before both headers so that the preprocessor renames declarations, definitions and
   the calls below alike: nsvgParse in this file means KTPReference_nsvgParse. */
#define nsvgParseFromFile KTPReference_nsvgParseFromFile
#define nsvgParse KTPReference_nsvgParse
#define nsvgDuplicatePath KTPReference_nsvgDuplicatePath
#define nsvgDelete KTPReference_nsvgDelete
#define nsvg__parseXML KTPReference_nsvg__parseXML
#define nsvgCreateRasterizer KTPReference_nsvgCreateRasterizer
#define nsvgRasterize KTPReference_nsvgRasterize
#define nsvgDeleteRasterizer KTPReference_nsvgDeleteRasterizer
#define nsvg__colors KTPReference_nsvg__colors
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>

#include "toolkit/common/tests/images/SvgReferenceRasteriser.h"

struct KTPReferenceDocument {
  NSVGimage* pImage;
  NSVGrasterizer* pRasterizer;
};

/* calloc leaves both pointers null, so the failure path can hand a half-built document to
   KTPReferenceDelete. The caller owns what is returned. */
struct KTPReferenceDocument* KTPReferenceParse(const char* pText, size_t cbText) {
  struct KTPReferenceDocument* pDocument = (struct KTPReferenceDocument*)calloc(1, sizeof(*pDocument));
  /* nsvgParse writes into its text and needs a closing zero, hence a private copy one byte longer
     than cbText. */
  char* pCopy = (char*)malloc(cbText + 1);
  if (!pDocument || !pCopy) goto failed;
  memcpy(pCopy, pText, cbText);
  pCopy[cbText] = 0;
  pDocument->pImage = nsvgParse(pCopy, "px", 96.0f);
  pDocument->pRasterizer = nsvgCreateRasterizer();
  if (!pDocument->pImage || !pDocument->pRasterizer) goto failed;
  free(pCopy);
  return pDocument;
failed:
  free(pCopy);
  KTPReferenceDelete(pDocument);
  return NULL;
}

/* The smaller ratio wins, so the whole drawing fits: a 200 x 100 image on 100 x 100 pixels gets
   min(1, 0.5) = 0.5 and covers the top 50 rows. pPixels must hold nWidth x nHeight x 4 bytes, as
   rows are packed without padding. */
int KTPReferenceDraw(struct KTPReferenceDocument* pDocument, int nWidth, int nHeight, unsigned char* pPixels) {
  const NSVGimage* pImage = pDocument->pImage;
  const float scale = fminf((float)nHeight / pImage->height, (float)nWidth / pImage->width);
  nsvgRasterize(pDocument->pRasterizer, pDocument->pImage, 0, 0, scale, pPixels, nWidth, nHeight, nWidth * 4);
  return 1;
}

/* Either member may be null here, when KTPReferenceParse stopped halfway. */
void KTPReferenceDelete(struct KTPReferenceDocument* pDocument) {
  if (!pDocument) return;
  if (pDocument->pRasterizer) nsvgDeleteRasterizer(pDocument->pRasterizer);
  if (pDocument->pImage) nsvgDelete(pDocument->pImage);
  free(pDocument);
}

int KTPReferenceRasterize(const char* pText, size_t cbText, int nWidth, int nHeight, unsigned char* pPixels) {
  struct KTPReferenceDocument* pDocument = KTPReferenceParse(pText, cbText);
  if (!pDocument) return 0;
  KTPReferenceDraw(pDocument, nWidth, nHeight, pPixels);
  KTPReferenceDelete(pDocument);
  return 1;
}
