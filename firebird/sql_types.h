#pragma once
// The SQL types of descriptor variables (sqltype without its nullable bit) and the day numbers the
// server counts dates in.
#include <ibase.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/rtl/datetime.h"

// The 16-bit boolean of older servers; Firebird 3 has its own one-byte SQL_BOOLEAN.
constexpr short SQL_BOOLEAN16 = 590;

bool IsNumericSQLType(int sqlType);
bool IsDateTimeSQLType(int sqlType);
// SHORT, LONG, INT64. Inline: reads of fetched values ask it.
inline bool IsIntegerSQLType(int sqlType) {
    return sqlType == SQL_SHORT || sqlType == SQL_LONG || sqlType == SQL_INT64;
}

// Server day 0 is 17 November 1858, 15018 days before day 0 of TDateTime.
constexpr std::int32_t ServerDayOfDateTimeZero = 15018;
// Server days are TTimeStamp dates minus this.
constexpr std::int32_t TimeStampToServerDays = 678576;
// Server times count 1/10000 s, as the platform's time of day does.
constexpr std::int64_t ServerTimeUnitsPerDay = TenThousandthsPerDay;

// The engine's lengths are 16-bit and unsigned: a text column or parameter may be up to 65535
// bytes long, which a signed read takes for a negative length.
inline std::size_t SqlLength(const XSQLVAR& var) {
    return static_cast<std::uint16_t>(var.sqllen);
}
inline void SetSqlLength(XSQLVAR& var, std::size_t length) {
    var.sqllen = static_cast<ISC_SHORT>(static_cast<std::uint16_t>(length));
}
// The length in the 2 bytes in front of a VARYING value, never more than the room after them.
inline std::size_t VaryingLength(const char* data, std::size_t room) {
    std::uint16_t stored = 0;
    std::memcpy(&stored, data, sizeof(stored));
    return stored < room ? stored : room;
}
