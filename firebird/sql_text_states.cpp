/*
 * Implements the character-by-character state machine: Step dispatches on the current state. Only
 * StepNormal can enter a string or comment, and each other state watches only for its own closer.
 * The state carries across calls, so positions must be fed one after another from a point in
 * normal text. SkipBlanksAndComments is a separate direct skip that finds where a statement's
 * first word stands.
 */
#include "firebird/sql_text_states.h"

#include "firebird/sql_literals.h"
#include "firebird/sql_words.h"

namespace {
// String contents count as code and comment contents do not; both are hidden from scan tests.
constexpr TSQLCharStep kStringChar{TSQLCharRole::Hidden, true};
constexpr TSQLCharStep kCommentChar{TSQLCharRole::Hidden, false};
}  // namespace

TSQLCharStep TSQLTextStates::Step(int pos) {
    const char c = At(pos);
    switch (state_) {
        case TSQLScanState::Normal:
            return StepNormal(pos, c);
        case TSQLScanState::DoubleQuoted:
            // A doubled "" closes here and the next Step reopens it in StepNormal, so the whole
            // name stays hidden.
            if (c == '"')
                state_ = TSQLScanState::Normal;
            return kStringChar;
        case TSQLScanState::SingleQuoted:
            if (c == '\'')
                state_ = TSQLScanState::Normal;
            return kStringChar;
        case TSQLScanState::AlternativeQuoted:
            // literalLast_ is 0 for an unclosed literal and never matches, so the rest of the text
            // stays string.
            if (pos == literalLast_)
                state_ = TSQLScanState::Normal;
            return kStringChar;
        case TSQLScanState::BlockComment:
            if (c == '*' && NextIs(pos, '/')) {
                state_ = TSQLScanState::Normal;
                commentCloserAt_ = pos + 1;
            }
            return kCommentChar;
        case TSQLScanState::LineComment:
            // Both line ends close it, so texts with LF line ends keep their following lines; the line
            // end is a blank of normal text again. A "/*" inside it is comment text like any other.
            if (c != '\r' && c != '\n')
                return kCommentChar;
            state_ = TSQLScanState::Normal;
            return {TSQLCharRole::Plain, false};
    }
    return kCommentChar;
}

TSQLCharStep TSQLTextStates::StepNormal(int pos, char c) {
    switch (c) {
        case '"':
            state_ = TSQLScanState::DoubleQuoted;
            return kStringChar;
        case '\'':
            state_ = TSQLScanState::SingleQuoted;
            return kStringChar;
        case '(':
            return {TSQLCharRole::OpenBracket, true};
        case ')':
            return {TSQLCharRole::CloseBracket, true};
        case '*':
            // The '/' before was already stepped as Plain; only the '*' switches to the comment.
            if (pos > 1 && At(pos - 1) == '/' && pos - 1 != commentCloserAt_) {
                state_ = TSQLScanState::BlockComment;
                return kCommentChar;
            }
            return {TSQLCharRole::Hidden, true};
        case '-':
            if (NextIs(pos, '-')) {
                state_ = TSQLScanState::LineComment;
                return kCommentChar;
            }
            return {TSQLCharRole::Hidden, true};
        case 'q':
        case 'Q':
            if (AlternativeQuoteAt(text_, static_cast<std::size_t>(pos - 1))) {
                // Its end is found once here; the characters up to it are then passed one by one.
                const std::size_t end = QuotedLiteralEnd(text_, static_cast<std::size_t>(pos - 1));
                // The index just past the literal, which as a 1-based position is its closing
                // apostrophe.
                literalLast_ = end == std::string_view::npos ? 0 : static_cast<int>(end);
                state_ = TSQLScanState::AlternativeQuoted;
                return kStringChar;
            }
            return {TSQLCharRole::Plain, true};
        default: {
            // A "/" that opens or closes a comment is shown to the tests but is no part of the statement.
            const bool commentSlash = c == '/' && (pos == commentCloserAt_ || NextIs(pos, '*'));
            return {TSQLCharRole::Plain, !IsSqlBlank(c) && !commentSlash};
        }
    }
}

int SkipBlanksAndComments(std::string_view text, int pos) {
    const int len = static_cast<int>(text.size());
    auto at = [&](int p) { return text[static_cast<std::size_t>(p - 1)]; };
    while (pos <= len) {
        if (IsSqlBlank(at(pos))) {
            ++pos;
        } else if (pos < len && at(pos) == '/' && at(pos + 1) == '*') {
            const std::size_t close = text.find("*/", static_cast<std::size_t>(pos + 1));
            pos = close == std::string_view::npos ? len + 1 : static_cast<int>(close) + 3;
        } else if (pos < len && at(pos) == '-' && at(pos + 1) == '-') {
            const std::size_t eol = text.find_first_of("\r\n", static_cast<std::size_t>(pos + 1));
            // eol + 1 is the line end's own position, which the next round skips as a blank.
            pos = eol == std::string_view::npos ? len + 1 : static_cast<int>(eol) + 1;
        } else {
            break;
        }
    }
    return pos;
}
