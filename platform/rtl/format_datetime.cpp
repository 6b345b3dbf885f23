// FormatDateTime: the platform's date-time format tokens.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/rtl/datetime.h"

namespace {

struct Parts {
    int year, month, day, hour, minute, second, msec;
    int fraction;  // 1/10000 s, for the formats that show it
};

// The weekday is worked out only for the formats that name it. A format showing 1/10000 s rounds
// the whole value to that unit, so that its seconds agree with its fraction.
Parts Decode(TDateTime dt, bool fine) {
    Parts p{};
    if (!fine) {
        DecodeDateTime(dt, p.year, p.month, p.day, p.hour, p.minute, p.second, p.msec);
        return p;
    }
    DecodeDateTimeFine(dt, p.year, p.month, p.day, p.hour, p.minute, p.second, p.fraction);
    p.msec = p.fraction / 10;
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
        if (text.size() == 1) {  // a separator, mostly
            Put(text.front());
            return;
        }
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
        constexpr int kMostDigits = 12;  // an int's, with its sign
        if (v < 0 || digits > kMostDigits) {
            char text[64];
            const int length = std::snprintf(text, sizeof text, "%0*d", digits, v);
            Put(std::string_view(text, static_cast<std::size_t>(std::clamp(length, 0, 63))));
            return;
        }
        if (sizeof buffer_ - size_ < kMostDigits)
            Flush();
        if (v < 100 && digits <= 2) {  // a month, day, hour, minute or second
            if (v >= 10 || digits == 2)
                buffer_[size_++] = static_cast<char>('0' + v / 10);
            buffer_[size_++] = static_cast<char>('0' + v % 10);
            return;
        }
        int length = 1;
        for (int rest = v / 10; rest > 0; rest /= 10) ++length;
        length = std::max(length, digits);
        char* p = buffer_ + size_ + length;
        size_ += static_cast<std::size_t>(length);
        for (int i = 0; i < length; ++i) {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        }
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

// What a format writes, read once into pieces: literal texts, the parts of the date and time, and
// the locale's formats it names (c, t, tt, ddddd, dddddd) read in at their places.
enum class PieceKind : std::uint8_t {
    Text,
    Year,        // digits: 2 for the year of the century, else 4
    Month,       // digits 1 or 2
    MonthShort,  // the locale's names
    MonthLong,
    Day,       // digits 1 or 2
    DayShort,  // the weekday's names
    DayLong,
    Hour,    // 0..23
    Hour12,  // 1..12, when the format names am/pm
    Minute,
    Second,
    Msec,
    Fraction,    // 1/10000 s: "zzzz"
    AmPm,        // the text and pmText pieces: the format's own ("am/pm", "a/p")
    AmPmLocale,  // "ampm": the locale's
    TimeGroup,   // the time after the date of "c": the next skip pieces, written only when a time is set
};

struct Piece {
    PieceKind kind;
    std::uint8_t digits = 0;
    std::uint16_t skip = 0;
    std::uint32_t textAt = 0, textSize = 0;  // in the format's text pool
    std::uint32_t pmAt = 0, pmSize = 0;
};

class CompiledFormat {
  public:
    CompiledFormat(std::string_view format, const TFormatSettings& fs) : fs_(&fs) { Read(format, 0); }

    void Write(TextGather& out, TDateTime dt) const {
        const Parts p = Decode(dt, fine_);
        const Piece* const end = pieces_.data() + pieces_.size();
        for (const Piece* at = pieces_.data(); at < end; ++at) {
            const Piece& piece = *at;
            switch (piece.kind) {
                case PieceKind::Text:
                    if (piece.textSize == 1)  // a separator, mostly
                        out.Put(pool_[piece.textAt]);
                    else
                        out.Put(Text(piece.textAt, piece.textSize));
                    break;
                case PieceKind::Year:
                    out.PutNumber(piece.digits == 2 ? p.year % 100 : p.year, piece.digits);
                    break;
                case PieceKind::Month:
                    out.PutNumber(p.month, piece.digits);
                    break;
                case PieceKind::MonthShort:
                    out.Put(fs_->ShortMonthNames[p.month - 1]);
                    break;
                case PieceKind::MonthLong:
                    out.Put(fs_->LongMonthNames[p.month - 1]);
                    break;
                case PieceKind::Day:
                    out.PutNumber(p.day, piece.digits);
                    break;
                case PieceKind::DayShort:
                    out.Put(fs_->ShortDayNames[DayOfWeek(dt) - 1]);
                    break;
                case PieceKind::DayLong:
                    out.Put(fs_->LongDayNames[DayOfWeek(dt) - 1]);
                    break;
                case PieceKind::Hour:
                    out.PutNumber(p.hour, piece.digits);
                    break;
                case PieceKind::Hour12:
                    out.PutNumber(p.hour % 12 == 0 ? 12 : p.hour % 12, piece.digits);
                    break;
                case PieceKind::Minute:
                    out.PutNumber(p.minute, piece.digits);
                    break;
                case PieceKind::Second:
                    out.PutNumber(p.second, piece.digits);
                    break;
                case PieceKind::Msec:
                    out.PutNumber(p.msec, piece.digits);
                    break;
                case PieceKind::Fraction:
                    out.PutNumber(p.fraction, piece.digits);
                    break;
                case PieceKind::AmPm:
                    out.Put(p.hour >= 12 ? Text(piece.pmAt, piece.pmSize)
                                         : Text(piece.textAt, piece.textSize));
                    break;
                case PieceKind::AmPmLocale:
                    out.Put(p.hour >= 12 ? fs_->TimePMString : fs_->TimeAMString);
                    break;
                case PieceKind::TimeGroup:
                    if (!(p.hour || p.minute || p.second || p.msec))
                        at += piece.skip;
                    break;
            }
        }
    }

    bool Matches(std::string_view format, const TFormatSettings& fs) const {
        return fs_ == &fs && format_ == format;
    }

  private:
    std::string_view Text(std::uint32_t at, std::uint32_t size) const {
        return std::string_view(pool_).substr(at, size);
    }

    void Add(PieceKind kind, int digits = 0) {
        Piece piece{kind};
        piece.digits = static_cast<std::uint8_t>(digits);
        pieces_.push_back(piece);
    }

    // Literal text joins the text piece before it, unless a time group has ended in between.
    void AddText(std::string_view text) {
        if (text.empty())
            return;
        if (!pieces_.empty() && pieces_.back().kind == PieceKind::Text && pieces_.size() > groupEnd_) {
            pool_.append(text);
            pieces_.back().textSize += static_cast<std::uint32_t>(text.size());
            return;
        }
        Piece piece{PieceKind::Text};
        piece.textAt = static_cast<std::uint32_t>(pool_.size());
        piece.textSize = static_cast<std::uint32_t>(text.size());
        pool_.append(text);
        pieces_.push_back(piece);
    }

    void AddAmPm(std::string_view am, std::string_view pm) {
        Piece piece{PieceKind::AmPm};
        piece.textAt = static_cast<std::uint32_t>(pool_.size());
        piece.textSize = static_cast<std::uint32_t>(am.size());
        pool_.append(am);
        piece.pmAt = static_cast<std::uint32_t>(pool_.size());
        piece.pmSize = static_cast<std::uint32_t>(pm.size());
        pool_.append(pm);
        pieces_.push_back(piece);
    }

    // A format the locale names, read in at its place; two levels deep at most.
    void ReadNested(std::string_view format, int depth) {
        if (depth < 2)
            Read(format, depth + 1);
    }

    // A token takes its whole run of letters ("hhh" is one hour, "zz" three-digit milliseconds,
    // "zzzz" and longer the four digits of 1/10000 s).
    void Read(std::string_view format, int depth) {
        if (depth == 0)
            format_.assign(format);
        const bool twelveHour = UsesTwelveHourClock(format);
        char lastToken = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            char token = AsciiUpper(c);
            if (token >= 'A' && token <= 'Z') {
                if (token == 'M' && lastToken == 'H')
                    token = 'N';
                lastToken = token;
            }
            const std::size_t count = Repeat(format, i);
            switch (token) {
                case 'Y':
                    Add(PieceKind::Year, count <= 2 ? 2 : 4);
                    i += count;
                    break;
                case 'M':
                    if (count <= 2)
                        Add(PieceKind::Month, static_cast<int>(count));
                    else
                        Add(count == 3 ? PieceKind::MonthShort : PieceKind::MonthLong);
                    i += count;
                    break;
                case 'D':
                    ReadDay(count, depth);
                    i += count;
                    break;
                case 'H':
                    Add(twelveHour ? PieceKind::Hour12 : PieceKind::Hour, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'N':
                    Add(PieceKind::Minute, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'S':
                    Add(PieceKind::Second, count >= 2 ? 2 : 1);
                    i += count;
                    break;
                case 'Z':
                    if (count >= 4) {
                        Add(PieceKind::Fraction, 4);
                        fine_ = true;
                    } else {
                        Add(PieceKind::Msec, count == 1 ? 1 : 3);
                    }
                    i += count;
                    break;
                case 'T':
                    ReadNested(count >= 2 ? fs_->LongTimeFormat : fs_->ShortTimeFormat, depth);
                    i += count;
                    break;
                case 'C':
                    if (depth < 2)
                        ReadDateAndTime(depth);
                    i += count;
                    break;
                case 'A':
                    i += ReadAmPm(format, i);
                    break;
                case '/':
                    AddText(std::string_view(&fs_->DateSeparator, 1));
                    ++i;
                    break;
                case ':':
                    AddText(std::string_view(&fs_->TimeSeparator, 1));
                    ++i;
                    break;
                case '"':
                case '\'': {
                    std::size_t end = format.find(c, i + 1);
                    if (end == std::string_view::npos)
                        end = format.size();
                    AddText(format.substr(i + 1, end - i - 1));
                    i = end + 1;
                    break;
                }
                default:
                    AddText(format.substr(i, 1));
                    ++i;
            }
        }
    }

    void ReadDay(std::size_t count, int depth) {
        switch (count) {
            case 1:
            case 2:
                Add(PieceKind::Day, static_cast<int>(count));
                break;
            case 3:
                Add(PieceKind::DayShort);
                break;
            case 4:
                Add(PieceKind::DayLong);
                break;
            case 5:
                ReadNested(fs_->ShortDateFormat, depth);
                break;
            default:
                ReadNested(fs_->LongDateFormat, depth);
        }
    }

    // The date, then a space and the time when the time is set.
    void ReadDateAndTime(int depth) {
        Read(fs_->ShortDateFormat, depth + 1);
        const std::size_t group = pieces_.size();
        Add(PieceKind::TimeGroup);
        AddText(" ");
        Read(fs_->LongTimeFormat, depth + 1);
        pieces_[group].skip = static_cast<std::uint16_t>(pieces_.size() - group - 1);
        groupEnd_ = pieces_.size();
    }

    std::size_t ReadAmPm(std::string_view f, std::size_t i) {
        if (StartsWithNoCase(f, i, "am/pm")) {
            AddAmPm(f.substr(i, 2), f.substr(i + 3, 2));
            return 5;
        }
        if (StartsWithNoCase(f, i, "a/p")) {
            AddAmPm(f.substr(i, 1), f.substr(i + 2, 1));
            return 3;
        }
        if (StartsWithNoCase(f, i, "ampm")) {
            if (LocaleNamesHalves()) {
                Add(PieceKind::AmPmLocale);
                return 4;
            }
            // A 24-hour clock: "hh:nn ampm" reads "10:00", no blank left at its end.
            if (DropTrailingBlank())
                return 4;
            return i + 4 < f.size() && f[i + 4] == ' ' ? 5 : 4;
        }
        AddText(f.substr(i, 1));
        return 1;
    }

    static std::size_t Repeat(std::string_view f, std::size_t i) {
        std::size_t n = 1;
        const char lower = AsciiLower(f[i]);
        while (i + n < f.size() && AsciiLower(f[i + n]) == lower) ++n;
        return n;
    }

    bool LocaleNamesHalves() const { return !fs_->TimeAMString.empty() || !fs_->TimePMString.empty(); }

    // The blank the last text written ends with, when that text follows the last time group.
    bool DropTrailingBlank() {
        if (pieces_.size() <= groupEnd_ || pieces_.back().kind != PieceKind::Text || pool_.empty() ||
            pool_.back() != ' ')
            return false;
        Piece& last = pieces_.back();
        if (last.textAt + last.textSize != pool_.size())
            return false;
        pool_.pop_back();
        if (--last.textSize == 0)
            pieces_.pop_back();
        return true;
    }

    bool UsesTwelveHourClock(std::string_view f) const {
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] == '"' || f[i] == '\'') {
                std::size_t end = f.find(f[i], i + 1);
                if (end == std::string_view::npos)
                    return false;
                i = end;
                continue;
            }
            if (AsciiLower(f[i]) == 'a' &&
                (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") ||
                 (StartsWithNoCase(f, i, "ampm") && LocaleNamesHalves())))
                return true;
        }
        return false;
    }

