#pragma once
// The text of an image source, as both image kinds read it, and the checks
// a picture's own header must pass before anything decodes it.
//
// A source is a command id, "file://" and a path, "res://" and a name or
// "#" and a number, or (for the GDI+ kind) a path of any form the toolkit's
// resource-path parser reads. Pictures are untrusted input: a header may
// claim any size, so sizes are computed in 64 bits and held to a cap before
// a decoder is asked for the pixels.

#include <windows.h>
#include <objidl.h>

// Whether the source begins with the prefix, letter for letter.
BOOL KTPMarkupImageSourceHasPrefix(LPCWSTR lpszSource, LPCWSTR lpszPrefix);
// Whether the source ends with the ending, ignoring case.
BOOL KTPMarkupImageSourceEndsWith(LPCWSTR lpszSource, LPCWSTR lpszEnding);
// A non-empty source made only of the digits 0 to 9.
BOOL KTPMarkupImageSourceIsDigits(LPCWSTR lpszSource);
// The resource a "res://" source names: an integer id for "#" and a number
// up to 65535 (MAKEINTRESOURCE), else the text after the prefix (pointing
// into the source).
LPCWSTR KTPMarkupImageSourceResourceName(LPCWSTR lpszSource);

// The most pixels a picture may claim (a 32-bit copy of it stays within
// 256 MB) and the longest side it may have.
constexpr ULONGLONG kKTPMarkupMaxImagePixels = 64ull << 20;
constexpr ULONG kKTPMarkupMaxImageSide = 32767;

// Whether a picture of that size may be decoded: both sides positive,
// neither beyond the longest side, the product (in 64 bits) within the cap.
BOOL KTPMarkupIsImageSizeAllowed(ULONGLONG nWidth, ULONGLONG nHeight);

// Reads the size a PNG, GIF, BMP or ICO header at the stream's start claims
// (for ICO: the largest entry, 0 meaning 256) and answers whether it is
// allowed; a header of another format, or one too short to say, passes (the
// decoder judges it). An icon's PNG images are read whole by the toolkit's
// own decoder (KTPCheckIcoStreamPngs) before the system's decoder may see
// them. The stream is left at its start.
BOOL KTPMarkupCheckImageHeader(IStream* pStream);
