// Literals beside parameters, through a statement that scans its parameters: numbers with a signed
// exponent and Firebird's alternative string literals reach the engine as written, and only the
// markers outside them are parameters.
#include <gtest/gtest.h>

#include "firebird/fib_errors.h"
#include "firebird/pfib_query.h"
#include "tests/firebird/engine_database.h"

namespace {

using fbtest::TConnection;
using fbtest::TEngineFolder;

class LiteralsOnEngine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { file_ = TEngineFolder::Get().CreateDatabase("query_literals"); }

    void SetUp() override {
        c_.db->SetConnected(true);
        c_.tr->StartTransaction();
        q_->SetDatabase(c_.db.get());
        q_->SetTransaction(c_.tr.get());
    }

    static inline std::string file_;
    TConnection c_{file_};
    TObjectPtr<TpFIBQuery> q_ = MakeComponent<TpFIBQuery>(nullptr);
};

TEST_F(LiteralsOnEngine, StatementsRunWithTheParametersTheyReallyHave) {
    const struct {
        const char* sql;
        int params;  // each gets the text in `value`
        const char* value;
        const char* result;  // the first column of the first row
    } cases[] = {
        {"select cast(1e-3 * 1000 as integer) from rdb$database where 1 = :p", 1, "1", "1"},
        {"select cast(1.5E+2 as integer) from rdb$database where :p = 1", 1, "1", "150"},
        {"select cast(.5e-1 * 100 as integer) from rdb$database where 1 = :p", 1, "1", "5"},
        {"select cast(10-2e-0-1 as integer) from rdb$database where :p = 1", 1, "1", "7"},
        {"select cast(2E+1-1e+1 as integer) from rdb$database where 1.0e-0 = :p", 1, "1", "10"},
        {"select char_length(q'{it's :x}') from rdb$database where 1 = :p", 1, "1", "7"},
        {"select q'!a:b?c!' from rdb$database where 1 = :p", 1, "1", "a:b?c"},
        {"select q'(x)y)' from rdb$database where :s = '!'", 1, "!", "x)y"},
        {"select Q'<--/*>' from rdb$database where :p = 1", 1, "1", "--/*"},
        {"select q'[ where a = :p ]' from rdb$database where 1 = :p", 1, "1", " where a = :p "},
        {"select q'{:a}' || q'{?b}' from rdb$database where :p = 1 and 2e+0 > :p", 2, "1", ":a?b"},
        {"select 1 from rdb$database where q'{'}' = :s", 1, "'", "1"},
        {"select q'{@m}' from rdb$database where :p = 1", 1, "1", "@m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            q_->SQL().SetText(c.sql);
            ASSERT_TRUE(q_->ParamCheck);
            TFIBXSQLDA& params = q_->GetParams();
            EXPECT_EQ(params.Count(), c.params);
            for (int i = 0; i < params.Count(); ++i) params[i].WriteAsString(c.value);
            q_->Execute();
            ASSERT_FALSE(q_->Eof());
            EXPECT_EQ(q_->GetFieldByIndex(0).ReadAsString(), c.result);
            q_->Close();
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message;
        }
    }
}

// A literal that does not close holds the rest of the text, markers included: the statement has no
// parameters and the engine refuses it, as it refuses an open string.
TEST_F(LiteralsOnEngine, UnclosedLiteralsGiveTheEnginesError) {
    for (const char* sql :
         {"select q'{abc} from rdb$database where 1 = :p", "select 'abc from t where 1 = :p"}) {
        SCOPED_TRACE(sql);
        q_->SQL().SetText(sql);
        EXPECT_EQ(q_->GetParams().Count(), 0);
        EXPECT_THROW(q_->Execute(), EFIBInterBaseError);
        EXPECT_FALSE(q_->Prepared());
    }
}

}  // namespace
