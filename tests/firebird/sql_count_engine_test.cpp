// Statements derived by the SQL text routines, run on the embedded engine: every count statement
// must give the number of rows its select returns, and added conditions must keep the statement
// valid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "firebird/client_library.h"
#include "firebird/sql_text_routines.h"
#include "firebird/status_vector.h"
#include "tests/firebird/count_cases.h"
#include "tests/firebird/embedded_query.h"
#include "tests/support/temp_dir.h"

namespace {

// One database of isc_start_multiple's list.
struct TransactionExistenceBlock {
    // The address of the attachment handle that the create statement filled in.
    isc_db_handle* database;
    // A zero length with the null tpb below makes the engine start the transaction with its
    // default parameters.
    int tpbLength;
    const char* tpb;
};

// Created and committed in a transaction of its own before any row goes in; the procedure returns
// the ID and AMOUNT of one client's orders, used by the CLIENT_ORDERS cases.
constexpr const char* kSchema[] = {
    "CREATE TABLE CLIENTS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), CITY VARCHAR(40))",
    "CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, CLIENT_ID INTEGER, AMOUNT INTEGER, NOTE "
    "VARCHAR(60))",
    "CREATE PROCEDURE CLIENT_ORDERS (CLIENT INTEGER) RETURNS (ID INTEGER, AMOUNT INTEGER) AS BEGIN "
    "FOR SELECT ID, AMOUNT FROM ORDERS WHERE CLIENT_ID = :CLIENT INTO :ID, :AMOUNT DO SUSPEND; END",
};

// Keywords and comment marks inside the strings must not count.
constexpr const char* kRows[] = {
    "INSERT INTO CLIENTS VALUES (1, 'Anna', 'Omsk')",
    "INSERT INTO CLIENTS VALUES (2, 'Boris', 'Tomsk')",
    "INSERT INTO CLIENTS VALUES (3, 'Vera', 'Omsk')",
    "INSERT INTO CLIENTS VALUES (4, 'Gleb', 'Kazan')",
    "INSERT INTO CLIENTS VALUES (5, 'Dina', 'Omsk')",
    "INSERT INTO ORDERS VALUES (1, 1, 10, 'where is it')",
    "INSERT INTO ORDERS VALUES (2, 1, 25, 'order by phone')",
    "INSERT INTO ORDERS VALUES (3, 2, 5, NULL)",
    "INSERT INTO ORDERS VALUES (4, 3, 40, 'group by -- not a comment')",
    "INSERT INTO ORDERS VALUES (5, 3, 15, 'x')",
    "INSERT INTO ORDERS VALUES (6, 3, 60, 'union select')",
    "INSERT INTO ORDERS VALUES (7, 5, 8, '/* not a comment */')",
};

// One temporary directory, client library, database and transaction serve every test of the suite;
// the rows are never committed, and the teardown rolls them back and drops the database.
class SqlTextOnEngine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_THROW(dir_ = std::make_unique<testsupport::TempDir>("fibsql"));
        // The engine keeps its lock and sort files where it was first told, when the library is loaded.
        if (ClientLibraryCache().empty()) {
            // The third argument 1 replaces any value already inherited from the environment.
            setenv("FIREBIRD_LOCK", dir_->Path().c_str(), 1);
            setenv("FIREBIRD_TMP", dir_->Path().c_str(), 1);
        }
        // Loaded only after the variables are set, so a first load picks them up.
        lib_ = GetClientLibrary(DefaultClientLibraryName);
        const std::string create = "CREATE DATABASE '" + (*dir_ / "sql.fdb").string() + "' USER 'SYSDBA'";
        // With db_ and tr_ still zero, CREATE DATABASE both creates the file and fills db_ with
        // the new attachment that every later call uses; StatusVector()[1] is the engine's first
        // error code.
        ASSERT_EQ(lib_->isc_dsql_execute_immediate(StatusVector(), &db_, &tr_, 0, create.c_str(), 3, nullptr),
                  0)
            << StatusVector()[1];
        // The schema goes into its own transaction; the commit below sets tr_ back to zero, which
        // Start needs before opening another.
        Start();
        for (const char* sql : kSchema) Execute(sql);
        for (const char* sql : fbtest::kCountTables) Execute(sql);
        ASSERT_EQ(lib_->isc_commit_transaction(StatusVector(), &tr_), 0);
        // The rows go into a second transaction that stays open for all tests.
        Start();
        for (const char* sql : kRows) Execute(sql);
        for (const char* sql : fbtest::kCountRows) Execute(sql);
    }

    static void TearDownTestSuite() {
        // A handle is zero if setup stopped before it or it was already released, so only live
        // handles are rolled back or dropped.
        if (tr_ != 0)
            lib_->isc_rollback_transaction(StatusVector(), &tr_);
        if (db_ != 0)
            lib_->isc_drop_database(StatusVector(), &db_);
        // The library goes after the calls that need it and before the directory holding the
        // engine's lock and sort files.
        lib_.reset();
        dir_.reset();
    }

    // Starts one transaction on the single database; tr_ must be zero, as it is at first and after
    // a commit.
    static void Start() {
        TransactionExistenceBlock teb{&db_, 0, nullptr};
        ASSERT_EQ(lib_->isc_start_multiple(StatusVector(), &tr_, 1, &teb), 0);
    }

    // Runs a statement with no parameters or output in tr_, dialect 3; a failure shows the
    // statement and the engine's first error code.
    static void Execute(const char* sql) {
        ASSERT_EQ(lib_->isc_dsql_execute_immediate(StatusVector(), &db_, &tr_, 0, sql, 3, nullptr), 0)
            << sql << " " << StatusVector()[1];
    }

    // Fetches every row of the statement itself, whereas Integer reads the single value a count
    // statement gives.
    static std::int64_t Rows(const std::string& sql) {
        return fbtest::TEmbeddedQuery(*lib_, db_, tr_, sql).CountRows();
    }

    static std::int64_t Integer(const std::string& sql) {
        return fbtest::TEmbeddedQuery(*lib_, db_, tr_, sql).ReadInteger();
    }

    static inline std::unique_ptr<testsupport::TempDir> dir_;
    static inline IIBClientLibraryPtr lib_;
    static inline isc_db_handle db_ = 0;
    static inline isc_tr_handle tr_ = 0;
};

