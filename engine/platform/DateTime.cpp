/*
 * Converts between calendar fields, text and a single count of 100-nanosecond ticks that starts at
 * 0001-01-01. FromParts and ToCalendarDate are the two directions and share the tables of days
 * before each month. Parse and the local-time path of Now build their values through FromParts, so
 * the range checks for the fields live there. Sums go through AddTicks, which stops at the ends of
 * the range instead of leaving it.
 */
#include "engine/platform/DateTime.h"

#include <array>
#include <chrono>
#include <ctime>
#include <optional>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

constexpr int64_t DAYS_PER_YEAR = 365;
// The leap rule in days: 1461 for 4 years, 36524 for 100 (one leap day dropped) and 146097 for 400
// (one put back).
constexpr int64_t DAYS_PER_4_YEARS = DAYS_PER_YEAR * 4 + 1;
constexpr int64_t DAYS_PER_100_YEARS = DAYS_PER_4_YEARS * 25 - 1;
constexpr int64_t DAYS_PER_400_YEARS = DAYS_PER_100_YEARS * 4 + 1;
// Days from 0001-01-01 to 1970-01-01, where the system clock counts from.
constexpr int64_t DAYS_TO_UNIX_EPOCH = 719'162;

// Entry m holds the days before month m + 1. The thirteenth entry is the length of the year; it
// gives December its length and ends the month search in ToCalendarDate.
constexpr std::array<int, 13> DAYS_BEFORE_MONTH = {0,   31,  59,  90,  120, 151, 181,
                                                   212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> DAYS_BEFORE_MONTH_LEAP = {0,   31,  60,  91,  121, 152, 182,
                                                        213, 244, 274, 305, 335, 366};

const std::array<int, 13>& DaysBeforeMonth(bool leap) {
    return leap ? DAYS_BEFORE_MONTH_LEAP : DAYS_BEFORE_MONTH;
}

int64_t DaysBeforeYear(int year) {
    const int64_t previous = year - 1;
    // Counts the leap days of all earlier years. For 1970 that is 1969 * 365 + 492 - 19 + 4 =
    // 719162, the value of DAYS_TO_UNIX_EPOCH.
    return previous * DAYS_PER_YEAR + previous / 4 - previous / 100 + previous / 400;
}

int64_t TimeTicks(int hour, int minute, int second) {
    return hour * DateTime::TICKS_PER_HOUR + minute * DateTime::TICKS_PER_MINUTE +
           second * DateTime::TICKS_PER_SECOND;
}

// Error messages quote the text, but never more than a line of it.
std::string Quoted(std::string_view text) {
    constexpr size_t LIMIT = 40;
    std::string quoted = "'";
    quoted.append(text.substr(0, LIMIT));
    quoted.append(text.size() > LIMIT ? "...'" : "'");
    return quoted;
}

// Walks a text left to right; every read either consumes what it asked for or reports failure.
class TextCursor {
public:
    explicit TextCursor(std::string_view text) : m_Text(text) {}

    bool AtEnd() const { return m_Position == m_Text.size(); }

    bool Skip(char expected) {
        if (AtEnd() || m_Text[m_Position] != expected) return false;
        ++m_Position;
        return true;
    }

    // Between minDigits and maxDigits decimal digits; at most four, so the value cannot overflow.
    std::optional<int> Number(size_t minDigits, size_t maxDigits) {
        int value = 0;
        size_t count = 0;
        // Stops at maxDigits and leaves further digits unread, so a month of "123" reads as 12 and
        // the following Skip('/') fails on the 3.
        while (count < maxDigits && !AtEnd() && m_Text[m_Position] >= '0' && m_Text[m_Position] <= '9') {
            value = value * 10 + (m_Text[m_Position] - '0');
            ++m_Position;
            ++count;
        }
        if (count < minDigits) return std::nullopt;
        return value;
    }

    // "AM" or "PM" in either case.
    std::optional<bool> Meridiem() {
        if (m_Text.size() - m_Position < 2) return std::nullopt;
        const char first = m_Text[m_Position];
        const char second = m_Text[m_Position + 1];
        if (second != 'M' && second != 'm') return std::nullopt;
        // Both letters are consumed even when the first one turns out wrong; Parse gives up in
        // that case, so the position no longer matters.
        m_Position += 2;
        if (first == 'A' || first == 'a') return false;
        if (first == 'P' || first == 'p') return true;
        return std::nullopt;
    }

private:
    std::string_view m_Text;
    size_t m_Position = 0;
};

void AppendPadded(std::string& out, int value, int width) {
    std::array<char, 4> digits{};
    // Fills from the right, so 7 with width 2 gives "07". The width may be at most 4, the size of
    // the array, and a value with more digits than that loses its leading ones.
    for (int index = width - 1; index >= 0; --index) {
        digits[static_cast<size_t>(index)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits.data(), static_cast<size_t>(width));
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    // Zero for a bad year or month means no day can be valid, and it keeps the table index in
    // range.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const auto& before = DaysBeforeMonth(IsLeapYear(year));
    return before[static_cast<size_t>(month)] - before[static_cast<size_t>(month - 1)];
}

Result<DateTime> DateTime::FromTicks(int64_t ticks) {
    if (ticks < 0 || ticks > MAX_TICKS)
        return Error{"date-time ticks out of range: " + std::to_string(ticks)};
    return DateTime(ticks);
}

Result<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999) return Error{"year out of range: " + std::to_string(year)};
    if (month < 1 || month > 12) return Error{"month out of range: " + std::to_string(month)};
    // Needs the year and month checks above it, which also keep the table index below within
    // bounds.
    if (day < 1 || day > DaysInMonth(year, month)) {
        return Error{"day out of range: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                     std::to_string(day)};
    }
    if (hour < 0 || hour > 23) return Error{"hour out of range: " + std::to_string(hour)};
    if (minute < 0 || minute > 59) return Error{"minute out of range: " + std::to_string(minute)};
    if (second < 0 || second > 59) return Error{"second out of range: " + std::to_string(second)};
    const int64_t days =
        DaysBeforeYear(year) + DaysBeforeMonth(IsLeapYear(year))[static_cast<size_t>(month - 1)] + (day - 1);
    return DateTime(days * TICKS_PER_DAY + TimeTicks(hour, minute, second));
}

DateTime DateTime::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // floor rounds down for times before 1970 too, so the fraction below is never negative: half a
    // second before the epoch becomes second -1 plus half a second.
    const auto wholeSeconds = floor<seconds>(now);
    const int64_t fractionTicks = duration_cast<nanoseconds>(now - wholeSeconds).count() / 100;
    const std::time_t unixSeconds = system_clock::to_time_t(wholeSeconds);

    std::tm local{};
    if (localtime_r(&unixSeconds, &local) != nullptr) {
        // A leap second (tm_sec 60) is folded into the last ordinary second of its minute.
        const auto value = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
        // FromParts takes whole seconds, so the fraction is added back afterwards.
        if (value) return value->AddTicks(fractionTicks);
    }
    LogWarning("DateTime::Now: no local time for the system clock; using UTC");
    const int64_t utcTicks = (DAYS_TO_UNIX_EPOCH * TICKS_PER_DAY) +
                             duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
    return MinValue().AddTicks(utcTicks);
}

