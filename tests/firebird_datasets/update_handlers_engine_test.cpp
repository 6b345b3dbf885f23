// OnUpdateRecord and OnUpdateError correcting the record they are handed, and refused whatever
// would edit or move to another record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "firebird/fib_errors.h"
#include "tests/firebird_datasets/cached_clients_fixture.h"

namespace {

// Fixture over the cached CLIENTS dataset that CachedClientsEngine provides, whose server rows
// start as 1|Ann|111, 2|Bob|-, 3|Cid|333 (as the failed-apply test reads them back); it adds one
// set of pending changes, a save and a text of the current record for the tests to compare.
class UpdateHandlers : public gentest::CachedClientsEngine {
  protected:
    // ID 1 renamed "bad", which the server refuses, ID 3 renamed "Cyd", a new ID 4 named "bad";
    // the dataset is left on ID 2.
    TpFIBDataSet& ChangedClients() {
        // Rename acts on the current record, which right after the open is ID 1; Last then reaches
        // ID 3, the last fetched row, before the append.
        auto& ds = OpenCachedClients(true);
        Rename(ds, "bad");
        ds.Last();
        Rename(ds, "Cyd");
        ds.Append();
        ds.FieldByName("ID")->SetAsInteger(4);
        ds.FieldByName("NAME")->SetAsString("bad");
        ds.Post();
        // Leaving the cursor on an untouched record lets the tests see whether an apply or a
        // handler moved it.
        EXPECT_TRUE(ds.Locate("ID", 2, {}));
        return ds;
    }

    // The order matters: the cache is marked applied only after the server commit, and if
    // ApplyUpdates throws, neither later step runs, so the pending changes stay for another try.
    void Save(TpFIBDataSet& ds) {
        ds.ApplyUpdates();
        Transaction().CommitRetaining();
        ds.CommitUpdates();
    }

    // The current record, as "ID|NAME", with the dataset's state when it is not browsing.
    static std::string Current(TpFIBDataSet& ds) {
        std::string text = ds.FieldByName("ID")->AsString() + "|" + ds.FieldByName("NAME")->AsString();
        if (ds.State() != dsBrowse || ds.Modified())
            text += " (editing)";
        return text;
    }

    // ID 1 gives "fixed 1", a name the server takes, unlike "bad".
    static std::string Corrected(TDataSet* d) { return "fixed " + d->FieldByName("ID")->AsString(); }
};

TEST_F(UpdateHandlers, OnUpdateErrorCorrectsTheRefusedRecordAndRetries) {
    auto& ds = ChangedClients();
    std::vector<std::string> refused;
    // Reached only for the records the server refuses, IDs 1 and 4 in apply order; the name is
    // changed in place and uaRetry sends the record again, while ID 3 goes through without a call.
    ds.OnUpdateError = [&](TDataSet* d, EDatabaseError&, TUpdateKind, TFIBUpdateAction& action) {
        refused.push_back(d->FieldByName("ID")->AsString() + "|" + d->FieldByName("NAME")->AsString());
        d->FieldByName("NAME")->SetAsString(Corrected(d));
        action = uaRetry;
    };
    Save(ds);
    EXPECT_EQ(refused, (std::vector<std::string>{"1|bad", "4|bad"}));
    EXPECT_EQ(ServerRows(),
              (std::vector<std::string>{"1|fixed 1|111", "2|Bob|-", "3|Cyd|333", "4|fixed 4|-"}));
    // The apply walks every pending record, yet hands the cursor back to ID 2, not in edit.
    EXPECT_EQ(Current(ds), "2|Bob");
    ASSERT_TRUE(ds.Locate("ID", 4, {}));
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "fixed 4");
    // Four U statuses: CommitUpdates in Save marks every applied record, the inserted ID 4
    // included, as unmodified.
    EXPECT_EQ(Statuses(ds), "UUUU");
}

TEST_F(UpdateHandlers, OnUpdateRecordCorrectsTheRecordBeforeItIsSent) {
    auto& ds = ChangedClients();
    // Called for each pending record before it is sent, so the bad names never reach the server
    // and no OnUpdateError is needed.
    ds.OnUpdateRecord = [&](TDataSet* d, TUpdateKind, TFIBUpdateAction& action) {
        if (d->FieldByName("NAME")->AsString() == "bad")
            d->FieldByName("NAME")->SetAsString(Corrected(d));
        action = uaApply;
    };
    Save(ds);
    EXPECT_EQ(ServerRows(),
              (std::vector<std::string>{"1|fixed 1|111", "2|Bob|-", "3|Cyd|333", "4|fixed 4|-"}));
    EXPECT_EQ(Current(ds), "2|Bob");
}

