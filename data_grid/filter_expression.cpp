/*
 * Reads a filter-row text into a TSTFilterExpressionEh. Keywords match in English or in the
 * program's localised words, a lexer splits the trimmed text into operators and values, and a
 * parser fills one or two conditions joined by AND or OR. Whether commas separate list values or
 * group digits depends on the column's data kind and its number separators. After parsing, the
 * operands of number and date-time columns are converted to doubles and date-times. Malformed text
 * fails through FailFilterExpression, and bad values raise EConvertError.
 */
#include "data_grid/filter_expression.h"

#include "data_grid/filter_expression_lexer.h"
#include "data_grid/filter_expression_texts.h"
#include "platform/rtl/datetime_parse.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

const TFilterWordsEh& LocalFilterWords() {
    static const TFilterWordsEh words{std::string(SNotOperatorEh), std::string(SAndOperatorEh),
                                      std::string(SOrOperatorEh),  std::string(SLikeOperatorEh),
                                      std::string(SInOperatorEh),  std::string(SNullOperatorEh)};
    return words;
}

TFilterKeywordEh OperatorOfWord(std::string_view Word) {
    return OperatorOfWord(Word, LocalFilterWords());
}

// Words are compared upper-cased, so "and", "And" and the local word for AND all give fkwAndEh. An
// empty local word is skipped and never matches, and an empty Word gives fkwNoneEh.
TFilterKeywordEh OperatorOfWord(std::string_view Word, const TFilterWordsEh& Words) {
    struct Entry {
        std::string_view English;
        const std::string& Local;
        TFilterKeywordEh Keyword;
    };
    const Entry entries[] = {{"NOT", Words.Not, fkwNotEh}, {"AND", Words.And, fkwAndEh},
                             {"OR", Words.Or, fkwOrEh},    {"LIKE", Words.Like, fkwLikeEh},
                             {"IN", Words.In, fkwInEh},    {"NULL", Words.Null, fkwNullEh}};
    if (Word.empty())
        return fkwNoneEh;
    const std::string upper = AnsiUpperCase(Word);
    for (const Entry& entry : entries)
        if (upper == entry.English || (!entry.Local.empty() && upper == AnsiUpperCase(entry.Local)))
            return entry.Keyword;
    return fkwNoneEh;
}

// There is no shown date-time layout here, so date-times read by the system format alone.
TFilterTextSettingsEh SystemFilterTextSettings() {
    return {NumberFormat(), FormatSettings(), LocalFilterWords(), std::nullopt};
}

// Any type not listed gives fdkOtherEh, whose operands are never converted.
TFilterDataKindEh FilterDataKindOf(TFieldType DataType) {
    switch (DataType) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftFixedChar:
        case ftWideString:
        case ftGuid:
            return fdkStringEh;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftAutoInc:
        case ftLargeint:
        case ftFMTBcd:
            return fdkNumberEh;
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            return fdkDateTimeEh;
        case ftBoolean:
            return fdkBooleanEh;
        default:
            return fdkOtherEh;
    }
}

void ClearFilterExpression(TSTFilterExpressionEh& Expression) {
    Expression.FirstOperator = fokNoneEh;
    Expression.FirstOperand = Variant::Null();
    Expression.Joiner = fokNoneEh;
    Expression.SecondOperator = fokNoneEh;
    Expression.SecondOperand = Variant::Null();
}

namespace {

// Reads the conditions of one trimmed text into the expression.
class TFilterParserEh {
  public:
    TFilterParserEh(std::string_view Text, TSTFilterExpressionEh& Expression,
                    const TFilterTextSettingsEh& Settings)
        : text_(Text), e_(Expression), settings_(Settings), lexer_(Text, Settings.Words) {
        // In a number column with a comma decimal separator, a bare "1,5" stays one number.
        // Otherwise a comma splits a bare value into a list, which DefaultOperator turns into In.
        kindCommas_ = !(e_.DataKind == fdkNumberEh && settings_.Number.DecimalSeparator == ",");
        groupCommas_ = e_.DataKind == fdkNumberEh && settings_.Number.ThousandSeparator == ",";
        lexer_.SetListCommas(kindCommas_);
        lexer_.SetGroupCommas(groupCommas_);
    }

    bool Parse() {
        const TFilterLexemeEh first = lexer_.Read();
        // Parse only runs on a non-empty trimmed text, so no first lexeme means the start could
        // not be read.
        if (first.Kind == fokNoneEh)
            Fail(SErrorInExpressionEh);
        ReadCondition(first, e_.FirstOperator, e_.FirstOperand);
        const TFilterLexemeEh joiner = lexer_.Read();
        // With only one condition, the result is false, after conversion.
        if (NothingLeft(joiner))
            return Converted(false);
        if (joiner.Kind != fokAndEh && joiner.Kind != fokOrEh)
            Fail(SUnexpectedANDorOREh);
        e_.Joiner = joiner.Kind;
        const TFilterLexemeEh second = lexer_.Read();
        if (NothingLeft(second))
            return Converted(false);
        ReadCondition(second, e_.SecondOperator, e_.SecondOperand);
        // A third condition is not part of the language: dropping it would filter by less than
        // the user typed.
        lexer_.SkipBlanks();
        if (!lexer_.AtEnd())
            Fail(SIncorrectExpressionEh);
        return Converted(true);
    }

  private:
    [[noreturn]] void Fail(std::string_view Message) const { FailFilterExpression(Message, text_); }

