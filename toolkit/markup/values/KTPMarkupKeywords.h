#pragma once
// The keyword strings enumeration texts are matched against.
//
// Each keyword is a CKTPMarkupString per thread, because markup objects
// (and the types their comparisons read) belong to one thread: converters
// running on several threads never share a keyword object. A keyword's
// holder is made by the first call in the process that needs it and lasts
// until process exit, when it releases every thread's string; a thread's
// string is made on that thread's first request and then reused, so a
// comparison never allocates after the first.

#include <windows.h>

#include "toolkit/common/core/KTPThreadLocal.h"

class CKTPMarkupString;

// Every keyword, in alphabetical order.
#define KTP_MARKUP_KEYWORDS(X) \
  X(Absolute) \
  X(AppStarting) \
  X(Arrow) \
  X(Auto) \
  X(Baseline) \
  X(Black) \
  X(Bold) \
  X(Bottom) \
  X(Center) \
  X(CharacterEllipsis) \
  X(ClearType) \
  X(Collapsed) \
  X(Cross) \
  X(DemiBold) \
  X(Disabled) \
  X(ExtraBlack) \
  X(ExtraBold) \
  X(ExtraLight) \
  X(False) \
  X(Fill) \
  X(Hand) \
  X(Heavy) \
  X(Hidden) \
  X(Horizontal) \
  X(IBeam) \
  X(Italic) \
  X(Justify) \
  X(Left) \
  X(Light) \
  X(Medium) \
  X(No) \
  X(NoWrap) \
  X(None) \
  X(Normal) \
  X(Regular) \
  X(RelativeToBoundingBox) \
  X(Right) \
  X(SemiBold) \
  X(SizeAll) \
  X(SizeNESW) \
  X(SizeNS) \
  X(SizeNWSE) \
  X(SizeWE) \
  X(Stretch) \
  X(Strikethrough) \
  X(Subscript) \
  X(Superscript) \
  X(TextBottom) \
  X(TextTop) \
  X(Thin) \
  X(Top) \
  X(True) \
  X(UltraBold) \
  X(Underline) \
  X(Uniform) \
  X(UniformToFill) \
  X(UpArrow) \
  X(Vertical) \
  X(Visible) \
  X(Wait) \
  X(WordEllipsis) \
  X(Wrap) \
  X(WrapWithOverflow)

enum KTPMarkupKeyword : int {
#define KTP_MARKUP_KEYWORD_ID(name) ktpMarkupKeyword##name,
  KTP_MARKUP_KEYWORDS(KTP_MARKUP_KEYWORD_ID)
#undef KTP_MARKUP_KEYWORD_ID
  ktpMarkupKeywordCount
};

// The holder of one keyword's per-thread strings (made on first use). Its
// destructor, at process exit, releases the string of every thread that
// made one (FreeData(FALSE)).
CKTPThreadLocal<CKTPMarkupString>& KTPMarkupGetKeywordHolder(KTPMarkupKeyword nKeyword);
// The calling thread's string of the keyword (borrowed), or NULL when it
// cannot be made.
CKTPMarkupString* KTPMarkupGetKeyword(KTPMarkupKeyword nKeyword);
// The keyword's text, static.
LPCWSTR KTPMarkupGetKeywordText(KTPMarkupKeyword nKeyword);
// Whether the text equals the keyword ignoring case (cached case-insensitive
// hashes first, then lengths, then the characters). FALSE for a NULL text
// and when the keyword string cannot be made.
BOOL KTPMarkupIsKeyword(const CKTPMarkupString* pText, KTPMarkupKeyword nKeyword);
