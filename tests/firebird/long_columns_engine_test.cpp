// Texts longer than 32767 bytes on the embedded engine. The server gives lengths up to 65535 in a
// 16-bit field: columns and parameters of every such length come back whole through TFIBQuery and
// its trace texts, and a length the server refuses gives the server's error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/sql_monitor_hook.h"
#include "firebird/sql_monitor_module.h"
#include "firebird/sql_monitor_texts.h"
#include "firebird/transaction.h"
#include "tests/firebird/engine_database.h"
#include "tests/firebird/long_texts.h"

namespace {

using fbtest::LongColumnLengths;
using fbtest::LongText;
using fbtest::PaddedSelect;
using fbtest::SameText;
using fbtest::TConnection;
using fbtest::TEngineFolder;

class LongColumnsOnEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        static const std::string file = TEngineFolder::Get().CreateDatabase("long_columns");
        c_ = std::make_unique<TConnection>(file);
        c_->db->SetConnected(true);
        c_->tr->StartTransaction();
        q_->SetName("qryLong");
        q_->SetDatabase(c_->db.get());
        q_->SetTransaction(c_->tr.get());
    }

    void TearDown() override {
        if (TFIBSQLMonitorHook* hook = GetMonitorHook()) {
            hook->OnFetch = nullptr;
            hook->OnExecute = nullptr;
        }
    }

    std::string FirstValue(const std::string& sql) {
        q_->Close();
        q_->SQL().SetText(sql);
        return FirstValue();
    }

    std::string FirstValue() {
        q_->Execute();
        EXPECT_FALSE(q_->Eof());
        return q_->GetFieldByIndex(0).ReadAsString();
    }

    std::unique_ptr<TConnection> c_;
    TObjectPtr<TFIBQuery> q_ = MakeComponent<TFIBQuery>(nullptr);
};

// A literal is a CHAR of its length, a padded text a VARCHAR; the column after the long one is read
// from its own place.
TEST_F(LongColumnsOnEngine, ColumnsOfEveryLengthFetchWhole) {
    for (const int length : LongColumnLengths) {
        SCOPED_TRACE(length);
        EXPECT_TRUE(SameText(FirstValue(PaddedSelect(length)), LongText(length)));
        EXPECT_EQ(q_->FieldByName("TAIL").ReadAsString(), "tail");
        EXPECT_TRUE(SameText(q_->GetFieldByIndex(0).ReadAsVariant().AsString(), LongText(length)));
        // The SQL text has a limit of 64 KB: the longest literals are left to the padded form.
        if (length < 65000) {
            EXPECT_TRUE(SameText(FirstValue("select '" + LongText(length) + "' as R from RDB$DATABASE"),
                                 LongText(length)));
        }
    }
}

TEST_F(LongColumnsOnEngine, TwoLongestColumnsInOneRow) {
    q_->SQL().SetText("select lpad('', 65533, 'x') as X, lpad('', 65533, 'y') as Y from RDB$DATABASE");
    q_->Execute();
    EXPECT_TRUE(SameText(q_->FieldByName("X").ReadAsString(), std::string(65533, 'x')));
    EXPECT_TRUE(SameText(q_->FieldByName("Y").ReadAsString(), std::string(65533, 'y')));
}

// The parameter takes the server's length for its buffer while it is NULL, and the value written
// into it comes back as the column.
TEST_F(LongColumnsOnEngine, ParametersOfEveryLengthGoAndComeBack) {
    for (const int length : LongColumnLengths) {
        SCOPED_TRACE(length);
        q_->Close();
        q_->SQL().SetText("select coalesce(:P, lpad('', " + std::to_string(length) +
                          ", '-')) as R from RDB$DATABASE");
        q_->ParamByName("P").WriteIsNull(true);  // the value of the text before stays otherwise
        EXPECT_TRUE(SameText(FirstValue(), std::string(static_cast<std::size_t>(length), '-')));
        q_->ParamByName("P").WriteAsString(LongText(length));
        EXPECT_TRUE(SameText(FirstValue(), LongText(length)));
        q_->ParamByName("P").WriteIsNull(true);
        EXPECT_TRUE(SameText(FirstValue(), std::string(static_cast<std::size_t>(length), '-')));
    }
}

// A parameter of 32768 characters or more goes as a blob and shows as one; the columns show whole.
TEST_F(LongColumnsOnEngine, TraceTextsCarryTheWholeValue) {
    TFIBSQLMonitorHook* hook = GetMonitorHook();
    ASSERT_NE(hook, nullptr);
    if (!hook->Enabled())
        GTEST_SKIP() << "the trace channel could not open here";
    std::string fetched;
    std::string executed;
    hook->OnFetch = [&fetched](ITracedStatement& statement) { fetched += FetchTraceText(statement); };
    hook->OnExecute = [&executed](ITracedStatement& statement) { executed += ExecuteTraceText(statement); };
    const std::string text = LongText(32767);
    q_->SQL().SetText("select coalesce(:P, lpad('', 40000, '-')) as R from RDB$DATABASE");
    q_->ParamByName("P").WriteAsString(text);
    EXPECT_TRUE(SameText(FirstValue(), text));
    EXPECT_NE(executed.find("  P = '" + text + "'"), std::string::npos);
    EXPECT_NE(fetched.find("R = " + text + "\r\n"), std::string::npos);
    q_->ParamByName("P").WriteAsString(LongText(40000));
    EXPECT_TRUE(SameText(FirstValue(), LongText(40000)));
    EXPECT_NE(executed.find("  P = <BLOB>"), std::string::npos);
    EXPECT_NE(fetched.find("R = " + LongText(40000) + "\r\n"), std::string::npos);
}

// Texts of a character set of their own keep their bytes: a column and a parameter of 40000 bytes
// of OCTETS, none of them ASCII, go and come back whole. (The server gives texts of several bytes
// a character no more than 32767 bytes.)
TEST_F(LongColumnsOnEngine, TextsOfACharacterSetKeepTheirBytes) {
    std::string octets;
    for (int i = 0; i < 20000; ++i) octets += "\xE6\xB8";
    octets.back() = '\xC0';
    q_->SQL().SetText("select coalesce(:P, lpad(x'C0', 40000, x'E6B8')) as R from RDB$DATABASE");
    q_->ParamByName("P").WriteIsNull(true);
    EXPECT_TRUE(SameText(FirstValue(), octets));
    EXPECT_EQ(q_->FieldByName("R").XSQLVar->sqlsubtype & 0xFF, 1);  // OCTETS
    const std::string sent = "\xC0" + octets.substr(0, 39998) + "\xDF";
    q_->ParamByName("P").WriteAsString(sent);
    EXPECT_TRUE(SameText(FirstValue(), sent));
}

TEST_F(LongColumnsOnEngine, LengthsTheServerRefusesGiveItsError) {
    for (const char* sql : {"select lpad('', 65536, 'x') as R from RDB$DATABASE",
                            "select cast('a' as varchar(65533)) as R from RDB$DATABASE"}) {
        SCOPED_TRACE(sql);
        q_->SQL().SetText(sql);
        try {
            q_->Execute();
            ADD_FAILURE() << "the server ran it";
        } catch (const EFIBInterBaseError& error) {
            EXPECT_FALSE(error.ServerMessage.empty());
        }
    }
}

}  // namespace