    // No lexeme: fine only when the text ended there.
    bool NothingLeft(const TFilterLexemeEh& Lexeme) const {
        if (Lexeme.Kind != fokNoneEh)
            return false;
        if (lexer_.Start() < text_.size())
            Fail(SIncorrectExpressionEh);
        return true;
    }

    void ReadCondition(const TFilterLexemeEh& Lexeme, TFilterOperatorKindEh& Operator, Variant& Operand) {
        // A bare value takes a default operator: "abc" in a string column becomes LIKE abc, 5 in a
        // number column becomes = 5, and a list becomes In.
        if (Lexeme.Kind == fokValueEh) {
            Operator = DefaultOperator(Lexeme.Value);
            Operand = Lexeme.Value;
            return;
        }
        // AND or OR opening a condition would make a condition of a joiner.
        if (Lexeme.Kind == fokAndEh || Lexeme.Kind == fokOrEh)
            Fail(SUnexpectedANDorOREh);
        Operator = Lexeme.Kind;
        const bool list = Operator == fokInEh || Operator == fokNotInEh;
        // Only a list takes several values; after another operator a comma is part of the value.
        lexer_.SetListCommas(list);
        lexer_.SetGroupCommas(false);
        const TFilterLexemeEh operand = lexer_.Read();
        // Both comma settings go back to the column's own right after the operand, so the next
        // lexeme reads as before.
        lexer_.SetListCommas(kindCommas_);
        lexer_.SetGroupCommas(groupCommas_);
        // "= null" gives fokNullEh and "<> null" gives fokNotNullEh; null after any other operator
        // fails.
        if (operand.Kind == fokNullEh) {
            Operator = NullOperator(Operator);
            return;
        }
        if (operand.Kind != fokValueEh)
            Fail(SUnexpectedExpressionAfterOperatorEh);
        Operand = operand.Value;
        // A list operand must be closed by ')', so "in (1, 2" fails.
        if (list) {
            lexer_.SkipBlanks();
            if (!lexer_.Take(')'))
                Fail(SRightBracketExpectedEh);
        }
    }

    TFilterOperatorKindEh DefaultOperator(const Variant& Value) const {
        if (Value.IsArray())
            return fokInEh;
        return e_.DataKind == fdkStringEh ? fokLikeEh : fokEqualEh;
    }

    TFilterOperatorKindEh NullOperator(TFilterOperatorKindEh Operator) const {
        if (Operator == fokEqualEh)
            return fokNullEh;
        if (Operator == fokNotEqualEh)
            return fokNotNullEh;
        Fail(SUnexpectedExpressionBeforeNullEh);
    }

    // Conversion runs for both slots even with one condition; the empty second slot's operand is
    // simply set to Null.
    bool Converted(bool Answer) {
        Convert(e_.FirstOperator, e_.FirstOperand);
        Convert(e_.SecondOperator, e_.SecondOperand);
        return Answer;
    }

    void Convert(TFilterOperatorKindEh Operator, Variant& Operand) const {
        if (Operator == fokNoneEh || Operator == fokNullEh || Operator == fokNotNullEh) {
            Operand = Variant::Null();
            return;
        }
        // Operators past fokNotInEh in the enum, and columns that are neither number nor
        // date-time, keep their operand as text.
        if (Operator > fokNotInEh || (e_.DataKind != fdkNumberEh && e_.DataKind != fdkDateTimeEh))
            return;
        if (!Operand.IsArray()) {
            Operand = ConvertValue(Operand);
            return;
        }
        // Each array element is converted in place, from the low bound to the high bound.
        for (int i = Operand.LowBound(1); i <= Operand.HighBound(1); ++i)
            Operand.PutElement({i}, ConvertValue(Operand[i]));
    }

    Variant ConvertValue(const Variant& Value) const {
        if (Value.IsNull())
            return Value;
        const std::string text = Value.AsString();
        if (e_.DataKind == fdkDateTimeEh)
            return Variant::FromDateTime(ReadDateTime(text));
        double number = 0;
        // The settings' separators are used; a failure raises EConvertError naming the text.
        if (!TryStrToFloat(text, number, settings_.Number))
            throw EConvertError(Format("'%s' is not a valid floating point value", {text}));
        return Variant(number);
    }

    TDateTime ReadDateTime(const std::string& text) const {
        TDateTime value = 0;
        // The column's shown layout is tried first without raising. Only when that fails does the
        // general DateTime format read the text, and its failure is what reaches the caller.
        if (settings_.ShownDateTime && TryStrToDateTime(text, value, *settings_.ShownDateTime))
            return value;
        return StrToDateTime(text, settings_.DateTime);
    }

    std::string_view text_;
    TSTFilterExpressionEh& e_;
    const TFilterTextSettingsEh& settings_;
    TFilterLexerEh lexer_;
    bool kindCommas_ = true;
    bool groupCommas_ = false;  // a number's value, as shown, groups its digits by commas
};

}  // namespace

bool ParseFilterExpression(std::string_view Text, TSTFilterExpressionEh& Expression) {
    return ParseFilterExpression(Text, Expression, SystemFilterTextSettings());
}

bool ParseFilterExpression(std::string_view Text, TSTFilterExpressionEh& Expression,
                           const TFilterTextSettingsEh& Settings) {
    // Clearing keeps DataKind, so a blank text leaves a cleared expression and returns false.
    ClearFilterExpression(Expression);
    const std::string text = Trim(Text);
    if (text.empty())
        return false;
    return TFilterParserEh(text, Expression, Settings).Parse();
}
