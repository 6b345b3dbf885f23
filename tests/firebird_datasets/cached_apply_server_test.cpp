// Two clerks on one database on the Firebird server: one applies cached updates that the server
// refuses part way, the other works on the same patients meanwhile, and a third connection reads
// what the table holds once each has committed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/field.h"
#include "tests/firebird/engine_database.h"
#include "tests/firebird/local_server.h"
#include "tests/firebird_datasets/server_connection.h"

namespace {

using fbtest::TLocalServer;

constexpr int kPatients = 60;
constexpr int kChanged = 50;  // patients 1..50 get a new note
constexpr int kRefused = 20;  // the 20th also gets VISITS -1, which the CHECK refuses

std::string NewNote(int id) {
    return "checked " + std::to_string(id);
}
std::string OldNote(int id) {
    return "note " + std::to_string(id);
}

// One program's connection.
using TClerk = fbtest::TServerConnection;

class RefusedApply : public ::testing::Test {
  protected:
    void SetUp() override {
        TLocalServer& server = TLocalServer::Get();
        if (!server.Unavailable().empty())
            GTEST_SKIP() << "Firebird server unavailable: " << server.Unavailable();
        target_ = server.CreateDatabase("refused_apply");
        clerk_ = std::make_unique<TClerk>(target_);
        Exec(
            *clerk_,
            {"CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, SURNAME VARCHAR(40), PHONE VARCHAR(20),"
             " NOTE VARCHAR(60), VISITS INTEGER CHECK (VISITS >= 0))",
             // Every write the table takes, to tell a change stored once from one stored twice.
             "CREATE TABLE WRITES (PATIENT_ID INTEGER, NOTE VARCHAR(60))",
             "CREATE TRIGGER PATIENTS_WRITTEN FOR PATIENTS AFTER UPDATE AS BEGIN"
             " INSERT INTO WRITES VALUES (NEW.ID, NEW.NOTE); END",
             "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(kPatients) +
                 ") DO BEGIN INSERT INTO PATIENTS VALUES (:I, 'Surname ' || :I, '555-' || :I,"
                 " 'note ' || :I, 1); I = I + 1; END END"});
        patients_->SetDatabase(clerk_->db.get());
        patients_->SetTransaction(clerk_->read.get());
        patients_->SetUpdateTransaction(clerk_->update.get());
        patients_->SetAutoCommit(false);
        patients_->SetCachedUpdates(true);
        patients_->SelectSQL().SetText("SELECT ID, SURNAME, PHONE, NOTE, VISITS FROM PATIENTS ORDER BY ID");
        patients_->AutoUpdateOptions().SetUpdateTableName("PATIENTS");
        patients_->AutoUpdateOptions().SetAutoReWriteSqls(true);
        patients_->AutoUpdateOptions().SetCanChangeSQLs(true);
        clerk_->read->StartTransaction();
        patients_->Open();
    }

    // Each statement committed on its own, so later ones see earlier ones.
    static void Exec(TClerk& on, const std::vector<std::string>& statements) {
        for (const std::string& sql : statements) {
            on.update->StartTransaction();
            fbtest::ExecSQL(*on.update, sql);
            on.update->Commit();
        }
    }

    // Patients 1..50 get a new note, the 20th a count of visits the server refuses; the dataset
    // is left on the last patient.
    void ChangeFifty() {
        for (patients_->First(); patients_->FieldByName("ID")->AsInteger() <= kChanged; patients_->Next()) {
            const int id = patients_->FieldByName("ID")->AsInteger();
            patients_->Edit();
            patients_->FieldByName("NOTE")->SetAsString(NewNote(id));
            if (id == kRefused)
                patients_->FieldByName("VISITS")->SetAsInteger(-1);
            patients_->Post();
        }
        patients_->Last();
    }

    void ApplyRefused() {
        try {
            patients_->ApplyUpdates();
            FAIL() << "the refused change was applied";
        } catch (const EFIBError& e) {
            EXPECT_NE(e.Message.find("CHECK"), std::string::npos) << e.Message;
        }
    }

    // "ID|NOTE|VISITS" of every patient, as a third connection reads them.
    std::vector<std::string> StoredPatients() {
        return Read("SELECT ID || '|' || NOTE || '|' || VISITS FROM PATIENTS ORDER BY ID");
    }

    // How many writes each patient took, as "ID:count", for those written at all.
    std::vector<std::string> WritesPerPatient() {
        return Read(
            "SELECT PATIENT_ID || ':' || COUNT(*) FROM WRITES GROUP BY PATIENT_ID ORDER BY PATIENT_ID");
    }

