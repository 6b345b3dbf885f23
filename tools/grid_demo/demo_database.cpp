/*
 * Makes the demo's Firebird database at a path where none exists yet, and leaves an existing one
 * alone. EnsureDemoDatabase first removes build files left by dead processes. It then creates an
 * empty database under a per-process building name through the client library. FillDatabase runs
 * each schema statement in a transaction of its own and then every row in one more. Last, the file
 * is renamed onto the real path without replacing anything. A scope guard removes the building
 * file when creating or filling fails.
 */
#include "tools/grid_demo/demo_database.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

#include "firebird/client_library.h"
#include "firebird/database.h"
#include "firebird/fib_errors.h"
#include "firebird/fib_query.h"
#include "firebird/status_vector.h"
#include "firebird/transaction.h"
#include "platform/os/os_error.h"
#include "platform/rtl/scope_exit.h"

namespace grid_demo {

namespace {

namespace fs = std::filesystem;

// Each group is committed before the next, so the rows see the tables and the generator.
constexpr const char* kSchema[] = {
    "CREATE TABLE CUSTOMERS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40) NOT NULL, CITY VARCHAR(40))",
    "CREATE TABLE VISITS (ID INTEGER NOT NULL PRIMARY KEY,"
    " CUSTOMER_ID INTEGER NOT NULL REFERENCES CUSTOMERS (ID), VISIT_DATE DATE, ROOM VARCHAR(10),"
    " AMOUNT NUMERIC(18,4), PAID BOOLEAN DEFAULT FALSE NOT NULL, NOTE VARCHAR(100))",
    "CREATE SEQUENCE GEN_VISITS_ID",
};

// All rows run in a single transaction after the schema. Each visit takes its ID from
// GEN_VISITS_ID, and its CUSTOMER_ID names one of the three customers inserted first, which the
// REFERENCES constraint requires.
constexpr const char* kRows[] = {
    "INSERT INTO CUSTOMERS VALUES (1, 'Ivanova Anna', 'Moscow')",
    "INSERT INTO CUSTOMERS VALUES (2, 'Petrov Boris', 'Omsk')",
    "INSERT INTO CUSTOMERS VALUES (3, 'Sidorov Pavel', 'Tver')",
    ("INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 1, '2024-03-04', '101', 1500, TRUE, "
     "'first visit')"),
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 2, '2024-03-05', '205', 700.5, FALSE, NULL)",
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 3, '2024-03-05', '101', 250.25, FALSE, NULL)",
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 1, '2024-03-06', '102', 3000, TRUE, NULL)",
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 2, '2024-03-07', '101', 99.99, TRUE, 'repeat')",
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 3, '2024-03-11', '205', 1200, FALSE, NULL)",
    "INSERT INTO VISITS VALUES (NEXT VALUE FOR GEN_VISITS_ID, 1, '2024-03-12', '101', 640, FALSE, NULL)",
};

