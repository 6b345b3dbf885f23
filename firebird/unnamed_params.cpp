/*
 * Rewrites SQL parameter markers and copies quoted literals and comments unchanged.
 * NameUnnamedParams gives each bare ':' or '?' a made-up name, whose prefix no name in the text
 * starts with. NumberPositionalParams replaces each '?' with a given prefix and a count that
 * starts at 0. SkipQuotedOrComment returns the end of a literal or comment that begins at i, or i
 * itself when none begins there.
 */
#include "firebird/unnamed_params.h"

#include <algorithm>
#include <cctype>

#include "firebird/sql_literals.h"
#include "firebird/sql_param_scanner.h"

namespace {

// A prefix no name in the text starts with, so the made-up names never join a caller's own.
std::string FreshPrefix(std::string_view sql) {
    return FreshSqlName(sql, "UNNAMED");
}

}  // namespace

std::size_t SkipQuotedOrComment(std::string_view sql, std::size_t i) {
    const char c = sql[i];
    const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
    std::size_t close;
    if (const std::size_t literalEnd = QuotedLiteralEnd(sql, i); literalEnd != i)
        return std::min(literalEnd, sql.size());
    if (c == '/' && next == '*')
        close = sql.find("*/", i + 2);
    else if (c == '-' && next == '-')
        close = sql.find_first_of("\r\n", i + 2);
    else
        return i;
    if (close == std::string_view::npos)
        return sql.size();
    // Example: a block comment ends two past the '*' of its closing mark. A line comment ends one
    // past its line break, so the break is copied with it. An unclosed comment runs to the end of
    // the text.
    return close + (c == '/' ? 2 : 1);
}

std::string NameUnnamedParams(std::string_view sql) {
    const std::string prefix = FreshPrefix(sql);
    std::string out;
    int number = 0;
    for (std::size_t i = 0; i < sql.size();) {
        const std::size_t end = SkipQuotedOrComment(sql, i);
        if (end != i) {
            out.append(sql.substr(i, end - i));
            i = end;
            continue;
        }
        const char c = sql[i++];
        out += c;
        if (c != ':' && c != '?')
            continue;
        const char next = i < sql.size() ? sql[i] : '\0';
        // Example: with the prefix UNNAMED, "a = ? and b = :" becomes "a = ?UNNAMED1 and b =
        // :UNNAMED2". A marker already followed by a name or a double quote keeps that name.
        if (next != '"' && !IsParamNameChar(next))
            out += prefix + std::to_string(++number);
    }
    return out;
}

std::string NumberPositionalParams(std::string_view sql, std::string_view prefix) {
    std::string out;
    int number = 0;
    for (std::size_t i = 0; i < sql.size();) {
        const std::size_t end = SkipQuotedOrComment(sql, i);
        if (end != i) {
            out.append(sql.substr(i, end - i));
            i = end;
        } else if (sql[i] == '?') {
            // Example: with the prefix "?P", "x = ? or y = ?" becomes "x = ?P0 or y = ?P1".
            out.append(prefix).append(std::to_string(number++));
            ++i;
            // A word right behind the marker stays a word of its own (q'...' stays a literal).
            if (i < sql.size() && IsParamNameChar(sql[i]))
                out += ' ';
        } else {
            out += sql[i++];
        }
    }
    return out;
}
