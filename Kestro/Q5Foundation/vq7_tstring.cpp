/*
 * Implements a wide text value with printf-style formatting, splitting, trimming, hashing and
 * storage. Formatting measures the output first and then prints into a temporary buffer, so the
 * text changes only at the end. Trimming takes its character classes from the shared locale set.
 * Streams carry UTF-8 behind a byte count, which is checked against the stream's limit before
 * anything is allocated, while archives go through Q5String.
 */
#include "Kestro/Q5Foundation/vq7_tstring.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Stream.h"
#include "Kestro/Q5Foundation/vq7_locale.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <malloc.h>
#include <stdio.h>
#include <vector>
#include <wchar.h>

namespace Kestro::vq7 {
namespace {

// Longer output goes to the heap. One unit is kept in reserve, so 2047 units still use the stack
// and 2048 do not.
constexpr size_t kStackUnits = 2048;
constexpr size_t kStackBytes = 2048;
constexpr uint32_t kMaxUint16Count = 65535;

// The reference stays valid after the call because the locale that owns the facet is held in a
// static.
const std::ctype<wchar_t>& plainCtype()
{
    return std::use_facet<std::ctype<wchar_t>>(detail::environ_lib::plain_locale().locale);
}

}  // namespace

// The result depends on the order of the units, and an empty text gives 0. The constant added in
// each round makes a zero unit count too, so a text of one zero unit does not hash like the empty
// one.
uint32_t tstring_hash(const wchar_t* units, size_t count) noexcept
{
    uint32_t h = 0;
    for (size_t i = 0; i < count; ++i) {
        h = h + static_cast<uint16_t>(units[i]) + 0x9E3779B9u;
        h = (h ^ (h >> 16)) * 0x21F0AAADu;
        h = (h ^ (h >> 15)) * 0x735A2D97u;
        h = h ^ (h >> 15);
    }
    return h;
}

// A hint of -1 means the formatted length is not known, which makes vformat() measure it. Copies
// start again at -1, while moves take over the hint of the source.
tstring_<wchar_t>::tstring_() noexcept : m_format_length_hint(-1) { }

tstring_<wchar_t>::tstring_(std::wstring&& text) noexcept : m_text(std::move(text)), m_format_length_hint(-1) { }

tstring_<wchar_t>::tstring_(const std::wstring& text) : m_text(text), m_format_length_hint(-1) { }

tstring_<wchar_t>::tstring_(const tstring_& other) : Q5Object(other), m_text(other.m_text), m_format_length_hint(-1) { }

tstring_<wchar_t>::tstring_(const wchar_t* first, const wchar_t* last) : m_format_length_hint(-1)
{
    // A null or reversed range gives the empty text.
    if (first && last > first) m_text.assign(first, last);
}

tstring_<wchar_t>::tstring_(const wchar_t* text) : m_format_length_hint(-1)
{
    if (text) m_text.assign(text);
}

tstring_<wchar_t>::tstring_(tstring_&& other) noexcept
    : m_text(std::move(other.m_text)), m_format_length_hint(other.m_format_length_hint)
{
}

tstring_<wchar_t>& tstring_<wchar_t>::operator=(const tstring_& other)
{
    if (this != &other) {
        m_text = other.m_text;
        m_format_length_hint = -1;
    }
    return *this;
}

tstring_<wchar_t>& tstring_<wchar_t>::operator=(tstring_&& other) noexcept
{
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_format_length_hint = other.m_format_length_hint;
    }
    return *this;
}

tstring_<wchar_t>::~tstring_() { }

tstring_<wchar_t>& tstring_<wchar_t>::append(const wchar_t* text)
{
    if (text) m_text.append(text);
    return *this;
}

tstring_<wchar_t>& tstring_<wchar_t>::format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    vformat(format, args);
    va_end(args);
    return *this;
}

// Measures, prints to a separate buffer and assigns last, so an argument may point into this text,
// as in t.format(L"%s!", t.c_str()). A null format or a failed measurement leaves the text as it
// was; a failed allocation empties it.
tstring_<wchar_t>& tstring_<wchar_t>::vformat(const wchar_t* format, va_list args)
{
    if (!format) return *this;
    int length = m_format_length_hint;
    if (length < 0) {
        va_list counting;
        // Each pass over the arguments uses up its va_list, so measuring and printing work on
        // copies of their own.
        va_copy(counting, args);
        length = _vscwprintf(format, counting);
        va_end(counting);
        if (length < 0) return *this;
    }
    const size_t units = static_cast<size_t>(length);
    wchar_t stackBuffer[kStackUnits];
    wchar_t* buffer = stackBuffer;
    wchar_t* heapBuffer = nullptr;
    if (units > kStackUnits - 1) {
        heapBuffer = static_cast<wchar_t*>(_aligned_malloc((units + 1) * sizeof(wchar_t), 64));
        if (!heapBuffer) {
            m_text.clear();
            return *this;
        }
        buffer = heapBuffer;
    }
    va_list printing;
    va_copy(printing, args);
    // The limit is the exact length without a terminator, so the buffer may end up without a
    // closing zero. That is why the text is assigned with an explicit count. A negative result
    // means the output was cut off at the limit, and then all units are kept.
    const int written = _vsnwprintf(buffer, units, format, printing);
    va_end(printing);
    const size_t kept = written < 0 ? units : std::min(units, static_cast<size_t>(written));
    m_text.assign(buffer, kept);
    if (heapBuffer) _aligned_free(heapBuffer);
    return *this;
}

