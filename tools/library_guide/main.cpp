// The two libraries as a clinic application uses them: create the database file, connect, open a
// dataset that writes its own modify statements, show it in a grid with sorting titles, footers and
// the filter row and in edit controls, lock the record being edited against another desk, post only
// the changed columns and commit, insert a row whose key comes from the
// generator, handle a refused post, show patients over their visits (master-detail) with the
// doctor's name looked up in a column "Врач" and insert a visit that takes its patient's key, commit
// the read transaction and close. Each step prints what it got. It is built against the installed
// package as any other program is; the package installs this file with its documentation.
//   library_guide <database file>
// The database is made and filled when the file is missing.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "data_controls/db_edit.h"
#include "data_grid/column.h"
#include "data_grid/column_filter.h"
#include "data_grid/column_footer.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_filter.h"
#include "data_grid/grid_unit.h"
#include "data_grid/sum_list_grid.h"
#include "data_grid_fib/fib_dataset_features.h"
#include "firebird/client_library.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"
#include "firebird_datasets/fib_fields.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_source.h"
#include "platform/os/termination_signals.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/qt/qt_host.h"
#include "platform/ui/termination_watch.h"

namespace {

// Before step 1: the database file. The engine creates it from a CREATE DATABASE statement run on no
// connection (zero database and transaction handles); the tables are then made over a connection
// as any other statement, each committed before the rows that need it.
void RunCommitted(TFIBDatabase& db, TFIBTransaction& tr, const std::string& sql) {
    tr.StartTransaction();
    TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
    query->SetDatabase(&db);
    query->SetTransaction(&tr);
    query->SQL().SetText(sql);
    query->Execute();
    tr.Commit();
}

void CreateDatabase(const std::string& path) {
    IIBClientLibraryPtr library = GetClientLibrary(DefaultClientLibraryName);
    isc_db_handle handle = 0;
    isc_tr_handle none = 0;
    const std::string create = "CREATE DATABASE '" + path + "' USER 'SYSDBA'";
    if (library->isc_dsql_execute_immediate(StatusVector(), &handle, &none, 0, create.c_str(), 3, nullptr) !=
        0)
        RaiseServerError(*library, nullptr);
    library->isc_detach_database(StatusVector(), &handle);

    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    db->SetDBName(path);
    db->DBParams().SetText("user_name=SYSDBA");
    db->SetSQLDialect(3);
    tr->SetDefaultDatabase(db.get());
    db->SetConnected(true);
    RunCommitted(*db, *tr,
                 "CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60) NOT NULL)");
    RunCommitted(*db, *tr,
                 "CREATE TABLE DOCTORS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60) NOT NULL)");
    RunCommitted(
        *db, *tr,
        "CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY,"
        " PATIENT_ID INTEGER NOT NULL REFERENCES PATIENTS (ID), DOCTOR_ID INTEGER REFERENCES DOCTORS (ID),"
        " VISIT_DATE DATE, ROOM VARCHAR(10), AMOUNT NUMERIC(18,4), NOTE VARCHAR(100))");
    RunCommitted(*db, *tr, "CREATE SEQUENCE GEN_VISITS_ID");
    for (const char* values : {"1, 'Ivanova Anna'", "2, 'Petrov Boris'", "3, 'Sidorov Pavel'"})
        RunCommitted(*db, *tr, std::string("INSERT INTO PATIENTS (ID, NAME) VALUES (") + values + ")");
    for (const char* values : {"1, 'Смирнова Е. В.'", "2, 'Кузнецов И. А.'", "3, 'Попова О. Н.'"})
        RunCommitted(*db, *tr, std::string("INSERT INTO DOCTORS (ID, NAME) VALUES (") + values + ")");
    for (const char* values : {"1, 1, '2024-03-04', '101', 1500", "2, 2, '2024-03-05', '205', 700.5",
                               "3, 1, '2024-03-05', '101', 250.25", "1, 3, '2024-03-06', '102', 3000",
                               "2, 1, '2024-03-07', '101', 99.99", "3, 2, '2024-03-11', '205', 1200",
                               "1, 1, '2024-03-12', '101', 640"})
        RunCommitted(*db, *tr,
                     std::string("INSERT INTO VISITS (ID, PATIENT_ID, DOCTOR_ID, VISIT_DATE, ROOM, AMOUNT)"
                                 " VALUES (NEXT VALUE FOR GEN_VISITS_ID, ") +
                         values + ")");
    db->SetConnected(false);
}

// Step 1: a connection and a transaction; nothing else needs wiring. The read transaction sees
// what is committed while it runs (read_committed): a snapshot would go on showing the rows as
// they were when it started.
void Connect(TFIBDatabase& db, TFIBTransaction& tr, const std::string& path) {
    db.SetDBName(path);
    db.DBParams().SetText("user_name=SYSDBA");
    db.SetSQLDialect(3);
    tr.SetDefaultDatabase(&db);
    tr.TRParams().SetText("write\nread_committed\nrec_version\nnowait");
    db.SetConnected(true);
}

// Steps 2 and 3: the dataset writes its own statements from the table's metadata, as a desk that
// shares the database with others: a post writes only the columns changed (another desk's change of
// the others stays), and the record being edited is locked until the post is committed. The key
// comes from the generator as the record is made, so the record holds the key the server stores (a
// trigger filling a NULL key would leave the record without one).
void WriteVisitsAsADesk(TpFIBDataSet& visits) {
    TAutoUpdateOptions& update = visits.AutoUpdateOptions();
    update.SetUpdateTableName("VISITS");
    update.SetKeyFields("ID");
    update.SetGeneratorName("GEN_VISITS_ID");
    update.SetWhenGetGenID(wgOnNewRecord);
    update.SetAutoReWriteSqls(true);
    update.SetCanChangeSQLs(true);
    update.SetUpdateOnlyModifiedFields(true);
    visits.SetOptions(visits.Options() + TpFIBDsOptions{poProtectedEdit});
}

void OpenVisits(TpFIBDataSet& visits, TFIBDatabase& db, TFIBTransaction& tr) {
    visits.SetName("Visits");
    visits.SetDatabase(&db);
    visits.SetTransaction(&tr);
    visits.SetUpdateTransaction(&tr);
    visits.SetAutoCommit(true);  // each post is committed, and its lock released
    visits.SelectSQL().SetText(
        "SELECT ID, PATIENT_ID, VISIT_DATE, ROOM, AMOUNT, NOTE FROM VISITS ORDER BY ID");
    WriteVisitsAsADesk(visits);
    visits.Open();
}

// What is typed into the filter row becomes the dataset's record filter: every column's condition
// joined by AND, in the dataset's filter language. The move to the first record is the scroll that
// has the footers' sums counted again (a dataset still showing its record does not scroll).
void ApplyColumnFilters(TCustomDBGridEh& grid, TDataSet& dataSet) {
    std::string text;
    TDBGridColumnsEh& columns = *grid.Columns();
    for (int i = 0; i < columns.Count(); ++i) {
        const TSTColumnFilterEh* filter = ColumnFilterOf(columns.ColumnAt(i));
        const std::string condition = filter != nullptr ? LocalFilterText(*filter) : "";
        if (!condition.empty())
            text += (text.empty() ? "" : " AND ") + condition;
    }
    dataSet.SetFiltered(false);
    dataSet.SetFilterText(text);
    dataSet.SetFiltered(!text.empty());
    dataSet.First();
}

// Step 3: a grid with its columns (a click on a title sorts by it), the count and the sum in the
// footer, and the filter row.
TCustomDBGridEh& ShowInGrid(TForm& form, TDataSource& source, TpFIBDataSet& visits) {
    auto* grid = NewComponent<TCustomDBGridEh>(&form);
    grid->SetParent(&form);
    grid->SetBounds(8, 8, 600, 300);
    // A click marks the title and sorts; the sort of a TpFIBDataSet's records is the data_grid_fib
    // component's (InitializeFIBDatasetFeatures in main). Without either the marker shows and the
    // rows stay as they were.
    grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoAutoSortMarkingEh});
    grid->SetFooterRowCount(1);
    TDBGridColumnsEh& columns = *grid->Columns();
    for (const char* field : {"ID", "VISIT_DATE", "ROOM", "AMOUNT", "NOTE"}) {
        TColumnEh* column = columns.Add();
        column->SetFieldName(field);
        column->Title()->SetTitleButton(true);  // a click sorts by the column
    }
    columns.ColumnAt(0)->Footer()->SetValueType(fvtCount);
    columns.ColumnAt(3)->Footer()->SetValueType(fvtSum);
    grid->STFilter()->SetVisible(true);
    // What is typed into the filter row becomes the dataset's record filter.
    grid->OnFilterApply = [grid, &visits](TObject*) { ApplyColumnFilters(*grid, visits); };
    grid->SetDataSource(&source);
    grid->SumList()->SetActive(true);
    return *grid;
}

