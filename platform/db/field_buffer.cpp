/*
 * Converts field values between Variant and the raw bytes of a record buffer. The layout is picked
 * by the field's DataType, and DataSize gives the room available. Integers keep their native
 * widths, booleans take 16 bits, dates are day numbers, times are milliseconds, and date-times are
 * a double of milliseconds. Text is NUL-terminated, and var-bytes carry a 2-byte length prefix.
 * The writer and reader must agree case by case, so a change to one switch needs the matching
 * change in the other.
 */
#include "platform/db/field_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/db/bcd_fields.h"
#include "platform/db/field.h"
#include "platform/rtl/bcd.h"
#include "platform/rtl/timestamp.h"

namespace {

// Equals 24 × 60 × 60 × 1000.
constexpr double MillisecondsPerDay = 86400000.0;

// Going through memcpy lets values sit at any byte offset in a buffer without alignment
// requirements.
template <class T>
void Put(std::byte* data, T value) {
    std::memcpy(data, &value, sizeof(T));
}

template <class T>
T Get(const std::byte* data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

void PutBytes(std::byte* data, const std::string& bytes, std::size_t room) {
    // The whole room is zeroed, so a shorter value leaves no old bytes behind; a longer one is cut
    // to room.
    std::memset(data, 0, room);
    std::memcpy(data, bytes.data(), std::min(bytes.size(), room));
}

void PutBcd(std::byte* data, const std::string& text) {
    TBcd bcd;
    DecimalDigits value;
    if (TryParseDecimal(text, ".", value)) {
        const auto point = text.find('.');
        // Precision is the integer digits plus the places after the point. For example, "123.45"
        // gives places 2 and digits 5, clamped to 1..MaxBcdDigits.
        const int places = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
        const int digits = static_cast<int>(value.IntegerDigits().size()) + places;
        TryDecimalToBcd(value, std::clamp(digits, 1, MaxBcdDigits), places, bcd);
    }
    // Text that does not parse writes a default-constructed TBcd.
    Put(data, bcd);
}

Variant GetBcd(const std::byte* data) {
    const auto bcd = Get<TBcd>(data);
    DecimalDigits value;
    if (!TryBcdToDecimal(bcd, value))
        return Variant::Null();
    // Returns text with the BCD's own number of places and '.' as the point; a BCD that cannot be
    // converted reads as Null.
    return Variant(DecimalText(value, BcdPlaces(bcd), "."));
}

TDateTime DateTimeFromMSecs(double msecs) {
    // floor keeps the time part non-negative for values before day zero. For example, -1000 ms
    // gives day -1 and time 86399000.
    const double days = std::floor(msecs / MillisecondsPerDay);
    TTimeStamp stamp{static_cast<std::int32_t>(msecs - days * MillisecondsPerDay),
                     static_cast<std::int32_t>(days)};
    return TimeStampToDateTime(stamp);
}

}  // namespace

void WriteFieldBytes(const TField& field, const Variant& value, std::byte* data) {
    // data must have DataSize bytes of room; a negative DataSize counts as 0.
    const auto size = static_cast<std::size_t>(std::max(field.DataSize(), 0));
    switch (field.DataType()) {
        case ftSmallint:
            return Put(data, static_cast<std::int16_t>(value.AsInteger()));
        case ftWord:
            return Put(data, static_cast<std::uint16_t>(value.AsInteger()));
        case ftInteger:
        case ftAutoInc:
            return Put(data, value.AsInteger());
        case ftLargeint:
            return Put(data, value.AsInt64());
        case ftBoolean:
            // A boolean is stored as a 16-bit 1 or 0, and the reader treats any non-zero value as
            // true.
            return Put(data, static_cast<std::int16_t>(value.AsBoolean() ? 1 : 0));
        case ftFloat:
        case ftCurrency:
            return Put(data, value.AsDouble());
        case ftBCD:
            // Stored as the currency integer in 1/10000 units.
            return Put(data, value.AsCurrency());
        case ftFMTBcd:
            return PutBcd(data, value.AsString());
        case ftDate:
            // A date keeps only the day number, and a time only the milliseconds of the day.
            return Put(data, DateTimeToTimeStamp(value.AsDateTime()).Date);
        case ftTime:
            return Put(data, DateTimeToTimeStamp(value.AsDateTime()).Time);
        case ftDateTime: {
            const TTimeStamp stamp = DateTimeToTimeStamp(value.AsDateTime());
            // Stored as days × 86400000 + milliseconds, which DateTimeFromMSecs splits again on
            // reading.
            return Put(data, stamp.Date * MillisecondsPerDay + stamp.Time);
        }
        case ftVarBytes: {
            // Two bytes of length come first and the payload gets the rest. For example, size 10
            // holds up to 8 bytes.
            const std::string bytes = value.AsString().substr(0, size > 2 ? size - 2 : 0);
            Put(data, static_cast<std::uint16_t>(bytes.size()));
            return PutBytes(data + 2, bytes, size > 2 ? size - 2 : 0);
        }
        case ftBytes:
            return PutBytes(data, value.AsString(), size);
        case ftGuid:
            // A 16-byte GUID field is stored as raw bytes; other sizes fall through to the text
            // path.
            if (size == 16)
                return PutBytes(data, value.AsString(), size);
            [[fallthrough]];
        case ftString:
        case ftFixedChar:
        case ftWideString: {
            // Texts keep their terminating NUL: a longer text is cut to the field's size.
            std::memset(data, 0, size);
            const std::string text = value.AsString();
            // One byte is kept for the NUL. For example, size 5 stores "abcdefg" as "abcd"; size 0
            // writes nothing.
            std::memcpy(data, text.data(), std::min(text.size(), size > 0 ? size - 1 : 0));
            return;
        }
        // Types not listed here leave the buffer untouched.
        default:
            return;
    }
}

Variant ReadFieldBytes(const TField& field, const std::byte* data) {
    const auto size = static_cast<std::size_t>(std::max(field.DataSize(), 0));
    switch (field.DataType()) {
        case ftSmallint:
            // Both 16-bit forms widen to int, keeping their own signedness.
            return Variant(int{Get<std::int16_t>(data)});
        case ftWord:
            return Variant(int{Get<std::uint16_t>(data)});
        case ftInteger:
        case ftAutoInc:
            return Variant(Get<std::int32_t>(data));
        case ftLargeint:
            return Variant(static_cast<long long>(Get<std::int64_t>(data)));
        case ftBoolean:
            return Variant(Get<std::int16_t>(data) != 0);
        case ftFloat:
        case ftCurrency:
            return Variant(Get<double>(data));
        case ftBCD:
            return Variant::FromCurrency(Get<std::int64_t>(data));
        case ftFMTBcd:
            return GetBcd(data);
        case ftDate:
            return Variant::FromDateTime(TimeStampToDateTime({0, Get<std::int32_t>(data)}));
        case ftTime:
            return Variant::FromDateTime(TimeStampToDateTime({Get<std::int32_t>(data), DateDelta}));
        case ftDateTime:
            return Variant::FromDateTime(DateTimeFromMSecs(Get<double>(data)));
        case ftVarBytes: {
            const std::size_t length =
                std::min<std::size_t>(Get<std::uint16_t>(data), size > 2 ? size - 2 : 0);
            return Variant(std::string(reinterpret_cast<const char*>(data + 2), length));
        }
        case ftBytes:
            // All size bytes are returned, including any trailing zeros.
            return Variant(std::string(reinterpret_cast<const char*>(data), size));
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftGuid: {
            const auto* text = reinterpret_cast<const char*>(data);
            // A raw 16-byte GUID is returned whole; other text stops at the first NUL within size.
            const std::size_t raw = field.DataType() == ftGuid && size == 16 ? size : 0;
            return Variant(raw != 0 ? std::string(text, raw) : std::string(text, strnlen(text, size)));
        }
        // Types not listed read as Null.
        default:
            return Variant::Null();
    }
}
