// A clerk's desk on the Firebird server whose network is cut under it, through a proxy of the
// test's own, at the moment each fault needs: right after a change was committed, inside a
// protected edit, after a generator key was taken; and a database the administrator shuts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/scope_exit.h"
#include "tests/firebird/engine_database.h"
#include "tests/firebird/local_server.h"
#include "tests/firebird_datasets/server_connection.h"
#include "tests/support/engine_tool.h"
#include "tests/support/tcp_cut_proxy.h"
#include "tests/support/temp_dir.h"

namespace {

using fbtest::TLocalServer;

constexpr int kServerPort = 3050;
constexpr int kVisits = 20;
// Wide enough that the client holds few rows ahead: moving past the rows fetched asks the server.
constexpr int kNoteSize = 16000;

using TConnection = fbtest::TServerConnection;

// What a step raised: whether at all, whether a server error telling a lost connection, and the
// message.
struct TRaised {
    bool raised = false;
    bool lost = false;
    std::int32_t sqlCode = 0;
    std::string message;
};

TRaised Outcome(const std::function<void()>& step) {
    try {
        step();
    } catch (const EFIBInterBaseError& e) {
        return {true, IsConnectionLost(e), e.SqlErrorCode, e.Message};
    } catch (const Exception& e) {
        return {true, false, 0, e.Message};
    }
    return {};
}

class ConnectionCut : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!TLocalServer::Get().Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << TLocalServer::Get().Unavailable();
    }

    // A database of its own for each case, and the desk on it, its dataset open.
    void NewDesk(int n = 0) {
        visits_.reset();
        desk_.reset();
        target_ = TLocalServer::Get().CreateDatabase(
            std::string("cut_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
            std::to_string(n));
        const std::string size = std::to_string(kNoteSize);
        Exec({"CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, NOTE VARCHAR(" + size + "))",
              "CREATE GENERATOR GEN_VISITS_ID", "SET GENERATOR GEN_VISITS_ID TO 1000",
              "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kVisits) +
                  ") DO BEGIN INSERT INTO VISITS VALUES (:I, RPAD('visit ' || :I, " + size +
                  ", '.')); I = I + 1; END END"});
        // The desk goes through the proxy: "127.0.0.1/<port>:<file>".
        visits_ = MakeComponent<TpFIBDataSet>(nullptr);
        desk_ = std::make_unique<TConnection>("127.0.0.1/" + std::to_string(proxy_.Port()) +
                                              target_.substr(std::string("127.0.0.1").size()));
        visits_->SetName("Visits");
        visits_->SetDatabase(desk_->db.get());
        visits_->SetTransaction(desk_->read.get());
        visits_->SetUpdateTransaction(desk_->update.get());
        visits_->SetAutoCommit(true);
        visits_->SelectSQL().SetText("SELECT ID, NOTE FROM VISITS ORDER BY ID");
        TAutoUpdateOptions& options = visits_->AutoUpdateOptions();
        options.SetUpdateTableName("VISITS");
        options.SetKeyFields("ID");
        options.SetAutoReWriteSqls(true);
        options.SetCanChangeSQLs(true);
        options.SetUpdateOnlyModifiedFields(true);
        options.SetGeneratorName("GEN_VISITS_ID");
        options.SetWhenGetGenID(wgOnNewRecord);
        visits_->SetOptions(visits_->Options() + TpFIBDsOptions{poProtectedEdit});
        visits_->AfterEndUpdateTransaction = [this](TFIBTransaction*, TTransactionAction action, bool) {
            if (cutArmed_ && (action == TACommit || action == TACommitRetaining))
                CutNow();
        };
        Open(false);
    }

    void Open(bool cached) {
        visits_->Close();
        visits_->SetCachedUpdates(cached);
        if (!desk_->read->Active())
            desk_->read->StartTransaction();
        visits_->Open();
    }

    // Each statement committed on its own, through a connection of the administrator's.
    void Exec(const std::vector<std::string>& statements) {
        TConnection admin(target_);
        for (const std::string& sql : statements) {
            admin.update->StartTransaction();
            fbtest::ExecSQL(*admin.update, sql);
            admin.update->Commit();
        }
    }

    // The first column of each row, as another connection reads them now.
    std::vector<std::string> Read(const std::string& select) {
        TConnection reader(target_);
        return fbtest::FirstColumnRows(*reader.read, select);
    }

    // The keys of the rows holding the note.
    std::vector<std::string> KeysOf(const std::string& note) {
        return Read("SELECT ID FROM VISITS WHERE NOTE = '" + note + "' ORDER BY ID");
    }

    // The network goes the moment the update transaction's next commit has gone through; a desk
    // that reads after each commit meets the cut in its own handler.
    void CutAfterTheNextCommit(bool readAfterCommit) {
        cutArmed_ = true;
        readAfterCommit_ = readAfterCommit;
    }

    void CutNow() {
        cutArmed_ = false;
        ASSERT_TRUE(proxy_.Cut());
        Variant count;
        if (readAfterCommit_)
            desk_->db->SelectValue("SELECT COUNT(*) FROM VISITS", 0, count, desk_->read.get());
    }

    // After the loss the desk closes and connects again, as README step 10 says.
    void Reconnect(bool cached) {
        desk_->db->SetConnected(false);
        desk_->db->SetConnected(true);
        Open(cached);
    }

    testsupport::TcpCutProxy proxy_{kServerPort};
    std::string target_;
    std::unique_ptr<TConnection> desk_;
    TObjectPtr<TpFIBDataSet> visits_;
    bool cutArmed_ = false;
    bool readAfterCommit_ = false;
};

