/*
 * Converts single column values between three forms: the server's fetched bytes, the record image,
 * and Variants. StoreFetched turns a server value into the record form. Read and Write move values
 * between that form and Variants, so the byte layout each of them uses for a type must match.
 * Dates are kept in the same shifted day count in all three, so a DATE or TIMESTAMP goes from
 * fetch to read to write without a further shift. The anonymous helpers handle scaling, text
 * lengths and counted OCTETS texts for these three entry points.
 */
#include "firebird_datasets/record_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "firebird/server_stamp.h"
#include "firebird/sql_types.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/timestamp.h"

namespace {

using fibds::LoadValue;
using fibds::StoreValue;

// The record's dates are TTimeStamp dates: the server's day numbers shifted by one count, TDateTime's
// by the other.
static_assert(DateDelta - TimeStampToServerDays == ServerDayOfDateTimeZero);
// Held as a double so time-of-day divisions below give a fraction of a day instead of an integer
// quotient.
constexpr double kServerTimeUnitsPerDay = static_cast<double>(ServerTimeUnitsPerDay);

// Powers of ten by repeated multiplication, exact in 64 bits; an exponent of 0 or below gives 1,
// so callers pass only the positive shift.
std::int64_t Pow10(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// Turns a stored integer into its decimal value: 12345 at scale -2 gives 123.45.
double Scaled(double unscaled, int scale) {
    return unscaled * std::pow(10.0, scale);
}

// The inverse of Scaled: 123.45 at scale -2 gives 12345. llround rounds to nearest, so a product
// such as 12344.9999 still gives 12345 rather than truncating.
std::int64_t Unscaled(const Variant& value, int scale) {
    return std::llround(value.AsDouble() * std::pow(10.0, -scale));
}

// A time stamp in the record: the day as DATE keeps it, then the server's time of day.
using RecordStamp = TServerStamp;

// Before 1899 the time of day counts backwards, as TDateTime counts it.
TDateTime StampToDateTime(const RecordStamp& stamp) {
    // Whole days relative to TDateTime's day zero.
    const double date = static_cast<double>(stamp.date) - DateDelta;
    const double time = static_cast<double>(stamp.time) / kServerTimeUnitsPerDay;
    // For negative days the fraction is subtracted: day -2 with a quarter-day time gives -2.25,
    // the form Write's trunc turns back into day -2.
    return date < 0 ? date - time : date + time;
}

// Characters of a text as a field shows them: up to the first zero byte, and without trailing
// blanks when trimmed.
std::size_t TextLength(const char* chars, int size, bool trim) {
    // strnlen stops at size, so a text that fills its place with no zero byte still ends at the
    // place's end.
    std::size_t length = strnlen(chars, static_cast<std::size_t>(size));
    if (trim)
        while (length > 0 && chars[length - 1] == ' ') --length;
    return length;
}

void WriteBytes(char* place, int size, std::string_view bytes) {
    // Zero-filling the whole place first leaves a shorter value ended by zero bytes; a longer one
    // is cut at size.
    std::memset(place, 0, static_cast<std::size_t>(size));
    if (!bytes.empty())  // an empty view may have no characters at all
        std::memcpy(place, bytes.data(), std::min(bytes.size(), static_cast<std::size_t>(size)));
}

void StoreVarying(const TFieldDescr& descr, const char* server, char* place) {
    const std::size_t size = static_cast<std::size_t>(descr.Size);
    // VaryingLength is given the place size as well as the server bytes.
    const std::size_t length = VaryingLength(server, size);
    // A counted VARCHAR's place starts with the 16-bit length, which shifts the text two bytes on;
    // PlaceSize reserves those two bytes.
    if (TRecordCodec::KeepsLength(descr)) {
        StoreValue<std::uint16_t>(place, static_cast<std::uint16_t>(length));
        place += 2;
    }
    // The server's text follows its own 2-byte length word; all size bytes are copied, then a zero
    // byte marks the end when the text is shorter.
    std::memcpy(place, server + 2, size);
    if (length < size)
        place[length] = '\0';
}

// An OCTETS VARCHAR: its length, then its bytes.
std::string ReadCounted(const TFieldDescr& descr, const char* place) {
    // The stored length is capped at Size, so a length word larger than the place cannot read past
    // it.
    const std::size_t length =
        std::min<std::size_t>(LoadValue<std::uint16_t>(place), static_cast<std::size_t>(descr.Size));
    return std::string(place + 2, length);
}

void WriteCounted(const TFieldDescr& descr, std::string_view bytes, char* place) {
    // A value longer than Size is cut to Size bytes; the length word records the cut length, and
    // WriteBytes zero-fills the rest.
    const std::size_t length = std::min(bytes.size(), static_cast<std::size_t>(descr.Size));
    StoreValue<std::uint16_t>(place, static_cast<std::uint16_t>(length));
    WriteBytes(place + 2, descr.Size, bytes.substr(0, length));
}

RecordStamp FetchedStamp(const char* server) {
    const auto stamp = LoadValue<ISC_TIMESTAMP>(server);
    // The date gets the same TimeStampToServerDays shift as a fetched DATE, so both types keep one
    // day count in the record.
    return {stamp.timestamp_date + TimeStampToServerDays, static_cast<std::int32_t>(stamp.timestamp_time)};
}

Variant ReadInteger(const TFieldDescr& descr, const char* place, TValueForm form) {
    // INTEGER is read from 4 bytes and anything else from 2, sign-extended into 32 bits.
    const std::int32_t raw =
        descr.SqlType == SQL_LONG ? LoadValue<std::int32_t>(place) : LoadValue<std::int16_t>(place);
    // A scaled column is always read as a number, even with the Boolean form: raw 250 at scale -2
    // reads as 2.5.
    if (descr.Scale != 0)
        return Variant(Scaled(raw, descr.Scale));
    if (form == TValueForm::Boolean)
        return Variant(raw != 0);
    return Variant(static_cast<int>(raw));
}

void WriteInteger(const TFieldDescr& descr, const Variant& value, char* place) {
    std::int64_t number = 0;
    // The scale is checked first, so a scaled column never takes the boolean path.
    if (descr.Scale != 0)
        number = Unscaled(value, descr.Scale);
    else if (value.VarType() == varBoolean)
        number = value.AsBoolean() ? 1 : 0;
    else
        number = value.AsInt64();
    // The 64-bit number is cast to the column's width, 4 bytes for INTEGER and 2 for SMALLINT.
    if (descr.SqlType == SQL_LONG)
        StoreValue<std::int32_t>(place, static_cast<std::int32_t>(number));
    else
        StoreValue<std::int16_t>(place, static_cast<std::int16_t>(number));
}

}  // namespace

// Fixed-width types have set sizes here; BOOLEAN takes 2 because the record keeps every boolean as
// a 16-bit 0 or 1, though StoreFetched reads one server byte for it. Texts, blobs and other types
// take the engine's length.
std::int32_t TRecordCodec::ValueSize(std::int16_t sqlType, std::size_t sqlLength) {
    switch (sqlType) {
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
        case SQL_TIMESTAMP:
        case SQL_INT64:
            return 8;
        case SQL_FLOAT:
        case SQL_LONG:
        case SQL_TYPE_TIME:
        case SQL_TYPE_DATE:
            return 4;
        case SQL_SHORT:
        case SQL_BOOLEAN16:
        case SQL_BOOLEAN:
            return 2;
        default:
            return static_cast<std::int32_t>(sqlLength);
    }
}

ISC_QUAD TRecordCodec::ReadQuad(const std::byte* place) {
    return LoadValue<ISC_QUAD>(place);
}

void TRecordCodec::WriteQuad(std::byte* place, ISC_QUAD id) {
    StoreValue<ISC_QUAD>(place, id);
}

// GUID and DB key columns, and OCTETS CHARs, are raw bytes, so padding and zero bytes inside them
// are data.
bool TRecordCodec::ReadsAllBytes(const TFieldDescr& descr, TValueForm form) {
    return descr.IsGUID || descr.IsDBKey || form == TValueForm::AllBytes ||
           (descr.IsOctets && descr.SqlType == SQL_TEXT);
}

bool TRecordCodec::KeepsLength(const TFieldDescr& descr) {
    // Only an OCTETS VARCHAR that is not held in the separate string store needs the length word;
    // a zero byte cannot mark its end.
    return descr.SqlType == SQL_VARYING && descr.IsOctets && !descr.InStringStore;
}

std::int32_t TRecordCodec::PlaceSize(const TFieldDescr& descr) {
    // For example, an OCTETS VARCHAR(10) outside the string store takes 12 bytes and a plain
    // VARCHAR(10) takes 10.
    return KeepsLength(descr) ? descr.Size + 2 : descr.Size;
}

bool TRecordCodec::TrimsPadding(const TFieldDescr& descr) {
    return descr.SqlType == SQL_TEXT && !descr.IsOctets;
}

bool TRecordCodec::KeepsInt64AsDouble(const TFieldDescr& descr) const {
    // Scale -5 or smaller has more decimals than Currency's four, so the value is kept as a
    // double; scale -4 still keeps the integer.
    return descr.SqlType == SQL_INT64 && descr.Scale < -4 && !int64AsBCD_;
}

void TRecordCodec::StoreFetched(const TFieldDescr& descr, const char* server, std::byte* to) const {
    auto* place = reinterpret_cast<char*>(to);
    switch (descr.SqlType) {
        case SQL_VARYING:
            StoreVarying(descr, server, place);
            return;
        case SQL_TYPE_DATE:
            // Days are shifted into the record's count on fetch and shifted back only when Read
            // turns them into TDateTime.
            StoreValue<std::int32_t>(place, LoadValue<ISC_DATE>(server) + TimeStampToServerDays);
            return;
        case SQL_TYPE_TIME:
            StoreValue<std::int32_t>(place, static_cast<std::int32_t>(LoadValue<ISC_TIME>(server)));
            return;
        case SQL_TIMESTAMP:
            StoreValue<RecordStamp>(place, FetchedStamp(server));
            return;
        case SQL_INT64:
            // The same test is used in ReadInt64 and WriteInt64, so all three agree on whether the
            // 8 bytes hold a double or an integer.
            if (KeepsInt64AsDouble(descr))
                StoreValue<double>(place,
                                   Scaled(static_cast<double>(LoadValue<std::int64_t>(server)), descr.Scale));
            else
                std::memcpy(place, server, 8);
            return;
        case SQL_BOOLEAN16:
            // Any non-zero server value becomes 1, so Read and comparisons see only 0 or 1.
            StoreValue<std::int16_t>(place, LoadValue<std::int16_t>(server) != 0 ? 1 : 0);
            return;
        case SQL_BOOLEAN:
            StoreValue<std::int16_t>(place, server[0] != 0 ? 1 : 0);
            return;
        default:  // CHAR keeps the server's padding
            std::memcpy(place, server, static_cast<std::size_t>(descr.Size));
    }
}

Variant TRecordCodec::Read(const TFieldDescr& descr, const std::byte* from, TValueForm form,
                           bool trimText) const {
    const auto* place = reinterpret_cast<const char*>(from);
    switch (descr.SqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            // The order matters: a counted VARCHAR must be read through its length word before the
            // all-bytes and zero-ended cases.
            if (KeepsLength(descr))
                return Variant(ReadCounted(descr, place));
            if (ReadsAllBytes(descr, form))
                return Variant(std::string(place, static_cast<std::size_t>(descr.Size)));
            return Variant(
                std::string(place, TextLength(place, descr.Size, trimText && TrimsPadding(descr))));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return Variant(LoadValue<double>(place));
        case SQL_FLOAT:
            return Variant(static_cast<double>(LoadValue<float>(place)));
        case SQL_LONG:
        case SQL_SHORT:
            return ReadInteger(descr, place, form);
        case SQL_INT64:
            return ReadInt64(descr, place, form);
        case SQL_TIMESTAMP:
            return Variant::FromDateTime(StampToDateTime(LoadValue<RecordStamp>(place)));
        case SQL_TYPE_DATE:
            // The stored day count minus DateDelta gives TDateTime days, the inverse of Write's
            // plus DateDelta.
            return Variant::FromDateTime(static_cast<double>(LoadValue<std::int32_t>(place)) - DateDelta);
        case SQL_TYPE_TIME:
            return Variant::FromDateTime(static_cast<double>(LoadValue<std::int32_t>(place)) /
                                         kServerTimeUnitsPerDay);
        case SQL_BOOLEAN16:
        case SQL_BOOLEAN:
            // Both boolean kinds were stored as 16-bit values, so one read serves both.
            return Variant(LoadValue<std::int16_t>(place) != 0);
        default:
            return Variant(std::string(place, static_cast<std::size_t>(descr.Size)));
    }
}

Variant TRecordCodec::ReadInt64(const TFieldDescr& descr, const char* place, TValueForm form) const {
    if (KeepsInt64AsDouble(descr))
        return Variant(LoadValue<double>(place));
    const auto unscaled = LoadValue<std::int64_t>(place);
    // ScaledInteger gives the raw stored integer, so 123.45 at scale -2 reads as 12345.
    if (form == TValueForm::ScaledInteger)
        return Variant(static_cast<long long>(unscaled));
    if (form == TValueForm::Currency) {
        // Currency counts ten-thousandths: exact for scales down to -4.
        const int shift = 4 + descr.Scale;
        // For scale -2, shift is 2: 12345 becomes 1234500 ten-thousandths, 123.45. A negative
        // shift arises only when BIGINTs are kept as BCD; at scale -6, 1234567 divided by 100
        // gives 12345 (1.2345), truncated toward zero.
        if (shift >= 0)
            return Variant::FromCurrency(unscaled * Pow10(shift));
        return Variant::FromCurrency(unscaled / Pow10(-shift));
    }
    if (descr.Scale == 0)
        return Variant(static_cast<long long>(unscaled));
    // Scaled non-currency values come back as doubles and may lose exactness past 15 or 16 digits.
    return Variant(Scaled(static_cast<double>(unscaled), descr.Scale));
}

void TRecordCodec::Write(const TFieldDescr& descr, const Variant& value, TValueForm form,
                         std::byte* to) const {
    auto* place = reinterpret_cast<char*>(to);
    switch (descr.SqlType) {
        case SQL_TEXT:
        case SQL_VARYING:
            // The text branches mirror Read's layouts: a length-counted OCTETS VARCHAR, a UTF-8
            // text passed through Utf8LeftBytes with the place size, or plain zero-padded bytes.
            if (KeepsLength(descr)) {
                WriteCounted(descr, value.AsString(), place);
            } else if (descr.IsUtf8Text) {
                const std::string text = value.AsString();
                WriteBytes(place, descr.Size, Utf8LeftBytes(text, static_cast<std::size_t>(descr.Size)));
            } else {
                WriteBytes(place, descr.Size, value.AsString());
            }
            return;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            StoreValue<double>(place, value.AsDouble());
            return;
        case SQL_FLOAT:
            // A double is narrowed to float here, so values outside float's precision lose digits.
            StoreValue<float>(place, static_cast<float>(value.AsDouble()));
            return;
        case SQL_LONG:
        case SQL_SHORT:
            WriteInteger(descr, value, place);
            return;
        case SQL_INT64:
            WriteInt64(descr, value, form, place);
            return;
        case SQL_TIMESTAMP:
            StoreValue<RecordStamp>(place, ServerStampOf(value.AsDateTime()));
            return;
        case SQL_TYPE_DATE:
            StoreValue<std::int32_t>(place,
                                     static_cast<std::int32_t>(std::trunc(value.AsDateTime()) + DateDelta));
            return;
        case SQL_TYPE_TIME:
            StoreValue<std::int32_t>(place, TimeOfDayTenThousandths(value.AsDateTime()));
            return;
        case SQL_BOOLEAN16:
        case SQL_BOOLEAN:
            StoreValue<std::int16_t>(place, value.AsBoolean() ? 1 : 0);
            return;
        default:
            WriteBytes(place, descr.Size, value.AsString());
    }
}

void TRecordCodec::WriteInt64(const TFieldDescr& descr, const Variant& value, TValueForm form,
                              char* place) const {
    // The same KeepsInt64AsDouble test as on read, so a double-kept column is written as a double
    // whatever the form.
    if (KeepsInt64AsDouble(descr)) {
        StoreValue<double>(place, value.AsDouble());
        return;
    }
    std::int64_t unscaled = 0;
    // An Int64 Variant, or any value under ScaledInteger, is taken as already unscaled: 12345
    // stays 12345 at any scale.
    if (form == TValueForm::ScaledInteger || value.VarType() == varInt64) {
        unscaled = value.AsInt64();
    } else if (value.VarType() == varCurrency) {
        // The inverse of ReadInt64's Currency case: at scale -2, 1234500 ten-thousandths divided
        // by 100 gives 12345.
        const int shift = 4 + descr.Scale;
        const std::int64_t units = value.AsCurrency();
        unscaled = shift >= 0 ? units / Pow10(shift) : units * Pow10(-shift);
    } else {
        // Other Variants are scaled as doubles and rounded by Unscaled.
        unscaled = Unscaled(value, descr.Scale);
    }
    StoreValue<std::int64_t>(place, unscaled);
}
