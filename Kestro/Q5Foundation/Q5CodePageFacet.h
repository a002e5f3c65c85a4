// Facets that compose the user's default locale from Win32 instead of the C++
// library's named locales (which mingw's library cannot build):
// - Q5CodePageFacet: narrow/wide conversion in one Windows code page
//   (CP_ACP for the user's ANSI code page), as the system converts it.
// - Q5UserNumpunct: the user's decimal point, thousands separator and grouping.
#pragma once

#include <cwchar>
#include <locale>
#include <string>

namespace Kestro {

class Q5CodePageFacet : public std::codecvt<wchar_t, char, std::mbstate_t> {
public:
    explicit Q5CodePageFacet(unsigned int codePage, size_t refs = 0);
    unsigned int codePage() const { return m_codePage; }

protected:
    result do_in(std::mbstate_t& state, const char* from, const char* fromEnd, const char*& fromNext, wchar_t* to,
        wchar_t* toEnd, wchar_t*& toNext) const override;
    result do_out(std::mbstate_t& state, const wchar_t* from, const wchar_t* fromEnd, const wchar_t*& fromNext,
        char* to, char* toEnd, char*& toNext) const override;
    result do_unshift(std::mbstate_t& state, char* to, char* toEnd, char*& toNext) const override;
    int do_encoding() const noexcept override;
    bool do_always_noconv() const noexcept override;
    int do_length(std::mbstate_t& state, const char* from, const char* fromEnd, size_t max) const override;
    int do_max_length() const noexcept override;

private:
    unsigned int m_codePage;
    int m_maxCharSize;
};

template <class Ch> class Q5UserNumpunct : public std::numpunct<Ch> {
public:
    explicit Q5UserNumpunct(size_t refs = 0);

protected:
    Ch do_decimal_point() const override { return m_decimalPoint; }
    Ch do_thousands_sep() const override { return m_thousandsSep; }
    std::string do_grouping() const override { return m_grouping; }

private:
    Ch m_decimalPoint;
    Ch m_thousandsSep;
    std::string m_grouping;
};

extern template class Q5UserNumpunct<char>;
extern template class Q5UserNumpunct<wchar_t>;

}  // namespace Kestro
