/*
 * Compiles the "pattern" option into parts, formatters and, when every part prints as it is, a
 * plain pattern; formatting uses the plain pattern if there is one, else runs the formatters in
 * order.
 */
#include "logging/pattern_layout.h"

#include "logging/log_event.h"

namespace {
const char* const PatternOption = "pattern";
}

TLogPatternLayout::TLogPatternLayout(std::string_view pattern) {
    SetOption(PatternOption, pattern);
}

void TLogPatternLayout::SetOption(std::string_view name, std::string_view value) {
    TLogCustomLayout::SetOption(name, value);
    // An empty value reaches the base class but leaves the last compiled pattern in place.
    if (name == PatternOption && !value.empty())
        Compile(value);
}

void TLogPatternLayout::Compile(std::string_view pattern) {
    pattern_ = pattern;
    parts_ = ParsePattern(pattern);
    formatters_ = MakePatternFormatters(parts_);
    plain_ = TLogPlainPattern::Make(parts_);
}

std::string TLogPatternLayout::Format(const TLogEvent& event) {
    std::string line;
    AppendFormatted(event, line);
    return line;
}

void TLogPatternLayout::AppendFormatted(const TLogEvent& event, std::string& out) {
    if (plain_)
        return plain_->Append(event, *this, out);
    // Reserves room for the pattern, the message and some slack, so most lines append without
    // regrowing.
    out.reserve(out.size() + pattern_.size() + event.Message.size() + 96);
    for (const auto& formatter : formatters_) formatter->Append(event, *this, out);
}
