// FormatDateTime: the platform's date-time format tokens.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/rtl/datetime.h"

namespace {

struct Parts {
    int year, month, day, hour, minute, second, msec;
};

// The weekday is worked out only for the formats that name it.
Parts Decode(TDateTime dt) {
    Parts p{};
    DecodeDate(dt, p.year, p.month, p.day);
    DecodeTime(dt, p.hour, p.minute, p.second, p.msec);
    return p;
}

// The text gathered in a small buffer and handed to the string in few appends: a time stamp is a
// dozen pieces of one or two characters, and every traced row's time stamps come here.
class TextGather {
  public:
    explicit TextGather(std::string& out) : out_(out) {}

    void Put(char c) {
        if (size_ == sizeof buffer_)
            Flush();
        buffer_[size_++] = c;
    }
    void Put(std::string_view text) {
        if (text.size() > sizeof buffer_ - size_) {
            Flush();
            if (text.size() > sizeof buffer_) {
                out_.append(text);
                return;
            }
        }
        std::memcpy(buffer_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    // Zero-padded to at least the given digits.
    void PutNumber(int v, int digits) {
        char text[16];
        if (v < 0) {
            const int length = std::snprintf(text, sizeof text, "%0*d", digits, v);
            Put(std::string_view(text, static_cast<std::size_t>(std::max(length, 0))));
            return;
        }
        char* end = text + sizeof text;
        char* p = end;
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (end - p < digits && p > text) *--p = '0';
        Put(std::string_view(p, static_cast<std::size_t>(end - p)));
    }
    void Flush() {
        out_.append(buffer_, size_);
        size_ = 0;
    }

  private:
    std::string& out_;
    std::size_t size_ = 0;
    char buffer_[64];
};

// The tokens are ASCII letters; the locale's case tables are not needed (and cost a call a character).
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithNoCase(std::string_view s, std::size_t i, std::string_view word) {
    if (s.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (AsciiLower(s[i + k]) != word[k])
            return false;
    return true;
}

class DateTimeWriter {
  public:
    DateTimeWriter(std::string& out, TDateTime dt, const TFormatSettings& fs)
        : dt_(dt), p_(Decode(dt)), fs_(fs), out_(out) {}

    // Hands what is gathered to the string; called once the top-level format is written.
    void Flush() { out_.Flush(); }

    // A token takes its whole run of letters ("hhh" is one hour, "zz" three-digit milliseconds).
    void Append(std::string_view format, int depth = 0) {
        const bool twelveHour = UsesTwelveHourClock(format);
        char lastToken = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            char c = format[i];
            char token = AsciiUpper(c);
            if (token >= 'A' && token <= 'Z') {
                if (token == 'M' && lastToken == 'H')
                    token = 'N';
                lastToken = token;
            }
            std::size_t count = Repeat(format, i);
            switch (token) {
                case 'Y':
                    out_.PutNumber(count <= 2 ? p_.year % 100 : p_.year, count <= 2 ? 2 : 4);
                    i += count;
                    break;
                case 'M':
                    AppendMonth(count);
                    i += count;
                    break;
                case 'D':
                    AppendDay(count, depth);
                    i += count;
                    break;
                case 'H':
                    out_.PutNumber(twelveHour ? (p_.hour % 12 == 0 ? 12 : p_.hour % 12) : p_.hour,
                                   count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'N':
                    out_.PutNumber(p_.minute, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'S':
                    out_.PutNumber(p_.second, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'Z':
                    out_.PutNumber(p_.msec, count == 1 ? 1 : 3);
                    i += count;
                    break;
                case 'T':
                    if (depth < 2)
                        Append(count >= 2 ? fs_.LongTimeFormat : fs_.ShortTimeFormat, depth + 1);
                    i += count;
                    break;
                case 'C':
                    if (depth < 2) {
                        Append(fs_.ShortDateFormat, depth + 1);
                        if (p_.hour || p_.minute || p_.second || p_.msec) {
                            out_.Put(' ');
                            Append(fs_.LongTimeFormat, depth + 1);
                        }
                    }
                    i += count;
                    break;
                case 'A':
                    i += AppendAmPm(format, i);
                    break;
                case '/':
                    out_.Put(fs_.DateSeparator);
                    ++i;
                    break;
                case ':':
                    out_.Put(fs_.TimeSeparator);
                    ++i;
                    break;
                case '"':
                case '\'': {
                    std::size_t end = format.find(c, i + 1);
                    if (end == std::string_view::npos)
                        end = format.size();
                    out_.Put(format.substr(i + 1, end - i - 1));
                    i = end + 1;
                    break;
                }
                default:
                    out_.Put(c);
                    ++i;
            }
        }
    }

  private:
    static std::size_t Repeat(std::string_view f, std::size_t i) {
        std::size_t n = 1;
        const char lower = AsciiLower(f[i]);
        while (i + n < f.size() && AsciiLower(f[i + n]) == lower) ++n;
        return n;
    }

    static bool UsesTwelveHourClock(std::string_view f) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] == '"' || f[i] == '\'') {
                std::size_t end = f.find(f[i], i + 1);
                if (end == std::string_view::npos)
                    return false;
                i = end;
                continue;
            }
            if (AsciiLower(f[i]) == 'a' && (StartsWithNoCase(f, i, "am/pm") ||
                                            StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")))
                return true;
        }
        return false;
    }

    void AppendMonth(std::size_t count) {
        if (count <= 2) {
            out_.PutNumber(p_.month, static_cast<int>(count));
        } else if (count == 3) {
            out_.Put(fs_.ShortMonthNames[p_.month - 1]);
        } else {
            out_.Put(fs_.LongMonthNames[p_.month - 1]);
        }
    }

    void AppendDay(std::size_t count, int depth) {
        switch (count) {
            case 1:
            case 2:
                out_.PutNumber(p_.day, static_cast<int>(count));
                break;
            case 3:
                out_.Put(fs_.ShortDayNames[DayOfWeek(dt_) - 1]);
                break;
            case 4:
                out_.Put(fs_.LongDayNames[DayOfWeek(dt_) - 1]);
                break;
            case 5:
                if (depth < 2)
                    Append(fs_.ShortDateFormat, depth + 1);
                break;
            default:
                if (depth < 2)
                    Append(fs_.LongDateFormat, depth + 1);
        }
    }

    std::size_t AppendAmPm(std::string_view f, std::size_t i) {
        const bool pm = p_.hour >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
            out_.Put(pm ? f.substr(i + 3, 2) : f.substr(i, 2));
            return 5;
        }
        if (StartsWithNoCase(f, i, "a/p")) {
            out_.Put(pm ? f[i + 2] : f[i]);
            return 3;
        }
        if (StartsWithNoCase(f, i, "ampm")) {
            out_.Put(pm ? fs_.TimePMString : fs_.TimeAMString);
            return 4;
        }
        out_.Put(f[i]);
        return 1;
    }

    TDateTime dt_;
    Parts p_;
    const TFormatSettings& fs_;
    TextGather out_;
};

}  // namespace

void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime dt) {
    DateTimeWriter w(out, dt, FormatSettings());
    w.Append(format.empty() ? std::string_view("c") : format);
    w.Flush();
}

void AppendDateToStr(std::string& out, TDateTime dt) {
    AppendFormatDateTime(out, FormatSettings().ShortDateFormat, dt);
}

void AppendTimeToStr(std::string& out, TDateTime dt) {
    AppendFormatDateTime(out, FormatSettings().LongTimeFormat, dt);
}

void AppendDateTimeToStr(std::string& out, TDateTime dt) {
    AppendFormatDateTime(out, "c", dt);
}

std::string FormatDateTime(std::string_view format, TDateTime dt) {
    std::string out;
    AppendFormatDateTime(out, format, dt);
    return out;
}

std::string DateToStr(TDateTime dt) {
    std::string out;
    AppendDateToStr(out, dt);
    return out;
}

std::string TimeToStr(TDateTime dt) {
    std::string out;
    AppendTimeToStr(out, dt);
    return out;
}

std::string DateTimeToStr(TDateTime dt) {
    std::string out;
    AppendDateTimeToStr(out, dt);
    return out;
}
