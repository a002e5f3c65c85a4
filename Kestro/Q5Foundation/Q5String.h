// Q5String: the framework's UTF-16 text, a value (every operation that returns
// a text returns a new object). Any unit value, including 0, may be stored.
// Q5ConstString: a non-owning text constant that can be laid down as
// initialised data; its clone is a Q5String.
//
// Contract: not synchronised. Out-of-range indices throw Q5RangeException, a
// failed number conversion Q5BadCastException (Q5Exception.h). The wide and
// narrow constructors never throw: running out of memory there ends the process.
// Narrow text converts through the replaceable conversion locale (Q5Conversion.h);
// the archive and stream forms are always UTF-8.
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Kestro {

class Q5String : public Q5Object {
public:
    Q5String() noexcept;
    Q5String(const wchar_t* text) noexcept;
    Q5String(const wchar_t* units, size_t count) noexcept;
    Q5String(const std::wstring& text);
    Q5String(std::wstring&& text) noexcept;
    explicit Q5String(const char* narrow) noexcept;
    Q5String(const Q5String& other);
    Q5String(Q5String&& other) noexcept;
    Q5String& operator=(const Q5String& other);
    Q5String& operator=(Q5String&& other) noexcept;
    ~Q5String() override;

    const wchar_t* data() const { return m_text.c_str(); }
    int32_t length() const { return static_cast<int32_t>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    const std::wstring& str() const { return m_text; }
    std::wstring& str() { return m_text; }

    // Pointer to the unit at index; Q5RangeException "Q5String::at()" when the
    // index is not below the length.
    const wchar_t* at(int32_t index) const;
    wchar_t* at(int32_t index);
    // count units from start, or to the end for -1; requires start < length.
    Q5String substring(int32_t start, int32_t count = -1) const;
    uint32_t toUint32() const;
    int32_t indexOfAny(const wchar_t* chars, int32_t from = 0) const;
    // from -1 (or any negative value) searches from the end.
    int32_t lastIndexOfAny(const wchar_t* chars, int32_t from = -1) const;
    int32_t lastIndexOf(const wchar_t* text, int32_t from = -1) const;
    // what must not be empty; an inserted text is never searched again.
    Q5String& replace(const Q5String& what, const Q5String& with, bool all);
    // Removes trailing white space of the global locale's space class.
    Q5String& trimRight();
    Q5String& append(const wchar_t* units, size_t count);
    Q5String& append(const Q5String& text);

    // The framework formatter (Q5Format.h): "%@" inserts an object's text,
    // %s/%c take narrow arguments, %S/%C wide ones.
    Q5String& format(const wchar_t* format, ...);
    Q5String& appendFormat(const wchar_t* format, ...);
    Q5String& vformat(const wchar_t* format, va_list args);

    // Narrow text through the conversion locale; empty on a conversion error.
    std::string toNarrow() const;

    bool operator==(const Q5String& other) const { return m_text == other.m_text; }
    bool operator!=(const Q5String& other) const { return m_text != other.m_text; }
    bool operator<(const Q5String& other) const { return m_text < other.m_text; }

    Q5String* clone() const override;
    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    // Writes the UTF-8 byte count as 16 bits then the bytes; a text whose
    // UTF-8 form exceeds 65535 bytes is refused with Q5RangeException
    // "Q5String::writeStream()" rather than written cut.
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    uint32_t hash() const override;
    Q5String toString() const override;

private:
    std::wstring m_text;
};

Q5String operator+(const Q5String& left, const Q5String& right);

// 32-bit FNV-1a over the UTF-16 bytes, low byte of each unit first.
uint32_t q5Fnv1aHash(const wchar_t* units, size_t count) noexcept;

class Q5ConstString : public Q5Object {
public:
    template <size_t N> constexpr Q5ConstString(const wchar_t (&text)[N]) noexcept : m_text(text), m_length(N - 1) { }
    constexpr Q5ConstString(const wchar_t* text, size_t length) noexcept : m_text(text), m_length(length) { }
    ~Q5ConstString() override;

    const wchar_t* data() const { return m_text; }
    size_t length() const { return m_length; }

    Q5String* clone() const override;
    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    Q5String toString() const override;

private:
    const wchar_t* m_text;
    size_t m_length;
};

// Creates a folder and every missing parent; a trailing backslash is allowed.
bool createDirectoryChain(const Q5String& path);
// The process's current folder; empty on failure.
Q5String currentDirectory();

}  // namespace Kestro