constexpr const char* kStored = "The change is stored: it was committed before this failure:";

// The commit went through and what followed it in the same call met the cut: the change is done
// (the dataset browses, shows it and holds nothing pending), stored once, and the loss is raised
// saying that the change is stored. The desk connects again and finds its record by the key it
// holds: nothing is sent twice.
TEST_F(ConnectionCut, AChangeCommittedBeforeTheCutIsDoneStoredOnceAndRaisedAsStored) {
    struct Case {
        const char* what;
        bool cached;
        bool readAfterCommit;  // the desk's own handler reads after each commit
        std::function<void(TpFIBDataSet&)> change;
        const char* note;  // the note the change leaves; empty for a deletion
        int rowsAdded;
    };
    const auto append = [](TpFIBDataSet& v) {
        v.Append();
        v.FieldByName("NOTE")->SetAsString("new visit");
        v.Post();
    };
    const Case cases[] = {
        {"an insertion read back after its commit", false, false, append, "new visit", 1},
        {"an edit read back after its commit", false, false,
         [](TpFIBDataSet& v) {
             v.Edit();
             v.FieldByName("NOTE")->SetAsString("changed visit");
             v.Post();
         },
         "changed visit", 0},
        {"a deletion, the next record fetched after it", false, false, [](TpFIBDataSet& v) { v.Delete(); },
         "", -1},
        {"an insertion whose commit a handler follows", false, true, append, "new visit", 1},
        {"a cached insertion applied and committed by AutoCommit", true, true, append, "new visit", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDesk(static_cast<int>(&c - cases));
        Open(c.cached);
        CutAfterTheNextCommit(c.readAfterCommit);
        const TRaised raised = Outcome([&] { c.change(*visits_); });
        const int key = visits_->FieldByName("ID")->AsInteger();

        EXPECT_TRUE(raised.lost) << raised.message;
        EXPECT_TRUE(raised.message.starts_with(std::string("Visits:\r\n") + kStored)) << raised.message;
        EXPECT_EQ(visits_->State(), dsBrowse);
        EXPECT_FALSE(visits_->UpdatesPending());
        if (*c.note != '\0') {
            EXPECT_EQ(visits_->FieldByName("NOTE")->AsString(), c.note);
            EXPECT_EQ(visits_->CachedUpdateStatus(), cusUnmodified);
            EXPECT_EQ(KeysOf(c.note), std::vector<std::string>{std::to_string(key)});
        } else {
            EXPECT_EQ(Read("SELECT ID FROM VISITS WHERE ID = 1"), std::vector<std::string>{});
        }

        Reconnect(c.cached);
        if (*c.note != '\0') {
            ASSERT_TRUE(visits_->Locate("ID", key, {})) << "the desk does not find its record";
            EXPECT_EQ(visits_->FieldByName("NOTE")->AsString(), c.note);
        } else {
            EXPECT_FALSE(visits_->Locate("ID", 1, {}));
        }
        if (c.cached)
            visits_->ApplyUpdates();  // nothing is left to send
        EXPECT_EQ(Read("SELECT COUNT(*) FROM VISITS"),
                  std::vector<std::string>{std::to_string(kVisits + c.rowsAdded)});
    }
}

// From the second edit on the lock statement is prepared, and a cut meets its execution: the
// failure keeps the server's error (its message still the lock's), so the program tells a loss.
TEST_F(ConnectionCut, ACutInsideAProtectedEditIsToldAsALoss) {
    NewDesk();
    std::vector<TLockStatus> heard;
    visits_->OnLockError = [&heard](TDataSet*, TLockStatus status, std::string&, TDataAction&) {
        heard.push_back(status);
    };
    visits_->Edit();
    visits_->Cancel();
    ASSERT_TRUE(proxy_.Cut());
    const TRaised raised = Outcome([&] { visits_->Edit(); });
    EXPECT_TRUE(raised.lost) << raised.message;
    EXPECT_TRUE(raised.message.starts_with("Error of record updating:\r\n")) << raised.message;
    EXPECT_EQ(visits_->State(), dsBrowse);
    EXPECT_EQ(heard, std::vector<TLockStatus>{lsUnknownError});
}

// The desk has taken a generator key before; then its network is cut, or the administrator shuts
// the database. A new record reports the loss, and so does the next one: never "Attempt to
// reopen an open cursor".
TEST_F(ConnectionCut, ANewRecordAfterAGeneratorKeyWasTakenTellsTheLoss) {
    testsupport::TempDir out("gfix");
    const std::string gfix = "gfix -password '" + TLocalServer::Get().Password() + "' ";
    const auto runGfix = [&](const std::string& options) {
        testsupport::RunEngineTool(gfix + options, target_, out.Path() / "gfix.txt", {});
    };
    struct Case {
        const char* what;
        bool shuts;
    };
    const Case cases[] = {{"the network cut", false}, {"the database shut by force", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewDesk(static_cast<int>(&c - cases));
        visits_->Append();
        ASSERT_EQ(visits_->FieldByName("ID")->AsInteger(), 1001);
        visits_->Cancel();
        if (c.shuts)
            runGfix("-shut -force 0");
        else
            ASSERT_TRUE(proxy_.Cut());
        {
            const TScopeExit online([&] {
                if (c.shuts)
                    runGfix("-online");
            });
            for (int attempt = 1; attempt <= 2; ++attempt) {
                const TRaised raised = Outcome([&] { visits_->Append(); });
                EXPECT_TRUE(raised.lost) << attempt << ": " << raised.message;
                EXPECT_NE(raised.sqlCode, -502) << attempt;
                EXPECT_EQ(visits_->State(), dsBrowse);
            }
            desk_->db->SetConnected(false);
        }
        // Online again, the desk connects and goes on from the next key.
        desk_->db->SetConnected(true);
        Open(false);
        visits_->Append();
        EXPECT_GT(visits_->FieldByName("ID")->AsInteger(), 1001);
        visits_->FieldByName("NOTE")->SetAsString("after the fault");
        EXPECT_NO_THROW(visits_->Post());
        EXPECT_EQ(KeysOf("after the fault").size(), 1u);
    }
}

}  // namespace
