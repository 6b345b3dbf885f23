/*
 * Keeps a data field's value as a 64-bit integer scaled by Size() decimal places, and hands every
 * other field kind to the base BCD field. Getters read that integer through GetRawData and turn it
 * exactly into currency's four places, a whole number, a double or text through Rescale and the
 * scaled-integer helpers. Setters turn their input into the scaled integer and finish in
 * StoreScaled, which checks MinValue and MaxValue in currency units before SetData. The float,
 * currency and integer setters rethrow conversion failures through RaiseConversionError, whose
 * message names the field.
 */
#include <charconv>
#include <cmath>

#include "firebird/bcd_utils.h"
#include "firebird/component_path.h"
#include "firebird/scaled_int.h"
#include "firebird_datasets/fib_fields.h"
#include "platform/db/dataset.h"
#include "platform/rtl/decimal_digits.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/float_format.h"

namespace {

// Currency values carry four decimal places, so 12.5 as currency is 125000.
constexpr int CurrencyPlaces = 4;
// Byte size of the stored scaled integer, given to InitSize and reported by DataSize for data
// fields.
constexpr int ScaledIntegerSize = 8;

// value / 10^fromPlaces with toPlaces places, rounded half away from zero, in exact arithmetic.
std::int64_t Rescale(std::int64_t value, int fromPlaces, int toPlaces) {
    std::int64_t result = 0;
    // Throws EConvertError when the result does not fit in 64 bits; for example Rescale(12345, 2,
    // 4) reads 123.45 and returns 1234500.
    if (!DecimalToScaledInt64(DecimalFromInt64(value, fromPlaces), toPlaces, result))
        throw EConvertError("Numeric value " + ScaledInt64ToStrSep(fromPlaces, ".", value) +
                            " is out of range");
    return result;
}

bool TryParseLocalDecimal(const std::string& text, DecimalDigits& value) {
    // The process number format is tried first, then "." as the separator, so "1.5" is still read
    // where the locale uses a comma.
    return TryReadDecimal(text, NumberFormat(), value) || TryParseDecimal(text, ".", value);
}

}  // namespace

TFIBBCDField::TFIBBCDField(TComponent* AOwner) : TBCDField(AOwner) {
    InitSize(ScaledIntegerSize);
}

int TFIBBCDField::DataSize() const {
    // Only data fields hold the scaled integer; other field kinds use the base field's size.
    return FieldKind == fkData ? ScaledIntegerSize : TBCDField::DataSize();
}

bool TFIBBCDField::GetRawData(std::int64_t& value) const {
    // readingRaw_ stays set for the life of this scope, which covers the GetData call.
    TFlagScope reading(readingRaw_);
    Variant data;
    // A failed read, a Null and an Empty variant all count as no value: value becomes 0 and the
    // result is false, which the getters turn into Null or empty text.
    const bool present = GetData(data) && !data.IsNull() && !data.IsEmpty();
    value = present ? data.AsInt64() : 0;
    return present;
}

std::int64_t TFIBBCDField::RawValue() const {
    std::int64_t value = 0;
    // An absent value reads as 0 here, so the numeric getters of a null field return zero.
    GetRawData(value);
    return value;
}

void TFIBBCDField::RaiseConversionError(const std::exception& error) const {
    // An unnamed field is named by its dataset's path plus its FieldName, for example
    // "Form1.Query1.PRICE".
    const std::string path =
        Name().empty() ? ComponentPath(DataSet()) + "." + FieldName : ComponentPath(this);
    throw Exception(path + "\r\n" + error.what());
}

void TFIBBCDField::StoreScaled(std::int64_t value) {
    // Both bounds zero means no range check. The bounds are currency values, so value is first
    // brought to four places: with Size() 2, 12345 (123.45) becomes 1234500 before the comparison.
    if (MinValue != 0 || MaxValue != 0) {
        const std::int64_t units = Rescale(value, Size(), CurrencyPlaces);
        if (units < MinValue || units > MaxValue)
            RangeError(ScaledInt64ToStrSep(Size(), NumberFormat().DecimalSeparator, value),
                       CurrToStr(MinValue), CurrToStr(MaxValue));
    }
    SetData(Variant(static_cast<long long>(value)));
}

