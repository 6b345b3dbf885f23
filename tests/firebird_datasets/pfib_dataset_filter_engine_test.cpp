// The record filter of TpFIBDataSet over a real table: which rows each filter text keeps, the
// errors of bad texts, OnFilterRecord and DoExtendedFilter after the text, where the cursor goes
// when filtering changes, and cancelled cached updates filtered again. The text's answers are kept
// between moves, so every change that can alter them is shown to be seen: edits, insertions,
// deletions, records read again, sorts, a reopen, and fields the text reads that are calculated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_link.h"
#include "platform/db/data_source.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"
#include "tests/support/add_field.h"

namespace {

// Row 6 has no name; row 4 no birth date; row 5 no amount.
constexpr const char* kFilterRowsTable =
    "RECREATE TABLE FILTER_ROWS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20), BORN DATE,"
    " AMOUNT NUMERIC(9,2), NOTE VARCHAR(10))";
// Each string is one VALUES tuple given to CreateTable, and every expected ID list below follows
// from them: NAME LIKE 'A%' keeps 1 (ALFA), 3 (A_) and 5 (Alexander), but not 2, whose name is
// lower case, or 6, whose name is NULL.
constexpr const char* kFilterRows[] = {
    "(1, 'ALFA', '1970-05-17', 10.50, NULL)",     "(2, 'beta', '1985-01-02', -3, 'x')",
    "(3, 'A_', '1970-12-31', 0, NULL)",           "(4, 'BA', NULL, 99.99, 'note')",
    "(5, 'Alexander', '2001-02-03', NULL, NULL)", "(6, NULL, '1970-01-01', 1, NULL)"};

// Counts the records that reach the extended filter, and hides those of one ID.
class TExtendedProbe : public TpFIBDataSet {
  public:
    using TpFIBDataSet::TpFIBDataSet;
    // The IDs DoExtendedFilter was asked about, in order, each followed by a space.
    std::string Seen;
    // The ID the extended filter rejects; the default 0 matches no row, since the IDs run from 1
    // to 6.
    int HiddenId = 0;

  protected:
    // Rejects only HiddenId, and logs every ID it sees, so a test can tell which records got past
    // the earlier filter steps.
    void DoExtendedFilter(TDataSet* DataSet, bool& Accept) override {
        const int id = DataSet->FieldByName("ID")->AsInteger();
        Seen += std::to_string(id) + " ";
        Accept = id != HiddenId;
    }
};

class FilterOnEngine : public dstest::DatasetEngine {
  protected:
    // The table is made once for the whole suite, so every test starts from the same six rows; no
    // test here calls ApplyUpdates on them.
    static void SetUpTestSuite() {
        DatasetEngine::SetUpTestSuite();
        CreateTable(kFilterRowsTable, "FILTER_ROWS", kFilterRows);
    }

    // D can be a subclass such as TExtendedProbe, so that its override takes part; the ORDER BY
    // fixes the order that the ID strings are compared in.
    template <class D = TpFIBDataSet>
    D& Rows() {
        auto& ds = DataSet<D>("SELECT ID, NAME, BORN, AMOUNT, NOTE FROM FILTER_ROWS ORDER BY ID");
        ds.Open();
        return ds;
    }

    // The IDs the dataset shows, walking it from the first record.
    static std::string Ids(TDataSet& ds) {
        std::string ids;
        // The walk leaves the cursor at Eof and puts a space after each ID, so an empty result
        // means no record was shown.
        for (ds.First(); !ds.Eof(); ds.Next()) ids += ds.FieldByName("ID")->AsString() + " ";
        return ids;
    }

    static int Id(TDataSet& ds) { return ds.FieldByName("ID")->AsInteger(); }

