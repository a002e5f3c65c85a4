/*
 * Converts calendar fields or an instant into two packed integers, m_value and m_addedValue, and
 * back. The default constructor goes through setTime to pack, which the field constructor calls
 * directly; pack starts from the invalid value, so a rejected component leaves that behind. The
 * getters decode the bits on each call. fromPacked and the two read methods store raw bits without
 * pack's checks, so isValid tests the decoded fields again before toString picks its format.
 */
#include "Kestro/Q5Foundation/Q5Time.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Dump.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

#include <windows.h>

#include <time.h>

namespace Kestro {
namespace {

constexpr int32_t kFirstYear = 1970;
constexpr int32_t kLastYear = 2096;
// 1970 + 63 = 2033 is the last year the six offset bits reach; the second six-bit field adds up to
// 63 more, which gives 2096.
constexpr int32_t kSplitYear = 2033;
constexpr uint32_t kMaxOffset = 63;
// 100-ns ticks between 1601-01-01 and 1970-01-01.
constexpr uint64_t kEpochTicks = 116444736000000000ull;

const int32_t kCumulativeDays[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

bool isLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

uint32_t field(uint32_t value, int shift, uint32_t mask)
{
    return (value >> shift) & mask;
}

}  // namespace

Q5Time::Q5Time() : m_value(kInvalidValue), m_addedValue(kInvalidAddedValue)
{
    FILETIME now {};
    GetSystemTimePreciseAsFileTime(&now);
    const uint64_t ticks = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // Ticks of 100 ns divided by 10000 give milliseconds; 1755075907042 then splits into
    // 1755075907 seconds and 42 ms.
    const uint64_t milliseconds = (ticks - kEpochTicks) / 10000;
    setTime(static_cast<int64_t>(milliseconds / 1000), static_cast<int32_t>(milliseconds % 1000));
}

Q5Time::Q5Time(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond)
    : m_value(kInvalidValue), m_addedValue(kInvalidAddedValue)
{
    pack(year, month, day, hour, minute, second, millisecond);
}

Q5Time::~Q5Time() { }

Q5Time Q5Time::fromPacked(uint32_t value, uint16_t addedValue)
{
    // Year 0 makes pack give up at once, so no clock is read; the raw bits then replace the
    // invalid ones unchecked.
    Q5Time time(0, 0, 0, 0, 0, 0, 0);
    time.m_value = value;
    time.m_addedValue = addedValue;
    return time;
}

void Q5Time::pack(
    int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond)
{
    invalidate();
    // The month is settled first, since daysInMonth in the next test ends the process for a month
    // outside 1-12.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12) return;
    if (day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 59 || millisecond < 0 || millisecond > 999)
        return;
    uint32_t offset;
    uint32_t additional;
    if (year <= kSplitYear) {
        offset = static_cast<uint32_t>(year - kFirstYear);
        additional = 0;
    } else {
        // 2050 stores 63 here and 17 as additional years; year() adds up 1970 + 63 + 17 again.
        offset = kMaxOffset;
        additional = static_cast<uint32_t>(year - kSplitYear);
    }
    m_addedValue = static_cast<uint16_t>((additional << 10) | static_cast<uint32_t>(millisecond));
    m_value = (offset << 26) | (static_cast<uint32_t>(month) << 22) | (static_cast<uint32_t>(day) << 17)
        | (static_cast<uint32_t>(hour) << 12) | (static_cast<uint32_t>(minute) << 6) | static_cast<uint32_t>(second);
}

void Q5Time::setTime(int64_t secondsSince1970, int32_t millisecond)
{
    invalidate();
    const __time64_t seconds = secondsSince1970;
    std::tm local {};
    // On failure the value stays invalid. pack checks the local year, so second 0 in a zone west
    // of UTC falls in 1969 and is invalid too.
    if (_localtime64_s(&local, &seconds) != 0) return;
    pack(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millisecond);
}

void Q5Time::invalidate()
{
    // Decodes to 1970-13-00 25:61:61 with 1000 ms, so it fails isValid in several fields at once.
    m_value = kInvalidValue;
    m_addedValue = kInvalidAddedValue;
}

int32_t Q5Time::year() const
{
    return kFirstYear + static_cast<int32_t>(field(m_value, 26, 0x3F) + field(m_addedValue, 10, 0x3F));
}

int32_t Q5Time::month() const
{
    const int32_t stored = static_cast<int32_t>(field(m_value, 22, 0xF));
    return stored == 0 ? 13 : stored;
}

int32_t Q5Time::day() const
{
    return static_cast<int32_t>(field(m_value, 17, 0x1F));
}

int32_t Q5Time::hour() const
{
    return static_cast<int32_t>(field(m_value, 12, 0x1F));
}

int32_t Q5Time::minute() const
{
    return static_cast<int32_t>(field(m_value, 6, 0x3F));
}

int32_t Q5Time::second() const
{
    return static_cast<int32_t>(field(m_value, 0, 0x3F));
}

int32_t Q5Time::millisecond() const
{
    return static_cast<int32_t>(field(m_addedValue, 0, 0x3FF));
}

bool Q5Time::isValid() const
{
    if (field(m_value, 26, 0x3F) + field(m_addedValue, 10, 0x3F) > 126) return false;
    // A stored month 0 arrives here as 13 and must be turned away before daysInMonth, which would
    // abort.
    const int32_t m = month();
    if (m < 1 || m > 12) return false;
    const int32_t d = day();
    return d >= 1 && d <= daysInMonth(year(), m) && hour() <= 23 && minute() <= 59 && second() <= 59
        && millisecond() <= 999;
}

int32_t Q5Time::daysInMonth(int32_t year, int32_t month)
{
    if (!(1 <= month && month <= 12)) {
        _q5_assert_handler(Q5String(L"1 <= month && month <= 12"), Q5String(), Q5String(L"Kestro::Q5Time::daysInMonth"),
            Q5String(__FILE__), __LINE__);
        std::abort();
    }
    // For February 2024 this is 59 - 31 = 28, and the leap rule makes it 29.
    int32_t days = kCumulativeDays[month] - kCumulativeDays[month - 1];
    if (month == 2 && isLeapYear(year)) ++days;
    return days;
}

std::tm Q5Time::toTm() const
{
    std::tm tm {};
    tm.tm_sec = second();
    tm.tm_min = minute();
    tm.tm_hour = hour();
    tm.tm_mday = day();
    tm.tm_mon = month() - 1;
    tm.tm_year = year() - 1900;
    // Weekday and day of year are not worked out; the -1 below leaves it to mktime to decide on
    // daylight saving time.
    tm.tm_wday = 0;
    tm.tm_yday = 0;
    tm.tm_isdst = -1;
    return tm;
}

void Q5Time::clearMonth13()
{
    // month() shows a stored 0 as 13, so a 13 that was read in becomes 0 again; otherwise
    // operator==, which compares raw bits, would tell the two forms apart.
    if (field(m_value, 22, 0xF) == 13) m_value &= ~(0xFu << 22);
}

void Q5Time::writeArchive(Q5Archive& archive) const
{
    archive.setUInt32(1, m_value, Q5String(L"Value"));
    archive.setUInt16(2, m_addedValue, Q5String(L"Added Value"));
}

void Q5Time::readArchive(Q5Archive& archive)
{
    archive.getUInt32(1, m_value, Q5String(L"Value"));
    uint16_t added = 0;
    archive.getUInt16(2, added, Q5String(L"Added Value"));
    m_addedValue = added;
    clearMonth13();
}

void Q5Time::writeStream(Q5Stream& stream) const
{
    stream.writeU32(m_value);
    stream.writeU16(m_addedValue);
}

void Q5Time::readStream(Q5Stream& stream)
{
    stream.readU32(&m_value);
    stream.readU16(&m_addedValue);
    clearMonth13();
}

Q5String Q5Time::toString() const
{
    Q5String text;
    if (!isValid()) {
        text.format(
            L"%04d-%02d-%02d %02d:%02d:%02d.%04d", year(), month(), day(), hour(), minute(), second(), millisecond());
        return text;
    }
    // The tokens go in through %@ so that the framework's formatter does not take their percent
    // signs as its own; the result is %Y-%m-%d %H:%M:%S.%T.
    static const Q5String tokens[] = {Q5String(L"%Y"), Q5String(L"%m"), Q5String(L"%d"), Q5String(L"%H"),
        Q5String(L"%M"), Q5String(L"%S"), Q5String(L"%T")};
    Q5String format;
    format.format(
        L"%@-%@-%@ %@:%@:%@.%@", &tokens[0], &tokens[1], &tokens[2], &tokens[3], &tokens[4], &tokens[5], &tokens[6]);
    return Q5TimeFormatter(format).formatTime(*this);
}

const Q5Time& q5TimeEarliest()
{
    static const Q5Time earliest(1970, 1, 1, 0, 0, 0, 0);
    return earliest;
}

const Q5Time& q5TimeLatest()
{
    // Uses both year fields at their full 63; built at the first call, like the earliest.
    static const Q5Time latest(2096, 12, 31, 23, 59, 59, 999);
    return latest;
}

}  // namespace Kestro