double TFIBBCDField::GetAsFloat() const {
    if (FieldKind != fkData)
        return TBCDField::GetAsFloat();
    // Through the exact text, so the double is the one nearest the decimal value; read by
    // from_chars, as strtod would stop at the "." wherever the process locale has another point.
    const std::string text = ScaledInt64ToStrSep(Size(), ".", RawValue());
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::int64_t TFIBBCDField::GetAsCurrency() const {
    if (FieldKind != fkData)
        return TBCDField::GetAsCurrency();
    // With Size() 2, a raw 12345 (123.45) gives 1234500.
    return Rescale(RawValue(), Size(), CurrencyPlaces);
}

std::int64_t TFIBBCDField::GetAsInt64() const {
    if (FieldKind != fkData)
        return TBCDField::GetAsLargeInt();
    // With Size() 2, a raw 12345 gives the whole number 123.
    return Rescale(RawValue(), Size(), 0);
}

TBcd TFIBBCDField::AsBCD() const {
    TBcd bcd;
    // Other field kinds go through AsCurrency, so their BCD always has four places.
    if (FieldKind != fkData)
        ScaledInt64ToBcd(CurrencyPlaces, bcd, AsCurrency());
    else
        ScaledInt64ToBcd(Size(), bcd, RawValue());
    return bcd;
}

Variant TFIBBCDField::GetAsVariant() const {
    if (FieldKind != fkData)
        return TBCDField::GetAsVariant();
    std::int64_t value = 0;
    if (!GetRawData(value))
        return Variant::Null();
    // A field with decimal places gives a double; a field with no places gives the exact integer.
    if (Size() > 0)
        return Variant(GetAsFloat());
    return Variant(static_cast<long long>(value));
}

std::string TFIBBCDField::GetAsString() const {
    if (FieldKind != fkData)
        return TBCDField::GetAsString();
    std::int64_t value = 0;
    if (!GetRawData(value))
        return {};
    if (Size() > 0)
        return ScaledInt64ToStrSep(Size(), NumberFormat().DecimalSeparator, value);
    return Int64ToStrExact(value);
}

std::string TFIBBCDField::DefaultText(bool displayText) const {
    if (FieldKind != fkData)
        return TBCDField::DefaultText(displayText);
    std::int64_t value = 0;
    if (!GetRawData(value))
        return {};
    // A field with no places ignores any format and shows the plain integer.
    if (Size() <= 0)
        return Int64ToStrExact(value);
    const std::string& format = TextFormat(displayText);
    if (!format.empty())
        return FormatScaledInt64(format, Size(), value);
    // A currency field without a format gets two places, with thousands grouping only in display
    // text.
    if (Currency)
        return FormatScaledInt64(displayText ? "#,##0.00" : "0.00", Size(), value);
    return ScaledInt64ToStrSep(Size(), NumberFormat().DecimalSeparator, value);
}

void TFIBBCDField::SetAsStringValue(const std::string& value) {
    if (FieldKind != fkData) {
        TBCDField::SetAsStringValue(value);
        return;
    }
    // Empty text makes the field Null instead of storing zero.
    if (value.empty()) {
        Clear();
        return;
    }
    DecimalDigits parsed;
    std::int64_t scaled = 0;
    // Text that is not a number and a number that does not fit 64 bits at Size() places both raise
    // this DatabaseError, not RaiseConversionError.
    if (!TryParseLocalDecimal(value, parsed) || !DecimalToScaledInt64(parsed, Size(), scaled))
        DatabaseError("'" + value + "' is not a valid floating point value for field '" + DisplayName() +
                      "'");
    StoreScaled(scaled);
}

void TFIBBCDField::SetAsFloatValue(double value) {
    if (FieldKind != fkData) {
        TBCDField::SetAsFloatValue(value);
        return;
    }
    std::int64_t scaled = 0;
    try {
        // NaN and infinities are refused before conversion; a throw from DecimalFromDouble is
        // caught too and rethrown with the field's path.
        if (!std::isfinite(value) || !DecimalToScaledInt64(DecimalFromDouble(value), Size(), scaled))
            throw EConvertError("'" + FloatToStr(value) + "' is not a valid floating point value");
    } catch (const std::exception& error) {
        RaiseConversionError(error);
    }
    StoreScaled(scaled);
}

void TFIBBCDField::SetAsCurrencyValue(std::int64_t value) {
    if (FieldKind != fkData) {
        TBCDField::SetAsCurrencyValue(value);
        return;
    }
    std::int64_t scaled = 0;
    try {
        // With Size() 2, currency 1234500 (123.45) becomes 12345.
        scaled = Rescale(value, CurrencyPlaces, Size());
    } catch (const std::exception& error) {
        RaiseConversionError(error);
    }
    StoreScaled(scaled);
}

void TFIBBCDField::SetAsInt64(std::int64_t value) {
    if (FieldKind != fkData) {
        TBCDField::SetAsLargeIntValue(value);
        return;
    }
    std::int64_t scaled = 0;
    try {
        // With Size() 2, the integer 7 becomes 700.
        scaled = Rescale(value, 0, Size());
    } catch (const std::exception& error) {
        RaiseConversionError(error);
    }
    StoreScaled(scaled);
}

void TFIBBCDField::SetAsBCD(const TBcd& value) {
    std::int64_t digits = 0;
    int places = 0;
    // places is the BCD's own scale, which Rescale then brings to the field's.
    if (!BcdToScaledInt64(value, digits, places))
        DatabaseError("Invalid BCD value for field '" + DisplayName() + "'");
    // Other field kinds go through SetAsCurrencyValue, which hands them to the base field.
    if (FieldKind != fkData)
        SetAsCurrencyValue(Rescale(digits, places, CurrencyPlaces));
    else
        StoreScaled(Rescale(digits, places, Size()));
}

void TFIBBCDField::SetAsVariant(const Variant& value) {
    // Only a 64-bit integer variant on a data field takes the exact path; every other variant goes
    // to the base SetAsVariant.
    if (FieldKind == fkData && value.VarType() == varInt64)
        SetAsInt64(value.AsInt64());
    else
        TBCDField::SetAsVariant(value);
}

void TFIBBCDField::Assign(const TPersistent& source) {
    const auto* bcdSource = dynamic_cast<const TBCDField*>(&source);
    // Non-BCD sources and calculated BCD sources use the base Assign; any other source has its
    // value copied through its text, and a Null source clears this field.
    if (bcdSource == nullptr || bcdSource->Calculated()) {
        TBCDField::Assign(source);
        return;
    }
    if (bcdSource->IsNull())
        Clear();
    else
        SetAsString(bcdSource->AsString());
}
