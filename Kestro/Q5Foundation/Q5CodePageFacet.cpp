/*
 * Converts text between wide and narrow form in one Windows code page, and supplies the user's
 * number punctuation to stream formatting. The conversion overrides ignore the shift state and
 * depend only on the two values set at construction; each asks Windows for the output size first
 * and converts only when the whole result fits. The punctuation facets read the user's settings
 * once, in their constructor, so a later change of settings does not reach a facet that already
 * exists.
 */
#include "Kestro/Q5Foundation/Q5CodePageFacet.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace Kestro {

Q5CodePageFacet::Q5CodePageFacet(unsigned int codePage, size_t refs)
    : std::codecvt<wchar_t, char, std::mbstate_t>(refs), m_codePage(codePage), m_maxCharSize(1)
{
    CPINFO info {};
    // When the query fails, the size stays at 1 from the initializer list, so do_encoding,
    // do_length and do_max_length treat the page as single-byte.
    if (GetCPInfo(codePage, &info) && info.MaxCharSize > 0) m_maxCharSize = static_cast<int>(info.MaxCharSize);
}

// The conversions work on the whole input in one system call: the framework
// always converts complete texts.
Q5CodePageFacet::result Q5CodePageFacet::do_in(std::mbstate_t&, const char* from, const char* fromEnd,
    const char*& fromNext, wchar_t* to, wchar_t* toEnd, wchar_t*& toNext) const
{
    // Both next pointers start at the beginning, so an error or partial result reports nothing
    // consumed and nothing produced. After partial a caller has to retry with a larger buffer.
    fromNext = from;
    toNext = to;
    // The system call rejects a length of zero, so empty input has to succeed here.
    if (from == fromEnd) return ok;
    const int inCount = static_cast<int>(fromEnd - from);
    const int needed = MultiByteToWideChar(m_codePage, 0, from, inCount, nullptr, 0);
    if (needed <= 0) return error;
    if (needed > toEnd - to) return partial;
    const int written = MultiByteToWideChar(m_codePage, 0, from, inCount, to, needed);
    if (written <= 0) return error;
    fromNext = fromEnd;
    toNext = to + written;
    return ok;
}

Q5CodePageFacet::result Q5CodePageFacet::do_out(std::mbstate_t&, const wchar_t* from, const wchar_t* fromEnd,
    const wchar_t*& fromNext, char* to, char* toEnd, char*& toNext) const
{
    fromNext = from;
    toNext = to;
    if (from == fromEnd) return ok;
    const int inCount = static_cast<int>(fromEnd - from);
    // With no flags and no default character given, a character the page lacks becomes the
    // system's default character and is not reported as an error.
    const int needed = WideCharToMultiByte(m_codePage, 0, from, inCount, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return error;
    if (needed > toEnd - to) return partial;
    const int written = WideCharToMultiByte(m_codePage, 0, from, inCount, to, needed, nullptr, nullptr);
    if (written <= 0) return error;
    fromNext = fromEnd;
    toNext = to + written;
    return ok;
}

Q5CodePageFacet::result Q5CodePageFacet::do_unshift(std::mbstate_t&, char* to, char*, char*& toNext) const
{
    toNext = to;
    return noconv;
}

int Q5CodePageFacet::do_encoding() const noexcept
{
    // By the codecvt contract 1 means one byte for each character and 0 means a varying width.
    return m_maxCharSize == 1 ? 1 : 0;
}

bool Q5CodePageFacet::do_always_noconv() const noexcept
{
    return false;
}

int Q5CodePageFacet::do_length(std::mbstate_t&, const char* from, const char* fromEnd, size_t max) const
{
    // Bytes that make up at most max wide units.
    const size_t available = static_cast<size_t>(fromEnd - from);
    if (m_maxCharSize == 1) return static_cast<int>(available < max ? available : max);
    size_t position = 0;
    size_t units = 0;
    while (position < available && units < max) {
        // A lead byte takes its trail byte along; at the very end it counts alone, so the position
        // never passes the input. With max 2 and the bytes A, lead, trail, B, the position goes 1,
        // 3 and the result is 3.
        position += IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(from[position])) && position + 1 < available ? 2 : 1;
        ++units;
    }
    return static_cast<int>(position);
}

int Q5CodePageFacet::do_max_length() const noexcept
{
    return m_maxCharSize;
}

namespace {

std::wstring userLocaleInfo(LCTYPE type)
{
    wchar_t buffer[64] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 64);
    return length > 0 ? std::wstring(buffer) : std::wstring();
}

// "3;0" repeats groups of three, "3" makes one group, "3;2;0" three then twos.
std::string grouping(const std::wstring& text)
{
    std::string result;
    bool repeatLast = false;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(L';', i);
        if (end == std::wstring::npos) end = text.size();
        const int value = _wtoi(text.substr(i, end - i).c_str());
        // numpunct repeats its last group by itself, so a final 0 only has to suppress the end
        // mark below.
        if (value == 0 && end == text.size() && !result.empty())
            repeatLast = true;
        else if (value > 0 && value < CHAR_MAX)
            result.push_back(static_cast<char>(value));
        i = end + 1;
    }
    // CHAR_MAX ends the grouping: "3" prints 1234567 as 1234,567, while "3;2;0" gives 12,34,567.
    if (!result.empty() && !repeatLast) result.push_back(CHAR_MAX);
    return result;
}

char narrowOf(wchar_t unit, char fallback)
{
    if (unit == L'\0') return '\0';
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, 0, &unit, 1, bytes, sizeof(bytes), nullptr, &usedDefault);
    // A unit that takes two bytes, or that Windows could only replace by its default character,
    // gives the fallback.
    return written == 1 && !usedDefault ? bytes[0] : fallback;
}

void loadPunctuation(wchar_t& decimalPoint, wchar_t& thousandsSep)
{
    const std::wstring decimal = userLocaleInfo(LOCALE_SDECIMAL);
    const std::wstring thousands = userLocaleInfo(LOCALE_STHOUSAND);
    // A numpunct separator is a single character, so only the first unit of the setting is used.
    decimalPoint = decimal.empty() ? L'.' : decimal[0];
    thousandsSep = thousands.empty() ? L',' : thousands[0];
}

void loadPunctuation(char& decimalPoint, char& thousandsSep)
{
    wchar_t wideDecimal = L'.';
    wchar_t wideThousands = L',';
    loadPunctuation(wideDecimal, wideThousands);
    decimalPoint = narrowOf(wideDecimal, '.');
    thousandsSep = narrowOf(wideThousands, ',');
}

}  // namespace

template <class Ch> Q5UserNumpunct<Ch>::Q5UserNumpunct(size_t refs) : std::numpunct<Ch>(refs)
{
    loadPunctuation(m_decimalPoint, m_thousandsSep);
    m_grouping = grouping(userLocaleInfo(LOCALE_SGROUPING));
}

template class Q5UserNumpunct<char>;
template class Q5UserNumpunct<wchar_t>;

}  // namespace Kestro
