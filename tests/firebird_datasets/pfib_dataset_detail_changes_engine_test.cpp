// A registration desk on the engine: patients over their visits, both with cached updates and keys
// from generators. The visits' pending changes stay while the clerk moves between patients, and
// one save stores them all, once; a detail without key fields refuses a move that would lose them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firebird/fib_errors.h"
#include "platform/db/data_source.h"
#include "platform/os/clock.h"
#include "platform/rtl/runtime.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

class DetailChanges : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        GeneratedSQLEngine::SetUp();
        Exec({"RECREATE TABLE KEPT_VISITS (ID INTEGER)",
              "RECREATE TABLE KEPT_PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) NOT NULL)",
              "RECREATE TABLE KEPT_VISITS (ID INTEGER NOT NULL PRIMARY KEY,"
              " PATIENT_ID INTEGER NOT NULL REFERENCES KEPT_PATIENTS (ID),"
              " AMOUNT INTEGER CONSTRAINT KEPT_AMOUNT_NOT_NEGATIVE CHECK (AMOUNT >= 0), STAMP VARCHAR(20),"
              " NOTE BLOB SUB_TYPE 1)",
              "CREATE TRIGGER KEPT_VISITS_STAMP FOR KEPT_VISITS BEFORE INSERT AS"
              " BEGIN NEW.STAMP = 'in ' || NEW.AMOUNT; END",
              "RECREATE SEQUENCE KEPT_PATIENT_IDS", "ALTER SEQUENCE KEPT_PATIENT_IDS RESTART WITH 100",
              "RECREATE SEQUENCE KEPT_VISIT_IDS", "ALTER SEQUENCE KEPT_VISIT_IDS RESTART WITH 1000",
              "INSERT INTO KEPT_PATIENTS VALUES (1, 'Ann')", "INSERT INTO KEPT_PATIENTS VALUES (2, 'Bob')",
              "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (10, 1, 50)",
              "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (11, 1, 60)",
              "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (20, 2, 70)",
              "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (21, 2, 80)"});
        update_->SetDefaultDatabase(&Database());
        Prepare(*patients_, "Patients", "SELECT ID, NAME FROM KEPT_PATIENTS ORDER BY ID", "KEPT_PATIENTS",
                "KEPT_PATIENT_IDS");
        Prepare(*visits_, "Visits",
                "SELECT ID, PATIENT_ID, AMOUNT, STAMP, NOTE FROM KEPT_VISITS WHERE PATIENT_ID = :MAS_ID"
                " ORDER BY ID",
                "KEPT_VISITS", "KEPT_VISIT_IDS");
        source_->SetDataSet(patients_.get());
        visits_->SetDataSource(source_.get());
    }

    void TearDown() override {
        visits_.reset();
        source_.reset();
        patients_.reset();
        if (update_->Active())
            update_->Rollback();
        update_.reset();
        GeneratedSQLEngine::TearDown();
    }

    void Prepare(TpFIBDataSet& ds, const char* name, const char* select, const char* table,
                 const char* generator) {
        ds.SetName(name);
        ds.SetDatabase(&Database());
        ds.SetTransaction(&Transaction());
        ds.SetUpdateTransaction(update_.get());
        ds.SetColumnRepository(repository_.get());
        ds.SelectSQL().SetText(select);
        ds.AutoUpdateOptions().SetUpdateTableName(table);
        ds.AutoUpdateOptions().SetKeyFields("ID");
        ds.AutoUpdateOptions().SetGeneratorName(generator);
        ds.AutoUpdateOptions().SetWhenGetGenID(wgOnNewRecord);
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        ds.AutoUpdateOptions().SetAutoReWriteSqls(true);
        ds.AutoUpdateOptions().SetUpdateOnlyModifiedFields(true);
        ds.SetCachedUpdates(true);
    }

    // The visits keep the texts given them: none is generated again, nor KeyFields completed.
    void WriteOwnTexts() {
        visits_->AutoUpdateOptions().SetAutoReWriteSqls(false);
        visits_->AutoUpdateOptions().SetUpdateOnlyModifiedFields(false);
    }

    void OpenDesk() {
        for (TpFIBDataSet* ds : {patients_.get(), visits_.get()}) {
            ds->Open();
            ds->AutoGenerateSQLs();
        }
    }

    void AddPatient(const char* name) {
        patients_->Append();
        patients_->FieldByName("NAME")->SetAsString(name);
        patients_->Post();
    }

    void AddVisit(int amount) {
        visits_->Append();
        visits_->FieldByName("PATIENT_ID")->SetAsInteger(patients_->FieldByName("ID")->AsInteger());
        visits_->FieldByName("AMOUNT")->SetAsInteger(amount);
        visits_->Post();
    }

    void GoTo(const char* patient) { ASSERT_TRUE(patients_->Locate("NAME", patient, {})); }

    void FindVisit(int amount) { ASSERT_TRUE(visits_->Locate("AMOUNT", amount, {})); }

    void SetAmount(int amount) {
        visits_->Edit();
        visits_->FieldByName("AMOUNT")->SetAsInteger(amount);
        visits_->Post();
    }

    // The amounts the visits show for the current patient, checked against the record count and
    // the record numbers (a grid reads both).
    std::string Amounts() {
        std::string shown;
        int count = 0;
        for (visits_->First(); !visits_->Eof(); visits_->Next(), ++count) {
            shown += (shown.empty() ? "" : " ") + visits_->FieldByName("AMOUNT")->AsString();
            EXPECT_EQ(visits_->RecNo(), count + 1) << shown;
        }
        EXPECT_EQ(visits_->RecordCount(), count) << shown;
        return shown;
    }

    // Patients' apply, visits' apply, one commit, then both made the fetched state; on a raise
    // nothing of either apply is kept.
    void Save() {
        try {
            patients_->ApplyUpdates();
            visits_->ApplyUpdates();
        } catch (...) {
            update_->Rollback();
            throw;
        }
        update_->Commit();
        patients_->CommitUpdates();
        visits_->CommitUpdates();
    }

    std::vector<std::string> StoredVisits() {
        return ServerRows(
            "SELECT P.NAME, V.AMOUNT, V.STAMP FROM KEPT_VISITS V JOIN KEPT_PATIENTS P ON P.ID = V.PATIENT_ID"
            " ORDER BY P.NAME, V.AMOUNT");
    }

    const std::vector<std::string> kStoredAtStart{"Ann|50|in 50", "Ann|60|in 60", "Bob|70|in 70",
                                                  "Bob|80|in 80"};

    // Visits of two new patients, an edit under Ann and a delete under Bob; the clerk ends on Bob.
    void ClerksBatch(int secondAmountOfCid = 11) {
        OpenDesk();
        AddPatient("Cid");
        AddVisit(10);
        AddVisit(secondAmountOfCid);
        AddPatient("Dan");
        AddVisit(12);
        GoTo("Ann");
        FindVisit(50);
        SetAmount(55);
        GoTo("Bob");
        FindVisit(80);
        visits_->Delete();
    }

    TObjectPtr<TFIBTransaction> update_ = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TpFIBDataSet> patients_ = MakeComponent<TpFIBDataSet>(nullptr);
    TObjectPtr<TpFIBDataSet> visits_ = MakeComponent<TpFIBDataSet>(nullptr);
    std::unique_ptr<TDataSource> source_ = std::make_unique<TDataSource>();
};

