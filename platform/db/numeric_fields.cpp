/*
 * Implements the numeric field classes. TNumericField supplies right alignment, the
 * typed-character sets, the choice of format, and the shared integer paths. The integer family
 * funnels every write into SetAsLargeIntValue, and the float family into SetAsFloatValue. There
 * the range is checked before SetData stores the value. Text is parsed before it takes the same
 * path, and DefaultText turns null into "" and otherwise uses the format or a default rendering.
 */
#include "platform/db/numeric_fields.h"

#include <cmath>
#include <limits>

#include "platform/db/dataset.h"
#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace {

bool IsBlank(const Variant& value) {
    return value.IsNull() || value.IsEmpty();
}

}  // namespace

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) {
    Alignment = taRightJustify;
}

const std::string& TNumericField::TextFormat(bool displayText) const {
    // EditFormat applies only to edit text, and only when set; otherwise DisplayFormat is used.
    // For example, with only DisplayFormat "#,##0" both views use it.
    return displayText || EditFormat.empty() ? DisplayFormat : EditFormat;
}

// UTF-8 chars: ASCII goes to ValidChars, every other character to ValidWideChars.
void TNumericField::SetValidChars(const std::string& chars) {
    // Clearing first means only the listed characters remain allowed. Once ValidChars is no longer
    // full, IsValidCharacter consults both sets.
    ValidChars.reset();
    ValidWideChars.clear();
    for (char32_t c : Utf8ToUtf32(chars)) {
        if (c < 128)
            ValidChars.set(c);
        else
            ValidWideChars += c;
    }
}

void TNumericField::SetNumberChars(const std::string& chars) {
    // The locale's decimal separator and every group separator it reads are added, so a number
    // typed in locale form passes the character check.
    std::string all = chars + NumberFormat().DecimalSeparator;
    for (const std::string& separator : GroupSeparatorsRead(NumberFormat())) all += separator;
    SetValidChars(all);
}

TIntegerField::TIntegerField(TComponent* AOwner)
    : TIntegerField(AOwner, ftInteger, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()) {}

// minRange and maxRange are the type's own limits, used when MinValue and MaxValue are both 0.
TIntegerField::TIntegerField(TComponent* AOwner, TFieldType type, int minRange, int maxRange)
    : TNumericField(AOwner), minRange_(minRange), maxRange_(maxRange) {
    SetDataType(type);
    SetValidChars("+-0123456789");
}

void TIntegerField::CheckRange(std::int64_t value) const {
    // MinValue and MaxValue both 0 mean no range of their own. For example, a TSmallintField given
    // 40000 fails against -32768..32767, while MinValue 1 and MaxValue 10 reject 0.
    const bool ownRange = MinValue != 0 || MaxValue != 0;
    const std::int64_t low = ownRange ? MinValue : minRange_;
    const std::int64_t high = ownRange ? MaxValue : maxRange_;
    if (value < low || value > high)
        RangeError(IntToStr(value), IntToStr(low), IntToStr(high));
}

void TNumericField::SetIntegerVariant(const Variant& value) {
    if (IsBlank(value))
        Clear();
    else if (value.IsString())
        SetAsStringValue(value.AsString());
    else
        SetAsLargeIntValue(value.AsInt64());
}

void TNumericField::SetIntegerText(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    std::int64_t parsed = 0;
    // The error does not name the field.
    if (!TryStrToInt64(value, parsed))
        DatabaseError("'" + value + "' is not a valid integer value");
    SetAsLargeIntValue(parsed);
}

void TIntegerField::SetAsVariant(const Variant& value) {
    SetIntegerVariant(value);
}

void TIntegerField::SetAsStringValue(const std::string& value) {
    SetIntegerText(value);
}

void TIntegerField::SetAsIntegerValue(int value) {
    // Widened to go through the single range-checked path.
    SetAsLargeIntValue(value);
}

void TIntegerField::SetAsLargeIntValue(std::int64_t value) {
    CheckRange(value);
    // Stored as int after CheckRange has passed.
    SetData(Variant(static_cast<int>(value)));
}

void TIntegerField::SetAsFloatValue(double value) {
    // Infinite, NaN and huge values are rejected before llround, whose result would not fit in 64
    // bits. The message cites the type limits.
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        RangeError(FloatToStr(value), IntToStr(minRange_), IntToStr(maxRange_));
    // Rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    SetAsLargeIntValue(std::llround(value));
}

std::string TIntegerField::DefaultText(bool displayText) const {
    if (IsNull())
        return {};
    const std::string& format = TextFormat(displayText);
    return format.empty() ? IntToStr(AsInteger()) : FormatFloat(format, AsInteger());
}

