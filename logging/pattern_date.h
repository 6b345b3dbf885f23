#pragma once
// The text of the date part, formatted once per second and thread: within the second only the
// milliseconds change, written into the kept text where the format prints them as "zzz".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"

struct TLogPatternDate {
    static constexpr std::size_t NoMillis = std::string::npos;

    std::string_view Text;
    // Where the three digits of the milliseconds stand in Text, when nothing else in it changes
    // within the second; NoMillis otherwise (and before 1899-12-30).
    std::size_t MillisPos = NoMillis;
    std::int64_t Millis = 0;  // the time as whole milliseconds
};

// Writes the three digits of millis (0..999) at pos.
inline void PutPatternMillis(std::string& text, std::size_t pos, std::int64_t millis) {
    text[pos] = static_cast<char>('0' + millis / 100);
    text[pos + 1] = static_cast<char>('0' + millis / 10 % 10);
    text[pos + 2] = static_cast<char>('0' + millis % 10);
}

// The time as whole milliseconds, as the date part counts them.
inline std::int64_t PatternMillis(TDateTime time) {
    return std::llround(time * MSecsPerDay);
}

// Whether a date text kept for keptMillis, with its milliseconds at millisPos, shows millis once
// they are written in: the milliseconds have a place of their own and both lie in one second.
inline bool PatternDateSameSecond(std::size_t millisPos, std::int64_t keptMillis, std::int64_t millis) {
    return millisPos != TLogPatternDate::NoMillis && millis >= 0 && millis / 1000 == keptMillis / 1000;
}

// Valid until the thread formats the next date.
TLogPatternDate PatternDate(std::string_view format, TDateTime time);

inline std::string_view PatternDateText(std::string_view format, TDateTime time) {
    return PatternDate(format, time).Text;
}