// Doubles every single quote so the path can sit inside an SQL string literal: O'Brien becomes
// 'O''Brien'.
std::string QuotedLiteral(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

void CreateEmptyDatabase(const std::string& path) {
    IIBClientLibraryPtr library = GetClientLibrary(DefaultClientLibraryName);
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const std::string create = "CREATE DATABASE " + QuotedLiteral(path) + " USER 'SYSDBA'";
    // db and tr start at 0 because the CREATE DATABASE statement attaches db itself.
    if (library->isc_dsql_execute_immediate(StatusVector(), &db, &tr, 0, create.c_str(), 3, nullptr) != 0)
        RaiseServerError(*library, nullptr);
    // The new database is detached here so that FillDatabase can attach to it again through the
    // components.
    library->isc_detach_database(StatusVector(), &db);
}

// Runs every statement of the array in one transaction and commits once after the last. Each
// statement gets a fresh query that is freed at the end of its iteration.
template <std::size_t N>
void RunCommitted(TFIBDatabase& db, TFIBTransaction& tr, const char* const (&statements)[N]) {
    tr.StartTransaction();
    for (const char* sql : statements) {
        TObjectPtr<TFIBQuery> query = MakeComponent<TFIBQuery>(nullptr);
        query->SetDatabase(&db);
        query->SetTransaction(&tr);
        query->SQL().SetText(sql);
        query->Execute();
    }
    tr.Commit();
}

void FillDatabase(const std::string& path) {
    TObjectPtr<TFIBDatabase> db = MakeComponent<TFIBDatabase>(nullptr);
    TObjectPtr<TFIBTransaction> tr = MakeComponent<TFIBTransaction>(nullptr);
    db->SetDBName(path);
    db->DBParams().SetText("user_name=SYSDBA");
    db->SetSQLDialect(3);
    tr->SetDefaultDatabase(db.get());
    db->SetConnected(true);
    for (const char* sql : kSchema) {
        // A one-element array, so RunCommitted commits this statement before the next starts.
        const char* const one[] = {sql};
        RunCommitted(*db, *tr, one);
    }
    RunCommitted(*db, *tr, kRows);
    db->SetConnected(false);
}

// The database is made under a name of its own, "<folder>/.<name>.<pid>.building", and takes its
// real name only once filled, so a start cut short never leaves a half-made database there.
constexpr std::string_view kBuildingEnd = ".building";

// Gives "." plus the file name plus ".", so "/data/demo.fdb" gives ".demo.fdb.".
std::string BuildingPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".";
}

// For "/data/demo.fdb" in process 4242 this gives "/data/.demo.fdb.4242.building".
fs::path BuildingName(const fs::path& path) {
    return path.parent_path() /
           (BuildingPrefix(path) + std::to_string(::getpid()) + std::string(kBuildingEnd));
}

// The process that was building, when the name is a building name of the path.
std::optional<pid_t> BuilderOf(const fs::path& path, const std::string& name) {
    const std::string prefix = BuildingPrefix(path);
    // The length test requires at least one character between the prefix and the ending, and rfind
    // at 0 tests the prefix.
    if (name.size() <= prefix.size() + kBuildingEnd.size() || name.rfind(prefix, 0) != 0 ||
        !name.ends_with(kBuildingEnd))
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - kBuildingEnd.size());
    // Allowing at most 9 digits keeps std::stol in range, so ".demo.fdb.4242.building" gives 4242,
    // while ".demo.fdb.x1.building" gives nullopt.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

// Builds left by starts that were killed; one still running (another first start) is let be.
void RemoveAbandonedBuilds(const fs::path& path) {
    std::error_code ec;
    // A bare file name has an empty parent, so the current folder is searched.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // With ec set, a folder that cannot be read yields no entries instead of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::optional<pid_t> builder = BuilderOf(path, entry.path().filename().string());
        // Signal 0 only probes whether the process exists; ESRCH means it is gone, while EPERM
        // keeps the file. A file under this process's own pid is left from an earlier process with
        // the same pid, because this call has not started building yet.
        if (builder && (*builder == ::getpid() || (::kill(*builder, 0) != 0 && errno == ESRCH)))
            fs::remove(entry.path(), ec);
    }
}

}  // namespace

bool EnsureDemoDatabase(const std::string& path) {
    // Returns true only when this call put a new database in place.
    if (fs::exists(path))
        return false;
    RemoveAbandonedBuilds(path);
    const fs::path building = BuildingName(path);
    std::error_code ec;
    {
        TScopeFail removeHalfBuilt([&] { fs::remove(building, ec); });
        CreateEmptyDatabase(building.string());
        FillDatabase(building.string());
    }
    // Another first start may have put its database in place meanwhile: that one stays.
    if (::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
        // errno is saved before fs::remove can overwrite it.
        const int error = errno;
        fs::remove(building, ec);
        // EEXIST means another start put its database in place first; this build is dropped and
        // the result is false, as if the file had been there all along.
        if (error == EEXIST)
            return false;
        throw EOSError("Cannot put the database in place as \"" + path + "\". " + std::strerror(error),
                       error);
    }
    return true;
}

}  // namespace grid_demo
