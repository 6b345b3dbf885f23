/*
 * Converts between doubles, scaled 64-bit integers, text and DecimalDigits, whose value is
 * 0.digits × 10^exponent. Every producer ends in Normalize, which strips leading and trailing
 * zeros and gives zero a single form. Both rounding methods reduce to RoundAt.
 * DecimalToScaledInt64 rounds first and then builds the integer in 128 bits to detect overflow.
 */
#include "platform/rtl/decimal_digits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
// Exponents beyond this say nothing a 64-bit integer or a double could hold; texts and scales are
// kept within it so that digit strings stay small and the arithmetic cannot overflow.
constexpr int kExponentLimit = 100000;

// Stripping leading zeros lowers the exponent so the value stays the same: "0012" with exponent 4
// becomes "12" with exponent 2. An empty result also resets the sign, so there is no negative
// zero.
void Normalize(DecimalDigits& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.exponent -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) {
        d.exponent = 0;
        d.negative = false;
    }
}

// Keeps `keep` leading digits (0 or more) and rounds by the next one. Wide, so that an exponent
// plus a caller's count of places never overflows.
void RoundAt(DecimalDigits& d, std::int64_t keep) {
    if (keep >= static_cast<std::int64_t>(d.digits.size()))
        return;
    // A negative count means the value is below half of the last kept place: 0.0004 rounded to 2
    // places gives keep -1 and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        Normalize(d);
        return;
    }
    // The sign is kept apart, so rounding the magnitude up rounds half away from zero.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        auto i = static_cast<int>(keep) - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            // Nines carried all the way add a new leading 1: 9.95 rounded to one place keeps "99",
            // which carries to "100" with exponent 2, and Normalize leaves "1", that is 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    Normalize(d);
}
}  // namespace

void DecimalDigits::RoundToPlaces(int places) {
    // Converts places after the point into a count of leading digits: 12.345 has exponent 2, so 2
    // places keep 4 digits and give 12.35.
    RoundAt(*this, std::int64_t{exponent} + places);
}

void DecimalDigits::RoundToSignificant(int count) {
    RoundAt(*this, count);
}

std::string DecimalDigits::IntegerDigits() const {
    if (exponent <= 0)
        return {};
    std::string out = digits.substr(0, static_cast<std::size_t>(std::min<int>(exponent, digits.size())));
    out.append(static_cast<std::size_t>(exponent) - out.size(), '0');
    return out;
}

std::string DecimalDigits::FractionDigits(int places) const {
    std::string out;
    // A negative index stands for a zero between the point and the first digit: 0.05 to three
    // places gives "050".
    for (int i = 0; i < places; ++i) {
        const int at = exponent + i;  // index into digits
        out.push_back(at >= 0 && at < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(at)]
                                                                      : '0');
    }
    return out;
}

DecimalDigits DecimalFromDouble(double value) {
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    char buf[64];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // double, e.g. "1.25e+02". That gives the digits "125" and the exponent 2 + 1 = 3.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.')
            d.digits.push_back(c);
    d.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    Normalize(d);
    return d;
}

DecimalDigits DecimalFromInt64(std::int64_t value, int scale) {
    DecimalDigits d;
    d.negative = value < 0;
    // The magnitude of the smallest value does not fit a signed type.
    const std::uint64_t magnitude =
        d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.digits = std::to_string(magnitude);
    // The exponent is the digit count minus the scale: 123450 with scale 4 gives exponent 2, and
    // after Normalize "12345", which is 12.345.
    d.exponent = static_cast<int>(d.digits.size()) - std::clamp(scale, -kExponentLimit, kExponentLimit);
    Normalize(d);
    return d;
}

bool TryParseDecimal(std::string_view text, std::string_view decimalSeparator, DecimalDigits& result) {
    std::size_t i = 0, n = text.size();
    while (i < n && static_cast<unsigned char>(text[i]) <= 32) ++i;
    while (n > i && static_cast<unsigned char>(text[n - 1]) <= 32) --n;
    DecimalDigits d;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        d.negative = text[i++] == '-';
    int intDigits = 0, anyDigits = 0;
    // The number of digits before the separator fixes the exponent: "12.5e1" gives the digits
    // "125", intDigits 2 and exponent 3.
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++intDigits) d.digits.push_back(text[i]);
    anyDigits = intDigits;
    if (!decimalSeparator.empty() && text.substr(i, n - i).starts_with(decimalSeparator)) {
        for (i += decimalSeparator.size(); i < n && text[i] >= '0' && text[i] <= '9'; ++i, ++anyDigits)
            d.digits.push_back(text[i]);
    }
    if (anyDigits == 0)
        return false;
    long long exp = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        // An exponent mark must have something after it: "1e" and "1e-" fail, and a non-digit
        // fails at the end check.
        if (i >= n)
            return false;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            exp = std::min<long long>(exp * 10 + (text[i] - '0'), kExponentLimit);
        if (expNegative)
            exp = -exp;
    }
    if (i != n)
        return false;
    d.exponent = intDigits + static_cast<int>(exp);
    Normalize(d);
    result = d;
    return true;
}

bool DecimalToScaledInt64(const DecimalDigits& source, int scale, std::int64_t& value) {
    DecimalDigits d = source;
    d.RoundToPlaces(scale);
    if (d.IsZero()) {
        value = 0;
        return true;
    }
    const std::int64_t totalDigits = std::int64_t{d.exponent} + scale;  // digits of the scaled integer
    // int64 holds at most 19 digits, and a 19-digit value is checked exactly below, allowing one
    // more when negative. E.g. 1.23456 at scale 4 rounds to 1.2346 and gives 12346.
    if (totalDigits > 19)
        return false;
    unsigned __int128 magnitude = 0;
    for (int i = 0; i < totalDigits; ++i) {
        const char c = i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    const auto limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > limit + (d.negative ? 1 : 0))
        return false;
    value = d.negative ? static_cast<std::int64_t>(-static_cast<__int128>(magnitude))
                       : static_cast<std::int64_t>(magnitude);
    return true;
}
