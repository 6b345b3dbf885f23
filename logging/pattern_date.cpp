#include "logging/pattern_date.h"

#include <cstdint>
#include <string>

namespace {

constexpr std::size_t NoPosition = TLogPatternDate::NoMillis;

class TDateTextCache {
  public:
    TLogPatternDate Date(std::string_view format, TDateTime time) {
        const std::int64_t millis = PatternMillis(time);
        if (format != format_) {
            format_ = format;
            Refill(time, millis);
        } else if (PatternDateSameSecond(millisPos_, millis_, millis)) {
            PutPatternMillis(text_, millisPos_, millis % 1000);
            millis_ = millis;
        } else if (millis != millis_) {
            Refill(time, millis);
        }
        return {text_, millisPos_, millis_};
    }

  private:
    void Refill(TDateTime time, std::int64_t millis) {
        text_ = FormatDateTime(format_, time);
        millis_ = millis;
        millisPos_ = millis >= 0 ? MillisPosition() : NoPosition;
    }

    // Where the milliseconds stand in text_ when they are the only thing that differs between the
    // first and the last millisecond of the second, as three digits; NoPosition otherwise (a
    // format with "z", or "c", which shows the time only when it is not midnight).
    std::size_t MillisPosition() const {
        const std::int64_t second = millis_ / 1000 * 1000;
        const std::string first = FormatDateTime(format_, static_cast<double>(second) / MSecsPerDay);
        const std::string last = FormatDateTime(format_, static_cast<double>(second + 999) / MSecsPerDay);
        if (first.size() != last.size() || first.size() != text_.size())
            return NoPosition;
        std::size_t pos = 0;
        while (pos < first.size() && first[pos] == last[pos]) ++pos;
        if (pos + 3 > first.size() || first.compare(pos, 3, "000") != 0 || last.compare(pos, 3, "999") != 0 ||
            first.compare(pos + 3, NoPosition, last, pos + 3) != 0)
            return NoPosition;
        std::string own = first;
        PutPatternMillis(own, pos, millis_ % 1000);
        return own == text_ ? pos : NoPosition;
    }

    std::string format_;
    std::string text_;
    std::int64_t millis_ = -1;  // of text_; -1 for none
    std::size_t millisPos_ = NoPosition;
};

}  // namespace

TLogPatternDate PatternDate(std::string_view format, TDateTime time) {
    thread_local TDateTextCache cache;
    return cache.Date(format, time);
}