void PrintFooter(TCustomDBGridEh& grid, const std::string& when) {
    std::cout << when << ": " << grid.GetFooterText(0, 0) << " visits, amount " << grid.GetFooterText(3, 0)
              << '\n';
}

// Step 4: a condition in a filter cell, applied as the grid's OnFilterApply does on Enter.
void FilterByAmount(TCustomDBGridEh& grid, TpFIBDataSet& visits) {
    TDBGridColumnsEh& columns = *grid.Columns();
    TSTColumnFilterEh& amount = *ColumnFilterOf(columns.ColumnAt(3));
    amount.ParseExpressionText(">500");
    ApplyColumnFilters(grid, visits);
    PrintFooter(grid, "amount > 500");
    amount.ParseExpressionText("");
    ApplyColumnFilters(grid, visits);
}

// A click on the AMOUNT title, as the user's mouse gives it: the rows are sorted by the amount.
void SortByAmount(TForm& form, TCustomDBGridEh& grid, TpFIBDataSet& visits) {
    const TRect title = grid.CellRect(4, 0);  // grid column 4: the indicator, then ID, VISIT_DATE, ROOM
    const TPoint origin = grid.FormOrigin();
    const TPoint at{origin.X + (title.Left + title.Right) / 2, origin.Y + (title.Top + title.Bottom) / 2};
    platform::ui::PostMouseDown(form, mbLeft, {}, at);
    platform::ui::PostMouseUp(form, mbLeft, {}, at);
    Application->ProcessMessages();
    visits.First();
    std::cout << "sorted by a click on AMOUNT: first " << visits.FieldByName("AMOUNT")->DisplayText();
    visits.Last();
    std::cout << ", last " << visits.FieldByName("AMOUNT")->DisplayText() << '\n';
    visits.First();
}

