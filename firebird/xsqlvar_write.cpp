// Writing a variable from each application type.
#include <cmath>
#include <cstring>

#include "firebird/bcd_utils.h"
#include "firebird/blob_stream.h"
#include "firebird/fib_array.h"
#include "firebird/fib_errors.h"
#include "firebird/server_stamp.h"
#include "firebird/sql_types.h"
#include "firebird/statement_context.h"
#include "firebird/xsqlda.h"
#include "platform/rtl/float_format.h"
#include "platform/rtl/memory_stream.h"

namespace {

// Writes application values (integers, floats, currency, BCD, dates, text, variants, streams,
// arrays) into a statement variable, choosing the SQL type and encoding that the server side
// expects. Each WriteAs method converts its value and hands the result to WriteTyped or
// StoreValue. Below dialect 3, exact numbers become doubles and every date or time becomes a
// timestamp. From dialect 3 on, they become scaled 64-bit integers and separate DATE and TIME
// types. ServerSQLType and TargetTextCoding look through to the server-described parameter of the
// same name. Blob and array writes start the owner statement's transaction on demand and then
// store the resulting id as a quad.
constexpr std::size_t kLongestInlineText = 32767;
// Significant digits kept of a floating value written as a scaled integer: more would show the
// binary noise of the double.
constexpr int kExtendedDigits = 15;

// Shifts the stamp's day count by TimeStampToServerDays, giving the day number used for ISC_DATE
// and the date half of ISC_TIMESTAMP.
std::int32_t ServerDay(const TTimeStamp& stamp) {
    return stamp.Date - TimeStampToServerDays;
}

// Scales the stamp's time field by ten, so a Time of 1500 becomes 15000.
std::int32_t ServerTime(const TTimeStamp& stamp) {
    return stamp.Time * 10;
}

// Texts sent for numeric parameters carry "." whatever the locale says.
std::string WithDotSeparator(std::string_view text) {
    // Every ',' and every occurrence of the locale's separator, which may be several characters
    // long, become '.'; with "," as separator, "1,5" gives "1.5".
    const std::string& local = NumberFormat().DecimalSeparator;
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',') {
            result += '.';
        } else if (!local.empty() && text.substr(i).starts_with(local)) {
            result += '.';
            // Skips the rest of a multi-character separator; the loop's ++i then steps past its
            // last character.
            i += local.size() - 1;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace

// A variable in the application's parameter area takes the type that the server area described for
// the same name, if that area is distinct and the type is nonzero; otherwise it uses its own
// stored type.
short TFIBXSQLVAR::ServerSQLType() {
    if (OwnerQuery && OwnerArea && OwnerQuery->AppParamArea() == OwnerArea) {
        if (TFIBXSQLDA* server = OwnerQuery->ServerParamArea(); server && server != OwnerArea) {
            if (TFIBXSQLVAR* described = server->FindByNameRaw(VarName);
                described && described->DescribedType)
                return described->DescribedType;
        }
    }
    return ReadSQLType();
}

void TFIBXSQLVAR::WriteAsSmallint(std::int16_t value) {
    WriteTyped(SQL_SHORT, value);
}

void TFIBXSQLVAR::WriteAsInteger(std::int32_t value) {
    WriteTyped(SQL_LONG, value);
}

void TFIBXSQLVAR::WriteAsInt64(std::int64_t value) {
    WriteTyped(SQL_INT64, value);
}

void TFIBXSQLVAR::WriteAsDouble(double value) {
    WriteTyped(SQL_DOUBLE, value);
}

// Writes a true boolean only when the server expects SQL_BOOLEAN; any other target gets a smallint
// 0 or 1.
void TFIBXSQLVAR::WriteAsBoolean(bool value) {
    if (ServerSQLType() == SQL_BOOLEAN)
        WriteTyped(SQL_BOOLEAN, static_cast<std::uint8_t>(value ? 1 : 0));
    else
        WriteTyped(SQL_SHORT, static_cast<std::int16_t>(value ? 1 : 0));
}

void TFIBXSQLVAR::WriteAsGuid(const std::string& raw16) {
    // Only the first 16 bytes are stored as raw text; substr passes a shorter string whole.
    StoreValue(StoreKind::Value, {false, SQL_TEXT, std::string_view(raw16).substr(0, 16), nullptr});
}

void TFIBXSQLVAR::WriteAsQuad(const ISC_QUAD& value) {
    // Array columns take the quad as an array id, all others as a blob id.
    WriteTyped(static_cast<short>(IsArray() ? SQL_ARRAY : SQL_BLOB), value);
}

// The value counts ten-thousandths. In dialect 3, 12345 is stored as int64 12345 with scale -4,
// meaning 1.2345; below dialect 3 it becomes the double 1.2345.
void TFIBXSQLVAR::WriteAsCurrency(std::int64_t value) {
    if (Dialect() >= 3) {
        WriteAsInt64(value);
        WriteScale(-4);
    } else {
        WriteAsDouble(static_cast<double>(value) / 10000.0);
    }
}

void TFIBXSQLVAR::WriteAsExtended(Extended value) {
    // Falls back to a double below dialect 3, for NaN or infinity, and for magnitudes at or beyond
    // 9.2e18, which no int64 holds.
    if (Dialect() < 3 || !std::isfinite(value) || std::fabs(value) >= 9.2e18L) {
        WriteAsDouble(static_cast<double>(value));
        return;
    }
    // Keeps 15 significant digits at scale digits-18. If DigitCount gives 3 for 123.456789, the
    // value is multiplied by 10^12 and rounded to 123456789000000, then multiplied by
    // PowersOfTen[3] and written with scale -15.
    const int digits = DigitCount(static_cast<std::int64_t>(value));
    const Extended significant = std::round(value * PowerOfTen(kExtendedDigits - digits));
    WriteAsInt64(static_cast<std::int64_t>(significant) * PowersOfTen[18 - kExtendedDigits]);
    WriteScale(static_cast<short>(digits - 18));
}

void TFIBXSQLVAR::WriteAsBcd(const TBcd& value) {
    // In dialect 3 the BCD becomes an int64 with scale -places; a refused conversion and an
    // overflow both raise fceInvalidDataConversion.
    if (Dialect() >= 3) {
        std::int64_t integer = 0;
        int places = 0;
        try {
            if (!BcdToScaledInt64(value, integer, places))
                RaiseClientError(fceInvalidDataConversion);
        } catch (const EBcdOverflowError&) {
            RaiseClientError(fceInvalidDataConversion);
        }
        WriteAsInt64(integer);
        WriteScale(static_cast<short>(-places));
        return;
    }
    Extended x = 0;
    if (!BcdToExtended(value, x))
        RaiseClientError(fceInvalidDataConversion);
    WriteAsDouble(static_cast<double>(x));
}

void TFIBXSQLVAR::WriteAsDateTime(TDateTime value) {
    const TServerStamp stamp = CheckedServerStamp(value);
    const auto time = static_cast<ISC_TIME>(stamp.time);
    // In dialect 3, a value with zero time and a nonzero date goes as DATE, so midnight loses its
    // time part. A value with zero date goes as TIME. Everything else, and every value below
    // dialect 3, goes as TIMESTAMP.
    if (Dialect() >= 3 && stamp.time == 0 && stamp.date != 0)
        WriteTyped(SQL_TYPE_DATE, static_cast<ISC_DATE>(stamp.date - TimeStampToServerDays));
    else if (Dialect() >= 3 && stamp.date == 0)
        WriteTyped(SQL_TYPE_TIME, time);
    else
        WriteTyped(SQL_TIMESTAMP, ISC_TIMESTAMP{stamp.date - TimeStampToServerDays, time});
}

void TFIBXSQLVAR::WriteAsDate(TDateTime value) {
    if (Dialect() < 3) {
        WriteAsDateTime(value);
        return;
    }
    // std::trunc drops the fraction of the TDateTime, which is its time of day, before the day is
    // taken.
    WriteTyped(SQL_TYPE_DATE, static_cast<ISC_DATE>(ServerDay(DateTimeToTimeStamp(std::trunc(value)))));
}

void TFIBXSQLVAR::WriteAsTime(TDateTime value) {
    if (Dialect() < 3) {
        WriteAsDateTime(value);
        return;
    }
    (void)DateTimeToTimeStamp(value);  // refuses a value beyond the calendar, as for the others
    WriteTyped(SQL_TYPE_TIME, static_cast<ISC_TIME>(TimeOfDayTenThousandths(value)));
}

void TFIBXSQLVAR::WriteAsTimeStamp(const TTimeStamp& value) {
    // Follows the same DATE/TIME/TIMESTAMP choice as WriteAsDateTime, but decides on the
    // TTimeStamp's own Date and Time fields.
    if (Dialect() >= 3 && value.Time == 0 && value.Date != 0) {
        WriteTyped(SQL_TYPE_DATE, static_cast<ISC_DATE>(ServerDay(value)));
    } else if (Dialect() >= 3 && value.Date == 0) {
        WriteTyped(SQL_TYPE_TIME, static_cast<ISC_TIME>(ServerTime(value)));
    } else {
        ISC_TIMESTAMP stamp{ServerDay(value), static_cast<ISC_TIME>(ServerTime(value))};
        WriteTyped(SQL_TIMESTAMP, stamp);
    }
}

// Follows the same lookup as ServerSQLType, so text is encoded for the server-described parameter
// when one exists.
const TTextConverter& TFIBXSQLVAR::TargetTextCoding() {
    if (OwnerQuery && OwnerArea && OwnerQuery->AppParamArea() == OwnerArea) {
        if (TFIBXSQLDA* server = OwnerQuery->ServerParamArea(); server && server != OwnerArea) {
            if (TFIBXSQLVAR* described = server->FindByNameRaw(VarName);
                described && described->DescribedType)
                return described->TextCoding();
        }
    }
    return *textCoding_;
}

void TFIBXSQLVAR::WriteAsString(std::string_view value) {
    // Text longer than kLongestInlineText goes to a blob whatever the target type is.
    const short target = value.size() > kLongestInlineText ? static_cast<short>(SQL_BLOB) : ServerSQLType();
    if (target == SQL_BLOB) {
        // A blob is the engine's at once: its text crosses now.
        const std::string bytes = TargetTextCoding().EncodeOrRaise(value, "The value of " + VarName);
        // The blob id is written only when CreateBlobFromString returns a stream.
        if (const auto blob = CreateBlobFromString(OwnerQuery, bytes))
            WriteAsQuad(blob->BlobID());
        return;
    }
    // A DB key needs at least its declared length of bytes; extra bytes are cut, and a shorter
    // value raises.
    if (IsDbKey()) {
        const std::size_t keyLength = SqlLength(*XSQLVar);
        if (value.size() < keyLength)
            RaiseClientError(fceInvalidDataConversion);
        StoreValue(StoreKind::Value, {false, ReadSQLType(), value.substr(0, keyLength), nullptr});
        return;
    }
    // Numeric targets receive the text with '.' as decimal separator, still stored as SQL_TEXT.
    if (IsNumericSQLType(target)) {
        const std::string text = WithDotSeparator(value);
        StoreValue(StoreKind::Value, {false, SQL_TEXT, text, nullptr});
        return;
    }
    StoreValue(StoreKind::Value, {false, SQL_TEXT, value, nullptr});
}

void TFIBXSQLVAR::WriteAsVariant(const Variant& value) {
    const short serverType = ServerSQLType();
    const TVarType type = value.VarType();
    // A double sent to a timestamp or date target is treated as a date-time value and dispatched
    // again.
    if (type == varDouble && (serverType == SQL_TIMESTAMP || serverType == SQL_TYPE_DATE)) {
        WriteAsVariant(Variant::FromDateTime(value.AsDouble()));
        return;
    }
    // Array variants go to an array column, or as raw bytes to a blob column; any other target
    // receives nothing.
    if (type & varArray) {
        if (IsArray()) {
            WriteAsArray(value);
        } else if (ReadSQLType() == SQL_BLOB) {
            TMemoryStream stream;
            const std::string bytes = VarArrayRawBytes(value);
            stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
            LoadFromStream(stream);
        }
        return;
    }
    switch (type) {
        case varEmpty:
        case varNull:
            WriteIsNull(true);
            break;
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord:
            WriteAsInteger(value.AsInteger());
            break;
        // Unsigned 32-bit values go through Int64, since they may exceed the int32 range.
        case varLongWord:
        case varInt64:
            WriteAsInt64(value.AsInt64());
            break;
        case varSingle:
        case varDouble:
            WriteAsDouble(value.AsDouble());
            break;
        case varCurrency:
            WriteAsCurrency(value.AsCurrency());
            break;
        case varDate:
            if (serverType == SQL_TYPE_TIME)
                WriteAsTime(value.AsDateTime());
            else if (serverType == SQL_TYPE_DATE)
                WriteAsDate(value.AsDateTime());
            else
                WriteAsDateTime(value.AsDateTime());
            break;
        case varString:
            WriteAsString(value.AsString());
            break;
        case varBoolean:
            // Booleans become smallint 0 or 1 unless the server type is SQL_BOOLEAN.
            if (serverType == SQL_BOOLEAN)
                WriteAsBoolean(value.AsBoolean());
            else
                WriteAsInteger(value.AsBoolean() ? 1 : 0);
            break;
        case varError:
        case varVariant:
            RaiseClientError(fceNotPermitted);
        default:
            break;
    }
}

// Returns null when there is no statement or when any Exception is thrown while the transaction
// starts or the blob is written; otherwise it returns the written stream, whose BlobID names the
// new blob.
std::unique_ptr<TFIBBlobStream> CreateBlobFromString(IFIBStatementContext* statement, std::string_view text) {
    if (!statement)
        return nullptr;
    try {
        statement->StartTransactionOnDemand();
        auto stream = std::make_unique<TFIBBlobStream>();
        stream->SetLibrary(statement->Library());
        stream->SetDatabase(statement->DBHandle());
        stream->SetTransaction(statement->TRHandle());
        stream->SetMode(bmWrite);
        stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
        stream->WriteToServer(false, true);
        return stream;
    } catch (const Exception&) {
        return nullptr;
    }
}

void TFIBXSQLVAR::LoadFromStream(TStream& stream) {
    // Raises fceDatabaseNotAssigned when the variable has no owner statement.
    if (!OwnerQuery)
        RaiseClientError(fceDatabaseNotAssigned, {"BlobStream"});
    OwnerQuery->StartTransactionOnDemand();
    TFIBBlobStream blob;
    blob.SetLibrary(OwnerQuery->Library());
    blob.SetDatabase(OwnerQuery->DBHandle());
    blob.SetTransaction(OwnerQuery->TRHandle());
    blob.SetBlobFilters(OwnerQuery->BlobFilters());
    // The blob takes the variable's subtype, the statement's filters and the target text coding
    // before the stream's bytes are loaded.
    blob.SetBlobSubType(XSQLVar->sqlsubtype);
    blob.SetTextCoding(TargetTextCoding());
    blob.SetMode(bmWrite);
    blob.LoadFromStream(stream);
    blob.WriteToServer(false, true);
    WriteAsQuad(blob.BlobID());
}

void TFIBXSQLVAR::CheckArrayField() const {
    if (!IsArray() || !ArrayInfo) {
        // Name lengths are clamped to 0..32, so a negative or oversized length never reads past
        // the name buffers.
        const std::string relation(XSQLVar->relname,
                                   static_cast<std::size_t>(std::clamp<int>(XSQLVar->relname_length, 0, 32)));
        const std::string field(XSQLVar->sqlname,
                                static_cast<std::size_t>(std::clamp<int>(XSQLVar->sqlname_length, 0, 32)));
        RaiseClientError(fceFieldIsNotArray, {relation + "." + field});
    }
}

void TFIBXSQLVAR::WriteAsArray(const Variant& value) {
    CheckArrayField();
    // A Null array starts from an all-zero id; the id as SetArrayFromVariant leaves it is then
    // stored.
    ISC_QUAD id = ReadIsNull() ? ISC_QUAD{} : ReadAsQuad();
    ArrayInfo->SetArrayFromVariant(value, id, OwnerQuery->DBHandle(), OwnerQuery->TRHandle());
    WriteAsQuad(id);
}

std::int32_t TFIBXSQLVAR::ArraySize() {
    CheckArrayField();
    return ArrayInfo->ArraySize();
}
