// The record count a dataset asks of the Firebird server on the loopback before it fetches: for
// selects of every shape it is the number of rows the dataset then fetches.
#include <gtest/gtest.h>

#include <string>

#include "firebird/database.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "tests/firebird/count_cases.h"
#include "tests/firebird/engine_database.h"
#include "tests/firebird/local_server.h"

namespace {

using fbtest::TLocalServer;

class ServerRecordCount : public ::testing::Test {
  protected:
    void SetUp() override {
        TLocalServer& server = TLocalServer::Get();
        if (!server.Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << server.Unavailable();
        db_->SetDBName(server.CreateDatabase("record_count"));
        db_->DBParams().SetText("user_name=SYSDBA\npassword=" + server.Password());
        db_->SetSQLDialect(3);
        tr_->SetDefaultDatabase(db_.get());
        db_->SetConnected(true);
        tr_->StartTransaction();
        for (const char* sql : fbtest::kCountTables) fbtest::ExecSQL(*tr_, sql);
        tr_->CommitRetaining();
        for (const char* sql : fbtest::kCountRows) fbtest::ExecSQL(*tr_, sql);
        tr_->CommitRetaining();
        ds_->SetDatabase(db_.get());
        ds_->SetTransaction(tr_.get());
        ds_->SetPrepareOptions(ds_->PrepareOptions() + TpPrepareOptions{psAskRecordCount});
    }

    // The count known at the open, and the rows fetched afterwards; a parameter P holds 1.
    std::pair<int, int> CountAndRows(const std::string& sql) {
        ds_->Close();
        ds_->SelectSQL().SetText(sql);
        if (TFIBXSQLVAR* p = ds_->Params().ByName("P"))
            p->WriteAsInteger(1);
        ds_->Open();
        const int known = ds_->KnownRecordCount();
        ds_->FetchAll();
        return {known, ds_->FetchedCount()};
    }

    TObjectPtr<TFIBDatabase> db_ = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr_ = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TpFIBDataSet> ds_ = MakeComponent<TpFIBDataSet>(nullptr);
};

TEST_F(ServerRecordCount, CountAskedAtTheOpenIsTheRowsFetched) {
    for (const char* sql : fbtest::kCountSelects) {
        SCOPED_TRACE(sql);
        try {
            const auto [known, rows] = CountAndRows(sql);
            EXPECT_EQ(known, rows);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message;
        }
    }
}

// The select's parameters reach the count statement, grouped or not.
TEST_F(ServerRecordCount, ParametersOfTheSelectReachTheCount) {
    for (const char* sql : {"select A from T where A = :P", "select A from T where A >= :P group by 1",
                            "select count(*) from T where A = :P"}) {
        SCOPED_TRACE(sql);
        const auto [known, rows] = CountAndRows(sql);
        EXPECT_EQ(known, rows);
        EXPECT_GT(known, 0);
    }
}

// Selects whose count over a derived table the engine refuses, though it runs them: the dataset
// counts their rows all the same, and a select the engine refuses still raises.
TEST_F(ServerRecordCount, SelectsWhoseDerivedCountTheEngineRefusesAreCountedAllTheSame) {
    for (const char* sql : {"select distinct * from T, T", "select first 2 * from T, T",
                            "select first 2 skip 1 * from T2, T2"}) {
        SCOPED_TRACE(sql);
        try {
            const auto [known, rows] = CountAndRows(sql);
            EXPECT_EQ(known, rows);
            EXPECT_GT(known, 0);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message;
        }
    }
    EXPECT_THROW(CountAndRows("select NO_SUCH_COLUMN from T"), Exception);
}

}  // namespace
