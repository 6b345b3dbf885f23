// A dataset over the Firebird server on the loopback when the server goes away under it: the
// program disconnects, is told of the loss, and connects again once the server is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/runtime.h"
#include "tests/firebird/local_server.h"

namespace {

using fbtest::TLocalServer;

// What the program hears of errors: each server error the library builds, as an application's
// hook sees it (none held back), and each error the program's exception report gets.
class TErrorRecorder : public IFIBErrorHandler {
  public:
    TErrorRecorder() : previous_(ErrorHandlerHook()) {
        SetErrorHandlerHook(this);
        previousReport_ =
            platform::Runtime().Exceptions.SetHandler([this](TObject*, std::exception_ptr error) {
                try {
                    std::rethrow_exception(error);
                } catch (const EFIBInterBaseError& e) {
                    reported.push_back(e.ServerErrorCode);
                } catch (...) {
                    reported.push_back(0);
                }
            });
    }
    ~TErrorRecorder() override {
        SetErrorHandlerHook(previous_);
        platform::Runtime().Exceptions.SetHandler(previousReport_);
    }
    void HandleError(TObject*, EFIBInterBaseError& error, bool&) override { built.push_back(error); }
    std::vector<EFIBInterBaseError> built;
    std::vector<std::int32_t> reported;

  private:
    IFIBErrorHandler* previous_;
    platform::ExceptionHook::Handler previousReport_;
};

class ServerRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        TLocalServer& server = TLocalServer::Get();
        if (!server.Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << server.Unavailable();
        if (!server.StartedHere())
            GTEST_SKIP()
                << "the server on 127.0.0.1:3050 was not started by this program, so it is not stopped";
        db_->SetDBName(server.CreateDatabase("restart"));
        db_->DBParams().SetText("user_name=SYSDBA\npassword=" + server.Password() + "\nlc_ctype=UTF8");
        db_->SetSQLDialect(3);
        tr_->SetDefaultDatabase(db_.get());
        db_->SetConnected(true);
        Exec({"CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(20))",
              "INSERT INTO VISITS VALUES (1, 'one')", "INSERT INTO VISITS VALUES (2, 'two')"});
        visits_->SetDatabase(db_.get());
        visits_->SetTransaction(tr_.get());
        visits_->SetUpdateTransaction(tr_.get());
        visits_->SetAutoCommit(true);
        visits_->SelectSQL().SetText("SELECT ID, NOTE FROM VISITS ORDER BY ID");
        visits_->AutoUpdateOptions().SetUpdateTableName("VISITS");
        visits_->AutoUpdateOptions().SetAutoReWriteSqls(true);
        visits_->AutoUpdateOptions().SetCanChangeSQLs(true);
    }

    // Runs each statement in a transaction of its own, committed.
    void Exec(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) {
            tr_->StartTransaction();
            db_->RaiseIfFailed(db_->ResetFpuAndMarkUsed(db_->GetClientLibrary().isc_dsql_execute_immediate(
                StatusVector(), db_->HandleAddress(), tr_->HandleAddress(), 0, sql, 3, nullptr)));
            tr_->Commit();
        }
    }

    void OpenAndEdit(const std::string& note) {
        visits_->Open();
        ASSERT_EQ(visits_->FieldByName("NOTE")->AsString(), "one");
        visits_->Edit();
        visits_->FieldByName("NOTE")->SetAsString(note);
        visits_->Post();
    }

    TObjectPtr<TFIBDatabase> db_ = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr_ = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TpFIBDataSet> visits_ = MakeComponent<TpFIBDataSet>(nullptr);
};

