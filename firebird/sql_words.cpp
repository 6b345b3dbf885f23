/*
 * Finds SQL keywords at 1-based positions of a statement's text, with no copy or upper-casing.
 * SqlWordAt compares an upper-case word letter by letter in either case, then tests the character
 * behind it by a TWordFollow rule. AfterBlankOrBracket tests the character before. The statement,
 * DDL, FROM, WHERE and clause-end tests join those two checks with their own rules on neighbours.
 * Each test checks a position before it reads there.
 */
#include "firebird/sql_words.h"

#include <array>
#include <cstddef>

namespace {
// Only ASCII letters are raised, so a byte of a multi-byte character never matches a keyword
// letter.
char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Maps the 1-based position to the view's index with no range test; callers check pos against
// Length first.
char At(std::string_view text, int pos) {
    return text[static_cast<std::size_t>(pos - 1)];
}

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

// Counts at the very start of the text or after a blank or ")", and needs a blank behind, so
// "SELECT*" or "SELECT" alone is not found.
bool StatementWordAt(std::string_view text, int pos, std::string_view word) {
    return (pos == 1 || AfterBlankOrBracket(text, pos)) && SqlWordAt(text, pos, word, TWordFollow::Blank);
}

struct TEndWord {
    std::string_view Word;
    TWordFollow Follow;
};

// ROWS, OFFSET and FETCH close the clauses as well: without them an added condition would land
// behind a row limit.
constexpr std::array<TEndWord, 9> kClauseEndWords{{{"FOR", TWordFollow::Blank},
                                                   {"GROUP", TWordFollow::Blank},
                                                   {"HAVING", TWordFollow::BlankOrBracket},
                                                   {"ORDER", TWordFollow::Blank},
                                                   {"PLAN", TWordFollow::BlankOrBracket},
                                                   {"UNION", TWordFollow::Blank},
                                                   {"ROWS", TWordFollow::Blank},
                                                   {"OFFSET", TWordFollow::Blank},
                                                   {"FETCH", TWordFollow::Blank}}};
}  // namespace

bool IsSqlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsSqlOperatorChar(char c) {
    switch (c) {
        case '!':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '-':
        case '/':
        case ';':
        case '<':
        case '=':
        case '>':
        case '^':
        case '|':
        case '~':
            return true;
        default:
            return false;
    }
}

bool IsSqlIdentChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

bool SqlWordAt(std::string_view text, int pos, std::string_view upperWord, TWordFollow follow) {
    const int len = static_cast<int>(upperWord.size());
    // The whole word must fit: a 4-letter word at pos 8 of a 10-character text needs positions 8
    // to 11, and fails.
    if (pos < 1 || pos - 1 + len > Length(text))
        return false;
    for (int i = 0; i < len; ++i)
        if (UpperAscii(At(text, pos + i)) != upperWord[static_cast<std::size_t>(i)])
            return false;
    const int behind = pos + len;
    // Only WordEnd accepts a word that ends the text: "from" at 1 of "from" gives behind 5, past
    // the length 4.
    if (behind > Length(text))
        return follow == TWordFollow::WordEnd;
    const char c = At(text, behind);
    switch (follow) {
        case TWordFollow::Blank:
            return IsSqlBlank(c);
        case TWordFollow::BlankOrBracket:
            return IsSqlBlank(c) || c == '(';
        case TWordFollow::WordEnd:
            return !IsSqlIdentChar(c);
    }
    return false;
}

bool AfterBlankOrBracket(std::string_view text, int pos) {
    // pos may be one past the end, the position just behind the text, but not 1, which has nothing
    // before it.
    if (pos < 2 || pos - 1 > Length(text))
        return false;
    const char before = At(text, pos - 1);
    return IsSqlBlank(before) || before == ')';
}

bool IsSelectAt(std::string_view text, int pos) {
    return StatementWordAt(text, pos, "SELECT");
}

