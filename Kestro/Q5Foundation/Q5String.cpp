/*
 * Implements the framework's string, which owns its text as a std::wstring, and the stored forms
 * of Q5ConstString, which go through a temporary Q5String. Indexes and lengths count wide units,
 * while the stored forms count UTF-8 bytes. A text is saved either as numbered archive items or as
 * a 16-bit byte count followed by the bytes, and each reader must mirror its writer. Editing
 * methods change the text in place and return the string itself, so calls can be chained.
 */
#include "Kestro/Q5Foundation/Q5String.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Format.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <locale>
#include <memory>
#include <new>
#include <vector>

namespace Kestro {
namespace {

constexpr size_t kStackTextBuffer = 2048;
constexpr uint32_t kMaxUint16Count = 65535;

// Reads bytes given by a count from the data into a buffer of the right size
// and converts them from UTF-8; the stack serves ordinary lengths.
template <class ReadFn> std::wstring readUtf8(size_t byteCount, ReadFn readBytes)
{
    // The stack buffer is not cleared, so readBytes must fill all byteCount bytes or throw.
    if (byteCount <= kStackTextBuffer) {
        char buffer[kStackTextBuffer];
        readBytes(buffer);
        return q5FromUtf8(buffer, byteCount);
    }
    std::vector<char> buffer(byteCount, 0);
    readBytes(buffer.data());
    return q5FromUtf8(buffer.data(), byteCount);
}

}  // namespace

// Each unit is fed in as two bytes, low byte first, so the result equals the FNV-1a hash of the
// text's little-endian UTF-16 bytes. An empty text returns the starting value.
uint32_t q5Fnv1aHash(const wchar_t* units, size_t count) noexcept
{
    uint32_t h = 0x811C9DC5u;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t unit = static_cast<uint16_t>(units[i]);
        h = (h ^ (unit & 0xFFu)) * 16777619u;
        h = (h ^ (unit >> 8)) * 16777619u;
    }
    return h;
}

Q5String::Q5String() noexcept { }

Q5String::Q5String(const wchar_t* text) noexcept
{
    // Assigning from a null pointer would be undefined, so null gives an empty string.
    if (text) m_text.assign(text);
}

Q5String::Q5String(const wchar_t* units, size_t count) noexcept
{
    if (units) m_text.assign(units, count);
}

Q5String::Q5String(const std::wstring& text) : m_text(text) { }

Q5String::Q5String(std::wstring&& text) noexcept : m_text(std::move(text)) { }

Q5String::Q5String(const char* narrow) noexcept
{
    if (narrow) m_text = q5ConvertNarrow(narrow, std::strlen(narrow));
}

Q5String::Q5String(const Q5String& other) : Q5Object(other), m_text(other.m_text) { }

Q5String::Q5String(Q5String&& other) noexcept : m_text(std::move(other.m_text)) { }

Q5String& Q5String::operator=(const Q5String& other)
{
    m_text = other.m_text;
    return *this;
}

Q5String& Q5String::operator=(Q5String&& other) noexcept
{
    m_text = std::move(other.m_text);
    return *this;
}

Q5String::~Q5String() { }

// The pointer leads into the string's own buffer and is valid until the text changes. The index
// must name an existing unit, so an empty string throws for every index.
const wchar_t* Q5String::at(int32_t index) const
{
    if (index < 0 || index >= length()) throw Q5RangeException(Q5String(L"Q5String::at()"), 0, length() - 1, index);
    return m_text.data() + index;
}

wchar_t* Q5String::at(int32_t index)
{
    if (index < 0 || index >= length()) throw Q5RangeException(Q5String(L"Q5String::at()"), 0, length() - 1, index);
    return m_text.data() + index;
}

