/*
 * Formats a printf-style template against typed arguments. Formatter scans the template once,
 * copying plain characters and "%%" into out_. Each other "%" starts a spec that ParseAndEmit
 * reads: an optional "n:" index, a "-" flag, a width and a precision, either of which may be "*"
 * to take the next argument. It then dispatches on the type letter. Arguments are consumed in
 * order through next_, which an index resets; too few arguments, a mismatched variant or an
 * unknown type raises EConvertError, and separators for float texts come from NumberFormat() at
 * each call.
 */
#include "platform/rtl/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

#include "platform/rtl/float_format.h"
#include "platform/rtl/strings.h"

namespace {

[[noreturn]] void RaiseInvalid(std::string_view format) {
    // Built by hand: Format itself is what failed.
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// Widths and precisions beyond this are a broken format, not a request for that much padding.
constexpr int kMaxWidth = 100000;

// A width or precision of -1 means it was not given; type holds the letter already lower-cased.
struct Spec {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    char type = 0;
};

class Formatter {
  public:
    Formatter(std::string_view format, std::initializer_list<FormatArg> args)
        : format_(format), args_(args.begin(), args.end()) {}

    std::string Run() {
        std::size_t i = 0;
        while (i < format_.size()) {
            char c = format_[i];
            if (c != '%') {
                out_.push_back(c);
                ++i;
                continue;
            }
            if (i + 1 < format_.size() && format_[i + 1] == '%') {
                out_.push_back('%');
                i += 2;
                continue;
            }
            i = ParseAndEmit(i + 1);
        }
        return std::move(out_);
    }

  private:
    // Advances next_, so each spec, and each "*" within it, takes the following argument; reading
    // past the last one raises.
    const FormatArg& NextArg() {
        if (next_ >= args_.size())
            RaiseInvalid(format_);
        return args_[next_++];
    }

    // Returns -1 when no digit is present, so "%d" and "%0d" differ. A "*" must be an int64
    // argument no larger than kMaxWidth.
    int ReadNumber(std::size_t& i) {
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            const auto* v = std::get_if<std::int64_t>(&NextArg().value());
            if (!v || *v > kMaxWidth)
                RaiseInvalid(format_);
            // Checked on all 64 bits: any negative value means none, as a small one always did.
            return *v < 0 ? -1 : static_cast<int>(*v);
        }
        int n = -1;
        while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
            // The first digit starts from 0 rather than -1: "12" gives 1, then 1*10+2 = 12.
            n = (n < 0 ? 0 : n) * 10 + (format_[i] - '0');
            if (n > kMaxWidth)
                RaiseInvalid(format_);
            ++i;
        }
        return n;
    }