// Another desk on the same database tries to edit the visit this one is editing: the lock refuses it.
void EditFromAnotherDesk(const std::string& path, const Variant& key) {
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    Connect(*db, *tr, path);
    TObjectPtr<TpFIBDataSet> visits = MakeComponent<TpFIBDataSet>(nullptr);
    OpenVisits(*visits, *db, *tr);
    visits->Locate("ID", {key}, {});
    try {
        visits->Edit();
        std::cout << "another desk: edits the same visit\n";
    } catch (const Exception& error) {
        std::cout << "another desk: " << error.Message << '\n';
    }
    db->SetConnected(false);
}

// Step 5: an edit control writes the current visit; Post sends the changed column and AutoCommit
// commits it.
void EditNote(TDBEditEh& note, TpFIBDataSet& visits, TFIBDatabase& db) {
    visits.First();
    visits.Edit();
    EditFromAnotherDesk(db.DBName(), visits.FieldByName("ID")->AsVariant());
    note.SetText("checked by the guide");
    note.CommitData();
    visits.Post();
    std::cout << "update statement:\n" << visits.UpdateSQL().Text();
    Variant saved;
    db.SelectValue("SELECT NOTE FROM VISITS WHERE ID = :ID", 0, saved, nullptr,
                   {visits.FieldByName("ID")->AsVariant()});
    std::cout << "saved note: " << saved.AsString() << '\n';
}

// Step 6: a new visit takes its key from the generator; edited again, it is found by that key.
void InsertAndEditVisit(TpFIBDataSet& visits, TFIBDatabase& db) {
    visits.Append();
    const Variant key = visits.FieldByName("ID")->AsVariant();
    visits.FieldByName("PATIENT_ID")->SetAsInteger(1);
    visits.FieldByName("ROOM")->SetAsString("104");
    visits.Post();
    visits.Edit();
    visits.FieldByName("NOTE")->SetAsString("edited after its insert");
    visits.Post();
    Variant saved;
    db.SelectValue("SELECT NOTE FROM VISITS WHERE ID = :ID", 0, saved, nullptr, {key});
    std::cout << "new visit's key from the generator: " << (key.IsNull() ? "none" : "yes")
              << ", edited: " << saved.AsString() << '\n';
    visits.Delete();  // the demo's database stays as it was
}

// Step 7: the server refuses a visit without a patient; the error names the column, the
// insertion is cancelled and the dataset is as before.
void InsertRefusedVisit(TpFIBDataSet& visits) {
    visits.Append();
    visits.FieldByName("ROOM")->SetAsString("101");
    try {
        visits.Post();
    } catch (const Exception& error) {
        visits.Cancel();
        std::cout << "refused: " << error.Message << '\n';
    }
}

// Step 11: master-detail. A dataset of the form's fields created one by one: a dataset given one
// field of its own makes no others, so a lookup field comes with every field the program reads.
template <class F>
F* AddField(TDataSet& dataSet, const std::string& name, int size = 0, TFieldKind kind = fkData) {
    auto* field = NewComponent<F>(&dataSet);
    field->FieldName = name;
    field->FieldKind = kind;
    if (size != 0)
        field->SetSize(size);
    field->SetDataSet(&dataSet);
    return field;
}

