/*
 * Finds an SQL text's parameters and macros and expands macro values. ScanSQLParams walks the text
 * once through TParamScanner. The scanner passes over quoted literals and block comments, tracks
 * whether each position lies in a WHERE condition, and records each parameter. In the server pass
 * it also rebuilds the text with every parameter as "?", and only the params pass treats the macro
 * character as a macro. IsTextWithoutParams checks the same syntax without recording anything, and
 * ExpandMacroValues replaces macro markers with values, one name at a time.
 */
#include "firebird/sql_param_scanner.h"

#include <cctype>
#include <cstddef>
#include <set>

#include "firebird/fib_errors.h"
#include "firebird/sql_literals.h"
#include "firebird/sql_normalize.h"
#include "firebird/sql_parser.h"
#include "firebird/sql_words.h"

namespace {

[[noreturn]] void ParseError(const std::string& senderPath, const char* text) {
    RaiseClientError(fceSQLParseError, {senderPath, text});
}

bool IsArithmeticOperator(char c) {
    return c == '*' || c == '+' || c == '-' || c == '/' || c == '|';
}

// text_ views the caller's text and senderPath_ refers to the caller's string, so a scanner must
// not outlive the call that built it, as in ScanSQLParams.
class TParamScanner {
  public:
    TParamScanner(std::string_view text, TParamScanPass pass, char macroChar, const std::string& senderPath)
        : text_(text), pass_(pass), macroChar_(macroChar), senderPath_(senderPath) {}

    TParamScan Run() {
        while (pos_ < text_.size()) ScanNormal();
        return std::move(result_);
    }

  private:
    char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
    bool HasAt(std::size_t i) const { return i < text_.size(); }
    bool ServerPass() const { return pass_ == TParamScanPass::Server; }
    void Copy(std::size_t from, std::size_t to) {
        if (ServerPass())
            result_.ServerText.append(text_.substr(from, to - from));
    }

    void ScanNormal() {
        const char c = text_[pos_];
        const int oneBased = static_cast<int>(pos_) + 1;
        // The condition restarts at depth 0 on each WHERE; the five letters are copied and skipped
        // together.
        if (IsWhereAt(text_, oneBased)) {
            inWhere_ = true;
            depth_ = 0;
            Copy(pos_, pos_ + 5);
            pos_ += 5;
            return;
        }
        if (inWhere_)
            TrackWhere(c, oneBased);
        if (c == '\'' || c == '"' || AlternativeQuoteAt(text_, pos_))
            return ScanQuoted();
        if (c == '/' && At(pos_ + 1) == '*')
            return ScanComment();
        if (c == ':' || c == '?')
            return ScanParam();
        if (c == macroChar_ && pass_ == TParamScanPass::Params)
            return ScanMacro();
        Copy(pos_, pos_ + 1);
        ++pos_;
    }

    // A ')' that takes the depth below 0 closes a bracket opened before WHERE, such as a
    // subquery's, and that ends the condition. A word that ends the condition does the same,
    // unless it stands at the text's last position.
    void TrackWhere(char c, int oneBased) {
        if (c == '(')
            ++depth_;
        else if (c == ')' && --depth_ < 0)
            inWhere_ = false;
        if (inWhere_ && IsWhereEndAt(text_, oneBased) && oneBased < static_cast<int>(text_.size()))
            inWhere_ = false;
    }

    // A doubled quote reads as two adjacent strings, which is the same span.
    void ScanQuoted() {
        // QuotedLiteralEnd gives the index just past the literal, so the literal is copied whole;
        // npos means the text ends inside it.
        const std::size_t start = pos_;
        pos_ = QuotedLiteralEnd(text_, pos_);
        if (pos_ == std::string_view::npos)
            ParseError(senderPath_, "EOF in string detected");
        Copy(start, pos_);
    }

