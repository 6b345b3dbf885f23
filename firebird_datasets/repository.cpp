/*
 * Remembers, per database, which repository tables exist as a three-character state text, testing
 * each table at most once through a short transaction of its own. RepositoryTableExists reads that
 * text, runs TestTable for an untested table the database uses, stores the result and asks for
 * free notification so that Notification drops the text of a database that goes away. The column
 * questions of the dataset turn a column's relation and name into a field-info lookup in the
 * table-info collection and pass the info to a predicate. DatabaseRepository gives each database a
 * repository of its own on first use.
 */
#include "firebird_datasets/repository.h"

#include "firebird/database.h"
#include "firebird/fib_query.h"
#include "firebird/transaction.h"
#include "firebird_datasets/metadata_queries.h"

namespace {

// One '2' per repository table, indexed by table - 1.
constexpr const char* kNotTested = "222";

// Any value other than the first two, rtErrorMessages included, names the error-messages table.
const char* TableName(TRepositoryTable table) {
    switch (table) {
        case rtFieldsInfo:
            return "FIB$FIELDS_INFO";
        case rtDataSetsInfo:
            return "FIB$DATASETS_INFO";
        default:
            return "FIB$ERROR_MESSAGES";
    }
}

// The UseRepositories flag a database must carry before a table is tested.
TFIBUseRepository UseOf(TRepositoryTable table) {
    switch (table) {
        case rtFieldsInfo:
            return urFieldsInfo;
        case rtDataSetsInfo:
            return urDataSetInfo;
        default:
            return urErrorMessagesInfo;
    }
}

// XSQLVAR names carry an explicit length. A length of zero or less gives an empty string, for
// which AskColumn answers false.
std::string NameOf(const char* chars, short length) {
    return std::string(chars, static_cast<std::size_t>(length > 0 ? length : 0));
}

}  // namespace

TpFIBRepository::TpFIBRepository(TComponent* AOwner)
    : TComponent(AOwner), tables_(MakeComponent<TpFIBTableInfoCollect>(*this)) {}

TpFIBRepository::TpFIBRepository(TCacheList& queries, TComponent* AOwner) : TpFIBRepository(AOwner) {
    queries_ = &queries;
}

TpFIBRepository::~TpFIBRepository() = default;

bool TpFIBRepository::RepositoryTableExists(TFIBDatabase& database, TRepositoryTable table) {
    const std::lock_guard guard(lock_);
    // A database being designed may get its tables at any moment: nothing is remembered.
    if (database.ComponentState().Contains(csDesigning))
        states_.clear();
    const auto found = states_.find(&database);
    // An unknown database counts as untested. For a known one, table 2 reads the second character.
    const char state = found == states_.end() ? '2' : found->second[static_cast<std::size_t>(table - 1)];
    if (state != '2')
        return state == '1';
    // An unused table is reported absent without storing anything, so enabling its use later still
    // leads to a test.
    if (!database.UseRepositories.Contains(UseOf(table)))
        return false;
    const bool exists = TestTable(database, table);
    // The text "222" is added only when the database has none yet, which is the only case that
    // registers for free notification.
    auto [line, added] = states_.try_emplace(&database, kNotTested);
    if (added)
        database.FreeNotification(this);
    // For example, finding table 2 present turns "222" into "212". An exception from TestTable
    // leaves the text as it was, because nothing is stored before the test returns.
    line->second[static_cast<std::size_t>(table - 1)] = exists ? '1' : '0';
    return exists;
}

// Counts the RDB$RELATIONS rows with the table's name and RDB$FLAGS = 1, inside its own
// transaction, which is committed after the query is closed.
bool TpFIBRepository::TestTable(TFIBDatabase& database, TRepositoryTable table) {
    TObjectPtr<TFIBTransaction> transaction = MakeComponent<TFIBTransaction>(nullptr);
    transaction->TimeoutAction = TACommit;
    transaction->SetDefaultDatabase(&database);
    TObjectPtr<TFIBQuery> query = MakeQuery(
        *transaction,
        "select COUNT(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$FLAGS = 1 and RDB$RELATION_NAME=?RT");
    query->ParamByName("RT").WriteAsString(TableName(table));
    transaction->StartTransaction();
    query->ExecQuery();
    const bool exists = !query->Eof() && query->GetFieldByIndex(0).ReadAsInt64() >= 1;
    query->Close();
    transaction->Commit();
    return exists;
}

