// vq7::tstring_<wchar_t>: the utility library's UTF-16 text as a Q5Object.
//
// Contract: a value, not synchronised. format/vformat/append_format use the
// platform runtime's wide print conventions (%s wide, %S narrow), not those of
// the framework formatter. The archive form matches Q5String's (an empty text
// writes nothing); the stream form is a 32-bit UTF-8 byte count then the bytes.
// Trimming uses the white-space class of environ_lib's plain locale.
#pragma once

#include "Kestro/Q5Foundation/Q5Object.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <list>
#include <locale>
#include <string>

namespace Kestro::vq7 {

template <class Ch> class tstring_;

template <> class tstring_<wchar_t> : public Q5Object {
public:
    using value_type = wchar_t;
    using string_type = std::wstring;

    tstring_() noexcept;
    tstring_(std::wstring&& text) noexcept;
    tstring_(const std::wstring& text);
    tstring_(const tstring_& other);
    tstring_(const wchar_t* first, const wchar_t* last);
    tstring_(const wchar_t* text);  // null gives the empty text
    tstring_(tstring_&& other) noexcept;
    tstring_& operator=(const tstring_& other);
    tstring_& operator=(tstring_&& other) noexcept;
    ~tstring_() override;

    const wchar_t* c_str() const { return m_text.c_str(); }
    const wchar_t* data() const { return m_text.data(); }
    size_t length() const { return m_text.size(); }
    size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    const std::wstring& str() const { return m_text; }
    std::wstring& str() { return m_text; }
    wchar_t operator[](size_t index) const { return m_text[index]; }

    // Appends a zero-terminated text; null appends nothing.
    tstring_& append(const wchar_t* text);
    tstring_& format(const wchar_t* format, ...);
    tstring_& vformat(const wchar_t* format, va_list args);
    tstring_& append_format(const wchar_t* format, ...);
    tstring_& reverse();
    bool equals(const wchar_t* units, size_t count) const;
    // Replaces the text by the narrow text converted with the locale.
    tstring_& assign_narrow(const char* text, size_t length, const std::locale& locale);

    // Cuts at every unit found in the zero-terminated separators, drops empty
    // tokens, appends the tokens to the list; returns how many were appended.
    size_t split(const wchar_t* separators, std::list<tstring_>& tokens) const;
    tstring_& trim();
    tstring_& trim_right();
    // First occurrence of the unit at or after start; -1 when none or when
    // start is not below the length.
    int32_t find(wchar_t unit, size_t start = 0) const;
    // The first count units; the whole text for -1 or count >= length.
    tstring_ left(int32_t count) const;

    bool operator==(const tstring_& other) const { return m_text == other.m_text; }
    bool operator!=(const tstring_& other) const { return m_text != other.m_text; }
    bool operator<(const tstring_& other) const { return m_text < other.m_text; }

    tstring_* clone() const override;
    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    uint32_t hash() const override;
    Q5String toString() const override;

private:
    std::wstring m_text;
    int32_t m_format_length_hint;
};

using tstring = tstring_<wchar_t>;

// The per-unit mixing hash of tstring_.
uint32_t tstring_hash(const wchar_t* units, size_t count) noexcept;

}  // namespace Kestro::vq7