TEST_F(DetailChanges, EachPatientShowsItsOwnChangesOnceAndOneSaveStoresThemAll) {
    ClerksBatch();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        GoTo("Cid");
        EXPECT_EQ(Amounts(), "10 11");
        GoTo("Ann");
        EXPECT_EQ(Amounts(), "55 60");  // the edited row in place of the fetched one
        visits_->First();
        EXPECT_EQ(visits_->CachedUpdateStatus(), cusModified);
        GoTo("Dan");
        if (round == 0) {
            EXPECT_EQ(Amounts(), "12");
            AddVisit(13);  // appended among the changes kept for the others
        }
        EXPECT_EQ(Amounts(), "12 13");
        GoTo("Bob");
        EXPECT_EQ(Amounts(), "70");  // the deleted one stays hidden
        EXPECT_TRUE(visits_->UpdatesPending());
        EXPECT_EQ(visits_->CachedChangeCount(), 6);
    }
    Save();
    EXPECT_EQ(StoredVisits(),
              (std::vector<std::string>{"Ann|55|in 50", "Ann|60|in 60", "Bob|70|in 70", "Cid|10|in 10",
                                        "Cid|11|in 11", "Dan|12|in 12", "Dan|13|in 13"}));
    EXPECT_FALSE(visits_->UpdatesPending());
    EXPECT_FALSE(patients_->UpdatesPending());
    // Coming back reads what the server now holds, each row once.
    GoTo("Cid");
    EXPECT_EQ(Amounts(), "10 11");
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "55 60");
    GoTo("Bob");
    EXPECT_EQ(Amounts(), "70");
}

