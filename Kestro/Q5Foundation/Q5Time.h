// Q5Time: a local calendar date and time with millisecond resolution packed
// into 48 bits, valid from 1970-01-01 00:00:00.000 to 2096-12-31 23:59:59.999,
// with a distinguished invalid value. Q5TimeFormatter: strftime-like text with
// %T for the millisecond and custom am/pm texts.
//
// Packing: value bits 0-5 second, 6-11 minute, 12-16 hour, 17-21 day, 22-25
// month, 26-31 year offset; added value bits 0-9 millisecond, 10-15 additional
// years. Years 1970-2033 store year - 1970 as offset; 2034-2096 store offset 63
// and year - 2033 as additional years.
// Contract: values without locks; out-of-range components give the invalid
// value; daysInMonth with a month outside 1-12 ends the process (assertion).
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"

#include <cstdint>
#include <ctime>

namespace Kestro {

class Q5Time : public Q5Object {
public:
    static constexpr uint32_t kInvalidValue = 0x00019F7D;
    static constexpr uint16_t kInvalidAddedValue = 1000;

    // The current local time.
    Q5Time();
    Q5Time(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond);
    Q5Time(const Q5Time& other) = default;
    Q5Time& operator=(const Q5Time& other) = default;
    ~Q5Time() override;

    // Raw packed fields, as stored.
    static Q5Time fromPacked(uint32_t value, uint16_t addedValue);
    uint32_t value() const { return m_value; }
    uint16_t addedValue() const { return m_addedValue; }

    // The local time of the instant (seconds since 1970-01-01 00:00 UTC); invalid when conversion fails.
    void setTime(int64_t secondsSince1970, int32_t millisecond);
    bool isValid() const;
    void invalidate();
    static int32_t daysInMonth(int32_t year, int32_t month);
    std::tm toTm() const;

    // Decoded fields; month() shows a stored 0 as 13.
    int32_t year() const;
    int32_t month() const;
    int32_t day() const;
    int32_t hour() const;
    int32_t minute() const;
    int32_t second() const;
    int32_t millisecond() const;

    bool operator==(const Q5Time& other) const
    {
        return m_value == other.m_value && m_addedValue == other.m_addedValue;
    }
    bool operator!=(const Q5Time& other) const { return !(*this == other); }

    // Item 1 "Value" (UINT32), item 2 "Added Value" (UINT16).
    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    // value as 32 bits, then added value as 16 bits.
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    // "2025-08-13 09:05:07.042"; raw fields for an invalid value.
    Q5String toString() const override;

private:
    void pack(
        int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second, int32_t millisecond);
    void clearMonth13();

    uint32_t m_value;
    uint16_t m_addedValue;
};

class Q5TimeFormatter : public Q5Object {
public:
    Q5TimeFormatter();
    explicit Q5TimeFormatter(const Q5String& format, const Q5String& am = Q5String(), const Q5String& pm = Q5String());
    Q5TimeFormatter(const Q5TimeFormatter& other) = default;
    Q5TimeFormatter& operator=(const Q5TimeFormatter& other) = default;
    ~Q5TimeFormatter() override;

    const Q5String& format() const { return m_format; }
    const Q5String& am() const { return m_am; }
    const Q5String& pm() const { return m_pm; }

    // A '%' not followed by a letter of the set ends the process after a message.
    Q5String formatTime(const Q5Time& time) const;

    void writeArchive(Q5Archive& archive) const override;
    void readArchive(Q5Archive& archive) override;
    void writeStream(Q5Stream& stream) const override;
    void readStream(Q5Stream& stream) override;
    Q5String toString() const override;

private:
    Q5String m_format;
    Q5String m_am;
    Q5String m_pm;
};

// The earliest and the latest valid times.
const Q5Time& q5TimeEarliest();
const Q5Time& q5TimeLatest();

}  // namespace Kestro
