/*
 * Checks conversion between narrow and wide text under different locales, along with the locale
 * helpers beneath it. The conversion locale is shared by the whole process, so tests that change
 * it do so through a scope object that puts the old one back. Windows' own conversion serves as
 * the reference for the user's code page.
 */
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Conversion.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/vq7_locale.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace Kestro;

namespace {

// Puts a conversion locale in place for one test and restores the previous one.
class ConversionLocaleScope {
public:
    explicit ConversionLocaleScope(const std::locale& locale)
    {
        // Saving the old locale and installing the new one happen under one lock, so no other
        // holder of the mutex can come in between.
        Q5AutoLock guard(_q5_conversion_locale_mutex());
        m_saved = _q5_conversion_locale();
        _q5_set_conversion_locale(locale);
    }
    ~ConversionLocaleScope() { _q5_set_conversion_locale(m_saved); }

private:
    std::locale m_saved;
};

}  // namespace

TEST(Q5Conversion, EmptyAndRejectedNarrowTextsGiveEmptyStrings)
{
    EXPECT_TRUE(Q5String("").isEmpty());
    // 0xFF never starts a UTF-8 sequence: the facet reports an error.
    EXPECT_TRUE(Q5String("ab\xff").isEmpty());
    EXPECT_EQ(Q5String(L"\u00e9t\u00e9"), Q5String("\xc3\xa9t\xc3\xa9"));
    EXPECT_EQ(std::string("\xc3\xa9"), Q5String(L"\u00e9").toNarrow());
}

TEST(Q5Conversion, LongNarrowTextsUseTheHeap)
{
    const std::string narrow(5000, 'q');
    EXPECT_EQ(5000, Q5String(narrow.c_str()).length());
    EXPECT_EQ(narrow, Q5String(std::wstring(5000, L'q')).toNarrow());
}

TEST(Q5Conversion, ArchiveFormIsUtf8WhateverTheConversionLocale)
{
    const Q5String text(L"\u00c4rger \u20ac \u4e2d");
    ConversionLocaleScope scope(q5UserDefaultLocale());
    Q5MemoryStream stream;
    stream.init(64, true, 0, false, 0);
    Q5Archive archive;
    archive.attach(&stream, true);
    text.writeArchive(archive);
    uint16_t bytes = 0;
    archive.getUInt16(1, bytes);
    // Item 1 holds the length in UTF-8 bytes, not in wide characters: this text has 9 units but
    // takes 14 bytes. The user locale in place must not change that.
    EXPECT_EQ(q5ToUtf8(text.data(), text.length()).size(), bytes);
    Q5String back;
    back.readArchive(archive);
    EXPECT_EQ(text, back);
}

TEST(Q5Conversion, UserLocaleConvertsLikeTheSystemCodePage)
{
    ConversionLocaleScope scope(q5UserDefaultLocale());
    const char narrow[] = "Caf\xe9 \x80 \xa3";
    wchar_t system[32] = {};
    // The length -1 makes the system convert the terminator too and count it, so a result above 1
    // means real text was converted.
    const int units = MultiByteToWideChar(CP_ACP, 0, narrow, -1, system, 32);
    ASSERT_GT(units, 1);
    EXPECT_EQ(Q5String(system), Q5String(narrow));
    EXPECT_EQ(std::string(narrow), Q5String(system).toNarrow());
}

TEST(Q5Conversion, PlainLocalesUseDotAndNoGrouping)
{
    const auto& set = vq7::detail::environ_lib::instance();
    std::ostringstream narrow;
    narrow.imbue(set.plain_locale_a());
    // Streams show six significant digits by default, hence 1.23457e+06, while the integer must
    // appear without separators.
    narrow << 1234567.5 << ' ' << 1234567;
    EXPECT_EQ("1.23457e+06 1234567", narrow.str());
    std::wostringstream wide;
    wide.imbue(set.plain_locale_w());
    wide << std::fixed;
    wide.precision(2);
    wide << 1234567.25 << L' ' << true;
    EXPECT_EQ(std::wstring(L"1234567.25 1"), wide.str());
    EXPECT_EQ(&vq7::detail::environ_lib::instance(), &set);
}

TEST(Q5Conversion, MetricFlagFollowsTheMeasurementSystem)
{
    EXPECT_FALSE(vq7::detail::environ_lib::is_metric(L"en-US"));
    EXPECT_TRUE(vq7::detail::environ_lib::is_metric(L"de-DE"));
    // Windows reports 1 for the U.S. system and 0 for metric.
    EXPECT_EQ(std::wstring(L"1"), vq7::get_locale_info(LOCALE_IMEASURE, L"en-US").str());
    EXPECT_TRUE(vq7::get_locale_info(LOCALE_IMEASURE, L"xx-invalid-name").empty());
}

TEST(Q5Conversion, Vq7RoutinesConvertWithTheGivenLocale)
{
    const std::locale utf8 = q5Utf8Locale(q5UserDefaultLocale());
    // The locale is passed in, so the shared conversion locale plays no part. The lengths count
    // source units: two bytes here, one wide character in the reverse call.
    EXPECT_EQ(std::wstring(L"\u00fc"), vq7::to_wstring("\xc3\xbc", 2, utf8));
    EXPECT_EQ(std::string("\xc3\xbc"), vq7::to_narrow(L"\u00fc", 1, utf8));
    vq7::tstring text;
    text.assign_narrow("abc", 3, utf8);
    EXPECT_EQ(std::wstring(L"abc"), text.str());
}
