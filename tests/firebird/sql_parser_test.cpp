/*
 * Checks TSQLParser and the free functions beside it on raw SQL. It covers how the first word
 * classifies a statement and how Scan walks code, passing over strings, comments and q'...'
 * literals while counting brackets. It also covers where the top-level FROM, the target table and
 * each WHERE clause lie, and how WHERE clauses are added, replaced and turned into count queries.
 * Positions are 1-based, with 0 for a clause or character not found. A parser keeps the text it
 * was built on, so its edits return new strings.
 */
#include "firebird/sql_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "firebird/sql_text_routines.h"
#include "firebird/str_basics.h"

namespace {

// TextStart is the 1-based position of the first word behind blanks and comments, or one past the
// end when a comment never closes. In the first case, 2 blanks, the 10-character comment and 2
// more blanks put select at 15. Lower-case alter and drop are Other while ALTER is DDL. A bare
// select, WITH and selected are Other, and the empty text gives 1.
TEST(SQLParserKind, FirstWordBehindBlanksAndCommentsDecides) {
    const struct {
        const char* sql;
        TSQLStatementKind kind;
        int textStart;
    } cases[] = {
        {"  /* head */  select * from t", TSQLStatementKind::Select, 15},
        {"/*c*/select a from t", TSQLStatementKind::Select, 6},
        {"-- report\nselect a from t", TSQLStatementKind::Select, 11},
        {"-- report\r\n/* two */ Select a from t", TSQLStatementKind::Select, 22},
        {"alter table t add x int", TSQLStatementKind::Other, 1},
        {"ALTER table t add x int", TSQLStatementKind::DDL, 1},
        {"RECREATE TABLE t (a int)", TSQLStatementKind::DDL, 1},
        {"drop table t", TSQLStatementKind::Other, 1},
        {"update t set a = 1", TSQLStatementKind::Update, 1},
        {"Delete from t", TSQLStatementKind::Delete, 1},
        {"insert into t values (1)", TSQLStatementKind::Insert, 1},
        {"execute procedure p", TSQLStatementKind::Execute, 1},
        {"with x as (select a from t) select * from x", TSQLStatementKind::Other, 1},
        {"select", TSQLStatementKind::Other, 1},
        {"selected from t", TSQLStatementKind::Other, 1},
        {"/* never closed select a from t", TSQLStatementKind::Other, 32},
        {"", TSQLStatementKind::Other, 1},
    };
    for (const auto& c : cases) {
        TSQLParser parser(c.sql);
        EXPECT_EQ(parser.StatementKind(), c.kind) << c.sql;
        EXPECT_EQ(parser.TextStart(), c.textStart) << c.sql;
    }
}

// Scans for the letter X, which stands in code only once in each text.
TEST(SQLParserScan, PassesOverStringsAndComments) {
    const struct {
        const char* sql;
        int found;
    } cases[] = {
        {"'X' \"X\" /* X */ -- X\n X", 23},
        {"-- X\r X", 7},
        {"-- X /* still a line comment\n X */", 31},
        {"/* X */*X", 9},  // "*/" followed by "*" opens no comment
        {"'it''s X' X", 11},
        {"a -- X\nb", 0},
        {"'X", 0},
        // Alternative string literals end at the delimiter's partner and an apostrophe.
        {"q'{X'}' X", 9},
        {"Q'(X)X'X)' X", 12},
        {"q'!it's X!' X", 13},
        {"q'X'", 0},
        {"q'<X>' X", 8},
        // A "q" that ends a name opens no literal.
        {"aq'X'X", 6},
    };
    // In "Q'(X)X'X)' X" the literal opened by '(' ends only at ")'" at 9 and 10, so the code X
    // stands at 12. In "q'X'" no closing X' follows, so the rest is one unclosed literal and
    // nothing is found.
    for (const auto& c : cases) {
        TSQLParser parser(c.sql);
        // Scan calls the predicate with the 1-based position of each code character from the given
        // start. It stops at the first true and leaves that position in FoundPos, or 0 when none;
        // hence the predicate reads SQLText at pos - 1.
        parser.Scan(1, [&](int pos) { return parser.SQLText()[static_cast<std::size_t>(pos - 1)] == 'X'; });
        EXPECT_EQ(parser.FoundPos(), c.found) << c.sql;
    }
}

TEST(SQLParserScan, CountsBracketsAndStopsAtTheOneThatClosesTheStart) {
    // The text has one ')' too many, so a full scan ends at depth -1 in Normal state.
    TSQLParser parser("a (b (c) d) e) f");
    parser.Scan(1, [](int) { return false; });
    EXPECT_EQ(parser.BracketDepth(), -1);
    EXPECT_EQ(parser.ScanState(), TSQLScanState::Normal);

    // The first scan left the depth at -1; resetting it lets the second scan count from 0.
    parser.ResetBracketDepth();
    parser.SetStopAtClosingBracket(true);
    parser.Scan(1, [](int) { return false; });
    // Stopping at the bracket that closes the starting level gives 14, the extra ')'. LastCodePos
    // is 13, the e before it, and the depth is back at 0.
    EXPECT_EQ(parser.FoundPos(), 14);
    EXPECT_EQ(parser.LastCodePos(), 13);
    EXPECT_EQ(parser.BracketDepth(), 0);

    // A text that ends inside a string leaves the scan in SingleQuoted state.
    TSQLParser open("select 'abc");
    open.Scan(1, [](int) { return false; });
    EXPECT_EQ(open.ScanState(), TSQLScanState::SingleQuoted);
}

// The clause is the list after the top-level FROM as written, up to the next clause, keeping a
// trailing line comment and line break, and empty when there is none. FROM is not taken inside
// subqueries, strings, comments or q'...' literals, in IS [NOT] DISTINCT FROM, or in names like
// a.from and :from. FROM followed directly by a bracket, quote or comment is taken.
TEST(SQLParserFrom, BoundsOfTheTopLevelFromClause) {
    const struct {
        const char* sql;
        const char* clause;
    } cases[] = {
        {"SELECT A, (SELECT MAX(B) FROM U) FROM T WHERE X = 1", "T"},
        {"select a from t1 join t2 on t1.id = t2.id order by a", "t1 join t2 on t1.id = t2.id"},
        {"select 'from x' as f from t group by f", "t"},
        {"select a from t -- where x\nwhere y = 1", "t -- where x"},
        {"select * from t rows 5", "t"},
        {"select * from t with lock", "t"},
        {"select * from t\n", "t\n"},
        {"select a from t", "t"},
        {"select 1", ""},
        {"select a from", ""},
        {"select a /* from t */ , b", ""},
        {"select * from(select a from t where b = 1) d where c = 2", "(select a from t where b = 1) d"},
        {"select \"A\"from\"T\" where x = 1", "\"T\""},
        {"select a/**/from/**/t", "/**/t"},
        {"select a is distinct from b, c is not  distinct from d from t where e = 1", "t"},
        {"select q'{ from x}' from t", "t"},
        {"select a.from, :from x from t", "t"},
    };
    for (const auto& c : cases) {
        TSQLParser parser(c.sql);
        EXPECT_EQ(parser.GetFromClause(), c.clause) << c.sql;
    }
    // In this text FROM starts at 10 and the clause ends at 16, the blank before ORDER. Without a
    // following clause the end is the last character, 15, and a statement without FROM gives 0 and
    // 0.
    int start = -1, end = -1;
    GetFromBounds("SELECT A FROM T ORDER BY A", start, end);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 16);
    GetFromBounds("SELECT A FROM T", start, end);
    EXPECT_EQ(end, 15);
    GetFromBounds("update t set a = 1", start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

// The target is the table after UPDATE, INSERT INTO or DELETE FROM with any alias, ending at a
// line break or a bracket right behind the name unless that bracket is inside quotes. INSERT
// without INTO gives "Unknown"; INSERT INTO with nothing after it and a SELECT give empty text.
TEST(SQLParserFrom, TargetTableOfModifyingStatements) {
    const struct {
        const char* sql;
        const char* target;
    } cases[] = {
        {"update T set A = 1", "T"},
        {"UPDATE \"My T\" x\nSET A = 1", "\"My T\" x"},
        {"update T", "T"},
        {"INSERT INTO T (A) VALUES (1)", "T"},
        {"INSERT INTO T(A) VALUES(1)", "T"},
        {"insert into T select * from U", "T"},
        {"insert into \"T(1)\" values (1)", "\"T(1)\""},
        {"insert T values (1)", "Unknown"},
        {"insert into T", ""},
        {"delete from T where A = 1", "T"},
        {"select * from T", ""},
    };
    for (const auto& c : cases) {
        TSQLParser parser(c.sql);
        EXPECT_EQ(parser.GetTargetTableText(), c.target) << c.sql;
    }
}

// Clauses are numbered from 1 in text order whatever their depth, and MainWhereIndex is the number
// of the top-level one, or -1. A clause's text stops before the bracket closing its subquery,
// before ORDER BY, UNION, ROWS, WITH LOCK, FOR UPDATE and comments. A 'starting with' inside the
// condition does not end it.
TEST(SQLParserWhere, ClausesAtEveryDepthInTextOrder) {
    const struct {
        const char* sql;
        int mainIndex;
        std::vector<std::string> conditions;
    } cases[] = {
        {"select * from t where a = (select max(b) from u where u.c = t.c) and d = 'where' order by a",
         1,
         {"a = (select max(b) from u where u.c = t.c) and d = 'where'", "u.c = t.c"}},
        // A clause in brackets ends before its bracket, also at the end of the text.
        {"select * from t where a in (select b from u where c = 1)",
         1,
         {"a in (select b from u where c = 1)", "c = 1"}},
        {"select (select x from y where z = 1) as q from t", -1, {"z = 1"}},
        {"select * from t where a = 1 -- note\norder by a", 1, {"a = 1"}},
        {"select * from t where a = 1 /* note */", 1, {"a = 1"}},
        {"select * from t /* where */ where(b = 2)", 1, {"(b = 2)"}},
        {"select 'where x' from t", -1, {}},
        {"select a from t where x = 1 union select a from u where y = 2 rows 3", 1, {"x = 1", "y = 2"}},
        {"select * from t\r\nwhere a = 1\r\n", 1, {"a = 1"}},
        {"select * from t where a = 1 with lock", 1, {"a = 1"}},
        {"select * from t where name starting with 'W' for update", 1, {"name starting with 'W'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TSQLParser parser(c.sql);
        EXPECT_EQ(parser.MainWhereIndex(), c.mainIndex);
        ASSERT_EQ(parser.WhereCount(), static_cast<int>(c.conditions.size()));
        for (std::size_t i = 0; i < c.conditions.size(); ++i) {
            int start = -1, end = -1;
            std::string text;
            parser.GetWhereClause(static_cast<int>(i) + 1, start, text, end);
            EXPECT_EQ(text, c.conditions[i]);
            // start is the position of the WHERE keyword itself, and end is that of the
            // condition's last character.
            EXPECT_EQ(AsciiUpperCase(parser.SQLText().substr(static_cast<std::size_t>(start - 1), 5)),
                      "WHERE");
            EXPECT_EQ(parser.SQLText()[static_cast<std::size_t>(end - 1)], c.conditions[i].back());
        }
    }
}

TEST(SQLParserWhere, MissingClausesAndClausesWithoutEnd) {
    TSQLParser parser("select * from t where a = 1");
    int start = 77, end = 77;
    std::string text = "old";
    // Clause 2 does not exist: the text is emptied but start and end keep the caller's values.
    parser.GetWhereClause(2, start, text, end);
    EXPECT_EQ(text, "");
    EXPECT_EQ(start, 77);  // no such clause: the caller's positions stay
    EXPECT_EQ(end, 77);
    // A negative number sets both positions to 0.
    parser.GetWhereClause(-1, start, text, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    // Number 0 asks for the main clause: WHERE at 17, and the condition's last character, 1, at
    // 27.
    parser.GetWhereClause(0, start, text, end);
    EXPECT_EQ(text, "a = 1");
    EXPECT_EQ(start, 17);
    EXPECT_EQ(end, 27);

    // An unclosed bracket in the clause yields no clause, start 0 and empty text, as an unclosed
    // string does through the free function.
    TSQLParser unclosed("select * from t where (a = 1");
    unclosed.GetWhereClause(1, start, text, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(GetWhereClause("select * from t where a = 'x", 1), "");
    EXPECT_EQ(GetWhereCount("select * from t where a = 1 and b in (select c from d where e = 2)"), 2);
    // The subquery's WHERE comes first in the text, so the top-level one is number 2.
    EXPECT_EQ(GetMainWhereIndex("select (select c from d where e = 2) from t where a = 1"), 2);

    std::string mainText;
    // With only a nested clause there is no main one, so start becomes 0 and the text is empty.
    TSQLParser("select (select c from d where e = 2) from t").GetMainWhere(start, end, mainText);
    EXPECT_EQ(mainText, "");
    EXPECT_EQ(start, 0);
}

// With no WHERE, AddToWhere inserts WHERE, the condition and a line break before ORDER BY or at
// the end, keeping a trailing comment behind it. With a WHERE, the old and new conditions are
// bracketed and joined by and, and indent puts the and on its own line. Only the top-level clause
// counts, so a nested WHERE gets a new clause outside it. An EXECUTE statement, or a clause with
// an unclosed bracket, comes back unchanged.
TEST(SQLParserEdit, AddToWhere) {
    const struct {
        const char* sql;
        bool indent;
        const char* result;
    } cases[] = {
        {"SELECT * FROM T ORDER BY A", false, "SELECT * FROM T  WHERE B=2\r\nORDER BY A"},
        {"SELECT * FROM T WHERE A=1", false, "SELECT * FROM T WHERE(  A=1 )and ( B=2 )"},
        {"SELECT * FROM T WHERE A=1 ORDER BY A", true,
         "SELECT * FROM T WHERE(  A=1 )\r\n    and ( B=2 )\r\n     ORDER BY A"},
        {"select * from t", true, "select * from t WHERE \r\n    B=2\r\n"},
        // A comment behind the clause stays behind the added text.
        {"select * from t -- all rows", false, "select * from t WHERE B=2\r\n -- all rows"},
        {"select * from t where a=1 -- first\norder by a", false,
         "select * from t where(  a=1 )and ( B=2 ) -- first\norder by a"},
        {"select * from t where a in (select b from u where c=1)", false,
         "select * from t where(  a in (select b from u where c=1) )and ( B=2 )"},
        {"select (select x from y where z=1) from t", false,
         "select (select x from y where z=1) from t WHERE B=2\r\n"},
        {"execute procedure p", false, "execute procedure p"},
        {"select * from t where (a = 1", false, "select * from t where (a = 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddToWhere(c.sql, "B=2", c.indent), c.result) << c.sql;
    // A condition of only blanks and line breaks adds nothing.
    EXPECT_EQ(AddToWhere("select * from t", " \r\n", false), "select * from t");
}

TEST(SQLParserEdit, ReplaceAndSetWhere) {
    TSQLParser parser("select * from t where a=1 order by a");
    // The clause and its keyword are replaced by the new condition between line breaks; an empty
    // condition drops the clause but keeps the line breaks.
    EXPECT_EQ(parser.ReplaceWhere(1, "b=2"), "select * from t \r\nWHERE b=2\r\n order by a");
    EXPECT_EQ(parser.ReplaceWhere(1, ""), "select * from t \r\n order by a");
    // A clause number that does not exist returns the text as it stands. The SetWhereText result
    // below equals the first replacement, so the parser's own text stays the original.
    EXPECT_EQ(parser.ReplaceWhere(2, "b=2"), parser.SQLText());
    EXPECT_EQ(parser.SetWhereText("b=2"), "select * from t \r\nWHERE b=2\r\n order by a");

    TSQLParser nested("select * from t where a in (select b from u where c=1)");
    EXPECT_EQ(nested.ReplaceWhere(2, "c=2"),
              "select * from t where a in (select b from u \r\nWHERE c=2\r\n)");

    TSQLParser lines("select * from t\nwhere a=1\r\n");
    // Line breaks already around the clause are reused rather than doubled.
    EXPECT_EQ(lines.ReplaceWhere(1, "b=2"), "select * from t\nWHERE b=2\r\n");

    TSQLParser onlyNested("select (select x from y where z=1) from t");
    // With only a nested clause, SetWhereText appends a new top-level clause.
    EXPECT_EQ(onlyNested.SetWhereText("b=2"), "select (select x from y where z=1) from t WHERE b=2\r\n");
}

TEST(SQLParserCount, PlainSelectsAreCountedOverTheirFromClause) {
    // A plain select is counted over its own FROM and WHERE, with ORDER BY and WITH LOCK dropped.
    // Subqueries and windows in the select list, and IS DISTINCT FROM, do not change that. A
    // non-SELECT or a select without FROM gives empty text. The second argument gives the number
    // of described columns.
    EXPECT_EQ(GetCountSQL("SELECT A FROM T WHERE X=1 ORDER BY A"), "Select Count(*) FROM T \r\n WHERE X=1");
    EXPECT_EQ(GetCountSQL("select a, (select count(*) from u) from t"), "Select Count(*) from t");
    EXPECT_EQ(GetCountSQL("select a, coalesce((select max(b) from u), 0) from t", 2),
              "Select Count(*) from t");
    EXPECT_EQ(GetCountSQL("select a, sum(b) over (partition by a) from t", 2), "Select Count(*) from t");
    EXPECT_EQ(GetCountSQL("select a is distinct from b from t where a is not distinct from c", 1),
              "Select Count(*) from t \r\n WHERE a is not distinct from c");
    EXPECT_EQ(GetCountSQL("select * from(select a from t) d", 1), "Select Count(*) from(select a from t) d");
    EXPECT_EQ(GetCountSQL("select * from t where a = 1 with lock"),
              "Select Count(*) from t \r\n WHERE a = 1");
    EXPECT_EQ(GetCountSQL("update t set a = 1"), "");
    EXPECT_EQ(GetCountSQL("select 1"), "");
}

// An aggregate without groups gives one row, wherever it stands in the list.
TEST(SQLParserCount, AggregateSelectsWithoutGroupsAreOneRow) {
    // Duplicate tables, a WHERE, an aggregate inside a function or arithmetic, and DISTINCT over
    // an aggregate all still lead to the one-row query.
    for (const char* sql : {"select count(*) from t, t", "select sign(count(*)) from t where a = 1",
                            "select coalesce(max(a), 0) + 1 from t", "select distinct list(a) from t"})
        EXPECT_EQ(GetCountSQL(sql, 1), "Select Count(*) FROM RDB$DATABASE") << sql;
}

TEST(SQLParserCount, OtherSelectsAreCountedAsADerivedTable) {
    const struct {
        const char* sql;
        const char* count;
    } cases[] = {
        {"select distinct a from t",
         "Select Count(*) FROM (\r\nselect distinct a from t\r\n) COUNTED_ROWS (C1)"},
        {"select a, count(*) from t group by a order by 2",
         "Select Count(*) FROM (\r\nselect a, count(*) from t group by a \r\n) COUNTED_ROWS (C1, C2)"},
        {"select a, f(b, c) from t union select x, y from u -- end",
         "Select Count(*) FROM (\r\nselect a, f(b, c) from t union select x, y from u -- end\r\n) "
         "COUNTED_ROWS (C1, C2)"},
        {"select first (2) skip 1 * from a join b on a.id = b.id order by a.id for update",
         "Select Count(*) FROM (\r\nselect first (2) skip 1 * from a join b on a.id = b.id \r\n) "
         "COUNTED_ROWS"},
        {"select t.* from t order by a rows 5 with lock",
         "Select Count(*) FROM (\r\nselect t.* from t rows 5 \r\n) COUNTED_ROWS"},
        {"select distinct * from t", "Select Count(*) FROM (\r\nselect distinct * from t\r\n) COUNTED_ROWS"},
        {"select max(a) from t having max(a) > 1",
         "Select Count(*) FROM (\r\nselect max(a) from t having max(a) > 1\r\n) COUNTED_ROWS (C1)"},
        {"with x as (select a from t) select * from x order by 1",
         "Select Count(*) FROM (\r\nwith x as (select a from t) select * from x \r\n) COUNTED_ROWS"},
    };
    // DISTINCT, GROUP BY, UNION, FIRST/SKIP, ROWS, HAVING and WITH make the whole select a derived
    // table named COUNTED_ROWS. ORDER BY, FOR UPDATE and WITH LOCK are cut while ROWS stays. The
    // column list C1..Cn follows the select list's items, with commas inside brackets not
    // splitting an item, and is left out when the list holds a star.
    for (const auto& c : cases) EXPECT_EQ(GetCountSQL(c.sql), c.count) << c.sql;
}

// The columns the server describes name the derived table's columns, stars included; the table's
// name is one the select does not hold.
TEST(SQLParserCount, DerivedTableNamesTheDescribedColumns) {
    // Given two described columns, the star yields (C1, C2).
    EXPECT_EQ(GetCountSQL("select * from t group by 1, 2", 2),
              "Select Count(*) FROM (\r\nselect * from t group by 1, 2\r\n) COUNTED_ROWS (C1, C2)");
    EXPECT_EQ(GetCountSQL("select distinct t.*, u.* from t join u on u.id = t.id", 3),
              "Select Count(*) FROM (\r\nselect distinct t.*, u.* from t join u on u.id = t.id\r\n) "
              "COUNTED_ROWS (C1, C2, C3)");
    // The text holds counted_rows and counted_rows__x, so COUNTED_ROWS with one or two underscores
    // still occurs in it; the first name absent from it needs three.
    EXPECT_EQ(
        GetCountSQL("select counted_rows.a from t counted_rows__x, t counted_rows group by 1", 1),
        "Select Count(*) FROM (\r\nselect counted_rows.a from t counted_rows__x, t counted_rows group by "
        "1\r\n) COUNTED_ROWS___ (C1)");
}

}  // namespace