TObjectPtr<TpFIBDataSet> OpenTable(TFIBDatabase& db, TFIBTransaction& tr, const std::string& select) {
    TObjectPtr<TpFIBDataSet> table = MakeComponent<TpFIBDataSet>(nullptr);
    table->SetDatabase(&db);
    table->SetTransaction(&tr);
    table->SelectSQL().SetText(select);
    table->Open();
    return table;
}

// The visits of the master's current patient. The detail's DataSource is the master's data source;
// its select names the master's fields as MAS_ parameters (MAS_ID is the master's ID), and it is
// opened again with them whenever the master moves. ParamsToFieldsLinks gives a new visit the value
// of MAS_ID in PATIENT_ID, the master's key; without it the new visit's PATIENT_ID stays NULL.
// DOCTOR, the column "Врач", shows the name in DOCTORS of the visit's DOCTOR_ID.
void OpenPatientVisits(TpFIBDataSet& visits, TFIBDatabase& db, TFIBTransaction& tr, TDataSource& patients,
                       TDataSet& doctors) {
    visits.SetName("PatientVisits");
    visits.SetDatabase(&db);
    visits.SetTransaction(&tr);
    visits.SetUpdateTransaction(&tr);
    visits.SetAutoCommit(true);
    visits.SetDataSource(&patients);
    visits.SelectSQL().SetText(
        "SELECT ID, PATIENT_ID, DOCTOR_ID, VISIT_DATE, ROOM, AMOUNT, NOTE FROM VISITS"
        " WHERE PATIENT_ID = :MAS_ID ORDER BY ID");
    WriteVisitsAsADesk(visits);
    TStringList links;
    links.Add("PATIENT_ID=MAS_ID");  // field=parameter
    visits.AutoUpdateOptions().SetParamsToFieldsLinks(links);

    AddField<TFIBIntegerField>(visits, "ID");
    AddField<TFIBIntegerField>(visits, "PATIENT_ID");
    AddField<TFIBIntegerField>(visits, "DOCTOR_ID");
    AddField<TFIBDateField>(visits, "VISIT_DATE");
    AddField<TFIBstringField>(visits, "ROOM", 10);
    AddField<TFIBBCDField>(visits, "AMOUNT", 4);
    AddField<TFIBstringField>(visits, "NOTE", 100);
    auto* doctor = AddField<TFIBstringField>(visits, "DOCTOR", 60, fkLookup);
    doctor->DisplayLabel = "Врач";
    doctor->SetLookupDataSet(&doctors);
    doctor->KeyFields = "DOCTOR_ID";
    doctor->LookupKeyFields = "ID";
    doctor->LookupResultField = "NAME";
    visits.Open();
}

// Patients over their visits, side by side below the first grid; the visits' last column is the
// doctor's name.
void ShowMasterDetail(TForm& form, TDataSource& patients, TDataSource& visits) {
    const struct {
        TDataSource* source;
        TRect bounds;
        std::initializer_list<const char*> fields;
    } grids[] = {{&patients, {8, 350, 220, 150}, {"ID", "NAME"}},
                 {&visits, {236, 350, 480, 150}, {"ID", "VISIT_DATE", "ROOM", "AMOUNT", "DOCTOR"}}};
    for (const auto& [source, bounds, fields] : grids) {
        auto* grid = NewComponent<TCustomDBGridEh>(&form);
        grid->SetParent(&form);
        grid->SetBounds(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);  // left, top, width, height
        for (const char* field : fields) grid->Columns()->Add()->SetFieldName(field);
        grid->SetDataSource(source);
    }
}

// A new visit of the second patient: PATIENT_ID comes from the master, the key from the generator.
// The guide checks that the database holds the master's key; it ends with status 1 otherwise.
bool InsertVisitOfPatient(TpFIBDataSet& patients, TpFIBDataSet& visits, TFIBDatabase& db) {
    patients.Locate("ID", {Variant(2)}, {});
    const Variant patient = patients.FieldByName("ID")->AsVariant();
    std::cout << "master-detail: patient " << patients.FieldByName("NAME")->AsString() << ", "
              << visits.RecordCount() << " visits\n";
    visits.Append();
    visits.FieldByName("DOCTOR_ID")->SetAsInteger(2);
    visits.FieldByName("ROOM")->SetAsString("110");
    visits.Post();
    const Variant key = visits.FieldByName("ID")->AsVariant();
    Variant saved;
    db.SelectValue("SELECT PATIENT_ID FROM VISITS WHERE ID = :ID", 0, saved, nullptr, {key});
    const bool same = !saved.IsNull() && saved.AsInteger() == patient.AsInteger();
    std::cout << "new visit of patient " << patient.AsInteger() << ": PATIENT_ID "
              << visits.FieldByName("PATIENT_ID")->AsString() << " in the record, "
              << (saved.IsNull() ? "NULL" : saved.AsString()) << " in the database"
              << (same ? "" : " (not the master's key)") << '\n';
    std::cout << visits.FieldByName("DOCTOR")->DisplayLabel << ": "
              << visits.FieldByName("DOCTOR")->DisplayText() << '\n';
    visits.Delete();  // the demo's database stays as it was
    return same;
}

