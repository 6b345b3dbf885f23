/*
 * Stores and converts the two exact decimal field kinds. TBCDField routes every setter into
 * SetAsCurrencyValue, which checks the range and stores a currency Variant in ten-thousandths.
 * TFMTBCDField routes them into SetDecimal, which rounds to Size places, checks the bounds and the
 * precision, and stores the decimal as text with "." as separator. Each TFMTBCDField getter
 * reparses that text through Decimal(), so data that is not a string reads as a default
 * DecimalDigits.
 */
#include "platform/db/bcd_fields.h"

#include <algorithm>
#include <cmath>

#include "platform/db/dataset.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/strings.h"

namespace {

bool IsBlank(const Variant& value) {
    return value.IsNull() || value.IsEmpty();
}

// The comparison is exact on int64 units of 4 places when both values fit; otherwise both are
// parsed as doubles from their 18-place text.
int CompareDecimals(const DecimalDigits& a, const DecimalDigits& b) {
    std::int64_t left = 0;
    std::int64_t right = 0;
    const int places = 4;
    if (DecimalToScaledInt64(a, places, left) && DecimalToScaledInt64(b, places, right))
        return left < right ? -1 : (left > right ? 1 : 0);
    double x = 0;
    double y = 0;
    TryStrToFloat(DecimalText(a, 18, "."), x, TNumberFormat{});
    TryStrToFloat(DecimalText(b, 18, "."), y, TNumberFormat{});
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

std::string DecimalText(const DecimalDigits& value, int places, std::string_view separator) {
    std::string integer = value.IntegerDigits();
    // A zero never gets a minus sign, and an empty integer part is written as "0".
    std::string text = (value.negative && !value.IsZero() ? "-" : "") + (integer.empty() ? "0" : integer);
    if (places > 0)
        text.append(separator).append(value.FractionDigits(places));
    return text;
}

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftBCD);
    // By default Size is 4 places, the currency's own scale.
    InitSize(4);
    SetNumberChars("+-0123456789");
}

void TBCDField::CheckTypeSize(int value) const {
    if (value < 0 || value > 32)
        DatabaseError("Invalid field size");
}

void TBCDField::SetAsVariant(const Variant& value) {
    // A null or empty variant clears the field, a string is parsed, and a currency value stays
    // exact; any other variant goes through double.
    if (IsBlank(value))
        Clear();
    else if (value.IsString())
        SetAsStringValue(value.AsString());
    else if (value.VarType() == varCurrency)
        SetAsCurrencyValue(value.AsCurrency());
    else
        SetAsFloatValue(value.AsDouble());
}

void TBCDField::SetAsStringValue(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    std::int64_t parsed = 0;
    // TryStrToCurr yields ten-thousandths, so "1.5" becomes 15000.
    if (!TryStrToCurr(value, parsed))
        DatabaseError("'" + value + "' is not a valid floating point value for field '" + DisplayName() +
                      "'");
    SetAsCurrencyValue(parsed);
}

void TBCDField::SetAsFloatValue(double value) {
    std::int64_t units = 0;
    // A non-finite double and a value whose 4-place scaled form does not fit in int64 both raise
    // the same error.
    if (!std::isfinite(value) || !DecimalToScaledInt64(DecimalFromDouble(value), 4, units))
        DatabaseError("'" + FloatToStr(value) + "' is not a valid floating point value for field '" +
                      DisplayName() + "'");
    SetAsCurrencyValue(units);
}

void TBCDField::SetAsLargeIntValue(std::int64_t value) {
    std::int64_t units = 0;
    if (!DecimalToScaledInt64(DecimalFromInt64(value), 4, units))
        DatabaseError("'" + IntToStr(value) + "' is not a valid floating point value for field '" +
                      DisplayName() + "'");
    SetAsCurrencyValue(units);
}

void TBCDField::SetAsCurrencyValue(std::int64_t value) {
    // Both bounds at 0 means no range. Otherwise the bounds are in ten-thousandths too, so
    // MaxValue 1000000 allows up to 100.0000.
    if ((MinValue != 0 || MaxValue != 0) && (value < MinValue || value > MaxValue))
        RangeError(CurrToStr(value), CurrToStr(MinValue), CurrToStr(MaxValue));
    SetData(Variant::FromCurrency(value));
}

std::string TBCDField::GetAsString() const {
    return IsNull() ? std::string() : CurrToStr(AsCurrency());
}