// ID 1 is corrected and sent, ID 4 is refused for good: the apply takes everything back, and the
// correction stays in ID 1, shown at once where the clerk is; the next save stores it.
TEST_F(UpdateHandlers, ACorrectionStaysInTheRecordWhenTheApplyFails) {
    auto& ds = ChangedClients();
    // Standing on ID 1 makes the handler's correction show in the current record as soon as it is
    // written.
    ds.First();
    ds.OnUpdateError = [&](TDataSet* d, EDatabaseError&, TUpdateKind, TFIBUpdateAction& action) {
        const bool first = d->FieldByName("ID")->AsInteger() == 1;
        if (first)
            d->FieldByName("NAME")->SetAsString(Corrected(d));
        // uaFail on ID 4 makes ApplyUpdates throw after IDs 1 and 3 were already sent.
        action = first ? uaRetry : uaFail;
    };
    EXPECT_THROW(ds.ApplyUpdates(), EFIBError);
    // The rollback undoes those sends, so the server shows the original three rows again.
    Transaction().RollbackRetaining();
    EXPECT_EQ(ServerRows(), (std::vector<std::string>{"1|Ann|111", "2|Bob|-", "3|Cid|333"}));
    EXPECT_EQ(Current(ds), "1|fixed 1");
    // MUMI: IDs 1 and 3 still modified, ID 2 unchanged and ID 4 still inserted, so the failed
    // apply lost nothing from the cache.
    EXPECT_EQ(Statuses(ds), "MUMI");
    ds.OnUpdateError = nullptr;
    // Last is ID 4, whose refused name is replaced before the second save, now made without a
    // handler.
    ds.Last();
    Rename(ds, "Dan");
    Save(ds);
    EXPECT_EQ(ServerRows(), (std::vector<std::string>{"1|fixed 1|111", "2|Bob|-", "3|Cyd|333", "4|Dan|-"}));
}

// One forbidden operation: Call runs it on the record handed to the handler, with a bookmark of ID
// 4 for GotoBookmark, and Refusal is the start of the expected message.
struct TRefusedCase {
    const char* Name;
    std::function<void(TpFIBDataSet&, const TBookmark&)> Call;
    const char* Refusal;  // the start of the message
};

// What a handler may not do, from either handler: each raises, and nothing changes: the current
// record, the state, the statuses and what reaches the server are those of an apply without it.
class RefusedInHandlers : public UpdateHandlers, public ::testing::WithParamInterface<TRefusedCase> {};

TEST_P(RefusedInHandlers, RaiseAndChangeNothing) {
    for (const bool onUpdateRecord : {false, true}) {
        SCOPED_TRACE(onUpdateRecord ? "OnUpdateRecord" : "OnUpdateError");
        SetUp();
        auto& ds = ChangedClients();
        ds.Last();
        // Taken before the apply, so the GotoBookmark case has a record other than the handler's
        // to go to.
        const TBookmark last = ds.GetBookmark();
        ds.Locate("ID", 2, {});
        std::vector<std::string> messages;
        // A call that does not throw adds no message, which the count check below then catches.
        const auto tryIt = [&](TDataSet* d) {
            try {
                GetParam().Call(*static_cast<TpFIBDataSet*>(d), last);
            } catch (const EDatabaseError& e) {
                messages.push_back(e.Message);
            }
        };
        // The refused records are passed over; the rest goes out.
        if (onUpdateRecord)
            ds.OnUpdateRecord = [&](TDataSet* d, TUpdateKind, TFIBUpdateAction& action) {
                tryIt(d);
                // OnUpdateRecord sees all three pending records (IDs 1, 3 and 4) and so yields
                // three messages; the two bad ones are skipped and only ID 3 is applied.
                action = d->FieldByName("NAME")->AsString() == "bad" ? uaSkip : uaApply;
            };
        else
            ds.OnUpdateError = [&](TDataSet* d, EDatabaseError&, TUpdateKind, TFIBUpdateAction& action) {
                tryIt(d);
                // OnUpdateError is reached only for the two records the server refuses, IDs 1 and
                // 4, so two messages.
                action = uaSkip;
            };
        ds.ApplyUpdates();
        Transaction().CommitRetaining();
        ASSERT_EQ(messages.size(), onUpdateRecord ? 3u : 2u);
        for (const std::string& message : messages)
            EXPECT_EQ(
                message.find(std::string("TestDS: ") + GetParam().Refusal + " is refused in OnUpdateRecord"),
                0u)
                << message;
        EXPECT_EQ(Current(ds), "2|Bob");
        EXPECT_EQ(ServerRows(), (std::vector<std::string>{"1|Ann|111", "2|Bob|-", "3|Cyd|333"}));
        // Without CommitUpdates even the applied ID 3 keeps its M, and the skipped records stay M
        // and I.
        EXPECT_EQ(Statuses(ds), "MUMI");
    }
}