    void ScanComment() {
        const std::size_t start = pos_;
        const std::size_t close = text_.find("*/", pos_ + 2);
        if (close == std::string_view::npos)
            ParseError(senderPath_, "EOF in comment detected");
        pos_ = close + 2;
        Copy(start, pos_);
    }

    void ScanParam() {
        ++pos_;
        std::string name;
        // A quoted name runs to the next '"' with no doubled-quote escape, so :"A B" gives the
        // name A B.
        if (At(pos_) == '"') {
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos)
                ParseError(senderPath_, "EOF in string detected");
            name = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
        } else {
            const std::size_t start = pos_;
            while (HasAt(pos_) && IsParamNameChar(text_[pos_])) ++pos_;
            name = std::string(text_.substr(start, pos_ - start));
        }
        if (name.empty())
            ParseError(senderPath_, "Parameter name expected");
        if (ServerPass())
            result_.ServerText += '?';
        Record(std::move(name));
    }

    void ScanMacro() {
        // With '@' as macro character, "@@a b@" gives "@a b" and resumes behind the closing '@',
        // while "@@@" or a missing closing '@' is an error. The single form runs to a blank or
        // carriage return, so "@a%1 x" gives "@a%1".
        const bool doubled = At(pos_ + 1) == macroChar_;
        std::string name(1, macroChar_);
        if (doubled) {
            const std::size_t close = text_.find(macroChar_, pos_ + 2);
            if (close == std::string_view::npos || close == pos_ + 2)
                ParseError(senderPath_, "Parameter name expected");
            name.append(text_.substr(pos_ + 2, close - pos_ - 2));
            pos_ = close + 1;
        } else {
            const std::size_t start = ++pos_;
            while (HasAt(pos_) && text_[pos_] != ' ' && text_[pos_] != '\r') ++pos_;
            if (pos_ == start)
                ParseError(senderPath_, "Parameter name expected");
            name.append(text_.substr(start, pos_ - start));
        }
        Record(std::move(name));
    }

    // The third flag holds only inside a WHERE condition when no arithmetic operator follows past
    // blanks: it is false for "WHERE A = :P + 1" and true for "WHERE A = :P".
    void Record(std::string name) {
        std::size_t next = pos_;
        while (HasAt(next) && IsSqlBlank(text_[next])) ++next;
        const bool operatorFollows = HasAt(next) && IsArithmeticOperator(text_[next]);
        result_.Params.push_back({std::move(name), inWhere_, inWhere_ && !operatorFollows});
    }

    std::string_view text_;
    TParamScanPass pass_;
    char macroChar_;
    const std::string& senderPath_;
    std::size_t pos_ = 0;
    bool inWhere_ = false;
    int depth_ = 0;
    TParamScan result_;
};

// Positions of a marker of the upper-cased name, searched from `from`, that stands as a macro.
std::size_t FindMacroMarker(const std::string& text, const std::string& marker, char macroChar,
                            std::size_t from) {
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (std::size_t at = from; at + marker.size() <= text.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < marker.size() && same; ++k) same = upper(text[at + k]) == marker[k];
        if (!same)
            continue;
        // The marker must stand alone: after a blank, a macro character (the second of a doubled
        // pair) or the text's start, and before a blank, '#', '%', a macro character or the end.
        // For "@AB", "@ab%1" matches and "@abc" does not.
        const bool beforeOk = at == 0 || text[at - 1] == ' ' || text[at - 1] == macroChar;
        const std::size_t after = at + marker.size();
        const bool afterOk = after == text.size() || text[after] == ' ' || text[after] == '#' ||
                             text[after] == '%' || text[after] == macroChar;
        if (beforeOk && afterOk)
            return at;
    }
    return std::string::npos;
}

// Quoted values become an SQL string with inner apostrophes doubled, so it's gives 'it''s'; other
// values go in as they are.
std::string QuotedValue(const TMacroValue& macro) {
    if (!macro.Quoted)
        return macro.Value;
    std::string quoted = "'";
    for (char c : macro.Value) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string UpperAscii(std::string_view s) {
    std::string result(s);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

}  // namespace

bool IsParamNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' || c == '#' || c == '%' ||
           c == '.';
}

