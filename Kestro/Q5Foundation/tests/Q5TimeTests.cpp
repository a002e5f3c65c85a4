/*
 * Checks how Q5Time packs a date and time into a 32-bit value plus a 16-bit added value, and how
 * that pair behaves when printed, formatted, streamed and archived. Times out of range collapse to
 * one fixed invalid pair, which can still be decoded and printed. The storage tests build packed
 * values by hand to get a month that the constructor would refuse.
 */
#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5MemoryStream.h"
#include "Kestro/Q5Foundation/Q5Time.h"

#include <gtest/gtest.h>

using namespace Kestro;

TEST(Q5Time, PackingTable)
{
    // From the top, value holds 6 bits of year since 1970, then month (4), day (5), hour (5),
    // minute (6) and second (6). The added value holds milliseconds in its low 10 bits and the
    // years beyond 63 in its upper 6. So 2033 is 63 with no extra, 2034 is 63 plus 1 << 10, and
    // 2096 is 63 + 63, the last year that fits.
    struct Case {
        Q5Time time;
        uint32_t value;
        uint16_t added;
    } cases[] = {
        {Q5Time(1970, 1, 1, 0, 0, 0, 0), 0x420000, 0},
        {Q5Time(2096, 12, 31, 23, 59, 59, 999), 0xFF3F7EFB, 0xFFE7},
        {Q5Time(2034, 1, 1, 0, 0, 0, 0), (63u << 26) | (1u << 22) | (1u << 17), 1u << 10},
        {Q5Time(2033, 6, 15, 12, 30, 45, 500), (63u << 26) | (6u << 22) | (15u << 17) | (12u << 12) | (30u << 6) | 45u,
            500},
        {Q5Time(2097, 1, 1, 0, 0, 0, 0), Q5Time::kInvalidValue, Q5Time::kInvalidAddedValue},
        {Q5Time(1969, 12, 31, 0, 0, 0, 0), Q5Time::kInvalidValue, Q5Time::kInvalidAddedValue},
        {Q5Time(2025, 2, 29, 0, 0, 0, 0), Q5Time::kInvalidValue, Q5Time::kInvalidAddedValue},
        {Q5Time(2025, 1, 1, 24, 0, 0, 0), Q5Time::kInvalidValue, Q5Time::kInvalidAddedValue},
        {Q5Time(2025, 1, 1, 0, 0, 0, 1000), Q5Time::kInvalidValue, Q5Time::kInvalidAddedValue},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(cases[i].value, cases[i].time.value()) << "case " << i;
        EXPECT_EQ(cases[i].added, cases[i].time.addedValue()) << "case " << i;
    }
    EXPECT_TRUE(Q5Time(2096, 12, 31, 23, 59, 59, 999).isValid());
    EXPECT_EQ(2034, Q5Time(2034, 1, 1, 0, 0, 0, 0).year());
    EXPECT_EQ(q5TimeEarliest().value(), 0x420000u);
    EXPECT_EQ(q5TimeLatest().addedValue(), 0xFFE7);
}

TEST(Q5Time, InvalidValueDecodesAndPrintsItsRawFields)
{
    Q5Time time(2025, 1, 1, 0, 0, 0, 0);
    time.invalidate();
    EXPECT_FALSE(time.isValid());
    // The invalid pair decodes to fields no real time has, such as month 13, day 0 and hour 25,
    // and toString() prints them unclamped.
    EXPECT_EQ(13, time.month());
    EXPECT_EQ(Q5String(L"1970-13-00 25:61:61.1000"), time.toString());
    // Platform letters on the invalid value still give text rather than
    // reaching the runtime's invalid-parameter path.
    EXPECT_FALSE(Q5TimeFormatter(Q5String(L"%b %d %H:%M:%S %j %c")).formatTime(time).isEmpty());
}

TEST(Q5Time, DaysInMonth)
{
    // 2000 is a leap year because 400 divides it; 2100 is not, because 100 divides it but 400 does
    // not.
    EXPECT_EQ(29, Q5Time::daysInMonth(2000, 2));
    EXPECT_EQ(28, Q5Time::daysInMonth(2100, 2));
    EXPECT_EQ(29, Q5Time::daysInMonth(2024, 2));
    EXPECT_EQ(31, Q5Time::daysInMonth(2025, 12));
    EXPECT_EQ(30, Q5Time::daysInMonth(2025, 11));
}