Q5String Q5String::substring(int32_t start, int32_t count) const
{
    const int32_t len = length();
    if (start < 0 || start >= len) throw Q5RangeException(Q5String(L"Q5String::substring()"), 0, len - 1, start);
    // A count of -1 means everything up to the end.
    if (count == -1) return Q5String(m_text.substr(static_cast<size_t>(start)));
    // Added in 64 bits so that a huge count cannot overflow. With length 5, start 3 and count 4
    // the end is 7, which is past 5, so the exception reports 7.
    const int64_t end = static_cast<int64_t>(start) + count;
    if (count < 0 || end > len)
        throw Q5RangeException(Q5String(L"Q5String::substring()"), 0, len - 1, static_cast<int32_t>(end));
    return Q5String(m_text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

uint32_t Q5String::toUint32() const
{
    try {
        // The whole text must be a number: "12" converts, while "12 " or an empty text throws.
        // Boost's exception is replaced by the framework's own, so callers need to handle one
        // family.
        return boost::lexical_cast<uint32_t>(m_text);
    } catch (const boost::bad_lexical_cast&) {
        throw Q5BadCastException(Q5String(L"Q5String::toUint32()"), 0, nullptr);
    }
}

int32_t Q5String::indexOfAny(const wchar_t* chars, int32_t from) const
{
    // An out-of-range start finds nothing here, whereas the backward searches below treat it as a
    // search from the end.
    if (!chars || !*chars || from < 0 || from >= length()) return -1;
    const size_t found = m_text.find_first_of(chars, static_cast<size_t>(from));
    return found == std::wstring::npos ? -1 : static_cast<int32_t>(found);
}

int32_t Q5String::lastIndexOfAny(const wchar_t* chars, int32_t from) const
{
    if (!chars || !*chars || m_text.empty()) return -1;
    const int32_t last = length() - 1;
    const int32_t start = (from < 0 || from > last) ? last : from;
    const size_t found = m_text.find_last_of(chars, static_cast<size_t>(start));
    return found == std::wstring::npos ? -1 : static_cast<int32_t>(found);
}

// The from argument limits where a match may begin, not where it ends: in "abcabc", searching for
// "abc" from 3 finds 3 and from 2 finds 0. A null or empty text matches at the start position
// itself.
int32_t Q5String::lastIndexOf(const wchar_t* text, int32_t from) const
{
    const size_t textLength = text ? std::wcslen(text) : 0;
    const int32_t start = (from < 0 || from > length()) ? length() : from;
    if (textLength == 0) return start;
    if (textLength > m_text.size()) return -1;
    const size_t found = m_text.rfind(text, static_cast<size_t>(start), textLength);
    return found == std::wstring::npos ? -1 : static_cast<int32_t>(found);
}

Q5String& Q5String::replace(const Q5String& what, const Q5String& with, bool all)
{
    // An empty pattern matches at every position, so replacing all of them would never end.
    if (what.isEmpty()) return *this;
    size_t position = 0;
    while ((position = m_text.find(what.m_text, position)) != std::wstring::npos) {
        m_text.replace(position, what.m_text.size(), with.m_text);
        if (!all) break;
        // Skips the inserted text so that it is not searched again; otherwise replacing "a" with
        // "aa" would loop forever.
        position += with.m_text.size();
    }
    return *this;
}

Q5String& Q5String::trimRight()
{
    // A copy of the current global locale, which decides what counts as white space. It is kept in
    // a variable because the facet reference is valid only while a locale holds the facet.
    const std::locale global;
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(global);
    size_t end = m_text.size();
    while (end > 0 && ctype.is(std::ctype_base::space, m_text[end - 1])) --end;
    m_text.erase(end);
    return *this;
}

Q5String& Q5String::append(const wchar_t* units, size_t count)
{
    if (units && count) m_text.append(units, count);
    return *this;
}

Q5String& Q5String::append(const Q5String& text)
{
    m_text.append(text.m_text);
    return *this;
}

Q5String& Q5String::format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    _q5_wstring_vformat(m_text, format, args);
    va_end(args);
    return *this;
}

Q5String& Q5String::appendFormat(const wchar_t* format, ...)
{
    // Formatted apart from m_text, so arguments may point into this very string; it changes only
    // once the piece is complete.
    std::wstring piece;
    va_list args;
    va_start(args, format);
    _q5_wstring_vformat(piece, format, args);
    va_end(args);
    m_text.append(piece);
    return *this;
}

Q5String& Q5String::vformat(const wchar_t* format, va_list args)
{
    _q5_wstring_vformat(m_text, format, args);
    return *this;
}

std::string Q5String::toNarrow() const
{
    return q5ConvertWide(m_text.data(), m_text.size());
}

Q5String* Q5String::clone() const
{
    return new Q5String(*this);
}

void Q5String::writeArchive(Q5Archive& archive) const
{
    // An empty text is stored as a zero count alone, which readArchive takes as the complete
    // value.
    if (m_text.empty()) {
        archive.setUInt16(1, 0);
        return;
    }
    const std::string bytes = q5ToUtf8(m_text.data(), m_text.size());
    const size_t n = bytes.size();
    // Item 1 holds the size of item 2, capped at what 16 bits can express; the rest goes to item
    // 3. For example, 70000 bytes are stored as 65535 in item 2 and 4465 in item 3. The cut may
    // fall inside a UTF-8 sequence, so the parts must be joined before decoding.
    const uint32_t first = static_cast<uint32_t>(std::min<size_t>(n, kMaxUint16Count));
    archive.setUInt16(1, static_cast<uint16_t>(first));
    if (n != 0) archive.setBinary(2, bytes.data(), first);
    if (n > kMaxUint16Count)
        archive.setBinary(3, bytes.data() + kMaxUint16Count, static_cast<uint32_t>(n - kMaxUint16Count));
}

void Q5String::readArchive(Q5Archive& archive)
{
    uint16_t m = 0;
    archive.getUInt16(1, m);
    if (m == 0) {
        m_text.clear();
        return;
    }
    // A count this small means there is no item 3, because writeArchive adds one only after a full
    // 65535-byte item 2.
    if (m <= kStackTextBuffer) {
        char buffer[kStackTextBuffer];
        // Without its bytes the count describes nothing worth showing.
        m_text = archive.getBinary(2, buffer, m) ? q5FromUtf8(buffer, m) : std::wstring();
        return;
    }
    uint8_t type = 0;
    uint32_t r = 0;
    // A missing or non-binary item 3 counts as no remainder, and the text is then item 2 alone.
    if (!archive.itemInfo(3, &type, &r) || type != Q5ItemBinary) r = 0;
    std::vector<char> buffer(static_cast<size_t>(m) + r, 0);
    if (!archive.getBinary(2, buffer.data(), m)) {
        m_text.clear();
        return;
    }
    if (r != 0) archive.getBinary(3, buffer.data() + m, r);
    // Decodes both parts in one pass, so a character split between the items comes out whole.
    m_text = q5FromUtf8(buffer.data(), buffer.size());
}

void Q5String::writeStream(Q5Stream& stream) const
{
    const std::string bytes = q5ToUtf8(m_text.data(), m_text.size());
    // The 16-bit count cannot describe a longer text; cutting it would store
    // a corrupt (possibly split) UTF-8 sequence as if it were the text.
    if (bytes.size() > kMaxUint16Count)
        throw Q5RangeException(Q5String(L"Q5String::writeStream()"), 0, static_cast<int32_t>(kMaxUint16Count),
            static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX)));
    // The count follows the stream's byte order, but the UTF-8 bytes are never reversed. A text of
    // U+00E9 is stored as count 2 and the bytes C3 A9.
    stream.writeU16(static_cast<uint16_t>(bytes.size()));
    if (!bytes.empty()) stream.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void Q5String::readStream(Q5Stream& stream)
{
    uint16_t n = 0;
    stream.readU16(&n);
    if (n == 0) {
        m_text.clear();
        return;
    }
    // The assignment happens after reading and conversion, so an exception from the stream leaves
    // the previous text in place.
    m_text = readUtf8(n, [&](char* buffer) { stream.read(buffer, n); });
}

