/*
 * Tests number formatting and parsing: FormatFloat's placeholder, section and literal rules,
 * FormatScaled on integers with a fixed number of decimals, FloatToStr's short text, TryStrToFloat
 * and StrToFloat, and currency kept as a 64-bit count of ten-thousandths. Most tests pass a
 * TNumberFormat of their own. Calls without one use the shared NumberFormat(), which
 * SetNumberFormat, ReloadNumberFormat and LocaleScope change in place. The locale test formats
 * each value, rewrites its group separators the ways a user might type them, and checks that every
 * text reads back to the same double and currency.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/rtl/float_format.h"
#include "platform/rtl/format.h"
#include "tests/support/locale_scope.h"

namespace {
// The decimal separator comes first, then the group separator: kComma writes 1234567.5 as "1 234
// 567,50".
const TNumberFormat kDot{".", ","};
const TNumberFormat kComma{",", " "};

// One row of a table test: a format text, the value formatted with it and the text expected.
struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(FormatFloat, PlaceholdersSectionsAndLiterals) {
    // Sections split by ';' are positive, negative and zero. Under "0.0;(0.0)", -3.25 takes the
    // second section, which supplies the brackets, so no minus is written; 3.25 rounds half away
    // from zero to 3.3. Both 0.04 and -0.04 are expected to take the zero section.
    const FormatCase cases[] = {
        {"0.00", 1234.5, "1234.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", -1234567, "-1,234,567"},
        {"0.##", 1.5, "1.5"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
        {"#", 0, ""},
        {"0", 2.5, "3"},  // half away from zero
        {"0", -2.5, "-3"},
        {"0.00", 2.675, "2.68"},
        {"0.0;(0.0)", -3.25, "(3.3)"},
        {"0.0;;zero", 0.04, "zero"},
        {"0.0;;zero", -0.04, "zero"},
        {"0;;", -5, "-5"},  // empty negative section falls back to the first
        {"\"Sum: \"0.00' rub'", 12, "Sum: 12.00 rub"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.0E-0", 0.000125, "1.3E-4"},
        {"0.0E-0", 125000, "1.3E5"},
        {"#-##", 1234, "12-34"},
        {"", 0.1, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value, kDot), c.expected) << c.format << " " << c.value;
}

TEST(FormatFloat, UsesTheGivenSeparators) {
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.5, kComma), "1 234 567,50");
    // The integer counts units of 10^-scale, so 12345678901234567 at scale 4 keeps all 17 digits,
    // more than a double holds exactly. INT64_MIN is written as -9223372036854775807LL - 1 because
    // 9223372036854775808 does not fit a signed 64-bit literal.
    EXPECT_EQ(FormatScaled("0.0000", 12345678901234567, 4, kDot), "1234567890123.4567");
    EXPECT_EQ(FormatScaled("#,##0.00", -9223372036854775807LL - 1, 2, kDot), "-92,233,720,368,547,758.08");
}

// NumberFormat() returns one shared object that SetNumberFormat and ReloadNumberFormat update in
// place, so a reference taken earlier sees every change and stays the same address.
TEST(NumberFormat, ChangesReachTheReferenceHeldByACaller) {
    const TNumberFormat& held = NumberFormat();
    SetNumberFormat(kComma);
    EXPECT_EQ(held.DecimalSeparator, ",");
    SetNumberFormat(kDot);
    EXPECT_EQ(held.DecimalSeparator, ".");
    ReloadNumberFormat();
    EXPECT_EQ(&NumberFormat(), &held);
}

// Plain notation runs from 0.0001 up to 1e14; 0.00001 and 1e15 switch to an exponent. 0.1 + 0.2 is
// shown as "0.3", not its full binary value.
TEST(FloatToStr, FifteenDigitsAndScientificBounds) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {{0, "0"},
                 {1.5, "1.5"},
                 {-2, "-2"},
                 {0.1 + 0.2, "0.3"},
                 {0.0001, "0.0001"},
                 {0.00001, "1E-5"},
                 {1e14, "100000000000000"},
                 {1e15, "1E15"},
                 {1.25e20, "1.25E20"},
                 {123456.789, "123456.789"}};
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value, kDot), c.expected) << c.value;
    EXPECT_EQ(FloatToStr(1.5, kComma), "1,5");
}

TEST(StrToFloat, AcceptsTheDecimalRuleOnly) {
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("  -12.5e2 ", v, kDot));
    EXPECT_DOUBLE_EQ(v, -1250);
    EXPECT_TRUE(TryStrToFloat(".5", v, kDot));
    EXPECT_DOUBLE_EQ(v, 0.5);
    EXPECT_TRUE(TryStrToFloat("3,25", v, kComma));
    EXPECT_DOUBLE_EQ(v, 3.25);
    // Rejected texts include "1,5" under kDot, because the comma is not its decimal separator.
    // "1e999" overflows a double, and hex "0x10" is not read.
    for (const char* bad : {"", "abc", "1.2.3", "1e", "1,5", "--1", "1e999", "0x10"})
        EXPECT_FALSE(TryStrToFloat(bad, v, kDot)) << bad;
    // StrToFloat takes no format, so the shared one is set first to fix which separators "x1" is
    // read with.
    SetNumberFormat(kDot);
    try {
        StrToFloat("x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x1' is not a valid floating point value");
    }
}

// INT64_MAX ten-thousandths is 922337203685477.5807, so one unit more does not fit. Half a unit,
// -0.00005, rounds away from zero to -1. CurrToStr drops trailing zeros: 70000 is "7" and 125000
// is "12,5".
TEST(Currency, TextRoundTripsExactly) {
    std::int64_t c = 0;
    ASSERT_TRUE(TryStrToCurr("922337203685477.5807", c, kDot));
    EXPECT_EQ(c, INT64_MAX);
    EXPECT_EQ(CurrToStr(c, kDot), "922337203685477.5807");
    EXPECT_FALSE(TryStrToCurr("922337203685477.5808", c, kDot));
    ASSERT_TRUE(TryStrToCurr("-0.00005", c, kDot));
    EXPECT_EQ(c, -1);  // half away from zero
    EXPECT_EQ(CurrToStr(125000, kComma), "12,5");
    EXPECT_EQ(CurrToStr(-1, kDot), "-0.0001");
    EXPECT_EQ(CurrToStr(70000, kDot), "7");
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Each locale's numbers as its users see them: formatted, read back to the same value, also with
// the group separator left out or typed as a plain or no-break space where the locale's is a space.
TEST(NumberFormat, EachLocaleReadsBackTheNumbersItShows) {
    // U+202F, the narrow no-break space, as UTF-8: the group separator expected for ru_RU and
    // fr_FR.
    const std::string narrow = "\u202F";
    const struct {
        const char* locale;
        std::string decimal, group, shown;  // shown: 1234567.125 under "#,##0.0000"
    } locales[] = {
        {"C", ".", ",", "1,234,567.1250"},
        {"en_US.UTF-8", ".", ",", "1,234,567.1250"},
        {"ru_RU.UTF-8", ",", narrow, "1" + narrow + "234" + narrow + "567,1250"},
        {"de_DE.UTF-8", ",", ".", "1.234.567,1250"},
        {"fr_FR.UTF-8", ",", narrow, "1" + narrow + "234" + narrow + "567,1250"},
    };
    // Exact equality is expected on read-back even for values such as 7390.74 that binary cannot
    // hold exactly.
    const double values[] = {1234567.125, -1500.5, 7390.74, 99.99, 0.0001, 0, 123456789012.5, -2050.5};
    for (const auto& l : locales) {
        testsupport::LocaleScope scope(l.locale);
        const TNumberFormat& fs = NumberFormat();
        ASSERT_EQ(fs.DecimalSeparator, l.decimal) << l.locale;
        ASSERT_EQ(fs.ThousandSeparator, l.group) << l.locale;
        EXPECT_EQ(FormatFloat("#,##0.0000", 1234567.125), l.shown) << l.locale;
        for (double v : values) {
            const std::string grouped = FormatFloat("#,##0.0000", v);
            // The texts a user may type: grouped, with groups removed, FloatToStr's text, and the
            // texts of Format's %n and %f conversions.
            std::vector<std::string> typed = {grouped, Replaced(grouped, l.group, ""), FloatToStr(v),
                                              Format("%.4n", {v}), Format("%.4f", {v})};
            // Where the group is a narrow space, a plain space and U+00A0 (no-break space) typed
            // in its place must also read.
            if (l.group == narrow)
                for (const char* space : {" ", "\u00A0"}) typed.push_back(Replaced(grouped, l.group, space));
            for (const std::string& text : typed) {
                double read = 0;
                EXPECT_TRUE(TryStrToFloat(text, read)) << l.locale << " '" << text << "'";
                EXPECT_EQ(read, v) << l.locale << " '" << text << "'";
                std::int64_t currency = 0;
                EXPECT_TRUE(TryStrToCurr(text, currency)) << l.locale << " '" << text << "'";
                // Currency is expected as v in ten-thousandths rounded: 0.0001 is 1 and -1500.5 is
                // -15005000.
                EXPECT_EQ(currency, std::llround(v * 10000)) << l.locale << " '" << text << "'";
            }
            std::int64_t currency = 0;
            ASSERT_TRUE(TryStrToCurr(grouped, currency));
            // CurrToStr and FloatToStr must agree, e.g. "1234567.125" for 1234567.125 with its
            // trailing zero dropped.
            EXPECT_EQ(CurrToStr(currency), FloatToStr(v)) << l.locale;
        }
        // Groups out of place are no number: the digits would be guessed.
        for (const std::string& bad :
             {"1" + l.group + "50" + l.decimal + "5", "1234" + l.group + "567", "1" + l.group + "2345",
              l.group + "500", "1" + l.group + l.group + "500",
              "1" + l.group + "500" + l.decimal + "000" + l.group + "5"}) {
            // Each text misplaces a group: two digits in a group, a group after four digits, a
            // four-digit group, a leading separator, a doubled separator, a separator inside the
            // fraction.
            double read = 0;
            EXPECT_FALSE(TryStrToFloat(bad, read)) << l.locale << " '" << bad << "' read as " << read;
        }
    }
}

// A locale without a group separator, or with one that is its decimal separator, still reads.
TEST(NumberFormat, SeparatorsNeverEqual) {
    for (const char* locale : testsupport::kNumberLocales) {
        testsupport::LocaleScope scope(locale);
        EXPECT_NE(NumberFormat().ThousandSeparator, NumberFormat().DecimalSeparator) << locale;
        EXPECT_FALSE(NumberFormat().ThousandSeparator.empty()) << locale;
    }
}
}  // namespace
