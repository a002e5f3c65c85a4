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
// the parser makes them (KTPSvgParser.h): a document whose look-ups pass
// their limit is refused by CKTPSvgImage once the parser has ended, which it
// then soon does. No icon or symbol comes near any of them; at all of them at once
// the parser ends in a fraction of a second.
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

// The first limit the text passes, reading at most cbText bytes (and no
// further than a NUL byte); ktpSvgWithinLimits when it passes none. The
// pass stops at the limit it finds. It never gives
// ktpSvgTooManyGradientLookups: only the parse can tell.
KTPSvgLimit KTPCheckSvgLimits(const char* pText, SIZE_T cbText);

// The refusal as one line naming the limit ("A gradient of the SVG document
// has more than 128 stops."); empty for ktpSvgWithinLimits.
CString KTPSvgLimitText(KTPSvgLimit nLimit);