    // The rows with their changes kept in the dataset (never sent), filtered by NAME LIKE 'A%'.
    TpFIBDataSet& CachedRows(TpFIBDsOption extra = poTrimCharFields) {
        // The three modify statements let edits, insertions and deletions be kept as cached
        // updates on this dataset.
        auto& ds = DataSet<TpFIBDataSet>("SELECT ID, NAME FROM FILTER_ROWS ORDER BY ID");
        ds.UpdateSQL().SetText("UPDATE FILTER_ROWS SET ID = :ID, NAME = :NAME WHERE ID = :OLD_ID");
        ds.InsertSQL().SetText("INSERT INTO FILTER_ROWS (ID, NAME) VALUES (:ID, :NAME)");
        ds.DeleteSQL().SetText("DELETE FROM FILTER_ROWS WHERE ID = :OLD_ID");
        // The options are read, extended and written back, so any options already set stay in
        // force besides extra.
        TpFIBDsOptions options = ds.Options();
        options.Include(extra);
        ds.SetOptions(options);
        ds.SetCachedUpdates(true);
        ds.Open();
        // The text is set after Open and then switched on, so every test starts with 1 3 5 shown.
        ds.SetFilterText("NAME LIKE 'A%'");
        ds.SetFiltered(true);
        return ds;
    }

    static void SetName(TDataSet& ds, const char* name) {
        ds.Edit();
        ds.FieldByName("NAME")->SetAsString(name);
        ds.Post();
    }

    // Insert places the new record at the current one and Append places it at the end;
    // InsertedRecordsAreFilteredWhereTheyStand depends on both.
    static void AddRow(TDataSet& ds, bool append, int id, const char* name) {
        if (append)
            ds.Append();
        else
            ds.Insert();
        ds.FieldByName("ID")->SetAsInteger(id);
        ds.FieldByName("NAME")->SetAsString(name);
        ds.Post();
    }

    static void GoToId(TDataSet& ds, int id) {
        // Stops on the first shown record with that ID, or at Eof when no shown record has it.
        for (ds.First(); !ds.Eof() && Id(ds) != id;) ds.Next();
    }
};

struct TFilterCase {
    const char* Text;
    TFilterOptions Options;
    // The IDs Ids() should return, each followed by a space.
    const char* Kept;
};

TEST_F(FilterOnEngine, FilterTextsKeepTheirRows) {
    const TFilterOptions ci{foCaseInsensitive};
    const TFilterOptions whole{foNoPartialCompare};
    // Trace of 'Al*': by default the star matches any ending, so only Alexander (5) passes;
    // foCaseInsensitive also lets ALFA (1) through; foNoPartialCompare keeps none, because no name
    // is the literal text Al*.
    const TFilterCase cases[] = {
        {"", {}, "1 2 3 4 5 6 "},
        {"   ", {}, "1 2 3 4 5 6 "},
        {"NAME LIKE 'A%'", {}, "1 3 5 "},
        {"NAME LIKE 'A_'", {}, "3 "},  // no one-character wildcard: only the text A_ itself
        {"NAME LIKE 'a%'", ci, "1 3 5 "},
        {"NAME = 'alfa'", {}, ""},
        {"NAME = 'alfa'", ci, "1 "},
        {"NAME = 'Al*'", {}, "5 "},
        {"NAME = 'Al*'", ci, "1 5 "},
        {"NAME = 'Al*'", whole, ""},
        {"NAME <> 'BA'", {}, "1 2 3 5 6 "},  // a Null name differs from every text
        {"NAME = 'BA' OR NAME IS NULL", {}, "4 6 "},
        {"NAME IN ('beta', 'BA')", {}, "2 4 "},
        {"YEAR(BORN) = 1970", {}, "1 3 6 "},
        {"YEAR(BORN) = 1970 AND NAME LIKE 'A%'", {}, "1 3 "},
        {"MONTH(BORN) = 12 OR DAY(BORN) = 2", {}, "2 3 "},
        {"AMOUNT > 10", {}, "1 4 "},
        {"AMOUNT < 0 OR AMOUNT IS NULL", {}, "2 5 "},
        {"NOTE IS NULL", {}, "1 3 5 6 "},
        {"SUBSTRING(NAME, 2, 3) = 'LFA'", {}, "1 "},
        {"UPPER(NAME) = 'BETA'", {}, "2 "},
        {"TRIM(NOTE) = 'x'", {}, "2 "},
        {"ID * 2 > 8 OR ID = 1", {}, "1 5 6 "},
        {"NOT (ID < 5)", {}, "5 6 "},
        {"ID - 1 = 0", {}, "1 "},
    };
    auto& ds = Rows();
    // The filter is switched on once, and each new text takes effect straight away on the next
    // walk.
    ds.SetFiltered(true);
    for (const TFilterCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // The options are set before the text, so they are in force when the text is applied.
        ds.SetFilterOptions(c.Options);
        ds.SetFilterText(c.Text);
        EXPECT_EQ(Ids(ds), c.Kept);
    }
}

TEST_F(FilterOnEngine, BadFilterTextsRaiseAndLeaveTheFilterAsItWas) {
    struct TBadCase {
        const char* Text;
        const char* Message;
    };
    const TBadCase cases[] = {
        {"NAME =", "Can't parse Filter for: \r\n"},
        {"NOPE = 1", "Can't parse Filter for: \r\nTestDS: Field 'NOPE' not found"},
        {"(ID = 1", "Can't parse Filter for: \r\n"},
        {"NAME LIKE", "Can't parse Filter for: \r\n"},
    };
    auto& ds = Rows();
    ds.SetFilterText("ID > 4");
    ds.SetFiltered(true);
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.Text);
        try {
            ds.SetFilterText(c.Text);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            // Only the start of the message is compared, because some messages carry more text
            // after the prefix; the whole message goes into the failure output.
            EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << e.what();
        }
        // After each rejected text, both the filter text and the rows it shows are still those of
        // ID > 4.
        EXPECT_EQ(ds.Filter(), "ID > 4");
        EXPECT_EQ(Ids(ds), "5 6 ");
    }
}

