#pragma once
// The markup number syntax and the integer reading of attribute text.
//
// Attribute text is untrusted: every function here reads a bounded, NUL-
// terminated text, never writes outside its outputs, and gives a defined
// result for any input. Integers saturate to the int range instead of
// overflowing; a number whose value is not finite is refused.

#include <windows.h>

// Reads one markup number at *ppText: spaces (U+0020 only) before it, an
// optional sign, decimal digits with at most one point (no exponent, no
// separators, no words), ended by a space, the delimiter (when not 0) or the
// end of the text. Spaces after the number are skipped, and after a space one
// delimiter as well. With bRequireEnd nothing may follow. On success *ppText
// points past what was read and *pValue holds the number. FALSE for a NULL
// text, no digits, a second point, any other character, a value that is not
// finite, or text left over when the end is required; *ppText may have
// moved past leading spaces then.
BOOL KTPMarkupParseDoubleWithDelimiter(LPCWSTR* ppText, double* pValue, WCHAR chDelimiter, BOOL bRequireEnd);

// The integer at the start of the text as _wtoi reads it (white space, an
// optional sign, decimal digits up to the first other character; 0 without
// digits or for NULL), saturated to INT_MIN..INT_MAX where _wtoi would
// overflow.
int KTPMarkupReadInt(LPCWSTR lpszText);

// A 64-bit or floating value clamped to the int range (NaN gives 0). Values
// written in markup lengths and their products saturate through these.
int KTPMarkupSaturateInt(LONGLONG nValue);
int KTPMarkupSaturateInt(double dValue);

// n * nNumerator / nDenominator rounded half away from zero, as MulDiv does,
// but saturated where MulDiv would fail with -1. nDenominator must be
// positive.
int KTPMarkupMulDivSaturated(int nValue, int nNumerator, int nDenominator);

// iswspace and towlower as the C library answers them, without a call into
// the library for an ASCII character (its answers for those are asked once,
// on first use): attribute texts are read a character at a time, and each
// call into the library looks up the thread's locale first.
BOOL KTPMarkupIsSpace(WCHAR c);
WCHAR KTPMarkupToLower(WCHAR c);