    std::size_t ParseAndEmit(std::size_t i) {
        Spec spec;
        // Optional argument index "n:".
        std::size_t digitsEnd = i;
        while (digitsEnd < format_.size() && format_[digitsEnd] >= '0' && format_[digitsEnd] <= '9')
            ++digitsEnd;
        // Digits count as an index only when a ':' follows them, so "%3d" keeps 3 as a width. In
        // "%1:d", next_ becomes 1: the index is zero-based and later specs continue from it.
        if (digitsEnd > i && digitsEnd < format_.size() && format_[digitsEnd] == ':') {
            next_ = static_cast<std::size_t>(ReadNumber(i));
            ++i;
        }
        if (i < format_.size() && format_[i] == '-')
            spec.leftAlign = true, ++i;
        spec.width = ReadNumber(i);
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            // A "." with no digits, or a negative "*", gives precision 0 rather than "not given".
            spec.precision = ReadNumber(i);
            if (spec.precision < 0)
                spec.precision = 0;
        }
        if (i >= format_.size())
            RaiseInvalid(format_);
        // OR-ing 0x20 lower-cases ASCII letters, so "%D" acts as "%d"; characters that map to no
        // case in Emit raise.
        spec.type = static_cast<char>(format_[i] | 0x20);
        Emit(spec, NextArg());
        return i + 1;
    }

    // Text is UTF-8: widths count characters.
    void Pad(const std::string& text, const Spec& spec) {
        // Widths count UTF-8 characters, not bytes, and a text longer than the width is never cut.
        const std::size_t width = spec.width < 0 ? 0 : static_cast<std::size_t>(spec.width);
        const std::size_t length = Utf8Length(text);
        if (length >= width) {
            out_ += text;
        } else if (spec.leftAlign) {
            out_ += text + std::string(width - length, ' ');
        } else {
            out_ += std::string(width - length, ' ') + text;
        }
    }

    void Emit(const Spec& spec, const FormatArg& arg) {
        const auto& v = arg.value();
        switch (spec.type) {
            case 'd':
            case 'u':
            case 'x':
                return Pad(IntegerText(spec, v), spec);
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm':
                return Pad(FloatText(spec, v), spec);
            case 's': {
                const auto* s = std::get_if<std::string_view>(&v);
                if (!s)
                    RaiseInvalid(format_);
                std::string_view text = *s;
                if (spec.precision >= 0)
                    text = Utf8Left(text, static_cast<std::size_t>(spec.precision));
                return Pad(std::string(text), spec);
            }
            case 'p': {
                const auto* p = std::get_if<const void*>(&v);
                if (!p)
                    RaiseInvalid(format_);
                char buf[32];
                std::snprintf(buf, sizeof buf, "%016llX",
                              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(*p)));
                return Pad(buf, spec);
            }
            default:
                RaiseInvalid(format_);
        }
    }

    // Only 'd' prints a sign. For it, 0ULL minus the value gives the magnitude even for INT64_MIN,
    // where negating the signed value would overflow.
    std::string IntegerText(const Spec& spec, const FormatArg::Value& v) {
        bool negative = false;
        unsigned long long magnitude;
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            negative = *i < 0 && spec.type == 'd';
            magnitude =
                negative ? 0ULL - static_cast<unsigned long long>(*i) : static_cast<unsigned long long>(*i);
            // 'u' on a negative int64 keeps the low 32 bits: -1 prints "4294967295".
            if (spec.type == 'u' && *i < 0)
                magnitude = static_cast<std::uint32_t>(*i);
            // 'x' prints a negative value in int32 range as 32 bits (-1 gives "FFFFFFFF"); a value
            // below INT32_MIN prints its full 64-bit pattern.
            if (spec.type == 'x' && *i < 0 && *i >= INT32_MIN)
                magnitude = static_cast<std::uint32_t>(*i);
        } else if (const auto* u = std::get_if<std::uint64_t>(&v)) {
            magnitude = *u;
        } else {
            RaiseInvalid(format_);
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, spec.type == 'x' ? "%llX" : "%llu", magnitude);
        std::string digits = buf;
        // Precision zero-pads the digits before the sign is added: "%.4d" of -5 gives "-0005".
        if (spec.precision > 0 && digits.size() < static_cast<std::size_t>(spec.precision))
            digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
        if (negative)
            digits.insert(digits.begin(), '-');
        return digits;
    }

    std::string FloatText(const Spec& spec, const FormatArg::Value& v) {
        double d;
        if (const auto* f = std::get_if<double>(&v)) {
            d = *f;
        } else {
            RaiseInvalid(format_);
        }
        // NAN and INF ignore precision, width digits and separators.
        if (std::isnan(d))
            return "NAN";
        if (std::isinf(d))
            return d < 0 ? "-INF" : "INF";
        switch (spec.type) {
            case 'e': {
                // For 'e' the precision counts significant digits, so to_chars gets one fewer
                // after the point: "%.3e" of 1234.5 becomes "1.23e+03", then "1.23E+03".
                const int prec = spec.precision < 0 ? 15 : std::min(spec.precision, 18);
                return Localized(Upper(Chars(d, std::chars_format::scientific, std::max(prec - 1, 0))));
            }
            case 'g': {
                // 'g' needs at least one significant digit, so precision 0 becomes 1.
                const int prec = spec.precision < 0 ? 15 : std::max(std::min(spec.precision, 18), 1);
                return Localized(Upper(Chars(d, std::chars_format::general, prec)));
            }
            // Only 'n' groups thousands; it defaults to 2 decimals like 'f'.
            case 'n':
                return Localized(
                    Chars(d, std::chars_format::fixed, spec.precision < 0 ? 2 : std::min(spec.precision, 18)),
                    true);
            default: {  // f, m
                const int prec = spec.precision < 0 ? 2 : std::min(spec.precision, 18);
                // 'f' and 'm' raise for magnitudes of 1e300 or more; 'n' has no such bound.
                if (std::fabs(d) >= 1e300)
                    RaiseInvalid(format_);
                return Localized(Chars(d, std::chars_format::fixed, prec));
            }
        }
    }

    // printf's digits, whatever locale the process has set.
    static std::string Chars(double d, std::chars_format format, int precision) {
        char buf[512];
        // to_chars ignores the C locale, so the digits always use '.'. Localized swaps that '.'
        // for the configured separator.
        const auto result = std::to_chars(std::begin(buf), std::end(buf), d, format, precision);
        return std::string(buf, result.ptr);
    }

    static std::string Upper(std::string text) {
        std::replace(text.begin(), text.end(), 'e', 'E');
        return text;
    }

    // The digits with the separators of the number format.
    static std::string Localized(std::string_view digits, bool grouped = false) {
        const TNumberFormat& fs = NumberFormat();
        // find returns npos when there is no '.', and min turns that into the text's end.
        const std::size_t point = std::min(digits.find('.'), digits.size());
        const std::size_t first = digits.starts_with('-') ? 1 : 0;
        std::string s(digits.substr(0, first));
        // A separator goes before each digit, other than the first, whose distance to the point is
        // a multiple of 3. For "-1234567.5", first is 1 and point is 8, so separators land before
        // index 2 and index 5, giving "-1,234,567.5" with the default separators.
        for (std::size_t i = first; i < point; ++i) {
            if (grouped && i > first && (point - i) % 3 == 0)
                s += fs.ThousandSeparator;
            s += digits[i];
        }
        if (point < digits.size())
            s.append(fs.DecimalSeparator).append(digits.substr(point + 1));
        return s;
    }

    std::string_view format_;
    std::vector<FormatArg> args_;
    std::size_t next_ = 0;
    std::string out_;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
    // Each call builds a fresh Formatter, which copies the arguments into its own vector.
    return Formatter(format, args).Run();
}
