// A clinic program of its own on the kiosk's libraries, built as another CMake project builds it
// (check-consumer builds it against an install and from the source tree): a database on the embedded
// engine, its visits in a grid with a sum footer, an amount typed into an edit control, posted and
// committed; it prints what the grid and a second connection then show.
//   clinic_consumer <database file>   (made by the program; the file must not exist)
#include <exception>
#include <iostream>
#include <string>

#include "data_controls/db_edit.h"
#include "data_grid/column.h"
#include "data_grid/column_footer.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_unit.h"
#include "data_grid/sum_list_grid.h"
#include "firebird/client_library.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "platform/db/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/qt/qt_host.h"
#include "platform/ui/resources.h"

namespace {

// Creates the database file through the client library's execute_immediate with empty database and
// transaction handles, in dialect 3; a nonzero status raises the server error, and otherwise the
// handle it filled is detached so Connect can attach afresh.
void CreateDatabase(const std::string& path) {
    IIBClientLibraryPtr library = GetClientLibrary(DefaultClientLibraryName);
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const std::string create = "CREATE DATABASE '" + path + "' USER 'SYSDBA'";
    if (library->isc_dsql_execute_immediate(StatusVector(), &db, &tr, 0, create.c_str(), 3, nullptr) != 0)
        RaiseServerError(*library, nullptr);
    library->isc_detach_database(StatusVector(), &db);
}

// Sets up one attachment and its default transaction; used for the program's own connection and
// again for the second one that reads the committed value.
void Connect(TFIBDatabase& db, TFIBTransaction& tr, const std::string& path) {
    db.SetDBName(path);
    db.DBParams().SetText("user_name=SYSDBA");
    db.SetSQLDialect(3);
    tr.SetDefaultDatabase(&db);
    // Read committed: the dataset sees what was committed after it opened.
    tr.TRParams().SetText("write\nread_committed\nrec_version\nnowait");
    // Connects last, once the name, parameters and dialect are set.
    db.SetConnected(true);
}

// Each statement gets its own committed transaction, so the CREATE TABLE is committed before the
// inserts use the table, and each row is committed on its own.
void RunCommitted(TFIBDatabase& db, TFIBTransaction& tr, const std::string& sql) {
    tr.StartTransaction();
    TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
    query->SetDatabase(&db);
    query->SetTransaction(&tr);
    query->SQL().SetText(sql);
    query->Execute();
    tr.Commit();
}

void FillVisits(TFIBDatabase& db, TFIBTransaction& tr) {
    RunCommitted(db, tr,
                 "CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY, PATIENT VARCHAR(40),"
                 " AMOUNT NUMERIC(18,2))");
    // Three visits, so the count footer reads 3 and the sum is 1500 + 700.5 + 250.25 = 2450.75.
    for (const char* row :
         {"(1, 'Ivanova Anna', 1500)", "(2, 'Petrov Boris', 700.5)", "(3, 'Sidorov Pavel', 250.25)"})
        RunCommitted(db, tr, std::string("INSERT INTO VISITS VALUES ") + row);
}

void OpenVisits(TpFIBDataSet& visits, TFIBDatabase& db, TFIBTransaction& tr) {
    visits.SetDatabase(&db);
    visits.SetTransaction(&tr);
    // Reads and updates go through the one transaction; with AutoCommit a Post commits it, which
    // the second connection depends on.
    visits.SetUpdateTransaction(&tr);
    visits.SetAutoCommit(true);
    visits.SelectSQL().SetText("SELECT ID, PATIENT, AMOUNT FROM VISITS ORDER BY ID");
    // Update statements for VISITS are generated from the select.
    visits.AutoUpdateOptions().SetUpdateTableName("VISITS");
    visits.AutoUpdateOptions().SetAutoReWriteSqls(true);
    visits.AutoUpdateOptions().SetCanChangeSQLs(true);
    visits.Open();
}

TCustomDBGridEh& ShowInGrid(TForm& form, TDataSource& source) {
    auto* grid = NewComponent<TCustomDBGridEh>(&form);
    grid->SetParent(&form);
    grid->SetBounds(8, 8, 500, 200);
    // One footer row: column 0 counts records and column 2 sums AMOUNT; the sum list must be
    // active for the footers to be computed.
    grid->SetFooterRowCount(1);
    for (const char* field : {"ID", "PATIENT", "AMOUNT"}) grid->Columns()->Add()->SetFieldName(field);
    grid->Columns()->ColumnAt(0)->Footer()->SetValueType(fvtCount);
    grid->Columns()->ColumnAt(2)->Footer()->SetValueType(fvtSum);
    grid->SetDataSource(&source);
    grid->SumList()->SetActive(true);
    return *grid;
}

void PrintFooter(TCustomDBGridEh& grid, const std::string& when) {
    // GetFooterText takes the column first, then the footer row.
    std::cout << when << ": " << grid.GetFooterText(0, 0) << " visits, amount " << grid.GetFooterText(2, 0)
              << '\n';
}

void PrintCommittedAmount(const std::string& path) {
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    Connect(*db, *tr, path);
    Variant amount;
    // A separate attachment sees only what was committed, so it shows whether the Post reached the
    // database.
    db->SelectValue("SELECT AMOUNT FROM VISITS WHERE ID = 2", 0, amount);
    std::cout << "second connection: visit 2 amount " << amount.AsString() << '\n';
    db->SetConnected(false);
}

void Run(const std::string& path) {
    CreateDatabase(path);
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    Connect(*db, *tr, path);
    FillVisits(*db, *tr);
    TObjectPtr<TpFIBDataSet> visits = MakeComponent<TpFIBDataSet>(nullptr);
    OpenVisits(*visits, *db, *tr);

    TDataSource source(nullptr);
    source.SetDataSet(visits.get());
    TForm* form = nullptr;
    Application->CreateForm(&form);
    TCustomDBGridEh& grid = ShowInGrid(*form, source);
    auto* amount = NewComponent<TDBEditEh>(form);
    amount->SetParent(form);
    amount->SetBounds(8, 216, 200, 24);
    amount->SetDataSource(&source);
    amount->SetDataField("AMOUNT");
    form->Show();
    Application->ProcessMessages();
    PrintFooter(grid, "opened");

    // Order matters: Locate picks visit 2, Edit puts the record in edit mode, CommitData writes
    // the edit control's text into the field, and only then does Post store it; the sum becomes
    // 1500 + 99.5 + 250.25 = 1849.75.
    visits->Locate("ID", Variant(2), {});
    visits->Edit();
    amount->SetText("99.5");
    amount->CommitData();
    visits->Post();
    PrintFooter(grid, "posted");
    PrintCommittedAmount(path);

    // The controls drop the local data source before the forms are destroyed, and the dataset is
    // closed before the database disconnects.
    grid.SetDataSource(nullptr);
    amount->SetDataSource(nullptr);
    Application->DestroyForms();
    visits->Close();
    db->SetConnected(false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: clinic_consumer <database file>\n";
        // Exit code 2 for a wrong call, 1 for a std::exception from Run, 0 otherwise.
        return 2;
    }
    // The host comes before Application is initialized; the grid unit is initialized after that
    // and finalized at the end, even when Run throws a std::exception.
    platform::ui::QtHost host(argc, argv);
    Application->Initialize();
    InitializeDBGridEhUnit();
    // The grid's glyphs come with its library.
    std::cout << "grid glyph DBSMDOWNEH: " << platform::ui::GetResource("DBSMDOWNEH").Extension << '\n';
    int result = 0;
    try {
        Run(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "clinic_consumer: " << e.what() << '\n';
        result = 1;
    }
    FinalizeDBGridEhUnit();
    return result;
}
