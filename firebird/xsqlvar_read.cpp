// Reading a variable as each application type. Scaled integers are read in integer arithmetic.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "firebird/bcd_utils.h"
#include "firebird/blob_stream.h"
#include "firebird/date_text.h"
#include "firebird/fib_errors.h"
#include "firebird/scaled_int.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/str_basics.h"
#include "firebird/xsqlda.h"
#include "platform/rtl/datetime_parse.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace {

[[noreturn]] void ConversionError() {
    // Every read raises this one client error for an unsupported type, a bad text or an overflow.
    RaiseClientError(fceInvalidDataConversion);
}

std::int64_t MultiplyExact(std::int64_t value, int power) {
    std::int64_t result = value;
    // Multiplies by 10 power times, checking each step: 5 with power 3 gives 5000, while an INT64
    // near its maximum raises.
    for (int i = 0; i < power; ++i)
        if (__builtin_mul_overflow(result, std::int64_t{10}, &result))
            ConversionError();
    return result;
}

// value x 10^scale rounded half away from zero; overflow: error 33.
std::int64_t RoundedRescale(std::int64_t value, int scale) {
    if (scale >= 0)
        return MultiplyExact(value, scale);
    // 10^19 does not fit in 64 bits, so the table stops at 10^18; any finer scale rounds every
    // INT64 to 0.
    if (scale < -18)
        return 0;
    const std::int64_t divisor = PowersOfTen[static_cast<std::size_t>(-scale)];
    const std::int64_t quotient = value / divisor;
    const std::int64_t remainder = value % divisor;
    // Ties round away from zero: 12345 at -2 gives remainder 45 < 55, so 123; 12350 gives 50 >=
    // 50, so 124; -12350 gives -124.
    if (remainder >= 0 ? remainder >= divisor - remainder : -remainder >= divisor + remainder)
        return quotient + (value < 0 ? -1 : 1);
    return quotient;
}

std::int64_t TruncatedFloat(Extended x) {
    // The range is -2^63 inclusive to 2^63 exclusive, so every value passed converts without
    // overflow; NaN and infinities raise.
    if (!std::isfinite(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L)
        ConversionError();
    // The cast truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    return static_cast<std::int64_t>(x);
}

std::int64_t RoundedFloat(Extended x) {
    return TruncatedFloat(std::round(x));
}

TDateTime ServerStampToDateTime(std::int32_t day, std::int64_t units) {
    const double date = static_cast<double>(day) - ServerDayOfDateTimeZero;
    const double time = static_cast<double>(units) / static_cast<double>(ServerTimeUnitsPerDay);
    // Before 30 December 1899 the fraction still counts forward from midnight.
    return date < 0 ? date - time : date + time;
}

}  // namespace

// The helpers of every read are inlined into it: a fetch loop reads each value of each row.
template <typename T>
[[gnu::always_inline]] inline T TFIBXSQLVAR::DataAs() const {
    // dataSize_ is 0 for a buffer this variable did not allocate; its size is unknown, so only the
    // null check applies.
    if (!XSQLVar->sqldata || (dataSize_ != 0 && dataSize_ < sizeof(T)))
        ConversionError();
    T value{};
    // memcpy reads the value whatever the buffer's alignment.
    std::memcpy(&value, XSQLVar->sqldata, sizeof(T));
    return value;
}

std::string TFIBXSQLVAR::RawBytes() const {
    return std::string(RawView());
}

std::string_view TFIBXSQLVAR::RawView() const {
    if (!XSQLVar->sqldata)
        return {};
    const bool varying = ReadSQLType() == SQL_VARYING;
    const std::size_t prefix = varying ? 2 : 0;
    // A decoded text is read from decoded_ with its cut length, never from the engine's buffer.
    if (useDecoded_)
        return {decoded_.data() + prefix, decodedLength_};
    const std::size_t length = SqlLength(*XSQLVar);
    // The value never reaches past the buffer, whatever its length fields say.
    const std::size_t held = dataSize_ ? dataSize_ : length + prefix;
    if (held < prefix)
        return {};
    const std::size_t room = std::min(length, held - prefix);
    const char* from = XSQLVar->sqldata;
    if (!varying)
        return {from, room};
    // The VARYING length comes from VaryingLength, given room as the bound.
    return {from + prefix, VaryingLength(from, room)};
}

