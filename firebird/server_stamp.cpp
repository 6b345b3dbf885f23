/*
 * Splits a TDateTime into the server's day number and its time of day in 1/10000 s.
 */
#include "firebird/server_stamp.h"

#include <cmath>

#include "firebird/sql_types.h"
#include "platform/rtl/timestamp.h"

TServerStamp ServerStampOf(TDateTime value) {
    const double days = std::trunc(value);
    // The fraction is taken unsigned, so the time always counts forward from midnight.
    std::int64_t time = std::llround(std::fabs(value - days) * static_cast<double>(ServerTimeUnitsPerDay));
    std::int64_t date = static_cast<std::int64_t>(days) + DateDelta;
    // Rounding can reach a full day; the day then moves one step away from zero.
    if (time >= ServerTimeUnitsPerDay) {
        time -= ServerTimeUnitsPerDay;
        date += value < 0 ? -1 : 1;
    }
    return {static_cast<std::int32_t>(date), static_cast<std::int32_t>(time)};
}

TServerStamp CheckedServerStamp(TDateTime value) {
    (void)DateTimeToTimeStamp(value);
    return ServerStampOf(value);
}