TEST_F(FilterOnEngine, ErrorsWhileEvaluatingReachTheCaller) {
    auto& ds = Rows();
    // The filter is not on yet, so setting the text raises nothing; the unknown function only gets
    // reported by SetFiltered(true).
    ds.SetFilterText("FOO(NAME) = 1");
    try {
        ds.SetFiltered(true);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "Expression expected but FOO found");
    }
}

// Order of the steps: the text keeps 1 3 5, the handler sees those and drops 3, and the extended
// filter sees 1 and 5 and drops 5, leaving only 1.
TEST_F(FilterOnEngine, OnFilterRecordAndTheExtendedFilterSeeOnlyWhatPassedBeforeThem) {
    auto& ds = Rows<TExtendedProbe>();
    std::string handlerSaw;
    ds.SetOnFilterRecord([&](TDataSet* sender, bool& accept) {
        handlerSaw += std::to_string(Id(*sender)) + " ";
        accept = Id(*sender) != 3;
    });
    ds.HiddenId = 5;
    ds.SetFilterText("NAME LIKE 'A%'");
    ds.SetFiltered(true);
    // The logs are cleared after the filter goes on, so they hold only the calls made during the
    // walk in Ids.
    handlerSaw.clear();
    ds.Seen.clear();
    EXPECT_EQ(Ids(ds), "1 ");
    EXPECT_EQ(handlerSaw, "1 3 5 ");
    EXPECT_EQ(ds.Seen, "1 5 ");
    std::vector<int> hidden;
    // The items 2 to 6 match the rows hidden by each step: 2, 4 and 6 by the text, 3 by the
    // handler and 5 by the extended filter.
    for (int i = 0; i < ds.HiddenRecords().Count(); ++i) hidden.push_back(ds.HiddenRecords().GetItem(i));
    EXPECT_EQ(hidden, (std::vector<int>{2, 3, 4, 5, 6}));
    // Switching the filter off empties the hidden list.
    ds.SetFiltered(false);
    EXPECT_EQ(ds.HiddenRecords().Count(), 0);
    EXPECT_EQ(Ids(ds), "1 2 3 4 5 6 ");
}