[[gnu::always_inline]] inline std::int64_t TFIBXSQLVAR::ScaledInteger() const {
    switch (ReadSQLType()) {
        case SQL_SHORT:
            return DataAs<std::int16_t>();
        case SQL_LONG:
            return DataAs<std::int32_t>();
        default:
            // Every other type reads 8 bytes; callers reach here for SHORT, LONG or INT64 only.
            return DataAs<std::int64_t>();
    }
}

[[gnu::always_inline]] inline std::int64_t TFIBXSQLVAR::RescaledInteger() {
    const std::int64_t value = ScaledInteger();
    const int scale = XSQLVar->sqlscale;
    if (scale >= 0)
        return MultiplyExact(value, scale);
    // Division truncates toward zero: 12345 at scale -3 gives 12, -12345 gives -12; 7 at scale 2
    // gives 700.
    return scale < -18 ? 0 : value / PowersOfTen[static_cast<std::size_t>(-scale)];
}

bool TFIBXSQLVAR::IsDbKey() const {
    const std::string_view name(XSQLVar->sqlname,
                                static_cast<std::size_t>(std::clamp<int>(XSQLVar->sqlname_length, 0, 32)));
    return name == "DB_KEY" || name == "RDB$DB_KEY";
}

std::string TFIBXSQLVAR::BlobText() {
    // A parameter's blob, or one without a query, has no content to read and shows the
    // placeholder.
    if (IsParameter() || !OwnerQuery)
        return "(BLOB)";
    try {
        TFIBBlobStream stream;
        stream.SetLibrary(OwnerQuery->Library());
        stream.SetDatabase(OwnerQuery->DBHandle());
        stream.SetTransaction(OwnerQuery->TRHandle());
        stream.SetBlobFilters(OwnerQuery->BlobFilters());
        stream.SetBlobSubType(XSQLVar->sqlsubtype);
        stream.SetTextCoding(*textCoding_);
        stream.SetBlobID(ReadAsQuad());
        return stream.GetAsString();
    } catch (const Exception&) {
        // A failed read shows the placeholder instead of raising, so a blob column can always be
        // shown as text.
        return "(BLOB)";
    }
}

