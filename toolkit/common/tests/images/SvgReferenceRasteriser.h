#pragma once
// The SVG parser and rasteriser as Debian ships them, without the bounds the
// build applies (with only the mend of a dashed path's last dash, whose
// joins read what an earlier dash left behind), for tests that hold the
// toolkit's drawing of sound documents to be theirs pixel for pixel. Never
// give it a hostile document: it has none of the bounds.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Parses a copy of the text (cbText bytes) and draws it at nWidth x
// nHeight pixels as CKTPSvgImage does: scaled to fit with its aspect kept,
// anchored top-left, in straight red, green, blue, alpha. Returns 0 when the
// text does not parse or memory runs out.
int KTPReferenceRasterize(const char* pText, size_t cbText, int nWidth, int nHeight, unsigned char* pPixels);

// The same in two steps, for figures that time the draw alone: a parsed
// document (NULL when the text does not parse), drawn as often as asked,
// then deleted.
struct KTPReferenceDocument;
struct KTPReferenceDocument* KTPReferenceParse(const char* pText, size_t cbText);
int KTPReferenceDraw(struct KTPReferenceDocument* pDocument, int nWidth, int nHeight, unsigned char* pPixels);
void KTPReferenceDelete(struct KTPReferenceDocument* pDocument);

#ifdef __cplusplus
}
#endif