TEST_F(FilterOnEngine, TurningTheFilterOnKeepsAVisibleRecordElseGoesToTheFirst) {
    auto& ds = Rows();
    ds.SetFilterText("NAME LIKE 'A%'");
    GoToId(ds, 3);
    ds.SetFiltered(true);
    // Record 3 passes, so it stays current when the filter goes on.
    EXPECT_EQ(Id(ds), 3);
    ds.SetFiltered(false);
    GoToId(ds, 4);
    ds.SetFiltered(true);
    // Record 4 (BA) is hidden, so the cursor moves to the first shown record, 1.
    EXPECT_EQ(Id(ds), 1);
    // Next skips the hidden 2 and lands on 3.
    ds.Next();
    ds.SetFiltered(false);
    EXPECT_EQ(Id(ds), 3);  // a record that shows stays current when the filter goes off
    ds.SetFilterText("ID > 3");
    EXPECT_EQ(Id(ds), 3);  // not filtered: the text waits
    ds.SetFiltered(true);
    // ID > 3 hides the current record 3, so the first shown record, 4, becomes current.
    EXPECT_EQ(Id(ds), 4);
}

// No shown record follows the hidden current one: the first shown record becomes current, whether
// the controls keep a window of one record or of several.
TEST_F(FilterOnEngine, TurningTheFilterOnAtAHiddenLastRecordGoesToTheFirst) {
    for (const int buffers : {1, 4}) {
        SCOPED_TRACE(buffers);
        auto& ds = Rows();
        TDataSource source;
        source.SetDataSet(&ds);
        TDataLink link;
        link.SetBufferCount(buffers);
        // The link is attached through the source, so the dataset keeps the number of record
        // buffers set just above.
        link.SetDataSource(&source);
        ds.SetFilterText("NAME LIKE 'A%'");
        // Record 6 is the last one and is hidden, because its name is NULL.
        GoToId(ds, 6);
        ASSERT_NO_THROW(ds.SetFiltered(true));
        EXPECT_EQ(Id(ds), 1);
        EXPECT_EQ(Ids(ds), "1 3 5 ");
        // The link is detached before the source and the link go out of scope at the end of the
        // loop.
        link.SetDataSource(nullptr);
    }
}

TEST_F(FilterOnEngine, AFilterSetWhileClosedAppliesOnOpen) {
    auto& ds = DataSet<TpFIBDataSet>("SELECT ID, NAME FROM FILTER_ROWS ORDER BY ID");
    ds.SetFilterText("ID IN (2, 4)");
    ds.SetFiltered(true);
    // No parser exists while the dataset is closed; it is built on Open.
    EXPECT_EQ(ds.FilterParser(), nullptr);
    ds.Open();
    ASSERT_NE(ds.FilterParser(), nullptr);
    EXPECT_EQ(Ids(ds), "2 4 ");
    ds.Close();
    // A text changed while the dataset is closed is used at the next Open.
    ds.SetFilterText("ID = 6");
    ds.Open();
    EXPECT_EQ(Ids(ds), "6 ");
}

TEST_F(FilterOnEngine, CalculatedFieldsMayBeNamedInTheFilter) {
    auto& ds = DataSet<TpFIBDataSet>("SELECT ID FROM FILTER_ROWS ORDER BY ID");
    AddField<TFIBIntegerField>(ds, "ID");
    // TWICE is filled in by OnCalcFields: with TWICE > 7, records 4, 5 and 6 give 8, 10 and 12 and
    // pass, while 3 gives 6 and fails.
    auto* twice = AddField<TFIBIntegerField>(ds, "TWICE", fkCalculated);
    ds.OnCalcFields = [](TDataSet* sender) {
        sender->FieldByName("TWICE")->SetAsInteger(sender->FieldByName("ID")->AsInteger() * 2);
    };
    ds.Open();
    ds.SetFilterText("TWICE > 7");
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "4 5 6 ");
    // Filtering does not change the kind of the field.
    EXPECT_EQ(twice->FieldKind, fkCalculated);
}

