/*
 * Keeps a process-wide number format read from the locale environment and uses it to write and
 * read decimal numbers. FormatFloat and FormatScaled pick a ';' section, parse it into tokens and
 * counts, round the value as DecimalDigits into integer, fraction and exponent parts, and let
 * SectionWriter emit them. FloatToStr writes at most 15 significant digits. Reading checks and
 * drops group separators, then parses through TryParseDecimal; currency values are integers in
 * units of 1/10000.
 */
#include "platform/rtl/float_format.h"

#include <langinfo.h>
#include <locale.h>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/format.h"

// ---- locale ----

namespace {
std::mutex g_numberFormatMutex;
// Owns the format; the mutex guards creating and replacing it, while readers reach it through the
// view pointer.
std::unique_ptr<TNumberFormat> g_numberFormat;
// Set once, when the format is made; read without the lock, since every number shown asks.
std::atomic<const TNumberFormat*> g_numberFormatView{nullptr};

constexpr std::string_view kNoBreakSpace = "\u00A0";
constexpr std::string_view kNarrowNoBreakSpace = "\u202F";

// A separator the locale leaves empty, or one that is also the decimal separator, would make
// numbers unreadable: the group separator then falls back to "," or, beside a decimal ",", to the
// no-break space.
TNumberFormat LoadNumberFormat() {
    TNumberFormat fs;
    // Checked in the POSIX order LC_ALL, LC_NUMERIC, LANG, with the C locale when all of them are
    // empty.
    const char* name = std::getenv("LC_ALL");
    if (!name || !*name)
        name = std::getenv("LC_NUMERIC");
    if (!name || !*name)
        name = std::getenv("LANG");
    locale_t loc = newlocale(LC_NUMERIC_MASK, name && *name ? name : "C", static_cast<locale_t>(0));
    if (!loc)
        return fs;
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char* group = nl_langinfo_l(THOUSEP, loc);
    if (radix && radix[0])
        fs.DecimalSeparator = radix;
    fs.ThousandSeparator = group && group[0] ? group : ",";
    if (fs.ThousandSeparator == fs.DecimalSeparator)
        fs.ThousandSeparator = fs.DecimalSeparator == "," ? std::string(kNoBreakSpace) : ",";
    freelocale(loc);
    return fs;
}
}  // namespace

const TNumberFormat& NumberFormat() {
    // The fast path takes no lock; the acquire load pairs with the release stores, so a reader
    // that sees the pointer also sees the filled fields.
    if (const TNumberFormat* format = g_numberFormatView.load(std::memory_order_acquire))
        return *format;
    std::lock_guard lock(g_numberFormatMutex);
    if (!g_numberFormat) {
        g_numberFormat = std::make_unique<TNumberFormat>(LoadNumberFormat());
        g_numberFormatView.store(g_numberFormat.get(), std::memory_order_release);
    }
    return *g_numberFormat;
}

// Changed in place: callers hold the reference that NumberFormat returned.
void SetNumberFormat(const TNumberFormat& format) {
    std::lock_guard lock(g_numberFormatMutex);
    if (g_numberFormat)
        *g_numberFormat = format;
    else
        g_numberFormat = std::make_unique<TNumberFormat>(format);
    g_numberFormatView.store(g_numberFormat.get(), std::memory_order_release);
}

void ReloadNumberFormat() {
    // Reads the environment again, so changes made since the first use take effect.
    SetNumberFormat(LoadNumberFormat());
}

// ---- FormatFloat ----

namespace {
enum class TokenKind { Literal, IntDigit, FracDigit, Point, Exponent };

struct Token {
    TokenKind kind;
    std::string text;  // Literal: the text; Exponent: "E" or "e" followed by the sign rule
};

struct Section {
    std::vector<Token> tokens;
    int intPlaceholders = 0;
    int intForced = 0;  // integer digits always written ("0" from the first one on)
    int fracPlaceholders = 0;
    int fracForced = 0;  // fraction digits always written (up to the last "0")
    bool thousands = false;
    bool scientific = false;
    int exponentDigits = 0;
};

// Splits on ';' outside quotes, so `#,##0;(#,##0);"none"` gives three sections. An empty format
// still yields one section, so index 0 always exists.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.substr(start));
    return out;
}

