// A refresh that finds the current record deleted by another connection (poRefreshDeletedRecord),
// on a TpFIBDataSet of patients on the embedded engine, with no grid and under grids of 8 and 26
// rows: the record goes, the current record is its neighbour (the next row shown, the previous one
// at the end), and the grid's window, its current row and the dataset agree on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_unit.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

// Patients 1 to 120 are inserted with KIND = ID mod 3, so the filter KIND <> 0 hides every third
// ID. That leaves 80 records shown, and 79 once one of them is deleted.
constexpr int kPatients = 120;

// Plain keeps the select's ascending ID order. SortedDown re-sorts the cached records by ID
// descending through DoSort. Filtered shows only the IDs that are not multiples of 3.
enum class Order { Plain, SortedDown, Filtered };
// How GoTo makes a case's patient current: walking forward from First, Locate on ID, walking back
// from Last, or simply Last.
enum class Reach { Next, Locate, Prior, Last };

// Neighbour follows from the order shown: it is the next ID shown, or the previous one when Id is
// the last. For example, filtered with 62 deleted gives 64, because 63 mod 3 = 0 is hidden; sorted
// down with 100 deleted gives 99.
struct Case {
    const char* What;
    Order Shown;
    Reach How;
    int Id;         // the patient deleted; for Last, the last one shown
    int Neighbour;  // the patient current after the refresh
};

const std::vector<Case> kCases = {
    {"near the top", Order::Plain, Reach::Next, 6, 7},
    {"scrolled down to", Order::Plain, Reach::Next, 63, 64},
    {"after Locate", Order::Plain, Reach::Locate, 68, 69},
    {"scrolled up to", Order::Plain, Reach::Prior, 90, 91},
    {"the last row", Order::Plain, Reach::Last, 120, 119},
    {"sorted, after Locate", Order::SortedDown, Reach::Locate, 100, 99},
    {"sorted, scrolled down to", Order::SortedDown, Reach::Next, 90, 89},
    {"sorted, the last row", Order::SortedDown, Reach::Last, 1, 2},
    {"filtered, scrolled down to", Order::Filtered, Reach::Next, 40, 41},
    {"filtered, after Locate", Order::Filtered, Reach::Locate, 62, 64},
    {"filtered, the last row", Order::Filtered, Reach::Last, 119, 118},
};

// Returns a quoted SQL literal equal to the surname the EXECUTE BLOCK gives an ID, so a reinserted
// row matches the one deleted.
std::string Surname(int id) {
    return "'Surname " + std::to_string(id) + "'";
}

// The test parameter is the grid's number of data rows; 0 means the dataset runs with no grid at
// all.
class GridRefreshDeletedEngine : public dstest::DatasetEngine, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        DatasetEngine::SetUp();
        InitializeDBGridEhUnit();
        Transaction().StartTransaction();
        fbtest::ExecSQL(Transaction(),
                        "RECREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, SURNAME VARCHAR(30), "
                        "KIND INTEGER)");
        Transaction().Commit();
        // Rows go in only after the table's creation has been committed, in a transaction of their
        // own.
        Transaction().StartTransaction();
        fbtest::ExecSQL(Transaction(), "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " +
                                           std::to_string(kPatients) +
                                           ") DO BEGIN INSERT INTO PATIENTS VALUES (:I, 'Surname ' || :I, "
                                           "MOD(:I, 3)); I = I + 1; END END");
        Transaction().Commit();
        patients_ = &DataSet<TpFIBDataSet>("SELECT ID, SURNAME, KIND FROM PATIENTS ORDER BY ID");
        // Refresh reads the current row back by its old ID; once another connection has deleted
        // it, this select finds nothing.
        patients_->RefreshSQL().SetText("SELECT ID, SURNAME, KIND FROM PATIENTS WHERE ID = :OLD_ID");
        patients_->SetOptions(patients_->Options() + TpFIBDsOptions{poRefreshDeletedRecord, poKeepSorting});
        patients_->Open();
        // Only a positive parameter builds a grid.
        if (GetParam() > 0)
            ShowInGrid(GetParam());
    }
    void TearDown() override {
        // The grid is unhooked from the dataset before the form that owns it is deleted, and the
        // grid unit is finalized only after that.
        if (grid_ != nullptr)
            grid_->SetDataSource(nullptr);
        delete form_;
        FinalizeDBGridEhUnit();
        DatasetEngine::TearDown();
    }

    // A grid of exactly `rows` data rows over the patients.
    void ShowInGrid(int rows) {
        Application->CreateForm(&form_);
        form_->SetBounds(0, 0, 420, 900);
        grid_ = NewComponent<TCustomDBGridEh>(form_);
        grid_->SetParent(form_);
        for (const char* field : {"ID", "SURNAME"}) grid_->Columns()->Add()->SetFieldName(field);
        auto* source = NewComponent<TDataSource>(form_);
        source->SetDataSet(patients_);
        grid_->SetDataSource(source);
        form_->Show();
        // Grows the grid one pixel at a time from 40 until it has the asked number of data rows or
        // the height reaches 880. The assert fails if that exact count was never hit.
        for (int height = 40; height < 880 && grid_->DataRowCount() < rows; ++height) {
            grid_->SetBounds(0, 0, 400, height);
            ui_.ProcessMessages();
        }
        ASSERT_EQ(grid_->DataRowCount(), rows);
    }

    void Open(Order shown) {
        // Closing and reopening drops any cached state from the earlier case and clears the filter
        // before the new order is set.
        patients_->Close();
        patients_->SetFiltered(false);
        patients_->Open();
        if (shown == Order::SortedDown)
            patients_->DoSort({"ID"}, {false});
        if (shown == Order::Filtered) {
            patients_->SetFilterText("KIND <> 0");
            patients_->SetFiltered(true);
            // After filtering, First puts the cursor on the first visible record.
            patients_->First();
        }
        ui_.ProcessMessages();
    }

    void GoTo(const Case& c) {
        switch (c.How) {
            case Reach::Next:
                // Stops on the wanted ID or at Eof; a miss is caught by the test's ASSERT_EQ on
                // Current.
                for (patients_->First(); !patients_->Eof() && Current() != c.Id;) patients_->Next();
                break;
            case Reach::Locate:
                patients_->Locate("ID", c.Id, {});
                break;
            case Reach::Prior:
                for (patients_->Last(); !patients_->Bof() && Current() != c.Id;) patients_->Prior();
                break;
            case Reach::Last:
                patients_->Last();
                break;
        }
        // Lets the grid follow the move before anything is read from it.
        ui_.ProcessMessages();
    }

    int Current() { return patients_->FieldByName("ID")->AsInteger(); }

    // The IDs of the dataset's window, as the grid shows them from its top data row.
    std::vector<int> Window() {
        // With no grid, the window is just the current record, so its size is 1.
        if (grid_ == nullptr)
            return {Current()};
        TDataLink& link = *grid_->DataLink();
        const int active = link.ActiveRecord();
        std::vector<int> ids;
        // Each buffered record is made active in turn so that Current reads its ID. The old active
        // record is restored after, which leaves the dataset's current record unchanged.
        for (int i = 0; i < link.RecordCount(); ++i) {
            link.SetActiveRecord(i);
            ids.push_back(Current());
        }
        link.SetActiveRecord(active);
        return ids;
    }

    // The IDs shown, in order; the position is kept.
    std::vector<int> Shown() {
        // Walks every record with controls disabled so the grid does not scroll along, then
        // returns to the bookmark.
        const TBookmark here = patients_->GetBookmark();
        std::vector<int> ids;
        patients_->DisableControls();
        for (patients_->First(); !patients_->Eof(); patients_->Next()) ids.push_back(Current());
        patients_->GotoBookmark(here);
        patients_->EnableControls();
        return ids;
    }

    platform::ui::HeadlessSession ui_;
    TForm* form_ = nullptr;
    TCustomDBGridEh* grid_ = nullptr;
    TpFIBDataSet* patients_ = nullptr;
};