// Step 8: CommitRetaining keeps the read transaction's datasets open; a plain Commit ends the
// transaction and closes them.
void CommitReadTransaction(TFIBTransaction& tr, TpFIBDataSet& visits) {
    tr.CommitRetaining();
    std::cout << "after CommitRetaining: visits " << (visits.Active() ? "open" : "closed") << '\n';
    tr.Commit();
    std::cout << "after Commit: visits " << (visits.Active() ? "open" : "closed") << '\n';
}

// Step 9: ForceClose ends the transactions and detaches even where the connection is gone.
void CloseDatabase(TFIBDatabase& db, TFIBTransaction& tr) {
    tr.StartTransaction();
    db.ForceClose();
    std::cout << "after ForceClose: connected " << (db.Connected() ? "yes" : "no") << ", transaction "
              << (tr.Active() ? "active" : "ended") << '\n';
}

int RunGuide(const std::string& path) {
    // Ctrl+C and SIGTERM close the main form as its user would, and the program returns 0.
    TObjectPtr<TTerminationWatch> watch = MakeComponent<TTerminationWatch>(nullptr);
    if (!std::filesystem::exists(path))
        CreateDatabase(path);
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    Connect(*db, *tr, path);
    TObjectPtr<TpFIBDataSet> visits = MakeComponent<TpFIBDataSet>(nullptr);
    OpenVisits(*visits, *db, *tr);

    TDataSource source(nullptr);
    source.SetDataSet(visits.get());
    TForm* form = nullptr;
    Application->CreateForm(&form);
    TCustomDBGridEh& grid = ShowInGrid(*form, source, *visits);
    auto* note = NewComponent<TDBEditEh>(form);
    note->SetParent(form);
    note->SetBounds(8, 316, 300, 24);
    note->SetDataSource(&source);
    note->SetDataField("NOTE");
    form->Show();
    Application->ProcessMessages();

    PrintFooter(grid, "all visits");
    SortByAmount(*form, grid, *visits);
    FilterByAmount(grid, *visits);
    EditNote(*note, *visits, *db);
    InsertAndEditVisit(*visits, *db);
    InsertRefusedVisit(*visits);
    PrintFooter(grid, "after the edits");

    TObjectPtr<TpFIBDataSet> patients = OpenTable(*db, *tr, "SELECT ID, NAME FROM PATIENTS ORDER BY ID");
    TObjectPtr<TpFIBDataSet> doctors = OpenTable(*db, *tr, "SELECT ID, NAME FROM DOCTORS ORDER BY ID");
    TDataSource patientsSource(nullptr);
    patientsSource.SetDataSet(patients.get());
    TObjectPtr<TpFIBDataSet> patientVisits = MakeComponent<TpFIBDataSet>(nullptr);
    OpenPatientVisits(*patientVisits, *db, *tr, patientsSource, *doctors);
    TDataSource patientVisitsSource(nullptr);
    patientVisitsSource.SetDataSet(patientVisits.get());
    ShowMasterDetail(*form, patientsSource, patientVisitsSource);
    Application->ProcessMessages();
    const bool keyFromMaster = InsertVisitOfPatient(*patients, *patientVisits, *db);
    CommitReadTransaction(*tr, *visits);

    CloseDatabase(*db, *tr);
    return keyFromMaster ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: library_guide <database file>\n";
        return 2;
    }
    // Before any thread is made, so that none of them is broken off by the signals.
    platform::CatchTerminationSignals();
    platform::ui::QtHost host(argc, argv);
    Application->Initialize();
    InitializeDBGridEhUnit();
    InitializeFIBDatasetFeatures();
    int result = 0;
    try {
        result = RunGuide(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "library_guide: " << e.what() << '\n';
        result = 1;
    }
    FinalizeFIBDatasetFeatures();
    FinalizeDBGridEhUnit();
    return result;
}
