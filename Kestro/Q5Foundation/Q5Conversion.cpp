/*
 * Converts narrow text to wide and back with a single facet call, using a stack buffer for short
 * texts and the heap for longer ones, and keeps the two process-wide locales behind those
 * conversions. The UTF-8 locale is constant and is read without a lock; the conversion locale can
 * be replaced, so the functions here that use it hold its mutex meanwhile. The public conversion
 * functions differ mainly in the locale they pass to the two internal helpers.
 */
#include "Kestro/Q5Foundation/Q5Conversion.h"

#include "Kestro/Q5Foundation/Q5CodePageFacet.h"
#include "Kestro/Q5Foundation/Q5Utf8Facet.h"
#include "Kestro/Q5Foundation/vq7_locale.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace Kestro {
namespace {

using WideCodecvt = std::codecvt<wchar_t, char, std::mbstate_t>;

constexpr size_t kWideStackUnits = 2048;
constexpr size_t kNarrowStackBytes = 4096;

template <size_t StackUnits> std::wstring narrowToWide(const char* text, size_t length, const std::locale& locale)
{
    if (!text || length == 0) return std::wstring();
    const auto& facet = std::use_facet<WideCodecvt>(locale);
    const size_t capacity = length + 1;
    wchar_t stackBuffer[StackUnits];
    std::vector<wchar_t> heapBuffer;
    wchar_t* buffer = stackBuffer;
    // With 2048 stack units, a text of 2047 bytes needs 2048 units and stays on the stack; one
    // byte more moves it to the heap.
    if (capacity > StackUnits) {
        heapBuffer.assign(capacity, L'\0');
        buffer = heapBuffer.data();
    }
    std::mbstate_t state {};
    const char* fromNext = text;
    wchar_t* toNext = buffer;
    const auto result = facet.in(state, text, text + length, fromNext, buffer, buffer + capacity, toNext);
    if (result == std::codecvt_base::error) return std::wstring();
    if (result == std::codecvt_base::noconv) return std::wstring(text, text + length);
    // A partial result also ends here and returns what was produced up to toNext; with
    // Q5CodePageFacet that is the empty text.
    return std::wstring(buffer, toNext);
}

std::string wideToNarrow(const wchar_t* text, size_t length, const std::locale& locale)
{
    if (!text || length == 0) return std::string();
    const auto& facet = std::use_facet<WideCodecvt>(locale);
    // A facet reporting zero or less would make the capacity zero or, after the cast to size_t,
    // enormous; 1 is the floor.
    const int maxLength = facet.max_length() > 0 ? facet.max_length() : 1;
    const size_t capacity = static_cast<size_t>(maxLength) * (length + 1);
    char stackBuffer[kNarrowStackBytes];
    std::vector<char> heapBuffer;
    char* buffer = stackBuffer;
    // At two bytes per character, 2047 units need 2 * 2048 = 4096 bytes and still fit the stack;
    // 2048 units need 4098 and use the heap.
    if (capacity > kNarrowStackBytes) {
        heapBuffer.assign(capacity, '\0');
        buffer = heapBuffer.data();
    }
    std::mbstate_t state {};
    const wchar_t* fromNext = text;
    char* toNext = buffer;
    const auto result = facet.out(state, text, text + length, fromNext, buffer, buffer + capacity, toNext);
    if (result == std::codecvt_base::error) return std::string();
    if (result == std::codecvt_base::noconv) {
        std::string plain;
        for (size_t i = 0; i < length; ++i) plain.push_back(static_cast<char>(text[i]));
        return plain;
    }
    return std::string(buffer, toNext);
}

}  // namespace

std::locale q5UserDefaultLocale()
{
    // Each locale constructor copies the one before it and adds one facet. The facets are created
    // with refs 0, so the locales own them and the last locale holding a facet deletes it.
    std::locale locale(std::locale::classic(), new Q5CodePageFacet(CP_ACP));
    locale = std::locale(locale, new Q5UserNumpunct<char>());
    locale = std::locale(locale, new Q5UserNumpunct<wchar_t>());
    return locale;
}

