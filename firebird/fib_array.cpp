/*
 * Converts between a Firebird array slice, a flat buffer of fixed-size elements, and a variant
 * array shaped by the column's descriptor. On reading, the slice is fetched by its identifier with
 * isc_array_get_slice; ValuesOfSlice then walks the variant's elements in order and ReadElement
 * decodes the bytes at each stride. Writing runs the other way: CheckFits bounds the value,
 * FillBufferFromVariant lays the elements out with WriteElement, and PutSlice stores them as a new
 * array whose identifier goes back to the caller. Stride, scale, float width and date encoding
 * come from the descriptor and from the element kind given at construction.
 */
#include "firebird/fib_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "firebird/fib_errors.h"
#include "firebird/number_utils.h"
#include "firebird/server_stamp.h"
#include "firebird/sql_types.h"
#include "firebird/status_vector.h"
#include "firebird/variant_arrays.h"
#include "firebird/xsqlvar.h"
#include "platform/rtl/timestamp.h"

namespace {

// Reads a value through memcpy, so an element at any byte offset of the slice buffer is read
// without an aligned access.
template <typename T>
T Load(const char* place) {
    T value{};
    std::memcpy(&value, place, sizeof(T));
    return value;
}

// The writing counterpart of Load: copies the value's bytes to any offset of the buffer, whatever
// its alignment.
template <typename T>
void Store(char* place, T value) {
    std::memcpy(place, &value, sizeof(T));
}

// The server's zero day, which a NULL date element becomes.
constexpr TDateTime kServerDayZero = -ServerDayOfDateTimeZero;

// To the server's 1/10000 s, both ways: an element keeps the time it was given.
ISC_TIMESTAMP ServerStamp(TDateTime value) {
    // The checked stamp's date is moved onto the server's day numbering by TimeStampToServerDays;
    // its time is narrowed to ISC_TIME.
    const TServerStamp stamp = CheckedServerStamp(value);
    return ISC_TIMESTAMP{stamp.date - TimeStampToServerDays, static_cast<ISC_TIME>(stamp.time)};
}

TDateTime FromServerStamp(ISC_DATE day, ISC_TIME time) {
    // Server day ServerDayOfDateTimeZero maps to 0, so the whole-day part is the day's distance
    // from that zero.
    const double date = static_cast<double>(day) - ServerDayOfDateTimeZero;
    const double fraction = static_cast<double>(time) / static_cast<double>(ServerTimeUnitsPerDay);
    // Negative dates carry the time fraction with the same sign: one day before day zero at noon
    // gives -1 - 0.5 = -1.5, not -0.5.
    return date < 0 ? date - fraction : date + fraction;
}

}  // namespace

// All three float codes map to one kind; ReadElement and WriteElement pick 4-byte float or 8-byte
// double from the descriptor's length. Any code not listed gives aekNone, whose elements read as
// Empty and are never written.
TArrayElementKind ArrayElementKindOf(int descType) {
    switch (descType) {
        case blr_short:
            return aekSmallint;
        case blr_long:
            return aekInteger;
        case blr_float:
        case blr_d_float:
        case blr_double:
            return aekFloat;
        case blr_sql_date:
            return aekDate;
        case blr_sql_time:
            return aekTime;
        case blr_text:
        case blr_varying:
        case blr_cstring:
            return aekText;
        case blr_int64:
            return aekInt64;
        case blr_timestamp:
            return aekTimeStamp;
        default:
            return aekNone;
    }
}

TpFIBArray::TpFIBArray(IIBClientLibrary* library, const ISC_ARRAY_DESC& descriptor, std::string relationName,
                       std::string columnName, TArrayElementKind arrayType)
    : library_(library),
      descriptor_(descriptor),
      relationName_(std::move(relationName)),
      columnName_(std::move(columnName)),
      arrayType_(arrayType) {}

