#pragma once
// A clerk's desk on the Firebird server as the README builds one: a read-only read transaction, an
// update transaction of its own that ends with a commit, and VISITS posted with AutoCommit, only
// the changed fields written, the record locked while edited, a cancel rolling the lock back.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/runtime.h"
#include "tests/firebird/engine_database.h"
#include "tests/firebird/local_server.h"
#include "tests/firebird_datasets/server_connection.h"

namespace fbtest {

// What the program's exception report gets: for each error, whether it tells a lost connection.
class TReportedLosses {
  public:
    TReportedLosses() {
        previous_ = platform::Runtime().Exceptions.SetHandler([this](TObject*, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const EFIBInterBaseError& e) {
                lost.push_back(IsConnectionLost(e));
            } catch (...) {
                lost.push_back(false);
            }
        });
    }
    ~TReportedLosses() { platform::Runtime().Exceptions.SetHandler(previous_); }
    std::vector<bool> lost;

  private:
    platform::ExceptionHook::Handler previous_;
};

struct TDesk : TServerConnection {
    // target: the connection string of a database made by TLocalServer (or a way to it).
    explicit TDesk(const std::string& target) : TServerConnection(target, false) {
        db->BeforeDisconnect = [this](TObject*) { ++beforeDisconnect; };
        db->AfterDisconnect = [this](TObject*) { ++afterDisconnect; };
        visits->SetDatabase(db.get());
        visits->SetTransaction(read.get());
        visits->SetUpdateTransaction(update.get());
        visits->SetAutoCommit(true);
        visits->SelectSQL().SetText("SELECT ID, NOTE FROM VISITS ORDER BY ID");
        visits->AutoUpdateOptions().SetUpdateTableName("VISITS");
        visits->AutoUpdateOptions().SetKeyFields("ID");
        visits->AutoUpdateOptions().SetAutoReWriteSqls(true);
        visits->AutoUpdateOptions().SetCanChangeSQLs(true);
        visits->AutoUpdateOptions().SetUpdateOnlyModifiedFields(true);
        visits->SetOptions(visits->Options() + TpFIBDsOptions{poProtectedEdit});
        TFIBTransaction* updates = update.get();
        visits->AfterCancel = [updates](TDataSet*) {
            if (updates->Active())
                updates->RollbackRetaining();
        };
    }

    // Makes VISITS with three visits, committed.
    void MakeVisits() {
        for (const char* sql :
             {"CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(20))",
              "INSERT INTO VISITS VALUES (1, 'one')", "INSERT INTO VISITS VALUES (2, 'two')",
              "INSERT INTO VISITS VALUES (3, 'three')"}) {
            update->StartTransaction();
            ExecSQL(*update, sql);
            update->Commit();
        }
    }

    void Open() {
        db->SetConnected(true);
        read->StartTransaction();
        visits->Open();
    }

    // The notes of every visit, in order, as the desk reads them after opening VISITS again.
    std::vector<std::string> Notes() {
        visits->Close();
        visits->Open();
        std::vector<std::string> notes;
        for (visits->First(); !visits->Eof(); visits->Next())
            notes.push_back(visits->FieldByName("NOTE")->AsString());
        return notes;
    }

    // Runs the step on a thread of its own; false when it has not returned within a bound far
    // above what it should take. A step still running is left to itself, and the desk is left to
    // it (not freed under it), so that the test fails instead of hanging the suite.
    bool ReturnsInTime(const std::function<void()>& step) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> returned = done->get_future();
        std::thread([step, done] {
            try {
                step();
            } catch (...) {
            }
            done->set_value();
        }).detach();
        if (returned.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
            return true;
        (void)db.release();
        (void)read.release();
        (void)update.release();
        (void)visits.release();
        return false;
    }

    // After a close: nothing of the connection is held any more.
    void ExpectClosed() {
        EXPECT_FALSE(db->Connected());
        EXPECT_EQ(db->Handle(), 0u);
        EXPECT_FALSE(read->Active());
        EXPECT_FALSE(update->Active());
        EXPECT_EQ(update->Handle(), 0u);
        EXPECT_FALSE(visits->Active());
        EXPECT_EQ(beforeDisconnect, 1);
        EXPECT_EQ(afterDisconnect, 1);
    }

    int beforeDisconnect = 0;
    int afterDisconnect = 0;
    TObjectPtr<TpFIBDataSet> visits = MakeComponent<TpFIBDataSet>(nullptr);
};

// The closes of a desk: each must end whatever the server does.
struct TDeskClose {
    const char* name;
    void (*close)(TFIBDatabase&);
    bool reportsTheLoss;  // to the program's exception report
};
inline void PrintTo(const TDeskClose& close, std::ostream* out) {
    *out << close.name;
}
inline const TDeskClose kDeskCloses[] = {
    {"SetConnectedFalse", [](TFIBDatabase& db) { db.SetConnected(false); }, true},
    {"ForceClose", [](TFIBDatabase& db) { db.ForceClose(); }, false},
};

}  // namespace fbtest