struct TCountCase {
    const char* sql;
    std::int64_t rows;
};

// The counts follow from the rows above: the left join gives 8 because clients 1, 2, 3 and 5 have
// 2, 1, 3 and 1 orders and client 4, with none, still yields one row; union gives the 5 distinct
// IDs, union all 5 plus 7 = 12.
constexpr TCountCase kCountCases[] = {
    {"select * from CLIENTS", 5},
    {"select c.NAME, o.AMOUNT from CLIENTS c join ORDERS o on o.CLIENT_ID = c.ID where o.AMOUNT > 10 "
     "order by o.AMOUNT",
     4},
    {"select * from CLIENTS c left join ORDERS o on o.CLIENT_ID = c.ID", 8},
    {"select c.ID, (select count(*) from ORDERS o where o.CLIENT_ID = c.ID) as N from CLIENTS c "
     "where c.CITY = 'Omsk'",
     3},
    {"select * from ORDERS where NOTE <> 'group by where' -- a comment to the end", 6},
    {"/* report */\nselect NAME from CLIENTS -- all of them\nwhere ID > 2\norder by NAME", 3},
    {"select ID\n-- from nowhere where\nfrom ORDERS\n-- order by nothing\nwhere AMOUNT > 9 -- ten and up\n"
     "and CLIENT_ID <> 5",
     5},
    {"select ID from ORDERS where NOTE = 'where is it' or NOTE like '%order by%'", 2},
    {"select o.* from ORDERS o where exists (select 1 from CLIENTS c where c.ID = o.CLIENT_ID and "
     "c.CITY = 'Tomsk')",
     1},
    {"select * from (select CLIENT_ID, sum(AMOUNT) as TOTAL from ORDERS group by CLIENT_ID) t "
     "where t.TOTAL > 20",
     2},
    {"select ID from CLIENTS where ID > 1 plan (CLIENTS natural)", 4},
    {"-- clients of Omsk\nselect * from CLIENTS where CITY = 'Omsk'", 3},
    {"select * from ORDERS where CLIENT_ID in (select ID from CLIENTS where CITY = 'Omsk') for update", 6},
    {"select ID from CLIENTS where NAME starting with 'A' with lock", 1},
    {"select * from CLIENT_ORDERS(3)", 3},
    {"select p.ID from CLIENT_ORDERS(1) p where p.AMOUNT > 5 order by p.ID", 2},
    {"select ID, AMOUNT + 1, NOTE || '!' from ORDERS where AMOUNT between 5 and 50 order by 2 desc", 6},
    // Statements whose rows are not the rows of their FROM clause.
    {"select distinct CITY from CLIENTS", 3},
    {"-- cities\nselect distinct CITY from CLIENTS plan (CLIENTS natural) order by CITY", 3},
    {"SELECT first 2 distinct CITY FROM CLIENTS", 2},
    {"select distinct c.ID, o.ID from CLIENTS c join ORDERS o on o.CLIENT_ID = c.ID", 7},
    {"select CITY, count(*) from CLIENTS group by CITY having count(*) > 1", 1},
    {"select ID from CLIENTS union select CLIENT_ID from ORDERS", 5},
    {"select ID from CLIENTS union all select CLIENT_ID from ORDERS order by 1", 12},
    {"select CITY from CLIENTS where ID < 3\r\nunion\r\nselect CITY from CLIENTS where ID > 3", 3},
    {"select first 3 skip 1 * from ORDERS o join CLIENTS c on c.ID = o.CLIENT_ID order by o.ID", 3},
    {"select * from ORDERS order by ID rows 2 to 4", 3},
    {"select ID from ORDERS order by ID offset 5 rows fetch next 10 rows only", 2},
    {"select count(*) from ORDERS", 1},
    {"select sum(AMOUNT), max(AMOUNT) from ORDERS where CLIENT_ID = 99", 1},
    {"select CLIENT_ID, count(*) over () from ORDERS -- a window, not a group", 7},
};

