// The utility library's conversion routines and locale set.
//
// - vq7::to_wstring / vq7::to_narrow: single-call conversions with a locale's
//   codecvt facet; a conversion error gives the empty text.
// - vq7::detail::environ_lib: built once on first use (thread-safe), immutable
//   after: the user's default locale, copies with the "plain" number
//   punctuation ('.' decimal point, no grouping) for narrow and wide streams,
//   a C-runtime "C" locale handle, the user's decimal point and thousands
//   separator, and the metric flag (false only for the US measurement system).
// - environ_lib::plain_locale(): the holder whose locale the utility string
//   algorithms (trim, case-insensitive search, upper-casing) use.
// - vq7::get_locale_info: GetLocaleInfoEx as text; empty on failure.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <cstddef>
#include <locale>
#include <string>

namespace Kestro::vq7 {

std::wstring to_wstring(const char* text, size_t length, const std::locale& locale);
std::string to_narrow(const wchar_t* text, size_t length, const std::locale& locale);

// locale_name null means the user's default locale.
tstring_<wchar_t> get_locale_info(unsigned long type, const wchar_t* locale_name = nullptr);

class numpunct_for_plain_a : public std::numpunct<char> {
public:
    explicit numpunct_for_plain_a(size_t refs = 0) : std::numpunct<char>(refs) { }

protected:
    char do_decimal_point() const override { return '.'; }
    char do_thousands_sep() const override { return '\0'; }
    std::string do_grouping() const override { return std::string(); }
    std::string do_truename() const override { return "true"; }
    std::string do_falsename() const override { return "false"; }
};

class numpunct_for_plain_w : public std::numpunct<wchar_t> {
public:
    explicit numpunct_for_plain_w(size_t refs = 0) : std::numpunct<wchar_t>(refs) { }

protected:
    wchar_t do_decimal_point() const override { return L'.'; }
    wchar_t do_thousands_sep() const override { return L'\0'; }
    std::string do_grouping() const override { return std::string(); }
    std::wstring do_truename() const override { return L"true"; }
    std::wstring do_falsename() const override { return L"false"; }
};

namespace detail {

class environ_lib {
public:
    struct plain_locale_holder {
        std::locale locale;
    };

    static const environ_lib& instance();
    static const plain_locale_holder& plain_locale();
    // The measurement-system rule, for any locale name (null = user default).
    static bool is_metric(const wchar_t* locale_name);

    ~environ_lib();
    environ_lib(const environ_lib&) = delete;
    environ_lib& operator=(const environ_lib&) = delete;

    const std::locale& user_locale() const { return m_user; }
    const std::locale& plain_locale_a() const { return m_plain_a; }
    const std::locale& plain_locale_w() const { return m_plain_w; }
    void* c_locale() const { return m_c_locale; }  // _locale_t
    wchar_t decimal_point_w() const { return m_decimal_point_w; }
    char decimal_point_a() const { return m_decimal_point_a; }
    wchar_t thousands_sep_w() const { return m_thousands_sep_w; }
    char thousands_sep_a() const { return m_thousands_sep_a; }
    bool metric() const { return m_metric; }

private:
    environ_lib();

    std::locale m_user;
    std::locale m_plain_a;
    std::locale m_plain_w;
    void* m_c_locale;
    wchar_t m_decimal_point_w;
    char m_decimal_point_a;
    wchar_t m_thousands_sep_w;
    char m_thousands_sep_a;
    bool m_metric;
};

}  // namespace detail
}  // namespace Kestro::vq7