    const TFormatSettings* fs_;
    std::string format_;
    std::vector<Piece> pieces_;
    std::string pool_;
    std::size_t groupEnd_ = 0;  // the first piece after the last time group: no text joins across
    bool fine_ = false;         // the format shows 1/10000 s
};

// The formats this thread wrote last, read once each: the same few are written again and again
// (every traced time stamp is "c"). Settings are never freed, so their address names them.
const CompiledFormat& FormatOf(std::string_view format, const TFormatSettings& fs) {
    constexpr std::size_t kKept = 4;
    thread_local std::vector<CompiledFormat> kept;
    thread_local std::size_t next = 0;
    kept.reserve(kKept);
    for (const CompiledFormat& compiled : kept)
        if (compiled.Matches(format, fs))
            return compiled;
    if (kept.size() < kKept) {
        kept.emplace_back(format, fs);
        return kept.back();
    }
    CompiledFormat& replaced = kept[next];
    next = (next + 1) % kKept;
    replaced = CompiledFormat(format, fs);
    return replaced;
}

}  // namespace

void AppendFormatDateTime(std::string& out, std::string_view format, TDateTime dt) {
    TextGather gather(out);
    FormatOf(format.empty() ? std::string_view("c") : format, FormatSettings()).Write(gather, dt);
    gather.Flush();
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