std::string TBCDField::DefaultText(bool displayText) const {
    if (IsNull())
        return {};
    const std::string& format = TextFormat(displayText);
    if (!format.empty())
        return FormatScaled(format, AsCurrency(), 4, NumberFormat());
    // Without a format, Currency fields print through the double from AsFloat, and the others
    // print the exact currency value.
    return Currency ? CurrencyText(AsFloat(), displayText) : CurrToStr(AsCurrency());
}

TFMTBCDField::TFMTBCDField(TComponent* AOwner) : TNumericField(AOwner) {
    SetDataType(ftFMTBcd);
    // By default Size is 8 places.
    InitSize(8);
    SetNumberChars("+-0123456789");
}

void TFMTBCDField::CheckTypeSize(int value) const {
    if (value < 0 || value > MaxBcdDigits)
        DatabaseError("Invalid field size");
}

DecimalDigits TFMTBCDField::Decimal() const {
    DecimalDigits value;
    Variant data;
    // Missing data or data that is not a string leaves the default DecimalDigits.
    if (GetData(data) && data.IsString())
        TryParseDecimal(data.AsString(), ".", value);
    return value;
}

void TFMTBCDField::SetDecimal(DecimalDigits value) {
    // Rounding comes first, so a value rounded up into a new integer digit is checked with that
    // digit. With Precision 18 and Size 8 at most 10 integer digits pass, so 12345678901.5 raises
    // RangeError.
    value.RoundToPlaces(Size());
    const int integerDigits = static_cast<int>(value.IntegerDigits().size());
    // An empty or unparsable bound counts as no bound.
    auto bound = [](const std::string& text, DecimalDigits& out) {
        return !text.empty() && TryParseDecimal(text, ".", out);
    };
    DecimalDigits low;
    DecimalDigits high;
    const bool hasLow = bound(MinValue, low);
    const bool hasHigh = bound(MaxValue, high);
    if ((hasLow && CompareDecimals(value, low) < 0) || (hasHigh && CompareDecimals(value, high) > 0) ||
        (Precision > 0 && integerDigits > Precision - Size()))
        RangeError(DecimalText(value, Size(), "."), MinValue, MaxValue);
    // Always stored with exactly Size places and "." whatever the locale, so that Decimal() can
    // parse it back.
    SetData(Variant(DecimalText(value, Size(), ".")));
}

void TFMTBCDField::SetAsVariant(const Variant& value) {
    if (IsBlank(value))
        Clear();
    else if (value.IsString())
        SetAsStringValue(value.AsString());
    else if (value.VarType() == varCurrency)
        SetAsCurrencyValue(value.AsCurrency());
    else if (value.VarType() == varInt64)
        SetAsLargeIntValue(value.AsInt64());
    else
        SetAsFloatValue(value.AsDouble());
}

void TFMTBCDField::SetAsStringValue(const std::string& value) {
    if (value.empty()) {
        Clear();
        return;
    }
    DecimalDigits parsed;
    // Input is read with the field's NumberFormat, unlike the stored text.
    if (!TryReadDecimal(value, NumberFormat(), parsed))
        DatabaseError("'" + value + "' is not a valid BCD value for field '" + DisplayName() + "'");
    SetDecimal(parsed);
}

TBcd TFMTBCDField::AsBCD() const {
    TBcd bcd;
    const DecimalDigits value = Decimal();
    // Integer digits plus Size, clamped to 1..MaxBcdDigits: 123.45 with Size 2 asks for 5 digits,
    // 2 of them after the point.
    const int digits = static_cast<int>(value.IntegerDigits().size()) + Size();
    TryDecimalToBcd(value, std::clamp(digits, 1, MaxBcdDigits), Size(), bcd);
    return bcd;
}

void TFMTBCDField::SetAsBCD(const TBcd& value) {
    DecimalDigits decimal;
    if (!TryBcdToDecimal(value, decimal))
        DatabaseError("Invalid BCD value for field '" + DisplayName() + "'");
    SetDecimal(decimal);
}

double TFMTBCDField::GetAsFloat() const {
    double value = 0;
    if (!IsNull())
        TryStrToFloat(DecimalText(Decimal(), Size(), "."), value, TNumberFormat{});
    return value;
}

std::string TFMTBCDField::GetAsString() const {
    // Shown with the locale's decimal separator rather than the stored ".".
    return IsNull() ? std::string() : DecimalText(Decimal(), Size(), NumberFormat().DecimalSeparator);
}

std::string TFMTBCDField::DefaultText(bool displayText) const {
    if (IsNull())
        return {};
    const std::string& format = TextFormat(displayText);
    // A display or edit format is applied to the double from AsFloat, not to the exact text.
    if (!format.empty())
        return FormatFloat(format, AsFloat());
    return Currency ? CurrencyText(AsFloat(), displayText) : GetAsString();
}