// Limits are those of a signed 16-bit value.
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner, ftSmallint, -32768, 32767) {}

// Limits are those of an unsigned 16-bit value.
TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner, ftWord, 0, 65535) {}

TAutoIncField::TAutoIncField(TComponent* AOwner)
    : TIntegerField(AOwner, ftAutoInc, std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()) {}

// Has no type limits of its own; only a non-zero MinValue or MaxValue restricts it.
TLargeintField::TLargeintField(TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftLargeint);
    SetValidChars("+-0123456789");
}

void TLargeintField::SetAsVariant(const Variant& value) {
    SetIntegerVariant(value);
}

void TLargeintField::SetAsStringValue(const std::string& value) {
    SetIntegerText(value);
}

void TLargeintField::SetAsFloatValue(double value) {
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        DatabaseError("'" + FloatToStr(value) + "' is not a valid integer value");
    SetAsLargeIntValue(std::llround(value));
}

void TLargeintField::SetAsLargeIntValue(std::int64_t value) {
    if ((MinValue != 0 || MaxValue != 0) && (value < MinValue || value > MaxValue))
        RangeError(IntToStr(value), IntToStr(MinValue), IntToStr(MaxValue));
    SetData(Variant(static_cast<long long>(value)));
}

std::string TLargeintField::DefaultText(bool displayText) const {
    if (IsNull())
        return {};
    const std::string& format = TextFormat(displayText);
    return format.empty() ? IntToStr(AsLargeInt()) : FormatFloat(format, static_cast<double>(AsLargeInt()));
}

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftFloat);
    // E and e allow exponent notation.
    SetNumberChars("+-0123456789Ee");
}

void TFloatField::SetAsVariant(const Variant& value) {
    if (IsBlank(value))
        Clear();
    else if (value.IsString())
        SetAsStringValue(value.AsString());
    else
        SetAsFloatValue(value.AsDouble());
}

void TFloatField::SetAsStringValue(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    double parsed = 0;
    if (!TryStrToFloat(value, parsed))
        DatabaseError("'" + value + "' is not a valid floating point value for field '" + DisplayName() +
                      "'");
    SetAsFloatValue(parsed);
}

void TFloatField::SetAsFloatValue(double value) {
    // As with integers, a range applies only when MinValue or MaxValue is non-zero.
    if ((MinValue != 0 || MaxValue != 0) && (value < MinValue || value > MaxValue))
        RangeError(FloatToStr(value), FloatToStr(MinValue), FloatToStr(MaxValue));
    SetData(Variant(value));
}

void TFloatField::SetAsCurrencyValue(std::int64_t value) {
    // Currency arrives in 1/10000 units; with that scale, 12345 becomes 1.2345.
    SetAsFloatValue(static_cast<double>(value) / static_cast<double>(CurrencyScale));
}

std::string PlainFloatText(double value, int precision) {
    // The value is rounded to `precision` significant digits and rebuilt as text
    // "0.<digits>e<exponent>". It is parsed with a default TNumberFormat, so the point is '.', and
    // then printed by FloatToStr. For example, 3.14159 at precision 3 gives "0.314e1", which
    // prints as 3.14.
    DecimalDigits digits = DecimalFromDouble(value);
    digits.RoundToSignificant(precision);
    double rounded = 0;
    const std::string text = (digits.negative ? "-" : "") + std::string("0.") +
                             (digits.digits.empty() ? "0" : digits.digits) + "e" +
                             std::to_string(digits.exponent);
    TryStrToFloat(text, rounded, TNumberFormat{});
    return FloatToStr(rounded);
}

std::string CurrencyText(double value, bool displayText) {
    // Always two decimals, with grouping only for display. In a locale with ',' for grouping and
    // '.' for the point, 1234.5 shows as "1,234.50" and edits as "1234.50".
    return FormatFloat(displayText ? "#,##0.00" : "0.00", value);
}

std::string TFloatField::DefaultText(bool displayText) const {
    if (IsNull())
        return {};
    const double value = AsFloat();
    const std::string& format = TextFormat(displayText);
    if (!format.empty())
        return FormatFloat(format, value);
    // Currency is used only without a format, since an explicit format wins.
    return Currency ? CurrencyText(value, displayText) : PlainFloatText(value, Precision);
}

// Keeps the float storage and paths; only the data type and the Currency rendering differ.
TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
    SetDataType(ftCurrency);
    Currency = true;
}
