/*
 * Checks a calendar time held as a count of 100-nanosecond ticks from the first day of year 1 to
 * the end of year 9999. The tests compare ticks with calendar parts, then cover arithmetic, day
 * comparison, and the written and parsed text forms. Invalid parts, ticks or text must give an
 * error, while arithmetic that runs past either end stops at the limit. The last test replaces the
 * process time zone for its duration, so it must not run beside other threads that use the
 * environment or local time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"
#include "engine/platform/Random.h"

namespace keldra::engine {
namespace {

// Builds expected values briefly. Invalid parts are reported as a test failure, and MinValue is
// returned so that the rest of the test can still run.
DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    auto value = DateTime::FromParts(year, month, day, hour, minute, second);
    EXPECT_TRUE(value) << value.ErrorMessage();
    return value.ValueOr(DateTime::MinValue());
}

// Walks every day of years 1..9999 with a plain day counter and checks that ticks and calendar parts
// agree both ways, so every leap rule and month length is exercised.
TEST(DateTimeTest, EveryDayOfTheCalendarConvertsBothWays) {
    constexpr int MONTH_LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 1;
    int month = 1;
    int day = 1;
    // Day 0 is the first of January of year 1, so multiplying by TICKS_PER_DAY gives that day's
    // midnight without using any calendar code.
    int64_t dayNumber = 0;
    for (; year <= 9999; ++dayNumber) {
        const auto fromTicks = DateTime::FromTicks(dayNumber * DateTime::TICKS_PER_DAY);
        ASSERT_TRUE(fromTicks);
        const auto fromParts = DateTime::FromParts(year, month, day);
        ASSERT_TRUE(fromParts) << year << "-" << month << "-" << day;
        ASSERT_EQ(fromParts->Ticks(), fromTicks->Ticks()) << year << "-" << month << "-" << day;
        ASSERT_EQ(fromTicks->Year(), year);
        ASSERT_EQ(fromTicks->Month(), month);
        ASSERT_EQ(fromTicks->Day(), day);

        // The rule is written out here so the test does not lean on the class it checks: 1900 is
        // not a leap year, while 2000 is.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int length = MONTH_LENGTHS[month - 1] + (month == 2 && leap ? 1 : 0);
        if (++day > length) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    // The loop ends on the first day of year 10000, after 3,652,059 days. That midnight must be
    // exactly one tick past the largest allowed value.
    EXPECT_EQ(dayNumber * DateTime::TICKS_PER_DAY, DateTime::MAX_TICKS + 1);
}

TEST(DateTimeTest, KnownInstantsHaveKnownTicks) {
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(At(2026, 12, 23, 0, 54, 25).Ticks(), 639'335'840'650'000'000);
    const DateTime last = DateTime::MaxValue();
    EXPECT_EQ(last.Year(), 9999);
    EXPECT_EQ(last.Month(), 12);
    EXPECT_EQ(last.Day(), 31);
    EXPECT_EQ(last.Hour(), 23);
    EXPECT_EQ(last.Minute(), 59);
    EXPECT_EQ(last.Second(), 59);
    EXPECT_EQ(last.Millisecond(), 999);

    // With 10,000,000 ticks to the second, 1,234,567 ticks are 123.4567 milliseconds, and the
    // millisecond part drops the remainder.
    const DateTime withFraction = At(2026, 7, 4, 13, 5, 9).AddTicks(1'234'567);
    EXPECT_EQ(withFraction.Hour(), 13);
    EXPECT_EQ(withFraction.Minute(), 5);
    EXPECT_EQ(withFraction.Second(), 9);
    EXPECT_EQ(withFraction.Millisecond(), 123);
}

TEST(DateTimeTest, RejectsInvalidParts) {
    struct Parts {
        int year, month, day, hour, minute, second;
    };
    const Parts invalid[] = {
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 13, 1, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0},  {2026, 1, 32, 0, 0, 0}, {2026, 4, 31, 0, 0, 0}, {2026, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0}, {2026, 2, 30, 0, 0, 0}, {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, -1, 0, 0},
        {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, 0, 0, -1},
    };
    for (const auto& parts : invalid) {
        EXPECT_FALSE(
            DateTime::FromParts(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second))
            << parts.year << "-" << parts.month << "-" << parts.day << " " << parts.hour << ":"
            << parts.minute << ":" << parts.second;
    }
    // The leap days 2000 and 2024 sit next to the rejected 1900 and 2026, so a check that refused
    // every 29 February would fail here.
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29));
    EXPECT_TRUE(DateTime::FromParts(2024, 2, 29, 23, 59, 59));
    EXPECT_FALSE(DateTime::FromTicks(-1));
    EXPECT_FALSE(DateTime::FromTicks(DateTime::MAX_TICKS + 1));
}

TEST(DateTimeTest, CalendarDayComparisonIgnoresTimeOfDay) {
    struct Row {
        DateTime first;
        DateTime second;
        bool firstOnEarlierDay;
    };
    // The third row has the later time first on one day, and the fourth has midday before the next
    // day's midnight. Comparing times of day, or whole elapsed days, would get one of them wrong.
    const Row rows[] = {
        {At(2026, 3, 1, 23, 59, 59), At(2026, 3, 2, 0, 0, 0), true},
        {At(2026, 3, 2, 0, 0, 1), At(2026, 3, 2, 23, 59, 59), false},
        {At(2026, 3, 2, 23, 0, 0), At(2026, 3, 2, 1, 0, 0), false},
        {At(2025, 12, 31, 12), At(2026, 1, 1, 0), true},
        {At(2026, 1, 1, 0), At(2025, 12, 31, 12), false},
        {DateTime::MinValue(), At(1, 1, 2), true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.first.IsOnEarlierDayThan(row.second), row.firstOnEarlierDay)
            << row.first.ToString() << " vs " << row.second.ToString();
    }
    EXPECT_EQ(At(2026, 3, 2, 17, 45, 3).AddTicks(99).Date(), At(2026, 3, 2));
}

TEST(DateTimeTest, ArithmeticCrossesBoundariesAndSaturatesAtTheEnds) {
    EXPECT_EQ(At(2024, 2, 28, 23, 0, 0).AddSeconds(3600), At(2024, 2, 29));
    EXPECT_EQ(At(2023, 2, 28, 23, 0, 0).AddSeconds(3600), At(2023, 3, 1));
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59).AddTicks(DateTime::TICKS_PER_SECOND), At(2027, 1, 1));
    EXPECT_EQ(At(2027, 1, 1).AddSeconds(-1), At(2026, 12, 31, 23, 59, 59));

    EXPECT_EQ(DateTime::MaxValue().AddTicks(1), DateTime::MaxValue());
    // Turning this many seconds into ticks multiplies by 10,000,000, which does not fit in 64
    // bits. The result must be the upper limit, not a wrapped value.
    EXPECT_EQ(At(2026, 1, 1).AddSeconds(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(At(2026, 1, 1).AddTicks(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(At(2026, 1, 1).AddSeconds(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue().AddTicks(-1), DateTime::MinValue());

    // A four-hour garden clock: planted at 22:30, ready at 02:30 the next day.
    const DateTime planted = At(2026, 5, 31, 22, 30, 0);
    const DateTime ready = planted.AddSeconds(4 * 3600);
    EXPECT_EQ(ready, At(2026, 6, 1, 2, 30, 0));
    EXPECT_EQ(ready.TicksSince(planted), 4 * DateTime::TICKS_PER_HOUR);
    EXPECT_DOUBLE_EQ(ready.SecondsSince(planted), 14400.0);
    // The ready time is pushed back by half a second, so the difference checks both a negative
    // sign and a fraction: -(14400 + 0.5).
    EXPECT_DOUBLE_EQ(planted.SecondsSince(ready.AddTicks(5'000'000)), -14400.5);
    EXPECT_EQ(DateTime::MaxValue().TicksSince(DateTime::MinValue()), DateTime::MAX_TICKS);
    EXPECT_LT(planted, ready);
}

TEST(DateTimeTest, TextFormIsTwoDigitMonthDayAnd24HourClock) {
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    EXPECT_EQ(At(2026, 12, 23, 0, 54, 25).ToString(), "12/23/2026 00:54:25");
    // The year is padded to four digits, and a fraction one tick short of a full second is
    // dropped, so the text shows 09 and not 10.
    EXPECT_EQ(At(987, 7, 4, 13, 5, 9).AddTicks(9'999'999).ToString(), "07/04/0987 13:05:09");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
}

TEST(DateTimeTest, ParsesTheWrittenFormAndTheUsTwelveHourForm) {
    struct Row {
        std::string_view text;
        DateTime expected;
    };
    // In the twelve-hour form 12 AM is hour 0 and 12 PM stays hour 12, while 1 PM becomes 13. The
    // marker may be in lower case. MaxValue is cut to whole seconds because the text has no room
    // for its fraction.
    const Row rows[] = {
        {"12/23/2026 00:54:25", At(2026, 12, 23, 0, 54, 25)},
        {"01/01/0001 00:00:00", DateTime::MinValue()},
        {"12/31/9999 23:59:59", DateTime::MaxValue().TruncatedToSeconds()},
        {"02/29/2000 12:00:00", At(2000, 2, 29, 12)},
        {"12/23/2026 12:54:25 AM", At(2026, 12, 23, 0, 54, 25)},
        {"1/1/0001 12:00:00 AM", DateTime::MinValue()},
        {"7/4/2026 12:00:00 PM", At(2026, 7, 4, 12)},
        {"7/4/2026 1:05:09 AM", At(2026, 7, 4, 1, 5, 9)},
        {"7/4/2026 1:05:09 PM", At(2026, 7, 4, 13, 5, 9)},
        {"12/31/2026 11:59:59 PM", At(2026, 12, 31, 23, 59, 59)},
        {"3/9/2026 7:00:00 pm", At(2026, 3, 9, 19)},
    };
    for (const auto& row : rows) {
        const auto parsed = DateTime::Parse(row.text);
        ASSERT_TRUE(parsed) << row.text << ": " << parsed.ErrorMessage();
        EXPECT_EQ(*parsed, row.expected) << row.text;
    }
}

TEST(DateTimeTest, ParseReadsBackWhatToStringWroteToTheSecond) {
    Random random(2026);
    std::vector<DateTime> values = {DateTime::MinValue(), DateTime::MaxValue(), At(2024, 2, 29, 23, 59, 59)};
    for (int index = 0; index < 2000; ++index) {
        // Two 31-bit numbers join into a non-negative 62-bit one, which is larger than the whole
        // tick range, so the remainder can land anywhere from 0 to MAX_TICKS. FromTicks therefore
        // cannot fail below, and its result is used unchecked.
        const int64_t ticks = (int64_t{random.NextNonNegativeInt32()} << 31 | random.NextNonNegativeInt32()) %
                              (DateTime::MAX_TICKS + 1);
        values.push_back(*DateTime::FromTicks(ticks));
    }
    for (const DateTime value : values) {
        const std::string text = value.ToString();
        const auto parsed = DateTime::Parse(text);
        ASSERT_TRUE(parsed) << text << ": " << parsed.ErrorMessage();
        EXPECT_EQ(*parsed, value.TruncatedToSeconds()) << text;
    }
}

TEST(DateTimeTest, ParseRejectsMalformedAndOutOfRangeText) {
    // A month of 400 digits overflows every integer type, so the parser must refuse it without
    // relying on a wrapped number.
    const std::string hugeNumber = std::string(400, '9') + "/01/2026 00:00:00";
    const std::string_view bad[] = {
        "",
        "13/01/2026 00:00:00",
        "00/10/2026 00:00:00",
        "02/30/2026 00:00:00",
        "02/29/2025 00:00:00",
        "02/29/1900 00:00:00",
        "04/31/2026 00:00:00",
        "01/00/2026 00:00:00",
        "01/01/0000 00:00:00",
        "01/01/10000 00:00:00",
        "01/01/2026 24:00:00",
        "01/01/2026 00:60:00",
        "01/01/2026 00:00:60",
        "01/01/2026 00:00:00x",
        "01/01/2026 00:00:00 ",
        "01/01/2026 00:00:00.5",
        " 01/01/2026 00:00:00",
        "01/01/2026  00:00:00",
        "01/01/2026 00:0:00",
        "001/01/2026 00:00:00",
        "-1/01/2026 00:00:00",
        "1/1/26 00:00:00",
        "2026-01-01 00:00:00",
        "01/01/2026",
        "01/01/2026 00:00",
        "01/01/2026 13:00:00 PM",
        "01/01/2026 0:00:00 AM",
        "01/01/2026 12:00:00 XM",
        "01/01/2026 12:00:00 A",
        "01/01/2026 12:00:00 AMX",
        "01/01/2026 12:00:00 AM ",
        std::string_view("01/01/2026 00:00:00\0", 20),
        hugeNumber,
    };
    for (const auto text : bad) {
        const auto parsed = DateTime::Parse(text);
        // The streamed text is evaluated only when the expectation fails, which means a value
        // exists and can be printed.
        EXPECT_FALSE(parsed) << "accepted '" << text << "' as " << parsed->ToString();
        if (!parsed) {
            // Keeps messages bounded: repeating the 400-digit input in full would break this
            // limit.
            EXPECT_LT(parsed.ErrorMessage().size(), 200u);
        }
    }
}

// Sets the process time zone while the object lives and puts back the earlier state when it ends.
// The environment belongs to the whole process, so nested objects must end in reverse order.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable. An empty optional records that the variable was
        // not set, which differs from being set to an empty text.
        if (const char* previous = std::getenv("TZ")) m_Previous = previous;
        setenv("TZ", zone, 1);
        // The C library may keep using the zone it read before, so it is told to read the variable
        // again, both here and after restoring.
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_Previous) {
            setenv("TZ", m_Previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_Previous;
};

TEST(DateTimeTest, NowIsLocalWallClockTimeWithSubSecondTicks) {
    // POSIX zone strings count west as positive: "KLD-05:30" is five and a half hours ahead of UTC.
    const ScopedTimeZone zone("KLD-05:30");
    using namespace std::chrono;
    const int64_t unixEpochTicks = At(1970, 1, 1).Ticks();
    bool sawFraction = false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const DateTime local = DateTime::Now();
        // Builds the current UTC time independently: nanoseconds since 1970 divided by 100 are
        // ticks, added to the ticks of 1970 itself.
        const int64_t utcTicks =
            unixEpochTicks + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
        const int64_t offset = local.Ticks() - utcTicks;
        // Five and a half hours are 330 minutes. The tolerance of one second allows for the time
        // that passes between the two clock readings.
        EXPECT_NEAR(static_cast<double>(offset), 330.0 * DateTime::TICKS_PER_MINUTE,
                    static_cast<double>(DateTime::TICKS_PER_SECOND));
        // A single reading could fall exactly on a whole second, so one fraction among the five
        // attempts is enough to show that the clock is not cut to seconds.
        sawFraction |= local.Ticks() % DateTime::TICKS_PER_SECOND != 0;
    }
    EXPECT_TRUE(sawFraction);
}

}  // namespace
}  // namespace keldra::engine
