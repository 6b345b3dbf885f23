/*
 * Tests TryStrToDate, TryStrToTime and StrToDateTime under format settings whose date separator
 * and short date format set the order of day, month and year. A manual clock fixes the current
 * year that dates written without a year take. Failed parses return false, and StrToDateTime
 * throws EConvertError.
 */
#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "platform/rtl/datetime_parse.h"

namespace {
// Only the separator and short date format are set; the rest keep their defaults.
TFormatSettings Settings(char sep, const char* shortDate) {
    TFormatSettings fs;
    fs.DateSeparator = sep;
    fs.ShortDateFormat = shortDate;
    return fs;
}

TEST(StrToDate, FollowsTheOrderOfTheShortDateFormat) {
    platform::ManualClock clock(1700000000000);  // 2023-11-14
    // The fixed clock makes results that depend on the current year come out the same on every
    // run.
    platform::ScopedClock scoped(clock);
    const struct {
        char sep;
        const char* format;
        const char* text;
        int y, m, d;
    } cases[] = {
        {'.', "dd.mm.yyyy", "01.02.2005", 2005, 2, 1},     {'/', "mm/dd/yyyy", "02/01/2005", 2005, 2, 1},
        {'-', "yyyy-mm-dd", " 2005 - 2 - 1 ", 2005, 2, 1}, {'.', "dd.mm.yyyy", "5.6", 2023, 6, 5},
        {'.', "dd.mm.yyyy", "1.2.72", 2072, 2, 1},         {'.', "dd.mm.yyyy", "1.2.73", 1973, 2, 1},
        {'.', "dd.mm.yyyy", "1.2.0072", 72, 2, 1},
    };
    // "5.6" takes the current year, 2023. The two-digit year 72 becomes 2072 and 73 becomes 1973,
    // while "0072" stays year 72. Spaces around the parts are allowed.
    for (const auto& c : cases) {
        TDateTime dt = -1;
        ASSERT_TRUE(TryStrToDate(c.text, dt, Settings(c.sep, c.format))) << c.text;
        EXPECT_EQ(dt, EncodeDate(c.y, c.m, c.d)) << c.text;
    }
    TDateTime dt;
    // Rejected: a day the month lacks, trailing text, empty text, an empty part, and a time.
    for (const char* bad : {"31.02.2005", "1.2.2005x", "", "1..2", "12:30"})
        EXPECT_FALSE(TryStrToDate(bad, dt, Settings('.', "dd.mm.yyyy"))) << bad;
}

TEST(StrToTime, HoursMinutesSecondsAndAmPm) {
    const TFormatSettings fs = Settings('.', "dd.mm.yyyy");
    const struct {
        const char* text;
        int h, n, s, ms;
    } cases[] = {{"13:05", 13, 5, 0, 0},
                 {"1:2:3.4", 1, 2, 3, 4},
                 {"12:00 AM", 0, 0, 0, 0},
                 {"PM 1:15", 13, 15, 0, 0},
                 {"7", 7, 0, 0, 0}};
    // "12:00 AM" is midnight, AM or PM may come first, and a lone number counts as hours.
    for (const auto& c : cases) {
        TDateTime t = -1;
        ASSERT_TRUE(TryStrToTime(c.text, t, fs)) << c.text;
        EXPECT_DOUBLE_EQ(t, EncodeTime(c.h, c.n, c.s, c.ms)) << c.text;
    }
    TDateTime t;
    // Rejected: hour 24, PM with an hour past 12, minute 60, an empty seconds part, and more than
    // four places.
    for (const char* bad : {"24:00", "13:00 PM", "1:60", "1:2:", "1:2:3.12345"})
        EXPECT_FALSE(TryStrToTime(bad, t, fs)) << bad;
    // Four places count 1/10000 s, as FormatDateTime's "zzzz" writes them.
    const struct {
        const char* text;
        std::int32_t units;
    } fine[] = {{"23:59:59.9999", 863999999}, {"0:0:0.0005", 5}, {"10:00:00.1234", 360001234}};
    // The units are seconds since midnight times 10000 plus the fraction; for example,
    // 23:59:59.9999 gives 86399 * 10000 + 9999 = 863999999.
    for (const auto& c : fine) {
        ASSERT_TRUE(TryStrToTime(c.text, t, fs)) << c.text;
        EXPECT_EQ(TimeOfDayTenThousandths(t), c.units) << c.text;
        // "zzzz" writes four places back; only "0:0:0.0005" differs, because hours, minutes and
        // seconds come out padded to two digits.
        EXPECT_EQ(FormatDateTime("hh:nn:ss.zzzz", t), c.text[0] == '0' ? "00:00:00.0005" : c.text);
    }
}

TEST(StrToDateTime, DateWithOptionalTimeOrTimeAlone) {
    const TFormatSettings fs = Settings('.', "dd.mm.yyyy");
    EXPECT_DOUBLE_EQ(StrToDateTime("01.02.2005 10:30", fs),
                     EncodeDate(2005, 2, 1) + EncodeTime(10, 30, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("01.02.2005", fs), EncodeDate(2005, 2, 1));
    EXPECT_DOUBLE_EQ(StrToDateTime("10:30", fs), EncodeTime(10, 30, 0, 0));
    try {
        StrToDateTime("01.02.2005 x", fs);
        FAIL();
    } catch (const EConvertError& e) {
        // Trailing text after a valid date fails the whole parse, and the message quotes the full
        // input.
        EXPECT_STREQ(e.what(), "'01.02.2005 x' is not a valid date and time");
    }
}
}  // namespace
