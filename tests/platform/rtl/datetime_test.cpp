#include "platform/rtl/datetime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/os/clock.h"
#include "platform/rtl/datetime_parse.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/locale_scope.h"

namespace {

// Runs a test under an English time locale and a fixed zone, whatever the machine has.
class DateTimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("LC_ALL", "C", 1);
        ReloadFormatSettings();
    }
    void TearDown() override {
        unsetenv("LC_ALL");
        ReloadFormatSettings();
    }
};

TEST_F(DateTimeTest, EncodeAndDecodeRoundTrip) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 3, 1), 45352.0);
    EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    int y, m, d, h, n, s, ms;
    DecodeDate(EncodeDate(2000, 2, 29) + EncodeTime(23, 59, 59, 999), y, m, d);
    DecodeTime(EncodeDate(2000, 2, 29) + EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2000, 2, 29, 23, 59, 59, 999}));
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(DayOfWeek(0.0), 7);  // 1899-12-30 was a Saturday
    EXPECT_DOUBLE_EQ(IncDay(EncodeDate(2024, 3, 1), -3), EncodeDate(2024, 2, 27));
}

// The date and the time of one value, rounded to the millisecond once: a value a fraction of a
// millisecond before midnight is the next day's midnight in both.
TEST_F(DateTimeTest, DecodeDateTimeAgreesWithDecodeDateAndDecodeTime) {
    const TDateTime values[] = {
        EncodeDate(2024, 2, 29) + (MSecsPerDay - 0.4) / MSecsPerDay,
        EncodeDate(2000, 2, 29) + EncodeTime(23, 59, 59, 999),
        EncodeDate(1899, 12, 30) - 0.25,
        EncodeDate(9999, 12, 31) + EncodeTime(12, 0, 0, 1),
    };
    for (const TDateTime dt : values) {
        int y, m, d, h, n, s, ms;
        DecodeDateTime(dt, y, m, d, h, n, s, ms);
        int y2, m2, d2, h2, n2, s2, ms2;
        DecodeDate(dt, y2, m2, d2);
        DecodeTime(dt, h2, n2, s2, ms2);
        EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{y2, m2, d2, h2, n2, s2, ms2}))
            << dt;
    }
    int y, m, d, h, n, s, ms;
    DecodeDateTime(values[0], y, m, d, h, n, s, ms);
    EXPECT_EQ((std::vector<int>{y, m, d, h, n, s, ms}), (std::vector<int>{2024, 3, 1, 0, 0, 0, 0}));
}

// The time of day a database keeps: rounded to 1/10000 s, but never up into the next day.
TEST_F(DateTimeTest, TimeOfDayInTenThousandthsStaysInItsDay) {
    constexpr double kUnitsPerDay = TenThousandthsPerDay;
    const struct {
        TDateTime value;
        std::int32_t units;
    } cases[] = {
        {0.0, 0},
        {5 / kUnitsPerDay, 5},
        {EncodeDate(2024, 3, 1) + 360001234 / kUnitsPerDay, 360001234},
        {(kUnitsPerDay - 1) / kUnitsPerDay, TenThousandthsPerDay - 1},
        {(kUnitsPerDay - 0.4) / kUnitsPerDay, TenThousandthsPerDay - 1},
        {EncodeDate(2024, 3, 1) + (kUnitsPerDay - 0.4) / kUnitsPerDay, TenThousandthsPerDay - 1},
        {EncodeDate(1899, 12, 30) - 0.25, 216000000},  // before 1899 the time counts backwards
    };
    for (const auto& c : cases) EXPECT_EQ(TimeOfDayTenThousandths(c.value), c.units) << c.value;
}

struct FormatCase {
    const char* format;
    const char* expected;
};