bool IsUpdateAt(std::string_view text, int pos) {
    return StatementWordAt(text, pos, "UPDATE");
}

bool IsDeleteAt(std::string_view text, int pos) {
    return StatementWordAt(text, pos, "DELETE");
}

bool IsInsertAt(std::string_view text, int pos) {
    return StatementWordAt(text, pos, "INSERT");
}

bool IsExecuteAt(std::string_view text, int pos) {
    return StatementWordAt(text, pos, "EXECUTE");
}

bool IsDDLAt(std::string_view text, int pos) {
    if (pos < 1 || pos > Length(text))
        return false;
    // The first letter must be upper case: "alter table" is not recognised, "ALTER table" is.
    switch (At(text, pos)) {
        case 'A':
            return StatementWordAt(text, pos, "ALTER");
        case 'C':
            return StatementWordAt(text, pos, "CREATE");
        case 'D':
            return StatementWordAt(text, pos, "DROP");
        case 'R':
            return StatementWordAt(text, pos, "RECREATE");
        default:
            return false;
    }
}

bool FromWordAt(std::string_view text, int pos) {
    // At least one character must follow FROM, because the tests below read it.
    if (pos < 2 || !SqlWordAt(text, pos, "FROM", TWordFollow::WordEnd) || pos + 4 > Length(text))
        return false;
    const char before = At(text, pos - 1);
    const bool closesComment = before == '/' && pos > 2 && At(text, pos - 2) == '*';
    if (!IsSqlBlank(before) && before != ')' && before != '"' && before != '\'' && !closesComment)
        return false;
    const char after = At(text, pos + 4);
    const char afterNext = pos + 5 <= Length(text) ? At(text, pos + 5) : '\0';
    if (!IsSqlBlank(after) && after != '(' && after != '"' && !(after == '/' && afterNext == '*') &&
        !(after == '-' && afterNext == '-'))
        return false;
    // IS [NOT] DISTINCT FROM compares; it opens no clause.
    int word = pos - 1;
    while (word > 0 && IsSqlBlank(At(text, word))) --word;
    // word is now the last non-blank before FROM. In "a IS DISTINCT FROM b", FROM is at 15, word
    // steps from 14 to 13, DISTINCT starts at 6 and 5 is a blank, so the FROM is rejected;
    // "XDISTINCT FROM" fails the last test and counts.
    return !(word >= 8 && SqlWordAt(text, word - 7, "DISTINCT", TWordFollow::WordEnd) &&
             (word == 8 || !IsSqlIdentChar(At(text, word - 8))));
}

bool IsWhereAt(std::string_view text, int pos) {
    return AfterBlankOrBracket(text, pos) && SqlWordAt(text, pos, "WHERE", TWordFollow::BlankOrBracket);
}

bool ClauseEndWordAt(std::string_view text, int pos) {
    for (const TEndWord& end : kClauseEndWords)
        if (SqlWordAt(text, pos, end.Word, end.Follow))
            return true;
    // WITH LOCK, which a count may not hold; WITH alone ends nothing (STARTING WITH).
    if (!SqlWordAt(text, pos, "WITH", TWordFollow::Blank))
        return false;
    // Skips the 4 letters of WITH and the blank SqlWordAt required behind them, then any further
    // blanks, before looking for LOCK.
    int lock = pos + 5;
    while (lock <= Length(text) && IsSqlBlank(At(text, lock))) ++lock;
    return SqlWordAt(text, lock, "LOCK", TWordFollow::WordEnd);
}

bool IsWhereEndAt(std::string_view text, int pos) {
    // The text's last position counts as the end, whatever character stands there.
    if (pos >= 1 && pos == Length(text))
        return true;
    // A clause word needs pos past 1 and before the last position, with a blank or ")" in front.
    return pos > 1 && pos < Length(text) && AfterBlankOrBracket(text, pos) && ClauseEndWordAt(text, pos);
}