TEST_P(GridRefreshDeletedEngine, TheCurrentRecordIsTheDeletedOnesNeighbourInTheGridAndTheDataset) {
    for (const Case& c : kCases) {
        // Labels any failure with the case's description and patient ID.
        SCOPED_TRACE(c.What + std::string(" ") + std::to_string(c.Id));
        // Each case reopens the dataset, so the rows deleted and reinserted by earlier cases are
        // fetched anew.
        Open(c.Shown);
        GoTo(c);
        ASSERT_EQ(Current(), c.Id);
        ServerExec("DELETE FROM PATIENTS WHERE ID = " + std::to_string(c.Id));

        patients_->Refresh();
        ui_.ProcessMessages();

        EXPECT_EQ(Current(), c.Neighbour);
        // The window, the active record and the grid row are all read before Shown walks the
        // dataset, so they show the state the refresh left.
        const std::vector<int> window = Window();
        // With no grid, active is 0, the index of the single window entry.
        const int active = grid_ != nullptr ? grid_->DataLink()->ActiveRecord() : 0;
        // Row counts the title rows too; subtracting TopDataOffset gives the data row, which must
        // match the data link's active record.
        const int row = grid_ != nullptr ? grid_->Row() - grid_->TopDataOffset() : 0;
        const std::vector<int> shown = Shown();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), c.Id), 0) << "the deleted record is still shown";
        // The window is a run of the records shown, the deleted one gone.
        const auto from = std::find(shown.begin(), shown.end(), window.front());
        // If window.front() is not among the shown IDs, from is end and this assert fails. It also
        // keeps std::equal from reading past the end.
        ASSERT_GE(shown.end() - from, static_cast<std::ptrdiff_t>(window.size()));
        EXPECT_TRUE(std::equal(window.begin(), window.end(), from)) << ::testing::PrintToString(window);
        EXPECT_EQ(window.at(static_cast<std::size_t>(active)), c.Neighbour);
        EXPECT_EQ(row, active) << "the grid's current row is not the dataset's";
        // The window fills the grid, 8 or 26 rows, or is 1 with no grid. It is never more than the
        // records shown, which are 119, or 79 when filtered.
        EXPECT_EQ(static_cast<int>(window.size()),
                  std::min(std::max(GetParam(), 1), static_cast<int>(shown.size())));
        // The deleted patient goes back with the same surname and KIND, so every case starts from
        // all 120 patients.
        ServerExec("INSERT INTO PATIENTS VALUES (" + std::to_string(c.Id) + ", " + Surname(c.Id) + ", " +
                   std::to_string(c.Id % 3) + ")");
    }
}

// Names the three instances NoGrid, 8Rows and 26Rows.
INSTANTIATE_TEST_SUITE_P(GridRows, GridRefreshDeletedEngine, ::testing::Values(0, 8, 26),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("NoGrid")
                                                    : std::to_string(info.param) + "Rows";
                         });

}  // namespace