TEST_F(FilterOnEngine, CancelledCachedUpdatesAreFilteredAgain) {
    auto& ds = DataSet<TpFIBDataSet>("SELECT ID, NAME FROM FILTER_ROWS ORDER BY ID");
    ds.UpdateSQL().SetText("UPDATE FILTER_ROWS SET NAME = :NAME WHERE ID = :OLD_ID");
    ds.SetCachedUpdates(true);
    ds.Open();
    GoToId(ds, 4);
    ds.Edit();
    ds.FieldByName("NAME")->SetAsString("ABBA");
    ds.Post();
    ds.SetFilterText("NAME LIKE 'A%'");
    ds.SetFiltered(true);
    // Record 4's cached name ABBA now passes, beside 1, 3 and 5.
    EXPECT_EQ(Ids(ds), "1 3 4 5 ");
    GoToId(ds, 4);
    // The cursor stands on 4 when its change is undone.
    ds.CancelUpdates();
    // Back to BA, the record no longer passes: the dataset starts again from its first record.
    EXPECT_EQ(Id(ds), 1);
    EXPECT_EQ(Ids(ds), "1 3 5 ");
}

TEST_F(FilterOnEngine, AnEditedRecordIsFilteredByItsNewValues) {
    auto& ds = CachedRows();
    EXPECT_EQ(Ids(ds), "1 3 5 ");
    GoToId(ds, 3);
    // Zed fails the text, so record 3 drops out of the next walk.
    SetName(ds, "Zed");
    EXPECT_EQ(Ids(ds), "1 5 ");
    ds.SetFiltered(false);
    // The filter is off, so the hidden record 4 can be reached and edited.
    GoToId(ds, 4);
    SetName(ds, "Abba");
    // When the filter goes back on, record 4 is judged by its new name, Abba.
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "1 4 5 ");
    // Taken back, both records hold their fetched names again.
    ds.CancelUpdates();
    EXPECT_EQ(Ids(ds), "1 3 5 ");
}

TEST_F(FilterOnEngine, InsertedRecordsAreFilteredWhereTheyStand) {
    auto& ds = CachedRows();
    EXPECT_EQ(Ids(ds), "1 3 5 ");
    GoToId(ds, 3);
    // Ant goes in before 3 and passes; Zed is appended and hidden; Alma is appended after it and
    // passes.
    AddRow(ds, false, 7, "Ant");
    AddRow(ds, true, 8, "Zed");
    AddRow(ds, true, 9, "Alma");
    EXPECT_EQ(Ids(ds), "1 7 3 5 9 ");
    ds.SetFiltered(false);
    // Unfiltered, 7 stands before 3, and 8 and 9 follow the fetched rows.
    EXPECT_EQ(Ids(ds), "1 2 7 3 4 5 6 8 9 ");
}

TEST_F(FilterOnEngine, ADeletedRecordLeavesTheFilteredRecordsAndComesBackWhenTakenBack) {
    auto& ds = CachedRows();
    GoToId(ds, 3);
    // A deleted record leaves the shown records and comes back after CancelUpdates.
    ds.Delete();
    EXPECT_EQ(Ids(ds), "1 5 ");
    ds.CancelUpdates();
    EXPECT_EQ(Ids(ds), "1 3 5 ");
}