std::string_view TFIBXSQLVAR::TextView() const {
    std::string_view text = RawView();
    // OCTETS is bytes: 0x00 to 0x20 at its end are part of the value.
    if (OwnerQuery && OwnerQuery->TrimCharFields() && !IsOctetsCharSet(*XSQLVar))
        while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string TFIBXSQLVAR::ReadAsString() {
    // A text column, the usual case, is made in place, without appending to an empty string.
    const short type = ReadSQLType();
    // A text column, the usual case, is built straight from the view; every other type goes
    // through AppendAsString.
    if ((type == SQL_VARYING || type == SQL_TEXT) && !ReadIsNull())
        return std::string(TextView());
    std::string text;
    AppendAsString(text);
    return text;
}

void TFIBXSQLVAR::AppendAsString(std::string& out) {
    if (ReadIsNull())
        return;
    const int scale = XSQLVar->sqlscale;
    switch (ReadSQLType()) {
        case SQL_VARYING:
        case SQL_TEXT:
            out.append(TextView());
            return;
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            out += FloatToStr(static_cast<double>(ReadAsExtended()));
            return;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (scale > 0)
                AppendInt64(out, RescaledInteger());
            else
                AppendScaledInt64(out, -scale, NumberFormat().DecimalSeparator, ScaledInteger());
            return;
        case SQL_TIMESTAMP:
            AppendDateTimeToStr(out, ReadAsDateTime());
            return;
        case SQL_TYPE_TIME:
            AppendTimeToStr(out, ReadAsDateTime());
            return;
        case SQL_TYPE_DATE:
            AppendDateToStr(out, ReadAsDateTime());
            return;
        case SQL_BLOB:
            out += BlobText();
            return;
        case SQL_ARRAY:
            out += "(ARRAY)";
            return;
        case SQL_BOOLEAN:
        case SQL_BOOLEAN16:
            // The words are fixed, not localised.
            out += ReadAsBoolean() ? "True" : "False";
            return;
        default:
            ConversionError();
    }
}

std::int64_t TFIBXSQLVAR::ReadAsInt64() {
    if (ReadIsNull())
        return 0;
    switch (ReadSQLType()) {
        case SQL_VARYING:
        case SQL_TEXT: {
            std::int64_t value = 0;
            // Text is trimmed and must be a whole integer: " 42 " gives 42, "4.2" raises.
            if (!TryStrToInt64(Trim(RawBytes()), value))
                ConversionError();
            return value;
        }
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return TruncatedFloat(ReadAsExtended());
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Scaled integers truncate: NUMERIC 12.99 reads 12 here, while ReadAsComp rounds it to
            // 13.
            return RescaledInteger();
        case SQL_BOOLEAN:
        case SQL_BOOLEAN16:
            return ReadAsBoolean() ? 1 : 0;
        default:
            ConversionError();
    }
}

std::int32_t TFIBXSQLVAR::ReadAsInteger() {
    const std::int64_t value = ReadAsInt64();
    // The 64-bit result must fit 32 bits, else error: 3000000000 raises.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        ConversionError();
    return static_cast<std::int32_t>(value);
}

Extended TFIBXSQLVAR::ReadAsExtended() {
    if (ReadIsNull())
        return 0;
    switch (ReadSQLType()) {
        case SQL_VARYING:
        case SQL_TEXT: {
            double value = 0;
            if (!TryStrToFloat(Trim(RawBytes()), value))
                ConversionError();
            return value;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return DataAs<double>();
        case SQL_FLOAT:
            return DataAs<float>();
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const int scale = XSQLVar->sqlscale;
            const auto value = static_cast<Extended>(ScaledInteger());
            // The table covers 10^0 to 10^18; other scales use pow.
            if (scale < -18 || scale > 18)
                return value * std::pow(10.0L, scale);
            // 12345 at scale -2 gives 123.45.
            return scale < 0 ? value / static_cast<Extended>(PowersOfTen[static_cast<std::size_t>(-scale)])
                             : value * static_cast<Extended>(PowersOfTen[static_cast<std::size_t>(scale)]);
        }
        case SQL_BOOLEAN:
        case SQL_BOOLEAN16:
            return ReadAsBoolean() ? 1.0L : 0.0L;
        default:
            ConversionError();
    }
}

double TFIBXSQLVAR::ReadAsDouble() {
    return static_cast<double>(ReadAsExtended());
}

float TFIBXSQLVAR::ReadAsFloat() {
    return static_cast<float>(ReadAsExtended());
}

std::int64_t TFIBXSQLVAR::ReadAsCurrency() {
    if (ReadIsNull())
        return 0;
    if (IsIntegerSQLType(ReadSQLType()))
        return RoundedRescale(ScaledInteger(), XSQLVar->sqlscale + 4);
    // Non-integer values go through floating point and round half away from zero.
    return RoundedFloat(ReadAsExtended() * 10000);
}

std::int64_t TFIBXSQLVAR::ReadAsComp() {
    if (ReadIsNull())
        return 0;
    if (IsIntegerSQLType(ReadSQLType()))
        return RoundedRescale(ScaledInteger(), XSQLVar->sqlscale);
    return RoundedFloat(ReadAsExtended());
}

TBcd TFIBXSQLVAR::ReadAsBcd() {
    TBcd bcd{};
    bool done = false;
    // Only dialect 3 INT64 keeps all its digits; every other value, NULL included, goes through
    // currency and so holds at most 4 decimals.
    if (Dialect() >= 3 && ReadSQLType() == SQL_INT64 && !ReadIsNull()) {
        const int scale = XSQLVar->sqlscale;
        done = scale <= 0 ? ScaledInt64ToBcd(-scale, bcd, ScaledInteger())
                          : ScaledInt64ToBcd(0, bcd, RescaledInteger());
    } else {
        done = ScaledInt64ToBcd(4, bcd, ReadAsCurrency());
    }
    if (!done)
        ConversionError();
    return bcd;
}

TDateTime TFIBXSQLVAR::ReadAsDateTime() {
    if (ReadIsNull())
        return 0;
    switch (ReadSQLType()) {
        case SQL_VARYING:
        case SQL_TEXT: {
            const std::string text = Trim(RawBytes());
            TDateTime value = 0;
            // Text is tried as a date first; a date-time text keeps its date part only, since
            // trunc drops the time.
            if (TryStrToDate(text, value))
                return value;
            if (TryStrToDateTime(text, value))
                return std::trunc(value);
            ConversionError();
        }
        case SQL_TIMESTAMP: {
            const auto stamp = DataAs<ISC_TIMESTAMP>();
            return ServerStampToDateTime(stamp.timestamp_date, stamp.timestamp_time);
        }
        case SQL_TYPE_TIME:
            // A time is a fraction of a day: noon reads 0.5.
            return static_cast<double>(DataAs<ISC_TIME>()) / static_cast<double>(ServerTimeUnitsPerDay);
        case SQL_TYPE_DATE:
            return static_cast<double>(DataAs<ISC_DATE>()) - ServerDayOfDateTimeZero;
        default:
            ConversionError();
    }
}

bool TFIBXSQLVAR::ReadAsBoolean() {
    if (ReadIsNull())
        return false;
    switch (ReadSQLType()) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // Only exactly 1 is true: 2 and -1 read false.
            return ScaledInteger() == 1;
        case SQL_BOOLEAN16:
            return DataAs<std::int16_t>() == 1;
        case SQL_BOOLEAN:
            // Any non-zero byte is true, unlike the integer types.
            return DataAs<std::uint8_t>() != 0;
        default:
            ConversionError();
    }
}

