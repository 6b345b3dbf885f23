#include "logging/pattern_parts.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <utility>

#include "logging/custom_layout.h"
#include "logging/log_event.h"
#include "logging/log_level.h"
#include "logging/log_process_info.h"
#include "logging/logger.h"
#include "logging/pattern_date.h"
#include "logging/pattern_modifier.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"

namespace {

const char* const Unknown = "Unknown";

bool IsPatternLetter(char c) {
    return c != ' ' && PatternLetters.find(c) != std::string_view::npos;
}

int KindOf(char letter) {
    return static_cast<int>(PatternLetters.find(letter));
}

bool IsIntegerKind(int kind) {
    return kind == pkElapsed || kind == pkThread;
}

// "%" + modifiers + letter, with the letter replaced as the platform's Format expects it.
std::string PartText(std::string_view collected, int kind) {
    std::string text(collected.substr(0, collected.size() - 1));
    if (kind >= pkApplication)
        return text + collected.back();
    return text + (kind == pkLineNumber || IsIntegerKind(kind) ? 'd' : 's');
}

// --- formatters ---

class TLiteralFormatter : public TLogPatternFormatter {
  public:
    explicit TLiteralFormatter(std::string text) : text_(std::move(text)) {}
    void Append(const TLogEvent&, const TLogCustomLayout&, std::string& out) const override { out += text_; }

  private:
    std::string text_;
};

class TDateFormatter : public TLogPatternFormatter {
  public:
    void Append(const TLogEvent& event, const TLogCustomLayout& layout, std::string& out) const override {
        out += PatternDateText(layout.DateFormat(), event.TimeStamp);
    }
};

// The text value of a string kind; scratch holds values that must be built.
std::string_view StringValue(int kind, const TLogEvent& event, std::string& scratch) {
    switch (kind) {
        case pkLoggerName:
            return event.Logger ? std::string_view(event.Logger->Name()) : std::string_view();
        case pkError:
            return event.ErrorMessage;
        case pkMessage:
            return event.Message;
        case pkLevel:
            return event.Level->Name();
        case pkNDC:
            return scratch = event.NDC();
        default:
            return Unknown;  // class, file, location, line and method names are not known
    }
}

std::int64_t IntegerValue(int kind, const TLogEvent& event) {
    return kind == pkElapsed ? event.ElapsedTime() : static_cast<std::int64_t>(event.ThreadId());
}

// A value kind with modifiers: plain ones go through our own padding, anything else through the
// platform's Format with the part's text, which raises EConvertError when it does not fit. A part
// without width or precision (most are) appends its value as it is.
class TValueFormatter : public TLogPatternFormatter {
  public:
    TValueFormatter(int kind, std::string text, std::string_view modifiers)
        : kind_(kind),
          text_(std::move(text)),
          modifier_(TLogPatternModifier::Parse(modifiers)),
          asIs_(modifier_ && modifier_->Width <= 0 && modifier_->Precision < 0) {}

    void Append(const TLogEvent& event, const TLogCustomLayout&, std::string& out) const override {
        if (IsIntegerKind(kind_))
            return AppendInteger(IntegerValue(kind_, event), out);
        std::string scratch;
        const std::string_view value = StringValue(kind_, event, scratch);
        if (asIs_)
            out += value;
        else if (modifier_)
            modifier_->AppendString(out, value);
        else
            out += ::Format(text_, {value});
    }

  private:
    void AppendInteger(std::int64_t value, std::string& out) const {
        if (asIs_) {
            char digits[24];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
            out.append(digits, end);
        } else if (modifier_) {
            modifier_->AppendInteger(out, value);
        } else {
            out += ::Format(text_, {static_cast<long long>(value)});
        }
    }

