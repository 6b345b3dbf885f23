#include "logging/pattern_date.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

constexpr std::size_t NoPosition = std::string::npos;

void PutMillis(std::string& text, std::size_t pos, std::int64_t millis) {
    text[pos] = static_cast<char>('0' + millis / 100);
    text[pos + 1] = static_cast<char>('0' + millis / 10 % 10);
    text[pos + 2] = static_cast<char>('0' + millis % 10);
}

class TDateTextCache {
  public:
    std::string_view Text(std::string_view format, TDateTime time) {
        const std::int64_t millis = std::llround(time * MSecsPerDay);
        if (format != format_) {
            format_ = format;
            millis_ = -1;
        } else if (millis == millis_) {
            return text_;
        } else if (millis >= 0 && millis / 1000 == millis_ / 1000 && millisPos_ != NoPosition) {
            PutMillis(text_, millisPos_, millis % 1000);
            millis_ = millis;
            return text_;
        }
        text_ = FormatDateTime(format_, time);
        millis_ = millis;
        millisPos_ = millis >= 0 ? MillisPosition() : NoPosition;
        return text_;
    }

  private:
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
        PutMillis(own, pos, millis_ % 1000);
        return own == text_ ? pos : NoPosition;
    }

    std::string format_;
    std::string text_;
    std::int64_t millis_ = -1;  // of text_; -1 for none
    std::size_t millisPos_ = NoPosition;
};

}  // namespace

std::string_view PatternDateText(std::string_view format, TDateTime time) {
    thread_local TDateTextCache cache;
    return cache.Text(format, time);
}