TEST_F(DateTimeTest, FormatTokens) {
    const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 3, 45);  // a Tuesday
    const FormatCase cases[] = {
        {"yyyy-mm-dd", "2024-03-05"},
        {"yy/m/d", "24/3/5"},
        {"dd.mm.yyyy hh:nn:ss.zzz", "05.03.2024 09:07:03.045"},
        {"hh:mm", "09:07"},  // mm right after hh is minutes
        {"h:m:s", "9:7:3"},
        {"hh 'hours' mm", "09 hours 07"},
        {"ddd dddd", "Tue Tuesday"},
        {"mmm mmmm", "Mar March"},
        {"dddd dd.mm.yyyy", "Tuesday 05.03.2024"},
        {"\"yyyy\" yyyy", "yyyy 2024"},
        {"YYYY-MM-DD HH:NN", "2024-03-05 09:07"},
        {"h:nn am/pm", "9:07 am"},
        {"z", "45"},
        // A token takes its whole run of letters.
        {"hhh:nnn:sss", "09:07:03"},
        {"zz", "045"},
        {"zzzz", "0450"},  // four digits and more: the 1/10000 s a database keeps
        {"yyy", "2024"},
        {"ddddddd", "Tuesday, 5 March 2024"},
        // The locale's formats.
        {"c", "05/03/2024 09:07:03"},
        {"ddddd", "05/03/2024"},
        {"t|tt", "09:07|09:07:03"},
        {"h a/p", "9 a"},
        {"h ampm", "9 AM"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt), c.expected) << c.format;
    // A format showing 1/10000 s rounds the whole value to that unit: its seconds agree with it.
    constexpr double kUnitsPerDay = 86400.0 * 10000;
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzzz", (kUnitsPerDay - 1) / kUnitsPerDay), "23:59:59.9999");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzzz", EncodeDate(2026, 12, 12) + 360001234 / kUnitsPerDay),
              "2026-12-12 10:00:00.1234");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzzz",
                             EncodeDate(9999, 12, 31) + (kUnitsPerDay - 1) / kUnitsPerDay),
              "9999-12-31 23:59:59.9999");
    EXPECT_EQ(FormatDateTime("hh:nn AM/PM", EncodeTime(15, 30, 0, 0)), "03:30 PM");
    EXPECT_EQ(FormatDateTime("'am/pm' h", EncodeTime(15, 30, 0, 0)), "am/pm 15") << "quoted: a 24-hour clock";
    EXPECT_EQ(FormatDateTime("dddd dd.mm.yyyy", 0.0), "Saturday 30.12.1899");
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5)), "05/03/2024") << "no time at midnight";
    EXPECT_EQ(FormatDateTime("c'!'", EncodeDate(2024, 3, 5)), "05/03/2024!");
    EXPECT_EQ(FormatDateTime("c'!'", dt), "05/03/2024 09:07:03!");
    // Texts longer than the writer gathers before it hands them on.
    std::string many;
    std::string manyExpected;
    for (int i = 0; i < 30; ++i) {
        many += "yyyy-mm-dd ";
        manyExpected += "2024-03-05 ";
    }
    EXPECT_EQ(FormatDateTime(many, dt), manyExpected);
    const std::string longLiteral(100, 'x');
    EXPECT_EQ(FormatDateTime("d '" + longLiteral + "' yyyy", dt), "5 " + longLiteral + " 2024");
    std::string appended = "at ";
    AppendDateTimeToStr(appended, dt);
    EXPECT_EQ(appended, "at 05/03/2024 09:07:03");
}

TEST_F(DateTimeTest, NowFollowsThePlatformClock) {
    setenv("TZ", "UTC", 1);
    tzset();
    platform::ManualClock clock(DateTimeToUnixMillis(EncodeDate(2024, 3, 1) + EncodeTime(10, 0, 0, 0)));
    platform::ScopedClock scoped(clock);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()), "2024-03-01 10:00:00");
    clock.Advance(1500);
    EXPECT_EQ(FormatDateTime("hh:nn:ss.zzz", Now()), "10:00:01.500");
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 1));
    unsetenv("TZ");
    tzset();
}