std::string TpFIBRepository::RepositoryState(const TFIBDatabase& database) const {
    const std::lock_guard guard(lock_);
    const auto found = states_.find(&database);
    // A database never tested reads as "222".
    return found == states_.end() ? kNotTested : found->second;
}

bool TpFIBRepository::AskColumn(const TFIBCustomDataSet& dataSet, const std::string& table,
                                const std::string& column,
                                const std::function<bool(TpFIBFieldInfo&)>& answer) {
    TFIBDatabase* database = dataSet.Database();
    // Without a database, a table or a column name, the answer is false.
    if (database == nullptr || table.empty() || column.empty())
        return false;
    // The collection's lock stays held through both the lookup (without repository info) and the
    // predicate's reading of the info.
    const std::lock_guard guard(tables_->Lock());
    TpFIBFieldInfo* info = tables_->FindFieldInfo(*database, table, false, column);
    return info != nullptr && answer(*info);
}

bool TpFIBRepository::ColumnCanBeBoolean(const TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column) {
    const XSQLVAR& var = *column.XSQLVar;
    return AskColumn(dataSet, NameOf(var.relname, var.relname_length),
                     NameOf(var.sqlname, var.sqlname_length),
                     [](TpFIBFieldInfo& info) { return info.BooleanCapable(); });
}

bool TpFIBRepository::ColumnCanBeGuid(const TFIBCustomDataSet& dataSet, TFIBXSQLVAR& column) {
    const XSQLVAR& var = *column.XSQLVar;
    return AskColumn(dataSet, NameOf(var.relname, var.relname_length),
                     NameOf(var.sqlname, var.sqlname_length),
                     [](TpFIBFieldInfo& info) { return info.GuidCapable(); });
}

bool TpFIBRepository::AskFieldColumn(const TFIBCustomDataSet& dataSet, const TField* field,
                                     const std::function<bool(TpFIBFieldInfo&)>& answer) {
    // Only data fields are answered; calculated and lookup fields get false.
    if (field == nullptr || field->FieldKind != fkData)
        return false;
    // Reading a field's origin may describe the select statement; the dataset is not changed.
    auto& origin = const_cast<TFIBCustomDataSet&>(dataSet);
    return AskColumn(dataSet, origin.GetRelationName(field), origin.GetSQLFieldName(field), answer);
}

bool TpFIBRepository::DefaultIsEmptyString(const TFIBCustomDataSet& dataSet, const TField* field) {
    return AskFieldColumn(dataSet, field, [](TpFIBFieldInfo& info) { return info.DefaultIsEmptyString; });
}

int TpFIBRepository::ColumnCharSet(const TFIBCustomDataSet& dataSet, const TField* field) {
    // The value -1 is returned when the column has no field info.
    int charSet = -1;
    AskFieldColumn(dataSet, field, [&charSet](TpFIBFieldInfo& info) {
        charSet = info.CharSet;
        return true;
    });
    return charSet;
}

void TpFIBRepository::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    const std::lock_guard guard(lock_);
    // The states are keyed by component pointer, so only a removed database has an entry to erase.
    states_.erase(AComponent);
}

TpFIBRepository& DatabaseRepository(TFIBDatabase& database) {
    // The repository the database already holds is reused when it is a TpFIBRepository.
    if (auto* own = dynamic_cast<TpFIBRepository*>(database.MetadataRepository()))
        return *own;
    // A new repository is owned through a shared_ptr that frees it with TFree and is handed to the
    // database to hold.
    std::shared_ptr<TpFIBRepository> made(MakeComponent<TpFIBRepository>(nullptr).release(), TFree{});
    database.SetMetadataRepository(made);
    return *made;
}
