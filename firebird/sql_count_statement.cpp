// The statement that counts the rows of a select (also of one headed by WITH). A plain select is
// counted over its FROM clause and main WHERE condition; an aggregate select without groups returns
// one row. A select whose rows are not one per row of its FROM clause (DISTINCT, GROUP BY, HAVING,
// UNION, FIRST / SKIP / ROWS / OFFSET / FETCH) is counted as a derived table: select count(*) from
// (<the select without ORDER BY>). The select keeps its own list, so that a GROUP BY by position
// keeps its meaning; the derived table names its columns, since a select may bring one name twice
// (stars over a join), and takes a name the select does not hold.
#include <algorithm>
#include <array>
#include <vector>

#include "firebird/sql_literals.h"
#include "firebird/sql_parser.h"
#include "firebird/sql_words.h"

namespace {
constexpr std::array<std::string_view, 22> kAggregateFunctions{
    "AVG",       "COUNT",      "LIST",           "MAX",         "MIN",        "SUM",      "CORR",
    "COVAR_POP", "COVAR_SAMP", "STDDEV_POP",     "STDDEV_SAMP", "VAR_POP",    "VAR_SAMP", "REGR_AVGX",
    "REGR_AVGY", "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2",     "REGR_SLOPE", "REGR_SXX", "REGR_SXY",
    "REGR_SYY"};

int Len(std::string_view text) {
    return static_cast<int>(text.size());
}

char CharAt(std::string_view text, int pos) {
    return text[static_cast<std::size_t>(pos - 1)];
}

bool AggregateCallAt(std::string_view text, int pos) {
    if (pos > 1) {
        const char before = CharAt(text, pos - 1);
        if (IsSqlIdentChar(before) || before == '.' || before == '"')
            return false;
    }
    for (std::string_view name : kAggregateFunctions) {
        if (!SqlWordAt(text, pos, name, TWordFollow::WordEnd))
            continue;
        const int behind = SkipBlanksAndComments(text, pos + Len(name));
        return behind <= Len(text) && CharAt(text, behind) == '(';
    }
    return false;
}

// Behind a FIRST or SKIP argument: a bracketed expression, or one run of other characters.
int SkipLimitArgument(std::string_view text, int pos) {
    if (pos > Len(text) || CharAt(text, pos) != '(') {
        while (pos <= Len(text) && !IsSqlBlank(CharAt(text, pos)) && CharAt(text, pos) != '(') ++pos;
        return pos;
    }
    TSQLTextStates states(text);
    int depth = 0;
    for (; pos <= Len(text); ++pos) {
        const TSQLCharRole role = states.Step(pos).Role;
        depth += role == TSQLCharRole::OpenBracket ? 1 : role == TSQLCharRole::CloseBracket ? -1 : 0;
        if (depth == 0)
            return pos + 1;
    }
    return pos;
}

// The words between SELECT and its list of columns.
struct TSelectHead {
    int ListStart = 0;
    bool LimitsRows = false;  // FIRST or SKIP
    bool Distinct = false;
};

// The length of the word FIRST or SKIP at pos, 0 for anything else.
int RowLimitWordAt(std::string_view text, int pos) {
    if (SqlWordAt(text, pos, "FIRST", TWordFollow::WordEnd))
        return 5;
    return SqlWordAt(text, pos, "SKIP", TWordFollow::WordEnd) ? 4 : 0;
}

TSelectHead ReadSelectHead(std::string_view text, int pos) {
    TSelectHead head;
    pos = SkipBlanksAndComments(text, pos);
    for (int word = RowLimitWordAt(text, pos); word > 0; word = RowLimitWordAt(text, pos)) {
        head.LimitsRows = true;
        pos = SkipLimitArgument(text, SkipBlanksAndComments(text, pos + word));
        pos = SkipBlanksAndComments(text, pos);
    }
    if (SqlWordAt(text, pos, "DISTINCT", TWordFollow::WordEnd)) {
        head.Distinct = true;
        pos = SkipBlanksAndComments(text, pos + 8);
    } else if (SqlWordAt(text, pos, "ALL", TWordFollow::WordEnd)) {
        pos = SkipBlanksAndComments(text, pos + 3);
    }
    head.ListStart = pos;
    return head;
}

// Words at depth 0 that change which rows the select returns, and the clauses a derived table
// must not hold.
struct TTopLevelClauses {
    bool Union = false;
    bool Grouped = false;   // GROUP BY, HAVING
    bool RowLimit = false;  // ROWS, OFFSET, FETCH
    int Order = 0;          // ORDER BY, left out of the count
    int AfterOrder = 0;     // the first ROWS, OFFSET or FETCH behind it, which stays
    int Locking = 0;        // FOR UPDATE or WITH LOCK, to the end: left out

