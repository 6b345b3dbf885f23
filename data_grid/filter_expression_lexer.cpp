/*
 * Turns a filter text into lexemes one at a time: Read skips blanks, records where the lexeme
 * starts and classifies it through ReadKind and ReadSingle as an operator, a keyword or a value. A
 * NOT or "!" prefix sets a flag, and the lexeme after it is read and folded into a negated kind.
 * Values are quoted or unquoted strings, and with list commas on, several of them become one
 * variant array. An unquoted value runs on across blanks until an operator follows, which
 * OperatorFollows finds by classifying ahead and then restoring the position.
 */
#include "data_grid/filter_expression_lexer.h"

#include <algorithm>
#include <vector>

#include "data_grid/filter_expression_texts.h"
#include "platform/rtl/strings.h"

namespace {

// Characters that end a word besides those below 32.
constexpr std::string_view WordStops = " !\"&'()+,-.<=>|~";

bool EndsWord(char C) {
    return static_cast<unsigned char>(C) < 32 || WordStops.find(C) != std::string_view::npos;
}

bool StartsOperator(char C) {
    return std::string_view("!&|~=<>").find(C) != std::string_view::npos;
}

// The bytes a UTF-8 character takes by its first byte.
std::size_t Utf8Length(unsigned char Lead) {
    if (Lead >= 0xF0)
        return 4;
    if (Lead >= 0xE0)
        return 3;
    return Lead >= 0xC0 ? 2 : 1;
}

bool IsContinuation(char C) {
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// A single value stays a scalar; two or more become a zero-based variant array, so "a,b" gives
// elements 0 and 1.
Variant ValueList(std::vector<Variant>& Values) {
    if (Values.size() == 1)
        return Values.front();
    Variant list = VarArrayCreate({0, static_cast<int>(Values.size()) - 1}, varVariant);
    for (std::size_t i = 0; i < Values.size(); ++i) list.PutElement({static_cast<int>(i)}, Values[i]);
    return list;
}

}  // namespace

void FailFilterExpression(std::string_view Message, std::string_view Text) {
    throw Exception(std::string(Message) + std::string(Text));
}

TFilterLexerEh::TFilterLexerEh(std::string_view Text, const TFilterWordsEh& Words)
    : text_(Text), words_(Words) {
    // A word longer than every keyword cannot be one, so ReadSingle skips the keyword lookup for
    // it; the floor is 4.
    longestWord_ = 4;
    for (const std::string* word : {&Words.Not, &Words.And, &Words.Or, &Words.Like, &Words.In, &Words.Null})
        longestWord_ = std::max(longestWord_, word->size());
}

void TFilterLexerEh::Fail(std::string_view Message) const {
    FailFilterExpression(Message, text_);
}

void TFilterLexerEh::SkipBlanks() {
    while (At(pos_) == ' ') ++pos_;
}

bool TFilterLexerEh::Take(char C) {
    if (AtEnd() || text_[pos_] != C)
        return false;
    ++pos_;
    return true;
}

TFilterLexemeEh TFilterLexerEh::Read() {
    SkipBlanks();
    start_ = pos_;
    TFilterLexemeEh lexeme;
    // The value is only read here with WithValue true; any non-value kind has its value reset to
    // Null.
    lexeme.Kind = ReadKind(true, lexeme.Value);
    if (lexeme.Kind != fokValueEh)
        lexeme.Value = Variant::Null();
    return lexeme;
}

TFilterOperatorKindEh TFilterLexerEh::ReadKind(bool WithValue, Variant& Value) {
    bool negation = false;
    const TFilterOperatorKindEh kind = ReadSingle(WithValue, Value, negation);
    if (!negation)
        return kind;
    SkipBlanks();
    bool twice = false;
    // After "!" or NOT only LIKE, IN and NULL can be negated; anything else, "NOT =" included,
    // yields fokNoneEh.
    const TFilterOperatorKindEh negated = ReadSingle(WithValue, Value, twice);
    // A negation of a negation means nothing; stopping there keeps "!!!!..." from nesting.
    if (twice)
        return fokNoneEh;
    switch (negated) {
        case fokLikeEh:
            return fokNotLikeEh;
        case fokInEh:
            return fokNotInEh;
        case fokNullEh:
            return fokNotNullEh;
        default:
            return fokNoneEh;
    }
}

TFilterOperatorKindEh TFilterLexerEh::ReadSingle(bool WithValue, Variant& Value, bool& Negation) {
    if (AtEnd())
        return fokNoneEh;
    const char c = text_[pos_];
    // A "(" is not consumed here; fokNoneEh leaves it for the caller.
    if (StartsOperator(c))
        return ReadOperator(Negation);
    if (c == '(')
        return fokNoneEh;
    if (c != '\'') {
        const std::size_t wordStart = pos_;
        const std::string_view word = ReadWord();
        if (word.size() <= longestWord_) {
            const TFilterKeywordEh keyword = OperatorOfWord(word, words_);
            if (keyword != fkwNoneEh)
                return ReadKeyword(keyword, Negation);
        }
        // A word that is no keyword is re-read from its start as a value, so "Anna" is not split
        // at a keyword boundary.
        pos_ = wordStart;
    }
    if (WithValue)
        Value = ReadValues();
    return fokValueEh;
}

TFilterOperatorKindEh TFilterLexerEh::ReadOperator(bool& Negation) {
    const char c = text_[pos_++];
    switch (c) {
        case '!':
            if (Take('='))
                return fokNotEqualEh;
            // A lone "!" consumes only itself and reports a negation, not an operator.
            Negation = true;
            return fokNoneEh;
        case '&':
            return fokAndEh;
        case '|':
            return fokOrEh;
        case '~':
            return fokLikeEh;
        case '=':
            return fokEqualEh;
        case '<':
            if (Take('='))
                return fokLessEqualEh;
            return Take('>') ? fokNotEqualEh : fokLessEh;
        // Only reached for '>', since ReadSingle calls this only for characters StartsOperator
        // accepts.
        default:  // '>'
            return Take('=') ? fokGreaterEqualEh : fokGreaterEh;
    }
}

TFilterOperatorKindEh TFilterLexerEh::ReadKeyword(TFilterKeywordEh Keyword, bool& Negation) {
    switch (Keyword) {
        case fkwNotEh:
            Negation = true;
            return fokNoneEh;
        case fkwAndEh:
            return fokAndEh;
        case fkwOrEh:
            return fokOrEh;
        case fkwLikeEh:
            return fokLikeEh;
        case fkwInEh:
            // IN must be followed, after blanks, by "(", which is consumed; otherwise the scan
            // throws.
            return ReadListStart();
        default:
            return fokNullEh;
    }
}

TFilterOperatorKindEh TFilterLexerEh::ReadListStart() {
    SkipBlanks();
    if (!Take('('))
        Fail(SLeftBracketExpectedEh);
    return fokInEh;
}

std::string_view TFilterLexerEh::ReadWord() {
    const std::size_t begin = pos_;
    while (!AtEnd() && !EndsWord(text_[pos_])) {
        // A character of several bytes is taken whole; a broken one ends at its last valid byte.
        const std::size_t length = Utf8Length(static_cast<unsigned char>(text_[pos_]));
        ++pos_;
        // "é" as C3 A9 gives length 2, so both bytes are taken; C3 followed by a space stops after
        // C3.
        for (std::size_t i = 1; i < length && IsContinuation(At(pos_)); ++i) ++pos_;
    }
    return text_.substr(begin, pos_ - begin);
}

Variant TFilterLexerEh::ReadValues() {
    std::vector<Variant> values{ReadValue()};
    // A Null value means the text ended, so no further commas are read; a comma must stand right
    // at the position where the previous value stopped.
    while (listCommas_ && !values.back().IsNull() && At(pos_) == ',') {
        ++pos_;
        SkipBlanks();
        values.push_back(ReadValue());
    }
    return ValueList(values);
}

Variant TFilterLexerEh::ReadValue() {
    if (AtEnd())
        return Variant::Null();
    return text_[pos_] == '\'' ? ReadQuoted() : ReadUnquoted();
}

std::string TFilterLexerEh::ReadQuoted() {
    // There is no escape for a quote inside: "'a b'" yields "a b" and the position moves past the
    // closing quote.
    const std::size_t close = text_.find('\'', pos_ + 1);
    if (close == std::string_view::npos)
        Fail(SQuoteIsAbsentEh);
    std::string value(text_.substr(pos_ + 1, close - pos_ - 1));
    pos_ = close + 1;
    return value;
}

std::string TFilterLexerEh::ReadUnquoted() {
    const std::size_t begin = pos_;
    while (!AtEnd()) {
        const char c = text_[pos_];
        // A comma ends the value only when it does not group digits, so "1,500" stays one value
        // when group commas are on.
        if (c == '(' || c == ')' || (c == ',' && listCommas_ && !GroupsDigits(begin, pos_)))
            break;
        if (c == ' ') {
            std::size_t next = pos_;
            if (OperatorFollows(pos_, next))
                break;
            // For "abc  )" the look-ahead finds no operator at ")", the position jumps to ")", the
            // loop stops there and the trailing blanks are trimmed below.
            pos_ = next;  // the blanks belong to the value
            continue;
        }
        ++pos_;
    }
    std::string_view value = text_.substr(begin, pos_ - begin);
    // Blanks before a comma or a bracket only space the list out.
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    return std::string(value);
}

bool TFilterLexerEh::GroupsDigits(std::size_t Begin, std::size_t P) const {
    const auto digit = [&](std::size_t at) {
        return at < text_.size() && text_[at] >= '0' && text_[at] <= '9';
    };
    // Exactly three digits must follow the comma; a fourth means it separates something else.
    if (!groupCommas_ || !digit(P + 1) || !digit(P + 2) || !digit(P + 3) || digit(P + 4))
        return false;
    std::size_t first = P;
    while (first > Begin && digit(first - 1)) --first;
    const std::size_t count = P - first;
    if (count == 0 || count > 3)
        return false;
    // For "1,500.25" the comma at 1 has "500" after it and "1" from Begin before it, so it groups.
    if (first == Begin || (first == Begin + 1 && (text_[Begin] == '-' || text_[Begin] == '+')))
        return true;
    // For "12,345,678" the comma at 6 has three digits before it and checks the comma at 2 in
    // turn, which has "12" from Begin.
    return text_[first - 1] == ',' && count == 3 && GroupsDigits(Begin, first - 1);
}

bool TFilterLexerEh::OperatorFollows(std::size_t P, std::size_t& Next) {
    Next = P;
    while (At(Next) == ' ') ++Next;
    const std::size_t saved = pos_;
    pos_ = Next;
    Variant unused;
    const TFilterOperatorKindEh kind = ReadKind(false, unused);
    // The look-ahead leaves pos_ where it was and reads no value, so each value is still scanned
    // forward only.
    pos_ = saved;
    // Only kinds in the enum range fokEqualEh to fokOrEh count as an operator that ends a value.
    return kind >= fokEqualEh && kind <= fokOrEh;
}