std::locale q5Utf8Locale(const std::locale& base)
{
    return std::locale(base, new q5detail::utf8_codecvt_facet());
}

const std::locale& _q5_utf8_locale()
{
    // A function-local static is built on the first call, so static initializers in other files
    // can already use it.
    static const std::locale locale = q5Utf8Locale(q5UserDefaultLocale());
    return locale;
}

Q5RecursiveMutex& _q5_conversion_locale_mutex()
{
    static Q5RecursiveMutex mutex;
    return mutex;
}

std::locale& _q5_conversion_locale()
{
    // This is a separate object from the one in _q5_utf8_locale, so replacing it leaves the UTF-8
    // conversions as they are.
    static std::locale locale = q5Utf8Locale(q5UserDefaultLocale());
    return locale;
}

void _q5_set_conversion_locale(const std::locale& locale)
{
    Q5AutoLock guard(_q5_conversion_locale_mutex());
    std::locale& current = _q5_conversion_locale();
    // Locales composed from facets have no name, so they compare equal only when one is a copy of
    // the other; two separately built but identical compositions still cause an assignment.
    if (!(current == locale)) current = locale;
}

std::locale q5ConversionLocale()
{
    Q5AutoLock guard(_q5_conversion_locale_mutex());
    // The returned copy is made before the guard releases the mutex, and it keeps its facets alive
    // after a later replacement.
    return _q5_conversion_locale();
}

void q5ToUpperInConversionLocale(std::wstring& text)
{
    Q5AutoLock guard(_q5_conversion_locale_mutex());
    const std::locale& locale = _q5_conversion_locale();
    // One unit maps to one unit, so the length never changes: a letter whose capital form is two
    // letters, such as the German sharp s, cannot expand.
    for (wchar_t& unit : text) unit = std::toupper(unit, locale);
}

std::wstring q5NarrowToWide(const char* text, size_t length, const std::locale& locale)
{
    return narrowToWide<kWideStackUnits>(text, length, locale);
}

std::string q5WideToNarrow(const wchar_t* text, size_t length, const std::locale& locale)
{
    return wideToNarrow(text, length, locale);
}

std::wstring q5ConvertNarrow(const char* text, size_t length)
{
    // The lock has to last through the conversion, because the helper works on a reference: a
    // replacement in between could delete the facet in use.
    Q5AutoLock guard(_q5_conversion_locale_mutex());
    return narrowToWide<kWideStackUnits>(text, length, _q5_conversion_locale());
}

std::string q5ConvertWide(const wchar_t* text, size_t length)
{
    Q5AutoLock guard(_q5_conversion_locale_mutex());
    return wideToNarrow(text, length, _q5_conversion_locale());
}

std::string q5ToUtf8(const wchar_t* text, size_t length)
{
    return wideToNarrow(text, length, _q5_utf8_locale());
}

std::wstring q5FromUtf8(const char* text, size_t length)
{
    return narrowToWide<kWideStackUnits>(text, length, _q5_utf8_locale());
}

namespace {
// The UTF-8 locale is made at start-up so that no later first use has to
// build it, for instance inside a dump filter.
[[maybe_unused]] const bool s_utf8LocaleReady = (_q5_utf8_locale(), true);
}  // namespace

}  // namespace Kestro

namespace Kestro::vq7 {

std::wstring to_wstring(const char* text, size_t length, const std::locale& locale)
{
    // This instance has room for 4096 wide units on the stack, so texts of up to 4095 bytes need
    // no heap buffer.
    return narrowToWide<kNarrowStackBytes>(text, length, locale);
}

std::string to_narrow(const wchar_t* text, size_t length, const std::locale& locale)
{
    return wideToNarrow(text, length, locale);
}

}  // namespace Kestro::vq7