    void Note(std::string_view text, int pos) {
        if (!AfterBlankOrBracket(text, pos))
            return;
        if (SqlWordAt(text, pos, "UNION", TWordFollow::BlankOrBracket)) {
            Union = true;
        } else if (SqlWordAt(text, pos, "GROUP", TWordFollow::Blank) ||
                   SqlWordAt(text, pos, "HAVING", TWordFollow::BlankOrBracket)) {
            Grouped = true;
        } else if (SqlWordAt(text, pos, "ROWS", TWordFollow::Blank) ||
                   SqlWordAt(text, pos, "OFFSET", TWordFollow::Blank) ||
                   SqlWordAt(text, pos, "FETCH", TWordFollow::Blank)) {
            RowLimit = true;
            if (Order > 0 && AfterOrder == 0)
                AfterOrder = pos;
        } else if (Order == 0 && SqlWordAt(text, pos, "ORDER", TWordFollow::Blank)) {
            Order = pos;
        } else if (Locking == 0 &&
                   (WordPairAt(text, pos, "FOR", "UPDATE") || WordPairAt(text, pos, "WITH", "LOCK"))) {
            Locking = pos;
        }
    }

    static bool WordPairAt(std::string_view text, int pos, std::string_view first, std::string_view second) {
        if (!SqlWordAt(text, pos, first, TWordFollow::Blank))
            return false;
        return SqlWordAt(text, SkipBlanksAndComments(text, pos + Len(first)), second, TWordFollow::WordEnd);
    }
};

// The select list of the first select: its items, whether one of them is a star, and whether an
// aggregate stands in it outside a sub-select and outside a window (one followed by OVER).
struct TSelectList {
    int Columns = 0;
    bool Star = false;
    bool Aggregate = false;
};

class TSelectListReader {
  public:
    explicit TSelectListReader(std::string_view text) : text_(text), states_(text) {}

    // Reads positions from..to - 1, which start in normal text.
    TSelectList Read(int from, int to) {
        for (int pos = from; pos < to; ++pos) Step(pos);
        EndItem();
        return list_;
    }

  private:
    struct TBracket {
        bool SubSelect;
        bool AggregateCall;
    };

    bool WordBehind(int pos, std::string_view word) const {
        return SqlWordAt(text_, SkipBlanksAndComments(text_, pos + 1), word, TWordFollow::WordEnd);
    }

    void Step(int pos) {
        const TSQLCharStep step = states_.Step(pos);
        switch (step.Role) {
            case TSQLCharRole::OpenBracket:
                open_.push_back({WordBehind(pos, "SELECT"), callPending_});
                subSelects_ += open_.back().SubSelect ? 1 : 0;
                callPending_ = false;
                break;
            case TSQLCharRole::CloseBracket:
                CloseBracket(pos);
                break;
            case TSQLCharRole::Plain:
                if (open_.empty() && CharAt(text_, pos) == ',') {
                    EndItem();
                    return;
                }
                // The bracket of the call is the next one: only blanks and comments stand between.
                if (subSelects_ == 0 && AggregateCallAt(text_, pos))
                    callPending_ = true;
                break;
            case TSQLCharRole::Hidden:
                break;
        }
        if (step.IsCode)
            lastCode_ = pos;
    }

    void CloseBracket(int pos) {
        if (open_.empty())
            return;
        const TBracket bracket = open_.back();
        open_.pop_back();
        subSelects_ -= bracket.SubSelect ? 1 : 0;
        if (bracket.AggregateCall && subSelects_ == 0 && !WordBehind(pos, "OVER"))
            list_.Aggregate = true;
    }

    void EndItem() {
        if (lastCode_ == 0)
            return;
        ++list_.Columns;
        list_.Star = list_.Star || CharAt(text_, lastCode_) == '*';
        lastCode_ = 0;
    }

