#pragma once
// What an SVG document may hold before the SVG parser is given it.
//
// The parser pays far more than linearly for some of what a document holds:
// it inserts every stop of a gradient into a sorted list (100,000 stops held
// a load for 26 seconds); a shape painted by a gradient looks the gradient
// up by a walk over every gradient of the document, up to 33 times along a
// chain of references (50,000 gradients and as many shapes took over a
// minute), and then takes a copy of all its stops. Every document the
// toolkit parses (the primitive symbols, vector icons from resources and
// streams, the markup's SVG images, all through CKTPSvgImage) is first read
// here in one pass over its bytes, and refused when it passes one of the
// limits below. No icon or symbol comes near any of them; at all of them at
// once the parser ends in a fraction of a second.
//
// The pass reads the text as the parser does: it ends at the first NUL
// byte; a tag runs from '<' to the next '>' (quotes included); a tag whose
// name begins with '?' or '!' is passed over; an attribute is a name up to
// '=' or white space followed by a quoted value. Elements are start tags;
// the nesting is that of start tags not closed by "/>" and their end tags.
// A stop belongs to the gradient whose start tag came last before it,
// wherever it stands, as the parser adds it there.
//
// The verdict's numbers are kept (append only): tests and callers may
// store them. Any thread.

#include <windows.h>

#include "platform/Core.h"

enum KTPSvgLimit {
  ktpSvgWithinLimits = 0,
  ktpSvgTextTooLarge = 1,          // more than kKTPSvgMaxTextBytes bytes of text
  ktpSvgTooManyElements = 2,       // more than kKTPSvgMaxElements elements
  ktpSvgTooManyAttributes = 3,     // an element with more than kKTPSvgMaxAttributes
  ktpSvgNestedTooDeep = 4,         // elements nested deeper than kKTPSvgMaxDepth
  ktpSvgTooManyGradients = 5,      // more than kKTPSvgMaxGradients gradients
  ktpSvgTooManyGradientStops = 6,  // a gradient with more than kKTPSvgMaxGradientStops stops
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
// With kKTPSvgMaxElements, these bound the parser's gradient look-ups and
// the stops it copies into the shapes.
constexpr UINT kKTPSvgMaxGradients = 64;
constexpr UINT kKTPSvgMaxGradientStops = 128;  // in one gradient

// The first limit the text passes, reading at most cbText bytes (and no
// further than a NUL byte); ktpSvgWithinLimits when it passes none. The
// pass stops at the limit it finds.
KTPSvgLimit KTPCheckSvgLimits(const char* pText, SIZE_T cbText);

// The refusal as one line naming the limit ("A gradient of the SVG document
// has more than 128 stops."); empty for ktpSvgWithinLimits.
CString KTPSvgLimitText(KTPSvgLimit nLimit);
