/*
 * Checks the text that q5Format and the Q5String methods built on it produce. A table pairs format
 * strings with expected results, then separate tests cover length limits and the formatting
 * methods. Here %s takes narrow text, %S wide text and %@ an object, which is printed through its
 * toString().
 */
#include "Kestro/Q5Foundation/Q5Format.h"
#include "Kestro/Q5Foundation/Q5String.h"

#include <gtest/gtest.h>

using namespace Kestro;

namespace {

class Named : public Q5Object {
public:
    explicit Named(std::wstring text) : m_text(std::move(text)) { }
    ~Named() override { }
    Q5String toString() const override { return Q5String(m_text); }

private:
    std::wstring m_text;
};

}  // namespace

TEST(Q5Format, ConversionTable)
{
    const Q5String name(L"text");
    const Q5Object* none = nullptr;
    // Several rows end in a plain %d: it prints correctly if the wider argument before it was
    // taken at its full size. Width is ignored for %@ and %s but pads %S to 10. In "50% done" the
    // part "% d" is a conversion with the space flag, so 12 gives " 12" and "one" follows. The
    // unknown letter in "a%Db" yields nothing.
    struct Case {
        std::wstring actual;
        std::wstring expected;
    } cases[] = {
        {q5Format(L"100%%"), L"100%"},
        {q5Format(L"[%5@]", &name), L"[text]"},
        {q5Format(L"[%@]", none), L"[(null)]"},
        {q5Format(L"%lld|%d", 1234567890123ll, 7), L"1234567890123|7"},
        {q5Format(L"%I64d|%d", -1234567890123ll, 8), L"-1234567890123|8"},
        {q5Format(L"%ld|%zu|%d", 5l, static_cast<size_t>(6000000000ull), 9), L"5|6000000000|9"},
        {q5Format(L"%c%C", 65, 0x20AC), L"A\u20AC"},
        {q5Format(L"[%-10s]", "narrow"), L"[narrow]"},
        {q5Format(L"[%-10S]", L"wide"), L"[wide      ]"},
        {q5Format(L"50% done", 12), L"50 12one"},
        {q5Format(L"%u|%x|%X|%o", 4000000000u, 255, 255, 8), L"4000000000|ff|FF|10"},
        {q5Format(L"%.2f|%g", 3.14159, 0.5), L"3.14|0.5"},
        {q5Format(L"a%Db", 1), L"ab"},
        {q5Format(L"%s|%S", static_cast<const char*>(nullptr), static_cast<const wchar_t*>(nullptr)), L"(null)|(null)"},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].expected, cases[i].actual) << "case " << i;
}

TEST(Q5Format, FieldsAreCutAt255UnitsButObjectsAndLongWideTextsAreWhole)
{
    // A width of 300 is cut to 255 units, while the object and string conversions below deliver
    // their 1000, 700 and 900 units in full.
    EXPECT_EQ(255u, q5Format(L"%300d", 1).size());
    const Named long_(std::wstring(1000, L'o'));
    EXPECT_EQ(1000u, q5Format(L"%@", &long_).size());
    const std::wstring wide(700, L'w');
    EXPECT_EQ(700u, q5Format(L"%S", wide.c_str()).size());
    const std::string narrow(900, 'n');
    EXPECT_EQ(900u, q5Format(L"%s", narrow.c_str()).size());
}

TEST(Q5Format, Q5StringFrontEnds)
{
    Q5String text;
    text.format(L"%d-%d", 1, 2);
    EXPECT_EQ(Q5String(L"1-2"), text);
    // format() fills the text, while appendFormat() keeps "1-2" and adds to it.
    text.appendFormat(L"/%S", L"x");
    EXPECT_EQ(Q5String(L"1-2/x"), text);
}
