/*
 * Expands a strftime-like format string into the text of a Q5Time. The formatter walks the format,
 * copies literal text, and hands each percent field to the stored AM/PM texts, the millisecond
 * output, the platform's wcsftime, or the code that builds a field here. The helpers hold no
 * changing state; an object carries just its format and two half-day texts, which the archive and
 * stream forms keep in that same order.
 */
#include "Kestro/Q5Foundation/Q5Time.h"

#include "Kestro/Q5Foundation/Q5Archive.h"
#include "Kestro/Q5Foundation/Q5Stream.h"

#include <cstdlib>
#include <cwchar>
#include <ctime>
#include <iostream>

namespace Kestro {
namespace {

const std::wstring& letterSet()
{
    // These letters end a field. Characters outside the set that stand between the percent and the
    // letter stay part of the field.
    static const std::wstring letters = L"@AaBbCcDdEeFGgHhIjklMmnOpRrSsTtUuVvWwXxYyZz";
    return letters;
}

// Letters the platform's wcsftime has always understood; the others are
// produced here, since an unknown letter would reach its invalid-parameter path.
bool platformLetter(wchar_t letter)
{
    // wcschr would also match a null character, so callers must pass a real letter; formatTime
    // passes one found in letterSet.
    return std::wcschr(L"aAbBcdHIjmMpSUwWxXyYzZ", letter) != nullptr;
}

int clampField(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

// Formats one complete specification, percent sign included, from a clamped copy, so the caller's
// time is left as it was.
std::wstring platformField(const std::wstring& spec, const std::tm& original)
{
    // The runtime treats fields outside their ranges (the decoded invalid
    // time has hour 25 and month 13) as an invalid parameter, which may end
    // the process; such fields are shown at the nearest valid value.
    std::tm tm = original;
    tm.tm_sec = clampField(tm.tm_sec, 0, 59);
    tm.tm_min = clampField(tm.tm_min, 0, 59);
    tm.tm_hour = clampField(tm.tm_hour, 0, 23);
    tm.tm_mday = clampField(tm.tm_mday, 1, 31);
    tm.tm_mon = clampField(tm.tm_mon, 0, 11);
    // tm_year counts from 1900, so this admits the years 1900 to 9999.
    tm.tm_year = clampField(tm.tm_year, 0, 8099);
    tm.tm_wday = clampField(tm.tm_wday, 0, 6);
    tm.tm_yday = clampField(tm.tm_yday, 0, 365);
    wchar_t buffer[256] = {};
    // wcsftime returns 0 both for an empty field and for one that does not fit. The string is
    // built from that count, so either case gives empty text.
    const size_t written = std::wcsftime(buffer, 256, spec.c_str(), &tm);
    return std::wstring(buffer, written);
}

// The format must hold exactly one conversion for a long long, because the value is passed as that
// type through a variable argument list.
std::wstring number(const wchar_t* format, long long value)
{
    wchar_t buffer[32] = {};
    std::swprintf(buffer, 32, format, value);
    return buffer;
}

// ISO 8601 week-based year and week of the broken-down time.
void isoWeek(const std::tm& tm, int& isoYear, int& week)
{
    auto daysInYear = [](int year) { return ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0) ? 366 : 365; };
    const int year = tm.tm_year + 1900;
    const int weekday = (tm.tm_wday + 6) % 7;  // Monday 0
    // A week belongs to the year that holds its Thursday. Friday 1 January 2021 has weekday 4 and
    // day 0, so its Thursday is day -1; that becomes day 365 of 2020, and 365 / 7 + 1 gives week
    // 53.
    int thursdayYday = tm.tm_yday - weekday + 3;
    isoYear = year;
    if (thursdayYday < 0) {
        isoYear = year - 1;
        thursdayYday += daysInYear(isoYear);
    } else if (thursdayYday >= daysInYear(year)) {
        // Monday 30 December 2024 is day 364, its Thursday day 367; less the 366 days of 2024 that
        // is day 1, so week 1 of 2025.
        thursdayYday -= daysInYear(year);
        isoYear = year + 1;
    }
    week = thursdayYday / 7 + 1;
}

// Handles the letters that platformLetter refuses. It receives the letter without the rest of the
// specification, so flags between percent and letter have no effect here.
std::wstring ownField(wchar_t letter, const std::tm& tm, const Q5Time& time)
{
    const int year = tm.tm_year + 1900;
    int isoYear = 0;
    int week = 0;
    switch (letter) {
    case L'C':
        return number(L"%02lld", year / 100);
    case L'D':
        return platformField(L"%m/%d/%y", tm);
    case L'e':
        return number(L"%2lld", tm.tm_mday);
    case L'F':
        return platformField(L"%Y-%m-%d", tm);
    case L'G':
        isoWeek(tm, isoYear, week);
        return number(L"%lld", isoYear);
    case L'g':
        isoWeek(tm, isoYear, week);
        return number(L"%02lld", isoYear % 100);
    case L'h':
        return platformField(L"%b", tm);
    case L'k':
        return number(L"%2lld", tm.tm_hour);
    case L'l':
        // Hours 0 and 12 both show as 12, and 13 shows as 1, padded with a space to two places.
        return number(L"%2lld", tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12);
    case L'n':
        return L"\n";
    case L'R':
        return platformField(L"%H:%M", tm);
    case L'r':
        // The half-day text here comes from the platform, not from the formatter's own AM and PM
        // strings.
        return platformField(L"%I:%M:%S %p", tm);
    case L's': {
        // mktime normalizes its argument and reads it as local time, hence the copy.
        std::tm copy = tm;
        return number(L"%lld", static_cast<long long>(std::mktime(&copy)));
    }
    case L't':
        return L"\t";
    case L'u':
        // Sunday is 0 in std::tm but 7 in the Monday-based numbering.
        return number(L"%lld", tm.tm_wday == 0 ? 7 : tm.tm_wday);
    case L'V':
        isoWeek(tm, isoYear, week);
        return number(L"%02lld", week);
    default:
        // '@', 'E' and 'O' mean nothing on their own.
        (void)time;
        return std::wstring();
    }
}

}  // namespace

Q5TimeFormatter::Q5TimeFormatter() { }

Q5TimeFormatter::Q5TimeFormatter(const Q5String& format, const Q5String& am, const Q5String& pm)
    : m_format(format), m_am(am), m_pm(pm)
{
}

Q5TimeFormatter::~Q5TimeFormatter() { }

Q5String Q5TimeFormatter::formatTime(const Q5Time& time) const
{
    const std::wstring& letters = letterSet();
    std::tm tm = time.toTm();
    // mktime completes weekday, day of year and daylight flag; the calendar
    // fields stay as stored.
    std::tm completed = tm;
    // On failure the weekday, day of year and daylight flag from toTm stay in use.
    if (std::mktime(&completed) != static_cast<std::time_t>(-1)) {
        tm.tm_wday = completed.tm_wday;
        tm.tm_yday = completed.tm_yday;
        tm.tm_isdst = completed.tm_isdst;
    }
    const Q5String& ampm = tm.tm_hour < 12 ? m_am : m_pm;

    std::wstring result;
    const std::wstring& format = m_format.str();
    size_t cursor = 0;
    for (;;) {
        const size_t percent = format.find(L'%', cursor);
        if (percent == std::wstring::npos) {
            result.append(format, cursor, std::wstring::npos);
            break;
        }
        result.append(format, cursor, percent - cursor);
        // The doubled percent must be caught before the letter search; otherwise "%%d" would be
        // taken as a day field.
        if (percent + 1 < format.size() && format[percent + 1] == L'%') {
            result.push_back(L'%');
            cursor = percent + 2;
            continue;
        }
        const size_t letterAt = format.find_first_of(letters, percent + 1);
        // A percent with no known letter anywhere after it, such as the last character of "50%",
        // ends the process; there is no exception to catch.
        if (letterAt == std::wstring::npos) {
            std::wcerr << L"Kestro::Q5TimeFormatter::formatTime" << L"(): Unknown type " << L'"' << L'%';
            if (percent + 1 < format.size()) std::wcerr << format[percent + 1];
            std::wcerr << L'"' << std::endl;
            std::abort();
        }
        const wchar_t letter = format[letterAt];
        const std::wstring spec = format.substr(percent, letterAt - percent + 1);
        // An empty AM or PM text falls through to the platform's own wording for %p.
        if (letter == L'p' && !ampm.isEmpty()) {
            result.append(ampm.str());
        } else if (letter == L'T') {
            wchar_t buffer[16] = {};
            // %T means milliseconds here, padded to three digits: 42 gives "042".
            std::swprintf(buffer, 16, L"%03u", static_cast<unsigned int>(time.millisecond()));
            result.append(buffer);
        } else if (platformLetter(letter)) {
            result.append(platformField(spec, tm));
        } else {
            result.append(ownField(letter, tm, time));
        }
        cursor = letterAt + 1;
    }
    return Q5String(std::move(result));
}

void Q5TimeFormatter::writeArchive(Q5Archive& archive) const
{
    // The item numbers must stay the same in readArchive, which finds the strings by them.
    archive.writeObject(1, m_format);
    archive.writeObject(2, m_am);
    archive.writeObject(3, m_pm);
}

void Q5TimeFormatter::readArchive(Q5Archive& archive)
{
    archive.readObject(1, m_format);
    archive.readObject(2, m_am);
    archive.readObject(3, m_pm);
}

void Q5TimeFormatter::writeStream(Q5Stream& stream) const
{
    // The stream form has no item numbers, so readStream depends on this exact order.
    m_format.writeStream(stream);
    m_am.writeStream(stream);
    m_pm.writeStream(stream);
}

void Q5TimeFormatter::readStream(Q5Stream& stream)
{
    m_format.readStream(stream);
    m_am.readStream(stream);
    m_pm.readStream(stream);
}

Q5String Q5TimeFormatter::toString() const
{
    Q5String text;
    text.format(L"format=\"%@\", am=\"%@\", pm=\"%@\"", &m_format, &m_am, &m_pm);
    return text;
}

}  // namespace Kestro