TEST_F(DetailChanges, ARefusedVisitOfAnotherPatientIsCorrectedThereAndTheNextSaveStoresEverything) {
    ClerksBatch(-5);
    GoTo("Dan");
    std::vector<std::string> seen;
    visits_->OnUpdateError = [&](TDataSet* ds, EDatabaseError&, TUpdateKind, TFIBUpdateAction& action) {
        seen.push_back(ds->FieldByName("AMOUNT")->AsString());
        action = uaFail;
    };
    try {
        Save();
        FAIL() << "the check let -5 through";
    } catch (const EFIBError& e) {
        EXPECT_NE(e.Message.find("KEPT_AMOUNT_NOT_NEGATIVE"), std::string::npos) << e.Message;
    }
    EXPECT_EQ(seen, std::vector<std::string>{"-5"});
    EXPECT_EQ(StoredVisits(), kStoredAtStart);
    EXPECT_TRUE(patients_->UpdatesPending());
    EXPECT_TRUE(visits_->UpdatesPending());
    EXPECT_EQ(Amounts(), "12");  // Dan's visit is still there
    GoTo("Cid");
    EXPECT_EQ(Amounts(), "10 -5");
    FindVisit(-5);
    SetAmount(5);
    Save();
    EXPECT_EQ(StoredVisits(), (std::vector<std::string>{"Ann|55|in 50", "Ann|60|in 60", "Bob|70|in 70",
                                                        "Cid|5|in 5", "Cid|10|in 10", "Dan|12|in 12"}));
    EXPECT_EQ(ServerRows("SELECT NAME FROM KEPT_PATIENTS ORDER BY NAME"),
              (std::vector<std::string>{"Ann", "Bob", "Cid", "Dan"}));
}

TEST_F(DetailChanges, CancelUpdatesPutsBackTheChangesUnderEveryPatient) {
    OpenDesk();
    AddVisit(15);
    FindVisit(50);
    SetAmount(55);
    GoTo("Bob");
    FindVisit(80);
    visits_->Delete();
    FindVisit(70);
    SetAmount(75);
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "55 60 15");
    EXPECT_EQ(visits_->CachedChangeCount(), 4);
    visits_->First();
    visits_->CancelUpdates();
    EXPECT_FALSE(visits_->UpdatesPending());
    EXPECT_EQ(visits_->CachedChangeCount(), 0);
    EXPECT_EQ(Amounts(), "50 60");
    GoTo("Bob");
    EXPECT_EQ(Amounts(), "70 80");
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "50 60");
    Save();
    EXPECT_EQ(StoredVisits(), kStoredAtStart);
}

// A note written through the memo's stream is still in the stream when the clerk moves on.
TEST_F(DetailChanges, NotesWrittenUnderOtherPatientsAreKeptAndStored) {
    OpenDesk();
    FindVisit(60);
    visits_->Edit();
    visits_->FieldByName("NOTE")->SetAsString("x-ray next week");
    visits_->Post();
    GoTo("Bob");
    AddVisit(90);
    visits_->Edit();
    visits_->FieldByName("NOTE")->SetAsString("first visit");
    visits_->Post();
    GoTo("Ann");
    FindVisit(60);
    EXPECT_EQ(visits_->FieldByName("NOTE")->AsString(), "x-ray next week");
    Save();
    EXPECT_EQ(ServerRows("SELECT AMOUNT, NOTE FROM KEPT_VISITS WHERE NOTE IS NOT NULL ORDER BY AMOUNT"),
              (std::vector<std::string>{"60|x-ray next week", "90|first visit"}));
}

