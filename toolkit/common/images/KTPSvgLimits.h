#pragma once
// What an SVG document may hold before the SVG parser is given it, and what
// the parser may spend on it.
//
// The parser pays far more than linearly for some of what a document holds:
// it inserts every stop of a gradient into a sorted list (100,000 stops held
// a load for 26 seconds) and copies a gradient's stops into every shape it
// paints; a shape painted by a gradient looks the gradient up by a walk over
// every gradient parsed so far, newest first, up to 33 times along a chain
// of references (50,000 gradients and as many shapes took over a minute).
// Every document the toolkit parses (the primitive symbols, vector icons
// from resources and streams, the markup's SVG images, all through
// CKTPSvgImage) is first read here in one pass over its bytes, and refused
// when it passes one of the limits below. The look-ups are counted where
// the parser makes them (nsvgParseBounded, from the patches the build
// applies to the parser, cmake/patches/nanosvg): past their limit the
// parser reads no further element and CKTPSvgImage refuses the document.
// No icon or symbol comes near any of them; at all of them at once the
// parser ends in a fraction of a second.
//
// A document within all of them may still ask one draw for far more than
// it shows: curves split into millions of pieces, fine dashes along long
// lines, joins and caps millions of pixels wide, thousands of edges sorted
// again on every row, the raster covered thousands of times over. Each
// draw's work is counted where the rasteriser does it and held to the draw
// limits below (nsvgSetRasterBounds); a draw past one draws nothing and is
// refused as a load is, naming the limit.
//
// Gradients themselves are not counted: a detailed colour icon gives each
// shape a gradient of its own, and the element cap bounds them.
//
// The pass reads the text as the parser does: it ends at the first NUL
// byte; a tag runs from '<' to the next '>' (quotes included); a tag whose
// name begins with '?' or '!' is passed over; an element's name runs to the
// first white space; an attribute is a name up to '=' or white space
// followed by a quoted value. Elements are start tags; the nesting is that
// of start tags not closed by "/>" and their end tags. A stop is a start
// tag named "stop" and belongs to the gradient the parser opened last, a
// start tag named "linearGradient" or "radialGradient", wherever it stands;
// "<linearGradient/>" opens none (its name is read with the slash), and
// the stops after it go on to the gradient before, as the parser adds them.
//
// The verdict's numbers are kept (append only): tests and callers may
// store them. Any thread.

#include <windows.h>

#include "platform/Core.h"

enum KTPSvgLimit {
  ktpSvgWithinLimits = 0,
  ktpSvgTextTooLarge = 1,            // more than kKTPSvgMaxTextBytes bytes of text
  ktpSvgTooManyElements = 2,         // more than kKTPSvgMaxElements elements
  ktpSvgTooManyAttributes = 3,       // an element with more than kKTPSvgMaxAttributes
  ktpSvgNestedTooDeep = 4,           // elements nested deeper than kKTPSvgMaxDepth
  ktpSvgTooManyGradients = 5,        // no longer given: the element cap bounds the gradients
  ktpSvgTooManyGradientStops = 6,    // a gradient with more than kKTPSvgMaxGradientStops stops
  ktpSvgTooManyGradientLookups = 7,  // more than kKTPSvgMaxGradientLookups steps to find the shapes' gradients,
                                     // counted by the parser (given by CKTPSvgImage, not by the pass)
  // A draw's limits, given by CKTPSvgImage for the draw at its current size:
  ktpSvgDrawTooManyPieces = 8,      // more than kKTPSvgMaxDrawPieces pieces of curve flattened
  ktpSvgDrawTooManyDashes = 9,      // more than kKTPSvgMaxDrawDashes dashes and gaps
  ktpSvgDrawTooManyEdges = 10,      // more than kKTPSvgMaxDrawEdges edges of outlines, strokes, joins and caps
  ktpSvgDrawTooManyScanSteps = 11,  // more than kKTPSvgMaxDrawScanSteps steps scanning rows and their edges
  ktpSvgDrawTooManyPixels = 12,     // more than kKTPSvgMaxDrawPixels pixels covered, shape by shape
  ktpSvgDrawTooMuchMemory = 13,     // more than kKTPSvgMaxDrawBytes held, the raster's pixels included
  ktpSvgDrawScaleTooLarge = 14,     // drawn more than kKTPSvgMaxDrawScale times its own size
  ktpSvgDrawDashesTooFine = 15,     // dashes too fine to move along their path at the size drawn
};