    std::string_view text_;
    TSQLTextStates states_;
    std::vector<TBracket> open_;
    int subSelects_ = 0;  // open brackets that hold a sub-select
    bool callPending_ = false;
    int lastCode_ = 0;  // the last character of the current item that belongs to the statement
    TSelectList list_;
};

enum class TCountForm { Plain, OneRow, DerivedTable };

class TCountStatementBuilder {
  public:
    TCountStatementBuilder(TSQLParser& parser, int fromStart)
        : parser_(parser), text_(parser.SQLText()), fromStart_(fromStart) {}

    // A statement with common table expressions is always counted as a derived table.
    TCountForm Form(bool commonTables) {
        ReadTopLevelClauses();
        if (commonTables)
            return TCountForm::DerivedTable;
        head_ = ReadSelectHead(text_, parser_.TextStart() + 6);
        list_ = TSelectListReader(text_).Read(head_.ListStart, fromStart_);
        const bool groupsOrLimits =
            head_.LimitsRows || clauses_.Union || clauses_.Grouped || clauses_.RowLimit;
        if (list_.Aggregate && !groupsOrLimits)
            return TCountForm::OneRow;
        return groupsOrLimits || head_.Distinct ? TCountForm::DerivedTable : TCountForm::Plain;
    }

    // columnCount: the select's columns as the server describes them; below 0 when unknown, and
    // then the items of the list, unless a star leaves their number open.
    std::string DerivedTableCount(int columnCount) const {
        std::string inner;
        AppendKept(inner, parser_.TextStart(), Len(text_));
        const int columns = columnCount >= 0 ? columnCount : list_.Star ? 0 : list_.Columns;
        // The line break ends a line comment that closes the select.
        return "Select Count(*) FROM (\r\n" + inner + "\r\n) " + FreshSqlName(text_, "COUNTED_ROWS") +
               ColumnList(columns);
    }

  private:
    void ReadTopLevelClauses() {
        parser_.ResetBracketDepth();
        parser_.Scan(parser_.TextStart(), [this](int pos) {
            if (parser_.BracketDepth() == 0)
                clauses_.Note(text_, pos);
            return false;
        });
    }

    static std::string ColumnList(int columns) {
        if (columns <= 0)
            return {};
        std::string list = " (";
        for (int i = 1; i <= columns; ++i) list += (i > 1 ? ", C" : "C") + std::to_string(i);
        return list + ")";
    }

    // Positions from..to without ORDER BY (up to a ROWS, OFFSET or FETCH behind it) and without
    // FOR UPDATE / WITH LOCK.
    void AppendKept(std::string& out, int from, int to) const {
        if (clauses_.Locking > 0)
            to = std::min(to, clauses_.Locking - 1);
        if (clauses_.Order > 0) {
            const int orderEnd = clauses_.AfterOrder > 0 ? clauses_.AfterOrder : Len(text_) + 1;
            AppendRange(out, from, std::min(to, clauses_.Order - 1));
            from = std::max(from, orderEnd);
        }
        AppendRange(out, from, to);
    }

    void AppendRange(std::string& out, int from, int to) const {
        if (to >= from)
            out.append(text_, static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
    }

    TSQLParser& parser_;
    const std::string& text_;
    int fromStart_;
    TSelectHead head_;
    TTopLevelClauses clauses_;
    TSelectList list_;
};
}  // namespace

std::string TSQLParser::GetCountSQL(int columnCount) {
    const bool commonTables = SqlWordAt(sqlText_, textStart_, "WITH", TWordFollow::Blank);
    if (statementKind_ != TSQLStatementKind::Select && !commonTables)
        return {};
    int fromStart = 0, fromEnd = 0;
    GetFromBounds(fromStart, fromEnd);
    if (fromStart == 0)
        return {};
    TCountStatementBuilder builder(*this, fromStart);
    switch (builder.Form(commonTables)) {
        case TCountForm::OneRow:
            return "Select Count(*) FROM RDB$DATABASE";
        case TCountForm::DerivedTable:
            return builder.DerivedTableCount(columnCount);
        case TCountForm::Plain:
            break;
    }
    std::string sql = "Select Count(*) " + Copy(fromStart, fromEnd);
    int whereStart = 0, whereEnd = 0;
    std::string cond;
    GetMainWhere(whereStart, whereEnd, cond);
    if (!cond.empty())
        sql += "\r\n WHERE " + cond;
    return sql;
}