// An array set under one patient waits in the dataset until the save sends it, whichever patient
// the clerk is on by then.
TEST_F(DetailChanges, ArraysSetUnderOtherPatientsAreKeptAndStored) {
    Exec({"ALTER TABLE KEPT_VISITS ADD SLOTS INTEGER[1:2]"});
    visits_->SelectSQL().SetText(
        "SELECT ID, PATIENT_ID, AMOUNT, STAMP, NOTE, SLOTS FROM KEPT_VISITS WHERE PATIENT_ID = :MAS_ID"
        " ORDER BY ID");
    OpenDesk();
    FindVisit(60);
    visits_->Edit();
    visits_->FieldByName("SLOTS")->SetValue(VarArrayOf({9, 10}));
    visits_->Post();
    GoTo("Bob");
    AddVisit(90);
    visits_->Edit();
    visits_->FieldByName("SLOTS")->SetValue(VarArrayOf({14, 15}));
    visits_->Post();
    GoTo("Ann");
    FindVisit(60);
    const Variant shown = visits_->FieldByName("SLOTS")->Value();
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(shown[shown.LowBound(1)].AsInteger(), 9);
    Save();
    EXPECT_EQ(ServerRows("SELECT AMOUNT, SLOTS[1], SLOTS[2] FROM KEPT_VISITS WHERE SLOTS IS NOT NULL"
                         " ORDER BY AMOUNT"),
              (std::vector<std::string>{"60|9|10", "90|14|15"}));
}

// An insert text that takes the patient from the master: each visit goes out under its own.
TEST_F(DetailChanges, AVisitAddedUnderAnotherPatientGoesOutWithThatPatientsMasterValues) {
    WriteOwnTexts();
    OpenDesk();
    visits_->InsertSQL().SetText(
        "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (:ID, :MAS_ID, :AMOUNT)");
    visits_->Append();
    visits_->FieldByName("AMOUNT")->SetAsInteger(15);
    visits_->Post();
    GoTo("Bob");
    Save();
    EXPECT_EQ(StoredVisits(), (std::vector<std::string>{"Ann|15|in 15", "Ann|50|in 50", "Ann|60|in 60",
                                                        "Bob|70|in 70", "Bob|80|in 80"}));
}

// The local filter shows what it would show of the records, the changes put back among them.
TEST_F(DetailChanges, AFilteredDetailFiltersTheChangesKeptForItsMaster) {
    visits_->SetOptions(visits_->Options() + TpFIBDsOptions{poVisibleRecno});  // numbers and count as shown
    visits_->SetFilterText("AMOUNT > 52");
    visits_->SetFiltered(true);
    OpenDesk();
    EXPECT_EQ(Amounts(), "60");
    FindVisit(60);
    SetAmount(51);
    AddVisit(53);
    GoTo("Bob");
    AddVisit(40);
    EXPECT_EQ(Amounts(), "70 80");
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "53");
    visits_->SetFiltered(false);
    EXPECT_EQ(Amounts(), "50 51 53");
}

// A detail that waits for the master to rest keeps its changes when it follows at last.
TEST_F(DetailChanges, AWaitingDetailKeepsItsChangesWhenItFollows) {
    platform::ManualClock clock;
    platform::ScopedClock scoped{clock};
    const auto rest = [&clock] {
        clock.Advance(300);
        platform::Runtime().Timers.ProcessDueTimers();
    };
    visits_->SetDetailConditions(TDetailConditions{dcWaitEndMasterScroll});
    OpenDesk();
    FindVisit(50);
    SetAmount(55);
    patients_->Next();
    EXPECT_EQ(Amounts(), "55 60");  // still Ann's until the master rests
    rest();
    EXPECT_EQ(Amounts(), "70 80");
    patients_->Prior();
    rest();
    EXPECT_EQ(Amounts(), "55 60");
    Save();
    EXPECT_EQ(StoredVisits().front(), "Ann|55|in 50");
}

