#pragma once
// A local date and time: 100 ns ticks since 0001-01-01 00:00:00 on the proleptic Gregorian
// calendar, valid from year 1 to year 9999. There is no time-zone field; values are local wall-clock
// time, as the player sees it, and are stored that way.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace keldra::engine {

class DateTime {
public:
    static constexpr int64_t TICKS_PER_MILLISECOND = 10'000;
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;
    static constexpr int64_t TICKS_PER_HOUR = 60 * TICKS_PER_MINUTE;
    static constexpr int64_t TICKS_PER_DAY = 24 * TICKS_PER_HOUR;
    // 9999-12-31 23:59:59.9999999.
    static constexpr int64_t MAX_TICKS = 3'652'059 * TICKS_PER_DAY - 1;

    // MinValue(): 0001-01-01 00:00:00.
    constexpr DateTime() = default;

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MAX_TICKS); }

    // Local time now, with the clock's own resolution down to one tick.
    static DateTime Now();

    // Fails for ticks outside [0, MAX_TICKS].
    static Result<DateTime> FromTicks(int64_t ticks);
    // Fails for a part out of range: year 1..9999, month 1..12, the month's days (Feb 29 only in
    // leap years), hour 0..23, minute and second 0..59.
    static Result<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0);

    static bool IsLeapYear(int year);
    // 0 for a month or year out of range.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return m_Ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_Ticks / TICKS_PER_HOUR % 24); }
    int Minute() const { return static_cast<int>(m_Ticks / TICKS_PER_MINUTE % 60); }
    int Second() const { return static_cast<int>(m_Ticks / TICKS_PER_SECOND % 60); }
    int Millisecond() const { return static_cast<int>(m_Ticks / TICKS_PER_MILLISECOND % 1000); }

    // Midnight at the start of this value's day.
    DateTime Date() const { return DateTime(m_Ticks - m_Ticks % TICKS_PER_DAY); }
    // True when this value falls on an earlier calendar day than `other`, whatever the times of day
    // (23:59 yesterday is earlier, 00:01 today against 23:59 today is not).
    bool IsOnEarlierDayThan(const DateTime& other) const { return Date() < other.Date(); }
    // The value with the fraction of a second dropped; what the text form keeps.
    DateTime TruncatedToSeconds() const { return DateTime(m_Ticks - m_Ticks % TICKS_PER_SECOND); }

    // Arithmetic saturates at MinValue() and MaxValue(), so a damaged stored date plus an offset is
    // still a valid value rather than an overflow.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddSeconds(int64_t seconds) const;

    // this - earlier; negative when `earlier` is in fact later.
    int64_t TicksSince(const DateTime& earlier) const { return m_Ticks - earlier.m_Ticks; }
    double SecondsSince(const DateTime& earlier) const {
        return static_cast<double>(TicksSince(earlier)) / static_cast<double>(TICKS_PER_SECOND);
    }

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;

    // The stored text form "MM/dd/yyyy HH:mm:ss" (24-hour clock, e.g. "12/23/2026 00:54:25"). It does
    // not depend on the device's language, so a save stays readable when the player changes it.
    // Whole seconds only: Parse(x.ToString()) == x.TruncatedToSeconds() for every value.
    std::string ToString() const;

    // Reads the form ToString writes, and also the US English form "M/d/yyyy h:mm:ss AM" / "PM"
    // (12-hour clock: 12 AM is 00h, 12 PM is 12h) that saves may also hold. Anything else, a part out
    // of range or text after the seconds (or the AM/PM mark) is an error.
    static Result<DateTime> Parse(std::string_view text);

private:
    constexpr explicit DateTime(int64_t ticks) : m_Ticks(ticks) {}

    struct CalendarDate {
        int year;
        int month;
        int day;
    };
    CalendarDate ToCalendarDate() const;

    int64_t m_Ticks = 0;
};

}  // namespace keldra::engine