DateTime::CalendarDate DateTime::ToCalendarDate() const {
    // Split the day count into whole 400-, 100-, 4- and 1-year periods. The last 100-year period of a
    // 400 and the last year of a 4 are one day longer, which is what the clamps to 3 account for.
    int64_t days = m_Ticks / TICKS_PER_DAY;
    const int64_t periods400 = days / DAYS_PER_400_YEARS;
    days -= periods400 * DAYS_PER_400_YEARS;
    int64_t periods100 = days / DAYS_PER_100_YEARS;
    // On 2000-12-31 the remainder is 146096 days, which divides into 4 periods of 36524. Without
    // the clamp the date would come out as a day in 2001; with it, the year clamp below applies as
    // well and the result is day 366 of 2000.
    if (periods100 == 4) periods100 = 3;
    days -= periods100 * DAYS_PER_100_YEARS;
    const int64_t periods4 = days / DAYS_PER_4_YEARS;
    days -= periods4 * DAYS_PER_4_YEARS;
    int64_t years = days / DAYS_PER_YEAR;
    if (years == 4) years = 3;
    days -= years * DAYS_PER_YEAR;

    // The periods count completed years and the calendar starts at year 1, hence the + 1.
    const int year = static_cast<int>(periods400 * 400 + periods100 * 100 + periods4 * 4 + years + 1);
    const auto& before = DaysBeforeMonth(IsLeapYear(year));
    int month = 1;
    while (days >= before[static_cast<size_t>(month)]) ++month;
    return {year, month, static_cast<int>(days - before[static_cast<size_t>(month - 1)] + 1)};
}

