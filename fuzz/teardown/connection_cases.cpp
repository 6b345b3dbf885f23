// A connection, its transaction and a dataset held by globals, still connected (the dataset in
// edit) when main returns: they are freed by the exit's static destructors, after the client
// library's own exit-time teardown, and the program must still end with main's status.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "firebird/client_library.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset.h"
#include "fuzz/teardown/teardown_cases.h"

namespace teardown {
namespace {

// The engine's lock and temporary files and the database, in a folder that goes last of all.
class ScratchFolder {
  public:
    // When Make was never called the path is empty and nothing is removed; removal errors are
    // ignored.
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Make() {
        // mkdtemp rewrites the XXXXXX in place, so the string's own buffer must be passed and is
        // then the folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "sanitize_teardown_XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "a scratch folder");
        path_ = pattern;
        // The third argument 1 overwrites any value already set, so the engine's lock and
        // temporary files land in this folder and go with it.
        setenv("FIREBIRD_LOCK", path_.c_str(), 1);
        setenv("FIREBIRD_TMP", path_.c_str(), 1);
        return path_;
    }

  private:
    std::filesystem::path path_;
};

// Defined before the other globals, so static destruction frees it after the database, transaction
// and dataset, deleting the folder last.
ScratchFolder g_scratch;
TObjectPtr<TFIBDatabase> g_database;
TObjectPtr<TFIBTransaction> g_transaction;
TObjectPtr<TpFIBDataSet> g_patients;

// Creates the file with no attached database and no transaction, dialect 3; a nonzero status
// raises the server's error. The handle is detached again so the component can connect on its own.
void CreateDatabase(const std::string& file) {
    IIBClientLibraryPtr library = GetClientLibrary(DefaultClientLibraryName);
    isc_db_handle handle = 0;
    isc_tr_handle none = 0;
    const std::string create = "CREATE DATABASE '" + file + "' USER 'SYSDBA'";
    if (library->isc_dsql_execute_immediate(StatusVector(), &handle, &none, 0, create.c_str(), 3, nullptr) !=
        0)
        RaiseServerError(*library, nullptr);
    library->isc_detach_database(StatusVector(), &handle);
}

// Each statement runs in its own committed transaction, so the shared transaction is inactive
// again for the next call; the query is freed on return.
void RunCommitted(const std::string& sql) {
    g_transaction->StartTransaction();
    TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
    query->SetDatabase(g_database.get());
    query->SetTransaction(g_transaction.get());
    query->SQL().SetText(sql);
    query->Execute();
    g_transaction->Commit();
}

void Connect() {
    const std::string file = (g_scratch.Make() / "patients.fdb").string();
    CreateDatabase(file);
    g_database = MakeComponent<TFIBDatabase>(nullptr);
    g_transaction = MakeComponent<TFIBTransaction>(nullptr);
    g_database->SetDBName(file);
    g_database->DBParams().SetText("user_name=SYSDBA");
    g_database->SetSQLDialect(3);
    g_transaction->SetDefaultDatabase(g_database.get());
    g_database->SetConnected(true);
    RunCommitted("CREATE TABLE PATIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60))");
    RunCommitted("INSERT INTO PATIENTS VALUES (1, 'Ivanova Anna')");
}

// Returns with the transaction started and never committed, leaving it to the globals' static
// destructors.
int LeaveTransactionActive() {
    Connect();
    g_transaction->StartTransaction();
    Require(g_transaction->Active(), "the transaction runs");
    return 0;
}

// Leaves an unposted change to NAME in the open dataset, which stays in edit until static
// destruction.
int LeaveDataSetInEdit() {
    Connect();
    g_patients = MakeComponent<TpFIBDataSet>(nullptr);
    g_patients->SetDatabase(g_database.get());
    g_patients->SetTransaction(g_transaction.get());
    g_patients->SetUpdateTransaction(g_transaction.get());
    g_patients->SelectSQL().SetText("SELECT ID, NAME FROM PATIENTS");
    g_patients->AutoUpdateOptions().SetUpdateTableName("PATIENTS");
    g_patients->AutoUpdateOptions().SetAutoReWriteSqls(true);
    g_patients->AutoUpdateOptions().SetCanChangeSQLs(true);
    g_patients->Open();
    g_patients->Edit();
    g_patients->FieldByName("NAME")->SetAsString("Ivanova Anna Petrovna");
    Require(g_patients->State() == dsEdit, "the dataset is in edit");
    return 0;
}

}  // namespace

std::vector<Case> ConnectionCases() {
    return {
        {"static-transaction-active", [] { return LeaveTransactionActive(); }},
        {"static-dataset-in-edit", [] { return LeaveDataSetInEdit(); }},
    };
}

}  // namespace teardown