    int kind_;
    std::string text_;
    std::optional<TLogPatternModifier> modifier_;
    bool asIs_;
};

// The text of a part that prints the same for every event (modifiers do not apply to the
// process's names); nullopt for the others.
std::optional<std::string> ConstantText(const TLogPatternPart& part) {
    const TLogProcessInfo& info = LogProcessInfo();
    switch (part.Kind) {
        case pkLiteral:
            return part.Text;
        case pkNewLine:
            return "\r\n";
        case pkPercent:
            return "%";
        case pkApplication:
            return info.Application;
        case pkUserName:
            return info.UserName;
        case pkComputerName:
            return info.ComputerName;
        default:
            return std::nullopt;
    }
}

// The modifiers between "%" and the letter, with widths and precisions capped.
std::string PartModifiers(const TLogPatternPart& part) {
    const std::string_view text = part.Text;
    return TLogPatternModifier::CapNumbers(text.substr(1, text.size() - 2));
}

// A part that prints its value as it is, which a plain pattern gathers.
bool PrintsAsIs(const TLogPatternPart& part) {
    if (part.Kind == pkDate)
        return true;  // the date takes no modifiers
    if (part.Kind == pkNDC)
        return false;
    const auto modifier = TLogPatternModifier::Parse(PartModifiers(part));
    return modifier && modifier->Width <= 0 && modifier->Precision < 0;
}

std::unique_ptr<TLogPatternFormatter> MakeValueFormatter(const TLogPatternPart& part) {
    switch (part.Kind) {
        case pkDate:
            return std::make_unique<TDateFormatter>();
        default: {
            const std::string_view text = part.Text;
            const std::string modifiers = PartModifiers(part);
            // "%L" has no line number to give: it prints "Unknown" like its neighbours, as a text.
            const char letter = part.Kind == pkLineNumber ? 's' : text.back();
            return std::make_unique<TValueFormatter>(part.Kind, "%" + modifiers + letter, modifiers);
        }
    }
}

}  // namespace

std::vector<TLogPatternPart> ParsePattern(std::string_view pattern) {
    std::vector<TLogPatternPart> parts;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (pattern[pos] != '%') {
            const std::size_t end = std::min(pattern.find('%', pos), pattern.size());
            parts.push_back({std::string(pattern.substr(pos, end - pos)), pkLiteral});
            pos = end;
            continue;
        }
        std::size_t end = pos + 1;
        while (end < pattern.size() && !IsPatternLetter(pattern[end])) ++end;
        std::string collected(pattern.substr(pos, end - pos));
        if (end < pattern.size()) {
            collected += pattern[end++];
        } else {
            collected += 'm';  // a trailing "%" prints the message
        }
        const int kind = KindOf(collected.back());
        parts.push_back({PartText(collected, kind), kind});
        pos = end;
    }
    return parts;
}

std::vector<std::unique_ptr<TLogPatternFormatter>> MakePatternFormatters(
    const std::vector<TLogPatternPart>& parts) {
    std::vector<std::unique_ptr<TLogPatternFormatter>> formatters;
    std::string constant;
    for (const TLogPatternPart& part : parts) {
        if (auto text = ConstantText(part)) {
            constant += *text;
            continue;
        }
        if (!constant.empty())
            formatters.push_back(std::make_unique<TLiteralFormatter>(std::exchange(constant, {})));
        formatters.push_back(MakeValueFormatter(part));
    }
    if (!constant.empty())
        formatters.push_back(std::make_unique<TLiteralFormatter>(std::move(constant)));
    return formatters;
}

std::optional<TLogPlainPattern> TLogPlainPattern::Make(const std::vector<TLogPatternPart>& parts) {
    static std::atomic<std::uint64_t> lastId{0};
    TLogPlainPattern plain;
    for (const TLogPatternPart& part : parts) {
        if (auto text = ConstantText(part)) {
            if (plain.pieces_.empty() || plain.pieces_.back().Kind != pkLiteral)
                plain.pieces_.push_back({pkLiteral, {}});
            plain.pieces_.back().Text += *text;
        } else if (PrintsAsIs(part)) {
            plain.pieces_.push_back({part.Kind, {}});
        } else {
            return std::nullopt;
        }
    }
    for (const Piece& piece : plain.pieces_) {
        if (piece.Kind == pkMessage || piece.Kind == pkError || piece.Kind == pkElapsed)
            break;
        plain.leadHasDate_ |= piece.Kind == pkDate;
        plain.leadHasThread_ |= piece.Kind == pkThread;
        ++plain.leadCount_;
    }
    plain.id_ = ++lastId;
    return plain;
}