TEST_F(ServerRestart, DisconnectingAfterTheServerRestartedSucceedsReportsTheLossAndAReconnectWorks) {
    OpenAndEdit("one");
    ASSERT_TRUE(tr_->Active());
    int afterDisconnect = 0;
    db_->AfterDisconnect = [&](TObject*) { ++afterDisconnect; };
    ASSERT_TRUE(TLocalServer::Get().Restart()) << TLocalServer::Get().Unavailable();

    TErrorRecorder errors;
    EXPECT_NO_THROW(db_->SetConnected(false));
    EXPECT_FALSE(db_->Connected());
    EXPECT_EQ(db_->Handle(), 0u);
    EXPECT_FALSE(tr_->Active());
    EXPECT_FALSE(visits_->Active());
    EXPECT_EQ(afterDisconnect, 1);
    EXPECT_FALSE(errors.built.empty()) << "the loss was not told to the error handler";
    for (const EFIBInterBaseError& e : errors.built) EXPECT_TRUE(IsConnectionLost(e)) << e.Message;
    ASSERT_EQ(errors.reported.size(), 1u) << "the loss is reported once";
    // Which step meets the loss first, and whether on a read or a write, depends on timing: the
    // loss reported is one of those built.
    EXPECT_TRUE(std::any_of(errors.built.begin(), errors.built.end(), [&](const EFIBInterBaseError& e) {
        return e.ServerErrorCode == errors.reported[0];
    })) << errors.reported[0];

    db_->SetConnected(true);
    ASSERT_TRUE(db_->Connected());
    OpenAndEdit("again");
    db_->SetConnected(false);
    EXPECT_EQ(errors.reported.size(), 1u);
    db_->SetConnected(true);
    visits_->Open();
    EXPECT_EQ(visits_->FieldByName("NOTE")->AsString(), "again") << "the post after the reconnect was lost";
}

// 2,000 patients of a thousand characters each: far more than the client takes from the server at
// once, so the fetch meets the stopped server halfway.
constexpr int kPatients = 2000;
constexpr const char* kPatientsTable =
    "CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(1000))";
constexpr const char* kPatientsRows =
    "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN"
    " INSERT INTO PATIENTS VALUES (:I, RPAD(:I, 1000, '.')); I = I + 1; END END";

// Whether the step raises the server's network error.
bool RaisesTheLoss(const std::function<void()>& step) {
    try {
        step();
    } catch (const EFIBInterBaseError& e) {
        return IsConnectionLost(e);
    }
    return false;
}

TEST_F(ServerRestart, AFetchCutByTheServerStoppingStaysAnErrorUntilTheDatasetOpensAgain) {
    Exec({kPatientsTable, kPatientsRows});
    TObjectPtr<TpFIBDataSet> patients = MakeComponent<TpFIBDataSet>(nullptr);
    patients->SetDatabase(db_.get());
    patients->SetTransaction(tr_.get());
    patients->SelectSQL().SetText("SELECT ID, NOTE FROM PATIENTS ORDER BY ID");
    patients->Open();
    patients->MoveBy(9);
    ASSERT_EQ(patients->FieldByName("ID")->AsInteger(), 10);
    ASSERT_TRUE(TLocalServer::Get().Restart()) << TLocalServer::Get().Unavailable();

    ASSERT_TRUE(RaisesTheLoss([&] { patients->FetchAll(); }));
    const int fetched = patients->RecordCount();
    ASSERT_LT(fetched, kPatients);
    struct Case {
        const char* what;
        std::function<void()> step;
    };
    const Case cases[] = {
        {"FetchAll", [&] { patients->FetchAll(); }},
        {"Last", [&] { patients->Last(); }},
        {"Next past the last row fetched",
         [&] {
             patients->SetRecNo(fetched);
             patients->Next();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RaisesTheLoss(c.step)) << "ended quietly on " << fetched << " of " << kPatients;
        EXPECT_EQ(patients->RecordCount(), fetched);
    }
    // The connection tells the loss as a lost connection does: its next call raises it.
    EXPECT_TRUE(RaisesTheLoss([&] { tr_->CommitRetaining(); }));

    TErrorRecorder errors;
    db_->SetConnected(false);
    EXPECT_FALSE(patients->Active());
    db_->SetConnected(true);
    patients->Open();
    EXPECT_NO_THROW(patients->FetchAll());
    EXPECT_EQ(patients->RecordCount(), kPatients);
    patients->Last();
    EXPECT_EQ(patients->FieldByName("ID")->AsInteger(), kPatients);
}

}  // namespace