ISC_ARRAY_BOUND TpFIBArray::GetDimension(int i) const {
    // At most 16 bounds are read, so an index of 16 or more is refused even when the descriptor
    // claims more dimensions.
    if (i < 0 || i >= GetDimensions() || i >= 16)
        RaiseClientError(fceArrayDimensionMissing, {i, QualifiedName()});
    return descriptor_.array_desc_bounds[i];
}

bool TpFIBArray::IsVarying() const {
    return descriptor_.array_desc_dtype == blr_varying;
}

int TpFIBArray::Stride() const {
    // A VARCHAR element carries 2 extra bytes, so a VARCHAR(10) element takes 12 bytes in the
    // slice.
    return descriptor_.array_desc_length + (IsVarying() ? 2 : 0);
}

std::int32_t TpFIBArray::SliceSize(const ISC_ARRAY_DESC& descriptor) {
    const bool varying = descriptor.array_desc_dtype == blr_varying;
    std::int64_t count = 1;
    // Dimensions are clamped to 0..16 and an inverted bound counts as 0 elements, so a broken
    // descriptor gives a size of 0 or 2 rather than a negative one.
    for (int d = 0; d < std::clamp<int>(descriptor.array_desc_dimensions, 0, 16); ++d) {
        const ISC_ARRAY_BOUND& b = descriptor.array_desc_bounds[d];
        count *= std::max(0, b.array_bound_upper - b.array_bound_lower + 1);
    }
    // For example, INTEGER (length 4) with bounds 0..2 and 1..4 gives 4 * 3 * 4 = 48 bytes;
    // VARCHAR(10) with bounds 1..5 gives 12 * 5 + 2 = 62.
    return static_cast<std::int32_t>((descriptor.array_desc_length + (varying ? 2 : 0)) * count +
                                     (varying ? 2 : 0));
}

Variant TpFIBArray::GetFieldArrayValues(TFIBXSQLVAR& field, isc_db_handle* db, isc_tr_handle* tr) {
    // A NULL column reads as the all-zero identifier, which GetArrayValues turns into a variant
    // array of Empty elements.
    return GetArrayValues(field.ReadIsNull() ? ISC_QUAD{} : field.ReadAsQuad(), db, tr);
}

Variant TpFIBArray::GetArrayValues(ISC_QUAD arrayId, isc_db_handle* db, isc_tr_handle* tr) {
    // One byte past the slice size stays zero, so reading the last text element never runs past
    // the buffer.
    std::vector<char> buffer(static_cast<std::size_t>(ArraySize()) + 1, '\0');
    ISC_LONG length = ArraySize();
    // Only a non-zero identifier names a stored array; for the zero one no server call is made and
    // length 0 marks the slice empty.
    if (arrayId.gds_quad_high != 0 || arrayId.gds_quad_low != 0) {
        // length is in and out: the buffer size going in, the bytes the server returned coming
        // back; 0 back also gives Empty elements.
        if (library_->isc_array_get_slice(StatusVector(), db, tr, &arrayId, &descriptor_, buffer.data(),
                                          &length) != 0)
            RaiseServerError(*library_, nullptr);
    } else {
        length = 0;
    }
    return ValuesOfSlice(buffer, length == 0);
}

Variant TpFIBArray::ValuesOfSlice(const std::vector<char>& buffer, bool empty) const {
    std::vector<TVarArrayBound> bounds;
    for (int d = 0; d < GetDimensions(); ++d) {
        const ISC_ARRAY_BOUND b = GetDimension(d);
        bounds.push_back({b.array_bound_lower, b.array_bound_upper});
    }
    // The variant has exactly the column's dimensions and bounds, whatever number of bytes came
    // back.
    Variant result = CreateVarArrayEx(bounds, varVariant);
    std::size_t n = 0;
    MapArrayElements(result, [&](const Variant&, Variant& element, const TArrayIndex&, bool&) {
        // Elements are read in the order MapArrayElements visits them, the nth at n * Stride; one
        // whose bytes would end past the buffer becomes Empty rather than reading out of range.
        const std::size_t at = n++ * static_cast<std::size_t>(Stride());
        element = empty || at + static_cast<std::size_t>(Stride()) > buffer.size() ? Variant()
                                                                                   : ReadElement(&buffer[at]);
    });
    return result;
}

