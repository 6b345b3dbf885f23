#pragma once
// A date-time as the server keeps it, to its 1/10000 s.
#include <cstdint>

#include "platform/rtl/datetime.h"

struct TServerStamp {
    std::int32_t date;  // TTimeStamp's day count: the server's day plus TimeStampToServerDays
    std::int32_t time;  // 1/10000 s since midnight
};

// The value rounded to 1/10000 s; a time that rounds to midnight starts the next day. The day is
// not checked: a caller that needs it checked checks it first.
TServerStamp ServerStampOf(TDateTime value);
// The same, the date checked first as the platform's time stamp checks it (EConvertError beyond
// the calendar).
TServerStamp CheckedServerStamp(TDateTime value);