// Year, Month and Day each repeat the whole split, so code that needs more than one of them does
// better with a single ToCalendarDate, as ToString does.
int DateTime::Year() const {
    return ToCalendarDate().year;
}
int DateTime::Month() const {
    return ToCalendarDate().month;
}
int DateTime::Day() const {
    return ToCalendarDate().day;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // m_Ticks is within [0, MAX_TICKS], so comparing against the distance to either end cannot overflow.
    if (ticks > MAX_TICKS - m_Ticks) return MaxValue();
    if (ticks < -m_Ticks) return MinValue();
    return DateTime(m_Ticks + ticks);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
    // One second more than the full range holds. Anything beyond it must end at a limit, so it is
    // answered before the multiplication, whose product then stays within a second or so of
    // MAX_TICKS.
    constexpr int64_t SECONDS_SPANNING_EVERYTHING = MAX_TICKS / TICKS_PER_SECOND + 1;
    if (seconds > SECONDS_SPANNING_EVERYTHING) return MaxValue();
    if (seconds < -SECONDS_SPANNING_EVERYTHING) return MinValue();
    return AddTicks(seconds * TICKS_PER_SECOND);
}

// The fraction of a second is not written, so parsing the text again gives the time cut to the
// whole second.
std::string DateTime::ToString() const {
    const CalendarDate date = ToCalendarDate();
    std::string text;
    text.reserve(19);
    AppendPadded(text, date.month, 2);
    text.push_back('/');
    AppendPadded(text, date.day, 2);
    text.push_back('/');
    AppendPadded(text, date.year, 4);
    text.push_back(' ');
    AppendPadded(text, Hour(), 2);
    text.push_back(':');
    AppendPadded(text, Minute(), 2);
    text.push_back(':');
    AppendPadded(text, Second(), 2);
    return text;
}

Result<DateTime> DateTime::Parse(std::string_view text) {
    TextCursor cursor(text);
    // The reads run on after a failure, each leaving its outcome in an optional or a flag, and one
    // test below judges them all. They must stay in text order because they share the cursor.
    const auto month = cursor.Number(1, 2);
    const bool dateSlash1 = cursor.Skip('/');
    const auto day = cursor.Number(1, 2);
    const bool dateSlash2 = cursor.Skip('/');
    const auto year = cursor.Number(4, 4);
    const bool space = cursor.Skip(' ');
    auto hour = cursor.Number(1, 2);
    const bool timeColon1 = cursor.Skip(':');
    const auto minute = cursor.Number(2, 2);
    const bool timeColon2 = cursor.Skip(':');
    const auto second = cursor.Number(2, 2);
    if (!month || !dateSlash1 || !day || !dateSlash2 || !year || !space || !hour || !timeColon1 || !minute ||
        !timeColon2 || !second) {
        return Error{"date-time " + Quoted(text) + " is not of the form MM/dd/yyyy HH:mm:ss"};
    }
    // The suffix is optional, but a space after the seconds commits to it: a trailing space alone
    // is an error.
    if (cursor.Skip(' ')) {
        const auto afternoon = cursor.Meridiem();
        if (!afternoon) return Error{"date-time " + Quoted(text) + ": expected AM or PM after the time"};
        if (*hour < 1 || *hour > 12)
            return Error{"date-time " + Quoted(text) + ": hour out of range for AM/PM"};
        // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
        hour = *hour % 12 + (*afternoon ? 12 : 0);
    }
    if (!cursor.AtEnd()) return Error{"date-time " + Quoted(text) + ": unexpected text after the time"};

    // So far only the shape was checked; a text such as 02/30/2024 gets this far and is refused
    // here, with the reason added to the quoted text.
    auto value = FromParts(*year, *month, *day, *hour, *minute, *second);
    if (!value) return Error{"date-time " + Quoted(text) + ": " + value.ErrorMessage()};
    return value;
}

}  // namespace keldra::engine