void AddPlaceholder(Section& s, char c, bool afterPoint) {
    if (afterPoint) {
        s.tokens.push_back({TokenKind::FracDigit, {}});
        ++s.fracPlaceholders;
        if (c == '0')
            s.fracForced = s.fracPlaceholders;
    } else {
        s.tokens.push_back({TokenKind::IntDigit, {}});
        ++s.intPlaceholders;
    }
}

Section ParseSection(std::string_view f) {
    Section s;
    bool afterPoint = false;
    int firstZero = -1;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            std::size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos)
                end = f.size();
            s.tokens.push_back({TokenKind::Literal, std::string(f.substr(i + 1, end - i - 1))});
            i = end;
        } else if ((c == '0' || c == '#') && !s.scientific) {
            if (c == '0' && !afterPoint && firstZero < 0)
                firstZero = s.intPlaceholders;
            AddPlaceholder(s, c, afterPoint);
        } else if (c == '.' && !afterPoint && !s.scientific) {
            s.tokens.push_back({TokenKind::Point, {}});
            afterPoint = true;
        } else if (c == ',' && !s.scientific) {
            // A comma before the point turns on grouping; commas are never written themselves.
            if (!afterPoint)
                s.thousands = true;
        } else if ((c == 'E' || c == 'e') && !s.scientific && i + 1 < f.size() &&
                   (f[i + 1] == '+' || f[i + 1] == '-')) {
            s.scientific = true;
            // Stores the letter and the sign rule; the zeros after the sign set the minimum
            // exponent width, capped at 4. The final --i undoes the loop's increment.
            s.tokens.push_back({TokenKind::Exponent, std::string{c, f[i + 1]}});
            i += 2;
            while (i < f.size() && f[i] == '0') {
                if (s.exponentDigits < 4)
                    ++s.exponentDigits;
                ++i;
            }
            --i;
        } else {
            s.tokens.push_back({TokenKind::Literal, std::string(1, c)});
        }
    }
    // Integer digits are forced from the first '0' on: "##0.00" has 3 placeholders with its first
    // zero at 2, so 1 digit is forced.
    s.intForced = firstZero < 0 ? 0 : s.intPlaceholders - firstZero;
    return s;
}

struct Parts {
    std::string intDigits;
    std::string fracDigits;
    std::string exponent;  // the written exponent, sign and digits
};

void TrimOptionalFraction(std::string& frac, int forced) {
    while (static_cast<int>(frac.size()) > forced && frac.back() == '0') frac.pop_back();
}

Parts FixedParts(DecimalDigits d, const Section& s) {
    Parts p;
    d.RoundToPlaces(s.fracPlaceholders);
    p.intDigits = d.IntegerDigits();
    // Forced zeros are padded here, so 0.5 with "00.#" gets "00"; the writer then treats them as
    // ordinary digits.
    if (static_cast<int>(p.intDigits.size()) < s.intForced)
        p.intDigits.insert(0, static_cast<std::size_t>(s.intForced) - p.intDigits.size(), '0');
    p.fracDigits = d.FractionDigits(s.fracPlaceholders);
    TrimOptionalFraction(p.fracDigits, s.fracForced);
    return p;
}