TParamScan ScanSQLParams(std::string_view text, TParamScanPass pass, char macroChar,
                         const std::string& senderPath) {
    return TParamScanner(text, pass, macroChar, senderPath).Run();
}

// SplitMacro fills name and default. A leading macro character is then dropped from the name, and
// a default starting with '#' is marked quoted and loses the '#', so "#x" gives Default x.
TMacroParts SplitMacroParam(std::string_view text, char macroChar) {
    std::string defaultValue, name;
    SplitMacro(text, macroChar, defaultValue, name);
    TMacroParts parts;
    // With "%" as the macro character the name before the split may be empty.
    parts.Name = !name.empty() && name.front() == macroChar ? name.substr(1) : name;
    parts.Quoted = !defaultValue.empty() && defaultValue.front() == '#';
    parts.Default = parts.Quoted ? defaultValue.substr(1) : defaultValue;
    return parts;
}

// Any ':', '?' or macro character outside literals and block comments gives false; an unterminated
// literal or comment stops the check with true.
bool IsTextWithoutParams(std::string_view text, char macroChar) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // QuotedLiteralEnd returns i itself when no literal starts here; after a literal the -1
        // offsets the loop's increment.
        const std::size_t literalEnd = QuotedLiteralEnd(text, i);
        if (literalEnd == std::string_view::npos) {
            return true;
        } else if (literalEnd != i) {
            i = literalEnd - 1;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            if (close == std::string_view::npos)
                return true;
            i = close + 1;
        } else if (c == ':' || c == '?' || c == macroChar) {
            return false;
        }
    }
    return true;
}

std::string ExpandMacroValues(std::string_view text, const std::vector<TMacroValue>& macros, char macroChar,
                              bool& rewritten) {
    std::string result(text);
    // A name is expanded once: a second entry of it would expand the markers its own values put
    // in, and the text would grow by the value's markers for every entry.
    std::set<std::string> expandedNames;
    for (const TMacroValue& macro : macros) {
        const std::string name = UpperAscii(macro.Name);
        if (name.empty() || !expandedNames.insert(name).second)
            continue;
        const std::string marker = macroChar + name;
        // The padding blanks keep the value apart from its neighbours: with '@' and value 5,
        // "A=@P%0 AND" becomes "A= 5 AND".
        const std::string replacement = " " + QuotedValue(macro) + " ";
        // The text is copied once per macro with its values in place: replacing in place moved the
        // rest of the text for every value, and grown texts hold thousands. The search goes on
        // behind each value, so a value holding its own marker is taken as text.
        std::string expanded;
        std::size_t copied = 0;  // the text before this has been copied or replaced
        for (std::size_t at = FindMacroMarker(result, marker, macroChar, 0); at != std::string::npos;
             at = FindMacroMarker(result, marker, macroChar, copied)) {
            const std::size_t nameEnd = at + marker.size();
            std::size_t spanEnd;
            // Right behind a value the character before is that value's closing blank.
            if (at > copied && result[at - 1] == macroChar) {
                // This is the doubled form "@@NAME@", replaced from its first macro character
                // through the closing one.
                --at;
                spanEnd = result.find(macroChar, nameEnd);
            } else {
                // The single form runs through the next blank and takes any default such as "%0"
                // with it; with no blank it runs to the end.
                spanEnd = result.find(' ', nameEnd);
            }
            spanEnd = spanEnd == std::string::npos ? result.size() : spanEnd + 1;
            expanded.append(result, copied, at - copied).append(replacement);
            copied = spanEnd;
            rewritten = true;
        }
        if (copied == 0)
            continue;
        expanded.append(result, copied, std::string::npos);
        result = std::move(expanded);
    }
    return result;
}
