/* The one translation unit that compiles the SVG parser and its rasteriser,
 * from Debian's headers with our bounds applied (cmake/patches/nanosvg). */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>
