/*
 * Converts TBcd values to and from scaled 64-bit integers, text and long doubles, and compares
 * them. The text, floating and comparison paths unpack a BCD with TryBcdToDecimal into a sign, a
 * digit string and an exponent placing the decimal point; the integer conversions read and write
 * packed digits directly.
 */
#include "firebird/bcd_utils.h"

#include <cstdlib>
#include <limits>

#include "platform/rtl/float_format.h"

namespace {
constexpr int BcdWorkPrecision = 32;

std::string DecimalText(const DecimalDigits& d, std::string_view separator) {
    if (d.IsZero())
        return "0";
    std::string text = d.negative ? "-" : "";
    const std::string integral = d.IntegerDigits();
    text += integral.empty() ? "0" : integral;
    // The point sits exponent digits in: digits 12345 with exponent 2 leave 5 - 2 = 3 fraction
    // digits after the separator; an empty integer part is written as 0.
    const int fractionDigits = static_cast<int>(d.digits.size()) - d.exponent;
    if (fractionDigits > 0)
        text.append(separator).append(d.FractionDigits(fractionDigits));
    return text;
}

std::string BcdText(const TBcd& bcd, std::string_view separator) {
    DecimalDigits d;
    return TryBcdToDecimal(bcd, d) ? DecimalText(d, separator) : std::string();
}

DecimalDigits CheckedDecimal(const TBcd& bcd) {
    DecimalDigits d;
    if (!TryBcdToDecimal(bcd, d))
        throw EConvertError("Invalid BCD value");
    return d;
}

// Compares magnitudes of two normalised decimals.
int CompareMagnitude(const DecimalDigits& a, const DecimalDigits& b) {
    // Zero is settled first, since its exponent carries no order; zero is below any nonzero
    // magnitude.
    if (a.IsZero() || b.IsZero())
        return a.IsZero() == b.IsZero() ? 0 : (a.IsZero() ? -1 : 1);
    // With normalised digits a larger exponent means a larger magnitude: 120 (exponent 3) beats
    // 99.5 (exponent 2).
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    // Equal exponents compare digit strings: 0.12 against 0.125 is "12" against "125", and the
    // prefix sorts first.
    const int c = a.digits.compare(b.digits);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
}  // namespace

bool ScaledInt64ToBcd(int scale, TBcd& bcd, std::int64_t value) {
    if (scale < 0 || scale > BcdWorkPrecision)
        return false;
    TBcd out;
    out.Precision = BcdWorkPrecision;
    // Negated in unsigned arithmetic, so INT64_MIN gets its magnitude without signed overflow.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    for (int i = BcdWorkPrecision - 1; i >= 0 && magnitude > 0; --i) {
        SetBcdDigit(out, i, static_cast<int>(magnitude % 10));
        magnitude /= 10;
    }
    // Sign bit and place count share one byte: value -1234 with scale 2 becomes digits 1234, sign
    // set, 2 places, that is -12.34.
    out.SignSpecialPlaces = static_cast<std::uint8_t>((value < 0 ? BcdSignBit : 0) + scale);
    bcd = out;
    return true;
}

bool BcdToScaledInt64(const TBcd& bcd, std::int64_t& value, int& scale) {
    scale = BcdPlaces(bcd);
    if (BcdIsSpecial(bcd)) {
        value = 0;
        return true;
    }
    if (bcd.Precision > MaxBcdDigits || BcdPlaces(bcd) > bcd.Precision)
        return false;
    unsigned __int128 magnitude = 0;
    // A negative value may reach one past INT64_MAX, the magnitude of INT64_MIN.
    const auto limit = static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max()) +
                       (BcdIsNegative(bcd) ? 1 : 0);
    for (int i = 0; i < bcd.Precision; ++i) {
        const int digit = BcdDigit(bcd, i);
        if (digit > 9)
            return false;
        // The magnitude is at most limit before each step, so in 128 bits times 10 plus 9 cannot
        // wrap before the check.
        magnitude = magnitude * 10 + static_cast<unsigned>(digit);
        // Too large a value throws, unlike the malformed cases above, which return false.
        if (magnitude > limit)
            throw EBcdOverflowError("BCD value " + BcdToStrDot(bcd) + " does not fit in a 64-bit integer");
    }
    value = BcdIsNegative(bcd) ? static_cast<std::int64_t>(-static_cast<__int128>(magnitude))
                               : static_cast<std::int64_t>(magnitude);
    return true;
}

std::string BcdToStrLocal(const TBcd& bcd) {
    return BcdText(bcd, NumberFormat().DecimalSeparator);
}

std::string BcdToStrDot(const TBcd& bcd) {
    return BcdText(bcd, ".");
}

bool BcdToExtended(const TBcd& bcd, Extended& x) {
    DecimalDigits d;
    if (!TryBcdToDecimal(bcd, d))
        return false;
    if (d.IsZero()) {
        x = 0;
        return true;
    }
    // Digits and an exponent only, so the locale's decimal point plays no part.
    const int exponent = d.exponent - static_cast<int>(d.digits.size());
    const std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(exponent);
    x = std::strtold(text.c_str(), nullptr);
    return true;
}

int CompareBcd(const TBcd& a, const TBcd& b) {
    const DecimalDigits x = CheckedDecimal(a), y = CheckedDecimal(b);
    if (x.negative != y.negative)
        return x.negative ? -1 : 1;
    // Opposite signs decide at once; otherwise magnitude decides, reversed for two negatives,
    // where -5 is below -3.
    const int c = CompareMagnitude(x, y);
    return x.negative ? -c : c;
}