// The select is prepared first so GetCountSQL gets its column count; the select's own rows and the
// derived count must both equal the expected figure.
TEST_F(SqlTextOnEngine, CountStatementCountsTheRowsTheSelectReturns) {
    for (const TCountCase& c : kCountCases) {
        SCOPED_TRACE(c.sql);
        std::string count;
        try {
            fbtest::TEmbeddedQuery select(*lib_, db_, tr_, c.sql);
            count = GetCountSQL(c.sql, select.ColumnCount());
            // An empty text would mean no count statement was derived for this shape.
            ASSERT_FALSE(count.empty());
            EXPECT_EQ(select.CountRows(), c.rows);
            // The count runs in the same transaction, so it sees the uncommitted rows as the
            // select does.
            EXPECT_EQ(Integer(count), c.rows) << count;
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message << "\n" << count;
        }
    }
}

// Selects of every shape: each count statement runs and gives the rows its select returns.
TEST_F(SqlTextOnEngine, CountStatementOfEverySelectShapeGivesItsRows) {
    // These selects carry no expected counts: each one's fetched rows are the reference.
    for (const char* sql : fbtest::kCountSelects) {
        SCOPED_TRACE(sql);
        std::string count;
        try {
            fbtest::TEmbeddedQuery select(*lib_, db_, tr_, sql);
            count = GetCountSQL(sql, select.ColumnCount());
            EXPECT_EQ(Integer(count), select.CountRows()) << count;
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message << "\n" << count;
        }
    }
}

// Each count proves the condition took effect: in the WITH LOCK case Anna (ID 1) and Gleb (Kazan,
// ID 4) match, and ID > 1 leaves 1 row only if the condition binds to the whole OR rather than its
// last term; in the ROWS case five orders exceed 9 and ROWS 2 to 4 keeps 3, so the filter must
// come before ROWS.
TEST_F(SqlTextOnEngine, AddedConditionsKeepTheStatementValid) {
    const struct {
        const char* sql;
        const char* cond;
        std::int64_t rows;
    } cases[] = {
        {"select * from CLIENTS -- every client", "CITY = 'Omsk'", 3},
        {"select * from ORDERS where NOTE <> 'group by where' -- a comment to the end", "ID > 3", 4},
        {"/* report */\nselect NAME from CLIENTS -- all of them\nwhere ID > 2\norder by NAME", "ID <> 4", 2},
        {"select * from ORDERS order by ID rows 2 to 4", "AMOUNT > 9", 3},
        {"select ID from CLIENTS where NAME starting with 'A' or CITY = 'Kazan' with lock", "ID > 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        for (bool indent : {false, true}) {
            // Each case is derived both without and with indentation, and both forms must run.
            const std::string sql = AddToWhere(c.sql, c.cond, indent);
            try {
                EXPECT_EQ(Rows(sql), c.rows) << sql;
            } catch (const Exception& e) {
                ADD_FAILURE() << e.Message << "\n" << sql;
            }
        }
    }
}

}  // namespace
