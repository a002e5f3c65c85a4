#pragma once
// What an SVG document may hold before the SVG parser is given it.
//
// The parser pays far more than linearly for some of what a document holds:
// it inserts every stop of a gradient into a sorted list (100,000 stops held
// a load for 26 seconds); a shape painted by a gradient looks the gradient
// up by a walk over every gradient parsed so far, newest first, up to 33
// times more along a chain of references (50,000 gradients and as many
// shapes took over a minute), and then takes a copy of all its stops. Every
// document the toolkit parses (the primitive symbols, vector icons from
// resources and streams, the markup's SVG images, all through CKTPSvgImage)
// is first read here in one pass over its bytes, and refused when it passes
// one of the limits below. No icon or symbol comes near any of them; at all
// of them at once the parser ends in a fraction of a second.
//
// Gradients themselves are not counted: a detailed colour icon gives each
// shape a gradient of its own, and the element cap bounds them. What the
// pass bounds is the walk: it follows the parser's paint of every shape
// (fill and stroke, from attributes, style declarations and the groups
// around it) and counts the gradients each look-up steps over, as the
// parser will, refusing a document whose look-ups step over more than
// kKTPSvgMaxGradientLookups in all.
//
// The pass reads the text as the parser does: it ends at the first NUL
// byte; a tag runs from '<' to the next '>' (quotes included); a tag whose
// name begins with '?' or '!' is passed over; an attribute is a name up to
// '=' or white space followed by a quoted value. Elements are start tags;
// the nesting is that of start tags not closed by "/>" and their end tags.
// A stop belongs to the gradient whose start tag came last before it,
// wherever it stands, as the parser adds it there. Of a tag's attributes the
// parser reads the first 127, and so does the pass where it follows paints.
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
  ktpSvgTooManyGradientLookups = 7,  // more than kKTPSvgMaxGradientLookups steps to find the shapes' gradients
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
// Gradients stepped over by all the shapes' look-ups, a few tens of
// nanoseconds each for ids alike up to their last characters: at the limit
// the parser spends about a quarter of a second. An icon whose 1,000 shapes
// each have a gradient of their own costs about half a million; 2,000
// shapes painted down a chain of 33 references among 2,000 gradients would
// cost 260 million, seconds on end.
constexpr UINT kKTPSvgMaxGradientLookups = 8u << 20;

// The first limit the text passes, reading at most cbText bytes (and no
// further than a NUL byte); ktpSvgWithinLimits when it passes none. The
// pass stops at the limit it finds.
KTPSvgLimit KTPCheckSvgLimits(const char* pText, SIZE_T cbText);

// The refusal as one line naming the limit ("A gradient of the SVG document
// has more than 128 stops."); empty for ktpSvgWithinLimits.
CString KTPSvgLimitText(KTPSvgLimit nLimit);
