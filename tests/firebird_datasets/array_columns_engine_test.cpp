// Array columns written from new and edited records, with cached updates and without, and read back
// element by element through another connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebird/fib_errors.h"
#include "firebird/server_stamp.h"
#include "platform/rtl/datetime.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

// A visit plan: three appointment times, two counts and two notes.
constexpr const char* kPlansTable =
    "RECREATE TABLE PLANS (ID INTEGER NOT NULL PRIMARY KEY, ROOM INTEGER CHECK (ROOM > 0),"
    " SLOTS TIMESTAMP[3], COUNTS INTEGER[1:2], NOTES VARCHAR(12) [0:1] CHARACTER SET UTF8)";
constexpr const char* kElements =
    "SELECT SLOTS[1], SLOTS[2], SLOTS[3], COUNTS[1], COUNTS[2], NOTES[0], NOTES[1] FROM PLANS WHERE ID = ";

// 4 March 2024, 14:30:15.1234 and two more, each to 1/10000 s.
TDateTime Slot(int minute, int tenThousandths) {
    return EncodeDate(2024, 3, 4) + (14.0 * 3600 + minute * 60 + 15 + tenThousandths / 10000.0) / 86400.0;
}

struct TPlan {
    std::vector<TDateTime> Slots;
    std::vector<int> Counts;
    std::vector<std::string> Notes;
};

const TPlan kFirstPlan{
    {Slot(30, 1234), Slot(45, 9999), Slot(59, 1)}, {7, -2147483647}, {"Тверь", "кабинет 5"}};
const TPlan kSecondPlan{{Slot(0, 5), Slot(1, 50), Slot(2, 500)}, {0, 42}, {"Ёлка", ""}};

Variant SlotsOf(const TPlan& plan) {
    return VarArrayOf({Variant::FromDateTime(plan.Slots[0]), Variant::FromDateTime(plan.Slots[1]),
                       Variant::FromDateTime(plan.Slots[2])});
}
Variant CountsOf(const TPlan& plan) {
    return VarArrayOf({plan.Counts[0], plan.Counts[1]});
}
Variant NotesOf(const TPlan& plan) {
    return VarArrayOf({plan.Notes[0], plan.Notes[1]});
}

// Times as the server's units, so that equal means equal to 1/10000 s.
std::string StampText(TDateTime value) {
    const TServerStamp stamp = ServerStampOf(value);
    return std::to_string(stamp.date) + ":" + std::to_string(stamp.time);
}

// The plan's elements as text, in the order of kElements.
std::vector<std::string> ElementsOf(const TPlan& plan) {
    std::vector<std::string> elements;
    for (TDateTime slot : plan.Slots) elements.push_back(StampText(slot));
    for (int count : plan.Counts) elements.push_back(std::to_string(count));
    for (const std::string& note : plan.Notes) elements.push_back(note);
    return elements;
}

// A variant array's elements in index order, read the same way.
std::vector<std::string> ElementsOf(const Variant& slots, const Variant& counts, const Variant& notes) {
    std::vector<std::string> elements;
    for (int i = slots.LowBound(1); i <= slots.HighBound(1); ++i)
        elements.push_back(StampText(slots[i].AsDateTime()));
    for (const Variant* array : {&counts, &notes})
        for (int i = array->LowBound(1); i <= array->HighBound(1); ++i)
            elements.push_back((*array)[i].AsString());
    return elements;
}

struct TArrayCase {
    const char* Name;
    bool Cached;
    bool NewRecord;
};