struct TCloseCase {
    const char* Name;
    std::function<void(TpFIBDataSet& patients, TpFIBDataSet& visits)> Close;
};

class ClosingDesk : public DetailChanges, public ::testing::WithParamInterface<TCloseCase> {};

// A close is the program's own: the changes kept under other patients go with the cache.
TEST_P(ClosingDesk, DiscardsTheChangesKeptUnderOtherPatients) {
    OpenDesk();
    FindVisit(50);
    SetAmount(55);
    GoTo("Bob");
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "55 60");
    GoTo("Bob");
    GetParam().Close(*patients_, *visits_);
    if (!patients_->Active())
        patients_->Open();
    if (!visits_->Active())
        visits_->Open();
    EXPECT_FALSE(visits_->UpdatesPending());
    GoTo("Ann");
    EXPECT_EQ(Amounts(), "50 60");
    EXPECT_FALSE(visits_->UpdatesPending());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosingDesk,
    ::testing::Values(TCloseCase{"Detail", [](TpFIBDataSet&, TpFIBDataSet& v) { v.Close(); }},
                      TCloseCase{"Master", [](TpFIBDataSet& p, TpFIBDataSet&) { p.Close(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TMoveCase {
    const char* Name;
    std::function<void(TpFIBDataSet& patients)> Move;
};

class VisitsWithoutKeys : public DetailChanges, public ::testing::WithParamInterface<TMoveCase> {
  protected:
    // Visits that cannot tell their rows apart, written through texts of their own.
    void OpenWithoutKeys() {
        WriteOwnTexts();
        visits_->AutoUpdateOptions().SetKeyFields("");
        visits_->AutoUpdateOptions().SetWhenGetGenID(wgNever);
        visits_->InsertSQL().SetText(
            "INSERT INTO KEPT_VISITS (ID, PATIENT_ID, AMOUNT) VALUES (:ID, :PATIENT_ID, :AMOUNT)");
        patients_->Open();
        patients_->AutoGenerateSQLs();
        visits_->Open();
    }
};

// The move is refused before the master leaves Ann, naming the detail; the new visit stays.
TEST_P(VisitsWithoutKeys, RefuseAMoveOfTheMasterThatWouldLoseTheirChanges) {
    OpenWithoutKeys();
    visits_->Append();
    visits_->FieldByName("ID")->SetAsInteger(500);
    visits_->FieldByName("PATIENT_ID")->SetAsInteger(1);
    visits_->FieldByName("AMOUNT")->SetAsInteger(77);
    visits_->Post();
    try {
        GetParam().Move(*patients_);
        FAIL() << "the master moved";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message.rfind("Visits: the master cannot move", 0), 0u) << e.Message;
    }
    EXPECT_EQ(patients_->State(), dsBrowse);
    EXPECT_FALSE(patients_->Eof());
    EXPECT_EQ(patients_->FieldByName("NAME")->AsString(), "Ann");
    patients_->FetchAll();  // moves with the controls disabled and back: not refused
    EXPECT_EQ(patients_->RecordCount(), 2);
    EXPECT_EQ(patients_->FieldByName("NAME")->AsString(), "Ann");
    EXPECT_EQ(Amounts(), "50 60 77");
    EXPECT_TRUE(visits_->UpdatesPending());
    // Once saved, the master moves again.
    Save();
    patients_->Next();
    EXPECT_EQ(Amounts(), "70 80");
}

INSTANTIATE_TEST_SUITE_P(Cases, VisitsWithoutKeys,
                         ::testing::Values(TMoveCase{"Next", [](TpFIBDataSet& p) { p.Next(); }},
                                           TMoveCase{"RecNo", [](TpFIBDataSet& p) { p.SetRecNo(2); }},
                                           TMoveCase{"Last", [](TpFIBDataSet& p) { p.Last(); }},
                                           TMoveCase{"Locate",
                                                     [](TpFIBDataSet& p) { p.Locate("NAME", "Bob", {}); }},
                                           TMoveCase{"Append", [](TpFIBDataSet& p) { p.Append(); }},
                                           TMoveCase{"Delete", [](TpFIBDataSet& p) { p.Delete(); }}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