tstring_<wchar_t>& tstring_<wchar_t>::append_format(const wchar_t* format, ...)
{
    // Starts empty, so a format that fails appends nothing.
    tstring_ piece;
    va_list args;
    va_start(args, format);
    piece.vformat(format, args);
    va_end(args);
    m_text.append(piece.m_text);
    return *this;
}

tstring_<wchar_t>& tstring_<wchar_t>::reverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

bool tstring_<wchar_t>::equals(const wchar_t* units, size_t count) const
{
    if (count != m_text.size()) return false;
    // A null pointer matches only when count is 0 and the text is empty. Zero units inside the
    // text are compared like any others.
    return count == 0 || (units && std::wmemcmp(units, m_text.data(), count) == 0);
}

tstring_<wchar_t>& tstring_<wchar_t>::assign_narrow(const char* text, size_t length, const std::locale& locale)
{
    m_text = to_wstring(text, length, locale);
    return *this;
}

size_t tstring_<wchar_t>::split(const wchar_t* separators, std::list<tstring_>& tokens) const
{
    const wchar_t* set = separators ? separators : L"";
    size_t appended = 0;
    size_t start = 0;
    const size_t length = m_text.size();
    for (size_t i = 0; i <= length; ++i) {
        // The end of the text counts as a cut, so the last token needs no separator. The zero test
        // is needed because wcschr() also finds the terminator of the set. For "a,,b" with ",",
        // the cuts at 1, 2 and 4 give "a" and "b", and the empty piece between the commas is
        // dropped.
        const bool cut = i == length || (m_text[i] != L'\0' && std::wcschr(set, m_text[i]) != nullptr);
        if (!cut) continue;
        if (i > start) {
            tokens.emplace_back(m_text.data() + start, m_text.data() + i);
            ++appended;
        }
        start = i + 1;
    }
    return appended;
}

tstring_<wchar_t>& tstring_<wchar_t>::trim_right()
{
    const auto& ctype = plainCtype();
    size_t end = m_text.size();
    while (end > 0 && ctype.is(std::ctype_base::space, m_text[end - 1])) --end;
    m_text.erase(end);
    return *this;
}

tstring_<wchar_t>& tstring_<wchar_t>::trim()
{
    // Cutting the end first leaves fewer units to move when the front is erased. A text of white
    // space alone is already empty after this step.
    trim_right();
    const auto& ctype = plainCtype();
    size_t begin = 0;
    while (begin < m_text.size() && ctype.is(std::ctype_base::space, m_text[begin])) ++begin;
    m_text.erase(0, begin);
    return *this;
}

int32_t tstring_<wchar_t>::find(wchar_t unit, size_t start) const
{
    if (start >= m_text.size()) return -1;
    const size_t found = m_text.find(unit, start);
    return found == std::wstring::npos ? -1 : static_cast<int32_t>(found);
}

tstring_<wchar_t> tstring_<wchar_t>::left(int32_t count) const
{
    if (count < 0 || static_cast<size_t>(count) >= m_text.size()) return *this;
    return tstring_(m_text.data(), m_text.data() + count);
}

tstring_<wchar_t>* tstring_<wchar_t>::clone() const
{
    // The caller owns the new object.
    return new tstring_(*this);
}

void tstring_<wchar_t>::writeArchive(Q5Archive& archive) const
{
    if (m_text.empty()) return;
    Q5String(m_text).writeArchive(archive);
}

void tstring_<wchar_t>::readArchive(Q5Archive& archive)
{
    Q5String text;
    text.readArchive(archive);
    m_text = std::move(text.str());
}

void tstring_<wchar_t>::writeStream(Q5Stream& stream) const
{
    const std::string bytes = q5ToUtf8(m_text.data(), m_text.size());
    // The count is in bytes, not units: one é is a single unit but two bytes in UTF-8.
    stream.writeU32(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void tstring_<wchar_t>::readStream(Q5Stream& stream)
{
    uint32_t n = 0;
    stream.readU32(&n);
    if (n == 0) {
        m_text.clear();
        return;
    }
    // The count comes from the data: it must not make us allocate more than
    // the stream can still deliver.
    const uint32_t position = stream.position();
    const uint32_t limit = stream.readLimit();
    // Written as a subtraction because position + n could overflow 32 bits; the first test keeps
    // limit - position from wrapping. With position 4, limit 10 and n 7, only 6 bytes are left, so
    // it throws and reports 11 against the range 0 to 9. The old text is still intact at this
    // point.
    if (position > limit || n > limit - position)
        throw Q5RangeException(Q5String(L"MemoryStream"), 0, static_cast<int32_t>(limit) - 1,
            static_cast<int32_t>(static_cast<uint64_t>(position) + n));
    // Short texts are read through the stack and so avoid a temporary heap buffer.
    if (n <= kStackBytes) {
        char buffer[kStackBytes];
        stream.read(buffer, n);
        m_text = q5FromUtf8(buffer, n);
        return;
    }
    std::vector<char> buffer(n, 0);
    stream.read(buffer.data(), n);
    m_text = q5FromUtf8(buffer.data(), n);
}

uint32_t tstring_<wchar_t>::hash() const
{
    return tstring_hash(m_text.data(), m_text.size());
}

Q5String tstring_<wchar_t>::toString() const
{
    return Q5String(m_text);
}

}  // namespace Kestro::vq7
