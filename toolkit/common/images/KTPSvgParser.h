#pragma once
// The SVG parser and its rasteriser, compiled once in KTPSvgParser.c, with a
// parse whose gradient look-ups are held to an allowance counted as the
// parser makes them.
//
// The parser gives a shape its fill's and its stroke's gradient while it
// parses the shape: it compares the paint's id with every gradient parsed so
// far, newest first, and again for each of up to 32 references from a
// gradient without stops to another. A few thousand elements can make it
// compare ids hundreds of millions of times, seconds on end. What it will do
// cannot be foretold from the text without a second parser (the first pass
// that tried drifted from its ways: attributes it stops reading, white space
// it trims), so the comparisons are counted where it makes them.
//
// Callers that want the plain parse call nsvgParse; the allowance is then
// unbounded. Any thread; the count is that of the calling thread's parse.

#ifdef __cplusplus
extern "C" {
#endif

struct NSVGimage;

// nsvgParse (the text is changed in place), allowing the gradient look-ups
// nAllowed comparisons in all. Once they are spent every further look-up
// ends at the newest gradient, so the rest of the parse takes time in
// proportion to the text; *pnComparisons is then above nAllowed, and the
// image, partly painted with wrong gradients, is for nsvgDelete only.
// *pnComparisons: the comparisons asked for.
struct NSVGimage* KTPParseSvg(char* pszText, const char* pszUnits, float dpi, unsigned long long nAllowed,
                              unsigned long long* pnComparisons);

#ifdef __cplusplus
}
#endif
