// The scanner of parameters and macros, macro expansion and NULL comparisons, over texts in the
// normalized form the statement gives them.
#include "firebird/sql_param_scanner.h"
#include "firebird/sql_normalize.h"

#include <gtest/gtest.h>

#include "firebird/fib_errors.h"

// Lets gtest print a scanned parameter in failure messages. It prints the name, then " where" and
// " rewritable" for each flag that is set, so a mismatch shows which flag differs.
static std::ostream& operator<<(std::ostream& os, const TScannedParam& p) {
    return os << p.Name << (p.WithinWhere ? " where" : "") << (p.NullRewritable ? " rewritable" : "");
}

namespace {

// A normalized statement and the parameters the scan must report for it, in text order. Each
// expected entry is a name, whether it lies in a WHERE clause, and whether it is marked rewritable
// for a NULL comparison.
struct ScanCase {
    const char* text;
    std::vector<TScannedParam> params;
};

// A parameter is rewritable only when it ends a comparison in a WHERE clause. "?P + 1" and "?P ||
// 'X'" lie in the clause but are not rewritable, and HAVING after GROUP BY ends the clause, so ?Q
// there is neither. Strings, quoted names, comments and q'...' literals hide markers. A quoted
// name keeps its case and blanks, a macro's name keeps its '@', and the "@@...@" form runs to its
// closing '@'.
TEST(ParamScanner, FindsParametersAndMacrosWithTheirPlaceInWhere) {
    const ScanCase cases[] = {
        {" SELECT * FROM T WHERE ID = ?ID ", {{"ID", true, true}}},
        {" SELECT ?A FROM T ", {{"A", false, false}}},
        {" SELECT * FROM T WHERE A = ?P + 1 ", {{"P", true, false}}},
        {" SELECT * FROM T WHERE A = ?P\r\n|| 'X' ", {{"P", true, false}}},
        {" SELECT * FROM T WHERE A = ?P OR B = ?P ", {{"P", true, true}, {"P", true, true}}},
        {" SELECT * FROM T WHERE A = ?P GROUP BY A HAVING B = ?Q ", {{"P", true, true}, {"Q", false, false}}},
        {" SELECT * FROM (SELECT * FROM T WHERE A = ?P ) WHERE B = ?Q ",
         {{"P", true, true}, {"Q", true, true}}},
        {" SELECT * FROM T WHERE A = ?\"Mixed Name\" ", {{"Mixed Name", true, true}}},
        {" SELECT ':X', \"?Y\" FROM T /* ?Z */ WHERE A = 'IT''S ?' AND B = ?W ", {{"W", true, true}}},
        {" SELECT ?A.B$C#D%E_1 FROM T ", {{"A.B$C#D%E_1", false, false}}},
        {" SELECT @F%ID FROM T ", {{"@F%ID", false, false}}},
        {" SELECT @@F%A, B@ FROM T WHERE @W ", {{"@F%A, B", false, false}, {"@W", true, true}}},
        {" SELECT * FROM T ", {}},
        {" SELECT q'{it's ?X}' , Q'<a'>' , 1E-3 FROM T WHERE A = ?P ", {{"P", true, true}}},
        {" SELECT q'!?A!' FROM T WHERE B = q'(@M)' AND C = ?Q ", {{"Q", true, true}}},
    };
    for (const ScanCase& c : cases) {
        // The last argument is the statement name that parse errors quote. The Params pass only
        // collects names and leaves ServerText empty.
        const TParamScan scan = ScanSQLParams(c.text, TParamScanPass::Params, '@', "Q");
        EXPECT_EQ(scan.Params, c.params) << c.text;
        EXPECT_TRUE(scan.ServerText.empty());
    }
}

// The Server pass turns each named parameter, quoted names included, into a bare '?'. It copies
// strings, comments and q'...' literals unchanged.
TEST(ParamScanner, ServerPassPutsAQuestionMarkForEveryParameter) {
    const std::pair<const char*, const char*> cases[] = {
        {" SELECT * FROM T WHERE A = ?P AND B = ?\"x y\" ", " SELECT * FROM T WHERE A = ? AND B = ? "},
        {" INSERT INTO T VALUES (?A,?B) ", " INSERT INTO T VALUES (?,?) "},
        {" SELECT '?A' FROM T /* ?B */ ", " SELECT '?A' FROM T /* ?B */ "},
        {" SELECT q'{?A'}' , 1E-3 FROM T WHERE B = ?B ", " SELECT q'{?A'}' , 1E-3 FROM T WHERE B = ? "},
    };
    for (const auto& [text, server] : cases)
        EXPECT_EQ(ScanSQLParams(text, TParamScanPass::Server, '@', "Q").ServerText, server) << text;
}

// Each text must throw EFIBClientError with fceSQLParseError and a message of "SQL Parse Error in
// :", the name passed in, a blank, two line breaks and the detail. A '?' followed by a blank, the
// end or an empty quoted name has no name, as do a lone '@' and an "@@F" lacking its closing '@'.
TEST(ParamScanner, MalformedTextsRaiseParseErrorsNamingTheStatement) {
    const std::pair<const char*, const char*> cases[] = {
        {" SELECT 'ABC FROM T WHERE A = ?P ", "EOF in string detected"},
        {" SELECT \"ABC ", "EOF in string detected"},
        {" SELECT ?\"ABC ", "EOF in string detected"},
        {" SELECT * FROM T /* ?P ", "EOF in comment detected"},
        {" SELECT * FROM T WHERE A = ? ", "Parameter name expected"},
        {" SELECT * FROM T WHERE A = ?", "Parameter name expected"},
        {" SELECT * FROM T WHERE A = ?\"\" ", "Parameter name expected"},
        {" SELECT @ FROM T ", "Parameter name expected"},
        {" SELECT @@F FROM T ", "Parameter name expected"},
        {" SELECT q'{ABC} FROM T WHERE A = ?P ", "EOF in string detected"},
        {" SELECT q'(A) FROM T' ", "EOF in string detected"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ScanSQLParams(text, TParamScanPass::Params, '@', "Owner.Query");
            // Reached only when the call returned instead of throwing.
            ADD_FAILURE() << "no error for " << text;
        } catch (const EFIBClientError& e) {
            EXPECT_EQ(e.SqlErrorCode, fceSQLParseError);
            EXPECT_EQ(std::string(e.what()),
                      std::string("SQL Parse Error in :Owner.Query \r\n\r\n") + message)
                << text;
        }
    }
}

// True only while no '?', ':' or macro character stands in code. ':A' counts although normalized
// text uses '?', but the same markers inside strings, quoted names, comments or q'...' literals do
// not.
TEST(ParamScanner, TextWithoutParamsIgnoresStringsAndComments) {
    const std::pair<const char*, bool> cases[] = {
        {" SELECT * FROM T ", true},
        {" SELECT ':A', \"?B\" FROM T /* @C */ ", true},
        {" SELECT * FROM T WHERE A = ?A ", false},
        {" SELECT * FROM T WHERE A = :A ", false},
        {" SELECT @F FROM T ", false},
        {" SELECT q'(:A)' , q'!?B!' , Q'{@C}' FROM T ", true},
        {" SELECT q'{x}' FROM T WHERE A = ?A ", false},
    };
    for (const auto& [text, without] : cases) EXPECT_EQ(IsTextWithoutParams(text, '@'), without) << text;
}

// A macro value reads as name, value and a flag that quotes the value, so "O'B" becomes 'O''B'. A
// marker matches its name case-insensitively. It is replaced, together with any %default or the
// whole @@...@ span, by a blank and the value. It must start after a blank and end at a blank, so
// "@F,", "@FX" and "X@F" stay. Every matching marker is replaced, and an inserted value is not
// scanned again.
TEST(MacroExpansion, ReplacesMarkersByValues) {
    struct Case {
        const char* text;
        TMacroValue macro;
        const char* expanded;
    };
    const Case cases[] = {
        {" SELECT @F%ID FROM T ", {"F", "A, B", false}, " SELECT  A, B FROM T "},
        {" SELECT @f FROM T ", {"F", "A", false}, " SELECT  A FROM T "},
        {" SELECT @@F%A, B@ FROM T ", {"F", "C", false}, " SELECT  C  FROM T "},
        {" WHERE N = @N%#X ", {"N", "O'B", true}, " WHERE N =  'O''B' "},
        {" SELECT @F , @F FROM T ", {"F", "A", false}, " SELECT  A ,  A FROM T "},
        {" SELECT @F, X FROM T ", {"F", "A", false}, " SELECT @F, X FROM T "},
        // A value holding its own marker is inserted once.
        {" SELECT @F FROM T ", {"F", "@F", false}, " SELECT  @F FROM T "},
        {" SELECT @FX FROM T ", {"F", "A", false}, " SELECT @FX FROM T "},
        {" SELECT X@F FROM T ", {"F", "A", false}, " SELECT X@F FROM T "},
    };
    for (const Case& c : cases) {
        bool rewritten = false;
        const std::string expanded = ExpandMacroValues(c.text, {c.macro}, '@', rewritten);
        EXPECT_EQ(expanded, c.expanded) << c.text;
        // The flag reports a change, so it must be false exactly where the text comes back
        // unchanged.
        EXPECT_EQ(rewritten, expanded != c.text) << c.text;
    }
}

// A macro named more than once is expanded once, so markers in its value stay text and the text
// does not multiply with every entry.
TEST(MacroExpansion, ANameGivenTwiceIsExpandedOnce) {
    bool rewritten = false;
    // Twenty identical entries, each value holding three markers of the same name; the result
    // keeps those three markers as plain text.
    const std::vector<TMacroValue> macros(20, TMacroValue{"A", "@A @A @A", false});
    EXPECT_EQ(ExpandMacroValues(" SELECT @A FROM T ", macros, '@', rewritten), " SELECT  @A @A @A FROM T ");
    EXPECT_TRUE(rewritten);
}

// In dialect 3, '= ?P' becomes IS NULL and '<> ?P' becomes IS NOT NULL in every WHERE clause,
// nested ones too. Names match case-insensitively unless quoted, and ?PX is not P. found lists the
// given names met in a WHERE clause in the order of the names argument: Q before P, though P comes
// first in the text. A name counts even where '> ?P' or dialect 1 leaves the text alone.
TEST(NullComparisons, BecomeIsNullInEveryWhereClause) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
        int dialect;
        const char* rewritten;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {" SELECT * FROM T WHERE A = ?P ", {"P"}, 3, " SELECT * FROM T WHERE A IS NULL ", {"P"}},
        {" SELECT * FROM T WHERE A <> ?p AND B = ?Q ",
         {"P"},
         3,
         " SELECT * FROM T WHERE A IS NOT NULL AND B = ?Q ",
         {"P"}},
        {" SELECT * FROM T WHERE A = ?\"p\" ", {"p"}, 3, " SELECT * FROM T WHERE A IS NULL ", {"p"}},
        {" SELECT * FROM T WHERE A = ?PX ", {"P"}, 3, " SELECT * FROM T WHERE A = ?PX ", {}},
        {" SELECT * FROM T WHERE A > ?P ", {"P"}, 3, " SELECT * FROM T WHERE A > ?P ", {"P"}},
        {" SELECT * FROM (SELECT * FROM T WHERE A = ?P ) WHERE B <> ?P ",
         {"P"},
         3,
         " SELECT * FROM (SELECT * FROM T WHERE A IS NULL ) WHERE B IS NOT NULL ",
         {"P"}},
        // A comparison that ends where its clause does, at a bracket or the text's end.
        {" SELECT * FROM T WHERE X IN (SELECT Y FROM U WHERE B = ?P) AND C <> ?q",
         {"Q", "P"},
         3,
         " SELECT * FROM T WHERE X IN (SELECT Y FROM U WHERE B IS NULL ) AND C IS NOT NULL ",
         {"Q", "P"}},
        // Neither a comparison outside a clause nor one that is not of the named parameters.
        {" SELECT A = ?P FROM T WHERE B = ?P1 OR C = ? P ",
         {"P"},
         3,
         " SELECT A = ?P FROM T WHERE B = ?P1 OR C = ? P ",
         {}},
        {" SELECT * FROM T WHERE A = ?\"P\" ", {"P"}, 1, " SELECT * FROM T WHERE A = ?\"P\" ", {"P"}},
        {" SELECT * FROM T ", {"P"}, 3, " SELECT * FROM T ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        std::string out = RewriteNullComparisons(c.text, c.names, c.dialect, found);
        // Blanks may double where a clause was split and joined.
        for (std::size_t at; (at = out.find("  ")) != std::string::npos;) out.erase(at, 1);
        EXPECT_EQ(out, c.rewritten) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// A text of over twenty thousand WHERE clauses (as a fuzz input once grew one by macros): rewriting
// them once per clause re-read the whole text for each; the rewrite is one walk now, so this runs
// in well under the test's time-out and every comparison in every clause is rewritten.
TEST(NullComparisons, TextWithThousandsOfClausesIsRewrittenAtOnce) {
    std::string expanded = " SELECT A FROM T WHERE X = ?P ";
    // The first select plus 20480 unions give 20481 WHERE clauses, each comparing with ?P.
    for (int i = 0; i < 20480; ++i) expanded += "UNION SELECT A FROM T WHERE Y = ?P ";
    const auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        // Searching again from at + 1 counts every occurrence, overlapping ones included.
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::size_t clauses = count(expanded, "WHERE");
    ASSERT_GT(clauses, 20000u);
    std::vector<std::string> found;
    const std::string out = RewriteNullComparisons(expanded, {"P"}, 3, found);
    // One IS NULL per clause and no ?P left show that every clause was rewritten, while found
    // names P only once.
    EXPECT_EQ(count(out, " IS NULL "), clauses);
    EXPECT_EQ(count(out, "?P"), 0u);
    EXPECT_EQ(found, std::vector<std::string>{"P"});
}

}  // namespace
