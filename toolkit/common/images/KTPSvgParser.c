/* The one translation unit that compiles the SVG parser and its rasteriser,
 * from the dependency's headers as Debian ships them. Here the parser's
 * gradient look-up counts its comparisons (KTPSvgParser.h says why).
 *
 * The look-up is the only place where the parser compares a string it may
 * change, the gradient's own id; every other comparison it makes is of
 * constant names and values. So the comparison is told apart by the type of
 * its first argument, with nothing of the header changed: should a later
 * parser look gradients up some other way, the tests of the allowance fail
 * rather than the count going quiet. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "toolkit/common/images/KTPSvgParser.h"

/* The parser hands its look-up nothing of ours, only the two ids, and any
 * thread may parse: the allowance and the count are the thread's own. */
static _Thread_local unsigned long long g_nAllowed = ULLONG_MAX;
static _Thread_local unsigned long long g_nComparisons = 0;

/* Past the allowance every id "matches" the first gradient compared: the
 * walk ends there, and so does the walk down the references (the newest
 * gradient found again for its own reference ends it). */
static int KTPCompareGradientId(const char* pszGradientId, const char* pszId) {
  if (g_nComparisons++ >= g_nAllowed) return 0;
  return strcmp(pszGradientId, pszId);
}

#define strcmp(a, b) _Generic((a), char*: KTPCompareGradientId, default: strcmp)((a), (b))
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#undef strcmp
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>

struct NSVGimage* KTPParseSvg(char* pszText, const char* pszUnits, float dpi, unsigned long long nAllowed,
                              unsigned long long* pnComparisons) {
  g_nAllowed = nAllowed;
  g_nComparisons = 0;
  NSVGimage* pImage = nsvgParse(pszText, pszUnits, dpi);
  *pnComparisons = g_nComparisons;
  g_nAllowed = ULLONG_MAX;
  g_nComparisons = 0;
  return pImage;
}
