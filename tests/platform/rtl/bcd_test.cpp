/*
 * Tests decimal, BCD and timestamp conversions. Text parses into DecimalDigits, which converts to
 * a TBcd of a given precision and places and back again without change, and each conversion
 * refuses values that do not fit. Further tests cover TDateTime to TTimeStamp in both directions,
 * and DecimalDigits scaling and parsing at extreme scales and exponents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/rtl/bcd.h"
#include "platform/rtl/timestamp.h"

namespace {
TEST(Bcd, DecimalRoundTripIsExact) {
    const struct {
        const char* text;
        int precision, places;
    } cases[] = {{"1234567890123.4567", 18, 4},
                 {"-0.05", 32, 2},
                 {"0", 4, 0},
                 {"99999999999999999999999999999999.5", 64, 1}};
    // Each case is parsed, packed at its precision and places, read back, and compared by digits,
    // exponent and sign.
    for (const auto& c : cases) {
        DecimalDigits d, back;
        ASSERT_TRUE(TryParseDecimal(c.text, ".", d));
        TBcd bcd;
        ASSERT_TRUE(TryDecimalToBcd(d, c.precision, c.places, bcd)) << c.text;
        EXPECT_EQ(BcdPlaces(bcd), c.places);
        ASSERT_TRUE(TryBcdToDecimal(bcd, back));
        EXPECT_EQ(back.digits, d.digits) << c.text;
        EXPECT_EQ(back.exponent, d.exponent) << c.text;
        EXPECT_EQ(back.negative, d.negative) << c.text;
    }
}

TEST(Bcd, RejectsWhatDoesNotFitOrIsMalformed) {
    DecimalDigits d;
    ASSERT_TRUE(TryParseDecimal("12345", ".", d));
    TBcd bcd;
    EXPECT_FALSE(TryDecimalToBcd(d, 6, 2, bcd));  // five integer digits, room for four
    // Precision 7 with 2 places leaves 5 integer digits, enough for 12345.
    EXPECT_TRUE(TryDecimalToBcd(d, 7, 2, bcd));
    DecimalDigits half;
    ASSERT_TRUE(TryParseDecimal("0.5", ".", half));
    EXPECT_FALSE(TryDecimalToBcd(half, 64, 64, bcd));  // 64 places would read as the special-value bit
    EXPECT_TRUE(TryDecimalToBcd(half, 64, 63, bcd));
    // A digit above 9 is not decimal, so reading the value back must fail.
    SetBcdDigit(bcd, 0, 0xA);
    EXPECT_FALSE(TryBcdToDecimal(bcd, d));
    bcd = TBcd{};
    bcd.Precision = 2;
    bcd.SignSpecialPlaces = 3;  // more places than digits
    EXPECT_FALSE(TryBcdToDecimal(bcd, d));
}

TEST(TimeStamp, ConvertsBothWaysAndRejectsDateZero) {
    const TDateTime dt = EncodeDate(2005, 2, 1) + EncodeTime(10, 30, 15, 250);
    const TTimeStamp ts = DateTimeToTimeStamp(dt);
    // Time counts milliseconds since midnight: 10*60+30 = 630 minutes, times 60 is 37800, plus 15
    // is 37815 seconds, times 1000 plus 250 is 37815250.
    EXPECT_EQ(ts.Time, ((10 * 60 + 30) * 60 + 15) * 1000 + 250);
    EXPECT_DOUBLE_EQ(TimeStampToDateTime(ts), dt);
    // TDateTime zero maps to day DateDelta of the timestamp's count.
    EXPECT_EQ(DateTimeToTimeStamp(0).Date, DateDelta);
    // A timestamp whose Date is 0 has no TDateTime and throws EConvertError.
    EXPECT_THROW(TimeStampToDateTime(TTimeStamp{1000, 0}), EConvertError);
}

TEST(TimeStamp, RefusesDayNumbersItCannotHold) {
    // Values that are too large, that lie below the timestamp's day 0, NaN and infinity must all
    // throw rather than give some integer date.
    for (const TDateTime dt : {1e300, -1e300, static_cast<double>(-DateDelta) - 1.5, std::nan(""),
                               std::numeric_limits<double>::infinity()})
        EXPECT_THROW(DateTimeToTimeStamp(dt), EConvertError) << dt;
    // -DateDelta is accepted and maps to Date 0.
    EXPECT_EQ(DateTimeToTimeStamp(-DateDelta).Date, 0);
}
}  // namespace

namespace {
// Scales and places from callers at the ends of the int range neither overflow nor build huge texts.
TEST(DecimalDigitsExtremes, ScalesAtTheEndsOfTheIntRange) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    std::int64_t value = 1;
    DecimalDigits d = DecimalFromInt64(42, kMin);  // 42 * 10^huge: no 64-bit value holds it
    EXPECT_FALSE(DecimalToScaledInt64(d, 0, value));
    d = DecimalFromInt64(42, kMax);  // 42 / 10^huge rounds to nothing
    ASSERT_TRUE(DecimalToScaledInt64(d, 4, value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(TryParseDecimal("123.45", ".", d));
    EXPECT_FALSE(DecimalToScaledInt64(d, kMax, value));
    // Scaling by 10^kMax cannot fit, while kMin divides by a huge power and rounds to 0.
    ASSERT_TRUE(DecimalToScaledInt64(d, kMin, value));
    EXPECT_EQ(value, 0);
    // Rounding to more places than the number has leaves its digits as they were.
    d.RoundToPlaces(kMax);
    EXPECT_EQ(d.digits, "12345");
}

TEST(DecimalDigitsExtremes, HugeExponentsInTextsStayBounded) {
    DecimalDigits d;
    ASSERT_TRUE(TryParseDecimal("1e999999999999", ".", d));
    // However large the written exponent, the integer digits stay at no more than 100001, and the
    // value still cannot fit 64 bits.
    EXPECT_LE(d.IntegerDigits().size(), 100001u);
    std::int64_t value = 0;
    EXPECT_FALSE(DecimalToScaledInt64(d, 0, value));
}
}  // namespace