TEST(Q5Time, TextForms)
{
    EXPECT_EQ(Q5String(L"2025-08-13 09:05:07.042"), Q5Time(2025, 8, 13, 9, 5, 7, 42).toString());
    // %T means three-digit milliseconds here, not the hours, minutes and seconds of the C runtime.
    EXPECT_EQ(Q5String(L"007"), Q5TimeFormatter(Q5String(L"%T")).formatTime(Q5Time(2025, 1, 1, 0, 0, 0, 7)));
    const Q5Time afternoon(2025, 3, 4, 13, 0, 0, 0);
    EXPECT_EQ(Q5String(L"01 PM"),
        Q5TimeFormatter(Q5String(L"%I %p"), Q5String(L"AM"), Q5String(L"PM")).formatTime(afternoon));
    // Without AM and PM texts the word comes from the runtime and may vary, so the test asks only
    // that it is neither empty nor the raw letters.
    const Q5String runtimeWord = Q5TimeFormatter(Q5String(L"%p")).formatTime(afternoon);
    EXPECT_FALSE(runtimeWord.isEmpty());
    EXPECT_NE(Q5String(L"%p"), runtimeWord);
    EXPECT_EQ(Q5String(L"100% 2025-03-04 13:00"), Q5TimeFormatter(Q5String(L"100%% %F %R")).formatTime(afternoon));
    EXPECT_EQ(Q5String(L"Tue"), Q5TimeFormatter(Q5String(L"%a")).formatTime(afternoon));
    EXPECT_EQ(Q5String(L"format=\"%Y\", am=\"a\", pm=\"p\""),
        Q5TimeFormatter(Q5String(L"%Y"), Q5String(L"a"), Q5String(L"p")).toString());
}

TEST(Q5Time, SetTimeGivesTheLocalTimeOfTheInstant)
{
    Q5Time time(2025, 1, 1, 0, 0, 0, 0);
    // This instant is 14 November 2023, 22:13:20 UTC. The local day and hour depend on the
    // machine's time zone, but the year is 2023 in all of them.
    time.setTime(1700000000, 250);
    ASSERT_TRUE(time.isValid());
    EXPECT_EQ(250, time.millisecond());
    EXPECT_TRUE(time.year() == 2023);
    const Q5Time now;
    EXPECT_TRUE(now.isValid());
    EXPECT_GE(now.year(), 2024);
}

TEST(Q5Time, StoredMonth13ReadsBackAsMonth0)
{
    // Year 2025, month 13, day 1. fromPacked() is used because it takes the raw bits.
    const uint32_t month13 = (55u << 26) | (13u << 22) | (1u << 17);
    Q5MemoryStream stream;
    stream.init(32, true, 0, false, 0);
    Q5Time::fromPacked(month13, 0).writeStream(stream);
    stream.setPosition(0);
    Q5Time fromStream;
    fromStream.readStream(stream);
    // Shifting by 22 and masking four bits isolates the month, which must come back as 0 and leave
    // the time invalid.
    EXPECT_EQ(0u, (fromStream.value() >> 22) & 0xF);
    EXPECT_FALSE(fromStream.isValid());

    Q5MemoryStream archiveStream;
    archiveStream.init(64, true, 0, false, 0);
    Q5Archive archive;
    archive.attach(&archiveStream, true);
    archive.writeObject(1, Q5Time::fromPacked(month13, 5));
    Q5Time fromArchive;
    // The object is found by its id, so the stream is not rewound by hand as above. The added
    // value 5 must survive the change of month.
    ASSERT_TRUE(archive.readObject(1, fromArchive));
    EXPECT_EQ(0u, (fromArchive.value() >> 22) & 0xF);
    EXPECT_EQ(5, fromArchive.addedValue());

    const Q5Time valid(2030, 5, 6, 7, 8, 9, 10);
    archive.writeObject(2, valid);
    Q5Time back;
    ASSERT_TRUE(archive.readObject(2, back));
    EXPECT_EQ(valid, back);
}