TEST_F(DateTimeTest, LocalTimeUsesTheRulesOfTheInstant) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    // Winter: UTC+1; summer: UTC+2.
    EXPECT_EQ(FormatDateTime("hh:nn", UtcToLocal(EncodeDate(2024, 1, 15) + EncodeTime(12, 0, 0, 0))),
              "13:00");
    EXPECT_EQ(FormatDateTime("hh:nn", UtcToLocal(EncodeDate(2024, 7, 15) + EncodeTime(12, 0, 0, 0))),
              "14:00");
    EXPECT_EQ(FormatDateTime("hh:nn", LocalToUtc(EncodeDate(2024, 7, 15) + EncodeTime(14, 0, 0, 0))),
              "12:00");
    unsetenv("TZ");
    tzset();
}

// A format is read once and kept for the thread: more formats than are kept, each written again,
// and a locale changed in between, still write what they say.
TEST_F(DateTimeTest, FormatsWrittenAgainFollowTheirTextAndTheLocale) {
    const TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 3, 45);
    const FormatCase cases[] = {
        {"yyyy", "2024"}, {"mm", "03"}, {"dd", "05"},   {"hh", "09"},
        {"nn", "07"},     {"ss", "03"}, {"zzz", "045"},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, dt), c.expected) << c.format;
    EXPECT_EQ(FormatDateTime("c", dt), "05/03/2024 09:07:03");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    ReloadFormatSettings();
    if (FormatSettings().DateSeparator != '.')
        GTEST_SKIP() << "no German locale here";
    EXPECT_EQ(FormatDateTime("c", dt), "05.03.2024 09:07:03");
    EXPECT_EQ(FormatDateTime("mmmm", dt), FormatSettings().LongMonthNames[2]);
}

// "ampm" follows the locale's clock: its names on a 12-hour clock where it has them (C and en_US),
// and where it has none (ru_RU, de_DE) a 24-hour clock with nothing written for them and no blank
// left beside them. "am/pm" names its own texts and keeps the 12-hour clock anywhere. What is
// written reads back to the same time.
struct LocaleClockCase {
    const char* locale;
    const char* afternoon;  // "dd.mm.yyyy hh:mm AMPM" at 15:30
    const char* midnight;   // the same at 00:05
    const char* leading;    // "AMPM h:nn" at 15:30
};

class LocaleClockTest : public ::testing::TestWithParam<LocaleClockCase> {};

TEST_P(LocaleClockTest, AmPmFollowsTheLocaleClockAndReadsBack) {
    const LocaleClockCase& c = GetParam();
    if (!testsupport::LocaleInstalled(c.locale))
        GTEST_SKIP() << "no locale " << c.locale << " here";
    testsupport::LocaleScope scope(c.locale);
    const std::string format = "dd.mm.yyyy hh:mm AMPM";
    const TDateTime day = EncodeDate(2026, 2, 10);
    const struct {
        TDateTime value;
        const char* shown;
    } written[] = {{day + EncodeTime(15, 30, 0, 0), c.afternoon}, {day + EncodeTime(0, 5, 0, 0), c.midnight}};
    const TFormatSettings layout = FormatSettingsOfLayout(format, FormatSettings());
    for (const auto& w : written) {
        EXPECT_EQ(FormatDateTime(format, w.value), w.shown);
        TDateTime read = 0;
        EXPECT_TRUE(TryStrToDateTime(w.shown, read, layout)) << w.shown;
        EXPECT_EQ(FormatDateTime("c", read), FormatDateTime("c", w.value)) << w.shown;
    }
    EXPECT_EQ(FormatDateTime("AMPM h:nn", written[0].value), c.leading);
    EXPECT_EQ(FormatDateTime("h:nn am/pm", written[0].value), "3:30 pm");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleClockTest,
    ::testing::Values(LocaleClockCase{"C", "10.02.2026 03:30 PM", "10.02.2026 12:05 AM", "PM 3:30"},
                      LocaleClockCase{"en_US.UTF-8", "10.02.2026 03:30 PM", "10.02.2026 12:05 AM", "PM 3:30"},
                      LocaleClockCase{"ru_RU.UTF-8", "10.02.2026 15:30", "10.02.2026 00:05", "15:30"},
                      LocaleClockCase{"de_DE.UTF-8", "10.02.2026 15:30", "10.02.2026 00:05", "15:30"}),
    [](const auto& info) { return testsupport::LocaleTestName(info.param.locale); });

}  // namespace