class ArrayColumns : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        GeneratedSQLEngine::SetUp();
        Exec({kPlansTable, "INSERT INTO PLANS (ID, ROOM) VALUES (1, 3)"});
    }

    TpFIBDataSet& OpenPlans(bool cached) {
        auto& ds = Clients("SELECT ID, ROOM, SLOTS, COUNTS, NOTES FROM PLANS ORDER BY ID", "PLANS");
        ds.AutoUpdateOptions().SetUpdateOnlyModifiedFields(true);
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        ds.SetCachedUpdates(cached);
        ds.SetAutoCommit(!cached);
        ds.Open();
        ds.AutoGenerateSQLs();
        return ds;
    }

    // A new plan 2, or plan 1 edited, set to the plan's arrays and posted.
    static void PostPlan(TpFIBDataSet& ds, bool newRecord, const TPlan& plan, int room = 4) {
        if (newRecord) {
            ds.Append();
            ds.FieldByName("ID")->SetAsInteger(2);
        } else {
            ds.First();
            ds.Edit();
        }
        ds.FieldByName("ROOM")->SetAsInteger(room);
        ds.FieldByName("SLOTS")->SetValue(SlotsOf(plan));
        ds.SetArrayFieldValues(ds.FieldByName("COUNTS"), CountsOf(plan));
        ds.FieldByName("NOTES")->SetValue(NotesOf(plan));
        ds.Post();
    }

    static std::vector<std::string> Shown(TpFIBDataSet& ds) {
        return ElementsOf(ds.FieldByName("SLOTS")->Value(), ds.FieldByName("COUNTS")->Value(),
                          ds.FieldByName("NOTES")->Value());
    }

    void Save(TpFIBDataSet& ds) {
        if (!ds.CachedUpdates())
            return;
        ds.ApplyUpdates();
        Transaction().CommitRetaining();
        ds.CommitUpdates();
    }

    // The elements the server holds, read one by one through another connection.
    std::vector<std::string> Stored(int id) {
        std::vector<std::string> elements;
        for (const auto& row : ServerSelect(kElements + std::to_string(id)))
            for (std::size_t i = 0; i < row.size(); ++i)
                elements.push_back(i < 3 ? StampText(row[i].AsDateTime()) : row[i].AsString());
        return elements;
    }

    // The plan as a dataset of another connection shows it.
    std::vector<std::string> ReadAgain(int id) {
        fbtest::TConnection reader(File());
        reader.db->SetConnected(true);
        TObjectPtr<TpFIBDataSet> ds = MakeComponent<TpFIBDataSet>(nullptr);
        ds->SetDatabase(reader.db.get());
        ds->SetTransaction(reader.tr.get());
        ds->SelectSQL().SetText("SELECT SLOTS, COUNTS, NOTES FROM PLANS WHERE ID = " + std::to_string(id));
        reader.tr->StartTransaction();
        ds->Open();
        std::vector<std::string> shown = Shown(*ds);
        ds->Close();
        reader.tr->Commit();
        return shown;
    }
};

class ArrayModes : public ArrayColumns, public ::testing::WithParamInterface<TArrayCase> {};

TEST_P(ArrayModes, AreStoredAndReadBackExactly) {
    const TArrayCase& c = GetParam();
    auto& ds = OpenPlans(c.Cached);
    PostPlan(ds, c.NewRecord, kFirstPlan);
    const int id = c.NewRecord ? 2 : 1;
    EXPECT_EQ(Shown(ds), ElementsOf(kFirstPlan)) << "before the save";
    Save(ds);
    EXPECT_EQ(Stored(id), ElementsOf(kFirstPlan));
    EXPECT_EQ(ReadAgain(id), ElementsOf(kFirstPlan));
    EXPECT_EQ(Shown(ds), ElementsOf(kFirstPlan));

    // Changed again, one array only: the others keep what they hold.
    ds.Locate("ID", id, {});
    ds.Edit();
    ds.FieldByName("COUNTS")->SetValue(CountsOf(kSecondPlan));
    ds.Post();
    Save(ds);
    TPlan changed = kFirstPlan;
    changed.Counts = kSecondPlan.Counts;
    EXPECT_EQ(Stored(id), ElementsOf(changed));
    EXPECT_EQ(ReadAgain(id), ElementsOf(changed));
}

INSTANTIATE_TEST_SUITE_P(Modes, ArrayModes,
                         ::testing::Values(TArrayCase{"CachedInsert", true, true},
                                           TArrayCase{"CachedEdit", true, false},
                                           TArrayCase{"Insert", false, true},
                                           TArrayCase{"Edit", false, false}),
                         [](const ::testing::TestParamInfo<TArrayCase>& info) { return info.param.Name; });

// The save the README describes: a refused apply, the update transaction rolled back, the record
// corrected and saved again. The arrays set before the refusal go with the second save.
TEST_F(ArrayColumns, SetBeforeARefusedSaveAreStoredByTheNextOne) {
    auto& ds = OpenPlans(true);
    PostPlan(ds, true, kFirstPlan, -1);
    EXPECT_THROW(ds.ApplyUpdates(), EFIBError);
    Transaction().RollbackRetaining();
    ds.Edit();
    ds.FieldByName("ROOM")->SetAsInteger(4);
    ds.Post();
    Save(ds);
    EXPECT_EQ(Stored(2), ElementsOf(kFirstPlan));
}

// Without cached updates a post the server refuses leaves the arrays the clerk set in the record.
TEST_F(ArrayColumns, SetBeforeARefusedPostAreStoredByTheNextOne) {
    auto& ds = OpenPlans(false);
    EXPECT_THROW(PostPlan(ds, false, kFirstPlan, -1), EFIBError);
    ds.FieldByName("ROOM")->SetAsInteger(4);
    ds.Post();
    EXPECT_EQ(Stored(1), ElementsOf(kFirstPlan));
}

}  // namespace