// Each case becomes its own test named by Name; AppendRecord is refused as an Insert.
INSTANTIATE_TEST_SUITE_P(
    Operations, RefusedInHandlers,
    ::testing::Values(
        TRefusedCase{"Edit",
                     [](TpFIBDataSet& ds, const TBookmark&) {
                         ds.Edit();
                         ds.FieldByName("NAME")->SetAsString("typed");
                         ds.Post();
                     },
                     "Edit"},
        TRefusedCase{"Insert", [](TpFIBDataSet& ds, const TBookmark&) { ds.Insert(); }, "Insert"},
        TRefusedCase{"Append",
                     [](TpFIBDataSet& ds, const TBookmark&) {
                         ds.AppendRecord({5, "new"});
                     },
                     "Insert"},
        TRefusedCase{"Delete", [](TpFIBDataSet& ds, const TBookmark&) { ds.Delete(); }, "Delete"},
        TRefusedCase{"Post", [](TpFIBDataSet& ds, const TBookmark&) { ds.Post(); }, "Post"},
        TRefusedCase{"Cancel", [](TpFIBDataSet& ds, const TBookmark&) { ds.Cancel(); }, "Cancel"},
        TRefusedCase{"First", [](TpFIBDataSet& ds, const TBookmark&) { ds.First(); },
                     "Moving to another record"},
        TRefusedCase{"Next", [](TpFIBDataSet& ds, const TBookmark&) { ds.Next(); },
                     "Moving to another record"},
        TRefusedCase{"Prior", [](TpFIBDataSet& ds, const TBookmark&) { ds.Prior(); },
                     "Moving to another record"},
        TRefusedCase{"Last", [](TpFIBDataSet& ds, const TBookmark&) { ds.Last(); },
                     "Moving to another record"},
        TRefusedCase{"Locate", [](TpFIBDataSet& ds, const TBookmark&) { ds.Locate("ID", 3, {}); },
                     "Moving to another record"},
        TRefusedCase{"RecNo", [](TpFIBDataSet& ds, const TBookmark&) { ds.SetRecNo(3); },
                     "Moving to another record"},
        TRefusedCase{"GotoBookmark", [](TpFIBDataSet& ds, const TBookmark& last) { ds.GotoBookmark(last); },
                     "Moving to another record"},
        TRefusedCase{"Refresh", [](TpFIBDataSet& ds, const TBookmark&) { ds.Refresh(); }, "Refresh"},
        TRefusedCase{"ApplyUpdates", [](TpFIBDataSet& ds, const TBookmark&) { ds.ApplyUpdates(); },
                     "ApplyUpdates"},
        TRefusedCase{"CommitUpdates", [](TpFIBDataSet& ds, const TBookmark&) { ds.CommitUpdates(); },
                     "CommitUpdates"},
        TRefusedCase{"CancelUpdates", [](TpFIBDataSet& ds, const TBookmark&) { ds.CancelUpdates(); },
                     "CancelUpdates"}),
    [](const ::testing::TestParamInfo<TRefusedCase>& info) { return std::string(info.param.Name); });

// A deletion goes out with the fetched key: a value set in the record would change nothing.
TEST_F(UpdateHandlers, TheFieldsOfADeletionTakeNoValues) {
    // The trigger makes the server refuse every delete, so OnUpdateError is reached for the
    // deleted record.
    Exec({"CREATE OR ALTER EXCEPTION CLIENT_KEPT 'kept'",
          "CREATE TRIGGER CLIENTS_KEPT FOR CLIENTS BEFORE DELETE AS BEGIN EXCEPTION CLIENT_KEPT; END"});
    auto& ds = OpenCachedClients();
    // Deletes the current record, the first after the open, in the cache only until the apply.
    ds.Delete();
    std::string message;
    ds.OnUpdateError = [&](TDataSet* d, EDatabaseError&, TUpdateKind kind, TFIBUpdateAction& action) {
        EXPECT_EQ(kind, ukDelete);
        try {
            // The deleted record's fields refuse any value; the deletion is sent with the fetched
            // key, so a value set here would have no effect.
            d->FieldByName("NAME")->SetAsString("changed");
        } catch (const EDatabaseError& e) {
            message = e.Message;
        }
        action = uaSkip;
    };
    ds.ApplyUpdates();
    EXPECT_NE(message.find("is being deleted: its fields take no values"), std::string::npos) << message;
    // DUU: the skipped deletion stays pending as D and the other records are unchanged.
    EXPECT_EQ(Statuses(ds), "DUU");
}

}  // namespace