TEST_F(FilterOnEngine, SortingShowsTheSameRecordsInTheNewOrderNumberedAfresh) {
    auto& ds = CachedRows(poVisibleRecno);
    EXPECT_EQ(Ids(ds), "1 3 5 ");
    for (const bool ascending : {false, true}) {
        SCOPED_TRACE(ascending);
        // With poVisibleRecno, RecNo counts only the shown records, so it runs 1 2 3 in either
        // order.
        ds.DoSort({"ID"}, {ascending});
        std::string numbers;
        for (ds.First(); !ds.Eof(); ds.Next()) numbers += std::to_string(ds.RecNo()) + " ";
        EXPECT_EQ(numbers, "1 2 3 ");
        EXPECT_EQ(Ids(ds), ascending ? "1 3 5 " : "5 3 1 ");
        EXPECT_EQ(ds.RecordCount(), 3);
    }
    // The descending order is kept when the filter is switched off, so all six records show in
    // reverse.
    ds.DoSort({"ID"}, {false});
    ds.SetFiltered(false);
    EXPECT_EQ(Ids(ds), "6 5 4 3 2 1 ");
}

// The records OnFilterRecord hid are numbered again once it shows them: the handler is asked on
// every visit, and what it answered last counts.
TEST_F(FilterOnEngine, VisibleNumbersFollowOnFilterRecordWhenItShowsARecordItHid) {
    auto& ds = CachedRows(poVisibleRecno);
    bool hideThree = true;
    ds.SetOnFilterRecord(
        [&hideThree](TDataSet* sender, bool& accept) { accept = !hideThree || Id(*sender) != 3; });
    const auto numbered = [&ds] {
        std::string seen;
        for (ds.First(); !ds.Eof(); ds.Next())
            seen += std::to_string(Id(ds)) + ":" + std::to_string(ds.RecNo()) + " ";
        return seen;
    };
    // Record 3 is hidden, so 5 gets number 2.
    EXPECT_EQ(numbered(), "1:1 5:2 ");
    hideThree = false;
    // Only the handler's answer changed, and record 3 now takes number 2, which moves 5 to 3.
    EXPECT_EQ(numbered(), "1:1 3:2 5:3 ");
}

// Moving back passes the hidden records as moving forward does, whichever ends the filter hides.
TEST_F(FilterOnEngine, WalkingBackShowsTheRecordsOfTheWalkForwardInReverse) {
    // The texts hide the first record, both ends, every record but the last, every record, and
    // none.
    const char* texts[] = {"NAME LIKE 'A%'", "ID > 2 AND ID < 5", "ID = 6", "ID = 99", "ID > 0"};
    auto& ds = Rows();
    ds.SetFiltered(true);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        ds.SetFilterText(text);
        std::vector<int> forward, back;
        for (ds.First(); !ds.Eof(); ds.Next()) forward.push_back(Id(ds));
        // Each ID is inserted at the front, so the backward walk should rebuild the forward list.
        for (ds.Last(); !ds.Bof(); ds.Prior()) back.insert(back.begin(), Id(ds));
        EXPECT_EQ(back, forward);
    }
}

// Rows fetched after the filter was applied are filtered as they come.
TEST_F(FilterOnEngine, RowsFetchedAfterTheFilterIsAppliedAreFilteredAsTheyCome) {
    auto& ds = DataSet<TpFIBDataSet>("SELECT N, NAME FROM NUMBERS ORDER BY N");
    ds.Open();
    ds.SetFilterText("N < 3 OR N > 996");
    ds.SetFiltered(true);
    // Fewer than 1000 rows have been fetched at this point, so the rows above 996 arrive only
    // during the walk and are filtered as they come.
    ASSERT_LT(ds.FetchedCount(), 1000);
    std::string shown;
    for (ds.First(); !ds.Eof(); ds.Next()) shown += ds.FieldByName("N")->AsString() + " ";
    EXPECT_EQ(shown, "1 2 997 998 999 1000 ");
    shown.clear();
    // Last has to reach the end of the rows before walking back through them.
    for (ds.Last(); !ds.Bof(); ds.Prior()) shown += ds.FieldByName("N")->AsString() + " ";
    EXPECT_EQ(shown, "1000 999 998 997 2 1 ");
}

