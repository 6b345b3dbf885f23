// CancelUpdates whatever the current record is: it puts the fetched records back and raises nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "firebird/fib_errors.h"
#include "platform/db/data_source.h"
#include "tests/firebird_datasets/cached_clients_fixture.h"

namespace {

// Adds to the cached CLIENTS fixture a reader of what a dataset shows and a way to add a client,
// either appended or inserted.
class CancelUpdates : public gentest::CachedClientsEngine {
  protected:
    // The records the dataset shows, as the server rows are written.
    static std::vector<std::string> Shown(TDataSet& ds) {
        std::vector<std::string> rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::string row;
            for (int i = 0; i < ds.Fields().Count(); ++i) {
                const TField* field = ds.Fields().Fields(i);
                // Fields are joined by '|' and a null becomes '-', so client 2 reads "2|Bob|-",
                // the same form ServerRows gives, as the comparisons below require.
                row += (i > 0 ? "|" : "") + (field->IsNull() ? std::string("-") : field->AsString());
            }
            rows.push_back(row);
        }
        return rows;
    }

  public:
    // With append the new record goes after the last one; otherwise Insert places it before the
    // current record.
    static void AddClient(TpFIBDataSet& ds, int id, const char* name, bool append) {
        if (append)
            ds.Append();
        else
            ds.Insert();
        ds.FieldByName("ID")->SetAsInteger(id);
        ds.FieldByName("NAME")->SetAsString(name);
        ds.Post();
    }
};

// Name becomes the suffix of each instantiated test's name, through the lambda passed at
// instantiation.
struct TCancelCase {
    const char* Name;
    // Leaves changes pending, the current record a cached insertion.
    std::function<void(TpFIBDataSet&)> Change;
};

class CancelWithInsertionCurrent : public CancelUpdates, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(CancelWithInsertionCurrent, RaisesNothingAndPutsTheFetchedRecordsBack) {
    // With the check on, the server refuses the name "bad", which the AfterARefusedApply case
    // depends on.
    auto& ds = OpenCachedClients(true);
    GetParam().Change(ds);
    // Each case must leave a cached insertion current; if one does not, the test stops here rather
    // than cancel from some other record.
    ASSERT_EQ(ds.CachedUpdateStatus(), cusInserted);
    ds.CancelUpdates();
    EXPECT_FALSE(ds.UpdatesPending());
    EXPECT_EQ(ds.CachedChangeCount(), 0);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.CachedUpdateStatus(), cusUnmodified);
    // The dataset must show exactly the server's rows, and those must be the three untouched
    // fixture rows: no case, not even the refused apply, leaves anything written.
    EXPECT_EQ(Shown(ds), ServerRows());
    EXPECT_EQ(ServerRows(), (std::vector<std::string>{"1|Ann|111", "2|Bob|-", "3|Cid|333"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelWithInsertionCurrent,
    ::testing::Values(TCancelCase{"Appended",
                                  [](TpFIBDataSet& ds) { CancelUpdates::AddClient(ds, 4, "Dan", true); }},
                      TCancelCase{"InsertedBeforeTheFirst",
                                  [](TpFIBDataSet& ds) {
                                      // The first record is renamed, then Insert at it puts Zoe
                                      // before it, so one modification and one insertion are
                                      // pending.
                                      CancelUpdates::Rename(ds, "Anna");
                                      CancelUpdates::AddClient(ds, 0, "Zoe", false);
                                  }},
                      TCancelCase{"AfterARefusedApply",
                                  [](TpFIBDataSet& ds) {
                                      CancelUpdates::Rename(ds, "bad");
                                      CancelUpdates::AddClient(ds, 4, "Dan", true);
                                      // Applying both changes fails on the name check;
                                      // RollbackRetaining then undoes the transaction's work while
                                      // keeping it open, so the changes stay cached.
                                      EXPECT_THROW(ds.ApplyUpdates(), EFIBError);
                                      ds.UpdateTransaction()->RollbackRetaining();
                                  }}),
    [](const ::testing::TestParamInfo<TCancelCase>& info) { return std::string(info.param.Name); });

// A master whose current record is a new one, over its detail: both cancel without a raise.
TEST_F(CancelUpdates, OfAMasterAndItsDetailOnNewRecords) {
    // Visit 10 belongs to client 1, so it is the only row the detail shows while client 1 is
    // current.
    Exec({"RECREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, CLIENT_ID INTEGER, AMOUNT INTEGER)",
          "INSERT INTO VISITS VALUES (10, 1, 100)"});
    auto& master = OpenCachedClients();
    TObjectPtr<TDataSource> source = MakeComponent<TDataSource>(nullptr);
    source->SetDataSet(&master);
    TObjectPtr<TpFIBDataSet> detail = MakeComponent<TpFIBDataSet>(nullptr);
    detail->SetDatabase(&Database());
    detail->SetTransaction(&Transaction());
    detail->SetUpdateTransaction(&Transaction());
    detail->SelectSQL().SetText(
        "SELECT ID, CLIENT_ID, AMOUNT FROM VISITS WHERE CLIENT_ID = :MAS_ID ORDER BY ID");
    detail->AutoUpdateOptions().SetUpdateTableName("VISITS");
    detail->AutoUpdateOptions().SetKeyFields("ID");
    detail->AutoUpdateOptions().SetCanChangeSQLs(true);
    detail->SetColumnRepository(repository_.get());
    detail->SetCachedUpdates(true);
    // The detail's :MAS_ID is filled from the master's current record, as the expected "10|1|100"
    // for client 1 shows.
    detail->SetDataSource(source.get());
    detail->Open();
    detail->AutoGenerateSQLs();
    detail->AppendRecord({11, 1, 5});
    // First the detail cancels its own pending insertion alone, with the master unchanged.
    EXPECT_NO_THROW(detail->CancelUpdates());
    EXPECT_EQ(Shown(*detail), std::vector<std::string>{"10|1|100"});
    // Next the master's current record is the new client 4, with a cached visit 12 under it;
    // cancelling the master removes the record the detail hangs on.
    AddClient(master, 4, "Dan", true);
    detail->AppendRecord({12, 4, 7});
    EXPECT_NO_THROW(master.CancelUpdates());
    EXPECT_FALSE(master.UpdatesPending());
    // After the cancel the master is back on client 1, and the detail again shows only visit 10.
    EXPECT_EQ(master.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(Shown(*detail), std::vector<std::string>{"10|1|100"});
    EXPECT_EQ(Shown(master), ServerRows());
}

}  // namespace