Parts ScientificParts(DecimalDigits d, const Section& s, char sign) {
    Parts p;
    // The count of significant digits is the integer placeholders (at least one) plus the fraction
    // placeholders, and the exponent is taken after rounding. E.g. 12345 with "0.00E+00" rounds to
    // "123" with exponent 5, shifts to one integer digit with exponent 4, and is written 1.23E+04.
    const int intCount = std::max(s.intPlaceholders, 1);
    d.RoundToSignificant(intCount + s.fracPlaceholders);
    const int exponent = d.IsZero() ? 0 : d.exponent - intCount;
    d.exponent = d.IsZero() ? 0 : intCount;
    p.intDigits =
        d.IsZero() ? std::string(static_cast<std::size_t>(std::max(s.intForced, 1)), '0') : d.IntegerDigits();
    p.fracDigits = d.FractionDigits(s.fracPlaceholders);
    TrimOptionalFraction(p.fracDigits, s.fracForced);
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < s.exponentDigits)
        digits.insert(0, static_cast<std::size_t>(s.exponentDigits) - digits.size(), '0');
    // A '+' rule signs every exponent; a '-' rule writes only the minus.
    if (exponent < 0) {
        p.exponent = "-" + digits;
    } else {
        p.exponent = (sign == '+' ? "+" : "") + digits;
    }
    return p;
}

class SectionWriter {
  public:
    SectionWriter(const Section& s, const Parts& p, const TNumberFormat& fs) : s_(s), p_(p), fs_(fs) {}

    std::string Write() {
        const bool noPlaceholders = s_.intPlaceholders == 0 && s_.fracPlaceholders == 0;
        for (const Token& t : s_.tokens) {
            switch (t.kind) {
                case TokenKind::Literal:
                    out_ += t.text;
                    break;
                case TokenKind::IntDigit:
                    WriteIntPlaceholder();
                    break;
                case TokenKind::Point:
                    // Without integer placeholders, all integer digits go before the point: 12.5
                    // with ".00" gives "12.50".
                    if (s_.intPlaceholders == 0)
                        WriteIntDigits(0, static_cast<int>(p_.intDigits.size()) - 1);
                    // The separator is dropped when trimming left no fraction: 3 with "0.##" gives
                    // "3".
                    if (!p_.fracDigits.empty())
                        out_ += fs_.DecimalSeparator;
                    break;
                case TokenKind::FracDigit:
                    if (frac_ < p_.fracDigits.size())
                        out_ += p_.fracDigits[frac_];
                    ++frac_;
                    break;
                case TokenKind::Exponent:
                    out_ += t.text[0] + p_.exponent;
                    break;
            }
        }
        if (noPlaceholders)
            WriteIntDigits(0, static_cast<int>(p_.intDigits.size()) - 1);
        return out_;
    }

  private:
    void WriteIntPlaceholder() {
        // Placeholder k writes digit k + extra, and the first one also writes every digit before
        // it: "12345" with "#0" gives extra 3, so the first placeholder writes "1234" and the
        // second "5". When extra is negative, the leading placeholders write nothing.
        const int extra = static_cast<int>(p_.intDigits.size()) - s_.intPlaceholders;
        const int index = int_++ + extra;
        // The first placeholder takes every digit that has no placeholder of its own.
        WriteIntDigits(int_ == 1 ? 0 : index, index);
    }

    void WriteIntDigits(int from, int to) {
        const int len = static_cast<int>(p_.intDigits.size());
        for (int i = std::max(from, 0); i <= to && i < len; ++i) {
            out_ += p_.intDigits[static_cast<std::size_t>(i)];
            // A separator follows a digit when a positive multiple of three digits remains to its
            // right, so "1234567" is written 1,234,567.
            if (s_.thousands && i < len - 1 && (len - 1 - i) % 3 == 0)
                out_ += fs_.ThousandSeparator;
        }
    }

    const Section& s_;
    const Parts& p_;
    const TNumberFormat& fs_;
    std::string out_;
    int int_ = 0;
    std::size_t frac_ = 0;
};

