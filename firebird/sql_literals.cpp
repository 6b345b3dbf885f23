/*
 * Finds where SQL literals begin and end, so that scanners can step over them whole: quoted spans,
 * q'...' alternative literals and the signs of number exponents. It also picks a name that a text
 * does not hold. Letters are compared through an ASCII-only upper-casing, so other bytes must
 * match exactly.
 */
#include "firebird/sql_literals.h"

#include <algorithm>

#include "firebird/sql_words.h"

namespace {
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the four opening brackets have a partner; any other delimiter, such as "!", closes itself.
char AlternativeQuoteCloser(char open) {
    switch (open) {
        case '{':
            return '}';
        case '(':
            return ')';
        case '[':
            return ']';
        case '<':
            return '>';
        default:
            return open;
    }
}

bool SameLettersAt(std::string_view text, std::size_t at, std::string_view upperWord) {
    if (at + upperWord.size() > text.size())
        return false;
    for (std::size_t k = 0; k < upperWord.size(); ++k)
        if (UpperAscii(text[at + k]) != upperWord[k])
            return false;
    return true;
}
}  // namespace

bool AlternativeQuoteAt(std::string_view text, std::size_t i) {
    // Requiring i + 2 inside the text makes sure the delimiter exists, so a "q'" at the very end
    // is no literal.
    if (i + 2 >= text.size() || (text[i] != 'q' && text[i] != 'Q') || text[i + 1] != '\'')
        return false;
    return i == 0 || !IsSqlIdentChar(text[i - 1]);
}

std::size_t QuotedLiteralEnd(std::string_view text, std::size_t i) {
    if (i >= text.size())
        return i;
    const char c = text[i];
    if (c == '\'' || c == '"') {
        const std::size_t close = text.find(c, i + 1);
        // Adding 1 steps over the closing quote: for 'ab' at index 0, find gives 3 and the end is
        // 4.
        return close == std::string_view::npos ? close : close + 1;
    }
    if (!AlternativeQuoteAt(text, i))
        return i;
    const char closer = AlternativeQuoteCloser(text[i + 2]);
    // The search starts behind the delimiter, so the opener never closes itself: q'!!' gives 5.
    for (std::size_t at = text.find(closer, i + 3); at != std::string_view::npos;
         at = text.find(closer, at + 1))
        if (at + 1 < text.size() && text[at + 1] == '\'')
            return at + 2;
    return std::string_view::npos;
}

bool ExponentSignAt(std::string_view text, std::size_t i) {
    if (i < 2 || i + 1 >= text.size() || (text[i] != '+' && text[i] != '-') || !IsDigit(text[i + 1]) ||
        UpperAscii(text[i - 1]) != 'E')
        return false;
    std::size_t start = i - 1;  // the mantissa: digits and at most one point before the "E"
    bool digit = false, point = false;
    // Walks back over digits and at most one point. In "1.5e-3" it reaches index 0 and the sign
    // counts. In "a1e-3" it stops at the letter, so the sign is an operator.
    while (start > 0 && (IsDigit(text[start - 1]) || (text[start - 1] == '.' && !point))) {
        digit = digit || text[start - 1] != '.';
        point = point || text[start - 1] == '.';
        --start;
    }
    return digit && (start == 0 || (!IsSqlIdentChar(text[start - 1]) && text[start - 1] != '.'));
}

std::string FreshSqlName(std::string_view text, std::string_view base) {
    std::string upperBase(base);
    std::transform(upperBase.begin(), upperBase.end(), upperBase.begin(), UpperAscii);
    // base + k "_" occurs exactly when some occurrence of base is followed by k or more of them.
    std::size_t underscores = 0;
    bool found = false;
    for (std::size_t at = 0; at + upperBase.size() <= text.size(); ++at) {
        if (!SameLettersAt(text, at, upperBase))
            continue;
        std::size_t run = at + upperBase.size();
        while (run < text.size() && text[run] == '_') ++run;
        // For the text "T_ T__" and base "t", the two matches give 2 and 3, so the result is
        // "t___".
        underscores = std::max(underscores, run - at - upperBase.size() + 1);
        found = true;
    }
    return std::string(base) + std::string(found ? underscores : 0, '_');
}
