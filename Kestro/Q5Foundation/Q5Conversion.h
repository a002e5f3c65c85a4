// Narrow/wide text conversion through the framework's locales.
//
// - _q5_utf8_locale(): the user's default locale with a UTF-8 conversion
//   facet, built at start-up and never changed; the archive and stream forms of
//   texts always convert through it.
// - _q5_conversion_locale(): the replaceable locale for narrow text
//   (Q5String(const char*), Q5String::toNarrow, the formatter's %s). Starts as
//   the UTF-8 composition; _q5_set_conversion_locale replaces it (Setup puts
//   the user's default locale there, so the user's ANSI code page applies).
//   Every use holds _q5_conversion_locale_mutex(), which is innermost: take no
//   other framework lock while holding it. The helpers below take it
//   themselves; callers outside this file need not touch the mutex.
// - q5UserDefaultLocale(): the user's locale composed from Win32 (code page
//   CP_ACP, number punctuation), never from the C++ library's named locales.
// A conversion error yields the empty text; nothing is thrown.
#pragma once

#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <cstddef>
#include <locale>
#include <string>

namespace Kestro {

const std::locale& _q5_utf8_locale();
// Read or use only while holding _q5_conversion_locale_mutex().
std::locale& _q5_conversion_locale();
Q5RecursiveMutex& _q5_conversion_locale_mutex();
// Replaces the conversion locale, unless it already is that locale.
void _q5_set_conversion_locale(const std::locale& locale);
// A copy of the conversion locale, for use after the mutex is released.
std::locale q5ConversionLocale();
// Upper-cases the text in place, unit by unit, with the conversion locale's
// character classification, under its mutex.
void q5ToUpperInConversionLocale(std::wstring& text);

// The user's default locale: classic character classes, the user's ANSI code
// page as narrow/wide conversion and the user's number punctuation.
std::locale q5UserDefaultLocale();
// The user's default locale with the UTF-8 conversion facet.
std::locale q5Utf8Locale(const std::locale& base);

// Single-call conversions with the locale's codecvt facet; empty on error.
std::wstring q5NarrowToWide(const char* text, size_t length, const std::locale& locale);
std::string q5WideToNarrow(const wchar_t* text, size_t length, const std::locale& locale);

// The same through the conversion locale, under its mutex.
std::wstring q5ConvertNarrow(const char* text, size_t length);
std::string q5ConvertWide(const wchar_t* text, size_t length);

// UTF-8 conversions through _q5_utf8_locale (no lock needed).
std::string q5ToUtf8(const wchar_t* text, size_t length);
std::wstring q5FromUtf8(const char* text, size_t length);

}  // namespace Kestro