ISC_QUAD TFIBXSQLVAR::ReadAsQuad() {
    if (ReadIsNull())
        return ISC_QUAD{};
    switch (ReadSQLType()) {
        case SQL_BLOB:
        case SQL_ARRAY:
        case SQL_QUAD:
            // Blob, array and quad values all give their 8-byte identifier.
            return DataAs<ISC_QUAD>();
        default:
            ConversionError();
    }
}

Variant TFIBXSQLVAR::ReadAsVariant() {
    if (ReadIsNull())
        return Variant::Null();
    // A non-zero scale makes every integer a double, so NUMERIC 123.45 becomes 123.45, not 12345.
    const bool scaled = XSQLVar->sqlscale != 0;
    switch (ReadSQLType()) {
        case SQL_VARYING:
        case SQL_TEXT:
        case SQL_BLOB:
            // A blob becomes its text, read as ReadAsString reads it, placeholder included.
            return Variant(ReadAsString());
        case SQL_DOUBLE:
        case SQL_FLOAT:
        case SQL_D_FLOAT:
            return Variant(ReadAsDouble());
        case SQL_SHORT:
        case SQL_LONG:
            // Unscaled SHORT and LONG become 32-bit integers, INT64 a 64-bit one.
            return scaled ? Variant(ReadAsDouble()) : Variant(ReadAsInteger());
        case SQL_INT64:
            return scaled ? Variant(ReadAsDouble()) : Variant(static_cast<long long>(ReadAsInt64()));
        case SQL_TIMESTAMP:
        case SQL_TYPE_TIME:
        case SQL_TYPE_DATE:
            return Variant::FromDateTime(ReadAsDateTime());
        case SQL_ARRAY:
            return Variant("(Array)");
        case SQL_BOOLEAN:
        case SQL_BOOLEAN16:
            return Variant(ReadAsBoolean());
        default:
            ConversionError();
    }
}
