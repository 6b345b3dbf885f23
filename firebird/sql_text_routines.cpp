/*
 * Each one-shot routine builds a throwaway TSQLParser over a copy of the text, so nothing is
 * cached between calls and every call rescans.
 */
#include "firebird/sql_text_routines.h"

#include "firebird/sql_parser.h"
#include "firebird/str_search.h"

void GetFromBounds(std::string_view sql, int& start, int& end) {
    TSQLParser(std::string(sql)).GetFromBounds(start, end);
}

std::string GetCountSQL(std::string_view sql, int columnCount) {
    return TSQLParser(std::string(sql)).GetCountSQL(columnCount);
}

int GetMainWhereIndex(std::string_view sql) {
    return TSQLParser(std::string(sql)).MainWhereIndex();
}

int GetWhereCount(std::string_view sql) {
    return TSQLParser(std::string(sql)).WhereCount();
}

std::string GetWhereClause(std::string_view sql, int n) {
    // Positions start at 0, which GetWhereClause leaves in place when there is no n-th clause.
    int start = 0, end = 0;
    return GetWhereClause(sql, n, start, end);
}

std::string GetWhereClause(std::string_view sql, int n, int& start, int& end) {
    std::string text;
    TSQLParser(std::string(sql)).GetWhereClause(n, start, text, end);
    return text;
}

std::string AddToWhere(std::string_view sql, std::string_view cond, bool indent) {
    return TSQLParser(std::string(sql)).AddToWhere(cond, indent);
}

int PosSQLWord(std::string_view word, std::string_view text) {
    // The word may follow ')' as well as a blank, but only a blank may follow it; both sets are
    // built once.
    static const TCharSet before = MakeCharSet(" \t\r\n)");
    static const TCharSet after = MakeCharSet(" \t\r\n");
    return PosWordIgnoreCase(word, text, before, false, after);
}

int PosOrderWord(std::string_view text) {
    return PosSQLWord("ORDER", text);
}