Variant TpFIBArray::ReadElement(const char* place) const {
    const int scale = descriptor_.array_desc_scale;
    // A non-zero scale yields a double: an INTEGER 12345 with scale -2 becomes 12345 * 10^-2 =
    // 123.45.
    const auto scaled = [scale](std::int64_t v) {
        return scale == 0 ? Variant(static_cast<long long>(v))
                          : Variant(static_cast<double>(static_cast<Extended>(v) * std::pow(10.0L, scale)));
    };
    switch (arrayType_) {
        case aekText: {
            const auto stride = static_cast<std::size_t>(Stride());
            // Text ends at the first zero byte or at the stride, whichever comes first.
            return Variant(std::string(place, strnlen(place, stride)));
        }
        case aekSmallint:
            return scale == 0 ? Variant(static_cast<int>(Load<std::int16_t>(place)))
                              : scaled(Load<std::int16_t>(place));
        case aekInteger:
            return scale == 0 ? Variant(static_cast<int>(Load<std::int32_t>(place)))
                              : scaled(Load<std::int32_t>(place));
        case aekInt64:
            // INT64 always goes through scaled, so with scale 0 it comes back as a 64-bit integer
            // rather than an int.
            return scaled(Load<std::int64_t>(place));
        case aekFloat:
            return descriptor_.array_desc_length == 4 ? Variant(static_cast<double>(Load<float>(place)))
                                                      : Variant(Load<double>(place));
        case aekDate:
            return Variant::FromDateTime(FromServerStamp(Load<ISC_DATE>(place), 0));
        case aekTime:
            // Passing ServerDayOfDateTimeZero as the day makes the date part 0, so a TIME element
            // yields only the fraction of a day.
            return Variant::FromDateTime(FromServerStamp(ServerDayOfDateTimeZero, Load<ISC_TIME>(place)));
        case aekTimeStamp: {
            const auto stamp = Load<ISC_TIMESTAMP>(place);
            return Variant::FromDateTime(FromServerStamp(stamp.timestamp_date, stamp.timestamp_time));
        }
        default:
            return Variant();
    }
}

void TpFIBArray::SetFieldArrayValues(const Variant& value, TFIBXSQLVAR& field, isc_db_handle* db,
                                     isc_tr_handle* tr) {
    // When the value is not an array nothing is written and the field gets back the identifier it
    // had; otherwise it gets the new array's.
    ISC_QUAD id = field.ReadIsNull() ? ISC_QUAD{} : field.ReadAsQuad();
    SetArrayFromVariant(value, id, db, tr);
    field.WriteAsQuad(id);
}

void TpFIBArray::SetArrayFromVariant(const Variant& value, ISC_QUAD& arrayId, isc_db_handle* db,
                                     isc_tr_handle* tr) {
    std::vector<char> buffer = FillBufferFromVariant(value);
    if (!buffer.empty())
        PutSlice(buffer, arrayId, db, tr);
}

void TpFIBArray::PutSlice(std::vector<char>& buffer, ISC_QUAD& arrayId, isc_db_handle* db,
                          isc_tr_handle* tr) {
    // The whole slice is always written, its size taken from the descriptor, not from how many
    // elements the value had.
    ISC_LONG length = ArraySize();
    // A zero identifier makes the server store a new array; its identifier replaces arrayId only
    // after the call succeeded, so on failure arrayId is unchanged.
    ISC_QUAD id = ISC_QUAD{};
    if (library_->isc_array_put_slice(StatusVector(), db, tr, &id, &descriptor_, buffer.data(), &length) != 0)
        RaiseServerError(*library_, nullptr);
    arrayId = id;
}

