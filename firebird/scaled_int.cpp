/*
 * Writes 64-bit integers and scaled integers as exact decimal text, splitting the digits
 * std::to_chars produces by position instead of dividing. Each Str function wraps its Append
 * counterpart with a fresh string, and FormatScaledInt64 passes the value and scale to
 * FormatScaled with the locale's number format.
 */
#include "firebird/scaled_int.h"

#include <charconv>
#include <iterator>

#include "platform/rtl/bcd.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/format.h"

namespace {
// The most decimal places a BCD carries. A scale beyond it is no value this library holds, and
// writing out its zeros could take gigabytes.
constexpr int kMaxScale = BcdPlacesMask;

[[noreturn]] void RaiseScaleOutOfRange(int scale) {
    throw EConvertError(Format("Scale %d lies outside -%d..%d", {scale, kMaxScale, kMaxScale}));
}
}  // namespace

std::string Int64ToStrExact(std::int64_t value) {
    std::string text;
    AppendInt64(text, value);
    return text;
}

void AppendInt64(std::string& out, std::int64_t value) {
    // 24 characters hold the longest int64 text, the 20 characters of the minimum with its sign.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr);
}

std::string ScaledInt64ToStrSep(int scale, std::string_view separator, std::int64_t value) {
    std::string text;
    AppendScaledInt64(text, scale, separator, value);
    return text;
}

void AppendScaledInt64(std::string& out, int scale, std::string_view separator, std::int64_t value) {
    // Only the upper bound is checked here; a negative scale of any size prints the integer.
    if (scale > kMaxScale)
        RaiseScaleOutOfRange(scale);  // a scale of 0 or below leaves the integer as it is
    if (value == 0 || scale <= 0) {
        AppendInt64(out, value);
        return;
    }
    char buffer[24];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // The sign is taken off the text, so the smallest int64 needs no negation.
    if (digits.front() == '-') {
        out += '-';
        digits.remove_prefix(1);
    }
    const auto places = static_cast<std::size_t>(scale);
    // Fewer digits than places leave no integral digits: scale 3 and value 5 give 0.
    const std::size_t integralLength = digits.size() > places ? digits.size() - places : 0;
    std::string_view fraction = digits.substr(integralLength);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    if (integralLength == 0)
        out += '0';
    else
        out.append(digits.substr(0, integralLength));
    if (fraction.empty())
        return;
    out += separator;
    // Zeros fill the places the fraction digits do not reach: scale 3 and -5 give "-", "0", the
    // separator, "00", then "5".
    out.append(places - (digits.size() - integralLength), '0');
    out.append(fraction);
}

std::string ScaledInt64ToStr(int scale, std::int64_t value) {
    return ScaledInt64ToStrSep(scale, NumberFormat().DecimalSeparator, value);
}

std::string FormatScaledInt64(std::string_view format, int scale, std::int64_t value) {
    // Both bounds are checked here, unlike AppendScaledInt64.
    if (scale < -kMaxScale || scale > kMaxScale)
        RaiseScaleOutOfRange(scale);
    return FormatScaled(format, value, scale, NumberFormat());
}