std::string FormatDecimal(std::string_view format, const DecimalDigits& value, const TNumberFormat& fs) {
    const std::vector<std::string_view> sections = SplitSections(format);
    // The negative section applies only when it is present and non-empty; its literals then carry
    // the sign, and otherwise a "-" is put in front.
    const bool useNegative = value.negative && sections.size() > 1 && !sections[1].empty();
    Section s = ParseSection(sections[useNegative ? 1 : 0]);
    char expSign = '+';
    for (const Token& t : s.tokens)
        if (t.kind == TokenKind::Exponent)
            expSign = t.text[1];
    DecimalDigits rounded = value;
    if (!s.scientific)
        rounded.RoundToPlaces(s.fracPlaceholders);
    // Chosen after rounding, so 0.004 at two places counts as zero; scientific sections are not
    // rounded here.
    if (rounded.IsZero() && sections.size() > 2 && !sections[2].empty()) {
        s = ParseSection(sections[2]);
        rounded = DecimalDigits{};
    }
    Parts parts = s.scientific ? ScientificParts(rounded, s, expSign) : FixedParts(rounded, s);
    const std::string text = SectionWriter(s, parts, fs).Write();
    // Normalize clears the sign of a rounded zero, so no "-" is put before it.
    return rounded.negative && !useNegative ? std::string("-").append(text) : text;
}
}  // namespace

std::string FormatFloat(std::string_view format, double value) {
    return FormatFloat(format, value, NumberFormat());
}

std::string FormatFloat(std::string_view format, double value, const TNumberFormat& fs) {
    if (format.empty() || !std::isfinite(value))
        return FloatToStr(value, fs);
    return FormatDecimal(format, DecimalFromDouble(value), fs);
}

std::string FormatScaled(std::string_view format, std::int64_t value, int scale, const TNumberFormat& fs) {
    // The default shows up to 18 fraction digits, with no trailing zeros.
    if (format.empty())
        format = "0.##################";
    return FormatDecimal(format, DecimalFromInt64(value, scale), fs);
}

// ---- FloatToStr ----

namespace {
std::string PlainText(const DecimalDigits& d, std::string_view separator) {
    if (d.IsZero())
        return "0";
    std::string text = d.negative ? "-" : "";
    const std::string intDigits = d.IntegerDigits();
    text += intDigits.empty() ? "0" : intDigits;
    const int fracCount = static_cast<int>(d.digits.size()) - d.exponent;
    if (fracCount > 0)
        text.append(separator).append(d.FractionDigits(fracCount));
    return text;
}
}  // namespace

std::string FloatToStr(double value) {
    return FloatToStr(value, NumberFormat());
}

std::string FloatToStr(double value, const TNumberFormat& fs) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    DecimalDigits d = DecimalFromDouble(value);
    // Fifteen significant digits hide binary noise: 0.1 + 0.2, whose shortest text is
    // 0.30000000000000004, is written "0.3".
    d.RoundToSignificant(15);
    const int exponent = d.exponent - 1;  // of the first digit
    // Plain text is used when the first digit lies between 10^-4 and 10^14. Otherwise the number
    // is written as one digit, the rest after the separator, and an exponent: 1e20 gives "1E20"
    // and 0.00001 gives "1E-5".
    if (d.IsZero() || (exponent >= -4 && exponent < 15))
        return PlainText(d, fs.DecimalSeparator);
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1)
        text += fs.DecimalSeparator + d.digits.substr(1);
    return text + "E" + std::to_string(exponent);
}

// ---- reading ----

