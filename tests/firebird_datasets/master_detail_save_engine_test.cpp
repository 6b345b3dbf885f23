// Patients over their visits, both with cached updates, saved together as the README says: the
// patients' apply, the visits' apply, one commit of the update transaction, then CommitUpdates on
// both; on any raise the update transaction is rolled back. Under a foreign key without cascade.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "firebird/fib_errors.h"
#include "platform/db/data_source.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

const std::vector<std::string> kPatients{"1|Ann", "2|Bob"};
const std::vector<std::string> kVisits{"10|1|100", "11|1|110", "20|2|200"};

class MasterDetailSave : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        GeneratedSQLEngine::SetUp();
        Exec({"RECREATE TABLE VISITS (ID INTEGER)",
              "RECREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20) CHECK (NAME <> "
              "'bad'))",
              "RECREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY,"
              " PATIENT_ID INTEGER NOT NULL REFERENCES PATIENTS (ID), AMOUNT INTEGER CHECK (AMOUNT > 0))",
              "INSERT INTO PATIENTS VALUES (1, 'Ann')", "INSERT INTO PATIENTS VALUES (2, 'Bob')",
              "INSERT INTO VISITS VALUES (10, 1, 100)", "INSERT INTO VISITS VALUES (11, 1, 110)",
              "INSERT INTO VISITS VALUES (20, 2, 200)"});
        updates_->SetDefaultDatabase(&Database());
        updates_->TRParams().SetText("write\nread_committed\nrec_version\nnowait");
        Transaction().StartTransaction();
        auto& patients = Clients("SELECT ID, NAME FROM PATIENTS ORDER BY ID", "PATIENTS");
        Cache(patients);
        source_->SetDataSet(&patients);
        visits_->SetDatabase(&Database());
        visits_->SetTransaction(&Transaction());
        visits_->SetColumnRepository(repository_.get());
        visits_->SelectSQL().SetText(
            "SELECT ID, PATIENT_ID, AMOUNT FROM VISITS WHERE PATIENT_ID = :MAS_ID ORDER BY ID");
        visits_->AutoUpdateOptions().SetUpdateTableName("VISITS");
        visits_->AutoUpdateOptions().SetKeyFields("ID");
        TStringList links;
        links.Add("PATIENT_ID=MAS_ID");
        visits_->AutoUpdateOptions().SetParamsToFieldsLinks(links);
        visits_->SetDataSource(source_.get());
        Cache(*visits_);
    }

    void TearDown() override {
        visits_.reset();
        GeneratedSQLEngine::TearDown();
    }

    void Cache(TpFIBDataSet& ds) {
        ds.SetUpdateTransaction(updates_.get());
        ds.SetAutoCommit(false);
        ds.SetCachedUpdates(true);
        ds.AutoUpdateOptions().SetUpdateOnlyModifiedFields(true);
        ds.AutoUpdateOptions().SetAutoReWriteSqls(true);
        ds.AutoUpdateOptions().SetCanChangeSQLs(true);
        ds.Open();
    }

    TpFIBDataSet& Patients() { return static_cast<TpFIBDataSet&>(*dataSet_); }

    // A new patient 3 named `name`, and his first visit of `amount`.
    void Register(const char* name, int amount) {
        Patients().AppendRecord({3, name});
        visits_->AppendRecord({30, Variant(), amount});
    }

    // The README's save, with the applies given.
    void Save(const std::function<void()>& apply) {
        try {
            apply();
            updates_->Commit();
            Patients().CommitUpdates();
            visits_->CommitUpdates();
        } catch (const Exception&) {
            if (updates_->Active())
                updates_->Rollback();
            throw;
        }
    }

    void Save() {
        Save([this] {
            Patients().ApplyUpdates();
            visits_->ApplyUpdates();
        });
    }

    std::vector<std::string> StoredPatients() {
        return ServerRows("SELECT ID, NAME FROM PATIENTS ORDER BY ID");
    }
    std::vector<std::string> StoredVisits() {
        return ServerRows("SELECT ID, PATIENT_ID, AMOUNT FROM VISITS ORDER BY ID");
    }

    TObjectPtr<TFIBTransaction> updates_ = MakeComponent<TFIBTransaction>(nullptr);
    TObjectPtr<TDataSource> source_ = MakeComponent<TDataSource>(nullptr);
    TObjectPtr<TpFIBDataSet> visits_ = MakeComponent<TpFIBDataSet>(nullptr);
};

struct TRefusalCase {
    const char* Name;
    const char* PatientName;
    int Amount;
    std::function<void(TpFIBDataSet& patients, TpFIBDataSet& visits)> Correct;
};