uint32_t Q5String::hash() const
{
    return q5Fnv1aHash(m_text.data(), m_text.size());
}

Q5String Q5String::toString() const
{
    return *this;
}

Q5String operator+(const Q5String& left, const Q5String& right)
{
    std::wstring text;
    // Reserves the joint length up front, so the two appends need no further allocation.
    text.reserve(left.str().size() + right.str().size());
    text.append(left.str());
    text.append(right.str());
    return Q5String(std::move(text));
}

Q5ConstString::~Q5ConstString() { }

// The clone is a Q5String with its own copy of the units, so it does not depend on the constant's
// memory. The caller owns it.
Q5String* Q5ConstString::clone() const
{
    return new Q5String(m_text, m_length);
}

void Q5ConstString::writeArchive(Q5Archive& archive) const
{
    Q5String(m_text, m_length).writeArchive(archive);
}

void Q5ConstString::readArchive(Q5Archive&) { }

void Q5ConstString::writeStream(Q5Stream& stream) const
{
    Q5String(m_text, m_length).writeStream(stream);
}

// Constant text cannot be replaced, so nothing is read and the stream's position does not move.
// Use a Q5String to read back what writeStream stored.
void Q5ConstString::readStream(Q5Stream&) { }

Q5String Q5ConstString::toString() const
{
    return Q5String(m_text, m_length);
}

}  // namespace Kestro
