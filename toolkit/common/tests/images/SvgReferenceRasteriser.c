/* Debian's SVG parser and rasteriser without the bounds, under names of
 * their own so that they link beside the toolkit's bounded ones. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

int KTPReferenceRasterize(const char* pText, size_t cbText, int nWidth, int nHeight, unsigned char* pPixels) {
  char* pCopy = (char*)malloc(cbText + 1);
  NSVGimage* pImage;
  NSVGrasterizer* pRasterizer;
  float scale;
  if (!pCopy) return 0;
  memcpy(pCopy, pText, cbText);
  pCopy[cbText] = 0;
  pImage = nsvgParse(pCopy, "px", 96.0f);
  free(pCopy);
  if (!pImage) return 0;
  pRasterizer = nsvgCreateRasterizer();
  if (!pRasterizer) {
    nsvgDelete(pImage);
    return 0;
  }
  scale = fminf((float)nHeight / pImage->height, (float)nWidth / pImage->width);
  nsvgRasterize(pRasterizer, pImage, 0, 0, scale, pPixels, nWidth, nHeight, nWidth * 4);
  nsvgDeleteRasterizer(pRasterizer);
  nsvgDelete(pImage);
  return 1;
}