    std::vector<std::string> Read(const std::string& select) {
        TClerk reader(target_);
        return fbtest::FirstColumnRows(*reader.read, select);
    }

    // The rows as they were before any change, with the given patients' notes new.
    static std::vector<std::string> Patients(int newNotesUpTo, int refusedVisits = 1) {
        std::vector<std::string> rows;
        for (int id = 1; id <= kPatients; ++id) {
            const int visits = id == kRefused ? refusedVisits : 1;
            rows.push_back(std::to_string(id) + "|" + (id <= newNotesUpTo ? NewNote(id) : OldNote(id)) + "|" +
                           std::to_string(visits));
        }
        return rows;
    }

    // The note and status of each patient in the dataset's cache, as "ID|NOTE|status".
    std::vector<std::string> CachedPatients() {
        std::vector<std::string> rows;
        for (patients_->First(); !patients_->Eof(); patients_->Next())
            rows.push_back(patients_->FieldByName("ID")->AsString() + "|" +
                           patients_->FieldByName("NOTE")->AsString() + "|" +
                           "UMID"[patients_->CachedUpdateStatus()]);
        return rows;
    }

    static std::vector<std::string> Cached(int newNotesUpTo, char status) {
        std::vector<std::string> rows;
        for (int id = 1; id <= kPatients; ++id)
            rows.push_back(std::to_string(id) + "|" + (id <= newNotesUpTo ? NewNote(id) : OldNote(id)) + "|" +
                           (id <= newNotesUpTo ? status : 'U'));
        return rows;
    }

    std::string target_;
    std::unique_ptr<TClerk> clerk_;
    TObjectPtr<TpFIBDataSet> patients_ = MakeComponent<TpFIBDataSet>(nullptr);
};

// The refused apply leaves the update transaction as it found it: the patients sent before the
// refusal are neither stored by a commit nor locked against the other clerk, and the cache keeps
// every change pending.
TEST_F(RefusedApply, ACommitAfterItStoresNothingAndTheCacheKeepsEveryChange) {
    ChangeFifty();
    ApplyRefused();
    EXPECT_EQ(patients_->FieldByName("ID")->AsInteger(), kPatients);
    EXPECT_TRUE(patients_->UpdatesPending());
    EXPECT_EQ(patients_->CachedChangeCount(), kChanged);

    TClerk other(target_);
    other.update->StartTransaction();
    EXPECT_NO_THROW(fbtest::ExecSQL(*other.update, "UPDATE PATIENTS SET PHONE = '999' WHERE ID = 1"))
        << "a patient of the refused apply is still locked";
    other.update->Commit();

    ASSERT_TRUE(clerk_->update->Active());
    clerk_->update->Commit();
    EXPECT_EQ(StoredPatients(), Patients(0));
    EXPECT_EQ(WritesPerPatient(), std::vector<std::string>{"1:1"});  // the other clerk's phone
    EXPECT_EQ(CachedPatients(), Cached(kChanged, 'M'));
}

TEST_F(RefusedApply, CancellingUpdatesThenPutsBackTheDatabaseAndTheCacheAlike) {
    ChangeFifty();
    ApplyRefused();
    patients_->CancelUpdates();
    EXPECT_FALSE(patients_->UpdatesPending());
    EXPECT_EQ(patients_->CachedChangeCount(), 0);
    if (clerk_->update->Active())
        clerk_->update->Commit();
    EXPECT_EQ(StoredPatients(), Patients(0));
    EXPECT_TRUE(WritesPerPatient().empty());
    EXPECT_EQ(CachedPatients(), Cached(0, 'U'));
}

// Fixed and applied again, every change is stored once, with its new value.
TEST_F(RefusedApply, TheFixedRecordAppliedAgainStoresEveryChangeOnce) {
    ChangeFifty();
    ApplyRefused();
    ASSERT_TRUE(patients_->Locate("ID", kRefused, {}));
    patients_->Edit();
    patients_->FieldByName("VISITS")->SetAsInteger(3);
    patients_->Post();
    patients_->ApplyUpdates();
    clerk_->update->Commit();
    patients_->CommitUpdates();

    EXPECT_EQ(StoredPatients(), Patients(kChanged, 3));
    std::vector<std::string> once;
    for (int id = 1; id <= kChanged; ++id) once.push_back(std::to_string(id) + ":1");
    EXPECT_EQ(WritesPerPatient(), once);
    EXPECT_EQ(CachedPatients(), Cached(kChanged, 'U'));
    EXPECT_FALSE(patients_->UpdatesPending());
}

}  // namespace