class RefusedSave : public MasterDetailSave, public ::testing::WithParamInterface<TRefusalCase> {};

// The visits' apply raises after the patients' went through, or the patients' raises first: the
// rollback leaves nothing of either, both stay pending, and once corrected one save stores each
// change once.
TEST_P(RefusedSave, StoresNothingUntilCorrectedThenEverythingOnce) {
    Register(GetParam().PatientName, GetParam().Amount);
    EXPECT_THROW(Save(), EFIBError);
    EXPECT_EQ(StoredPatients(), kPatients);
    EXPECT_EQ(StoredVisits(), kVisits);
    EXPECT_TRUE(Patients().UpdatesPending());
    EXPECT_TRUE(visits_->UpdatesPending());
    GetParam().Correct(Patients(), *visits_);
    Save();
    EXPECT_EQ(StoredPatients(), (std::vector<std::string>{"1|Ann", "2|Bob", "3|Cid"}));
    EXPECT_EQ(StoredVisits(), (std::vector<std::string>{"10|1|100", "11|1|110", "20|2|200", "30|3|300"}));
    EXPECT_FALSE(Patients().UpdatesPending());
    EXPECT_FALSE(visits_->UpdatesPending());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedSave,
                         ::testing::Values(TRefusalCase{"Visit", "Cid", -5,
                                                        [](TpFIBDataSet&, TpFIBDataSet& visits) {
                                                            visits.Edit();
                                                            visits.FieldByName("AMOUNT")->SetAsInteger(300);
                                                            visits.Post();
                                                        }},
                                           TRefusalCase{"Patient", "bad", 300,
                                                        [](TpFIBDataSet& patients, TpFIBDataSet&) {
                                                            patients.Edit();
                                                            patients.FieldByName("NAME")->SetAsString("Cid");
                                                            patients.Post();
                                                        }}),
                         [](const ::testing::TestParamInfo<TRefusalCase>& info) { return info.param.Name; });

// Patient 1 deleted with his visits, a new patient 3 with a visit: the visits must go before their
// patient, and the new patient before his visit. The visits' deletions go first, then the patients
// (a patient's delete takes the visits still stored with it), then the visits' other changes.
TEST_F(MasterDetailSave, DeletesAPatientWithHisVisitsUnderAForeignKeyWithoutCascade) {
    visits_->Delete();  // visit 10; 11 is left for the patient's delete to take
    Patients().Delete();
    Register("Cid", 300);
    TObjectPtr<TFIBQuery> deleteVisits = MakeComponent<TFIBQuery>(nullptr);
    deleteVisits->SetDatabase(&Database());
    deleteVisits->SetTransaction(updates_.get());
    deleteVisits->SQL().SetText("DELETE FROM VISITS WHERE PATIENT_ID = :ID");
    Patients().OnUpdateRecord = [&](TDataSet* patient, TUpdateKind kind, TFIBUpdateAction& action) {
        if (kind == ukDelete) {
            deleteVisits->ParamByName("ID").WriteAsVariant(patient->FieldByName("ID")->Value());
            deleteVisits->Execute();
        }
        action = uaApply;
    };
    bool deletions = true;
    visits_->OnUpdateRecord = [&deletions](TDataSet*, TUpdateKind kind, TFIBUpdateAction& action) {
        action = (kind == ukDelete) == deletions ? uaApply : uaSkip;
    };
    Save([&] {
        deletions = true;
        visits_->ApplyUpdates();
        Patients().ApplyUpdates();
        deletions = false;
        visits_->ApplyUpdates();
    });
    EXPECT_EQ(StoredPatients(), (std::vector<std::string>{"2|Bob", "3|Cid"}));
    EXPECT_EQ(StoredVisits(), (std::vector<std::string>{"20|2|200", "30|3|300"}));
}

// The same batch in either plain order is refused by the foreign key, and the rollback stores none of it.
TEST_F(MasterDetailSave, EitherPlainOrderIsRefusedByTheForeignKey) {
    visits_->Delete();
    visits_->Delete();
    Patients().Delete();
    Register("Cid", 300);
    for (const bool patientsFirst : {true, false}) {
        SCOPED_TRACE(patientsFirst ? "patients first" : "visits first");
        EXPECT_THROW(Save([&] {
                         (patientsFirst ? Patients() : *visits_).ApplyUpdates();
                         (patientsFirst ? *visits_ : Patients()).ApplyUpdates();
                     }),
                     EFIBError);
        EXPECT_EQ(StoredPatients(), kPatients);
        EXPECT_EQ(StoredVisits(), kVisits);
    }
}

}  // namespace