// Many times an icon's text; the parser reads this much in a fraction of a
// second (path data beyond CKTPSvgImage's kMaxPathPoints is refused once
// parsed).
constexpr ULONGLONG kKTPSvgMaxTextBytes = 4u << 20;
constexpr UINT kKTPSvgMaxElements = 4096;
constexpr UINT kKTPSvgMaxAttributes = 256;
// The parser keeps the attributes of 127 nested groups; deeper groups would
// be drawn with their ancestors' attributes.
constexpr UINT kKTPSvgMaxDepth = 128;
// Bounds the stops the parser sorts and copies into the shapes.
constexpr UINT kKTPSvgMaxGradientStops = 128;  // in one gradient
// Gradients stepped over by all the shapes' look-ups, one comparison of ids
// each, a few tens of nanoseconds for ids alike up to their last characters:
// at the limit the parser spends about a quarter of a second, and past it
// the rest of its look-ups end at once. An icon whose 1,000 shapes each have
// a gradient of their own costs about half a million; 2,000 shapes painted
// down a chain of 33 references among 2,000 gradients would cost 260
// million, seconds on end.
constexpr UINT kKTPSvgMaxGradientLookups = 8u << 20;

// What one draw may spend, counted by the rasteriser where it works. Each
// is far beyond what the toolkit's symbols, the gallery's icons and
// detailed icons of many paths, gradients and dashes take at any size up to
// 1,024 pixels (the tests hold them to an eighth of each); at all of them
// at once a draw ends within about three seconds, and takes at most
// kKTPSvgMaxDrawBytes.
constexpr UINT kKTPSvgMaxDrawPieces = 4u << 20;
constexpr UINT kKTPSvgMaxDrawDashes = 1u << 20;
constexpr UINT kKTPSvgMaxDrawEdges = 2u << 20;
// About half a second: a step is a few nanoseconds.
constexpr UINT kKTPSvgMaxDrawScanSteps = 256u << 20;
// About a second: covering a pixel costs 13 nanoseconds in a plain colour,
// twice that in a radial gradient. Sixty-four times a raster of 1,024
// pixels square, four times one of 4,096.
constexpr UINT kKTPSvgMaxDrawPixels = 64u << 20;
// The raster's pixels (up to CKTPSvgImage::kMaxRasterBytes) and the
// rasteriser's edges, points and rows together.
constexpr UINT kKTPSvgMaxDrawBytes = 256u << 20;
// A document drawn more than about a million times its own size (a
// document 1e-30 units wide drawn at 16 pixels is drawn 1.6e31 times)
// makes numbers whose squares are no longer finite.
constexpr UINT kKTPSvgMaxDrawScale = 1u << 20;

// What a draw spent, counted as the rasteriser counts it against the
// limits above.
struct KTPSvgDrawWork {
  ULONGLONG nPieces = 0;
  ULONGLONG nDashes = 0;
  ULONGLONG nEdges = 0;
  ULONGLONG nScanSteps = 0;
  ULONGLONG nPixels = 0;
  ULONGLONG nBytes = 0;  // the most held at once, the raster's pixels included
};

// The first limit the text passes, reading at most cbText bytes (and no
// further than a NUL byte); ktpSvgWithinLimits when it passes none. The
// pass stops at the limit it finds. It never gives
// ktpSvgTooManyGradientLookups: only the parse can tell.
KTPSvgLimit KTPCheckSvgLimits(const char* pText, SIZE_T cbText);

// The refusal as one line naming the limit ("A gradient of the SVG document
// has more than 128 stops."); empty for ktpSvgWithinLimits.
CString KTPSvgLimitText(KTPSvgLimit nLimit);
