// Bare parameter markers get names the scanner accepts; everything else stays as written.
#include "firebird/unnamed_params.h"

#include <gtest/gtest.h>

#include "firebird/sql_normalize.h"
#include "firebird/sql_param_scanner.h"

namespace {

// One case: the statement text, the text NameUnnamedParams must return for it, and whether that
// result is also run through the parameter scanner.
struct TNamingCase {
    std::string Sql;
    std::string Named;
    bool Scans = true;  // false where the text is broken for the scanner anyway
};

class UnnamedParams : public ::testing::TestWithParam<TNamingCase> {};

// Checks the renaming first. Then, for well-formed cases, it checks that the renamed text goes
// through NormalizeSQL and a parameter scan with '@' as the marker without throwing, so every
// made-up name is one the scanner takes.
TEST_P(UnnamedParams, BareMarkersAreNamedInOrder) {
    const std::string named = NameUnnamedParams(GetParam().Sql);
    EXPECT_EQ(named, GetParam().Named);
    // The statement scans its normalised text.
    if (GetParam().Scans) {
        EXPECT_NO_THROW(ScanSQLParams(NormalizeSQL(named, '@'), TParamScanPass::Params, '@', "Test.Query"))
            << named;
    }
}

// The unclosed quote case comes back unchanged and is not scanned. In the last-but-one case the
// caller's ":unnamed1" differs from the made-up UNNAMED1 only in case, so the made-up name becomes
// UNNAMED_1 instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnnamedParams,
    ::testing::Values(
        TNamingCase{" SELECT * FROM T WHERE A = ? AND B = ?",
                    " SELECT * FROM T WHERE A = ?UNNAMED1 AND B = ?UNNAMED2"},
        TNamingCase{"insert into T values (?,:ID,?)", "insert into T values (?UNNAMED1,:ID,?UNNAMED2)"},
        TNamingCase{"select * from T where A = :A and B = ?\"b\"",
                    "select * from T where A = :A and B = ?\"b\""},
        // Markers in quoted text and comments are not parameters.
        TNamingCase{"select '?', \"?x\" from T /* ? */ where A = ? -- ?\n",
                    "select '?', \"?x\" from T /* ? */ where A = ?UNNAMED1 -- ?\n"},
        TNamingCase{"select 'it''s ?' from T where A = ?", "select 'it''s ?' from T where A = ?UNNAMED1"},
        TNamingCase{"select 'open ? ", "select 'open ? ", false},
        TNamingCase{"select q'{it's ?}' from T where A = ?", "select q'{it's ?}' from T where A = ?UNNAMED1"},
        // A caller's own name never joins a made-up one.
        TNamingCase{"select * from T where A = :unnamed1 and B = ?",
                    "select * from T where A = :unnamed1 and B = ?UNNAMED_1"},
        TNamingCase{"select * from T where A = ?", "select * from T where A = ?UNNAMED1"}));

}  // namespace

namespace {

// One case: the statement text and the text NumberPositionalParams must return for it.
struct TNumberingCase {
    std::string Sql;
    std::string Numbered;
};

class PositionalParams : public ::testing::TestWithParam<TNumberingCase> {};

// Each bare "?" outside quotes and comments becomes ":ParamN", counting from zero in the order the
// markers appear. A "?" glued to a following name still counts as bare, and a space is put after
// the number, so "?x" becomes ":Param1 x".
TEST_P(PositionalParams, EveryBareMarkerIsNumberedFromZero) {
    EXPECT_EQ(NumberPositionalParams(GetParam().Sql), GetParam().Numbered);
}

// The quoted forms here include doubled quotes and q'[...]' literals. After an unclosed quote
// nothing more is renumbered, and a statement with no markers comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionalParams,
    ::testing::Values(
        TNumberingCase{"insert into T (A, B) values (?, ?)",
                       "insert into T (A, B) values (:Param0, :Param1)"},
        TNumberingCase{"select '?', \"?\" from T /* ? */ where A=? -- ?\r\n and B=?",
                       "select '?', \"?\" from T /* ? */ where A=:Param0 -- ?\r\n and B=:Param1"},
        TNumberingCase{"select 'it''s ?' from T where A = ?", "select 'it''s ?' from T where A = :Param0"},
        TNumberingCase{"select q'[?']', ? from T", "select q'[?']', :Param0 from T"},
        TNumberingCase{"select ?q'[?]', ?x from T", "select :Param0 q'[?]', :Param1 x from T"},
        TNumberingCase{"update T set A = ? where B = 'open ?", "update T set A = :Param0 where B = 'open ?"},
        TNumberingCase{"select * from T", "select * from T"}));

}  // namespace