// Elements go into the buffer one after another, so a value with more elements than the column
// holds in any dimension would run past its end.
void TpFIBArray::CheckFits(const Variant& value) const {
    // A value with fewer dimensions than the column passes; one with more fails with client error
    // 60 naming the column's dimension count.
    if (value.DimCount() > GetDimensions())
        RaiseClientError(fceArrayDimensionMissing, {GetDimensions(), QualifiedName()});
    for (int d = 0; d < value.DimCount(); ++d) {
        const ISC_ARRAY_BOUND b = GetDimension(d);
        // Spans are compared, not bounds: a value 0..4 fits a column 1..5 (span 4 each), but 0..5
        // (span 5) fails with error 60 for that dimension.
        if (value.HighBound(d + 1) - value.LowBound(d + 1) > b.array_bound_upper - b.array_bound_lower)
            RaiseClientError(fceArrayDimensionMissing, {d, QualifiedName()});
    }
}

std::vector<char> TpFIBArray::FillBufferFromVariant(const Variant& value) {
    if (!value.IsArray())
        return {};
    CheckFits(value);
    // Zero-filled, so elements the value does not reach stay zero bytes in the slice.
    std::vector<char> buffer(static_cast<std::size_t>(ArraySize()) + 1, '\0');
    std::size_t n = 0;
    ForEachArrayElement(value, [&](const Variant& element, const TArrayIndex&, bool&) {
        const std::size_t at = n++ * static_cast<std::size_t>(Stride());
        // Elements beyond the buffer are skipped, a second guard behind CheckFits.
        if (at + static_cast<std::size_t>(Stride()) <= buffer.size())
            WriteElement(element, &buffer[at]);
    });
    return buffer;
}

void TpFIBArray::WriteElement(const Variant& value, char* place) const {
    // An Empty element leaves its bytes as they were, zero in a fresh buffer; NULL is written as
    // zero, blank text or day zero.
    if (value.IsEmpty())
        return;
    const bool null = value.IsNull();
    const int scale = descriptor_.array_desc_scale;
    const auto integer = [&]() -> std::int64_t {
        if (null)
            return 0;
        if (scale == 0)
            return value.AsInt64();
        // A scaled value is multiplied back and rounded half away from zero: 1.235 with scale -2
        // becomes llround(123.5) = 124.
        return std::llround(static_cast<Extended>(value.AsDouble()) * std::pow(10.0L, -scale));
    };
    switch (arrayType_) {
        case aekText: {
            // Zero-terminated within the stride, the terminator included when it fits.
            const std::string text = null ? std::string() : value.AsString();
            const std::size_t room = static_cast<std::size_t>(Stride());
            // CHAR elements are blank-padded as the server keeps them; others end at a zero byte.
            if (descriptor_.array_desc_dtype == blr_text)
                std::memset(place, ' ', room);
            // Text longer than the stride is cut to it; nothing signals the loss.
            std::memcpy(place, text.data(), std::min(text.size(), room));
            break;
        }
        case aekSmallint:
            Store(place, static_cast<std::int16_t>(integer()));
            break;
        case aekInteger:
            Store(place, static_cast<std::int32_t>(integer()));
            break;
        case aekInt64:
            Store(place, integer());
            break;
        case aekFloat:
            if (descriptor_.array_desc_length == 4)
                Store(place, null ? 0.0f : static_cast<float>(value.AsDouble()));
            else
                Store(place, null ? 0.0 : value.AsDouble());
            break;
        case aekDate:
            // trunc drops the time of day, so only the day reaches the DATE element.
            Store(place, ServerStamp(std::trunc(null ? kServerDayZero : value.AsDateTime())).timestamp_date);
            break;
        case aekTime:
            // A NULL time becomes 0.0, which is midnight.
            Store(place, ServerStamp(null ? 0.0 : value.AsDateTime()).timestamp_time);
            break;
        case aekTimeStamp:
            Store(place, ServerStamp(null ? kServerDayZero : value.AsDateTime()));
            break;
        default:
            break;
    }
}