// With visible record numbers the count is that of the records the filter shows, whatever
// changed since it was last counted.
TEST_F(FilterOnEngine, TheCountOfShownRecordsFollowsTheFilterAndTheRecords) {
    auto& ds = CachedRows(poVisibleRecno);
    // Everything is fetched first, so the counts cover every row.
    ds.FetchAll();
    EXPECT_EQ(ds.RecordCount(), 3);
    ds.SetFilterText("ID > 4");
    // ID > 4 shows 5 and 6.
    EXPECT_EQ(ds.RecordCount(), 2);
    GoToId(ds, 6);
    ds.Edit();
    // Record 6 gets ID 0 and fails ID > 4, leaving only 5.
    ds.FieldByName("ID")->SetAsInteger(0);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
    ds.SetFilterOptions({foCaseInsensitive});
    // Case-insensitive 'a%' keeps ALFA, A_ and Alexander; record 6, now ID 0, still has no name.
    ds.SetFilterText("NAME LIKE 'a%'");
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST_F(FilterOnEngine, ARecordReadAgainFromTheServerIsFilteredByWhatItNowHolds) {
    const char* rows[] = {"(1, 'Anna')", "(2, 'Boris')", "(3, 'Alla')"};
    CreateTable("RECREATE TABLE FILTER_REREAD (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))",
                "FILTER_REREAD", rows);
    auto& ds = DataSet<TpFIBDataSet>("SELECT ID, NAME FROM FILTER_REREAD ORDER BY ID");
    // Refresh reads the current row again by its ID through this statement.
    ds.RefreshSQL().SetText("SELECT ID, NAME FROM FILTER_REREAD WHERE ID = :ID");
    ds.Open();
    ds.SetFilterText("NAME LIKE 'A%'");
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "1 3 ");
    ServerExec("UPDATE FILTER_REREAD SET NAME = 'Olga' WHERE ID = 3");
    GoToId(ds, 3);
    // Record 3 now holds Olga and fails the text.
    ds.Refresh();
    EXPECT_EQ(Ids(ds), "1 ");
    // With the filter off, record 2 can be reached; once refreshed as Alex, it passes when the
    // filter goes back on.
    ds.SetFiltered(false);
    ServerExec("UPDATE FILTER_REREAD SET NAME = 'Alex' WHERE ID = 2");
    GoToId(ds, 2);
    ds.Refresh();
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "1 2 ");
}

TEST_F(FilterOnEngine, ReopeningOverOtherRowsFiltersThemAfresh) {
    auto& ds = Rows();
    ds.SetFilterText("NAME LIKE 'A%'");
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "1 3 5 ");
    ds.Close();
    // The new select comes back in descending order; the same text is applied to these rows.
    ds.SelectSQL().SetText("SELECT ID, NAME FROM FILTER_ROWS ORDER BY ID DESC");
    ds.Open();
    EXPECT_EQ(Ids(ds), "5 3 1 ");
}

// A calculated field may answer otherwise from one time to the next: the text is asked again.
TEST_F(FilterOnEngine, AFilterOnACalculatedFieldFollowsWhatTheFieldNowSays) {
    auto& ds = DataSet<TpFIBDataSet>("SELECT ID FROM FILTER_ROWS ORDER BY ID");
    AddField<TFIBIntegerField>(ds, "ID");
    AddField<TFIBIntegerField>(ds, "SCALED", fkCalculated);
    int factor = 2;
    ds.OnCalcFields = [&factor](TDataSet* sender) {
        sender->FieldByName("SCALED")->SetAsInteger(sender->FieldByName("ID")->AsInteger() * factor);
    };
    ds.Open();
    ds.SetFilterText("SCALED > 7");
    ds.SetFiltered(true);
    EXPECT_EQ(Ids(ds), "4 5 6 ");
    // Nothing is called on the dataset here; the next walk asks the text again, so record 3 (3 × 3
    // = 9) now passes.
    factor = 3;
    EXPECT_EQ(Ids(ds), "3 4 5 6 ");
}

}  // namespace