// Literals and the message come first: they are the most of a line after its lead.
inline void TLogPlainPattern::AppendPiece(const Piece& piece, const TLogEvent& event,
                                          const TLogCustomLayout& layout, std::string& out) {
    switch (piece.Kind) {
        case pkLiteral:
            out += piece.Text;
            break;
        case pkMessage:
            out += event.Message;
            break;
        case pkDate:
            out += PatternDateText(layout.DateFormat(), event.TimeStamp);
            break;
        case pkElapsed:
        case pkThread: {
            char digits[24];
            const auto [end, ec] =
                std::to_chars(digits, digits + sizeof digits, IntegerValue(piece.Kind, event));
            out.append(digits, end);
            break;
        }
        default: {
            std::string unused;  // only the NDC, which a plain pattern has not, builds its value
            out += StringValue(piece.Kind, event, unused);
        }
    }
}

// The last lead this thread built, with what it was built from.
class TLogPlainPattern::LeadCache {
  public:
    std::string_view Get(const TLogPlainPattern& pattern, const TLogEvent& event,
                         const TLogCustomLayout& layout) {
        if (!Matches(pattern, event, layout))
            return Build(pattern, event, layout);
        // Lines logged within one millisecond share their time stamp exactly.
        if (pattern.leadHasDate_ && event.TimeStamp != stamp_) {
            const std::int64_t millis = PatternMillis(event.TimeStamp);
            if (!SameDateText(millis))
                return Build(pattern, event, layout);
            if (millis != millis_) {
                for (const std::size_t at : dateAt_) PutPatternMillis(text_, at + millisPos_, millis % 1000);
                millis_ = millis;
            }
            stamp_ = event.TimeStamp;
        }
        return text_;
    }

  private:
    // Whether all but the time of the lead are the kept one's.
    bool Matches(const TLogPlainPattern& pattern, const TLogEvent& event,
                 const TLogCustomLayout& layout) const {
        return patternId_ == pattern.id_ && level_ == event.Level &&
               (!pattern.leadHasThread_ || thread_ == event.ThreadId()) && logger_ == SerialOf(event) &&
               (!pattern.leadHasDate_ || dateFormat_ == layout.DateFormatStamp());
    }
    // Whether the date text at millis is the kept one with other milliseconds at most.
    bool SameDateText(std::int64_t millis) const {
        return millis == millis_ || PatternDateSameSecond(millisPos_, millis_, millis);
    }
    std::string_view Build(const TLogPlainPattern& pattern, const TLogEvent& event,
                           const TLogCustomLayout& layout) {
        patternId_ = pattern.id_;
        level_ = event.Level;
        thread_ = pattern.leadHasThread_ ? event.ThreadId() : 0;
        logger_ = SerialOf(event);
        dateFormat_ = layout.DateFormatStamp();
        const TLogPatternDate date =
            pattern.leadHasDate_ ? PatternDate(layout.DateFormat(), event.TimeStamp) : TLogPatternDate{};
        millis_ = date.Millis;
        millisPos_ = date.MillisPos;
        stamp_ = event.TimeStamp;
        text_.clear();
        dateAt_.clear();
        for (std::size_t i = 0; i < pattern.leadCount_; ++i) {
            if (pattern.pieces_[i].Kind == pkDate)
                dateAt_.push_back(text_.size());
            AppendPiece(pattern.pieces_[i], event, layout, text_);
        }
        return text_;
    }
    static std::uint64_t SerialOf(const TLogEvent& event) {
        return event.Logger ? event.Logger->Serial() : 0;
    }

    std::uint64_t patternId_ = 0;
    const TLogLevel* level_ = nullptr;  // levels are never freed
    std::uint32_t thread_ = 0;
    std::uint64_t logger_ = 0;      // the serial of the logger whose name is in text_; 0 for none
    std::uint64_t dateFormat_ = 0;  // the stamp of the date format in text_
    std::int64_t millis_ = 0;       // of the date in text_
    TDateTime stamp_ = 0;           // the time stamp millis_ was worked out from
    std::size_t millisPos_ = TLogPatternDate::NoMillis;
    std::string text_;
    std::vector<std::size_t> dateAt_;  // where the date parts start in text_
};

void TLogPlainPattern::Append(const TLogEvent& event, const TLogCustomLayout& layout,
                              std::string& out) const {
    if (leadCount_ > 0) {
        thread_local LeadCache cache;
        out += cache.Get(*this, event, layout);
    }
    for (std::size_t i = leadCount_; i < pieces_.size(); ++i) AppendPiece(pieces_[i], event, layout, out);
}
