/*
 * Checks the LOGFONTW fields that logfont starts with and those its setters write. Heights are the
 * main subject: set_size() turns a size and its unit into a negative lfHeight, which GDI takes as
 * character height without internal leading.
 */
#include "Kestro/vq7/ui/LogFont.h"

#include <gtest/gtest.h>

using Kestro::vq7::win32::logfont;
using Kestro::vq7::win32::screen_dpi;

TEST(LogFont, Defaults)
{
    const logfont font;
    // The same height as 9 points at 96 dpi: 9 * 96 / 72 = 12.
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfOutPrecision, 0);
    EXPECT_EQ(font.lfClipPrecision, 0);
    EXPECT_EQ(font.lfQuality, CLEARTYPE_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, 0);
    EXPECT_EQ(font.lfFaceName[0], L'\0');
}

TEST(LogFont, SizesByUnit)
{
    struct Case {
        int size;
        int unit;
        LONG height;
    };
    // Point sizes round to the nearest pixel at 96 dpi: 8 gives 10.67 and so 11, 10 gives 13.33
    // and so 13. Pixel sizes only change sign.
    for (const Case& c :
        {Case {9, logfont::points, -12}, Case {8, logfont::points, -11}, Case {10, logfont::points, -13},
            Case {20, logfont::points, -27}, Case {9, logfont::pixels, -9}, Case {22, logfont::pixels, -22}}) {
        logfont font;
        font.set_size(c.size, c.unit);
        EXPECT_EQ(font.lfHeight, c.height) << c.size << " unit " << c.unit;
    }
    // At the screen's measured resolution.
    logfont screen;
    screen.set_size(9, logfont::points_at_screen);
    // Adding 0.5 before the cast cuts off the fraction rounds to nearest.
    EXPECT_EQ(screen.lfHeight, -static_cast<LONG>(screen_dpi::get().measured * 9 / 72.0 + 0.5));
    EXPECT_EQ(screen_dpi::get().reference, 96);
    EXPECT_GT(screen_dpi::get().measured, 0);
}

TEST(LogFont, FaceIsCutTo31Characters)
{
    logfont font;
    font.set(L"An exceedingly long face name beyond thirty-one", 9, logfont::points);
    // lfFaceName has 32 elements and the last one kept is the terminator, which leaves 31
    // characters.
    EXPECT_EQ(std::wstring(font.lfFaceName), L"An exceedingly long face name b");
    EXPECT_EQ(font.lfHeight, -12);
    font.set_face(nullptr);
    EXPECT_EQ(font.lfFaceName[0], L'\0');
    font.set_weight(700).set_quality(6).set_pitch_and_family(FIXED_PITCH);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfQuality, 6);
    EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH);
}