namespace {
bool IsSpace(std::string_view separator) {
    return separator == " " || separator == kNoBreakSpace || separator == kNarrowNoBreakSpace;
}

// The length of the group separator at the start of text; 0 when none is there.
std::size_t GroupSeparatorAt(std::string_view text, const std::vector<std::string>& separators) {
    for (const std::string& separator : separators)
        if (text.starts_with(separator))
            return separator.size();
    return 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The integer digits of a grouped number with its group separators dropped: the first group of
// one to three digits, every later one of three, the last followed by no digit. Text is left as
// it is when it holds no group separator; false when its groups are not in place.
bool DropGroupSeparators(std::string& text, const TNumberFormat& fs) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Most texts have no group separator: a digit run up to the end or a decimal separator.
    const std::size_t digitsEnd = text.find_first_not_of("0123456789", i);
    if (digitsEnd == std::string::npos ||
        std::string_view(text).substr(digitsEnd).starts_with(fs.DecimalSeparator))
        return true;
    // Otherwise the digits are copied while each separator is checked to close a group:
    // "1,234,567.8" becomes "1234567.8", while "12,34" and "1234,567" fail.
    const std::vector<std::string> separators = GroupSeparatorsRead(fs);
    std::string out = text.substr(0, i);
    std::size_t group = 0;
    bool grouped = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            out += text[i];
            ++group;
            continue;
        }
        const std::string_view rest = std::string_view(text).substr(i);
        const std::size_t length = GroupSeparatorAt(rest, separators);
        // A separator followed by no digit is no group separator (trailing blanks).
        if (length == 0 || rest.starts_with(fs.DecimalSeparator) || length >= rest.size() ||
            !IsDigit(rest[length]))
            break;
        // Rejects a first group of 0 or more than 3 digits, and any later group of other than 3
        // digits.
        if (group == 0 || group > 3 || (grouped && group != 3))
            return false;
        grouped = true;
        group = 0;
        // Skips the whole separator, which can span several bytes, as a no-break space does.
        i += length - 1;
    }
    if (!grouped)
        return true;
    if (group != 3)
        return false;
    text = out + text.substr(i);
    return true;
}
}  // namespace

std::vector<std::string> GroupSeparatorsRead(const TNumberFormat& fs) {
    std::vector<std::string> separators;
    // No group separator is read when it is empty or equals the decimal separator.
    if (fs.ThousandSeparator.empty() || fs.ThousandSeparator == fs.DecimalSeparator)
        return separators;
    separators.push_back(fs.ThousandSeparator);
    // A space-like separator also accepts the other two kinds of space, so "1 234" reads in a
    // locale that groups with a no-break space.
    if (IsSpace(fs.ThousandSeparator))
        for (std::string_view space : {std::string_view(" "), kNoBreakSpace, kNarrowNoBreakSpace})
            if (space != fs.ThousandSeparator)
                separators.emplace_back(space);
    return separators;
}

bool TryReadDecimal(std::string_view text, const TNumberFormat& fs, DecimalDigits& result) {
    std::string digits(text);
    return DropGroupSeparators(digits, fs) && TryParseDecimal(digits, fs.DecimalSeparator, result);
}

bool TryStrToFloat(std::string_view s, double& value) {
    return TryStrToFloat(s, value, NumberFormat());
}

bool TryStrToFloat(std::string_view s, double& value, const TNumberFormat& fs) {
    DecimalDigits d;
    if (!TryReadDecimal(s, fs, d))
        return false;
    if (d.IsZero()) {
        value = 0;
        return true;
    }
    // Builds a canonical text for from_chars, so locale separators and grouping never reach it.
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    double parsed = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // An out-of-range error or an infinite result fails the read and leaves value unchanged.
    if (res.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError(Format("'%s' is not a valid floating point value", {s}));
    return v;
}

double StrToFloatDef(std::string_view s, double def) {
    double v;
    return TryStrToFloat(s, v) ? v : def;
}

// ---- currency ----

std::string CurrToStr(std::int64_t currency) {
    return CurrToStr(currency, NumberFormat());
}

std::string CurrToStr(std::int64_t currency, const TNumberFormat& fs) {
    // The integer counts units of 1/10000: 123450 gives "12.345".
    return PlainText(DecimalFromInt64(currency, 4), fs.DecimalSeparator);
}

bool TryStrToCurr(std::string_view s, std::int64_t& currency) {
    return TryStrToCurr(s, currency, NumberFormat());
}

bool TryStrToCurr(std::string_view s, std::int64_t& currency, const TNumberFormat& fs) {
    DecimalDigits d;
    // Rounds half away from zero to four places, so "1.23456" gives 12346; false when the result
    // does not fit in 64 bits.
    return TryReadDecimal(s, fs, d) && DecimalToScaledInt64(d, 4, currency);
}

std::int64_t StrToCurr(std::string_view s) {
    std::int64_t v;
    if (!TryStrToCurr(s, v))
        throw EConvertError(Format("'%s' is not a valid floating point value", {s}));
    return v;
}
